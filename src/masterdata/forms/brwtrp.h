#pragma once
// BrwTrp: the transporters (TRANSP) and their printed list; an edit never refuses, but a
// view of a transporter being edited does.
#include "masterdata/forms/brwcodigonombre.h"

class BrwTrp : public BrwCodigoNombre {
    Q_OBJECT
public:
    explicit BrwTrp(QWidget* dueno = nullptr);
    static BrwTrp* Instancia();
    static void Mostrar(QWidget* portal);
};
