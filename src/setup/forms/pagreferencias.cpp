/*
 * Lays out a grid with one row per weighing datum and turns each row into a UsoDatos::Fila value
 * and back. On load the stored word of a row becomes a Fila and Mostrar puts it in the controls;
 * on Accept, Fila(r) reads the controls and UsoDatos makes the word again. UsoDatos also decides
 * which controls a row has, and a null pointer marks those it lacks. Two buttons open dialogs on
 * the form's copy, whose results go to the running settings at once.
 */
#include "setup/forms/pagreferencias.h"

#include "setup/abridoresopciones.h"
#include "setup/forms/edipardir.h"
#include "startup/general.h"
#include "ui/toolkit/disenotwips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using twips::etiqueta;
using twips::rectTwips;
using UsoDatos::kFilas;
using UsoDatos::Obligacion;

namespace {

// The design, in twips: one line per row under two lines of headings.
constexpr double kArriba = 660, kAlto = 345;
// Left edge of each column. The three obligation options take 3 x 760 from 4380, so their frame
// ends at 6660, short of the first ticket column at 6840.
constexpr double kXHab = 120, kXLib = 2460, kXDir = 3420, kXOblig = 4380, kXImprEnt = 6840, kXImprSal = 7620;
constexpr double kPaso = 760; // between the three obligation options

// The 45 taken off the row height leaves a gap between rows. The default width fits only the mark,
// since these boxes stand under a heading; Habilitado passes 2220 to make room for its caption.
QCheckBox* casilla(QWidget* padre, const QString& nombre, double x, double y, double ancho = 300) {
    auto* c = new QCheckBox(padre);
    c->setObjectName(nombre);
    c->setGeometry(rectTwips(x, y, ancho, kAlto - 45));
    return c;
}

// The y is 0 because the parent is the row's own frame, which already stands at the row's height.
QRadioButton* opcion(QWidget* padre, const QString& nombre, double x) {
    auto* o = new QRadioButton(padre);
    o->setObjectName(nombre);
    o->setGeometry(rectTwips(x, 0, 300, kAlto - 45));
    return o;
}

} // namespace

PaginaReferencias::PaginaReferencias(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Referencias"));
    etiqueta(this, "lbLib", "TXT0043", rectTwips(kXLib - 180, 60, 900, 540));
    etiqueta(this, "lbDir", "TXT0103", rectTwips(kXDir - 180, 60, 900, 540));
    etiqueta(this, "lbOblig", "TXT0044", rectTwips(kXOblig, 60, 2280, 260));
    etiqueta(this, "lbNo", "TXT0045", rectTwips(kXOblig, 330, kPaso, 260));
    etiqueta(this, "lbOblEnt", "TXT0046", rectTwips(kXOblig + kPaso, 330, kPaso, 260));
    etiqueta(this, "lbOblSal", "TXT0047", rectTwips(kXOblig + 2 * kPaso, 330, kPaso, 260));
    etiqueta(this, "lbImpr", "TXT0048", rectTwips(kXImprEnt, 60, 1560, 260));
    etiqueta(this, "lbImpEnt", "TXT0046", rectTwips(kXImprEnt, 330, 780, 260));
    etiqueta(this, "lbImpSal", "TXT0047", rectTwips(kXImprSal, 330, 780, 260));

    for (int r = 0; r < kFilas; ++r) {
        const auto i = static_cast<size_t>(r);
        // Row 2, for example, stands at 660 + 2 x 345 = 1350.
        const double y = kArriba + r * kAlto;
        const int texto = UsoDatos::TextoFila(r);
        Habilitado[i] = casilla(this, QStringLiteral("Habilitado%1").arg(r), kXHab, y, 2220);
        // A negative number means no fixed caption; NombrarAuxiliares titles rows 4 to 9 from the
        // settings.
        if (texto >= 0) Habilitado[i]->setText(QStringLiteral("TXT%1").arg(texto, 4, 10, QLatin1Char('0')));
        if (UsoDatos::TieneEntradaLibre(r))
            EntraLib[i] = casilla(this, QStringLiteral("EntraLib%1").arg(r), kXLib, y);
        if (UsoDatos::TieneValorDirecto(r))
            EntraDir[i] = casilla(this, QStringLiteral("EntraDir%1").arg(r), kXDir, y);

        auto* marco = new QFrame(this);
        marco->setObjectName(QStringLiteral("FrmOblig%1").arg(r));
        marco->setGeometry(rectTwips(kXOblig, y, 3 * kPaso, kAlto - 45));
        FrmOblig[i] = marco;
        // One frame and one group per row: options exclude one another only inside their row, and
        // hiding the frame hides all of them.
        auto* grupo = new QButtonGroup(marco);
        // Created even for rows where it is then hidden: Mostrar needs it to clear the exit
        // option, because an exclusive group gives up a mark only when another option takes it.
        Optativo[i] = opcion(marco, QStringLiteral("Optativo%1").arg(r), 0);
        if (UsoDatos::TieneObligaEntrada(r))
            ObligEntr[i] = opcion(marco, QStringLiteral("ObligEntr%1").arg(r), kPaso);
        ObligSali[i] = opcion(marco, QStringLiteral("ObligSali%1").arg(r), 2 * kPaso);
        for (QRadioButton* o : {Optativo[i], ObligEntr[i], ObligSali[i]})
            if (o) grupo->addButton(o);
        // valuation and deduction are obligatory at the exit or not at all: no "NO" column
        if (!UsoDatos::TieneObligaEntrada(r)) Optativo[i]->setVisible(false);

        if (UsoDatos::TieneImprimeEntrada(r))
            ImprEnt[i] = casilla(this, QStringLiteral("ImprEnt%1").arg(r), kXImprEnt, y);
        ImprSal[i] = casilla(this, QStringLiteral("ImprSal%1").arg(r), kXImprSal, y);

        // Only the visibility changes here. The marks of the row stay in the hidden controls, so
        // ticking it again brings them back.
        connect(Habilitado[i], &QCheckBox::clicked, this, [this, r] { MostrarControles(r); });
        // The click may change other boxes of the row, so the rule gets the whole row, with the
        // new mark already in it, and its answer is shown whole. Mostrar uses setChecked, which
        // emits no clicked, so it does not come back here.
        if (EntraLib[i])
            connect(EntraLib[i], &QCheckBox::clicked, this,
                    [this, r](bool marcado) { Mostrar(r, UsoDatos::ClicEntradaLibre(r, Fila(r), marcado)); });
        if (EntraDir[i])
            connect(EntraDir[i], &QCheckBox::clicked, this,
                    [this, r](bool marcado) { Mostrar(r, UsoDatos::ClicValorDirecto(r, Fila(r), marcado)); });
    }
    // These names replace the numbered ones given in the loop, so a search by object name for
    // these two rows has to use them.
    ObligSali[UsoDatos::kFilaValorar]->setObjectName(QStringLiteral("ValObliga"));
    Optativo[UsoDatos::kFilaValorar]->setObjectName(QStringLiteral("Dum1"));
    ImprSal[UsoDatos::kFilaValorar]->setObjectName(QStringLiteral("ValImprim"));
    ObligSali[UsoDatos::kFilaRendimiento]->setObjectName(QStringLiteral("MerObliga"));
    Optativo[UsoDatos::kFilaRendimiento]->setObjectName(QStringLiteral("Dum2"));
    ImprSal[UsoDatos::kFilaRendimiento]->setObjectName(QStringLiteral("MerImprim"));

    const double abajo = kArriba + kFilas * kAlto + 120;
    NomRef = new QPushButton(QStringLiteral("TXT0064"), this);
    NomRef->setObjectName(QStringLiteral("NomRef"));
    NomRef->setGeometry(rectTwips(kXHab, abajo, 2400, 420));
    ParmDir = new QPushButton(QStringLiteral("TXT0104"), this);
    ParmDir->setObjectName(QStringLiteral("ParmDir"));
    ParmDir->setGeometry(rectTwips(kXHab + 2520, abajo, 2400, 420));
    // The opener is looked up here for the enabled state, so it has to be registered before the
    // page is built.
    NomRef->setEnabled(bool(AbridoresOpciones::Registro().NombresAuxiliares));
    connect(NomRef, &QPushButton::clicked, this, &PaginaReferencias::NomRefClick);
    connect(ParmDir, &QPushButton::clicked, this, &PaginaReferencias::ParmDirClick);
}

// Takes the titles from the form's copy, so it must run again whenever the copy's names change.
void PaginaReferencias::NombrarAuxiliares() {
    for (int r = 4; r <= 9; ++r)
        Habilitado[static_cast<size_t>(r)]->setText(UsoDatos::TituloFila(copia(), r));
}

// UsoDatos::Mostrar receives the row as it stands besides the stored word, so its result may
// depend on marks already in the controls.
void PaginaReferencias::Cargar() {
    NombrarAuxiliares();
    for (int r = 0; r < kFilas; ++r)
        Mostrar(r, UsoDatos::Mostrar(r, UsoDatos::Palabra(copia(), r), Fila(r)));
}

// Goes through every row, also those not in use, whose hidden marks are passed to Leer too.
void PaginaReferencias::Tomar(ConfigGeneral& destino) {
    for (int r = 0; r < kFilas; ++r)
        UsoDatos::PonerPalabra(destino, r, UsoDatos::Leer(r, Fila(r)));
}

// A control that the row lacks reads as false. With neither the entry nor the exit option marked,
// obligacion keeps the default of the struct.
UsoDatos::Fila PaginaReferencias::Fila(int r) const {
    const auto i = static_cast<size_t>(r);
    UsoDatos::Fila f;
    f.habilitado = Habilitado[i]->isChecked();
    f.entradaLibre = EntraLib[i] && EntraLib[i]->isChecked();
    f.valorDirecto = EntraDir[i] && EntraDir[i]->isChecked();
    if (ObligEntr[i] && ObligEntr[i]->isChecked())
        f.obligacion = Obligacion::Entrada;
    else if (ObligSali[i]->isChecked())
        f.obligacion = Obligacion::Salida;
    f.imprimeEntrada = ImprEnt[i] && ImprEnt[i]->isChecked();
    f.imprimeSalida = ImprSal[i]->isChecked();
    return f;
}

void PaginaReferencias::Mostrar(int r, const UsoDatos::Fila& f) {
    const auto i = static_cast<size_t>(r);
    Habilitado[i]->setChecked(f.habilitado);
    if (EntraLib[i]) EntraLib[i]->setChecked(f.entradaLibre);
    if (EntraDir[i]) EntraDir[i]->setChecked(f.valorDirecto);
    switch (f.obligacion) {
    case Obligacion::Entrada:
        // A row without an entry option, such as kFilaValorar, shows an entry obligation as an
        // exit one, and Fila(r) then reads it back as Salida.
        if (ObligEntr[i]) {
            ObligEntr[i]->setChecked(true);
            break;
        }
        [[fallthrough]];
    case Obligacion::Salida:
        ObligSali[i]->setChecked(true);
        break;
    case Obligacion::No:
        Optativo[i]->setChecked(true);
        break;
    }
    if (ImprEnt[i]) ImprEnt[i]->setChecked(f.imprimeEntrada);
    ImprSal[i]->setChecked(f.imprimeSalida);
    // Must come after Habilitado has been set, since it reads that box.
    MostrarControles(r);
}

// Habilitado is left out of the list so that a row that is off can be switched on again.
void PaginaReferencias::MostrarControles(int r) {
    const auto i = static_cast<size_t>(r);
    const bool uso = Habilitado[i]->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{EntraLib[i], EntraDir[i], FrmOblig[i], ImprEnt[i], ImprSal[i]})
        if (w) w->setVisible(uso);
}

void PaginaReferencias::NomRefClick() {
    const auto& abrir = AbridoresOpciones::Registro().NombresAuxiliares;
    // The dialog edits the copy itself. Without an opener, or when it returns false, nothing is
    // passed on.
    if (!abrir || !abrir(window(), copia())) return;
    // the names act at once, whether or not the options are then accepted
    ConfigGeneral& g = General();
    // Only the three names are passed: copying the whole copy would put other settings into force
    // before the Accept.
    g.NombreAuxSingular = copia().NombreAuxSingular;
    g.NombreAuxPlural = copia().NombreAuxPlural;
    g.NombreAuxAbrev = copia().NombreAuxAbrev;
    NombrarAuxiliares();
}

void PaginaReferencias::ParmDirClick() {
    // The dialog works on the copy, and only after its own Accept does UsoDirecto reach the
    // running settings.
    EdiParDir dialogo(copia(), window());
    if (dialogo.exec() != QDialog::Accepted) return;
    // as the names: at once, and kept by the copy for the options' Accept
    General().UsoDirecto = copia().UsoDirecto;
}
