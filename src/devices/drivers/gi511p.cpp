/*
 * Asks for a weight with ESC ENQ and accepts only an answer in which a "$" stands exactly 21
 * places before the first CR.
 */
#include "devices/drivers/gi511p.h"

PeticionSondeo GI511P::Peticion() const {
    return {QByteArray("\x1b\x05", 2), 0, trebuc::Variant(int16_t(CR))};
}

std::optional<Lectura> GI511P::Trama(const QByteArray& rx) {
    const qsizetype c = rx.indexOf(CR);
    if (c < 21) return std::nullopt;
    // With "$" at 0, the nineteen characters fill 1 to 19, LF is at 20 and CR at 21.
    const qsizetype dolar = c - 21;
    if (rx[dolar] != '$') return std::nullopt;
    const qsizetype lf = rx.indexOf(LF, dolar + 2);
    if (lf < 0) return std::nullopt;

    const QByteArray s = Recortar(rx.mid(dolar + 1, lf - dolar - 1));
    const qsizetype blanco = s.indexOf(' ');
    if (blanco < 0) return std::nullopt; // no status after the weight
    QByteArray peso = s.left(blanco);
    peso.replace(',', '.');
    const QByteArray resto = s.mid(blanco + 1);
    // a frame whose status is cut short, or whose weight is no number, gives no reading
    if (resto.size() < 3 || !EsNumeroConComa(peso)) return std::nullopt;
    const auto a = static_cast<unsigned char>(resto[resto.size() - 3]);
    const auto e = static_cast<unsigned char>(resto[resto.size() - 1]);
    Lectura l;
    l.Peso = static_cast<float>(ValorNumerico(peso));
    // A ':' (0x3A) has bits 8 and 2 set, so it reads as stable and zero.
    l.Estable = (a & 8) != 0;
    l.Cero = (a & 2) != 0;
    l.Negativo = (e & 3) != 0;
    return l;
}
