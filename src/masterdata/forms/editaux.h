#pragma once
// EditAux: the editor of an auxiliary reference's row (REFER1 .. REFER6), opened by BrwAux;
// its caption names the reference. Plain tab order, no focus ring.
#include "masterdata/forms/editsocio.h"

class EditAux : public EditSocio {
    Q_OBJECT
public:
    // ix: the reference, 1 to 6.
    EditAux(int16_t ix, QWidget* dueno, AmoHijos& amo);

    // 0 for a new row, which no row of the list matches.
    trebuc::Variant Codigo() const override;

    const int16_t ix;
};
