/*
 * Sets up the single customer browse window: table, reference kind 1, import and report come from
 * its rules, and the base forms do the work.
 */
#include "masterdata/forms/brwcli.h"

#include "masterdata/definicioneslistas.h"

namespace {

QPointer<BrwCli> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    // The viewer keeps its own position instead of being moved in cascade.
    r.visoresEnCascada = false;
    r.tipoVisor = 1;
    r.textoEditarConVisor = 100;
    r.textoVerConEditor = 100;
    r.importar = 1;
    r.listado = QStringLiteral("LSTREF1.RPT");
    r.grupoListado = QStringLiteral("LstRef1RPT");
    return r;
}

} // namespace

BrwCli::BrwCli(QWidget* dueno)
    : BrwCodigoNombre(QStringLiteral("BrwCli"), DefinicionClientes(), reglas(), {93, 94}, dueno) {}

BrwCli* BrwCli::Instancia() {
    return g_unica;
}

void BrwCli::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}
