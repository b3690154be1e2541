#pragma once
// Numbers in the operating screen's text fields, in the program's number format (its decimal
// and thousands separators, trebuc::Vb::separadorDecimal and separadorMiles).
#include <QString>

// The number written in texto: blanks around, an optional sign, digits with thousands
// separators between groups of three, and at most one decimal separator; what FormatoPeso
// shows reads back. 0 when the text is anything else (empty included).
double ValorNumerico(const QString& texto);
// True when texto is such a number.
bool TextoNumerico(const QString& texto);

// A weight as a plain number: no thousands separators, the program's decimal separator, as
// few decimals as give back the same single-precision value (1234.5 -> "1234,5" with a
// decimal comma).
QString TextoPeso(float peso);
