/*
 * Reads and changes a query through its shared node. Until the query is stored, its name and SQL
 * live in the node; afterwards the SQL is read from and written to the database's view each time,
 * so nothing here goes stale. Opening hands over to Database.
 */
#include "compat/dao/querydef.h"

#include "compat/dao/database.h"
#include "compat/dao/jetsql.h"
#include "compat/dao/objects.h"

namespace dao {

using detail::QueryDefNode;

namespace {
QueryDefNode& nodeOf(const std::shared_ptr<QueryDefNode>& d) {
    if (!d) throw DaoError::make(errObjectInvalid);
    return *d;
}
} // namespace

QString QueryDef::Name() const { return nodeOf(d).name; }

void QueryDef::setName(const QString& name) {
    QueryDefNode& n = nodeOf(d);
    // A stored query is looked up by this name, so changing it here alone would lose the view.
    if (n.stored) throw DaoError::make(errInvalidOperation);
    n.name = name;
}

QString QueryDef::SQL() const {
    QueryDefNode& n = nodeOf(d);
    if (!n.stored) return n.sql;
    return detail::SchemaEditor::viewSql(n.db->connection(), n.name);
}

void QueryDef::setSQL(const QString& sql) {
    QueryDefNode& n = nodeOf(d);
    if (n.stored) detail::SchemaEditor::setView(n.db->connection(), n.name, sql, true);
    else n.sql = sql;
}

Recordset QueryDef::OpenRecordset(int16_t type, const trebuc::VariantList& params) const {
    QueryDefNode& n = nodeOf(d);
    if (!n.db) throw DaoError::make(errObjectInvalid);
    if (type == dbOpenTable) throw DaoError::make(errInvalidOperation);
    const Database db(n.db);
    // Selects from the view by name, so its current definition applies.
    if (n.stored) return db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(n.name), type, params);
    return db.OpenRecordset(n.sql, type, params);
}

} // namespace dao
