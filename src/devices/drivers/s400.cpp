/*
 * Listens for weights the S-400 sends unasked: the request is empty and ETX ends a message. Trama
 * reads one message without state; Leer adds stability from the readings before it.
 */
#include "devices/drivers/s400.h"

PeticionSondeo S400::Peticion() const {
    return {QByteArray(), 0, trebuc::Variant(int16_t(ETX))};
}

std::optional<Lectura> S400::Trama(const QByteArray& rx) {
    const qsizetype n = rx.size();
    // Counted from the end, so characters ahead of the last nine are ignored.
    if (n < 9 || rx[n - 9] != STX || rx[n - 1] != ETX) return std::nullopt;
    const QByteArrayView campo = QByteArrayView(rx).sliced(n - 8, 7);
    if (!EsNumerico(campo)) return std::nullopt;
    Lectura l;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    l.Negativo = l.Peso < 0;
    l.Cero = l.Peso == 0;
    return l;
}

std::optional<Lectura> S400::Leer(const QByteArray& rx) {
    std::optional<Lectura> l = Trama(rx);
    if (!l) return l;
    if (l->Peso == m_ultimo) {
        // The count stops at 5 and stays stable until the weight changes; an invalid message
        // leaves it untouched.
        if (m_repeticiones < 5) ++m_repeticiones;
    } else {
        m_ultimo = l->Peso;
        m_repeticiones = 0;
    }
    l->Estable = m_repeticiones == 5;
    return l;
}
