#pragma once
// A serial port on virtual time for line tests: what the line writes leaves at a chosen pace
// and goes to an attached SimulatedPeer; what the peer sends arrives in the input buffer.
// Opening can be made to fail, the output to stall and the send report to stay away.
#include "compat/ports/serialtransport.h"
#include "compat/trebuc/clock.h"

#include <QList>
#include <memory>

class SimulatedPeer;

class VirtualSerialPort : public ports::SerialTransport {
public:
    // What the input buffer holds at most; beyond it arriving bytes are lost, as on a real port.
    static constexpr qsizetype kInputBufferSize = 65536;

    struct Sent {
        qint64 atMs;
        QByteArray bytes;
    };

    explicit VirtualSerialPort(trebuc::Clock* clock);
    ~VirtualSerialPort() override;

    // The peer gets what leaves the port and sends into it. It must outlive the port or be detached.
    void attach(SimulatedPeer* peer);
    void detach();

    void setAvailable(bool available) { m_available = available; } // false: opening fails
    // A real device that does not take this setting (for example "paridad E"): opening fails
    // and says so; empty: every setting is taken.
    void setRefusedSetting(const QString& setting) { m_refused = setting; }
    void setMsPerByte(int ms) { m_msPerByte = ms; }                // time each byte takes to leave
    void setStalled(bool stalled);                                 // nothing leaves the output buffer
    void setReportsSent(bool reports) { m_reportsSent = reports; } // the output-empty event
    void setOutputBufferSize(qint64 size) { m_outputSize = size; }
    // The device goes away: the port closes and reports it.
    void lose();
    // Bytes arriving from the line.
    void inject(const QByteArray& bytes);

    int opens() const { return m_opens; }
    int lastPort() const { return m_lastPort; }
    ports::SerialSettings lastSettings() const { return m_lastSettings; }
    // Bytes as they left the port, with the time of each.
    const QList<Sent>& sent() const { return m_sent; }
    QByteArray sentBytes() const;

    bool open(int port, const ports::SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override { return m_output.size(); }
    qint64 outputBufferSize() const override { return m_outputSize; }
    void clearOutput() override { m_output.clear(); }
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxBytes) override;
    void clearInput() override { m_input.clear(); }

private:
    void later(qint64 ms, std::function<void()> fn);
    void drain();
    void announceData();

    trebuc::Clock* m_clock;
    SimulatedPeer* m_peer = nullptr;
    bool m_available = true;
    QString m_refused;
    bool m_open = false;
    bool m_stalled = false;
    bool m_reportsSent = true;
    bool m_draining = false;
    bool m_dataAnnounced = false;
    int m_msPerByte = 0;
    qint64 m_outputSize = 1024;
    int m_opens = 0;
    int m_lastPort = 0;
    ports::SerialSettings m_lastSettings;
    QByteArray m_output;
    QByteArray m_input;
    QList<Sent> m_sent;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
