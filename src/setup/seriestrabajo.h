#pragma once
// What the work-series dialog does, without its window: the lines it lists and the series
// operations with their failures told to the operator. The list is always redrawn from the
// settings afterwards, so it matches the series there really are.
#include <QStringList>
#include <cstdint>

namespace SeriesTrabajo {

// The last series that can be made: "Z".
constexpr int16_t kUltimaSerie = 25;

// "SERIE A" to "SERIE" + the letter of UltimoBloque; the line index is the series number.
QStringList Lineas();

// Makes the next series the active one. Past "Z" it is refused with a message; an engine
// error is shown. False when no series was made.
bool Anadir();
// Deletes the highest series (never series 0); its weighings are asked about first. An engine
// error is shown. False when nothing was deleted.
bool Eliminar();
// Makes series linea the active one; an engine error is shown.
void Activar(int linea);

} // namespace SeriesTrabajo
