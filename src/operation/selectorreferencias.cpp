/*
 * Keeps the picker's address in one shared pointer; replacing it deletes nothing.
 */
#include "operation/selectorreferencias.h"

namespace {
SelectorReferencias* g_selector = nullptr;
}

SelectorReferencias* SelectorReferenciasActual() {
    return g_selector;
}
void setSelectorReferencias(SelectorReferencias* selector) {
    g_selector = selector;
}
