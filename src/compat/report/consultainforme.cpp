/*
 * Turns a report template into one SELECT statement and its list of parameters. ConstruirConsulta
 * checks the column names against the source's fields, gathers the conditions that apply and have
 * a bound, gathers the columns to read, and joins the pieces. The value of a bound does not enter
 * the SQL text: it becomes a "?" and is appended to parametros in the same order.
 */
#include "compat/report/consultainforme.h"

#include "compat/dao/jetsql.h"

#include <QDateTime>

using trebuc::Variant;

namespace report {

namespace {

// The form in which a formula's value is compared with the values written in the template. Numbers
// go through double, so an integer 3 and a double 3.0 both give "3".
QString texto(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return QString();
    case Variant::Type::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single:
    case Variant::Type::Double:
        return QString::number(v.toDouble());
    default:
        return v.toString();
    }
}

// Numeric zero means no bound, but False is kept as a real one, hence the test on Boolean.
bool sinCota(const Variant& v) {
    if (v.isEmpty() || v.isNull()) return true;
    if (v.isNumeric() && v.type() != Variant::Type::Boolean) return v.toDouble() == 0;
    return false;
}

} // namespace

QStringList CamposOrigen(const dao::Database& db, const QString& origen) {
    QStringList campos;
    if (!dao::JetSql::isValidName(origen)) return campos;
    try {
        dao::Recordset rs = db.OpenRecordset(origen, dao::dbOpenSnapshot);
        const dao::FieldCollection f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i)
            campos << f.Item(i).Name();
        rs.Close();
    } catch (const trebuc::VbError&) {
        // Drops a list read halfway, so a failure looks like a source that does not exist, which
        // ConstruirConsulta reports for an empty list.
        campos.clear();
    }
    return campos;
}

bool Aplica(const CondicionFormula& si, const FormulasInforme& formulas) {
    if (si.vacia()) return true;
    const Variant v = formulas.Valor(si.formula);
    // Case is ignored: a True value matches "true" in the list, and then a negated condition does
    // not apply.
    const bool esta = si.valores.contains(texto(v), Qt::CaseInsensitive);
    return si.negada ? !esta : esta;
}

bool ConstruirConsulta(const PlantillaInforme& p, const FormulasInforme& formulas, const QStringList& campos,
                       const QStringList& primero, ConsultaInforme& consulta, QString& error) {
    // These names are later joined into the SQL as they stand, so both tests must pass before one
    // is used.
    const auto conocida = [&](const QString& nombre) {
        return dao::JetSql::isValidName(nombre) && campos.contains(nombre, Qt::CaseInsensitive);
    };
    const auto falta = [&](int linea, const QString& nombre) {
        error = QStringLiteral("line %1: unknown column %2").arg(linea).arg(nombre);
        return false;
    };
    if (campos.isEmpty()) {
        error = QStringLiteral("line %1: unknown source %2").arg(p.lineaOrigen).arg(p.origen);
        return false;
    }
    for (const ColumnaInforme& c : p.columnas)
        for (const QString& f : c.fuentes)
            if (!conocida(f)) return falta(c.linea, f);
    for (const QString& o : primero)
        if (!conocida(o)) return falta(0, o);
    for (const QString& o : p.orden)
        if (!conocida(o)) return falta(p.lineaOrden, o);
    for (const GrupoInforme& g : p.grupos) {
        if (!conocida(g.rompe)) return falta(g.linea, g.rompe);
        if (!conocida(g.titulo)) return falta(g.linea, g.titulo);
    }
    // Checked even when the condition would not apply now, so a wrong name fails whatever the
    // formulas hold.
    for (const CondicionDatos& c : p.condiciones) {
        if (!conocida(c.columna)) return falta(c.linea, c.columna);
        if (!c.otraColumna.isEmpty() && !conocida(c.otraColumna)) return falta(c.linea, c.otraColumna);
    }

    // Reset only after the checks: when one fails, the caller's consulta is left as it was.
    consulta = ConsultaInforme();
    QStringList donde;
    for (const CondicionDatos& c : p.condiciones) {
        if (!Aplica(c.si, formulas)) continue;
        if (!c.otraColumna.isEmpty()) {
            donde << c.columna + u' ' + c.operador + u' ' + c.otraColumna;
            continue;
        }
        Variant v = formulas.Valor(c.formula);
        // Without a bound the condition is dropped, which widens the result instead of matching
        // nothing.
        if (sinCota(v)) continue;
        QString op = c.operador;
        // A bound of "<=" the 31st becomes "<" the 1st at 00:00, so a row of the 31st at 15:00 is
        // still included.
        if (v.type() == Variant::Type::Date && op == u"<=") {
            // the whole day: up to the start of the next one
            v = Variant(QDateTime(v.toDate().date().addDays(1), QTime(0, 0)));
            op = QStringLiteral("<");
        }
        // The mark and its value are added together, which keeps the nth "?" paired with the nth
        // parameter.
        donde << c.columna + u' ' + op + QStringLiteral(" ?");
        consulta.parametros << v;
    }
    // only the columns the template uses: a stored query's computed columns cost on every row
    QStringList leidas;
    const auto leer = [&](const QString& nombre) {
        // "Fecha" and "FECHA" are read once, under the spelling met first.
        if (!leidas.contains(nombre, Qt::CaseInsensitive)) leidas << nombre;
    };
    for (const ColumnaInforme& c : p.columnas)
        for (const QString& f : c.fuentes)
            leer(f);
    for (const GrupoInforme& g : p.grupos) {
        leer(g.rompe);
        leer(g.titulo);
    }
    consulta.sql = QStringLiteral("SELECT ") + leidas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                   dao::JetSql::checkedName(p.origen);
    if (!donde.isEmpty()) consulta.sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    // The break columns lead, so that the rows of a group come together; the template's order then
    // sorts within them.
    const QStringList orden = primero + p.orden;
    if (!orden.isEmpty()) consulta.sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    return true;
}

} // namespace report
