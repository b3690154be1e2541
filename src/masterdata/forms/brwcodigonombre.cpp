/*
 * Specialises the browse form for tables listed by code and name: it supplies the two columns and
 * turns a stored code and name into the values the list seeks.
 */
#include "masterdata/forms/brwcodigonombre.h"

#include "startup/catalogotextos.h"

namespace {

constexpr int kAncho = 460;

} // namespace

BrwCodigoNombre::BrwCodigoNombre(const QString& nombre, DefinicionLista definicion, Reglas reglas,
                                 std::array<int, 2> columnas, QWidget* dueno)
    : BrwMaestro(nombre, std::move(definicion), std::move(reglas), kAncho, dueno), m_columnas(columnas) {
    // Called here and not in the base constructor because it reaches the virtual Columnas, which
    // needs this class's m_columnas already set.
    Cargar({QStringLiteral("TXT0001"), QStringLiteral("TXT0002")});
    RegistrarBrowse(ReglasForma().tipoVisor, this);
}

void BrwCodigoNombre::RefrescoRemto(int32_t Cod, const QString& Nom) {
    const DefinicionLista& d = Lista().Definicion();
    BrwMaestro::RefrescoRemto({{d.campoCodigo, Cod}, {d.ordenes.at(1).indice, Nom}});
}

QList<QueryModel::Column> BrwCodigoNombre::Columnas(const QStringList& campos, QList<int>& anchos) const {
    const DefinicionLista& d = Lista().Definicion();
    QueryModel::Column c;
    c.title = Literal::ObtenerTexto(m_columnas[0]);
    c.format = QStringLiteral("000000");
    c.field = static_cast<int>(campos.indexOf(d.campoCodigo));
    QueryModel::Column n;
    n.title = Literal::ObtenerTexto(m_columnas[1]);
    n.field = static_cast<int>(campos.indexOf(d.ordenes.at(1).indice));
    // The widths are 54 and 354, leaving 52 of the 460 pixels free.
    anchos = {54, kAncho - 106};
    return {c, n};
}
