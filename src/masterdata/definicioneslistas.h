#pragma once
// The tables, orders and delete texts of the browse forms of the master tables.
#include "masterdata/listamaestra.h"

DefinicionLista DefinicionClientes();
DefinicionLista DefinicionProveedores();
DefinicionLista DefinicionProductos();
DefinicionLista DefinicionTransportistas();
DefinicionLista DefinicionVehiculos();
