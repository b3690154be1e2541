#pragma once
// What a serial line needs of its port: open with settings, write, read, the counts of its
// buffers, and two events (characters arrived; the output buffer has emptied). The program
// uses the QSerialPort one; tests put a simulated one on virtual time in its place.
#include "compat/ports/serialsettings.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace ports {

class SerialTransport {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // Characters are waiting to be read.
        virtual void serialDataArrived() = 0;
        // Everything written has left the output buffer.
        virtual void serialOutputEmpty() = 0;
        // The device went away (unplugged adapter): the port is closed now.
        virtual void serialPortLost() = 0;
    };

    virtual ~SerialTransport() = default;
    void setListener(Listener* listener) { m_listener = listener; }

    // Opens serial port number `port` with the settings; raises RTS and DTR where the device
    // has them (a pseudo-terminal has none: not an error), no flow control. False on failure.
    virtual bool open(int port, const SerialSettings& settings) = 0;
    // After open(): the device's name and the settings it did not take ("/dev/ttyS0 no toma:
    // paridad E"), empty when it took them all. On a real line such a setting makes open()
    // fail; a pseudo-terminal has no physical line, so parity and character size mean nothing
    // there and open() succeeds all the same.
    QString settingsNotTaken() const { return m_notTaken; }
    // Lowers RTS and DTR and closes; never fails.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Queues bytes for sending; false when the port is closed. When they all leave at once the
    // output-empty report comes from inside write() itself.
    virtual bool write(const QByteArray& bytes) = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual qint64 outputBufferSize() const = 0;
    virtual void clearOutput() = 0;

    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;
    // The same into the caller's buffer, for a reader that keeps one: the count read.
    virtual qint64 readInto(char* data, qint64 maxBytes);
    virtual void clearInput() = 0;

    // New ports come from here: the QSerialPort one unless a test installs another maker.
    using Factory = std::function<std::unique_ptr<SerialTransport>()>;
    static std::unique_ptr<SerialTransport> create();
    static void setFactory(Factory factory); // an empty one restores the QSerialPort maker

protected:
    Listener* listener() const { return m_listener; }
    void setSettingsNotTaken(const QString& text) { m_notTaken = text; }

private:
    Listener* m_listener = nullptr;
    QString m_notTaken;
};

} // namespace ports
