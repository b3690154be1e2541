#include "devices/drivers/arpege.h"

#include "compat/trebuc/utilidades.h"

namespace {
constexpr qsizetype kLongitud = 9;

// What the indicator puts in its weight field. The 7-bit sum cannot see a flipped high bit,
// so a character outside these is a damaged frame, not the end of the number.
bool campoValido(QByteArrayView campo) {
    for (const char c : campo)
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.' || c == ','))
            return false;
    return true;
}
} // namespace

QByteArray Arpege::Solicitud(int16_t direccion) {
    QByteArray s("N");
    if (direccion != 0) s += Bytes(Utilidades::EnteroATexto(direccion));
    return s;
}

PeticionSondeo Arpege::Peticion() const {
    return {Solicitud(Configuracion().Direccion), int16_t(kLongitud), trebuc::Variant()};
}

std::optional<Lectura> Arpege::Trama(const QByteArray& rx) {
    if (rx.size() != kLongitud || rx[0] != CR) return std::nullopt;
    const char estado = rx[1];
    const char mayuscula = estado >= 'a' && estado <= 'z' ? char(estado - 'a' + 'A') : estado;
    if (mayuscula != 'I' && mayuscula != 'S' && mayuscula != 'D' && mayuscula != ' ') return std::nullopt;
    int suma = 0;
    for (qsizetype i = 1; i < 8; ++i)
        suma += static_cast<unsigned char>(rx[i]);
    if ((suma & 127) != static_cast<unsigned char>(rx[8])) return std::nullopt;

    QByteArray campo = rx.mid(2, 6);
    if (!campoValido(campo)) return std::nullopt;
    campo.replace(',', '.');
    Lectura l;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    // the letter as received: a lower-case one passes the check but means neither
    l.Estable = estado == 'I';
    l.Negativo = estado == 'S' || estado == 'D';
    l.Cero = l.Peso == 0;
    return l;
}
