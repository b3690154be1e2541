/*
 * Holds a borrowed pointer to the operating screen and the function that loads one. A request
 * reuses the screen while it reports itself loaded and otherwise calls the loader.
 */
#include "startup/pantallaoperativa.h"

namespace {
PantallaOperativa* g_pantalla = nullptr;
std::function<PantallaOperativa*()> g_carga;
} // namespace

PantallaOperativa* PantallaOperativaActual() { return g_pantalla; }
void setPantallaOperativa(PantallaOperativa* pantalla) { g_pantalla = pantalla; }

void setCargaPantallaOperativa(std::function<PantallaOperativa*()> carga) { g_carga = std::move(carga); }

PantallaOperativa* ObtenerPantallaOperativa() {
    if (g_pantalla && g_pantalla->ToyCargao()) return g_pantalla;
    if (!g_carga) return nullptr;
    PantallaOperativa* nueva = g_carga();
    // A failed load leaves the earlier registration.
    if (nueva) g_pantalla = nueva;
    return nueva;
}
