#pragma once
// What every remote-display driver offers. A display only receives: each weight and each
// exchange result of the platform's indicators is sent to it as a send-only question on the
// continuous queue of its line, and the driver ends each such exchange in Respuesta2.
#include "devices/amoindicador.h"
#include "devices/canalcomunicacion.h"

#include <cstdint>

class ControladorRepetidor : public ClienteCanal {
public:
    // Activation as remote display i (copies its record, takes its line) or deactivation.
    virtual void WhoAmI(int16_t i, bool vivo) = 0;
    // The platform that shows on it; kept, not called.
    virtual void ElAmo(AmoIndicador* f) = 0;
    // The line's opening state; 0 for a display that is not on a line.
    virtual int16_t ResultOpn() const = 0;
    // Sends the weight frame.
    virtual void RefrescoVisor(bool Esta, bool Nega, bool Zero, float Peso) = 0;
    // Sends the error frame when X is not 0.
    virtual void IndicacionError(int16_t X) = 0;
    // The finished flag.
    virtual bool Zombi() const = 0;

    // A display asks no one-shot questions.
    void Respuesta1(const QString&, int16_t) override {}
};
