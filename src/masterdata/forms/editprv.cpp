/*
 * Sets EditSocio up for suppliers: PRV column names and the focus ring.
 */
#include "masterdata/forms/editprv.h"

EditPrv::EditPrv(QWidget* dueno, AmoHijos& amo)
    : EditSocio(QStringLiteral("EditPrv"), QStringLiteral("PRV"), {52, 53, 54}, true, dueno, amo) {}
