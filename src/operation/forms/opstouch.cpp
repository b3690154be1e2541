/*
 * Builds a borderless window with nine rows, shows one page of references in them and passes the
 * code of a pressed row to the owner. Activar makes the single window, gives it a pager built on
 * its own SvrDat, places band and rows, and fills them with PintarPagina; the scroll buttons move
 * the pager and fill the rows again. A press goes to TomaBoton, which reads the code kept as a
 * property of the row's frame, and on to Entregar. descargar ends it in two steps: the state is
 * dropped at once, the widget later.
 */
#include "operation/forms/opstouch.h"

#include "data/svrdat.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace {

// descargar clears it before the window is deleted, so a new picker can open while the old one
// still waits for its deletion.
QPointer<opsTouch> s_actual;

constexpr quint32 kNegro = 0x000000;
constexpr quint32 kColorBanda = 0x404040;
constexpr quint32 kColorControl = 0xE0E0E0;

void pintar(QWidget* w, quint32 color) {
    w->setAutoFillBackground(true);
    ColorVB::setBackColor(w, color);
}

QRect pantalla() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// A band button: its frame, the round face and the picture over it.
QFrame* botonBanda(QWidget* banda, const QString& nombre, QStyle::StandardPixmap icono, int lado,
                   flatButt*& boton) {
    auto* fr = new QFrame(banda);
    fr->setObjectName(QStringLiteral("fr") + nombre);
    fr->resize(lado, lado);
    pintar(fr, kColorBanda);
    auto* sh = new ShapeControl(fr);
    sh->setObjectName(QStringLiteral("sh") + nombre);
    sh->setShape(ShapeControl::Circle);
    sh->setBackStyle(1);
    sh->setBackColor(kColorControl);
    sh->setGeometry(0, 0, lado, lado);
    auto* im = new QLabel(fr);
    im->setObjectName(QStringLiteral("im") + nombre);
    // Half the side, set a quarter in, centres the picture: a side of 120 gives 60 pixels from 30
    // to 90.
    const int icono_lado = lado / 2;
    im->setPixmap(banda->style()->standardIcon(icono).pixmap(icono_lado, icono_lado));
    im->setAlignment(Qt::AlignCenter);
    im->setGeometry(lado / 4, lado / 4, icono_lado, icono_lado);
    boton = new flatButt(banda);
    boton->Inicio(sh, im);
    return fr;
}

// y moves up by the control's height; the control goes there, centred across its container.
void ApilarEnBanda(QWidget* ctl, int& y) {
    y -= ctl->height();
    ctl->move((ctl->parentWidget()->width() - ctl->width()) / 2, y);
}

} // namespace

// It has no Qt parent, so the owner does not delete it; Activar ties its end to the owner's
// destroyed signal instead. The focus settings leave the keyboard with the owner's window.
opsTouch::opsTouch(QWidget* amo, int16_t t)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_amo(amo),
      m_tipo(t) {
    setObjectName(QStringLiteral("opsTouch"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    pintar(this, kNegro);

    for (int i = 0; i < kFilas; ++i) {
        auto* fr = new QFrame(this);
        fr->setObjectName(QStringLiteral("frBoton%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        pintar(fr, kNegro);
        m_marcos[i] = fr;
        auto* sh = new ShapeControl(fr);
        sh->setObjectName(QStringLiteral("shBoton%1").arg(i + 1));
        sh->setBackStyle(1);
        sh->setBorderStyle(0);
        m_caras[i] = sh;
        auto* panel = new QFrame(fr);
        panel->setObjectName(QStringLiteral("frTexto%1").arg(i + 1));
        m_paneles[i] = panel;
        auto* lb = new QLabel(panel);
        lb->setObjectName(QStringLiteral("lbTexto%1").arg(i + 1));
        QFont f = lb->font();
        f.setPointSize(16);
        f.setBold(true);
        lb->setFont(f);
        m_textos[i] = lb;
        m_botones[i] = new flatButt(this);
        connect(m_botones[i], &flatButt::ClickIzq, this, [this, i] { TomaBoton(i + 1); });
    }

    m_banda = new QFrame(this);
    m_banda->setObjectName(QStringLiteral("BandaControl"));
    pintar(m_banda, kColorBanda);
    // The screen's width decides, not the window's: 1024 gives a band of 128 and buttons of 120,
    // 800 gives 64 and 56.
    const int ancho = AnchoBanda(pantalla().width());
    m_banda->resize(ancho, 0);
    const int lado = ancho - 8;
    // one row per press: no repeat
    m_frArr = botonBanda(m_banda, QStringLiteral("Arr"), QStyle::SP_ArrowUp, lado, m_arr);
    m_frAba = botonBanda(m_banda, QStringLiteral("Aba"), QStyle::SP_ArrowDown, lado, m_aba);
    m_frTou = botonBanda(m_banda, QStringLiteral("Tou"), QStyle::SP_DialogCloseButton, lado, m_tou);
    connect(m_arr, &flatButt::ClickIzq, this, [this] {
        // m_pagina is null until Activar sets it and again after descargar.
        if (!m_pagina || !m_pagina->PuedeSubir()) return;
        m_pagina->Subir();
        PintarPagina();
    });
    connect(m_aba, &flatButt::ClickIzq, this, [this] {
        if (!m_pagina || !m_pagina->PuedeBajar()) return;
        m_pagina->Bajar();
        PintarPagina();
    });
    connect(m_tou, &flatButt::ClickIzq, this, [this] { descargar(); });

    m_servicio = std::make_unique<SvrDat>();
}

opsTouch::~opsTouch() {
    // After descargar s_actual may already hold a newer picker, which must stay.
    if (s_actual == this) s_actual = nullptr;
    // the buttons watch their frames: they go before the frames do
    for (flatButt*& b : m_botones) {
        delete b;
        b = nullptr;
    }
    delete m_arr;
    delete m_aba;
    delete m_tou;
}

void opsTouch::Activar(QWidget* amo, int16_t t, int X, int Y) {
    if (s_actual || !amo) return;
    auto* p = new opsTouch(amo, t);
    s_actual = p;
    p->m_pagina = std::make_unique<PaginadoTouch>(*p->m_servicio, t);
    const QRect s = pantalla();
    // QRect::right() is the last pixel inside, hence the + 1: a screen 1024 wide with X = 200
    // gives 824. A point past the edge gives 0 instead of a negative size.
    p->setGeometry(X, Y, std::max(0, s.right() + 1 - X), std::max(0, s.bottom() + 1 - Y));
    p->m_banda->setGeometry(p->width() - p->m_banda->width(), 0, p->m_banda->width(), p->height());
    // y climbs from the band's foot. With a band 768 high and buttons of 120, the close button
    // lands at 648 and, after a gap of one button, the down button at 408.
    int y = p->m_banda->height();
    ApilarEnBanda(p->m_frTou, y);
    y -= p->m_frAba->height();
    ApilarEnBanda(p->m_frAba, y);
    p->m_frArr->move((p->m_banda->width() - p->m_frArr->width()) / 2, 0);
    p->m_color = ColorDeTipo(t, p->m_color);
    p->DisponerFilas();
    p->PintarPagina();
    // By the time destroyed is emitted m_amo is already null, so descargar does not try to
    // activate the dying owner.
    connect(amo, &QObject::destroyed, p, [p] { p->descargar(); });
    // owned by the owner's window: it stays above it
    p->winId();
    QWidget* ventana = amo->window();
    // winId makes the native window exist; without it windowHandle() could be null and there would
    // be nothing to link.
    ventana->winId();
    if (QWindow* w = p->windowHandle()) w->setTransientParent(ventana->windowHandle());
    p->show();
}

void opsTouch::Descargar() {
    if (s_actual) s_actual->descargar();
}

bool opsTouch::Cargado() {
    return s_actual != nullptr;
}

opsTouch* opsTouch::Actual() {
    return s_actual;
}

quint32 opsTouch::ColorDeTipo(int16_t t, quint32 actual) {
    static constexpr int kColores[10][3] = {
        {128, 128, 255}, {192, 192, 255}, {192, 255, 192}, {255, 192, 255}, {255, 255, 192},
        {255, 192, 192}, {255, 255, 255}, {0, 255, 0},     {255, 0, 255},   {0, 255, 255}};
    if (t < 1 || t > 10) return actual;
    const int* c = kColores[t - 1];
    // Red goes in the low byte: kind 1, {128, 128, 255}, gives 0x00FF8080.
    return quint32(c[0]) | quint32(c[1]) << 8 | quint32(c[2]) << 16;
}

void opsTouch::DisponerFilas() {
    const int h = (height() - 4) / kFilas;
    const int w = width() - m_banda->width();
    for (int i = 0; i < kFilas; ++i) {
        QFrame* fr = m_marcos[i];
        // The last row takes what the division leaves: at a height of 768, h is 84 and the last
        // row is 96.
        fr->setGeometry(0, i * h, w, i == kFilas - 1 ? height() - i * h : h);
        m_caras[i]->setGeometry(4, 4, w - 8, h - 4);
        m_caras[i]->setBackColor(m_color);
        QLabel* lb = m_textos[i];
        const int alto = lb->fontMetrics().height() + 4;
        QFrame* panel = m_paneles[i];
        panel->resize(std::max(0, w - 24), alto);
        panel->move((w - panel->width()) / 2, (fr->height() - alto) / 2 + 4);
        lb->setGeometry(0, 0, panel->width(), alto);
        m_botones[i]->Inicio(m_caras[i], panel);
    }
}

void opsTouch::PintarPagina() {
    const QList<PaginadoTouch::Referente>& filas = m_pagina->Filas();
    for (int i = 0; i < kFilas; ++i) {
        if (i < filas.size()) {
            m_marcos[i]->setProperty("codigo", PaginadoTouch::Codigo6(filas[i].codigo));
            m_textos[i]->setText(filas[i].nombre);
            m_marcos[i]->show();
        } else {
            // An emptied row drops its code too, so none is left from the page before.
            m_marcos[i]->setProperty("codigo", QString());
            m_textos[i]->clear();
            m_marcos[i]->hide();
        }
    }
    m_frArr->setVisible(m_pagina->PuedeSubir());
    m_frAba->setVisible(m_pagina->PuedeBajar());
}

void opsTouch::TomaBoton(int i) {
    Entregar(m_marcos[i - 1]->property("codigo").toString());
}

// A plain QFrame does not take mouse presses, so one on the bare band comes up here in window
// coordinates and has to be told apart by its place.
void opsTouch::mousePressEvent(QMouseEvent* e) {
    // the band is no background
    if (e->button() != Qt::LeftButton || m_banda->geometry().contains(e->position().toPoint())) {
        QWidget::mousePressEvent(e);
        return;
    }
    e->accept();
    Entregar(QString());
}

// The flag stops a press that arrives between descargar and the real deletion. The direct call
// runs the owner's method before returning, and fails when no method of that name and argument can
// be invoked.
void opsTouch::Entregar(const QString& codigo) {
    QWidget* amo = m_amo;
    if (!amo || m_descargado) return;
    // the owner may close this window and open another from inside the call: nothing after it
    if (!QMetaObject::invokeMethod(amo, "TomaReferente", Qt::DirectConnection, Q_ARG(QString, codigo)))
        qWarning("opsTouch: the owner takes no reference");
}

void opsTouch::descargar() {
    if (m_descargado) return;
    // Set first, so that a second call made while hiding or activating the owner returns at once.
    m_descargado = true;
    if (s_actual == this) s_actual = nullptr;
    hide();
    // The pager was built on *m_servicio, so it goes first.
    m_pagina.reset();
    m_servicio.reset();
    QWidget* amo = m_amo;
    m_amo = nullptr;
    if (amo && amo->isVisible() && amo->isEnabled()) amo->activateWindow();
    // unloading may start inside this window's own handlers: it goes later
    deleteLater();
}
