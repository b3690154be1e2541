// The ticket mask reader and merge: the input is a mask file (.MSK). It is read through a real
// file, its header and tokens are read in both dialects, and a weighing is merged into it, for
// printing and for a Word ticket. Properties:
// - cutting a text into literal runs and tokens loses nothing, and every token names a field;
// - the header written back from the settings read gives the same settings;
// - merging a field keeps the mask's length;
// - a value is data: values full of mask syntax ("$07", "{27}", ":LF", line breaks) give the
//   same lines with the same advances as plain values.
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "printing/mascaraticket.h"
#include "printing/mezclamascara.h"
#include "printing/serviciosmascara.h"
#include "printing/tokenizadormascara.h"
#include "support/fuzzsupport.h"

#include <QDateTime>
#include <cmath>
#include <limits>

using trebuc::Variant;
using trebuc::VariantList;
namespace Tk = TokenizadorMascara;

namespace {

const ServiciosMascara& services() {
    static const ServiciosMascara s = [] {
        ServiciosMascara m;
        m.DecimalesPeso = 1;
        m.SeparadorDecimal = u',';
        m.SeparadorMiles = u'.';
        return m;
    }();
    return s;
}

// A weighing's field values of every kind a field may hold. hostile: the texts hold mask
// syntax and line breaks, the numbers are extreme.
VariantList weighing(bool hostile, const QString& text) {
    VariantList values;
    const QDateTime when(QDate(2026, 1, 15), QTime(8, 30, 5));
    for (int c = 0; c < kCamposTicket; ++c) {
        switch (c % 7) {
        case 0:
            values << Variant(static_cast<int16_t>(hostile ? -32768 : c));
            break;
        case 1:
            values << Variant(
                static_cast<int32_t>(hostile ? std::numeric_limits<int32_t>::min() : c * 1000 + 7));
            break;
        case 2:
            values << Variant(hostile ? (c % 2 ? 1e300 : -1e300) : c * 12.345);
            break;
        case 3:
            values << Variant(hostile ? QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)) : when.addDays(c));
            break;
        case 4:
            values << Variant(hostile ? text : QStringLiteral("Texto %1").arg(c));
            break;
        case 5:
            values << Variant::null();
            break;
        default:
            values << Variant(hostile ? std::numeric_limits<float>::max() : c * 0.5f);
            break;
        }
    }
    values[2] = Variant(when);
    values[4] = Variant(when);
    values[5] = Variant(when.addSecs(3600));
    values[16] = Variant(hostile ? -1e15 : 14520.0);
    values[17] = Variant(hostile ? 1e15 : 38760.0);
    values[3] = Variant(hostile ? text : QStringLiteral("1234-BCD"));
    values[7] = Variant(hostile ? text : QStringLiteral("Cliente"));
    return values;
}

void checkTokens(const QByteArray& text, Tk::Dialecto d) {
    QByteArray joined;
    for (const Tk::Trozo& t : Tk::Trozos(text, d)) {
        FUZZ_CHECK(t.inicio == joined.size());
        joined += t.texto;
        if (!t.esCampo) continue;
        FUZZ_CHECK(t.codigo >= 0 && t.codigo < kCamposTicket);
        FUZZ_CHECK(t.ancho == t.texto.size());
        FUZZ_CHECK(Tk::CodigoEn(text, t.inicio, d) == t.codigo);
    }
    FUZZ_CHECK(joined == text);
    for (const QByteArray& line : Tk::Lineas(text)) {
        const Tk::Avance a = Tk::LeerAvance(line, d);
        FUZZ_CHECK(a.avance >= 0);
        FUZZ_CHECK(a.posicion < line.size());
    }
}

struct Header {
    int copies;
    QString codes, weights, dates, times;
    bool operator==(const Header&) const = default;
};

Header header(const AjustesMascara& a) {
    return {std::max(1, a.copias), a.codigos, a.pesos, a.fechas, a.horas};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    fuzz::clearFolder();
    fuzz::writeFile(QStringLiteral("Fuzz.msk"), raw);
    const QByteArray mask = LeerFicheroMascara(fuzz::folder(), QStringLiteral("FUZZ"));
    FUZZ_CHECK(mask == raw);

    checkTokens(mask, Tk::Dialecto::Impresora);
    checkTokens(mask, Tk::Dialecto::Editor);

    QByteArray body = mask;
    const AjustesMascara settings = LeerCabeceraMascara(body, services());
    FUZZ_CHECK(settings.copias >= 0 && settings.copias <= 99);
    if (!settings.word) {
        for (const QByteArray& line : Tk::Lineas(body)) {
            FUZZ_CHECK(!line.isEmpty());
            FUZZ_CHECK(Tk::EtiquetaCabecera(line) == Tk::Etiqueta::Ninguna);
        }
    }
    FUZZ_CHECK(EsMascaraWord(mask) == mask.contains("<WORD="));

    QByteArray again = ComponerCabeceraMascara(settings.copias, settings.codigos, settings.pesos,
                                               settings.fechas, settings.horas, services());
    const AjustesMascara reread = LeerCabeceraMascara(again, services());
    FUZZ_CHECK(header(reread) == header(settings));

    const MezclaMascara merge(services());
    for (const int field : {0, 3, 17, 93}) {
        FUZZ_CHECK(merge.MergeStr(mask, "DATO", field).size() == mask.size());
        FUZZ_CHECK(merge.MergeStr(mask, QByteArray(), field).size() == mask.size());
    }
    FUZZ_CHECK(MezclaMascara::ConvertirSecuenciasEscape(mask).size() <= mask.size());

    // The hostile texts carry the mask's own last line too, whatever syntax it has.
    const QList<QByteArray> lines = Tk::Lineas(mask);
    const QString syntax = QString::fromUtf8("$07{27}{1BH}¬:LF25\r\n$93X<COPIAS=2>") +
                           trebuc::Cp1252::decode(lines.isEmpty() ? QByteArray() : lines.last());
    const TicketImprimible plain = merge.Pesada2Print(weighing(false, QString()), mask);
    const TicketImprimible hostile = merge.Pesada2Print(weighing(true, syntax), mask);
    FUZZ_CHECK(plain.copias == settings.copias && hostile.copias == settings.copias);
    FUZZ_CHECK_MSG(plain.lineas.size() == hostile.lineas.size(),
                   QStringLiteral("%1 lines with plain values, %2 with hostile ones")
                       .arg(plain.lineas.size())
                       .arg(hostile.lineas.size()));
    for (qsizetype i = 0; i < plain.lineas.size(); ++i) {
        FUZZ_CHECK(plain.lineas[i].avance == hostile.lineas[i].avance);
        FUZZ_CHECK(plain.lineas[i].texto.size() == hostile.lineas[i].texto.size());
    }

    QByteArray wordMask = mask;
    const ListaCamposWord word = merge.Pesada2PrintForWord(weighing(true, syntax), wordMask);
    FUZZ_CHECK(word.campos.size() == kCamposTicket);
    for (int c = 0; c < kCamposTicket; ++c)
        FUZZ_CHECK(word.campos[c].codigo.toInt() == c);
    return 0;
}
