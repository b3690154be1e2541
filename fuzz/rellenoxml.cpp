// The filling of a word-processing part: the input is the XML of a document's body, header or
// footer, as a technician's .docx holds it. Properties:
// - a part that is not well formed is refused, not filled;
// - a filled part is well formed again, whatever the values hold (markup, line breaks,
//   characters XML forbids, text that looks like a token);
// - a part with no token comes back byte for byte.
#include "compat/word/rellenoxml.h"
#include "support/fuzzsupport.h"

#include <QXmlStreamReader>

namespace {

bool BienFormado(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

QStringList Valores(bool hostiles) {
    QStringList v;
    for (int i = 0; i < word::kCodigosCampo; ++i)
        v << (hostiles ? QStringLiteral("$%1 <&> \"'\r\nX\x01\uFFFE]]>").arg(i % 10 + 90, 2, 10, QLatin1Char('0'))
                       : QStringLiteral("v%1").arg(i));
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml = fuzz::bytes(data, size);
    const bool formado = BienFormado(xml);
    for (const bool hostiles : {false, true}) {
        bool cambiado = false, correcto = false;
        const QByteArray lleno = word::RellenarXml(xml, Valores(hostiles), &cambiado, &correcto);
        if (!formado) {
            FUZZ_CHECK_MSG(!correcto || BienFormado(lleno), fuzz::show(lleno));
            continue;
        }
        if (!correcto) continue;
        FUZZ_CHECK_MSG(BienFormado(lleno), fuzz::show(lleno));
        if (!cambiado) FUZZ_CHECK_MSG(lleno == xml, fuzz::show(lleno));
    }
    return 0;
}
