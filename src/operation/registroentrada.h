#pragma once
// The first weighing of a vehicle becomes a transit: the live buffer is filled from the
// data-entry model and the captured weight (PrepararEntrada) or from a memorised vehicle whose
// tare is known (PrepararEntradaVehiculo), the store numbers the transit and adds its row, and
// GrabarTransito writes the row's data and empties the buffer.
//
// Every status byte is set here: the plate's and the references' from the low bits of their
// use words, the weights', the valuation's and the rest from the kind of entry. A value that
// is not known stays Empty, and goes into the row as Null.
#include "compat/dao/dao.h"
#include "compat/trebuc/variant.h"

#include <cstdint>

class BuffPes;
class NucleoOperativa;

// Bits of a buffer field's status byte.
constexpr uint8_t EstadoEnUso = 1;
constexpr uint8_t EstadoTicketEntrada = 2;
constexpr uint8_t EstadoTicketSalida = 4;
constexpr uint8_t EstadoImpresoEntrada = 128; // the entry ticket carried it

class RegistroEntrada {
public:
    explicit RegistroEntrada(NucleoOperativa& nucleo) : m_nucleo(nucleo) {}

    // Numbers a new transit and fills bff from the screen; tara: the entry is declared as tare
    // (the weight in Pes is the tare), else the vehicle came loaded. False when the store
    // refused the number: its text shown, only IDE_ST set.
    bool PrepararEntrada(bool tara, BuffPes& bff);
    // The same from the VEHICU row vehiculo (current row, Tara not Null): the transit is made
    // from the memorised tare and may be withdrawn later.
    bool PrepararEntradaVehiculo(const dao::Recordset& vehiculo, BuffPes& bff);
    // Writes bff into the row of the transit the store remembers and empties the live buffer.
    // False, and no row left, when the row cannot be filled or saved (the message is shown
    // unless an outside request runs); with no remembered transit "AlgoVaMal" and the buffer
    // untouched.
    bool GrabarTransito(BuffPes& bff);

private:
    bool numerar(BuffPes& bff, bool retirable);
    void comunes(BuffPes& bff);
    void matriculas(BuffPes& bff, const trebuc::Variant& matricula, const trebuc::Variant& remolque);
    void valoracion(BuffPes& bff);
    void aviso(const QString& mensaje);

    NucleoOperativa& m_nucleo;
};

// The value one buffer field gives the entry ticket: the value when estado lets it onto the
// entry ticket, else Empty; a field that goes onto the ticket is marked as carried in estado,
// so that a partial exit ticket can leave it out.
void CampoTicketEntrada(trebuc::Variant& campo, uint8_t& estado, const trebuc::Variant& valor);
