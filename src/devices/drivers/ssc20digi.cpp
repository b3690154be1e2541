/*
 * Listens for weights sent unasked: Trama decodes one, Leer marks it stable from the repeat count,
 * and Informada updates that count from the reading it is given.
 */
#include "devices/drivers/ssc20digi.h"

#include "devices/codigoresultado.h"

PeticionSondeo SSC20Digi::Peticion() const {
    return {QByteArray(), 0, trebuc::Variant(int16_t(CR))};
}

std::optional<Lectura> SSC20Digi::Trama(const QByteArray& rx) {
    const qsizetype c = rx.indexOf(CR);
    // Also covers a missing CR, where indexOf gives -1.
    if (c < 8) return std::nullopt;
    QByteArray campo = rx.mid(c - 8, 8);
    if (!EsNumerico(campo)) return std::nullopt;
    campo.replace(',', '.');
    Lectura l;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    l.Cero = l.Peso == 0;
    l.Negativo = l.Peso < 0;
    return l;
}

std::optional<Lectura> SSC20Digi::Leer(const QByteArray& rx) {
    std::optional<Lectura> l = Trama(rx);
    if (l) l->Estable = m_repeticiones >= 4;
    return l;
}

void SSC20Digi::Informada(const Lectura& l) {
    // A new weight sets the count to 0; four repeats of it bring the count to 4, where it stays.
    if (l.Peso != m_ultimo) {
        m_ultimo = l.Peso;
        m_repeticiones = 0;
    } else if (m_repeticiones < 4) {
        ++m_repeticiones;
    }
}

void SSC20Digi::Informar(const QString& rx, int16_t res) {
    if (res != CodigoResultado::Correcto) m_repeticiones = 0;
    IndicadorSimple::Informar(rx, res);
}
