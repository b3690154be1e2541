#include "masterdata/forms/registromaestros.h"

#include "masterdata/forms/brwaux.h"
#include "masterdata/forms/brwprd.h"
#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/brwveh.h"
#include "masterdata/forms/editprd.h"
#include "masterdata/forms/editprv.h"
#include "masterdata/forms/fabricahijos.h"
#include "setup/abridoresportal.h"

void RegistrarMaestros() {
    AbridoresPortal& portal = AbridoresPortal::Registro();
    portal.Referencias[1] = BrwPrv::Mostrar;
    portal.Referencias[2] = BrwPrd::Mostrar;
    portal.Vehiculos = BrwVeh::Mostrar;
    RegistrarAuxiliares();
    FabricasHijos& f = FabricasHijos::Registro();
    f.editores.insert(QStringLiteral("BrwPrv"),
                      [](QWidget* dueno, AmoHijos& amo) -> EditorHijo* { return new EditPrv(dueno, amo); });
    f.editores.insert(QStringLiteral("BrwPrd"),
                      [](QWidget* dueno, AmoHijos& amo) -> EditorHijo* { return new EditPrd(dueno, amo); });
}
