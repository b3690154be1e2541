/*
 * Counts the rows that hold given codes in one column and words the totals for the operator.
 * ContarUsos adds up the weighings tables that exist among the series, then queries TRANSITO and
 * VEHICU without checking for them first. Each count goes through contar, which splits the codes
 * into batches, and TextoUsos puts the three totals into the text.
 */
#include "masterdata/usosreferencia.h"

#include "compat/dao/jetsql.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

namespace {

// Not among the texts the forms came with; a language file may give it in the form's group.
constexpr int kTextoUsos = 20;
// Caps the parameters of one statement: 1200 codes run as batches of 500, 500 and 200.
constexpr int kCodigosPorConsulta = 500;

qint64 contar(const dao::Database& db, const QString& tabla, const QString& columna,
              const trebuc::VariantList& codigos) {
    qint64 n = 0;
    for (int i = 0; i < codigos.size(); i += kCodigosPorConsulta) {
        const trebuc::VariantList parte = codigos.mid(i, kCodigosPorConsulta);
        QStringList marcas;
        for (int k = 0; k < parte.size(); ++k)
            marcas << QStringLiteral("?");
        // Table and column names cannot be bound as parameters, so they go through checkedName
        // into the text; the codes are bound.
        const QList<trebuc::Variant> r =
            db.ReadColumn(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] IN (%3)")
                              .arg(dao::JetSql::checkedName(tabla), dao::JetSql::checkedName(columna),
                                   marcas.join(QLatin1Char(','))),
                          parte);
        // The batches are simply added, so a code repeated in two batches would count its rows
        // twice.
        if (!r.isEmpty()) n += static_cast<qint64>(r.first().toDouble());
    }
    return n;
}

bool existe(const dao::Database& db, const QString& tabla) {
    const dao::TableDefCollection tablas = db.TableDefs();
    for (int i = 0; i < tablas.Count(); ++i)
        if (tablas.Item(i).Name().compare(tabla, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

UsosReferencia ContarUsos(const dao::Database& db, const QString& columna,
                          const trebuc::VariantList& codigos) {
    UsosReferencia u;
    // Without codes the IN list would be empty; the zero counts returned make ninguno() true.
    if (codigos.isEmpty() || columna.isEmpty()) return u;
    // UltimoBloque is included: a value of 2 visits series 0, 1 and 2.
    for (int16_t b = 0; b <= General().UltimoBloque; ++b) {
        const QString tabla = TablaPesadasDeBloque(b);
        if (existe(db, tabla)) u.pesadas += contar(db, tabla, columna, codigos);
    }
    u.transitos = contar(db, QStringLiteral("TRANSITO"), columna, codigos);
    u.vehiculos = contar(db, QStringLiteral("VEHICU"), columna, codigos);
    return u;
}

QString TextoUsos(const QString& grupo, const UsosReferencia& usos) {
    QString t = Literal::ObtenerTexto(kTextoUsos, grupo);
    // An empty catalogue text falls back to this Spanish sentence, which carries the same three
    // markers.
    if (t.isEmpty())
        t = QStringLiteral("Figuran en @1 pesadas, @2 tránsitos y @3 vehículos, que conservarán el código.");
    t.replace(QStringLiteral("@1"), QString::number(usos.pesadas));
    t.replace(QStringLiteral("@2"), QString::number(usos.transitos));
    t.replace(QStringLiteral("@3"), QString::number(usos.vehiculos));
    return t;
}
