#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/app/modExecucao.h"

#include "PastaPrograma.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

struct LinhaAuditoria {
    long long userId;
    QString tabela, comando, texto;
};

QList<LinhaAuditoria> auditoria(db::Connection& c, const QString& tabela = QStringLiteral("LogSQL"))
{
    QList<LinhaAuditoria> r;
    auto rs = c.openRecordset(QStringLiteral("SELECT UserID, Tabela, Comando, StringSQL FROM ") + tabela
                              + QStringLiteral(" ORDER BY IDLOG"));
    for (; !rs->eof(); rs->moveNext())
        r.append({rs->field(0).toLong(), rs->field(1).toString(), rs->field(2).toString(), rs->field(3).toString()});
    return r;
}

long long conta(db::Connection& c, const QString& sql)
{
    auto rs = c.openRecordset(sql);
    return rs->field(0).toLong();
}

class Execucao : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        lngIDUsuario = 7;
        lngTempoOcioso = 0;
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE CLIENTES (ID int, NOME varchar(50))")));
        // A scratch table of our own in place of the portal's gateway table.
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DROP TABLE CONTROLLERS")));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("CREATE TABLE CONTROLLERS (ID int, NOME varchar(50))")));
    }
    void TearDown() override { lngIDUsuario = 0; }

    TestDatabases dbs;
};

} // namespace

TEST_F(Execucao, AuditsEveryStatementWithTableAndCommand)
{
    struct Caso {
        QString sql, tabela, comando;
    };
    const QList<Caso> casos = {
        {"INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'Ana')", "CLIENTES", "INSERT"},
        {"  UPDATE CLIENTES SET NOME='Bia' WHERE ID=1\r\n", "CLIENTES", "UPDATE"},
        {"DELETE FROM CLIENTES WHERE ID=99", "CLIENTES", "DELETE"},
        {"insert into CLIENTES (ID, NOME) VALUES (2, 'x')", "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(ExecutaSQL(*cnLocal, c.sql)) << c.sql.toStdString();

    const auto linhas = auditoria(dbs.business());
    ASSERT_EQ(linhas.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        EXPECT_EQ(linhas[i].tabela, casos[i].tabela);
        EXPECT_EQ(linhas[i].comando, casos[i].comando);
        EXPECT_EQ(linhas[i].userId, 7);
    }
    // Apostrophes are audited as acute accents and the statement itself ran unchanged.
    EXPECT_EQ(linhas[1].texto, QString::fromUtf8("UPDATE CLIENTES SET NOME=´Bia´ WHERE ID=1"));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CLIENTES WHERE NOME='Bia'"), 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Execucao, BlankStatementDoesNothing)
{
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "   "));
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "\r\n\r\n"));
    EXPECT_FALSE(ExecutaSQL_Web("\r\n"));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL"), 0);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Execucao, FailingStatementIsStillAuditedAndReported)
{
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "UPDATE NAOEXISTE SET A=1"));
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_EQ(mensagens::last().style, vbCritical);
    ASSERT_EQ(auditoria(dbs.business()).size(), 1);
    EXPECT_EQ(auditoria(dbs.business())[0].tabela, "NAOEXISTE");
    // The next good statement is not blamed for the earlier failure.
    EXPECT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID) VALUES (3)"));
}

TEST_F(Execucao, PortalStatementRunsWhenReachable)
{
    EXPECT_TRUE(ExecutaSQL_Web("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'O''Brien')\r\n"));
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE NOME='O''Brien'"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_TRUE(bolConectadoWeb);
}

TEST_F(Execucao, PortalDownQueuesAndReplaysTheSameStatement)
{
    bolConectadoWeb = false;
    const QString sql = "INSERT INTO CONTROLLERS (ID, NOME) VALUES (2, 'D''Ávila')";
    EXPECT_TRUE(ExecutaSQL_Web(sql + "\r\n"));
    EXPECT_EQ(mensagens::last().prompt, "Comando armazenado !!!");
    EXPECT_EQ(lngTempoOcioso, 885);
    const auto fila = auditoria(dbs.business(), "LogSQL_Web");
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila[0].texto, sql);
    EXPECT_EQ(fila[0].tabela, "CONTROLLERS");

    // Nothing is replayed while the portal is marked down.
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 0);

    bolConectadoWeb = true;
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE NOME='D''Ávila'"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1 AND DATATRANSFER IS NOT NULL"), 1);
    // Replayed rows stay, and are not replayed again.
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 1);
}

TEST_F(Execucao, PortalErrorQueuesAndMarksThePortalDown)
{
    EXPECT_TRUE(ExecutaSQL_Web("UPDATE NAOEXISTE SET A=1"));
    EXPECT_FALSE(bolConectadoWeb);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 1);
}

TEST_F(Execucao, LostPortalConnectionKeepsTheStatement)
{
    cnWeb->close();
    EXPECT_TRUE(ExecutaSQL_Web("INSERT INTO CONTROLLERS (ID) VALUES (5)"));
    EXPECT_FALSE(bolConectadoWeb);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 1);
}

TEST_F(Execucao, ReplayOrderShortRowsAndRejectedStatements)
{
    auto& b = dbs.business();
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('UPDATE NAOEXISTE SET A=1', 0)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('INSERT INTO CONTROLLERS (ID) VALUES (9)', 1)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES (' ab ', 0)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES (NULL, 0)"));

    // The rejected statement moves behind the others.
    TransfereSQLWeb();
    EXPECT_EQ(conta(b, "SELECT PRIORIDADE FROM LogSQL_Web WHERE IDLOG=1"), 1);
    // Short and Null texts are dropped at their turn.
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL_Web"), 2);
    // Then the two of priority 1, in key order: the failing one again, then the good one.
    for (int i = 0; i < 3; ++i)
        TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=9"), 1);
    EXPECT_GE(conta(b, "SELECT PRIORIDADE FROM LogSQL_Web WHERE IDLOG=1"), 2);
}

TEST_F(Execucao, KeysAndPrioritiesBeyondSixteenBits)
{
    auto& b = dbs.business();
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (IDLOG, StringSQL, PRIORIDADE) VALUES (40000, 'INSERT INTO CONTROLLERS (ID) VALUES (1)', 32767)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (IDLOG, StringSQL, PRIORIDADE) VALUES (40001, 'UPDATE NAOEXISTE SET A=1', 32767)"));
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 1);
    EXPECT_EQ(conta(b, "SELECT PRIORIDADE FROM LogSQL_Web WHERE IDLOG=40001"), 32768);
}
