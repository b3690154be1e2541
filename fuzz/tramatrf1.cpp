// The TRF1 terminal's two answer readers and the keypad entry's readings on any bytes. The
// first byte is the terminal's address; the rest is the answer. Properties:
// - an accepted command answer has the address, STX and the letters before the first ETX, at
//   position 7 or later;
// - an accepted poll answer starts with the address and a poll's letters and ends at its ETX;
// - the keypad reading is one of its forms and the keyed number never overflows.
#include "terminals/tramatrf1.h"
#include "compat/trebuc/codec1252.h"
#include "support/fuzzsupport.h"
#include "terminals/clsacepto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QChar direccion = trebuc::Cp1252::toUnicode(data[0]);
    const QByteArray bytes = fuzz::bytes(data + 1, size - 1);
    const QString rx = trebuc::Cp1252::decode(bytes);
    const qsizetype etx = bytes.indexOf('\x03');

    for (const char* patron : {"LV1", "PI?", "K??", "RM?", "PDP"}) {
        const QString p = QString::fromLatin1(patron);
        const auto estado = TramaTRF1::EstadoRespuesta(direccion, p, rx);
        if (!estado) {
            FUZZ_CHECK(!TramaTRF1::RespuestaValida(direccion, p, rx));
            continue;
        }
        FUZZ_CHECK_MSG(etx >= 6 && rx.at(etx - 6) == direccion && bytes[etx - 5] == '\x02' &&
                           rx.at(etx - 1) == *estado,
                       fuzz::show(bytes));
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(p.at(i) == u'?' || rx.at(etx - 4 + i) == p.at(i));
    }

    if (const auto r = TramaTRF1::LeerSondeo(direccion, rx)) {
        FUZZ_CHECK(rx.at(0) == direccion && rx.at(4) == QChar(2) && rx.endsWith(QChar(3)));
        FUZZ_CHECK(r->letras == QLatin1String("TDT") || r->letras == QLatin1String("KT0"));
        FUZZ_CHECK(r->datos.size() == rx.size() - 6);
    }

    clsAcepto a;
    a.setBuffer(rx);
    const QString lectura = a.Buffer();
    const int32_t numero = a.BffLong();
    FUZZ_CHECK(lectura.isEmpty() || lectura == QString(QChar(27)) || lectura == QLatin1String("0") ||
               rx.startsWith(lectura));
    if (lectura.isEmpty() || lectura == QString(QChar(27))) FUZZ_CHECK(numero == 0 || rx.endsWith(QChar(13)));
    // the keyed text as a list of kinds: no overflow either
    a.Definir(trebuc::Variant(trebuc::VariantList{trebuc::Variant(rx), trebuc::Variant(lectura)}));
    a.resetEntradas();
    a.EntrarDato();
    (void)a.Tipo();
    return 0;
}
