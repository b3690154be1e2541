/*
 * Asks an indicator for its weight and decodes the reply into a Lectura. Peticion supplies the
 * question that the IndicadorSimple polling repeats, and Leer hands each reply to Trama with the
 * configured address and m_divisiones. Solicitud, ValorHexa and Trama use no member state.
 */
#include "devices/drivers/ie21.h"

#include <cmath>

void ie21::setDivisionesInternas(int16_t d) {
    // a count is divided by it: anything below 1 would make every reading meaningless
    if (d >= 1) m_divisiones = d;
}

QByteArray ie21::Solicitud(int16_t direccion) {
    static const char kHexa[] = "0123456789ABCDEF";
    QByteArray s;
    s += STX;
    s += kHexa[direccion & 15];
    s += ENQ;
    s += ETX;
    return s;
}

PeticionSondeo ie21::Peticion() const {
    return {Solicitud(Configuracion().Direccion), 0, trebuc::Variant(int16_t(ETX))};
}

int ie21::ValorHexa(char c) {
    const int codigo = static_cast<unsigned char>(c);
    // '7' is 55 and gives 7; 'A' is 65 and 'a' is 97, and both give 1 + 9 = 10.
    return (codigo & 15) + (codigo > 64 ? 9 : 0);
}

std::optional<Lectura> ie21::Trama(const QByteArray& rx, int16_t direccion, int16_t divisiones) {
    const qsizetype e = rx.indexOf(ETX);
    // Counting back from the first ETX lets a frame follow leftover bytes that hold no ETX.
    if (e < 12 || rx[e - 12] != STX || ValorHexa(rx[e - 11]) != direccion) return std::nullopt;
    int h[11] = {};
    for (int i = 1; i <= 10; ++i)
        h[i] = ValorHexa(rx[e - 11 + i]);

    const int d = divisiones >= 1 ? divisiones : 1;
    // Digits 4, 3, 2, 1 give 4660 counts; with d = 10 that is floor(4665 / 10) = 466 divisions.
    int bruto = 4096 * h[4] + 256 * h[3] + 16 * h[2] + h[1];
    if (bruto > 32767) bruto = bruto - 65536 + d;
    // whole divisions, rounded half up (Int takes the floor, also below zero)
    const double divisionesPeso = std::floor(static_cast<double>(bruto + d / 2) / d);
    Lectura l;
    l.Peso = static_cast<float>(divisionesPeso * h[9] * std::pow(10.0, h[10])) + 0.0f; // never -0
    l.Estable = (h[5] & 1) != 0;
    l.Negativo = (h[5] & 8) != 0;
    l.Cero = (h[8] & 2) != 0;
    return l;
}

std::optional<Lectura> ie21::Leer(const QByteArray& rx) {
    return Trama(rx, Configuracion().Direccion, m_divisiones);
}
