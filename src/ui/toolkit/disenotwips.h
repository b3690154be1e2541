#pragma once
// Forms are laid out in twips, as their designs are given; these turn the design into pixels
// and build the plain parts every form has.
#include <QRect>

class QLabel;
class QLineEdit;
class QWidget;

namespace twips {

int px(double twips);
QRect rectTwips(double left, double top, double width, double height);
// A word-wrapped plain-text label holding its catalogue token until the texts are applied.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio);

} // namespace twips

// The utility library's helpers that work on widgets, kept with the windows so that the
// library itself needs no widget.
namespace Utilidades {

// Right edge (left + width) and bottom (top + height) of a widget, in twips.
float BordeDerecho(const QWidget* w);
float BordeInferior(const QWidget* w);
// Places a widget with its left edge at x and moves x past it / right edge at x and x to its left.
void ColocaIzquierda(QWidget* w, float& x);
void ColocaDerecha(QWidget* w, float& x);
void PosicionControl(const QWidget* control, const QWidget* form, float& left, float& top);
void SeleccionaTodo(QLineEdit* box);
void PreparaControl(QWidget* w);
void ModoVentana(QWidget* form, int mode);

} // namespace Utilidades
