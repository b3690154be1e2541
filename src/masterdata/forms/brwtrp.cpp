/*
 * Supplies the transporter table definition, rules and order captions to BrwCodigoNombre and keeps
 * one shared window behind Mostrar and Instancia.
 */
#include "masterdata/forms/brwtrp.h"

#include "masterdata/definicioneslistas.h"

namespace {

QPointer<BrwTrp> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.visoresEnCascada = false;
    r.tipoVisor = 4;
    // textoEditarConVisor stays 0, so editing a row brings its open viewer forward.
    r.textoVerConEditor = 73;
    r.listado = QStringLiteral("LSTREF4.RPT");
    r.grupoListado = QStringLiteral("LstRef4RPT");
    return r;
}

} // namespace

BrwTrp::BrwTrp(QWidget* dueno)
    : BrwCodigoNombre(QStringLiteral("BrwTrp"), DefinicionTransportistas(), reglas(), {66, 67}, dueno) {}

BrwTrp* BrwTrp::Instancia() {
    return g_unica;
}

void BrwTrp::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}
