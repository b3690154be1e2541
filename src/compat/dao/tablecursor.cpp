/*
 * Walks one SQLite table a record at a time. A move or seek is turned by findFrom or findEqual
 * into a one-row search on the key columns in m_keys, runFind runs it and loadRow copies the row
 * into m_stored, so the place in the table is remembered as key values and not as a running
 * statement. m_pos and m_deleted say whether there is a record to read, and checkRow guards the
 * reading and changing of it. Updates and deletes name the record by row id plus a condition from
 * m_marks. Choosing an index replaces the keys and the cached searches and starts again at the
 * first record.
 */
#include "compat/dao/jetvalue.h"
#include "compat/dao/recordmarks.h"
#include "compat/dao/recordsetcore.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace dao::detail {

using trebuc::Variant;

namespace {
// Quotes an identifier for SQL by doubling the quotes inside it: a"b becomes "a""b".
QString q(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }
const QString kRowid = QStringLiteral("rowid");
} // namespace

// The searches pick IS NULL or a comparison by this, since a comparison with NULL in SQL matches
// no record. An Empty value from the caller counts as Null too; text counts as a value even when
// its length is zero.
bool TableCursor::Bound::isNull() const {
    switch (kind) {
    case Stored: return stored->isNull();
    case Given: return given.isNull() || given.isEmpty();
    case GivenText:
    case RowId: return false;
    }
    return false;
}

void TableCursor::Bound::bind(sqlite3_stmt* s, int index) const {
    switch (kind) {
    // A key of the current record is copied: reading the next record replaces it.
    case Stored: stored->bind(s, index); break;
    case Given: JetValue::bind(s, index, given); break;
    case GivenText: text.bindInPlace(s, index); break;
    case RowId: sqlite3_bind_int64(s, index, rowid); break;
    }
}

// The base is built from schema->name before schema is moved into m_schema, and m_table then reads
// the name from m_schema, so m_schema has to stay declared ahead of m_table.
TableCursor::TableCursor(std::shared_ptr<Connection> c, std::shared_ptr<const TableSchema> schema)
    : RecordsetCore(std::move(c), schema->name, dbOpenTable), m_schema(std::move(schema)), m_table(m_schema->name) {
    QVector<Column> cols;
    // The row id comes first in the select list, which puts field i in result column i + 1;
    // loadRow and lastModified count on that shift.
    QStringList names{kRowid};
    for (const FieldSchema& f : m_schema->fields) {
        Column col;
        col.name = f.name;
        col.type = f.type;
        col.size = f.size;
        col.required = f.required;
        col.allowZeroLength = f.allowZeroLength;
        col.autoIncrement = f.autoIncrement();
        col.attributes = f.attributes | (f.autoIncrement() ? 0 : dbUpdatableField);
        col.defaultValue = f.defaultValue;
        col.sourceTable = m_table;
        col.sourceField = f.name;
        col.updatable = !f.autoIncrement();
        cols << col;
        names << q(f.name);
    }
    setColumns(cols);
    m_marks = std::make_shared<RecordMarks>(*m_schema, m_cols);
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(names.join(','), q(m_table));
    // Without an index the row id is the whole key: ascending and not nullable, so the cursor
    // opens on the record with the lowest row id.
    m_keys = {KeyColumn{kRowid, false, false}};
    moveEnd(false);
    // The table is counted as in use only after the first search has succeeded. If that search
    // threw, the destructor would not run and nothing would take the count back.
    m_conn->useTable(m_table, +1);
    m_used = true;
}

TableCursor::~TableCursor() {
    if (m_used && m_conn) m_conn->useTable(m_table, -1);
}

void TableCursor::close() {
    if (m_used && m_conn) m_conn->useTable(m_table, -1);
    // Clearing the flag keeps the destructor from lowering the use count a second time after an
    // explicit close.
    m_used = false;
    RecordsetCore::close();
}

// An index that ignores Nulls holds no record with a Null in one of its fields, so a walk along it
// must skip those records. The condition has the same form as the WHERE that
// SchemaSql::createIndex writes, which is what lets SQLite use the partial index. The loop runs
// over the index fields and not over m_keys, because m_keys ends with the row id.
QString TableCursor::filter() const {
    if (!m_hasIndex || !m_index.ignoreNulls || m_index.primary) return QString();
    QStringList parts;
    for (int i = 0; i < m_index.fields.size(); ++i) parts << m_keys[i].sql + QStringLiteral(" IS NOT NULL");
    return parts.join(QStringLiteral(" AND "));
}

// Walking backward flips each column, the row id included, so it is the exact reverse of the
// forward order: a DESC, rowid ASC becomes a ASC, rowid DESC.
QString TableCursor::orderBy(bool backward) const {
    QStringList parts;
    for (const KeyColumn& k : m_keys)
        parts << k.sql + ((k.descending != backward) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return QStringLiteral(" ORDER BY ") + parts.join(',');
}

void TableCursor::loadRow(sqlite3_stmt* s) {
    m_rowid = sqlite3_column_int64(s, 0);
    const int n = static_cast<int>(m_cols.size());
    m_stored.resize(static_cast<size_t>(n));
    m_row.resize(n);
    // False means the value in m_row is out of date; currentValue and currentRow convert it from
    // m_stored when it is first asked for.
    m_ready.assign(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        StoredValue& v = m_stored[static_cast<size_t>(i)];
        v.assign(sqlite3_column_value(s, i + 1));
        // What only the engine converts is read now, while the statement has it.
        if (!JetValue::readsAsStored(v.storage(), m_cols[i].type)) {
            m_row[i] = JetValue::column(s, i + 1, m_cols[i].type);
            m_ready[static_cast<size_t>(i)] = true;
        }
    }
    m_pos = AtRow;
    m_deleted = false;
}

template <class Where>
bool TableCursor::runFind(quint64 key, const Where& where, const std::vector<Bound>& binds, bool backward) {
    // The text is built only when the key is new, so whatever changes the text must be part of the
    // key, or be followed by clearing m_searches as setIndex does.
    auto it = m_searches.find(key);
    if (it == m_searches.end()) {
        QString sql = m_select;
        const QString f = filter();
        const QString w = where();
        if (!w.isEmpty() || !f.isEmpty()) {
            sql += QStringLiteral(" WHERE ");
            if (!f.isEmpty()) sql += f + (w.isEmpty() ? QString() : QStringLiteral(" AND "));
            // The parentheses keep an OR inside the search condition from reaching past the index
            // filter joined to it with AND.
            if (!w.isEmpty()) sql += '(' + w + ')';
        }
        sql += orderBy(backward) + QStringLiteral(" LIMIT 1");
        it = m_searches.insert(key, Search{sql, {}});
    }
    Connection::Statement s = conn().prepare(it->sql, it->hold);
    const int count = sqlite3_bind_parameter_count(s);
    // The text may use fewer parameters than there are key values, as a Null is written as IS NULL
    // and takes none. For the keys (5, Null) the count can be 1, and binding a second value would
    // be out of range.
    for (int i = 0; i < static_cast<int>(binds.size()) && i < count; ++i) binds[i].bind(s, i + 1);
    // When nothing is found the stored row and the position stay as they were; the callers decide
    // what the position becomes.
    if (!s.step()) return false;
    loadRow(s);
    return true;
}

namespace {
// What makes the text of a search differ: its kind, direction, the number of key values
// and which of them are Null.
quint64 searchKey(int kind, bool backward, bool inclusive, int segment, const std::vector<TableCursor::Bound>* keys) {
    // The kind takes bits 0 and 1, the direction bit 2, inclusive bit 3, the segment bits 4 and 5,
    // the number of keys starts at bit 6 and the Null flags at bit 12. A forward, exclusive search
    // of kind 1 with two keys gives 1 + (2 << 6) = 129, and a Null in the first key adds 4096. The
    // fields must not overlap, or two searches would share one text.
    quint64 k = quint64(kind) | quint64(backward) << 2 | quint64(inclusive) << 3 | quint64(segment) << 4;
    if (keys) {
        k |= quint64(keys->size()) << 6;
        for (size_t i = 0; i < keys->size(); ++i)
            if ((*keys)[i].isNull()) k |= quint64(1) << (12 + i);
    }
    return k;
}
} // namespace

// Finds the nearest record past the given key values in the walking direction, or at them when
// inclusive. The prefix may hold fewer values than m_keys has columns; only those columns are
// compared, so records that agree in them count as equal. An empty prefix gives the first record,
// or the last one when walking backward.
bool TableCursor::findFrom(bool backward, const std::vector<Bound>& prefix, bool inclusive) {
    const int m = static_cast<int>(prefix.size());
    if (m == 0) return runFind(searchKey(0, backward, true, 0, nullptr), [] { return QString(); }, prefix, backward);
    // The statements' text is made only the first time; a seek after that costs its lookup.
    // The records after the position, walking in this direction, compared column by column;
    // Null sorts before every value (so after them all when walking a descending order).
    auto lex = [&](const auto& self, int i) -> QString {
        // This is reached when the compared columns are all equal, so here alone inclusive decides
        // whether such a record matches.
        if (i == m) return inclusive ? QStringLiteral("1") : QStringLiteral("0");
        const KeyColumn& k = m_keys[i];
        const bool desc = k.descending != backward;
        const bool nullsFirst = !desc;
        const QString p = QStringLiteral("?%1").arg(i + 1);
        QString s;
        if (prefix[i].isNull()) {
            s = QStringLiteral("(%1 IS NULL AND %2)").arg(k.sql, self(self, i + 1));
            // From a Null key that sorts first, each record with a value in this column lies
            // ahead, whatever its later columns hold.
            if (nullsFirst && k.nullable) s += QStringLiteral(" OR %1 IS NOT NULL").arg(k.sql);
        } else {
            // For ascending a and b walked forward and exclusive the result is ("a" > ?1 OR ("a" =
            // ?1 AND ("b" > ?2 OR ("b" = ?2 AND 0)))).
            s = QStringLiteral("%1 %2 %3 OR (%1 = %3 AND %4)")
                    .arg(k.sql, QLatin1String(desc ? "<" : ">"), p, self(self, i + 1));
            // In a descending walk the Nulls come after the values, and a comparison would not
            // match them, so they are added by name.
            if (!nullsFirst && k.nullable) s += QStringLiteral(" OR %1 IS NULL").arg(k.sql);
        }
        return '(' + s + ')';
    };
    const KeyColumn& k0 = m_keys[0];
    const bool desc0 = k0.descending != backward;
    // The first column at or past its value; with that column alone, exactly past it or at it
    // (the engine then compares it once per index step instead of three more times).
    auto bound = [&] {
        const bool alone = m == 1;
        // With more columns the bound must admit equality even for an exclusive search, because a
        // record with the same first value can still lie ahead through a later column.
        const char* op = desc0 ? (alone && !inclusive ? "<" : "<=") : (alone && !inclusive ? ">" : ">=");
        return QStringLiteral("%1 %2 ?1").arg(k0.sql, QLatin1String(op));
    };
    // No Nulls can occur in the first column, so one search covers the range. With several columns
    // lex already implies the bound; it is added as a plain range on the first column, from which
    // the index search can start.
    if (!k0.nullable)
        return runFind(
            searchKey(1, backward, inclusive, 0, &prefix),
            [&] { return m == 1 ? bound() : bound() + QStringLiteral(" AND ") + lex(lex, 0); }, prefix, backward);
    // Two segments, the Null keys and the others, each searched on its own so that the
    // search starts at the position in the index instead of scanning up to it.
    const bool nullsFirst = !desc0;
    const bool ignoresNulls = m_hasIndex && m_index.ignoreNulls && !m_index.primary;
    for (int seg = 0; seg < 2; ++seg) {
        // The segment met first in the walking direction is searched first, so the first hit is
        // the nearest record. Ascending and forward, that is the Null keys.
        const bool nullSegment = (seg == 0) == nullsFirst;
        const quint64 key = searchKey(1, backward, inclusive, seg + 1, &prefix);
        bool found = false;
        if (nullSegment) {
            // The filter excludes Null keys, so this segment could not yield a record.
            if (ignoresNulls) continue;
            if (prefix[0].isNull())
                found = runFind(key, [&] { return QStringLiteral("%1 IS NULL AND %2").arg(k0.sql, lex(lex, 1)); },
                                prefix, backward);
            else if (nullsFirst) continue;
            else found = runFind(key, [&] { return QStringLiteral("%1 IS NULL").arg(k0.sql); }, prefix, backward);
        } else if (prefix[0].isNull()) {
            // The key is Null and Nulls come last in this direction, so the records with a value
            // are already behind the position. The mirrored case above skips the Null segment when
            // it is behind a value.
            if (!nullsFirst) continue;
            found = runFind(key, [&] { return QStringLiteral("%1 IS NOT NULL").arg(k0.sql); }, prefix, backward);
        } else {
            found = runFind(
                key,
                [&] {
                    if (m == 1) return bound();
                    return QStringLiteral("%1 AND (%2 %3 ?1 OR (%2 = ?1 AND %4))")
                        .arg(bound(), k0.sql, QLatin1String(desc0 ? "<" : ">"), lex(lex, 1));
                },
                prefix, backward);
        }
        if (found) return true;
    }
    return false;
}

// Matches the given leading key columns only. Among several equal records the forward order picks
// the first, down to the lowest row id when the index columns are all the same.
bool TableCursor::findEqual(const std::vector<Bound>& keys) {
    return runFind(
        searchKey(2, false, true, 0, &keys),
        [&] {
            QStringList parts;
            for (int i = 0; i < static_cast<int>(keys.size()); ++i)
                parts << (keys[i].isNull() ? QStringLiteral("%1 IS NULL").arg(m_keys[i].sql)
                                           : QStringLiteral("%1 = ?%2").arg(m_keys[i].sql).arg(i + 1));
            return parts.join(QStringLiteral(" AND "));
        },
        keys, false);
}

// Gives the index values of the current record followed by its row id. The row id makes the key
// unique, so moving through records with equal index values advances by one and does not skip the
// rest. The bounds point into m_stored and live in m_bounds, which seek fills as well, so they
// hold only until the next load, move or seek.
const std::vector<TableCursor::Bound>& TableCursor::currentKey() {
    const size_t n = static_cast<size_t>(m_keyOrdinals.size());
    m_bounds.resize(n + 1);
    for (size_t i = 0; i < n; ++i) {
        m_bounds[i].kind = Bound::Stored;
        m_bounds[i].stored = &m_stored[static_cast<size_t>(m_keyOrdinals[static_cast<qsizetype>(i)])];
    }
    m_bounds[n].kind = Bound::RowId;
    m_bounds[n].rowid = m_rowid;
    return m_bounds;
}

// Finding no record is not an error here, so opening or requerying an empty table leaves the
// position Empty; moveFirst and moveLast turn that into an error.
void TableCursor::moveEnd(bool last) {
    m_deleted = false;
    if (!findFrom(last, {}, true)) {
        m_pos = Empty;
        m_row.clear();
    }
}

void TableCursor::moveFirst() {
    checkOpen();
    dropEdit();
    moveEnd(false);
    if (m_pos == Empty) throw DaoError::make(errNoCurrentRecord);
}

void TableCursor::moveLast() {
    checkOpen();
    dropEdit();
    moveEnd(true);
    if (m_pos == Empty) throw DaoError::make(errNoCurrentRecord);
}

void TableCursor::moveNext() {
    checkOpen();
    dropEdit();
    switch (m_pos) {
    case AfterLast:
    case Empty: throw DaoError::make(errNoCurrentRecord);
    case NoRow:
    case BeforeFirst: moveEnd(false); break;
    case AtRow:
        // Deleting leaves m_pos and m_stored alone, so the key of a deleted record still leads to
        // the one after it. Moving on from the last record only sets AfterLast; the next call is
        // the one that throws.
        if (!findFrom(false, currentKey(), false)) m_pos = AfterLast;
        break;
    }
}

void TableCursor::movePrevious() {
    checkOpen();
    dropEdit();
    switch (m_pos) {
    case BeforeFirst:
    case Empty: throw DaoError::make(errNoCurrentRecord);
    case NoRow:
    case AfterLast: moveEnd(true); break;
    case AtRow:
        if (!findFrom(true, currentKey(), false)) m_pos = BeforeFirst;
        break;
    }
}

// Counts the whole table, including records that an index ignoring Nulls leaves out of the walk.
int32_t TableCursor::recordCount() {
    Connection::Statement s = conn().prepare(QStringLiteral("SELECT count(*) FROM %1").arg(q(m_table)));
    s.step();
    return static_cast<int32_t>(sqlite3_column_int64(s, 0));
}

qint64 TableCursor::bookmark() const {
    checkOpen();
    checkRow();
    return m_marks->mark(m_rowid, m_stored);
}

bool TableCursor::refetch(qint64 rowid) {
    Connection::Statement s = conn().prepare(m_select + QStringLiteral(" WHERE rowid = ?1"));
    sqlite3_bind_int64(s, 1, rowid);
    if (!s.step()) return false;
    loadRow(s);
    return true;
}

void TableCursor::setBookmark(qint64 b) {
    checkOpen();
    dropEdit();
    qint64 rowid = 0;
    if (!m_marks->rowidOf(b, rowid)) throw DaoError::make(errBadBookmark);
    // the record it names, not one that took its row id over
    Connection::Statement s = conn().prepare(m_select + QStringLiteral(" WHERE rowid = ?1") + m_marks->condition(b, 2));
    sqlite3_bind_int64(s, 1, rowid);
    m_marks->bind(s, b, 2);
    if (!s.step()) throw DaoError::make(errRecordDeleted);
    loadRow(s);
}

qint64 TableCursor::lastModified() const {
    checkOpen();
    if (m_lastInserted >= 0) {
        // an inserted record becomes a bookmark when it is asked for
        Connection::Statement s = conn().prepare(m_select + QStringLiteral(" WHERE rowid = ?1"));
        sqlite3_bind_int64(s, 1, m_lastInserted);
        if (!s.step()) throw DaoError::make(errRecordDeleted);
        std::vector<StoredValue> row(static_cast<size_t>(m_cols.size()));
        for (size_t i = 0; i < row.size(); ++i) row[i].assign(sqlite3_column_value(s, static_cast<int>(i) + 1));
        // The mark is made once and kept; setting m_lastInserted to -1 sends later calls straight
        // to the base.
        const_cast<TableCursor*>(this)->m_lastModified = m_marks->mark(m_lastInserted, row);
        m_lastInserted = -1;
    }
    return RecordsetCore::lastModified();
}

std::shared_ptr<RecordsetCore> TableCursor::clone() {
    checkOpen();
    auto c = std::make_shared<TableCursor>(m_conn, m_schema);
    // Both cursors share the marks, so a bookmark taken from one can be resolved by the other.
    c->m_marks = m_marks;
    if (m_hasIndex) c->setIndex(m_index.name);
    // Set last, because the constructor and setIndex each move to the first record, while a clone
    // starts with no current record.
    c->m_pos = NoRow;
    c->database = database;
    return c;
}

void TableCursor::requery() {
    checkOpen();
    dropEdit();
    moveEnd(false);
}

void TableCursor::setIndex(const QString& name) {
    checkOpen();
    dropEdit();
    m_keys.clear();
    m_keyOrdinals.clear();
    // The cached texts contain the columns and filter of the old index under keys that do not name
    // the index, so they must go with it.
    m_searches.clear();
    m_hasIndex = false;
    if (!name.isEmpty()) {
        const IndexSchema* idx = m_schema->index(name);
        if (!idx) {
            // An unknown name leaves the cursor usable in row id order, with no current index,
            // before the error is thrown.
            m_keys = {KeyColumn{kRowid, false, false}};
            throw DaoError::make(errNotAnIndex, name);
        }
        m_index = *idx;
        m_hasIndex = true;
        for (const IndexFieldSchema& f : m_index.fields) {
            const int ord = ordinal(f.name);
            const Column& c = m_cols[ord];
            // Only a column that is neither required nor auto-increment can hold Null; findFrom
            // needs its two segments just for such a first column.
            m_keys << KeyColumn{q(c.sourceField), f.descending, !(c.required || c.autoIncrement)};
            m_keyOrdinals << ord;
        }
    }
    // The row id breaks ties between equal index values, and is the only key when the name is
    // empty. It has no entry in m_keyOrdinals, as it is not a field.
    m_keys << KeyColumn{kRowid, false, false};
    moveEnd(false);
}

// Takes values for the leading index fields, one up to all of them. With records (5,1), (5,2),
// (6,0) and the single key 5, "=" and ">=" find (5,1), ">" finds (6,0) and "<=" finds (5,2).
void TableCursor::seek(const QString& comparison, const Variant* keys, int count) {
    checkOpen();
    dropEdit();
    if (!m_hasIndex) throw DaoError::make(errNoCurrentIndex);
    if (count <= 0 || count > m_index.fields.size()) throw DaoError::make(errInvalidArgument);
    m_bounds.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Bound& b = m_bounds[static_cast<size_t>(i)];
        try {
            b.given = JetValue::coerce(keys[i], m_cols[m_keyOrdinals[i]].type);
        } catch (const DaoError&) {
            throw DaoError::make(errTypeMismatch);
        }
        // The bounds are reused, so the kind must be set again: currentKey may have left it as
        // Stored with a pointer into the old row.
        b.kind = Bound::Given;
        if (b.given.type() == Variant::Type::String) {
            b.kind = Bound::GivenText;
            b.text.assignText(b.given.toString());
        }
    }
    const std::vector<Bound>& bound = m_bounds;
    const QStringView op = QStringView(comparison).trimmed();
    bool found;
    if (op == u"=") found = findEqual(bound);
    else if (op == u">=") found = findFrom(false, bound, true);
    else if (op == u">") found = findFrom(false, bound, false);
    else if (op == u"<=") found = findFrom(true, bound, true);
    else if (op == u"<") found = findFrom(true, bound, false);
    else throw DaoError::make(errInvalidArgument);
    m_noMatch = !found;
    if (!found) {
        // After a failed seek there is no current record; moveNext then throws, while movePrevious
        // goes to the last record.
        m_pos = AfterLast;
        m_row.clear();
    }
}

void TableCursor::checkRow() const {
    if (m_pos != AtRow) throw DaoError::make(errNoCurrentRecord);
    if (m_deleted) throw DaoError::make(errRecordDeleted);
}

const QVector<Variant>& TableCursor::currentRow() const {
    checkRow();
    for (int i = 0; i < m_row.size(); ++i)
        if (!m_ready[static_cast<size_t>(i)]) {
            m_row[i] = m_stored[static_cast<size_t>(i)].read(m_cols[i].type);
            m_ready[static_cast<size_t>(i)] = true;
        }
    return m_row;
}

Variant TableCursor::currentValue(int i) const {
    checkRow();
    if (!m_ready[static_cast<size_t>(i)]) {
        m_row[i] = m_stored[static_cast<size_t>(i)].read(m_cols[i].type);
        m_ready[static_cast<size_t>(i)] = true;
    }
    return m_row[i];
}

qint64 TableCursor::insertRow() {
    Connection& c = conn();
    c.beforeWrite();
    Connection::Statement s = c.prepare(insertSql(m_table));
    bindTouched(s);
    s.step();
    m_lastInserted = c.lastInsertRowid();
    // Only the row id is kept, since making a bookmark needs the row read back; lastModified does
    // that on demand. The current record does not change.
    m_lastModified = -1;
    return m_lastInserted;
}

qint64 TableCursor::updateRow() {
    checkRow();
    Connection& c = conn();
    // With no field assigned there is nothing to write, but the record still becomes the last
    // modified one.
    if (!m_touched.contains(true)) {
        m_lastInserted = -1;
        m_lastModified = m_marks->mark(m_rowid, m_stored);
        return m_rowid;
    }
    c.beforeWrite();
    // Only the record that was read: one that took its row id over is no target.
    const int n = static_cast<int>(std::count(m_touched.cbegin(), m_touched.cend(), true));
    // With two touched fields, ?1 and ?2 are their values, ?3 is the row id and the condition
    // starts at ?4.
    Connection::Statement s = c.prepare(updateSql(m_table) + m_marks->condition(m_stored, n + 2));
    bindTouched(s);
    sqlite3_bind_int64(s, n + 1, m_rowid);
    m_marks->bind(s, m_stored, n + 2);
    s.step();
    if (c.changes() == 0) throw DaoError::make(errRecordDeleted);
    s.release();
    const qint64 id = m_rowid;
    // A copy is needed because refetch overwrites m_stored, and the marks are then given the
    // values from both before and after the change.
    const std::vector<StoredValue> before = m_stored;
    if (!refetch(id)) {
        m_deleted = true;
        return id;
    }
    m_marks->changed(id, before, m_stored);
    m_lastInserted = -1;
    m_lastModified = m_marks->mark(id, m_stored);
    return id;
}

void TableCursor::deleteCurrent() {
    checkOpen();
    dropEdit();
    checkRow();
    Connection& c = conn();
    c.beforeWrite();
    Connection::Statement s = c.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(q(m_table)) +
                                        m_marks->condition(m_stored, 2));
    sqlite3_bind_int64(s, 1, m_rowid);
    m_marks->bind(s, m_stored, 2);
    s.step();
    if (c.changes() == 0) throw DaoError::make(errRecordDeleted);
    // The position stays AtRow, so reading now reports a deleted record while moveNext and
    // movePrevious still work from its key.
    m_deleted = true;
}

} // namespace dao::detail
