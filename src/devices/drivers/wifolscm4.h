#pragma once
// The Fidens-Wifols CM4 family (CM4, IP2, CM6): polled with one character, answered in one of
// two text formats, up to three silent polls in a row absorbed, and a deduction value sent to
// the indicator on request.
#include "devices/drivers/indicadorenlinea.h"
#include "devices/mermaenindicador.h"

class WifolsCM4 final : public IndicadorEnLinea, public MermaEnIndicador {
public:
    // The extra wait of a poll while the indicator answers.
    static constexpr int16_t EsperaCorta = 150;

    enum class Respuesta { Invalida, Formato1, Formato2 };

    explicit WifolsCM4(ReservaDispositivos& reserva) : IndicadorEnLinea(reserva) {}

    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Mermar(int16_t X) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;

    QString Comando() const { return m_comando; }
    QChar Inicio() const { return m_inicio; }
    QChar Fin() const { return m_fin; }

    // The check character of format 1 over the twelve characters from the stable flag to the
    // end of the weight.
    static QChar Comprobacion(const QString& cuerpo);
    // The reply located from its first CR backwards, and its reading. A reply in its layout
    // whose weight is not a number reads as no weight.
    static Respuesta LeerRespuesta(const QString& rx, QChar inicio, QChar fin, LecturaPeso& lectura);
    // Address character, "M" (0 or more) or "N", start, three digits, end; "" from 1000 up.
    static QString TramaMerma(int16_t direccion, int X, QChar inicio, QChar fin);

private:
    void sondear(int16_t espera);

    QString m_comando = QStringLiteral("P");
    QChar m_inicio = QChar(2);
    QChar m_fin = QChar(3);
    int16_t m_cuenta = 0; // polls in a row, to absorb time-outs
};
