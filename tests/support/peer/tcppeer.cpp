/*
 * Puts a simulated peer behind a local TCP port and serves one connection at a time, the newest,
 * passing its bytes to the peer and the peer's bytes back.
 */
#include "peer/tcppeer.h"

#include <QTcpServer>
#include <QTcpSocket>

TcpPeer::TcpPeer(quint16 port, trebuc::Clock* clock, QObject* parent)
    : QObject(parent), m_peer(clock, this), m_server(new QTcpServer(this)) {
    // Port 0 lets the system choose a free one, which port() then tells. A failed listen shows in
    // isListening().
    m_server->listen(QHostAddress::LocalHost, port);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            if (m_socket) m_socket->abort();
            m_socket = s;
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                // Late data from a replaced socket must not reach the peer.
                if (s == m_socket) m_peer.input(s->readAll());
            });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                s->deleteLater();
                if (s == m_socket) Q_EMIT disconnected();
            });
            Q_EMIT connected();
        }
    });
    m_peer.setOutput([this](const QByteArray& bytes) {
        if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) m_socket->write(bytes);
    });
}

TcpPeer::~TcpPeer() {
    // Pending sends are cancelled and the output, which captures this object, is dropped before
    // the members go.
    m_peer.stop();
    m_peer.setOutput({});
}

bool TcpPeer::isListening() const { return m_server->isListening(); }
quint16 TcpPeer::port() const { return m_server->serverPort(); }
bool TcpPeer::isConnected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }
