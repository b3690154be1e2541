/*
 * Cuts frames from STX to ETX out of the input, carries them out on a shared State and builds the
 * answer bytes. script() packs findFrame() and respond() into one rule; respond() reads what
 * command() or a test put into the State and logs there what the program ordered. Polls are
 * answered through record(), which joins weightBlock() to the card and key fields, and
 * recordFrom(), which adds checksum and framing. A dose advances with the polls, not with time, so
 * the weight stands still when polling stops.
 */
#include "peer/simulatedposte.h"

#include <algorithm>

namespace {

constexpr char kSTX = 2;
constexpr char kETX = 3;

// Gives start and length, both delimiters included. Bytes before STX are skipped, and a frame
// still without its ETX gives nothing until more input comes.
std::optional<std::pair<qsizetype, qsizetype>> findFrame(const QByteArray& input) {
    const qsizetype start = input.indexOf(kSTX);
    if (start < 0) return std::nullopt;
    const qsizetype end = input.indexOf(kETX, start);
    if (end < 0) return std::nullopt;
    return std::make_pair(start, end - start + 1);
}

QByteArray answer(char letter, const QByteArray& extra = {}) {
    return QByteArray(1, kSTX) + '0' + letter + extra + kETX;
}

void tell(SimulatedPoste::State& s, const QString& what) {
    if (s.report) s.report(what);
}

// An empty result means no answer. The address at index 1 is not looked at; the letter at index 2
// decides. Four bytes are the shortest request: STX, address, letter, ETX.
QByteArray respond(SimulatedPoste::State& s, const QByteArray& request) {
    if (request.size() < 4) return {};
    const char letter = request.at(2);
    QByteArray data;
    // Six bytes are not data: STX, address, letter, two checksum characters and ETX. With data the
    // frame thus has at least 7 bytes; one of 5 or 6 counts as bad before its checksum is
    // compared.
    if (request.size() > 4) {
        // data, then their checksum
        data = request.mid(3, request.size() - 6);
        if (request.size() < 7 || SimulatedPoste::checksum(data) != request.mid(request.size() - 3, 2)) {
            ++s.badFrames;
            return {};
        }
    }
    switch (letter) {
    case '0':
    case '6':
        if (s.dosingDigit != 0) {
            // The inner max keeps a weight already above the target from being pulled down to it.
            // With target 1200 and rate 500 the polls give 500, 1000, then 1200 plus the tail, and
            // that third record already carries digit 0.
            s.weight = std::min(s.weight + s.doseRate, std::max(s.weight, s.doseTarget));
            if (s.weight >= s.doseTarget) {
                s.weight += s.tail;
                s.dosingDigit = 0;
                tell(s, QStringLiteral("dosed: %1").arg(s.weight));
            }
        }
        return SimulatedPoste::record(s);
    case '1':
        s.displays << data;
        tell(s, QStringLiteral("display: %1 | %2")
                    .arg(QString::fromLatin1(data.left(20)), QString::fromLatin1(data.mid(20, 20))));
        break;
    case '2':
        // Without paper the line is dropped but still acknowledged; the program learns of it from
        // the print check, command "4".
        if (s.paperOk) {
            s.printed << data;
            tell(s, QStringLiteral("print: %1").arg(QString::fromLatin1(data)));
        }
        break;
    case '3':
        // Clears what the driver entered; the weight, a running dose and the logs stay.
        ++s.resets;
        s.card.clear();
        s.typed = 0;
        s.key = ' ';
        tell(s, QStringLiteral("reset"));
        break;
    case '4':
        ++s.printChecks;
        tell(s, QStringLiteral("print check: %1")
                    .arg(s.paperOk ? QStringLiteral("printed") : QStringLiteral("no paper")));
        return answer(letter, s.paperOk ? "0" : "1");
    case '5':
        // For example "01200000" sets a target of 1200. The weight does not move here: the digit
        // set below makes the next polls add to it.
        s.doses << data;
        // weight times 1000 in 8 digits, then the hopper
        s.doseTarget = int(data.left(8).toLongLong() / 1000);
        s.dosingDigit = 1;
        tell(s, QStringLiteral("dose: %1").arg(QString::fromLatin1(data)));
        break;
    case '7':
        s.keypad << (data == "1");
        tell(s, QStringLiteral("keypad: %1").arg(data == "1" ? QStringLiteral("on") : QStringLiteral("off")));
        break;
    case '8':
        // Read as hexadecimal, so "0A" is logged as 10; text that is no hex number is logged as 0.
        s.outputs << data.toInt(nullptr, 16);
        tell(s, QStringLiteral("outputs: %1").arg(s.outputs.last()));
        break;
    default:
        return {};
    }
    return answer(letter);
}

} // namespace

SimulatedPoste::SimulatedPoste(bool dosing) : m_state(std::make_shared<State>()) {
    m_state->dosing = dosing;
}

// Shares the caller's state, which must not be null: script() and command() dereference it.
SimulatedPoste::SimulatedPoste(std::shared_ptr<State> state) : m_state(std::move(state)) {}

PeerScript SimulatedPoste::script() const {
    PeerScript s;
    s.description =
        m_state->dosing
            ? QStringLiteral("Microgram DSF-1 dosing post: long record, dose, keypad")
            : QStringLiteral("Microgram MBP-1 self-service post: card, display, printer, outputs");
    PeerRule r;
    r.find = &findFrame;
    const std::shared_ptr<State> state = m_state;
    // The rule holds its own reference to the state, so the script outlives this object, as mbp1()
    // and dsf1() need: they return the script of a temporary. Later changes to the state show in
    // the answers, but delayMs is copied here and a script already made keeps it.
    r.respond = [state](const QByteArray& request) { return respond(*state, request); };
    r.delayMs = m_state->delayMs;
    s.rules.append(r);
    return s;
}

PeerScript SimulatedPoste::mbp1() {
    return SimulatedPoste(false).script();
}

PeerScript SimulatedPoste::dsf1() {
    return SimulatedPoste(true).script();
}

// Sum of the bytes modulo 256 as two upper-case hex digits. "1" gives "31"; 40 blanks add up to
// 1280, hex 500, and give "00".
QByteArray SimulatedPoste::checksum(const QByteArray& data) {
    int sum = 0;
    for (const char c : data)
        sum += static_cast<unsigned char>(c);
    return QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Ten characters: four for the weight, one of flags, "00", the zero mark, step and zeros. A stable
// 980 with step 1 and no zeros has k = 980 and raw = 2940, hex 0B7C; sent lowest digit first it
// makes "C7B0100010".
QByteArray SimulatedPoste::weightBlock(int weight, bool stable, bool zero, int step, int zeros) {
    int divisor = step < 1 ? 1 : step;
    for (int i = 0; i < zeros; ++i)
        divisor *= 10;
    const int k = weight / divisor;
    // A negative k counts down from 65533: -1 gives 65530, hex FFFA, sent as "AFFF". Up to k =
    // 21845 the tripled value fits the 16 bits.
    const int raw = (k >= 0 ? 3 * k : 65533 + 3 * k) & 0xFFFF;
    const auto hex = [](int v) { return QByteArray::number(v & 15, 16).toUpper(); };
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += hex(raw >> (4 * i));
    b += hex((stable ? 1 : 0) | (weight < 0 ? 8 : 0));
    b += "00";
    b += hex(zero ? 2 : 0);
    b += hex(step);
    b += hex(zeros);
    return b;
}

QByteArray SimulatedPoste::recordFrom(const QByteArray& block, const QByteArray& field) {
    const QByteArray data = "0" + block + field;
    // The "00" after STX stays outside the checksum, which covers the data alone.
    return QByteArray(1, kSTX) + "00" + data + checksum(data) + kETX;
}

QByteArray SimulatedPoste::record(const State& s) {
    const QByteArray block = weightBlock(s.weight, s.stable, s.zero || s.weight == 0, s.step, s.zeros);
    // The card field has a fixed width of 16, blanks when no card is present, so the fields behind
    // it keep their places.
    QByteArray field = s.card.left(16).leftJustified(16, ' ');
    if (s.dosing) {
        // Nothing typed, held as 0, is sent as six blanks; 12 is sent as four blanks and "12".
        field += (s.typed ? QByteArray::number(s.typed) : QByteArray()).right(6).rightJustified(6, ' ');
        field += s.key;
        field += char('0' + (s.dosingDigit % 10));
    }
    return recordFrom(block, field);
}

// Changes the state that the next poll reports. A refused line returns its error text before
// anything is changed.
QString SimulatedPoste::command(const QString& line) {
    const Parsed p = parse(line);
    State& s = *m_state;
    if (p.verb == QLatin1String("card")) {
        // Without an argument value(0) is empty, which takes the card away.
        s.card = p.args.value(0).toLatin1().left(16);
    } else if (p.verb == QLatin1String("keys") && p.args.size() == 1) {
        bool ok = false;
        const int n = p.args[0].toInt(&ok);
        if (!ok || n < 0 || n > 999999) return QStringLiteral("keys takes a number of up to six digits");
        s.typed = n;
    } else if (p.verb == QLatin1String("key") && p.args.size() == 1 &&
               (p.args[0] == QLatin1String("1") || p.args[0] == QLatin1String("2"))) {
        // The key, like the typed number, is repeated in each long record until command "3" clears
        // it.
        s.key = p.args[0].at(0).toLatin1();
    } else if (p.verb == QLatin1String("esc")) {
        s.key = '2';
    } else if (p.verb == QLatin1String("weight") && !p.args.isEmpty()) {
        bool ok = false;
        const int w = p.args[0].toInt(&ok);
        if (!ok) return QStringLiteral("weight takes a whole number");
        s.weight = w;
        s.stable = p.args.value(1) != QLatin1String("unstable");
    } else if (p.verb == QLatin1String("paper") && p.args.size() == 1) {
        s.paperOk = p.args[0] == QLatin1String("ok");
    } else {
        return QStringLiteral("not understood: %1").arg(line);
    }
    return QString();
}
