/*
 * Recognises a record by its row id plus identifying values and hands out bookmark numbers for it.
 * The mark list only grows, so a bookmark is simply a position in it plus one, while m_byRowid
 * finds the marks that share a row id. Each condition() yields SQL text whose parameters the
 * bind() of the same arguments must then fill, in the same order. After a write, changed() has to
 * run, or the marks made earlier stop matching their record.
 */
#include "compat/dao/recordmarks.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {
QString q(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

} // namespace

const IndexSchema* RecordMarks::identifyingIndex(const TableSchema& schema) {
    for (const IndexSchema& i : schema.indexes)
        if (i.primary) return &i;
    for (const IndexSchema& i : schema.indexes)
        if (i.unique) return &i;
    return nullptr;
}

RecordMarks::RecordMarks(const TableSchema& schema, const QVector<Column>& cols) {
    for (const Column& c : cols) m_names << q(c.sourceField);
    if (const IndexSchema* idx = identifyingIndex(schema)) {
        for (const IndexFieldSchema& f : idx->fields) {
            const qsizetype i = schema.fieldIndex(f.name);
            // One index field with no matching column drops the whole key, since part of a key
            // could fit several records. An empty m_key makes each record compare by all its
            // fields.
            if (i < 0 || i >= cols.size()) {
                m_key.clear();
                break;
            }
            m_key << static_cast<int>(i);
        }
    }
}

bool RecordMarks::whole(const std::vector<StoredValue>& row) const {
    if (m_key.isEmpty()) return true;
    // SQLite lets several rows hold Null in the same unique key, so a key with a Null in it cannot
    // identify a record.
    for (const int i : m_key)
        if (row[static_cast<size_t>(i)].isNull()) return true;
    return false;
}

bool RecordMarks::same(const Mark& m, const std::vector<StoredValue>& row) const {
    // The flags must agree before values are compared: values holds either the key fields or every
    // field, and the two layouts do not line up.
    if (m.whole != whole(row)) return false;
    if (m.whole) return m.values == row;
    for (size_t k = 0; k < m.values.size(); ++k)
        if (!(m.values[k] == row[static_cast<size_t>(m_key[static_cast<qsizetype>(k)])])) return false;
    return true;
}

qint64 RecordMarks::mark(qint64 rowid, const std::vector<StoredValue>& row) {
    const auto [from, to] = m_byRowid.equal_range(rowid);
    // Several marks can share a row id when it was reused. With two marks kept, a new record gets
    // bookmark 3, and asking again with the same values returns 3 without adding a mark.
    for (auto it = from; it != to; ++it)
        if (same(m_marks[it->second], row)) return static_cast<qint64>(it->second) + 1;
    Mark m{rowid, whole(row), {}};
    if (m.whole) m.values = row;
    else
        for (const int i : m_key) m.values.push_back(row[static_cast<size_t>(i)]);
    m_marks.push_back(std::move(m));
    m_byRowid.emplace(rowid, m_marks.size() - 1);
    return static_cast<qint64>(m_marks.size());
}

bool RecordMarks::rowidOf(qint64 bookmark, qint64& rowid) const {
    if (bookmark < 1 || bookmark > static_cast<qint64>(m_marks.size())) return false;
    rowid = m_marks[static_cast<size_t>(bookmark - 1)].rowid;
    return true;
}

QString RecordMarks::conditionOf(bool everyField, int first) {
    // The sign keeps both kinds in one cache: first = 2 is stored under 2 for the key and under -2
    // for every field. This needs first to be at least 1.
    const int key = everyField ? -first : first;
    auto it = m_conditions.find(key);
    if (it != m_conditions.end()) return *it;
    QString s;
    int n = first;
    // IS is used because it matches Null with Null, where = would never hold.
    if (everyField)
        for (const QString& name : std::as_const(m_names)) s += QStringLiteral(" AND %1 IS ?%2").arg(name).arg(n++);
    else
        for (const int i : std::as_const(m_key)) s += QStringLiteral(" AND %1 IS ?%2").arg(m_names[i]).arg(n++);
    return *m_conditions.insert(key, s);
}

// Indexes m_marks without a range check, so the bookmark must have passed rowidOf() first.
QString RecordMarks::condition(qint64 bookmark, int first) {
    return conditionOf(m_marks[static_cast<size_t>(bookmark - 1)].whole, first);
}

void RecordMarks::bind(sqlite3_stmt* s, qint64 bookmark, int first) const {
    for (const StoredValue& v : m_marks[static_cast<size_t>(bookmark - 1)].values) v.bind(s, first++);
}

QString RecordMarks::condition(const std::vector<StoredValue>& row, int first) {
    return conditionOf(whole(row), first);
}

void RecordMarks::bind(sqlite3_stmt* s, const std::vector<StoredValue>& row, int first) const {
    if (whole(row))
        for (const StoredValue& v : row) v.bind(s, first++);
    else
        for (const int i : m_key) row[static_cast<size_t>(i)].bind(s, first++);
}

void RecordMarks::changed(qint64 rowid, const std::vector<StoredValue>& before, const std::vector<StoredValue>& after) {
    const auto [from, to] = m_byRowid.equal_range(rowid);
    for (auto it = from; it != to; ++it) {
        Mark& m = m_marks[it->second];
        // Marks left by another record that had this row id do not match before and keep their old
        // values.
        if (!same(m, before)) continue;
        // Worked out again because the write may have put a Null into the key or taken one out,
        // which changes what values must hold.
        m.whole = whole(after);
        m.values.clear();
        if (m.whole) m.values = after;
        else
            for (const int i : m_key) m.values.push_back(after[static_cast<size_t>(i)]);
    }
}

} // namespace dao::detail
