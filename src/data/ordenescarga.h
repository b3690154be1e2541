#pragma once
// Load orders: rows of VEHICU whose product is dosed (PRODUC.DOSIFICAR above 0). The service's
// operations on them are members of SvrDat; these are the pieces they share.
#include <QString>
#include <cstdint>

// The number of an order code of the form pfx, lon digits, sfx and (conDigito) one more digit;
// prefix and suffix compared without regard to letter case, as the engine compares codes.
// -1 when the code has another form.
qint64 NumeroOrdenCarga(const QString& codigo, const QString& pfx, int16_t lon, const QString& sfx,
                        bool conDigito);

// A text as the beginning of a LIKE pattern that matches it literally: the engine's wildcards
// ("*", "?", "#" and "[") go between brackets; "%" and "_" are no wildcards of its LIKE.
QString EscaparPatron(const QString& texto);
