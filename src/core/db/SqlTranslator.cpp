#include "core/db/SqlTranslator.h"

#include "core/db/SqlDates.h"

#include <QSet>
#include <vector>

namespace db {

namespace {

enum class T { Word, QIdent, String, Number, Var, Op, LParen, RParen, Comma, Dot, Semi };

struct Tok {
    T t;
    QString s; // Word: as written; QIdent and String: the content; others: the text
    QString u; // Word: upper case
    int slot = -1;       // String and Number written by the caller: their place among the literals
    bool date = false;   // a String that SQL Server reads as a date here
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$'; }

// The end of a number that starts at i: digits, an optional fraction, an optional exponent. The
// tokenizer and the shape scan read numbers through it, so both find the same literals.
qsizetype numberEnd(const QChar* p, qsizetype i, qsizetype n)
{
    while (i < n && p[i].isDigit())
        ++i;
    if (i < n && p[i] == u'.') {
        ++i;
        while (i < n && p[i].isDigit())
            ++i;
    }
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < n && (p[k] == u'+' || p[k] == u'-'))
            ++k;
        if (k < n && p[k].isDigit()) {
            i = k;
            while (i < n && p[i].isDigit())
                ++i;
        }
    }
    return i;
}

// False on an unterminated literal or identifier: the text then goes to the engine as it is,
// which rejects it with its own message.
bool tokenize(const QString& sql, std::vector<Tok>& out, int* literalCount = nullptr)
{
    int nextLiteral = 0;
    struct Count {
        int& n;
        int* to;
        ~Count() { if (to) *to = n; }
    } count{nextLiteral, literalCount};
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    qsizetype i = 0;
    out.reserve(size_t(n / 4));
    auto readQuoted = [&](QChar close, QString& content) {
        ++i;
        while (i < n) {
            if (p[i] == close) {
                if (i + 1 < n && p[i + 1] == close) {
                    content += close;
                    i += 2;
                    continue;
                }
                ++i;
                return true;
            }
            const qsizetype start = i;
            while (i < n && p[i] != close)
                ++i;
            content.append(p + start, i - start);
        }
        return false;
    };
    while (i < n) {
        const QChar c = p[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && p[i + 1] == u'-') {
            while (i < n && p[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && p[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(p[i] == u'*' && p[i + 1] == u'/'))
                ++i;
            i += 2;
            continue;
        }
        if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && p[i + 1] == u'\'')) {
            if (c != u'\'')
                ++i;
            Tok t{T::String, QString(), QString()};
            if (!readQuoted(u'\'', t.s))
                return false;
            t.slot = nextLiteral++;
            out.push_back(std::move(t));
            continue;
        }
        if (c == u'[' || c == u'"') {
            Tok t{T::QIdent, QString(), QString()};
            if (!readQuoted(c == u'[' ? u']' : u'"', t.s))
                return false;
            out.push_back(std::move(t));
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && p[i + 1].isDigit())) {
            const qsizetype start = i;
            int slot = -1;
            if (c == u'0' && i + 1 < n && (p[i + 1] == u'x' || p[i + 1] == u'X')) {
                i += 2;
                while (i < n && isWordChar(p[i]))
                    ++i;
            } else {
                slot = nextLiteral++;
                i = numberEnd(p, i, n);
            }
            out.push_back({T::Number, QString(p + start, i - start), QString(), slot});
            continue;
        }
        if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(p[i]))
                ++i;
            QString w(p + start, i - start);
            QString up = w.toUpper();
            out.push_back({T::Word, std::move(w), std::move(up)});
            continue;
        }
        if (c == u'@') {
            const qsizetype start = i;
            ++i;
            if (i < n && p[i] == u'@')
                ++i;
            while (i < n && isWordChar(p[i]))
                ++i;
            out.push_back({T::Var, QString(p + start, i - start), QString()});
            continue;
        }
        switch (c.unicode()) {
        case '(': out.push_back({T::LParen, QStringLiteral("("), QString()}); ++i; continue;
        case ')': out.push_back({T::RParen, QStringLiteral(")"), QString()}); ++i; continue;
        case ',': out.push_back({T::Comma, QStringLiteral(","), QString()}); ++i; continue;
        case '.': out.push_back({T::Dot, QStringLiteral("."), QString()}); ++i; continue;
        case ';': out.push_back({T::Semi, QStringLiteral(";"), QString()}); ++i; continue;
        default: break;
        }
        if (i + 1 < n) {
            const QChar d = p[i + 1];
            if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=') || (c == u'!' && (d == u'=' || d == u'<' || d == u'>'))
                || (c == u'|' && d == u'|')) {
                out.push_back({T::Op, QString(p + i, 2), QString()});
                i += 2;
                continue;
            }
        }
        out.push_back({T::Op, QString(c), QString()});
        ++i;
    }
    return true;
}

const QSet<QString>& keywords()
{
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("AS"), QStringLiteral("ON"),
        QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("OUTER"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("GROUP"),
        QStringLiteral("ORDER"), QStringLiteral("BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("ALL"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("DISTINCT"),
        QStringLiteral("CASE"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("IN"), QStringLiteral("IS"), QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("EXISTS"), QStringLiteral("SET"), QStringLiteral("VALUES"),
        QStringLiteral("INTO"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT"),
        QStringLiteral("ESCAPE"), QStringLiteral("LIMIT"), QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("TOP"), QStringLiteral("COLLATE"), QStringLiteral("WITH"), QStringLiteral("OVER"),
        QStringLiteral("NULL")};
    return k;
}

bool isKeyword(const Tok& t) { return t.t == T::Word && keywords().contains(t.u); }
bool isWord(const Tok& t, const char* up) { return t.t == T::Word && t.u == QLatin1String(up); }
bool isOp(const Tok& t, const char* op) { return t.t == T::Op && t.s == QLatin1String(op); }
bool isComparison(const Tok& t)
{
    return t.t == T::Op
        && (t.s == u"=" || t.s == u"<" || t.s == u">" || t.s == u"<=" || t.s == u">=" || t.s == u"<>" || t.s == u"!="
            || t.s == u"!<" || t.s == u"!>");
}
bool isName(const Tok& t) { return t.t == T::QIdent || (t.t == T::Word && !isKeyword(t)); }
bool isSchemaName(const Tok& t)
{
    if (t.t != T::Word && t.t != T::QIdent)
        return false;
    return t.s.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
        || t.s.compare(QLatin1String("KPZAdmin"), Qt::CaseInsensitive) == 0
        || t.s.compare(QLatin1String("Energy"), Qt::CaseInsensitive) == 0
        // The ERP's own schema: its tables live unqualified in an embedded ERP database.
        || t.s.compare(QLatin1String("baan"), Qt::CaseInsensitive) == 0;
}

Tok word(const char* w) { return {T::Word, QString::fromLatin1(w), QString::fromLatin1(w).toUpper()}; }
Tok op(const char* o) { return {T::Op, QString::fromLatin1(o), QString()}; }
Tok lp() { return {T::LParen, QStringLiteral("("), QString()}; }
Tok rp() { return {T::RParen, QStringLiteral(")"), QString()}; }
Tok comma() { return {T::Comma, QStringLiteral(","), QString()}; }
Tok num(long long v) { return {T::Number, QString::number(v), QString()}; }
Tok str(const QString& s) { return {T::String, s, QString()}; }

QString dateOrText(const Tok& t)
{
    SqlDateParts d;
    if (t.date && parseSqlDate(t.s, d))
        return QString::fromLatin1(d.iso());
    return t.s;
}

// params: where the caller's literals become "?n" placeholders (nullptr: written out).
void serialize(const std::vector<Tok>& toks, QString& out, QVector<LiteralParameter>* params = nullptr)
{
    const Tok* prev = nullptr;
    for (const Tok& t : toks) {
        if (prev) {
            const bool noSpace = t.t == T::Comma || t.t == T::RParen || t.t == T::Dot || t.t == T::Semi
                || prev->t == T::LParen || prev->t == T::Dot
                || (t.t == T::LParen && (prev->t == T::Word || prev->t == T::QIdent) && !isKeyword(*prev));
            if (!noSpace)
                out += u' ';
        }
        if (params && t.slot >= 0 && (t.t == T::String || t.t == T::Number)) {
            params->push_back({t.slot, t.date});
            out += u'?';
            out += QString::number(params->size());
            prev = &t;
            continue;
        }
        switch (t.t) {
        case T::String:
            out += u'\'';
            out += dateOrText(t).replace(u'\'', QLatin1String("''"));
            out += u'\'';
            break;
        case T::QIdent:
            out += u'"';
            out += QString(t.s).replace(u'"', QLatin1String("\"\""));
            out += u'"';
            break;
        default:
            out += t.s;
        }
        prev = &t;
    }
}

const QSet<QString>& stringFunctions()
{
    static const QSet<QString> f = {QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("LTRIM"),
                                    QStringLiteral("RTRIM"), QStringLiteral("SUBSTR"), QStringLiteral("LEFTSTR"),
                                    QStringLiteral("RIGHTSTR"), QStringLiteral("REPLACE"), QStringLiteral("SS_FORMAT"), QStringLiteral("SS_FORMATNET"),
                                    QStringLiteral("TRIM")};
    return f;
}

enum class TypeFamily { Integer, Bit, Real, Text, DateTime, Date, Binary, Other };

TypeFamily familyOf(const QString& up)
{
    static const QHash<QString, TypeFamily> map = {
        {QStringLiteral("INT"), TypeFamily::Integer},       {QStringLiteral("INTEGER"), TypeFamily::Integer},
        {QStringLiteral("BIGINT"), TypeFamily::Integer},    {QStringLiteral("SMALLINT"), TypeFamily::Integer},
        {QStringLiteral("TINYINT"), TypeFamily::Integer},   {QStringLiteral("BIT"), TypeFamily::Bit},
        {QStringLiteral("FLOAT"), TypeFamily::Real},        {QStringLiteral("REAL"), TypeFamily::Real},
        {QStringLiteral("MONEY"), TypeFamily::Real},        {QStringLiteral("SMALLMONEY"), TypeFamily::Real},
        {QStringLiteral("DECIMAL"), TypeFamily::Real},      {QStringLiteral("NUMERIC"), TypeFamily::Real},
        {QStringLiteral("VARCHAR"), TypeFamily::Text},      {QStringLiteral("NVARCHAR"), TypeFamily::Text},
        {QStringLiteral("CHAR"), TypeFamily::Text},         {QStringLiteral("NCHAR"), TypeFamily::Text},
        {QStringLiteral("TEXT"), TypeFamily::Text},         {QStringLiteral("NTEXT"), TypeFamily::Text},
        {QStringLiteral("SYSNAME"), TypeFamily::Text},      {QStringLiteral("UNIQUEIDENTIFIER"), TypeFamily::Text},
        {QStringLiteral("DATETIME"), TypeFamily::DateTime}, {QStringLiteral("SMALLDATETIME"), TypeFamily::DateTime},
        {QStringLiteral("DATETIME2"), TypeFamily::DateTime}, {QStringLiteral("DATE"), TypeFamily::Date},
        {QStringLiteral("BINARY"), TypeFamily::Binary},     {QStringLiteral("VARBINARY"), TypeFamily::Binary},
        {QStringLiteral("IMAGE"), TypeFamily::Binary},      {QStringLiteral("TIMESTAMP"), TypeFamily::Binary}};
    return map.value(up, TypeFamily::Other);
}

class Translator {
public:
    Translator(std::vector<Tok> toks, const SchemaInfo* schema) : in(std::move(toks)), m_schema(schema)
    {
        match.assign(in.size(), -1);
        rmatch.assign(in.size(), -1);
        dateLit.assign(in.size(), 0);
        numberWrap.assign(in.size(), -1);
        std::vector<int> stack;
        for (int k = 0; k < int(in.size()); ++k) {
            if (in[size_t(k)].t == T::LParen)
                stack.push_back(k);
            else if (in[size_t(k)].t == T::RParen && !stack.empty()) {
                match[size_t(stack.back())] = k;
                rmatch[size_t(k)] = stack.back();
                stack.pop_back();
            }
        }
        balanced = stack.empty();
    }

    bool balanced = true;
    bool unknownTable = false;
    // Literals become placeholders; false renders them in the text (schema work, diagnostics).
    bool parametrize = false;
    // The translation read a literal's value (a length, a procedure argument, a position in ORDER
    // BY): it holds only for this very text.
    mutable bool literalDependent = false;

    void batch(Translation& tr)
    {
        int start = 0;
        int depth = 0;
        for (int k = 0; k <= int(in.size()); ++k) {
            if (k < int(in.size())) {
                if (in[size_t(k)].t == T::LParen)
                    ++depth;
                else if (in[size_t(k)].t == T::RParen)
                    --depth;
                if (!(in[size_t(k)].t == T::Semi && depth == 0))
                    continue;
            }
            if (k > start)
                statement(start, k, tr);
            start = k + 1;
        }
    }

private:
    std::vector<Tok> in;
    std::vector<int> match;
    std::vector<int> rmatch;
    std::vector<char> dateLit; // the literal at this index stands where SQL Server reads a date
    // A text column that starts at this index is compared with the number at the index held: it is
    // read as a number (SS_NUMBER), as SQL Server converts it.
    std::vector<int> numberWrap;
    const SchemaInfo* m_schema;
    bool inlineStatement = false;        // this statement keeps its literals in the text
    QVector<LiteralParameter> m_params;  // the placeholders of the statement being written
    QHash<QString, QString> m_tableOf;              // alias or name (upper case) -> table
    QHash<QString, QVector<ColumnInfo>> m_columns;  // table (upper case) -> its columns

    const Tok& at(int k) const { return in[size_t(k)]; }
    int close(int k) const { return match[size_t(k)] < 0 ? int(in.size()) - 1 : match[size_t(k)]; }

    // Depth-0 items of [b, e) separated by commas.
    std::vector<std::pair<int, int>> split(int b, int e) const
    {
        std::vector<std::pair<int, int>> items;
        int s = b;
        for (int k = b; k < e; ++k) {
            if (at(k).t == T::LParen) {
                k = close(k);
                continue;
            }
            if (at(k).t == T::Comma) {
                items.emplace_back(s, k);
                s = k + 1;
            }
        }
        if (s < e || !items.empty())
            items.emplace_back(s, e);
        return items;
    }

    int findWord(int b, int e, std::initializer_list<const char*> words) const
    {
        for (int k = b; k < e; ++k) {
            if (at(k).t == T::LParen) {
                k = close(k);
                continue;
            }
            for (const char* w : words)
                if (isWord(at(k), w))
                    return k;
        }
        return e;
    }

    QByteArray text(const std::vector<Tok>& toks)
    {
        QString s;
        s.reserve(int(toks.size()) * 8);
        serialize(toks, s, parametrize && !inlineStatement ? &m_params : nullptr);
        return s.toUtf8();
    }

    // Skips "dbo." / "KPZAdmin." / "Energy." / "baan." and returns the last name of a dotted name starting at k.
    int qualifiedName(int k, int e, Tok& name) const
    {
        while (k < e && (at(k).t == T::Word || at(k).t == T::QIdent)) {
            name = at(k);
            if (k + 1 < e && at(k + 1).t == T::Dot)
                k += 2;
            else
                return k + 1;
        }
        return k;
    }

    // ---- Where a text literal is a date -------------------------------------------------------

    bool isDateType(int b, int e) const
    {
        QString type;
        int n1, n2;
        typeAt(b, e, type, n1, n2);
        const TypeFamily f = familyOf(type);
        return f == TypeFamily::DateTime || f == TypeFamily::Date;
    }

    const QVector<ColumnInfo>& columnsOf(const QString& table)
    {
        const QString key = table.toUpper();
        auto it = m_columns.find(key);
        if (it == m_columns.end()) {
            QVector<ColumnInfo> cols = m_schema ? m_schema->columns(table) : QVector<ColumnInfo>();
            if (cols.isEmpty() && m_schema)
                unknownTable = true;
            it = m_columns.insert(key, cols);
        }
        return it.value();
    }

    // The tables a statement names (FROM, JOIN, INTO, UPDATE, DELETE) with their aliases.
    void collectTables(int b, int e)
    {
        m_tableOf.clear();
        for (int k = b; k < e; ++k) {
            const Tok& w = at(k);
            const bool opener = isWord(w, "FROM") || isWord(w, "JOIN") || isWord(w, "INTO")
                || (k == b && (isWord(w, "UPDATE") || isWord(w, "DELETE") || isWord(w, "INSERT")));
            if (!opener)
                continue;
            int j = k + 1;
            for (;;) {
                if (j >= e || !isName(at(j)))
                    break;
                Tok name;
                j = qualifiedName(j, e, name);
                m_tableOf.insert(name.s.toUpper(), name.s);
                columnsOf(name.s);
                if (j < e && isWord(at(j), "AS"))
                    ++j;
                if (j < e && isName(at(j)) && !isWord(at(j), "SET") && !isWord(at(j), "VALUES")
                    && !isWord(at(j), "WHERE") && !isWord(at(j), "FROM")) {
                    m_tableOf.insert(at(j).s.toUpper(), name.s);
                    ++j;
                }
                if (j < e && at(j).t == T::Comma && (isWord(w, "FROM")))
                    ++j;
                else
                    break;
            }
        }
    }

    const ColumnInfo* columnOf(const QString& table, const QString& column)
    {
        for (const ColumnInfo& c : columnsOf(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    bool columnIsDate(const QString& table, const QString& column)
    {
        const ColumnInfo* c = columnOf(table, column);
        return c && c->isDate;
    }

    // A column reference "[q.]name" at [s, t) that names a date column of the statement's tables.
    bool isDateColumn(int s, int t)
    {
        if (t <= s || !(at(t - 1).t == T::Word || at(t - 1).t == T::QIdent))
            return false;
        const QString column = at(t - 1).s;
        if (t - s >= 3 && at(t - 2).t == T::Dot) {
            const QString table = m_tableOf.value(at(t - 3).s.toUpper());
            return !table.isEmpty() && columnIsDate(table, column);
        }
        if (t - s != 1)
            return false;
        for (const QString& table : std::as_const(m_tableOf))
            if (columnIsDate(table, column))
                return true;
        return false;
    }

    // A column reference "[q.]name" at [s, t) that names a text column: of its table when qualified,
    // else of the first of the statement's tables that has a column of that name.
    bool isTextColumn(int s, int t)
    {
        if (t <= s || !(at(t - 1).t == T::Word || at(t - 1).t == T::QIdent))
            return false;
        const QString column = at(t - 1).s;
        if (t - s >= 3 && at(t - 2).t == T::Dot) {
            const QString table = m_tableOf.value(at(t - 3).s.toUpper());
            const ColumnInfo* c = table.isEmpty() ? nullptr : columnOf(table, column);
            return c && c->isText;
        }
        if (t - s != 1)
            return false;
        for (const QString& table : std::as_const(m_tableOf))
            if (const ColumnInfo* c = columnOf(table, column))
                return c->isText;
        return false;
    }

    // [s, t) is an expression whose value is a date: a date column, a function that returns one,
    // CAST/CONVERT to a date type, MAX/MIN/ISNULL over a date, a sub-query selecting one.
    bool isDateExpr(int s, int t)
    {
        if (t <= s)
            return false;
        if (t - s == 1 && (isWord(at(s), "CURRENT_TIMESTAMP")))
            return true;
        if (at(s).t == T::LParen && close(s) == t - 1) {
            if (s + 1 < t && isWord(at(s + 1), "SELECT")) {
                int k = s + 2;
                if (k < t && (isWord(at(k), "DISTINCT") || isWord(at(k), "ALL")))
                    ++k;
                if (k < t && isWord(at(k), "TOP"))
                    k += (k + 1 < t && at(k + 1).t == T::LParen) ? (close(k + 1) - k + 1) : 2;
                const int listEnd = findWord(k, t - 1, {"FROM"});
                const auto items = split(k, listEnd);
                return items.size() == 1 && isDateExpr(items[0].first, items[0].second);
            }
            return isDateExpr(s + 1, t - 1);
        }
        if (at(s).t == T::Word && s + 1 < t && at(s + 1).t == T::LParen && close(s + 1) == t - 1) {
            const QString& u = at(s).u;
            if (u == u"GETDATE" || u == u"GETUTCDATE" || u == u"SYSDATETIME" || u == u"DATEADD")
                return true;
            const auto args = split(s + 2, t - 1);
            if (u == u"CAST") {
                const int as = findWord(s + 2, t - 1, {"AS"});
                return as < t - 1 && isDateType(as + 1, t - 1);
            }
            if (u == u"CONVERT")
                return !args.empty() && isDateType(args[0].first, args[0].second);
            if (u == u"MAX" || u == u"MIN" || u == u"ISNULL" || u == u"COALESCE")
                return !args.empty() && isDateExpr(args[0].first, args[0].second);
            return false;
        }
        return isDateColumn(s, t);
    }

    // The operand that ends right before k: a literal, a (qualified) name, a call or a parenthesis.
    std::pair<int, int> operandBefore(int k, int b) const
    {
        if (k <= b)
            return {k, k};
        const Tok& p = at(k - 1);
        if (p.t == T::RParen) {
            int o = rmatch[size_t(k - 1)];
            if (o < b)
                return {k, k};
            if (o > b && at(o - 1).t == T::Word && !isKeyword(at(o - 1)))
                --o;
            return {o, k};
        }
        if (p.t == T::String || p.t == T::Number)
            return {k - 1, k};
        if (p.t == T::Word || p.t == T::QIdent) {
            if (isKeyword(p) && !isWord(p, "NULL"))
                return {k, k};
            int s = k - 1;
            while (s - 2 >= b && at(s - 1).t == T::Dot && isName(at(s - 2)))
                s -= 2;
            return {s, k};
        }
        return {k, k};
    }

    // The operand that starts at k.
    std::pair<int, int> operandAt(int k, int e) const
    {
        if (k >= e)
            return {k, k};
        const Tok& f = at(k);
        if (f.t == T::String || f.t == T::Number)
            return {k, k + 1};
        if (f.t == T::LParen)
            return {k, std::min(close(k) + 1, e)};
        if (f.t == T::Word && k + 1 < e && at(k + 1).t == T::LParen)
            return {k, std::min(close(k + 1) + 1, e)};
        if (isWord(f, "CASE")) {
            int depth = 0;
            for (int t = k; t < e; ++t) {
                if (at(t).t == T::LParen)
                    t = close(t);
                else if (isWord(at(t), "CASE"))
                    ++depth;
                else if (isWord(at(t), "END") && --depth == 0)
                    return {k, t + 1};
            }
            return {k, k};
        }
        if (f.t == T::Word || f.t == T::QIdent) {
            int t = k + 1;
            while (t + 1 < e && at(t).t == T::Dot && isName(at(t + 1)))
                t += 2;
            return {k, t};
        }
        return {k, k};
    }

    // The value of [s, t) is read as a date: mark the literals that give that value.
    void markValue(int s, int t)
    {
        if (t <= s)
            return;
        if (t - s == 1) {
            if (at(s).t == T::String)
                dateLit[size_t(s)] = 1;
            return;
        }
        if (at(s).t == T::LParen && close(s) == t - 1) {
            markValue(s + 1, t - 1);
            return;
        }
        if (isWord(at(s), "CASE") && isWord(at(t - 1), "END")) {
            for (int k = s + 1; k < t - 1; ++k) {
                if (at(k).t == T::LParen) {
                    k = close(k);
                    continue;
                }
                if (isWord(at(k), "THEN") || isWord(at(k), "ELSE")) {
                    const int end = findWord(k + 1, t - 1, {"WHEN", "ELSE", "END"});
                    markValue(k + 1, end);
                    k = end - 1;
                }
            }
            return;
        }
        if (at(s).t == T::Word && (at(s).u == u"ISNULL" || at(s).u == u"COALESCE") && s + 1 < t
            && at(s + 1).t == T::LParen && close(s + 1) == t - 1)
            for (auto [a, z] : split(s + 2, t - 1))
                markValue(a, z);
    }

    // Values by position (INSERT's VALUES rows or SELECT list) against the target's columns.
    void markByColumns(const QVector<bool>& dateColumn, const std::vector<std::pair<int, int>>& items)
    {
        for (size_t i = 0; i < items.size() && int(i) < dateColumn.size(); ++i)
            if (dateColumn[int(i)])
                markValue(items[i].first, items[i].second);
    }

    void markInsert(int b, int e)
    {
        int k = b + 1;
        if (k < e && isWord(at(k), "INTO"))
            ++k;
        Tok name;
        k = qualifiedName(k, e, name);
        QVector<bool> dateColumn;
        if (k < e && at(k).t == T::LParen && !(k + 1 < e && isWord(at(k + 1), "SELECT"))) {
            const int m = close(k);
            for (auto [s, t] : split(k + 1, m))
                dateColumn << (t > s && columnIsDate(name.s, at(t - 1).s));
            k = m + 1;
        } else {
            for (const ColumnInfo& c : columnsOf(name.s))
                dateColumn << c.isDate;
        }
        if (k < e && isWord(at(k), "VALUES")) {
            for (int j = k + 1; j < e; ++j)
                if (at(j).t == T::LParen) {
                    markByColumns(dateColumn, split(j + 1, close(j)));
                    j = close(j);
                }
        } else if (k < e && isWord(at(k), "SELECT")) {
            int j = k + 1;
            if (j < e && (isWord(at(j), "DISTINCT") || isWord(at(j), "ALL")))
                ++j;
            if (j < e && isWord(at(j), "TOP"))
                j += (j + 1 < e && at(j + 1).t == T::LParen) ? (close(j + 1) - j + 1) : 2;
            markByColumns(dateColumn, split(j, findWord(j, e, {"FROM", "WHERE", "GROUP", "ORDER", "UNION"})));
        }
    }

    // "ORDER BY 2": a number that stands alone in an ORDER BY or GROUP BY list names a column, so it
    // cannot become a placeholder.
    void markPositions(int b, int e)
    {
        for (int k = b; k + 1 < e; ++k) {
            if (!(isWord(at(k), "BY") && k > b && (isWord(at(k - 1), "ORDER") || isWord(at(k - 1), "GROUP"))))
                continue;
            int j = k + 1;
            for (;;) {
                const int start = j;
                while (j < e && at(j).t != T::Comma && at(j).t != T::RParen && at(j).t != T::Semi
                       && !isWord(at(j), "HAVING") && !isWord(at(j), "UNION") && !isWord(at(j), "EXCEPT")
                       && !isWord(at(j), "INTERSECT") && !isWord(at(j), "LIMIT")) {
                    if (at(j).t == T::LParen)
                        j = close(j);
                    ++j;
                }
                int last = j;
                while (last > start && (isWord(at(last - 1), "ASC") || isWord(at(last - 1), "DESC")))
                    --last;
                if (last - start == 1 && at(start).t == T::Number)
                    literalDependent = true;
                if (j < e && at(j).t == T::Comma)
                    ++j;
                else
                    break;
            }
        }
    }

    void markDates(int b, int e)
    {
        collectTables(b, e);
        if (isWord(at(b), "INSERT"))
            markInsert(b, e);
        for (int k = b; k < e; ++k) {
            const Tok& w = at(k);
            if (isComparison(w)) {
                const auto l = operandBefore(k, b);
                const auto r = operandAt(k + 1, e);
                if (isDateExpr(r.first, r.second))
                    markValue(l.first, l.second);
                if (isDateExpr(l.first, l.second))
                    markValue(r.first, r.second);
            } else if (isWord(w, "BETWEEN") || isWord(w, "IN")) {
                const int before = (k - 1 >= b && isWord(at(k - 1), "NOT")) ? k - 1 : k;
                const auto l = operandBefore(before, b);
                if (!isDateExpr(l.first, l.second))
                    continue;
                if (isWord(w, "IN")) {
                    if (k + 1 < e && at(k + 1).t == T::LParen && !(k + 2 < e && isWord(at(k + 2), "SELECT")))
                        for (auto [s, t] : split(k + 2, close(k + 1)))
                            markValue(s, t);
                } else {
                    const auto lo = operandAt(k + 1, e);
                    markValue(lo.first, lo.second);
                    if (lo.second < e && isWord(at(lo.second), "AND")) {
                        const auto hi = operandAt(lo.second + 1, e);
                        markValue(hi.first, hi.second);
                    }
                }
            } else if (w.t == T::Word && k + 1 < e && at(k + 1).t == T::LParen) {
                const int m = close(k + 1);
                const auto args = split(k + 2, m);
                auto arg = [&](size_t i) {
                    if (i < args.size())
                        markValue(args[i].first, args[i].second);
                };
                const QString& u = w.u;
                if (u == u"DATEADD") {
                    arg(2);
                } else if (u == u"DATEDIFF") {
                    arg(1);
                    arg(2);
                } else if (u == u"DATEPART" || u == u"DATENAME") {
                    arg(1);
                } else if (u == u"YEAR" || u == u"MONTH" || u == u"DAY") {
                    arg(0);
                } else if ((u == u"ISNULL" || u == u"COALESCE") && !args.empty()
                           && isDateExpr(args[0].first, args[0].second)) {
                    // The replacement takes the type of the date it stands in for.
                    for (size_t i = 1; i < args.size(); ++i)
                        arg(i);
                }
                // CAST and CONVERT to a date type read their text when the statement runs (with the
                // style, when CONVERT has one), as SQL Server does.
            }
        }
    }

    // ---- A text column compared with a number ----------------------------------------------

    // The number that [s, t) is (its sign aside), or -1.
    int numberAt(std::pair<int, int> o) const
    {
        const auto [s, t] = o;
        if (t - s == 1 && at(s).t == T::Number)
            return s;
        if (t - s == 2 && (isOp(at(s), "-") || isOp(at(s), "+")) && at(s + 1).t == T::Number)
            return s + 1;
        return -1;
    }
    // The operand that starts at k, a signed number included.
    std::pair<int, int> valueAt(int k, int e) const
    {
        if (k + 1 < e && (isOp(at(k), "-") || isOp(at(k), "+")) && at(k + 1).t == T::Number)
            return {k, k + 2};
        return operandAt(k, e);
    }
    void readAsNumber(std::pair<int, int> column, int number)
    {
        if (number >= 0 && numberWrap[size_t(column.first)] < 0 && isTextColumn(column.first, column.second))
            numberWrap[size_t(column.first)] = number;
    }

    // SQL Server compares a text with a number as numbers, the text converted (its type ranks below);
    // the engine would compare them as texts ('99' > '200').
    void markTextNumbers(int b, int e)
    {
        // The "=" of an UPDATE's SET list assigns; it compares nothing.
        QSet<int> assignments;
        if (isWord(at(b), "UPDATE")) {
            const int set = findWord(b, e, {"SET"});
            if (set < e)
                for (auto [s, t] : split(set + 1, findWord(set + 1, e, {"WHERE", "FROM"})))
                    for (int j = s; j < t; ++j)
                        if (isOp(at(j), "=")) {
                            assignments.insert(j);
                            break;
                        }
        }
        for (int k = b; k < e; ++k) {
            const Tok& w = at(k);
            if (isComparison(w) && !assignments.contains(k)) {
                const auto l = operandBefore(k, b);
                const auto r = valueAt(k + 1, e);
                readAsNumber(l, numberAt(r));
                readAsNumber(r, numberAt(l));
            } else if (isWord(w, "BETWEEN") || isWord(w, "IN")) {
                const int before = (k - 1 >= b && isWord(at(k - 1), "NOT")) ? k - 1 : k;
                const auto l = operandBefore(before, b);
                if (isWord(w, "IN")) {
                    if (k + 1 < e && at(k + 1).t == T::LParen && !(k + 2 < e && isWord(at(k + 2), "SELECT")))
                        for (auto item : split(k + 2, close(k + 1)))
                            readAsNumber(l, numberAt(item));
                } else {
                    readAsNumber(l, numberAt(valueAt(k + 1, e)));
                }
            }
        }
    }

    void statement(int b, int e, Translation& tr)
    {
        TranslatedStatement st;
        const Tok& f = at(b);
        std::vector<Tok> out;
        if (!balanced) {
            QString raw;
            serialize(std::vector<Tok>(in.begin() + b, in.begin() + e), raw);
            st.sql = raw.toUtf8();
            tr.statements.push_back(std::move(st));
            literalDependent = true;
            return;
        }
        m_params.clear();
        // Definitions and pragmas take no placeholders.
        inlineStatement = isWord(f, "CREATE") || isWord(f, "ALTER") || isWord(f, "DROP") || isWord(f, "PRAGMA");
        markDates(b, e);
        markTextNumbers(b, e);
        markPositions(b, e);
        if (isWord(f, "SET")) {
            st.kind = TranslatedStatement::NoOp;
        } else if ((isWord(f, "SAVE") || isWord(f, "ROLLBACK")) && b + 2 < e
                   && (isWord(at(b + 1), "TRAN") || isWord(at(b + 1), "TRANSACTION")) && isName(at(b + 2))) {
            // A point inside a transaction (SAVE TRANSACTION / ROLLBACK TRANSACTION name).
            const QString name = QString(at(b + 2).s).replace(u'"', QLatin1String("\"\""));
            st.sql = ((isWord(f, "SAVE") ? QStringLiteral("SAVEPOINT \"") : QStringLiteral("ROLLBACK TO \""))
                      + name + u'"')
                         .toUtf8();
        } else if (isWord(f, "EXEC") || isWord(f, "EXECUTE")) {
            int k = b + 1;
            if (k + 1 < e && at(k).t == T::Var && isOp(at(k + 1), "="))
                k += 2;
            procedure(k, e, st);
        } else if (isWord(f, "CREATE") && b + 1 < e && isWord(at(b + 1), "TABLE")) {
            createTable(b, e, st);
        } else if (isWord(f, "IF") && guardedCreateTable(b, e, st)) {
        } else if (isWord(f, "CREATE") && findWord(b, std::min(e, b + 4), {"INDEX"}) < std::min(e, b + 4)) {
            createIndex(b, e, st);
        } else if (isWord(f, "ALTER") && b + 1 < e && isWord(at(b + 1), "TABLE")) {
            alterTable(b, e, tr);
            return;
        } else if (isWord(f, "INSERT")) {
            insert(b, e, out);
        } else if (isWord(f, "UPDATE")) {
            update(b, e, out);
        } else if (isWord(f, "DELETE")) {
            out.push_back(word("DELETE"));
            if (b + 1 < e && !isWord(at(b + 1), "FROM"))
                out.push_back(word("FROM"));
            expr(b + 1, e, out);
        } else if (isWord(f, "TRUNCATE") && b + 1 < e && isWord(at(b + 1), "TABLE")) {
            out.push_back(word("DELETE"));
            out.push_back(word("FROM"));
            expr(b + 2, e, out);
        } else if (f.t == T::QIdent || (f.t == T::Word && !statementWords().contains(f.u))) {
            procedure(b, e, st);
        } else {
            expr(b, e, out);
        }
        if (st.kind == TranslatedStatement::Sql && st.sql.isEmpty())
            st.sql = text(out);
        st.changesSchema = isWord(f, "CREATE") || isWord(f, "DROP");
        if (st.kind == TranslatedStatement::Procedure)
            literalDependent = true; // its arguments are values taken from the text
        st.parameters = m_params;
        m_params.clear();
        tr.statements.push_back(std::move(st));
    }

    static const QSet<QString>& statementWords()
    {
        static const QSet<QString> w = {
            QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
            QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"), QStringLiteral("WITH"),
            QStringLiteral("BEGIN"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("END"),
            QStringLiteral("PRAGMA"), QStringLiteral("VALUES"), QStringLiteral("REPLACE"), QStringLiteral("SAVEPOINT"),
            QStringLiteral("RELEASE"), QStringLiteral("VACUUM"), QStringLiteral("ANALYZE"), QStringLiteral("REINDEX"),
            QStringLiteral("EXPLAIN"), QStringLiteral("TRUNCATE"), QStringLiteral("DECLARE"), QStringLiteral("IF")};
        return w;
    }

    void procedure(int b, int e, TranslatedStatement& st)
    {
        st.kind = TranslatedStatement::Procedure;
        int k = b;
        QString name;
        while (k < e && (at(k).t == T::Word || at(k).t == T::QIdent)) {
            name += at(k).s;
            if (k + 1 < e && at(k + 1).t == T::Dot) {
                name += u'.';
                k += 2;
            } else {
                ++k;
                break;
            }
        }
        st.procedure = name;
        if (k >= e)
            return;
        for (auto [s, t] : split(k, e)) {
            ProcedureArgument a;
            if (t - s >= 2 && at(s).t == T::Var && isOp(at(s + 1), "=")) {
                a.name = at(s).s.mid(1);
                s += 2;
            }
            if (t > s && (isWord(at(t - 1), "OUTPUT") || isWord(at(t - 1), "OUT")))
                --t;
            if (t - s == 1) {
                const Tok& v = at(s);
                if (v.t == T::String)
                    a.value = v.s;
                else if (v.t == T::Number)
                    a.value = number(v.s);
                else if (isWord(v, "NULL"))
                    a.value = QVariant();
                else
                    a.value = v.s;
            } else if (t - s == 2 && at(s).t == T::Op && (at(s).s == u"-" || at(s).s == u"+") && at(s + 1).t == T::Number) {
                const QVariant v = number(at(s + 1).s);
                if (at(s).s == u"-")
                    a.value = v.typeId() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
                else
                    a.value = v;
            }
            st.arguments.push_back(a);
        }
    }

    static QVariant number(const QString& s)
    {
        bool ok = false;
        const qlonglong i = s.toLongLong(&ok);
        if (ok)
            return i;
        return s.toDouble();
    }

    void insert(int b, int e, std::vector<Tok>& out)
    {
        out.push_back(word("INSERT"));
        out.push_back(word("INTO"));
        int k = b + 1;
        if (k < e && isWord(at(k), "INTO"))
            ++k;
        Tok name;
        k = qualifiedName(k, e, name);
        out.push_back(name);
        if (k < e && at(k).t == T::LParen && !(k + 1 < e && isWord(at(k + 1), "SELECT"))) {
            const int m = close(k);
            const auto columns = split(k + 1, m);
            // One VALUES row whose items may be the keyword DEFAULT: SQLite has no such value, so the
            // column and its item are left out and the table's default applies as on SQL Server.
            std::vector<std::pair<int, int>> values;
            const int v = m + 1;
            if (v + 1 < e && isWord(at(v), "VALUES") && at(v + 1).t == T::LParen && close(v + 1) == e - 1)
                values = split(v + 2, e - 1);
            auto isDefault = [&](size_t i) {
                return values.size() == columns.size() && values[i].second == values[i].first + 1
                    && isWord(at(values[i].first), "DEFAULT");
            };
            bool anyDefault = false, allDefault = !columns.empty();
            for (size_t i = 0; i < columns.size(); ++i) {
                anyDefault = anyDefault || isDefault(i);
                allDefault = allDefault && isDefault(i);
            }
            if (anyDefault && !allDefault) {
                std::vector<Tok> kept;
                out.push_back(lp());
                for (size_t i = 0; i < columns.size(); ++i) {
                    if (isDefault(i))
                        continue;
                    if (!kept.empty())
                        out.push_back(comma());
                    out.push_back(at(columns[i].second - 1));
                    if (!kept.empty())
                        kept.push_back(comma());
                    expr(values[i].first, values[i].second, kept);
                }
                out.push_back(rp());
                out.push_back(word("VALUES"));
                out.push_back(lp());
                out.insert(out.end(), kept.begin(), kept.end());
                out.push_back(rp());
                return;
            }
            out.push_back(lp());
            bool first = true;
            for (auto [s, t] : columns) {
                if (!first)
                    out.push_back(comma());
                first = false;
                out.push_back(at(t - 1)); // the column without its table qualifier
                (void)s;
            }
            out.push_back(rp());
            k = m + 1;
        }
        expr(k, e, out);
    }

    void update(int b, int e, std::vector<Tok>& out)
    {
        const int set = findWord(b, e, {"SET"});
        expr(b, set, out);
        if (set >= e)
            return;
        out.push_back(word("SET"));
        const int end = findWord(set + 1, e, {"WHERE", "FROM"});
        bool first = true;
        for (auto [s, t] : split(set + 1, end)) {
            if (!first)
                out.push_back(comma());
            first = false;
            int eq = s;
            while (eq < t && !isOp(at(eq), "="))
                ++eq;
            if (eq > s && eq < t) {
                out.push_back(at(eq - 1));
                out.push_back(op("="));
                expr(eq + 1, t, out);
            } else {
                expr(s, t, out);
            }
        }
        expr(end, e, out);
    }

    // General translation of [b, e): names, functions, literals, sub-queries.
    void expr(int b, int e, std::vector<Tok>& out)
    {
        const size_t from = out.size();
        for (int k = b; k < e; ++k) {
            const Tok& t = at(k);
            switch (t.t) {
            case T::Word: {
                if (numberWrap[size_t(k)] >= 0 && wrapNumber(k, e, out)) {
                    k = operandAt(k, e).second - 1;
                    continue;
                }
                if (t.u == u"SELECT") {
                    select(k, e, out);
                    k = e;
                    continue;
                }
                if (isSchemaName(t) && k + 1 < e && at(k + 1).t == T::Dot) {
                    ++k;
                    continue;
                }
                if (t.u == u"WITH" && k + 1 < e && at(k + 1).t == T::LParen && k + 2 < e && at(k + 2).t == T::Word
                    && tableHints().contains(at(k + 2).u)) {
                    k = close(k + 1);
                    continue;
                }
                if (k + 1 < e && at(k + 1).t == T::LParen && (!isKeyword(t) || t.u == u"LEFT" || t.u == u"RIGHT")) {
                    k = function(k, out);
                    continue;
                }
                out.push_back(t);
                break;
            }
            case T::QIdent:
                if (numberWrap[size_t(k)] >= 0 && wrapNumber(k, e, out)) {
                    k = operandAt(k, e).second - 1;
                    continue;
                }
                if (isSchemaName(t) && k + 1 < e && at(k + 1).t == T::Dot) {
                    ++k;
                    continue;
                }
                out.push_back(t);
                break;
            case T::LParen: {
                const int m = close(k);
                out.push_back(lp());
                expr(k + 1, m, out);
                out.push_back(rp());
                k = m;
                break;
            }
            case T::Var:
                if (t.s.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
                    out.push_back(word("last_insert_rowid"));
                    out.push_back(lp());
                    out.push_back(rp());
                } else {
                    out.push_back(t);
                }
                break;
            case T::String: {
                Tok x = t;
                x.date = dateLit[size_t(k)] != 0;
                out.push_back(std::move(x));
                break;
            }
            default:
                out.push_back(t);
            }
        }
        fixConcatenation(out, from);
    }

    // The text column at k read as a number of the type of the number it is compared with.
    bool wrapNumber(int k, int e, std::vector<Tok>& out)
    {
        const int number = numberWrap[size_t(k)];
        const int end = operandAt(k, e).second;
        if (end <= k)
            return false;
        numberWrap[size_t(k)] = -1;
        out.push_back(word("SS_NUMBER"));
        out.push_back(lp());
        expr(k, end, out);
        out.push_back(comma());
        out.push_back(at(number));
        out.push_back(rp());
        numberWrap[size_t(k)] = number;
        return true;
    }

    static const QSet<QString>& tableHints()
    {
        static const QSet<QString> h = {QStringLiteral("NOLOCK"), QStringLiteral("ROWLOCK"), QStringLiteral("UPDLOCK"),
                                        QStringLiteral("HOLDLOCK"), QStringLiteral("READPAST"), QStringLiteral("TABLOCK"),
                                        QStringLiteral("TABLOCKX"), QStringLiteral("PAGLOCK"), QStringLiteral("NOWAIT"),
                                        QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
                                        QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"),
                                        QStringLiteral("XLOCK"), QStringLiteral("INDEX")};
        return h;
    }

    // SQL Server's + joins strings: within one operand chain that holds a text operand, every + at
    // that level becomes ||.
    static void fixConcatenation(std::vector<Tok>& out, size_t from)
    {
        size_t segStart = from;
        int depth = 0;
        bool stringy = false, plus = false;
        auto flush = [&](size_t end) {
            if (stringy && plus) {
                int d = 0;
                for (size_t k = segStart; k < end; ++k) {
                    if (out[k].t == T::LParen)
                        ++d;
                    else if (out[k].t == T::RParen)
                        --d;
                    else if (d == 0 && out[k].t == T::Op && out[k].s == u"+")
                        out[k].s = QStringLiteral("||");
                }
            }
            stringy = plus = false;
        };
        for (size_t k = from; k < out.size(); ++k) {
            const Tok& t = out[k];
            if (t.t == T::LParen) {
                ++depth;
                continue;
            }
            if (t.t == T::RParen) {
                --depth;
                continue;
            }
            if (depth != 0)
                continue;
            const bool delimiter = t.t == T::Comma || t.t == T::Semi || isComparison(t)
                || (t.t == T::Word && isKeyword(t) && !(k + 1 < out.size() && out[k + 1].t == T::LParen));
            if (delimiter) {
                flush(k);
                segStart = k + 1;
                continue;
            }
            if (t.t == T::String)
                stringy = true;
            else if (t.t == T::Op && t.s == u"+")
                plus = true;
            else if (t.t == T::Word && k + 1 < out.size() && out[k + 1].t == T::LParen) {
                if (stringFunctions().contains(t.u))
                    stringy = true;
                else if (t.u == u"CAST") {
                    // CAST(... AS TEXT)
                    int d = 0;
                    size_t m = k + 1;
                    for (; m < out.size(); ++m) {
                        if (out[m].t == T::LParen)
                            ++d;
                        else if (out[m].t == T::RParen && --d == 0)
                            break;
                    }
                    if (m < out.size() && m >= 2 && isWord(out[m - 1], "TEXT") && isWord(out[m - 2], "AS"))
                        stringy = true;
                }
            }
        }
        flush(out.size());
    }

    // A function call at k (name) with its argument list at k + 1; returns the index of ")".
    int function(int k, std::vector<Tok>& out)
    {
        const Tok& name = at(k);
        const int m = close(k + 1);
        const QString& u = name.u;
        auto simple = [&](const char* newName) {
            out.push_back(word(newName));
            out.push_back(lp());
            expr(k + 2, m, out);
            out.push_back(rp());
            return m;
        };
        if (u == u"ISNULL")
            return simple("IFNULL");
        if (u == u"SUBSTRING")
            return simple("substr");
        if (u == u"LEFT")
            return simple("LEFTSTR");
        if (u == u"RIGHT")
            return simple("RIGHTSTR");
        if (u == u"SCOPE_IDENTITY")
            return simple("last_insert_rowid");
        if (u == u"FORMAT")
            return simple("SS_FORMATNET");
        if (u == u"DATEADD" || u == u"DATEDIFF" || u == u"DATEPART" || u == u"DATENAME") {
            const auto args = split(k + 2, m);
            out.push_back(Tok{T::Word, u, u});
            out.push_back(lp());
            for (size_t a = 0; a < args.size(); ++a) {
                if (a > 0)
                    out.push_back(comma());
                const auto [s, t] = args[a];
                if (a == 0 && t - s == 1 && at(s).t != T::Var) {
                    if (at(s).slot >= 0)
                        literalDependent = true;
                    out.push_back(str(at(s).s.toUpper()));
                }
                else
                    expr(s, t, out);
            }
            out.push_back(rp());
            return m;
        }
        if (u == u"OBJECT_ID") {
            // OBJECT_ID(N'dbo.X'[, N'U']): the table's (or with no type, the table's or view's) entry
            // in the file's catalogue, Null when there is none.
            const auto args = split(k + 2, m);
            if (args.empty() || args[0].second - args[0].first != 1 || at(args[0].first).t != T::String)
                return simple("OBJECT_ID");
            literalDependent = true;
            const bool soTabela = args.size() > 1 && args[1].second - args[1].first == 1
                && at(args[1].first).t == T::String && at(args[1].first).s.trimmed().compare(u"U", Qt::CaseInsensitive) == 0;
            std::vector<Tok> tipos{lp(), str(QStringLiteral("table"))};
            if (!soTabela) {
                tipos.push_back(comma());
                tipos.push_back(str(QStringLiteral("view")));
            }
            tipos.push_back(rp());
            out.push_back(lp());
            for (const char* w : {"SELECT", "rowid", "FROM", "sqlite_master", "WHERE", "type", "IN"})
                out.push_back(word(w));
            out.insert(out.end(), tipos.begin(), tipos.end());
            for (const char* w : {"AND", "name"})
                out.push_back(word(w));
            out.push_back(op("="));
            out.push_back(str(objectName(at(args[0].first).s)));
            out.push_back(word("COLLATE"));
            out.push_back(word("NOCASE"));
            out.push_back(rp());
            return m;
        }
        if (u == u"CAST") {
            // CAST(expr AS type[(n[, s])])
            int as = -1;
            for (int j = k + 2; j < m; ++j) {
                if (at(j).t == T::LParen)
                    j = close(j);
                else if (isWord(at(j), "AS"))
                    as = j;
            }
            if (as < 0)
                return simple("CAST");
            std::vector<Tok> value;
            expr(k + 2, as, value);
            cast(as + 1, m, std::move(value), -1, -1, out);
            return m;
        }
        if (u == u"CONVERT") {
            const auto args = split(k + 2, m);
            if (args.size() < 2)
                return simple("CONVERT");
            std::vector<Tok> value;
            const bool styled = args.size() > 2;
            expr(args[1].first, args[1].second, value);
            cast(args[0].first, args[0].second, std::move(value), styled ? args[2].first : -1,
                 styled ? args[2].second : -1, out);
            return m;
        }
        out.push_back(name);
        return k;
    }

    // Reads a type at [b, e): name and optional (n) / (p, s) / (max).
    void typeAt(int b, int e, QString& up, int& n1, int& n2) const
    {
        up.clear();
        n1 = n2 = -1;
        if (b < e)
            up = at(b).t == T::QIdent ? at(b).s.toUpper() : at(b).u;
        if (b + 1 < e && at(b + 1).t == T::LParen) {
            const int m = close(b + 1);
            const auto args = split(b + 2, m);
            if (!args.empty() && at(args[0].first).t == T::Number) {
                n1 = at(args[0].first).s.toInt();
                literalDependent = true;
            }
            if (args.size() > 1 && at(args[1].first).t == T::Number)
                n2 = at(args[1].first).s.toInt();
        }
    }

    void cast(int tb, int te, std::vector<Tok> value, int sb, int se, std::vector<Tok>& out)
    {
        QString type;
        int n1, n2;
        typeAt(tb, te, type, n1, n2);
        auto wrapCast = [&](const char* target) {
            out.push_back(word("CAST"));
            out.push_back(lp());
            out.insert(out.end(), value.begin(), value.end());
            out.push_back(word("AS"));
            out.push_back(word(target));
            out.push_back(rp());
        };
        auto styleArg = [&]() {
            if (sb >= 0) {
                out.push_back(comma());
                expr(sb, se, out);
            }
        };
        switch (familyOf(type)) {
        case TypeFamily::Integer:
            wrapCast("INTEGER");
            break;
        case TypeFamily::Bit:
            out.push_back(lp());
            wrapCast("INTEGER");
            out.push_back(op("<>"));
            out.push_back(num(0));
            out.push_back(rp());
            break;
        case TypeFamily::Real:
            if (type == u"FLOAT" || type == u"REAL") {
                wrapCast("REAL");
            } else {
                out.push_back(word("ROUND"));
                out.push_back(lp());
                wrapCast("REAL");
                out.push_back(comma());
                out.push_back(num(type.endsWith(u"MONEY") ? 4 : (n2 >= 0 ? n2 : 0)));
                out.push_back(rp());
            }
            break;
        case TypeFamily::Text: {
            const int length = n1 > 0 ? n1 : (te - tb > 1 ? -1 : 30); // (max) has no limit
            if (length > 0) {
                out.push_back(word("substr"));
                out.push_back(lp());
            }
            if (sb >= 0) {
                out.push_back(word("SS_FORMAT"));
                out.push_back(lp());
                out.insert(out.end(), value.begin(), value.end());
                styleArg();
                out.push_back(rp());
            } else {
                wrapCast("TEXT");
            }
            if (length > 0) {
                out.push_back(comma());
                out.push_back(num(1));
                out.push_back(comma());
                out.push_back(num(length));
                out.push_back(rp());
            }
            break;
        }
        case TypeFamily::DateTime:
        case TypeFamily::Date:
            out.push_back(word(familyOf(type) == TypeFamily::Date ? "SS_DATE" : "SS_DATETIME"));
            out.push_back(lp());
            out.insert(out.end(), value.begin(), value.end());
            styleArg();
            out.push_back(rp());
            break;
        default:
            out.push_back(word("CAST"));
            out.push_back(lp());
            out.insert(out.end(), value.begin(), value.end());
            out.push_back(word("AS"));
            for (int j = tb; j < te; ++j)
                out.push_back(at(j));
            out.push_back(rp());
        }
    }

    // A SELECT at b that runs to e, possibly a compound (UNION ...).
    void select(int b, int e, std::vector<Tok>& out)
    {
        std::vector<std::pair<int, int>> members;
        std::vector<std::pair<int, int>> ops;
        int s = b;
        for (int k = b; k < e; ++k) {
            if (at(k).t == T::LParen) {
                k = close(k);
                continue;
            }
            if (isWord(at(k), "UNION") || isWord(at(k), "EXCEPT") || isWord(at(k), "INTERSECT")) {
                members.emplace_back(s, k);
                const int opEnd = (k + 1 < e && isWord(at(k + 1), "ALL")) ? k + 2 : k + 1;
                ops.emplace_back(k, opEnd);
                s = opEnd;
                k = opEnd - 1;
            }
        }
        if (members.empty()) {
            core(b, e, out);
            return;
        }
        // In a compound the trailing ORDER BY belongs to the whole; each TOP to its own member.
        const int order = findWord(s, e, {"ORDER"});
        members.emplace_back(s, order);
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                for (int k = ops[i - 1].first; k < ops[i - 1].second; ++k)
                    out.push_back(at(k));
            const auto [ms, me] = members[i];
            const bool wrap = hasTop(ms, me);
            if (wrap) {
                out.push_back(word("SELECT"));
                out.push_back(op("*"));
                out.push_back(word("FROM"));
                out.push_back(lp());
            }
            if (ms < me && isWord(at(ms), "SELECT"))
                core(ms, me, out);
            else
                expr(ms, me, out);
            if (wrap)
                out.push_back(rp());
        }
        expr(order, e, out);
    }

    bool hasTop(int b, int e) const
    {
        int k = b + 1;
        if (k < e && (isWord(at(k), "DISTINCT") || isWord(at(k), "ALL")))
            ++k;
        return b < e && isWord(at(b), "SELECT") && k < e && isWord(at(k), "TOP");
    }

    // One SELECT: TOP becomes LIMIT at its end, "alias = expression" becomes "expression AS alias".
    void core(int b, int e, std::vector<Tok>& out)
    {
        out.push_back(word("SELECT"));
        int k = b + 1;
        if (k < e && (isWord(at(k), "DISTINCT") || isWord(at(k), "ALL")))
            out.push_back(at(k++));
        std::vector<Tok> limit;
        if (k < e && isWord(at(k), "TOP")) {
            ++k;
            if (k < e && at(k).t == T::LParen) {
                const int m = close(k);
                expr(k + 1, m, limit);
                k = m + 1;
            } else if (k < e) {
                limit.push_back(at(k++));
            }
            if (k + 1 < e && isWord(at(k), "WITH") && isWord(at(k + 1), "TIES"))
                k += 2;
        }
        const int listEnd = findWord(k, e, {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "INTO"});
        bool first = true;
        for (auto [s, t] : split(k, listEnd)) {
            if (!first)
                out.push_back(comma());
            first = false;
            if (t - s >= 3 && (isName(at(s)) || at(s).t == T::String) && isOp(at(s + 1), "=")) {
                if (at(s).t == T::String)
                    literalDependent = true; // the text is the column's name
                expr(s + 2, t, out);
                out.push_back(word("AS"));
                out.push_back(Tok{T::QIdent, at(s).s, QString()});
            } else {
                expr(s, t, out);
            }
        }
        expr(listEnd, e, out);
        if (!limit.empty()) {
            out.push_back(word("LIMIT"));
            out.insert(out.end(), limit.begin(), limit.end());
        }
    }

    // One column definition of CREATE TABLE / ALTER TABLE ADD. forAdd: the form SQLite accepts in
    // ALTER TABLE ADD COLUMN (no key, constant default, NOT NULL only with a default).
    QString column(int s, int t, bool forAdd, bool& identity, Tok& nameOut)
    {
        std::vector<Tok> out;
        nameOut = at(s);
        out.push_back(at(s).t == T::Word ? Tok{T::QIdent, at(s).s, QString()} : at(s));
        int k = s + 1;
        QString type;
        int n1, n2;
        int typeEnd = k;
        if (k < t && (at(k).t == T::Word || at(k).t == T::QIdent) && !isWord(at(k), "IDENTITY")) {
            typeEnd = k + 1;
            if (typeEnd < t && at(typeEnd).t == T::LParen)
                typeEnd = close(typeEnd) + 1;
            typeAt(k, typeEnd, type, n1, n2);
        }
        identity = false;
        for (int j = typeEnd; j < t; ++j)
            if (isWord(at(j), "IDENTITY"))
                identity = true;
        if (identity && !forAdd) {
            out.push_back(word("INTEGER"));
            out.push_back(word("PRIMARY"));
            out.push_back(word("KEY"));
            out.push_back(word("AUTOINCREMENT"));
        } else {
            switch (familyOf(type)) {
            case TypeFamily::Integer:
            case TypeFamily::Bit: out.push_back(word("INTEGER")); break;
            case TypeFamily::Real: out.push_back(word("REAL")); break;
            case TypeFamily::Text:
                out.push_back(word("TEXT"));
                out.push_back(word("COLLATE"));
                out.push_back(word("CI"));
                break;
            case TypeFamily::DateTime:
            case TypeFamily::Date: out.push_back(word("DATETIME")); break;
            case TypeFamily::Binary: out.push_back(word("BLOB")); break;
            default:
                for (int j = k; j < typeEnd; ++j)
                    out.push_back(at(j));
            }
        }
        bool notNull = false, hasDefault = false;
        std::vector<Tok> rest;
        for (int j = typeEnd; j < t; ++j) {
            const Tok& w = at(j);
            if (isWord(w, "IDENTITY")) {
                if (j + 1 < t && at(j + 1).t == T::LParen)
                    j = close(j + 1);
            } else if (isWord(w, "NOT") && j + 2 < t && isWord(at(j + 1), "FOR") && isWord(at(j + 2), "REPLICATION")) {
                j += 2;
            } else if (isWord(w, "ROWGUIDCOL") || isWord(w, "CLUSTERED") || isWord(w, "NONCLUSTERED")) {
            } else if (isWord(w, "COLLATE")) {
                ++j;
            } else if (isWord(w, "CONSTRAINT")) {
                ++j; // the constraint's name; what follows is kept
            } else if (isWord(w, "PRIMARY") && j + 1 < t && isWord(at(j + 1), "KEY")) {
                ++j;
                if (!identity && !forAdd) {
                    rest.push_back(word("PRIMARY"));
                    rest.push_back(word("KEY"));
                }
            } else if (isWord(w, "UNIQUE")) {
                if (!forAdd)
                    rest.push_back(w);
            } else if (isWord(w, "NOT") && j + 1 < t && isWord(at(j + 1), "NULL")) {
                ++j;
                notNull = true;
            } else if (isWord(w, "DEFAULT")) {
                int d = j + 1;
                int dEnd = d + 1;
                if (d < t && at(d).t == T::LParen)
                    dEnd = close(d) + 1;
                else if (d + 1 < t && at(d).t == T::Word && at(d + 1).t == T::LParen)
                    dEnd = close(d + 1) + 1;
                else if (d + 1 < t && at(d).t == T::Op)
                    dEnd = d + 2;
                bool constant = true;
                for (int x = d; x < dEnd && x < t; ++x)
                    if (at(x).t == T::Word && x + 1 < t && at(x + 1).t == T::LParen)
                        constant = false;
                if (!forAdd || constant) {
                    rest.push_back(w);
                    expr(d, std::min(dEnd, t), rest);
                    hasDefault = true;
                }
                j = dEnd - 1;
            } else {
                rest.push_back(w);
            }
        }
        if (notNull && (!forAdd || hasDefault)) {
            out.push_back(word("NOT"));
            out.push_back(word("NULL"));
        }
        out.insert(out.end(), rest.begin(), rest.end());
        QString sql;
        serialize(out, sql);
        return sql;
    }

    void createTable(int b, int e, TranslatedStatement& st)
    {
        Tok name;
        int k = qualifiedName(b + 2, e, name);
        st.createsTable = true;
        st.table.name = name.s;
        if (k >= e || at(k).t != T::LParen) {
            st.sql = "CREATE TABLE";
            return;
        }
        const int m = close(k);
        QStringList defs;
        QString identityColumn;
        std::vector<std::pair<int, int>> constraints;
        for (auto [s, t] : split(k + 1, m)) {
            if (s >= t)
                continue;
            const Tok& f = at(s);
            if (isWord(f, "CONSTRAINT") || isWord(f, "PRIMARY") || isWord(f, "UNIQUE") || isWord(f, "FOREIGN")
                || isWord(f, "CHECK") || isWord(f, "INDEX")) {
                constraints.emplace_back(s, t);
                continue;
            }
            bool identity = false;
            Tok colName;
            defs << column(s, t, false, identity, colName);
            bool dummy;
            Tok n2;
            st.table.columnNames << colName.s;
            st.table.columnDefinitions << column(s, t, true, dummy, n2);
            if (identity)
                identityColumn = colName.s;
        }
        for (auto [s, t] : constraints) {
            std::vector<Tok> out;
            int j = s;
            if (isWord(at(j), "CONSTRAINT"))
                j += 2;
            const bool primary = j + 1 < t && isWord(at(j), "PRIMARY");
            for (; j < t; ++j) {
                const Tok& w = at(j);
                if (isWord(w, "CLUSTERED") || isWord(w, "NONCLUSTERED"))
                    continue;
                if ((isWord(w, "WITH") || isWord(w, "ON")) && j + 1 < t) {
                    break; // storage options
                }
                if (w.t == T::LParen) {
                    const int c = close(j);
                    out.push_back(lp());
                    expr(j + 1, c, out);
                    out.push_back(rp());
                    j = c;
                    continue;
                }
                out.push_back(w);
            }
            if (primary && !identityColumn.isEmpty()) {
                // The identity column already is the key; any other key stays unique.
                const auto cols = split(s, t);
                bool onlyIdentity = false;
                for (const Tok& x : out)
                    if ((x.t == T::QIdent || x.t == T::Word) && x.s.compare(identityColumn, Qt::CaseInsensitive) == 0)
                        onlyIdentity = true;
                if (onlyIdentity)
                    continue;
                out.erase(out.begin(), out.begin() + 2);
                out.insert(out.begin(), word("UNIQUE"));
                (void)cols;
            }
            QString c;
            serialize(out, c);
            defs << c;
        }
        QString sql = QStringLiteral("CREATE TABLE \"") + QString(name.s).replace(u'"', QLatin1String("\"\"")) + QStringLiteral("\" (")
            + defs.join(QStringLiteral(", ")) + u')';
        st.sql = sql.toUtf8();
    }

    // The last part of an object's name as OBJECT_ID takes it ("dbo.X", "[dbo].[X]", "X").
    static QString objectName(const QString& text)
    {
        QString nome = text.trimmed().section(u'.', -1).trimmed();
        if (nome.startsWith(u'[') && nome.endsWith(u']'))
            nome = nome.mid(1, nome.size() - 2);
        return nome;
    }

    // IF OBJECT_ID(N'dbo.X', N'U') IS NULL CREATE TABLE dbo.X (...): the table is created only when
    // it is missing, which SQLite writes CREATE TABLE IF NOT EXISTS. False (nothing written) for
    // any other IF.
    bool guardedCreateTable(int b, int e, TranslatedStatement& st)
    {
        int k = b + 1;
        if (!(k + 1 < e && isWord(at(k), "OBJECT_ID") && at(k + 1).t == T::LParen))
            return false;
        const int m = close(k + 1);
        const auto args = split(k + 2, m);
        if (args.empty() || args[0].second - args[0].first != 1 || at(args[0].first).t != T::String)
            return false;
        k = m + 1;
        if (!(k + 3 < e && isWord(at(k), "IS") && isWord(at(k + 1), "NULL") && isWord(at(k + 2), "CREATE")
              && isWord(at(k + 3), "TABLE")))
            return false;
        Tok tabela;
        qualifiedName(k + 4, e, tabela);
        if (tabela.s.compare(objectName(at(args[0].first).s), Qt::CaseInsensitive) != 0)
            return false;
        literalDependent = true;
        inlineStatement = true;
        createTable(k + 2, e, st);
        st.sql.replace("CREATE TABLE ", "CREATE TABLE IF NOT EXISTS ");
        return true;
    }

    void createIndex(int b, int e, TranslatedStatement& st)
    {
        std::vector<Tok> out;
        out.push_back(word("CREATE"));
        int k = b + 1;
        if (isWord(at(k), "UNIQUE"))
            out.push_back(at(k++));
        while (k < e && (isWord(at(k), "CLUSTERED") || isWord(at(k), "NONCLUSTERED")))
            ++k;
        out.push_back(word("INDEX"));
        out.push_back(word("IF"));
        out.push_back(word("NOT"));
        out.push_back(word("EXISTS"));
        ++k; // INDEX
        const int onPos = findWord(k, e, {"ON"});
        expr(k, onPos, out);
        if (onPos < e) {
            out.push_back(word("ON"));
            Tok table;
            int j = qualifiedName(onPos + 1, e, table);
            out.push_back(table);
            if (j < e && at(j).t == T::LParen) {
                const int m = close(j);
                out.push_back(lp());
                expr(j + 1, m, out);
                out.push_back(rp());
            }
        }
        st.createsIndex = true;
        st.sql = text(out);
    }

    void alterTable(int b, int e, Translation& tr)
    {
        Tok name;
        int k = qualifiedName(b + 2, e, name);
        if (k + 1 < e && isWord(at(k), "WITH") && (isWord(at(k + 1), "NOCHECK") || isWord(at(k + 1), "CHECK")))
            k += 2;
        if (k < e && isWord(at(k), "ADD")) {
            ++k;
            if (k < e && isWord(at(k), "COLUMN"))
                ++k;
            const QString prefix = QStringLiteral("ALTER TABLE \"") + name.s + QStringLiteral("\" ADD COLUMN ");
            for (auto [s, t] : split(k, e)) {
                TranslatedStatement st;
                st.changesSchema = true;
                if (s < t && (isWord(at(s), "CONSTRAINT") || isWord(at(s), "PRIMARY") || isWord(at(s), "UNIQUE")
                              || isWord(at(s), "FOREIGN") || isWord(at(s), "CHECK"))) {
                    st.kind = TranslatedStatement::NoOp; // constraints added later are not enforced here
                } else {
                    bool identity;
                    Tok col;
                    st.sql = (prefix + column(s, t, true, identity, col)).toUtf8();
                }
                tr.statements.push_back(std::move(st));
            }
            return;
        }
        TranslatedStatement st;
        st.changesSchema = true;
        std::vector<Tok> out;
        out.push_back(word("ALTER"));
        out.push_back(word("TABLE"));
        out.push_back(name);
        expr(k, e, out);
        st.sql = text(out);
        tr.statements.push_back(std::move(st));
    }
};

} // namespace

Translation SqlTranslator::translateBatch(const QString& sql, const SchemaInfo* schema)
{
    bool dependent = false;
    return translateWith(sql, schema, -1, dependent);
}

// literals < 0: the literals stay in the text. Otherwise the caller's literals become placeholders,
// provided the tokenizer finds exactly that many; dependent tells when the result holds only for
// this very text.
Translation SqlTranslator::translateWith(const QString& sql, const SchemaInfo* schema, int literals, bool& dependent)
{
    Translation tr;
    std::vector<Tok> toks;
    int found = 0;
    if (!tokenize(sql, toks, &found)) {
        TranslatedStatement st;
        st.sql = sql.toUtf8();
        tr.statements.push_back(std::move(st));
        dependent = true;
        return tr;
    }
    Translator t(std::move(toks), schema);
    t.parametrize = literals >= 0 && found == literals;
    t.batch(tr);
    dependent = t.literalDependent || !t.parametrize;
    tr.cacheable = !t.unknownTable;
    for (const TranslatedStatement& st : tr.statements)
        if (st.createsTable || st.changesSchema)
            tr.cacheable = false;
    return tr;
}

// The text with every literal replaced by a mark ("\x01" text, "\x02" number), after a leading
// "S", and the literals in order. Reads literals exactly as the tokenizer does. False on an
// unterminated literal.
bool SqlTranslator::shapeOf(const QString& sql, QString& key, QVector<Literal>& literals)
{
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    key.clear();
    key.reserve(n + 1);
    key += u'S';
    literals.clear();
    qsizetype i = 0;
    qsizetype copied = 0; // text before i not yet in the key
    auto flush = [&](qsizetype upTo) {
        key.append(p + copied, upTo - copied);
        copied = upTo;
    };
    auto skipQuoted = [&](QChar close) {
        ++i;
        while (i < n) {
            if (p[i] == close) {
                if (i + 1 < n && p[i + 1] == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return true;
            }
            ++i;
        }
        return false;
    };
    while (i < n) {
        const QChar c = p[i];
        if (c == u'-' && i + 1 < n && p[i + 1] == u'-') {
            while (i < n && p[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && p[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(p[i] == u'*' && p[i + 1] == u'/'))
                ++i;
            i += 2;
            continue;
        }
        if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && p[i + 1] == u'\'')) {
            flush(i);
            if (c != u'\'')
                ++i;
            const qsizetype open = i;
            if (!skipQuoted(u'\''))
                return false;
            QString text(p + open + 1, i - open - 2);
            if (text.contains(u'\''))
                text.replace(QLatin1String("''"), QLatin1String("'"));
            literals.push_back({std::move(text), false});
            key += QChar(1);
            copied = i;
            continue;
        }
        if (c == u'[' || c == u'"') {
            if (!skipQuoted(c == u'[' ? u']' : u'"'))
                return false;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && p[i + 1].isDigit())) {
            const qsizetype start = i;
            if (c == u'0' && i + 1 < n && (p[i + 1] == u'x' || p[i + 1] == u'X')) {
                i += 2;
                while (i < n && isWordChar(p[i]))
                    ++i;
                continue;
            }
            i = numberEnd(p, i, n);
            flush(start);
            literals.push_back({QString(p + start, i - start), true});
            key += QChar(2);
            copied = i;
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordChar(p[i]))
                ++i;
            continue;
        }
        if (c == u'@') {
            ++i;
            if (i < n && p[i] == u'@')
                ++i;
            while (i < n && isWordChar(p[i]))
                ++i;
            continue;
        }
        ++i;
    }
    flush(n);
    return true;
}

void SqlTranslator::clear()
{
    m_lru.clear();
    m_index.clear();
}

SqlTranslator::Prepared SqlTranslator::translate(const QString& sql)
{
    Prepared r;
    QString key;
    const bool shaped = shapeOf(sql, key, r.literals);
    auto find = [&](const QString& k) {
        auto it = m_index.find(k);
        if (it == m_index.end())
            return false;
        m_lru.splice(m_lru.begin(), m_lru, it.value());
        r.translation = it.value()->second;
        return true;
    };
    if (shaped && find(key))
        return r;
    const QString whole = u'T' + sql;
    if (find(whole)) {
        r.literals.clear();
        return r;
    }
    bool dependent = false;
    Translation tr = translateWith(sql, m_schema, shaped ? int(r.literals.size()) : -1, dependent);
    if (dependent) {
        // Literal by literal: the text is its own key and keeps its literals.
        if (shaped)
            tr = translateWith(sql, m_schema, -1, dependent);
        key = whole;
        r.literals.clear();
    }
    r.translation = std::make_shared<const Translation>(std::move(tr));
    if (!r.translation->cacheable)
        return r;
    m_lru.emplace_front(key, r.translation);
    m_index.insert(key, m_lru.begin());
    if (int(m_lru.size()) > m_capacity) {
        m_index.remove(m_lru.back().first);
        m_lru.pop_back();
    }
    return r;
}

QString SqlTranslator::toSqlite(const QString& sql, const SchemaInfo* schema)
{
    QStringList parts;
    for (const TranslatedStatement& st : translateBatch(sql, schema).statements) {
        if (st.kind == TranslatedStatement::Sql)
            parts << QString::fromUtf8(st.sql);
        else if (st.kind == TranslatedStatement::Procedure)
            parts << QStringLiteral("EXEC ") + procedureKey(st.procedure);
    }
    return parts.join(QStringLiteral("; "));
}

QString SqlTranslator::procedureKey(const QString& name)
{
    QString n = name;
    n.remove(u'[').remove(u']');
    for (const QLatin1String prefix : {QLatin1String("dbo."), QLatin1String("KPZAdmin.")})
        if (n.startsWith(prefix, Qt::CaseInsensitive))
            n = n.mid(prefix.size());
    return n.trimmed().toUpper();
}

} // namespace db
