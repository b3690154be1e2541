#pragma once
// The SQL that callers hand the layer is Jet's dialect, turned into SQLite's before it is
// prepared: "text" is a string (as 'text'), [name] an identifier, #12/25/2023# a date
// literal, True and False are -1 and 0, & joins texts, and IsNull(x), Left(s, n) and
// Right(s, n) are functions. Jet's functions (IIf, CLng, Format, Nz, UCase ...) are
// registered on every connection (JetFunctions), except Format with a literal date pattern,
// which becomes SQLite's own date functions (stored queries then read the same in SQLite's
// own tools). Values always travel as bound
// parameters ("?"); the only names pasted into statement text are checked first.
#include <QString>

namespace dao {

class JetSql {
public:
    static QString translate(const QString& jet);

    // A name the layer pastes into SQL: a letter or "_" first, then letters, digits and "_",
    // at most 64 characters.
    static bool isValidName(const QString& name);
    // The name as a quoted identifier; raises error 3125 when it is not a valid name.
    static QString quoted(const QString& name);
    // The name itself; raises 3125 when it is not valid (for callers that build SQL text
    // with a table name).
    static QString checkedName(const QString& name);

    // True when the statement is one SELECT whose rows map one to one onto rows of its
    // tables (no DISTINCT, GROUP BY, HAVING or compound operator).
    static bool isPlainSelect(const QString& sqlite);
    // The statement with its leading SELECT keyword and what follows it split apart; empty
    // when it does not start with SELECT.
    static QString afterSelect(const QString& sqlite);
};

} // namespace dao
