/*
 * Turns the typed count into the entry numbers a transit takes, with Valor reading the text for
 * the other counting functions.
 */
#include "dialogs/cuentaentradas.h"

#include "compat/trebuc/utilidades.h"

#include <algorithm>
#include <cmath>

namespace CuentaEntradas {

double Valor(const QString& cuan) {
    bool ok = false;
    const double v = cuan.trimmed().toDouble(&ok);
    // "inf" and "nan" parse as numbers too; they count as 0, which keeps the cast in Gap defined.
    return ok && std::isfinite(v) ? v : 0;
}

QStringList Numeros(int32_t primero, const QString& cuan) {
    const double n = std::nearbyint(std::min(Valor(cuan), double(kCuentaMayor)) -
                                    1); // the default rounding: halves to even
    QStringList numeros;
    // With primero 999999 and a count of 2 this gives 999999 and 000000.
    for (int i = 0; i <= n; ++i)
        numeros << Utilidades::CerosIzquierda((qint64(primero) + i) % kNumeros, 6);
    return numeros;
}

bool Valida(const QString& cuan) {
    const double v = Valor(cuan);
    return v > 0 && v < kMaximo + 1;
}

int16_t Gap(const QString& cuan) {
    const double v = std::nearbyint(std::clamp(Valor(cuan), 0.0, double(kCuentaMayor)) - 1);
    return static_cast<int16_t>(v);
}

bool SoloDigitos(const QString& texto) {
    // An empty text passes, so the box can be cleared.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace CuentaEntradas
