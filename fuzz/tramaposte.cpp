// The Microgram posts' frames: the check of a command's answer, the poll record and its weight
// block on any bytes. Properties:
// - an accepted answer has its STX, "0" and letter before the first ETX, at position 4 or later;
// - an accepted record's checksum matches its data, and its weight never comes from a block
//   whose value goes beyond 32 bits;
// - a record built by the simulated post from the input reads back its fields.
#include "terminals/tramaposte.h"
#include "compat/trebuc/codec1252.h"
#include "peer/simulatedposte.h"
#include "support/fuzzsupport.h"

#include <cmath>

namespace {

int hexa(unsigned char c) {
    return c < 65 ? (c & 15) : (c & 15) + 9;
}

// The weight by the rule, without the reader's code; nothing beyond 32 bits.
std::optional<double> pesoEsperado(const QByteArray& b) {
    long double raw = hexa(b[3]) * 4096.0L + hexa(b[2]) * 256.0L + hexa(b[1]) * 16.0L + hexa(b[0]);
    if (raw > 32767) raw = raw - 65536 + 3;
    long double w = std::floor((raw + 1) / 3) * hexa(b[8]);
    for (int i = 0; i < hexa(b[9]); ++i) {
        w *= 10;
        if (std::fabs(w) > 2147483647.0L) return std::nullopt;
    }
    return double(w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString rx = trebuc::Cp1252::decode(bytes);
    const qsizetype etx = bytes.indexOf('\x03');

    for (const char16_t letra : {u'1', u'2', u'4', u'8'}) {
        const qsizetype stx = TramaPoste::RespuestaValida(QChar(letra), rx);
        if (stx < 0) continue;
        FUZZ_CHECK_MSG(etx >= 3 && stx + 3 <= etx && bytes[stx] == '\x02' && bytes[stx + 1] == '0' &&
                           bytes[stx + 2] == char(letra),
                       fuzz::show(bytes));
    }

    for (const bool largo : {false, true}) {
        const auto r = TramaPoste::LeerRegistro(rx, largo);
        if (!r) continue;
        const qsizetype n = r->largo ? 35 : 27;
        FUZZ_CHECK(largo || !r->largo);
        FUZZ_CHECK(etx >= n + 5);
        const QByteArray datos = bytes.mid(etx - 2 - n, n);
        FUZZ_CHECK_MSG(SimulatedPoste::checksum(datos) == bytes.mid(etx - 2, 2), fuzz::show(bytes));
        FUZZ_CHECK(r->bloquePeso.size() == 10 && r->campo.size() == (r->largo ? 24 : 16));
        const QByteArray bloque = trebuc::Cp1252::encode(r->bloquePeso);
        const auto l = TramaPoste::LeerPeso(r->bloquePeso);
        const auto esperado = pesoEsperado(bloque);
        FUZZ_CHECK_MSG(l.has_value() == esperado.has_value(), fuzz::show(bloque));
        if (l) FUZZ_CHECK_MSG(double(l->Peso) == double(float(*esperado)), fuzz::show(bloque));
        (void)TramaPoste::LeerDatosPoste(r->campo);
    }
    if (bytes.size() >= 10) (void)TramaPoste::LeerPeso(rx.left(10));

    // A record the simulated post builds from the input reads back.
    if (bytes.size() >= 4) {
        SimulatedPoste::State s;
        s.dosing = bytes[0] & 1;
        s.weight = (static_cast<unsigned char>(bytes[1]) << 4) * ((bytes[0] & 2) ? -1 : 1);
        s.stable = bytes[0] & 4;
        s.card = bytes.mid(4, 16);
        for (char& c : s.card)
            if (c == '\x02' || c == '\x03' || c == ' ') c = 'x';
        s.typed = static_cast<unsigned char>(bytes[2]) * 1000 + static_cast<unsigned char>(bytes[3]);
        s.key = (bytes[0] & 8) ? '1' : '2';
        s.dosingDigit = static_cast<unsigned char>(bytes[3]) % 10;
        const auto r = TramaPoste::LeerRegistro(trebuc::Cp1252::decode(SimulatedPoste::record(s)), s.dosing);
        FUZZ_CHECK(r && r->largo == s.dosing);
        const auto l = TramaPoste::LeerPeso(r->bloquePeso);
        FUZZ_CHECK(l && l->Peso == float(s.weight) && l->Estable == s.stable &&
                   l->Negativo == (s.weight < 0));
        const TramaPoste::DatosPoste d = TramaPoste::LeerDatosPoste(r->campo);
        FUZZ_CHECK_MSG(d.tarjeta == trebuc::Cp1252::decode(s.card), fuzz::show(s.card));
        if (s.dosing) {
            FUZZ_CHECK(d.numero == s.typed && d.tecla1 == (s.key == '1') && d.tecla2 == (s.key == '2') &&
                       d.dosificando == s.dosingDigit);
        }
    }
    return 0;
}
