/*
 * Keeps one global position that both the pointer source and the synthetic mouse events draw on,
 * so a widget that compares the two finds them in agreement.
 */
#include "support/fakepointer.h"

#include "controls/roundbutton/util.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

FakePointer::FakePointer() {
    // The lambda captures this, so the source must be cleared before the object dies.
    zumbel::Util::setPointerSource([this] { return m_pos; });
}

FakePointer::~FakePointer() {
    zumbel::Util::setPointerSource({});
}

void FakePointer::placeAt(const QWidget* w, const QPoint& local) {
    m_pos = w->mapToGlobal(local);
}

// Replaces the held buttons, so a drag has to pass its button on each move.
void FakePointer::move(QWidget* target, const QPoint& local, Qt::MouseButtons held) {
    m_held = held;
    send(target, local, QEvent::MouseMove, Qt::NoButton, held);
}

void FakePointer::press(QWidget* target, const QPoint& local, Qt::MouseButton button) {
    m_held |= button;
    send(target, local, QEvent::MouseButtonPress, button, m_held);
}

// The button is dropped before sending, as Qt's release events no longer list it in buttons().
void FakePointer::release(QWidget* target, const QPoint& local, Qt::MouseButton button) {
    m_held &= ~Qt::MouseButtons(button);
    send(target, local, QEvent::MouseButtonRelease, button, m_held);
}

void FakePointer::send(QWidget* target, const QPoint& local, int type, Qt::MouseButton button,
                       Qt::MouseButtons held) {
    // Set before the event, since sendEvent runs the handlers at once and they may read the
    // pointer.
    m_pos = target->mapToGlobal(local);
    QMouseEvent e(static_cast<QEvent::Type>(type), QPointF(local), QPointF(m_pos), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
