// The embedded engine's SQL Server functions and collation as a SQLite extension, so that an SQLite
// database reached through an ODBC driver (the test run of the database layer over ODBC) behaves as
// the embedded engine does. Loaded by the driver ("LoadExt=" of its connection string).
#include "core/db/SqliteFunctions.h"

#include <sqlite3.h>

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char**, const void*)
{
    db::registerSqlServerFunctions(db);
    return SQLITE_OK;
}

extern "C" __attribute__((visibility("default"))) int sqlite3_gestrixsqlite_init(sqlite3* db, char** e, const void* a)
{
    return sqlite3_extension_init(db, e, a);
}
