/*
 * Supplies the supplier table definition, rules and order captions to BrwCodigoNombre and keeps
 * one shared window behind Mostrar and Instancia.
 */
#include "masterdata/forms/brwprv.h"

#include "masterdata/definicioneslistas.h"

namespace {

QPointer<BrwPrv> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.tipoVisor = 2;
    // Set both ways, so a supplier's editor and viewer are never open together.
    r.textoEditarConVisor = 51;
    r.textoVerConEditor = 51;
    r.importar = 2;
    r.listado = QStringLiteral("LSTREF2.RPT");
    r.grupoListado = QStringLiteral("LstRef2RPT");
    return r;
}

} // namespace

BrwPrv::BrwPrv(QWidget* dueno)
    : BrwCodigoNombre(QStringLiteral("BrwPrv"), DefinicionProveedores(), reglas(), {44, 45}, dueno) {}

BrwPrv* BrwPrv::Instancia() {
    return g_unica;
}

void BrwPrv::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}
