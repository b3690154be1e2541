#pragma once
// VB's Format for the number and date patterns the program uses.
#include "compat/trebuc/variant.h"

#include <QString>

namespace trebuc::Vb {

// The decimal and thousands separators that number patterns print ("." and "," in a
// pattern are placeholders for them). Set from the general settings.
void setSeparadores(QChar decimal, QChar miles);
QChar separadorDecimal();
QChar separadorMiles();

// Number patterns: "0" and "#" digit placeholders, "." decimal point, "," thousands
// grouping, "%", literal text (quoted, after "\" or any other character), up to four
// sections "positive;negative;zero;null". Halves round away from zero.
// Text patterns: "@" a character or a blank, "&" a character or nothing, filled from the
// right ("!": from the left), "<" and ">" lower or upper case, two sections "text;empty text".
// Date patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss, AM/PM, "/" and ":".
// Null gives "" (or the fourth section); Empty formats as 0 for a number pattern.
// An empty pattern gives the value's plain text.
QString Format(const Variant& value, const QString& pattern = QString());

} // namespace trebuc::Vb
