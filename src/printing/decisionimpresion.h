#pragma once
// The print question asked before an entry or an exit starts: whether a ticket is printed and,
// for an exit, whether it is the total or the partial one. The general settings decide which
// of the two questions reach the operator (TicketEntrada / TicketSalida: 0 never, 1 ask,
// 2 always; TipoSalida: 0 partial, 1 ask, 2 total); this says what the window shows and turns
// the operator's answer into the caller's results. The window only shows and reports.
#include <cstdint>
#include <functional>

struct ConfigGeneral;

namespace DecisionImpresion {

// What the operator did in the window.
enum class Respuesta {
    Imprimir,   // SiTicket or the key S
    NoImprimir, // NoTicket or the key N
    Seguir,     // DoIt: go on, the print choice as preset
    Cancelar,   // Cancelo, Esc or the window closed
};

// What the window shows, from the settings.
struct Planteamiento {
    bool preguntar = false;         // the print question is asked
    bool optar = false;             // the total/partial choice is asked
    bool imprimir = false;          // the print answer before the operator says anything
    bool verImprimir = false;       // SiTicket and NoTicket
    bool verOptar = false;          // frmOptar
    bool verDoIt = false;           // DoIt (confirms when only the choice is asked)
    bool verMonito = false;         // the picture, exactly when DoIt is hidden
    bool estrecha = false;          // one question only: the window ends just past frmOptar's left edge
    bool optarALaIzquierda = false; // frmOptar takes the print buttons' place
    bool mostrar = false;           // anything to ask at all
};

Planteamiento Plantear(bool sali, const ConfigGeneral& g);

// The operator's answer on the print choice; aceptado false means the operation is cancelled.
void Aplicar(Respuesta r, bool& imprimir, bool& aceptado);

// The ticket wanted after the window: the setting decides unless it is 1 (ask), when the option
// chosen holds (the total ticket is chosen when the window opens).
bool Total(int16_t tipoSalida, bool totalElegido);

// The window as the decision sees it: shown with the plan, it answers and reports whether the
// total option is the one selected when it closes.
using Ventana = std::function<Respuesta(const Planteamiento&, bool& totalElegido)>;

// The whole question: asks through ventana only when something is left to ask. impr and ttal
// are always set; the answer is false when the operator cancelled.
bool Decidir(bool sali, const ConfigGeneral& g, const Ventana& ventana, bool& impr, bool& ttal);

} // namespace DecisionImpresion
