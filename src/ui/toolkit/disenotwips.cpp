/*
 * Turns twip measures into pixels for placing widgets, and gives widget positions back in twips.
 * ColocaIzquierda and ColocaDerecha share a running x with the caller, so a row is laid out by
 * calling them one widget after another.
 */
#include "ui/toolkit/disenotwips.h"

#include "compat/trebuc/utilidades.h"

#include <QLabel>
#include <QLineEdit>

namespace twips {

int px(double twips) { return Utilidades::TwipsAPixeles(twips); }

QRect rectTwips(double left, double top, double width, double height) {
    return QRect(px(left), px(top), px(width), px(height));
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(sitio);
    l->setText(QLatin1String(token));
    // Plain text keeps a text that looks like markup from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace twips

namespace Utilidades {

float BordeDerecho(const QWidget* w) { return w ? (w->x() + w->width()) * TwipsPixelX() : 0; }
float BordeInferior(const QWidget* w) { return w ? (w->y() + w->height()) * TwipsPixelY() : 0; }

void ColocaIzquierda(QWidget* w, float& x) {
    if (!w) return;
    // With 15 twips to the pixel, x = 300 puts a 40-pixel widget at pixel 20 and leaves x at 900
    // for the next one.
    w->move(TwipsAPixeles(x), w->y());
    x += w->width() * TwipsPixelX();
}

void ColocaDerecha(QWidget* w, float& x) {
    if (!w) return;
    // The width comes off first because move() needs the left edge; x then serves as the right
    // edge for the next widget.
    x -= w->width() * TwipsPixelX();
    w->move(TwipsAPixeles(x), w->y());
}

void PosicionControl(const QWidget* control, const QWidget* form, float& left, float& top) {
    left = top = 0;
    if (!control || !form) return;
    // mapTo() needs form to be an ancestor of control. With a null argument both results stay 0.
    const QPoint p = control->mapTo(form, QPoint(0, 0));
    left = p.x() * TwipsPixelX();
    top = p.y() * TwipsPixelY();
}

void SeleccionaTodo(QLineEdit* box) {
    if (box) box->selectAll();
}

void PreparaControl(QWidget*) {}
void ModoVentana(QWidget*, int) {}

} // namespace Utilidades
