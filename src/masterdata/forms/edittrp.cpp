/*
 * Sets EditSocio up for transporters: TRP column names and plain tab order.
 */
#include "masterdata/forms/edittrp.h"

EditTrp::EditTrp(QWidget* dueno, AmoHijos& amo)
    : EditSocio(QStringLiteral("EditTrp"), QStringLiteral("TRP"), {74, 75, 76}, false, dueno, amo) {}
