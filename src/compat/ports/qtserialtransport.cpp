/*
 * Drives a QSerialPort for a serial line. open() turns a port number into a device through
 * PortMap, applies the settings one at a time to the open device and then raises the modem lines.
 * Three signals of the port are passed on to the listener, which is checked each time because
 * there may be none. Output goes straight to the device while nothing is queued and otherwise
 * through the port's own buffer, so bytes keep their order.
 */
#include "compat/ports/qtserialtransport.h"

#include "compat/ports/portmap.h"

#include <QSerialPort>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ports {

namespace {
// None leaves the switch and shares the last return with a value outside the enum.
QSerialPort::Parity toQt(SerialSettings::Parity p) {
    switch (p) {
    case SerialSettings::Parity::Even: return QSerialPort::EvenParity;
    case SerialSettings::Parity::Odd: return QSerialPort::OddParity;
    case SerialSettings::Parity::Mark: return QSerialPort::MarkParity;
    case SerialSettings::Parity::Space: return QSerialPort::SpaceParity;
    case SerialSettings::Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(SerialSettings::StopBits s) {
    switch (s) {
    case SerialSettings::StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case SerialSettings::StopBits::Two: return QSerialPort::TwoStop;
    case SerialSettings::StopBits::One: break;
    }
    return QSerialPort::OneStop;
}
} // namespace

QtSerialTransport::QtSerialTransport() : m_port(new QSerialPort()) {
    m_port->setReadBufferSize(kReadBufferSize);
    QObject::connect(m_port, &QSerialPort::readyRead, m_port, [this] {
        if (listener()) listener()->serialDataArrived();
    });
    QObject::connect(m_port, &QSerialPort::bytesWritten, m_port, [this](qint64) {
        // The signal comes for each chunk that leaves, so only an empty queue is reported: 300
        // queued bytes leaving as 200 and 100 give one call, after the 100.
        if (m_port->bytesToWrite() == 0 && listener()) listener()->serialOutputEmpty();
    });
    QObject::connect(m_port, &QSerialPort::errorOccurred, m_port, [this](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::ResourceError || !m_port->isOpen()) return;
        // Closed before the listener hears of it, so that it finds isOpen() false and can call
        // open() again from inside the event.
        m_port->close();
        if (listener()) listener()->serialPortLost();
    });
}

QtSerialTransport::~QtSerialTransport() {
    // The port may be in the middle of emitting one of its signals: let the event loop free it.
    QObject::disconnect(m_port, nullptr, nullptr, nullptr);
    // The signals are disconnected by now, so closing cannot call back into an object being
    // destroyed.
    if (m_port->isOpen()) m_port->close();
    m_port->deleteLater();
}

bool QtSerialTransport::open(int port, const SerialSettings& settings) {
    // Our own close(), not the port's, so that RTS and DTR drop before the port is opened again.
    if (m_port->isOpen()) close();
    // Emptied before anything can fail: a failed open must not show the refusals of the one
    // before.
    setSettingsNotTaken(QString());
    const QString device = PortMap::serialDevice(port);
    if (device.isEmpty()) return false;
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_port->clearError();
        return false;
    }
    QStringList refused;
    // A refusal does not stop the sequence, so the message can list every setting refused. The
    // error is cleared each time so that none is left over for the next step.
    auto take = [&](bool taken, const QString& setting) {
        if (!taken) refused << setting;
        m_port->clearError();
    };
    take(m_port->setBaudRate(settings.baudRate), QStringLiteral("%1 baudios").arg(settings.baudRate));
    // Takes the letter from the settings text: "9600,E,8,1" gives "paridad E".
    take(m_port->setParity(toQt(settings.parity)), QStringLiteral("paridad ") + settings.toString().section(',', 1, 1));
    take(m_port->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)),
         QStringLiteral("%1 bits de datos").arg(settings.dataBits));
    take(m_port->setStopBits(toQt(settings.stopBits)),
         settings.toString().section(',', 3, 3) + QStringLiteral(" bits de parada"));
    take(m_port->setFlowControl(QSerialPort::NoFlowControl), QStringLiteral("sin control de flujo"));
    if (!refused.isEmpty()) {
        // Needs the descriptor, so it has to be asked while the port is still open.
        const bool pty = isPseudoTerminal(m_port->handle());
        setSettingsNotTaken(device + (pty ? QStringLiteral(" (pseudoterminal)") : QString()) +
                            QStringLiteral(" no toma: ") + refused.join(QStringLiteral(", ")));
        if (!pty) {
            m_port->close();
            m_port->clearError();
            return false;
        }
    }
    // Modem lines where the device has them; a pseudo-terminal refuses both, which is fine.
    m_port->setRequestToSend(true);
    m_port->setDataTerminalReady(true);
    // Wipes the error a pseudo-terminal leaves when it refuses the modem lines, so a successful
    // open ends without one.
    m_port->clearError();
    return true;
}

// A bad descriptor, a failed fstat or anything but a character device counts as a real line, and
// there a refused setting makes open() fail.
bool QtSerialTransport::isPseudoTerminal(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    // Linux: the slave sides of Unix98 pseudo-terminals (/dev/pts/N) and of the old BSD ones.
    const unsigned m = major(st.st_rdev);
    // /dev/pts/0 has major 136 and matches; /dev/ttyS0 has major 4 and does not.
    return (m >= 136 && m <= 143) || m == 3;
}

void QtSerialTransport::close() {
    if (!m_port->isOpen()) return;
    m_port->setRequestToSend(false);
    m_port->setDataTerminalReady(false);
    m_port->close();
    m_port->clearError();
}

bool QtSerialTransport::isOpen() const { return m_port->isOpen(); }

bool QtSerialTransport::write(const QByteArray& bytes) {
    if (!m_port->isOpen()) return false;
    // Bytes already queued must leave first; a direct write would overtake them. Empty input also
    // ends here, without an output-empty report.
    if (bytes.isEmpty() || m_port->bytesToWrite() > 0) return m_port->write(bytes) == bytes.size();
    // Nothing queued: the bytes go straight to the device, and the port's write notifier is
    // only switched on for what the device cannot take at once (a full buffer).
    qint64 escritos;
    // A signal that interrupts the call before any byte is taken gives EINTR, and the same write
    // is simply repeated.
    do {
        escritos = ::write(m_port->handle(), bytes.constData(), static_cast<size_t>(bytes.size()));
    } while (escritos < 0 && errno == EINTR);
    if (escritos == bytes.size()) {
        // These bytes bypassed the port, which emits no bytesWritten for them, so the report is
        // made by hand. The listener is called before write() returns.
        if (listener()) listener()->serialOutputEmpty();
        return true;
    }
    // A refusal other than a full buffer is left to the port, which reports it as its own.
    const QByteArray resto = escritos > 0 ? bytes.mid(escritos) : bytes;
    // Of 100 bytes with 60 taken, the last 40 are queued; with -1, all 100 are. The output-empty
    // report then comes from bytesWritten. True means accepted, not yet sent.
    return m_port->write(resto) == resto.size();
}

qint64 QtSerialTransport::bytesToWrite() const { return m_port->isOpen() ? m_port->bytesToWrite() : 0; }

void QtSerialTransport::clearOutput() {
    if (m_port->isOpen()) m_port->clear(QSerialPort::Output);
}

qint64 QtSerialTransport::bytesAvailable() const { return m_port->isOpen() ? m_port->bytesAvailable() : 0; }

QByteArray QtSerialTransport::read(qint64 maxBytes) {
    if (!m_port->isOpen() || maxBytes <= 0) return QByteArray();
    return m_port->read(maxBytes);
}

qint64 QtSerialTransport::readInto(char* data, qint64 maxBytes) {
    if (!m_port->isOpen() || maxBytes <= 0) return 0;
    // The port gives -1 on an error; callers get 0, the same as for no data.
    return std::max<qint64>(m_port->read(data, maxBytes), 0);
}

void QtSerialTransport::clearInput() {
    if (!m_port->isOpen()) return;
    m_port->clear(QSerialPort::Input);
}

} // namespace ports
