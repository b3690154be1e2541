#pragma once
// A TCP connection through QTcpSocket.
#include "compat/ports/tcptransport.h"

class QTcpSocket;

namespace ports {

class QtTcpTransport : public TcpTransport {
public:
    // What the socket keeps unread at most; beyond it the far end waits in the system's buffer.
    static constexpr qint64 kReadBufferSize = 65536;

    QtTcpTransport();
    ~QtTcpTransport() override;

    bool connectTo(const QString& host, quint16 port) override;
    void close() override;
    State state() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

private:
    void lost();

    QTcpSocket* m_socket;
    bool m_reported = true;    // the end of this connection was reported already (or no news)
    bool m_connecting = false; // inside connectToHost
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace ports
