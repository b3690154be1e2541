#pragma once
// Rafels DLT-30: asked with "$" CR, it answers three copies of one frame (STX, seven
// characters, ETX, CR); the copies must agree. Its weight is always stable, and a missing
// answer means no weight rather than a fault.
#include "devices/drivers/indicadorsimple.h"

class RafelsDLT30 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }
    int16_t CodigoTramaIncorrecta() const override { return 7; }
    void Informar(const QString& rx, int16_t res) override;
};
