/*
 * Edits one weighing platform over four tabbed pages: indicators, printers with ticket masks,
 * manoeuvre bits and repeaters. The constructor only builds and connects the controls; LaPlata
 * must then be called to load a platform, since it sets the index and the printer list that
 * Aceptar relies on. From there the rule methods keep dependent controls in step, Pagina gathers
 * the screen into one value, and Aceptar has it checked against a copy before replacing the live
 * configuration. Tickets are numbered 0 for entry and 1 and 2 for the two exit cards, which swap
 * places in a timer-driven animation.
 */
#include "setup/forms/ediplata.h"

#include "compat/trebuc/temporizador.h"
#include "devices/forms/combosmodelos.h"
#include "devices/reservadispositivos.h"
#include "setup/forms/camposajustes.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/configregistros.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;
namespace EP = EdicionPlataforma;

namespace {

// The design, in twips.
constexpr double kAncho = 9720, kAlto = 7200;
// The four pages share this rectangle, which begins where the tab bar ends: 1200 + 420 = 1620.
constexpr double kPagIzq = 120, kPagArriba = 1620, kPagAncho = 9480, kPagAlto = 5460;
// The rear card rests 360 twips higher than the front one, enough for its title, which ends at
// 300, to stay visible and clickable above it.
constexpr double kCartaAlto = 2520, kCartaDelante = 2160, kCartaDetras = 1800;

const QColor kColorDelante(152, 216, 216);
const QColor kColorDetras(168, 232, 232);

// Creates a named, placed child. The caption is used only when T is a kind of button; for other
// types texto is ignored.
template <typename T>
T* control(QWidget* padre, const char* nombre, const QRect& sitio, const char* texto = nullptr) {
    auto* c = new T(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    if constexpr (std::is_base_of_v<QAbstractButton, T>)
        if (texto) c->setText(QLatin1String(texto));
    return c;
}

QFrame* marco(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* f = control<QFrame>(padre, nombre, sitio);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// A child widget doesn't paint its palette's Window colour by itself, so the automatic fill has to
// be switched on as well.
void colorear(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A small truck: cab on the right, the box full or empty.
QPixmap camion(bool cargado) {
    QPixmap p(72, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::black);
    g.setBrush(cargado ? QColor(0xB0, 0x70, 0x30) : QColor(0xE0, 0xE0, 0xE0));
    g.drawRect(2, 6, 46, 22);
    g.setBrush(QColor(0x30, 0x60, 0xC0));
    g.drawRect(50, 12, 18, 16);
    g.setBrush(Qt::black);
    for (int x : {12, 38, 60})
        g.drawEllipse(QPoint(x, 32), 5, 5);
    return p;
}

// Refills a list and leaves nothing selected. Signals are blocked because filling an empty combo
// can select its first entry, which would run ReglaImpresora halfway through loading. Callers that
// need a selection or a rule applied must do it afterwards.
void llenarCombo(QComboBox* c, const QStringList& entradas) {
    const QSignalBlocker b(c);
    c->clear();
    c->addItems(entradas);
    c->setCurrentIndex(-1);
}

} // namespace

EdiPlata::EdiPlata(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EdiPlata"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(kAncho), px(kAlto));

    LblNum = NumeroDispositivo(this);
    frImpr3 = control<QGroupBox>(this, "frImpr3", rectTwips(960, 60, 5400, 480));
    ckAcAlDet = control<QCheckBox>(frImpr3, "ckAcAlDet", rectTwips(120, 120, 5160, 300), "TXT0025");
    frImpr2 = control<QGroupBox>(this, "frImpr2", rectTwips(960, 600, 5400, 480));
    ckRegSola = control<QCheckBox>(frImpr2, "ckRegSola", rectTwips(120, 120, 5160, 300), "TXT0026");
    Acepto = control<QPushButton>(this, "Acepto", rectTwips(8160, 120, 1380, 480));
    Acepto->setDefault(true);
    Cancelo = control<QPushButton>(this, "Cancelo", rectTwips(8160, 720, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    TabStrip = control<QTabBar>(this, "TabStrip", rectTwips(kPagIzq, 1200, kPagAncho, 420));
    const QRect pagina = rectTwips(kPagIzq, kPagArriba, kPagAncho, kPagAlto);
    frIndis = marco(this, "frIndis", pagina);
    frImpr1 = marco(this, "frImpr1", pagina);
    frManio = marco(this, "frManio", pagina);
    frRepes = marco(this, "frRepes", pagina);
    const std::pair<const char*, const char*> tabs[] = {
        {"ind", "TXT0014"}, {"imp", "TXT0015"}, {"man", "TXT0016"}, {"rep", "TXT0027"}};
    // ElegirPagina finds the page by this key, but Aceptar selects tabs by position (0 for the
    // indicators, 1 for the printers), so a change in the order of the tabs has to be carried over
    // there.
    for (const auto& [clave, texto] : tabs)
        TabStrip->setTabData(TabStrip->addTab(QLatin1String(texto)), QLatin1String(clave));

    CrearImpresoras();
    CrearIndicadores();
    CrearManiobra();
    CrearRepetidores();

    Tim = new Temporizador(nullptr, this);
    Tim->setIntervalo(kIntervaloTim);
    connect(Tim, &Temporizador::tic, this, &EdiPlata::TimTic);
    // Connected once the tabs exist, because adding the first one already changes the current tab.
    // LaPlata makes the first page choice.
    connect(TabStrip, &QTabBar::currentChanged, this, &EdiPlata::ElegirPagina);
    connect(Acepto, &QPushButton::clicked, this, &EdiPlata::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the entry ticket's row and the two exit cards. The cards are siblings inside frImpr1,
// which matters later: TimTic changes their stacking order and uses that frame's height as the
// point where a card is out of sight.
void EdiPlata::CrearImpresoras() {
    QWidget* p = frImpr1;
    etiqueta(p, "Label1", "TXT0001", rectTwips(120, 120, 1800, 300));
    UsoEnTar = control<QCheckBox>(p, "UsoEnTar", rectTwips(2040, 120, 1300, 300), "TXT0003");
    UsoEnBru = control<QCheckBox>(p, "UsoEnBru", rectTwips(3420, 120, 1300, 300), "TXT0004");
    LbImEn = etiqueta(p, "LbImEn", "TXT0005", rectTwips(120, 540, 1000, 300));
    ImEn = control<QComboBox>(p, "ImEn", rectTwips(1200, 510, 3840, 360));
    WnEn = control<QComboBox>(p, "WnEn", rectTwips(5160, 510, 4200, 360));
    LbFmtEn = etiqueta(p, "LbFmtEn", "TXT0006", rectTwips(120, 960, 1000, 300));
    MskDE = control<QComboBox>(p, "MskDE", rectTwips(1200, 930, 2400, 360));
    avMskDE = LineaAviso(p, "avMskDE", rectTwips(3720, 900, 5640, 420));
    UsoEnSal = control<QCheckBox>(p, "UsoEnSal", rectTwips(120, 1440, 2400, 300), "TXT0002");

    const char* nombres[2][8] = {
        {"frSa0", "lbSa0", "LbImSa0", "ImSa0", "WnSa0", "LbFmtSa0", "MskDS0", "avMskDS0"},
        {"frSa1", "lbSa1", "LbImSa1", "ImSa1", "WnSa1", "LbFmtSa1", "MskDS1", "avMskDS1"}};
    for (int i = 1; i >= 0; --i) { // the first card on top
        auto* f =
            marco(p, nombres[i][0], rectTwips(120, i == 0 ? kCartaDelante : kCartaDetras, 9240, kCartaAlto));
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Raised);
        colorear(f, i == 0 ? kColorDelante : kColorDetras);
        frSa[i] = f;
        lbSa[i] = etiqueta(f, nombres[i][1], i == 0 ? "TXT0034" : "TXT0035", rectTwips(120, 30, 4000, 270));
        QFont negrita = lbSa[i]->font();
        negrita.setBold(true);
        lbSa[i]->setFont(negrita);
        etiqueta(f, nombres[i][2], "TXT0008", rectTwips(120, 420, 1000, 300));
        ImSa[i] = control<QComboBox>(f, nombres[i][3], rectTwips(1200, 390, 3720, 360));
        WnSa[i] = control<QComboBox>(f, nombres[i][4], rectTwips(5040, 390, 4080, 360));
        etiqueta(f, nombres[i][5], "TXT0009", rectTwips(120, 840, 1000, 300));
        MskDS[i] = control<QComboBox>(f, nombres[i][6], rectTwips(1200, 810, 2400, 360));
        avMskDS[i] = LineaAviso(f, nombres[i][7], rectTwips(3720, 780, 5400, 420));
        // The title covers part of its card and receives its own mouse events, so both are watched
        // for the click that brings the card forward.
        f->installEventFilter(this);
        lbSa[i]->installEventFilter(this);
    }
    // There is one pair of trucks for both cards. It starts on card 0, and TraerCarta moves it to
    // whichever card comes forward.
    imCa = control<QLabel>(frSa[0], "imCa", rectTwips(5400, 1380, 1080, 600));
    imCa->setPixmap(camion(true));
    imFa = control<QLabel>(frSa[0], "imFa", rectTwips(7200, 1380, 1080, 600));
    imFa->setPixmap(camion(false));
    for (QLabel* t : {imCa, imFa})
        t->installEventFilter(this);
    // The resting heights are read back in pixels after the conversion from twips, so the
    // animation ends exactly where the cards began.
    m_yDelante = frSa[0]->y();
    m_yDetras = frSa[1]->y();

    // A mask can be typed as well as picked; NoInsert keeps typed text from being added to the
    // list.
    for (QComboBox* m : {MskDE, MskDS[0], MskDS[1]}) {
        m->setEditable(true);
        m->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int t = 0; t < EP::kTickets; ++t) {
        // The two signals differ on purpose: currentIndexChanged also answers to selections made
        // by code, while activated comes only from the user, so loading a platform doesn't open
        // the folder dialog.
        connect(Impresora(t), &QComboBox::currentIndexChanged, this, [this, t] { ReglaImpresora(t); });
        connect(Windows(t), &QComboBox::activated, this, [this, t] { ElegirCarpetaPdf(t); });
    }
    for (QCheckBox* c : {UsoEnTar, UsoEnBru, UsoEnSal})
        connect(c, &QCheckBox::toggled, this, &EdiPlata::ReglasUso);
}

void EdiPlata::CrearIndicadores() {
    QWidget* p = frIndis;
    etiqueta(p, "Label10", "TXT0010", rectTwips(120, 120, 4200, 300));
    sumPes = control<QListWidget>(p, "sumPes", rectTwips(120, 420, 4200, 2340));
    Agregar = control<QPushButton>(p, "Agregar", rectTwips(4440, 900, 1500, 420), "TXT0013");
    Suprimir = control<QPushButton>(p, "Suprimir", rectTwips(4440, 1440, 1500, 420), "TXT0012");
    etiqueta(p, "Label11", "TXT0011", rectTwips(6060, 120, 3300, 300));
    InDispo = control<QListWidget>(p, "InDispo", rectTwips(6060, 420, 3300, 2340));
    opTxUdp = control<QCheckBox>(p, "opTxUdp", rectTwips(120, 3000, 4200, 300), "TXT0030");
    opRxUDP = control<QCheckBox>(p, "opRxUDP", rectTwips(120, 3420, 4200, 300), "TXT0031");
    frOpTx = marco(p, "frOpTx", rectTwips(4440, 2940, 4920, 1320));
    etiqueta(frOpTx, "Label32", "TXT0032", rectTwips(0, 60, 2400, 300));
    txHostTx = control<QLineEdit>(frOpTx, "txHostTx", rectTwips(0, 360, 3600, 360));
    avHostTx = LineaAviso(frOpTx, "avHostTx", rectTwips(0, 780, 4920, 480));
    // Same place as frOpTx: ReglaUDP lets at most one of the two options be checked, so the panels
    // take turns.
    frOpRx = marco(p, "frOpRx", rectTwips(4440, 2940, 4920, 1320));
    etiqueta(frOpRx, "Label33", "TXT0033", rectTwips(0, 60, 2400, 300));
    txPortRx = control<QLineEdit>(frOpRx, "txPortRx", rectTwips(0, 360, 1200, 360));
    CampoNumerico(txPortRx, 5);
    avPortRx = LineaAviso(frOpRx, "avPortRx", rectTwips(0, 780, 4920, 480));
    frOpTx->hide();
    frOpRx->hide();

    connect(Agregar, &QPushButton::clicked, this, [this] { Agregar_(InDispo, sumPes); });
    connect(InDispo, &QListWidget::itemDoubleClicked, this, [this] { Agregar_(InDispo, sumPes); });
    connect(Suprimir, &QPushButton::clicked, this, [this] { Suprimir_(sumPes); });
    // clicked is not emitted by setChecked. ReglaUDP can therefore uncheck the other box without
    // calling itself, and LaPlata has to show the right panel on its own.
    connect(opTxUdp, &QCheckBox::clicked, this, [this] { ReglaUDP(opTxUdp); });
    connect(opRxUDP, &QCheckBox::clicked, this, [this] { ReglaUDP(opRxUDP); });
}

void EdiPlata::CrearManiobra() {
    QWidget* p = frManio;
    etiqueta(p, "Label17", "TXT0017", rectTwips(120, 120, 3000, 300));
    lstManio = control<QComboBox>(p, "lstManio", rectTwips(120, 420, 5400, 360));
    frbits = marco(p, "frbits", rectTwips(120, 960, 9240, 4320));
    frbits->setFrameShape(QFrame::StyledPanel);
    etiqueta(frbits, "Label18", "TXT0018", rectTwips(60, 480, 300, 3420))->setWordWrap(false);
    etiqueta(frbits, "Label19", "TXT0019", rectTwips(480, 180, 1800, 300));
    constexpr double x0 = 2400, paso = 720;
    for (int b = 0; b < 8; ++b) {
        auto* n = new QLabel(QString::number(b + 1), frbits);
        // Bits run from right to left: b = 0, labelled 1, lands at 2400 + 7 * 720 = 7440 twips,
        // and b = 7, labelled 8, at 2400.
        n->setGeometry(rectTwips(x0 + (7 - b) * paso, 180, paso, 300));
        n->setAlignment(Qt::AlignCenter);
    }
    const char* filas[] = {"TXT0020", "TXT0021", "TXT0022", "TXT0023", "TXT0024", "TXT0029"};
    for (int r = 0; r < 6; ++r) {
        const double y = 600 + r * 540;
        auto* f = etiqueta(frbits, "lblEstado", filas[r], rectTwips(480, y, 1800, 300));
        f->setObjectName(QStringLiteral("lblEstado%1").arg(r));
        for (int b = 0; b < 8; ++b) {
            auto* c = new QCheckBox(frbits);
            c->setObjectName(QStringLiteral("ckMan%1").arg(8 * r + b));
            c->setGeometry(rectTwips(x0 + (7 - b) * paso + paso / 2 - 150, y, 330, 300));
            // One flat array holds the 6 x 8 grid: row 2, bit 3 is index 19 and object ckMan19.
            // Pagina and LaPlata copy the 48 boxes by this index, so it must match the order of
            // casillas.
            ckMan[8 * r + b] = c;
        }
    }
    // Entry 0 stands for no manoeuvre and -1 for no selection; the grid is hidden for both.
    connect(lstManio, &QComboBox::currentIndexChanged, this,
            [this] { frbits->setVisible(lstManio->currentIndex() > 0); });
}

// Works like the indicators page, with the same Agregar_ and Suprimir_ acting on a different pair
// of lists.
void EdiPlata::CrearRepetidores() {
    QWidget* p = frRepes;
    etiqueta(p, "Label28", "TXT0028", rectTwips(120, 120, 4200, 300));
    lstReps = control<QListWidget>(p, "lstReps", rectTwips(120, 420, 4200, 2340));
    AgregR = control<QPushButton>(p, "AgregR", rectTwips(4440, 900, 1500, 420), "TXT0013");
    SuprimR = control<QPushButton>(p, "SuprimR", rectTwips(4440, 1440, 1500, 420), "TXT0012");
    etiqueta(p, "Label11r", "TXT0011", rectTwips(6060, 120, 3300, 300));
    reDispo = control<QListWidget>(p, "reDispo", rectTwips(6060, 420, 3300, 2340));
    connect(AgregR, &QPushButton::clicked, this, [this] { Agregar_(reDispo, lstReps); });
    connect(reDispo, &QListWidget::itemDoubleClicked, this, [this] { Agregar_(reDispo, lstReps); });
    connect(SuprimR, &QPushButton::clicked, this, [this] { Suprimir_(lstReps); });
}

// Loads platform x, counted from 0, into all the pages. x must be a valid index of CfgPlataformas,
// and it is kept for Aceptar. The order of the steps matters: printers come before masks, and the
// use rules run once everything they read has been set.
void EdiPlata::LaPlata(int16_t x) {
    m_x = x;
    Literal::AplicarTextos(this);
    // the states' heading runs down the side of the table
    if (auto* estados = frbits->findChild<QLabel*>(QStringLiteral("Label18"))) {
        // Puts one letter on each line, so "ABC" becomes three lines. The captions must already be
        // applied, since it is the final text that gets split.
        QStringList letras;
        for (QChar c : estados->text()) letras << QString(c);
        estados->setText(letras.join(QLatin1Char('\n')));
        estados->setAlignment(Qt::AlignCenter);
    }
    const CfgPlataforma& cfg = CfgPlataformas()[x];
    // The printers are read once and kept, so loading, the lists on screen and the check in
    // Aceptar all work from the same set.
    m_sistema.nombres = ImpresorasSistema();
    m_sistema.predeterminada = ReservaDispositivos::ImpresoraPredeterminada();
    m_carpetaPdf = General().CarpetaPDF;
    const EP::Pagina p = EP::Cargar(cfg, m_sistema);

    // Entry 0 is text 149, the program's own printers follow from 1, and Windows comes last. If
    // UltimaImpresora() is 2, they take 1 to 3 and Windows is 4. ReglaImpresora depends on Windows
    // being last, and IndiceWindows has to agree with it.
    QStringList impresoras{Literal::ObtenerTexto(149)};
    for (int16_t n = 0; n <= UltimaImpresora(); ++n)
        impresoras << EP::EtiquetaImpresora(n);
    impresoras << QStringLiteral("Windows");
    for (int t = 0; t < EP::kTickets; ++t) {
        llenarCombo(Impresora(t), impresoras);
        llenarCombo(Windows(t), m_sistema.nombres);
        // Preselects the default printer for when the user later switches a ticket to Windows. If
        // it isn't in the list, indexOf gives -1 and nothing is selected.
        Windows(t)->setCurrentIndex(m_sistema.nombres.indexOf(m_sistema.predeterminada));
    }
    for (int t = 0; t < EP::kTickets; ++t) {
        Impresora(t)->setCurrentIndex(p.ranuras[t].impresora);
        // Called directly because the signal doesn't fire when the loaded index is -1, the value
        // the combo already has.
        ReglaImpresora(t);
        if (p.ranuras[t].impresora != EP::IndiceWindows(UltimaImpresora())) continue;
        const QString& nombre = p.ranuras[t].windows;
        // A missing printer gets an entry of its own whose data is the stored name. Pagina prefers
        // that data to the caption, so accepting without touching it keeps the name and not the
        // "not found" text.
        if (EP::NoEncontrada(p.ranuras[t], m_sistema)) {
            // kept, and shown as missing here, until the technician picks another
            Windows(t)->addItem(EP::EntradaNoEncontrada(nombre), nombre);
            Windows(t)->setCurrentIndex(Windows(t)->count() - 1);
        } else {
            Windows(t)->setCurrentIndex(m_sistema.nombres.indexOf(nombre));
        }
    }

    InDispo->clear();
    for (int16_t n = 0; n <= UltimoIndicador(); ++n)
        InDispo->addItem(EP::EtiquetaIndicador(n));
    reDispo->clear();
    for (int16_t n = 0; n <= UltimoRepetidor(); ++n)
        reDispo->addItem(EP::EtiquetaRepetidor(n));
    sumPes->clear();
    sumPes->addItems(p.suma);
    lstReps->clear();
    lstReps->addItems(p.repetidores);

    // Must stay after the printers: ReglaImpresora refills the mask lists and clears their text,
    // which would wipe out masks loaded earlier.
    const QStringList mascaras = EP::ListaMascaras(true);
    for (int t = 0; t < EP::kTickets; ++t) {
        llenarCombo(Mascara(t), mascaras);
        Mascara(t)->setEditText(p.mascaras[t]);
    }

    // With signals on, ReglasUso would run after each box, on a mixture of old and new uses. It is
    // held back until the call further down, when all the values are in place.
    for (QCheckBox* c : {UsoEnTar, UsoEnBru, UsoEnSal})
        c->blockSignals(true);
    UsoEnTar->setChecked(p.usos.tara);
    UsoEnBru->setChecked(p.usos.bruto);
    UsoEnSal->setChecked(p.usos.salida);
    for (QCheckBox* c : {UsoEnTar, UsoEnBru, UsoEnSal})
        c->blockSignals(false);
    ckAcAlDet->setChecked(cfg.ActivacionAutomatica);
    ckRegSola->setChecked(cfg.RegistrarYa);

    lstManio->clear();
    lstManio->addItem(Literal::ObtenerTexto(149));
    // Manoeuvre n sits at entry n + 1, after the one for none; p.maniobra already counts that way.
    for (int16_t n = 0; n <= UltimaManiobra(); ++n)
        lstManio->addItem(EP::EtiquetaManiobra(n));
    lstManio->setCurrentIndex(p.maniobra);
    for (int i = 0; i < 48; ++i)
        ckMan[i]->setChecked(p.casillas[i]);

    opTxUdp->setChecked(p.tx);
    txHostTx->setText(p.destino);
    opRxUDP->setChecked(p.rx);
    txPortRx->setText(p.puertoRx);

    // Can clear ckAcAlDet and ckRegSola when the uses loaded above don't allow them, so it has to
    // come after both are set.
    ReglasUso();
    frOpTx->setVisible(p.tx);
    frOpRx->setVisible(p.rx);
    frbits->setVisible(lstManio->currentIndex() > 0);
    LblNum->setText(QString::number(x + 1));
    TabStrip->setCurrentIndex(0);
    // Changing to tab 0 emits nothing if it is already the current one, as on a first load, so the
    // page is chosen explicitly.
    ElegirPagina(0);
}

// Turns the three use boxes into what is shown and enabled. An option that stops being allowed is
// also unchecked, and its mark doesn't come back when the uses allow it again.
void EdiPlata::ReglasUso() {
    const EP::ReglasUso r =
        EP::AplicarUsos({UsoEnTar->isChecked(), UsoEnBru->isChecked(), UsoEnSal->isChecked()});
    for (QWidget* w : std::initializer_list<QWidget*>{ImEn, LbImEn, MskDE, LbFmtEn})
        w->setVisible(r.entradaVisible);
    // The Windows list needs both conditions: entry tickets in use, and Windows, the last entry,
    // chosen as the printer.
    WnEn->setVisible(r.entradaVisible && ImEn->currentIndex() == ImEn->count() - 1);
    if (!r.entradaVisible) avMskDE->hide();
    for (QFrame* f : frSa)
        f->setVisible(r.salidaVisible);
    if (!r.regSolaHabilitado) ckRegSola->setChecked(false);
    frImpr2->setEnabled(r.regSolaHabilitado);
    if (!r.acAlDetHabilitado) ckAcAlDet->setChecked(false);
    frImpr3->setEnabled(r.acAlDetHabilitado);
}

// Runs when a ticket's printer changes: shows or hides its Windows list and offers the masks that
// suit the printer. The current mask text is lost, whether picked or typed.
void EdiPlata::ReglaImpresora(int ticket) {
    QComboBox* p = Impresora(ticket);
    // The count check matters for an empty combo, where index -1 equals 0 - 1 and would pass for
    // Windows.
    const bool windows = p->currentIndex() == p->count() - 1 && p->count() > 0;
    // isVisibleTo asks whether ImEn itself has been hidden within the page. isVisible would also
    // be false while the dialog isn't shown yet or another tab is in front.
    Windows(ticket)->setVisible(windows && (ticket != 0 || ImEn->isVisibleTo(frImpr1)));
    llenarCombo(Mascara(ticket), EP::ListaMascaras(windows));
    Mascara(ticket)->clearEditText();
}

// Sending and receiving exclude each other, but both may be off. Checking one unchecks the other,
// and each panel then follows its own box.
void EdiPlata::ReglaUDP(QCheckBox* pulsada) {
    if (pulsada->isChecked()) (pulsada == opTxUdp ? opRxUDP : opTxUdp)->setChecked(false);
    frOpTx->setVisible(opTxUdp->isChecked());
    frOpRx->setVisible(opRxUDP->isChecked());
}

void EdiPlata::ElegirPagina(int indice) {
    const QString clave = TabStrip->tabData(indice).toString();
    const std::pair<QFrame*, const char*> paginas[] = {
        {frIndis, "ind"}, {frImpr1, "imp"}, {frManio, "man"}, {frRepes, "rep"}};
    for (const auto& [f, k] : paginas) {
        f->setVisible(clave == QLatin1String(k));
        if (f->isVisibleTo(this)) f->raise();
    }
}

// Copies the caption of the selected entry, which stays in the available list. There is no check
// for repeats, so the same device can be added twice.
void EdiPlata::Agregar_(QListWidget* disponibles, QListWidget* lista) {
    if (QListWidgetItem* e = disponibles->currentItem(); e && e->isSelected()) lista->addItem(e->text());
}

// Removes the selected row and selects the one EP::Suprimir indicates. That function works on a
// copy of the captions, so the widget's own row is taken out separately. With nothing selected the
// row is -1 and no item is removed.
void EdiPlata::Suprimir_(QListWidget* lista) {
    QStringList entradas;
    for (int i = 0; i < lista->count(); ++i)
        entradas << lista->item(i)->text();
    const QList<QListWidgetItem*> elegidas = lista->selectedItems();
    const int antes = elegidas.isEmpty() ? -1 : lista->row(elegidas.first());
    const int despues = EP::Suprimir(entradas, antes);
    // takeItem hands ownership of the item to the caller, hence the delete. It comes before the
    // new selection because despues is a row of the shortened list.
    if (antes >= 0) delete lista->takeItem(antes);
    lista->setCurrentRow(despues);
    if (despues >= 0) lista->item(despues)->setSelected(true);
}

// A single press on the rear card or its title brings it forward, while the trucks need a double
// click. These events are consumed; everything else goes on to QDialog.
bool EdiPlata::eventFilter(QObject* o, QEvent* e) {
    const int detras = 1 - m_delante;
    if (e->type() == QEvent::MouseButtonPress && (o == frSa[detras] || o == lbSa[detras])) {
        TraerCarta();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && (o == imCa || o == imFa)) {
        TraerCarta();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Starts the swap and returns at once; TimTic does the rest. A request made while a swap is
// running is ignored, and both cards stay disabled until it ends.
void EdiPlata::TraerCarta() {
    if (m_fase != 0) return;
    const int detras = 1 - m_delante;
    for (QFrame* f : frSa)
        f->setEnabled(false);
    // the trucks go onto the card coming forward, and the load changes direction
    const int xCa = imCa->x(), xFa = imFa->x();
    for (QLabel* t : {imCa, imFa}) {
        // Changing a widget's parent hides it, so it has to be shown again. The position is set
        // afterwards, relative to the new card.
        t->setParent(frSa[detras]);
        t->show();
    }
    imCa->move(xFa, imCa->y());
    imFa->move(xCa, imFa->y());
    m_fase = 1;
    Tim->setActivo(true);
}

// Moves the swap on by one step per tick. In phase 1 the front card slides down until it leaves
// the page; in phase 2 it comes back up behind the other and stops at the rear position. Only then
// do the cards exchange colours and roles, and phase 0 allows a new swap.
void EdiPlata::TimTic() {
    QFrame* delante = frSa[m_delante];
    QFrame* detras = frSa[1 - m_delante];
    const int fondo = frImpr1->height();
    if (m_fase == 1) {
        delante->move(delante->x(), delante->y() + kPasoTim);
        if (delante->y() >= fondo) {
            // The page clips its children, so at this height the card can't be seen and its
            // stacking order changes without a visible jump.
            delante->stackUnder(detras);
            delante->move(delante->x(), fondo - 1);
            m_fase = 2;
        }
        return;
    }
    if (m_fase == 2) {
        delante->move(delante->x(), delante->y() - kPasoTim);
        if (delante->y() > m_yDetras) return;
        // The last step may overshoot, so the card is set to its exact resting height. Otherwise
        // the error would build up from one swap to the next.
        delante->move(delante->x(), m_yDetras);
        detras->move(detras->x(), m_yDelante);
        detras->raise();
        colorear(detras, kColorDelante);
        colorear(delante, kColorDetras);
        for (QFrame* f : frSa)
            f->setEnabled(true);
        // Changed only at the end, since until now m_delante has to name the card that is moving.
        m_delante = 1 - m_delante;
        m_fase = 0;
        Tim->setActivo(false);
    }
}

// Reads the controls without checking or changing them. Hidden ones are included, so what counts
// for the chosen uses is left to EP::Guardar.
EP::Pagina EdiPlata::Pagina() const {
    EP::Pagina p;
    p.usos = {UsoEnTar->isChecked(), UsoEnBru->isChecked(), UsoEnSal->isChecked()};
    for (int t = 0; t < EP::kTickets; ++t) {
        // Only the entry for a missing printer carries data; the ordinary names were added as
        // plain text, give an invalid QVariant and are read from the combo.
        const QVariant guardada = Windows(t)->currentData();
        p.ranuras[t] = {Impresora(t)->currentIndex(),
                        guardada.isValid() ? guardada.toString() : CombosModelos::TextoDeCombo(Windows(t))};
        p.mascaras[t] = Mascara(t)->currentText();
    }
    for (int i = 0; i < sumPes->count(); ++i)
        p.suma << sumPes->item(i)->text();
    for (int i = 0; i < lstReps->count(); ++i)
        p.repetidores << lstReps->item(i)->text();
    p.acAlDet = ckAcAlDet->isChecked();
    p.regSola = ckRegSola->isChecked();
    p.maniobra = lstManio->currentIndex();
    for (int i = 0; i < 48; ++i)
        p.casillas[i] = ckMan[i]->isChecked();
    p.tx = opTxUdp->isChecked();
    p.rx = opRxUDP->isChecked();
    p.destino = txHostTx->text();
    p.puertoRx = txPortRx->text();
    return p;
}

// The PDF printer writes into a folder of the technician's choice, asked for when it is chosen.
void EdiPlata::ElegirCarpetaPdf(int ticket) {
    // Any other printer needs no folder. Cancelling the folder dialog keeps the earlier folder,
    // and the PDF printer stays selected.
    if (Windows(ticket)->currentText() != ImpresoraPdf()) return;
    QFileDialog dlg(this, ImpresoraPdf(), m_carpetaPdf.isEmpty() ? CarpetaPrograma() : m_carpetaPdf);
    dlg.setObjectName(QStringLiteral("dlgCarpetaPdf"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // Held in the dialog until Aceptar copies it to the general settings, so Cancelo discards this
    // choice too.
    m_carpetaPdf = dlg.selectedFiles().first();
}

// Validates into a copy, so a rejected page leaves the live platform untouched and the dialog open
// with its messages.
void EdiPlata::Aceptar() {
    CfgPlataforma copia = CfgPlataformas()[m_x];
    EP::Errores errores;
    const bool ok = EP::Guardar(Pagina(), m_sistema, copia, errores);
    // All the messages are passed on at each attempt, empty ones included, so those from an
    // earlier try are replaced. Tickets 1 and 2 map to exit cards 0 and 1.
    for (int t = 0; t < EP::kTickets; ++t)
        PonerAviso(t == 0 ? avMskDE : avMskDS[t - 1], errores.mascaras[t]);
    PonerAviso(avHostTx, errores.destino);
    PonerAviso(avPortRx, errores.puertoRx);
    if (!ok) {
        // the page that holds the first message comes to the front
        const bool udp = !errores.destino.isEmpty() || !errores.puertoRx.isEmpty();
        const bool mascaras = !errores.mascaras[0].isEmpty() || !errores.mascaras[1].isEmpty() ||
                              !errores.mascaras[2].isEmpty();
        // Mask errors win over UDP ones when both exist. With neither, the current tab stays.
        TabStrip->setCurrentIndex(mascaras ? 1 : udp ? 0 : TabStrip->currentIndex());
        // Brings forward the exit card that has the error. If only ticket 2 fails while card 0 is
        // in front, the cards swap; if both fail, card 0 is the one shown.
        if (!errores.mascaras[2].isEmpty() && errores.mascaras[1].isEmpty() && m_delante == 0)
            TraerCarta();
        else if (!errores.mascaras[1].isEmpty() && m_delante == 1)
            TraerCarta();
        return;
    }
    // Reached only when everything was accepted, so the platform and the PDF folder change
    // together.
    CfgPlataformas()[m_x] = copia;
    General().CarpetaPDF = m_carpetaPdf;
    accept();
}
