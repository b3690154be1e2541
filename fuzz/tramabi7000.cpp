// The BI-7000 frame readers on any bytes: the frame check, the weight text and the ticket
// recooking. Properties:
// - an accepted frame has an ETX at position 5 or later and its check recomputes to the two
//   characters before that ETX;
// - a weight reading is finite and flags nothing when the text is not 9 characters long
//   (beyond zero for a zero weight);
// - every recooked ticket line is 23 characters.
#include "terminals/tramabi7000.h"
#include "compat/trebuc/codec1252.h"
#include "support/fuzzsupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString rx = trebuc::Cp1252::decode(bytes);

    if (const auto t = TramaBI7000::LeerTrama(rx)) {
        const qsizetype fin = rx.indexOf(QChar(TramaBI7000::ETX));
        FUZZ_CHECK_MSG(fin >= 4, fuzz::show(bytes));
        FUZZ_CHECK_MSG(TramaBI7000::ControlXor(rx.left(fin - 2)) == rx.mid(fin - 2, 2), fuzz::show(bytes));
        FUZZ_CHECK(t->codigo == rx.at(1) && t->datos == rx.mid(2, fin - 4));
    }

    const LecturaPeso l = TramaBI7000::LeerPeso(rx);
    FUZZ_CHECK(std::isfinite(l.Peso));
    if (rx.size() != 9) FUZZ_CHECK(!l.Estable);
    FUZZ_CHECK(l.Negativo == (l.Peso < 0.0f));

    // the bytes as ticket lines, split at line feeds
    trebuc::VariantList lineas;
    for (const QString& s : rx.split(QChar(u'\n')))
        lineas.append(trebuc::Variant(s));
    const trebuc::Variant r = TramaBI7000::Recocinado(trebuc::Variant(lineas));
    FUZZ_CHECK(r.isArray());
    for (const trebuc::Variant& v : r.list())
        FUZZ_CHECK_MSG(v.toString().size() == 23, fuzz::show(bytes));
    return 0;
}
