#include "masterdata/forms/brwprv.h"

#include "masterdata/definicioneslistas.h"

#include "startup/catalogotextos.h"

namespace {

constexpr int kAncho = 460;
QPointer<BrwPrv> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.tipoVisor = 2;
    r.textoEditarConVisor = 51;
    r.textoVerConEditor = 51;
    r.importar = 2;
    r.listado = QStringLiteral("LSTREF2.RPT");
    r.grupoListado = QStringLiteral("LstRef2RPT");
    return r;
}

} // namespace

QList<QueryModel::Column> ColumnasCodigoNombre(const QStringList& campos, const QString& codigo,
                                               const QString& nombre, int textoCodigo, int textoNombre,
                                               int anchoForma, QList<int>& anchos) {
    QueryModel::Column c;
    c.title = Literal::ObtenerTexto(textoCodigo);
    c.format = QStringLiteral("000000");
    c.field = static_cast<int>(campos.indexOf(codigo));
    QueryModel::Column n;
    n.title = Literal::ObtenerTexto(textoNombre);
    n.field = static_cast<int>(campos.indexOf(nombre));
    anchos = {54, anchoForma - 106};
    return {c, n};
}

BrwPrv::BrwPrv(QWidget* dueno)
    : BrwMaestro(QStringLiteral("BrwPrv"), DefinicionProveedores(), reglas(), kAncho, dueno) {
    Cargar({QStringLiteral("TXT0001"), QStringLiteral("TXT0002")});
    RegistrarBrowse(2, this);
}

BrwPrv* BrwPrv::Instancia() {
    return g_unica;
}

void BrwPrv::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}

void BrwPrv::RefrescoRemto(int32_t Cod, const QString& Nom) {
    BrwMaestro::RefrescoRemto({{QStringLiteral("CODPRV"), Cod}, {QStringLiteral("NOMPRV"), Nom}});
}

QList<QueryModel::Column> BrwPrv::Columnas(const QStringList& campos, QList<int>& anchos) const {
    return ColumnasCodigoNombre(campos, QStringLiteral("CODPRV"), QStringLiteral("NOMPRV"), 44, 45, kAncho,
                                anchos);
}
