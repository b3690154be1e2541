#pragma once
// The settings text of a serial port: baud rate, parity, data bits and stop bits separated by
// commas ("9600,N,8,1"). Parity is N, E, O, M or S; data bits 5 to 8; stop bits 1, 1.5 or 2.
#include <QString>
#include <optional>

namespace ports {

struct SerialSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    qint32 baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    // Nothing when the text is not a valid settings text.
    static std::optional<SerialSettings> parse(const QString& text);
    QString toString() const;
    bool operator==(const SerialSettings&) const = default;
};

} // namespace ports
