// The SQL Server dialect as the embedded engine receives it: one row per rule.
#include "core/db/SqlTranslator.h"

#include <gtest/gtest.h>

using db::SqlTranslator;

namespace {

struct Case {
    const char* rule;
    const char* sqlServer;
    const char* sqlite;
};

const Case kCases[] = {
    {"TOP n becomes LIMIT after ORDER BY", "SELECT TOP 1 IDLOG, STRINGSQL FROM LOGSQL_WEB WHERE STATUS>=10 ORDER BY PRIORIDADE",
     "SELECT IDLOG, STRINGSQL FROM LOGSQL_WEB WHERE STATUS >= 10 ORDER BY PRIORIDADE LIMIT 1"},
    {"TOP (n) and DISTINCT", "SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT a FROM t LIMIT 5"},
    {"TOP in a sub-query stays in the sub-query", "SELECT a FROM t WHERE id IN (SELECT TOP 3 id FROM u ORDER BY id DESC)",
     "SELECT a FROM t WHERE id IN (SELECT id FROM u ORDER BY id DESC LIMIT 3)"},
    {"TOP in UNION members, ORDER BY of the whole", "SELECT TOP 2 a FROM t UNION ALL SELECT b FROM u ORDER BY 1",
     "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION ALL SELECT b FROM u ORDER BY 1"},
    {"square brackets and schema prefixes", "SELECT [Nome] FROM [dbo].[QVR_EMPRESAS] JOIN KPZAdmin.CONTROLLERS c ON 1=1",
     "SELECT \"Nome\" FROM \"QVR_EMPRESAS\" JOIN CONTROLLERS c ON 1 = 1"},
    {"bracketed schema prefixes", "SELECT a FROM [KPZAdmin].[TAREFAS]", "SELECT a FROM \"TAREFAS\""},
    {"the ERP schema and $ in its names", "SELECT T$NDOC$O FROM baan.tscsls927170 WHERE T$SEDI$O='1'",
     "SELECT T$NDOC$O FROM tscsls927170 WHERE T$SEDI$O = '1'"},
    {"alias = expression", "SELECT Total = COUNT(*), [Nome Empresa] = EMP_NOME FROM t",
     "SELECT COUNT(*) AS \"Total\", EMP_NOME AS \"Nome Empresa\" FROM t"},
    {"ISNULL", "SELECT ISNULL(a, 0) FROM t WHERE b IS NULL", "SELECT IFNULL(a, 0) FROM t WHERE b IS NULL"},
    {"alias = expression with a sub-query, after other columns",
     "SELECT a, CODIGOFRANQUIA=ISNULL((SELECT MIN(D.F) FROM u D WHERE D.k = t.k),0), b FROM t WHERE a=1",
     "SELECT a, IFNULL((SELECT MIN(D.F) FROM u D WHERE D.k = t.k), 0) AS \"CODIGOFRANQUIA\", b FROM t WHERE a = 1"},
    {"midnight thirty days ago through a day count", "SELECT 1 FROM t WHERE d > DATEADD(DAY, -30, DATEDIFF(DAY, 0, GETDATE()))",
     "SELECT 1 FROM t WHERE d > DATEADD('DAY', - 30, DATEDIFF('DAY', 0, GETDATE()))"},
    {"GETDATE and date units", "SELECT DATEADD(mm, 1, GETDATE()), DATEDIFF(day, a, b), DATEPART(dw, a)",
     "SELECT DATEADD('MM', 1, GETDATE()), DATEDIFF('DAY', a, b), DATEPART('DW', a)"},
    {"us_english date literal", "SELECT 1 FROM T WHERE d >= '06/15/2026 13:45:07'",
     "SELECT 1 FROM T WHERE d >= '2026-06-15 13:45:07'"},
    {"date literal without seconds and without time", "INSERT INTO T (D, E) VALUES ('06/15/2026 13:45', '6/5/2026')",
     "INSERT INTO T(D, E) VALUES ('2026-06-15 13:45:00', '2026-06-05 00:00:00')"},
    {"ISO date literal", "INSERT INTO T (D, E) VALUES ('2026-06-15 13:45:07', '2026-06-15')",
     "INSERT INTO T(D, E) VALUES ('2026-06-15 13:45:07', '2026-06-15 00:00:00')"},
    {"text that only resembles a date stays", "INSERT INTO T (D, E, N) VALUES ('13/45/2026', 'abc', '12345678')",
     "INSERT INTO T(D, E, N) VALUES ('13/45/2026', 'abc', '12345678')"},
    {"N literals and doubled apostrophes", "SELECT N'ação', 'it''s'", "SELECT 'ação', 'it''s'"},
    {"comments", "SELECT a -- the name\n, /* skip */ b FROM t", "SELECT a, b FROM t"},
    {"string + becomes ||", "SELECT 'A' + a + b, a + b FROM t WHERE x LIKE '%' + UPPER(y) + '%'",
     "SELECT 'A' || a || b, a + b FROM t WHERE x LIKE '%' || UPPER(y) || '%'"},
    {"+ between string functions", "SELECT LTRIM(a) + RTRIM(b) FROM t", "SELECT LTRIM(a) || RTRIM(b) FROM t"},
    {"numeric + stays", "UPDATE t SET n = n + 1", "UPDATE t SET n = n + 1"},
    {"LEN, SUBSTRING, LEFT, RIGHT", "SELECT LEN(a), SUBSTRING(a, 2, 3), LEFT(a, 2), RIGHT(a, 1) FROM t",
     "SELECT LEN(a), substr(a, 2, 3), LEFTSTR(a, 2), RIGHTSTR(a, 1) FROM t"},
    {"CAST to int, bit, float, decimal, money", "SELECT CAST(a AS int), CAST(b AS bit), CAST(c AS float), CAST(d AS decimal(10,2)), CAST(e AS money)",
     "SELECT CAST(a AS INTEGER), (CAST(b AS INTEGER) <> 0), CAST(c AS REAL), ROUND(CAST(d AS REAL), 2), ROUND(CAST(e AS REAL), 4)"},
    {"CAST to text types", "SELECT CAST(a AS varchar(10)), CAST(b AS nvarchar(max)), CAST(c AS varchar)",
     "SELECT substr(CAST(a AS TEXT), 1, 10), CAST(b AS TEXT), substr(CAST(c AS TEXT), 1, 30)"},
    {"CAST and CONVERT to dates", "SELECT CAST('20260615' AS datetime), CONVERT(date, d), CONVERT(datetime, '01/02/2026', 103)",
     "SELECT SS_DATETIME('20260615'), SS_DATE(d), SS_DATETIME('01/02/2026', 103)"},
    {"CONVERT with a style", "SELECT CONVERT(varchar(10), d, 103)", "SELECT substr(SS_FORMAT(d, 103), 1, 10)"},
    {"FORMAT with a date pattern", "SELECT FORMAT(d, 'dd/MM/yyyy HH:mm') FROM t",
     "SELECT SS_FORMATNET(d, 'dd/MM/yyyy HH:mm') FROM t"},
    {"SCOPE_IDENTITY and @@IDENTITY", "SELECT SCOPE_IDENTITY(), @@IDENTITY", "SELECT last_insert_rowid(), last_insert_rowid()"},
    {"DEFAULT items of one VALUES row leave their columns to the table",
     "INSERT INTO T (\"A\", \"B\", C) VALUES ('x', default, DEFAULT)", "INSERT INTO T(\"A\") VALUES ('x')"},
    {"qualified INSERT columns", "INSERT INTO dbo.T (T.A, [T].[B]) VALUES (1, 2)", "INSERT INTO T(A, \"B\") VALUES (1, 2)"},
    {"INSERT without INTO", "INSERT T (A) VALUES (1)", "INSERT INTO T(A) VALUES (1)"},
    {"qualified UPDATE SET targets", "UPDATE dbo.T SET T.A = 1, [T].[B] = T.C WHERE T.D = 2",
     "UPDATE T SET A = 1, \"B\" = T.C WHERE T.D = 2"},
    {"DELETE without FROM", "DELETE T WHERE a = 1", "DELETE FROM T WHERE a = 1"},
    {"table hints", "SELECT a FROM t WITH (NOLOCK) WHERE b = 1", "SELECT a FROM t WHERE b = 1"},
    {"batch with SET options", "SET LANGUAGE us_english; SET NOCOUNT ON; SELECT 1; SELECT 2", "SELECT 1; SELECT 2"},
    {"semicolon inside a literal", "INSERT INTO t VALUES ('a;b'); SELECT 1", "INSERT INTO t VALUES ('a;b'); SELECT 1"},
    {"EXEC and a bare procedure call", "EXEC dbo.sp_A 1; [KPZAdmin].[sp_B] 'x'", "EXEC SP_A; EXEC SP_B"},
    {"CREATE TABLE types and identity",
     "CREATE TABLE [dbo].[X] ([ID] [int] IDENTITY (1, 1) NOT NULL, [N] [varchar] (10) NOT NULL DEFAULT (''), "
     "D datetime DEFAULT (GETDATE()), V money, B bit, CONSTRAINT PK_X PRIMARY KEY CLUSTERED (ID)) ON [PRIMARY]",
     "CREATE TABLE \"X\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, \"N\" TEXT COLLATE CI NOT NULL DEFAULT(''), "
     "\"D\" DATETIME DEFAULT(GETDATE()), \"V\" REAL, \"B\" INTEGER)"},
    {"a table created only when missing", "IF OBJECT_ID(N'dbo.X', N'U') IS NULL CREATE TABLE dbo.X (K int NOT NULL PRIMARY KEY, "
     "N varchar(5) DEFAULT ('a'))",
     "CREATE TABLE IF NOT EXISTS \"X\" (\"K\" INTEGER NOT NULL PRIMARY KEY, \"N\" TEXT COLLATE CI DEFAULT('a'))"},
    {"OBJECT_ID of a table, and of a table or view",
     "SELECT OBJECT_ID(N'dbo.X', N'U'), OBJECT_ID('[dbo].[Y]')",
     "SELECT (SELECT rowid FROM sqlite_master WHERE type IN ('table') AND name = 'X' COLLATE NOCASE), "
     "(SELECT rowid FROM sqlite_master WHERE type IN ('table', 'view') AND name = 'Y' COLLATE NOCASE)"},
    {"CREATE TABLE with a key that is not the identity",
     "CREATE TABLE T (ID int IDENTITY(1,1), K char(5) NOT NULL, CONSTRAINT PK PRIMARY KEY NONCLUSTERED (K))",
     "CREATE TABLE \"T\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"K\" TEXT COLLATE CI NOT NULL, UNIQUE(K))"},
    {"ALTER TABLE ADD as the schema upgrade writes it",
     "ALTER TABLE [dbo].[CCEE_CONTRATOS_PARAMETROS] WITH NOCHECK ADD [Conta_Email][char](150) NULL ",
     "ALTER TABLE \"CCEE_CONTRATOS_PARAMETROS\" ADD COLUMN \"Conta_Email\" TEXT COLLATE CI NULL"},
    {"ALTER TABLE ADD of several columns",
     "ALTER TABLE T ADD A int NOT NULL DEFAULT 0, B datetime DEFAULT GETDATE()",
     "ALTER TABLE \"T\" ADD COLUMN \"A\" INTEGER NOT NULL DEFAULT 0; ALTER TABLE \"T\" ADD COLUMN \"B\" DATETIME"},
    {"savepoints", "SAVE TRANSACTION gx_sp1; ROLLBACK TRANSACTION gx_sp1", "SAVEPOINT \"gx_sp1\"; ROLLBACK TO \"gx_sp1\""},
    {"CREATE INDEX", "CREATE UNIQUE NONCLUSTERED INDEX [IX_A] ON [dbo].[T] ([A] ASC) WITH (FILLFACTOR = 90) ON [PRIMARY]",
     "CREATE UNIQUE INDEX IF NOT EXISTS \"IX_A\" ON \"T\"(\"A\" ASC)"},
};

// The tables the rules are translated against: D and E hold dates, N and S text.
const db::FixedSchema& schemaT()
{
    static const db::FixedSchema s = [] {
        db::FixedSchema f;
        f.add("T", {{"ID"}, {"N"}, {"D", true}, {"E", true}, {"S"}});
        f.add("U", {{"ID"}, {"NOME"}, {"DATA", true}});
        return f;
    }();
    return s;
}

} // namespace

TEST(DbTranslator, RulesTable)
{
    for (const Case& c : kCases)
        EXPECT_EQ(SqlTranslator::toSqlite(QString::fromUtf8(c.sqlServer), &schemaT()).toStdString(), std::string(c.sqlite))
            << c.rule;
}

// A literal that looks like a date becomes one only where SQL Server converts it; everywhere else it
// is the text the user typed.
TEST(DbTranslator, DateLikeTextBecomesADateOnlyWhereSqlServerConvertsIt)
{
    const char* iso = "'2024-05-06 00:00:00'";
    const struct {
        const char* where;
        const char* sql;
        bool converted;
    } cases[] = {
        {"text column in INSERT", "INSERT INTO T (N, S) VALUES ('05/06/2024', 'x')", false},
        {"date column in INSERT", "INSERT INTO T (N, D) VALUES ('x', '05/06/2024')", true},
        {"INSERT without a column list", "INSERT INTO T VALUES (1, 'x', '05/06/2024', NULL, 'y')", true},
        {"INSERT without a column list, text position", "INSERT INTO T VALUES (1, '05/06/2024', NULL, NULL, 'y')", false},
        {"INSERT ... SELECT into a date column", "INSERT INTO T (ID, D) SELECT 1, '05/06/2024'", true},
        {"INSERT ... SELECT into a text column", "INSERT INTO T (ID, N) SELECT 1, '05/06/2024'", false},
        {"text column in UPDATE", "UPDATE T SET N = '05/06/2024' WHERE ID = 1", false},
        {"date column in UPDATE", "UPDATE T SET D = '05/06/2024' WHERE ID = 1", true},
        {"CASE into a date column", "UPDATE T SET D = CASE WHEN ID = 1 THEN '05/06/2024' ELSE NULL END", true},
        {"WHERE on a text column", "SELECT ID FROM T WHERE N = '05/06/2024'", false},
        {"WHERE on a date column", "SELECT ID FROM T WHERE D = '05/06/2024'", true},
        {"literal on the left", "SELECT ID FROM T WHERE '05/06/2024' <= D", true},
        {"qualified by alias", "SELECT a.ID FROM T a JOIN U b ON a.ID = b.ID WHERE b.DATA > '05/06/2024'", true},
        {"qualified text column of a join", "SELECT a.ID FROM T a JOIN U b ON a.ID = b.ID WHERE b.NOME > '05/06/2024'", false},
        {"BETWEEN on a date column", "SELECT ID FROM T WHERE D BETWEEN '05/06/2024' AND '05/07/2024'", true},
        {"IN on a text column", "SELECT ID FROM T WHERE N IN ('05/06/2024', 'x')", false},
        {"IN on a date column", "SELECT ID FROM T WHERE D NOT IN ('05/06/2024')", true},
        {"date function", "SELECT DATEADD(d, 1, '05/06/2024')", true},
        {"DATEDIFF against a column", "SELECT DATEDIFF(d, '05/06/2024', N) FROM T", true},
        {"YEAR", "SELECT YEAR('05/06/2024')", true},
        {"replacement of a null date", "SELECT ID FROM T WHERE ISNULL(D, '05/06/2024') = '05/06/2024'", true},
        {"compared with GETDATE", "SELECT 1 WHERE GETDATE() > '05/06/2024'", true},
        {"compared with a sub-query's date", "SELECT 1 WHERE (SELECT MAX(D) FROM T) > '05/06/2024'", true},
        {"selected alone", "SELECT '05/06/2024' AS X", false},
        {"CAST to text", "SELECT CAST('05/06/2024' AS varchar(10))", false},
        {"text concatenation", "SELECT N + '05/06/2024' FROM T", false},
        {"unknown table", "INSERT INTO Nada (D) VALUES ('05/06/2024')", false},
    };
    for (const auto& c : cases) {
        const std::string out = SqlTranslator::toSqlite(QString::fromUtf8(c.sql), &schemaT()).toStdString();
        EXPECT_EQ(out.find(iso) != std::string::npos, c.converted) << c.where << ": " << out;
        if (!c.converted)
            EXPECT_NE(out.find("'05/06/2024'"), std::string::npos) << c.where << ": " << out;
    }
    // In a date context the compact and ISO forms are read as dates too.
    EXPECT_EQ(SqlTranslator::toSqlite("UPDATE T SET D = '20240506', N = '20240506'", &schemaT()),
              QStringLiteral("UPDATE T SET D = '2024-05-06 00:00:00', N = '20240506'"));
    // A null date replaced by a literal is compared as a date on both sides.
    EXPECT_EQ(SqlTranslator::toSqlite("SELECT ID FROM T WHERE ISNULL(D, '19000101') = '19000101'", &schemaT()),
              QStringLiteral("SELECT ID FROM T WHERE IFNULL(D, '1900-01-01 00:00:00') = '1900-01-01 00:00:00'"));
}

// A text column compared with a number is read as a number, as SQL Server converts it there (its type
// ranks below the number's); an assignment, a text literal or a numeric column are left as written.
TEST(DbTranslator, TextColumnComparedWithANumberIsReadAsANumber)
{
    db::FixedSchema g;
    g.add("G", {{"ID"}, {"V", false, true}, {"D", true}});
    const struct {
        const char* where;
        const char* sql;
        const char* sqlite;
    } cases[] = {
        {"greater than", "SELECT ID FROM G WHERE V>200", "SELECT ID FROM G WHERE SS_NUMBER(V, 200) > 200"},
        {"qualified by alias, number first", "SELECT g.ID FROM G g WHERE 200 < g.V",
         "SELECT g.ID FROM G g WHERE 200 < SS_NUMBER(g.V, 200)"},
        {"signed number", "SELECT ID FROM G WHERE V = -5", "SELECT ID FROM G WHERE SS_NUMBER(V, 5) = - 5"},
        {"decimal number", "SELECT ID FROM G WHERE V >= 2.5", "SELECT ID FROM G WHERE SS_NUMBER(V, 2.5) >= 2.5"},
        {"BETWEEN", "SELECT ID FROM G WHERE V BETWEEN 10 AND 20", "SELECT ID FROM G WHERE SS_NUMBER(V, 10) BETWEEN 10 AND 20"},
        {"IN", "SELECT ID FROM G WHERE V NOT IN (1, 2)", "SELECT ID FROM G WHERE SS_NUMBER(V, 1) NOT IN (1, 2)"},
        {"UPDATE: the assignment stays, the condition converts", "UPDATE G SET V = 5 WHERE V = 6",
         "UPDATE G SET V = 5 WHERE SS_NUMBER(V, 6) = 6"},
        {"text literal", "SELECT ID FROM G WHERE V > '200'", "SELECT ID FROM G WHERE V > '200'"},
        {"numeric column", "SELECT ID FROM G WHERE ID > 200", "SELECT ID FROM G WHERE ID > 200"},
        {"text column against a column", "SELECT ID FROM G WHERE V = ID", "SELECT ID FROM G WHERE V = ID"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlTranslator::toSqlite(QString::fromUtf8(c.sql), &g).toStdString(), std::string(c.sqlite)) << c.where;
    // Statements that differ only in their numbers share the translation; the number is bound twice.
    SqlTranslator cache;
    cache.setSchema(&g);
    const auto a = cache.translate(QStringLiteral("SELECT ID FROM G WHERE V > 200"));
    EXPECT_EQ(a.translation, cache.translate(QStringLiteral("SELECT ID FROM G WHERE V > 7.5")).translation);
    ASSERT_EQ(a.translation->statements.size(), 1);
    EXPECT_EQ(a.translation->statements[0].sql, QByteArray("SELECT ID FROM G WHERE SS_NUMBER(V, ?1) > ?2"));
    ASSERT_EQ(a.translation->statements[0].parameters.size(), 2);
    EXPECT_EQ(a.translation->statements[0].parameters[0].slot, a.translation->statements[0].parameters[1].slot);
}

TEST(DbTranslator, ProcedureArgumentsAreLiterals)
{
    const db::Translation tr = SqlTranslator::translateBatch(
        QStringLiteral("EXEC KPZAdmin.ChangeOfGatewayVB 12, N'GW''1', @Data = '06/15/2026', @Valor=-2.5, @Nada = NULL"));
    ASSERT_EQ(tr.statements.size(), 1);
    const auto& st = tr.statements[0];
    ASSERT_EQ(st.kind, db::TranslatedStatement::Procedure);
    EXPECT_EQ(SqlTranslator::procedureKey(st.procedure), QStringLiteral("CHANGEOFGATEWAYVB"));
    ASSERT_EQ(st.arguments.size(), 5);
    EXPECT_EQ(st.arguments[0].value, QVariant(qlonglong(12)));
    EXPECT_EQ(st.arguments[1].value, QVariant(QStringLiteral("GW'1")));
    EXPECT_EQ(st.arguments[2].name, QStringLiteral("Data"));
    EXPECT_EQ(st.arguments[3].value, QVariant(-2.5));
    EXPECT_TRUE(st.arguments[4].value.isNull());
}

TEST(DbTranslator, CreateTableDescribesItsColumnsForTheUpgrade)
{
    const db::Translation tr = SqlTranslator::translateBatch(QStringLiteral(
        "CREATE TABLE [dbo].[LogSQL_Web] ([IDLOG] [int] IDENTITY (1, 1) NOT NULL, [STATUS] [int] NOT NULL DEFAULT (10), "
        "[DATATRANSFER] [datetime] NULL DEFAULT (GETDATE()))"));
    ASSERT_EQ(tr.statements.size(), 1);
    const db::TableDefinition& t = tr.statements[0].table;
    EXPECT_TRUE(tr.statements[0].createsTable);
    EXPECT_EQ(t.name, QStringLiteral("LogSQL_Web"));
    EXPECT_EQ(t.columnNames, QStringList({"IDLOG", "STATUS", "DATATRANSFER"}));
    // A column added later carries no key and only a constant default.
    EXPECT_EQ(t.columnDefinitions.value(1), QStringLiteral("\"STATUS\" INTEGER NOT NULL DEFAULT(10)"));
    EXPECT_EQ(t.columnDefinitions.value(2), QStringLiteral("\"DATATRANSFER\" DATETIME NULL"));
}

TEST(DbTranslator, CacheReturnsTheSameTranslation)
{
    SqlTranslator cache(2);
    const auto a = cache.translate(QStringLiteral("SELECT TOP 1 a FROM t")).translation;
    EXPECT_EQ(a, cache.translate(QStringLiteral("SELECT TOP 1 a FROM t")).translation);
    cache.translate(QStringLiteral("SELECT 2 AS x"));
    cache.translate(QStringLiteral("SELECT 3 AS y")); // evicts the oldest
    EXPECT_NE(a, cache.translate(QStringLiteral("SELECT TOP 1 a FROM t")).translation);
    EXPECT_EQ(a->statements[0].sql, cache.translate(QStringLiteral("SELECT TOP 1 a FROM t")).translation->statements[0].sql);
}

// Statements that differ only in their literals share one translation with placeholders; the
// literals come with it, read as the tokenizer reads them.
TEST(DbTranslator, LiteralsBecomePlaceholdersOfASharedTranslation)
{
    SqlTranslator cache;
    cache.setSchema(&schemaT());
    const auto a = cache.translate(QStringLiteral("INSERT INTO T (ID, N, D) VALUES (1, N'it''s -- no comment', '05/06/2024')"));
    const auto b = cache.translate(QStringLiteral("INSERT INTO T (ID, N, D) VALUES (2.5e3, 'x', '12/31/2025 10:00')"));
    EXPECT_EQ(a.translation, b.translation);
    ASSERT_EQ(a.translation->statements.size(), 1);
    const auto& st = a.translation->statements[0];
    EXPECT_EQ(st.sql, QByteArray("INSERT INTO T(ID, N, D) VALUES (?1, ?2, ?3)"));
    ASSERT_EQ(st.parameters.size(), 3);
    EXPECT_FALSE(st.parameters[1].date);
    EXPECT_TRUE(st.parameters[2].date);
    ASSERT_EQ(a.literals.size(), 3);
    EXPECT_EQ(a.literals[1].text, QStringLiteral("it's -- no comment"));
    EXPECT_EQ(b.literals[0].text, QStringLiteral("2.5e3"));
    EXPECT_TRUE(b.literals[0].number);

    // A translation that reads a literal's value holds for its own text only.
    const struct {
        const char* one;
        const char* other;
    } dependent[] = {
        {"SELECT CAST(N AS varchar(3)) FROM T", "SELECT CAST(N AS varchar(5)) FROM T"},
        {"SELECT ID, N FROM T ORDER BY 1", "SELECT ID, N FROM T ORDER BY 2"},
        {"SELECT ID FROM T GROUP BY ID, 2 DESC", "SELECT ID FROM T GROUP BY ID, 3 DESC"},
        {"SELECT 'Nome' = N FROM T", "SELECT 'Outro' = N FROM T"},
        {"EXEC sp_A 1", "EXEC sp_A 2"},
    };
    for (const auto& d : dependent) {
        const auto x = cache.translate(QString::fromUtf8(d.one));
        const auto y = cache.translate(QString::fromUtf8(d.other));
        EXPECT_NE(x.translation, y.translation) << d.one;
        EXPECT_TRUE(x.literals.isEmpty()) << d.one;
        EXPECT_EQ(x.translation, cache.translate(QString::fromUtf8(d.one)).translation) << d.one;
    }
}
