#pragma once
// The ticket field array of an entry or exit ticket: 94 values, one per ticket field code, each
// the value as the buffer or the master data hold it (the printer formats it) or Empty, which
// prints blank. A buffer field reaches a ticket only when its status byte has that ticket's
// bit; the entry ticket marks what it carried in the buffer's own status bytes, which the
// transit keeps, so a partial exit ticket leaves those fields out and a total one repeats them.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

class BuffPes;
class NucleoOperativa;

class TicketOperacion {
public:
    static constexpr int kCampos = 94;

    explicit TicketOperacion(NucleoOperativa& nucleo) : m_nucleo(nucleo) {}

    // Builds the entry ticket of bff, marking the fields it carries, and hands it to entry
    // printer 1 (bff is a tare) or 2 of the platform. The platform's answer; False with the
    // engine's text in error, and nothing handed over, when the master data cannot be read.
    bool ImprimirTicketEntrada(BuffPes& bff, QString& error);
    // The same for the exit ticket, on the exit printers; bff is not changed.
    bool ImprimirTicketSalida(const BuffPes& bff, QString& error);
    // Fills the address lines, tax numbers and product description of the references whose
    // codes stand in X. Every lookup is made before any element is written. Engine errors pass
    // to the caller.
    void CompletarDatosTicket(trebuc::VariantList& X);
    // The exit ticket's rule: the value when estado lets it onto the exit ticket and the entry
    // ticket did not carry it already (unless the ticket is total), else Empty.
    void ItemTicketSalida(trebuc::Variant& destino, uint8_t estado, const trebuc::Variant& valor) const;

private:
    bool entregar(trebuc::VariantList& X, bool entrada, bool tara, QString& error);

    NucleoOperativa& m_nucleo;
};
