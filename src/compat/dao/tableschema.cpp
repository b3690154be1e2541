#include "compat/dao/tableschema.h"

#include "compat/dao/jetsql.h"
#include "compat/dao/jetvalue.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace dao::detail {

using trebuc::Variant;

namespace {

// NULL gives a null string. The text is fetched before its byte count, so that the count is that
// of the UTF-8 form.
QString colText(sqlite3_stmt* s, int c) {
    const unsigned char* p = sqlite3_column_text(s, c);
    return p ? QString::fromUtf8(reinterpret_cast<const char*>(p), sqlite3_column_bytes(s, c)) : QString();
}

QString q(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

// Runs a query and hands each row to fn; false when it could not be prepared.
template <typename Fn>
bool eachRow(sqlite3* db, const QString& sql, const QString& param, Fn fn) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) return false;
    // A null string means the query has no parameter; an empty one is still bound.
    if (!param.isNull()) {
        const QByteArray b = param.toUtf8();
        // SQLite must take its own copy, because the byte array is gone before the first step.
        sqlite3_bind_text(s, 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(s) == SQLITE_ROW) fn(s);
    sqlite3_finalize(s);
    return true;
}

} // namespace

// Names match regardless of case, and -1 means there is no such field; field() turns that into a
// null pointer.
int TableSchema::fieldIndex(const QString& n) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TableSchema::indexIndex(const QString& n) const {
    for (int i = 0; i < indexes.size(); ++i)
        if (indexes[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const FieldSchema* TableSchema::field(const QString& n) const {
    const int i = fieldIndex(n);
    // The pointer leads into the list, so it is good only until the list changes or the schema
    // goes away.
    return i < 0 ? nullptr : &fields[i];
}

const IndexSchema* TableSchema::index(const QString& n) const {
    const int i = indexIndex(n);
    return i < 0 ? nullptr : &indexes[i];
}

// Each name written here is one that parseDeclaredType maps back to the same type. An unknown type
// gives an empty declaration, which reads back as type 0.
QString SchemaSql::declaredType(const FieldSchema& f) {
    switch (f.type) {
    case dbBoolean: return QStringLiteral("BOOLEAN");
    case dbByte: return QStringLiteral("TINYINT");
    case dbInteger: return QStringLiteral("SMALLINT");
    // It has to be INTEGER exactly: SQLite accepts AUTOINCREMENT on no other declared type.
    case dbLong: return QStringLiteral("INTEGER");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("FLOAT");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbText: return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case dbMemo: return QStringLiteral("LONGTEXT");
    default: return QString();
    }
}

void SchemaSql::parseDeclaredType(const QString& decl, int16_t& type, int32_t& size) {
    // Splits a name from its optional length: VARCHAR(50) gives VARCHAR and 50, DECIMAL(10,2)
    // gives DECIMAL and 10. A name with a digit, such as FLOAT8, does not match and is compared
    // whole, without a length.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const auto m = re.match(decl);
    const QString base = m.hasMatch() ? m.captured(1).toUpper() : decl.toUpper();
    const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
    size = 0;
    // Exact names are tried before the looser contains tests, so the order matters. The length
    // separates text from memo: VARCHAR(50) becomes dbText of size 50, plain VARCHAR becomes
    // dbMemo.
    if (base == "BOOLEAN" || base == "BIT" || base == "YESNO" || base == "LOGICAL") type = dbBoolean;
    else if (base == "TINYINT" || base == "BYTE") type = dbByte;
    else if (base == "SMALLINT" || base == "SHORT") type = dbInteger;
    else if (base == "INTEGER" || base == "INT" || base == "LONG" || base == "BIGINT" || base == "COUNTER")
        type = dbLong;
    else if (base == "CURRENCY" || base == "MONEY") type = dbCurrency;
    else if (base == "FLOAT" || base == "SINGLE" || base == "REAL4") type = dbSingle;
    else if (base == "DOUBLE" || base == "REAL" || base == "NUMERIC" || base == "DECIMAL" || base == "FLOAT8")
        type = dbDouble;
    else if (base == "DATETIME" || base == "DATE" || base == "TIME" || base == "TIMESTAMP") type = dbDate;
    else if ((base.contains("CHAR") || base == "TEXT") && n > 0) {
        type = dbText;
        size = n;
    } else if (base.contains("CHAR") || base.contains("TEXT") || base.contains("CLOB") || base == "MEMO")
        type = dbMemo;
    else if (base.contains("INT")) type = dbLong;
    else if (base.contains("REAL") || base.contains("FLOA") || base.contains("DOUB")) type = dbDouble;
    else type = 0; // untyped: values read back as they were stored
    // Only text keeps the declared length; for the rest the size follows from the type, and is 0
    // for memo and untyped columns.
    if (type != dbText) size = fixedSize(type);
}

int32_t SchemaSql::fixedSize(int16_t type) {
    switch (type) {
    case dbBoolean:
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong:
    case dbSingle: return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate: return 8;
    default: return 0;
    }
}

QString SchemaSql::literal(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return QStringLiteral("NULL");
    // True is written as -1, the value Basic uses for it.
    case Variant::Type::Boolean: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case Variant::Type::Integer:
    case Variant::Type::Long: return QString::number(v.toLong());
    // Nine significant digits are enough to restore a single exactly, and seventeen a double.
    case Variant::Type::Single: return QString::number(static_cast<double>(v.toSingle()), 'g', 9);
    case Variant::Type::Double: return QString::number(v.toDouble(), 'g', 17);
    case Variant::Type::Date: return '\'' + JetValue::isoDate(v.toDate()) + '\'';
    // Quotes inside the text are doubled, so O'Neil becomes 'O''Neil'.
    case Variant::Type::String: return '\'' + QString(v.toString()).replace('\'', QStringLiteral("''")) + '\'';
    case Variant::Type::Array: return QStringLiteral("NULL");
    }
    return QStringLiteral("NULL");
}

// Reads a column default back from its SQL text. Outer parentheses are peeled off first, so ((5))
// gives 5. An integer beyond 32 bits falls through to a double, as 3000000000 does, and text that
// is neither quoted nor a number is returned as it stands. Dates come back as strings, since
// literal writes them quoted.
Variant SchemaSql::parseLiteral(const QString& sqlIn) {
    QString sql = sqlIn.trimmed();
    while (sql.startsWith('(') && sql.endsWith(')')) sql = sql.mid(1, sql.size() - 2).trimmed();
    if (sql.isEmpty() || sql.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Variant();
    if (sql.startsWith('\'') && sql.endsWith('\'') && sql.size() >= 2)
        return Variant(sql.mid(1, sql.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    bool ok = false;
    const qlonglong n = sql.toLongLong(&ok);
    if (ok && n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<int32_t>(n));
    const double d = sql.toDouble(&ok);
    if (ok) return Variant(d);
    return Variant(sql);
}

QString SchemaSql::columnDefinition(const FieldSchema& f, bool rowidAlias) {
    QString def = q(f.name) + ' ' + declaredType(f);
    // This makes the column the row id itself, so SQLite numbers it and the clauses for required,
    // default and text do not apply.
    if (rowidAlias) return def + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (f.required) def += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isEmpty() && !f.defaultValue.isNull()) def += QStringLiteral(" DEFAULT ") + literal(f.defaultValue);
    if (f.isText()) {
        // JET is not one of SQLite's built-in collations, so a connection must have registered it
        // before it compares these columns.
        def += QStringLiteral(" COLLATE JET");
        // SQLite does not enforce the length in VARCHAR(n), so a check does. Null still passes it,
        // because a check fails only on a false result.
        if (f.type == dbText)
            def += QStringLiteral(" CONSTRAINT %1 CHECK(length(%2) <= %3)").arg(q("size:" + f.name), q(f.name)).arg(f.size);
        // The constraint's name matters as much as its test: readTable looks for it to learn
        // whether zero-length text is allowed.
        if (!f.allowZeroLength) def += QStringLiteral(" CONSTRAINT %1 CHECK(%2 <> '')").arg(q("zls:" + f.name), q(f.name));
    }
    return def;
}

QString SchemaSql::createTable(const QString& name, const QList<FieldSchema>& fields) {
    QStringList cols;
    // The primary key clause is written inside the column, so at most one field may be
    // auto-increment.
    for (const FieldSchema& f : fields) cols << columnDefinition(f, f.autoIncrement());
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(q(name), cols.join(QStringLiteral(", ")));
}

// SQLite's index names are shared by the whole database, so the table name is put in front:
// Orders.ByDate, or Orders.PrimaryKey.primary for a primary key. readTable splits the name at the
// dots to get the parts back.
QString SchemaSql::indexSqliteName(const QString& table, const IndexSchema& idx) {
    return table + '.' + idx.name + (idx.primary ? QStringLiteral(".primary") : QString());
}

QString SchemaSql::createIndex(const QString& table, const IndexSchema& idx) {
    QStringList cols, notNull;
    for (const IndexFieldSchema& f : idx.fields) {
        cols << q(f.name) + (f.descending ? QStringLiteral(" DESC") : QString());
        notNull << q(f.name) + QStringLiteral(" IS NOT NULL");
    }
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(idx.unique || idx.primary ? QStringLiteral("UNIQUE ") : QString(),
                           q(indexSqliteName(table, idx)), q(table), cols.join(QStringLiteral(", ")));
    // A record with a Null in even one of the fields is left out of the index. TableCursor::filter
    // repeats this condition, so the two must stay alike.
    if (idx.ignoreNulls && !idx.primary) sql += QStringLiteral(" WHERE ") + notNull.join(QStringLiteral(" AND "));
    return sql;
}

bool SchemaSql::readTable(sqlite3* db, const QString& name, TableSchema& out) {
    QString sql;
    QString stored;
    eachRow(db,
            QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
            name, [&](sqlite3_stmt* s) {
                stored = colText(s, 0);
                sql = colText(s, 1);
            });
    // No such table: the caller's schema is left as it was.
    if (stored.isEmpty()) return false;
    out = TableSchema();
    out.name = stored;
    const QString upperSql = sql.toUpper();
    eachRow(db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(q(stored)), QString(), [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 6) != 0) return; // hidden columns
        FieldSchema f;
        f.name = colText(s, 1);
        parseDeclaredType(colText(s, 2), f.type, f.size);
        f.required = sqlite3_column_int(s, 3) != 0;
        if (sqlite3_column_type(s, 4) != SQLITE_NULL) f.defaultValue = parseLiteral(colText(s, 4));
        // The value is the column's place in the primary key, counted from 1, and 0 outside it;
        // only the first key column can be the auto-increment one.
        const bool pk = sqlite3_column_int(s, 5) == 1;
        if (pk && f.type == dbLong && upperSql.contains(QLatin1String("AUTOINCREMENT"))) {
            f.attributes |= dbAutoIncrField;
            out.hasRowidAlias = true;
        }
        if (f.isText()) {
            f.attributes |= dbVariableField;
            // Looks for the quoted constraint name that columnDefinition writes; a table made
            // without it allows zero-length text.
            f.allowZeroLength = !sql.contains(q("zls:" + f.name));
        } else {
            f.attributes |= dbFixedField;
        }
        // Counts only the columns kept, so hidden ones leave no gaps.
        f.ordinal = static_cast<int32_t>(out.fields.size());
        out.fields << f;
    });
    // Indexes in the order they were made.
    QList<QPair<QString, bool>> names; // name, has sql
    eachRow(db,
            QStringLiteral("SELECT name, sql IS NOT NULL FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 "
                           "COLLATE NOCASE ORDER BY rowid"),
            stored, [&](sqlite3_stmt* s) { names << qMakePair(colText(s, 0), sqlite3_column_int(s, 1) != 0); });
    struct Info {
        bool unique;
        QString origin;
        bool partial;
    };
    QHash<QString, Info> info;
    eachRow(db, QStringLiteral("PRAGMA index_list(%1)").arg(q(stored)), QString(), [&](sqlite3_stmt* s) {
        info.insert(colText(s, 1), Info{sqlite3_column_int(s, 2) != 0, colText(s, 3), sqlite3_column_int(s, 4) != 0});
    });
    for (const auto& [iname, hasSql] : names) {
        IndexSchema idx;
        idx.sqliteName = iname;
        const Info in = info.value(iname, Info{false, QStringLiteral("c"), false});
        idx.unique = in.unique;
        idx.ignoreNulls = in.partial;
        const QStringList parts = iname.split('.');
        // An index without SQL was made by SQLite itself for a PRIMARY KEY or UNIQUE constraint,
        // so its name follows no table.index pattern and its origin tells which it is.
        if (!hasSql) {
            idx.primary = in.origin == QLatin1String("pk");
            idx.name = idx.primary ? QStringLiteral("PrimaryKey") : iname;
        } else if (parts.size() >= 2) {
            // Orders.ByDate gives ByDate, not primary; Orders.PrimaryKey.primary gives PrimaryKey,
            // primary.
            idx.name = parts[1];
            idx.primary = parts.size() == 3 && parts[2] == QLatin1String("primary");
        } else {
            idx.name = iname;
        }
        idx.required = idx.primary;
        eachRow(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(q(iname)), QString(), [&](sqlite3_stmt* s) {
            if (sqlite3_column_int(s, 5) == 0) return; // the rowid that ends every index
            idx.fields << IndexFieldSchema{colText(s, 2), sqlite3_column_int(s, 3) != 0};
        });
        out.indexes << idx;
    }
    return true;
}

// Sorts fields by ordinal, then by name regardless of case, then by their place in the list.
// Fields with a negative ordinal go last in list order: ordinals 2, -1, 0 put the third field
// first, then the first, then the second.
QList<FieldSchema> SchemaSql::ordered(QList<FieldSchema> fields) {
    struct Key {
        qint64 pos;
        int seq;
    };
    QList<QPair<Key, FieldSchema>> keyed;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldSchema& f = fields[i];
        // The sum is done in 64 bits, as INT_MAX + i would overflow an int.
        keyed.append({Key{f.ordinal >= 0 ? f.ordinal : qint64(INT_MAX) + i, i}, f});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.pos != b.first.pos) return a.first.pos < b.first.pos;
        const int c = a.second.name.compare(b.second.name, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        return a.first.seq < b.first.seq;
    });
    QList<FieldSchema> out;
    for (auto& k : keyed) out << k.second;
    return out;
}

} // namespace dao::detail
