/*
 * Gives a model to the indicators that still lack one and saves the result. Elegir walks the
 * indicator table, and for each indicator it fills it has VisiblesPorIndicador extend
 * General().Plataformas before the single write at the end.
 */
#include "setup/indicadorpreferido.h"

#include "devices/catalogomodelos.h"
#include "setup/ediciondiagrama.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/instalacion.h"

namespace IndicadorPreferido {

bool Pedir() {
    return NadaInstalado();
}

void VisiblesPorIndicador(int16_t n) {
    for (int16_t p = 0; p <= UltimaPlataforma(); ++p) {
        const ListaIndicadores& suma = CfgPlataformas()[p].SumaPesos;
        if (!suma.esLista() || !suma.numeros.contains(n)) continue;
        auto& visibles = General().Plataformas;
        // The list is created only when a platform matches, so it otherwise stays unset.
        if (!visibles) visibles = QList<double>{};
        if (!visibles->contains(p)) visibles->append(p);
    }
}

Eleccion Elegir(int16_t modelo) {
    Eleccion e;
    General().IndicadorPreferido = modelo;
    for (int16_t i = 0; i <= UltimoIndicador(); ++i) {
        CfgIndicador& r = CfgIndicadores()[i];
        // -1 marks an indicator without model; those that have one keep it.
        if (r.Modelo != -1) continue;
        r.Modelo = modelo;
        CatalogoModelos::DefectosIndicador(r);
        // an indicator on no line changes no line
        CatalogoModelos::ParametrosCanalModelo(r);
        VisiblesPorIndicador(i);
        ++e.asignados;
    }
    // With nothing assigned there is no write, and grabado stays false with fallos empty.
    if (e.asignados > 0) {
        e.fallos = EdicionDiagrama::Grabar();
        e.grabado = e.fallos.isEmpty();
    }
    return e;
}

} // namespace IndicadorPreferido
