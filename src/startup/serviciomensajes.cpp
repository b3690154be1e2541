/*
 * Passes message requests to the one registered box, which it does not own. Without a box the text
 * is logged, so logic can run before the screens exist.
 */
#include "startup/serviciomensajes.h"

#include <QtGlobal>

namespace {
ServicioMensajes* g_servicio = nullptr;
} // namespace

ServicioMensajes* ServicioMensajesActual() {
    return g_servicio;
}

void setServicioMensajes(ServicioMensajes* servicio) {
    g_servicio = servicio;
}

int32_t MensajeModal(const QString& texto, const trebuc::Variant& botones, const trebuc::Variant& titulo) {
    if (!g_servicio) {
        qWarning("Mirvex: %s", qUtf8Printable(texto));
        return 0;
    }
    return g_servicio->VerModal(texto, botones, titulo);
}
