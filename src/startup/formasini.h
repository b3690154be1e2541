#pragma once
// Value forms of the numbered INI sections (lines, devices, platforms, text import): numbers are
// written as plain decimal text and read as the leading number of the value, halves to even.
#include "compat/trebuc/vbconv.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

namespace FormasIni {

// The leading number of the value, rounded (halves to even), clamped to T.
template <typename T> T Numero(const QString& valor) {
    const double r = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(valor));
    if (!(r >= std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (!(r <= std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// The leading number of the value when it lies in lo..hi: device and line numbers are indexes,
// and a hand-edited file must not put one out of range.
inline bool NumeroEnRango(const QString& valor, int lo, int hi, int16_t& out) {
    const double r = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(valor));
    if (!(r >= lo && r <= hi)) return false;
    out = static_cast<int16_t>(r);
    return true;
}

// True when the whole value reads as a number (sign, digits, one decimal separator); "" is not.
inline bool EsNumerico(const QString& valor, double* numero = nullptr) {
    bool ok = false;
    const double d = trebuc::Vb::textoANumero(valor, &ok);
    if (ok && numero) *numero = d;
    return ok;
}

inline QString Texto(qint64 n) { return QString::number(n); }

} // namespace FormasIni
