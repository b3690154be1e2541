/*
 * Polls the indicator for its weight: Trama checks and reads one reply, and Leer compares it with
 * the previous weight to decide stability.
 */
#include "devices/drivers/d410.h"

PeticionSondeo D410::Peticion() const {
    return {QByteArray("XN\r\n"), 0, trebuc::Variant(int16_t(CR))};
}

std::optional<Lectura> D410::Trama(const QByteArray& rx) {
    const qsizetype c = rx.indexOf(CR);
    // Nine weight characters plus the five of the unit text put CR at index 14 at the earliest.
    if (c < 14 || QByteArrayView(rx).sliced(9, 5) != QByteArrayView(" kg N")) return std::nullopt;
    const QByteArrayView campo = QByteArrayView(rx).first(9);
    if (!EsNumerico(campo)) return std::nullopt;
    Lectura l;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    l.Negativo = l.Peso < 0;
    return l;
}

std::optional<Lectura> D410::Leer(const QByteArray& rx) {
    std::optional<Lectura> l = Trama(rx);
    // An unreadable reply leaves the count untouched, so it does not break a run of equal weights.
    if (!l) return l;
    if (l->Peso == m_ultimo) {
        // Stopping at 4 keeps a steady weight stable however long it lasts.
        if (m_repeticiones < 4) ++m_repeticiones;
    } else {
        m_ultimo = l->Peso;
        m_repeticiones = 1;
    }
    l->Estable = m_repeticiones == 4;
    l->Cero = l->Peso == 0 && l->Estable;
    return l;
}
