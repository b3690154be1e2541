#pragma once
// Jet's SQL functions on an SQLite connection: IsNull, CLng, CInt, CDbl, CSng, CStr, UCase,
// LCase, Len, Left, Right, Mid, Nz, Format, Val, Now, Date, Year, Month, Day, Hour,
// Minute, Second (IIf is SQLite's own). Dates stored as ISO text count as dates;
// conversions follow VB's rules (CLng rounds halves to even).
struct sqlite3;

namespace dao {

class JetFunctions {
public:
    static void install(sqlite3* db);
};

} // namespace dao
