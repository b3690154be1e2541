#pragma once
// A TCP connection on virtual time for line tests: connecting succeeds, is refused or hangs as
// the test chooses; what the line writes goes to an attached SimulatedPeer (the serial-port
// server and its device), and what the peer sends arrives as one read per clock step.
#include "compat/ports/tcptransport.h"
#include "compat/trebuc/clock.h"

#include <QList>
#include <memory>

class SimulatedPeer;

class VirtualTcpSocket : public ports::TcpTransport {
public:
    enum class Connect { Accept, Refuse, Hang, FailAtOnce };

    struct Sent {
        qint64 atMs;
        QByteArray bytes;
    };

    explicit VirtualTcpSocket(trebuc::Clock* clock);
    ~VirtualTcpSocket() override;

    // The peer gets what the line writes and sends to it. It must outlive the socket or be detached.
    void attach(SimulatedPeer* peer);
    void detach();

    // How the next connection requests end, and after how long.
    void setConnect(Connect how, qint64 afterMs = 0) {
        m_connect = how;
        m_connectMs = afterMs;
    }
    void setReportsSent(bool reports) { m_reportsSent = reports; }
    // A hanging connection request is accepted now.
    void accept();
    // The server closes the connection.
    void drop();
    // Bytes from the server, read by the line in one piece.
    void inject(const QByteArray& bytes);

    int connects() const { return m_connects; }
    QString lastHost() const { return m_lastHost; }
    quint16 lastPort() const { return m_lastPort; }
    const QList<Sent>& sent() const { return m_sent; }
    QByteArray sentBytes() const;

    bool connectTo(const QString& host, quint16 port) override;
    void close() override;
    State state() const override { return m_state; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

private:
    void later(qint64 ms, std::function<void()> fn);

    trebuc::Clock* m_clock;
    SimulatedPeer* m_peer = nullptr;
    Connect m_connect = Connect::Accept;
    qint64 m_connectMs = 0;
    bool m_reportsSent = true;
    bool m_dataAnnounced = false;
    State m_state = State::Closed;
    quint64 m_attempt = 0; // a closed connection's pending events are dropped
    int m_connects = 0;
    QString m_lastHost;
    quint16 m_lastPort = 0;
    QByteArray m_input;
    QList<Sent> m_sent;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
