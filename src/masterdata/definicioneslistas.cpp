#include "masterdata/definicioneslistas.h"

DefinicionLista DefinicionProveedores() {
    DefinicionLista d;
    d.tabla = QStringLiteral("PROVEE");
    d.campoCodigo = QStringLiteral("CODPRV");
    d.ordenes = {{QStringLiteral("CODPRV"), true}, {QStringLiteral("NOMPRV"), false}};
    d.grupo = QStringLiteral("BrwPrv");
    d.textoBorrar = 46;
    d.textoUno = 47;
    d.textoVarios = 48;
    d.textoAlguno = 49;
    d.textoEditado = 50;
    d.columnaUsos = QStringLiteral("CODPRV");
    return d;
}

DefinicionLista DefinicionProductos() {
    DefinicionLista d;
    d.tabla = QStringLiteral("PRODUC");
    d.campoCodigo = QStringLiteral("CODPRD");
    d.ordenes = {{QStringLiteral("CODPRD"), true}, {QStringLiteral("NOMPRD"), false}};
    d.grupo = QStringLiteral("BrwPrd");
    d.textoBorrar = 57;
    d.textoUno = 58;
    d.textoVarios = 59;
    d.textoAlguno = 60;
    d.textoEditado = 61;
    d.columnaUsos = QStringLiteral("CODPRD");
    return d;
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
