#pragma once
// A device at the far end of a line, following a PeerScript: it gathers the bytes it receives,
// answers the requests its rules find, and sends its spontaneous frames. The medium (a
// pseudo-terminal, a TCP connection, a simulated port) hands it the bytes with input() and
// takes what it sends through the output function. Time comes from a trebuc::Clock.
#include "compat/trebuc/clock.h"
#include "peer/peerscript.h"

#include <QObject>

class SimulatedPeer : public QObject {
    Q_OBJECT
public:
    // The unanswered input kept at most; older bytes are dropped.
    static constexpr qsizetype kMaxInput = 4096;
    // Entries of the received log kept at most.
    static constexpr qsizetype kMaxLog = 10000;

    struct Chunk {
        qint64 atMs;
        QByteArray bytes;
    };

    explicit SimulatedPeer(trebuc::Clock* clock = nullptr, QObject* parent = nullptr);

    void setScript(const PeerScript& script);
    const PeerScript& script() const { return m_script; }
    void setOutput(std::function<void(const QByteArray&)> output) { m_output = std::move(output); }

    // Starts the spontaneous frames (their times count from now); stop() cancels everything pending.
    void start();
    void stop();

    // Bytes from the line.
    void input(const QByteArray& bytes);
    // Sends bytes after a delay, one every gap ms when gap is not 0.
    void send(const QByteArray& bytes, qint64 delayMs = 0, qint64 gapMs = 0);

    // What arrived, with the clock's time of each arrival.
    const QList<Chunk>& received() const { return m_received; }
    QByteArray receivedBytes() const;
    int answered() const { return m_answered; }
    void clearLog();
    trebuc::Clock* clock() const { return m_clock; }

Q_SIGNALS:
    void bytesReceived(const QByteArray& bytes);
    void bytesSent(const QByteArray& bytes);

private:
    void match();
    void emitBytes(const QByteArray& bytes);
    void scheduleFrame(int index, qint64 delayMs, int remaining);
    // Runs fn after delayMs unless stop() comes first.
    void later(qint64 delayMs, std::function<void()> fn);

    trebuc::Clock* m_clock;
    PeerScript m_script;
    QList<int> m_used; // answers given by each rule
    std::function<void(const QByteArray&)> m_output;
    QByteArray m_input;
    QList<Chunk> m_received;
    quint64 m_generation = 0;
    int m_answered = 0;
};
