#pragma once
// Pieces the bottom strips of the transit and memorised-vehicle lists share.
#include <QRect>
#include <QStyle>

class QFrame;
class QLabel;
class QWidget;
class ShapeControl;

namespace PiezasLista {

constexpr int kFlecha = 40; // side of a round arrow button

// The primary screen's geometry (1024 x 768 when there is none).
QRect Pantalla();
// A round arrow: its frame, the shape that is its face and the picture over it, named
// "fr"/"sh"/"im" + nombre.
void Flecha(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, QFrame*& fr, ShapeControl*& sh,
            QLabel*& im);

} // namespace PiezasLista
