#pragma once
// Stands in for the mouse in widget tests: the position that the round buttons' pointer test
// reads, and mouse events sent straight to a widget at that position.
#include <QPoint>
#include <Qt>

class QWidget;

class FakePointer {
public:
    // Installs itself as the pointer source; the destructor restores the real one.
    FakePointer();
    ~FakePointer();
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    QPoint pos() const { return m_pos; }
    // Only moves the pointer: no event (as when it leaves the window between two events).
    void placeAt(const QPoint& global) { m_pos = global; }
    void placeAt(const QWidget* w, const QPoint& local);

    // Moves the pointer to local (in target's coordinates) and sends the event to target,
    // as Qt does to the widget under the pointer or to the one holding the mouse.
    void move(QWidget* target, const QPoint& local, Qt::MouseButtons held = Qt::NoButton);
    void press(QWidget* target, const QPoint& local, Qt::MouseButton button = Qt::LeftButton);
    void release(QWidget* target, const QPoint& local, Qt::MouseButton button = Qt::LeftButton);

private:
    void send(QWidget* target, const QPoint& local, int type, Qt::MouseButton button, Qt::MouseButtons held);
    QPoint m_pos;
    Qt::MouseButtons m_held;
};
