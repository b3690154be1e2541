#pragma once
// The layer's tables in PostgreSQL: the same fields, sizes, rules and indexes as in SQLite
// (tableschema.h), so that both backends refuse and order the same things.
//
// Names are folded as the server folds an unquoted name (ASCII letters to lower case), so a
// statement that names CLIENTE, Cliente or cliente reaches the same table, as in Jet; the Jet
// spelling is kept as the object's comment. Text fields are "text" with the size rule
// "size:F" (varchar would cut trailing blanks instead of refusing them) and the zero-length
// rule "zls:F", as in SQLite; text keys are indexed by jet_key(field), in the JET collation's
// order. Yes/No fields hold -1 and 0 in a smallint, as in SQLite.
#include "compat/dao/tableschema.h"

#include <QStringList>

namespace dao {

class PgSchema {
public:
    // The name as the server keeps it, quoted for statement text.
    static QString name(const QString& jetName);
    // The name the server keeps (folded), unquoted.
    static QString folded(const QString& jetName);
    static QString columnType(const detail::FieldSchema& f);
    // CREATE TABLE, the AutoNumber's follower, the comments with the Jet spellings and the
    // indexes. Needs the functions of PgConnection::installFunctions.
    static QStringList createTable(const detail::TableSchema& table);
    static QString createIndex(const QString& table, const detail::IndexSchema& index,
                               const QList<detail::FieldSchema>& fields);
    // The index's name in the server: names of indexes are per database there, per table in Jet.
    static QString indexName(const QString& table, const detail::IndexSchema& index);
};

} // namespace dao
