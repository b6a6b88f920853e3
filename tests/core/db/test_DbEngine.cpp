// The embedded engine driven through db::Connection with the SQL Server dialect.
#include "core/db/Connection.h"
#include "core/db/ConnectionString.h"
#include "core/db/HeldRead.h"
#include "core/db/PreparedStatement.h"

#include "BancoDeTeste.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using db::Connection;
using db::DbError;

namespace {

class DbEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AbreBancoDeTeste(cn, QStringLiteral(":memory:"))) << cn.errors().join(u' ').toStdString();
    }

    bool run(const QString& sql)
    {
        const bool ok = cn.execute(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << " -> " << cn.errors().join(u' ').toStdString();
        return ok;
    }
    QVariant scalar(const QString& sql)
    {
        auto rs = cn.openRecordset(sql);
        return rs->eof() ? QVariant() : rs->field(0).value();
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        for (auto rs = cn.openRecordset(sql); !rs->eof(); rs->moveNext())
            out << rs->field(0).toString();
        return out;
    }

    Connection cn;
};

QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return rt::DataHora(QDate(y, mo, d), QTime(h, mi, s)); }

} // namespace

TEST_F(DbEngine, ValuesRoundTripWithTheirTypes)
{
    run("CREATE TABLE [dbo].[T] ([ID] [int] IDENTITY(1,1) NOT NULL, [I] [int] NULL, [G] [bigint] NULL, [F] [float] NULL, "
        "[M] [money] NULL, [S] [varchar](50) NULL, [D] [datetime] NULL, [B] [bit] NULL)");
    run("INSERT INTO T (I, G, F, M, S, D, B) VALUES (42, 9000000000, 1.5, 10.25, N'ação ''x''', '06/15/2026 13:45:07', 1)");
    run("INSERT INTO T (I, G, F, M, S, D, B) VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    auto rs = cn.openRecordset("SELECT I, G, F, M, S, D, B, GETDATE() AS Agora, 'texto' AS Lit FROM T ORDER BY ID");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->fieldCount(), 9);
    EXPECT_EQ(rs->value("i"), QVariant(qlonglong(42)));
    EXPECT_EQ(rs->value("G"), QVariant(qlonglong(9000000000LL)));
    EXPECT_EQ(rs->value("F"), QVariant(1.5));
    EXPECT_EQ(rs->value("m"), QVariant(10.25));
    EXPECT_EQ(rs->value("S"), QVariant(QStringLiteral("ação 'x'")));
    EXPECT_EQ(rs->value("D"), QVariant(dt(2026, 6, 15, 13, 45, 7)));
    // The stored day and time as written, with no time zone (the run time's date value, held in UTC).
    EXPECT_EQ(rs->value("D").toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(rs->value("B"), QVariant(qlonglong(1)));
    EXPECT_EQ(rs->value("Agora").typeId(), QMetaType::QDateTime);
    EXPECT_LE(qAbs(rs->value("Agora").toDateTime().secsTo(rt::Now())), 2);
    EXPECT_EQ(rs->value("Lit"), QVariant(QStringLiteral("texto")));
    EXPECT_EQ((*rs)[4].toString(), QStringLiteral("ação 'x'"));
    EXPECT_EQ(rs->field("F").toString(), QStringLiteral("1,5"));
    EXPECT_EQ(rs->field("D").toString(), QStringLiteral("15/06/2026 13:45:07"));
    EXPECT_EQ(rs->field("M").toLong(), 10);
    EXPECT_TRUE(rs->field("B").toBool());
    rs->moveNext();
    ASSERT_FALSE(rs->eof());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(rs->field(i).isNull()) << i;
    EXPECT_EQ(rs->field("S").toString(), QString());
    EXPECT_EQ(rs->field("I").toLong(), 0);
    EXPECT_EQ(rs->field("F").toDouble(), 0.0);
    EXPECT_FALSE(rs->field("D").toDateTime().isValid());
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_THROW(rs->field("nada"), DbError);
    EXPECT_THROW(rs->field(0), DbError); // no current row
}

TEST_F(DbEngine, DatesStoreSortAndCompareAsDates)
{
    run("CREATE TABLE T (N int, D datetime)");
    run("INSERT INTO T VALUES (1, '01/02/2026'); INSERT INTO T VALUES (2, '12/01/2025 08:00');"
        "INSERT INTO T VALUES (3, CAST('20260110' AS datetime)); INSERT INTO T VALUES (4, '2026-01-01 23:59:59')");
    EXPECT_EQ(column("SELECT N FROM T ORDER BY D"), QStringList({"2", "4", "1", "3"}));
    EXPECT_EQ(column("SELECT N FROM T WHERE D >= '01/01/2026' AND D < '01/03/2026' ORDER BY N"), QStringList({"1", "4"}));
    EXPECT_EQ(scalar("SELECT MAX(D) FROM T"), QVariant(dt(2026, 1, 10)));
    EXPECT_EQ(scalar("SELECT D FROM T WHERE N = 3"), QVariant(dt(2026, 1, 10)));
}

// The days Brazil's clocks went forward at midnight (the zone the tests run in has no 00:00 to 00:59
// then): stored, bound, read, sorted, compared, converted and added to as the day and time written.
TEST_F(DbEngine, DatesOnTheDaysTheClocksWentForwardAreTheDayAndTimeStored)
{
    run("CREATE TABLE T (N int, D datetime)");
    run("INSERT INTO T VALUES (1, '11/04/2018'); INSERT INTO T VALUES (2, '10/15/2017 13:30');"
        "INSERT INTO T VALUES (3, '11/03/2018 23:59:59'); INSERT INTO T VALUES (4, '11/04/2018 00:30')");
    {
        auto insere = db::prepare(cn, "INSERT INTO T (N, D) VALUES (?, ?)");
        ASSERT_TRUE(insere) << cn.errors().join(u' ').toStdString();
        EXPECT_TRUE(insere->run({5, dt(2017, 10, 15)}));
    }
    const struct {
        int n;
        QDateTime d;
        const char* texto;
    } linhas[] = {{1, dt(2018, 11, 4), "04/11/2018"},
                  {2, dt(2017, 10, 15, 13, 30), "15/10/2017 13:30:00"},
                  {3, dt(2018, 11, 3, 23, 59, 59), "03/11/2018 23:59:59"},
                  {4, dt(2018, 11, 4, 0, 30), "04/11/2018 00:30:00"},
                  {5, dt(2017, 10, 15), "15/10/2017"}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.n);
        auto rs = cn.openRecordset(QStringLiteral("SELECT D FROM T WHERE N = %1").arg(l.n));
        ASSERT_FALSE(rs->eof());
        const QDateTime d = rs->field(0).toDateTime();
        ASSERT_TRUE(d.isValid());
        EXPECT_EQ(d.date(), l.d.date());
        EXPECT_EQ(d.time(), l.d.time());
        EXPECT_EQ(d, l.d);
        EXPECT_EQ(rs->field(0).toString(), QString::fromLatin1(l.texto));
    }
    EXPECT_EQ(column("SELECT N FROM T ORDER BY D"), QStringList({"5", "2", "3", "1", "4"}));
    EXPECT_EQ(column("SELECT N FROM T WHERE D >= '11/04/2018' AND D < '11/05/2018' ORDER BY N"), QStringList({"1", "4"}));
    EXPECT_EQ(scalar("SELECT CONVERT(varchar(10), D, 103) FROM T WHERE N = 1"), QVariant(QStringLiteral("04/11/2018")));
    EXPECT_EQ(scalar("SELECT FORMAT(D, 'dd/MM/yyyy HH:mm') FROM T WHERE N = 4"), QVariant(QStringLiteral("04/11/2018 00:30")));
    EXPECT_EQ(scalar("SELECT DATEADD(hh, 1, D) FROM T WHERE N = 3"), QVariant(dt(2018, 11, 4, 0, 59, 59)));
    EXPECT_EQ(scalar("SELECT DATEADD(d, 1, '10/14/2017')"), QVariant(dt(2017, 10, 15)));
    EXPECT_EQ(scalar("SELECT DATEADD(DAY, 0, DATEDIFF(DAY, 0, D)) FROM T WHERE N = 4"), QVariant(dt(2018, 11, 4)));
    EXPECT_EQ(scalar("SELECT DATEDIFF(mi, '11/03/2018 23:30', D) FROM T WHERE N = 4").toLongLong(), 60);
}

// A date kept as text (a varchar column) reads as the day and time it names: the server's forms, and
// the Brazilian day first where the server's month-first form cannot read it.
TEST_F(DbEngine, DatesKeptAsTextReadAsTheDayAndTimeWritten)
{
    run("CREATE TABLE T (N int, S varchar(30))");
    const struct {
        int n;
        const char* texto;
        QDateTime d;
    } linhas[] = {{1, "2018-11-04 00:30:00", dt(2018, 11, 4, 0, 30)},
                  {2, "11/04/2018", dt(2018, 11, 4)},
                  {3, "15/10/2017 13:30:00", dt(2017, 10, 15, 13, 30)},
                  {4, "21/10/1990", dt(1990, 10, 21)},
                  {5, "17/10/2010 00:00", dt(2010, 10, 17)},
                  {6, "31/02/2018", QDateTime()},
                  {7, "texto", QDateTime()}};
    for (const auto& l : linhas)
        run(QStringLiteral("INSERT INTO T VALUES (%1, '%2')").arg(l.n).arg(QString::fromLatin1(l.texto)));
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.texto);
        auto rs = cn.openRecordset(QStringLiteral("SELECT S FROM T WHERE N = %1").arg(l.n));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).toDateTime(), l.d);
        EXPECT_EQ(rs->field(0).toDateTime().isValid(), l.d.isValid());
    }
}

TEST_F(DbEngine, TextComparesWithoutCaseButWithAccents)
{
    run("CREATE TABLE E (Nome varchar(50))");
    for (const char* n : {"ação", "AÇÃO", "acao", "Bravo", "alfa", "Ártico", "zebra", "Ação  "})
        run(QStringLiteral("INSERT INTO E VALUES ('%1')").arg(QString::fromUtf8(n)));
    struct {
        const char* where;
        int count;
    } cases[] = {
        {"Nome = 'AÇÃO'", 3},          // trailing blanks do not count
        {"Nome = 'acao'", 1},          // accents do
        {"Nome LIKE 'aç%'", 3},
        {"Nome LIKE '_Ç_O%'", 3},
        {"Nome LIKE '[ab]%'", 6},
        {"Nome LIKE '[^ab]%'", 2},
        {"Nome LIKE '%RAV%'", 1},
        {"Nome LIKE 'A[L]FA'", 1},
        {"'BRAVO' LIKE Nome", 1},      // the pattern changes from row to row
        {"Nome LIKE '%o' ESCAPE '!'", 5},
        {"'A_B' LIKE 'a!_b' ESCAPE '!' AND 'AXB' NOT LIKE 'a!_b' ESCAPE '!'", 8},
        {"UPPER(Nome) = 'ÁRTICO'", 1},
        {"LOWER(Nome) = 'bravo'", 1},
        {"Nome IN ('ZEBRA', 'ALFA')", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM E WHERE ") + QString::fromUtf8(c.where)).toInt(), c.count)
            << c.where;
    EXPECT_EQ(column("SELECT DISTINCT Nome FROM E WHERE Nome LIKE 'a%' ORDER BY Nome").size(), 3);
    EXPECT_EQ(column("SELECT Nome FROM E ORDER BY Nome"),
              QStringList({"acao", "ação", "AÇÃO", "Ação  ", "alfa", "Ártico", "Bravo", "zebra"}));
}

TEST_F(DbEngine, TopLimitsTheSelectWhereItStands)
{
    run("CREATE TABLE N (V int)");
    for (int i = 1; i <= 10; ++i)
        run(QStringLiteral("INSERT INTO N VALUES (%1)").arg(i));
    EXPECT_EQ(column("SELECT TOP 3 V FROM N ORDER BY V DESC"), QStringList({"10", "9", "8"}));
    EXPECT_EQ(column("SELECT V FROM N WHERE V IN (SELECT TOP 2 V FROM N ORDER BY V) ORDER BY V"), QStringList({"1", "2"}));
    EXPECT_EQ(column("SELECT TOP 1 V FROM N WHERE V > 5 UNION SELECT TOP (2) V FROM N WHERE V < 3 ORDER BY 1"),
              QStringList({"1", "2", "6"}));
}

TEST_F(DbEngine, DateFunctionsFollowSqlServer)
{
    struct {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"DATEDIFF(day, '12/31/2025 23:59', '01/01/2026 00:01')", 1},
        {"DATEDIFF(yy, '12/31/2025', '01/01/2026')", 1},
        {"DATEDIFF(month, '01/31/2026', '02/01/2026')", 1},
        {"DATEDIFF(mm, '02/01/2026', '01/31/2026')", -1},
        {"DATEDIFF(quarter, '03/31/2026', '04/01/2026')", 1},
        {"DATEDIFF(hh, '06/15/2026 13:59', '06/15/2026 14:00')", 1},
        {"DATEDIFF(mi, '06/15/2026 13:59:59', '06/15/2026 14:00:00')", 1},
        {"DATEDIFF(ss, '06/15/2026 13:59:59', '06/15/2026 14:00:01')", 2},
        {"DATEDIFF(wk, '06/13/2026', '06/14/2026')", 1}, // Saturday to Sunday
        {"DATEDIFF(week, '06/14/2026', '06/20/2026')", 0}, // Sunday to Saturday
        {"DATEADD(month, 1, '01/31/2026')", dt(2026, 2, 28)},
        {"DATEADD(m, 1, '01/31/2024')", dt(2024, 2, 29)},
        {"DATEADD(yyyy, 1, '02/29/2024')", dt(2025, 2, 28)},
        {"DATEADD(d, -1, '03/01/2026')", dt(2026, 2, 28)},
        {"DATEADD(wk, 2, '06/15/2026')", dt(2026, 6, 29)},
        {"DATEADD(hour, 25, '06/15/2026 13:45:07')", dt(2026, 6, 16, 14, 45, 7)},
        {"DATEADD(n, -46, '06/15/2026 00:45')", dt(2026, 6, 14, 23, 59)},
        {"DATEADD(s, 60, '06/15/2026 13:45:07')", dt(2026, 6, 15, 13, 46, 7)},
        {"DATEADD(qq, 1, '11/30/2026')", dt(2027, 2, 28)},
        {"DATEPART(dw, '06/14/2026')", 1}, // Sunday
        {"DATEPART(weekday, '06/20/2026')", 7},
        {"DATEPART(wk, '01/01/2026')", 1},
        {"DATEPART(wk, '01/04/2026')", 2}, // 2026-01-01 is a Thursday; the first Sunday starts week 2
        {"DATEPART(dy, '02/01/2026')", 32},
        {"DATEPART(q, '08/01/2026')", 3},
        {"DATEPART(hh, '06/15/2026 13:45:07')", 13},
        {"DATEPART(mi, '06/15/2026 13:45:07')", 45},
        {"DATEPART(ss, '06/15/2026 13:45:07')", 7},
        {"YEAR('06/15/2026')", 2026},
        {"MONTH('20260615')", 6},
        {"DAY('2026-06-15 10:00:00')", 15},
        {"CONVERT(varchar(10), CONVERT(datetime, '15/06/2026', 103), 103)", QStringLiteral("15/06/2026")},
        {"CONVERT(varchar, '06/15/2026 13:45:07', 108)", QStringLiteral("13:45:07")},
        {"FORMAT(CONVERT(datetime, '06/05/2026 09:45:07'), 'dd/MM/yyyy HH:mm')", QStringLiteral("05/06/2026 09:45")},
        {"FORMAT(NULL, 'dd/MM/yyyy')", QVariant()},
        {"CAST('20260615' AS datetime)", dt(2026, 6, 15)},
        {"CONVERT(date, '06/15/2026 13:45:07')", dt(2026, 6, 15)},
        {"DATEADD(d, 1, NULL)", QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant v = scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr));
        if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toLongLong(), c.expected.toLongLong()) << c.expr;
        else
            EXPECT_EQ(v, c.expected) << c.expr;
    }
    cn.clearErrors();
    EXPECT_THROW(cn.openRecordset("SELECT DATEADD(d, 1, 'amanhã')"), DbError);
}

TEST_F(DbEngine, TextFunctionsFollowSqlServer)
{
    struct {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"LEN('abc   ')", 3},
        {"LEN(N'ação')", 4},
        {"LEFT('ação', 2)", QStringLiteral("aç")},
        {"RIGHT('ação', 2)", QStringLiteral("ão")},
        {"SUBSTRING('abcdef', 2, 3)", QStringLiteral("bcd")},
        {"CHARINDEX('Ç', 'ação')", 2},
        {"CHARINDEX('x', 'ação')", 0},
        {"REPLACE('Ação e ação', 'AÇÃO', 'x')", QStringLiteral("x e x")},
        {"LTRIM('  a ') + '|'", QStringLiteral("a |")},
        {"'Nº ' + CAST(12 AS varchar(10))", QStringLiteral("Nº 12")},
        {"CAST(2.75 AS int)", 2},
        {"CAST(2.345 AS decimal(10,2))", 2.35},
        {"ISNULL(NULL, 'x')", QStringLiteral("x")},
        {"UPPER('ação')", QStringLiteral("AÇÃO")},
    };
    for (const auto& c : cases) {
        const QVariant v = scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr));
        if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toLongLong(), c.expected.toLongLong()) << c.expr;
        else
            EXPECT_EQ(v, c.expected) << c.expr;
    }
}

TEST_F(DbEngine, BatchRunsEveryStatementAndReturnsTheFirstResult)
{
    long long rows = 0;
    ASSERT_TRUE(cn.execute("SET LANGUAGE us_english; CREATE TABLE T (ID int IDENTITY(1,1), A varchar(10));"
                           "INSERT INTO T (A) VALUES ('x;y'); INSERT INTO T (A) VALUES ('z')",
                           &rows));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(scalar("INSERT INTO T (A) VALUES ('w'); SELECT SCOPE_IDENTITY()").toLongLong(), 3);
    EXPECT_EQ(cn.lastInsertId(), 3);
    EXPECT_EQ(scalar("SELECT @@IDENTITY").toLongLong(), 3);
    EXPECT_EQ(column("SELECT A FROM T WHERE ID = 1"), QStringList({"x;y"}));
    long long changed = 0;
    ASSERT_TRUE(cn.execute("UPDATE T SET A = 'q' WHERE ID > 1", &changed));
    EXPECT_EQ(changed, 2);
    auto rs = cn.openRecordset("SELECT ID, A FROM T ORDER BY ID");
    const auto all = rs->getRows();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2], (QVector<QVariant>{qlonglong(3), QStringLiteral("q")}));
    EXPECT_TRUE(rs->eof());
}

TEST_F(DbEngine, RejectedStatementsCompleteWithErrorsAndFailuresRaise)
{
    run("CREATE TABLE T (ID int NOT NULL PRIMARY KEY, A varchar(5))");
    run("INSERT INTO T VALUES (1, 'a')");
    struct {
        const char* sql;
    } rejected[] = {{"INSERT INTO Nada VALUES (1)"}, {"INSERT INTO T VALUES (1, 'dup')"}, {"SELEC 1"},
                    {"UPDATE T SET Nada = 1"},       {"EXEC sp_Inexistente 1"}};
    for (const auto& c : rejected) {
        cn.clearErrors();
        EXPECT_NO_THROW(EXPECT_FALSE(cn.execute(c.sql)) << c.sql);
        EXPECT_EQ(cn.errors().size(), 1) << c.sql;
    }
    // A batch stops at its first rejected statement.
    cn.clearErrors();
    EXPECT_FALSE(cn.execute("INSERT INTO T VALUES (2, 'b'); INSERT INTO Nada VALUES (1); INSERT INTO T VALUES (3, 'c')"));
    EXPECT_EQ(column("SELECT ID FROM T ORDER BY ID"), QStringList({"1", "2"}));
    // A query that cannot run raises and leaves its message.
    cn.clearErrors();
    try {
        cn.openRecordset("SELECT Nada FROM T");
        ADD_FAILURE() << "no DbError";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), db::errCommandText);
        EXPECT_TRUE(e.message().contains("Nada"));
        EXPECT_EQ(cn.errors().size(), 1);
    }
    // Errors are kept until the caller clears them.
    EXPECT_TRUE(cn.execute("SELECT 1"));
    EXPECT_EQ(cn.errors().size(), 1);
    // A closed connection raises.
    cn.close();
    EXPECT_FALSE(cn.isOpen());
    try {
        (void)cn.execute("SELECT 1");
        ADD_FAILURE() << "no DbError";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), db::errObjectClosed);
    }
    EXPECT_THROW(cn.openRecordset("SELECT 1"), DbError);
}

// A version kept as text and compared with a number means what it means on SQL Server: the text is
// read as a number; a text that is no number fails the statement with the server's words.
TEST_F(DbEngine, TextComparedWithANumberIsComparedAsANumber)
{
    run("CREATE TABLE G (ID int NOT NULL PRIMARY KEY, V varchar(10) NULL)");
    run("INSERT INTO G VALUES (1, '99'); INSERT INTO G VALUES (2, '250'); INSERT INTO G VALUES (3, '1000');"
        "INSERT INTO G VALUES (4, ' 200 '); INSERT INTO G VALUES (5, NULL)");
    EXPECT_EQ(column("SELECT ID FROM G WHERE V>200 ORDER BY ID"), QStringList({"2", "3"}));
    EXPECT_EQ(column("SELECT ID FROM G WHERE 200 >= V ORDER BY ID"), QStringList({"1", "4"}));
    EXPECT_EQ(column("SELECT ID FROM G WHERE V BETWEEN 100 AND 999.5 ORDER BY ID"), QStringList({"2", "4"}));
    EXPECT_EQ(column("SELECT ID FROM G WHERE V IN (99, 1000) ORDER BY ID"), QStringList({"1", "3"}));
    // Text with text stays text, on SQL Server too: '99' comes after '200'.
    EXPECT_EQ(column("SELECT ID FROM G WHERE V > '200' ORDER BY ID"), QStringList({"1", "2"}));
    run("UPDATE G SET V = 7 WHERE V = 99");
    EXPECT_EQ(scalar("SELECT V FROM G WHERE ID = 1").toString(), QStringLiteral("7"));

    const struct {
        const char* stored;
        const char* sql;
        const char* message;
    } refused[] = {
        {"abc", "SELECT ID FROM G WHERE V > 200", "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"2.5", "SELECT ID FROM G WHERE V > 200", "Conversion failed when converting the varchar value '2.5' to data type int."},
        {"9999999999", "SELECT ID FROM G WHERE V > 200", "The conversion of the varchar value '9999999999' overflowed an int column."},
        {"1e3", "SELECT ID FROM G WHERE V > 2.5", "Error converting data type varchar to numeric."},
    };
    for (const auto& c : refused) {
        run(QStringLiteral("UPDATE G SET V = '%1' WHERE ID = 5").arg(QString::fromUtf8(c.stored)));
        cn.clearErrors();
        try {
            cn.openRecordset(QString::fromUtf8(c.sql))->readAll();
            ADD_FAILURE() << c.stored << ": no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.stored << ": " << e.message().toStdString();
        }
    }
    // An empty text is 0 to an int, and the rows that do convert are still compared as numbers.
    run("UPDATE G SET V = '' WHERE ID = 5");
    EXPECT_EQ(column("SELECT ID FROM G WHERE V < 1 ORDER BY ID"), QStringList({"5"}));
}

TEST_F(DbEngine, RowsAreReadOneAtATime)
{
    run("CREATE TABLE T (ID int, D varchar(20))");
    run("INSERT INTO T VALUES (1, '06/15/2026'); INSERT INTO T VALUES (2, '06/16/2026'); INSERT INTO T VALUES (3, 'x')");
    // The third row fails only when it is reached.
    auto rs = cn.openRecordset("SELECT ID, CAST(D AS datetime) AS DT FROM T");
    EXPECT_EQ(rs->value("DT"), QVariant(dt(2026, 6, 15)));
    rs->moveNext();
    EXPECT_EQ(rs->value("id"), QVariant(qlonglong(2)));
    EXPECT_THROW(rs->moveNext(), DbError);
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->isOpen());
}

TEST_F(DbEngine, LongQueriesTimeOut)
{
    cn.setCommandTimeout(1);
    QElapsedTimer t;
    t.start();
    try {
        cn.openRecordset("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c");
        ADD_FAILURE() << "no time-out";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), db::errTimeout);
    }
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(cn.execute("SELECT 1"));
}

TEST_F(DbEngine, TransactionsRollBackUnlessCommitted)
{
    run("CREATE TABLE T (ID int)");
    {
        db::Transaction tx(cn);
        run("INSERT INTO T VALUES (1)");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").toInt(), 0);
    {
        db::Transaction tx(cn);
        run("INSERT INTO T VALUES (2)");
        tx.commit();
    }
    cn.beginTrans();
    run("INSERT INTO T VALUES (3)");
    cn.rollbackTrans();
    EXPECT_EQ(column("SELECT ID FROM T"), QStringList({"2"}));
    EXPECT_THROW(cn.commitTrans(), DbError); // nothing to commit
}

TEST(DbEngineFiles, ConnectionStringOpensAFileThatKeepsItsRows)
{
    QTemporaryDir dir;
    const QString cs = QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;Password=x;"
                                      "Initial Catalog=Teste;Data Source=%1/dados")
                           .arg(dir.path());
    {
        Connection cn;
        cn.setCreateIfMissing(true);
        ASSERT_TRUE(cn.open(cs)) << cn.errors().join(u' ').toStdString();
        EXPECT_TRUE(cn.isEmbedded());
        EXPECT_TRUE(cn.execute("CREATE TABLE T (A varchar(10)); INSERT INTO T VALUES ('kept')"));
        auto rs = cn.openRecordset("PRAGMA journal_mode");
        EXPECT_EQ(rs->field(0).toString(), QStringLiteral("wal"));
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("dados/Teste.db")));
    Connection again;
    ASSERT_TRUE(again.open(cs));
    EXPECT_EQ(again.openRecordset("SELECT A FROM T")->field(0).toString(), QStringLiteral("kept"));

    Connection bad;
    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(bad.openEmbedded(junk.fileName()));
    EXPECT_EQ(bad.errors().size(), 1);
    EXPECT_FALSE(bad.isOpen());
}

// A location typed with one wrong letter must fail, not become a new, empty database: only an opening
// told to make one (a new installation) makes its file and folder, and never one that only looks.
TEST(DbEngineFiles, ALocationOpensOnlyADatabaseThatIsThereUnlessToldToMakeIt)
{
    QTemporaryDir dir;
    const auto local = [&dir](const QString& pasta) {
        return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;Password=x;"
                              "Initial Catalog=Teste;Data Source=")
            + dir.filePath(pasta);
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vazia")));
    const struct {
        const char* pasta;
        bool cria;
        bool abre;
        bool soOlha = false;
    } casos[] = {
        {"vazia", false, false},             // the folder is there, its database is not
        {"inexistente", false, false},       // neither is there: no folder is made either
        {"so-olha", true, false, true},      // looking makes nothing, even told to make
        {"vazia", true, false, true},
        {"nova", true, true},                // a new installation makes both
        {"nova", false, true},               // and opens them again as they are
        {"nova", true, true, true},          // or only looks at them
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pasta) + (c.cria ? " (making)" : "") + (c.soOlha ? " (looking)" : ""));
        const QString pasta = QString::fromLatin1(c.pasta);
        const bool pastaAntes = QDir(dir.filePath(pasta)).exists();
        Connection cn;
        cn.setCreateIfMissing(c.cria);
        cn.setReadOnly(c.soOlha);
        EXPECT_EQ(cn.open(local(pasta)), c.abre);
        EXPECT_EQ(cn.isOpen(), c.abre);
        EXPECT_EQ(QFile::exists(dir.filePath(pasta + QStringLiteral("/Teste.db"))), c.abre);
        if (!c.abre) {
            EXPECT_EQ(QDir(dir.filePath(pasta)).exists(), pastaAntes);
            ASSERT_EQ(cn.errors().size(), 1);
            EXPECT_TRUE(cn.errors().first().contains(QLatin1String(db::kDatabaseFileMissing))) << cn.errors().first().toStdString();
            EXPECT_TRUE(cn.errors().first().contains(dir.filePath(pasta + QStringLiteral("/Teste.db"))));
            EXPECT_EQ(QDir(dir.filePath(pasta)).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
    // A file opened directly (a test's, a memory database) is made as before.
    Connection direto;
    EXPECT_TRUE(direto.openEmbedded(dir.filePath(QStringLiteral("vazia/direto.db"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("vazia/direto.db"))));
}

TEST_F(DbEngine, TextThatLooksLikeADateStaysText)
{
    run("CREATE TABLE E (ID int, Nome varchar(50), Obs varchar(100), D datetime)");
    run("INSERT INTO E (ID, Nome, Obs, D) VALUES (1, '05/06/2024', 'reunião 05/06/2024', '05/06/2024')");
    run("INSERT INTO E VALUES (2, '2024-05-06', '20240506', '2024-05-06')");
    run("UPDATE E SET Obs = '12/31/2025 10:00' WHERE ID = 2");
    auto rs = cn.openRecordset("SELECT Nome, Obs, D FROM E ORDER BY ID");
    EXPECT_EQ(rs->value("Nome"), QVariant(QStringLiteral("05/06/2024")));
    EXPECT_EQ(rs->value("Obs"), QVariant(QStringLiteral("reunião 05/06/2024")));
    EXPECT_EQ(rs->value("D"), QVariant(dt(2024, 5, 6)));
    rs->moveNext();
    EXPECT_EQ(rs->value("Nome"), QVariant(QStringLiteral("2024-05-06")));
    EXPECT_EQ(rs->value("Obs"), QVariant(QStringLiteral("12/31/2025 10:00")));
    EXPECT_EQ(rs->value("D"), QVariant(dt(2024, 5, 6)));
    rs.reset();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM E WHERE Nome = '05/06/2024'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM E WHERE D = '05/06/2024'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM E x WHERE x.D >= '20240506' AND x.D < '05/07/2024'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT ID FROM E WHERE Nome = '05/06/2024' AND D = '05/06/2024'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT '05/06/2024'"), QVariant(QStringLiteral("05/06/2024")));
    EXPECT_EQ(scalar("SELECT DATEADD(d, 1, '05/06/2024')"), QVariant(dt(2024, 5, 7)));
    // A table created after a statement was first translated is seen by the next one.
    run("CREATE TABLE F (D datetime)");
    run("INSERT INTO F VALUES ('05/06/2024')");
    EXPECT_EQ(scalar("SELECT D FROM F"), QVariant(dt(2024, 5, 6)));
}

TEST_F(DbEngine, TransactionInsideATransactionIsASavepoint)
{
    run("CREATE TABLE T (ID int)");
    db::Transaction fora(cn);
    run("INSERT INTO T VALUES (1)");
    {
        db::Transaction dentro(cn);
        EXPECT_TRUE(dentro.nested());
        run("INSERT INTO T VALUES (2)");
    } // only its own work is undone
    {
        db::Transaction dentro(cn);
        run("INSERT INTO T VALUES (3)");
        dentro.commit();
    }
    EXPECT_TRUE(cn.inTransaction());
    fora.commit();
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(column("SELECT ID FROM T ORDER BY ID"), QStringList({"1", "3"}));
}

// Every transaction open in the process is named by the code that began it (its savepoints do not
// rename it), whichever connection holds it, until it is committed, rolled back or its connection closed.
TEST_F(DbEngine, OpenTransactionsAreNamedByWhereTheyWereBegun)
{
    const auto aqui = [](int linha) { return QStringLiteral("tests/core/db/test_DbEngine.cpp:%1 in ").arg(linha); };
    const auto onde = [] {
        QStringList l;
        for (const db::OpenTransaction& t : db::openTransactions())
            l << t.openedAt;
        return l;
    };
    Connection outra;
    ASSERT_TRUE(outra.openEmbedded(QStringLiteral(":memory:")));
    EXPECT_TRUE(onde().isEmpty());
    {
        const int linha = __LINE__ + 1;
        db::Transaction fora(cn);
        {
            db::Transaction dentro(cn);
            ASSERT_EQ(onde().size(), 1);
            EXPECT_TRUE(onde().at(0).startsWith(aqui(linha))) << onde().at(0).toStdString();
            EXPECT_TRUE(onde().at(0).contains(QStringLiteral("TestBody")));
            EXPECT_EQ(cn.transactionOpenedAt(), onde().at(0));
        }
        const int linhaOutra = __LINE__ + 1;
        outra.beginTrans();
        QStringList ambas = onde();
        ambas.sort();
        ASSERT_EQ(ambas.size(), 2);
        EXPECT_TRUE(ambas.at(0).startsWith(aqui(linha)));
        EXPECT_TRUE(ambas.at(1).startsWith(aqui(linhaOutra)));
        outra.rollbackTrans();
        EXPECT_TRUE(outra.transactionOpenedAt().isEmpty());
        fora.commit();
    }
    EXPECT_TRUE(onde().isEmpty());
    // The name does not outlive the transaction, and a closed connection holds none.
    outra.beginTrans();
    EXPECT_EQ(onde().size(), 1);
    outra.close();
    EXPECT_TRUE(onde().isEmpty());
    {
        Connection breve;
        ASSERT_TRUE(breve.openEmbedded(QStringLiteral(":memory:")));
        breve.beginTrans();
        EXPECT_EQ(onde().size(), 1);
    }
    EXPECT_TRUE(onde().isEmpty());
}

// One shared translation serves statements that differ only in their literals; each runs with its
// own values, and what depends on a literal's value (a length, a column position) follows it.
TEST_F(DbEngine, StatementsThatDifferInTheirLiteralsRunWithTheirOwnValues)
{
    run("CREATE TABLE T (ID int, N varchar(20), D datetime, V float)");
    run("INSERT INTO T (ID, N, D, V) VALUES (1, 'b''1', '05/06/2024', 1.5)");
    run("INSERT INTO T (ID, N, D, V) VALUES (2, '05/06/2024', '20240507', -2)");
    run("INSERT INTO T (ID, N, D, V) VALUES (3, N'ção', NULL, 1e3)");
    EXPECT_EQ(column("SELECT N FROM T WHERE ID = 1"), QStringList({"b'1"}));
    EXPECT_EQ(column("SELECT N FROM T WHERE ID = 2"), QStringList({"05/06/2024"}));
    EXPECT_EQ(column("SELECT N FROM T WHERE ID = 3"), QStringList({QString::fromUtf8("ção")}));
    EXPECT_EQ(scalar("SELECT D FROM T WHERE ID = 2"), QVariant(dt(2024, 5, 7)));
    EXPECT_EQ(scalar("SELECT V FROM T WHERE ID = 3"), QVariant(1000.0));
    EXPECT_EQ(scalar("SELECT ID FROM T WHERE V = -2"), QVariant(qlonglong(2)));
    EXPECT_EQ(scalar("SELECT 7 / 2"), QVariant(qlonglong(3)));
    EXPECT_EQ(scalar("SELECT 7.0 / 2"), QVariant(3.5));
    EXPECT_EQ(column("SELECT ID, N FROM T ORDER BY 1 DESC"), QStringList({"3", "2", "1"}));
    EXPECT_EQ(column("SELECT ID, N FROM T ORDER BY 2"), QStringList({"2", "1", "3"}));
    EXPECT_EQ(scalar("SELECT CAST('abcdef' AS varchar(3))"), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(scalar("SELECT CAST('abcdef' AS varchar(5))"), QVariant(QStringLiteral("abcde")));
    EXPECT_EQ(column("SELECT TOP 2 ID FROM T ORDER BY ID"), QStringList({"1", "2"}));
    EXPECT_EQ(column("SELECT TOP 1 ID FROM T ORDER BY ID"), QStringList({"1"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE N LIKE 'b%'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE N LIKE '0%'").toInt(), 1);
    run("PRAGMA busy_timeout = 1000");
}

// Another catalogue on the same server: a three-part name reaches the attached database, whose text
// columns keep the engine's collation; attaching twice is harmless.
TEST(DbCatalogo, AttachedCatalogIsReadByItsThreePartName)
{
    QTemporaryDir dir;
    Connection negocio, portal;
    ASSERT_TRUE(negocio.openEmbedded(dir.filePath(QStringLiteral("negocio.db"))));
    ASSERT_TRUE(portal.openEmbedded(dir.filePath(QStringLiteral("portal.db"))));
    ASSERT_TRUE(negocio.execute(QStringLiteral("CREATE TABLE QVR_T (ID INT NOT NULL PRIMARY KEY, NOME VARCHAR(20) NULL)")));
    ASSERT_TRUE(negocio.execute(QStringLiteral("INSERT INTO QVR_T (ID, NOME) VALUES (7, 'Ação')")));
    ASSERT_TRUE(portal.execute(QStringLiteral("CREATE TABLE G (ID INT NOT NULL PRIMARY KEY, T INT NULL)")));
    ASSERT_TRUE(portal.execute(QStringLiteral("INSERT INTO G (ID, T) VALUES (1, 7)")));

    EXPECT_THROW(portal.openRecordset(QStringLiteral("SELECT * FROM TELVIRA.dbo.QVR_T")), DbError);
    portal.clearErrors();
    ASSERT_TRUE(portal.attachCatalog(QStringLiteral("TELVIRA"), negocio)) << portal.errors().join(u' ').toStdString();
    ASSERT_TRUE(portal.attachCatalog(QStringLiteral("TELVIRA"), negocio));
    auto rs = portal.openRecordset(QStringLiteral(
        "SELECT B.ID, A.NOME FROM TELVIRA.dbo.QVR_T A INNER JOIN dbo.G B ON A.ID = B.T WHERE UPPER(A.NOME) = 'AÇÃO'"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toLong(), 1);
    EXPECT_EQ(rs->field(1).toString(), QString::fromUtf8("Ação"));
}

TEST_F(DbEngine, PreparedStatementRunsOncePerRowWithTheValuesAsTheyAre)
{
    run("CREATE TABLE [dbo].[P] ([ID] [int] IDENTITY(1,1) NOT NULL, [I] [int] NOT NULL, [F] [float] NULL, "
        "[S] [varchar](50) NULL, [D] [datetime] NULL, [K] [int] NULL)");
    auto insere = db::prepare(cn, "INSERT INTO P (I, F, S, D, K) VALUES (?, ?, ?, ?, 7)");
    ASSERT_TRUE(insere) << cn.errors().join(u' ').toStdString();
    // Text that looks like SQL or a date stays the text it is; a date reaches the date column as a date.
    EXPECT_TRUE(insere->run({1, 1.5, QStringLiteral("d'Ávila'); DELETE FROM P; --"), dt(2015, 1, 2, 3, 4, 5)}));
    EXPECT_TRUE(insere->run({qlonglong(2), QVariant(), QStringLiteral("01/02/2015"), QVariant()}));
    EXPECT_TRUE(insere->run({3, -0.25, QString(), QDate(2016, 12, 31)}));
    auto rs = cn.openRecordset("SELECT I, F, S, D, K FROM P ORDER BY ID");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value("I"), QVariant(qlonglong(1)));
    EXPECT_EQ(rs->value("F"), QVariant(1.5));
    EXPECT_EQ(rs->value("S"), QVariant(QStringLiteral("d'Ávila'); DELETE FROM P; --")));
    EXPECT_EQ(rs->value("D"), QVariant(dt(2015, 1, 2, 3, 4, 5)));
    EXPECT_EQ(rs->value("K"), QVariant(qlonglong(7)));
    rs->moveNext();
    EXPECT_TRUE(rs->value("F").isNull());
    EXPECT_EQ(rs->value("S"), QVariant(QStringLiteral("01/02/2015")));
    EXPECT_TRUE(rs->value("D").isNull());
    rs->moveNext();
    EXPECT_EQ(rs->value("D"), QVariant(dt(2016, 12, 31)));
    rs.reset();
    // The dialect's date literal finds the bound date.
    EXPECT_EQ(scalar("SELECT I FROM P WHERE D = '01/02/2015 03:04:05'").toLongLong(), 1);
}

TEST_F(DbEngine, PreparedStatementReportsARejectedRowAndGoesOn)
{
    run("CREATE TABLE [dbo].[P] ([I] [int] NOT NULL, [S] [varchar](10) NULL)");
    auto insere = db::prepare(cn, "INSERT INTO P (I, S) VALUES (?, ?)");
    ASSERT_TRUE(insere);
    cn.clearErrors();
    EXPECT_FALSE(insere->run({QVariant(), QStringLiteral("x")}));
    EXPECT_FALSE(cn.errors().isEmpty());
    cn.clearErrors();
    EXPECT_FALSE(insere->run({1})); // one value for two marks
    EXPECT_FALSE(cn.errors().isEmpty());
    EXPECT_TRUE(insere->run({2, QStringLiteral("y")}));
    EXPECT_EQ(column("SELECT S FROM P"), QStringList{QStringLiteral("y")});

    // What cannot be one statement, or is not SQL, is refused when prepared.
    cn.clearErrors();
    EXPECT_FALSE(db::prepare(cn, "INSERT INTO P (I) VALUES (?); INSERT INTO P (I) VALUES (?)"));
    EXPECT_FALSE(cn.errors().isEmpty());
    // An unknown table: refused when prepared or, where the driver defers the check, at the first run.
    cn.clearErrors();
    auto semTabela = db::prepare(cn, "INSERT INTO NAO_EXISTE (I) VALUES (?)");
    EXPECT_TRUE(!semTabela || !semTabela->run({1}));
    EXPECT_FALSE(cn.errors().isEmpty());
    semTabela.reset();

    // A prepared statement outlives a closed connection without running.
    cn.close();
    EXPECT_THROW((void)insere->run({3, QStringLiteral("z")}), DbError);
    EXPECT_THROW(db::prepare(cn, "INSERT INTO P (I) VALUES (?)"), DbError);
}

// Midnight arithmetic through day counts: DATEDIFF(DAY, 0, d) counts days from 1900-01-01 and
// DATEADD over that count gives a date again, so "thirty days before today's midnight" reads as
// SQL Server reads it.
TEST_F(DbEngine, DayCountsFromZeroAreDates)
{
    EXPECT_EQ(scalar("SELECT DATEDIFF(DAY, 0, '06/15/2026 13:45')").toLongLong(), 46186);
    EXPECT_EQ(scalar("SELECT DATEADD(DAY, 0, DATEDIFF(DAY, 0, '06/15/2026 13:45'))"), QVariant(dt(2026, 6, 15)));
    EXPECT_EQ(scalar("SELECT DATEADD(DAY, -30, DATEDIFF(DAY, 0, '06/15/2026 13:45'))"), QVariant(dt(2026, 5, 16)));
    const QDateTime limite = rt::DataHora(QDate::currentDate().addDays(-30));
    EXPECT_EQ(scalar("SELECT DATEADD(DAY, -30, DATEDIFF(DAY, 0, GETDATE()))"), QVariant(limite));
    // Compared with a date column it keeps its meaning.
    run("CREATE TABLE A (ID int, D datetime)");
    run("INSERT INTO A (ID, D) VALUES (1, GETDATE())");
    run("INSERT INTO A (ID, D) VALUES (2, DATEADD(DAY, -31, GETDATE()))");
    EXPECT_EQ(column("SELECT ID FROM A WHERE D > DATEADD(DAY, -30, DATEDIFF(DAY, 0, GETDATE())) ORDER BY ID"),
              QStringList({"1"}));
}

// "name=expression" in a select list names a column, also after other columns and with a sub-query
// inside the expression; in WHERE it stays a comparison.
TEST_F(DbEngine, NameEqualsExpressionInTheSelectListIsAColumn)
{
    run("CREATE TABLE G (GID int, NOME varchar(10))");
    run("CREATE TABLE P (PID int, GID int, FRQ int)");
    run("INSERT INTO G (GID, NOME) VALUES (1, 'A')");
    run("INSERT INTO G (GID, NOME) VALUES (2, 'B')");
    run("INSERT INTO P (PID, GID, FRQ) VALUES (10, 1, 7)");
    run("INSERT INTO P (PID, GID, FRQ) VALUES (11, 1, 5)");
    auto rs = cn.openRecordset(
        "SELECT G.GID, G.NOME, CODIGOFRANQUIA=ISNULL((SELECT MIN(D.FRQ) FROM P D WHERE D.GID = G.GID),0), G.NOME "
        "FROM G WHERE G.GID=G.GID ORDER BY G.GID");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(2).name(), QStringLiteral("CODIGOFRANQUIA"));
    EXPECT_EQ(rs->value(2).toLongLong(), 5);
    rs->moveNext();
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(2).toLongLong(), 0);
    EXPECT_EQ(rs->value(3).toString(), QStringLiteral("B"));
}

// The administrator's form of "create when missing" runs as SQL Server runs it: the first run creates
// the table, the next changes nothing and keeps its rows; a guard naming another table, or guarding
// anything but a CREATE TABLE, is refused rather than run unguarded.
TEST_F(DbEngine, TableCreatedOnlyWhenMissing)
{
    const QString cria = QStringLiteral("IF OBJECT_ID(N'dbo.QVR_X', N'U') IS NULL\nCREATE TABLE dbo.QVR_X (\n"
                                        "    K INT NOT NULL PRIMARY KEY,\n    D DATETIME NULL,\n"
                                        "    S VARCHAR(5) NULL DEFAULT ('novo')\n);");
    EXPECT_TRUE(scalar("SELECT OBJECT_ID(N'dbo.QVR_X', N'U')").isNull());
    ASSERT_TRUE(run(cria));
    EXPECT_FALSE(scalar("SELECT OBJECT_ID(N'dbo.QVR_X', N'U')").isNull());
    run("INSERT INTO QVR_X (K, D) VALUES (1, '06/15/2026')");
    ASSERT_TRUE(run(cria));
    EXPECT_EQ(scalar("SELECT D FROM QVR_X WHERE K = 1"), QVariant(dt(2026, 6, 15)));
    EXPECT_EQ(scalar("SELECT S FROM QVR_X WHERE K = 1"), QVariant(QStringLiteral("novo")));
    EXPECT_FALSE(cn.execute("IF OBJECT_ID(N'dbo.OUTRA', N'U') IS NULL CREATE TABLE dbo.QVR_Y (K INT)"));
    EXPECT_TRUE(scalar("SELECT OBJECT_ID(N'dbo.QVR_Y')").isNull());
    EXPECT_FALSE(cn.execute("IF OBJECT_ID(N'dbo.QVR_X', N'U') IS NULL INSERT INTO QVR_X (K) VALUES (2)"));
    EXPECT_FALSE(cn.execute("IF OBJECT_ID(N'dbo.QVR_X', N'U') IS NOT NULL INSERT INTO QVR_X (K) VALUES (3)"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QVR_X").toInt(), 1);
}

// Two guarded creations that differ only in a literal are two statements: the second one's default
// is its own, not a translation remembered from the first.
TEST_F(DbEngine, GuardedCreationsDifferingOnlyInALiteralKeepTheirOwnText)
{
    for (const char* padrao : {"um", "dois"}) {
        ASSERT_TRUE(run(QStringLiteral("IF OBJECT_ID(N'dbo.QVR_P', N'U') IS NULL CREATE TABLE dbo.QVR_P "
                                       "(K INT NOT NULL PRIMARY KEY, S VARCHAR(5) NULL DEFAULT ('%1'))")
                            .arg(QLatin1String(padrao))));
        run("INSERT INTO QVR_P (K) VALUES (1)");
        EXPECT_EQ(scalar("SELECT S FROM QVR_P WHERE K = 1"), QVariant(QString::fromLatin1(padrao)));
        ASSERT_TRUE(run("DROP TABLE QVR_P"));
    }
}

// Two workstations on one file, whose table T holds a neighbour row. `outro` has written once and waits
// one second at most for the file; `um` has begun a transaction and written "um" in it.
class DbDuasEstacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(um.openEmbedded(arquivo)) << um.errors().join(u' ').toStdString();
        ASSERT_TRUE(outro.openEmbedded(arquivo)) << outro.errors().join(u' ').toStdString();
        ASSERT_TRUE(um.execute("CREATE TABLE T (ID int IDENTITY (1, 1), A varchar(10)); INSERT INTO T (A) VALUES ('vizinho')"));
        outro.setCommandTimeout(1);
        ASSERT_TRUE(outro.execute("UPDATE T SET A = A WHERE ID = 0"));
        um.beginTrans();
        ASSERT_TRUE(um.execute("INSERT INTO T (A) VALUES ('um')"));
    }
    // T's rows as "ID=A", read through `c`.
    static QStringList linhas(Connection& c)
    {
        QStringList r;
        for (auto rs = c.openRecordset("SELECT ID, A FROM T ORDER BY ID"); !rs->eof(); rs->moveNext())
            r << rs->field(0).toString() + u'=' + rs->field(1).toString();
        return r;
    }

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("dados.db");
    Connection um;
    Connection outro;
};

// A transaction the other workstation's write holds back is refused with the engine's reason and leaves
// nothing open; the next one begins and commits as usual, and a connection opened again on another file
// begins and commits there.
TEST_F(DbDuasEstacoes, TransactionRefusedWhileAnotherWritesLeavesTheNextOneWhole)
{
    try {
        outro.beginTrans();
        ADD_FAILURE() << "began while the other workstation writes";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("locked"))) << e.message().toStdString();
    }
    EXPECT_FALSE(outro.inTransaction());
    um.commitTrans();

    for (int vez = 0; vez < 2; ++vez) {
        outro.beginTrans();
        ASSERT_TRUE(outro.execute(QStringLiteral("INSERT INTO T (A) VALUES ('outro%1')").arg(vez)));
        outro.commitTrans();
        EXPECT_FALSE(outro.inTransaction());
    }
    EXPECT_THROW(outro.commitTrans(), DbError); // nothing left to commit

    um.close();
    const QString segundo = dir.filePath("segundo.db");
    ASSERT_TRUE(um.openEmbedded(segundo)) << um.errors().join(u' ').toStdString();
    ASSERT_TRUE(um.execute("CREATE TABLE U (A varchar(10))"));
    um.beginTrans();
    ASSERT_TRUE(um.execute("INSERT INTO U (A) VALUES ('segundo')"));
    um.commitTrans();

    EXPECT_EQ(linhas(outro), QStringList({"1=vizinho", "2=um", "3=outro0", "4=outro1"}));
    Connection leitor;
    ASSERT_TRUE(leitor.openEmbedded(segundo));
    EXPECT_EQ(leitor.openRecordset("SELECT COUNT(*) FROM U")->field(0).toLong(), 1);
}

// A workstation whose transaction was refused goes on writing on its own: each of those writes is
// committed at once, so the other workstation reads it and may take the file for its own transaction.
TEST_F(DbDuasEstacoes, WritesAfterARefusedTransactionAreCommittedAtOnce)
{
    EXPECT_THROW(outro.beginTrans(), DbError);
    um.commitTrans();

    ASSERT_TRUE(outro.execute("INSERT INTO T (A) VALUES ('outro')"));
    EXPECT_FALSE(outro.inTransaction());
    EXPECT_EQ(linhas(um), QStringList({"1=vizinho", "2=um", "3=outro"}));
    um.beginTrans();
    ASSERT_TRUE(um.execute("UPDATE T SET A = 'depois' WHERE ID = 2"));
    um.commitTrans();
    EXPECT_EQ(outro.openRecordset("SELECT A FROM T WHERE ID = 2")->field(0).toString(), QStringLiteral("depois"));
    EXPECT_EQ(outro.openRecordset("SELECT A FROM T WHERE ID = 1")->field(0).toString(), QStringLiteral("vizinho"));
}

// The read of an "is it taken?" test: refused outside a transaction (nothing is sent); inside one it goes
// with the server's hint, and what it saw - the row it found and the absence of the one it did not find -
// stays so for the other workstation until the transaction ends, a savepoint's read as well; then the
// other workstation writes as usual.
TEST(DbLeituraRetida, HoldsWhatItSawAgainstTheOtherWorkstationUntilTheTransactionEnds)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("dados.db");
    Connection um, outro;
    ASSERT_TRUE(um.openEmbedded(arquivo)) << um.errors().join(u' ').toStdString();
    ASSERT_TRUE(outro.openEmbedded(arquivo)) << outro.errors().join(u' ').toStdString();
    ASSERT_TRUE(um.execute("CREATE TABLE T (ID int IDENTITY (1, 1), CNPJ varchar(20)); INSERT INTO T (CNPJ) VALUES ('tomado')"));
    outro.setCommandTimeout(1);
    QStringList enviados;
    const auto anterior = db::setStatementObserver([&](const QString& sql) { enviados << sql; });

    try {
        (void)db::existsHeld(um, QStringLiteral("T"), QStringLiteral("CNPJ='livre'"));
        ADD_FAILURE() << "read outside a transaction";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QString::fromLatin1(db::kHeldReadOutsideTransaction));
    }
    EXPECT_TRUE(enviados.isEmpty()) << enviados.join(u'|').toStdString();

    const auto tentaOutro = [&](const char* sql) {
        try {
            return outro.execute(QString::fromLatin1(sql));
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), db::errTimeout) << e.message().toStdString();
            return false;
        }
    };
    for (const bool salvamento : {false, true}) {
        SCOPED_TRACE(salvamento ? "inside a savepoint" : "inside the transaction");
        enviados.clear();
        db::Transaction t(um);
        std::optional<db::Transaction> ponto;
        if (salvamento)
            ponto.emplace(um);
        EXPECT_FALSE(db::existsHeld(um, QStringLiteral("T"), QStringLiteral("CNPJ='livre'")));
        EXPECT_TRUE(db::existsHeld(um, QStringLiteral("T"), QStringLiteral("CNPJ='tomado'")));
        auto rs = db::openHeld(um, QStringLiteral("ID, CNPJ"), QStringLiteral("T"), QStringLiteral("ID=1"));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(1).toString(), QStringLiteral("tomado"));
        ASSERT_EQ(enviados.size(), 4 + (salvamento ? 1 : 0)) << enviados.join(u'|').toStdString();
        for (const QString& sql : enviados.mid(salvamento ? 2 : 1))
            EXPECT_TRUE(sql.contains(QStringLiteral(" FROM T WITH (UPDLOCK, HOLDLOCK) WHERE "))) << sql.toStdString();
        EXPECT_FALSE(tentaOutro("INSERT INTO T (CNPJ) VALUES ('livre')"));
        EXPECT_FALSE(tentaOutro("UPDATE T SET CNPJ='outro' WHERE ID=1"));
        if (ponto)
            ponto->commit();
        t.commit();
        EXPECT_EQ(outro.openRecordset("SELECT COUNT(*) FROM T")->field(0).toLong(), 1);
    }
    EXPECT_TRUE(outro.execute("INSERT INTO T (CNPJ) VALUES ('livre')"));
    EXPECT_EQ(um.openRecordset("SELECT COUNT(*) FROM T WHERE CNPJ='livre'")->field(0).toLong(), 1);
    db::setStatementObserver(anterior);
}
