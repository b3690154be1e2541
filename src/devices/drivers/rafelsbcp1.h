#pragma once
// Rafels BCP-1: asked with "$", its address character and CR, it answers thirteen characters:
// STX, seven weight characters, a status character, two hexadecimal digits of the sum of the
// eight before them, ETX, CR.
#include "devices/drivers/indicadorsimple.h"

class RafelsBCP1 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static QByteArray Solicitud(int16_t direccion);
    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }
    int16_t CodigoTramaIncorrecta() const override { return 7; }
};
