/*
 * Lets the user drag a window by its bare surface. A press first offers the move to the window
 * system; if that declines, the filter follows the mouse itself until no button is down.
 */
#include "ui/toolkit/arrastreventana.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// Being the window's child, the filter is deleted with it.
ArrastreVentana::ArrastreVentana(QWidget* ventana) : QObject(ventana), m_ventana(ventana) {
    ventana->installEventFilter(this);
}

bool ArrastreVentana::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_ventana) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A press that a control let through to the window is still a press on that control.
        if (m_ventana->childAt(me->position().toPoint())) return false;
        if (QWidget* captura = QWidget::mouseGrabber()) captura->releaseMouse();
        QWindow* ventana = m_ventana->windowHandle();
        if (ventana && ventana->startSystemMove()) return true;
        m_arrastrando = true;
        // Pressing at (500,300) with the window at (450,280) stores (50,20); moving the mouse to
        // (510,300) then puts the window at (460,280).
        m_desfase = me->globalPosition().toPoint() - m_ventana->pos();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_arrastrando) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->buttons() == Qt::NoButton) {
            m_arrastrando = false; // the release happened elsewhere
            return false;
        }
        m_ventana->move(me->globalPosition().toPoint() - m_desfase);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_arrastrando) return false;
        // On a release, buttons() no longer includes the released button, so the drag lasts while
        // another is held.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) m_arrastrando = false;
        return true;
    }
    default:
        return false;
    }
}
