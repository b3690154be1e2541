#pragma once
// Campesa S-400: the indicator sends its weight by itself (STX, seven characters, ETX); the
// driver only listens. Stability is counted by the driver: the sixth equal reading in a row
// is the first stable one.
#include "devices/drivers/indicadorsimple.h"

class S400 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    // Check and reading of one reply; Estable is left to the repeat count.
    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override;
    int16_t CodigoTramaIncorrecta() const override { return 7; }

private:
    float m_ultimo = 0;
    int16_t m_repeticiones = 0;
};
