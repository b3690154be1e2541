#include "compat/ports/serialtransport.h"

#include "compat/ports/qtserialtransport.h"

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

void SerialTransport::setFactory(Factory f) { factory() = std::move(f); }

} // namespace ports
