// Boundaries of the portal write queue that a slip in the code would move unnoticed: the shortest
// statement that is still run, the dates a queued row carries, and a queue that cannot be written.
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/forms/Mensagens.h"

#include "TestDatabases.h"
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class FilaLimites : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        lngIDUsuario = 7;
        lngTempoOcioso = 0;
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DROP TABLE CONTROLLERS")));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("CREATE TABLE CONTROLLERS (ID int, NOME varchar(50))")));
    }
    void TearDown() override
    {
        lngIDUsuario = 0;
        lngTempoOcioso = 0;
        bolConectadoWeb = true;
    }
    long long conta(const QString& sql) { return dbs.business().openRecordset(sql)->field(0).toLong(); }
    QDateTime data(const QString& sql) { return dbs.business().openRecordset(sql)->field(0).toDateTime(); }

    TestDatabases dbs;
};

} // namespace

TEST_F(FilaLimites, AStoredStatementOfThreeCharactersIsDroppedOneOfFourIsRun)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('  abc  ', 0)")));
    TransfereSQLWeb();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 0);

    // Four characters go to the portal: this text is refused there and so stays queued.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES (' abcd ', 0)")));
    TransfereSQLWeb();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1")), 0);
}

TEST_F(FilaLimites, AQueuedRowCarriesWhenItWasQueuedAndWhenItReachedThePortal)
{
    bolConectadoWeb = false;
    const QDateTime antes = rt::Now().addSecs(-2);
    ASSERT_TRUE(ExecutaSQL_Web(QStringLiteral("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'A')")));
    const QDateTime evento = data(QStringLiteral("SELECT DataEvento FROM LogSQL_Web"));
    EXPECT_GE(evento, antes);
    EXPECT_LE(evento, rt::Now().addSecs(2));
    EXPECT_TRUE(data(QStringLiteral("SELECT DATATRANSFER FROM LogSQL_Web")).isNull());

    bolConectadoWeb = true;
    const QDateTime antesEnvio = rt::Now().addSecs(-2);
    TransfereSQLWeb();
    const QDateTime envio = data(QStringLiteral("SELECT DATATRANSFER FROM LogSQL_Web"));
    EXPECT_GE(envio, antesEnvio);
    EXPECT_LE(envio, rt::Now().addSecs(2));
    EXPECT_EQ(data(QStringLiteral("SELECT DataEvento FROM LogSQL_Web")), evento);
}

// An action's own share, sent right after its business commit, is marked with the second it reached
// the portal, as the replay marks what it sends.
TEST_F(FilaLimites, AnActionsShareIsMarkedSentToTheSecond)
{
    // Away from a minute's first and last seconds, so that a time cut to the minute cannot pass for it.
    while (rt::Now().time().second() == 0 || rt::Now().time().second() >= 55)
        QThread::msleep(100);
    const QDateTime agora = rt::Now();
    const QDateTime antes = rt::DataHora(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    {
        PortalDaAcao portal(PortalDaAcao::Recusa::Exige);
        {
            db::Transaction tx(*cnLocal);
            ASSERT_TRUE(portal.deve(QStringLiteral("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'A')")));
            tx.commit();
        }
        EXPECT_TRUE(portal.envia());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1")), 1);
    const QDateTime envio = data(QStringLiteral("SELECT DATATRANSFER FROM LogSQL_Web"));
    EXPECT_GE(envio, antes);
    EXPECT_LE(envio, rt::Now());
    EXPECT_EQ(dbs.portal().openRecordset(QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID=1"))->field(0).toLong(), 1);
}

TEST_F(FilaLimites, AQueueThatCannotBeWrittenReturnsFalseAndSaysSo)
{
    bolConectadoWeb = false;
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE LogSQL_Web")));
    EXPECT_FALSE(ExecutaSQL_Web(QStringLiteral("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'A')")));
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_EQ(mensagens::last().style, vbCritical + vbOKOnly);
}
