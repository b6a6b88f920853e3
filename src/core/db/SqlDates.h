#pragma once
// Date-time values of the embedded engine. DATETIME values are stored as the text
// "yyyy-mm-dd hh:mm:ss" so that they sort and compare as dates; the literals the system writes
// (us_english "mm/dd/yyyy hh:mm:ss", also "yyyymmdd" and ISO) are read the way SQL Server reads them.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace db {

struct SqlDateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool valid() const;
    QDateTime toDateTime() const; // the wall-clock value, no time zone (held in UTC)
    QByteArray iso() const; // "yyyy-mm-dd hh:mm:ss"
};

// Reads "yyyy-mm-dd[ hh:mm[:ss[.fff]]]", "mm/dd/yyyy[ hh:mm[:ss]]" (dd/mm/yyyy when dayFirst),
// "yyyymmdd[ hh:mm[:ss]]". False for anything else or an impossible date.
bool parseSqlDate(const char* s, int len, SqlDateParts& out, bool dayFirst = false);
bool parseSqlDate(const QString& s, SqlDateParts& out, bool dayFirst = false);

// The stored form exactly ("yyyy-mm-dd hh:mm:ss", 19 characters); the fast path of the recordset.
bool parseIsoDateTime(const char* s, int len, SqlDateParts& out);

SqlDateParts partsOf(const QDateTime& dt);

// With TZ unset, the C library looks at /etc/localtime again for every local-time conversion, which
// makes each QDateTime in local time cost microseconds; naming that same file in TZ keeps the zone
// and removes the cost. Called when an embedded database opens.
void pinLocalTimeZone();
QByteArray isoText(const QDateTime& dt);

} // namespace db
