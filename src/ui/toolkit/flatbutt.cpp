/*
 * Turns the mouse events of a frame into clicks of a drawn button. The event filter hands them to
 * press, move and release, which share m_held, the mouse button being held or 0 for none. With
 * auto-repeat, press also starts the timer and its tics reach repeat, which raises the same
 * signals while the button stays held. Inicio must bind a shape first; until then no event
 * arrives.
 */
#include "ui/toolkit/flatbutt.h"

#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/variant.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QMouseEvent>
#include <algorithm>

flatButt::flatButt(QObject* parent) : QObject(parent) {}

flatButt::~flatButt() {
    if (m_marco) m_marco->removeEventFilter(this);
}

void flatButt::Inicio(ShapeControl* sh, QWidget* img) {
    // A null shape or a parent that is not a frame throws before anything changes, so an earlier
    // binding survives a failed call.
    auto* frame = sh ? qobject_cast<QFrame*>(sh->parentWidget()) : nullptr;
    if (!frame) throw trebuc::VbError(13, "Type mismatch: the shape of a flat button must lie on a frame");
    if (m_marco) m_marco->removeEventFilter(this);
    m_marco = frame;
    m_face = sh;
    m_picture = img;
    m_held = 0;
    // The picture lets presses through to the frame (a disabled label would also grey its image).
    if (img) img->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read once, here: showReleased puts this colour back, so a later change of the face's colour
    // lasts only until the next release unless Inicio is called again.
    m_normal = sh->BackColor();
    if (img) ColorVB::setBackColor(img, m_normal);
    m_marco->installEventFilter(this);
}

void flatButt::AutoRepetir(Temporizador* Tim, int16_t t1, int16_t t2) {
    // Without this, setting the same timer twice would call repeat twice for each tic.
    if (m_tic) disconnect(m_tic, nullptr, this, nullptr);
    if (!Tim || t1 < 1 || t2 < 1) {
        m_tic = nullptr;
        m_t1 = m_t2 = 0;
        return;
    }
    m_tic = Tim;
    m_t1 = t1;
    m_t2 = t2;
    connect(Tim, &Temporizador::tic, this, &flatButt::repeat);
}

flatButt* flatButt::DeMarco(const QWidget* marco) {
    if (!marco) return nullptr;
    // The button object lives somewhere on the frame's form, usually the form itself.
    for (flatButt* b : marco->window()->findChildren<flatButt*>())
        if (b->m_marco == marco) return b;
    return nullptr;
}

bool flatButt::repeating() const { return m_tic && m_t1 > 0; }

bool flatButt::isOnFace(int kind, const QRectF& box, const QPointF& p) {
    // Half sizes and distances are compared as squares, which spares signs and roots.
    double a2 = (box.width() / 2) * (box.width() / 2);
    double b2 = (box.height() / 2) * (box.height() / 2);
    const double dx = p.x() - (box.left() + box.width() / 2);
    const double dy = p.y() - (box.top() + box.height() / 2);
    switch (kind) {
    case ShapeControl::Rectangle:
    case ShapeControl::RoundedRectangle: return dx * dx < a2 && dy * dy < b2;
    case ShapeControl::Square:
    case ShapeControl::RoundedSquare:
        // The square is centred in the box with the shorter side: in a 100 x 60 box it reaches 30
        // from the centre both ways.
        a2 = b2 = std::min(a2, b2);
        return dx * dx < a2 && dy * dy < b2;
    // In a 100 x 60 box a2 is 2500 and b2 is 900; at dx 30 the limit is 900 - 324 = 576, so dy
    // must stay below 24. A box without width is refused before the division.
    case ShapeControl::Oval: return a2 != 0 && dy * dy < b2 - b2 * dx * dx / a2;
    case ShapeControl::Circle: return dx * dx + dy * dy < std::min(a2, b2);
    default: return false;
    }
}

bool flatButt::onFace(const QPointF& p) const {
    return m_face && isOnFace(m_face->Shape(), QRectF(m_face->geometry()), p);
}

bool flatButt::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_marco) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        press(static_cast<int>(me->button()), me->position());
        return true; // the frame's container never sees the press (no drag of the form)
    }
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent*>(event)->position());
        return true;
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent*>(event)->position());
        return true;
    case QEvent::MouseButtonDblClick:
        // Where the second press of a double tap arrives only as a double click, it still counts.
        if (m_held == 0) press(Qt::LeftButton, m_pressPoint);
        return true;
    default: return false;
    }
}

void flatButt::press(int button, const QPointF& p) {
    // A second mouse button pressed during a hold is ignored, so the first one decides which click
    // is raised.
    if (m_held != 0 || !onFace(p)) return;
    if (repeating()) {
        // Stopped and started so that the first wait is a full t1, whatever interval a shared
        // timer had before.
        m_tic->setActivo(false);
        m_tic->setIntervalo(m_t1);
        m_tic->setActivo(true);
        m_repeated = false;
    }
    showHeld();
    m_held = static_cast<int16_t>(button);
    m_pressPoint = p;
}

void flatButt::move(const QPointF& p) {
    if (m_held == 0 || onFace(p)) return;
    showReleased();
    if (repeating()) m_tic->setActivo(false);
    // Sliding off ends the hold for good: coming back without a new press does nothing, and the
    // release raises no click.
    m_held = 0;
}

void flatButt::release(const QPointF& p) {
    if (m_held == 0) return;
    showReleased();
    bool counts = true;
    if (repeating() && m_tic->Activo()) {
        m_tic->setActivo(false);
        // With t1 400 and t2 100, letting go at 300 ms gives one click; after a repeat at 400 ms,
        // letting go adds none.
        counts = !m_repeated;
    }
    const int16_t button = m_held;
    // Cleared before raising, so that a handler with its own event loop finds the button idle.
    // Nothing touches the object after raise, which may destroy it.
    m_held = 0;
    if (counts && onFace(p)) raise(button);
}

void flatButt::repeat() {
    // The timer may be shared with other buttons of the form: only the held one answers.
    if (m_held == 0 || !repeating()) return;
    Temporizador* tic = m_tic;
    // The timer rests while the handler runs, so slow handlers do not pile up tics; the time
    // between repeats is t2 plus the handler's own.
    tic->setActivo(false);
    if (!m_repeated) {
        tic->setIntervalo(m_t2);
        m_repeated = true;
    }
    showReleased();
    // repaint draws at once, so the released look is seen before a long handler starts.
    if (m_face) m_face->repaint();
    if (m_picture) m_picture->repaint();
    QPointer<flatButt> alive(this);
    raise(m_held);
    // A handler may close the form, or (in a nested event loop) see the button released.
    if (!alive || m_held == 0 || !m_tic) return;
    showHeld();
    m_tic->setActivo(true);
}

void flatButt::raise(int button) {
    // Other mouse buttons light the face too, but raise no signal.
    if (button == Qt::LeftButton) Q_EMIT ClickIzq();
    else if (button == Qt::RightButton) Q_EMIT ClickDch();
}

void flatButt::showHeld() {
    if (m_face) m_face->setBackColor(m_colorPulsado);
    // The picture has the released colour as its background and would stand out on the lit face.
    if (m_picture) m_picture->hide();
}

void flatButt::showReleased() {
    if (m_face) m_face->setBackColor(m_normal);
    if (m_picture) m_picture->show();
}
