#pragma once
// BrwPrv: the suppliers (PROVEE), with the import of suppliers and their printed list.
#include "masterdata/forms/brwcodigonombre.h"

class BrwPrv : public BrwCodigoNombre {
    Q_OBJECT
public:
    explicit BrwPrv(QWidget* dueno = nullptr);
    // The program-wide window, shown for the portal.
    static BrwPrv* Instancia();
    static void Mostrar(QWidget* portal);
};
