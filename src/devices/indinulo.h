#pragma once
// The driver of models without one of their own: it accepts every call, opens no line and asks
// nothing, so its owner never gets a reading from it and never sees a line problem either.
#include "devices/controladorindicador.h"

class IndiNulo final : public ControladorIndicador {
public:
    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool) override {}
    void Respuesta1(const QString&, int16_t) override {}
    // Only for the contract: reports a valid exchange and a zero reading.
    void Respuesta2(const QString& rx, int16_t res) override;
    void ElAmo(AmoIndicador* f) override { m_amo.set(f); }
    int16_t ResultOpn() const override { return 0; }
    bool Zombi() const override { return m_terminado; }

    int16_t Numero() const { return m_nb; }

private:
    int16_t m_nb = 0;
    ReferenciaAmo m_amo;
    bool m_terminado = false;
};
