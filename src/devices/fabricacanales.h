#pragma once
// The line classes by line kind (UsoCanal): the device pool creates a line through here. The
// serial line serves kinds 0 (RS485) and 1 (RS232) from the start; other line classes register
// their kinds at start. Kind 4 is reserved and never gives a line.
#include "devices/canalcomunicacion.h"

#include <cstdint>
#include <functional>
#include <memory>

class FabricaCanales {
public:
    // Makes the line object of line number n: its CanalUso set to n and loaded (the opening
    // started; its outcome is read later through ResultOpn). Destroying the object unloads it
    // and closes its port; that may happen from inside one of its own answer callbacks.
    using Creador = std::function<std::unique_ptr<CanalComunicacion>(int16_t n)>;

    // An empty creador removes the kind. Kind 4 and kinds outside 0 to 5 are refused.
    static bool Registrar(int16_t uso, Creador creador);
    static bool Registrado(int16_t uso);
    // The line of kind uso for line n; nullptr when the kind has no line class.
    static std::unique_ptr<CanalComunicacion> Crear(int16_t uso, int16_t n);
    // Back to the serial line for kinds 0 and 1 only.
    static void Restablecer();
};
