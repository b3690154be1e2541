// Plate analysis: the input gives the plate settings and the plates, as an operator's INI file
// and keyboard would.
//   line 1  the plate masks separated by "|" ("*": the default ones)
//   line 2  the separator of normalised plates
//   line 3  "S" to normalise plates against the masks, anything else not to
//   rest    one plate a line
// Properties:
// - a mask reads as nothing or as groups whose least length is within 0..greatest length, the
//   digit groups padded to their greatest length;
// - a valid plate's compact text is its normalised text without separators, made of plate
//   letters and digits, and NormalizarMatricula agrees with AnalizarMatricula;
// - with one mask (or the default ones) and a separator that cannot be part of a group, a
//   normalised plate is normalised already: reading it again gives the same texts. (Without a
//   separator two letter groups in a row would read back as one.)
#include "startup/matriculas.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "startup/general.h"
#include "support/fuzzsupport.h"

#include <QStringList>

using trebuc::Variant;

namespace {

constexpr int kMaxPlates = 40;

bool plateCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || EsLetraExtendida(c);
}

// A separator character that no plate group can take in.
bool cleanSeparator(QChar c) {
    const char16_t u = c.unicode();
    return u == u'|' || (u >= 32 && u <= 95 && !(u >= u'0' && u <= u'9') && !(u >= u'A' && u <= u'Z'));
}

void checkMask(const QString& mask) {
    Variant d;
    DividirMascaraMatricula(mask, d);
    if (d.isEmpty()) return;
    FUZZ_CHECK(d.isArray() && !d.list().isEmpty());
    for (const Variant& g : d.list()) {
        FUZZ_CHECK(g.isArray());
        const trebuc::VariantList& v = g.list();
        const bool digits = v.value(0).toBool();
        FUZZ_CHECK(v.size() == (digits ? 4 : 3));
        const int least = v[1].toInteger(), greatest = v[2].toInteger();
        FUZZ_CHECK_MSG(least >= 0 && least <= greatest, fuzz::show(mask));
        if (digits) FUZZ_CHECK(v[3].toInteger() == greatest);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool defaults = [] {
        ConfiguracionPorDefecto();
        return true;
    }();
    (void)defaults;

    QByteArray rest = fuzz::bytes(data, size);
    const QString masks = trebuc::Cp1252::decode(fuzz::takeLine(rest));
    const QString separator = trebuc::Cp1252::decode(fuzz::takeLine(rest));
    const bool normalise = fuzz::takeLine(rest) == "S";

    ConfigGeneral& g = General();
    const ConfigGeneral saved = g;
    if (masks != QLatin1String("*")) g.MascaraMatriculas = masks.split(u'|');
    g.SeparadorMatriculas = separator;
    g.NormalizarMatriculas = normalise;
    for (const QString& m : g.MascaraMatriculas.value_or(QStringList()))
        checkMask(m);

    bool clean = !separator.isEmpty();
    for (const QChar c : separator)
        clean = clean && cleanSeparator(c);
    const bool idempotent =
        clean && (!normalise || masks == QLatin1String("*") || g.MascaraMatriculas->size() == 1);

    for (int i = 0; i < kMaxPlates && !rest.isEmpty(); ++i) {
        const QString plate = trebuc::Cp1252::decode(fuzz::takeLine(rest));
        QString normalised = QStringLiteral("x"), compact = QStringLiteral("x");
        const bool valid = AnalizarMatricula(Variant(plate), normalised, compact);
        const Variant n = NormalizarMatricula(Variant(plate));
        if (!valid) {
            FUZZ_CHECK(normalised.isEmpty() && compact.isEmpty());
            FUZZ_CHECK(n.isNull());
            continue;
        }
        FUZZ_CHECK(n.type() == Variant::Type::String && n.toString() == normalised);
        FUZZ_CHECK(!compact.isEmpty());
        for (const QChar c : compact)
            FUZZ_CHECK_MSG(plateCharacter(c), fuzz::show(compact));
        if (clean) {
            QString joined = normalised;
            FUZZ_CHECK_MSG(joined.remove(separator) == compact,
                           fuzz::show(normalised) + u' ' + fuzz::show(compact));
        }
        if (idempotent) {
            QString again, againCompact;
            FUZZ_CHECK_MSG(AnalizarMatricula(Variant(normalised), again, againCompact),
                           fuzz::show(normalised));
            FUZZ_CHECK_MSG(again == normalised && againCompact == compact,
                           fuzz::show(plate) + QStringLiteral(" -> ") + fuzz::show(normalised) +
                               QStringLiteral(" -> ") + fuzz::show(again));
        }
    }
    g = saved;
    return 0;
}
