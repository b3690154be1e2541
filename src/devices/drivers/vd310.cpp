/*
 * Asks for a weight and decodes the reply by counting back from its first ETX.
 */
#include "devices/drivers/vd310.h"

PeticionSondeo VD310::Peticion() const {
    return {QByteArray("\x02\x05\x03", 3), 0, trebuc::Variant(int16_t(CR))};
}

std::optional<Lectura> VD310::Trama(const QByteArray& rx) {
    const qsizetype e = rx.indexOf(ETX);
    // With ETX at index 9, STX is at 0, the sign at 1 and the weight at 2 to 8; a missing ETX
    // gives -1 and fails here too.
    if (e < 9 || rx[e - 9] != STX) return std::nullopt;
    const char signo = rx[e - 8];
    if (signo != '+' && signo != '-' && signo != '?') return std::nullopt;
    const QByteArrayView campo = QByteArrayView(rx).sliced(e - 7, 7);
    Lectura l;
    if (!EsNumerico(campo)) {
        l.Negativo = true; // the indicator shows no number
        return l;
    }
    l.Peso = static_cast<float>(ValorNumerico(campo));
    l.Estable = signo != '?';
    l.Negativo = signo == '-';
    l.Cero = l.Peso == 0;
    return l;
}
