/*
 * Paints the common look of the small boxes and centres them on the screen. The background colour
 * and its shading are laid on the window first, then the picture they produced is fetched, given
 * its edge and put back.
 */
#include "ui/toolkit/caramensaje.h"

#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/gradiente.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

void PintarCaraMensaje(QWidget* ventana, quint32 fondo, double esquina) {
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(10);
    letra.setBold(true);
    ventana->setFont(letra);

    ColorVB::setBackColor(ventana, fondo);
    Gradiente degradado;
    degradado.setModo(5);
    degradado.setGrado(28);
    degradado.setProfundidad(30);
    degradado.PintarGradiente(ventana);
    QImage imagen = ColorVB::picture(ventana);
    if (imagen.isNull()) return;
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 2));
    p.setBrush(Qt::NoBrush);
    // The rectangle is drawn in by one pixel so that the pen, 2 pixels wide, stays whole inside
    // the picture. The corner is halved because drawRoundedRect takes radii: a diameter of 20
    // gives 10.
    p.drawRoundedRect(QRectF(imagen.rect()).adjusted(1, 1, -1, -1), esquina / 2.0, esquina / 2.0);
    p.end();
    ColorVB::setPicture(ventana, imagen);
}

void CentrarEnPantalla(QWidget* ventana) {
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    ventana->move(area.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}
