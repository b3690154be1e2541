#pragma once
// The tables, orders and delete texts of the browse forms of suppliers, products, vehicles
// and the auxiliary references.
#include "masterdata/listamaestra.h"

DefinicionLista DefinicionProveedores();
DefinicionLista DefinicionProductos();
DefinicionLista DefinicionVehiculos();
// Auxiliary reference ix (1 to 6): table REFER1 .. REFER6.
DefinicionLista DefinicionAuxiliar(int16_t ix);
