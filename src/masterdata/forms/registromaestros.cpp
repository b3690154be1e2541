/*
 * Fills two registries, the portal's openers and the factories of child windows, so that whoever
 * opens a window needs a slot or a form name and not the window's class. The factories build
 * nothing until they are called.
 */
#include "masterdata/forms/registromaestros.h"

#include "masterdata/forms/brwaux.h"
#include "masterdata/forms/brwcli.h"
#include "masterdata/forms/brwprd.h"
#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/brwtrp.h"
#include "masterdata/forms/brwveh.h"
#include "masterdata/forms/editcli.h"
#include "masterdata/forms/editprd.h"
#include "masterdata/forms/editprv.h"
#include "masterdata/forms/edittrp.h"
#include "masterdata/forms/editveh.h"
#include "masterdata/forms/fabricahijos.h"
#include "masterdata/forms/visoruno.h"
#include "setup/abridoresportal.h"

namespace {

// Lets one template serve the five editors: the lambda captures nothing, and a call gives a new
// Editor built with its owner window and its AmoHijos.
template <class Editor> FabricasHijos::Editor fabrica() {
    return [](QWidget* dueno, AmoHijos& amo) -> EditorHijo* { return new Editor(dueno, amo); };
}

} // namespace

void RegistrarMaestros() {
    AbridoresPortal& portal = AbridoresPortal::Registro();
    portal.Referencias[0] = BrwCli::Mostrar;
    portal.Referencias[1] = BrwPrv::Mostrar;
    portal.Referencias[2] = BrwPrd::Mostrar;
    portal.Referencias[3] = BrwTrp::Mostrar;
    portal.Vehiculos = BrwVeh::Mostrar;
    RegistrarAuxiliares();
    FabricasHijos& f = FabricasHijos::Registro();
    f.editores.insert(QStringLiteral("BrwCli"), fabrica<EditCli>());
    f.editores.insert(QStringLiteral("BrwPrv"), fabrica<EditPrv>());
    f.editores.insert(QStringLiteral("BrwPrd"), fabrica<EditPrd>());
    f.editores.insert(QStringLiteral("BrwTrp"), fabrica<EditTrp>());
    f.editores.insert(QStringLiteral("BrwVeh"), fabrica<EditVeh>());
    // The AmoHijos goes unused: on closing, VisorUno finds its browse form through BrowseDeTipo.
    f.visor = [](QWidget* dueno, AmoHijos&) -> VisorHijo* { return new VisorUno(dueno); };
    portal.VisorPesadas = VisorUno::MostrarTodas;
}
