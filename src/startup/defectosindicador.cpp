/*
 * Forwards each request for defaults to the installed source, which must stay alive for as long as
 * it is installed.
 */
#include "startup/defectosindicador.h"

namespace {
const FuenteDefectosIndicador* g_fuente = nullptr;
}

void setFuenteDefectosIndicador(const FuenteDefectosIndicador* fuente) { g_fuente = fuente; }
const FuenteDefectosIndicador* fuenteDefectosIndicador() { return g_fuente; }

void DefectosIndicador(CfgIndicador& registro) {
    if (g_fuente) g_fuente->DefectosIndicador(registro);
}
