#pragma once
// The data of an operation requested from outside, handed with PermisoManiobra to the terminals
// of the platform that asks: the transit and vehicle loaded (Empty when none), the entry weight
// and the dosing data of the product.
#include "compat/trebuc/variant.h"

#include <cstdint>

struct datManiobra {
    trebuc::Variant IDTransito;
    trebuc::Variant IDVehiculo;
    trebuc::Variant PesoEntrada;
    int16_t DosifiModo = 0;
    trebuc::Variant DosifiCola;
    trebuc::Variant DosifiTolva;
    trebuc::Variant DosifiNeto;
};
