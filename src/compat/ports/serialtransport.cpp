/*
 * Makes serial ports with the installed maker, or the QSerialPort one while none is set.
 */
#include "compat/ports/serialtransport.h"

#include "compat/ports/qtserialtransport.h"

#include <algorithm>

namespace ports {

namespace {
SerialTransport::Factory& factory() {
    static SerialTransport::Factory f;
    return f;
}
} // namespace

std::unique_ptr<SerialTransport> SerialTransport::create() {
    if (factory()) return factory()();
    return std::make_unique<QtSerialTransport>();
}

// Goes through read() and copies; the caller's buffer must have room for maxBytes, since nothing
// here checks it.
qint64 SerialTransport::readInto(char* data, qint64 maxBytes) {
    const QByteArray bytes = read(maxBytes);
    std::copy(bytes.cbegin(), bytes.cend(), data);
    return bytes.size();
}

void SerialTransport::setFactory(Factory f) { factory() = std::move(f); }

} // namespace ports
