#pragma once
// The tables, orders and delete texts of the browse forms of the master tables and the
// auxiliary references.
#include "masterdata/listamaestra.h"

DefinicionLista DefinicionClientes();
DefinicionLista DefinicionProveedores();
DefinicionLista DefinicionProductos();
DefinicionLista DefinicionTransportistas();
DefinicionLista DefinicionVehiculos();
// Auxiliary reference ix (1 to 6): table REFER1 .. REFER6.
DefinicionLista DefinicionAuxiliar(int16_t ix);
