#pragma once
// A simulated Fidens-Wifols TRF1 terminal: it answers every command with its address, STX, the
// command's letters, a status (ACK, or NAK, or nothing, as set) and ETX; the paper check "PDP"
// by its paper; the card-reader poll "TDT" with the card presented and the keypad poll "KT0"
// with what was keyed (CR after Enter, ESC on escape, NAK when nothing). It keeps what it was
// given: lines shown, keypad mode, activity, printed lines, cuts, outputs and resets.
//
//   command   address  STX  letters (3)  data  ETX
//   poll      address  STX  "TDT" / "KT0"  ETX     answered  address  letters  STX  data  ETX
#include "peer/simulatedterminal.h"

#include <QByteArray>
#include <QList>
#include <memory>

class SimulatedTRF1 : public SimulatedTerminal {
public:
    enum class Reply { Ack, Nak, Silent };
    struct State {
        char address = 1;
        QByteArray card; // "" none presented
        QByteArray keys; // keyed and not yet reported
        bool paperOk = true;
        bool on = true; // switched off it answers nothing
        Reply commands = Reply::Ack; // how it answers commands (not the polls)
        bool printerSilent = false;  // the printer's commands go unanswered (and unprinted)
        qint64 delayMs = 10;
        // what it was given
        QByteArray line1, line2;    // the display
        QList<QByteArray> displays; // line 1 and 2 each time line 2 came
        int keypadMode = 0;         // 1 "K0F", 2 "KXX"
        bool active = false;
        QList<QByteArray> printed; // the letters and the data ("PA1" for a paper advance)
        int cuts = 0;              // "PF1"
        int ends = 0;              // "PF0"
        QList<int> outputs;
        int readerResets = 0;
        int keypadResets = 0;
        int clears = 0;
        QList<QByteArray> commandsHeard; // the letters of every command
        std::function<void(const QString&)> report;
    };

    SimulatedTRF1();
    explicit SimulatedTRF1(std::shared_ptr<State> state);

    State& state() { return *m_state; }
    // Switched on again it starts as after a restart: blank, keypad closed, light off.
    void power(bool on);
    PeerScript script() const override;
    QString command(const QString& line) override;
    void setReporter(std::function<void(const QString&)> report) override {
        m_state->report = std::move(report);
    }

    static PeerScript model();

private:
    std::shared_ptr<State> m_state;
};
