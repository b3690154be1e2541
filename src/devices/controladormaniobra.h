#pragma once
// What the manoeuvre adapter (traffic lights and barriers of a platform) offers: it takes one
// output mask (OrdenManiobra) per platform state and sends it to where the outputs are, through
// the driver of a hosting indicator, a line or a parallel port.
#include "devices/canalcomunicacion.h"

#include <cstdint>

class ControladorManiobra : public ClienteCanal {
public:
    // The state of the last order.
    enum EstadoOrden : int16_t { Terminada = 0, EnCurso = 1, Fallida = 2 };

    // Activation as manoeuvre system i (its record and output path) or deactivation.
    virtual void WhoAmI(int16_t i, bool vivo) = 0;
    // Respuesta1 (the answer to an order, from the hosting driver or the line) comes from
    // ClienteCanal.
    // 0 for a parallel system; otherwise the hosting driver's or the line's ResultOpn.
    virtual int16_t ResultOpn() const = 0;
    // EstadoOrden as a number.
    virtual int16_t ResultOrden() const = 0;
    // True once finished with no order in progress.
    virtual bool Zombi() const = 0;
    // Sends order msk; dropped while the previous order is unanswered.
    virtual void EnvioOrdenManiobra(int16_t msk) = 0;

    // An adapter asks nothing on the continuous queue.
    void Respuesta2(const QString&, int16_t) override {}
};
