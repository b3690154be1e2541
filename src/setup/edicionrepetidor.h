#pragma once
// The settings of one remote display as its dialog edits them: its type and its address.
#include "startup/cfgdispositivo.h"

#include <QString>
#include <cstdint>

namespace EdicionRepetidor {

struct Pagina {
    QString numero;    // the badge: display number + 1
    QString tipo;      // the selected type; "" none (a new display, or a type no longer offered)
    QString direccion; // 0 shows empty
};

Pagina Cargar(int16_t ix, const CfgRepetidor& repetidor);
// Writes type and address when a type is chosen; otherwise the record is untouched and the
// answer is the message to show under the type list. An empty address stores 0.
QString Guardar(const Pagina& p, CfgRepetidor& repetidor);

} // namespace EdicionRepetidor
