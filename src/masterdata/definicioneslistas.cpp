/*
 * Builds the descriptions that tell a browse form which table to open, which column is its code,
 * which columns it can be ordered by and which texts it shows around a delete. Four of the master
 * tables differ just in their names and first text number, so they share codigoNombre; vehicles
 * and auxiliary references fill the fields themselves. The result is a plain value that the form's
 * constructor hands on to its list.
 */
#include "masterdata/definicioneslistas.h"

namespace {

// A table listed by its code and its name (CODxxx, NOMxxx): textos are the first of the five
// delete texts.
DefinicionLista codigoNombre(const QString& tabla, const QString& corto, const QString& grupo, int textos) {
    DefinicionLista d;
    d.tabla = tabla;
    d.campoCodigo = QStringLiteral("COD") + corto;
    // The position in this list is the order's number: the form's radio button i selects entry i,
    // and the code and name form takes entry 1 as the name column. With CLI the entries are CODCLI
    // and NOMCLI.
    d.ordenes = {{d.campoCodigo, true}, {QStringLiteral("NOM") + corto, false}};
    d.grupo = grupo;
    d.textoBorrar = textos;
    // The five texts must be consecutive: customers start at 95 and so use 95 to 99.
    d.textoUno = textos + 1;
    d.textoVarios = textos + 2;
    d.textoAlguno = textos + 3;
    d.textoEditado = textos + 4;
    d.columnaUsos = d.campoCodigo;
    return d;
}

} // namespace

DefinicionLista DefinicionClientes() {
    return codigoNombre(QStringLiteral("CLIENTE"), QStringLiteral("CLI"), QStringLiteral("BrwCli"), 95);
}

DefinicionLista DefinicionProveedores() {
    return codigoNombre(QStringLiteral("PROVEE"), QStringLiteral("PRV"), QStringLiteral("BrwPrv"), 46);
}

DefinicionLista DefinicionProductos() {
    return codigoNombre(QStringLiteral("PRODUC"), QStringLiteral("PRD"), QStringLiteral("BrwPrd"), 57);
}

DefinicionLista DefinicionTransportistas() {
    return codigoNombre(QStringLiteral("TRANSP"), QStringLiteral("TRP"), QStringLiteral("BrwTrp"), 68);
}

DefinicionLista DefinicionVehiculos() {
    DefinicionLista d;
    d.tabla = QStringLiteral("VEHICU");
    d.campoCodigo = QStringLiteral("CODVEH");
    // vehicle codes are text ("007", "AUTO0001"): they are sought as typed
    d.ordenes = {{QStringLiteral("CODVEH"), false}, {QStringLiteral("MATRIC"), false},
                 {QStringLiteral("CODCLI"), true},  {QStringLiteral("CODPRV"), true},
                 {QStringLiteral("CODPRD"), true},  {QStringLiteral("CODTRP"), true}};
    d.grupo = QStringLiteral("BrwVeh");
    d.textoBorrar = 85;
    d.textoUno = 86;
    d.textoVarios = 87;
    d.textoAlguno = 88;
    d.textoEditado = 89;
    return d;
}

DefinicionLista DefinicionAuxiliar(int16_t ix) {
    DefinicionLista d;
    d.tabla = QStringLiteral("REFER%1").arg(ix);
    d.campoCodigo = QStringLiteral("CODAUX");
    d.ordenes = {{QStringLiteral("CODAUX"), true}, {QStringLiteral("NOMAUX"), false}};
    d.grupo = QStringLiteral("BrwAux");
    d.textoBorrar = 242;
    d.textoUno = 243;
    d.textoVarios = 244;
    d.textoAlguno = 245;
    d.textoEditado = 246;
    d.auxiliar = ix;
    // weighings, transits and vehicles keep the reference in their own column of it
    d.columnaUsos = QStringLiteral("CODAX%1").arg(ix);
    return d;
}
