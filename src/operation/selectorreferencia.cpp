/*
 * Keeps one shared picker pointer; installing another replaces it without deleting the previous
 * one.
 */
#include "operation/selectorreferencia.h"

namespace {
SelectorReferencia* g_selector = nullptr;
} // namespace

SelectorReferencia* SelectorReferencia::Instalado() {
    return g_selector;
}

void SelectorReferencia::Instalar(SelectorReferencia* selector) {
    g_selector = selector;
}
