#pragma once
// A simulated peer on a pseudo-terminal: the program opens devicePath() as its serial port.
// The peer holds the terminal side open itself, so the pair stays usable while the program
// closes and opens its port.
#include "peer/simulatedpeer.h"

class QSocketNotifier;

class PtyPeer : public QObject {
    Q_OBJECT
public:
    // Bytes waiting for the program to read them, at most; beyond it they are dropped.
    static constexpr qsizetype kMaxPending = 1 << 20;

    explicit PtyPeer(trebuc::Clock* clock = nullptr, QObject* parent = nullptr);
    ~PtyPeer() override;

    bool isOpen() const { return m_master >= 0; }
    QString devicePath() const { return m_path; }
    QString errorString() const { return m_error; }
    SimulatedPeer& peer() { return m_peer; }

private:
    void readMaster();
    void write(const QByteArray& bytes);
    void flush();

    SimulatedPeer m_peer;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;
};
