#pragma once
// The bookmarks of a table-type recordset, shared with its clones (internal).
//
// A bookmark names one record for its whole life. A row id alone does not: SQLite gives a
// deleted last row's id to the next insert, and an insert rolled back gives its id away
// again. So a bookmark holds the row id and the values that tell its record from one that
// took the id over: the fields of the table's primary (else first unique) index, or every
// field where there is no such index or the record's key holds a Null. A write to the
// current record is checked the same way against the values it was read with.
#include "compat/dao/recordsetcore.h"

#include <unordered_map>
#include <vector>

namespace dao::detail {

class RecordMarks {
public:
    // cols: the table's fields in order, as the recordset reads them.
    RecordMarks(const TableSchema& schema, const QVector<Column>& cols);

    // The bookmark of the record read as row (every field, in order) at rowid; the same
    // number each time for the same record.
    qint64 mark(qint64 rowid, const std::vector<StoredValue>& row);
    // The row id a bookmark names; false for a number that is no bookmark here.
    bool rowidOf(qint64 bookmark, qint64& rowid) const;

    // " AND ..." that holds only for the record named, its values bound from parameter first.
    QString condition(qint64 bookmark, int first);
    void bind(sqlite3_stmt* s, qint64 bookmark, int first) const;
    // The same for the record read as row.
    QString condition(const std::vector<StoredValue>& row, int first);
    void bind(sqlite3_stmt* s, const std::vector<StoredValue>& row, int first) const;

    // The index whose values tell a table's records apart: the primary one, else the first
    // unique one; null when there is none.
    static const IndexSchema* identifyingIndex(const TableSchema& schema);

    // This recordset changed the record (read as before, now as after): its bookmarks follow it.
    void changed(qint64 rowid, const std::vector<StoredValue>& before, const std::vector<StoredValue>& after);

private:
    struct Mark {
        qint64 rowid;
        bool whole;
        std::vector<StoredValue> values;
    };
    bool whole(const std::vector<StoredValue>& row) const;
    bool same(const Mark& m, const std::vector<StoredValue>& row) const;
    QString conditionOf(bool whole, int first);

    QStringList m_names;   // quoted field names
    QVector<int> m_key;    // the identifying index's fields; empty: none
    std::vector<Mark> m_marks; // bookmark n is m_marks[n - 1]
    std::unordered_multimap<qint64, size_t> m_byRowid;
    QHash<int, QString> m_conditions; // by first parameter, negative for every field
};

} // namespace dao::detail
