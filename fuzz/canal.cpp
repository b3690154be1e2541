// The serial line gathering replies on virtual time, on a simulated port. The input is a script,
// one command a line:
//   cfg 9600,N,8,1          the line's settings (taken at the next open)
//   q1 HEX LEN FIN WAIT [P] a question of queue 1 (q2: queue 2): the text in hex ("-" listen
//                           only), the reply length, the terminator ("-" none, "s:HEX" a text,
//                           "n:13" a code, "a:13,10" codes), the wait in ms, the pause between
//                           characters
//   rx TEXT / rxh HEX       characters arriving from the device
//   rxn COUNT HEX           the same characters COUNT times (a flood)
//   t MS                    time passes
//   close / drop            the owner ends its exchange / withdraws its questions
//   new                     the owner is destroyed and a new one takes its place
//   auto 0|1                the owner ends its exchange inside each answer (1, as drivers do)
//   lose / open / stall 0|1 / mpb MS   the port goes away / the line reopens / output stalls /
//                           milliseconds each sent byte takes
// Properties:
// - the reception buffer never holds more than its cap;
// - a reply (result 0) with a terminator ends with it and holds at least the least length; one of
//   fixed length has exactly that length;
// - a reply holds only characters that arrived since the previous reply found by its terminator
//   (which empties the reception buffer), in the order they arrived: none invented, repeated or
//   reordered. (What a reply that timed out had gathered stays in front of the next one, so a
//   frame cut by the reply time is completed; drivers find their frame from its end.)
#include "devices/canal.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "compat/trebuc/vbconv.h"
#include "devices/codigoresultado.h"
#include "support/fuzzsupport.h"
#include "support/virtualclock.h"
#include "support/virtualserialport.h"

#include <QStringList>
#include <memory>

using trebuc::Variant;

namespace {

constexpr int kMaxCommands = 300;
// Virtual time one input may spend: enough for every reply time and pause, while a question
// served again and again within it stays a few thousand exchanges.
constexpr qint64 kTimeBudget = 5000;
constexpr int kMaxFlood = 20000;

Variant terminator(const QString& form) {
    const QString v = form.mid(2);
    if (form.startsWith(QLatin1String("s:")))
        return Variant(trebuc::Cp1252::decode(QByteArray::fromHex(v.toLatin1())));
    if (form.startsWith(QLatin1String("n:"))) return Variant(static_cast<int16_t>(v.toShort()));
    if (form.startsWith(QLatin1String("a:"))) {
        trebuc::VariantList list;
        for (const QString& n : v.split(u','))
            list << Variant(static_cast<int16_t>(n.toShort()));
        return Variant(list);
    }
    return Variant();
}

QStringList texts(const Variant& fin) {
    QStringList out;
    const auto character = [&out](const Variant& v) {
        const double code = trebuc::Vb::roundHalfEven(v.toDouble());
        if (code >= 0 && code <= 255)
            out << QString(trebuc::Cp1252::toUnicode(static_cast<unsigned char>(code)));
    };
    if (fin.type() == Variant::Type::String) {
        if (!fin.toString().isEmpty()) out << fin.toString();
    } else if (fin.isArray()) {
        for (const Variant& e : fin.list())
            character(e);
    } else if (!fin.isEmpty()) {
        character(fin);
    }
    return out;
}

// True when the characters of part appear in whole, in this order (not necessarily together).
bool inOrder(const QString& part, const QString& whole) {
    qsizetype i = 0;
    for (const QChar c : whole)
        if (i < part.size() && part.at(i) == c) ++i;
    return i == part.size();
}

class Script;

class Owner : public ClienteCanal {
public:
    explicit Owner(Script& s) : script(s) {}
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;
    Script& script;
};

class Script {
public:
    Script() {
        cfg.Puerto = 1;
        cfg.Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([this](int16_t) { return cfg; });
        auto p = std::make_unique<VirtualSerialPort>(&clock);
        port = p.get();
        line = std::make_unique<canal>(std::move(p), &clock);
        line->setCanalUso(1);
        line->Cargar();
        owner = std::make_unique<Owner>(*this);
    }
    ~Script() {
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
    }

    void answer(int queue, const QString& rx, int16_t res) {
        FUZZ_CHECK(rx.size() <= canal::MaximoRecepcion);
        FUZZ_CHECK(line->Colas().current() == queue);
        const PreguntaCanal* q = line->Colas().served();
        if (res == CodigoResultado::Correcto && !rx.isEmpty() && q) {
            const QStringList ends = texts(q->FinRespuesta);
            if (!ends.isEmpty()) {
                bool endsWithOne = false;
                for (const QString& m : ends)
                    endsWithOne = endsWithOne || rx.endsWith(m);
                FUZZ_CHECK_MSG(endsWithOne, fuzz::show(rx));
                FUZZ_CHECK(rx.size() >= q->LongitudRespuesta);
            } else if (q->FinRespuesta.isEmpty() && q->LongitudRespuesta > 0) {
                FUZZ_CHECK_MSG(
                    rx.size() == q->LongitudRespuesta,
                    QStringLiteral("%1 for length %2").arg(fuzz::show(rx)).arg(q->LongitudRespuesta));
            }
            const QString since = arrived.mid(sinceReply);
            FUZZ_CHECK_MSG(inOrder(rx, since), QStringLiteral("reply %1, arrived since the last reply %2")
                                                   .arg(fuzz::show(rx), fuzz::show(since)));
            if (!ends.isEmpty()) sinceReply = arrived.size();
        }
        if (autoClose) line->CerrarProtocolo(owner.get());
    }

    void inject(const QByteArray& bytes) {
        // What the port takes (its buffer is capped; a closed port takes nothing).
        if (port->isOpen()) {
            const qsizetype room =
                std::max<qsizetype>(0, VirtualSerialPort::kInputBufferSize - port->bytesAvailable());
            arrived += trebuc::Cp1252::decode(bytes.left(room));
        }
        port->inject(bytes);
    }

    void run(const QByteArray& command) {
        const QList<QByteArray> w = command.split(' ');
        const QByteArray& c = w[0];
        const auto arg = [&w](int i) { return i < w.size() ? w[i] : QByteArray(); };
        if (c == "cfg") {
            cfg.Parametros = trebuc::Cp1252::decode(command.mid(4));
        } else if (c == "q1" || c == "q2") {
            const QString text =
                trebuc::Cp1252::decode(arg(1) == "-" ? QByteArray() : QByteArray::fromHex(arg(1)));
            const auto length = static_cast<int16_t>(arg(2).toShort());
            const Variant fin = terminator(QString::fromLatin1(arg(3)));
            const auto wait = static_cast<int16_t>(arg(4).toShort());
            if (c == "q1")
                line->Pregunta1(text, length, wait, fin, static_cast<int16_t>(arg(5).toShort()), owner.get());
            else
                line->Pregunta2(text, length, wait, fin, owner.get());
        } else if (c == "rx") {
            inject(command.mid(3));
        } else if (c == "rxh") {
            inject(QByteArray::fromHex(arg(1)));
        } else if (c == "rxn") {
            inject(QByteArray::fromHex(arg(2)).repeated(std::clamp(arg(1).toInt(), 0, kMaxFlood)));
        } else if (c == "t") {
            const qint64 ms = std::clamp<qint64>(arg(1).toLongLong(), 0, kTimeBudget - spent);
            spent += ms;
            clock.advance(ms);
        } else if (c == "close") {
            line->CerrarProtocolo(owner.get());
        } else if (c == "drop") {
            line->SuprimirPendientes(owner.get());
        } else if (c == "new") {
            owner = std::make_unique<Owner>(*this);
        } else if (c == "auto") {
            autoClose = arg(1) == "1";
        } else if (c == "lose") {
            port->lose();
        } else if (c == "open") {
            line->Abrir();
        } else if (c == "stall") {
            port->setStalled(arg(1) == "1");
        } else if (c == "mpb") {
            port->setMsPerByte(std::clamp(arg(1).toInt(), 0, 100));
        }
        FUZZ_CHECK(line->TamanoRecepcion() <= canal::MaximoRecepcion);
    }

    VirtualClock clock;
    CfgCanal cfg;
    VirtualSerialPort* port = nullptr;
    std::unique_ptr<canal> line;
    std::unique_ptr<Owner> owner;
    QString arrived;          // every character the port took
    qsizetype sinceReply = 0; // where the characters after the last reply start
    bool autoClose = true;
    qint64 spent = 0;
};

void Owner::Respuesta1(const QString& rx, int16_t res) {
    script.answer(1, rx, res);
}
void Owner::Respuesta2(const QString& rx, int16_t res) {
    script.answer(2, rx, res);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray rest = fuzz::bytes(data, size);
    Script script;
    for (int i = 0; i < kMaxCommands && !rest.isEmpty(); ++i)
        script.run(fuzz::takeLine(rest));
    script.run("auto 1");
    script.clock.advance(1000); // what is still under way ends
    return 0;
}
