/*
 * Works out from the settings which questions an entry or exit needs, and turns the answer into
 * the caller's two results. Decidir runs the steps in order: Plantear makes the plan, the window
 * answers if there is something to ask, then Aplicar and Total settle the results.
 */
#include "printing/decisionimpresion.h"

#include "startup/general.h"

namespace DecisionImpresion {

Planteamiento Plantear(bool sali, const ConfigGeneral& g) {
    const int16_t ticket = sali ? g.TicketSalida : g.TicketEntrada;
    Planteamiento p;
    p.imprimir = ticket == 2;
    p.preguntar = ticket == 1;
    p.optar = sali && g.TipoSalida == 1;
    p.verOptar = p.optar;
    p.verImprimir = p.preguntar;
    // DoIt is needed only when the print buttons, which also confirm, are hidden: an exit with
    // TicketSalida 2 and TipoSalida 1 shows it.
    p.verDoIt = p.optar && !p.preguntar;
    p.verMonito = !p.verDoIt;
    p.estrecha = p.preguntar != p.optar;
    p.optarALaIzquierda = !p.preguntar;
    p.mostrar = p.preguntar || p.optar;
    return p;
}

void Aplicar(Respuesta r, bool& imprimir, bool& aceptado) {
    switch (r) {
    case Respuesta::Imprimir:
        imprimir = true;
        aceptado = true;
        break;
    case Respuesta::NoImprimir:
        imprimir = false;
        aceptado = true;
        break;
    case Respuesta::Seguir:
        aceptado = true;
        break;
    case Respuesta::Cancelar:
        aceptado = false;
        break;
    }
}

bool Total(int16_t tipoSalida, bool totalElegido) {
    if (tipoSalida == 0) return false;
    if (tipoSalida == 2) return true;
    return totalElegido;
}

bool Decidir(bool sali, const ConfigGeneral& g, const Ventana& ventana, bool& impr, bool& ttal) {
    const Planteamiento p = Plantear(sali, g);
    bool imprimir = p.imprimir;
    bool aceptado = false;
    bool totalElegido = true;
    if (!p.mostrar) {
        aceptado = true;
    } else {
        // Without a window to ask, the question counts as cancelled.
        const Respuesta r = ventana ? ventana(p, totalElegido) : Respuesta::Cancelar;
        Aplicar(r, imprimir, aceptado);
    }
    impr = imprimir;
    ttal = Total(g.TipoSalida, totalElegido);
    return aceptado;
}

} // namespace DecisionImpresion
