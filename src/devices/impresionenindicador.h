#pragma once
// Optional group of an indicator driver whose device has a printer (the IE-152, the terminals):
// a ticket printer that hangs from the indicator sends its lines through it. Callers look for
// it with dynamic_cast on the driver.
#include "compat/trebuc/variant.h"
#include "devices/canalcomunicacion.h"

#include <QString>
#include <cstdint>

class ControladorImpresora;

class ImpresionEnIndicador {
public:
    virtual ~ImpresionEnIndicador() = default;
    // Queues one ticket line; the driver answers amo->Respuesta1("", res) for it. can is ignored.
    virtual void ImprimLin(int16_t can, const QString& s, ControladorImpresora* amo) = 0;
    // Ends the ticket; the driver answers amo->ImpresionConfirmada(res).
    virtual void ConfirmarImpresion(ControladorImpresora* amo) = 0;
    // The device's conversion of a ticket's lines (an array of texts) before they are sent; a
    // terminal's printer passes each ticket through it once.
    virtual trebuc::Variant Recocinado(const trebuc::Variant& otr) = 0;
};
