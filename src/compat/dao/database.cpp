/*
 * Carries out the operations of a Database on the shared connection: it lists and changes stored
 * objects, opens recordsets, runs action queries and reads whole results. Each Database holds a
 * shared DatabaseState, and nearly every call passes through stateOf, which refuses one whose
 * connection is gone. SQL in the layer's dialect is translated by JetSql first, then prepared,
 * bound and stepped. The collections keep no copy of what they list but ask the connection each
 * time, so they follow changes in the schema. Open recordsets are tracked in the state so that
 * Close can shut them before it lets the connection go.
 */
#include "compat/dao/database.h"

#include "compat/dao/dbengine.h"
#include "compat/dao/jetsql.h"
#include "compat/dao/jetvalue.h"
#include "compat/dao/objects.h"
#include "compat/dao/recordsetcore.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace dao {

using detail::DatabaseState;
using detail::QueryDefNode;
using detail::RelationNode;
using detail::TableDefNode;

// The list holds weak references: it lets Close find the open recordsets without keeping alive one
// the program has dropped.
void DatabaseState::track(const std::shared_ptr<detail::RecordsetCore>& rs) {
    // Dead entries are swept on each opening, so the list does not grow with every recordset ever
    // opened.
    recordsets.erase(std::remove_if(recordsets.begin(), recordsets.end(), [](const auto& w) { return w.expired(); }),
                     recordsets.end());
    recordsets.push_back(rs);
}

namespace {

// After Close the state still exists but its conn is null, so both tests are needed; either one
// raises 3420.
DatabaseState& stateOf(const std::shared_ptr<DatabaseState>& d) {
    if (!d || !d->conn) throw DaoError::make(errObjectInvalid);
    return *d;
}

int findName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Positions come from a fresh list of names at each call, so an index obtained before a table was
// added or dropped may point at another table afterwards.
class TableDefList : public detail::ListBackend<TableDef> {
public:
    explicit TableDefList(std::shared_ptr<DatabaseState> db) : m_db(std::move(db)) {}
    QStringList names() const { return stateOf(m_db).connection().names(QStringLiteral("table")); }
    int count() const override { return static_cast<int>(names().size()); }
    TableDef at(int i) const override {
        auto n = std::make_shared<TableDefNode>();
        n->db = m_db;
        // Just the name goes into the node, not the table's design. i must be below count().
        n->name = names().at(i);
        n->stored = true;
        return TableDef(n);
    }
    int find(const QString& name) const override { return findName(names(), name); }
    void append(const TableDef& td) override {
        // A definition that already belongs to a file cannot be appended again; that raises 3219.
        if (!td.node() || td.node()->stored) throw DaoError::make(errInvalidOperation);
        TableDefNode& n = *td.node();
        // Works on a copy and lets the node's own name win over the one inside the pending design.
        // If createTable raises, the node is still unstored with its design whole, and can be
        // appended again.
        detail::TableSchema def = n.pending;
        def.name = n.name;
        detail::SchemaEditor::createTable(stateOf(m_db).connection(), def);
        n.db = m_db;
        n.stored = true;
        // From here the stored table is the source of the design, so the pending one is emptied.
        n.pending = detail::TableSchema();
    }
    void remove(const QString& name) override { detail::SchemaEditor::dropTable(stateOf(m_db).connection(), name); }

private:
    std::shared_ptr<DatabaseState> m_db;
};

// Saved queries are the views of the SQLite file, so this list works on views as TableDefList does
// on tables.
class QueryDefList : public detail::ListBackend<QueryDef> {
public:
    explicit QueryDefList(std::shared_ptr<DatabaseState> db) : m_db(std::move(db)) {}
    QStringList names() const { return stateOf(m_db).connection().names(QStringLiteral("view")); }
    int count() const override { return static_cast<int>(names().size()); }
    QueryDef at(int i) const override {
        auto n = std::make_shared<QueryDefNode>();
        n->db = m_db;
        n->name = names().at(i);
        n->stored = true;
        return QueryDef(n);
    }
    int find(const QString& name) const override { return findName(names(), name); }
    void append(const QueryDef& qd) override {
        if (!qd.node() || qd.node()->stored) throw DaoError::make(errInvalidOperation);
        QueryDefNode& n = *qd.node();
        detail::SchemaEditor::setView(stateOf(m_db).connection(), n.name, n.sql, false);
        n.db = m_db;
        n.stored = true;
    }
    void remove(const QString& name) override { detail::SchemaEditor::dropView(stateOf(m_db).connection(), name); }

private:
    std::shared_ptr<DatabaseState> m_db;
};

// Unlike the two lists above, each node gets its whole definition at once, because SchemaEditor
// returns complete relations rather than names.
class RelationList : public detail::ListBackend<Relation> {
public:
    explicit RelationList(std::shared_ptr<DatabaseState> db) : m_db(std::move(db)) {}
    QList<detail::RelationSchema> all() const { return detail::SchemaEditor::relations(stateOf(m_db).connection()); }
    int count() const override { return static_cast<int>(all().size()); }
    Relation at(int i) const override {
        auto n = std::make_shared<RelationNode>();
        n->def = all().at(i);
        n->db = m_db;
        n->stored = true;
        return Relation(n);
    }
    int find(const QString& name) const override {
        // One list serves the whole search, so the index returned belongs to the same reading as
        // the name compared.
        const auto list = all();
        for (int i = 0; i < list.size(); ++i)
            if (list[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    void append(const Relation& r) override {
        if (!r.node() || r.node()->stored) throw DaoError::make(errInvalidOperation);
        detail::SchemaEditor::createRelation(stateOf(m_db).connection(), r.node()->def);
        r.node()->db = m_db;
        r.node()->stored = true;
    }
    void remove(const QString& name) override { detail::SchemaEditor::dropRelation(stateOf(m_db).connection(), name); }

private:
    std::shared_ptr<DatabaseState> m_db;
};

// Statements that would change what the layer itself manages.
bool forbidden(const QString& sqlite) {
    // Takes the leading letters only, in capitals: "begin;" gives BEGIN and "savepoint a" gives
    // SAVEPOINT. Whole words are compared, so a longer word that merely starts like one of these
    // is let through.
    const QString first = sqlite.trimmed().section(QRegularExpression(QStringLiteral("[^A-Za-z]")), 0, 0).toUpper();
    static const QStringList words = {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE",
                                      "ATTACH", "DETACH", "PRAGMA", "VACUUM"};
    return words.contains(first);
}

// Jet's "INSERT INTO T SELECT ..." without a field list fills the fields named like the
// selected columns; SQLite would fill them by position.
QString insertByName(detail::Connection& c, const QString& sqlite) {
    // The table name may be quoted, bracketed or plain, and SELECT must follow it directly. An
    // opening parenthesis there, as in a statement with its own field list, prevents the match,
    // and so does VALUES; such statements pass through unchanged.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+("[^"]+"|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s+(SELECT\b.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sqlite);
    if (!m.hasMatch()) return sqlite;
    // Prepared only to learn the column names and never stepped, so the query does not run twice.
    // It is outside the cache and must be finalized here.
    sqlite3_stmt* s = c.prepareOwn(m.captured(2));
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(s); ++i)
        names << '"' + QString::fromUtf8(sqlite3_column_name(s, i)).replace('"', QStringLiteral("\"\"")) + '"';
    sqlite3_finalize(s);
    // For "INSERT INTO T SELECT b, a FROM S" this gives INSERT INTO T ("b","a") SELECT b, a FROM
    // S. The three texts go in with a single arg call, so a "%1" inside the query, for example in
    // a LIKE pattern, is not taken for a placeholder.
    return QStringLiteral("INSERT INTO %1 (%2) %3").arg(m.captured(1), names.join(','), m.captured(2));
}

} // namespace

bool Database::isOpen() const { return d && d->conn; }
QString Database::Name() const { return stateOf(d).name; }
TableDefCollection Database::TableDefs() const {
    // Called for its check alone: a closed database raises here rather than at the first use of
    // the collection.
    stateOf(d);
    return TableDefCollection(std::make_shared<TableDefList>(d));
}
QueryDefCollection Database::QueryDefs() const {
    stateOf(d);
    return QueryDefCollection(std::make_shared<QueryDefList>(d));
}
RelationCollection Database::Relations() const {
    stateOf(d);
    return RelationCollection(std::make_shared<RelationList>(d));
}

// Nothing reaches the file yet; the table is created when the definition is appended to TableDefs.
TableDef Database::CreateTableDef(const QString& name) const {
    stateOf(d);
    auto n = std::make_shared<TableDefNode>();
    n->name = name;
    n->pending.name = name;
    return TableDef(n);
}

QueryDef Database::CreateQueryDef(const QString& name, const QString& sql) const {
    stateOf(d);
    auto n = std::make_shared<QueryDefNode>();
    n->db = d;
    n->name = name;
    n->sql = sql;
    QueryDef qd(n);
    // A named query is saved at once, and an error in saving it reaches the caller. With an empty
    // name it stays unstored but still knows its database.
    if (!name.isEmpty()) QueryDefs().Append(qd);
    return qd;
}

Relation Database::CreateRelation(const QString& name, const QString& table, const QString& foreignTable,
                                  int32_t attributes) const {
    stateOf(d);
    auto n = std::make_shared<RelationNode>();
    n->def.name = name;
    n->def.table = table;
    n->def.foreignTable = foreignTable;
    n->def.attributes = attributes;
    return Relation(n);
}

Recordset Database::OpenRecordset(const QString& source, int16_t type, const trebuc::VariantList& params) const {
    DatabaseState& db = stateOf(d);
    detail::Connection& c = db.connection();
    const QString s = source.trimmed();
    std::shared_ptr<detail::RecordsetCore> core;
    // A bare name is looked up as a table or view; anything else is taken as SQL. Only a stored
    // table can open as a table: by default it does, while views and SQL become dynasets, and
    // asking for dbOpenTable on those raises 3219.
    if (JetSql::isValidName(s)) {
        QString stored;
        const QString kind = c.objectType(s, &stored);
        if (kind.isEmpty()) throw DaoError::make(errNoSuchTable, s);
        if (kind == QLatin1String("table") && (type == dbOpenDefault || type == dbOpenTable)) {
            // A table cursor runs no query that parameters could be bound to, so passing some is
            // an error rather than being ignored.
            if (!params.isEmpty()) throw DaoError::make(errInvalidArgument);
            core = std::make_shared<detail::TableCursor>(db.conn, c.table(stored));
        } else {
            if (type == dbOpenTable) throw DaoError::make(errInvalidOperation);
            const int16_t t = type == dbOpenDefault ? int16_t(dbOpenDynaset) : type;
            // A view, or a table opened as anything but a table, is read through a plain SELECT on
            // its stored spelling. The last argument is true only for a dynaset, not for a
            // snapshot or forward-only recordset.
            auto data = std::make_shared<detail::DynasetData>(db.conn, QStringLiteral("SELECT * FROM [%1]").arg(stored),
                                                              params, t == dbOpenDynaset);
            core = std::make_shared<detail::DynasetCursor>(data, stored, t, true);
        }
    } else {
        if (type == dbOpenTable) throw DaoError::make(errInvalidOperation);
        const int16_t t = type == dbOpenDefault ? int16_t(dbOpenDynaset) : type;
        auto data = std::make_shared<detail::DynasetData>(db.conn, s, params, t == dbOpenDynaset);
        core = std::make_shared<detail::DynasetCursor>(data, s, t, true);
    }
    core->database = d;
    db.track(core);
    return Recordset(core);
}

qint64 Database::Execute(const QString& sql, const trebuc::VariantList& params) const {
    DatabaseState& db = stateOf(d);
    detail::Connection& c = db.connection();
    // Translation comes first, because the pattern in insertByName and the word list in forbidden
    // are applied to SQLite's form of the statement.
    const QString lite = insertByName(c, JetSql::translate(sql));
    if (forbidden(lite)) throw DaoError::make(errInvalidOperation);
    detail::Connection::Statement s = c.prepare(lite);
    const bool readOnly = sqlite3_stmt_readonly(s) != 0;
    // Both conditions count: a statement that writes is allowed even if it returns columns, while
    // one that only reads and has columns is a select and raises 3065.
    if (readOnly && sqlite3_column_count(s) > 0) throw DaoError::make(errSelectNotExecutable);
    detail::bindParameters(s, params);
    // Comes after preparing and binding, so a statement that fails there has neither drained the
    // open readers nor taken the write lock.
    if (!readOnly) c.beforeWrite();
    while (s.step()) {
    }
    const QString first = lite.trimmed().section(QRegularExpression(QStringLiteral("[^A-Za-z]")), 0, 0).toUpper();
    const bool design = first == QLatin1String("CREATE") || first == QLatin1String("DROP") || first == QLatin1String("ALTER");
    // SQLite's change count is set by INSERT, UPDATE and DELETE and keeps its old value through a
    // CREATE, DROP or ALTER; without this test a design statement would report the rows of an
    // earlier one.
    db.recordsAffected = design ? 0 : c.changes();
    s.release();
    if (design) c.schemaChanged();
    return db.recordsAffected;
}

// Execute stores the figure as its last step, so one that raises leaves the previous figure in
// place.
qint64 Database::RecordsAffected() const { return stateOf(d).recordsAffected; }

namespace {

// A query of the layer's dialect ready to be read: translated, prepared and bound.
detail::Connection::Statement prepareRead(detail::Connection& c, const QString& source,
                                          const trebuc::VariantList& params) {
    const QString s = source.trimmed();
    const QString jet = JetSql::isValidName(s) ? QStringLiteral("SELECT * FROM [%1]").arg(s) : s;
    detail::Connection::Statement st = c.prepare(JetSql::translate(jet));
    // Refuses whatever returns no columns or could write, which is why the readers below never
    // call beforeWrite.
    if (sqlite3_column_count(st) == 0 || !sqlite3_stmt_readonly(st)) throw DaoError::make(errInvalidOperation);
    detail::bindParameters(st, params);
    return st;
}

} // namespace

QList<trebuc::Variant> Database::ReadColumn(const QString& source, const trebuc::VariantList& params) const {
    detail::Connection& c = stateOf(d).connection();
    detail::Connection::Statement s = prepareRead(c, source, params);
    // The type is settled once, before the first step, and applied to each value; columns after
    // the first are ignored.
    const int16_t type = detail::describeColumn(c, s, 0).type;
    // gathered where growing moves the values instead of copying them
    std::vector<trebuc::Variant> read;
    while (s.step()) read.push_back(JetValue::column(s, 0, type));
    QList<trebuc::Variant> out;
    out.reserve(qsizetype(read.size()));
    for (trebuc::Variant& v : read) out.append(std::move(v));
    return out;
}

QList<QVector<trebuc::Variant>> Database::ReadRows(const QString& source, const trebuc::VariantList& params,
                                                   QStringList* names) const {
    detail::Connection& c = stateOf(d).connection();
    detail::Connection::Statement s = prepareRead(c, source, params);
    const int n = sqlite3_column_count(s);
    QVector<int16_t> types(n);
    if (names) names->clear();
    for (int i = 0; i < n; ++i) {
        const detail::Column col = detail::describeColumn(c, s, i);
        types[i] = col.type;
        // Names are filled in before any row is read, so the caller gets them even when the result
        // is empty.
        if (names) names->append(col.name);
    }
    QList<QVector<trebuc::Variant>> out;
    while (s.step()) {
        QVector<trebuc::Variant> row(n);
        for (int i = 0; i < n; ++i) row[i] = JetValue::column(s, i, types.at(i));
        out.append(std::move(row));
    }
    return out;
}

QStringList Database::ColumnNames(const QString& source) const {
    detail::Connection& c = stateOf(d).connection();
    const QString s = source.trimmed();
    // Prepared but neither bound nor stepped, so a query with parameters can be asked for its
    // columns without values. A statement that returns no columns gives an empty list.
    sqlite3_stmt* st =
        c.prepareOwn(JetSql::translate(JetSql::isValidName(s) ? QStringLiteral("SELECT * FROM [%1]").arg(s) : s));
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(st); ++i) names << QString::fromUtf8(sqlite3_column_name(st, i));
    sqlite3_finalize(st);
    return names;
}

void Database::LockForWrite() const {
    detail::Connection& c = stateOf(d).connection();
    // Takes the lock ahead of the first change, so what is read next cannot be altered by another
    // station before the transaction writes. Outside a transaction it does nothing, as there would
    // be nothing to hold the lock.
    if (c.workspaceDepth() > 0) c.beforeWrite();
}

QPair<qint64, qint64> Database::DataMark() const {
    detail::Connection& c = stateOf(d).connection();
    // Two numbers are needed because the first moves when another connection commits and the
    // second when this one changes rows. If (5, 120) becomes (5, 123), this connection changed
    // three rows and no other has committed. The marks are for comparing, not for reading as
    // amounts.
    return {c.dataVersion(), c.totalChanges()};
}

void Database::Compact() const {
    detail::Connection& c = stateOf(d).connection();
    // SQLite cannot run VACUUM inside a transaction, so an open workspace level is refused up
    // front with 3219.
    if (c.workspaceDepth() > 0) throw DaoError::make(errInvalidOperation);
    // At depth zero this finishes the open readers; VACUUM fails while other statements on the
    // connection are still running.
    c.beforeWrite();
    c.exec(QStringLiteral("VACUUM"));
    c.schemaChanged();
}

void Database::Close() {
    if (!d || !d->conn) return;
    // The recordsets are closed while the connection is still there, since they may hold
    // statements on it. Those already destroyed give a null lock and are skipped.
    for (const auto& w : d->recordsets)
        if (auto rs = w.lock()) rs->close();
    d->recordsets.clear();
    // Gives up this state's share only; the connection lives on while another owner holds it.
    // Copies of this Database that share the state are closed too, and a second Close returns at
    // the top.
    d->conn.reset();
}

} // namespace dao
