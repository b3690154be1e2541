#include "operation/dialogosoperativa.h"

namespace {
DialogosOperativa* g_dialogos = nullptr;
} // namespace

DialogosOperativa& Dialogos() {
    static SinDialogos ninguno;
    return g_dialogos ? *g_dialogos : ninguno;
}

void setDialogos(DialogosOperativa* d) {
    g_dialogos = d;
}

int16_t EditarPesada(BuffPes& bff, bool Entrada) {
    const int16_t r = Dialogos().EditarPesada(bff, Entrada);
    // a stray answer must never be taken for a delete or a save
    return r >= 0 && r <= 4 ? r : 0;
}

int32_t SeleccionRevision(int16_t& m) {
    m = 0;
    int16_t accion = 0;
    const int32_t id = Dialogos().SeleccionRevision(accion);
    if (id == 0 || (accion != 1 && accion != 2)) return 0;
    m = accion;
    return id;
}
