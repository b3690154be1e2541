/*
 * Polls the indicator with a single request and reads weight and status from the reply, which ends
 * in CR.
 */
#include "devices/drivers/epel_bc060.h"

#include "startup/procedimientos.h"

QByteArray epel_BC060::Solicitud(const QString& caracteresProtocolo) {
    if (caracteresProtocolo.isEmpty()) return QByteArray("$");
    return Bytes(CaracterProtocolo(caracteresProtocolo));
}

PeticionSondeo epel_BC060::Peticion() const {
    return {Solicitud(Configuracion().CaracteresProtocolo), 0, trebuc::Variant(int16_t(CR))};
}

std::optional<Lectura> epel_BC060::Trama(const QByteArray& rx) {
    const qsizetype c = rx.indexOf(CR);
    // Positions are counted back from CR, so stray characters ahead of STX do no harm.
    if (c < 10 || rx[c - 10] != STX) return std::nullopt;
    const int codigo = static_cast<unsigned char>(rx[c - 9]);
    if (codigo < 32) return std::nullopt;
    // The status is sent with 32 added: 'H' is 72, which leaves 40, that is 32 (stable) plus 8
    // (zero).
    const int estado = codigo - 32;
    QByteArray campo = rx.mid(c - 8, 8);
    Lectura l;
    // This comes before the numeric check, which would otherwise discard the dashes as no reading.
    if (campo == QByteArray(8, '-')) {
        l.Negativo = true; // the indicator shows no number
        return l;
    }
    campo.replace(',', '.');
    // a weight field that is no number gives no reading rather than a weight of 0
    if (!EsNumeroConComa(campo)) return std::nullopt;
    l.Peso = static_cast<float>(ValorNumerico(campo));
    l.Estable = (estado & 32) != 0;
    l.Cero = (estado & 8) != 0;
    l.Negativo = l.Peso < 0;
    return l;
}
