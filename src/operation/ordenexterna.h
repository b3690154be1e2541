#pragma once
// The commands other programs send to the operating screen's topic "Operativa": a command
// word, one blank and an argument. The word is matched upper-cased (accents kept, so
// "matrícula" is "MATRÍCULA"); the argument is trimmed. No widget: the screen gives the one
// thing of its own a command needs, showing itself again.
#include <QString>
#include <functional>

class NucleoOperativa;

namespace OrdenExterna {

enum class Orden { Mostrar, Matricula, Vehiculo, Escape, Desconocida };

struct Partida {
    Orden orden = Orden::Desconocida;
    QString palabra;   // the command word, trimmed and upper-cased
    QString argumento; // the rest after the first blank, trimmed; empty without a blank
};

// Splits a command at its first blank and names it.
Partida Partir(const QString& linea);

// Carries the command out: true accepts it, false refuses it. mostrar brings the screen back
// from behind its icon (nothing when it is not hidden).
bool Atender(const QString& linea, NucleoOperativa& nucleo, const std::function<void()>& mostrar);

} // namespace OrdenExterna
