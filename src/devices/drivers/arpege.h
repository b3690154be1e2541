#pragma once
// Arpege ID100/200: asked with "N" and its address, it answers nine characters: CR, a status
// letter, six weight characters and a 7-bit sum of the seven before it.
#include "devices/drivers/indicadorsimple.h"

class Arpege final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static QByteArray Solicitud(int16_t direccion);
    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }
};
