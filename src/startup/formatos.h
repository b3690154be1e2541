#pragma once
// How weights, prices and amounts are shown everywhere: the decimals come from the general
// settings, the separators from the program-wide ones of trebuc::Vb. A value exactly halfway
// between two shown decimals rounds away from zero (2.5 -> 3, -0.125 -> -0.13).
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

// "#,###,##0", followed by "." and that many "0" when decimales is above 0.
QString MascaraDecimales(int16_t decimales);
// The mask for DecimalesPeso.
QString MascaraPeso();
// True for a value read as a number: Empty (as 0), numeric types, Booleans and texts that read
// as a number. Dates, Null and arrays are not.
bool EsNumerico(const trebuc::Variant& valor);
// The value in "#,###,##0" with that many decimals; "0" when it is not a number.
QString FormatoConDecimales(const trebuc::Variant& valor, int16_t decimales);

// A value under the mask for DecimalesPeso, DecimalesPrecio or DecimalesImporte. A number, a
// Boolean or a text that reads as a number is formatted; Empty counts as 0; anything else
// (Null, dates, arrays, other texts) gives "0".
QString FormatoPeso(const trebuc::Variant& valor);
QString FormatoPrecio(const trebuc::Variant& valor);
QString FormatoImporte(const trebuc::Variant& valor);
// As FormatoPrecio, but "" when the value is not numeric or equals 0.
QString FormatoPrecioNoCero(const trebuc::Variant& valor);
