#pragma once
// Sensocar SC-20 Digital: the indicator sends eight weight characters and CR by itself; the
// driver only listens. A reading is stable when the four readings before it were equal; a
// failed exchange starts the count again.
#include "devices/drivers/indicadorsimple.h"

class SSC20Digi final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    // Check and reading of one reply; Estable is left to the repeat count.
    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override;
    void Informada(const Lectura& l) override;
    void Informar(const QString& rx, int16_t res) override;

private:
    float m_ultimo = 0;
    int16_t m_repeticiones = 0;
};
