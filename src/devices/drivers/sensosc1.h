#pragma once
// The Sensocar SC-1/SC-10 indicator. It may transmit on its own: the driver first listens,
// answers each message it hears with "P", and polls once the line has stayed silent for a
// moment; up to three silent polls in a row are absorbed. Its outputs follow the platform's
// manoeuvre orders.
#include "devices/drivers/destinoorden.h"
#include "devices/drivers/indicadorenlinea.h"
#include "devices/salidasenindicador.h"

class SensoSC1 final : public IndicadorEnLinea, public SalidasEnIndicador {
public:
    enum Fase : int16_t { Escucha = 0, Sondeo = 1 };
    // The silence, in milliseconds beyond the line's character time, after which polling starts.
    static constexpr int16_t EsperaEscucha = 200;

    explicit SensoSC1(ReservaDispositivos& reserva) : IndicadorEnLinea(reserva) {}

    void WhoAmI(int16_t nb, bool vivo) override;
    void EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;

    Fase FaseActual() const { return m_fase; }

    // "S", the address in two digits when it is not 0, the command, CR.
    static QString Trama(int16_t direccion, const QString& comando);
    // The reply that ends at the first CR, from that address; false when it is not one.
    static bool LeerRespuesta(const QString& rx, int16_t direccion, LecturaPeso& lectura);

private:
    void escuchar();
    void sondear();

    QString m_peticion;
    Fase m_fase = Escucha;
    int16_t m_cuenta = 0; // polls in a row, to absorb time-outs
    DestinoOrden m_destinoOrden;
};
