#include "operation/dialogosoperativa.h"

namespace {
DialogosOperativa* g_dialogos = nullptr;
} // namespace

DialogosOperativa& Dialogos() {
    static DialogosOperativa ninguno;
    return g_dialogos ? *g_dialogos : ninguno;
}

void setDialogos(DialogosOperativa* d) {
    g_dialogos = d;
}
