#pragma once
// EditPrv: the supplier editor (PROVEE), opened by BrwPrv.
#include "masterdata/forms/editsocio.h"

class EditPrv : public EditSocio {
    Q_OBJECT
public:
    EditPrv(QWidget* dueno, AmoHijos& amo);
};
