#pragma once
// A simulated peer behind a TCP port on 127.0.0.1, as a serial-port server would be. One
// connection at a time: a new one replaces the old.
#include "peer/simulatedpeer.h"

#include <QPointer>

class QTcpServer;
class QTcpSocket;

class TcpPeer : public QObject {
    Q_OBJECT
public:
    // port 0 takes any free port.
    explicit TcpPeer(quint16 port = 0, trebuc::Clock* clock = nullptr, QObject* parent = nullptr);
    ~TcpPeer() override;

    bool isListening() const;
    quint16 port() const;
    bool isConnected() const;
    SimulatedPeer& peer() { return m_peer; }

Q_SIGNALS:
    void connected();
    void disconnected();

private:
    SimulatedPeer m_peer;
    QTcpServer* m_server;
    QPointer<QTcpSocket> m_socket;
};
