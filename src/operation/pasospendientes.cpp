// Steps of the weighing that other pieces of the screen fill in, each in a file of its own as it
// comes. Until then the obligatory data are always in, no weight is refused, the terminals get
// no data with a start, and the weighing goes no further than the captured weight.
#include "operation/nucleooperativa.h"

QString NucleoOperativa::ComprobarObligatorios(bool) {
    return QString();
}

bool NucleoOperativa::NetoNegativo(double) {
    return false;
}

bool NucleoOperativa::NetoFueraDeCotas(double) {
    return false;
}

bool NucleoOperativa::BrutoFueraDeCotas(double) {
    return false;
}

datManiobra NucleoOperativa::DatosManiobra() {
    return datManiobra{};
}

void NucleoOperativa::TrasCaptura() {}

void NucleoOperativa::ReanudarSalida() {}

void NucleoOperativa::AvanzarRegistro() {}
