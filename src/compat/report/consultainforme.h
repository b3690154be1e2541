#pragma once
// The query a report template asks of its data file. Every name the template uses is checked
// against the source's fields and the engine's name rule before any SQL is built, and every
// bound is a parameter.
#include "compat/dao/dao.h"
#include "compat/report/formulasinforme.h"
#include "compat/report/plantillainforme.h"

namespace report {

struct ConsultaInforme {
    QString sql;
    trebuc::VariantList parametros;
};

// The fields of a table or stored query; none when the file has no such source.
QStringList CamposOrigen(const dao::Database& db, const QString& origen);

// Whether a part written "? Name=values" applies with these formulas.
bool Aplica(const CondicionFormula& si, const FormulasInforme& formulas);

// The query of the columns the template shows or groups by, ordered by primero (the groups'
// break columns) and then by the template's order.
// A bound whose formula is 0, empty or no date is left out; "<=" on a date takes that whole
// day. False, with "line N: ..." in error, for a name the source does not have.
bool ConstruirConsulta(const PlantillaInforme& plantilla, const FormulasInforme& formulas,
                       const QStringList& campos, const QStringList& primero, ConsultaInforme& consulta,
                       QString& error);

} // namespace report
