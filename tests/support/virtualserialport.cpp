/*
 * Plays a serial port in memory, timed by the given clock. write() queues bytes that drain() hands
 * to the attached peer at the set pace; the peer's answers return through inject() into the input
 * buffer, and a separate timer tells the listener. Delayed calls hold a weak reference to m_alive,
 * so they do nothing once the port is destroyed.
 */
#include "support/virtualserialport.h"

#include "peer/simulatedpeer.h"

VirtualSerialPort::VirtualSerialPort(trebuc::Clock* clock) : m_clock(clock) {}

VirtualSerialPort::~VirtualSerialPort() { detach(); }

void VirtualSerialPort::attach(SimulatedPeer* peer) {
    detach();
    m_peer = peer;
    std::weak_ptr<int> alive = m_alive;
    peer->setOutput([this, alive](const QByteArray& bytes) {
        if (!alive.expired()) inject(bytes);
    });
}

void VirtualSerialPort::detach() {
    if (m_peer) m_peer->setOutput({});
    m_peer = nullptr;
}

void VirtualSerialPort::later(qint64 ms, std::function<void()> fn) {
    std::weak_ptr<int> alive = m_alive;
    m_clock->singleShot(ms, nullptr, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

bool VirtualSerialPort::open(int port, const ports::SerialSettings& settings) {
    ++m_opens;
    m_lastPort = port;
    m_lastSettings = settings;
    m_open = m_available && m_refused.isEmpty();
    setSettingsNotTaken(m_available && !m_refused.isEmpty()
                            ? QStringLiteral("/dev/virtual%1 no toma: %2").arg(port).arg(m_refused)
                            : QString());
    return m_open;
}

void VirtualSerialPort::close() {
    m_open = false;
    m_output.clear();
    m_input.clear();
}

void VirtualSerialPort::setStalled(bool stalled) {
    m_stalled = stalled;
    // m_draining means that a timer is already pending; a second one would send bytes too fast.
    if (!stalled && !m_output.isEmpty() && !m_draining) {
        m_draining = true;
        later(m_msPerByte, [this] { drain(); });
    }
}

void VirtualSerialPort::lose() {
    if (!m_open) return;
    // Closing first means the listener finds the port shut and may open it again from its
    // callback.
    close();
    if (listener()) listener()->serialPortLost();
}

bool VirtualSerialPort::write(const QByteArray& bytes) {
    if (!m_open) return false;
    m_output += bytes;
    if (!m_stalled && !m_draining) {
        m_draining = true;
        // At 2 ms per byte, three bytes written at time 0 leave at 2, 4 and 6 ms.
        later(m_msPerByte, [this] { drain(); });
    }
    return true;
}

// One byte leaves (all of them when bytes take no time), and the next is timed.
void VirtualSerialPort::drain() {
    m_draining = false;
    if (m_stalled || m_output.isEmpty()) return;
    const qsizetype n = m_msPerByte > 0 ? 1 : m_output.size();
    const QByteArray out = m_output.left(n);
    m_output.remove(0, n);
    m_sent.append(Sent{m_clock->nowMs(), out});
    if (!m_output.isEmpty()) {
        m_draining = true;
        later(m_msPerByte, [this] { drain(); });
    } else if (m_reportsSent && listener()) {
        // The port reports before the device can have answered the last byte.
        std::weak_ptr<int> alive = m_alive;
        listener()->serialOutputEmpty();
        // The listener may have destroyed this port during the call, and then no member may be
        // touched.
        if (alive.expired()) return;
    }
    if (m_peer) m_peer->input(out);
}

void VirtualSerialPort::inject(const QByteArray& bytes) {
    if (!m_open) return;
    // Bytes that do not fit are dropped: with 10 places left, 12 arriving bytes lose the last 2.
    m_input += bytes.left(std::max<qsizetype>(0, kInputBufferSize - m_input.size()));
    announceData();
}

void VirtualSerialPort::announceData() {
    if (m_dataAnnounced) return;
    // Bytes arriving before the timer fires share one announcement. The flag is cleared before the
    // listener is called, so data injected during that call is announced again.
    m_dataAnnounced = true;
    later(0, [this] {
        m_dataAnnounced = false;
        if (m_open && !m_input.isEmpty() && listener()) listener()->serialDataArrived();
    });
}

QByteArray VirtualSerialPort::read(qint64 maxBytes) {
    if (maxBytes <= 0) return QByteArray();
    const QByteArray out = m_input.left(maxBytes);
    m_input.remove(0, out.size());
    return out;
}

QByteArray VirtualSerialPort::sentBytes() const {
    QByteArray all;
    for (const Sent& s : m_sent) all += s.bytes;
    return all;
}
