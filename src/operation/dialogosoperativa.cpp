#include "operation/puertosoperativa.h"

namespace {
DialogosOperativa* g_dialogos = nullptr;
}

DialogosOperativa* DialogosOperativaActual() {
    return g_dialogos;
}
void setDialogosOperativa(DialogosOperativa* dialogos) {
    g_dialogos = dialogos;
}

int16_t EditarPesada(BuffPes& bff, bool Entrada) {
    if (!g_dialogos) return 0;
    const int16_t r = g_dialogos->EditarPesada(bff, Entrada);
    // a stray answer must never be taken for a delete or a save
    return r >= 0 && r <= 4 ? r : 0;
}

int32_t SeleccionRevision(int16_t& m) {
    m = 0;
    if (!g_dialogos) return 0;
    int16_t accion = 0;
    const int32_t id = g_dialogos->SeleccionRevision(accion);
    if (id == 0 || (accion != 1 && accion != 2)) return 0;
    m = accion;
    return id;
}
