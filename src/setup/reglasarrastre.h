#pragma once
// What a picture dropped on the installation diagram does to the tables: creates, moves, hosts
// or removes the device (or platform) it shows. Each drop returns what the window must do next
// and shows nothing itself; the settings dialog of a new indicator or remote display is opened
// through the caller's opener, in the middle of the drop, as its double click would open it.
#include "setup/diagramalayout.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace ReglasArrastre {

enum class Clase : int16_t { Indicador, Impresora, Maniobra, Repetidor, Plataforma };

// The dragged picture: its kind and the number it carries. A number above the last record of
// its table is a palette picture (the drop creates the record).
struct Pieza {
    Clase clase = Clase::Indicador;
    int16_t numero = 0;
    bool operator==(const Pieza&) const = default;
};
bool EsNueva(const Pieza& p);

enum class Efecto {
    Nada,       // refused: nothing changed, no redraw
    Cambiado,   // the tables changed: redraw
    Aviso,      // refused with a message: nothing changed
    Descartado, // a new indicator was thrown away after its dialog: message and redraw
};

struct Resultado {
    Efecto efecto = Efecto::Nada;
    QString mensaje;          // for Aviso and Descartado
    int16_t seleccionar = -1; // a platform just created, to be selected
    int16_t numero = -1;      // the dragged device's number after the drop (-1 when refused)
};

// Opens the settings dialog of device n (an indicator or a remote display).
using AbridorDialogo = std::function<void(Clase, int16_t n)>;

// A drop on the diagram's surface, in zone z.
Resultado SoltarEnSuperficie(const Pieza& p, DiagramaLayout::ZonaDiagrama z, const AbridorDialogo& abrir);
// A drop on indicator picture t: a printer or manoeuvre becomes hosted on it.
Resultado SoltarEnIndicador(const Pieza& p, int16_t t);

// After the dialog of indicator n: the hosted printer and manoeuvre its model cannot drive are
// removed. True when something was removed.
bool QuitarNoAdmitidos(int16_t n);

} // namespace ReglasArrastre
