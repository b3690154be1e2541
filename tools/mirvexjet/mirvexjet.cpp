// The collation "JET" of the program's databases as an SQLite loadable extension, so that
// SQLite's own tools can check, read and repair a database file:
//     sqlite3 -cmd '.load build/mirvexjet' MirvexBase.MDB 'PRAGMA integrity_check'
// It compares texts with the program's own weight table (compat/dao/jetweights.h).
#include "compat/dao/jetweights.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int collate(void*, int na, const void* a, int nb, const void* b) {
    return dao::jetweights::compareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

} // namespace

// The entry point SQLite derives from the file name "mirvexjet".
extern "C" __attribute__((visibility("default"))) int
sqlite3_mirvexjet_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    return sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, collate, nullptr);
}
