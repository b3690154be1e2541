// The VN1 terminal's poll reader and command-answer check on any bytes. The first byte picks
// the address (its low four bits); the rest is the answer. Properties:
// - an accepted reading's status letters match [EX][ZX][NX], its weight is finite, its card and
//   keypad texts hold no blank;
// - an accepted command answer starts with the address and the letter, ends with CR and holds
//   "OK".
#include "terminals/tramavn1.h"
#include "compat/trebuc/codec1252.h"
#include "support/fuzzsupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QString direccion = TramaVN1::Direccion(static_cast<int16_t>(data[0] & 15));
    const QByteArray bytes = fuzz::bytes(data + 1, size - 1);
    const QString rx = trebuc::Cp1252::decode(bytes);

    if (const auto l = TramaVN1::AnalizarLectura(direccion, rx)) {
        FUZZ_CHECK_MSG(rx.startsWith(direccion + QLatin1Char('Q')) && rx.endsWith(QChar(13)),
                       fuzz::show(bytes));
        FUZZ_CHECK(std::isfinite(l->peso));
        FUZZ_CHECK(!l->tarjeta.contains(u' ') && !l->teclado.contains(u' '));
        const QString cuerpo = rx.mid(3).trimmed();
        FUZZ_CHECK(cuerpo.size() >= 3);
        FUZZ_CHECK((cuerpo[0] == u'E') == l->estable && (cuerpo[0] == u'E' || cuerpo[0] == u'X'));
        FUZZ_CHECK((cuerpo[1] == u'Z') == l->cero && (cuerpo[1] == u'Z' || cuerpo[1] == u'X'));
        FUZZ_CHECK((cuerpo[2] == u'N') == l->negativo && (cuerpo[2] == u'N' || cuerpo[2] == u'X'));
    }
    for (const char letra : {'B', 'A', 'F', 'D', 'C', 'T', 'L', 'S'}) {
        if (!TramaVN1::RespuestaValida(direccion, QLatin1Char(letra), rx)) continue;
        FUZZ_CHECK_MSG(rx.startsWith(direccion + QLatin1Char(letra)) && rx.endsWith(QChar(13)) &&
                           rx.contains(QLatin1String("OK")),
                       fuzz::show(bytes));
    }
    return 0;
}
