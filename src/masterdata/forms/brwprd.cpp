#include "masterdata/forms/brwprd.h"

#include "masterdata/forms/brwprv.h"

namespace {

constexpr int kAncho = 420;
QPointer<BrwPrd> g_unica;

DefinicionLista definicion() {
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

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.tipoVisor = 3;
    r.textoVerConEditor = 62;
    return r;
}

} // namespace

BrwPrd::BrwPrd(QWidget* dueno) : BrwMaestro(QStringLiteral("BrwPrd"), definicion(), reglas(), kAncho, dueno) {
    Cargar({QStringLiteral("TXT0001"), QStringLiteral("TXT0002")});
    RegistrarBrowse(3, this);
}

BrwPrd* BrwPrd::Instancia() {
    return g_unica;
}

void BrwPrd::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}

void BrwPrd::RefrescoRemto(int32_t Cod, const QString& Nom) {
    BrwMaestro::RefrescoRemto({{QStringLiteral("CODPRD"), Cod}, {QStringLiteral("NOMPRD"), Nom}});
}

QList<QueryModel::Column> BrwPrd::Columnas(const QStringList& campos, QList<int>& anchos) const {
    return ColumnasCodigoNombre(campos, QStringLiteral("CODPRD"), QStringLiteral("NOMPRD"), 55, 56, kAncho,
                                anchos);
}
