#pragma once
// Drags a borderless window by its body: a press of any mouse button outside the window's
// controls hands the window to the system as if its title bar had been pressed, so that it
// follows the mouse until the button is released. Where the platform cannot move windows
// itself, the window is moved here on every pointer move.
#include <QObject>
#include <QPoint>

class QWidget;

class ArrastreVentana : public QObject {
    Q_OBJECT
public:
    // Watches ventana's own mouse events; it is the parent of the watcher.
    explicit ArrastreVentana(QWidget* ventana);

    bool Arrastrando() const { return m_arrastrando; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_ventana;
    bool m_arrastrando = false;
    QPoint m_desfase; // pointer position minus window position when the drag began
};
