#pragma once
// Drives a modal box from inside its own wait: `mientras` runs on the box once it is shown and
// active; a box still open afterwards is closed as the system's close command would, so a test
// never hangs on a box that did not answer.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class ModalBox {
public:
    // Runs abrir (which waits in a modal box) with mientras called on that box. Returns true
    // when the box was still open after mientras (and was then closed).
    bool run(const std::function<void()>& abrir, const std::function<void(QWidget*)>& mientras) {
        m_visto = false;
        m_seguiaAbierta = false;
        m_intentos = 0;
        m_mientras = mientras;
        QTimer::singleShot(0, &m_contexto, [this] { buscar(); });
        abrir();
        EXPECT_TRUE(m_visto) << "no modal box was shown";
        return m_seguiaAbierta;
    }

    // A key typed where the box has its focus.
    static void key(QWidget* caja, Qt::Key k) { QTest::keyClick(destino(caja), k); }
    static void key(QWidget* caja, char c) { QTest::keyClick(destino(caja), c); }

private:
    static QWidget* destino(QWidget* caja) {
        QWidget* foco = QApplication::focusWidget();
        return foco && foco->window() == caja ? foco : caja;
    }

    void buscar() {
        QWidget* caja = QApplication::activeModalWidget();
        if (!caja) {
            // Generous: the box normally shows before the first timer.
            if (++m_intentos < 500) QTimer::singleShot(10, &m_contexto, [this] { buscar(); });
            return;
        }
        m_visto = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(caja));
        QPointer<QWidget> vivo(caja);
        m_mientras(caja);
        if (vivo && vivo->isVisible()) {
            m_seguiaAbierta = true;
            vivo->close();
        }
    }

    QObject m_contexto; // pending timers die with the driver
    std::function<void(QWidget*)> m_mientras;
    bool m_visto = false;
    bool m_seguiaAbierta = false;
    int m_intentos = 0;
};
