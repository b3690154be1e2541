#pragma once
// The preferred indicator model of the installation diagram: the model new indicators receive,
// asked for while an indicator has none, and given at once to every indicator still without one.
#include <QStringList>
#include <cstdint>

namespace IndicadorPreferido {

// The chooser is wanted: an indicator without model, or no preferred model, while no platform
// receives its weight over UDP.
bool Pedir();

// Platforms summing indicator n join those the operating screen shows (once each).
void VisiblesPorIndicador(int16_t n);

struct Eleccion {
    int asignados = 0;    // indicators that had no model and received this one
    bool grabado = false; // the installation was written
    QStringList fallos;   // writers that failed
};
// modelo becomes the preferred model and the model of every indicator without one, with its
// defaults, its line's serial settings and its platforms shown. When an indicator received it
// the whole installation is written at once.
Eleccion Elegir(int16_t modelo);

} // namespace IndicadorPreferido
