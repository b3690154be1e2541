#pragma once
// BrwCli: the customers (CLIENTE), with the import of customers and their printed list; a
// customer's edit and view exclude each other.
#include "masterdata/forms/brwcodigonombre.h"

class BrwCli : public BrwCodigoNombre {
    Q_OBJECT
public:
    explicit BrwCli(QWidget* dueno = nullptr);
    static BrwCli* Instancia();
    static void Mostrar(QWidget* portal);
};
