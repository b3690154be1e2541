/*
 * Tells the edition from the compiled-in product name unless a forced value overrides it, and
 * holds the remote folder in memory.
 */
#include "startup/edicion.h"

namespace {
int g_forzada = -1;
QString g_remota;
} // namespace

bool EsVersionServicio() {
    // Only 1 forces the service edition; 0 or 2 forces the ordinary one.
    if (g_forzada >= 0) return g_forzada == 1;
    return QStringLiteral(MIRVEX_PRODUCT_NAME).contains(QLatin1String("SERVICIO"));
}

void setVersionServicioParaPruebas(int servicio) { g_forzada = servicio; }

const QString& CarpetaRemota() { return g_remota; }
void setCarpetaRemota(const QString& carpeta) { g_remota = carpeta; }
