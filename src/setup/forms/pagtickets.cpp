/*
 * Builds three tabs of the options: the tickets to print, the times and weight limits of automatic
 * working, and the counters. Each shows the copy's values as options or text and turns them back
 * into numbers on Accept. Groups of three options share the helpers tres, elegir and elegida,
 * where the position is the value and -1 means none. The counters also consult the database, when
 * their buttons are pressed and again on Accept, and its errors are shown without stopping the
 * Accept.
 */
#include "setup/forms/pagtickets.h"

#include "compat/fonts/fixedpitch.h"
#include "compat/trebuc/vbconv.h"
#include "data/basedatos.h"
#include "setup/forms/camposajustes.h"
#include "setup/opcionesvarias.h"
#include "startup/general.h"
#include "ui/toolkit/disenotwips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using twips::etiqueta;
using twips::rectTwips;
namespace OV = OpcionesVarias;

namespace {

// Takes the token already written out, such as TXT0010, and not its number.
QGroupBox* marco(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* g = new QGroupBox(QLatin1String(token), padre);
    g->setObjectName(QLatin1String(nombre));
    g->setGeometry(sitio);
    return g;
}

// Three options one under the other, from the texts given, in a group of their own.
std::array<QRadioButton*, 3> tres(QWidget* padre, const QString& nombre, const std::array<int, 3>& textos,
                                  double x, double y) {
    std::array<QRadioButton*, 3> o{};
    // The group is needed because frSal holds two sets: radio buttons with the same parent exclude
    // one another by default, so choosing in TkSal would clear TpoTk.
    auto* grupo = new QButtonGroup(padre);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(
            QStringLiteral("TXT%1").arg(textos[static_cast<size_t>(i)], 4, 10, QLatin1Char('0')), padre);
        // nombre carries the %1 itself: TkEnt%1 gives TkEnt0, TkEnt1 and TkEnt2.
        b->setObjectName(nombre.arg(i));
        b->setGeometry(rectTwips(x, y + i * 360, 2000, 300));
        grupo->addButton(b, i);
        o[static_cast<size_t>(i)] = b;
    }
    return o;
}

// Returns -1 when none is marked, a state that elegir can produce; callers have to allow for it.
int elegida(const std::array<QRadioButton*, 3>& o) {
    for (int i = 0; i < 3; ++i)
        if (o[static_cast<size_t>(i)]->isChecked()) return i;
    return -1;
}

// Selects option i, or none at all for -1.
void elegir(const std::array<QRadioButton*, 3>& o, int i) {
    // While the group is exclusive, Qt does not let its marked option be cleared. With that
    // lifted, -1 or any number outside 0 to 2 matches no k and clears all three.
    QButtonGroup* g = o[0]->group();
    g->setExclusive(false);
    for (int k = 0; k < 3; ++k)
        o[static_cast<size_t>(k)]->setChecked(k == i);
    g->setExclusive(true);
}

QLineEdit* numero(QWidget* padre, const char* nombre, int largo, const QRect& sitio) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    CampoNumerico(c, largo);
    return c;
}

} // namespace

PaginaImprimir::PaginaImprimir(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Imprimir"));
    auto* entrada = marco(this, "frEnt", "TXT0010", rectTwips(240, 240, 2640, 1500));
    TkEnt = tres(entrada, QStringLiteral("TkEnt%1"), {11, 12, 13}, 240, 300);
    auto* salida = marco(this, "frSal", "TXT0014", rectTwips(3120, 240, 4800, 1500));
    TkSal = tres(salida, QStringLiteral("TkSal%1"), {11, 12, 13}, 240, 300);
    // The second set starts at 2520, clear of the first, which runs from 240 to 2240 in the same
    // frame.
    TpoTk = tres(salida, QStringLiteral("TpoTk%1"), {15, 16, 17}, 2520, 300);
}

void PaginaImprimir::Cargar() {
    // Loading this page also corrects the running settings, before any Accept. Both corrections
    // come before the options are marked, so what is shown is the corrected value.
    OV::CorregirTickets(General());
    OV::CorregirTickets(copia());
    elegir(TkEnt, copia().TicketEntrada);
    elegir(TkSal, copia().TicketSalida);
    elegir(TpoTk, copia().TipoSalida);
}

// With no option marked, the destination keeps the value it came with.
void PaginaImprimir::Tomar(ConfigGeneral& d) {
    if (const int i = elegida(TkEnt); i >= 0) d.TicketEntrada = static_cast<int16_t>(i);
    if (const int i = elegida(TkSal); i >= 0) d.TicketSalida = static_cast<int16_t>(i);
    if (const int i = elegida(TpoTk); i >= 0) d.TipoSalida = static_cast<int16_t>(i);
}

PaginaAutomatico::PaginaAutomatico(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Automatico"));
    auto* tiempos = marco(this, "frTiempos", "TXT0049", rectTwips(240, 240, 3600, 1200));
    etiqueta(tiempos, "lbEst", "TXT0050", rectTwips(120, 300, 2000, 300));
    T_O_Est = numero(tiempos, "T_O_Est", 3, rectTwips(2280, 270, 900, 330));
    etiqueta(tiempos, "lbImp", "TXT0051", rectTwips(120, 720, 2000, 300));
    T_O_Imp = numero(tiempos, "T_O_Imp", 3, rectTwips(2280, 690, 900, 330));

    auto* pesos = marco(this, "frPesos", "TXT0094", rectTwips(4080, 240, 4800, 1200));
    etiqueta(pesos, "lbMin", "TXT0052", rectTwips(120, 300, 1500, 300));
    PesoMini = numero(pesos, "PesoMini", 6, rectTwips(1680, 270, 1100, 330));
    etiqueta(pesos, "lbDet", "TXT0063", rectTwips(120, 720, 1500, 300));
    txMinMin = numero(pesos, "txMinMin", 6, rectTwips(1680, 690, 1100, 330));
    // The unit is not a token: the label is created empty and its text set directly.
    etiqueta(pesos, "lbKg1", "", rectTwips(2880, 300, 400, 300))->setText(QStringLiteral("kg"));
    etiqueta(pesos, "lbKg2", "", rectTwips(2880, 720, 400, 300))->setText(QStringLiteral("kg"));

    auto* neto = marco(this, "frNeto", "TXT0095", rectTwips(240, 1680, 4200, 1200));
    etiqueta(neto, "lbNtoMin", "TXT0096", rectTwips(120, 300, 1200, 300));
    txNtoMin = numero(neto, "txNtoMin", 6, rectTwips(1440, 270, 1100, 330));
    etiqueta(neto, "lbNtoMax", "TXT0097", rectTwips(120, 720, 1200, 300));
    txNtoMax = numero(neto, "txNtoMax", 6, rectTwips(1440, 690, 1100, 330));
    auto* bruto = marco(this, "frBruto", "TXT0105", rectTwips(4680, 1680, 4200, 1200));
    etiqueta(bruto, "lbBtoMin", "TXT0096", rectTwips(120, 300, 1200, 300));
    txBtoMin = numero(bruto, "txBtoMin", 6, rectTwips(1440, 270, 1100, 330));
    etiqueta(bruto, "lbBtoMax", "TXT0097", rectTwips(120, 720, 1200, 300));
    txBtoMax = numero(bruto, "txBtoMax", 6, rectTwips(1440, 690, 1100, 330));

    auto* tar = marco(this, "frMmTar", "TXT0065", rectTwips(240, 3120, 4200, 1500));
    // Both sets use texts 66 to 68 and the same conversion, OpcionMemorizar to show and
    // LeerMemorizar to read; a change to the order of the options has to agree with both.
    opMmTar = tres(tar, QStringLiteral("opMmTar%1"), {66, 67, 68}, 240, 300);
    auto* ref = marco(this, "frMmRef", "TXT0101", rectTwips(4680, 3120, 4200, 1500));
    opMmRef = tres(ref, QStringLiteral("opMmRef%1"), {66, 67, 68}, 240, 300);
}

void PaginaAutomatico::Cargar() {
    const ConfigGeneral& g = copia();
    T_O_Est->setText(QString::number(g.TiempoEstablidad));
    T_O_Imp->setText(QString::number(g.TiempoImprimir));
    PesoMini->setText(OV::TextoPeso(g.PesoMinimo));
    txMinMin->setText(OV::TextoPeso(g.PesoDetectar));
    txNtoMin->setText(OV::TextoPeso(g.NetoMinimo));
    txNtoMax->setText(OV::TextoPeso(g.NetoMaximo));
    txBtoMin->setText(OV::TextoPeso(g.BrutoMinimo));
    txBtoMax->setText(OV::TextoPeso(g.BrutoMaximo));
    elegir(opMmTar, OV::OpcionMemorizar(g.MemorizarVehiculos));
    elegir(opMmRef, OV::OpcionMemorizar(g.MemorizarReferencias));
}

void PaginaAutomatico::Tomar(ConfigGeneral& d) {
    // Float is enough for these boxes: it holds whole numbers exactly up to 16777216, and they are
    // created for six digits, 999999 at most.
    const auto peso = [](const QLineEdit* c) { return static_cast<float>(trebuc::Vb::Val(c->text())); };
    // The limit is applied before narrowing to 16 bits: 40000 would otherwise turn into -25536,
    // and here it becomes 32767.
    d.TiempoEstablidad =
        static_cast<int16_t>(std::clamp<int32_t>(OV::NumeroDeCaja(T_O_Est->text()), -32768, 32767));
    d.TiempoImprimir =
        static_cast<int16_t>(std::clamp<int32_t>(OV::NumeroDeCaja(T_O_Imp->text()), -32768, 32767));
    d.PesoMinimo = peso(PesoMini);
    d.PesoDetectar = peso(txMinMin);
    d.NetoMinimo = peso(txNtoMin);
    d.NetoMaximo = peso(txNtoMax);
    d.BrutoMinimo = peso(txBtoMin);
    d.BrutoMaximo = peso(txBtoMax);
    // elegida may hand over -1 here, so unlike the ticket options these settings are written even
    // when nothing is marked.
    d.MemorizarVehiculos = OV::LeerMemorizar(elegida(opMmTar));
    d.MemorizarReferencias = OV::LeerMemorizar(elegida(opMmRef));
}

PaginaNumeradores::PaginaNumeradores(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Numeradores"));
    auto* asignar = marco(this, "frAsignar", "TXT0053", rectTwips(240, 240, 4200, 1560));
    // AsgEnt and AsgSal have no group of their own: they exclude one another because they are the
    // only radio buttons in this frame.
    AsgEnt = new QRadioButton(QStringLiteral("TXT0054"), asignar);
    AsgEnt->setObjectName(QStringLiteral("AsgEnt"));
    AsgEnt->setGeometry(rectTwips(240, 300, 3000, 300));
    AsgSal = new QRadioButton(QStringLiteral("TXT0055"), asignar);
    AsgSal->setObjectName(QStringLiteral("AsgSal"));
    AsgSal->setGeometry(rectTwips(240, 660, 3000, 300));
    Most = new QCheckBox(QStringLiteral("TXT0056"), asignar);
    Most->setObjectName(QStringLiteral("Most"));
    Most->setGeometry(rectTwips(480, 1020, 3600, 300));

    const QFont fija = FixedPitch::SystemFont();
    etiqueta(this, "lbEnt", "TXT0006", rectTwips(4800, 420, 1000, 300));
    NumEnt = numero(this, "NumEnt", 6, rectTwips(5880, 390, 1200, 360));
    etiqueta(this, "lbSal", "TXT0008", rectTwips(4800, 960, 1000, 300));
    NumSal = numero(this, "NumSal", 6, rectTwips(5880, 930, 1200, 360));
    // The zeros stand only until Cargar puts the real counters in.
    for (QLineEdit* c : {NumEnt, NumSal}) {
        c->setFont(fija);
        c->setText(QStringLiteral("000000"));
    }
    AjusteEnt = new QPushButton(QStringLiteral("TXT0007"), this);
    AjusteEnt->setObjectName(QStringLiteral("AjusteEnt"));
    AjusteEnt->setGeometry(rectTwips(7200, 390, 1200, 360));
    AjusteSal = new QPushButton(QStringLiteral("TXT0009"), this);
    AjusteSal->setObjectName(QStringLiteral("AjusteSal"));
    AjusteSal->setGeometry(rectTwips(7200, 930, 1200, 360));

    // toggled also follows setChecked and the change caused by choosing AsgSal, so Most shows only
    // while numbers are given at the entry.
    connect(AsgEnt, &QRadioButton::toggled, Most, &QWidget::setVisible);
    connect(AjusteEnt, &QPushButton::clicked, this, &PaginaNumeradores::AjustarEntrada);
    // this-> is needed because the constructor's parameter copia hides the method of that name.
    connect(AjusteSal, &QPushButton::clicked, this, [this] { AjustarPartida(this->copia().TablaPesadas); });
}

void PaginaNumeradores::Cargar() {
    AsgEnt->setChecked(copia().AsignarEnEntrada);
    // Both are set because setChecked(false) on the marked option of an exclusive pair does
    // nothing; marking the other one is what moves the choice.
    AsgSal->setChecked(!copia().AsignarEnEntrada);
    Most->setChecked(copia().MostrarEnEntrada);
    // toggled is not emitted when the state stays the same, so a load that leaves AsgEnt unchanged
    // would not set the visibility.
    Most->setVisible(AsgEnt->isChecked());
    Refrescar();
}

// Touches the two counters and nothing else, so edits to the options above survive a refresh;
// numbers typed in the boxes are replaced by the copy's.
void PaginaNumeradores::Refrescar() {
    NumEnt->setText(OV::TextoContador(copia().Entrada));
    NumSal->setText(OV::TextoContador(copia().Partida));
}

// Passes the typed number and the highest one stored to AjustarContador and shows the answer. If
// the database fails, the exception comes before setText and the box is left alone.
void PaginaNumeradores::AjustarEntrada() {
    try {
        NumEnt->setText(OV::TextoContador(OV::AjustarContador(NumEnt->text(), OV::MayorEntrada())));
    } catch (const trebuc::VbError& e) {
        // the typed number stays; the store numbers past the highest stored anyway
        MostrarErrorBaseDatos(e);
    }
}

// The highest number depends on the table of weighings, so the caller says which: the button uses
// the copy's and Tomar the destination's.
void PaginaNumeradores::AjustarPartida(const QString& tabla) {
    try {
        NumSal->setText(OV::TextoContador(OV::AjustarContador(NumSal->text(), OV::MayorPartida(tabla))));
    } catch (const trebuc::VbError& e) {
        // The error ends here, so Tomar goes on and takes the number as typed.
        MostrarErrorBaseDatos(e);
    }
}

void PaginaNumeradores::Tomar(ConfigGeneral& d) {
    d.AsignarEnEntrada = AsgEnt->isChecked();
    // Most is read even while hidden, so its mark is kept when numbers are given at the exit.
    d.MostrarEnEntrada = Most->isChecked();
    // Both adjustments must come before the reads below, because they leave their result in the
    // boxes. The second uses d.TablaPesadas, which therefore has to be right in d by the time this
    // page is taken.
    AjustarEntrada();
    AjustarPartida(d.TablaPesadas);
    d.Entrada = OV::NumeroDeCaja(NumEnt->text());
    d.Partida = OV::NumeroDeCaja(NumSal->text());
}
