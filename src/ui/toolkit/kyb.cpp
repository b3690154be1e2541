/*
 * Builds the on-screen keyboard window and turns presses on its keys, by mouse or by a real
 * keyboard, into key events for the widget its client names. A press holds a key (sostener); the
 * release lets it go (soltar) and then types it (enviar). s_actual is the one loaded window:
 * Mostrar fills it and descargar empties it before the deferred deletion. Client handlers run
 * inside these calls and may unload the keyboard, so its state is checked again after them.
 */
#include "ui/toolkit/kyb.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "startup/general.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>
#include <functional>

namespace TP = TecladoPantalla;

static_assert(TP::kAlto == kAltoTecladoPorDefecto, "the settings take the keyboard's height before it loads");

namespace {

// Colours are 0x00BBGGRR, red in the lowest byte: 0xFFC0C0 is a light blue and 0x00FFFF yellow.
constexpr quint32 kColorFondo = 0xFFC0C0;
constexpr quint32 kColorBorde = 0xC0FFFF;
constexpr quint32 kColorSostenida = 0x00FFFF;
constexpr quint32 kColorTira = 0xC0FFC0;
constexpr quint32 kColorCerrar = 0xFFC0FF;

// Empty as soon as unloading starts, although the old window lives on until its deferred deletion;
// a Mostrar in between makes a new one.
QPointer<kyB> s_actual;

int px(double twips) { return Utilidades::TwipsAPixeles(twips); }

QRect pixeles(const QRectF& twips) {
    return QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height()));
}

// The pictures of Backspace, Enter and the close key: strokes on the key's colour, dark on the
// light keys.
QPixmap dibujo(QSize size, quint32 fondo, const std::function<void(QPainter&, QRectF)>& trazos) {
    QPixmap pm(size);
    const QColor color = ColorVB::toQColor(fondo);
    pm.fill(color);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The close key's 0xFFC0FF has lightness 223, above 160, so its cross is dark.
    p.setPen(QPen(color.lightness() > 160 ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white), 3, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    trazos(p, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4));
    return pm;
}

void flechaIzquierda(QPainter& p, const QRectF& r) {
    const double y = r.center().y();
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.drawLine(QPointF(r.left(), y), QPointF(r.left() + r.width() / 3, y - r.height() / 3));
    p.drawLine(QPointF(r.left(), y), QPointF(r.left() + r.width() / 3, y + r.height() / 3));
}

void flechaIntro(QPainter& p, const QRectF& r) {
    const double y = r.center().y() + r.height() / 6;
    QPainterPath path(QPointF(r.right(), r.top() + r.height() / 4));
    path.lineTo(r.right(), y);
    path.lineTo(r.left(), y);
    // The painter has no brush, so the open path is stroked and not filled.
    p.drawPath(path);
    p.drawLine(QPointF(r.left(), y), QPointF(r.left() + r.width() / 4, y - r.height() / 5));
    p.drawLine(QPointF(r.left(), y), QPointF(r.left() + r.width() / 4, y + r.height() / 5));
}

void aspa(QPainter& p, const QRectF& r) {
    const QRectF c = r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
}

void pintar(QWidget* w, quint32 color) {
    w->setAutoFillBackground(true);
    ColorVB::setBackColor(w, color);
}

} // namespace

// The form's own part is already destroyed here, so the keyboard unloads without calling back into
// it.
ClienteTeclado::~ClienteTeclado() { kyB::ClienteFuera(this); }

kyB::kyB() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("kyB"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing must not delete the window by itself: descargar does that, once, with deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    construir();
    // Across the bottom of the screen, as wide as it; the keys keep their places at the left.
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const int alto = px(TP::kAlto);
    // QRect::bottom() is the last row inside, hence the + 1: a screen of rows 0 to 1079 and a
    // height of 230 put the top at 850.
    setGeometry(pantalla.left(), pantalla.bottom() + 1 - alto, pantalla.width(), alto);
}

kyB::~kyB() {
    // A newer keyboard may already be loaded when this one is finally deleted, and it must stay
    // registered.
    if (s_actual == this) s_actual = nullptr;
}

void kyB::construir() {
    pintar(this, kColorFondo);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(20.25);
    letra.setBold(true);

    auto* tira = new ShapeControl(this);
    tira->setObjectName(QStringLiteral("Shape1"));
    tira->setShape(ShapeControl::RoundedRectangle);
    tira->setBackStyle(1);
    tira->setBorderStyle(0);
    tira->setBackColor(kColorTira);
    tira->setBounds(8520, 120, 855, 3255);

    const auto& teclas = TP::Teclas();
    // The index i is shared by Teclas(), m_tec, m_fr and m_lb, so kTeclas must not exceed the 44
    // places of those arrays. Siblings made later lie on top: strip, face, then caption frame.
    for (int i = 0; i < TP::kTeclas; ++i) {
        const TP::Tecla& t = teclas[i];
        auto* cara = new ShapeControl(this);
        cara->setObjectName(QStringLiteral("Tec%1").arg(i));
        cara->setShape(t.rectangulo ? ShapeControl::RoundedRectangle : ShapeControl::RoundedSquare);
        cara->setBackStyle(1);
        cara->setBorderColor(kColorBorde);
        cara->setBorderWidth(3);
        cara->setBackColor(t.color);
        cara->setBounds(t.cara.left(), t.cara.top(), t.cara.width(), t.cara.height());
        m_tec[i] = cara;

        auto* marco = new QFrame(this);
        marco->setObjectName(QStringLiteral("fr%1").arg(i));
        marco->setFrameShape(QFrame::NoFrame);
        // The inset of 7 pixels leaves the border of the face visible around the frame.
        marco->setGeometry(pixeles(t.cara).adjusted(7, 7, -7, -7));
        // Mouse events pass through to the keyboard window, whose handlers find the key from the
        // position in its own coordinates.
        marco->setAttribute(Qt::WA_TransparentForMouseEvents);
        pintar(marco, t.color);
        m_fr[i] = marco;

        auto* rotulo = new QLabel(t.rotulo, marco);
        rotulo->setGeometry(marco->rect());
        rotulo->setAlignment(Qt::AlignCenter);
        rotulo->setFont(letra);
        rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = rotulo->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        rotulo->setPalette(pal);
        if (i == TP::kRetroceso || i == TP::kIntro) {
            rotulo->setObjectName(i == TP::kRetroceso ? QStringLiteral("Image1") : QStringLiteral("Image2"));
            rotulo->setPixmap(dibujo(marco->size(), t.color, i == TP::kRetroceso ? flechaIzquierda : flechaIntro));
        } else {
            rotulo->setObjectName(QStringLiteral("lb%1").arg(i));
        }
        m_lb[i] = rotulo;
    }

    // The close key: a flat button over the strip. The button goes before its frame (it watches
    // the frame's events until the frame is gone).
    m_sal = new flatButt(this);
    m_frTou = new QFrame(this);
    m_frTou->setObjectName(QStringLiteral("frTou"));
    m_frTou->setFrameShape(QFrame::NoFrame);
    // Lies within the strip with 30 twips to spare at the sides and bottom, and takes the strip's
    // colour so that only the circle stands out.
    m_frTou->setGeometry(pixeles(QRectF(8550, 2550, 795, 795)));
    pintar(m_frTou, kColorTira);
    auto* circulo = new ShapeControl(m_frTou);
    circulo->setObjectName(QStringLiteral("shTou"));
    circulo->setShape(ShapeControl::Circle);
    circulo->setBackStyle(1);
    circulo->setBorderColor(kColorBorde);
    circulo->setBorderWidth(3);
    circulo->setBackColor(kColorCerrar);
    circulo->setBounds(60, 60, 675, 675);
    auto* imagen = new QLabel(m_frTou);
    imagen->setObjectName(QStringLiteral("imTou"));
    imagen->setGeometry(circulo->geometry().adjusted(10, 10, -10, -10));
    imagen->setAutoFillBackground(true);
    imagen->setPixmap(dibujo(imagen->size(), kColorCerrar, aspa));
    m_sal->Inicio(circulo, imagen);
    m_sal->setColorPulsado(kColorSostenida);
    connect(m_sal, &flatButt::ClickIzq, this, [] { Descargar(); });
}

void kyB::Mostrar(QWidget* amo, ClienteTeclado* cliente) {
    if (!amo || !cliente) return;
    if (!s_actual) s_actual = new kyB;
    // Follows this window even if the client's handler replaces s_actual, and turns null if the
    // window is deleted.
    QPointer<kyB> k = s_actual;
    k->m_cliente = cliente;
    cliente->setConTeclado(true);
    // The client may have closed the keyboard, or handed it on, while it placed itself.
    if (!k || k->m_descargado || k->m_cliente != cliente) return;
    // Owned by the client's window: it stays above it.
    k->winId();
    QWidget* ventana = amo->window();
    // windowHandle() is null until a native window exists; winId() creates it on both sides before
    // they are linked.
    ventana->winId();
    if (QWindow* w = k->windowHandle()) w->setTransientParent(ventana->windowHandle());
    if (k->isVisible()) k->raise(); // handed over: above its new client
    else k->show();
}

bool kyB::Cargado() { return s_actual != nullptr; }

kyB* kyB::Actual() { return s_actual; }

void kyB::Descargar() {
    if (s_actual) s_actual->descargar(true);
}

float kyB::Alto() { return static_cast<float>(TP::kAlto); }

void kyB::ClienteFuera(ClienteTeclado* cliente) {
    if (s_actual && s_actual->m_cliente == cliente) s_actual->descargar(false);
}

void kyB::descargar(bool avisar) {
    // Unloading can be asked for again while it runs or before the deletion, for instance by a
    // close event; only the first call counts.
    if (m_descargado) return;
    m_descargado = true;
    if (s_actual == this) s_actual = nullptr;
    // All state is cleared before the client hears of it: in its handler Cargado() is already
    // false, and it may call Mostrar again. The held key is forgotten, so a late release types
    // nothing.
    ClienteTeclado* cliente = m_cliente;
    m_cliente = nullptr;
    m_sostenida = -1;
    hide();
    // Unloading may start inside the keyboard's own handlers: the window goes later.
    deleteLater();
    if (avisar && cliente) cliente->setConTeclado(false);
}

void kyB::EnviarTeclaAbajo(QWidget* destino, int qtKey, int codigo, Qt::KeyboardModifiers modificadores) {
    if (!destino) return;
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The empty text marks it as the key down half of the pair.
    QKeyEvent e(QEvent::KeyPress, qtKey, modificadores, 0, static_cast<quint32>(codigo), 0, QString());
    QCoreApplication::sendEvent(destino, &e);
}

void kyB::EnviarCaracter(QWidget* destino, int codigo) {
    if (!destino) return;
    // Only the low byte counts: 65 becomes the text "A".
    const QString texto(trebuc::Cp1252::toUnicode(static_cast<unsigned char>(codigo)));
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, 0, static_cast<quint32>(codigo), 0, texto);
    QCoreApplication::sendEvent(destino, &e);
}

void kyB::enviar(int i) {
    const int codigo = TP::Teclas()[i].codigo;
    // Guards the member access after the first event, when this object may be gone.
    QPointer<kyB> vivo(this);
    if (!m_cliente) return;
    EnviarTeclaAbajo(m_cliente->hWndCpo(), TP::TeclaQt(codigo), codigo, Qt::NoModifier);
    // The client's handler may have closed the keyboard or the client itself.
    if (!vivo || !m_cliente) return;
    EnviarCaracter(m_cliente->hWndCpo(), codigo);
}

// Hides the caption frame so that the whole face shows the held colour. Callers make sure no key
// is held yet: there is one saved colour, and a second call would overwrite it.
void kyB::sostener(int i) {
    m_sostenida = i;
    m_fr[i]->hide();
    m_colorGuardado = m_tec[i]->BackColor();
    m_tec[i]->setBackColor(kColorSostenida);
}

void kyB::soltar() {
    if (m_sostenida < 0) return;
    const int i = m_sostenida;
    // Cleared here, so callers that go on to type the key copy its index first.
    m_sostenida = -1;
    m_fr[i]->show();
    m_tec[i]->setBackColor(m_colorGuardado);
}

// Converts to twips, the unit of the key table that TeclaEn is asked about.
static QPointF enTwips(const QMouseEvent* e) {
    return QPointF(e->position().x() * Utilidades::TwipsPixelX(), e->position().y() * Utilidades::TwipsPixelY());
}

void kyB::pulsar(const QPointF& twips) {
    // An unloaded window still exists for a while and may get events. A second press during a hold
    // is ignored.
    if (m_descargado || m_sostenida >= 0) return;
    const int i = TP::TeclaEn(twips);
    if (i != TP::kNinguna) sostener(i);
}

void kyB::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pulsar(enTwips(e));
}

void kyB::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || m_sostenida < 0) return;
    // Sliding off the key lets it go without typing.
    if (TP::TeclaEn(enTwips(e)) != m_sostenida) soltar();
}

void kyB::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_sostenida < 0) return;
    const int i = m_sostenida;
    soltar();
    // Kept even when the release types nothing, since a double click starts from this point.
    m_ultimaSuelta = enTwips(e);
    if (TP::TeclaEn(m_ultimaSuelta) != i) return;
    // The key shows released before the client's handlers run (which may wait in a dialog).
    // Painted at once rather than by running pending events here, which could start anything
    // queued in the middle of a tap.
    m_tec[i]->repaint();
    m_fr[i]->repaint();
    // Comes last because the client's handler may delete this window.
    enviar(i);
}

// Qt sends a double click in place of the second press, so without this handler every other quick
// tap would be lost. The release that follows types the key as usual.
void kyB::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a quick double tap: a press where the first tap was released.
    if (e->button() == Qt::LeftButton) pulsar(m_ultimaSuelta);
}

// Handles a real keyboard when this window gets its events. A key that is also on screen is held
// like a touched one and typed on release; another is passed straight to the client. Combinations
// with Ctrl or Alt are swallowed.
void kyB::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (m_descargado || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    // Also drops the repeated presses of a key kept down.
    if (m_sostenida >= 0) return;
    const int codigo = TP::CodigoVirtual(e->key(), e->modifiers());
    const int i = TP::TeclaDeCodigo(codigo);
    if (i != TP::kNinguna) {
        sostener(i);
        return;
    }
    if (!m_cliente) return;
    QPointer<kyB> vivo(this);
    EnviarTeclaAbajo(m_cliente->hWndCpo(), e->key(), codigo, e->modifiers() & ~Qt::KeypadModifier);
    // The handler of the key down may have unloaded the keyboard or begun another hold. A key
    // without text, such as an arrow, ends here with its key down alone.
    if (!vivo || !m_cliente || m_sostenida >= 0 || e->text().isEmpty()) return;
    // Delete makes no character, as on the system's own keyboard.
    const int c = trebuc::Cp1252::fromUnicode(e->text().at(0).toUpper());
    // Letters go out in capitals: "a" is sent as 65 and "ñ" as 209.
    if (c > 0 && c != 127) EnviarCaracter(m_cliente->hWndCpo(), c);
}

void kyB::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    // Auto-repeat can send releases while the key is still down; only the real one types.
    if (e->isAutoRepeat() || m_sostenida < 0) return;
    const int i = m_sostenida;
    soltar();
    enviar(i);
}

void kyB::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Covers a close from outside, so the client is told then too; after an earlier unload it does
    // nothing.
    descargar(true);
}
