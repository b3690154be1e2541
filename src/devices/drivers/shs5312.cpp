/*
 * Turns a weight and its state into the display's frame by filling the marks #L, #V and #P of a
 * template. TramaPeso passes the current decimals and minimum weight to Trama, which builds the
 * digits and the two flag bytes; what cannot be shown goes to Error, which fills the same template
 * with dashes. The filler works on its own copy, so the stored template keeps its marks for the
 * next frame.
 */
#include "devices/drivers/shs5312.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "startup/general.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kAnchoPeso = 6;

QString byte(int b) { return QString(trebuc::Cp1252::toUnicode(static_cast<unsigned char>(b))); }

QString rellenar(QString plantilla, const QString& l, const QString& v, const QString& p) {
    Utilidades::Reemplaza(QStringLiteral("#L"), l, plantilla);
    Utilidades::Reemplaza(QStringLiteral("#V"), v, plantilla);
    Utilidades::Reemplaza(QStringLiteral("#P"), p, plantilla);
    return plantilla;
}
} // namespace

QString Shs5312::Plantilla() {
    return byte(0x01) + byte(0x03) + QStringLiteral("V") + byte(0x00) + byte(0x03) + byte(0x09) + byte(0x02) +
           QStringLiteral("#L") + byte(0x00) + QStringLiteral("#V#P") + byte(0x03) + byte(0x0D);
}

QString Shs5312::Trama(const QString& plantilla, bool Esta, bool Nega, bool Zero, float Peso, int16_t decimales,
                       float pesoMinimo) {
    // the decimals share their byte with the minus and zero marks
    const int d = std::clamp<int>(decimales, 0, 3);
    QString p;
    if (Peso == 0.0f) {
        p = QString(d + 1, QLatin1Char('0'));
    } else {
        // The digits go without a point: 12.34 with two decimals gives 1234, and the 2 travels in
        // the V byte. A negative weight keeps its minus among the six characters, so -12345 fits
        // and -123456 does not.
        const double v = trebuc::Vb::roundHalfEven(static_cast<double>(Peso) * std::pow(10.0, d));
        // Checked before the cast, because converting NaN or a value beyond qint64 is undefined.
        if (!std::isfinite(v) || std::fabs(v) >= 1e7) return Error(plantilla);
        p = QString::number(static_cast<qint64>(v));
    }
    if (p.size() > kAnchoPeso) return Error(plantilla);
    const int l = (Peso <= pesoMinimo ? 0x80 : 0) + (Esta ? 0x10 : 0);
    const int v = d + (Peso < 0 || Nega ? 0x80 : 0) + (Zero ? 0x04 : 0);
    return rellenar(plantilla, byte(l), byte(v), Utilidades::AjustaDerecha(p, kAnchoPeso));
}

QString Shs5312::Error(const QString& plantilla) {
    return rellenar(plantilla, byte(0x00), byte(0x00), QStringLiteral("------"));
}

QString Shs5312::TramaPeso(bool Esta, bool Nega, bool Zero, float Peso) const {
    return Trama(m_plantilla, Esta, Nega, Zero, Peso, General().DecimalesPeso, General().PesoMinimo);
}
