/*
 * Answers as a terminal on a serial line: findRequest cuts the input into single-byte requests and
 * framed ones, respond turns each into reply bytes and updates the state, and script() ties the
 * two into one peer rule. The object and its scripts hold the same State, so a command() given
 * while a script runs shows in its next answer. Cards and print results queue as ready frames, one
 * leaving per poll of the terminal's address.
 */
#include "peer/simulatedbi7000.h"

#include <cmath>

namespace {

constexpr char kSTX = 2;
constexpr char kETX = 3;
constexpr char kACK = 6;

// XORs the whole body, STX included, then its length, and sends the result as two characters
// counted up from '0'. For STX '$' that is 0x02 ^ 0x24 = 0x26, ^ 2 = 0x24, sent as "24"; a nibble
// of 10 goes out as ':' and not as a letter.
QByteArray check(const QByteArray& body) {
    int x = 0;
    for (const char c : body)
        x ^= static_cast<unsigned char>(c);
    x = (x ^ int(body.size())) & 0xFF;
    QByteArray r;
    r += char(48 + x / 16);
    r += char(48 + x % 16);
    return r;
}

void tell(SimulatedBI7000::State& s, const QString& what) {
    if (s.report) s.report(what);
}

// An address byte, an ACK, or a whole frame.
std::optional<std::pair<qsizetype, qsizetype>> findRequest(const QByteArray& input) {
    for (qsizetype i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input.at(i));
        if (c >= 160 || c == kACK) return std::make_pair(i, qsizetype(1));
        if (c == kSTX) {
            const qsizetype end = input.indexOf(kETX, i);
            // An unfinished frame holds back everything behind it until its ETX arrives.
            if (end < 0) return std::nullopt;
            return std::make_pair(i, end - i + 1);
        }
    }
    return std::nullopt;
}

QByteArray weightFrame(const SimulatedBI7000::State& s) {
    const bool zero = s.weight == 0;
    // The base of 32 keeps the flag character printable: stable and not zero gives '@' (64),
    // stable at zero 'H' (72).
    const char flags = char(32 + (s.stable ? 32 : 0) + (zero ? 8 : 0));
    QByteArray w = QByteArray::number(s.weight, 'f', 1).replace('.', ',');
    // 12.34 becomes "   12,3"; a longer text keeps its last 7 characters, so the field width never
    // changes.
    w = w.rightJustified(7, ' ').right(7);
    return SimulatedBI7000::frame('T', QByteArray(1, flags) + ' ' + w);
}

QByteArray respond(SimulatedBI7000::State& s, const QByteArray& request) {
    const auto first = static_cast<unsigned char>(request.at(0));
    if (first == kACK) {
        ++s.acks;
        return {};
    }
    if (first >= 160) {
        if (first != 160 + s.address) return {};
        // Oldest first, and dropped from the queue as it is sent, without waiting for the driver's
        // ACK.
        if (!s.events.isEmpty()) return s.events.takeFirst();
        return request;
    }
    // Five bytes is a frame without data: STX, letter, two check characters, ETX. The length test
    // must come first, as the slices count back from the end.
    if (request.size() < 5 || check(request.left(request.size() - 3)) != request.mid(request.size() - 3, 2)) {
        ++s.badFrames;
        return {};
    }
    const char letter = request.at(1);
    const QByteArray data = request.mid(2, request.size() - 5);
    if (letter == '$') return weightFrame(s);
    // The weight was answered above, so switching the ACKs off silences only the other requests,
    // which are then not recorded either.
    if (!s.ack) return {};
    if (letter == 'D') {
        s.displays << data;
        tell(s, QStringLiteral("display: %1 | %2")
                    .arg(QString::fromLatin1(data.left(20)), QString::fromLatin1(data.mid(20, 20))));
    } else if (letter == 'L' && data == QByteArray("M\x17")) {
        // The end of ticket is matched ahead of the general 'L' case, which would otherwise store
        // it as a printed line.
        ++s.tickets;
        s.events << SimulatedBI7000::frame('B', s.paperOk ? "S" : "N");
        tell(s, QStringLiteral("end of ticket: %1")
                    .arg(s.paperOk ? QStringLiteral("printed") : QStringLiteral("no paper")));
    } else if (letter == 'L') {
        // Without paper the line is still acknowledged but not kept; the driver learns of it from
        // the "N" result after the end of ticket.
        if (s.paperOk) {
            s.printed << data;
            tell(s, QStringLiteral("print: %1").arg(QString::fromLatin1(data)));
        }
    } else {
        return {};
    }
    return QByteArray(1, kACK);
}

} // namespace

SimulatedBI7000::SimulatedBI7000() : m_state(std::make_shared<State>()) {}

SimulatedBI7000::SimulatedBI7000(std::shared_ptr<State> state) : m_state(std::move(state)) {}

QByteArray SimulatedBI7000::frame(char letter, const QByteArray& data) {
    const QByteArray body = QByteArray(1, kSTX) + letter + data;
    return body + check(body) + kETX;
}

PeerScript SimulatedBI7000::script() const {
    PeerScript s;
    s.description = QStringLiteral("Epelsa BI-7000 terminal: weight, card, display, printer");
    PeerRule r;
    r.find = &findRequest;
    // The rule holds its own reference to the state, so the script goes on working after this
    // object is gone, as model() needs.
    const std::shared_ptr<State> state = m_state;
    r.respond = [state](const QByteArray& request) { return respond(*state, request); };
    // Read once here: a later change of delayMs takes effect only in a newly made script.
    r.delayMs = m_state->delayMs;
    s.rules.append(r);
    return s;
}

PeerScript SimulatedBI7000::model() {
    return SimulatedBI7000().script();
}

QString SimulatedBI7000::command(const QString& line) {
    const Parsed p = parse(line);
    State& s = *m_state;
    if (p.verb == QLatin1String("card")) {
        if (!p.args.isEmpty()) presentCard(p.args[0].toLatin1());
    } else if (p.verb == QLatin1String("weight") && !p.args.isEmpty()) {
        bool ok = false;
        const double w = p.args[0].toDouble(&ok);
        if (!ok || !std::isfinite(w)) return QStringLiteral("weight takes a number");
        s.weight = w;
        s.stable = p.args.value(1) != QLatin1String("unstable");
    } else if (p.verb == QLatin1String("paper") && p.args.size() == 1) {
        s.paperOk = p.args[0] == QLatin1String("ok");
    } else if (p.verb == QLatin1String("answers") && p.args.size() == 1) {
        s.ack = p.args[0] == QLatin1String("ok");
    } else {
        return QStringLiteral("not understood: %1").arg(line);
    }
    return QString();
}
