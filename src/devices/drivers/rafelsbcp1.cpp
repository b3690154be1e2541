/*
 * Builds the BCP-1 request and turns its fixed-length answer into a reading. Peticion asks for a
 * reply ended by CR, and Leer hands what arrives to Trama, which checks framing, sum and digits
 * before it fills anything.
 */
#include "devices/drivers/rafelsbcp1.h"

namespace {

constexpr qsizetype kLongitud = 13;

int digitoHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray RafelsBCP1::Solicitud(int16_t direccion) {
    QByteArray s("$");
    // The address travels as one raw character holding its low four bits, not as a digit: 3 is
    // code 3.
    s += char(direccion & 15);
    s += CR;
    return s;
}

PeticionSondeo RafelsBCP1::Peticion() const {
    return {Solicitud(Configuracion().Direccion), 0, trebuc::Variant(int16_t(CR))};
}

std::optional<Lectura> RafelsBCP1::Trama(const QByteArray& rx) {
    if (rx.size() != kLongitud || rx[0] != STX || rx[11] != ETX || rx[12] != CR) return std::nullopt;
    const int alto = digitoHexa(rx[9]), bajo = digitoHexa(rx[10]);
    if (alto < 0 || bajo < 0) return std::nullopt;
    int suma = 0;
    // The cast keeps characters above 127 from subtracting. Seven "0" and status "1" sum 7 * 48 +
    // 49 = 385, and 385 % 256 = 129, "81".
    for (qsizetype i = 1; i < 9; ++i)
        suma += static_cast<unsigned char>(rx[i]);
    if (suma % 256 != alto * 16 + bajo) return std::nullopt;
    const QByteArrayView campo = QByteArrayView(rx).sliced(1, 7);
    if (!EsNumerico(campo)) return std::nullopt;

    const int estado = static_cast<unsigned char>(rx[8]) & 15;
    Lectura l;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    l.Estable = (estado & 1) != 0;
    l.Cero = (estado & 2) != 0;
    l.Negativo = (estado & 4) != 0;
    return l;
}
