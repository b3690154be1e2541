#include "masterdata/forms/brwprd.h"

#include "masterdata/definicioneslistas.h"

#include "masterdata/forms/brwprv.h"

namespace {

constexpr int kAncho = 460;
QPointer<BrwPrd> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.tipoVisor = 3;
    r.textoVerConEditor = 62;
    return r;
}

} // namespace

BrwPrd::BrwPrd(QWidget* dueno)
    : BrwMaestro(QStringLiteral("BrwPrd"), DefinicionProductos(), reglas(), kAncho, dueno) {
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
