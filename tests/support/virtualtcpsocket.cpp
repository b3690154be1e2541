/*
 * Plays the server's end of a connection with clock events in place of a network. A timed accept
 * or refusal, the delivery of written bytes and the notice of arriving ones are queued through
 * later(). close() raises m_attempt and the destructor ends m_alive, so an event still queued for
 * an earlier connection or a destroyed socket finds its check failing and does nothing.
 */
#include "support/virtualtcpsocket.h"

#include "peer/simulatedpeer.h"

VirtualTcpSocket::VirtualTcpSocket(trebuc::Clock* clock) : m_clock(clock) {}

VirtualTcpSocket::~VirtualTcpSocket() { detach(); }

void VirtualTcpSocket::attach(SimulatedPeer* peer) {
    detach();
    m_peer = peer;
    std::weak_ptr<int> alive = m_alive;
    peer->setOutput([this, alive](const QByteArray& bytes) {
        if (!alive.expired()) inject(bytes);
    });
}

void VirtualTcpSocket::detach() {
    if (m_peer) m_peer->setOutput({});
    m_peer = nullptr;
}

void VirtualTcpSocket::later(qint64 ms, std::function<void()> fn) {
    std::weak_ptr<int> alive = m_alive;
    const quint64 attempt = m_attempt;
    m_clock->singleShot(ms, nullptr, [this, alive, attempt, fn = std::move(fn)] {
        if (!alive.expired() && attempt == m_attempt) fn();
    });
}

bool VirtualTcpSocket::connectTo(const QString& host, quint16 port) {
    close();
    ++m_connects;
    m_lastHost = host;
    m_lastPort = port;
    if (m_connect == Connect::FailAtOnce || host.isEmpty() || port == 0) return false;
    m_state = State::Connecting;
    switch (m_connect) {
    case Connect::Accept: later(m_connectMs, [this] { accept(); }); break;
    case Connect::Refuse:
        later(m_connectMs, [this] {
            m_state = State::Closed;
            // Cancels whatever else is queued for this attempt, as close() would, before the
            // listener hears of the refusal and perhaps connects again.
            ++m_attempt;
            if (listener()) listener()->tcpLost();
        });
        break;
    default: break;
    }
    return true;
}

void VirtualTcpSocket::accept() {
    if (m_state != State::Connecting) return;
    m_state = State::Connected;
    if (listener()) listener()->tcpConnected();
}

void VirtualTcpSocket::drop() {
    if (m_state == State::Closed) return;
    close();
    if (listener()) listener()->tcpLost();
}

void VirtualTcpSocket::close() {
    m_state = State::Closed;
    m_input.clear();
    m_dataAnnounced = false;
    ++m_attempt;
}

bool VirtualTcpSocket::write(const QByteArray& bytes) {
    if (m_state != State::Connected) return false;
    m_sent.append(Sent{m_clock->nowMs(), bytes});
    later(0, [this, bytes] {
        if (m_reportsSent && listener()) {
            // The listener may close or destroy the socket inside tcpSendComplete. alive is tested
            // first, because m_state can only be read while the object exists.
            std::weak_ptr<int> alive = m_alive;
            listener()->tcpSendComplete();
            if (alive.expired() || m_state != State::Connected) return;
        }
        if (m_peer) m_peer->input(bytes);
    });
    return true;
}

void VirtualTcpSocket::inject(const QByteArray& bytes) {
    if (m_state != State::Connected) return;
    m_input += bytes;
    if (m_dataAnnounced) return;
    // One notice covers the bytes that come before it runs: injecting 3 and then 4 bytes gives one
    // tcpDataArrived with 7 to read.
    m_dataAnnounced = true;
    later(0, [this] {
        m_dataAnnounced = false;
        if (!m_input.isEmpty() && listener()) listener()->tcpDataArrived();
    });
}

QByteArray VirtualTcpSocket::readAll() {
    QByteArray out;
    out.swap(m_input);
    return out;
}

QByteArray VirtualTcpSocket::sentBytes() const {
    QByteArray all;
    for (const Sent& s : m_sent) all += s.bytes;
    return all;
}
