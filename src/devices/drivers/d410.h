#pragma once
// Bilanciai D-410: asked with "XN" CR LF, it answers nine weight characters, " kg N" and CR.
// Stability is counted by the driver: the fourth equal reading in a row is the first stable
// one, and zero is only told for a stable 0.
#include "devices/drivers/indicadorsimple.h"

class D410 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    // Check and reading of one reply; Estable and Cero are left to the repeat count.
    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    void Activado() override { m_ultimo = -99999; } // the first reading never counts as a repeat
    std::optional<Lectura> Leer(const QByteArray& rx) override;
    bool EscribeMonitor() const override { return true; }

private:
    float m_ultimo = 0;
    int16_t m_repeticiones = 0;
};
