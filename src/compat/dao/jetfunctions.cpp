/*
 * Supplies SQLite with the Visual Basic style functions that queries use, such as Nz, Mid and
 * Format. Each function works on Variants and knows nothing of SQLite; call() is the one callback
 * registered for all of them, and it converts the arguments, runs the function found in its Entry
 * and converts the result or the error back. The table kFunctions ties names and argument counts
 * to functions, and install() registers it on a connection.
 */
#include "compat/dao/jetfunctions.h"

#include "compat/dao/jetvalue.h"
#include "compat/trebuc/clock.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"

#include <sqlite3.h>


namespace dao {

using trebuc::Variant;

namespace {

using Fn = Variant (*)(int argc, const Variant* argv);

// One SQL name with one argument count; a function with an optional argument needs an entry for
// each count.
struct Entry {
    const char* name;
    int args;
    Fn fn;
    bool deterministic;
};

void call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const Fn fn = static_cast<const Entry*>(sqlite3_user_data(ctx))->fn;
    // Three is the largest argument count in kFunctions; an entry taking more needs a larger array
    // and a higher loop bound.
    Variant args[3];
    for (int i = 0; i < argc && i < 3; ++i) args[i] = JetValue::value(argv[i]);
    // The caller is SQLite's C code, which an exception must not pass through, so a VbError
    // becomes an SQL error here.
    try {
        JetValue::result(ctx, fn(argc, args));
    } catch (const trebuc::VbError& e) {
        // 94 (Null) and 13 (type mismatch) in a query are Jet's conversion error.
        const int n = e.numero == 6 ? 6 : 3421;
        // The number travels in the message text: a VbError 5 from jet_left('abc', -1) arrives as
        // "dao:3421", while a 6 stays "dao:6". SQLite copies the message, so the temporary may go
        // at once.
        sqlite3_result_error(ctx, QByteArray("dao:" + QByteArray::number(n)).constData(), -1);
    }
}

bool anyNull(int argc, const Variant* a) {
    for (int i = 0; i < argc; ++i)
        if (a[i].isNull()) return true;
    return false;
}

Variant fIsNull(int, const Variant* a) { return Variant(a[0].isNull()); }
// Null is handed back before the conversion is tried, so a Null column gives Null and not an
// error. The other one-argument conversions do the same.
Variant fCLng(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toLong()); }
Variant fCInt(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toInteger()); }
Variant fCDbl(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toDouble()); }
Variant fCSng(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toSingle()); }
Variant fCStr(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toString()); }
Variant fUCase(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toString().toUpper()); }
Variant fLCase(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(a[0].toString().toLower()); }
Variant fLen(int, const Variant* a) {
    // Anything but text is measured by its string form, and the count is in UTF-16 units.
    return a[0].isNull() ? a[0] : Variant(static_cast<int32_t>(a[0].toString().size()));
}
Variant fLeft(int argc, const Variant* a) {
    if (anyNull(argc, a)) return Variant::null();
    const int n = a[1].toLong();
    // A negative count is an error, but one beyond the length is not: left() then returns the
    // whole text. fRight keeps the same rule.
    if (n < 0) throw trebuc::VbError(5, "Invalid procedure call");
    return Variant(a[0].toString().left(n));
}
Variant fRight(int argc, const Variant* a) {
    if (anyNull(argc, a)) return Variant::null();
    const int n = a[1].toLong();
    if (n < 0) throw trebuc::VbError(5, "Invalid procedure call");
    return Variant(a[0].toString().right(n));
}
Variant fMid(int argc, const Variant* a) {
    if (anyNull(argc, a)) return Variant::null();
    const int start = a[1].toLong();
    if (start < 1) throw trebuc::VbError(5, "Invalid procedure call");
    const QString s = a[0].toString();
    // Positions count from 1 in the query and from 0 in QString, so mid('ABCDE', 2, 3) takes
    // mid(1, 3), "BCD". Without a third argument the text runs to its end.
    if (argc < 3) return Variant(s.mid(start - 1));
    const int len = a[2].toLong();
    if (len < 0) throw trebuc::VbError(5, "Invalid procedure call");
    return Variant(s.mid(start - 1, len));
}
Variant fNz(int argc, const Variant* a) {
    if (!a[0].isNull()) return a[0];
    // With one argument Null becomes the number 0, not an empty text. With two the replacement is
    // returned as it is, even when it is Null itself.
    return argc > 1 ? a[1] : Variant(static_cast<int32_t>(0));
}
Variant fFormat(int, const Variant* a) {
    if (a[0].isNull()) return a[0];
    // A Null format counts as an empty one, whereas a Null value has already been returned as Null
    // above.
    return Variant(trebuc::Vb::Format(a[0], a[1].isNull() ? QString() : a[1].toString()));
}
// Unlike the conversions above, Null gives 0 here and is not passed on.
Variant fVal(int, const Variant* a) { return Variant(a[0].isNull() ? 0.0 : trebuc::Vb::Val(a[0].toString())); }
Variant fNow(int, const Variant*) {
    QDateTime now = trebuc::Clock::current().currentDateTime();
    // Relabels the clock's reading without shifting it: 14:30 local time stays 14:30. fDate labels
    // its midnight the same way, so the two values can be compared directly.
    now.setTimeSpec(Qt::UTC);
    return Variant(now);
}
Variant fDate(int, const Variant*) {
    QDateTime now = trebuc::Clock::current().currentDateTime();
    return Variant(QDateTime(now.date(), QTime(0, 0), Qt::UTC));
}
Variant fYear(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(int32_t(a[0].toDate().date().year())); }
Variant fMonth(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(int32_t(a[0].toDate().date().month())); }
Variant fDay(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(int32_t(a[0].toDate().date().day())); }
Variant fHour(int, const Variant* a) { return a[0].isNull() ? a[0] : Variant(int32_t(a[0].toDate().time().hour())); }
Variant fMinute(int, const Variant* a) {
    return a[0].isNull() ? a[0] : Variant(int32_t(a[0].toDate().time().minute()));
}
Variant fSecond(int, const Variant* a) {
    return a[0].isNull() ? a[0] : Variant(int32_t(a[0].toDate().time().second()));
}

// now and date are not deterministic, since their value changes between calls and SQLite must not
// treat them as constant. date with no argument and format with two take the place of SQLite's own
// for those counts only. LEFT, RIGHT and ISNULL are keywords to SQLite, so a query must call these
// functions by their jet_ names.
const Entry kFunctions[] = {
    {"jet_isnull", 1, fIsNull, true}, {"clng", 1, fCLng, true},     {"cint", 1, fCInt, true},
    {"cdbl", 1, fCDbl, true},         {"csng", 1, fCSng, true},     {"cstr", 1, fCStr, true},
    {"ucase", 1, fUCase, true},       {"lcase", 1, fLCase, true},   {"len", 1, fLen, true},
    {"jet_left", 2, fLeft, true},     {"jet_right", 2, fRight, true}, {"mid", 2, fMid, true},
    {"mid", 3, fMid, true},           {"nz", 1, fNz, true},         {"nz", 2, fNz, true},
    {"format", 2, fFormat, true},     {"val", 1, fVal, true},       {"now", 0, fNow, false},
    {"date", 0, fDate, false},        {"year", 1, fYear, true},     {"month", 1, fMonth, true},
    {"day", 1, fDay, true},           {"hour", 1, fHour, true},     {"minute", 1, fMinute, true},
    {"second", 1, fSecond, true},
};

} // namespace

void JetFunctions::install(sqlite3* db) {
    for (const Entry& e : kFunctions) {
        const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The entry's address is kept by SQLite and read back in call(), so kFunctions must
        // outlive the connection, which its static storage ensures. The const_cast only suits the
        // void pointer parameter; call() reads the entry as const.
        sqlite3_create_function(db, e.name, e.args, flags, const_cast<Entry*>(&e), call, nullptr, nullptr);
    }
}

} // namespace dao
