#pragma once
// Mouse input as the platform delivers it: through the window system layer, which picks the
// widget under the pointer, keeps sending to the pressed widget until the release and turns a
// quick second press into a double click.
#include <QWidget>
#include <QWindow>

// QtGui's entry for synthetic input (what QTest uses).
void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                         Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

class Mouse {
public:
    explicit Mouse(QWidget* top) : m_top(top) {}
    // Positions are in the coordinates of `in` (the top-level window when null).
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton, QWidget* in = nullptr) {
        m_buttons |= b;
        send(QEvent::MouseButtonPress, at(p, in), b, 1000);
    }
    void move(QPoint p, QWidget* in = nullptr) { send(QEvent::MouseMove, at(p, in), Qt::NoButton, 10); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton, QWidget* in = nullptr) {
        m_buttons &= ~b;
        send(QEvent::MouseButtonRelease, at(p, in), b, 10);
    }
    // Two taps 50 ms apart: the second press arrives as a double click.
    void doubleTap(QPoint p, QWidget* in = nullptr) {
        const QPoint w = at(p, in);
        m_buttons = Qt::LeftButton;
        send(QEvent::MouseButtonPress, w, Qt::LeftButton, 1000);
        m_buttons = Qt::NoButton;
        send(QEvent::MouseButtonRelease, w, Qt::LeftButton, 20);
        m_buttons = Qt::LeftButton;
        send(QEvent::MouseButtonPress, w, Qt::LeftButton, 20);
        m_buttons = Qt::NoButton;
        send(QEvent::MouseButtonRelease, w, Qt::LeftButton, 20);
    }

private:
    QPoint at(QPoint p, QWidget* in) const { return in ? in->mapTo(m_top, p) : p; }
    // Presses are a second apart unless a double tap is wanted. The time runs on across
    // tests, as the application remembers the last press to find double clicks.
    void send(QEvent::Type type, QPoint p, Qt::MouseButton b, int afterMs) {
        s_time += afterMs;
        qt_handleMouseEvent(m_top->windowHandle(), QPointF(p), QPointF(m_top->mapToGlobal(p)), m_buttons, b, type,
                            Qt::NoModifier, s_time);
    }
    QWidget* m_top;
    Qt::MouseButtons m_buttons;
    static inline int s_time = 0;
};
