#pragma once
// The state behind a Recordset (internal): the editing common to every kind, the
// table-type cursor over an index, and the dynaset over a query's rows.
#include "compat/dao/connection.h"
#include "compat/dao/daoconstants.h"
#include "compat/trebuc/variant.h"

#include <QHash>
#include <QVector>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_value;

namespace dao::detail {

struct Column {
    QString name;
    int16_t type = 0; // DAO type; 0: read by what is stored
    int32_t size = 0;
    bool required = false;
    bool allowZeroLength = true;
    bool autoIncrement = false;
    int32_t attributes = 0;
    trebuc::Variant defaultValue;
    QString sourceTable;
    QString sourceField;
    bool updatable = false;
};

struct DatabaseState;
class RecordMarks;

class RecordsetCore : public std::enable_shared_from_this<RecordsetCore> {
public:
    // The Database it was opened from (its clones belong there too).
    std::weak_ptr<DatabaseState> database;

    RecordsetCore(std::shared_ptr<Connection> conn, QString name, int16_t type);
    virtual ~RecordsetCore();
    RecordsetCore(const RecordsetCore&) = delete;
    RecordsetCore& operator=(const RecordsetCore&) = delete;

    int16_t type() const { return m_type; }
    const QString& name() const { return m_name; }
    const QVector<Column>& columns() const { return m_cols; }
    int ordinal(const QString& name) const; // 3265 when there is no such field
    void checkOpen() const;

    trebuc::Variant value(int ordinal) const;
    void setValue(int ordinal, const trebuc::Variant& v);
    void addNew();
    void edit();
    qint64 update();
    void cancelUpdate();
    int16_t editMode() const { return m_editMode; }
    virtual qint64 lastModified() const;
    bool noMatch() const { return m_noMatch; }
    virtual void close();

    virtual bool updatable() const = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual int32_t recordCount() = 0;
    virtual qint64 bookmark() const = 0;
    virtual void setBookmark(qint64 b) = 0;
    virtual std::shared_ptr<RecordsetCore> clone() = 0;
    virtual void requery() = 0;
    virtual void deleteCurrent() = 0;
    virtual QString index() const;
    virtual void setIndex(const QString& name);
    virtual void seek(const QString& comparison, const trebuc::Variant* keys, int count);

protected:
    // The values of the current record; raises 3021 or 3167.
    virtual const QVector<trebuc::Variant>& currentRow() const = 0;
    // One value of the current record (a cursor may read just that one).
    virtual trebuc::Variant currentValue(int ordinal) const { return currentRow()[ordinal]; }
    // Stores the edit buffer (the touched values) as a new record; returns its row id and
    // sets m_lastModified.
    virtual qint64 insertRow() = 0;
    // Stores the touched values into the current record; returns its row id.
    virtual qint64 updateRow() = 0;
    void dropEdit() { m_editMode = dbEditNone; }
    void setColumns(QVector<Column> cols);
    Connection& conn() const;
    // The INSERT or UPDATE for the fields touched in the edit buffer (made once per set of
    // fields; a recordset mostly stores the same fields record after record).
    QString insertSql(const QString& table);
    QString updateSql(const QString& table);
    // Binds the touched values (in field order, from 1); returns the next parameter number.
    int bindTouched(sqlite3_stmt* s) const;

    std::shared_ptr<Connection> m_conn;
    QString m_name;
    int16_t m_type;
    QVector<Column> m_cols;
    QHash<QString, int> m_byName;
    bool m_closed = false;
    int16_t m_editMode = dbEditNone;
    QVector<trebuc::Variant> m_buffer;
    QVector<bool> m_touched;
    qint64 m_lastModified = -1;
    bool m_noMatch = false;

private:
    QVector<bool> m_insertMask, m_updateMask;
    QString m_insertSql, m_updateSql;
};

// A raw stored value (a key of the current record), kept exactly as SQLite returned it: its
// storage class and its number or bytes. Taking another value reuses the room of the last.
class StoredValue {
public:
    void assign(sqlite3_value* v);
    // Text in its stored form (UTF-8).
    void assignText(QStringView text);
    bool isNull() const;
    // The bytes are bound in place: they must outlive the statement's run.
    void bind(sqlite3_stmt* s, int index) const;
    void bindInPlace(sqlite3_stmt* s, int index) const;
    // The value read as a field of that DAO type (only where JetValue::readsAsStored).
    trebuc::Variant read(int16_t type) const;
    int storage() const { return m_type; }
    // The same storage class and the same number or bytes.
    bool operator==(const StoredValue& o) const;

private:
    int m_type = 5; // SQLITE_NULL (sqlite3.h stays out of this header)
    qint64 m_int = 0;
    double m_real = 0;
    std::string m_bytes;
};

class TableCursor : public RecordsetCore {
public:
    // A bound value of a search: a stored key, a value the caller gave, or a row id.
    struct Bound {
        enum Kind { Stored, Given, GivenText, RowId } kind = Given;
        const StoredValue* stored = nullptr; // Stored: a key of the current record
        trebuc::Variant given;
        StoredValue text; // GivenText: a text key in its stored form
        qint64 rowid = 0;
        bool isNull() const;
        void bind(sqlite3_stmt* s, int index) const;
    };
    TableCursor(std::shared_ptr<Connection> conn, std::shared_ptr<const TableSchema> schema);
    ~TableCursor() override;
    void close() override;

    bool updatable() const override { return true; }
    bool eof() const override { return m_pos == AfterLast || m_pos == Empty; }
    bool bof() const override { return m_pos == BeforeFirst || m_pos == Empty; }
    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    int32_t recordCount() override;
    qint64 bookmark() const override;
    void setBookmark(qint64 b) override;
    qint64 lastModified() const override;
    std::shared_ptr<RecordsetCore> clone() override;
    void requery() override;
    void deleteCurrent() override;
    QString index() const override { return m_hasIndex ? m_index.name : QString(); }
    void setIndex(const QString& name) override;
    void seek(const QString& comparison, const trebuc::Variant* keys, int count) override;

protected:
    const QVector<trebuc::Variant>& currentRow() const override;
    trebuc::Variant currentValue(int ordinal) const override;
    qint64 insertRow() override;
    qint64 updateRow() override;

private:
    enum Position { NoRow, AtRow, BeforeFirst, AfterLast, Empty };
    struct KeyColumn {
        QString sql; // quoted column, or rowid
        bool descending;
        bool nullable;
    };
    // The first record, walking forward or backward, whose key is after (or at, when
    // inclusive) the position given by the leading key values; false when there is none.
    bool findFrom(bool backward, const std::vector<Bound>& prefix, bool inclusive);
    bool findEqual(const std::vector<Bound>& keys);
    // Runs the search whose statement is cached under key (built by where() the first time).
    template <class Where>
    bool runFind(quint64 key, const Where& where, const std::vector<Bound>& binds, bool backward);
    void loadRow(sqlite3_stmt* s);
    bool refetch(qint64 rowid);
    // The key of the current record, to search from (kept in m_bounds).
    const std::vector<Bound>& currentKey();
    void checkRow() const;
    QString filter() const;
    QString orderBy(bool backward) const;
    void moveEnd(bool last);

    std::shared_ptr<const TableSchema> m_schema;
    QString m_table;
    QString m_select; // "SELECT rowid, ... FROM T"
    IndexSchema m_index;
    bool m_hasIndex = false;
    QVector<KeyColumn> m_keys; // the index's fields, then rowid
    QVector<int> m_keyOrdinals; // column of each index field
    Position m_pos = NoRow;
    qint64 m_rowid = 0;
    // The current record as it was read, each field turned into a Variant only when it is
    // first asked for (most reads after a seek want one or two fields).
    std::vector<StoredValue> m_stored;
    mutable QVector<trebuc::Variant> m_row;
    mutable std::vector<bool> m_ready; // m_row[i] holds the field's value
    std::vector<Bound> m_bounds; // the key values of the search being run
    std::shared_ptr<RecordMarks> m_marks; // shared with the clones
    mutable qint64 m_lastInserted = -1; // the row id of the last insert, not yet a bookmark
    bool m_deleted = false;
    bool m_used = false; // counted among the table's users
    struct Search {
        QString sql;
        Connection::CacheHold hold;
    };
    QHash<quint64, Search> m_searches; // statements of the current index's searches
};

// The rows of a query, read as they are needed; shared by a dynaset and its clones.
class DynasetData : public LiveCursor {
public:
    struct Row {
        QVector<trebuc::Variant> values;
        qint64 rowid = 0;
        bool deleted = false;
        std::vector<StoredValue> identity; // the identity columns' values as stored
    };
    DynasetData(std::shared_ptr<Connection> conn, const QString& sql, const trebuc::VariantList& params,
                bool wantUpdatable);
    ~DynasetData() override;
    // Reads rows until row i exists (or the query ends); false when it does not.
    bool ensure(qint64 i);
    void drain() override;

    std::shared_ptr<Connection> conn;
    QString sql;
    trebuc::VariantList params;
    QVector<Column> columns;
    QString baseTable;
    bool updatable = false;
    std::vector<Row> rows;
    // The columns whose values, with the row id, tell a row's record from one that took its
    // row id over: the base table's identifying key, else every column read from it.
    QVector<int> identity;
    // " AND ..." holding only for the record read as row, its values bound from first.
    QString identityCondition(int first) const;
    void bindIdentity(sqlite3_stmt* s, const Row& row, int first) const;

private:
    bool fetchOne();
    void finish();
    sqlite3_stmt* m_stmt = nullptr;
    int m_firstValue = 0; // 1 when column 0 is the base table's rowid
    bool m_done = false;
    bool m_live = false;
};

class DynasetCursor : public RecordsetCore {
public:
    DynasetCursor(std::shared_ptr<DynasetData> data, QString name, int16_t type, bool positionFirst);
    ~DynasetCursor() override;
    void close() override;

    bool updatable() const override { return m_data && m_data->updatable; }
    bool eof() const override { return m_pos == AfterLast || m_pos == Empty; }
    bool bof() const override { return m_pos == BeforeFirst || m_pos == Empty; }
    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    int32_t recordCount() override;
    qint64 bookmark() const override;
    void setBookmark(qint64 b) override;
    std::shared_ptr<RecordsetCore> clone() override;
    void requery() override;
    void deleteCurrent() override;

protected:
    const QVector<trebuc::Variant>& currentRow() const override;
    qint64 insertRow() override;
    qint64 updateRow() override;

private:
    enum Position { NoRow, AtRow, BeforeFirst, AfterLast, Empty };
    void refreshRow(DynasetData::Row& row);
    qint64 nextFrom(qint64 i); // first live row at or after i, or -1
    qint64 previousFrom(qint64 i);
    std::shared_ptr<DynasetData> m_data;
    Position m_pos = NoRow;
    qint64 m_at = -1;
};

// Column i of a prepared statement as a recordset's field: the type and rules of the table
// field it comes straight from, else its declared type (not yet marked updatable).
Column describeColumn(Connection& c, sqlite3_stmt* s, int i, bool* fromField = nullptr);

// Binds parameters: 3061 when too few, 3001 when too many.
void bindParameters(sqlite3_stmt* s, const trebuc::VariantList& params);

} // namespace dao::detail
