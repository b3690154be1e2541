#pragma once
// EditTrp: the transporter editor (TRANSP), opened by BrwTrp.
#include "masterdata/forms/editsocio.h"

class EditTrp : public EditSocio {
    Q_OBJECT
public:
    EditTrp(QWidget* dueno, AmoHijos& amo);
};
