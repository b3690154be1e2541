/*
 * Joins a simulated peer to the master side of a pseudo-terminal, whose other side a program opens
 * as its serial port. Two notifiers drive it from the event loop: bytes that arrive are handed to
 * the peer, and the peer's output waits in a buffer that is written as the terminal takes it. When
 * the terminal cannot be opened, the reason is kept as text and no notifier is created.
 */
#include "peer/ptypeer.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer(trebuc::Clock* clock, QObject* parent) : QObject(parent), m_peer(clock, this) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        // The text is taken before close(), which may change errno.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
        return;
    }
    m_path = QString::fromLocal8Bit(::ptsname(m_master));
    // Raw from the start, so nothing is echoed or translated before the program opens its side.
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slave >= 0) {
        termios t{};
        if (::tcgetattr(m_slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slave, TCSANOW, &t);
        }
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // A terminal with room counts as writable all the time, so this notifier is on only while
    // flush() leaves bytes waiting.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flush(); });
    m_peer.setOutput([this](const QByteArray& bytes) { write(bytes); });
}

PtyPeer::~PtyPeer() {
    m_peer.stop();
    // The output function captures this, so it is removed before the members it uses go away.
    m_peer.setOutput({});
    delete m_readNotifier;
    delete m_writeNotifier;
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

void PtyPeer::readMaster() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            m_peer.input(QByteArray(buffer, static_cast<qsizetype>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return; // EAGAIN: all read
    }
}

void PtyPeer::write(const QByteArray& bytes) {
    if (m_master < 0) return;
    // Only the start of a reply that does not fit is kept: with room for 10 bytes, one of 25 loses
    // its last 15.
    const qsizetype room = kMaxPending - m_pending.size();
    m_pending += bytes.left(std::max<qsizetype>(0, room));
    flush();
}

void PtyPeer::flush() {
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_master, m_pending.constData(), static_cast<size_t>(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break; // the terminal is full: the rest goes when it has room
    }
    if (m_writeNotifier) m_writeNotifier->setEnabled(!m_pending.isEmpty());
}
