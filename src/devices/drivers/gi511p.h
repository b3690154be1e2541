#pragma once
// Giropès GI511P: asked with ESC ENQ, it answers "$", nineteen characters, LF, CR: the weight,
// a blank and text ending in three status characters.
#include "devices/drivers/indicadorsimple.h"

class GI511P final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }
    bool EscribeMonitor() const override { return true; }
};
