#include "ui/toolkit/colocardialogo.h"

#include "compat/trebuc/utilidades.h"
#include "startup/general.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
        ventana->winId();
        dialogo->winId();
        if (QWindow* w = dialogo->windowHandle()) w->setTransientParent(ventana->windowHandle());
    }
    dialogo->show();
    dialogo->activateWindow();
}

} // namespace ColocarDialogo
