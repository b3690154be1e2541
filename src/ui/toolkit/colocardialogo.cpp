/*
 * Works out where a dialog goes on the screen and shows it. The two centring functions only return
 * coordinates, measured with the window frame, and leave the move to the caller; MostrarSobre ties
 * the dialog to its owner's window, and EncajarEnZona corrects the place and size of a window
 * directly.
 */
#include "ui/toolkit/colocardialogo.h"

#include "compat/trebuc/utilidades.h"
#include "startup/general.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ColocarDialogo {

namespace {
QRect pantalla() { return QGuiApplication::primaryScreen()->geometry(); }
} // namespace

int IzquierdaCentrada(const QWidget* dialogo) {
    const QRect p = pantalla();
    return p.left() + (p.width() - dialogo->frameGeometry().width()) / 2;
}

int ArribaCentrada(const QWidget* dialogo, bool conTeclado) {
    const QRect p = pantalla();
    const int teclado = conTeclado ? Utilidades::TwipsAPixeles(General().AltoTeclado) : 0;
    return p.top() + (p.height() - teclado - dialogo->frameGeometry().height()) / 2;
}

void MostrarSobre(QWidget* dialogo, QWidget* amo) {
    if (amo) {
        QWidget* ventana = amo->window();
        // winId() forces both native windows into being, since windowHandle() can be null before
        // that; the link is made before show() so the dialog appears already tied to its owner.
        ventana->winId();
        dialogo->winId();
        if (QWindow* w = dialogo->windowHandle()) w->setTransientParent(ventana->windowHandle());
    }
    dialogo->show();
    dialogo->activateWindow();
}

void EncajarEnZona(QWidget* ventana, const QRect& zona) {
    if (!ventana || !zona.isValid()) return;
    const QRect marco = ventana->frameGeometry();
    const QRect dentro = ventana->geometry();
    // setGeometry() takes the inside without the frame, so the border widths are kept to be
    // subtracted at the end.
    const QMargins bordes(dentro.left() - marco.left(), dentro.top() - marco.top(),
                          marco.right() - dentro.right(), marco.bottom() - dentro.bottom());
    // Cutting the size first keeps each clamp's upper bound from falling below its lower one. With
    // a zone 800 wide from 0, a 300-wide frame at 700 moves to 500.
    QRect nuevo(marco.topLeft(),
                QSize(std::min(marco.width(), zona.width()), std::min(marco.height(), zona.height())));
    nuevo.moveLeft(std::clamp(nuevo.left(), zona.left(), zona.right() + 1 - nuevo.width()));
    nuevo.moveTop(std::clamp(nuevo.top(), zona.top(), zona.bottom() + 1 - nuevo.height()));
    if (nuevo == marco) return;
    ventana->setGeometry(nuevo.marginsRemoved(bordes));
}

} // namespace ColocarDialogo
