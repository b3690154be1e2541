#pragma once
// The exit's weighing row. Unlike the review's mapping (BuffPes::Bff2Pesada) an exit stores
// every column: the vehicle's code (no value for an empty one), printed, counted, never
// manual, the entry weight chosen by how the transit was first weighed, and no amounts
// without valuation. The exit itself (NucleoOperativa::RegistrarSalida) is in
// registrosalida.cpp.
namespace dao {
class Recordset;
}
class BuffPes;

// Writes pesada into p, which the caller has in edit or add mode and then updates.
void EscribirPesadaSalida(dao::Recordset& p, const BuffPes& pesada);
