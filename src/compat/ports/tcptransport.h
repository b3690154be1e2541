#pragma once
// What a line through a serial-port server needs of its TCP connection: connect to a host and
// port, close, write, read, its state, and four events (connected; bytes arrived; everything
// written has left; the connection failed or ended). The program uses the QTcpSocket one;
// tests put a simulated one on virtual time in its place.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace ports {

class TcpTransport {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void tcpConnected() = 0;
        // Bytes are waiting to be read.
        virtual void tcpDataArrived() = 0;
        // Everything written has left.
        virtual void tcpSendComplete() = 0;
        // The connection could not be made, or the one made is gone (an error, or closed by the
        // far end): the transport is closed now.
        virtual void tcpLost() = 0;
    };

    enum class State { Closed, Connecting, Connected };

    virtual ~TcpTransport() = default;
    void setListener(Listener* listener) { m_listener = listener; }

    // Starts connecting; false when the request fails at once. The outcome comes by an event,
    // never from inside this call.
    virtual bool connectTo(const QString& host, quint16 port) = 0;
    // Closes at once; reports nothing.
    virtual void close() = 0;
    virtual State state() const = 0;

    // Queues bytes for sending; false when not connected.
    virtual bool write(const QByteArray& bytes) = 0;
    virtual QByteArray readAll() = 0;

    // New transports come from here: the QTcpSocket one unless a test installs another maker.
    using Factory = std::function<std::unique_ptr<TcpTransport>()>;
    static std::unique_ptr<TcpTransport> create();
    static void setFactory(Factory factory); // an empty one restores the QTcpSocket maker

protected:
    Listener* listener() const { return m_listener; }

private:
    Listener* m_listener = nullptr;
};

} // namespace ports
