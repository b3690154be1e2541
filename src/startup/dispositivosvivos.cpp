/*
 * Holds the one pool pointer, null until setInstancia gives it a value.
 */
#include "startup/dispositivosvivos.h"

namespace {
DispositivosVivos* g_pool = nullptr;
} // namespace

DispositivosVivos* DispositivosVivos::instancia() { return g_pool; }
void DispositivosVivos::setInstancia(DispositivosVivos* pool) { g_pool = pool; }
