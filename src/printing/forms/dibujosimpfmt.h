#pragma once
// The pictures of the ticket-format manager's buttons, drawn by the program: a new sheet, a sheet
// being written on, a sheet struck out, a notepad and a door to leave by.
#include <QPixmap>

namespace DibujosImpfmt {

enum class Dibujo { Nueva, Editar, Borrar, Bloc, Salir };

inline constexpr int kLado = 32;

// The picture, kLado pixels square, on a transparent ground.
QPixmap Pintar(Dibujo d);

} // namespace DibujosImpfmt
