#include "core/db/SqlDates.h"

#include <QFile>
#include <cstring>
#include <ctime>

namespace db {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1..maxDigits digits at s[i]; advances i.
bool readNumber(const char* s, int len, int& i, int minDigits, int maxDigits, int& value)
{
    int n = 0;
    value = 0;
    while (i < len && n < maxDigits && isDigit(s[i])) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    return n >= minDigits;
}

bool readTime(const char* s, int len, int& i, SqlDateParts& p)
{
    if (i >= len)
        return true;
    if (s[i] != ' ' && s[i] != 'T')
        return false;
    while (i < len && (s[i] == ' ' || s[i] == 'T'))
        ++i;
    if (i >= len)
        return true;
    if (!readNumber(s, len, i, 1, 2, p.hour) || i >= len || s[i] != ':')
        return false;
    ++i;
    if (!readNumber(s, len, i, 2, 2, p.minute))
        return false;
    if (i < len && s[i] == ':') {
        ++i;
        if (!readNumber(s, len, i, 2, 2, p.second))
            return false;
        if (i < len && s[i] == '.') { // fractions of a second are not kept
            ++i;
            int frac;
            if (!readNumber(s, len, i, 1, 9, frac))
                return false;
        }
    }
    while (i < len && s[i] == ' ')
        ++i;
    if (i + 1 < len + 0 && (s[i] == 'A' || s[i] == 'a' || s[i] == 'P' || s[i] == 'p')
        && (s[i + 1] == 'M' || s[i + 1] == 'm')) {
        const bool pm = s[i] == 'P' || s[i] == 'p';
        if (p.hour < 1 || p.hour > 12)
            return false;
        p.hour = (p.hour % 12) + (pm ? 12 : 0);
        i += 2;
    }
    return i == len;
}

} // namespace

bool SqlDateParts::valid() const
{
    return year >= 1753 && year <= 9999 && QDate::isValid(year, month, day) && hour >= 0 && hour < 24
        && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

QDateTime SqlDateParts::toDateTime() const
{
    // The stored day and time as written, with no time zone: held in UTC, as the program's run time
    // holds every date (a local midnight that the zone skips would not exist).
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QByteArray SqlDateParts::iso() const
{
    char buf[20];
    auto put = [&buf](int pos, int v, int digits) {
        for (int k = digits - 1; k >= 0; --k) {
            buf[pos + k] = char('0' + v % 10);
            v /= 10;
        }
    };
    put(0, year, 4);
    buf[4] = '-';
    put(5, month, 2);
    buf[7] = '-';
    put(8, day, 2);
    buf[10] = ' ';
    put(11, hour, 2);
    buf[13] = ':';
    put(14, minute, 2);
    buf[16] = ':';
    put(17, second, 2);
    return QByteArray(buf, 19);
}

bool parseSqlDate(const char* s, int len, SqlDateParts& p, bool dayFirst)
{
    while (len > 0 && s[0] == ' ') {
        ++s;
        --len;
    }
    while (len > 0 && s[len - 1] == ' ')
        --len;
    p = SqlDateParts();
    int i = 0;
    int a = 0;
    const int start = i;
    if (!readNumber(s, len, i, 1, 8, a))
        return false;
    const int digits = i - start;
    if (digits == 4 && i < len && s[i] == '-') {
        p.year = a;
        ++i;
        if (!readNumber(s, len, i, 1, 2, p.month) || i >= len || s[i] != '-')
            return false;
        ++i;
        if (!readNumber(s, len, i, 1, 2, p.day))
            return false;
    } else if (digits <= 2 && i < len && s[i] == '/') {
        int b = 0;
        ++i;
        if (!readNumber(s, len, i, 1, 2, b) || i >= len || s[i] != '/')
            return false;
        ++i;
        const int y0 = i;
        if (!readNumber(s, len, i, 4, 4, p.year) || i - y0 != 4)
            return false;
        p.month = dayFirst ? b : a;
        p.day = dayFirst ? a : b;
    } else if (digits == 8) {
        p.year = a / 10000;
        p.month = (a / 100) % 100;
        p.day = a % 100;
    } else {
        return false;
    }
    if (!readTime(s, len, i, p))
        return false;
    return p.valid();
}

bool parseSqlDate(const QString& s, SqlDateParts& out, bool dayFirst)
{
    if (s.size() > 40)
        return false;
    const QByteArray l = s.toLatin1();
    return parseSqlDate(l.constData(), int(l.size()), out, dayFirst);
}

bool parseIsoDateTime(const char* s, int len, SqlDateParts& p)
{
    if (len != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    static const int digitPos[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int k : digitPos)
        if (!isDigit(s[k]))
            return false;
    auto two = [s](int k) { return (s[k] - '0') * 10 + (s[k + 1] - '0'); };
    p.year = two(0) * 100 + two(2);
    p.month = two(5);
    p.day = two(8);
    p.hour = two(11);
    p.minute = two(14);
    p.second = two(17);
    return p.valid();
}

SqlDateParts partsOf(const QDateTime& dt)
{
    SqlDateParts p;
    const QDate d = dt.date();
    const QTime t = dt.time();
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.hour = t.hour();
    p.minute = t.minute();
    p.second = t.second();
    return p;
}

QByteArray isoText(const QDateTime& dt) { return partsOf(dt).iso(); }

void pinLocalTimeZone()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

} // namespace db
