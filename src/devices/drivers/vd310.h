#pragma once
// DIBAL VD-310: asked with STX ENQ ETX, it answers STX, a sign, seven characters, ETX, CR.
// The sign carries stability: "+" and "-" stable, "?" moving; the weight is a magnitude.
#include "devices/drivers/indicadorsimple.h"

class VD310 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }
    bool EscribeMonitor() const override { return true; }
};
