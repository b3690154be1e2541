#pragma once
// A simulated Epelsa BI-7000 terminal. Addressed with its byte (160 + address) it answers with
// the same byte when it has nothing to report, or with a waiting card ("A") or print result
// ("B") frame. It answers the weight request "$" with a "T" frame (flag character, a blank,
// the weight in 7 characters with a decimal comma) and every other request with ACK (or
// nothing, on demand); driver ACKs are taken silently. It keeps what it was given.
//
//   frame   STX  letter  data  check(2)  ETX
#include "peer/simulatedterminal.h"

#include <QByteArray>
#include <QList>
#include <memory>

class SimulatedBI7000 : public SimulatedTerminal {
public:
    struct State {
        int address = 1;
        double weight = 0; // kg
        bool stable = true;
        bool paperOk = true;
        bool ack = true; // requests answered with ACK
        qint64 delayMs = 5;
        QList<QByteArray> events; // frames waiting for the next address byte
        // what it was given
        QList<QByteArray> displays; // 40 characters each
        QList<QByteArray> printed;  // recooked lines as received
        int tickets = 0;            // ends of ticket
        int acks = 0;               // ACKs of the driver
        int badFrames = 0;
        std::function<void(const QString&)> report;
    };

    SimulatedBI7000();
    explicit SimulatedBI7000(std::shared_ptr<State> state);

    State& state() { return *m_state; }
    PeerScript script() const override;
    QString command(const QString& line) override;
    void setReporter(std::function<void(const QString&)> report) override {
        m_state->report = std::move(report);
    }
    static PeerScript model();

    // A frame of the terminal, check characters included.
    static QByteArray frame(char letter, const QByteArray& data = {});
    // A card presented: its "A" frame waits for the next address byte.
    void presentCard(const QByteArray& card) { m_state->events << frame('A', card); }

private:
    std::shared_ptr<State> m_state;
};
