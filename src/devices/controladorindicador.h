#pragma once
// What every indicator driver offers. The device pool creates the driver of an indicator's model
// (through the factories of FabricaDispositivos), activates it with WhoAmI and deactivates it
// when its last user lets it go; the line answers it through Respuesta1 and Respuesta2.
//
// Life of a driver: created idle and not finished; WhoAmI(nb, true) copies the record of
// indicator nb and takes its line from the pool; ElAmo and FreeRun(true) start the polling;
// WhoAmI(nb, false) marks it finished; it reports Zombi once no exchange is in progress; the pool
// then drops it, and the driver releases its line as it is destroyed. A finished driver is never
// activated again.
#include "devices/amoindicador.h"
#include "devices/canalcomunicacion.h"

#include <cstdint>

class ControladorIndicador : public ClienteCanal {
public:
    // Activation as indicator nb (vivo true) or deactivation (vivo false).
    virtual void WhoAmI(int16_t nb, bool vivo) = 0;
    // Starts or stops the continuous polling; a stop takes effect at the next answer.
    virtual void FreeRun(bool start) = 0;
    // Respuesta1 (one-shot questions) and Respuesta2 (the polling question) come from ClienteCanal.

    // The owner that receives RefresError and RefresVisor; nullptr for none.
    virtual void ElAmo(AmoIndicador* f) = 0;
    // The opening state of the driver's line: -1 opening, 0 usable, otherwise a CodigoResultado.
    virtual int16_t ResultOpn() const = 0;
    // True once the driver is finished and has no exchange in progress.
    virtual bool Zombi() const = 0;

    // Settings the pool makes right after creating the driver of some models, before WhoAmI:
    // internal counts per display division (the IE-21 family) and the framed protocol (the
    // IE-152 family). Drivers without them ignore them.
    virtual void setDivisionesInternas(int16_t /*d*/) {}
    virtual void setNwProto(bool /*nuevo*/) {}
};
