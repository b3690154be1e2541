#pragma once
// An open database. Every Database opened on one file shares one SQLite connection, so the
// workspace's transactions cover all of them; closing one closes its own recordsets and
// leaves the others working.
//
// SQL given to Execute and OpenRecordset is Jet's dialect (see JetSql) and takes its values
// only as "?" parameters. Execute runs one statement that changes data or design; it is
// all or nothing (a statement that fails changes no row) and returns the number of rows
// it changed.
#include "compat/dao/querydef.h"
#include "compat/dao/recordset.h"
#include "compat/dao/relation.h"
#include "compat/dao/tabledef.h"

#include <QPair>

namespace dao {

namespace detail {
struct DatabaseState;
}

class Database {
public:
    Database() = default;
    explicit Database(std::shared_ptr<detail::DatabaseState> state) : d(std::move(state)) {}
    bool isNothing() const { return !d; }
    bool isOpen() const;

    QString Name() const;
    TableDefCollection TableDefs() const;
    QueryDefCollection QueryDefs() const;
    RelationCollection Relations() const;

    TableDef CreateTableDef(const QString& name = QString()) const;
    // With a name the query is stored at once, as DAO did.
    QueryDef CreateQueryDef(const QString& name = QString(), const QString& sql = QString()) const;
    Relation CreateRelation(const QString& name = QString(), const QString& table = QString(),
                            const QString& foreignTable = QString(), int32_t attributes = 0) const;

    // source: a table name, a stored query's name, or a SELECT statement.
    Recordset OpenRecordset(const QString& source, int16_t type = dbOpenDefault,
                            const trebuc::VariantList& params = {}) const;
    qint64 Execute(const QString& sql, const trebuc::VariantList& params = {}) const;
    qint64 RecordsAffected() const;
    // Inside a workspace transaction, takes this file's write lock now, as the transaction's
    // first write would (waiting at most the lock timeout, else 3260), so that what it reads
    // from here on stays as it reads it until it ends. Nothing outside a transaction.
    void LockForWrite() const;
    // A mark of the file's rows: a later mark differs when rows were added, changed or deleted
    // since, through this connection or by another process (a list read in parts reads again).
    QPair<qint64, qint64> DataMark() const;

    // Light reads for long lists: the statement runs to its end at once, so no reader stays
    // open, and values are typed as a recordset's fields would be, with no recordset built.
    // source: as OpenRecordset's. ReadColumn gives the first column of every row; ReadRows
    // every column (and their names); ColumnNames the columns without reading a row.
    QList<trebuc::Variant> ReadColumn(const QString& source, const trebuc::VariantList& params = {}) const;
    QList<QVector<trebuc::Variant>> ReadRows(const QString& source, const trebuc::VariantList& params = {},
                                             QStringList* names = nullptr) const;
    QStringList ColumnNames(const QString& source) const;

    // Rebuilds the file in place (VACUUM); not inside a transaction.
    void Compact() const;
    void Close();

    const std::shared_ptr<detail::DatabaseState>& state() const { return d; }

private:
    std::shared_ptr<detail::DatabaseState> d;
};

} // namespace dao
