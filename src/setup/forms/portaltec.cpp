/*
 * Shows the full-screen technical portal, whose bottom bar opens the other screens and changes
 * with the mode. m_modo rules the layout: ColocarBotones works out from it what shows and where,
 * so each change of mode has to be followed by that call. The screens come from openers registered
 * in AbridoresPortal, and a button whose opener is absent is disabled. Keys arrive through a
 * filter on the whole application and end in the same click methods as the mouse. instancia()
 * holds the current window, and closeEvent lets go of it before Qt deletes the object, so a new
 * portal can be made at once.
 */
#include "setup/forms/portaltec.h"

#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "devices/forms/visor.h"
#include "setup/abridoresportal.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/dispositivosvivos.h"
#include "startup/edicion.h"
#include "startup/forms/salirprograma.h"
#include "startup/general.h"
#include "startup/objetomarca.h"
#include "startup/pantallaoperativa.h"
#include "startup/portalservicio.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/disenotwips.h"
#include "ui/toolkit/enterpass.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

using twips::px;
using twips::rectTwips;

namespace {

// A QPointer turns null by itself when the window is destroyed, so callers test it and never hold
// a stale address.
QPointer<PortalTec>& instancia() {
    static QPointer<PortalTec> p;
    return p;
}

// The design, in twips.
constexpr double kAltoPanel = 1350;
// The bar leaves 135 twips above and below its buttons: 135 + 1080 + 135 makes the 1350 of
// kAltoPanel.
constexpr double kArribaBoton = 135, kLadoBoton = 1080, kSeparacion = 60, kMargen = 120;
// The data panel leaves 120 twips on either side of its buttons: 120 + 2400 + 120 = 2640.
constexpr double kAnchoDatos = 2640, kAnchoBotDato = 2400, kAltoBotDato = 480;
constexpr double kArribaBotCli = 120;     // the designed top of BotCli inside PanelDatos
constexpr quint32 kColorBarra = 0x705040; // 0x00BBGGRR: a dark slate blue

// The form's own pictures, for when the picture library is not there.
QPixmap tapizPropio(QColor arriba, QColor abajo) {
    // The size need not match the screen, because the labels made by imagen scale their contents.
    QPixmap pm(1024, 768);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 768);
    g.setColorAt(0, arriba);
    g.setColorAt(1, abajo);
    p.fillRect(pm.rect(), g);
    return pm;
}

// Created hidden; ColocarBotones decides which background shows in the current mode.
QLabel* imagen(QWidget* padre, const char* nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setScaledContents(true);
    l->hide();
    return l;
}

QLabel* rotulo(QWidget* padre, const char* nombre, const QString& texto, double puntos, bool negrita) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    // Plain text, so that a name or version containing markup characters is shown as written.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    l->setFont(f);
    l->adjustSize();
    return l;
}

QToolButton* botonDibujo(QWidget* padre, const char* nombre, const QString& caption,
                         QStyle::StandardPixmap dibujo) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setText(caption);
    b->setIcon(padre->style()->standardIcon(dibujo));
    b->setIconSize(QSize(36, 36));
    // An empty caption leaves the icon alone; otherwise the letter goes under it.
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setGeometry(rectTwips(0, kArribaBoton, kLadoBoton, kLadoBoton));
    b->hide();
    return b;
}

QPushButton* botonDatos(QWidget* padre, const char* nombre, const char* token) {
    auto* b = new QPushButton(QLatin1String(token), padre);
    b->setObjectName(QLatin1String(nombre));
    // The ten buttons are all created at the same spot; ColocarDatos stacks the visible ones
    // afterwards.
    b->setGeometry(rectTwips(120, kArribaBotCli, kAnchoBotDato, kAltoBotDato));
    b->setAutoDefault(false);
    return b;
}

zumbel::Boton* botonRedondo(QWidget* padre, const char* nombre, QStyle::StandardPixmap dibujo) {
    auto* b = new zumbel::Boton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setCaption(QString());
    b->setPicture(padre->style()->standardIcon(dibujo).pixmap(32, 32));
    b->setGeometry(rectTwips(0, kArribaBoton, kLadoBoton, kLadoBoton));
    b->hide();
    return b;
}

void colorTexto(QWidget* w, quint32 color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ColorVB::toQColor(color));
    w->setPalette(p);
}

// Lets the rest of the program reach the portal through PortalServicio. Mostrar makes the window
// if there is none, while Lineas_Click does nothing without one.
class PuertaPortalTec : public PortalServicio {
public:
    void Mostrar(int16_t m) override { PortalTec::Mostrar(m); }
    void Lineas_Click() override {
        if (PortalTec* p = PortalTec::Instancia()) p->Lineas_Click();
    }
};

// Counts a screen of the portal open modally, so the hold timer does not open another one
// over it.
class Modal {
public:
    // The count goes down in the destructor, so every way out of the block restores it. It is a
    // count and not a flag because one modal screen may be opened while another is still up.
    explicit Modal(int& n) : m_n(n) { ++m_n; }
    ~Modal() { --m_n; }
    // A copy would take one off the count twice for a single screen.
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

private:
    int& m_n;
};

} // namespace

// Null while no portal is open, and also from the moment the window starts to close.
PortalTec* PortalTec::Instancia() {
    return instancia().data();
}

PortalServicio& PortalTec::Puerta() {
    static PuertaPortalTec puerta;
    return puerta;
}

// Reuses the open window if there is one and only changes its mode. m_modo has to be set before
// ColocarBotones, which reads it, and the buttons are laid out before the window shows.
void PortalTec::Mostrar(int16_t m) {
    if (!instancia()) instancia() = new PortalTec();
    PortalTec* p = instancia();
    p->m_modo = m;
    p->ColocarBotones();
    p->show();
    p->raise();
    p->activateWindow();
}

PortalTec::PortalTec() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("PortalTec"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(MIRVEX_PRODUCT_NAME));
    // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
    // children that resizeEvent moves exist.
    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->geometry());
    else
        resize(1024, 768);

    tapiz1 = imagen(this, "tapiz1");
    tapiz2 = imagen(this, "tapiz2");
    tapiz1->setPixmap(tapizPropio(QColor(50, 60, 80), QColor(150, 160, 180)));
    tapiz2->setPixmap(tapizPropio(QColor(90, 50, 40), QColor(200, 170, 140)));

    Titulo1 = rotulo(this, "Titulo1", QStringLiteral("TXT0001"), 28, true);
    Titulo2 = rotulo(this, "Titulo2", QStringLiteral("TXT0009"), 28, true);
    Label1 = rotulo(this, "Label1", QStringLiteral("Mirvex Ver."), 12, false);
    LbVersion = rotulo(this, "LbVersion", QString(), 12, true);
    lbEspecial = rotulo(this, "lbEspecial", QString(), 10, false);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    PanelDatos->setFrameShape(QFrame::Panel);
    PanelDatos->setFrameShadow(QFrame::Raised);
    PanelDatos->setAutoFillBackground(true);
    // Room for all ten buttons: 120 + 10 * 480 + 120 = 5040 twips. ColocarDatos later resizes the
    // panel to the buttons in use.
    PanelDatos->resize(px(kAnchoDatos), px(kArribaBotCli + 10 * kAltoBotDato + 120));
    BotCli = botonDatos(PanelDatos, "BotCli", "TXT0003");
    BotPrv = botonDatos(PanelDatos, "BotPrv", "TXT0004");
    BotPrd = botonDatos(PanelDatos, "BotPrd", "TXT0005");
    BotTrp = botonDatos(PanelDatos, "BotTrp", "TXT0006");
    // BotAux counts from 1, like NombreAuxPlural, and the same number is handed to the opener.
    for (int16_t i = 1; i <= 6; ++i) {
        QPushButton* b = botonDatos(PanelDatos, "BotAux", "");
        b->setProperty("Index", i);
        BotAux[static_cast<size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { BotAux_Click(i); });
    }
    // The position in this list is the index into Referencias, so the order has to match the one
    // in HabilitarAbridores.
    const std::array<QPushButton*, 4> refs{BotCli, BotPrv, BotPrd, BotTrp};
    for (int i = 0; i < 4; ++i)
        connect(refs[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { BotRef_Click(i); });

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setAutoFillBackground(true);
    ColorVB::setBackColor(Panel, kColorBarra);
    // Holding or double-clicking the bar opens the series screen; eventFilter picks those events
    // up.
    Panel->installEventFilter(this);

    Servicio = new QPushButton(QStringLiteral("[+]"), Panel);
    Servicio->setObjectName(QStringLiteral("Servicio"));
    Servicio->setGeometry(rectTwips(0, kArribaBoton, kLadoBoton, kLadoBoton));
    Servicio->setAutoDefault(false);
    Servicio->hide();
    botVerPes = botonDibujo(Panel, "botVerPes", QStringLiteral("P"), QStyle::SP_FileDialogDetailedView);
    botTarMem = botonDibujo(Panel, "botTarMem", QStringLiteral("V"), QStyle::SP_DirHomeIcon);
    botDatos = botonDibujo(Panel, "botDatos", QStringLiteral("D"), QStyle::SP_DirOpenIcon);
    Trae = botonDibujo(Panel, "Trae", QStringLiteral("L"), QStyle::SP_ArrowDown);
    Lineas = botonDibujo(Panel, "Lineas", QString(), QStyle::SP_DriveNetIcon);
    cfgFlags = botonDibujo(Panel, "cfgFlags", QString(), QStyle::SP_FileDialogListView);
    Masks = botonDibujo(Panel, "Masks", QString(), QStyle::SP_FileIcon);
    Windw = botonDibujo(Panel, "Windw", QString(), QStyle::SP_DesktopIcon);
    Monitor = botonDibujo(Panel, "Monitor", QString(), QStyle::SP_FileDialogContentsView);

    frmserie = new QFrame(Panel);
    frmserie->setObjectName(QStringLiteral("frmserie"));
    frmserie->setGeometry(rectTwips(0, kArribaBoton, 1200, kLadoBoton));
    frmserie->setAutoFillBackground(true);
    Label3 = rotulo(frmserie, "Label3", QStringLiteral("TXT0002"), 9, false);
    Label3->setGeometry(rectTwips(0, 0, 1200, 300));
    Label3->setAlignment(Qt::AlignCenter);
    lbSerie = rotulo(frmserie, "lbSerie", QString(), 26, true);
    lbSerie->setGeometry(rectTwips(0, 300, 1200, 780));
    lbSerie->setAlignment(Qt::AlignCenter);
    colorTexto(Label3, 0xFFFFFF);
    colorTexto(lbSerie, 0xFFFFFF);
    frmserie->hide();
    // the bar's press and double click reach the bar through the frame
    frmserie->setAttribute(Qt::WA_TransparentForMouseEvents);

    Volver = botonRedondo(Panel, "Volver", QStyle::SP_ArrowBack);
    Salir = botonRedondo(Panel, "Salir", QStyle::SP_BrowserStop);

    connect(Servicio, &QPushButton::clicked, this, &PortalTec::Servicio_Click);
    connect(botVerPes, &QToolButton::clicked, this, &PortalTec::botVerPes_Click);
    connect(botTarMem, &QToolButton::clicked, this, &PortalTec::botTarMem_Click);
    connect(botDatos, &QToolButton::clicked, this, &PortalTec::botDatos_Click);
    connect(Trae, &QToolButton::clicked, this, &PortalTec::Trae_Click);
    connect(Lineas, &QToolButton::clicked, this, &PortalTec::Lineas_Click);
    connect(cfgFlags, &QToolButton::clicked, this, &PortalTec::cfgFlags_Click);
    connect(Masks, &QToolButton::clicked, this, &PortalTec::Masks_Click);
    connect(Windw, &QToolButton::clicked, this, &PortalTec::Windw_Click);
    connect(Monitor, &QToolButton::clicked, this, &PortalTec::Monitor_Click);
    connect(Volver, &zumbel::Boton::Click, this, &PortalTec::Volver_Click);
    connect(Salir, &zumbel::Boton::Click, this, &PortalTec::Salir_Click);

    // load
    Literal::AplicarTextos(this);
    // The texts have to be in place before the titles are measured: adjustSize on the bare tokens
    // would give the wrong width.
    AplicarAyudas();
    Titulo1->adjustSize();
    Titulo2->adjustSize();
    ColocarDatos();
    LbVersion->setText(Portal::VersionPrograma());
    LbVersion->adjustSize();
    lbEspecial->setText(Portal::EmpresaPrograma());
    lbEspecial->adjustSize();
    // Starts just below the window's lower edge, where VerDatos(false) also aims, so nothing
    // slides on opening.
    PanelDatos->move(PanelDatos->x(), height());
    // The pictures drawn above stay when there is no Marca().
    if (ObjetoMarca* marca = Marca()) {
        tapiz1->setPixmap(marca->tapiz(1));
        tapiz2->setPixmap(marca->tapiz(2));
    }
    VerDatos(false);
    m_pulsandoBarra = false;
    RotularSerie();
    HabilitarAbridores();

    // the portal sees every key before its controls
    qApp->installEventFilter(this);
    // Each firing moves the data panel one step towards the height VerDatos chose.
    m_timer.start(
        kPasoPanelMs, [this] { Timer(); }, true);
}

// Takes many tips from the text groups of other screens. Has to run after the buttons exist, and
// is called once, on loading.
void PortalTec::AplicarAyudas() {
    // the access key of a caption means nothing in a tip
    auto texto = [](int32_t n, const GrupoTextos& g) {
        return Literal::ObtenerTexto(n, g).remove(QLatin1Char('&')).trimmed();
    };
    Servicio->setToolTip(texto(9, u"PortalTec"));
    botVerPes->setToolTip(texto(8, u"PortalTec"));
    botTarMem->setToolTip(texto(7, u"PortalTec"));
    botDatos->setToolTip(texto(4, u"CfgObli"));
    Trae->setToolTip(texto(0, u"TraePes"));
    Lineas->setToolTip(texto(0, u"CfgLins"));
    cfgFlags->setToolTip(texto(0, u"CfgObli"));
    Masks->setToolTip(texto(0, u"impfmt"));
    Windw->setToolTip(texto(1, u"frmSalOcul"));
    // the monitor window's own caption
    Monitor->setToolTip(QStringLiteral("Visor"));
    Volver->setToolTipText(texto(78, GrupoTextos()));
    Salir->setToolTipText(texto(0, u"frmSalOcul"));
    // Several of these buttons carry only an icon, so the tip also serves as the name a screen
    // reader announces.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(Servicio), static_cast<QAbstractButton*>(botVerPes),
          static_cast<QAbstractButton*>(botTarMem), static_cast<QAbstractButton*>(botDatos),
          static_cast<QAbstractButton*>(Trae), static_cast<QAbstractButton*>(Lineas),
          static_cast<QAbstractButton*>(cfgFlags), static_cast<QAbstractButton*>(Masks),
          static_cast<QAbstractButton*>(Windw), static_cast<QAbstractButton*>(Monitor)})
        b->setAccessibleName(b->toolTip());
}

// Clears the pointer only if it is still this window: closeEvent has normally let go of it
// already, and a newer portal may have taken the place before this one is deleted.
PortalTec::~PortalTec() {
    if (instancia() == this) instancia() = nullptr;
}

// Both titles share one spot and both backgrounds fill the window. tapiz2 is lowered last and so
// lies under tapiz1: with both visible, tapiz1 is the one seen.
void PortalTec::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    tapiz1->setGeometry(rect());
    tapiz2->setGeometry(rect());
    tapiz1->lower();
    tapiz2->lower();
    Panel->setGeometry(0, height() - px(kAltoPanel), width(), px(kAltoPanel));
    Panel->raise();
    Titulo1->move(px(kMargen * 2), px(kMargen * 2));
    Titulo2->move(px(kMargen * 2), px(kMargen * 2));
    const int derecha = width() - px(kMargen * 2);
    // Works back from the right margin, keeping at least 40 pixels for the version. With derecha
    // at 1008, a Label1 90 wide and a version 30 wide, Label1 starts at 1008 - 90 - 4 - 40 = 874
    // and the version at 968.
    Label1->move(derecha - Label1->width() - 4 - qMax(LbVersion->width(), 40), px(kMargen * 2));
    LbVersion->move(Label1->x() + Label1->width() + 4, Label1->y());
    lbEspecial->move(Label1->x(), Label1->y() + Label1->height() + 4);
    PintarBarra();
}

bool PortalTec::event(QEvent* e) {
    // Brings the bar back whenever the window becomes active again, since botVerPes_Click hides it
    // while its screen is open.
    if (e->type() == QEvent::WindowActivate) {
        Panel->show();
        PintarBarra();
        // the series frame blends into the bar
        ColorVB::setBackColor(frmserie, ColorVB::backColor(Panel));
    }
    return QWidget::event(e);
}

void PortalTec::PintarBarra() {
    Gradiente g;
    g.setGrado(64);
    g.setProfundidad(12);
    g.setModo(1);
    g.PintarGradiente(Panel);
}

// Called on loading and again after the series screen closes, as the active block may have changed
// there.
void PortalTec::RotularSerie() {
    lbSerie->setText(LetraBloque(General().BloqueActivo));
}

// Only sets the target; Timer does the moving. At 96 dpi, in a window 768 high with a panel of 336
// and a bar of 90, the panel rises to 342, resting on the bar, and hides at 768. m_datosVisibles
// changes at once, so clicks and keys go by the target, not by where the panel has got to.
void PortalTec::VerDatos(bool ver) {
    m_arribaDatos = ver ? height() - (PanelDatos->height() + Panel->height()) : height();
    m_datosVisibles = ver;
}

void PortalTec::Timer() {
    const int y = Portal::PasoPanel(PanelDatos->y(), m_arribaDatos);
    // At the target PasoPanel returns the same height, and the tick costs no repaint.
    if (y != PanelDatos->y()) PanelDatos->move(PanelDatos->x(), y);
}

void PortalTec::ColocarDatos() {
    // visible and arriba come back by position, so this order ties each button to its result; the
    // auxiliaries follow the four references.
    const std::array<QPushButton*, Portal::kBotonesDatos> botones{
        BotCli, BotPrv, BotPrd, BotTrp, BotAux[1], BotAux[2], BotAux[3], BotAux[4], BotAux[5], BotAux[6]};
    // The names come from the settings and are set again on each call, because the options screen
    // may have changed them.
    for (int16_t i = 1; i <= 6; ++i)
        BotAux[static_cast<size_t>(i)]->setText(General().NombreAuxPlural[static_cast<size_t>(i)]);
    std::array<int, Portal::kBotonesDatos> altos{};
    for (size_t i = 0; i < botones.size(); ++i)
        altos[i] = botones[i]->height();
    const Portal::Apilado a = Portal::ColocarDatos(General(), px(kArribaBotCli), altos);
    for (size_t i = 0; i < botones.size(); ++i) {
        // A button not in use keeps its old place; it is hidden, and the visible ones close up
        // without it.
        if (a.visible[i]) botones[i]->move(botones[i]->x(), a.arriba[i]);
        botones[i]->setVisible(a.visible[i]);
    }
    // VerDatos works out the raised position from this height, so the panel has to be resized
    // before it is next shown.
    PanelDatos->resize(PanelDatos->width(), a.alto);
}

// Tests only whether an opener is registered. Servicio, botDatos, Windw and Monitor do not depend
// on one and are left alone. It runs on each layout, so an opener registered later counts from the
// next one.
void PortalTec::HabilitarAbridores() {
    const AbridoresPortal& r = AbridoresPortal::Registro();
    botVerPes->setEnabled(bool(r.VisorPesadas));
    botTarMem->setEnabled(bool(r.Vehiculos));
    Trae->setEnabled(bool(r.DescargaPesadas));
    const std::array<QPushButton*, 4> refs{BotCli, BotPrv, BotPrd, BotTrp};
    for (size_t i = 0; i < refs.size(); ++i)
        refs[i]->setEnabled(bool(r.Referencias[i]));
    for (int16_t i = 1; i <= 6; ++i)
        BotAux[static_cast<size_t>(i)]->setEnabled(bool(r.Auxiliares));
    Lineas->setEnabled(bool(r.Diagrama));
    cfgFlags->setEnabled(bool(r.Opciones));
    Masks->setEnabled(bool(r.Mascaras));
}

void PortalTec::ColocarBotones() {
    // Kept in a member because eventFilter needs to know later whether the series frame belongs to
    // the current mode.
    m_vis = Portal::VisibilidadBotones(m_modo, EsVersionServicio(), Portal::HayIndicadorConMemoria());
    const Portal::Visibilidad& v = m_vis;
    Titulo1->setVisible(v.Titulo1);
    tapiz1->setVisible(v.tapiz1);
    for (QLabel* l : {Label1, LbVersion, Titulo1, Titulo2, lbEspecial})
        colorTexto(l, v.colorEtiquetas);
    Servicio->setVisible(v.Servicio);
    botVerPes->setVisible(v.botVerPes);
    botTarMem->setVisible(v.botTarMem);
    botDatos->setVisible(v.botDatos);
    Trae->setVisible(v.Trae);
    Titulo2->setVisible(v.Titulo2);
    tapiz2->setVisible(v.tapiz2);
    Lineas->setVisible(v.Lineas);
    cfgFlags->setVisible(v.cfgFlags);
    Masks->setVisible(v.Masks);
    Windw->setVisible(v.Windw);
    Monitor->setVisible(v.Monitor);
    frmserie->setVisible(v.frmserie);
    Salir->setVisible(v.Salir);
    Volver->setVisible(v.Volver);
    HabilitarAbridores();

    // Placing works in twips, so the window's width is converted: at 96 dpi, 1024 pixels are 15360
    // twips, and the right edge falls at 15360 - 120 = 15240.
    const float paso = static_cast<float>(kSeparacion);
    float x = static_cast<float>(kMargen);
    const float derecha = static_cast<float>(Utilidades::PixelesATwips(width()) - kMargen);
    if (m_modo == Portal::kMantenimiento) {
        for (QWidget* w : {static_cast<QWidget*>(Servicio), static_cast<QWidget*>(botVerPes),
                           static_cast<QWidget*>(botTarMem), static_cast<QWidget*>(botDatos)}) {
            Utilidades::ColocaIzquierda(w, x);
            x += paso;
        }
        if (v.Trae) Utilidades::ColocaIzquierda(Trae, x);
        // Volver and Salir are placed from the right edge inwards, with Volver outermost.
        float xd = derecha;
        Utilidades::ColocaDerecha(Volver, xd);
        xd -= static_cast<float>(kMargen);
        Utilidades::ColocaDerecha(Salir, xd);
        // Centres the data panel over its button, which must have been placed by now. At 96 dpi
        // the panel is 176 pixels wide and the button 72, so the panel starts (176 - 72) / 2 = 52
        // pixels to the button's left. Its height is left to Timer.
        PanelDatos->move(botDatos->x() - (PanelDatos->width() - botDatos->width()) / 2, PanelDatos->y());
    } else if (m_modo == Portal::kServicioTecnico) {
        for (QWidget* w :
             {static_cast<QWidget*>(Lineas), static_cast<QWidget*>(cfgFlags), static_cast<QWidget*>(Masks),
              static_cast<QWidget*>(Windw), static_cast<QWidget*>(Monitor)}) {
            Utilidades::ColocaIzquierda(w, x);
            x += paso;
        }
        x += static_cast<float>(kMargen);
        Utilidades::ColocaIzquierda(frmserie, x);
        float xd = derecha;
        Utilidades::ColocaDerecha(Volver, xd);
    }
    Panel->update();
}

// ---- keys and the bar -------------------------------------------------------------------

bool PortalTec::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Panel) {
        // Without the series frame a press on the bar starts nothing, so the series screen can be
        // reached this way only in a mode that shows it.
        const bool serie = m_vis.frmserie;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (serie) {
                m_pulsandoBarra = true;
                // A release before this time runs out stops the timer, so a short press does
                // nothing.
                m_timRot.start(kPulsacionBarraMs, [this] { TimRot_Timer(); });
            }
            break;
        case QEvent::MouseButtonRelease:
            if (serie) {
                m_timRot.stop();
                m_pulsandoBarra = false;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (serie) {
                // The pending hold is dropped first, or it could open the series screen a second
                // time.
                m_timRot.stop();
                m_pulsandoBarra = false;
                AbrirSeries();
            }
            return true;
        default:
            break;
        }
        return QWidget::eventFilter(watched, e);
    }
    // The filter sees the whole application, so only keys for widgets of this very window are
    // taken; dialogs and other windows keep theirs. The type test has to come before the cast,
    // since objects that are not widgets receive key events too.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return Tecla(static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(watched, e);
}

// True means the key is used up and does not reach the focused control. Keys with an action of
// their own go first; the others are tried as letters.
bool PortalTec::Tecla(QKeyEvent* e) {
    const int codigo = TecladoPantalla::CodigoVirtual(e->key(), e->modifiers());
    switch (Portal::AccionDeTecla(codigo, m_modo, m_datosVisibles)) {
    case Portal::AccionTecla::Ninguna:
        break;
    case Portal::AccionTecla::Consumida:
        return true;
    case Portal::AccionTecla::OcultarDatos:
        VerDatos(false);
        return true;
    case Portal::AccionTecla::Mantenimiento:
        m_modo = Portal::kMantenimiento;
        ColocarBotones();
        return true;
    case Portal::AccionTecla::Volver:
        Volver_Click();
        return true;
    case Portal::AccionTecla::Servicio:
        Servicio_Click();
        return true;
    case Portal::AccionTecla::Salir:
        Salir_Click();
        return true;
    }
    const QString texto = e->text();
    // Arrows and modifiers carry no text and, like Tab, go on to Qt, so the focus can still be
    // moved. A space does not get past this method, so it never presses the focused button.
    if (texto.isEmpty() || texto == QLatin1String("\t")) return false;
    // every typed character is taken here
    Pulsar(Portal::BotonDeCaracter(texto.at(0)));
    return true;
}

void PortalTec::Pulsar(Portal::BotonLetra b) {
    // whether or not the button shows in this mode; a screen that is not there opens nothing
    using B = Portal::BotonLetra;
    switch (b) {
    case B::botVerPes:
        // Calling the method directly skips what a disabled button does for the mouse, hence the
        // test here. botDatos and Windw go without it: the first needs no opener and the second
        // checks the mode itself.
        if (botVerPes->isEnabled()) botVerPes_Click();
        break;
    case B::botTarMem:
        if (botTarMem->isEnabled()) botTarMem_Click();
        break;
    case B::botDatos:
        botDatos_Click();
        break;
    case B::Trae:
        if (Trae->isEnabled()) Trae_Click();
        break;
    case B::Lineas:
        if (Lineas->isEnabled()) Lineas_Click();
        break;
    case B::cfgFlags:
        if (cfgFlags->isEnabled()) cfgFlags_Click();
        break;
    case B::Masks:
        if (Masks->isEnabled()) Masks_Click();
        break;
    case B::Windw:
        Windw_Click();
        break;
    case B::Ninguno:
        break;
    }
}

void PortalTec::TimRot_Timer() {
    m_timRot.stop();
    // A hold that ends while a modal screen is open is dropped, not kept for later.
    if (!m_pulsandoBarra || m_modales > 0) return;
    // Cleared before opening, because the button's release may go to the new screen and never
    // reach the bar.
    m_pulsandoBarra = false;
    AbrirSeries();
}

void PortalTec::AbrirSeries() {
    const auto& abrir = AbridoresPortal::Registro().Series;
    if (!abrir || m_modales > 0) return;
    // The portal may be closed and deleted while the screen is open; the label is touched
    // afterwards only if the window is still there.
    QPointer<PortalTec> vivo(this);
    {
        Modal m(m_modales);
        abrir(this);
    }
    if (vivo) RotularSerie();
}

// ---- buttons ----------------------------------------------------------------------------

void PortalTec::Servicio_Click() {
    VerDatos(false);
    if (m_modo == Portal::kServicioTecnico) return;
    QPointer<PortalTec> vivo(this);
    bool concedido;
    {
        Modal m(m_modales);
        concedido = EnterPass::pass(this, 2);
    }
    if (!vivo || !concedido) return;
    m_modo = Portal::kServicioTecnico;
    ColocarBotones();
}

void PortalTec::botVerPes_Click() {
    VerDatos(false);
    const auto& abrir = AbridoresPortal::Registro().VisorPesadas;
    if (!abrir) return;
    QPointer<PortalTec> vivo(this);
    // The bar is hidden only once an opener is known to exist, as the line that shows it again is
    // reached only after the screen closes.
    Panel->hide();
    {
        Modal m(m_modales);
        abrir(this);
    }
    if (vivo) Panel->show();
}

// Not counted in m_modales, so a hold on the bar still opens the series screen while this one is
// up.
void PortalTec::botTarMem_Click() {
    VerDatos(false);
    if (const auto& abrir = AbridoresPortal::Registro().Vehiculos) abrir(this);
}

// Goes by the target, so a second click during the slide turns the panel back.
void PortalTec::botDatos_Click() {
    VerDatos(!m_datosVisibles);
}

void PortalTec::Trae_Click() {
    VerDatos(false);
    if (const auto& abrir = AbridoresPortal::Registro().DescargaPesadas) abrir(this);
}

// i runs from 0 to 3, in the order customers' button, BotPrv, BotPrd, BotTrp that the constructor
// connects.
void PortalTec::BotRef_Click(int i) {
    VerDatos(false);
    if (const auto& abrir = AbridoresPortal::Registro().Referencias[static_cast<size_t>(i)]) abrir(this);
}

void PortalTec::BotAux_Click(int16_t i) {
    VerDatos(false);
    if (const auto& abrir = AbridoresPortal::Registro().Auxiliares) abrir(this, i);
}

// The mode is tested here because Tecla can also call this, whether or not the button shows.
void PortalTec::Salir_Click() {
    VerDatos(false);
    if (m_modo != Portal::kMantenimiento) return;
    Modal m(m_modales);
    SalirPrograma(this, true, true, true);
}

void PortalTec::Lineas_Click() {
    VerDatos(false);
    const auto& abrir = AbridoresPortal::Registro().Diagrama;
    if (!abrir) return;
    Modal m(m_modales);
    // Gives the diagram the area above the bar: in a window of 1024 by 768 with a bar of 90, that
    // is 1024 by 678.
    abrir(this, QRect(0, 0, width(), height() - Panel->height()));
}

// The data panel is sent down first, so it is out of sight or leaving when ColocarDatos changes
// its buttons and height.
void PortalTec::cfgFlags_Click() {
    VerDatos(false);
    const auto& abrir = AbridoresPortal::Registro().Opciones;
    if (!abrir) return;
    QPointer<PortalTec> vivo(this);
    {
        Modal m(m_modales);
        abrir(this);
    }
    // the options may have changed the use and the names of the references
    if (vivo) ColocarDatos();
}

void PortalTec::Masks_Click() {
    VerDatos(false);
    const auto& abrir = AbridoresPortal::Registro().Mascaras;
    if (!abrir) return;
    Modal m(m_modales);
    abrir(this);
}

void PortalTec::Windw_Click() {
    // The letter key reaches this in any mode, so the mode is tested here. Closing this way leaves
    // m_volviendo false, and closeEvent unloads the monitor too.
    if (m_modo != Portal::kServicioTecnico) return;
    close();
}

void PortalTec::Monitor_Click() {
    // here no device holds a line open: the monitor holds them, or it would show nothing
    Visor::Mostrar()->EscucharLineas();
}

// Goes back one level: from technical service to maintenance, and from there to the operating
// screen. The second step is refused without a message while devices are live or when there is no
// operating screen.
void PortalTec::Volver_Click() {
    if (m_modo == Portal::kServicioTecnico) {
        m_modo = Portal::kMantenimiento;
        ColocarBotones();
        return;
    }
    if (DispositivosVivos* pool = DispositivosVivos::instancia(); pool && pool->HayDispositivosVivos())
        return;
    PantallaOperativa* operativa = ObtenerPantallaOperativa();
    if (!operativa) return;
    // Has to be set before close(), whose closeEvent reads it to decide whether the monitor stays
    // open.
    m_volviendo = true;
    // unloaded first, so that a screen that sends the technician straight back (nothing
    // installed yet) finds no portal and loads a new one
    close();
    // The portal is already closed here but deleted only later, from the event loop; the call uses
    // just the local pointer.
    operativa->Arranque(false);
}

void PortalTec::closeEvent(QCloseEvent* e) {
    // Let go now, not in the destructor: deletion comes later, and a call to Mostrar in between
    // has to build a new window instead of reviving this one.
    if (instancia() == this) instancia() = nullptr;
    // Otherwise the closed window would go on filtering the application's events until it is
    // deleted.
    qApp->removeEventFilter(this);
    // Both timers call back into this object, which is on its way out.
    m_timer.stop();
    m_timRot.stop();
    // leaving the program: the monitor would keep it running
    if (!m_volviendo) Visor::Descargar();
    // the screens opened modelessly stay open on their own
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isWindow()) {
            const bool visible = w->isVisible();
            w->setParent(nullptr, w->windowFlags());
            if (visible) w->show();
        }
    }
    QWidget::closeEvent(e);
}
