#pragma once
// The settings of one line printer as its dialog edits them: which types are offered, which
// fields show for where the printer hangs, and the page stored back into a copy of the record.
#include "startup/cfgdispositivo.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace EdicionImpresora {

struct Pagina {
    QString numero; // the badge: printer number + 1
    QString canal;  // its line (or parallel port) number + 1
    bool direccionVisible = false;
    QString direccion;
    bool hospedada = false;
    QString indicador; // the hosting indicator's number + 1
    bool tipoVisible = true;
    QStringList tipos; // the type list, in the profiles' order
    QString tipo;      // the selected type; "" none
};

// Printer x of the table with the profile names of IMPRIM.CFG. The address shows only for a
// printer directly on an RS-485 line; "Térmica" is offered only to a printer hosted by an
// indicator; the type cannot be chosen for a host without a printer output of its own.
Pagina Cargar(int16_t x, const CfgImpresora& impresora, const QStringList& perfiles);
// The page into the record. A hidden address keeps the stored one (a hosted printer keeps the
// address it took from its indicator); no type selected keeps the stored type.
void Guardar(const Pagina& p, CfgImpresora& impresora);

} // namespace EdicionImpresora
