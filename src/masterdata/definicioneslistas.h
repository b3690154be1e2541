#pragma once
// The tables, orders and delete texts of the browse forms of suppliers, products and vehicles.
#include "masterdata/listamaestra.h"

DefinicionLista DefinicionProveedores();
DefinicionLista DefinicionProductos();
DefinicionLista DefinicionVehiculos();
