/*
 * Polls the DLT-30 and accepts a reading only when the three copies in its reply are well framed
 * and carry the same field. Informar turns silence into a normal result before the base class
 * would report it.
 */
#include "devices/drivers/rafelsdlt30.h"

#include "devices/codigoresultado.h"

namespace {
constexpr qsizetype kCopia = 10;
constexpr qsizetype kCopias = 3;
} // namespace

PeticionSondeo RafelsDLT30::Peticion() const {
    // The reply is sized at 30 characters with no terminator, because each copy ends in CR and the
    // first would end it early.
    return {QByteArray("$\r"), int16_t(kCopia * kCopias), trebuc::Variant()};
}

std::optional<Lectura> RafelsDLT30::Trama(const QByteArray& rx) {
    if (rx.size() != kCopia * kCopias) return std::nullopt;
    const QByteArrayView todo(rx);
    const QByteArrayView campo = todo.sliced(1, 7);
    for (qsizetype k = 0; k < rx.size(); k += kCopia) {
        if (rx[k] != STX || rx[k + 8] != ETX || rx[k + 9] != CR) return std::nullopt;
        if (todo.sliced(k + 1, 7) != campo) return std::nullopt;
    }
    if (!EsNumerico(campo)) return std::nullopt;
    Lectura l;
    l.Estable = true;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    return l;
}

void RafelsDLT30::Informar(const QString& rx, int16_t res) {
    // Only silence is special; other results, bad frames included, take the base class's path.
    if (res != CodigoResultado::SinRespuesta) {
        IndicadorSimple::Informar(rx, res);
        return;
    }
    // the indicator keeps quiet while it has no weight to give
    InformarError(CodigoResultado::Correcto);
    InformarLectura(Lectura{false, true, false, 0});
}
