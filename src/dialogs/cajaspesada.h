#pragma once
// How the weighing editor reads its boxes: shared by the editor and its copy back.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

namespace CajasPesada {

// A whole number read from a box, 0 when it holds none or one too large for 32 bits.
int32_t Entero(const QString& texto);
// A value that holds a number.
bool Fijado(const trebuc::Variant& v);
// The box's text as a code: a number as a 32-bit integer, anything else Empty.
trebuc::Variant CodigoDeTexto(const QString& texto);

} // namespace CajasPesada
