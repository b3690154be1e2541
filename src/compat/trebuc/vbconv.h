#pragma once
// VB's number conversions, with its rounding rules.
#include <QString>
#include <cstdint>

namespace trebuc::Vb {

// Val: the leading number of a text; blanks, tabs and line feeds are skipped anywhere
// (" 1 2.5x" -> 12.5); "&H1F" and "&O17" read as hex and octal; no number -> 0.
double Val(const QString& text);

// Str: a number as text with a leading blank for zero and positive values (2 -> " 2",
// -1 -> "-1", 0.5 -> " .5"). significant: 15 for Double, 7 for Single.
QString Str(double value, int significant = 15);

// Halves to the even neighbour (CInt, CLng, the INI number rule): 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double roundHalfEven(double value);
// Halves away from zero (Format's display rounding) at the given decimals: 2.5 -> 3, -2.5 -> -3.
double roundHalfAway(double value, int decimals = 0);

// CInt / CLng: round halves to even; out of range raises VbError 6.
int16_t CInt(double value);
int32_t CLng(double value);

// A text read as a number the way CDbl reads it: blanks around, a sign, digits and one
// decimal separator ("." or ","; with both present the last one is the decimal one and
// the other groups thousands). ok is false when the text holds anything else.
double textoANumero(const QString& text, bool* ok);

} // namespace trebuc::Vb
