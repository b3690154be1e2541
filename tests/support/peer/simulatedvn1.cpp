/*
 * Answers lines ended by CR from a shared State. findFrame() takes the input up to CR, respond()
 * checks the address and sends "Q" to poll(), while the other letters change the state, are partly
 * logged and get a short acknowledgement. Keys flow the other way: command() stores them, a prompt
 * opens the keypad, and poll() reports them once. A key has to be entered after the prompt,
 * because the prompt resets the field.
 */
#include "peer/simulatedvn1.h"

namespace {

// everything up to CR
std::optional<std::pair<qsizetype, qsizetype>> findFrame(const QByteArray& input) {
    // The frame starts at index 0, so stray bytes before the address become part of it and
    // respond() then refuses the whole line.
    const qsizetype cr = input.indexOf('\r');
    if (cr < 0) return std::nullopt;
    return std::make_pair(qsizetype(0), cr + 1);
}

void tell(SimulatedVN1::State& s, const QString& what) {
    if (s.report) s.report(what);
}

// A stable 980 gives "S1Q EXX 980"; with card 0042 and the keypad on, " R:0042 T:?" follows.
// Polling also changes state: it uses up an escape or a reported key.
QByteArray poll(SimulatedVN1::State& s) {
    QByteArray a = s.address + "Q ";
    a += s.stable ? 'E' : 'X';
    a += s.weight == 0 ? 'Z' : 'X';
    a += s.weight < 0 ? 'N' : 'X';
    a += ' ' + QByteArray::number(s.weight);
    if (!s.card.isEmpty()) a += " R:" + s.card;
    if (s.escape) {
        // The escape lasts for one poll but closes the keypad too, so the "T:" field stays away
        // until the next "T" command.
        s.escape = false;
        s.keypadOn = false;
    } else if (s.keypadOn) {
        a += " T:" + s.keyField;
        if (s.keyField != "?") s.keyField = "?"; // reported once
    }
    return a + '\r';
}

QByteArray respond(SimulatedVN1::State& s, const QByteArray& frame) {
    if (!s.on) return {};
    const QByteArray request = frame.left(frame.size() - 1);
    if (!request.startsWith(s.address) || request.size() < s.address.size() + 1) return {};
    const char letter = request.at(s.address.size());
    // Skips the letter and the blank after it: "S1L 1" leaves "1". A command without data gives an
    // empty array.
    const QByteArray data = request.mid(s.address.size() + 2);
    if (letter == 'Q') return poll(s);
    char answer = letter;
    switch (letter) {
    case 'D':
        if (data.isEmpty()) {
            s.display.clear();
            // An empty "D" is a clear and is acknowledged with the letter "C", not "D".
            answer = 'C';
            tell(s, QStringLiteral("display cleared"));
        } else {
            s.display = data.mid(4); // after "F00 "
            s.displays << s.display;
            tell(s, QStringLiteral("display: %1").arg(QString::fromLatin1(s.display)));
        }
        break;
    case 'T':
    case 'X':
        // "T" opens the keypad and "X" closes it. Both show their text and are acknowledged with
        // "T", and both drop a key not yet reported.
        s.keypadOn = letter == 'T';
        s.keyField = "?";
        s.display = data;
        s.displays << s.display;
        answer = 'T';
        tell(s, QStringLiteral("keypad %1: %2").arg(s.keypadOn ? "on" : "off", QString::fromLatin1(data)));
        break;
    case 'L':
        s.active = data == "1";
        break;
    case 'B':
        s.printed << data;
        tell(s, QStringLiteral("print: %1").arg(QString::fromLatin1(data)));
        break;
    case 'A':
        break;
    case 'F':
        ++s.confirmations;
        break;
    case 'C':
        // "R" resets the card reader; other data resets the keypad field.
        if (data == "R") {
            s.card.clear();
            ++s.readerResets;
        } else {
            s.keyField = "?";
            ++s.keypadResets;
        }
        break;
    case 'S':
        // Read as binary digits: "101" is logged as 5.
        s.outputs << data.toInt(nullptr, 2);
        s.relays = s.outputs.last();
        tell(s, QStringLiteral("outputs: %1").arg(s.outputs.last()));
        break;
    default:
        return {};
    }
    // answerOk changes the acknowledgement alone; the command has already been carried out by
    // then. Polls returned earlier and are not affected.
    return s.address + answer + (s.answerOk ? " OK" : "") + '\r';
}

} // namespace

SimulatedVN1::SimulatedVN1() : m_state(std::make_shared<State>()) {}

SimulatedVN1::SimulatedVN1(std::shared_ptr<State> state) : m_state(std::move(state)) {}

PeerScript SimulatedVN1::script() const {
    PeerScript s;
    s.description = QStringLiteral("Senel VN1 terminal: weight, card, keypad, display, printer, outputs");
    PeerRule r;
    r.find = &findFrame;
    const std::shared_ptr<State> state = m_state;
    // Captures the state, not this object, so the script of the temporary in model() stays usable.
    r.respond = [state](const QByteArray& request) { return respond(*state, request); };
    r.delayMs = m_state->delayMs;
    s.rules.append(r);
    return s;
}

void SimulatedVN1::power(bool on) {
    State& s = *m_state;
    // Clears on the change from off to on only. The relays drop to 0, while the log of outputs,
    // the weight and the card stay.
    if (on && !s.on) {
        s.display.clear();
        s.keypadOn = false;
        s.keyField = "?";
        s.active = false;
        s.relays = 0;
    }
    s.on = on;
    tell(s, on ? QStringLiteral("switched on") : QStringLiteral("switched off"));
}

PeerScript SimulatedVN1::model() {
    return SimulatedVN1().script();
}

QString SimulatedVN1::command(const QString& line) {
    const Parsed p = parse(line);
    State& s = *m_state;
    if (p.verb == QLatin1String("card")) {
        s.card = p.args.value(0).toLatin1();
    } else if (p.verb == QLatin1String("keys") && p.args.size() == 1) {
        // Kept even while the keypad is off, but not reported then.
        s.keyField = p.args[0].toLatin1();
    } else if (p.verb == QLatin1String("skip")) {
        s.keyField = "!";
    } else if (p.verb == QLatin1String("esc")) {
        s.escape = true;
    } else if (p.verb == QLatin1String("weight") && !p.args.isEmpty()) {
        bool ok = false;
        const qint32 w = p.args[0].toInt(&ok);
        if (!ok) return QStringLiteral("not a weight: %1").arg(p.args[0]);
        s.weight = w;
        // A weight given without a second word counts as stable.
        s.stable = p.args.value(1) != QLatin1String("unstable");
    } else if (p.verb == QLatin1String("power") && p.args.size() == 1) {
        power(p.args[0] == QLatin1String("on"));
    } else if (p.verb == QLatin1String("answers") && p.args.size() == 1) {
        s.answerOk = p.args[0] != QLatin1String("bad");
    } else {
        return QStringLiteral("not understood: %1").arg(line);
    }
    return QString();
}
