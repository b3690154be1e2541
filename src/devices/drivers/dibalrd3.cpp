#include "devices/drivers/dibalrd3.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"
#include "startup/general.h"

#include <algorithm>
#include <cmath>

// Builds the display's frames: the weight is scaled to a whole number and packed two digits to a
// byte. For example, 12.34 with 2 decimals becomes 1234 and gives FF 03 34 12 00.
QString DibalRD3::Trama(float Peso, int16_t decimales) {
    const int d = std::clamp<int>(decimales, 0, 9);
    const double v = trebuc::Vb::roundHalfEven(static_cast<double>(Peso) * std::pow(10.0, d));
    // The 1e18 limit keeps the cast to qint64 in range. A tiny negative weight that rounds to zero
    // passes and shows as 0.
    if (!std::isfinite(v) || v < 0 || v >= 1e18) return Error();
    // the display has six digits: a longer weight shows its last six
    qint64 resto = static_cast<qint64>(v) % 1000000;
    QByteArray t(5, '\0');
    t[0] = char(0xFF);
    t[1] = char(d + 1);
    for (int i = 2; i < 5; ++i) {
        const int par = static_cast<int>(resto % 100);
        resto /= 100;
        t[i] = char(((par / 10) << 4) | (par % 10));
    }
    return trebuc::Cp1252::decode(t);
}

QString DibalRD3::Error() {
    return trebuc::Cp1252::decode(QByteArray("\xFF\x00\x0B\x0B\x0B", 5));
}

QString DibalRD3::TramaPeso(bool, bool, bool, float Peso) const {
    return Trama(Peso, General().DecimalesPeso);
}
