/*
 * Remembers its number and whether it has ended, and answers an exchange with no error and a zero
 * weight.
 */
#include "devices/indinulo.h"

void IndiNulo::WhoAmI(int16_t nb, bool vivo) {
    if (vivo)
        m_nb = nb;
    else
        m_terminado = true;
}

void IndiNulo::Respuesta2(const QString&, int16_t) {
    if (AmoIndicador* amo = m_amo.get()) amo->RefresError(m_nb, 0);
    // The owner is fetched again because it may have changed during RefresError.
    if (AmoIndicador* amo = m_amo.get()) amo->RefresVisor(false, false, false, 0.0f, m_nb);
}
