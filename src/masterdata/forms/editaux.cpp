/*
 * Sets EditSocio up for an auxiliary reference: AUX column names, plain tab order, the reference's
 * configured name in the caption, and code 0 while the row is new.
 */
#include "masterdata/forms/editaux.h"

#include "startup/general.h"

EditAux::EditAux(int16_t ix_, QWidget* dueno, AmoHijos& amo)
    : EditSocio(QStringLiteral("EditAux"), QStringLiteral("AUX"), {248, 249, 250}, false, dueno, amo),
      ix(ix_) {
    // An index outside 1 to 6 leaves the @S mark in the title.
    if (ix >= 1 && ix <= 6)
        setWindowTitle(windowTitle().replace(QLatin1String("@S"), General().NombreAuxSingular[ix]));
}

trebuc::Variant EditAux::Codigo() const {
    if (Edicion().Nuevo()) return int32_t(0);
    return EditSocio::Codigo();
}
