#pragma once
// What the layer knows of a table: its fields in order and its indexes, read from SQLite's
// own schema (declared types, NOT NULL, DEFAULT, the named CHECK constraints that hold text
// sizes and the zero-length rule, index names that carry the Jet name and the primary mark).
#include "compat/dao/daoconstants.h"
#include "compat/trebuc/variant.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace dao::detail {

struct FieldSchema {
    QString name;
    int16_t type = dbText;
    int32_t size = 0;          // characters for Text; the fixed size of the others
    bool required = false;
    bool allowZeroLength = false;
    trebuc::Variant defaultValue; // Empty when none
    int32_t attributes = 0;
    int32_t ordinal = -1;      // a requested position (definitions); the position (tables)
    bool autoIncrement() const { return (attributes & dbAutoIncrField) != 0; }
    bool isText() const { return type == dbText || type == dbMemo; }
};

struct IndexFieldSchema {
    QString name;
    bool descending = false;
};

struct IndexSchema {
    QString name;
    QList<IndexFieldSchema> fields;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    QString sqliteName; // the index's name in SQLite (tables read from a database)
};

struct TableSchema {
    QString name;
    QList<FieldSchema> fields;
    QList<IndexSchema> indexes;
    bool hasRowidAlias = false; // an AutoNumber field is SQLite's rowid

    int fieldIndex(const QString& name) const;
    int indexIndex(const QString& name) const;
    const FieldSchema* field(const QString& name) const;
    const IndexSchema* index(const QString& name) const;
};

struct RelationSchema {
    QString name;
    QString table;        // the primary table
    QString foreignTable; // the table that refers to it
    int32_t attributes = 0;
    QList<QPair<QString, QString>> fields; // field of table, field of foreignTable
};

// Declarations and reading back.
class SchemaSql {
public:
    static QString declaredType(const FieldSchema& f);
    static void parseDeclaredType(const QString& decl, int16_t& type, int32_t& size);
    static int32_t fixedSize(int16_t type);
    static QString columnDefinition(const FieldSchema& f, bool rowidAlias);
    static QString createTable(const QString& name, const QList<FieldSchema>& fields);
    static QString indexSqliteName(const QString& table, const IndexSchema& idx);
    static QString createIndex(const QString& table, const IndexSchema& idx);
    static QString literal(const trebuc::Variant& v);
    static trebuc::Variant parseLiteral(const QString& sql);
    // The table as stored; name is matched without regard to case. False when there is none.
    static bool readTable(sqlite3* db, const QString& name, TableSchema& out);
    // Fields in the order of their requested positions (ties by name, as Jet ordered them).
    static QList<FieldSchema> ordered(QList<FieldSchema> fields);
};

} // namespace dao::detail
