#pragma once
// The rows a list shows: one query on a database, the order of its rows and the column that
// tells them apart.
#include "compat/dao/database.h"
#include "compat/dao/recordset.h"
#include "compat/trebuc/variant.h"

#include <QString>

struct RowQuery {
    dao::Database db;
    // A SELECT in Jet SQL without ORDER BY, or the name of a table or stored query.
    QString sql;
    trebuc::VariantList params;
    // Jet ORDER BY terms over the query's tables; empty: as the query gives its rows.
    QString orderBy;
    // A column of the query whose value is unique among its rows.
    QString key;

    // The query as a SELECT, and with its order.
    QString select() const;
    QString ordered() const;
    // The rows as a record set in their order (a dynaset).
    dao::Recordset open() const;
};
