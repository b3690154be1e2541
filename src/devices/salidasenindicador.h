#pragma once
// Optional group of an indicator driver whose device has relay outputs: the manoeuvre adapter
// switches them through it. Callers look for it with dynamic_cast on the driver.
#include "devices/canalcomunicacion.h"

#include <cstdint>

class SalidasEnIndicador {
public:
    virtual ~SalidasEnIndicador() = default;
    // Sends the output mask msk; the driver answers amo->Respuesta1("", res).
    virtual void EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) = 0;
};
