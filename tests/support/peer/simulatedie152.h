#pragma once
// A simulated Microgram IE-152 (and its relatives) for the peer: it answers the weight
// requests of both protocol variants, takes ticket lines for its printer, and hands over and
// erases the weighings kept in its memory, in the device's addressed, numbered and checked
// frames:
//
//   STX  source  destination  sequence  command  data  ETX  check  CR      (fields in 2 hex digits)
//
// It answers whatever address it is asked at (unless given one) with the addresses swapped.
// Frames that fail their check are ignored. Every frame it sends takes the next sequence number.
#include "peer/peerscript.h"

#include <QByteArray>
#include <QList>
#include <memory>

class SimulatedIE152 {
public:
    struct State {
        int address = -1;           // the indicator's own address; -1 answers any
        QByteArray value1 = "00012000";
        QByteArray value2 = "00002000";
        char status = '1';          // bit 0 stable, bit 1 zero, bit 3 negative (over "0")
        QList<QByteArray> stored;   // the weighing lines in memory, oldest first
        qint64 delayMs = 10;        // from a request to the answer
        int sequence = 0;           // of the last frame sent
        // what it was given
        QList<QByteArray> printed;  // the data of every print frame: selector and text
        int erasures = 0;
        int badFrames = 0;          // frames with a wrong check
        // the download under way: the next stored weighing to send, -1 none
        int next = -1;
    };

    SimulatedIE152();
    explicit SimulatedIE152(std::shared_ptr<State> state);

    State& state() { return *m_state; }
    // The script that answers as this indicator; copies of it share the state.
    PeerScript script() const;
    // The model of the peer table: weighing 10 (stable), three weighings in its memory.
    static PeerScript model();

    // ---- frames, for the tests that build their own answers --------------------------------
    static QByteArray frame(int source, int destination, int sequence, int command, const QByteArray& data = {});
    static int check(int source, int destination, int sequence, int command, const QByteArray& data);
    // The weight data: value 1, value 2 and the status character.
    static QByteArray weightData(const QByteArray& value1, const QByteArray& value2, char status);
    struct Frame {
        int source, destination, sequence, command;
        QByteArray data;
    };
    // A complete frame with a good check; nothing otherwise.
    static std::optional<Frame> parse(const QByteArray& bytes);

private:
    std::shared_ptr<State> m_state;
};
