/*
 * Builds the scripts of indicators that answer with a constant weight in their own framing, and
 * wraps any script so that it behaves as on a bad line. A rule matches literal bytes, or uses a
 * finder that returns a start and a length where an address or a check byte may vary; the matched
 * bytes then go to the responder, which can copy the address back. The table near the end gives
 * each builder a name. The weights are written into the frames, so changing one means changing its
 * value in ProtocolPeerWeights too.
 */
#include "peer/protocolpeers.h"

#include <memory>
#include <optional>
#include <random>

namespace {

using Found = std::optional<std::pair<qsizetype, qsizetype>>;

// Takes int codes so that zeros and values above 127 can be listed as they are; each is narrowed
// to one byte.
QByteArray bytes(std::initializer_list<int> codes) {
    QByteArray b;
    for (int c : codes) b += char(c);
    return b;
}

char xorOf(const QByteArray& b) {
    char x = 0;
    for (char c : b) x = char(x ^ c);
    return x;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Finds a pattern where -1 stands for any byte.
Found findPattern(const QByteArray& input, const QList<int>& pattern) {
    for (qsizetype i = 0; i + pattern.size() <= input.size(); ++i) {
        bool ok = true;
        // The input byte is compared unsigned: as a signed char 0xF8 would be -8 and never equal
        // the pattern's 0xF8.
        for (qsizetype j = 0; j < pattern.size() && ok; ++j)
            ok = pattern[j] < 0 || (static_cast<unsigned char>(input[i + j]) == pattern[j]);
        if (ok) return std::make_pair(i, qsizetype(pattern.size()));
    }
    return std::nullopt;
}

// The finder keeps its own copy of the pattern, so the rule outlives the list it was built from.
PeerRule patternRule(QList<int> pattern, std::function<QByteArray(const QByteArray&)> respond, qint64 delay = 5) {
    PeerRule r;
    r.find = [pattern](const QByteArray& in) { return findPattern(in, pattern); };
    r.respond = std::move(respond);
    r.delayMs = delay;
    return r;
}

// SHS 43xx: SOH F8 address "K" check; the reply carries 12345 with two decimals, stable.
PeerScript shs() {
    PeerScript s;
    s.description = QStringLiteral("SHS 43xx at any address: 123.45, stable; outputs acknowledged");
    // The address and the check byte are wildcards: any address is answered and the check of the
    // request is not verified.
    s.rules << patternRule({0x01, 0xF8, -1, 0x4B, -1}, [](const QByteArray& q) {
        // 0x30 0x39 is the weight in binary, high byte first: 48 * 256 + 57 = 12345. The request's
        // code 0x4B comes back with its high bit set, as 0xCB.
        QByteArray r = bytes({0x06, 0x01, 0x07, static_cast<unsigned char>(q[2]), 0xCB, 0x20, 0x02, 0x02, 0x02, 0x30,
                              0x39, 0x03});
        // The check is the XOR of everything before it, the leading 0x06 included.
        return r + xorOf(r);
    });
    s.rules << patternRule({0x01, 0x7A, -1, 0x4C, 0x01, -1, -1}, [](const QByteArray& q) {
        QByteArray r = bytes({0x06, 0x01, 0x07, static_cast<unsigned char>(q[2]), 0xCC, 0, 0, 0x02, 0x02, 0, 0, 0x03});
        return r + xorOf(r);
    });
    return s;
}

// Fidens-Wifols CM4: "P" gets a format 1 frame of +12345, stable; a deduction gets ACK.
PeerScript cm4() {
    PeerScript s;
    s.description = QStringLiteral("Fidens-Wifols CM4: P -> 12345 stable (format 1); deductions acknowledged");
    const QByteArray body = "1 0 +0012345";
    // The 1 is STX XOR ETX (2 ^ 3), so the check covers both delimiters as well as the body.
    const QByteArray frame = "\x02" + body + "\x03" + char(xorOf(body) ^ 1) + "\n\r";
    s.on("P", frame, 5);
    // The pattern fixes only STX and ETX; the letter and the digit are looked at after the match,
    // and a request without them gets an empty reply.
    s.rules << patternRule({-1, -1, 0x02, -1, -1, -1, 0x03}, [](const QByteArray& q) {
        return (q[1] == 'M' || q[1] == 'N') && isDigit(q[3]) ? QByteArray("\x06") : QByteArray();
    });
    return s;
}

// Sensocar SC-1: "S" [address] "n" CR polls; it speaks three times on its own at the start.
PeerScript sc1() {
    PeerScript s;
    s.description = QStringLiteral("Sensocar SC-1 at any address: 12.50 stable; speaks three times at the start");
    PeerRule poll;
    // Matches "Sn" CR as three bytes, or five with a two-digit address, as in "S05n" CR. A request
    // still incomplete fails the bounds and gives no match until the rest is in the input.
    poll.find = [](const QByteArray& in) -> Found {
        for (qsizetype i = 0; i < in.size(); ++i) {
            if (in[i] != 'S') continue;
            if (i + 2 < in.size() && in[i + 1] == 'n' && in[i + 2] == '\r') return std::make_pair(i, qsizetype(3));
            if (i + 4 < in.size() && isDigit(in[i + 1]) && isDigit(in[i + 2]) && in[i + 3] == 'n' && in[i + 4] == '\r')
                return std::make_pair(i, qsizetype(5));
        }
        return std::nullopt;
    };
    poll.respond = [](const QByteArray& q) {
        // The length tells whether an address came: "S05n" CR is answered with "05: " ahead of the
        // weight.
        const QByteArray address = q.size() == 5 ? q.mid(1, 2) + ": " : QByteArray();
        // The literal is split because a hex escape would take the digits after it as part of its
        // own number.
        return address + "\x28" "0012,50\r";
    };
    poll.delayMs = 5;
    s.rules << poll;
    // outputs ("Y" and the mask) are acknowledged with a bare CR
    PeerRule outputs;
    // Looks for Y, one mask byte and CR, then goes back to the nearest S, so that an address
    // between them belongs to the match: "S05YA" CR starts at 0 and measures 6.
    outputs.find = [](const QByteArray& in) -> Found {
        const qsizetype y = in.indexOf('Y');
        if (y < 1 || y + 2 >= in.size() || in[y + 2] != '\r') return std::nullopt;
        const qsizetype start = in.lastIndexOf('S', y);
        if (start < 0) return std::nullopt;
        return std::make_pair(start, y + 3 - start);
    };
    outputs.reply = "\r";
    outputs.delayMs = 5;
    s.rules << outputs;
    PeerFrame& own = s.every(60, "\x20" "0000,00\r", 10);
    own.times = 3;
    return s;
}

// Bilanciai EV22 answering the weight request with format C: 12340, stable.
PeerScript ev22() {
    PeerScript s;
    s.description = QStringLiteral("Bilanciai EV22 polled: Xn -> format C 12340 stable");
    PeerRule r;
    r.find = [](const QByteArray& in) -> Found {
        const qsizetype x = in.indexOf("Xn");
        if (x < 0) return std::nullopt;
        const qsizetype cr = in.indexOf('\r', x);
        // At most two bytes may stand between "Xn" and its CR.
        if (cr < 0 || cr - x > 4) return std::nullopt;
        return std::make_pair(x, cr + 1 - x);
    };
    r.reply = "000012340 kg 0200\r";
    r.delayMs = 5;
    s.rules << r;
    return s;
}

// EV22 set up for the extended string: answers the weight request and "EX" with format B.
PeerScript ev22Extended() {
    PeerScript s;
    s.description = QStringLiteral("Bilanciai EV22 extended: Xn and EX -> format B 12340 stable");
    const QByteArray frame = "$000012340  000000000 kg0200\r";
    PeerScript base = ev22();
    // The finder and the delay come from the plain EV22, whose weight rule has to stay first in
    // its list; only the reply changes.
    PeerRule weight = base.rules[0];
    weight.reply = frame;
    s.rules << weight;
    s.on("EX\r", frame, 5);
    return s;
}

// EV22 transmitting format A by itself: 1234, stable.
PeerScript ev22Auto() {
    PeerScript s;
    s.description = QStringLiteral("Bilanciai EV22 transmitting format A every 100 ms: 1234 stable");
    s.every(100, "$001234\r", 20);
    return s;
}

// The generic indicator of the profile kGenericPeerProfile: ENQ -> "001234S" CR.
PeerScript generic() {
    PeerScript s;
    s.description = QStringLiteral("generic profile PET[5] LON8 TER[13] PES1,6 EST7: 1234 stable");
    s.on("\x05", "001234S\r", 5);
    return s;
}

// Gravitón G1 with the default commands: LEDS -> status 0x80 (stable), NETO -> 1520 and prompt.
PeerScript graviton() {
    PeerScript s;
    s.description = QStringLiteral("Gravitón G1: LEDS -> stable, NETO -> 1520");
    s.on("LEDS\r", "\x80", 5);
    s.on("NETO\r", "1520\r:>", 5);
    return s;
}

} // namespace

QList<PeerModel> protocolPeerModels() {
    return {
        {"shs43xx", "SHS 43xx at any address: 123.45, stable", &shs},
        {"cm4", "Fidens-Wifols CM4: P -> 12345 stable", &cm4},
        {"sc1", "Sensocar SC-1 at any address: 12.50 stable", &sc1},
        {"ev22", "Bilanciai EV22 polled, format C: 12340 stable", &ev22},
        {"ev22-ext", "Bilanciai EV22 extended string, format B: 12340 stable", &ev22Extended},
        {"ev22-auto", "Bilanciai EV22 transmitting format A: 1234 stable", &ev22Auto},
        {"generic", "generic profile PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S': 1234 stable", &generic},
        {"graviton", "Gravitón G1 default commands: 1520 stable", &graviton},
    };
}

// The copies of the responders share one generator, so what an answer draws depends on the answers
// before it: the same seed repeats the bytes when the requests come in the same order.
PeerScript garbledPeer(const PeerScript& base, quint32 seed) {
    struct State {
        std::mt19937 random;
    };
    auto state = std::make_shared<State>();
    state->random.seed(seed);
    const auto randomBytes = [state] {
        std::uniform_int_distribution<int> length(1, 30), byte(0, 255);
        QByteArray b;
        for (int n = length(state->random); n > 0; --n) b += char(byte(state->random));
        return b;
    };
    const auto cut = [state](const QByteArray& whole) {
        // One byte cannot be cut and still leave something, so it becomes nothing; from two on, at
        // least one stays and one goes.
        if (whole.size() < 2) return QByteArray();
        std::uniform_int_distribution<qsizetype> at(1, whole.size() - 1);
        return whole.left(at(state->random));
    };

    PeerScript s = base;
    s.description = base.description + QStringLiteral(" (on a bad line)");
    for (PeerRule& r : s.rules) {
        // Both ways of answering are saved before respond is replaced, because the new responder
        // needs them.
        const auto good = r.respond;
        const QByteArray fixed = r.reply;
        r.respond = [state, good, fixed, randomBytes, cut](const QByteArray& request) {
            const QByteArray whole = good ? good(request) : fixed;
            // Of twenty equally likely values, ten send the answer whole, three cut it, three send
            // random bytes and four send nothing.
            const int pick = std::uniform_int_distribution<int>(0, 19)(state->random);
            if (pick < 10) return whole;
            if (pick < 13) return cut(whole);
            if (pick < 16) return randomBytes();
            return QByteArray();
        };
    }
    // spontaneous frames: each one also goes out cut, and random bytes go in between
    const QList<PeerFrame> frames = s.frames;
    // The list walked is a copy, since the loop appends to s.frames and would otherwise meet its
    // own additions.
    for (const PeerFrame& f : frames) {
        if (f.everyMs <= 0) continue;
        PeerFrame shortFrame = f;
        // Cut once here, so each repetition sends the same piece; the random bytes below are fixed
        // in the same way.
        shortFrame.bytes = cut(f.bytes);
        // A frame every 60 ms from 10 gets a cut one every 180 ms from 40 and random bytes every
        // 300 ms from 30.
        shortFrame.everyMs = f.everyMs * 3;
        shortFrame.startMs = f.startMs + f.everyMs / 2;
        s.frames << shortFrame;
        PeerFrame noise = f;
        noise.bytes = randomBytes();
        noise.everyMs = f.everyMs * 5;
        noise.startMs = f.startMs + f.everyMs / 3;
        s.frames << noise;
    }
    return s;
}
