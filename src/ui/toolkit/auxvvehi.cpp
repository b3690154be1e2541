/*
 * Adapts the list of memorised vehicles to a grid and filters it by what the user types. The
 * reference kind and the access mode are read from the settings once, in the constructor, and stay
 * fixed for the life of the adapter. The constructor and setFiltro both end in construir, which
 * turns kind, mode and filter into one parameterised query, and Consulta hands out the last query
 * that the engine accepted.
 */
#include "ui/toolkit/auxvvehi.h"

#include "compat/dao/daoerror.h"
#include "compat/dao/dbengine.h"
#include "compat/dao/jetsql.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

#include <cmath>

using trebuc::Variant;

namespace {

constexpr int16_t kCampos = 6;
// Text numbers of the titles and, below, alignments of the cells, both indexed by field number;
// callers check the range first.
const int32_t kTitulos[kCampos] = {239, 163, 164, 165, 166, 167};
const int16_t kAlineaciones[kCampos] = {4, 1, 1, 7, 4, 1};

} // namespace

// The text A*1 becomes A[*]1*, which matches plates such as A*15 but not AB1. An empty text gives
// a lone *, so construir leaves the condition out instead of asking for it.
QString PatronPrefijo(const QString& texto) {
    QString patron;
    patron.reserve(texto.size() + 1);
    for (const QChar c : texto) {
        // Jet's wildcards, and the bracket that opens a list, stand for themselves in brackets
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            patron += QLatin1Char('[');
            patron += c;
            patron += QLatin1Char(']');
        } else {
            patron += c;
        }
    }
    patron += QLatin1Char('*');
    return patron;
}

const QList<int>& auxVvehi::AnchosPorDefecto() {
    static const QList<int> anchos{168, 196, 336, 140, 98, 336};
    return anchos;
}

auxVvehi::auxVvehi() {
    m_tipo = General().TablaTarasMem;
    m_modo = General().AccesoTarasMem;
    m_db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
    try {
        // Needs the open database and both settings above, because it tries the query on the
        // engine before keeping it.
        construir();
    } catch (const dao::DaoError&) {
        m_db.Close();
        throw;
    }
}

auxVvehi::~auxVvehi() { m_db.Close(); }

std::optional<QList<int16_t>> auxVvehi::Ver() const { return CamposVisibles(General().TarasMemVisible); }

QString auxVvehi::Titulo(int16_t i) const {
    if (i < 0 || i >= kCampos) return QString();
    return Literal::ObtenerTexto(kTitulos[i]);
}

int32_t auxVvehi::ancho(int16_t i) { return LeerAnchoColumna(General().TarMeVisibAncho, AnchosPorDefecto(), i); }

void auxVvehi::setAncho(int16_t i, int32_t a) { GrabarAnchoColumna(General().TarMeVisibAncho, AnchosPorDefecto(), i, a); }

QString auxVvehi::Formato(int16_t i) const {
    switch (i) {
    case 0: return QStringLiteral(" 000000");
    case 1:
    case 2:
    case 5: return QStringLiteral(" @");
    case 3: return MascaraPeso() + QLatin1Char(' ');
    case 4: return QStringLiteral(" 000000;######;######");
    default: return QString();
    }
}

int16_t auxVvehi::flxAlign(int16_t i) const {
    if (i < 0 || i >= kCampos) return 0;
    return kAlineaciones[i];
}

bool auxVvehi::Eliminar(Variant& id) {
    (void)id;
    return false;
}

void auxVvehi::setFiltro(const QString& txt) {
    switch (m_modo) {
    case 0: {
        QString placa = txt;
        const QString separador = General().SeparadorMatriculas;
        if (!separador.isEmpty()) placa.remove(separador);
        m_texto = placa;
        break;
    }
    // The text 12abc filters by code 12. A text that begins with no number gives 0, which
    // construir takes as no filter.
    case 1: m_codigo = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(txt)); break;
    case 2:
    case 3: m_texto = txt; break;
    default: break;
    }
    construir();
}

bool auxVvehi::identificadoresNumericos() const {
    if (Utilidades::NumeroDe(
            m_db.OpenRecordset(QStringLiteral("SELECT Count(CODVEH) FROM VEHICU"), dao::dbOpenSnapshot).Value(0)) <= 0)
        return false;
    // Only an identifier with something other than digits can fail to be a number
    dao::Recordset otros =
        m_db.OpenRecordset(QStringLiteral("SELECT CODVEH FROM VEHICU WHERE CODVEH LIKE ? OR CODVEH = ?"),
                           dao::dbOpenSnapshot, {QStringLiteral("*[!0-9]*"), QString()});
    bool numericos = true;
    // Stops at the first identifier that is not a number, as one is enough to rule out sorting by
    // value.
    for (; !otros.Eof() && numericos; otros.MoveNext())
        numericos = EsNumerico(otros.Value(0));
    otros.Close();
    return numericos;
}

void auxVvehi::construir() {
    // Table and field names cannot be passed as query parameters, so they go into the text through
    // checkedName; typed values go in as parameters only.
    const QString tabla = dao::JetSql::checkedName(TablasReferencia().value(m_tipo));
    const QString codigo = dao::JetSql::checkedName(CampoCodigoReferencia(m_tipo));
    const QString nombre = dao::JetSql::checkedName(CampoNombreReferencia(m_tipo));
    const QString campoCodigo = QStringLiteral("VEHICU.") + codigo;
    const QString campoNombre = tabla + QLatin1Char('.') + nombre;

    // The code field has the same name in VEHICU and in the reference table, so %2 serves both as
    // the column's alias and as the joined field. The left join keeps vehicles whose code has no
    // match, with an empty name.
    QString sql = QStringLiteral("SELECT VEHICU.CODVEH AS CODVEH, VEHICU.fMATRI AS fMATRI, VEHICU.OBSVEH AS OBSVEH, "
                                 "VEHICU.TARA AS TARA, %1 AS %2, %3 AS %4 FROM VEHICU LEFT JOIN %5 ON %1 = %5.%2")
                      .arg(campoCodigo, codigo, campoNombre, nombre, tabla);
    QString condiciones;
    trebuc::VariantList parametros;
    QString orden;
    switch (m_modo) {
    case 0:
        if (!m_texto.isEmpty()) {
            Utilidades::AgregaLista(condiciones, QStringLiteral(" AND "), QStringLiteral("VEHICU.MATRIC LIKE ?"));
            parametros << PatronPrefijo(m_texto);
        }
        orden = QStringLiteral("VEHICU.MATRIC");
        break;
    case 1:
        if (m_codigo >= 1) {
            Utilidades::AgregaLista(condiciones, QStringLiteral(" AND "), campoCodigo + QStringLiteral(" = ?"));
            parametros << Variant(m_codigo);
        }
        orden = campoCodigo;
        break;
    case 2:
        if (!m_texto.isEmpty()) {
            Utilidades::AgregaLista(condiciones, QStringLiteral(" AND "), campoNombre + QStringLiteral(" LIKE ?"));
            parametros << PatronPrefijo(m_texto);
        }
        orden = campoNombre;
        break;
    case 3:
        if (!m_texto.isEmpty()) {
            Utilidades::AgregaLista(condiciones, QStringLiteral(" AND "), QStringLiteral("VEHICU.CODVEH LIKE ?"));
            parametros << PatronPrefijo(m_texto);
        }
        // Sorted as text, 10 comes before 9; CDbl puts 9 first. CDbl fails on an identifier that
        // is not a number, hence the check over the whole table.
        orden = identificadoresNumericos() ? QStringLiteral("CDbl(VEHICU.CODVEH)") : QStringLiteral("VEHICU.CODVEH");
        break;
    default: break;
    }
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones;

    RowQuery nueva{m_db, sql, parametros, orden, NomIden()};
    // a query the engine refuses fails here, as opening its record set did
    m_db.ColumnNames(nueva.select());
    // Replaced only after the engine has accepted the new query, so a refused one leaves the
    // former list in place.
    m_consulta = nueva;
}
