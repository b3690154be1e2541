/*
 * Decides whether the station still has to be set up: a missing indicator model or preference
 * raises the question, and a single platform with a UDP reception port settles it as installed.
 */
#include "startup/instalacion.h"

#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"

bool NadaInstalado() {
    bool sinModelo = General().IndicadorPreferido == -1;
    const auto& indicadores = CfgIndicadores();
    // The size check keeps the index inside the table should UltimoIndicador() point past its end.
    for (int16_t n = 0; n <= UltimoIndicador() && n < static_cast<int16_t>(indicadores.size()); ++n)
        if (indicadores[static_cast<size_t>(n)].Modelo == -1) sinModelo = true;
    if (!sinModelo) return false;
    const auto& plataformas = CfgPlataformas();
    for (int16_t n = 0; n <= UltimaPlataforma() && n < static_cast<int16_t>(plataformas.size()); ++n)
        if (plataformas[static_cast<size_t>(n)].PuertoRxUDP != 0) return false;
    return true;
}
