/*
 * A push button drawn by hand, with the events, key codes and twip units of a Visual Basic
 * control. Most property changes go through CreaNuevaRegion, which rebuilds the window mask,
 * redraws the face on a persistent image and places caption and picture; paintEvent only copies
 * those results. Mouse, keyboard and shortcut events change two shared flags, m_encendido (lit)
 * and m_pulsado (sunk), redraw, and emit signals. The flags must be set before drawing, since
 * pintura and ColocarContenido read them. A signal handler may delete the button, so code that
 * goes on after a signal checks a QPointer first.
 */
#include "controls/roundbutton/boton.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "controls/roundbutton/util.h"

#include <QApplication>
#include <QBitmap>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <algorithm>
#include <cmath>

namespace zumbel {

namespace {

// Draws the face onto the control's persistent surface.
class LienzoSuperficie : public LienzoBoton {
public:
    // Keeps a reference to the image, which must outlive it. The painter is opened by the first
    // drawing call and closed when the object is destroyed.
    explicit LienzoSuperficie(QImage& img) : m_img(img) {}
    void Banda(int, double y, QRgb color) override {
        if (!empieza()) return;
        // Rounds halves up, so 2.5 fills row 3. A band is one pixel row across the whole width.
        const int fila = static_cast<int>(std::floor(y + 0.5));
        m_painter.fillRect(QRect(0, fila, m_img.width(), 1), QColor(color));
    }
    void Contorno(const ContornoBoton& contorno, QRgb color, int anchoPixeles) override {
        if (!empieza()) return;
        // A pen wider than the control covers it all anyway.
        const int ancho = std::min(anchoPixeles, std::max(m_img.width(), m_img.height()));
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(QPen(QColor(color), ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.drawPath(contorno.Camino());
    }

private:
    bool empieza() {
        // A null image cannot be painted on. The surface is created in resizeEvent, so a property
        // set before the first one draws nothing.
        if (m_img.isNull()) return false;
        if (!m_painter.isActive()) m_painter.begin(&m_img);
        return true;
    }
    QImage& m_img;
    QPainter m_painter;
};

// Visual Basic numbers: left 1, right 2, middle 4. The handlers pass on a press or release that
// gives 0.
int botonVB(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The same numbers added up as a mask, for the buttons held during a move: left and right together
// give 3.
int botonesVB(Qt::MouseButtons bs) {
    return (bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) | (bs & Qt::MiddleButton ? 4 : 0);
}

// Shift is 1, Ctrl 2 and Alt 4, so Ctrl+Alt gives 6.
int shiftVB(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Windows key codes of the keys a host can tell apart.
int codigoTecla(const QKeyEvent* e) {
    const int k = e->key();
    const bool teclado = e->modifiers() & Qt::KeypadModifier;
    // Qt's codes for digits and letters equal their ASCII codes, which are also the Windows ones.
    // Keypad digits have a range of their own: keypad 5 gives 96 + 5 = 101.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return teclado ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    // F1 is 112, so F5 gives 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the shift state tells
    // the two apart.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_Asterisk:
        if (teclado) return 106;
        break;
    case Qt::Key_Plus:
        if (teclado) return 107;
        break;
    case Qt::Key_Minus:
        if (teclado) return 109;
        break;
    case Qt::Key_Period:
        if (teclado) return 110;
        break;
    case Qt::Key_Slash:
        if (teclado) return 111;
        break;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        break;
    }
    return k > 0 && k < 256 ? k : 0;
}

// Maps Visual Basic pointer numbers to Qt shapes. Numbers without a shape, among them 0 and 99,
// clear valida so that the caller can choose what to do.
Qt::CursorShape formaPuntero(int code, bool* valida) {
    *valida = true;
    switch (code) {
    case 1:
    case 4:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        *valida = false;
        return Qt::ArrowCursor;
    }
}

// Qt breaks lines at a line feed. Measuring and painting both use this text, so the rectangle fits
// what is drawn.
QString textoCaption(const QString& caption) {
    QString t = caption;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

ColorVB colorDe(const QVariant& v) {
    return static_cast<ColorVB>(v.toLongLong());
}
// A Visual Basic Long is signed, so a colour with the top bit set is stored as a negative number:
// 0x8000000F becomes -2147483633.
QVariant comoLong(ColorVB c) {
    return QVariant(static_cast<qint32>(c));
}

} // namespace

Boton::Boton(QWidget* parent) : QWidget(parent) {
    // Read before anything is measured, as every size handed to the drawing code is multiplied by
    // these.
    m_twipsPixelX = Utilidades::TwipsPixelX();
    m_twipsPixelY = Utilidades::TwipsPixelY();
    m_timer1 = std::make_unique<trebuc::ClockTimer>(&trebuc::Clock::current());
    m_caption = kCaptionInicial;
    m_backAsignado = ColorCaraBoton;
    m_backSuperficie = ColorReal(m_backAsignado);
    m_foreAsignado = ColorTextoBoton;
    m_colorCaption = ColorReal(m_foreAsignado);
    // Qt does not clear the background first, so paintEvent has to cover the whole control; the
    // surface image does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus only by the keyboard or a left-button press: other buttons leave the look alone.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    setMouseTracking(true);
    resize(81, 33);
}

Boton::~Boton() = default;

// Copies the current state into the drawing code's input, with sizes in twips: at 15 twips a
// pixel, a width of 81 pixels is 1215. The colour passed is the one assigned, not the resolved
// one.
PinturaBoton Boton::pintura() const {
    PinturaBoton p;
    p.Width = width() * m_twipsPixelX;
    p.Height = height() * m_twipsPixelY;
    p.twipsPixelX = m_twipsPixelX;
    p.twipsPixelY = m_twipsPixelY;
    p.backColor = m_backAsignado;
    p.Light = m_light;
    p.Roundness3D = m_roundness3D;
    p.RoundSize = m_roundSize;
    p.BorderColor = m_borderColor;
    p.BorderWidth = m_borderWidth;
    p.Enabled = isEnabled();
    p.Encendido = m_encendido;
    return p;
}

// Redraws the face on the surface and asks for a repaint. iluminado and hundido choose the look of
// this drawing only; the two flags are not changed here.
void Boton::PintarBoton(bool iluminado, bool hundido) {
    PinturaBoton::Resultado r;
    {
        // The block ends the canvas, and with it the painter, before anything else uses the
        // surface.
        LienzoSuperficie lienzo(m_superficie);
        r = pintura().PintarBoton(iluminado, hundido, lienzo);
    }
    // A dimmed caption colour replaces the current one, so changeEvent has to restore the assigned
    // colour when the control is enabled again.
    if (r.captionAtenuado) m_colorCaption = r.colorCaption;
    update();
}

// Works out where caption and picture go: measures in pixels, lets ColocacionBoton place them in
// twips, and converts the answer back. It depends on m_pulsado, so it must run again whenever that
// flag changes.
void Boton::ColocarContenido() {
    const QFontMetrics fm(font());
    const QString texto = textoCaption(m_caption);
    // An empty caption has no width but keeps the height of one line. TextShowMnemonic keeps the
    // "&" marker out of the measured width.
    QSize caption = texto.isEmpty() ? QSize(0, fm.height()) : fm.size(Qt::TextShowMnemonic, texto);
    ColocacionBoton c;
    c.Width = width() * m_twipsPixelX;
    c.Height = height() * m_twipsPixelY;
    c.twipsPixelX = m_twipsPixelX;
    c.HorzAlignment = m_horzAlignment;
    c.Pulsado = m_pulsado;
    c.conCaption = !m_caption.isEmpty();
    c.captionWidth = caption.width() * m_twipsPixelX;
    c.captionHeight = caption.height() * m_twipsPixelY;
    c.conPicture = !m_picture.isNull();
    c.pictureWidth = m_picture.width() * m_twipsPixelX;
    c.pictureHeight = m_picture.height() * m_twipsPixelY;
    const ColocacionBoton::Posiciones p = c.ColocarContenido();
    // Rounds to the nearest pixel: at 15 twips a pixel, 100 twips is 6.67 and gives 7.
    const auto px = [](double twips, float tpp) { return static_cast<int>(std::lround(twips / tpp)); };
    m_rectCaption = QRect(QPoint(px(p.captionLeft, m_twipsPixelX), px(p.captionTop, m_twipsPixelY)), caption);
    m_rectPicture = c.conPicture
                        ? QRect(QPoint(px(p.pictureLeft, m_twipsPixelX), px(p.pictureTop, m_twipsPixelY)),
                                m_picture.size())
                        : QRect();
    update();
}

// Rebuilds everything that depends on size or properties: the mask, the face and the layout. The
// face is drawn unlit and raised, whatever the state was before.
void Boton::CreaNuevaRegion() {
    // The shape: black on a white scratch image, the black part being the control.
    const int wp = static_cast<int>(trebuc::Vb::roundHalfEven(width() * m_twipsPixelX) / m_twipsPixelX);
    const int hp = static_cast<int>(trebuc::Vb::roundHalfEven(height() * m_twipsPixelY) / m_twipsPixelY);
    if (wp > 0 && hp > 0) {
        QImage picMask(wp, hp, QImage::Format_RGB32);
        picMask.fill(Qt::white);
        {
            QPainter p(&picMask);
            p.setRenderHint(QPainter::Antialiasing, false);
            QPainterPath forma;
            if (m_createRegion) {
                // Corner ellipses RoundSize pixels across, never wider than the control.
                const double rx = std::clamp<double>(m_roundSize / 2.0, 0, wp / 2.0);
                const double ry = std::clamp<double>(m_roundSize / 2.0, 0, hp / 2.0);
                forma.addRoundedRect(QRectF(0, 0, wp, hp), rx, ry);
            } else {
                forma.addRect(QRectF(0, 0, wp, hp));
            }
            p.fillPath(forma, Qt::black);
        }
        // Qt clips drawing to the mask and sends no mouse events for the area outside it, so the
        // cut corners do not react.
        setMask(
            QRegion(QBitmap::fromImage(picMask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither))));
    } else {
        // A control without area cannot have a useful mask, so an earlier one is removed.
        clearMask();
    }
    PintarBoton(false, false);
    ColocarContenido();
}

void Boton::Refresh() {
    update();
}

// ---- properties

void Boton::setCaption(const QString& caption) {
    m_caption = caption;
    CreaNuevaRegion();
    // The access key comes from the caption, so the shortcuts have to follow it.
    rehaceAtajos();
}

void Boton::setMouseIcon(const QPixmap& icon) {
    m_mouseIcon = icon;
    aplicaPuntero();
}

void Boton::setMousePointer(int code) {
    m_mousePointer = code;
    aplicaPuntero();
}

void Boton::aplicaPuntero() {
    // 99 stands for the custom icon. Without an icon it has no shape in formaPuntero, so the
    // control falls back to the cursor of its parent.
    if (m_mousePointer == 99 && !m_mouseIcon.isNull()) {
        setCursor(QCursor(m_mouseIcon));
        return;
    }
    bool valida = false;
    const Qt::CursorShape forma = formaPuntero(m_mousePointer, &valida);
    if (valida)
        setCursor(forma);
    else
        unsetCursor();
}

void Boton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    CreaNuevaRegion();
}

void Boton::setBackColor(ColorVB color) {
    m_backAsignado = color;
    m_backSuperficie = ColorReal(color);
    CreaNuevaRegion();
}

void Boton::setForeColor(ColorVB color) {
    // The colour is kept as assigned, and the resolved one is used for painting. Neither shape nor
    // layout depends on it, so a repaint is enough.
    m_foreAsignado = color;
    aplicaColorCaption(ColorReal(color));
}

void Boton::aplicaColorCaption(ColorVB color) {
    m_colorCaption = color;
    update();
}

void Boton::setRoundSize(qint32 size) {
    m_roundSize = size;
    CreaNuevaRegion();
}

void Boton::setLight(qint32 light) {
    m_light = light;
    CreaNuevaRegion();
}

void Boton::setToolTipText(const QString& text) {
    setToolTip(text);
}

void Boton::setCreateRegion(bool rounded) {
    m_createRegion = rounded;
    CreaNuevaRegion();
}

void Boton::setRoundness3D(qint32 percent) {
    m_roundness3D = percent;
    CreaNuevaRegion();
}

void Boton::setBorderColor(ColorVB color) {
    m_borderColor = color;
    CreaNuevaRegion();
}

void Boton::setBorderWidth(qint32 pixels) {
    m_borderWidth = pixels;
    CreaNuevaRegion();
}

void Boton::setHorzAlignment(bool pictureBeside) {
    m_horzAlignment = pictureBeside;
    CreaNuevaRegion();
}

void Boton::setDefault(bool isDefault) {
    // One default button per window: turning this one on turns the others off. The nested call
    // passes false and skips this loop, so the recursion ends there.
    if (isDefault && window())
        for (Boton* otro : window()->findChildren<Boton*>())
            if (otro != this && otro->m_default) otro->setDefault(false);
    m_default = isDefault;
    rehaceAtajos();
}

void Boton::setCancel(bool isCancel) {
    // The same rule as in setDefault, for the button that answers Esc.
    if (isCancel && window())
        for (Boton* otro : window()->findChildren<Boton*>())
            if (otro != this && otro->m_cancel) otro->setCancel(false);
    m_cancel = isCancel;
    rehaceAtajos();
}

void Boton::rehaceAtajos() {
    // The old shortcuts are released first; otherwise every change of caption or role would leave
    // another set grabbed.
    for (int id : std::as_const(m_atajos))
        releaseShortcut(id);
    m_atajos.clear();
    if (m_default) {
        // Return and the keypad's Enter are different keys in Qt, so each needs its own shortcut.
        m_atajos << grabShortcut(QKeySequence(Qt::Key_Return), Qt::WindowShortcut);
        m_atajos << grabShortcut(QKeySequence(Qt::Key_Enter), Qt::WindowShortcut);
    }
    if (m_cancel) m_atajos << grabShortcut(QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
    // the letter after "&" in the caption, with Alt
    const QKeySequence acceso = QKeySequence::mnemonic(m_caption);
    // "&Aceptar" gives Alt+A. A caption without a marked letter gives an empty sequence and grabs
    // nothing.
    if (!acceso.isEmpty()) m_atajos << grabShortcut(acceso, Qt::WindowShortcut);
}

// ---- property bag

void Boton::ReadProperties(const PropertyBag& bag) {
    m_caption = bag.value(QStringLiteral("Caption"), kCaptionInicial).toString();
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    // Setting a default QFont clears the control's own font, so it inherits again and
    // WriteProperties does not save one.
    setFont(bag.contains(QStringLiteral("Font")) ? bag.value(QStringLiteral("Font")).value<QFont>()
                                                 : QFont());
    setMouseIcon(bag.value(QStringLiteral("MouseIcon")).value<QPixmap>());
    setMousePointer(bag.value(QStringLiteral("MousePointer"), 0).toInt());
    setPicture(bag.value(QStringLiteral("Picture")).value<QPixmap>());
    m_backAsignado = colorDe(bag.value(QStringLiteral("BackColor"), comoLong(ColorCaraBoton)));
    m_backSuperficie = m_backAsignado;
    m_foreAsignado = colorDe(bag.value(QStringLiteral("ForeColor"), comoLong(ColorTextoBoton)));
    m_colorCaption = ColorReal(m_foreAsignado);
    m_roundSize = bag.value(QStringLiteral("RoundSize"), 20).toInt();
    m_light = bag.value(QStringLiteral("Light"), 45).toInt();
    setToolTip(bag.value(QStringLiteral("ToolTipText"), QString()).toString());
    m_createRegion = bag.value(QStringLiteral("CreateRegion"), true).toBool();
    m_roundness3D = bag.value(QStringLiteral("Roundness3D"), 20).toInt();
    m_borderColor = colorDe(bag.value(QStringLiteral("BorderColor"), 0x808080));
    m_borderWidth = bag.value(QStringLiteral("BorderWidth"), 2).toInt();
    m_horzAlignment = bag.value(QStringLiteral("HorzAlignment"), true).toBool();
    // Most values above are written straight to the members, so one rebuild at the end covers
    // them.
    CreaNuevaRegion();
    rehaceAtajos();
}

// Writes only what differs from the defaults. The font counts as set when it was given to this
// control, not when it is inherited.
PropertyBag Boton::WriteProperties() const {
    PropertyBag bag;
    if (m_caption != kCaptionInicial) bag.insert(QStringLiteral("Caption"), m_caption);
    if (!isEnabled()) bag.insert(QStringLiteral("Enabled"), false);
    if (testAttribute(Qt::WA_SetFont)) bag.insert(QStringLiteral("Font"), font());
    if (!m_mouseIcon.isNull()) bag.insert(QStringLiteral("MouseIcon"), m_mouseIcon);
    if (m_mousePointer != 0) bag.insert(QStringLiteral("MousePointer"), m_mousePointer);
    if (!m_picture.isNull()) bag.insert(QStringLiteral("Picture"), m_picture);
    if (m_backAsignado != ColorCaraBoton) bag.insert(QStringLiteral("BackColor"), comoLong(m_backAsignado));
    // The colour as assigned, so a control saved while disabled does not keep the dimmed one.
    if (m_foreAsignado != ColorTextoBoton) bag.insert(QStringLiteral("ForeColor"), comoLong(m_foreAsignado));
    if (m_roundSize != 20) bag.insert(QStringLiteral("RoundSize"), m_roundSize);
    if (m_light != 45) bag.insert(QStringLiteral("Light"), m_light);
    if (!toolTip().isEmpty()) bag.insert(QStringLiteral("ToolTipText"), toolTip());
    if (!m_createRegion) bag.insert(QStringLiteral("CreateRegion"), false);
    if (m_roundness3D != 20) bag.insert(QStringLiteral("Roundness3D"), m_roundness3D);
    if (m_borderColor != 0x808080) bag.insert(QStringLiteral("BorderColor"), comoLong(m_borderColor));
    if (m_borderWidth != 2) bag.insert(QStringLiteral("BorderWidth"), m_borderWidth);
    if (!m_horzAlignment) bag.insert(QStringLiteral("HorzAlignment"), false);
    return bag;
}

// ---- events

bool Boton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        // Enter on the default button, Esc on the cancel button, the caption's access key:
        // pressed and released at once, with the key's character code and no shift state.
        if (isEnabled()) {
            // Qt delivers a grabbed shortcut as this event, which is how Enter and Esc reach the
            // button while another control has the focus.
            const auto* se = static_cast<QShortcutEvent*>(e);
            const Qt::Key tecla = se->key()[0].key();
            int k = tecla == Qt::Key_Escape ? 27 : 13;
            if (tecla != Qt::Key_Escape && tecla != Qt::Key_Return && tecla != Qt::Key_Enter) {
                // The access letter is sent as its upper-case Windows-1252 code, so "a" gives 65;
                // a character outside that code page gives "?".
                const int c = trebuc::Cp1252::fromUnicode(QChar(char16_t(tecla)).toUpper());
                k = c < 0 ? '?' : c;
            }
            // The KeyDown handler may delete the button, and then there is no release to send.
            QPointer<Boton> vivo(this);
            teclaPulsada(k, 0);
            if (vivo) teclaSoltada(k, 0, true);
        }
        // A disabled button takes the shortcut too, but does nothing with it.
        return true;
    }
    return QWidget::event(e);
}

// Only puts together what is already prepared: the surface, the picture on top, then the caption.
// Layout or face changes belong in ColocarContenido and PintarBoton, not here.
void Boton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_superficie);
    if (!m_picture.isNull()) p.drawPixmap(m_rectPicture.topLeft(), m_picture);
    p.setFont(font());
    p.setPen(AQColor(m_colorCaption));
    p.drawText(m_rectCaption, Qt::TextShowMnemonic | Qt::AlignHCenter | Qt::AlignTop,
               textoCaption(m_caption));
}

void Boton::resizeEvent(QResizeEvent*) {
    // The surface keeps its drawing; a new size starts from the back colour.
    m_superficie = QImage(size(), QImage::Format_RGB32);
    m_superficie.fill(AQColor(ColorReal(m_backAsignado)));
    // The host is told about the new size before the shape is rebuilt, so properties it changes in
    // Resize are included. It may also delete the button there.
    QPointer<Boton> vivo(this);
    Q_EMIT Resize();
    if (vivo) CreaNuevaRegion();
}

void Boton::showEvent(QShowEvent*) {
    CreaNuevaRegion();
}

void Boton::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange:
        // Drawing while disabled may have dimmed the caption. The colour is restored before the
        // rebuild, so that a dimmed colour found while drawing still wins.
        if (isEnabled()) m_colorCaption = ColorReal(m_foreAsignado);
        CreaNuevaRegion();
        break;
    case QEvent::FontChange:
        CreaNuevaRegion();
        break;
    case QEvent::PaletteChange:
        // System colours may have changed.
        if (isEnabled()) m_colorCaption = ColorReal(m_foreAsignado);
        // Colours do not move anything, so the mask and the layout stay as they are.
        PintarBoton(false, false);
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void Boton::focusInEvent(QFocusEvent* e) {
    // Set before drawing because pintura reads it.
    m_encendido = true;
    PintarBoton(true, m_pulsado);
    QWidget::focusInEvent(e);
}

void Boton::focusOutEvent(QFocusEvent* e) {
    m_encendido = false;
    // Forgets the keys held down here, so releasing one after the focus has left and come back
    // does not click.
    m_teclasAqui.clear();
    PintarBoton(false, false);
    QWidget::focusOutEvent(e);
}

void Boton::mousePressEvent(QMouseEvent* e) {
    const int boton = botonVB(e->button());
    if (boton == 0) {
        // Buttons without a Visual Basic number are left for the parent widget.
        e->ignore();
        return;
    }
    // Focus comes first, so the button already has it when the host receives MouseDown.
    if (boton == 1) setFocus(Qt::MouseFocusReason);
    QPointer<Boton> vivo(this);
    const QPointF pos = e->position();
    // Positions are sent in twips: at 15 twips a pixel, x = 10 is sent as 150.
    Q_EMIT MouseDown(boton, shiftVB(e->modifiers()), static_cast<float>(pos.x() * m_twipsPixelX),
                     static_cast<float>(pos.y() * m_twipsPixelY));
    // The button sinks only after the host has handled MouseDown, and only if it still exists.
    if (!vivo) return;
    m_pulsado = false;
    if (boton == 1) {
        m_pulsado = true;
        m_encendido = true;
        // Layout after setting m_pulsado, since the contents are placed by it.
        ColocarContenido();
        PintarBoton(true, true);
    }
}

void Boton::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is one more press.
    mousePressEvent(e);
}

void Boton::mouseMoveEvent(QMouseEvent* e) {
    const int botones = botonesVB(e->buttons());
    const QPoint global = e->globalPosition().toPoint();
    QPointer<Boton> vivo(this);
    // The left button and no other. Qt keeps sending moves to the widget where the press began,
    // even from outside it, so leaving is noticed here.
    if (botones == 1) {
        // Dragging out of the control raises it, dragging back in sinks it again.
        const bool sobre = Util::CursorSobreVentana(this, global);
        // Redraws only when the pointer crosses the edge, not on every move.
        if (sobre != m_encendido || sobre != m_pulsado) {
            m_encendido = m_pulsado = sobre;
            PintarBoton(sobre, sobre);
            ColocarContenido();
        }
    } else if (botones == 0) {
        // The running timer marks that the pointer is already inside, so CursorIn is sent once per
        // entry. vigilancia stops the timer and so makes the next entry count.
        if (!m_timer1->isActive() && Util::CursorSobreVentana(this, global)) {
            m_encendido = true;
            m_pulsado = false;
            PintarBoton(true, false);
            m_timer1->start(
                kIntervaloVigilancia, [this] { vigilancia(); }, true);
            Q_EMIT CursorIn();
            if (!vivo) return;
        }
    }
    const QPointF pos = e->position();
    Q_EMIT MouseMove(botones, shiftVB(e->modifiers()), static_cast<float>(pos.x() * m_twipsPixelX),
                     static_cast<float>(pos.y() * m_twipsPixelY));
}

void Boton::mouseReleaseEvent(QMouseEvent* e) {
    const int boton = botonVB(e->button());
    if (boton == 0) {
        e->ignore();
        return;
    }
    QPointer<Boton> vivo(this);
    if (boton == 1) {
        // Raises the face but leaves it lit if it was. The contents move back only after m_pulsado
        // is cleared.
        PintarBoton(m_encendido, false);
        m_pulsado = false;
        ColocarContenido();
        // Releasing outside the control cancels the click, though MouseUp is still sent. For a
        // click, the order is MouseDown, Click, MouseUp.
        if (Util::CursorSobreVentana(this, e->globalPosition().toPoint())) {
            Q_EMIT Click();
            if (!vivo) return;
        }
    }
    const QPointF pos = e->position();
    Q_EMIT MouseUp(boton, shiftVB(e->modifiers()), static_cast<float>(pos.x() * m_twipsPixelX),
                   static_cast<float>(pos.y() * m_twipsPixelY));
}

// Runs on the timer while the pointer is inside, because a pointer that has left sends no more
// moves here.
void Boton::vigilancia() {
    if (Util::CursorSobreVentana(this)) return;
    m_encendido = false;
    m_pulsado = false;
    PintarBoton(false, false);
    // The timer is stopped before the signal, and nothing touches the object after it, as the
    // handler may delete the button.
    m_timer1->stop();
    Q_EMIT CursorOut();
}

// Space clicks whichever role the button has; Esc needs the cancel role and Enter the default
// role.
bool Boton::esTeclaClick(int keyCode) const {
    return (m_cancel && keyCode == 27) || keyCode == 32 || (m_default && keyCode == 13);
}

// Shared by real key presses and shortcuts. A key that clicks sinks the button; others only send
// KeyDown. The signal comes last, so the caller has to check that the button still exists.
void Boton::teclaPulsada(int keyCode, int shift) {
    m_encendido = true;
    if (esTeclaClick(keyCode)) {
        m_pulsado = true;
        PintarBoton(true, true);
        ColocarContenido();
    }
    Q_EMIT KeyDown(keyCode, shift);
}

// Ends a key press: clicks if allowed, then sends KeyUp. Returns false when a handler deleted the
// button, and the caller must not touch it after that.
bool Boton::teclaSoltada(int keyCode, int shift, bool clickPermitido) {
    QPointer<Boton> vivo(this);
    if (clickPermitido && esTeclaClick(keyCode)) {
        m_encendido = true;
        m_pulsado = false;
        PintarBoton(true, false);
        ColocarContenido();
        // The click comes on release, after the face is raised, and before KeyUp.
        Q_EMIT Click();
        if (!vivo) return false;
    }
    Q_EMIT KeyUp(keyCode, shift);
    return vivo;
}

void Boton::keyPressEvent(QKeyEvent* e) {
    const int k = codigoTecla(e);
    const int shift = shiftVB(e->modifiers());
    // Noted before KeyDown is sent: if its handler moves the focus away, focusOutEvent clears the
    // note and the release does not click.
    if (esTeclaClick(k)) m_teclasAqui.insert(k);
    QPointer<Boton> vivo(this);
    teclaPulsada(k, shift);
    if (!vivo) return;
    const QString texto = e->text();
    // Keys that produce no text, such as the arrows, send KeyDown but no KeyPress. Otherwise the
    // first character goes out as its Windows-1252 code, "é" as 233, with "?" for what that code
    // page lacks.
    if (!texto.isEmpty()) {
        const int c = trebuc::Cp1252::fromUnicode(texto.at(0));
        Q_EMIT KeyPress(c < 0 ? '?' : c);
    }
}

void Boton::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats as press and release pairs. Without this, the first repeated release of a
    // held Space would already click.
    if (e->isAutoRepeat()) return;
    const int k = codigoTecla(e);
    // Only a press that came to this control clicks it: a key pressed on another control and
    // released here after the focus moved must not.
    const bool aqui = m_teclasAqui.remove(k);
    teclaSoltada(k, shiftVB(e->modifiers()), aqui);
}

} // namespace zumbel
