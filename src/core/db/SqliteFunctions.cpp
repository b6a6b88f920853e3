#include "core/db/SqliteFunctions.h"

#include "core/db/SqlDates.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace db {

namespace {

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool isAscii(const char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// Case-folded letter without its accent, for the primary ordering.
char16_t baseFolded(char16_t c)
{
    static char16_t table[0x250];
    static bool built = false;
    if (!built) {
        for (char16_t k = 0; k < 0x250; ++k) {
            QChar ch(k);
            const QString dec = ch.decomposition();
            if (!dec.isEmpty() && ch.decompositionTag() == QChar::Canonical)
                ch = dec.at(0);
            table[k] = ch.toCaseFolded().unicode();
        }
        built = true;
    }
    return c < 0x250 ? table[c] : QChar(c).toCaseFolded().unicode();
}

int compareFolded(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = baseFolded(a.at(i).unicode()), y = baseFolded(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).toCaseFolded().unicode(), y = b.at(i).toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

int ciCollation(void*, int na, const void* a, int nb, const void* b)
{
    return compareCaseInsensitive(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    if (isAscii(s, n)) {
        QByteArray r(s, n);
        for (char& c : r)
            c = upper ? asciiUpper(c) : asciiLower(c);
        sqlite3_result_text(ctx, r.constData(), n, SQLITE_TRANSIENT);
        return;
    }
    const QString t = QString::fromUtf8(s, n);
    resultText(ctx, upper ? t.toUpper() : t.toLower());
}

// SQL Server LIKE: % any run, _ one character, [abc] [a-z] [^a] sets. Both sides come already
// case-folded; the same matcher runs over UTF-16 text or, when both sides are plain ASCII, bytes.
template <typename C>
bool likeMatchT(const C* p, qsizetype pn, const C* s, qsizetype sn, C escape, bool hasEscape)
{
    qsizetype pi = 0, si = 0, starP = -1, starS = -1;
    auto matchOne = [&](qsizetype& at, C c) -> bool {
        const C pc = p[at];
        if (hasEscape && pc == escape && at + 1 < pn) {
            at += 2;
            return p[at - 1] == c;
        }
        if (pc == C('_')) {
            ++at;
            return true;
        }
        if (pc == C('[')) {
            qsizetype end = at + 1;
            if (end < pn && p[end] == C('^'))
                ++end;
            if (end < pn)
                ++end; // a ']' right after '[' or '[^' is a member
            while (end < pn && p[end] != C(']'))
                ++end;
            if (end < pn) {
                qsizetype k = at + 1;
                bool negate = false;
                if (p[k] == C('^')) {
                    negate = true;
                    ++k;
                }
                bool found = false;
                for (; k < end; ++k) {
                    if (k + 2 < end && p[k + 1] == C('-')) {
                        if (c >= p[k] && c <= p[k + 2])
                            found = true;
                        k += 2;
                    } else if (p[k] == c) {
                        found = true;
                    }
                }
                at = end + 1;
                return found != negate;
            }
        }
        ++at;
        return pc == c;
    };
    while (si < sn) {
        if (pi < pn && p[pi] == C('%')) {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < pn) {
            qsizetype next = pi;
            if (matchOne(next, s[si])) {
                pi = next;
                ++si;
                continue;
            }
        }
        if (starP >= 0) {
            pi = starP;
            si = ++starS;
            continue;
        }
        return false;
    }
    while (pi < pn && p[pi] == C('%'))
        ++pi;
    return pi == pn;
}

bool likeMatch(const QString& pattern, const QString& text, QChar escape)
{
    return likeMatchT<char16_t>(reinterpret_cast<const char16_t*>(pattern.constData()), pattern.size(),
                                reinterpret_cast<const char16_t*>(text.constData()), text.size(), escape.unicode(),
                                !escape.isNull());
}

// A LIKE pattern is usually the same for every row of a query: fold it once and keep it with the
// statement (sqlite3 auxiliary data) instead of folding it again for each row.
struct PadraoLike {
    QString dobrado;
    QByteArray ascii; // the folded pattern as bytes, when it is plain ASCII
    bool ehAscii = false;
};

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0).toCaseFolded();
    }
    // like(pattern, text)
    auto* padrao = static_cast<PadraoLike*>(sqlite3_get_auxdata(ctx, 0));
    if (!padrao) {
        padrao = new PadraoLike;
        const char* pb = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int pn = sqlite3_value_bytes(argv[0]);
        padrao->dobrado = QString::fromUtf8(pb, pn).toCaseFolded();
        padrao->ehAscii = isAscii(pb, pn);
        if (padrao->ehAscii) {
            padrao->ascii = QByteArray(pb, pn);
            for (char& c : padrao->ascii)
                c = asciiLower(c);
        }
        sqlite3_set_auxdata(ctx, 0, padrao, [](void* d) { delete static_cast<PadraoLike*>(d); });
        padrao = static_cast<PadraoLike*>(sqlite3_get_auxdata(ctx, 0));
        if (!padrao) // sqlite could not keep it and has already freed it
            return sqlite3_result_error_nomem(ctx);
    }
    const char* tb = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    const bool escapeAscii = escape.isNull() || escape.unicode() < 128;
    if (padrao->ehAscii && escapeAscii && isAscii(tb, tn)) {
        thread_local QByteArray texto;
        texto.resize(tn);
        for (int i = 0; i < tn; ++i)
            texto[i] = asciiLower(tb[i]);
        sqlite3_result_int(ctx, likeMatchT<char>(padrao->ascii.constData(), padrao->ascii.size(), texto.constData(),
                                                 tn, char(escape.unicode()), !escape.isNull()));
        return;
    }
    sqlite3_result_int(ctx, likeMatch(padrao->dobrado, QString::fromUtf8(tb, tn).toCaseFolded(), escape));
}

enum class Unit { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, Bad };

Unit unitOf(sqlite3_value* v)
{
    const QString u = argText(v).trimmed().toUpper();
    static const QHash<QString, Unit> map = {
        {QStringLiteral("YEAR"), Unit::Year},       {QStringLiteral("YY"), Unit::Year},
        {QStringLiteral("YYYY"), Unit::Year},       {QStringLiteral("QUARTER"), Unit::Quarter},
        {QStringLiteral("QQ"), Unit::Quarter},      {QStringLiteral("Q"), Unit::Quarter},
        {QStringLiteral("MONTH"), Unit::Month},     {QStringLiteral("MM"), Unit::Month},
        {QStringLiteral("M"), Unit::Month},         {QStringLiteral("DAYOFYEAR"), Unit::DayOfYear},
        {QStringLiteral("DY"), Unit::DayOfYear},    {QStringLiteral("Y"), Unit::DayOfYear},
        {QStringLiteral("DAY"), Unit::Day},         {QStringLiteral("DD"), Unit::Day},
        {QStringLiteral("D"), Unit::Day},           {QStringLiteral("WEEK"), Unit::Week},
        {QStringLiteral("WK"), Unit::Week},         {QStringLiteral("WW"), Unit::Week},
        {QStringLiteral("WEEKDAY"), Unit::Weekday}, {QStringLiteral("DW"), Unit::Weekday},
        {QStringLiteral("W"), Unit::Weekday},       {QStringLiteral("HOUR"), Unit::Hour},
        {QStringLiteral("HH"), Unit::Hour},         {QStringLiteral("MINUTE"), Unit::Minute},
        {QStringLiteral("MI"), Unit::Minute},       {QStringLiteral("N"), Unit::Minute},
        {QStringLiteral("SECOND"), Unit::Second},   {QStringLiteral("SS"), Unit::Second},
        {QStringLiteral("S"), Unit::Second},        {QStringLiteral("MILLISECOND"), Unit::Millisecond},
        {QStringLiteral("MS"), Unit::Millisecond}};
    return map.value(u, Unit::Bad);
}

// A date argument: text in any accepted form, or a number of days since 1900-01-01 as SQL Server
// converts numbers to datetime.
bool argDate(sqlite3_value* v, SqlDateParts& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        return parseSqlDate(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), out);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double days = sqlite3_value_double(v);
        const double whole = std::floor(days);
        const QDate d = QDate(1900, 1, 1).addDays(qint64(whole));
        const int secs = std::min(int(std::lround((days - whole) * 86400.0)), 86399);
        out = SqlDateParts{d.year(), d.month(), d.day(), secs / 3600, secs / 60 % 60, secs % 60};
        return out.valid();
    }
    default:
        return false;
    }
}

void dateError(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
}

void unitError(sqlite3_context* ctx) { sqlite3_result_error(ctx, "Invalid date part.", -1); }

int sundayWeekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

void resultDate(sqlite3_context* ctx, const SqlDateParts& p)
{
    const QByteArray iso = p.iso();
    sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

SqlDateParts fromSeconds(qint64 total)
{
    const qint64 jd = total / 86400;
    const qint64 sec = total % 86400;
    const QDate d = QDate::fromJulianDay(jd);
    return SqlDateParts{d.year(), d.month(), d.day(), int(sec / 3600), int(sec / 60 % 60), int(sec % 60)};
}

qint64 totalSeconds(const SqlDateParts& p)
{
    return QDate(p.year, p.month, p.day).toJulianDay() * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
}

void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Unit u = unitOf(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    SqlDateParts p;
    if (!argDate(argv[2], p))
        return dateError(ctx);
    const QDate d(p.year, p.month, p.day);
    QDate r = d;
    switch (u) {
    case Unit::Year: r = d.addYears(int(n)); break;
    case Unit::Quarter: r = d.addMonths(int(n * 3)); break;
    case Unit::Month: r = d.addMonths(int(n)); break;
    case Unit::DayOfYear:
    case Unit::Day:
    case Unit::Weekday: r = d.addDays(n); break;
    case Unit::Week: r = d.addDays(n * 7); break;
    case Unit::Hour: return resultDate(ctx, fromSeconds(totalSeconds(p) + n * 3600));
    case Unit::Minute: return resultDate(ctx, fromSeconds(totalSeconds(p) + n * 60));
    case Unit::Second: return resultDate(ctx, fromSeconds(totalSeconds(p) + n));
    case Unit::Millisecond: return resultDate(ctx, fromSeconds(totalSeconds(p) + n / 1000));
    case Unit::Bad: return unitError(ctx);
    }
    p.year = r.year();
    p.month = r.month();
    p.day = r.day();
    if (!p.valid())
        return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    resultDate(ctx, p);
}

qint64 weekIndex(const QDate& d) { return (d.toJulianDay() + 1) / 7; } // changes on Sundays

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Unit u = unitOf(argv[0]);
    SqlDateParts a, b;
    if (!argDate(argv[1], a) || !argDate(argv[2], b))
        return dateError(ctx);
    const QDate da(a.year, a.month, a.day), db(b.year, b.month, b.day);
    qint64 r = 0;
    switch (u) {
    case Unit::Year: r = b.year - a.year; break;
    case Unit::Quarter: r = (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3); break;
    case Unit::Month: r = (b.year * 12 + b.month) - (a.year * 12 + a.month); break;
    case Unit::DayOfYear:
    case Unit::Day:
    case Unit::Weekday: r = db.toJulianDay() - da.toJulianDay(); break;
    case Unit::Week: r = weekIndex(db) - weekIndex(da); break;
    case Unit::Hour: r = (db.toJulianDay() * 24 + b.hour) - (da.toJulianDay() * 24 + a.hour); break;
    case Unit::Minute:
        r = (db.toJulianDay() * 1440 + b.hour * 60 + b.minute) - (da.toJulianDay() * 1440 + a.hour * 60 + a.minute);
        break;
    case Unit::Second: r = totalSeconds(b) - totalSeconds(a); break;
    case Unit::Millisecond: r = (totalSeconds(b) - totalSeconds(a)) * 1000; break;
    case Unit::Bad: return unitError(ctx);
    }
    sqlite3_result_int64(ctx, r);
}

int datePart(Unit u, const SqlDateParts& p)
{
    const QDate d(p.year, p.month, p.day);
    switch (u) {
    case Unit::Year: return p.year;
    case Unit::Quarter: return (p.month - 1) / 3 + 1;
    case Unit::Month: return p.month;
    case Unit::DayOfYear: return d.dayOfYear();
    case Unit::Day: return p.day;
    case Unit::Week: return (d.dayOfYear() + sundayWeekday(QDate(p.year, 1, 1)) - 2) / 7 + 1;
    case Unit::Weekday: return sundayWeekday(d);
    case Unit::Hour: return p.hour;
    case Unit::Minute: return p.minute;
    case Unit::Second: return p.second;
    case Unit::Millisecond: return 0;
    case Unit::Bad: break;
    }
    return -1;
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Unit u = unitOf(argv[0]);
    SqlDateParts p;
    if (u == Unit::Bad)
        return unitError(ctx);
    if (!argDate(argv[1], p))
        return dateError(ctx);
    sqlite3_result_int(ctx, datePart(u, p));
}

// YEAR(d), MONTH(d), DAY(d): the unit comes with the registration.
void fnPartOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    SqlDateParts p;
    if (!argDate(argv[0], p))
        return dateError(ctx);
    sqlite3_result_int(ctx, datePart(static_cast<Unit>(reinterpret_cast<intptr_t>(sqlite3_user_data(ctx))), p));
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The server's clock as its wall-clock date and time, as SQL Server's GETDATE() gives them.
    resultDate(ctx, partsOf(QDateTime::currentDateTime()));
}

void fnToDateTime(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int style = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const bool dayFirst = style == 3 || style == 103 || style == 4 || style == 104 || style == 5 || style == 105;
    SqlDateParts p;
    bool ok;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        ok = parseSqlDate(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), p,
                          dayFirst);
    else
        ok = argDate(argv[0], p);
    if (!ok) {
        // dd.mm.yyyy and dd-mm-yyyy: bring to the slash form first.
        QString t = argText(argv[0]);
        if (dayFirst)
            ok = parseSqlDate(t.replace(u'.', u'/').replace(u'-', u'/'), p, true);
        if (!ok)
            return dateError(ctx);
    }
    if (sqlite3_user_data(ctx))
        p.hour = p.minute = p.second = 0;
    resultDate(ctx, p);
}

// CONVERT(varchar, date, style) for the styles this system's reports use.
void fnFormat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    SqlDateParts p;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !argDate(argv[0], p)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QDateTime dt = p.toDateTime();
    QString f;
    switch (sqlite3_value_int(argv[1])) {
    case 1: f = QStringLiteral("MM/dd/yy"); break;
    case 101: f = QStringLiteral("MM/dd/yyyy"); break;
    case 3: f = QStringLiteral("dd/MM/yy"); break;
    case 103: f = QStringLiteral("dd/MM/yyyy"); break;
    case 104: f = QStringLiteral("dd.MM.yyyy"); break;
    case 105: f = QStringLiteral("dd-MM-yyyy"); break;
    case 8:
    case 108: f = QStringLiteral("HH:mm:ss"); break;
    case 112: f = QStringLiteral("yyyyMMdd"); break;
    case 23: f = QStringLiteral("yyyy-MM-dd"); break;
    case 21:
    case 121: f = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"); break;
    default: f = QStringLiteral("yyyy-MM-dd HH:mm:ss"); break;
    }
    resultText(ctx, dt.toString(f));
}

// FORMAT(date, pattern) with the custom date pattern letters (dd, MM, yyyy, HH, mm, ss, ...); a value
// that is not a date comes back as it is.
void fnFormatNet(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    SqlDateParts p;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !argDate(argv[0], p)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    resultText(ctx, p.toDateTime().toString(argText(argv[1])));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    sqlite3_result_int(ctx, isAscii(s, n) ? n : int(QString::fromUtf8(s, n).size()));
}

// SS_NUMBER(text, number): a text compared with a number, read as SQL Server reads it there: the text
// becomes a number of the other side's type (an int for a whole number that fits one, else a decimal),
// blanks around it ignored, an empty text 0 as an int. A text that is no such number is the server's
// conversion error, with the text in the message.
void fnNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                             sqlite3_value_bytes(argv[0]));
    QString text = stored;
    while (text.endsWith(u' '))
        text.chop(1);
    while (text.startsWith(u' '))
        text.remove(0, 1);
    const bool asInt = sqlite3_value_type(argv[1]) == SQLITE_INTEGER && sqlite3_value_int64(argv[1]) >= INT32_MIN
        && sqlite3_value_int64(argv[1]) <= INT32_MAX;
    auto refuse = [&](const QString& message) {
        const QByteArray m = (message.contains(QLatin1String("%1")) ? message.arg(stored) : message).toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    };
    int i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const int digitsFrom = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    const int whole = i - digitsFrom;
    if (asInt) {
        if (i != text.size() || (whole == 0 && !text.isEmpty()))
            return refuse(QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int."));
        bool ok = false;
        const qint64 v = text.isEmpty() ? 0 : text.toLongLong(&ok);
        if (!text.isEmpty() && (!ok || v < INT32_MIN || v > INT32_MAX))
            return refuse(QStringLiteral("The conversion of the varchar value '%1' overflowed an int column."));
        return sqlite3_result_int64(ctx, v);
    }
    int fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        const int from = i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        fraction = i - from;
    }
    if (i != text.size() || whole + fraction == 0)
        return refuse(QStringLiteral("Error converting data type varchar to numeric."));
    sqlite3_result_double(ctx, text.toDouble());
}

// LEFTSTR / RIGHTSTR: the user data tells which end.
void fnSide(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the LEFT or RIGHT function.", -1);
    const QString s = argText(argv[0]);
    resultText(ctx, sqlite3_user_data(ctx) ? s.right(n) : s.left(n));
}

void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString sub = argText(argv[0]);
    const QString s = argText(argv[1]);
    qint64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    if (sub.isEmpty())
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, s.indexOf(sub, start - 1, Qt::CaseInsensitive) + 1);
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString s = argText(argv[0]);
    const QString from = argText(argv[1]);
    if (from.isEmpty())
        return resultText(ctx, s);
    resultText(ctx, s.replace(from, argText(argv[2]), Qt::CaseInsensitive));
}

} // namespace

int compareCaseInsensitive(const char* a, int na, const char* b, int nb)
{
    while (na > 0 && a[na - 1] == ' ')
        --na;
    while (nb > 0 && b[nb - 1] == ' ')
        --nb;
    const int n = std::min(na, nb);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            break;
        const char lx = asciiLower(char(x)), ly = asciiLower(char(y));
        if (lx != ly)
            return lx < ly ? -1 : 1;
    }
    if (i == n && (i == na || isAscii(a + i, na - i)) && (i == nb || isAscii(b + i, nb - i)))
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // Back up to the start of a possibly split multi-byte character.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i;
    return compareFolded(QString::fromUtf8(a + i, na - i), QString::fromUtf8(b + i, nb - i));
}

void registerSqlServerFunctions(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation(h, "CI", SQLITE_UTF8, nullptr, ciCollation);
    static int marker = 1;
    sqlite3_create_function(h, "UPPER", 1, flags, &marker, fnUpper, nullptr, nullptr);
    sqlite3_create_function(h, "LOWER", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(h, "LIKE", 2, flags, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(h, "LIKE", 3, flags, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(h, "GETDATE", 0, SQLITE_UTF8, nullptr, fnGetDate, nullptr, nullptr);
    sqlite3_create_function(h, "DATEADD", 3, flags, nullptr, fnDateAdd, nullptr, nullptr);
    sqlite3_create_function(h, "DATEDIFF", 3, flags, nullptr, fnDateDiff, nullptr, nullptr);
    sqlite3_create_function(h, "DATEPART", 2, flags, nullptr, fnDatePart, nullptr, nullptr);
    sqlite3_create_function(h, "YEAR", 1, flags, reinterpret_cast<void*>(intptr_t(Unit::Year)), fnPartOf, nullptr, nullptr);
    sqlite3_create_function(h, "MONTH", 1, flags, reinterpret_cast<void*>(intptr_t(Unit::Month)), fnPartOf, nullptr, nullptr);
    sqlite3_create_function(h, "DAY", 1, flags, reinterpret_cast<void*>(intptr_t(Unit::Day)), fnPartOf, nullptr, nullptr);
    sqlite3_create_function(h, "SS_DATETIME", 1, flags, nullptr, fnToDateTime, nullptr, nullptr);
    sqlite3_create_function(h, "SS_DATETIME", 2, flags, nullptr, fnToDateTime, nullptr, nullptr);
    sqlite3_create_function(h, "SS_DATE", 1, flags, &marker, fnToDateTime, nullptr, nullptr);
    sqlite3_create_function(h, "SS_DATE", 2, flags, &marker, fnToDateTime, nullptr, nullptr);
    sqlite3_create_function(h, "SS_FORMAT", 2, flags, nullptr, fnFormat, nullptr, nullptr);
    sqlite3_create_function(h, "SS_FORMATNET", 2, flags, nullptr, fnFormatNet, nullptr, nullptr);
    sqlite3_create_function(h, "LEN", 1, flags, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(h, "LEFTSTR", 2, flags, nullptr, fnSide, nullptr, nullptr);
    sqlite3_create_function(h, "RIGHTSTR", 2, flags, &marker, fnSide, nullptr, nullptr);
    sqlite3_create_function(h, "CHARINDEX", 2, flags, nullptr, fnCharIndex, nullptr, nullptr);
    sqlite3_create_function(h, "CHARINDEX", 3, flags, nullptr, fnCharIndex, nullptr, nullptr);
    sqlite3_create_function(h, "REPLACE", 3, flags, nullptr, fnReplace, nullptr, nullptr);
    sqlite3_create_function(h, "SS_NUMBER", 2, flags, nullptr, fnNumber, nullptr, nullptr);
}

} // namespace db
