/*
 * Supplies the product table definition, rules and order captions to BrwCodigoNombre and keeps one
 * shared window, which Mostrar creates or raises.
 */
#include "masterdata/forms/brwprd.h"

#include "masterdata/definicioneslistas.h"

namespace {

QPointer<BrwPrd> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.tipoVisor = 3;
    r.textoVerConEditor = 62;
    return r;
}

} // namespace

BrwPrd::BrwPrd(QWidget* dueno)
    : BrwCodigoNombre(QStringLiteral("BrwPrd"), DefinicionProductos(), reglas(), {55, 56}, dueno) {}

BrwPrd* BrwPrd::Instancia() {
    // Null until Mostrar first runs, and again once the window is destroyed.
    return g_unica;
}

void BrwPrd::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}
