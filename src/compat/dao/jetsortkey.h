#pragma once
// The JET collation (jetcollation.h) as a byte key: two texts compare as their keys compare
// byte by byte. Engines without the collation order and index text by the key (PostgreSQL:
// an index on jet_key(column)); jet_key is generated from the same weight table as the C++ key,
// so the server and the program never disagree on an order.
//
// The key is the primary weights (three bytes each, one above the weight), a terminator of
// three zero bytes that sorts a prefix first, then the accent marks in order: the first mark
// that differs decides between texts of equal letters, as the collation decides.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace dao {

class JetSortKey {
public:
    static QByteArray of(QStringView text);
    // CREATE OR REPLACE FUNCTION jet_key(text) RETURNS bytea, immutable, in PL/pgSQL.
    static QString postgresFunction();
};

} // namespace dao
