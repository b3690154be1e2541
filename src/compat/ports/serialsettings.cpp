/*
 * Converts serial settings from text to fields and back. parse() gives up at the first bad part,
 * so a caller gets complete settings or nothing, and toString() writes one normal form: " 9600,
 * n,8,1" comes back as "9600,N,8,1".
 */
#include "compat/ports/serialsettings.h"

#include <QStringList>

namespace ports {

namespace {
constexpr qint32 kMinBaud = 50;
constexpr qint32 kMaxBaud = 4000000;
} // namespace

std::optional<SerialSettings> SerialSettings::parse(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Empty parts are counted too: "9600,,8,1" passes here and fails at the parity.
    if (parts.size() != 4) return std::nullopt;
    SerialSettings s;

    bool ok = false;
    const QString baud = parts[0].trimmed();
    // Read as 64 bits, so that a number too large for qint32 meets the range check before the cast
    // below.
    const qlonglong b = baud.toLongLong(&ok);
    if (!ok || b < kMinBaud || b > kMaxBaud) return std::nullopt;
    s.baudRate = static_cast<qint32>(b);

    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N")) s.parity = Parity::None;
    else if (parity == QLatin1String("E")) s.parity = Parity::Even;
    else if (parity == QLatin1String("O")) s.parity = Parity::Odd;
    else if (parity == QLatin1String("M")) s.parity = Parity::Mark;
    else if (parity == QLatin1String("S")) s.parity = Parity::Space;
    else return std::nullopt;

    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return std::nullopt;
    s.dataBits = bits;

    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1")) s.stopBits = StopBits::One;
    else if (stop == QLatin1String("1.5")) s.stopBits = StopBits::OneAndHalf;
    else if (stop == QLatin1String("2")) s.stopBits = StopBits::Two;
    else return std::nullopt;
    return s;
}

QString SerialSettings::toString() const {
    // Indexed by the enum's value, so the order must follow Parity: Odd is 2 and gives 'O'.
    static const char parities[] = {'N', 'E', 'O', 'M', 'S'};
    const char* stop = stopBits == StopBits::One ? "1" : stopBits == StopBits::Two ? "2" : "1.5";
    return QStringLiteral("%1,%2,%3,%4")
        .arg(baudRate)
        .arg(QLatin1Char(parities[static_cast<int>(parity)]))
        .arg(dataBits)
        .arg(QLatin1String(stop));
}

} // namespace ports
