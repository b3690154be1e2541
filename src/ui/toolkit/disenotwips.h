#pragma once
// Forms are laid out in twips, as their designs are given; these turn the design into pixels
// and build the plain parts every form has.
#include <QRect>

class QLabel;
class QWidget;

namespace twips {

int px(double twips);
QRect rectTwips(double left, double top, double width, double height);
// A word-wrapped plain-text label holding its catalogue token until the texts are applied.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio);

} // namespace twips
