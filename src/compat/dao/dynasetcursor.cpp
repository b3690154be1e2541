/*
 * Runs a translated Jet SELECT step by step and keeps the rows read in memory, where cursors move
 * over them and edit them. DynasetData owns the statement and the row list; a DynasetCursor holds
 * only a position, and its clones share the same data, so they see each other's edits and
 * deletions. Rows are appended and flagged as deleted but not taken out, which lets an index serve
 * as position and bookmark. Writes find their record by row id together with the identity values
 * read with it, and then refresh the cached row.
 */
#include "compat/dao/jetsql.h"
#include "compat/dao/jetvalue.h"
#include "compat/dao/recordmarks.h"
#include "compat/dao/recordsetcore.h"

#include <sqlite3.h>

#include <algorithm>

namespace dao::detail {

using trebuc::Variant;

namespace {
// Quotes an identifier for SQLite, doubling quotes inside it: a"b becomes "a""b".
QString q(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }
const char* kRowidAlias = "MSysDaoRowid";

// SQLite returns a null pointer for the table, origin or declared type of a computed column; here
// that becomes an empty string.
QString cstr(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The first column's source table when every column comes straight from that one table.
QString singleSource(sqlite3_stmt* s) {
    QString table;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const QString t = cstr(sqlite3_column_table_name(s, i));
        // One computed column is enough to leave the query without a single source, and so
        // read-only.
        if (t.isEmpty()) return QString();
        if (table.isEmpty()) table = t;
        else if (t.compare(table, Qt::CaseInsensitive) != 0) return QString();
    }
    return table;
}
} // namespace

// A column that comes straight from a known field takes its type and rules from the schema; any
// other has only its declared type to go by. fromField, when given, tells which case applied.
Column describeColumn(Connection& c, sqlite3_stmt* s, int i, bool* fromField) {
    Column col;
    col.name = cstr(sqlite3_column_name(s, i));
    col.sourceTable = cstr(sqlite3_column_table_name(s, i));
    col.sourceField = cstr(sqlite3_column_origin_name(s, i));
    std::shared_ptr<const TableSchema> t = col.sourceTable.isEmpty() ? nullptr : c.table(col.sourceTable);
    const FieldSchema* f = t ? t->field(col.sourceField) : nullptr;
    if (fromField) *fromField = f != nullptr;
    if (f) {
        col.type = f->type;
        col.size = f->size;
        col.required = f->required;
        col.allowZeroLength = f->allowZeroLength;
        col.autoIncrement = f->autoIncrement();
        col.attributes = f->attributes;
        col.defaultValue = f->defaultValue;
        // Takes the schema's spelling, since the constructor later compares this name with
        // baseTable case-sensitively.
        col.sourceTable = t->name;
        col.sourceField = f->name;
    } else {
        SchemaSql::parseDeclaredType(cstr(sqlite3_column_decltype(s, i)), col.type, col.size);
    }
    return col;
}

DynasetData::DynasetData(std::shared_ptr<Connection> c, const QString& jetSql, const trebuc::VariantList& ps,
                         bool wantUpdatable)
    : conn(std::move(c)), sql(jetSql), params(ps) {
    const QString lite = JetSql::translate(jetSql);
    sqlite3_stmt* s = conn->prepareOwn(lite);
    // A statement without result columns, such as an UPDATE, cannot feed a recordset.
    if (sqlite3_column_count(s) == 0) {
        sqlite3_finalize(s);
        throw DaoError::make(errInvalidOperation);
    }
    // An editable dynaset reads the row id of its table beside the columns.
    const QString base = wantUpdatable && sqlite3_stmt_readonly(s) && JetSql::isPlainSelect(lite) ? singleSource(s)
                                                                                                  : QString();
    if (!base.isEmpty() && conn->table(base)) {
        const QString rest = JetSql::afterSelect(lite);
        // The qualified name does not prepare when the query gives its table an alias, so the bare
        // rowid is tried next. If neither works, the original statement stays in use and the
        // dynaset is read-only.
        for (const QString& key : {q(base) + QStringLiteral(".rowid"), QStringLiteral("rowid")}) {
            sqlite3_stmt* k = nullptr;
            const QByteArray text = QStringLiteral("SELECT %1 AS %2,%3").arg(key, QLatin1String(kRowidAlias), rest).toUtf8();
            if (rest.isEmpty() || sqlite3_prepare_v2(conn->db(), text.constData(), -1, &k, nullptr) != SQLITE_OK) {
                sqlite3_finalize(k);
                continue;
            }
            // Accepts the widened statement only if the added column really is from the base table
            // and just one column was added: a query of 3 columns must now have 4.
            if (cstr(sqlite3_column_table_name(k, 0)).compare(base, Qt::CaseInsensitive) == 0 &&
                sqlite3_column_count(k) == sqlite3_column_count(s) + 1) {
                sqlite3_finalize(s);
                s = k;
                // From here on, columns[i] is read from result column i + 1.
                m_firstValue = 1;
                baseTable = conn->table(base)->name;
                updatable = true;
                break;
            }
            sqlite3_finalize(k);
        }
    }
    m_stmt = s;
    for (int i = m_firstValue; i < sqlite3_column_count(s); ++i) {
        bool fromField = false;
        Column col = describeColumn(*conn, s, i, &fromField);
        col.updatable = updatable && fromField && col.sourceTable == baseTable && !col.autoIncrement;
        if (col.updatable) col.attributes |= dbUpdatableField;
        columns << col;
    }
    if (updatable) {
        const auto t = conn->table(baseTable);
        const auto column = [&](const QString& field) {
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].sourceTable == baseTable && columns[i].sourceField.compare(field, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        // The identity is a set of column positions whose values tell one record from another. An
        // index serves only if all its fields were selected: with an index on A and B and only A
        // in the query, the list is cleared and every column of the base table is used instead.
        if (const IndexSchema* idx = RecordMarks::identifyingIndex(*t)) {
            for (const IndexFieldSchema& f : idx->fields) {
                const int i = column(f.name);
                if (i < 0) {
                    identity.clear();
                    break;
                }
                identity << i;
            }
        }
        if (identity.isEmpty())
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].sourceTable == baseTable && !columns[i].sourceField.isEmpty()) identity << i;
    }
    try {
        bindParameters(s, params);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the statement is
        // finalized here.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw;
    }
    // Registers a plain pointer with the connection, so finish has to withdraw it before this
    // object goes away.
    conn->addLive(this);
    m_live = true;
}

DynasetData::~DynasetData() { finish(); }

// Gives a condition to append to a WHERE clause: two identity fields with first = 2 give AND "A"
// IS ?2 AND "B" IS ?3. IS is used because = would not match a null with a null.
QString DynasetData::identityCondition(int first) const {
    QString s;
    for (const int i : identity) s += QStringLiteral(" AND %1 IS ?%2").arg(q(columns[i].sourceField)).arg(first++);
    return s;
}

// Must start at the same number as identityCondition and keep its order, or values would be
// compared with the wrong fields.
void DynasetData::bindIdentity(sqlite3_stmt* s, const Row& row, int first) const {
    // a row whose values could not be read binds none: it matches no record
    for (const StoredValue& v : row.identity) v.bind(s, first++);
}

// Ends the read but keeps the rows already cached. It is reached at the last row, after an error
// and from the destructor, so a second call has to do nothing.
void DynasetData::finish() {
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_done = true;
    if (m_live && conn) conn->removeLive(this);
    m_live = false;
}

bool DynasetData::fetchOne() {
    if (m_done) return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        Row row;
        if (m_firstValue) row.rowid = sqlite3_column_int64(m_stmt, 0);
        row.values.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i) row.values[i] = JetValue::column(m_stmt, i + m_firstValue, columns[i].type);
        row.identity.resize(static_cast<size_t>(identity.size()));
        // Identity values are kept as SQLite delivered them, beside the typed ones, so that the
        // later comparison does not depend on a conversion to the field's type.
        for (qsizetype k = 0; k < identity.size(); ++k)
            row.identity[static_cast<size_t>(k)].assign(sqlite3_column_value(m_stmt, identity[k] + m_firstValue));
        rows.push_back(std::move(row));
        return true;
    }
    if (rc == SQLITE_DONE) {
        finish();
        return false;
    }
    // The error is built before finish, because finalizing the statement can change what the
    // connection reports.
    const DaoError e = conn->stepError(rc, sql);
    finish();
    throw e;
}

// Reads just far enough for index i to exist: with 2 rows cached, ensure(4) fetches three more.
// False means the query ended before that index.
bool DynasetData::ensure(qint64 i) {
    while (static_cast<qint64>(rows.size()) <= i)
        if (!fetchOne()) return false;
    return true;
}

void DynasetData::drain() {
    while (fetchOne()) {
    }
}

// The base class is initialized first, so data->conn is read before data is moved into m_data. A
// clone passes positionFirst as false and reads no row here.
DynasetCursor::DynasetCursor(std::shared_ptr<DynasetData> data, QString name, int16_t type, bool positionFirst)
    : RecordsetCore(data->conn, std::move(name), type), m_data(std::move(data)) {
    setColumns(m_data->columns);
    if (positionFirst) {
        const qint64 first = nextFrom(0);
        if (first < 0) m_pos = Empty;
        else {
            m_pos = AtRow;
            m_at = first;
        }
    }
}

DynasetCursor::~DynasetCursor() = default;

void DynasetCursor::close() {
    // Gives up only this cursor's share; the rows and the statement live on while a clone uses
    // them.
    m_data.reset();
    RecordsetCore::close();
}

// First undeleted row at or after i, fetching as needed, or -1 when the query has no more.
qint64 DynasetCursor::nextFrom(qint64 i) {
    for (; m_data->ensure(i); ++i)
        if (!m_data->rows[i].deleted) return i;
    return -1;
}

// Looks only at rows already cached, so callers that start from the end must drain first.
qint64 DynasetCursor::previousFrom(qint64 i) {
    for (; i >= 0; --i)
        if (i < static_cast<qint64>(m_data->rows.size()) && !m_data->rows[i].deleted) return i;
    return -1;
}

void DynasetCursor::moveFirst() {
    checkOpen();
    dropEdit();
    const qint64 i = nextFrom(0);
    if (i < 0) {
        m_pos = Empty;
        throw DaoError::make(errNoCurrentRecord);
    }
    m_pos = AtRow;
    m_at = i;
}

void DynasetCursor::moveLast() {
    checkOpen();
    dropEdit();
    // The last row is known only once the query has run to its end.
    m_data->drain();
    const qint64 i = previousFrom(static_cast<qint64>(m_data->rows.size()) - 1);
    if (i < 0) {
        m_pos = Empty;
        throw DaoError::make(errNoCurrentRecord);
    }
    m_pos = AtRow;
    m_at = i;
}

void DynasetCursor::moveNext() {
    checkOpen();
    dropEdit();
    qint64 from = 0;
    switch (m_pos) {
    case AfterLast:
    case Empty: throw DaoError::make(errNoCurrentRecord);
    case NoRow:
    case BeforeFirst: from = 0; break;
    case AtRow: from = m_at + 1; break;
    }
    const qint64 i = nextFrom(from);
    if (i < 0) {
        // Stepping off the last row is no error, but another moveNext from there is. Empty is set
        // when the cursor had no row to leave and found none.
        m_pos = m_pos == AtRow ? AfterLast : Empty;
        return;
    }
    m_pos = AtRow;
    m_at = i;
}

void DynasetCursor::movePrevious() {
    checkOpen();
    dropEdit();
    qint64 from = 0;
    switch (m_pos) {
    case BeforeFirst:
    case Empty: throw DaoError::make(errNoCurrentRecord);
    case NoRow:
    case AfterLast:
        // Going backwards from the end needs the whole result, since the last row may not have
        // been read yet.
        m_data->drain();
        from = static_cast<qint64>(m_data->rows.size()) - 1;
        break;
    case AtRow: from = m_at - 1; break;
    }
    const qint64 i = previousFrom(from);
    if (i < 0) {
        m_pos = m_pos == AtRow ? BeforeFirst : Empty;
        return;
    }
    m_pos = AtRow;
    m_at = i;
}

// Counts the rows read so far, without the deleted ones: a 10-row query just opened at its first
// row gives 1, and 10 after moveLast.
int32_t DynasetCursor::recordCount() {
    checkOpen();
    int32_t n = 0;
    for (const auto& r : m_data->rows)
        if (!r.deleted) ++n;
    return n;
}

qint64 DynasetCursor::bookmark() const {
    checkOpen();
    // Called for its checks alone: it throws when there is no current row or the row was deleted.
    currentRow();
    return m_at;
}

void DynasetCursor::setBookmark(qint64 b) {
    checkOpen();
    dropEdit();
    // Accepts only an index that has already been read; it does not fetch rows to reach one.
    if (b < 0 || b >= static_cast<qint64>(m_data->rows.size()) || m_data->rows[b].deleted)
        throw DaoError::make(errBadBookmark);
    m_pos = AtRow;
    m_at = b;
}

// The copy shares the row list, so a bookmark from either cursor means the same row in both.
std::shared_ptr<RecordsetCore> DynasetCursor::clone() {
    checkOpen();
    auto c = std::make_shared<DynasetCursor>(m_data, m_name, m_type, false);
    c->database = database;
    return c;
}

void DynasetCursor::requery() {
    checkOpen();
    dropEdit();
    // Builds new data and leaves the old to any clones, whose bookmarks no longer correspond to
    // this cursor's. If the query fails, the assignment does not happen and the old rows stay.
    // Passing updatable on keeps a read-only dynaset read-only.
    m_data = std::make_shared<DynasetData>(m_data->conn, m_data->sql, m_data->params, m_data->updatable);
    setColumns(m_data->columns);
    const qint64 first = nextFrom(0);
    m_pos = first < 0 ? Empty : AtRow;
    m_at = first;
}

const QVector<Variant>& DynasetCursor::currentRow() const {
    if (m_pos != AtRow) throw DaoError::make(errNoCurrentRecord);
    const auto& row = m_data->rows[m_at];
    // A row deleted under the cursor stays its position, so reading it fails while moveNext and
    // movePrevious still start from it.
    if (row.deleted) throw DaoError::make(errRecordDeleted);
    return row.values;
}

// Reads the record back by row id, so the cache holds what was stored, including defaults filled
// in by the database. A record that is not found leaves the row as it was.
void DynasetCursor::refreshRow(DynasetData::Row& row) {
    QStringList names;
    QVector<int> which;
    for (int i = 0; i < m_cols.size(); ++i) {
        if (m_cols[i].sourceTable != m_data->baseTable || m_cols[i].sourceField.isEmpty()) continue;
        names << q(m_cols[i].sourceField);
        // which[k] is the position in the row of the k-th selected name, needed because the SELECT
        // numbers its columns from 0 on its own.
        which << i;
    }
    if (names.isEmpty()) return;
    Connection::Statement s = conn().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(names.join(','), q(m_data->baseTable)));
    sqlite3_bind_int64(s, 1, row.rowid);
    if (!s.step()) return;
    for (int k = 0; k < which.size(); ++k) row.values[which[k]] = JetValue::column(s, k, m_cols[which[k]].type);
    row.identity.resize(static_cast<size_t>(m_data->identity.size()));
    // indexOf finds a match because identity positions are base table columns, and those are what
    // the loop above selected.
    for (qsizetype k = 0; k < m_data->identity.size(); ++k)
        row.identity[static_cast<size_t>(k)].assign(sqlite3_column_value(s, static_cast<int>(which.indexOf(m_data->identity[k]))));
}

qint64 DynasetCursor::insertRow() {
    Connection& c = conn();
    // Reads the rest of the query's rows first, so the new record is added after them.
    c.beforeWrite();
    Connection::Statement s = c.prepare(insertSql(m_data->baseTable));
    bindTouched(s);
    s.step();
    s.release();
    DynasetData::Row row;
    row.rowid = c.lastInsertRowid();
    row.values.fill(Variant::null(), m_cols.size());
    refreshRow(row);
    // The new record goes to the end whatever the query's order or condition; the cursor does not
    // move to it, and m_lastModified gives its index.
    m_data->rows.push_back(row);
    m_lastModified = static_cast<qint64>(m_data->rows.size()) - 1;
    return row.rowid;
}

qint64 DynasetCursor::updateRow() {
    currentRow();
    Connection& c = conn();
    const qint64 rowid = m_data->rows[m_at].rowid;
    m_lastModified = m_at;
    // With no field assigned there is nothing to write, yet the row still counts as last modified.
    if (!m_touched.contains(true)) return rowid;
    c.beforeWrite(); // may read more rows: no reference into rows is held across it
    // only the record that was read, not one that took its row id over
    const int n = static_cast<int>(std::count(m_touched.cbegin(), m_touched.cend(), true));
    // The values take ?1 to ?n, the row id ?n+1 and the identity the rest: two changed fields and
    // a one-column key use ?1 and ?2, ?3, and ?4.
    Connection::Statement s = c.prepare(updateSql(m_data->baseTable) + m_data->identityCondition(n + 2));
    bindTouched(s);
    sqlite3_bind_int64(s, n + 1, rowid);
    m_data->bindIdentity(s, m_data->rows[m_at], n + 2);
    s.step();
    // No row changed means the record is gone or its identity values differ from those read.
    if (c.changes() == 0) throw DaoError::make(errRecordDeleted);
    s.release();
    DynasetData::Row& row = m_data->rows[m_at];
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_touched[i]) row.values[i] = m_buffer[i];
    // Also renews the identity, so a second edit still finds the record after its key was changed.
    refreshRow(row);
    return rowid;
}

void DynasetCursor::deleteCurrent() {
    checkOpen();
    if (!updatable()) throw DaoError::make(errReadOnly);
    dropEdit();
    currentRow();
    Connection& c = conn();
    // Rows read here are appended, so m_at still points to the same record.
    c.beforeWrite();
    Connection::Statement s = c.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(q(m_data->baseTable)) +
                                        m_data->identityCondition(2));
    sqlite3_bind_int64(s, 1, m_data->rows[m_at].rowid);
    m_data->bindIdentity(s, m_data->rows[m_at], 2);
    s.step();
    if (c.changes() == 0) throw DaoError::make(errRecordDeleted);
    // Only flagged, because erasing it would shift the later rows and break the bookmarks and
    // positions of every cursor on this data.
    m_data->rows[m_at].deleted = true;
}

} // namespace dao::detail
