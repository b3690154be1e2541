#pragma once
// Values between the program (trebuc::Variant) and SQLite storage. Stored forms: Booleans
// as -1 (True) and 0 (False); dates as ISO text "YYYY-MM-DD HH:MM:SS" (naive, to the
// second); Singles as the double of the float, so that they read back rounded to float
// precision; Null as SQL NULL (an Empty value is stored as Null, as VB did).
#include "compat/trebuc/variant.h"

#include <QDateTime>
#include <QString>

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace dao {

class JetValue {
public:
    static QString isoDate(const QDateTime& dt);
    // "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS"; false for anything else.
    static bool parseIsoDate(QStringView text, QDateTime& out);

    // The value as a field of that DAO type holds it; Empty and Null give Null. A value that
    // does not convert raises error 3421.
    static trebuc::Variant coerce(const trebuc::Variant& v, int16_t type);

    // Binds a value as a statement parameter in its stored form.
    static void bind(sqlite3_stmt* stmt, int index, const trebuc::Variant& v);
    // Reads a column as a field of that DAO type; type 0 reads it by what is stored (an
    // integer as Long, a real as Double, ISO date text as a Date, other text as String).
    static trebuc::Variant column(sqlite3_stmt* stmt, int col, int16_t type);
    static trebuc::Variant value(sqlite3_value* v, int16_t type = 0);
    // The same for a value already taken out of a row: its storage class (SQLITE_*), its
    // number and its UTF-8 bytes. Only for what reads without the engine's own conversions
    // (see readsAsStored); anything else must be read from the statement.
    static trebuc::Variant stored(int storage, qint64 integer, double real, const char* bytes, int size, int16_t type);
    static bool readsAsStored(int storage, int16_t type);
    // Sets the result of an SQL function.
    static void result(sqlite3_context* ctx, const trebuc::Variant& v);
};

} // namespace dao
