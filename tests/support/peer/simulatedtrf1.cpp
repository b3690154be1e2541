/*
 * Answers framed requests from a shared State that the console and tests change while the script
 * is in use. findFrame() cuts out a request with the address in front of its STX, and respond()
 * either answers a poll at once or carries out a command, logs it and then builds the status
 * answer. The polls are dealt with first, so the reply setting and the command log do not touch
 * them.
 */
#include "peer/simulatedtrf1.h"

namespace {

constexpr char kSTX = 2;
constexpr char kETX = 3;
constexpr char kACK = 6;
constexpr char kNAK = 21;

// address, STX, letters, data, ETX
std::optional<std::pair<qsizetype, qsizetype>> findFrame(const QByteArray& input) {
    // The search starts at index 1 because the address byte comes before STX, and an address of 2
    // would itself look like STX. A poll of six bytes at the start of the input gives start 0 and
    // length 6.
    const qsizetype stx = input.indexOf(kSTX, 1);
    if (stx < 1) return std::nullopt;
    const qsizetype end = input.indexOf(kETX, stx);
    if (end < 0) return std::nullopt;
    return std::make_pair(stx - 1, end - stx + 2);
}

void tell(SimulatedTRF1::State& s, const QString& what) {
    if (s.report) s.report(what);
}

// An empty result means silence: switched off, another address, or fewer than the six bytes of
// address, STX, three letters and ETX.
QByteArray respond(SimulatedTRF1::State& s, const QByteArray& request) {
    if (!s.on || request.size() < 6 || request.at(0) != s.address) return {};
    const QByteArray letters = request.mid(2, 3);
    const QByteArray data = request.mid(5, request.size() - 6);
    const QByteArray head = QByteArray(1, s.address);
    // Poll answers carry the letters before STX, command answers after it. The card is not used up
    // by being read; it stays until "TBT" or the console removes it.
    if (letters == "TDT") return head + "TDT" + kSTX + s.card + kETX;
    if (letters == "KT0") {
        // The exchange empties the keys as it reads them, so an entry is reported by one poll and
        // the next one gets NAK.
        const QByteArray keys = s.keys.isEmpty() ? QByteArray(1, kNAK) : std::exchange(s.keys, {});
        return head + "KT0" + kSTX + keys + kETX;
    }
    s.commandsHeard << letters;
    // Comes after the log and before any effect: a silent printer's command is heard, but prints,
    // cuts and reports nothing.
    if (s.printerSilent && letters.startsWith('P')) return {};
    char status = kACK;
    if (letters == "LV1") {
        s.line1 = data;
    } else if (letters == "LV2") {
        s.line2 = data;
        s.displays << s.line1 + s.line2;
        tell(s, QStringLiteral("display: %1 | %2")
                    .arg(QString::fromLatin1(s.line1), QString::fromLatin1(s.line2)));
    } else if (letters == "K0F" || letters == "KXX") {
        s.keypadMode = letters == "K0F" ? 1 : 2;
        tell(s, QStringLiteral("keypad mode %1").arg(s.keypadMode));
    } else if (letters == "LB3") {
        s.line1.clear();
        s.line2.clear();
        ++s.clears;
        tell(s, QStringLiteral("display cleared"));
    } else if (letters == "LEA" || letters == "LEB") {
        s.active = letters == "LEA";
        tell(s, QStringLiteral("activity %1").arg(s.active ? QStringLiteral("on") : QStringLiteral("off")));
    } else if (letters == "TBT") {
        s.card.clear();
        ++s.readerResets;
    } else if (letters == "KI0") {
        s.keys.clear();
        ++s.keypadResets;
    } else if (letters == "PIN" || letters == "PIG" || letters == "PIS" || letters == "PA1") {
        // A print without paper is lost yet still gets the normal status; "PDP" is the command
        // that shows the lack of paper.
        if (s.paperOk) {
            s.printed << letters + data;
            tell(s,
                 QStringLiteral("print %1: %2").arg(QString::fromLatin1(letters), QString::fromLatin1(data)));
        }
    } else if (letters == "PDP") {
        status = s.paperOk ? kACK : kNAK;
        tell(s,
             QStringLiteral("paper check: %1").arg(s.paperOk ? QStringLiteral("ok") : QStringLiteral("out")));
    } else if (letters == "PF1" || letters == "PF0") {
        ++(letters == "PF1" ? s.cuts : s.ends);
        tell(s, letters == "PF1" ? QStringLiteral("ticket cut") : QStringLiteral("ticket ended"));
    } else if (letters.startsWith("RM")) {
        bool ok = false;
        // The one character after "RM" is a hex digit: "RMA" is logged as 10.
        s.outputs << letters.mid(2).toInt(&ok, 16);
        tell(s, QStringLiteral("outputs: %1").arg(s.outputs.last()));
    } else {
        return {};
    }
    // Checked after the command has taken effect, so a program that repeats an unanswered print
    // gets it logged twice. NAK likewise changes the answer and not what was done.
    if (s.commands == SimulatedTRF1::Reply::Silent) return {};
    if (s.commands == SimulatedTRF1::Reply::Nak) status = kNAK;
    return head + kSTX + letters + status + kETX;
}

} // namespace

SimulatedTRF1::SimulatedTRF1() : m_state(std::make_shared<State>()) {}

SimulatedTRF1::SimulatedTRF1(std::shared_ptr<State> state) : m_state(std::move(state)) {}

// The rule shares the state, so power, card and paper changes reach a script already handed out;
// delayMs is copied when the script is made.
PeerScript SimulatedTRF1::script() const {
    PeerScript s;
    s.description = QStringLiteral("Fidens-Wifols TRF1 terminal: card, keypad, display, printer, outputs");
    PeerRule r;
    r.find = &findFrame;
    const std::shared_ptr<State> state = m_state;
    r.respond = [state](const QByteArray& request) { return respond(*state, request); };
    r.delayMs = m_state->delayMs;
    s.rules.append(r);
    return s;
}

PeerScript SimulatedTRF1::model() {
    return SimulatedTRF1().script();
}

void SimulatedTRF1::power(bool on) {
    State& s = *m_state;
    // Only the step from off to on blanks the terminal; "power on" while it is on clears nothing.
    // Card, paper and logs survive the restart.
    if (on && !s.on) {
        s.line1.clear();
        s.line2.clear();
        s.keypadMode = 0;
        s.active = false;
        s.keys.clear();
    }
    s.on = on;
    tell(s, on ? QStringLiteral("switched on") : QStringLiteral("switched off"));
}

QString SimulatedTRF1::command(const QString& line) {
    const Parsed p = parse(line);
    State& s = *m_state;
    if (p.verb == QLatin1String("card")) {
        s.card = p.args.value(0).toLatin1();
    } else if (p.verb == QLatin1String("keys") && p.args.size() == 1) {
        // Replaces an entry not yet polled; it does not add to it.
        s.keys = p.args[0].toLatin1() + '\r';
    } else if (p.verb == QLatin1String("esc")) {
        s.keys = QByteArray(1, 27);
    } else if (p.verb == QLatin1String("weight")) {
        // Refused with a reason of its own, since the common help text offers the weight command.
        return QStringLiteral("the TRF1 weighs nothing: the platform's indicators do");
    } else if (p.verb == QLatin1String("power") && p.args.size() == 1) {
        power(p.args[0] == QLatin1String("on"));
    } else if (p.verb == QLatin1String("paper") && p.args.size() == 1) {
        s.paperOk = p.args[0] == QLatin1String("ok");
    } else {
        return QStringLiteral("not understood: %1").arg(line);
    }
    return QString();
}
