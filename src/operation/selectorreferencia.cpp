#include "operation/selectorreferencia.h"

namespace {
SelectorReferencia* s_selector = nullptr;
}

SelectorReferencia* SelectorReferencias() {
    return s_selector;
}

void InstalarSelectorReferencias(SelectorReferencia* selector) {
    s_selector = selector;
}
