#pragma once
// A serial port through QSerialPort, on the device that PortMap gives for the port number.
#include "compat/ports/serialtransport.h"

class QSerialPort;

namespace ports {

class QtSerialTransport : public SerialTransport {
public:
    // What the output buffer holds at most: a larger text is refused by the line.
    static constexpr qint64 kOutputBufferSize = 1024;
    // What the port keeps unread at most; beyond it the device waits in the system's buffer.
    static constexpr qint64 kReadBufferSize = 65536;

    QtSerialTransport();
    ~QtSerialTransport() override;

    bool open(int port, const SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override;
    qint64 outputBufferSize() const override { return kOutputBufferSize; }
    void clearOutput() override;
    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxBytes) override;
    qint64 readInto(char* data, qint64 maxBytes) override;
    void clearInput() override;

    // True when the open descriptor is the terminal side of a pseudo-terminal.
    static bool isPseudoTerminal(int fd);

private:
    QSerialPort* m_port;
};

} // namespace ports
