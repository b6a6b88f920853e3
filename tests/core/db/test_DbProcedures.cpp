// Stored procedures of the embedded engine: Command, EXEC and a bare call reach the same C++ function.
#include "core/db/Command.h"
#include "core/db/ProcedureRegistry.h"
#include "core/text/modLiterais.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Adds a row, returns its id as an output and as the return value, and answers the table so far.
void somaEInsere(ProcedureCall& call)
{
    if (call.argument(QStringLiteral("Nome"), 0).isNull()) {
        call.fail(QStringLiteral("Procedure expects parameter '@Nome'."));
        return;
    }
    Connection& cn = call.connection();
    if (!cn.execute(QStringLiteral("INSERT INTO P (Nome, Valor) VALUES (%1, %2)")
                        .arg(SqlQuote(call.argument(QStringLiteral("Nome"), 0).toString()))
                        .arg(call.argument(QStringLiteral("Valor"), 1).toLongLong()))) {
        call.fail(cn.errors().constLast());
        return;
    }
    call.setOutput(QStringLiteral("@NovoID"), cn.lastInsertId());
    call.setReturnValue(cn.lastInsertId() * 10);
    call.setResult(cn.openRecordset(QStringLiteral("SELECT Nome, Valor FROM P ORDER BY ID")));
}

class DbProcedures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProcedureRegistry::add(QStringLiteral("KPZAdmin.sp_SomaEInsere"), somaEInsere);
        ASSERT_TRUE(cn.openEmbedded(QStringLiteral(":memory:")));
        ASSERT_TRUE(cn.execute("CREATE TABLE P (ID int IDENTITY(1,1), Nome varchar(20), Valor int)"));
    }
    void TearDown() override { ProcedureRegistry::remove(QStringLiteral("sp_SomaEInsere")); }
    Connection cn;
};

} // namespace

TEST_F(DbProcedures, CommandPassesParametersAndReadsOutputs)
{
    Command cmd(cn, QStringLiteral("[dbo].[SP_SOMAEINSERE]"));
    cmd.setCommandTimeout(5);
    cmd.addParameter(QStringLiteral("RETURN_VALUE"), ParamDirection::ReturnValue);
    cmd.addParameter(QStringLiteral("@Nome"), ParamDirection::Input, QStringLiteral("O'Brien"));
    cmd.addParameter(QStringLiteral("@Valor"), ParamDirection::Input, 7);
    cmd.addParameter(QStringLiteral("@NovoID"), ParamDirection::Output);
    auto rs = cmd.execute();
    ASSERT_TRUE(rs);
    EXPECT_EQ(cmd.parameter(QStringLiteral("novoid")), QVariant(qlonglong(1)));
    EXPECT_EQ(cmd.parameter(QStringLiteral("@RETURN_VALUE")), QVariant(qlonglong(10)));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field("nome").toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs->field("VALOR").toLong(), 7);
}

TEST_F(DbProcedures, ExecAndBareCallsRunTheSameProcedure)
{
    EXPECT_TRUE(cn.execute("EXEC KPZAdmin.sp_SomaEInsere 'a', @Valor = 1"));
    EXPECT_TRUE(cn.execute("SET NOCOUNT ON; sp_SomaEInsere N'b', 2"));
    auto rs = cn.openRecordset("EXECUTE [dbo].[sp_SomaEInsere] 'c', @Valor=-3");
    const auto rows = rs->getRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], (QVector<QVariant>{QStringLiteral("b"), qlonglong(2)}));
    EXPECT_EQ(rows[2][1], QVariant(qlonglong(-3)));
}

TEST_F(DbProcedures, RejectionsLandInTheErrors)
{
    EXPECT_FALSE(cn.execute("EXEC sp_SomaEInsere NULL"));
    ASSERT_EQ(cn.errors().size(), 1);
    EXPECT_TRUE(cn.errors()[0].contains("@Nome"));
    cn.clearErrors();
    Command missing(cn, QStringLiteral("sp_NaoExiste"));
    EXPECT_EQ(missing.execute(), nullptr);
    EXPECT_EQ(cn.errors().size(), 1);
    cn.clearErrors();
    EXPECT_THROW(cn.openRecordset("EXEC sp_NaoExiste"), DbError);
    cn.close();
    EXPECT_THROW(Command(cn, QStringLiteral("sp_SomaEInsere")).execute(), DbError);
}
