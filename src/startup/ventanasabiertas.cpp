/*
 * Keeps the borrowed pointer to the object that answers for the windows.
 */
#include "startup/ventanasabiertas.h"

namespace {
VentanasAbiertas* g_ventanas = nullptr;
} // namespace

VentanasAbiertas* VentanasAbiertas::instancia() { return g_ventanas; }
void VentanasAbiertas::setInstancia(VentanasAbiertas* ventanas) { g_ventanas = ventanas; }
