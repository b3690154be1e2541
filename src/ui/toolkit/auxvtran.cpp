/*
 * Adapts the list of vehicles in transit to a grid. The constructor opens the database and tests
 * the query once, and the grid then takes its rows from Consulta. A column is known by its field
 * number from 0 to 24, and titles, formats and alignments follow from where that number falls: the
 * leading fields, the pairs of code and name, or the three entry fields at the end. Chosen columns
 * and widths are read from the general settings at each call, so nothing about them is kept here.
 */
#include "ui/toolkit/auxvtran.h"

#include "compat/dao/daoerror.h"
#include "compat/dao/dbengine.h"
#include "data/esquema.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

namespace {

constexpr int16_t kCampos = 25;
constexpr int16_t kPrimerAuxiliar = 10; // CODAX1; its name follows, then CODAX2 ...
constexpr int16_t kFechaEntrada = 22;
constexpr int16_t kHoraEntrada = 23;
constexpr int16_t kPesoEntrada = 24;

const QString& formatoCodigo() {
    static const QString f = QStringLiteral("000000;######;######");
    return f;
}

bool dentro(int16_t i) { return i >= 0 && i < kCampos; }

// Fields 2 to 21 come in pairs of code and name.
bool esCodigo(int16_t i) { return i >= 2 && i < kFechaEntrada && i % 2 == 0; }
bool esNombre(int16_t i) { return i >= 3 && i < kFechaEntrada && i % 2 == 1; }

} // namespace

const QList<int>& auxVtran::AnchosPorDefecto() {
    // Built once, in field order: 2 widths for fields 0 and 1, 10 pairs for fields 2 to 21 and 3
    // for the entry fields, 25 in all, which must stay equal to kCampos.
    static const QList<int> anchos = [] {
        QList<int> a{100, 152};
        for (int k = 0; k < 10; ++k) a << 100 << 200;
        a << 120 << 75 << 100;
        return a;
    }();
    return anchos;
}

auxVtran::auxVtran() {
    m_db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
    try {
        // a file without the query fails here, as opening its record set did
        m_db.ColumnNames(Consulta().select());
    } catch (const dao::DaoError&) {
        // The destructor does not run for an object whose constructor throws, so the database is
        // closed here before the error goes on.
        m_db.Close();
        throw;
    }
}

auxVtran::~auxVtran() { m_db.Close(); }

RowQuery auxVtran::Consulta() { return {m_db, QString::fromLatin1(kConsultaTransitos), {}, QString(), NomIden()}; }

std::optional<QList<int16_t>> auxVtran::Ver() const { return CamposVisibles(General().TransitoVisible); }

QString auxVtran::Titulo(int16_t i) const {
    if (!dentro(i)) return QString();
    if (i >= kPrimerAuxiliar && i < kFechaEntrada) {
        // Two fields make one auxiliary: field 13 gives (13 - 10) / 2 + 1 = 2 and, being odd,
        // takes the name text 190.
        const int16_t auxiliar = static_cast<int16_t>((i - kPrimerAuxiliar) / 2 + 1);
        return TextoReferenciaAuxiliar(esCodigo(i) ? 189 : 190, auxiliar);
    }
    // Fields 0 to 9 use texts 179 to 188, and the three entry fields use 191 to 193.
    if (i < kPrimerAuxiliar) return Literal::ObtenerTexto(179 + i);
    return Literal::ObtenerTexto(191 + (i - kFechaEntrada));
}

int32_t auxVtran::ancho(int16_t i) { return LeerAnchoColumna(General().TransVisibAncho, AnchosPorDefecto(), i); }

void auxVtran::setAncho(int16_t i, int32_t a) { GrabarAnchoColumna(General().TransVisibAncho, AnchosPorDefecto(), i, a); }

QString auxVtran::Formato(int16_t i) const {
    if (!dentro(i)) return QString();
    if (i == 0 || esCodigo(i)) return formatoCodigo();
    if (i == 1 || esNombre(i)) return QStringLiteral(" @");
    if (i == kFechaEntrada) return QStringLiteral("dd/mm/yyyy");
    if (i == kHoraEntrada) return QStringLiteral("hh:nn");
    return MascaraPeso() + QLatin1Char(' ');
}

int16_t auxVtran::flxAlign(int16_t i) const {
    if (!dentro(i)) return 0;
    if (i == 1 || esNombre(i)) return 1;
    if (i == kPesoEntrada) return 7;
    return 4;
}

bool auxVtran::Eliminar(trebuc::Variant& id) {
    try {
        return m_db.Execute(QStringLiteral("DELETE FROM TRANSITO WHERE IDENTI = ?"), {id}) > 0;
    } catch (const dao::DaoError&) {
        return false;
    }
}
