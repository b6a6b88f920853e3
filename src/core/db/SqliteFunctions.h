#pragma once
// What the embedded engine adds so that the SQL Server dialect behaves as the system expects: the
// case-insensitive, accent-sensitive collation "CI", Unicode UPPER/LOWER/LIKE, and the date and text
// functions SQL Server has and SQLite lacks.
struct sqlite3;

namespace db {

void registerSqlServerFunctions(sqlite3* handle);

// The collation "CI" as a plain comparison: case-insensitive with full Unicode case folding,
// accent-sensitive, trailing blanks ignored; accents order after the plain letter.
int compareCaseInsensitive(const char* a, int na, const char* b, int nb);

} // namespace db
