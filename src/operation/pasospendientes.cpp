// Steps of the weighing that other pieces of the screen fill in, each in a file of its own as it
// comes. Until then the terminals get no data with a start, and the weighing goes no further
// than the captured weight.
#include "operation/nucleooperativa.h"

datManiobra NucleoOperativa::DatosManiobra() {
    return datManiobra{};
}

void NucleoOperativa::TrasCaptura() {}

void NucleoOperativa::ReanudarSalida() {}

void NucleoOperativa::AvanzarRegistro() {}
