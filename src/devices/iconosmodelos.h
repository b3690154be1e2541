#pragma once
// The pictures of the model catalogue, drawn by the program: model icons 101 to 126 (110 is the
// icon of an unknown model) and maker logos 201 to 216, each 32 x 32 pixels.
#include <QPixmap>

namespace IconosModelos {

inline constexpr int kLado = 32;

// True for the numbers above.
bool Existe(int recurso);
// The picture of resource recurso; null for any other number or without a GUI application.
QPixmap Icono(int recurso);

} // namespace IconosModelos
