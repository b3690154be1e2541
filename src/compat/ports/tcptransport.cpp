/*
 * Makes TCP transports with the installed maker, or the QTcpSocket one while the stored maker is
 * empty.
 */
#include "compat/ports/tcptransport.h"

#include "compat/ports/qttcptransport.h"

namespace ports {

namespace {
TcpTransport::Factory& factory() {
    static TcpTransport::Factory f;
    return f;
}
} // namespace

std::unique_ptr<TcpTransport> TcpTransport::create() {
    if (factory()) return factory()();
    return std::make_unique<QtTcpTransport>();
}

void TcpTransport::setFactory(Factory f) { factory() = std::move(f); }

} // namespace ports
