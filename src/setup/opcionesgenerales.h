#pragma once
// The general options' work on their copy of the settings that needs no window: the order in
// which the tabs load and accept, and what the copy takes again from the running settings
// after a database utility has run under it.
#include <cstdint>

struct ConfigGeneral;

namespace OpcionesGenerales {

constexpr int kPestanas = 9;
// The tabs, by position.
constexpr int kImprimir = 0, kVarios = 1, kReferencias = 2, kAutomatico = 3, kNumeradores = 4, kIdioma = 5,
              kSeguridad = 6, kOperativa = 7, kBaseDatos = 8;
// The catalogue text (group CfgObli) of each tab's caption.
int TextoPestana(int pestana);

// Where each tab's load and accept steps fall among the others' (lower first). The split
// weighings are read on tab 1 after the use words of tab 2, and the counters are adjusted
// after everything that does not touch the database.
int OrdenCarga(int pestana);
int OrdenToma(int pestana);

// The import and the clean-up work on the running settings: the active series, its weighings
// table and everything its own file holds, and the counters. The copy takes those again so
// that an Accept does not put the old ones back; every other edit stays.
void TomarTrasUtilidad(ConfigGeneral& copia, const ConfigGeneral& vivo);

// What an Accept puts into the running settings from what the pages took: the split mode
// forces its partners' use words.
void Completar(ConfigGeneral& tomado);

} // namespace OpcionesGenerales
