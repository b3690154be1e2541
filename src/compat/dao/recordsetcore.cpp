/*
 * Runs the edit cycle common to the recordset kinds and implements StoredValue, the raw form of a
 * stored key or field. addNew() or edit() fills m_buffer, setValue() changes it and flags the
 * field in m_touched, and update() checks it and calls the subclass's insertRow() or updateRow().
 * insertSql(), updateSql() and bindTouched() walk m_touched in the same field order, which is what
 * makes parameter numbers and values agree, so the flags must not change between building and
 * binding.
 */
#include "compat/dao/recordsetcore.h"

#include "compat/dao/jetvalue.h"

#include <sqlite3.h>

#include <QStringEncoder>

namespace dao::detail {

using trebuc::Variant;

void bindParameters(sqlite3_stmt* s, const trebuc::VariantList& params) {
    // SQLite reports the highest parameter number, not how many are used: SQL that mentions only
    // ?3 expects three values.
    const int expected = sqlite3_bind_parameter_count(s);
    if (params.size() < expected) throw DaoError::make(errTooFewParameters, QString::number(expected));
    if (params.size() > expected) throw DaoError::make(errInvalidArgument);
    for (int i = 0; i < params.size(); ++i) JetValue::bind(s, i + 1, params[i]);
}

RecordsetCore::RecordsetCore(std::shared_ptr<Connection> conn, QString name, int16_t type)
    : m_conn(std::move(conn)), m_name(std::move(name)), m_type(type) {}

RecordsetCore::~RecordsetCore() = default;

void RecordsetCore::setColumns(QVector<Column> cols) {
    m_cols = std::move(cols);
    m_byName.clear();
    // Filled from last to first because insert() replaces an entry: with ID at positions 0 and 3,
    // the name finds 0. Upper-casing here and in ordinal() makes the lookup ignore case.
    for (int i = m_cols.size() - 1; i >= 0; --i) m_byName.insert(m_cols[i].name.toUpper(), i);
}

Connection& RecordsetCore::conn() const {
    checkOpen();
    return *m_conn;
}

namespace {
QString q(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }
} // namespace

QString RecordsetCore::insertSql(const QString& table) {
    // Rebuilt only when the set of touched fields differs from the last one. The table is not part
    // of that test, so a recordset must pass the same one each time.
    if (m_insertSql.isEmpty() || m_insertMask != m_touched) {
        QStringList names, marks;
        for (int i = 0; i < m_cols.size(); ++i) {
            if (!m_touched[i]) continue;
            names << q(m_cols[i].sourceField);
            // Numbers count touched fields, not columns: with fields 0 and 2 touched, ?1 is field
            // 0 and ?2 is field 2.
            marks << QStringLiteral("?%1").arg(marks.size() + 1);
        }
        // SQLite does not accept an empty column list, hence DEFAULT VALUES. A default that
        // addNew() only put in the buffer is not touched, so it is left out and the table's own
        // definition supplies the value.
        m_insertSql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(q(table))
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(q(table), names.join(','), marks.join(','));
        m_insertMask = m_touched;
    }
    return m_insertSql;
}

QString RecordsetCore::updateSql(const QString& table) {
    if (m_updateSql.isEmpty() || m_updateMask != m_touched) {
        QStringList sets;
        for (int i = 0; i < m_cols.size(); ++i)
            if (m_touched[i]) sets << QStringLiteral("%1 = ?%2").arg(q(m_cols[i].sourceField)).arg(sets.size() + 1);
        // The row id takes the number after the last value, the one bindTouched() returns: two
        // touched fields use ?1 and ?2, and the row id is ?3. At least one field must be touched,
        // as an empty SET is not valid SQL.
        m_updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(q(table), sets.join(',')).arg(sets.size() + 1);
        m_updateMask = m_touched;
    }
    return m_updateSql;
}

int RecordsetCore::bindTouched(sqlite3_stmt* s) const {
    int n = 1;
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_touched[i]) JetValue::bind(s, n++, m_buffer[i]);
    return n;
}

void RecordsetCore::checkOpen() const {
    if (m_closed || !m_conn) throw DaoError::make(errObjectInvalid);
}

int RecordsetCore::ordinal(const QString& name) const {
    auto it = m_byName.find(name.toUpper());
    if (it == m_byName.end()) throw DaoError::make(errItemNotFound, name);
    return *it;
}

Variant RecordsetCore::value(int i) const {
    checkOpen();
    if (i < 0 || i >= m_cols.size()) throw DaoError::make(errItemNotFound, QString::number(i));
    // While an edit is pending, reads see its unsaved values. After addNew() that is the new
    // record, not the current one.
    if (m_editMode != dbEditNone) return m_buffer[i];
    return currentValue(i);
}

void RecordsetCore::setValue(int i, const Variant& v) {
    checkOpen();
    if (i < 0 || i >= m_cols.size()) throw DaoError::make(errItemNotFound, QString::number(i));
    if (m_editMode == dbEditNone) throw DaoError::make(errUpdateWithoutEdit);
    const Column& c = m_cols[i];
    if (!c.updatable) throw DaoError::make(errFieldNotUpdatable, c.name);
    // Type 0 means the field's type is not known: the value is kept as given, except that Empty
    // becomes Null.
    Variant stored = c.type ? JetValue::coerce(v, c.type) : (v.isEmpty() ? Variant::null() : v);
    if (c.type == dbText || c.type == dbMemo) {
        if (!stored.isNull()) {
            const QString t = stored.toString();
            // A size of 0 sets no limit. With size 5, a text of 5 passes and one of 6 raises,
            // counted in UTF-16 units.
            if (c.type == dbText && c.size > 0 && t.size() > c.size) throw DaoError::make(errFieldTooSmall);
            if (t.isEmpty() && !c.allowZeroLength) throw DaoError::make(errZeroLength, c.name);
        }
    }
    // Reached only when every check has passed, so a refused value leaves the buffer and its flag
    // as they were.
    m_buffer[i] = stored;
    m_touched[i] = true;
}

void RecordsetCore::addNew() {
    checkOpen();
    if (!updatable()) throw DaoError::make(errReadOnly);
    m_buffer.resize(m_cols.size());
    m_touched.fill(false, m_cols.size());
    for (int i = 0; i < m_cols.size(); ++i) {
        const Column& c = m_cols[i];
        Variant d = Variant::null();
        if (!c.defaultValue.isEmpty() && !c.defaultValue.isNull()) {
            try {
                d = c.type ? JetValue::coerce(c.defaultValue, c.type) : c.defaultValue;
            } catch (const DaoError&) {
                // A default that does not convert to the field's type is kept as it is, so that it
                // does not make addNew() fail.
                d = c.defaultValue;
            }
        }
        m_buffer[i] = d;
    }
    m_editMode = dbEditAdd;
}

void RecordsetCore::edit() {
    checkOpen();
    if (!updatable()) throw DaoError::make(errReadOnly);
    // Read before anything is changed: if there is no usable current record this raises, and the
    // buffer and edit mode stay as they were.
    const QVector<Variant> row = currentRow();
    m_buffer = row;
    m_touched.fill(false, m_cols.size());
    m_editMode = dbEditInProgress;
}

qint64 RecordsetCore::update() {
    checkOpen();
    if (m_editMode == dbEditNone) throw DaoError::make(errUpdateWithoutEdit);
    for (int i = 0; i < m_cols.size(); ++i) {
        const Column& c = m_cols[i];
        // In an edit, an untouched Null is let through, so a record that already lacks a required
        // value can still have its other fields changed. A new record is checked in full, save for
        // AutoNumber fields.
        if (c.required && !c.autoIncrement && m_buffer[i].isNull() && (m_touched[i] || m_editMode == dbEditAdd))
            throw DaoError::make(errRequired, c.name);
    }
    const qint64 id = m_editMode == dbEditAdd ? insertRow() : updateRow();
    // Cleared only once the record is stored: if the insert or update throws, the edit stays
    // pending with its buffer and can be tried again.
    m_editMode = dbEditNone;
    return id;
}

void RecordsetCore::cancelUpdate() {
    checkOpen();
    if (m_editMode == dbEditNone) throw DaoError::make(errUpdateWithoutEdit);
    m_editMode = dbEditNone;
}

qint64 RecordsetCore::lastModified() const {
    checkOpen();
    // Starts at -1, so a negative number means that nothing has been stored through this recordset
    // yet.
    if (m_lastModified < 0) throw DaoError::make(errNoCurrentRecord);
    return m_lastModified;
}

void RecordsetCore::close() {
    // Does not call checkOpen(), so closing twice is allowed. The connection is only released by
    // this recordset; others that share it keep it open.
    m_closed = true;
    m_editMode = dbEditNone;
    m_conn.reset();
}

// The answer for kinds without an index; TableCursor overrides these three.
QString RecordsetCore::index() const { throw DaoError::make(errNotSupported); }
void RecordsetCore::setIndex(const QString&) { throw DaoError::make(errNotSupported); }
void RecordsetCore::seek(const QString&, const Variant*, int) { throw DaoError::make(errNotSupported); }

void StoredValue::assign(sqlite3_value* v) {
    // The type is read first because fetching text or a blob may convert the value. Only the
    // member for that type is set and the others keep old contents, so m_type must be looked at
    // before any of them.
    m_type = sqlite3_value_type(v);
    switch (m_type) {
    case SQLITE_INTEGER: m_int = static_cast<qint64>(sqlite3_value_int64(v)); break;
    case SQLITE_FLOAT: m_real = sqlite3_value_double(v); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* p = m_type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
        // The length is asked for after the pointer, so that it is the length of the form just
        // fetched. SQLite gives a null pointer for an empty blob, which is stored as no bytes.
        m_bytes.assign(static_cast<const char*>(p), p ? static_cast<size_t>(sqlite3_value_bytes(v)) : 0);
        break;
    }
    default: break;
    }
}
void StoredValue::assignText(QStringView text) {
    m_type = SQLITE_TEXT;
    // Most keys are plain ASCII: their UTF-8 is their characters.
    const qsizetype n = text.size();
    m_bytes.resize(static_cast<size_t>(n));
    qsizetype i = 0;
    for (; i < n && text[i].unicode() < 0x80; ++i) m_bytes[static_cast<size_t>(i)] = static_cast<char>(text[i].unicode());
    if (i == n) return;
    // A character outside ASCII was met, so the whole text is encoded again from its start. A
    // UTF-16 unit takes at most 3 bytes in UTF-8: "É1" gets room for 6 and is cut back to 3.
    m_bytes.resize(static_cast<size_t>(n) * 3);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char* end = utf8.appendToBuffer(m_bytes.data(), text);
    m_bytes.resize(static_cast<size_t>(end - m_bytes.data()));
}

bool StoredValue::isNull() const { return m_type == SQLITE_NULL; }

bool StoredValue::operator==(const StoredValue& o) const {
    // Stricter than SQL's comparison: integer 1 and real 1.0 are different here, while two Nulls
    // are equal.
    if (m_type != o.m_type) return false;
    switch (m_type) {
    case SQLITE_INTEGER: return m_int == o.m_int;
    // NaN is not equal to itself, so the second test is what lets two NaN values match.
    case SQLITE_FLOAT: return m_real == o.m_real || (m_real != m_real && o.m_real != o.m_real);
    case SQLITE_TEXT:
    case SQLITE_BLOB: return m_bytes == o.m_bytes;
    default: return true;
    }
}

namespace {
void bindStored(sqlite3_stmt* s, int index, int type, qint64 i, double d, const std::string& bytes,
                void (*lifetime)(void*)) {
    const int n = static_cast<int>(bytes.size());
    switch (type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(s, index, i); break;
    case SQLITE_FLOAT: sqlite3_bind_double(s, index, d); break;
    case SQLITE_TEXT: sqlite3_bind_text(s, index, bytes.data(), n, lifetime); break;
    // data() of a std::string is not null even when it is empty, so an empty blob is bound as an
    // empty blob; a null pointer would bind Null.
    case SQLITE_BLOB: sqlite3_bind_blob(s, index, bytes.data(), n, lifetime); break;
    default: sqlite3_bind_null(s, index); break;
    }
}
} // namespace

void StoredValue::bind(sqlite3_stmt* s, int index) const {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so this value may be changed
    // or destroyed straight afterwards.
    bindStored(s, index, m_type, m_int, m_real, m_bytes, SQLITE_TRANSIENT);
}

void StoredValue::bindInPlace(sqlite3_stmt* s, int index) const {
    // SQLITE_STATIC avoids the copy: SQLite keeps the pointer, so this value must be neither
    // reassigned nor moved until the statement has run or the parameter is bound anew.
    bindStored(s, index, m_type, m_int, m_real, m_bytes, SQLITE_STATIC);
}

Variant StoredValue::read(int16_t type) const {
    return JetValue::stored(m_type, m_int, m_real, m_bytes.data(), static_cast<int>(m_bytes.size()), type);
}

} // namespace dao::detail
