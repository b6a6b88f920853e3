// Table-valued functions of the embedded engine, read in FROM as SQL Server reads inline functions.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Recordset.h"
#include "core/db/TableFunctions.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// The numbers from 1 to n, each with a label; a label "erro" makes the function fail.
const TableFunctionRegistration registroSequencia(
    "Teste.fnSequencia", {QStringLiteral("N"), QStringLiteral("Rotulo")},
    {QStringLiteral("Ate"), QStringLiteral("Rotulo")}, [](Connection& c, const QVector<QVariant>& args) {
        if (args.value(1).toString() == u"erro")
            throw DbError(QStringLiteral("fnSequencia recusou o rótulo"));
        // The function may query its own connection while the outer statement runs.
        const long long base = c.openRecordset(QStringLiteral("SELECT COUNT(*) FROM T"))->field(0).toLong();
        TableFunctionRows linhas;
        for (long long i = 1; i <= args.value(0).toLongLong(); ++i)
            linhas.append({base + i, args.value(1).toString() + QString::number(i)});
        return linhas;
    });

class DbTableFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cn.openEmbedded(QStringLiteral(":memory:")));
        ASSERT_TRUE(cn.execute("CREATE TABLE T (ID int IDENTITY(1,1), Nome varchar(20))"));
        ASSERT_TRUE(cn.execute("INSERT INTO T (Nome) VALUES ('a')"));
    }
    QStringList linhas(const QString& sql)
    {
        QStringList r;
        auto rs = cn.openRecordset(sql);
        for (; !rs->eof(); rs->moveNext())
            r << rs->value(0).toString() + u'|' + rs->value(1).toString();
        return r;
    }
    Connection cn;
};

TEST_F(DbTableFunctions, ReadInFromWithAnySchemaAndJoinedByUnion)
{
    EXPECT_EQ(linhas("SELECT N, Rotulo FROM Energy.fnSequencia(2, 'x')"), QStringList({"2|x1", "3|x2"}));
    EXPECT_EQ(linhas("SELECT N, Rotulo FROM dbo.fnSequencia(1, 'x') UNION ALL SELECT N, Rotulo FROM fnSequencia(1, 'y')"),
              QStringList({"2|x1", "2|y1"}));
    EXPECT_EQ(linhas("SELECT S.N, T.Nome FROM FNSEQUENCIA(1, 'x') S, T WHERE T.ID = 1"), QStringList({"2|a"}));
    // The same shape with other literals runs the function again with the new arguments.
    EXPECT_EQ(linhas("SELECT N, Rotulo FROM Energy.fnSequencia(1, 'z')"), QStringList({"2|z1"}));
}

TEST_F(DbTableFunctions, MissingArgumentsAndFailuresRejectTheQuery)
{
    EXPECT_THROW(cn.openRecordset(QStringLiteral("SELECT N FROM fnSequencia(1)")), DbError);
    try {
        cn.openRecordset(QStringLiteral("SELECT N FROM fnSequencia(1, 'erro')"))->moveNext();
        ADD_FAILURE() << "a failing function must reject the query";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("recusou"))) << e.message().toStdString();
    }
}

} // namespace
