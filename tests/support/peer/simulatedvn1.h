#pragma once
// A simulated Senel VN1 terminal: it weighs, reads cards and takes keys. It answers the poll
// "Q" with its status letters, its weight and the "R:" (card) and "T:" (keypad) fields, and
// every command with its address, the answer letter, " OK" and CR (or without "OK" on
// demand); switched off it answers nothing. The keypad field is "?" while typing, "!" for a skip, the number keyed, and absent
// for escape; a number or a skip is reported once. It keeps what it was given.
//
//   command   "S1"  letter  [blank data]  CR          poll   "S1Q" CR
#include "peer/simulatedterminal.h"

#include <QByteArray>
#include <QList>
#include <memory>

class SimulatedVN1 : public SimulatedTerminal {
public:
    struct State {
        QByteArray address = "S1";
        qint32 weight = 0;
        bool stable = true;
        QByteArray card;           // "" none presented
        QByteArray keyField = "?"; // the "T:" field while the keypad is on
        bool escape = false;       // the next poll carries no "T:" field
        bool keypadOn = false;
        bool answerOk = true; // commands answered with "OK"
        bool on = true;       // switched off it answers nothing
        qint64 delayMs = 10;
        // what it was given
        QByteArray display;         // the 32 characters shown
        QList<QByteArray> displays; // every text shown, prompts included
        bool active = false;
        QList<QByteArray> printed; // the data of every "B"
        int confirmations = 0;     // "F"
        QList<int> outputs;
        int relays = 0; // the outputs it holds: off after a restart
        int readerResets = 0;
        int keypadResets = 0;
        std::function<void(const QString&)> report;
    };

    SimulatedVN1();
    explicit SimulatedVN1(std::shared_ptr<State> state);

    State& state() { return *m_state; }
    // Switched on again it starts as after a restart: blank, keypad off, light and relays off.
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
