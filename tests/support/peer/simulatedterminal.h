#pragma once
// What a simulated unattended terminal offers the console of the peer tool: a technician types
// what a driver would do at the terminal (present a card, type on the keypad, load the
// platform, run out of paper) and hears what the program makes the terminal do.
//
//   card 0042            a card presented        card            the card taken away
//   keys 12              typed, then Enter        esc             the escape key
//   weight 980 [unstable]                         paper out | paper ok
#include "peer/peerscript.h"

#include <QString>
#include <functional>
#include <memory>

class SimulatedTerminal {
public:
    virtual ~SimulatedTerminal() = default;
    // The script that answers as this terminal; copies share its state.
    virtual PeerScript script() const = 0;
    // One console line; an error text when it is not understood, empty otherwise.
    virtual QString command(const QString& line) = 0;
    // Called with one line for every display change, printed line and output order.
    virtual void setReporter(std::function<void(const QString&)> report) = 0;

    // The terminal of a peer model ("mbp1", "dsf1", ...); nothing when it is no terminal.
    static std::unique_ptr<SimulatedTerminal> forModel(const QString& name);
    static QString help();

protected:
    struct Parsed {
        QString verb;
        QStringList args;
    };
    static Parsed parse(const QString& line);
};
