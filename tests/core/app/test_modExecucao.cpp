#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/app/modExecucao.h"
#include "core/db/DbError.h"
#include "core/db/WriteHook.h"

#include "AoEnviar.h"
#include "PastaPrograma.h"
#include "PontosDeQueda.h"
#include "BancoDeTeste.h"
#include "TestDatabases.h"

#include "core/text/CodePage1252.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
        AvisaRecusasDoPortal(); // what an earlier test left to be told
        mensagens::clear();
        lngIDUsuario = 7;
        lngTempoOcioso = 0;
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE CLIENTES (ID int, NOME varchar(50))")));
        // A scratch table of our own in place of the portal's gateway table.
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DROP TABLE CONTROLLERS")));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("CREATE TABLE CONTROLLERS (ID int, NOME varchar(50))")));
    }
    void TearDown() override { lngIDUsuario = 0; }

    QString logDoDia() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                + u'_' + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }
    // Raw SQL on a database file through a handle of its own, for what the dialect cannot say
    // (triggers); the test's connection, embedded or through ODBC, sees the change on its next statement.
    void sqliteDireto(const QString& catalogo, const char* sql)
    {
        sqlite3* h = nullptr;
        const QByteArray arquivo = QFile::encodeName(dbs.folder() + u'/' + catalogo + QStringLiteral(".db"));
        ASSERT_EQ(sqlite3_open_v2(arquivo.constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(h, 5000);
        char* erro = nullptr;
        const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &erro);
        const std::string texto = erro ? erro : "";
        sqlite3_free(erro);
        sqlite3_close(h);
        ASSERT_EQ(rc, SQLITE_OK) << texto;
    }
    void enfileira(const QString& sql)
    {
        const bool antes = bolConectadoWeb;
        bolConectadoWeb = false;
        ASSERT_TRUE(ExecutaSQL_Web(sql));
        bolConectadoWeb = antes;
    }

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
    QDateTime antes = rt::Now();
    antes.setTime(QTime(antes.time().hour(), antes.time().minute(), antes.time().second()));
    for (const Caso& c : casos)
        EXPECT_TRUE(ExecutaSQL(*cnLocal, c.sql)) << c.sql.toStdString();
    const QDateTime depois = rt::Now();

    const auto linhas = auditoria(dbs.business());
    ASSERT_EQ(linhas.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        EXPECT_EQ(linhas[i].tabela, casos[i].tabela);
        EXPECT_EQ(linhas[i].comando, casos[i].comando);
        EXPECT_EQ(linhas[i].userId, 7);
    }
    // Each row is stamped with the moment it was written, to the second, in local time.
    for (auto rs = dbs.business().openRecordset(QStringLiteral("SELECT DataEvento FROM LogSQL ORDER BY IDLOG")); !rs->eof();
         rs->moveNext()) {
        const QDateTime quando = rs->field(0).toDateTime();
        EXPECT_TRUE(quando >= antes && quando <= depois)
            << quando.toString(Qt::ISODate).toStdString() << " outside " << antes.toString(Qt::ISODate).toStdString()
            << " .. " << depois.toString(Qt::ISODate).toStdString();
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

    // A failed insert hands back no number, not the number of the insert before it.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE NUMERADA (ID int IDENTITY(1,1) PRIMARY KEY, NOME varchar(50))")));
    long long id = -1;
    ASSERT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO NUMERADA (NOME) VALUES ('a')", &id));
    ASSERT_GT(id, 0);
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "INSERT INTO NUMERADA (NAOEXISTE) VALUES ('b')", &id));
    EXPECT_EQ(id, 0);

    // A connection that is gone is a failure told, never a success.
    cnLocal->close();
    mensagens::clear();
    id = -1;
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "INSERT INTO NUMERADA (NOME) VALUES ('c')", &id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
}

// An audit row whose write breaks off takes the statement back with it, and the caller is told.
TEST_F(Execucao, AnAuditRowThatBreaksOffTakesTheStatementBackAndIsTold)
{
    int escritas = 0;
    db::setBeforeWriteHook([&escritas] {
        if (++escritas == 2)  // the statement's own write goes, the audit row's breaks off
            throw db::DbError(QStringLiteral("escrita interrompida"));
    });
    mensagens::clear();
    const bool ok = ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID) VALUES (5)");
    db::setBeforeWriteHook({});
    EXPECT_FALSE(ok);
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CLIENTES"), 0);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL"), 0);
}

TEST_F(Execucao, RowsTheStatementChangedAndARefusalToldOnceTheTransactionIsOver)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'a'), (2, 'b'), (2, 'c')")));
    struct Caso {
        const char* sql;
        bool ok;
        long long linhas;
    };
    for (const Caso& c : {Caso{"UPDATE CLIENTES SET NOME='x' WHERE ID=1", true, 1}, Caso{"UPDATE CLIENTES SET NOME='y' WHERE ID=2", true, 2},
                          Caso{"UPDATE CLIENTES SET NOME='z' WHERE ID=9", true, 0}, Caso{"UPDATE NAOEXISTE SET A=1", false, 0}}) {
        long long linhas = -1;
        EXPECT_EQ(ExecutaSQL(*cnLocal, QString::fromLatin1(c.sql), nullptr, &linhas), c.ok) << c.sql;
        EXPECT_EQ(linhas, c.linhas) << c.sql;
    }
    // The audit row is not counted among the statement's rows.
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL"), 4);

    // Held back: two refusals inside the caller's transaction are told once, after it ended.
    mensagens::clear();
    bool emTransacao = false;
    mensagens::onShown([&](const mensagens::Shown&) { emTransacao = emTransacao || cnLocal->inTransaction(); });
    {
        AvisoErroAdiado fora;
        {
            AvisoErroAdiado aviso;
            db::Transaction t(*cnLocal);
            EXPECT_FALSE(ExecutaSQL(*cnLocal, "UPDATE NAOEXISTE SET A=1"));
            EXPECT_FALSE(ExecutaSQL(*cnLocal, "UPDATE NAOEXISTE SET A=2"));
            EXPECT_TRUE(mensagens::shown().isEmpty());
        }
        EXPECT_TRUE(mensagens::shown().isEmpty());   // the outer one still holds it
    }
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_FALSE(emTransacao);
    // Nothing refused: nothing to tell; and after the last one ends, refusals are told at once again.
    mensagens::clear();
    { AvisoErroAdiado aviso; }
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "UPDATE NAOEXISTE SET A=3"));
    EXPECT_EQ(mensagens::shown().size(), 1);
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


TEST_F(Execucao, ReplayOrderAndShortRows)
{
    auto& b = dbs.business();
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('INSERT INTO CONTROLLERS (ID) VALUES (9)', 1)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('INSERT INTO CONTROLLERS (ID) VALUES (8)', 0)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES (' ab ', 0)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES (NULL, 0)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('abcd', 2)"));

    // Priority 0 first, in key order; short and Null texts are dropped at their turn.
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=8"), 1);
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL_Web"), 3);
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=9"), 1);
    // A text of four characters is run (and here refused by the portal, so it stays).
    TransfereSQLWeb();
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 1);
}

TEST_F(Execucao, KeysAndPrioritiesBeyondSixteenBits)
{
    auto& b = dbs.business();
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (IDLOG, StringSQL, PRIORIDADE) VALUES (40000, 'INSERT INTO CONTROLLERS (ID) VALUES (1)', 32768)"));
    ASSERT_TRUE(b.execute("INSERT INTO LogSQL_Web (IDLOG, StringSQL, PRIORIDADE) VALUES (40001, 'INSERT INTO CONTROLLERS (ID) VALUES (2)', 32768)"));
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 2);
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 2);
}

// A portal write made while older ones wait in the queue goes behind them instead of overtaking
// them (an UPDATE must not run before the queued INSERT of its row).
TEST_F(Execucao, NewPortalWriteWaitsBehindTheQueue)
{
    enfileira("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'a')");
    mensagens::clear();
    ASSERT_TRUE(bolConectadoWeb);
    lngTempoOcioso = 0;
    EXPECT_TRUE(ExecutaSQL_Web("UPDATE CONTROLLERS SET NOME='b' WHERE ID=1"));
    EXPECT_EQ(mensagens::last().prompt, "Comando armazenado !!!");
    EXPECT_TRUE(bolConectadoWeb); // the portal is fine: no reconnection is asked for
    EXPECT_EQ(lngTempoOcioso, 0);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 0);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 2);

    TransfereSQLWeb();
    TransfereSQLWeb();
    auto rs = dbs.portal().openRecordsetWhole("SELECT NOME FROM CONTROLLERS WHERE ID=1");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toString(), "b");

    // With the queue empty, a portal write runs at once again.
    EXPECT_TRUE(ExecutaSQL_Web("UPDATE CONTROLLERS SET NOME='c' WHERE ID=1"));
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE NOME='c'"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 2);
}

// The portal refuses a statement (a code another workstation took meanwhile): it goes behind the
// others with its priority raised, the ones behind it go through in the order they were written, the
// person is told once which statement and why, and the day's log names it. Later portal writes, the
// direct path's and an action's share, do not wait behind it; once the portal takes it, it is sent once.
TEST_F(Execucao, ARefusedStatementGoesBehindAndTheOthersGoThroughInOrder)
{
    auto& portal = dbs.portal();
    ASSERT_TRUE(portal.execute("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'da outra')"));
    ASSERT_TRUE(portal.execute("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (8, 'vizinha')"));
    ASSERT_TRUE(portal.execute("INSERT INTO CONTROLLERS (ID, NOME) VALUES (99, 'vizinho')"));
    enfileira("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'a')");
    enfileira("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'nossa')");
    enfileira("UPDATE CONTROLLERS SET NOME='b' WHERE ID=1");
    enfileira("INSERT INTO CONTROLLERS (ID, NOME) VALUES (2, 'c')");
    const long long recusado = conta(dbs.business(), "SELECT IDLOG FROM LogSQL_Web WHERE StringSQL LIKE '%Franquias%'");
    mensagens::clear();

    for (int i = 0; i < 4; ++i)
        TransfereSQLWeb();
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=1 AND NOME='b'"), 1);
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=2 AND NOME='c'"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 3);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT PRIORIDADE FROM LogSQL_Web WHERE STATUS>=10 AND IDLOG=%1").arg(recusado)), 1);
    EXPECT_TRUE(bolConectadoWeb); // reached: the portal is there
    // The replay tells nobody itself (it may run anywhere); the main window's timer tells, once.
    EXPECT_TRUE(mensagens::shown().isEmpty());
    AvisaRecusasDoPortal();
    ASSERT_EQ(mensagens::shown().size(), 1);
    const mensagens::Shown aviso = mensagens::last();
    EXPECT_EQ(aviso.style, vbExclamation + vbOKOnly);
    EXPECT_TRUE(aviso.prompt.contains(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'nossa')")))
        << aviso.prompt.toStdString();
    EXPECT_TRUE(aviso.prompt.contains(QStringLiteral("UNIQUE constraint failed"))) << aviso.prompt.toStdString();
    EXPECT_TRUE(aviso.prompt.contains(QString::fromUtf8("Comando nº %1").arg(recusado))) << aviso.prompt.toStdString();
    AvisaRecusasDoPortal();
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("TransfereSQLWeb - Erro: o portal recusou o comando %1 da fila: ").arg(recusado)))
        << logDoDia().toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("UNIQUE constraint failed")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" - SQL: INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'nossa')")));

    // Tried again at its turn: refused again, one step further behind, not told again.
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT PRIORIDADE FROM LogSQL_Web WHERE IDLOG=%1").arg(recusado)), 2);
    AvisaRecusasDoPortal();
    EXPECT_EQ(mensagens::shown().size(), 1);

    // While it waits, a portal write runs at once and an action's share goes straight to the portal.
    EXPECT_TRUE(ExecutaSQL_Web("UPDATE CONTROLLERS SET NOME='d' WHERE ID=2"));
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=2 AND NOME='d'"), 1);
    {
        PortalDaAcao acaoPortal(PortalDaAcao::Recusa::Exige);
        {
            db::Transaction tx(*cnLocal);
            ASSERT_TRUE(acaoPortal.deve("INSERT INTO CONTROLLERS (ID, NOME) VALUES (3, 'acao')"));
            tx.commit();
        }
        EXPECT_TRUE(acaoPortal.envia());
    }
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=3"), 1);
    EXPECT_EQ(mensagens::shown().size(), 1); // no "Comando armazenado !!!"

    // The code is free again: the next replay sends it, once.
    ASSERT_TRUE(portal.execute("DELETE FROM Franquias WHERE CodigoFranquia=7"));
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM Franquias WHERE CodigoFranquia=7 AND NomeFranquia='nossa'"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 0);
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS"), 5);
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=99 AND NOME='vizinho'"), 1);
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM CONTROLLERS"), 4);
    EXPECT_EQ(conta(portal, "SELECT COUNT(*) FROM Franquias WHERE CodigoFranquia=8 AND NomeFranquia='vizinha'"), 1);
}

// A portal that cannot be reached (its connection lost under the replay) is no refusal: the head stays
// where it is, its priority untouched, nobody is told, and it goes first when the portal is back.
TEST_F(Execucao, APortalAwayLeavesTheHeadWhereItIsAndRaisesNothing)
{
    enfileira("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'a')");
    enfileira("UPDATE CONTROLLERS SET NOME='b' WHERE ID=1");
    mensagens::clear();
    dbs.portal().close();
    ASSERT_TRUE(bolConectadoWeb);
    for (int i = 0; i < 3; ++i)
        TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10 AND PRIORIDADE=0"), 2);
    AvisaRecusasDoPortal();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("TransfereSQLWeb - Erro: "))) << logDoDia().toStdString();
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("o portal recusou")));
    // Not refused: they still hold a new portal write back.
    EXPECT_TRUE(ExecutaSQL_Web("UPDATE CONTROLLERS SET NOME='c' WHERE ID=1"));
    EXPECT_EQ(mensagens::last().prompt, "Comando armazenado !!!");

    ASSERT_TRUE(dbs.portal().open(dbs.connectionString(QStringLiteral("portal"))));
    for (int i = 0; i < 3; ++i)
        TransfereSQLWeb();
    auto rs = dbs.portal().openRecordsetWhole("SELECT NOME FROM CONTROLLERS WHERE ID=1");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toString(), "c");
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 3);
}

// The priority a refusal writes, and whether a pending row holds a new portal write back: the table's
// default (0) and a Null one are not refused yet; a refused one goes behind every row not refused,
// one step at each refusal, never past what older workstations read into 16 bits (32767). Only the
// first refusal is told.
TEST_F(Execucao, ThePriorityOfARefusedStatementAndWhatItHoldsBack)
{
    struct Caso {
        const char* guardada; // PRIORIDADE as stored
        bool segura;          // holds a new portal write back
        long long depois;     // after one refusal
        bool avisada;
    };
    const Caso casos[] = {
        {"NULL", true, 1, true},      {"0", true, 1, true},          {"-3", true, 1, true},
        {"1", false, 2, false},       {"32766", false, 32767, false}, {"32767", false, 32767, false},
        {"40000", false, 40000, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardada);
        ASSERT_TRUE(dbs.business().execute("DELETE FROM LogSQL_Web"));
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM CONTROLLERS"));
        mensagens::clear();
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES ('INSERT INTO NOVA (ID) VALUES (1)', %1)")
                .arg(QLatin1String(c.guardada))));
        EXPECT_TRUE(ExecutaSQL_Web("INSERT INTO CONTROLLERS (ID) VALUES (1)"));
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), c.segura ? 0 : 1);
        EXPECT_EQ(mensagens::shown().size(), c.segura ? 1 : 0);
        // One replay moves the refused row; the held write, if any, goes at the next.
        TransfereSQLWeb();
        EXPECT_EQ(conta(dbs.business(), "SELECT PRIORIDADE FROM LogSQL_Web WHERE StringSQL LIKE '%NOVA%'"), c.depois);
        mensagens::clear();
        AvisaRecusasDoPortal();
        EXPECT_EQ(mensagens::shown().size(), c.avisada ? 1 : 0);
        TransfereSQLWeb();
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 1);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 1);
    }
}

// An action's replay sends what the portal takes, rows it refused before included (they wait behind,
// not out of the queue). One the portal still refuses moves one step further behind; it was told at
// its first refusal and is no news of this action, whose own rows went on.
TEST_F(Execucao, AnActionsReplayAlsoSendsWhatThePortalRefusedBefore)
{
    struct Caso {
        const char* nome;
        bool portalAceita; // the portal takes the refused statement now
    };
    for (const Caso& c : {Caso{"aceita agora", true}, Caso{"ainda recusa", false}}) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.business().execute("DELETE FROM LogSQL_Web"));
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM CONTROLLERS"));
        sqliteDireto(QStringLiteral("portal"), "CREATE TABLE IF NOT EXISTS RECUSADA (ID INTEGER);"
                                               "CREATE TRIGGER recusa BEFORE INSERT ON RECUSADA BEGIN SELECT RAISE(ABORT, 'recusado'); END;");
        enfileira("INSERT INTO RECUSADA (ID) VALUES (7)");
        TransfereSQLWeb();
        ASSERT_EQ(conta(dbs.business(), "SELECT PRIORIDADE FROM LogSQL_Web WHERE StringSQL LIKE '%RECUSADA%'"), 1);
        enfileira("INSERT INTO CONTROLLERS (ID) VALUES (1)");
        if (c.portalAceita)
            sqliteDireto(QStringLiteral("portal"), "DROP TRIGGER recusa;");
        mensagens::clear();
        EXPECT_TRUE(EnviaDevidoPortal());
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 1);
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM RECUSADA"), c.portalAceita ? 1 : 0);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), c.portalAceita ? 0 : 1);
        EXPECT_TRUE(mensagens::shown().isEmpty());
        if (!c.portalAceita) {
            EXPECT_EQ(conta(dbs.business(), "SELECT PRIORIDADE FROM LogSQL_Web WHERE STATUS>=10"), 2);
            sqliteDireto(QStringLiteral("portal"), "DROP TRIGGER recusa;");
        }
        sqliteDireto(QStringLiteral("portal"), "DROP TABLE RECUSADA;");
    }
}

// Another workstation deals with the head while this one waits for the portal's refusal of it: it
// refused it first (the row already moved) or the portal took it from it (the row sent). This one
// then moves the row no further and tells nobody, so a refusal is told once and a sent row stays sent.
TEST_F(Execucao, ARowAnotherWorkstationDealtWithMeanwhileIsLeftAsItLeftIt)
{
    struct Caso {
        const char* outra;
        const char* estado; // PRIORIDADE|STATUS after
    };
    for (const Caso& c : {Caso{"UPDATE LogSQL_Web SET PRIORIDADE=1", "1|10"}, Caso{"UPDATE LogSQL_Web SET STATUS=1", "0|1"}}) {
        SCOPED_TRACE(c.outra);
        ASSERT_TRUE(dbs.business().execute("DELETE FROM LogSQL_Web"));
        enfileira("INSERT INTO NOVA (ID) VALUES (1)");
        db::Connection estacaoB;
        ASSERT_TRUE(estacaoB.open(dbs.connectionString(QStringLiteral("business"))));
        {
            AoEnviar outra(QStringLiteral("INSERT INTO NOVA"), [&] { ASSERT_TRUE(estacaoB.execute(QLatin1String(c.outra))); });
            TransfereSQLWeb();
            ASSERT_TRUE(outra.enviado());
        }
        auto rs = dbs.business().openRecordsetWhole("SELECT PRIORIDADE, STATUS FROM LogSQL_Web");
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).toString() + u'|' + rs->field(1).toString(), QLatin1String(c.estado));
        mensagens::clear();
        AvisaRecusasDoPortal();
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }
}

// A refusal whose move cannot be written (the business database refuses it) leaves the row where it
// was, untold: the next replay meets it again and moves it then. An action's replay stops there
// instead of meeting it again and again.
TEST_F(Execucao, ARefusalThatCannotBeWrittenLeavesTheRowWhereItWas)
{
    enfileira("INSERT INTO NOVA (ID) VALUES (1)");
    enfileira("INSERT INTO CONTROLLERS (ID) VALUES (1)");
    sqliteDireto(QStringLiteral("business"), "CREATE TRIGGER recusa BEFORE UPDATE OF PRIORIDADE ON LogSQL_Web BEGIN "
                                 "SELECT RAISE(FAIL, 'falha simulada'); END;");
    mensagens::clear();
    EXPECT_FALSE(EnviaDevidoPortal());
    // One attempt: the log names each.
    EXPECT_EQ(logDoDia().count(QStringLiteral("falha simulada")), 1) << logDoDia().toStdString();
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10 AND PRIORIDADE=0"), 2);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 0);
    mensagens::clear();
    AvisaRecusasDoPortal();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("falha simulada"))) << logDoDia().toStdString();

    sqliteDireto(QStringLiteral("business"), "DROP TRIGGER recusa;");
    TransfereSQLWeb();
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT PRIORIDADE FROM LogSQL_Web WHERE STATUS>=10"), 1);
    AvisaRecusasDoPortal();
    EXPECT_EQ(mensagens::shown().size(), 1);
}

// Nothing is told inside a transaction: the refusal waits for the first call with none open. Many
// refusals at once are told in one box, the first five by statement, the others by the day's log.
TEST_F(Execucao, RefusalsAreToldOutsideTransactionsInOneBox)
{
    const QString longo = "INSERT INTO NOVA (ID, TEXTO) VALUES (0, '" + QString(400, u'x') + "')";
    enfileira(longo);
    for (int i = 1; i <= 7; ++i)
        enfileira(QStringLiteral("INSERT INTO NOVA (ID) VALUES (%1)").arg(i));
    for (int i = 0; i < 8; ++i)
        TransfereSQLWeb();
    mensagens::clear();
    {
        db::Transaction tx(*cnLocal);
        AvisaRecusasDoPortal();
        EXPECT_TRUE(mensagens::shown().isEmpty());
    }
    AvisaRecusasDoPortal();
    ASSERT_EQ(mensagens::shown().size(), 1);
    const QString texto = mensagens::last().prompt;
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("O portal recusou 8 comandos"))) << texto.toStdString();
    // A long statement is cut in the box; the day's log keeps it whole.
    EXPECT_TRUE(texto.contains(longo.left(300) + QStringLiteral("...\r"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(longo.left(301)));
    EXPECT_TRUE(logDoDia().contains(longo));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("VALUES (%1)").arg(i))) << i;
    EXPECT_FALSE(texto.contains(QStringLiteral("VALUES (5)")));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Os outros 3 estão no log do dia.")));
}

// The box says what was refused, each once: one refusal by itself, five by statement with no word of
// others, six with the sixth left to the day's log. A refusal that could not be stored for a later
// start is told all the same, by this program, from what it holds; one told is not told again.
TEST_F(Execucao, EachRefusalIsToldOnceWhetherOrNotItCouldBeStored)
{
    const struct {
        int recusas;
        bool guarda; // the refusal can be stored for a later start
    } casos[] = {{1, true}, {5, true}, {6, true}, {1, false}, {6, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.recusas) + (c.guarda ? " stored" : " not stored"));
        ASSERT_TRUE(cnLocal->execute(QStringLiteral("DELETE FROM LogSQL_Web")));
        if (!c.guarda)
            sqliteDireto(QStringLiteral("business"), "CREATE TRIGGER naoguarda BEFORE INSERT ON QVR_RECUSAS_PORTAL BEGIN "
                                                     "SELECT RAISE(FAIL, 'sem lugar'); END;");
        for (int i = 1; i <= c.recusas; ++i)
            enfileira(QStringLiteral("INSERT INTO NOVA (ID) VALUES (%1)").arg(i));
        for (int i = 1; i <= c.recusas; ++i)
            TransfereSQLWeb();
        if (!c.guarda)
            sqliteDireto(QStringLiteral("business"), "DROP TRIGGER naoguarda;");
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10 AND PRIORIDADE=1"), c.recusas);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL"), c.guarda ? c.recusas : 0);
        mensagens::clear();
        AvisaRecusasDoPortal();
        ASSERT_EQ(mensagens::shown().size(), 1);
        const QString texto = mensagens::last().prompt;
        EXPECT_TRUE(texto.startsWith(c.recusas == 1 ? QStringLiteral("O portal recusou um comando ")
                                                    : QStringLiteral("O portal recusou %1 comandos ").arg(c.recusas)))
            << texto.toStdString();
        const int mostradas = std::min(c.recusas, 5);
        EXPECT_EQ(texto.count(QString::fromUtf8("Comando nº ")), mostradas) << texto.toStdString();
        for (int i = 1; i <= mostradas; ++i)
            EXPECT_TRUE(texto.contains(QStringLiteral("VALUES (%1)\rMotivo: ").arg(i))) << i;
        EXPECT_EQ(texto.contains(QStringLiteral("Os outros")), c.recusas > 5) << texto.toStdString();
        if (c.recusas > 5)
            EXPECT_TRUE(texto.endsWith(QString::fromUtf8("\r\rOs outros %1 estão no log do dia.").arg(c.recusas - 5)));
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL"), 0);
        mensagens::clear();
        TransfereSQLWeb();
        AvisaRecusasDoPortal();
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    }
}

// An action made after the commit of a statement the portal is about to refuse: the action's share,
// queued behind it, goes through once the refused one is moved; the person is told the commands were
// stored (one of them stays queued).
TEST_F(Execucao, AnActionsShareGoesThroughPastAStatementRefusedInItsReplay)
{
    enfileira("INSERT INTO NOVA (ID) VALUES (1)");
    mensagens::clear();
    bool enviou = true;
    ASSERT_TRUE(GravaComPortal(QStringLiteral("teste"), [](db::Connection& c, PortalDaAcao& p) {
        return c.execute("INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'acao')") && p.deve("INSERT INTO CONTROLLERS (ID) VALUES (1)")
            && p.deve("UPDATE CONTROLLERS SET NOME='x' WHERE ID=1");
    }, &enviou));
    EXPECT_FALSE(enviou);
    EXPECT_EQ(mensagens::last().prompt, "Comando armazenado !!!");
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=1 AND NOME='x'"), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 2);
    EXPECT_EQ(conta(dbs.business(), "SELECT PRIORIDADE FROM LogSQL_Web WHERE STATUS>=10"), 1);
    mensagens::clear();
    AvisaRecusasDoPortal();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("INSERT INTO NOVA (ID) VALUES (1)")));
}

// A statement that ran on the portal but could not be marked done here is not run again.
TEST_F(Execucao, QueuedStatementTakesEffectOnceWhenTheMarkFails)
{
    for (int i = 1; i <= 10; ++i)
        enfileira(QStringLiteral("INSERT INTO CONTROLLERS (ID) VALUES (%1)").arg(i));
    // Every other attempt to mark a row done fails, as a business database that goes away would.
    sqliteDireto(QStringLiteral("business"), "CREATE TABLE falhas (n INTEGER); INSERT INTO falhas VALUES (0);"
                                 "CREATE TRIGGER falha BEFORE UPDATE OF STATUS ON LogSQL_Web BEGIN "
                                 "UPDATE falhas SET n = n + 1; "
                                 "SELECT RAISE(FAIL, 'falha simulada') WHERE (SELECT n FROM falhas) % 2 = 1; END;");
    for (int i = 0; i < 40 && conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10") > 0; ++i)
        TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 0);
    EXPECT_GE(conta(dbs.business(), "SELECT n FROM falhas"), 15);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 10);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(DISTINCT ID) FROM CONTROLLERS"), 10);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS"), 10);
}

// A portal transaction that fails at its commit leaves the row pending and nothing on the portal.
TEST_F(Execucao, StatementAndItsMarkCommitTogetherOnThePortal)
{
    enfileira("INSERT INTO CONTROLLERS (ID) VALUES (1)");
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE QVR_LOGSQL_WEB_APLICADOS"));
    ASSERT_TRUE(dbs.portal().execute("CREATE TABLE QVR_LOGSQL_WEB_APLICADOS (CHAVE char(40), IDLOG int CHECK (IDLOG < 0), DataAplicacao datetime)"));
    TransfereSQLWeb();
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS"), 0);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 1);
}

TEST_F(Execucao, LineBreaksInsideTextsSurviveThePortalPath)
{
    const QString texto = "linha1\r\nlinha2";
    const QString sql = "INSERT INTO CONTROLLERS (ID, NOME)\r\nVALUES (1, '" + texto + "')\r\n";
    EXPECT_TRUE(ExecutaSQL_Web(sql));
    auto lido = [&](int id) {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT NOME FROM CONTROLLERS WHERE ID=%1").arg(id));
        return rs->eof() ? QString("<nada>") : rs->field(0).toString();
    };
    EXPECT_EQ(lido(1), texto);
    // Queued and replayed: the stored statement keeps the value's line break, loses the layout's.
    enfileira("INSERT INTO CONTROLLERS (ID, NOME)\r\nVALUES (2, 'it''s\r\n[x]')");
    const auto fila = auditoria(dbs.business(), "LogSQL_Web");
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(fila[0].texto, "INSERT INTO CONTROLLERS (ID, NOME) VALUES (2, 'it''s\r\n[x]')");
    TransfereSQLWeb();
    EXPECT_EQ(lido(2), "it's\r\n[x]");
    // A break between two words of the statement keeps them apart.
    EXPECT_TRUE(ExecutaSQL_Web("UPDATE CONTROLLERS SET ID=3\r\nWHERE ID=1"));
    EXPECT_EQ(lido(3), texto);
    // The audited path runs the statement as written and audits the value's break.
    EXPECT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID, NOME)\r\nVALUES (1, '" + texto + "')"));
    EXPECT_EQ(auditoria(dbs.business()).value(0).texto, QString::fromUtf8("INSERT INTO CLIENTES (ID, NOME) VALUES (1, ´") + texto + QString::fromUtf8("´)"));
}

TEST_F(Execucao, TextWithNulIsRefusedWithALogLine)
{
    const QString nul = QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'a") + QChar(0) + QStringLiteral("b')");
    EXPECT_FALSE(ExecutaSQL(*cnLocal, nul));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CLIENTES"), 0);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL"), 0);
    EXPECT_TRUE(logDoDia().contains("ExecutaSQL - Erro: o comando contém o caractere NUL")) << logDoDia().toStdString();
    EXPECT_TRUE(logDoDia().contains("VALUES (1, 'a<NUL>b')"));
    EXPECT_FALSE(ExecutaSQL_Web(QString(nul).replace("CLIENTES", "CONTROLLERS")));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_TRUE(logDoDia().contains("ExecutaSQL_Web - Erro: o comando contém o caractere NUL"));
}

// The statement and its audit row land together: an audit row that cannot be written takes the
// statement back, also inside a transaction the caller holds (only the failed part is undone).
TEST_F(Execucao, StatementAndAuditRowLandTogether)
{
    auto& b = dbs.business();
    ASSERT_TRUE(b.execute("ALTER TABLE LogSQL RENAME TO LogSQL_fora"));
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID) VALUES (1)"));
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM CLIENTES"), 0);
    ASSERT_TRUE(b.execute("ALTER TABLE LogSQL_fora RENAME TO LogSQL"));

    mensagens::clear();
    {
        AvisoErroAdiado aviso;
        db::Transaction tx(*cnLocal);
        EXPECT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID) VALUES (2)"));
        ASSERT_TRUE(b.execute("ALTER TABLE LogSQL RENAME TO LogSQL_fora"));
        EXPECT_FALSE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID) VALUES (3)"));
        ASSERT_TRUE(b.execute("ALTER TABLE LogSQL_fora RENAME TO LogSQL"));
        EXPECT_TRUE(cnLocal->inTransaction());
        tx.commit();
    }
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM CLIENTES"), 1);
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL"), 1);
    {
        db::Transaction tx(*cnLocal);
        EXPECT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID) VALUES (4)"));
    } // the caller gave up: both go
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM CLIENTES"), 1);
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL"), 1);
}

// A statement whose new row's number cannot be read is not kept: the caller, told it failed, would
// otherwise try again over a row it never learned of.
TEST_F(Execucao, AnInsertWhoseNumberCannotBeReadIsNotKept)
{
    // The failure is made in the embedded engine's reserve of numbers, which a driver does not use.
    if (TestesViaOdbc())
        GTEST_SKIP() << "the number is read through the driver, without the embedded reserve";
    auto& b = dbs.business();
    ASSERT_TRUE(b.execute("CREATE TABLE NUMERADA (ID int IDENTITY(1,1) PRIMARY KEY, NOME varchar(50))"));
    long long id = -1;
    ASSERT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO NUMERADA (NOME) VALUES ('primeira')", &id));
    ASSERT_GT(id, 0);
    const long long auditadas = conta(b, "SELECT COUNT(*) FROM LogSQL");
    // The numbers a transaction takes are reserved before they are handed out: a reserve that refuses
    // to be written leaves the number unread.
    {
        sqlite3* h = nullptr;
        const QByteArray reserva = QFile::encodeName(dbs.folder() + QStringLiteral("/business.db-identity"));
        ASSERT_EQ(sqlite3_open_v2(reserva.constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(h, 5000);
        const int rc = sqlite3_exec(h,
                                    "CREATE TRIGGER recusa_i BEFORE INSERT ON reserve BEGIN SELECT RAISE(FAIL, 'recusada'); END;"
                                    "CREATE TRIGGER recusa_u BEFORE UPDATE ON reserve BEGIN SELECT RAISE(FAIL, 'recusada'); END;",
                                    nullptr, nullptr, nullptr);
        sqlite3_close(h);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    mensagens::clear();
    id = -1;
    EXPECT_FALSE(ExecutaSQL(*cnLocal, "INSERT INTO NUMERADA (NOME) VALUES ('segunda')", &id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM NUMERADA WHERE NOME = 'segunda'"), 0);
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM NUMERADA WHERE NOME = 'primeira'"), 1);
    EXPECT_EQ(conta(b, "SELECT COUNT(*) FROM LogSQL"), auditadas);
}

namespace {

const char* kPastaRajada = "GX_RAJADA_PASTA";
const char* kBaseRajada = "GX_RAJADA_BASE";

QString insercaoRajada(long long id) { return QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (%1, 'n%1')").arg(id); }

} // namespace

// Run by the test below in a child process: audited inserts as fast as they go, until killed.
TEST(ExecucaoFilho, DISABLED_Rajada)
{
    const QString pasta = qEnvironmentVariable(kPastaRajada);
    if (pasta.isEmpty())
        GTEST_SKIP();
    auto c = std::make_shared<db::Connection>();
    ASSERT_TRUE(c->open(QStringLiteral("Provider=SQLOLEDB.1;User ID=sa;Password=x;Initial Catalog=business;Data Source=")
                        + pasta));
    cnLocal = c;
    intTipoBanco = 2;
    lngIDUsuario = 7;
    long long id = qEnvironmentVariable(kBaseRajada).toLongLong();
    EXPECT_TRUE(ExecutaSQL(*c, insercaoRajada(id++)));
    fputs("pronto\n", stdout);
    fflush(stdout);
    for (;;)
        EXPECT_TRUE(ExecutaSQL(*c, insercaoRajada(id++)));
}

TEST_F(Execucao, KilledDuringABurstEveryRowHasItsAuditRow)
{
    const int rodadas = 20;
    for (int r = 0; r < rodadas; ++r) {
        QProcess filho;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kPastaRajada, dbs.folder());
        env.insert(kBaseRajada, QString::number((r + 1) * 1000000LL));
        filho.setProcessEnvironment(env);
        filho.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=ExecucaoFilho.DISABLED_Rajada"});
        ASSERT_TRUE(filho.waitForStarted());
        QByteArray saida;
        while (!saida.contains("pronto") && filho.state() == QProcess::Running) {
            filho.waitForReadyRead(100);
            saida += filho.readAllStandardOutput();
        }
        ASSERT_TRUE(saida.contains("pronto")) << saida.toStdString();
        QThread::msleep(5 + QRandomGenerator::global()->bounded(60));
        filho.kill();
        filho.waitForFinished();
    }

    QSet<QString> auditadas;
    for (const LinhaAuditoria& l : auditoria(dbs.business()))
        auditadas.insert(l.texto);
    long long linhas = 0, semAuditoria = 0;
    for (auto rs = dbs.business().openRecordset("SELECT ID FROM CLIENTES"); !rs->eof(); rs->moveNext()) {
        ++linhas;
        QString esperado = insercaoRajada(rs->field(0).toLong());
        esperado.replace(u'\'', QChar(0x00B4));
        if (!auditadas.contains(esperado))
            ++semAuditoria;
    }
    EXPECT_GT(linhas, rodadas);
    EXPECT_EQ(semAuditoria, 0) << "of " << linhas << " rows";
    EXPECT_EQ(auditadas.size(), linhas);
}

namespace {

// The queue of the kill test below: a statement the portal refuses among others that depend on each
// other's order.
void semeiaFilaComRecusa(TestDatabases& dbs)
{
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE CONTROLLERS"));
    ASSERT_TRUE(dbs.portal().execute("CREATE TABLE CONTROLLERS (ID int, NOME varchar(50))"));
    ASSERT_TRUE(dbs.portal().execute("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'da outra')"));
    for (const char* sql : {"INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'a')", "INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'nossa')",
                            "UPDATE CONTROLLERS SET NOME=NOME + 'b' WHERE ID=1", "INSERT INTO CONTROLLERS (ID, NOME) VALUES (2, 'c')"})
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO LogSQL_Web (StringSQL) VALUES (") + SqlQuote(QLatin1String(sql)) + u')'));
}

// In a child process: `replays` replays of that queue, killed before the write its parent named.
void replaysNoFilho(int replays)
{
    TestDatabases dbs;
    semeiaFilaComRecusa(dbs);
    ImprimeParaOPai("pasta", dbs.folder());
    ArmaQueda();
    for (int i = 0; i < replays; ++i)
        TransfereSQLWeb();
}

} // namespace

// Run by the test below in a child process: the replay of that queue, killed before the write named.
TEST(ExecucaoFilho, DISABLED_ReplayComRecusa) { replaysNoFilho(6); }

// Killed anywhere in a replay that meets a refusal, then started again and replayed: every statement
// the portal accepts took effect once, in the order written; the refused one waits behind, moved.
TEST_F(Execucao, KilledDuringAReplayWithARefusalEveryStatementTakesEffectOnce)
{
    const int mortes = CadaQueda("ExecucaoFilho.DISABLED_ReplayComRecusa", 60, [&](const Queda&, const QString& pasta) {
        BancosDoFilho b(pasta);
        bolConectadoWeb = true;
        for (int i = 0; i < 6; ++i)
            TransfereSQLWeb();
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=1").toLongLong(), 1);
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT NOME FROM CONTROLLERS WHERE ID=1").toString(), "ab");
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=2").toLongLong(), 1);
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS").toLongLong(), 3);
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT NomeFranquia FROM Franquias WHERE CodigoFranquia=7").toString(), "da outra");
        EXPECT_EQ(BancosDoFilho::valor(*b.negocio, "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1").toLongLong(), 3);
        EXPECT_GE(BancosDoFilho::valor(*b.negocio, "SELECT PRIORIDADE FROM LogSQL_Web WHERE STATUS>=10 AND StringSQL LIKE '%Franquias%'")
                      .toLongLong(),
                  1);
    });
    EXPECT_GE(mortes, 8);
}

// Run by the test below in a child process: one replay of each queued statement, the refused one
// among them, killed before the write named.
TEST(ExecucaoFilho, DISABLED_UmaRecusaNaFila) { replaysNoFilho(4); }

// Killed before any write of one pass over the queue (the refused statement's portal transaction and
// its move behind the others among them), then started again and replayed until only the refused one
// waits: every accepted statement took effect once, and the refused one was moved behind exactly once
// (priority 1), told at the restart only when the killed run had not moved it yet.
TEST_F(Execucao, KilledAroundARefusalTheRestartMovesItBehindOnce)
{
    const int mortes = CadaQueda("ExecucaoFilho.DISABLED_UmaRecusaNaFila", 40, [&](const Queda&, const QString& pasta) {
        BancosDoFilho b(pasta);
        bolConectadoWeb = true;
        const QString recusada = QStringLiteral("StringSQL LIKE '%Franquias%'");
        const long long antes = BancosDoFilho::valor(*b.negocio, "SELECT ISNULL(PRIORIDADE, 0) FROM LogSQL_Web WHERE " + recusada).toLongLong();
        mensagens::clear();
        for (int i = 0; i < 10 && BancosDoFilho::valor(*b.negocio, "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10 AND NOT " + recusada)
                                          .toLongLong() > 0;
             ++i)
            TransfereSQLWeb();
        AvisaRecusasDoPortal();
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT NOME FROM CONTROLLERS WHERE ID=1").toString(), "ab");
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT COUNT(*) FROM CONTROLLERS").toLongLong(), 2);
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS").toLongLong(), 3);
        EXPECT_EQ(BancosDoFilho::valor(*b.portal, "SELECT NomeFranquia FROM Franquias WHERE CodigoFranquia=7").toString(), "da outra");
        EXPECT_EQ(BancosDoFilho::valor(*b.negocio, "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1").toLongLong(), 3);
        EXPECT_EQ(BancosDoFilho::valor(*b.negocio, "SELECT PRIORIDADE FROM LogSQL_Web WHERE STATUS>=10 AND " + recusada).toLongLong(), 1);
        // Told once: by the restart's own replay, or from what the killed run stored.
        EXPECT_EQ(mensagens::shown().size(), 1) << "moved before the kill: " << antes;
        EXPECT_EQ(BancosDoFilho::valor(*b.negocio, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL").toLongLong(), 0);
    });
    EXPECT_GE(mortes, 6);
}

// Run by the test below in a child process: a statement the portal refuses is replayed, the person goes
// on working (an audited write), then the main window's timer tells the refusal; killed before the
// write named.
TEST(ExecucaoFilho, DISABLED_RecusaTrabalhoEAviso)
{
    TestDatabases dbs;
    ASSERT_TRUE(dbs.business().execute("CREATE TABLE CLIENTES (ID int, NOME varchar(50))"));
    ASSERT_TRUE(dbs.portal().execute("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'da outra')"));
    ASSERT_TRUE(dbs.business().execute("INSERT INTO LogSQL_Web (StringSQL) VALUES ('INSERT INTO Franquias (CodigoFranquia, NomeFranquia) "
                                       "VALUES (7, ''nossa'')')"));
    ImprimeParaOPai("pasta", dbs.folder());
    bolConectadoWeb = true;
    mensagens::clear();
    ArmaQueda();
    TransfereSQLWeb();
    ASSERT_TRUE(ExecutaSQL(*cnLocal, "INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'depois')"));
    AvisaRecusasDoPortal();
    EXPECT_EQ(mensagens::shown().size(), 1);
}

constexpr const char* kPastaDoInicio = "QVR_PASTA_DO_INICIO";
// The program folder of the workstation that starts (which workstation it is).
constexpr const char* kPastaDaEstacao = "QVR_PASTA_DA_ESTACAO";

// Run by the tests below in a child process: a program starting on the databases a killed one left (or
// another workstation's, while its box is up), the portal away (no replay runs), at the main window's
// first tick.
TEST(ExecucaoFilho, DISABLED_IniciaEAvisa)
{
    SetProgramFolder(qEnvironmentVariable(kPastaDaEstacao));
    BancosDoFilho b(qEnvironmentVariable(kPastaDoInicio));
    bolConectadoWeb = false;
    mensagens::clear();
    AvisaRecusasDoPortal();
    ImprimeParaOPai("avisos", QString::number(mensagens::shown().size()));
    if (!mensagens::shown().isEmpty())
        ImprimeParaOPai("texto", QString(mensagens::last().prompt).replace(u'\r', u' ').replace(u'\n', u' '));
}

// Killed between the refusal and the moment it is told, the program leaves the refusal stored: the next
// start tells it from what is stored, once, at its first tick with no replay before it, and even after
// the portal took the statement meanwhile; killed before the refusal was stored, there is nothing to
// tell; killed after it was told, the row stays only until then (told again rather than never).
TEST_F(Execucao, ARefusalNotYetToldWhenTheProgramIsKilledIsToldAtTheNextStart)
{
    int guardadas = 0;
    const int mortes = CadaQueda("ExecucaoFilho.DISABLED_RecusaTrabalhoEAviso", 40, [&](const Queda&, const QString& pasta) {
        {
            // A new program on a copy of what the killed one left, the portal away.
            QTemporaryDir copia;
            ASSERT_TRUE(copia.isValid());
            for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files))
                ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), copia.filePath(f.fileName())));
            const long long guardada = [&] {
                BancosDoFilho c(copia.path());
                return BancosDoFilho::valor(*c.negocio, QStringLiteral("SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL")).toLongLong();
            }();
            // The killed program's own workstation starts again.
            qputenv(kPastaDoInicio, copia.path().toUtf8());
            qputenv(kPastaDaEstacao, pasta.toUtf8());
            const Queda inicio = RodaAteAQueda("ExecucaoFilho.DISABLED_IniciaEAvisa", 0);
            qunsetenv(kPastaDoInicio);
            qunsetenv(kPastaDaEstacao);
            ASSERT_TRUE(inicio.terminou) << inicio.saida.toStdString();
            EXPECT_EQ(inicio.valor("avisos"), QString::number(guardada));
            if (guardada > 0)
                EXPECT_TRUE(inicio.valor("texto").contains(QStringLiteral("UNIQUE constraint failed"))) << inicio.saida.toStdString();
        }
        BancosDoFilho b(pasta);
        // This program is the killed one's workstation started again.
        SetProgramFolder(pasta);
        const auto volta = qScopeGuard([&] { SetProgramFolder(dbs.folder()); });
        const auto n = [&](db::Connection& c, const char* sql) { return BancosDoFilho::valor(c, QLatin1String(sql)).toLongLong(); };
        const long long movida = n(*b.negocio, "SELECT ISNULL(PRIORIDADE, 0) FROM LogSQL_Web");
        EXPECT_EQ(n(*b.negocio, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL"), movida > 0 ? 1 : 0);
        guardadas += movida > 0;
        // The portal takes the statement now: what is told at the start comes from what was stored.
        ASSERT_TRUE(b.portal->execute("DELETE FROM Franquias WHERE CodigoFranquia=7"));
        bolConectadoWeb = true;
        mensagens::clear();
        TransfereSQLWeb();
        AvisaRecusasDoPortal();
        EXPECT_EQ(n(*b.portal, "SELECT COUNT(*) FROM Franquias WHERE CodigoFranquia=7 AND NomeFranquia='nossa'"), 1);
        ASSERT_EQ(mensagens::shown().size(), movida > 0 ? 1 : 0);
        if (movida > 0) {
            const QString texto = mensagens::last().prompt;
            EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia) VALUES (7, 'nossa')")))
                << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("UNIQUE constraint failed"))) << texto.toStdString();
        }
        // Told once: neither this program nor the next start tells it again.
        EXPECT_EQ(n(*b.negocio, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL"), 0);
        mensagens::clear();
        TransfereSQLWeb();
        AvisaRecusasDoPortal();
        EXPECT_TRUE(mensagens::shown().isEmpty());
    });
    EXPECT_GE(mortes, 5);
    EXPECT_GE(guardadas, 2) << "no kill fell between the refusal and its telling";
}

namespace {

// A stored refusal, as the replay leaves one (its queue row moved behind, its reason kept), taken by
// nobody or by the workstation `tomadaPor`.
void guardaRecusa(db::Connection& c, long long id, const QString& comando, const QString& motivo, const QString& tomadaPor = QString())
{
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO LogSQL_Web (IDLOG, StringSQL, STATUS, PRIORIDADE) VALUES (%1, ").arg(id)
                          + SqlQuote(comando) + QStringLiteral(", 10, 1)")));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_RECUSAS_PORTAL (IDLOG, MOTIVO, TOMADA_POR) VALUES (%1, ").arg(id)
                          + SqlQuote(motivo) + QStringLiteral(", ") + (tomadaPor.isEmpty() ? QStringLiteral("NULL") : SqlQuote(tomadaPor))
                          + u')'));
}

// Another workstation (its own program folder) starting on the databases of `pasta`: how many boxes
// it showed.
int outraEstacaoIniciaEm(const QString& pasta, const QString& pastaDaEstacao)
{
    qputenv(kPastaDoInicio, pasta.toUtf8());
    qputenv(kPastaDaEstacao, pastaDaEstacao.toUtf8());
    const Queda inicio = RodaAteAQueda("ExecucaoFilho.DISABLED_IniciaEAvisa", 0);
    qunsetenv(kPastaDoInicio);
    qunsetenv(kPastaDaEstacao);
    EXPECT_TRUE(inicio.terminou) << inicio.saida.toStdString();
    return inicio.valor("avisos").isEmpty() ? -1 : inicio.valor("avisos").toInt();
}

} // namespace

// Two workstations that start together after a kill: the one that takes the stored refusal tells it, in
// a box shown after its taking committed; the other, starting while that box is up, finds it taken and
// tells nothing. A refusal another workstation is telling stays as it is, neither told nor removed.
TEST_F(Execucao, TwoWorkstationsStartingTogetherTellAStoredRefusalOnce)
{
    // This program's replay meets a statement the portal refuses: the refusal is stored.
    enfileira(QStringLiteral("INSERT INTO NOVA (ID) VALUES (1)"));
    TransfereSQLWeb();
    ASSERT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL"), 1);
    const long long id = conta(dbs.business(), "SELECT IDLOG FROM QVR_RECUSAS_PORTAL");
    guardaRecusa(dbs.business(), 502, QStringLiteral("DELETE FROM Franquias WHERE CodigoFranquia=9"), QStringLiteral("outro motivo"),
                 QStringLiteral("outra-estacao 0123456789abcdef"));
    const QString vizinha = QStringLiteral("SELECT IDLOG, MOTIVO, TOMADA_POR FROM QVR_RECUSAS_PORTAL WHERE IDLOG=502");
    const auto linha = [&](const QString& sql) {
        auto rs = dbs.business().openRecordsetWhole(sql);
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).toString();
        return r.join(u'|');
    };
    const QString vizinhaAntes = linha(vizinha);
    ASSERT_FALSE(vizinhaAntes.isEmpty());
    QTemporaryDir outraEstacao;
    ASSERT_TRUE(outraEstacao.isValid());
    int avisosDaOutra = -2;
    QString tomadaDuranteACaixa;
    mensagens::clear();
    mensagens::onShown([&](const mensagens::Shown&) {
        tomadaDuranteACaixa = linha(QStringLiteral("SELECT TOMADA_POR FROM QVR_RECUSAS_PORTAL WHERE IDLOG=%1").arg(id));
        avisosDaOutra = outraEstacaoIniciaEm(dbs.folder(), outraEstacao.path());
    });
    AvisaRecusasDoPortal();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(tomadaDuranteACaixa, MarcaDaEstacao());
    EXPECT_EQ(avisosDaOutra, 0);
    const QString texto = mensagens::last().prompt;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("O portal recusou um comando "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Comando nº %1: INSERT INTO NOVA (ID) VALUES (1)\rMotivo: ").arg(id)))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("502"))) << texto.toStdString();
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE IDLOG=" + QString::number(id)), 0);
    EXPECT_EQ(linha(vizinha), vizinhaAntes);
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("AvisaRecusasDoPortal - Erro"))) << logDoDia().toStdString();
    // Told once: this workstation's next look finds nothing more to tell.
    mensagens::clear();
    TransfereSQLWeb();
    AvisaRecusasDoPortal();
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// The taking refused by the database: nothing is told now (nothing was taken), the day's log says why
// in the database's words alone, and the refusal waits untaken, to be told once it can be taken.
TEST_F(Execucao, ARefusalThatCannotBeTakenIsLeftForTheNextLook)
{
    enfileira(QStringLiteral("INSERT INTO NOVA (ID) VALUES (1)"));
    sqliteDireto(QStringLiteral("business"), "CREATE TRIGGER naotoma BEFORE UPDATE ON QVR_RECUSAS_PORTAL BEGIN "
                                             "SELECT RAISE(ABORT, 'sem tomar'); END;");
    TransfereSQLWeb();
    ASSERT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE TOMADA_POR IS NULL"), 1);
    mensagens::clear();
    cnLocal->addError(QStringLiteral("mensagem anterior"));
    AvisaRecusasDoPortal();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // The database's words (through a driver, with its own marks around them), and nothing older.
    const QString linha = logDoDia().section(QStringLiteral("AvisaRecusasDoPortal - Erro: "), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(linha.contains(QStringLiteral("sem tomar"))) << logDoDia().toStdString();
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("mensagem anterior")));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE TOMADA_POR IS NULL"), 1);
    sqliteDireto(QStringLiteral("business"), "DROP TRIGGER naotoma;");
    bolConectadoWeb = false; // the next look, without a replay
    TransfereSQLWeb();
    AvisaRecusasDoPortal();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("INSERT INTO NOVA (ID) VALUES (1)")));
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL"), 0);
}

// Run by the test below in a child process: a program tells a stored refusal, killed before the write
// named (taking it, committing the taking, removing it once told).
TEST(ExecucaoFilho, DISABLED_TomaEAvisa)
{
    TestDatabases dbs;
    guardaRecusa(dbs.business(), 601, QStringLiteral("INSERT INTO Franquias (CodigoFranquia) VALUES (7)"), QStringLiteral("recusado"));
    guardaRecusa(dbs.business(), 602, QStringLiteral("DELETE FROM Franquias WHERE CodigoFranquia=9"), QStringLiteral("outro motivo"),
                 QStringLiteral("outra-estacao 0123456789abcdef"));
    ImprimeParaOPai("pasta", dbs.folder());
    bolConectadoWeb = false;
    mensagens::clear();
    mensagens::onShown([](const mensagens::Shown&) { ImprimeParaOPai("caixa", QStringLiteral("1")); });
    ArmaQueda();
    AvisaRecusasDoPortal();
    EXPECT_EQ(mensagens::shown().size(), 1);
}

// Killed with the box up (or before its taking was committed), a program leaves the refusal stored:
// another workstation starting then tells it only if nobody had taken it, and the killed workstation's
// next start tells it in any case, once; the refusal another workstation is telling is left alone.
TEST_F(Execucao, ARefusalWhoseBoxNeverClosedIsToldAtTheWorkstationsNextStart)
{
    int comCaixa = 0;
    QTemporaryDir outraEstacao;
    ASSERT_TRUE(outraEstacao.isValid());
    const int mortes = CadaQueda("ExecucaoFilho.DISABLED_TomaEAvisa", 10, [&](const Queda& q, const QString& pasta) {
        const bool caixaAberta = q.valor("caixa") == QStringLiteral("1");
        comCaixa += caixaAberta;
        const auto n = [](const QString& onde, const char* sql) {
            BancosDoFilho b(onde);
            return BancosDoFilho::valor(*b.negocio, QLatin1String(sql)).toLongLong();
        };
        const auto tomadaPorNinguem = [&](const QString& onde) {
            return n(onde, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE IDLOG=601 AND TOMADA_POR IS NULL");
        };
        ASSERT_EQ(n(pasta, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE IDLOG=601"), 1);
        EXPECT_EQ(tomadaPorNinguem(pasta), caixaAberta ? 0 : 1);
        {
            // Another workstation starting now, on a copy of what the killed one left.
            QTemporaryDir copia;
            ASSERT_TRUE(copia.isValid());
            for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files))
                ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), copia.filePath(f.fileName())));
            EXPECT_EQ(outraEstacaoIniciaEm(copia.path(), outraEstacao.path()), caixaAberta ? 0 : 1);
        }
        // The killed workstation starts again: it tells the refusal, once, and removes it.
        EXPECT_EQ(outraEstacaoIniciaEm(pasta, pasta), 1);
        EXPECT_EQ(n(pasta, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE IDLOG=601"), 0);
        EXPECT_EQ(outraEstacaoIniciaEm(pasta, pasta), 0);
        EXPECT_EQ(n(pasta, "SELECT COUNT(*) FROM QVR_RECUSAS_PORTAL WHERE IDLOG=602 AND TOMADA_POR='outra-estacao 0123456789abcdef' "
                           "AND MOTIVO='outro motivo'"),
                  1);
    });
    EXPECT_GE(comCaixa, 1) << "no kill fell while the box was up";
    EXPECT_GE(mortes - comCaixa, 2) << "no kill fell before the refusal was taken";
}

namespace {

// One action as the screens write it: a business row and its portal share, the business transaction
// committed only when every statement of the share was taken. True when the action was stored.
bool acao(PortalDaAcao& portal, int id, const QStringList& devidos)
{
    {
        db::Transaction tx(*cnLocal);
        if (!cnLocal->execute(QStringLiteral("INSERT INTO CLIENTES (ID, NOME) VALUES (%1, 'acao')").arg(id)))
            return false;
        for (const QString& sql : devidos)
            if (!portal.deve(sql))
                return false;
        tx.commit();
    }
    return true;
}

} // namespace

// The action marks sent only the notes it sent itself: rows another workstation queued meanwhile stay
// pending, and the replay after the action sends them, each once.
TEST_F(Execucao, ActionMarksOnlyItsOwnShareAndAnotherWorkstationsRowsGoByTheReplay)
{
    ASSERT_TRUE(dbs.business().execute("INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'vizinho')"));
    PortalDaAcao portal(PortalDaAcao::Recusa::Exige);
    ASSERT_TRUE(acao(portal, 2, {"INSERT INTO CONTROLLERS (ID, NOME) VALUES (10, 'a')"}));
    // Between the business commit and the portal's, workstation B queues two statements of its own.
    db::Connection estacaoB;
    ASSERT_TRUE(estacaoB.open(dbs.connectionString(QStringLiteral("business"))));
    for (const int id : {20, 21})
        ASSERT_TRUE(estacaoB.execute(QStringLiteral("INSERT INTO LogSQL_Web (StringSQL, PRIORIDADE) VALUES "
                                                    "('INSERT INTO CONTROLLERS (ID, NOME) VALUES (%1, ''b'')', 0)")
                                         .arg(id)));
    EXPECT_TRUE(portal.envia());
    for (const int id : {10, 20, 21})
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID=%1").arg(id)), 1) << id;
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 3);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS"), 3);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CLIENTES WHERE ID=1 AND NOME='vizinho'"), 1);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// A share the portal refuses: an Exige action is refused whole (neither database keeps anything of
// it, its earlier statement on the portal included); a Fila one is stored with its whole share queued,
// the portal marked away and the user told the commands were stored, and the replay sends the share
// once the portal takes it.
TEST_F(Execucao, PortalRefusingAShareRefusesOrQueuesTheAction)
{
    struct Caso {
        PortalDaAcao::Recusa recusa;
        bool guardada;
    };
    for (const Caso caso : {Caso{PortalDaAcao::Recusa::Exige, false}, Caso{PortalDaAcao::Recusa::Fila, true}}) {
        SCOPED_TRACE(caso.guardada ? "Fila" : "Exige");
        mensagens::clear();
        bolConectadoWeb = true;
        lngTempoOcioso = 0;
        ASSERT_TRUE(dbs.business().execute("DELETE FROM CLIENTES"));
        ASSERT_TRUE(dbs.business().execute("DELETE FROM LogSQL_Web"));
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM CONTROLLERS"));
        (void)dbs.portal().execute("DROP TABLE NOVA");
        ASSERT_TRUE(dbs.business().execute("INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'vizinho')"));
        ASSERT_TRUE(dbs.portal().execute("INSERT INTO CONTROLLERS (ID, NOME) VALUES (1, 'vizinho')"));
        bool enviou = false;
        bool guardou = false;
        {
            PortalDaAcao portal(caso.recusa);
            guardou = acao(portal, 2, {"INSERT INTO CONTROLLERS (ID, NOME) VALUES (10, 'a')", "INSERT INTO NOVA (ID) VALUES (1)"});
            if (guardou)
                enviou = portal.envia();
        }
        EXPECT_EQ(guardou, caso.guardada);
        EXPECT_FALSE(enviou);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CLIENTES WHERE ID=2"), caso.guardada ? 1 : 0);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), caso.guardada ? 2 : 0);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 0);
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=10"), 0);
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM QVR_LOGSQL_WEB_APLICADOS"), 0);
        EXPECT_EQ(bolConectadoWeb, !caso.guardada);
        EXPECT_EQ(lngTempoOcioso, caso.guardada ? 885 : 0);
        if (caso.guardada) {
            EXPECT_EQ(mensagens::last().prompt, "Comando armazenado !!!");
            ASSERT_TRUE(dbs.portal().execute("CREATE TABLE NOVA (ID int)"));
            bolConectadoWeb = true;
            EXPECT_TRUE(EnviaDevidoPortal());
            EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=10"), 1);
            EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM NOVA"), 1);
            EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"), 2);
        }
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM CLIENTES WHERE ID=1 AND NOME='vizinho'"), 1);
        EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE ID=1 AND NOME='vizinho'"), 1);
    }
}
