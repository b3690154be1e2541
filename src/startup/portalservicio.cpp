/*
 * Keeps the borrowed pointer through which callers reach the registered portal.
 */
#include "startup/portalservicio.h"

namespace {
PortalServicio* g_portal = nullptr;
} // namespace

PortalServicio* PortalServicioActual() {
    return g_portal;
}
void setPortalServicio(PortalServicio* portal) {
    g_portal = portal;
}
