#include "compat/ports/qttcptransport.h"

#include <QTcpSocket>

namespace ports {

QtTcpTransport::QtTcpTransport() : m_socket(new QTcpSocket()) {
    m_socket->setReadBufferSize(kReadBufferSize);
    QObject::connect(m_socket, &QTcpSocket::connected, m_socket, [this] {
        // Questions are short and each waits for its reply: no coalescing of small writes.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!m_connecting) {
            if (listener()) listener()->tcpConnected();
            return;
        }
        // Connected inside connectToHost: reported from the event loop, as the contract says.
        std::weak_ptr<int> alive = m_alive;
        QMetaObject::invokeMethod(
            m_socket,
            [this, alive] {
                if (!alive.expired() && state() == State::Connected && listener()) listener()->tcpConnected();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] {
        if (listener()) listener()->tcpDataArrived();
    });
    QObject::connect(m_socket, &QTcpSocket::bytesWritten, m_socket, [this](qint64) {
        if (m_socket->bytesToWrite() == 0 && listener()) listener()->tcpSendComplete();
    });
    // A connection that could not be made ends with an error; one that was made ends with its
    // disconnection (after the error that broke it, if any), which is reported once.
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, m_socket, [this](QAbstractSocket::SocketError) {
        const auto s = m_socket->state();
        if (s != QAbstractSocket::ConnectedState && s != QAbstractSocket::ClosingState) lost();
    });
    QObject::connect(m_socket, &QTcpSocket::disconnected, m_socket, [this] { lost(); });
}

QtTcpTransport::~QtTcpTransport() {
    // The socket may be in the middle of emitting one of its signals: let the event loop free it.
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->abort();
    m_socket->deleteLater();
}

void QtTcpTransport::lost() {
    if (m_reported) return;
    m_reported = true;
    if (listener()) listener()->tcpLost();
}

bool QtTcpTransport::connectTo(const QString& host, quint16 port) {
    close();
    if (host.trimmed().isEmpty() || port == 0) return false;
    // A refusal found inside connectToHost (a closed local port) is the failure returned here,
    // not an event: m_reported stays set while it runs.
    m_connecting = true;
    m_socket->connectToHost(host.trimmed(), port);
    m_connecting = false;
    if (m_socket->state() == QAbstractSocket::UnconnectedState) return false;
    m_reported = false;
    return true;
}

void QtTcpTransport::close() {
    m_reported = true; // what the closing itself emits is no news
    m_socket->abort();
}

TcpTransport::State QtTcpTransport::state() const {
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState: return State::Connected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState: return State::Connecting;
    default: return State::Closed;
    }
}

bool QtTcpTransport::write(const QByteArray& bytes) {
    if (m_socket->state() != QAbstractSocket::ConnectedState) return false;
    return m_socket->write(bytes) == bytes.size();
}

QByteArray QtTcpTransport::readAll() { return m_socket->readAll(); }

} // namespace ports
