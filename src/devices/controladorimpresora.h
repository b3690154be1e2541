#pragma once
// What a ticket printer object offers. The device pool creates one per configured line printer
// (bound with WhoAmI) and one per Windows printer in use (bound with IAmFromWindows) and shares
// it among the platforms that print on it.
//
// A printer that hangs from an indicator sends its lines through the driver's
// ImpresionEnIndicador group: the driver answers every line with Respuesta1 and the end of the
// ticket with ImpresionConfirmada.
#include "compat/trebuc/variant.h"
#include "devices/amoimpresora.h"
#include "devices/canalcomunicacion.h"

#include <QString>
#include <cstdint>

class ControladorImpresora : public ClienteCanal {
public:
    // Binds to configured printer i (its record, profile and output) or releases that binding.
    virtual void WhoAmI(int16_t i, bool vivo) = 0;
    // Binds to Windows printer number i of the system's list.
    virtual void IAmFromWindows(int16_t i) = 0;
    // Starts a ticket: the field values blq (94, indexed by field code) merged into the mask
    // text msk and sent to the output. Returns at once; f is told TicketYaImpreso when it ends.
    virtual void InicioTicket(AmoImpresora* f, const QString& msk, const trebuc::VariantList& blq) = 0;
    // The state of the output: a Windows printer 0 when it exists, else 14; a parallel port 0;
    // a line or an indicator's printer that object's ResultOpn (-1 while opening).
    virtual int16_t ResultOpn() const = 0;
    // End of the ticket after the driver's ConfirmarImpresion; -4 restarts the ticket.
    virtual void ImpresionConfirmada(int16_t res) = 0;
    // Respuesta1 (end of one line sent through a hosting indicator or a line) comes from
    // ClienteCanal.

    void Respuesta2(const QString&, int16_t) override {}
};
