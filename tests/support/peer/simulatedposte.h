#pragma once
// A simulated Microgram post: the MBP-1 self-service post (short poll record) or the DSF-1
// dosing post (long record with the keypad and dosing data). It answers the "0" and "6" polls
// with a good record and every command with address "0", and keeps what it was given. A dose
// order sets the dosing digit; each poll answer then adds to the weight until the target, where
// the output closes, the tail falls and the digit clears.
//
//   command   STX  address  letter  data  checksum  ETX    (checksum only with data)
//   answer    STX  "0"  letter  [print result]  ETX
#include "peer/simulatedterminal.h"

#include <QByteArray>
#include <QList>
#include <memory>

class SimulatedPoste : public SimulatedTerminal {
public:
    struct State {
        bool dosing = false; // DSF-1: long records
        // what it reports
        int weight = 0; // in the post's unit; below 0 sets the negative flag
        bool stable = true;
        bool zero = false;
        int step = 1;    // division value, 1 to 15
        int zeros = 0;   // trailing zeros, 0 to 15
        QByteArray card; // up to 16 characters; empty: none
        int typed = 0;   // number typed on the keypad
        char key = ' ';  // '1' first function key, '2' second
        int dosingDigit = 0;
        int doseRate = 500; // weight added by each poll answer while dosing
        int tail = 0;       // falling once the output closes
        int doseTarget = 0;
        bool paperOk = true;
        qint64 delayMs = 10;
        // what it was given
        QList<QByteArray> displays; // 40 characters each
        QList<QByteArray> printed;
        QList<int> outputs;
        QList<QByteArray> doses;
        QList<bool> keypad;
        int resets = 0;
        int printChecks = 0;
        int badFrames = 0; // commands whose checksum failed
        std::function<void(const QString&)> report;
    };

    explicit SimulatedPoste(bool dosing = false);
    explicit SimulatedPoste(std::shared_ptr<State> state);

    State& state() { return *m_state; }
    PeerScript script() const override;
    QString command(const QString& line) override;
    void setReporter(std::function<void(const QString&)> report) override {
        m_state->report = std::move(report);
    }

    static PeerScript mbp1();
    static PeerScript dsf1();

    // ---- frames, for tests that build their own ------------------------------------------
    static QByteArray checksum(const QByteArray& data);
    static QByteArray weightBlock(int weight, bool stable, bool zero, int step = 1, int zeros = 0);
    // The poll record of the state: short, or long for the dosing post.
    static QByteArray record(const State& s);
    static QByteArray recordFrom(const QByteArray& block, const QByteArray& field);

private:
    std::shared_ptr<State> m_state;
};
