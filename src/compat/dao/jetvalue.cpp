/*
 * Moves values both ways between Variant and SQLite. Reads from a statement column, a function
 * argument or a value saved from a row all go through one template, typed, which picks the
 * conversion from the storage class and the DAO type; small getter structs hide where the value
 * comes from. On the way in, coerce fits a Variant to a field's type, while bind and result go by
 * the Variant's own type alone. Dates are written by isoDate and read by parseIsoDate, so these
 * two must agree on the format.
 */
#include "compat/dao/jetvalue.h"

#include "compat/dao/daoconstants.h"
#include "compat/dao/daoerror.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace dao {

using trebuc::Variant;

namespace {

// Integers beyond 32 bits become Double, so 3000000000 does not wrap. Past 2^53 a Double no longer
// holds every integer exactly.
Variant fromInteger(sqlite3_int64 v) {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(v));
    return Variant(static_cast<double>(v));
}

// A value too wide for 16 bits, such as 40000, comes back as Long.
Variant smallInteger(sqlite3_int64 v) {
    if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
        return Variant(static_cast<int16_t>(v));
    return fromInteger(v);
}

// The caller must have checked that t reaches from + n. ok is only ever cleared, so several calls
// can share one flag and be tested once.
int digits(QStringView t, qsizetype from, int n, bool& ok) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = t[from + i];
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

QString text(const unsigned char* p, int bytes) {
    return QString::fromUtf8(reinterpret_cast<const char*>(p), bytes);
}

// Reads a stored value of any storage class as a field of a DAO type.
template <typename Get>
Variant typed(int storage, int16_t type, Get get) {
    // NULL comes before every type. A break out of the switch leads to the reading by storage
    // class below: "abc" in a Long field comes back as that text, not as the 0 SQLite would
    // convert it to.
    if (storage == SQLITE_NULL) return Variant::null();
    switch (type) {
    case dbBoolean:
        if (storage == SQLITE_TEXT) break;
        return Variant(get.asDouble() != 0);
    case dbByte:
    case dbInteger:
        if (storage == SQLITE_INTEGER) return smallInteger(get.asInt());
        // A fraction stored in an integer field is kept: 2.5 stays 2.5.
        if (storage == SQLITE_FLOAT) return Variant(get.asDouble());
        break;
    case dbLong:
        if (storage == SQLITE_INTEGER) return fromInteger(get.asInt());
        if (storage == SQLITE_FLOAT) return Variant(get.asDouble());
        break;
    case dbSingle:
        if (storage == SQLITE_TEXT) break;
        // Undoes the widening in bind: a float goes to double and back without change.
        return Variant(static_cast<float>(get.asDouble()));
    case dbDouble:
    case dbCurrency:
        if (storage == SQLITE_TEXT) break;
        return Variant(get.asDouble());
    case dbDate:
        if (storage == SQLITE_TEXT) {
            const QString t = get.asText();
            QDateTime dt;
            if (JetValue::parseIsoDate(t, dt)) return Variant(dt);
            // Text that is no ISO date is handed back as a String instead of raising an error.
            return Variant(t);
        }
        return Variant(trebuc::fromOADate(get.asDouble()));
    case dbText:
    case dbMemo:
        return Variant(get.asText());
    default:
        break;
    }
    // Untyped, or stored in a form the type does not explain: go by what is stored.
    switch (storage) {
    case SQLITE_INTEGER: return fromInteger(get.asInt());
    case SQLITE_FLOAT: return Variant(get.asDouble());
    default: {
        const QString t = get.asText();
        QDateTime dt;
        // Untyped text counts as a date only in the full 19-character form: "2023-12-25" stays a
        // String here, while a dbDate field reads it as a Date.
        if (type == 0 && t.size() == 19 && JetValue::parseIsoDate(t, dt)) return Variant(dt);
        return Variant(t);
    }
    }
}

struct StmtGet {
    sqlite3_stmt* s;
    int c;
    sqlite3_int64 asInt() const { return sqlite3_column_int64(s, c); }
    double asDouble() const { return sqlite3_column_double(s, c); }
    QString asText() const {
        // The text call must come first: it may convert the value to UTF-8, and
        // sqlite3_column_bytes then gives the length of that form.
        const unsigned char* p = sqlite3_column_text(s, c);
        return text(p, sqlite3_column_bytes(s, c));
    }
};

struct ValueGet {
    sqlite3_value* v;
    sqlite3_int64 asInt() const { return sqlite3_value_int64(v); }
    double asDouble() const { return sqlite3_value_double(v); }
    QString asText() const {
        const unsigned char* p = sqlite3_value_text(v);
        return text(p, sqlite3_value_bytes(v));
    }
};

// A value taken out of a row; the conversions a read may ask for are only those that
// readsAsStored lets through (a number as a number, text as text).
struct StoredGet {
    qint64 i;
    double d;
    // Borrowed, not owned: the bytes must stay valid until typed returns. asText copies them into
    // the QString.
    const char* p;
    int n;
    int storage;
    sqlite3_int64 asInt() const { return i; }
    // For an integer the number is in i, so d is not looked at.
    double asDouble() const { return storage == SQLITE_INTEGER ? static_cast<double>(i) : d; }
    QString asText() const { return QString::fromUtf8(p, n); }
};

} // namespace

QString JetValue::isoDate(const QDateTime& value) {
    QDateTime dt = value;
    // Rounds to the nearest second before date and time are split, so that the carry reaches the
    // date: 2023-12-31 23:59:59.700 becomes 2024-01-01 00:00:00. A smaller fraction is simply not
    // printed.
    if (dt.time().msec() >= 500) dt = dt.addMSecs(1000 - dt.time().msec());
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second());
    return QString::fromLatin1(buf);
}

bool JetValue::parseIsoDate(QStringView t, QDateTime& out) {
    // Must come before the calls to digits: these two lengths keep the fixed positions below
    // inside the text.
    if (t.size() != 10 && t.size() != 19) return false;
    bool ok = true;
    const int y = digits(t, 0, 4, ok);
    const int mo = digits(t, 5, 2, ok);
    const int d = digits(t, 8, 2, ok);
    if (!ok || t[4] != '-' || t[7] != '-') return false;
    int h = 0, mi = 0, s = 0;
    if (t.size() == 19) {
        if ((t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':') return false;
        h = digits(t, 11, 2, ok);
        mi = digits(t, 14, 2, ok);
        s = digits(t, 17, 2, ok);
        if (!ok) return false;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // Digits alone would allow month 13 or hour 25. On failure out keeps its old value.
    if (!date.isValid() || !time.isValid()) return false;
    out = QDateTime(date, time, Qt::UTC);
    return true;
}

Variant JetValue::coerce(const Variant& v, int16_t type) {
    if (v.isEmpty() || v.isNull()) return Variant::null();
    if (v.isArray()) throw DaoError::make(errConversion);
    // Values that already have the field's type pass as they are.
    switch (v.type()) {
    case Variant::Type::Boolean: if (type == dbBoolean) return v; break;
    case Variant::Type::Long: if (type == dbLong) return v; break;
    case Variant::Type::Integer:
        if (type == dbInteger) return v;
        // Widening 16 bits to 32 loses nothing, so the general conversion is skipped.
        if (type == dbLong) return Variant(int32_t(v.toInteger()));
        break;
    case Variant::Type::Single: if (type == dbSingle) return v; break;
    case Variant::Type::Double: if (type == dbDouble) return v; break;
    case Variant::Type::String: if (type == dbText || type == dbMemo) return v; break;
    case Variant::Type::Date: if (type == dbDate) return v; break;
    default: break;
    }
    try {
        switch (type) {
        case dbBoolean: return Variant(v.toBool());
        case dbByte: {
            // A Byte travels as an Integer Variant, so its range is checked by hand: -1 and 256
            // raise the conversion error.
            const int16_t n = v.toInteger();
            if (n < 0 || n > 255) throw DaoError::make(errConversion);
            return Variant(n);
        }
        case dbInteger: return Variant(v.toInteger());
        case dbLong: return Variant(v.toLong());
        case dbSingle: return Variant(v.toSingle());
        case dbDouble: return Variant(v.toDouble());
        // Keeps four decimals: 1.23456 becomes 1.2346. std::round takes halves away from zero, not
        // to even as CLng does.
        case dbCurrency: return Variant(std::round(v.toDouble() * 10000.0) / 10000.0);
        case dbDate: {
            const QDateTime dt = v.toDate();
            if (!dt.isValid()) throw DaoError::make(errConversion);
            return Variant(dt);
        }
        case dbText:
        case dbMemo: return Variant(v.toString());
        // A type without a case of its own lets the value through unconverted.
        default: return v;
        }
    } catch (const DaoError&) {
        // Errors raised by the checks above leave as they are; a VbError from a Variant conversion
        // is replaced by the DAO conversion error below.
        throw;
    } catch (const trebuc::VbError&) {
        throw DaoError::make(errConversion);
    }
}

void JetValue::bind(sqlite3_stmt* stmt, int index, const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: sqlite3_bind_null(stmt, index); break;
    case Variant::Type::Integer:
    case Variant::Type::Long: sqlite3_bind_int64(stmt, index, v.toLong()); break;
    case Variant::Type::Boolean: sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0); break;
    case Variant::Type::Single: sqlite3_bind_double(stmt, index, static_cast<double>(v.toSingle())); break;
    case Variant::Type::Double: sqlite3_bind_double(stmt, index, v.toDouble()); break;
    case Variant::Type::Date: {
        const QDateTime dt = v.toDate();
        // An invalid date is stored as NULL, not as text that parseIsoDate would refuse later.
        if (!dt.isValid()) {
            sqlite3_bind_null(stmt, index);
            break;
        }
        const QByteArray b = isoDate(dt).toLatin1();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b is destroyed at the
        // end of this block, before the statement runs.
        sqlite3_bind_text(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::String: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::Array: throw DaoError::make(errConversion);
    }
}

// The storage class is taken before typed calls a getter, since sqlite3_column_type is no longer
// reliable once a read has converted the column.
Variant JetValue::column(sqlite3_stmt* stmt, int col, int16_t type) {
    return typed(sqlite3_column_type(stmt, col), type, StmtGet{stmt, col});
}

Variant JetValue::value(sqlite3_value* v, int16_t type) { return typed(sqlite3_value_type(v), type, ValueGet{v}); }

bool JetValue::readsAsStored(int storage, int16_t type) {
    switch (storage) {
    case SQLITE_NULL:
    case SQLITE_TEXT: return true;
    // A number read as text takes the engine's own formatting.
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return type != dbText && type != dbMemo;
    default: return false; // a blob read as a number is parsed by the engine
    }
}

// StoredGet does no formatting: for an integer read as dbText, asText would take the bytes and
// ignore the number. That is why readsAsStored must be asked first.
Variant JetValue::stored(int storage, qint64 integer, double real, const char* bytes, int size, int16_t type) {
    return typed(storage, type, StoredGet{integer, real, bytes, size, storage});
}

// Writes the same forms as bind, so that a function's result compares with stored columns: True is
// -1 in both.
void JetValue::result(sqlite3_context* ctx, const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: sqlite3_result_null(ctx); break;
    case Variant::Type::Integer:
    case Variant::Type::Long: sqlite3_result_int64(ctx, v.toLong()); break;
    case Variant::Type::Boolean: sqlite3_result_int(ctx, v.toBool() ? -1 : 0); break;
    case Variant::Type::Single: sqlite3_result_double(ctx, static_cast<double>(v.toSingle())); break;
    case Variant::Type::Double: sqlite3_result_double(ctx, v.toDouble()); break;
    case Variant::Type::Date: {
        const QByteArray b = isoDate(v.toDate()).toLatin1();
        sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::String: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    // Reported through the context, where bind throws, because SQLite is the caller during an SQL
    // function. The -1 makes it read the message up to its zero byte.
    case Variant::Type::Array: sqlite3_result_error(ctx, "dao:3421", -1); break;
    }
}

} // namespace dao
