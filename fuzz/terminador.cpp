// How a line finds the end of a reply, and the settings text of a serial port. The input:
//   line 1  the settings text ("9600,N,8,1")
//   line 2  the terminator: "s:" and hex bytes (a text), "n:" a number, "d:" a real number,
//           "a:" numbers separated by "," (an array), "b:" a Boolean, anything else none
//   line 3  the least length of the reply
//   rest    the characters received so far
// Properties:
// - a reply found ends with a terminator, holds at least the least length and leaves no complete
//   terminator after it; no reply is reported missing while a terminator ends at or beyond the
//   least length;
// - the character time is within 0..32767 ms and a valid settings text reads back from its
//   own written form.
#include "compat/ports/serialsettings.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "compat/trebuc/vbconv.h"
#include "devices/canalcomunicacion.h"
#include "support/fuzzsupport.h"

#include <QStringList>

using trebuc::Variant;

namespace {

Variant terminator(const QString& form) {
    const QString v = form.mid(2);
    if (form.startsWith(QLatin1String("s:")))
        return Variant(trebuc::Cp1252::decode(QByteArray::fromHex(v.toLatin1())));
    if (form.startsWith(QLatin1String("n:"))) return Variant(static_cast<int16_t>(v.toShort()));
    if (form.startsWith(QLatin1String("d:"))) return Variant(v.toDouble());
    if (form.startsWith(QLatin1String("b:"))) return Variant(v == QLatin1String("1"));
    if (form.startsWith(QLatin1String("a:"))) {
        trebuc::VariantList list;
        for (const QString& n : v.split(u','))
            list << Variant(n.toDouble());
        return Variant(list);
    }
    return Variant();
}

// The texts a terminator stands for (a number is the character of that code).
QStringList texts(const Variant& fin) {
    const auto character = [](const Variant& v, QStringList& out) {
        using T = Variant::Type;
        if (v.type() != T::Integer && v.type() != T::Long && v.type() != T::Single && v.type() != T::Double)
            return;
        const double code = trebuc::Vb::roundHalfEven(v.toDouble());
        if (code >= 0 && code <= 255)
            out << QString(trebuc::Cp1252::toUnicode(static_cast<unsigned char>(code)));
    };
    QStringList out;
    if (fin.type() == Variant::Type::String) {
        if (!fin.toString().isEmpty()) out << fin.toString();
    } else if (fin.isArray()) {
        for (const Variant& e : fin.list())
            character(e, out);
    } else {
        character(fin, out);
    }
    return out;
}

// Where the last occurrence of m ends when searched from the start, each search going on just
// after the previous occurrence (occurrences never overlap); -1 when there is none. By hand, so
// that the expectation does not share the line's own search.
qsizetype lastEnd(const QString& buffer, const QString& m) {
    qsizetype end = -1;
    for (qsizetype p = 0; p + m.size() <= buffer.size();) {
        if (QStringView(buffer).mid(p, m.size()) == m) {
            end = p + m.size();
            p = end;
        } else {
            ++p;
        }
    }
    return end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray rest = fuzz::bytes(data, size);
    const QString settings = trebuc::Cp1252::decode(fuzz::takeLine(rest));
    const Variant fin = terminator(QString::fromLatin1(fuzz::takeLine(rest)));
    const int16_t least = static_cast<int16_t>(fuzz::takeLine(rest).toInt());
    const QString buffer = trebuc::Cp1252::decode(rest);

    const int16_t t = CanalComunicacion::TiempoCaracter(settings);
    FUZZ_CHECK(t >= 0);
    FUZZ_CHECK(CanalComunicacion::TiempoRespuesta(t, least, least) >= 0);
    FUZZ_CHECK(CanalComunicacion::TiempoEnvio(buffer.size(), t) >= 0);
    if (const auto s = ports::SerialSettings::parse(settings)) {
        const auto again = ports::SerialSettings::parse(s->toString());
        FUZZ_CHECK_MSG(again && *again == *s,
                       fuzz::show(settings) + QStringLiteral(" -> ") + fuzz::show(s->toString()));
    }

    const QStringList ends = texts(fin);
    const qsizetype n = CanalComunicacion::LongitudConTerminador(buffer, fin, least);
    if (n >= 0) {
        FUZZ_CHECK(n >= 1 && n <= buffer.size() && n >= least);
        bool endsWithOne = false;
        for (const QString& m : ends) {
            if (!buffer.left(n).endsWith(m)) continue;
            endsWithOne = true;
            if (ends.size() == 1) FUZZ_CHECK_MSG(!buffer.mid(n).contains(m), fuzz::show(buffer.left(n)));
        }
        FUZZ_CHECK_MSG(endsWithOne, fuzz::show(buffer.left(n)));
        return 0;
    }
    // Nothing found: no terminator may end far enough into the buffer.
    for (const QString& m : ends) {
        const qsizetype end = lastEnd(buffer, m);
        FUZZ_CHECK_MSG(end < 0 || end < least, QStringLiteral("terminator %1 ends at %2 of %3, least %4")
                                        .arg(fuzz::show(m))
                                        .arg(end)
                                        .arg(fuzz::show(buffer))
                                        .arg(least));
    }
    return 0;
}
