// The export line builder: the first line of the input is the export mask (as the MáscaraTexto
// setting gives it), every further line one value, "F:t:v" (F the field's mask letter, t its
// type: i Integer, l Long, f Single, d Double, s String, t date "yyyy-MM-dd HH:mm:ss", n Null,
// b Boolean, a array). Properties:
// - the line is exactly as long as the mask and stays one line of Windows-1252 characters;
// - every column outside a field's first run is a blank;
// - a number is written whole (its rounded value, read back) or its columns are all "*",
//   never cut to a plausible wrong figure.
#include "printing/lineaexportacion.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "compat/trebuc/vbconv.h"
#include "support/fuzzsupport.h"

#include <QDateTime>
#include <cmath>
#include <limits>

using trebuc::Variant;

namespace {

// The mask letter of each field, and where its value goes.
struct Field {
    char letter;
    Variant DatosExportacion::*member;
};
const Field kFields[] = {
    {'L', &DatosExportacion::NUMBAS},  {'N', &DatosExportacion::NUMPES},
    {'C', &DatosExportacion::CODCLI},  {'V', &DatosExportacion::CODPRV},
    {'D', &DatosExportacion::CODPRD},  {'R', &DatosExportacion::CODTRP},
    {'M', &DatosExportacion::MATRIC},  {'Q', &DatosExportacion::REMOLQ},
    {'H', &DatosExportacion::CODVEH},  {'F', &DatosExportacion::Fecha},
    {'E', &DatosExportacion::FCH_ENT}, {'S', &DatosExportacion::FCH_SAL},
    {'B', &DatosExportacion::Bruto},   {'T', &DatosExportacion::Tara},
    {'P', &DatosExportacion::Precio},  {'I', &DatosExportacion::BaseImponible},
    {'K', &DatosExportacion::NETOM},   {'%', &DatosExportacion::PORCEN},
};

Variant value(char type, const QString& v) {
    bool ok = false;
    switch (type) {
    case 'i':
        return Variant(static_cast<int16_t>(v.toInt()));
    case 'l':
        return Variant(static_cast<int32_t>(v.toLong()));
    case 'f':
        return Variant(v.toFloat(&ok));
    case 'd':
        return Variant(v.toDouble(&ok));
    case 's':
        return Variant(v);
    case 't':
        return Variant(QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case 'n':
        return Variant::null();
    case 'b':
        return Variant(v == QLatin1String("1"));
    case 'a':
        return Variant(trebuc::VariantList{Variant(v)});
    default:
        return Variant();
    }
}

bool isNumber(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single:
    case Variant::Type::Double:
        return true;
    default:
        return false;
    }
}

// The columns of the first run of letter in the mask: [from, to).
std::pair<qsizetype, qsizetype> run(const QString& mask, QChar letter) {
    const qsizetype from = mask.indexOf(letter);
    if (from < 0) return {-1, -1};
    qsizetype to = from;
    while (to < mask.size() && mask.at(to) == letter)
        ++to;
    return {from, to};
}

void checkNumber(const QString& columns, double v) {
    if (std::isnan(v)) {
        FUZZ_CHECK(columns.trimmed().isEmpty());
        return;
    }
    if (columns == QString(columns.size(), u'*')) return;
    FUZZ_CHECK_MSG(!std::isinf(v), fuzz::show(columns));
    const double r = trebuc::Vb::roundHalfEven(v);
    QString digits = columns;
    if (r < 0) {
        FUZZ_CHECK_MSG(digits.startsWith(u'-'), fuzz::show(columns));
        digits.remove(0, 1);
    }
    for (const QChar c : digits)
        FUZZ_CHECK_MSG(c >= u'0' && c <= u'9', fuzz::show(columns));
    bool ok = false;
    const double back = digits.toDouble(&ok);
    FUZZ_CHECK_MSG(ok && back == std::fabs(r),
                   QStringLiteral("%1 written as %2").arg(v, 0, 'g', 17).arg(fuzz::show(columns)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray rest = fuzz::bytes(data, size);
    const QString mask = trebuc::Cp1252::decode(fuzz::takeLine(rest));

    DatosExportacion d;
    QList<std::pair<QChar, Variant>> given; // letter -> value, the last one of a letter wins
    while (!rest.isEmpty()) {
        const QString line = trebuc::Cp1252::decode(fuzz::takeLine(rest));
        if (line.size() < 3 || line.at(1) != u':' || line.at(0).unicode() > 0x7F) continue;
        const char letter = static_cast<char>(line.at(0).unicode());
        const Variant v = value(static_cast<char>(line.at(2).unicode()), line.mid(4));
        if (letter >= '1' && letter <= '6') {
            d.CdAux[static_cast<size_t>(letter - '0')] = v;
            given.append({QLatin1Char(letter), v});
            continue;
        }
        for (const Field& f : kFields) {
            if (f.letter != letter) continue;
            d.*f.member = v;
            given.append({QLatin1Char(letter), v});
        }
    }

    const QString line = LineaExportacion(d, mask);
    FUZZ_CHECK_MSG(line.size() == mask.size(),
                   QStringLiteral("mask of %1, line of %2").arg(mask.size()).arg(line.size()));
    for (const QChar c : line) {
        FUZZ_CHECK_MSG(c.unicode() >= 0x20 && c.unicode() != 0x7F, fuzz::show(line));
        FUZZ_CHECK_MSG(trebuc::Cp1252::fromUnicode(c) >= 0, fuzz::show(line));
    }

    // Columns that belong to no field are blanks.
    QList<bool> inField(mask.size(), false);
    QString letters = QStringLiteral("123456");
    for (const Field& f : kFields)
        letters += QLatin1Char(f.letter);
    for (const QChar l : letters) {
        const auto [from, to] = run(mask, l);
        for (qsizetype i = std::max<qsizetype>(from, 0); i < to; ++i)
            inField[i] = true;
    }
    for (qsizetype i = 0; i < mask.size(); ++i)
        if (!inField[i])
            FUZZ_CHECK_MSG(line.at(i) == u' ',
                           QStringLiteral("column %1 of %2").arg(i).arg(fuzz::show(line)));

    // Numbers, for letters set once (entry and exit times take only the time of day of a date).
    for (const auto& [letter, v] : given) {
        if (!isNumber(v) || letter == u'E' || letter == u'S') continue;
        int times = 0;
        for (const auto& g : given)
            times += g.first == letter;
        if (times != 1) continue;
        const auto [from, to] = run(mask, letter);
        if (from < 0) continue;
        checkNumber(line.mid(from, to - from), v.toDouble());
    }

    // A field put into a line shorter than the mask widens it to hold the field.
    for (const QChar l : letters) {
        QString shortLine = QStringLiteral("xy");
        PonerCampoEnLinea(shortLine, QString(l), Variant(int32_t(42)), mask);
        const auto [from, to] = run(mask, l);
        FUZZ_CHECK(shortLine.size() == std::max<qsizetype>(2, to));
    }
    return 0;
}
