#pragma once
// What the transit list and the memorised-vehicle list answer, once the rows are counted and,
// when the list was shown, once the operator has closed it. The windows only count, show and
// wait; these rules decide whether a list is shown at all and what comes back.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

namespace ResultadoLista {

// How a list stands once built from its rows: nothing to choose, the one row taken without a
// window, or the list to show.
enum class Carga : int16_t { Vacia = 0, Asumida = 1, Mostrar = 2 };

// filas rows; asumir: a list of exactly one row is taken without showing it.
Carga Cargar(int32_t filas, bool asumir);
// The general text told for an empty list unless mute: 260 (transits) or 261 (vehicles); 0 none.
int32_t TextoVacia(bool transitos, bool mute);

// The transit list's action (0 none, 1 give exit, 2 edit) for carga; when the list was shown,
// accion is the one chosen and seleccion the selected row's identifier (Null or Empty: none).
// A taken row is given exit, edited in the service edition. id receives the identifier only when
// the action is 1 or 2.
int16_t Transitos(Carga carga, const trebuc::Variant& seleccion, int16_t accion, bool servicio, int32_t& id);
// The vehicle list's answer: true with id the vehicle's code when one was taken or accepted.
bool Vehiculos(Carga carga, const trebuc::Variant& seleccion, bool aceptado, QString& id);

// The action of a trigger inside the shown transit list: Enter and a double click edit in the
// service edition and give exit otherwise; give exit needs a selected row.
int16_t AccionIntro(bool servicio);
int16_t AccionDarSalida(const trebuc::Variant& seleccion);

} // namespace ResultadoLista
