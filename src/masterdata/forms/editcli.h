#pragma once
// EditCli: the customer editor (CLIENTE), opened by BrwCli; it also opens the customer's
// special prices.
#include "masterdata/forms/editsocio.h"

class QPushButton;

class EditCli : public EditSocio {
    Q_OBJECT
public:
    EditCli(QWidget* dueno, AmoHijos& amo);

    // The prices of the customer being edited, as it was read: a code typed and not stored
    // must not open another customer's prices. Nothing for a new customer or while the code
    // box holds no number.
    void cmdPrecios_Click();

    QPushButton* cmdPrecios = nullptr;
};
