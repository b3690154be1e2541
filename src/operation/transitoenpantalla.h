#pragma once
// A transit put on the operating screen for its exit (NucleoOperativa::TransitoAPantalla, in
// transitoenpantalla.cpp), and the two texts of a stored value in a data field.
#include "compat/trebuc/variant.h"

#include <QString>

// "" for Null (and Empty), else the value as text.
QString TextoCampo(const trebuc::Variant& valor);
// A code as a field shows it: "" for Null and 0, else at least six digits with leading zeros.
QString CodigoCampo(const trebuc::Variant& valor);
