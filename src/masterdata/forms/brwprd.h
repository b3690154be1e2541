#pragma once
// BrwPrd: the products (PRODUC); deleting one takes its special prices with it.
#include "masterdata/forms/brwcodigonombre.h"

class BrwPrd : public BrwCodigoNombre {
    Q_OBJECT
public:
    explicit BrwPrd(QWidget* dueno = nullptr);
    static BrwPrd* Instancia();
    static void Mostrar(QWidget* portal);
};
