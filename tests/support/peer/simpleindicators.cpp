/*
 * Builds the frames of simple weighing indicators and the scripts that send them, for a given
 * weight or with faults. frame() picks the encoder of a model and finder() the way it is asked;
 * script() joins both into an answering rule, or into a periodic frame for models that speak
 * unasked. noise() listens to the same requests but sends random bytes, cut frames and frames with
 * something wrong, built around one recognisable weight so that a reader accepting them gives
 * itself away. Models are told apart by name throughout, so a new one needs its branch in each of
 * these functions.
 */
#include "peer/simpleindicators.h"

#include <array>
#include <memory>
#include <random>
#include <utility>

namespace SimpleIndicators {

namespace {

constexpr char STX = 2, ETX = 3, ENQ = 5, LF = 10, CR = 13;
constexpr qint32 kPoison = 77777; // the weight of every frame a noisy device gets wrong

// Digits of |v| padded with zeros to width.
QByteArray zeros(qint64 v, int width) {
    // The sign is dropped, and a number longer than width is not cut: the field grows and shifts
    // what follows, so the weight has to fit.
    return QByteArray::number(v < 0 ? -v : v).rightJustified(width, '0');
}

// A signed field: "-" and zeros, or zeros alone.
QByteArray signedZeros(qint32 v, int width) {
    // The sign takes one of the places: in a width of 7, -45 is "-000045" and 45 is "0000045".
    return v < 0 ? "-" + zeros(v, width - 1) : zeros(v, width);
}

QByteArray rightAligned(qint32 v, int width) {
    return QByteArray::number(v).rightJustified(width, ' ');
}

// Masked to one byte, so the result has two digits for any value.
QByteArray hex2(int v) {
    return QByteArray::number(v & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// The frame has no place for stability, so a moving weight gives the same bytes as a stable one.
QByteArray s400(qint32 w) {
    return STX + signedZeros(w, 7) + ETX;
}

QByteArray dlt30Copy(const QByteArray& field) {
    return STX + field + ETX + CR;
}

// The weight goes three times in a row; wrongFrames() plays on this by making the third copy
// differ.
QByteArray dlt30(qint32 w) {
    const QByteArray one = dlt30Copy(signedZeros(w, 7));
    return one + one + one;
}

QByteArray vd310(qint32 w, bool stable) {
    // A moving weight puts "?" in the place of the sign, so 45 and -45 give the same bytes while
    // moving.
    const char sign = !stable ? '?' : (w < 0 ? '-' : '+');
    return STX + QByteArray(1, sign) + zeros(w, 7) + ETX + CR;
}

// Takes the weight as text so that wrongFrames() can put a letter among the digits. The first
// status character starts from 0x20 and adds 8 when stable and 2 at zero: a stable 1234 gives 0x28
// and a stable zero 0x2A.
QByteArray gi511pBody(const QByteArray& weightText, bool stable, bool zero, bool negative) {
    QByteArray body = weightText.rightJustified(8, ' ') + " kg     ";
    body += char(0x20 | (stable ? 8 : 0) | (zero ? 2 : 0));
    body += '0';
    body += char('0' | (negative ? 1 : 0));
    return body; // 19 characters
}

QByteArray gi511p(qint32 w, bool stable) {
    return "$" + gi511pBody(QByteArray::number(w), stable, w == 0, w < 0) + LF + CR;
}

QByteArray arpegeFrame(char status, const QByteArray& six) {
    QByteArray f(1, CR);
    f += status;
    f += six;
    int sum = 0;
    // The sum covers the status and the six digits, leaving out the leading CR. For "I" and 000045
    // it is 73 + 297 = 370, whose low seven bits are 114.
    for (qsizetype i = 1; i < 8; ++i)
        sum += static_cast<unsigned char>(f[i]);
    f += char(sum & 127);
    return f;
}

QByteArray arpege(qint32 w, bool stable) {
    // A negative weight takes the status for its sign, so it reads the same whether stable or
    // moving.
    const char status = w < 0 ? 'S' : (stable ? 'I' : ' ');
    return arpegeFrame(status, zeros(w, 6));
}

// The sum covers the digits and the status: 0000045 with status "1" adds up to 394, and 394 % 256
// = 138 goes as "8A". The two check characters end up at indexes 9 and 10, which wrongFrames()
// relies on.
QByteArray bcp1Frame(const QByteArray& seven, char status) {
    QByteArray body = seven + status;
    int sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    return STX + body + hex2(sum % 256) + ETX + CR;
}

QByteArray bcp1(qint32 w, bool stable) {
    // The flags are added to the character "0": 1 stable, 2 zero, 4 negative. A stable zero is "3"
    // and a stable negative weight "5".
    const char status = char(0x30 | (stable ? 1 : 0) | (w == 0 ? 2 : 0) | (w < 0 ? 4 : 0));
    return bcp1Frame(zeros(w, 7), status);
}

QByteArray d410(qint32 w) {
    return rightAligned(w, 9) + " kg N" + CR;
}

QByteArray ssc20(qint32 w) {
    return (w < 0 ? "-" : "+") + zeros(w, 7) + CR;
}

QByteArray epel(qint32 w, bool stable) {
    // A moving weight gives a blank, a stable one "@" (64) and a stable zero "H" (72).
    const char status = char(32 + (stable ? 32 : 0) + (w == 0 ? 8 : 0));
    return STX + QByteArray(1, status) + rightAligned(w, 8) + CR;
}

QByteArray hbm(qint32 w, bool stable) {
    // The weight goes as a 24-bit magnitude, high byte first, with the sign in the fourth byte. A
    // stable 12340 is 0x3034, sent as 00 30 34 08 before CR LF.
    const qint32 m = (w < 0 ? -w : w) & 0xFFFFFF;
    QByteArray f;
    f += char(m >> 16);
    f += char(m >> 8);
    f += char(m);
    f += char((stable ? 8 : 0) | (w < 0 ? 0x80 : 0));
    return f + CR + LF;
}

// IE-21 with three internal divisions per display division (the K-21: ten), division 1 and
// one power of ten.
QByteArray ie21(qint32 w, bool stable, char address = '0', int internas = 3) {
    // The last digit of the weight is dropped, as the count is in tens: 12340 gives 1234, and
    // three internal divisions make it 3702.
    const qint32 count = w / 10;
    // A negative count wraps into 16 bits, one display division further down: -10 gives -3 + 65536
    // - 3 = 65530.
    const int raw = count >= 0 ? count * internas : count * internas + 65536 - internas;
    const char* digits = "0123456789ABCDEF";
    QByteArray f(1, STX);
    f += address;
    // The hexadecimal digits go lowest first: 3702 is 0x0E76 and is sent as "67E0".
    f += digits[raw & 15];
    f += digits[(raw >> 4) & 15];
    f += digits[(raw >> 8) & 15];
    f += digits[(raw >> 12) & 15];
    // One digit holds both flags, 1 for stable and 8 for negative, so a stable negative weight
    // sends "9".
    f += digits[(stable ? 1 : 0) | (w < 0 ? 8 : 0)];
    f += "00";
    f += digits[w == 0 ? 2 : 0];
    f += "11";
    return f + ETX;
}

// The Dataprocess K-21 speaks the IE-21's protocol with ten internal divisions.
bool esIe21(const QString& model) { return model == QLatin1String("ie21") || model == QLatin1String("ie21_K21"); }
// The name ie21_K21 works in frame(), script() and noise(), but models() does not list it, so it
// has no entry in peerModels().
int internas(const QString& model) { return model == QLatin1String("ie21_K21") ? 10 : 3; }

// ---- how each model is asked ---------------------------------------------------------------

using Finder = std::function<std::optional<std::pair<qsizetype, qsizetype>>(const QByteArray&)>;

// The request is captured by value, as the finder outlives the call that made it.
Finder exactly(const QByteArray& request) {
    return [request](const QByteArray& in) -> std::optional<std::pair<qsizetype, qsizetype>> {
        const qsizetype at = in.indexOf(request);
        if (at < 0) return std::nullopt;
        return std::make_pair(at, request.size());
    };
}

// "$", any address character, CR.
std::optional<std::pair<qsizetype, qsizetype>> bcp1Request(const QByteArray& in) {
    for (qsizetype i = 0; i + 2 < in.size(); ++i)
        if (in[i] == '$' && in[i + 2] == CR) return std::make_pair(i, qsizetype(3));
    return std::nullopt;
}

// STX, the address digit, ENQ, ETX.
std::optional<std::pair<qsizetype, qsizetype>> ie21Request(const QByteArray& in) {
    // The address is not compared: each one is answered, and the reply takes it from index 1 of
    // the match.
    for (qsizetype i = 0; i + 3 < in.size(); ++i)
        if (in[i] == STX && in[i + 2] == ENQ && in[i + 3] == ETX) return std::make_pair(i, qsizetype(4));
    return std::nullopt;
}

bool spontaneous(const QString& model) {
    return model == QLatin1String("S400") || model == QLatin1String("SSC20Digi");
}

Finder finder(const QString& model) {
    if (model == QLatin1String("RafelsDLT30")) return exactly("$\r");
    if (model == QLatin1String("VD310")) return exactly(QByteArray("\x02\x05\x03", 3));
    if (model == QLatin1String("GI511P")) return exactly(QByteArray("\x1b\x05", 2));
    if (model == QLatin1String("Arpege")) return exactly("N");
    if (model == QLatin1String("RafelsBCP1")) return &bcp1Request;
    if (model == QLatin1String("D410")) return exactly("XN\r\n");
    if (model == QLatin1String("epel_BC060")) return exactly("$");
    if (esIe21(model)) return &ie21Request;
    // The models that speak unasked and the HBM end here too. A rule with no finder and no request
    // matches whatever arrives, so script() and noise() deal with those models before calling
    // this.
    return {};
}

constexpr qint64 kSpontaneousMs = 60;
constexpr qint64 kAnswerDelayMs = 5;

// The HBM command sequence: ";" and "COF8;" are answered "0" CR LF, "MSV?;" by measure().
PeerScript hbmScript(std::function<QByteArray(const QByteArray&)> cof8, std::function<QByteArray()> measure) {
    PeerScript s;
    PeerRule wake;
    wake.find = exactly(";");
    wake.reply = "0\r\n";
    wake.delayMs = kAnswerDelayMs;
    PeerRule format;
    format.find = exactly("COF8;");
    format.respond = std::move(cof8);
    format.delayMs = kAnswerDelayMs;
    PeerRule value;
    value.find = exactly("MSV?;");
    // The measure is asked for anew at each request, which lets the noisy script vary its answers.
    value.respond = [measure = std::move(measure)](const QByteArray&) { return measure(); };
    value.delayMs = kAnswerDelayMs;
    // the longer commands hold a ";" of their own: they are found first when they start first
    s.rules << format << value << wake;
    return s;
}

// ---- noise ---------------------------------------------------------------------------------

// Bytes that can make no frame: no digit, sign, blank, point, comma, "$", "?" and no control
// character a frame is built or ended with.
QByteArray randomBytes(std::mt19937& rng, int length) {
    static const QByteArray alphabet = [] {
        QByteArray a;
        const QByteArray banned = QByteArray("0123456789+-., $?") + STX + ETX + CR + LF;
        for (int b = 0; b < 256; ++b)
            if (!banned.contains(char(b))) a += char(b);
        return a;
    }();
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    QByteArray r;
    for (int i = 0; i < length; ++i)
        r += alphabet[pick(rng)];
    return r;
}

// Frames of the poison weight that fail the model's check wherever they land.
QList<QByteArray> wrongFrames(const QString& model) {
    const QByteArray p7 = zeros(kPoison, 7);
    if (model == QLatin1String("S400"))
        return {STX + QByteArray("00A7777") + ETX, STX + QByteArray("0077 77") + ETX, "X" + p7 + ETX};
    if (model == QLatin1String("RafelsDLT30"))
        return {dlt30Copy(p7) + dlt30Copy(p7) + dlt30Copy(zeros(kPoison - 7, 7)),
                dlt30Copy("00A7777").repeated(3), (STX + p7 + "X" + CR).repeated(3)};
    if (model == QLatin1String("VD310"))
        return {STX + QByteArray("X") + p7 + ETX + CR, STX + QByteArray("+") + zeros(kPoison, 6) + ETX + CR};
    if (model == QLatin1String("GI511P")) {
        // The first fault drops a leading blank and leaves 18 characters instead of 19, the second
        // has a letter in the weight, and the third does not end in LF CR.
        const QByteArray body = gi511pBody(QByteArray::number(kPoison), true, false, false);
        return {"$" + body.mid(1) + LF + CR, "$" + gi511pBody("77A77", true, false, false) + LF + CR,
                "$" + body + "x" + CR};
    }
    if (model == QLatin1String("Arpege")) {
        QByteArray badSum = arpegeFrame('I', zeros(kPoison, 6));
        // Raised by one within seven bits, with 127 turning into 0, so the check always differs
        // from the right one.
        badSum[8] = char((static_cast<unsigned char>(badSum[8]) + 1) & 127);
        return {badSum, arpegeFrame('X', zeros(kPoison, 6))};
    }
    if (model == QLatin1String("RafelsBCP1")) {
        QByteArray badSum = bcp1Frame(p7, '1');
        // The last check digit becomes "1" if it was "0" and "0" otherwise, so it can never stay
        // right.
        badSum[10] = badSum[10] == '0' ? '1' : '0';
        QByteArray notHex = bcp1Frame(p7, '1');
        notHex[9] = 'G';
        return {badSum, notHex, bcp1Frame("00A7777", '1')};
    }
    if (model == QLatin1String("D410"))
        return {rightAligned(kPoison, 9) + " kg X" + CR, QByteArray("    77A77 kg N") + CR};
    if (model == QLatin1String("SSC20Digi"))
        return {QByteArray("+00A7777") + CR, QByteArray("+0077 77") + CR};
    if (model == QLatin1String("epel_BC060"))
        return {STX + QByteArray(1, char(0x1F)) + rightAligned(kPoison, 8) + CR,
                STX + QByteArray("@") + rightAligned(kPoison, 7) + CR, STX + QByteArray("@   77A77") + CR};
    if (model == QLatin1String("HBMWE2108")) {
        // This frame carries no check byte, so the fault goes into its ending: the LF replaced, or
        // CR and LF swapped.
        const QByteArray good = hbm(kPoison, true);
        return {good.left(5) + "x", good.left(4) + "\n\r"};
    }
    if (esIe21(model)) {
        // The first frame answers from address 5 instead of 0, and the second lacks the first
        // digit of the count.
        const QByteArray good = ie21(kPoison, true, '0', internas(model));
        return {ie21(kPoison, true, '5', internas(model)), good.left(2) + good.mid(3)};
    }
    return {};
}

// A frame of the poison weight cut before its check can pass.
QByteArray truncated(const QString& model) {
    // Half of the DLT30's thirty bytes is one whole copy and half of the next, so the three copies
    // it sends are never complete.
    const QByteArray f = frame(model, kPoison, true);
    return f.left(f.size() / 2);
}

// The faulty answers in turn: random bytes, a cut frame, each wrong frame.
std::function<QByteArray()> noisyAnswers(const QString& model, quint32 seed) {
    // Shared because copies of the returned function must go on with one sequence instead of each
    // repeating it.
    auto rng = std::make_shared<std::mt19937>(seed);
    const QList<QByteArray> wrong = wrongFrames(model);
    const QByteArray cut = truncated(model);
    return [rng, wrong, cut] {
        // The kind is drawn at random: with three wrong frames it runs from 0 to 4, and 2 to 4
        // pick from the list.
        std::uniform_int_distribution<int> kind(0, int(wrong.size()) + 1);
        const int k = kind(*rng);
        if (k == 0) return randomBytes(*rng, std::uniform_int_distribution<int>(1, 40)(*rng));
        if (k == 1) return cut;
        return wrong[k - 2];
    };
}

// PeerModel holds a plain function pointer, which cannot capture a model name. The index and the
// kind are therefore template parameters, and each pair is a function of its own.
template <int I, bool Noise> PeerScript make() {
    const QString model = models()[I];
    return Noise ? noise(model) : script(model);
}

template <int... I> QList<PeerModel> entries(std::integer_sequence<int, I...>) {
    // PeerModel keeps only a pointer to its name, so the arrays that hold the text are static and
    // outlast the list.
    static std::array<QByteArray, sizeof...(I)> names, noiseNames;
    QList<PeerModel> list;
    (
        [&] {
            // The fold over the comma operator runs in index order, so the list follows models(),
            // each model right before its noisy twin.
            names[I] = models()[I].toLatin1();
            noiseNames[I] = names[I] + "-noise";
            list.append(PeerModel{names[I].constData(), "simple polled indicator, weight 12340 stable",
                                  &make<I, false>});
            list.append(PeerModel{noiseNames[I].constData(),
                                  "simple polled indicator sending only faulty frames", &make<I, true>});
        }(),
        ...);
    return list;
}

} // namespace

// The list is created on first use because the table in peermodels.cpp is filled during static
// initialisation, when a global of this file might not exist yet.
const QStringList& models() {
    static const QStringList m = {"S400", "RafelsDLT30", "VD310",      "GI511P",    "Arpege", "RafelsBCP1",
                                  "D410", "SSC20Digi",   "epel_BC060", "HBMWE2108", "ie21"};
    return m;
}

// An unknown model gives an empty array. S400, RafelsDLT30, D410 and SSC20Digi have no stability
// in their frames, so stable changes nothing for them.
QByteArray frame(const QString& model, qint32 weight, bool stable) {
    if (model == QLatin1String("S400")) return s400(weight);
    if (model == QLatin1String("RafelsDLT30")) return dlt30(weight);
    if (model == QLatin1String("VD310")) return vd310(weight, stable);
    if (model == QLatin1String("GI511P")) return gi511p(weight, stable);
    if (model == QLatin1String("Arpege")) return arpege(weight, stable);
    if (model == QLatin1String("RafelsBCP1")) return bcp1(weight, stable);
    if (model == QLatin1String("D410")) return d410(weight);
    if (model == QLatin1String("SSC20Digi")) return ssc20(weight);
    if (model == QLatin1String("epel_BC060")) return epel(weight, stable);
    if (model == QLatin1String("HBMWE2108")) return hbm(weight, stable);
    if (esIe21(model)) return ie21(weight, stable, '0', internas(model));
    return {};
}

PeerScript script(const QString& model, qint32 weight, bool stable) {
    const QByteArray f = frame(model, weight, stable);
    // The HBM needs three rules, as it also answers a wake-up and a format command before the
    // measure.
    if (model == QLatin1String("HBMWE2108")) {
        PeerScript s = hbmScript([](const QByteArray&) { return QByteArray("0\r\n"); }, [f] { return f; });
        s.description = QStringLiteral("HBM WE2108 weighing %1").arg(weight);
        return s;
    }
    PeerScript s;
    s.description = QStringLiteral("%1 weighing %2%3")
                        .arg(model)
                        .arg(weight)
                        .arg(stable ? QString() : QStringLiteral(" (moving)"));
    if (spontaneous(model)) {
        s.every(kSpontaneousMs, f);
        return s;
    }
    PeerRule r;
    r.find = finder(model);
    r.delayMs = kAnswerDelayMs;
    // The reply has to carry the address that was asked, so it is built for each request instead
    // of being fixed as for the other models.
    if (esIe21(model))
        r.respond = [weight, stable, n = internas(model)](const QByteArray& request) {
            return ie21(weight, stable, request[1], n);
        };
    else
        r.reply = f;
    s.rules << r;
    return s;
}

PeerScript noise(const QString& model, quint32 seed) {
    PeerScript s;
    s.description = QStringLiteral("%1 sending only faulty frames").arg(model);
    if (model == QLatin1String("HBMWE2108")) {
        // mostly a good format answer, so that the faulty measures are read too
        auto rng = std::make_shared<std::mt19937>(seed);
        // One format answer in four is "1" instead of "0". The measures use seed + 1, so they draw
        // from a sequence of their own.
        s = hbmScript(
            [rng](const QByteArray&) {
                return std::uniform_int_distribution<int>(0, 3)(*rng) == 0 ? QByteArray("1\r\n")
                                                                           : QByteArray("0\r\n");
            },
            noisyAnswers(model, seed + 1));
        s.description = QStringLiteral("HBM WE2108 sending only faulty measures");
        return s;
    }
    if (spontaneous(model)) {
        std::mt19937 rng(seed);
        // Each frame gets a period of its own, so that they drift against each other and meet in
        // changing orders. For the S400 these are 37, 66, 89, 112 and 135 ms.
        qint64 period = 37;
        // The random bytes are drawn once, so each repetition sends the same 23.
        s.every(period, randomBytes(rng, 23));
        s.every(period += 29, truncated(model), 11);
        for (const QByteArray& w : wrongFrames(model))
            s.every(period += 23, w, 17);
        return s;
    }
    PeerRule r;
    r.find = finder(model);
    r.delayMs = kAnswerDelayMs;
    r.respond = [answers = noisyAnswers(model, seed)](const QByteArray&) { return answers(); };
    s.rules << r;
    return s;
}

QList<PeerModel> peerModels() {
    // The number must equal the size of models(): a smaller one leaves the last models out, and a
    // larger one reads past the end of the list.
    return entries(std::make_integer_sequence<int, 11>());
}

} // namespace SimpleIndicators
