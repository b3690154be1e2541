/*
 * Keeps the installed dialog as a bare pointer, so its owner must install nullptr before
 * destroying it.
 */
#include "data/dialogoincrement.h"

#include <algorithm>

namespace {
DialogoIncremEnt* g_dialogo = nullptr;
} // namespace

DialogoIncremEnt* DialogoIncremEntActual() { return g_dialogo; }

void setDialogoIncremEnt(DialogoIncremEnt* dialogo) { g_dialogo = dialogo; }

int16_t IncremEntGap() {
    if (!g_dialogo) return 0;
    return std::clamp<int16_t>(g_dialogo->Gap(), 0, kMaximoGapEntrada);
}
