/*
 * Builds the button mask of the leave dialog, Cancel included in each one built.
 */
#include "startup/salida.h"

namespace Salida {

int16_t Mascara(bool conSalir, bool conOcultar, bool conApagar) {
    int16_t m = BitCancelar;
    // Offering only Salir gives 1 + 8 = 9.
    if (conSalir) m |= BitSalir;
    if (conOcultar) m |= BitOcultar;
    if (conApagar) m |= BitApagar;
    return m;
}

int16_t MascaraEfectiva(int16_t msk) {
    return msk == 0 ? Todos : msk;
}

} // namespace Salida
