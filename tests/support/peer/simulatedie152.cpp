/*
 * Answers framed, checksummed requests as a weighing indicator: findFrame cuts a frame out of the
 * input, answer() parses it and builds the reply from the shared State. Two State fields carry
 * over from one request to the next: the sequence number of the last frame sent and the position
 * in a download, which the computer's acknowledgements move on. The static frame(), check() and
 * parse() serve both directions, so tests can build and read the same frames.
 */
#include "peer/simulatedie152.h"

namespace {
constexpr char kSTX = 2;
constexpr char kETX = 3;
constexpr char kCR = 13;

QByteArray hex(int value) { return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0'); }

// Gives -1 for anything but two readable hex digits; the size test catches a lone digit at the
// end, which toInt would accept.
int hexValue(const QByteArray& bytes, qsizetype at) {
    bool ok = false;
    const int v = bytes.mid(at, 2).toInt(&ok, 16);
    return ok && bytes.mid(at, 2).size() == 2 ? v : -1;
}

// Where the first complete frame (STX to CR) of the input is.
std::optional<std::pair<qsizetype, qsizetype>> findFrame(const QByteArray& input) {
    const qsizetype start = input.indexOf(kSTX);
    if (start < 0) return std::nullopt;
    const qsizetype end = input.indexOf(kCR, start);
    if (end < 0) return std::nullopt;
    return std::make_pair(start, end - start + 1);
}

QByteArray answer(SimulatedIE152::State& s, const QByteArray& request) {
    const auto f = SimulatedIE152::parse(request);
    if (!f) {
        ++s.badFrames;
        return {};
    }
    // Comes after parsing, so a damaged frame counts as bad whichever address it was meant for.
    if (s.address >= 0 && f->destination != (s.address & 0xFF)) return {};
    const int me = f->destination;
    const int computer = f->source;
    auto send = [&](int command, const QByteArray& data = {}) {
        // Advanced before use: a fresh state sends 1 first, and 255 is followed by 0.
        s.sequence = (s.sequence + 1) % 256;
        return SimulatedIE152::frame(me, computer, s.sequence, command, data);
    };
    auto nextStored = [&]() {
        // With three stored lines, request 53 brings the first, two acknowledgements the others,
        // and a third the closing command 26. After that next is -1 and acknowledgements get no
        // answer. The bounds test also ends a download whose lines were erased on the way.
        if (s.next >= 0 && s.next < s.stored.size()) return send(53, s.stored[s.next++]);
        s.next = -1;
        return send(26);
    };
    const QByteArray weight = SimulatedIE152::weightData(s.value1, s.value2, s.status);
    switch (f->command) {
    case 48: // acknowledged variant: the acknowledgement and the weight frame together
    {
        // Built in its own statement so that the acknowledgement takes the lower sequence number;
        // C++ does not fix the order in which the operands of + are evaluated.
        QByteArray out = send(6);
        return out + send(48, weight);
    }
    case 59:
        return send(59, weight);
    case 51:
        s.printed << f->data;
        return send(6);
    case 53: {
        // A repeated request starts the download again from the oldest line.
        s.next = 0;
        QByteArray out = send(6);
        return out + nextStored();
    }
    case 54:
        s.stored.clear();
        ++s.erasures;
        return send(6);
    case 6: // the computer's acknowledgement moves a download on
        if (s.next >= 0) return nextStored();
        return {};
    default:
        return {};
    }
}
} // namespace

SimulatedIE152::SimulatedIE152() : m_state(std::make_shared<State>()) {}

SimulatedIE152::SimulatedIE152(std::shared_ptr<State> state) : m_state(std::move(state)) {}

PeerScript SimulatedIE152::script() const {
    PeerScript s;
    s.description = QStringLiteral("Microgram IE-152: framed weight (48 acknowledged, 59 answered), "
                                   "printing (51), stored weighings (53, 54)");
    PeerRule r;
    r.find = &findFrame;
    const std::shared_ptr<State> state = m_state;
    r.respond = [state](const QByteArray& request) { return answer(*state, request); };
    r.delayMs = m_state->delayMs;
    s.rules.append(r);
    return s;
}

PeerScript SimulatedIE152::model() {
    SimulatedIE152 device;
    device.state().stored = {"000001 12000 04000 08000", "000002 31500 11500 20000", "000003 9000 9000 0"};
    return device.script();
}

// The value that brings the sum of fields, data and check to a multiple of 256. It adds the
// fields' numbers, not their hex digits: 1 + 2 + 3 + 59 = 65 gives 191, sent as "BF". The outer %
// 256 turns 256 into 0 when the sum is already a multiple.
int SimulatedIE152::check(int source, int destination, int sequence, int command, const QByteArray& data) {
    int sum = (source & 0xFF) + (destination & 0xFF) + (sequence & 0xFF) + (command & 0xFF);
    for (const char c : data) sum += static_cast<unsigned char>(c);
    return (256 - sum % 256) % 256;
}

QByteArray SimulatedIE152::frame(int source, int destination, int sequence, int command, const QByteArray& data) {
    QByteArray out;
    out += kSTX;
    out += hex(source) + hex(destination) + hex(sequence) + hex(command);
    out += data;
    out += kETX;
    out += hex(check(source, destination, sequence, command, data));
    out += kCR;
    return out;
}

QByteArray SimulatedIE152::weightData(const QByteArray& value1, const QByteArray& value2, char status) {
    // Each value fills exactly 8 characters: "12000" becomes "00012000", and a longer one is cut
    // at its right end. The data is thus 17 bytes long.
    return value1.rightJustified(8, '0', true) + value2.rightJustified(8, '0', true) + QByteArray(1, status);
}

std::optional<SimulatedIE152::Frame> SimulatedIE152::parse(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    // 13 bytes is a frame without data: STX, 8 digits, ETX, 2 check digits, CR. The length test
    // guards the indexing after it, and the data is whatever lies between byte 9 and the ETX.
    if (n < 13 || bytes[0] != kSTX || bytes[n - 1] != kCR || bytes[n - 4] != kETX) return std::nullopt;
    Frame f;
    f.source = hexValue(bytes, 1);
    f.destination = hexValue(bytes, 3);
    f.sequence = hexValue(bytes, 5);
    f.command = hexValue(bytes, 7);
    const int sum = hexValue(bytes, n - 3);
    if (f.source < 0 || f.destination < 0 || f.sequence < 0 || f.command < 0 || sum < 0) return std::nullopt;
    f.data = bytes.mid(9, n - 13);
    if (check(f.source, f.destination, f.sequence, f.command, f.data) != sum) return std::nullopt;
    return f;
}
