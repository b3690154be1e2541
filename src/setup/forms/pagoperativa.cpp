/*
 * Builds three tabs of the options and carries their values between controls and settings: the
 * switches of the operating screen, three passwords with the operator's permissions, and the
 * language of the texts. Cargar fills the controls from the form's copy and Tomar writes them to
 * the settings it is handed. On the first tab, boxes that depend on one another travel together as
 * one Operativa value, so a click and a load arrange the page by the same route. The password tab
 * applies one rule both when it checks and when it writes. The language tab acts on the running
 * settings as soon as its button is pressed.
 */
#include "setup/forms/pagoperativa.h"

#include "setup/forms/camposajustes.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "ui/toolkit/disenotwips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using twips::etiqueta;
using twips::rectTwips;
namespace OV = OpcionesVarias;

namespace {

// The caption is a token and not the wording itself: the number is padded with zeros to four
// digits, so 25 gives TXT0025.
QCheckBox* casilla(QWidget* padre, const char* nombre, int texto, const QRect& sitio) {
    auto* c = new QCheckBox(QStringLiteral("TXT%1").arg(texto, 4, 10, QLatin1Char('0')), padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    return c;
}

// The title is taken as it comes; an empty one gives a plain container, used to show or hide the
// box inside it.
QGroupBox* marco(QWidget* padre, const char* nombre, const QString& titulo, const QRect& sitio) {
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(QLatin1String(nombre));
    g->setGeometry(sitio);
    return g;
}

// Same padding as in casilla, for frames, labels and options: 88 gives TXT0088.
QString token(int texto) {
    return QStringLiteral("TXT%1").arg(texto, 4, 10, QLatin1Char('0'));
}

} // namespace

PaginaOperativa::PaginaOperativa(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Operativa"));
    // Left edges of the two columns and their common width, in twips. A frame indented by 240
    // under the right column is made 240 narrower, so both end at 9000 (4800 + 4200, or 5040 +
    // 3960).
    constexpr double izq = 240, der = 4800, ancho = 4200;
    vervarias = casilla(this, "vervarias", 25, rectTwips(izq, 240, ancho, 300));
    AnimarPlata = casilla(this, "AnimarPlata", 26, rectTwips(izq, 600, ancho, 300));
    normalizama = casilla(this, "normalizama", 27, rectTwips(izq, 960, ancho, 300));
    ckUsoRemq = casilla(this, "ckUsoRemq", 82, rectTwips(izq, 1320, ancho, 300));
    ckUsoEscena = casilla(this, "ckUsoEscena", 89, rectTwips(izq, 1680, ancho, 300));
    ckSeguido = casilla(this, "ckSeguido", 93, rectTwips(izq, 2040, ancho, 300));

    ckUsoTrans = casilla(this, "ckUsoTrans", 79, rectTwips(der, 240, ancho, 300));
    // ckSiemVisTra is a child of this frame, so its position is relative to the frame and hiding
    // the frame hides it too. frTaras works the same way for vehicles.
    frTrans = marco(this, "frTrans", QString(), rectTwips(der + 240, 540, ancho - 240, 420));
    ckSiemVisTra = casilla(frTrans, "ckSiemVisTra", 87, rectTwips(120, 60, ancho - 480, 300));
    ckUsoVehic = casilla(this, "ckUsoVehic", 80, rectTwips(der, 1080, ancho, 300));
    frTaras = marco(this, "frTaras", QString(), rectTwips(der + 240, 1380, ancho - 240, 420));
    ckSiemVisTar = casilla(frTaras, "ckSiemVisTar", 81, rectTwips(120, 60, ancho - 480, 300));

    chkTouch = casilla(this, "chkTouch", 83, rectTwips(izq, 2640, ancho, 300));
    frTouch = marco(this, "frTouch", token(88), rectTwips(izq + 240, 2940, ancho, 1440));
    ckTecTar = casilla(frTouch, "ckTecTar", 84, rectTwips(240, 300, ancho - 480, 300));
    ckTecTra = casilla(frTouch, "ckTecTra", 85, rectTwips(240, 660, ancho - 480, 300));
    ckTecDat = casilla(frTouch, "ckTecDat", 86, rectTwips(240, 1020, ancho - 480, 300));

    // The signal is clicked and not toggled because setChecked does not emit clicked: Poner can
    // set these same boxes without calling the handlers again. Qt changes the mark before it
    // emits, so Estado() already holds the new state.
    connect(chkTouch, &QCheckBox::clicked, this, [this](bool m) { Poner(OV::ClicTouch(Estado(), m)); });
    connect(ckUsoTrans, &QCheckBox::clicked, this,
            [this](bool m) { Poner(OV::ClicUsoTransitos(Estado(), m)); });
    connect(ckUsoVehic, &QCheckBox::clicked, this,
            [this](bool m) { Poner(OV::ClicUsoVehiculos(Estado(), m)); });
}

// Gathers the eight boxes that depend on one another; the other six are read one by one in Tomar.
// Hidden and disabled boxes are read as well, so their marks are not lost while their master box
// is off.
OpcionesVarias::Operativa PaginaOperativa::Estado() const {
    OV::Operativa o;
    o.touch = chkTouch->isChecked();
    o.tecladoVehiculos = ckTecTar->isChecked();
    o.tecladoTransitos = ckTecTra->isChecked();
    o.tecladoDatos = ckTecDat->isChecked();
    o.usoTransitos = ckUsoTrans->isChecked();
    o.transitosSiempreVisible = ckSiemVisTra->isChecked();
    o.usoVehiculos = ckUsoVehic->isChecked();
    o.vehiculosSiempreVisible = ckSiemVisTar->isChecked();
    return o;
}

// Inverse of Estado, plus the visibility and enabling that follow from the values. A field added
// to one has to be added to the other, or the next click on a master box drops it.
void PaginaOperativa::Poner(const OpcionesVarias::Operativa& o) {
    chkTouch->setChecked(o.touch);
    ckTecTar->setChecked(o.tecladoVehiculos);
    ckTecTra->setChecked(o.tecladoTransitos);
    ckTecDat->setChecked(o.tecladoDatos);
    ckUsoTrans->setChecked(o.usoTransitos);
    ckSiemVisTra->setChecked(o.transitosSiempreVisible);
    ckUsoVehic->setChecked(o.usoVehiculos);
    ckSiemVisTar->setChecked(o.vehiculosSiempreVisible);
    frTouch->setVisible(o.touch);
    frTrans->setVisible(o.usoTransitos);
    frTaras->setVisible(o.usoVehiculos);
    // These two depend on two switches: the touch frame shows them and the use of the datum
    // enables them. With touch on and transits off, ckTecTra is visible but greyed.
    ckTecTra->setEnabled(o.usoTransitos);
    ckTecTar->setEnabled(o.usoVehiculos);
}

void PaginaOperativa::Cargar() {
    const ConfigGeneral& g = copia();
    vervarias->setChecked(g.VerVarias);
    AnimarPlata->setChecked(g.Animacion);
    ckUsoRemq->setChecked(g.UsoRemolque);
    normalizama->setChecked(g.NormalizarMatriculas);
    ckUsoEscena->setChecked(g.EntradaPorSalida);
    ckSeguido->setChecked(g.RepetirVehiculo);
    // Loading emits no clicked, so the frames would keep their former visibility if the boxes were
    // set here directly; Poner sets both.
    Poner(OV::LeerOperativa(g));
}

void PaginaOperativa::Tomar(ConfigGeneral& d) {
    d.VerVarias = vervarias->isChecked();
    d.Animacion = AnimarPlata->isChecked();
    d.UsoRemolque = ckUsoRemq->isChecked();
    d.NormalizarMatriculas = normalizama->isChecked();
    OV::PonerOperativa(d, Estado());
    d.EntradaPorSalida = ckUsoEscena->isChecked();
    d.RepetirVehiculo = ckSeguido->isChecked();
}

PaginaSeguridad::PaginaSeguridad(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Seguridad"));
    // Slot 0 is filler so that n matches the control names and the header's numbering from 1; slot
    // 0 of the control arrays stays null, and loops over them must start at 1.
    const int titulos[] = {0, 70, 76, 108};
    for (size_t n = 1; n <= 3; ++n) {
        // The frames start at 120, 1200 and 2280; each is 1000 high, which leaves 80 between them.
        const double y = 120 + static_cast<double>(n - 1) * 1080;
        // marco wants a const char*. The temporary byte array behind it lives until the end of
        // this statement, and marco has copied the name into a QString by then.
        auto* fr = marco(this, QStringLiteral("frClave%1").arg(n).toLatin1().constData(), token(titulos[n]),
                         rectTwips(240, y, 4800, 1000));
        txClave[n] = new QLineEdit(fr);
        txClave[n]->setObjectName(QStringLiteral("txClave%1").arg(n));
        txClave[n]->setGeometry(rectTwips(120, 300, 1000, 330));
        auto* conf = new QLabel(token(71), fr);
        conf->setObjectName(QStringLiteral("lbRepe%1").arg(n));
        conf->setGeometry(rectTwips(1240, 330, 1100, 300));
        txRepe[n] = new QLineEdit(fr);
        conf->setBuddy(txRepe[n]);
        txRepe[n]->setObjectName(QStringLiteral("txRepe%1").arg(n));
        txRepe[n]->setGeometry(rectTwips(2400, 300, 1000, 330));
        ckSinClave[n] = new QCheckBox(token(109), fr);
        ckSinClave[n]->setObjectName(QStringLiteral("ckSinClave%1").arg(n));
        ckSinClave[n]->setGeometry(rectTwips(3540, 300, 1200, 330));
        lbEstado[n] = new QLabel(fr);
        lbEstado[n]->setObjectName(QStringLiteral("lbEstado%1").arg(n));
        lbEstado[n]->setGeometry(rectTwips(120, 680, 4500, 280));
        for (QLineEdit* c : {txClave[n], txRepe[n]}) {
            c->setEchoMode(QLineEdit::Password);
            c->setMaxLength(4);
            if (n == 3) {
                // the master password is four digits
                CampoNumerico(c, 4);
            } else {
                SeleccionarAlEntrar(c);
                // Passwords 1 and 2 are turned to capitals as they are typed. textEdited is not
                // emitted by setText, so this does not loop. setText sends the caret to the end,
                // hence the saved position: typing b inside AC gives ABC with the caret still
                // after the B.
                connect(c, &QLineEdit::textEdited, c, [c](const QString& t) {
                    const int pos = c->cursorPosition();
                    c->setText(t.toUpper());
                    c->setCursorPosition(pos);
                });
            }
        }
        QCheckBox* sin = ckSinClave[n];
        // Here toggled is the right signal: the setChecked(false) in Cargar must also enable the
        // two boxes again after a removal had been marked.
        connect(sin, &QCheckBox::toggled, this, [this, n](bool quitar) {
            txClave[n]->setEnabled(!quitar);
            txRepe[n]->setEnabled(!quitar);
        });
    }
    auto* acceso = marco(this, "frAcceso", token(72), rectTwips(5280, 120, 3600, 1680));
    const int textos[] = {77, 73, 74, 75};
    const char* nombres[] = {"opNiVer", "opSoloVer", "opParcial", "opTotal"};
    auto* grupo = new QButtonGroup(acceso);
    for (size_t i = 0; i < 4; ++i) {
        opAcceso[i] = new QRadioButton(token(textos[i]), acceso);
        opAcceso[i]->setObjectName(QLatin1String(nombres[i]));
        opAcceso[i]->setGeometry(rectTwips(240, 300 + static_cast<double>(i) * 330, 3200, 300));
        // The id equals the position in opAcceso, and Tomar reads the choice back through
        // checkedId.
        grupo->addButton(opAcceso[i], static_cast<int>(i));
    }
    ckSalOp = casilla(this, "ckSalOp", 102, rectTwips(5280, 2040, 3600, 300));
    ckApaOp = casilla(this, "ckApaOp", 107, rectTwips(5280, 2400, 3600, 300));
}

void PaginaSeguridad::Cargar() {
    const ConfigGeneral& g = copia();
    const QString* guardadas[] = {nullptr, &g.Password1, &g.Password2, &g.ClaveMaestra};
    for (size_t n = 1; n <= 3; ++n) {
        // the settings keep hashes: the boxes start empty and say whether one is set
        txClave[n]->clear();
        txRepe[n]->clear();
        ckSinClave[n]->setChecked(false);
        // Text 111 says that no password is stored and 110 that there is one; the hash itself is
        // not shown.
        lbEstado[n]->setText(
            Literal::ObtenerTexto(SinPassword(*guardadas[n]) ? 111 : 110, QStringLiteral("CfgObli")));
    }
    const int opcion = OV::OpcionAcceso(g.AccesoPesadasAnteriores);
    QButtonGroup* grupo = opAcceso[0]->group();
    // An exclusive group refuses to uncheck its current option. Lifting that for the loop lets an
    // opcion outside 0 to 3 leave all four clear instead of keeping the earlier choice.
    grupo->setExclusive(false);
    for (size_t i = 0; i < 4; ++i)
        opAcceso[i]->setChecked(static_cast<int>(i) == opcion);
    grupo->setExclusive(true);
    // Two flags in one number: 1 for ckSalOp and 2 for ckApaOp, so 3 marks both. Tomar adds them
    // up the same way.
    ckSalOp->setChecked(g.PermisoSalidaOperador & 1);
    ckApaOp->setChecked(g.PermisoSalidaOperador & 2);
}

// Stops at the first pair that does not match and remembers its confirmation box for
// MostrarRechazo. The pointer is reset first, so a check that passes leaves no earlier refusal
// behind.
bool PaginaSeguridad::Comprobar() {
    m_rechazo = nullptr;
    for (size_t n = 1; n <= 3; ++n) {
        if (OV::ReglaClave(txClave[n]->text(), txRepe[n]->text(), ckSinClave[n]->isChecked()) !=
            OV::Clave::NoCoincide)
            continue;
        txRepe[n]->clear();
        m_rechazo = txRepe[n];
        return false;
    }
    return true;
}

void PaginaSeguridad::MostrarRechazo() {
    if (m_rechazo) m_rechazo->setFocus();
}

void PaginaSeguridad::Tomar(ConfigGeneral& d) {
    // checkedId is -1 when no option is marked, and LeerAcceso receives that value as it is.
    d.AccesoPesadasAnteriores = OV::LeerAcceso(opAcceso[0]->group()->checkedId());
    d.PermisoSalidaOperador = (ckSalOp->isChecked() ? 1 : 0) + (ckApaOp->isChecked() ? 2 : 0);
    QString* destinos[] = {nullptr, &d.Password1, &d.Password2, &d.ClaveMaestra};
    for (size_t n = 1; n <= 3; ++n) {
        // The rule is evaluated again on the present texts. Only Cambiar and Quitar touch the
        // destination; a mismatch leaves the stored password as it was, even if Tomar were called
        // without Comprobar.
        switch (OV::ReglaClave(txClave[n]->text(), txRepe[n]->text(), ckSinClave[n]->isChecked())) {
        case OV::Clave::Cambiar:
            PonerPassword(*destinos[n], txClave[n]->text());
            break;
        case OV::Clave::Quitar:
            destinos[n]->clear();
            break;
        case OV::Clave::Mantener:
        case OV::Clave::NoCoincide:
            break;
        }
    }
}

PaginaIdioma::PaginaIdioma(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Idioma"));
    etiqueta(this, "lbLista", "TXT0058", rectTwips(240, 240, 3600, 300));
    LstIdio = new QComboBox(this);
    LstIdio->setObjectName(QStringLiteral("LstIdio"));
    LstIdio->setGeometry(rectTwips(240, 560, 3600, 360));
    ActvIdio = new QPushButton(token(60), this);
    ActvIdio->setObjectName(QStringLiteral("ActvIdio"));
    ActvIdio->setGeometry(rectTwips(4080, 540, 2000, 400));
    etiqueta(this, "lbActual", "TXT0059", rectTwips(240, 1200, 3600, 300));
    // This label doubles as the page's state: Tomar reads its text back as the setting, so it must
    // hold the bare language value with nothing added.
    lbIdioAct = new QLabel(this);
    lbIdioAct->setObjectName(QStringLiteral("lbIdioAct"));
    lbIdioAct->setFrameShape(QFrame::Panel);
    lbIdioAct->setFrameShadow(QFrame::Sunken);
    lbIdioAct->setGeometry(rectTwips(240, 1520, 3600, 360));
    connect(ActvIdio, &QPushButton::clicked, this, &PaginaIdioma::Activar);
}

void PaginaIdioma::Cargar() {
    lbIdioAct->setText(copia().Idioma);
    const QStringList lista = OV::ListaIdiomas(CarpetaPrograma());
    // The list is read from the program folder on each load; without the clear, a second load
    // would repeat its entries.
    LstIdio->clear();
    LstIdio->addItems(lista);
    LstIdio->setCurrentIndex(OV::IdiomaElegido(lista, copia().Idioma));
}

void PaginaIdioma::Activar() {
    const int i = LstIdio->currentIndex();
    // Index -1 means that nothing is selected, as with an empty list.
    if (i < 0) return;
    // Entry 0 stands for the base texts and is stored as an empty name; the text of any other
    // entry is the file loaded from the program folder.
    const QString idioma = i == 0 ? QString() : LstIdio->currentText();
    // at once, whatever the options do next; the copy takes it so that Accept keeps it
    General().Idioma = idioma;
    copia().Idioma = idioma;
    if (idioma.isEmpty())
        Literal::CargarTextosBase();
    else
        Literal::CargarFicheroIdioma(RutaPrograma(idioma));
    // Keeps the label level with the copy for Tomar; with the base texts it goes blank.
    lbIdioAct->setText(idioma);
}

// Takes the activated language and not the list's selection: choosing an entry without pressing
// the button changes nothing.
void PaginaIdioma::Tomar(ConfigGeneral& d) {
    d.Idioma = lbIdioAct->text();
}
