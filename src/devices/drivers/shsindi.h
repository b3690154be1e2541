#pragma once
// The SHS 43xx indicator: short byte frames ending in an XOR check byte, polled with a 5-byte
// request and answered with a 13-byte reply; its relay outputs follow the platform's manoeuvre
// orders.
#include "devices/drivers/destinoorden.h"
#include "devices/drivers/indicadorenlinea.h"
#include "devices/salidasenindicador.h"

class shsIndi final : public IndicadorEnLinea, public SalidasEnIndicador {
public:
    static constexpr int16_t LongitudRespuesta = 13;

    explicit shsIndi(ReservaDispositivos& reserva) : IndicadorEnLinea(reserva) {}

    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;

    // SOH F8 address "K" check.
    static QString TramaPeticion(int16_t direccion);
    // SOH "z" address "L" 01 mask check.
    static QString TramaSalidas(int16_t direccion, int16_t msk);
    // The reading of a reply from that address; false when the reply is not one.
    static bool LeerRespuesta(const QString& rx, int16_t direccion, LecturaPeso& lectura);

private:
    void sondear();

    QString m_peticion;
    DestinoOrden m_destinoOrden;
};
