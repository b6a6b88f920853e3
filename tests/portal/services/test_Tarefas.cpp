#include "portal/services/modTarefas.h"

#include "AoEnviar.h"
#include "PortalTest.h"
#include "core/db/DbError.h"
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QTimer>

namespace {

struct Tarefa {
    long long id = 0;
    int evento = 0;
    long long ponto = 0;
    QString nomePonto, email, nomeGateway;
    QDateTime dataEvento, dataIntroducao;
    double medido = 0, limite = 0;
    int status = 0;
};

class Tarefas : public PortalTest {
protected:
    QList<Tarefa> tarefas()
    {
        QList<Tarefa> r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT IDTAREFA, EVENTO, SUBSTATIONID, SUBSTATIONNAME, EMAIL, CONTROLLERNAME, DATAEVENTO, "
            "DATAINTRODUCAO, VALORMEDIDO, VALORLIMITE, STATUS FROM TAREFAS ORDER BY IDTAREFA"));
        for (; !rs->eof(); rs->moveNext())
            r.append({rs->field(0).toLong(), int(rs->field(1).toLong()), rs->field(2).toLong(),
                      rs->field(3).toString(), rs->field(4).toString(), rs->field(5).toString(),
                      rs->field(6).toDateTime(), rs->field(7).toDateTime(), rs->field(8).toDouble(),
                      rs->field(9).toDouble(), int(rs->field(10).toLong())});
        return r;
    }

    // A task already in the queue, queued long ago.
    void semeia(int evento, long ponto, const QDateTime& data, int status)
    {
        ASSERT_TRUE(dbs.portal().execute(
            QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, VALORMEDIDO, "
                           "VALORLIMITE, EMAIL, STATUS, DATAINTRODUCAO, CONTROLLERNAME) VALUES (%1, %2, 'antigo', "
                           "'%3', 1, 1, 'velho@x.com', %4, '01/01/2020 00:00:00', 'GW antigo')")
                .arg(evento)
                .arg(ponto)
                .arg(data.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")))
                .arg(status)));
    }

    const QDateTime quando = rt::DataHora(QDate(2026, 3, 10), QTime(14, 30, 15));
};

} // namespace

TEST_F(Tarefas, InsertsPendingRowWithCleanedNamesAndUntouchedEmail)
{
    const QDateTime antes = rt::Now().addSecs(-1);
    EXPECT_EQ(MarcaTarefa(4711, "Ponto 'A', bloco B", quando, etConsolidacaoDiaria, 1.5, 2.25,
                          "o'brien@x.com, ana@y.com", "GW,1 'norte'"),
              ResultadoTarefa::Inserida);

    const auto t = tarefas();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].evento, 22);
    EXPECT_EQ(t[0].ponto, 4711);
    EXPECT_EQ(t[0].nomePonto, "Ponto A. bloco B");
    EXPECT_EQ(t[0].nomeGateway, "GW.1 norte");
    // The address list keeps its commas; an apostrophe in it is stored, not a broken statement.
    EXPECT_EQ(t[0].email, "o'brien@x.com, ana@y.com");
    EXPECT_EQ(t[0].dataEvento, quando);
    EXPECT_DOUBLE_EQ(t[0].medido, 1.5);
    EXPECT_DOUBLE_EQ(t[0].limite, 2.25);
    EXPECT_EQ(t[0].status, stTarefaPendente);
    EXPECT_GE(t[0].dataIntroducao, antes);
    EXPECT_LE(t[0].dataIntroducao, rt::Now().addSecs(1));
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(Tarefas, PointZeroOnlyForEventsNineAndTwenty)
{
    struct Caso {
        int evento;
        ResultadoTarefa esperado;
    };
    for (const Caso& c : {Caso{9, ResultadoTarefa::Inserida}, Caso{20, ResultadoTarefa::Inserida},
                          Caso{22, ResultadoTarefa::SemPonto}, Caso{28, ResultadoTarefa::SemPonto},
                          Caso{15, ResultadoTarefa::SemPonto}})
        EXPECT_EQ(MarcaTarefa(0, "", quando, c.evento, 0, 0, "", ""), c.esperado) << c.evento;

    const auto t = tarefas();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].evento, 9);
    EXPECT_EQ(t[1].evento, 20);
    // The alarm 20 on point 0 is merged like any other alarm.
    EXPECT_EQ(MarcaTarefa(0, "", quando.addSecs(3600), 20, 0, 0, "", ""), ResultadoTarefa::Renovada);
    EXPECT_EQ(tarefas().size(), 2);
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(Tarefas, AlarmMergesWithinTwelveHoursBothEndsIncluded)
{
    struct Caso {
        const char* nome;
        int eventoExistente;
        long pontoExistente;
        qint64 deslocamento; // existing task's date relative to the new one, in seconds
        int status;
        ResultadoTarefa esperado;
    };
    const qint64 h12 = 12 * 3600;
    const QList<Caso> casos = {
        {"12 h before, pending", 15, 10, -h12, 10, ResultadoTarefa::Renovada},
        {"12 h after, pending", 15, 10, h12, 10, ResultadoTarefa::Renovada},
        {"12 h 1 s before", 15, 10, -h12 - 1, 10, ResultadoTarefa::Inserida},
        {"12 h 1 s after", 15, 10, h12 + 1, 10, ResultadoTarefa::Inserida},
        {"blocked by the server", 15, 10, -3600, 11, ResultadoTarefa::JaTomada},
        {"done by the server", 15, 10, 0, 1, ResultadoTarefa::JaTomada},
        {"other point", 15, 11, 0, 10, ResultadoTarefa::Inserida},
        {"other alarm", 16, 10, 0, 10, ResultadoTarefa::Inserida},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM TAREFAS"));
        semeia(c.eventoExistente, c.pontoExistente, quando.addSecs(c.deslocamento), c.status);
        const QDateTime antes = rt::Now().addSecs(-1);

        EXPECT_EQ(MarcaTarefa(10, "Novo, 'P'", quando, 15, 7, 8, "novo@x.com", "GW novo"), c.esperado) << c.nome;

        const auto t = tarefas();
        switch (c.esperado) {
        case ResultadoTarefa::Renovada:
            ASSERT_EQ(t.size(), 1) << c.nome;
            EXPECT_EQ(t[0].evento, 15);
            EXPECT_EQ(t[0].ponto, 10);
            EXPECT_EQ(t[0].nomePonto, "Novo. P");
            EXPECT_EQ(t[0].dataEvento, quando);
            EXPECT_DOUBLE_EQ(t[0].medido, 7);
            EXPECT_DOUBLE_EQ(t[0].limite, 8);
            EXPECT_EQ(t[0].email, "novo@x.com");
            EXPECT_EQ(t[0].nomeGateway, "GW novo");
            EXPECT_EQ(t[0].status, 10);
            EXPECT_GE(t[0].dataIntroducao, antes) << "queueing time renewed";
            break;
        case ResultadoTarefa::Inserida:
            ASSERT_EQ(t.size(), 2) << c.nome;
            EXPECT_EQ(t[0].nomePonto, "antigo") << c.nome;
            EXPECT_EQ(t[1].dataEvento, quando);
            break;
        default:
            ASSERT_EQ(t.size(), 1) << c.nome;
            EXPECT_EQ(t[0].nomePonto, "antigo") << c.nome;
            EXPECT_EQ(t[0].dataEvento, quando.addSecs(c.deslocamento));
        }
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

// The pending alarm found is renewed only while it is still pending when the renewal writes: taken by
// the server (or deleted) between the read and the write, the choice is made again over the tasks as
// they then stand, and the other tasks stay as they were.
// An alarm's task is chosen and written in one transaction, the alarm's tasks held from the read on:
// what the server or another workstation does to them meanwhile (take the task, delete it, rename it)
// waits until the renewal is written, and then acts on the task as renewed. The other point's task
// stays as it was.
TEST_F(Tarefas, WhatIsDoneToAnAlarmsTaskMeanwhileWaitsForTheRenewal)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    outra.setCommandTimeout(1);
    struct Caso {
        const char* nome;
        const char* meanwhile; // what the server or another workstation does between the read and the write
        QStringList depois;    // "SUBSTATIONID|SUBSTATIONNAME|STATUS" of every task once it went through
    };
    const Caso casos[] = {
        {"taken by the server", "UPDATE TAREFAS SET STATUS=11 WHERE SUBSTATIONID=10", {"10|Novo|11", "11|antigo|10"}},
        {"deleted", "DELETE FROM TAREFAS WHERE SUBSTATIONID=10", {"11|antigo|10"}},
        {"renamed, still pending", "UPDATE TAREFAS SET SUBSTATIONNAME='outro' WHERE SUBSTATIONID=10", {"10|outro|10", "11|antigo|10"}},
    };
    const auto linhas = [&] {
        QStringList r;
        for (const Tarefa& t : tarefas())
            r << QStringLiteral("%1|%2|%3").arg(t.ponto).arg(t.nomePonto).arg(t.status);
        return r;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM TAREFAS"));
        semeia(15, 10, quando, stTarefaPendente);
        semeia(15, 11, quando, stTarefaPendente);
        bool tentou = false, passou = true;
        QTimer::singleShot(0, [&] {
            tentou = true;
            try {
                passou = outra.execute(QString::fromLatin1(c.meanwhile));
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::errTimeout) << e.message().toStdString();
                passou = false;
            }
        });

        EXPECT_EQ(MarcaTarefa(10, "Novo", quando, 15, 5, 0, "", ""), ResultadoTarefa::Renovada);

        EXPECT_TRUE(tentou);
        EXPECT_FALSE(passou);
        EXPECT_EQ(linhas(), QStringList({"10|Novo|10", "11|antigo|10"}));
        ASSERT_TRUE(outra.execute(QString::fromLatin1(c.meanwhile)));
        EXPECT_EQ(linhas(), c.depois);
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

// Two workstations queueing one alarm at once: the choice (no task of that alarm yet) and the insertion
// are one transaction, so the other workstation's task waits for it instead of making a second one; tried
// again, it finds the task queued and renews it. The alarm keeps one pending task; another point's task
// stays as it was.
TEST_F(Tarefas, TwoWorkstationsQueueingOneAlarmLeaveOnePendingTask)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    outra.setCommandTimeout(1);
    semeia(15, 11, quando, stTarefaPendente);
    bool passou = true;
    {
        AoEnviar entre(QStringLiteral("INSERT INTO TAREFAS"), [&] {
            try {
                passou = outra.execute(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, STATUS) "
                                                      "VALUES (15, 10, 'da outra', '%1', %2)")
                                           .arg(quando.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")))
                                           .arg(stTarefaPendente));
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::errTimeout) << e.message().toStdString();
                passou = false;
            }
        });
        EXPECT_EQ(MarcaTarefa(10, "Novo", quando, 15, 5, 0, "", ""), ResultadoTarefa::Inserida);
        EXPECT_TRUE(entre.enviado());
    }
    EXPECT_FALSE(passou);
    const auto linhas = [&] {
        QStringList r;
        for (const Tarefa& t : tarefas())
            r << QStringLiteral("%1|%2|%3").arg(t.ponto).arg(t.nomePonto).arg(t.status);
        return r;
    };
    EXPECT_EQ(linhas(), QStringList({"11|antigo|10", "10|Novo|10"}));
    EXPECT_EQ(MarcaTarefa(10, "Outra", quando.addSecs(3600), 15, 5, 0, "", ""), ResultadoTarefa::Renovada);
    EXPECT_EQ(linhas(), QStringList({"11|antigo|10", "10|Outra|10"}));
}

TEST_F(Tarefas, NonAlarmEventsAlwaysInsert)
{
    for (int evento : {13, 22, 4, 56}) {
        semeia(evento, 10, quando, 10);
        EXPECT_EQ(MarcaTarefa(10, "P", quando, evento, 0, 0, "", ""), ResultadoTarefa::Inserida) << evento;
        EXPECT_EQ(MarcaTarefa(10, "P", quando, evento, 0, 0, "", ""), ResultadoTarefa::Inserida) << evento;
    }
    EXPECT_EQ(tarefas().size(), 12);
}

// A caller working from a list loaded earlier asks for tasks only of points still stored: a point
// another workstation deleted meanwhile gets no new task and its pending alarm is not renewed, while
// the tasks of the other points stay as they were.
TEST_F(Tarefas, AskedForStoredPointsOnlyADeletedPointGetsNothing)
{
    ASSERT_TRUE(dbs.portal().execute("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) "
                                     "VALUES (10, 1, 'Ponto 10', 0), (11, 1, 'Ponto 11', 0)"));
    const long excluido = 12;
    struct Caso {
        const char* nome;
        long ponto;
        int evento;
        ResultadoTarefa esperado;
        QStringList linhas;  // "SUBSTATIONID|SUBSTATIONNAME|VALORMEDIDO" of every task afterwards, in order
    };
    // Pending alarms of both stored points and of the deleted one, queued long ago.
    const QStringList antes = {"10|antigo|1", "11|antigo|1", "12|antigo|1"};
    const Caso casos[] = {
        {"stored point, new task", 10, etConsolidacaoDiaria, ResultadoTarefa::Inserida,
         antes + QStringList{"10|Novo|5"}},
        {"deleted point, new task", excluido, etConsolidacaoDiaria, ResultadoTarefa::SemPonto, antes},
        {"stored point, pending alarm", 10, 15, ResultadoTarefa::Renovada, {"10|Novo|5", "11|antigo|1", "12|antigo|1"}},
        {"deleted point, pending alarm", excluido, 15, ResultadoTarefa::SemPonto, antes},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(dbs.portal().execute("DELETE FROM TAREFAS"));
        for (long p : {10L, 11L, excluido})
            semeia(15, p, quando, stTarefaPendente);

        EXPECT_EQ(MarcaTarefa(c.ponto, "Novo", quando, c.evento, 5, 0, "", "", true), c.esperado) << c.nome;

        QStringList linhas;
        for (const Tarefa& t : tarefas())
            linhas << QStringLiteral("%1|%2|%3").arg(t.ponto).arg(t.nomePonto).arg(t.medido);
        EXPECT_EQ(linhas, c.linhas) << c.nome;
    }
    EXPECT_TRUE(logDoDia().isEmpty());
}

TEST_F(Tarefas, PortalDownFailsLogsAndLosesTheTask)
{
    struct Caso {
        Queda queda;
        int evento;
        QString sqlNoLog; // start of the statement the log line carries
    };
    for (const Caso& c : {Caso{Queda::Ausente, 22, ""}, Caso{Queda::Fechada, 22, ""},
                          Caso{Queda::Fechada, 15, "SELECT IDTAREFA, STATUS FROM TAREFAS WITH (UPDLOCK, HOLDLOCK) WHERE (EVENTO=15) "}}) {
        tiraPortal(c.queda);
        EXPECT_EQ(MarcaTarefa(10, "P", quando, c.evento, 0, 0, "", ""), ResultadoTarefa::Falhou);
        EXPECT_FALSE(MarcaTarefaDeletaPonto(10));
        devolvePortal();
        const QString log = logDoDia();
        EXPECT_TRUE(log.contains("MarcaTarefa - Erro: ")) << log.toStdString();
        EXPECT_TRUE(log.contains(" - SQL: " + c.sqlNoLog)) << log.toStdString();
    }
    // Nothing was kept for a replay, and nothing shown.
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(Tarefas, RefusedStatementIsLoggedWithTheStatement)
{
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE TAREFAS"));
    EXPECT_EQ(MarcaTarefa(10, "P", quando, 22, 0, 0, "", ""), ResultadoTarefa::Falhou);
    EXPECT_EQ(MarcaTarefa(10, "P", quando, 15, 0, 0, "", ""), ResultadoTarefa::Falhou);
    const QString log = logDoDia();
    EXPECT_TRUE(log.contains(" - SQL: INSERT INTO TAREFAS (EVENTO, SUBSTATIONID")) << log.toStdString();
    EXPECT_TRUE(log.contains(" - SQL: SELECT IDTAREFA, STATUS FROM TAREFAS WITH (UPDLOCK, HOLDLOCK) WHERE (EVENTO=15) ")) << log.toStdString();
}

TEST_F(Tarefas, DeletePointTaskIsEvent29WithEmptyTexts)
{
    const QDateTime antes = rt::Now().addSecs(-1);
    EXPECT_TRUE(MarcaTarefaDeletaPonto(321));
    EXPECT_FALSE(MarcaTarefaDeletaPonto(0));
    const auto t = tarefas();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].evento, etDeletaPonto);
    EXPECT_EQ(t[0].ponto, 321);
    EXPECT_EQ(t[0].nomePonto, "");
    EXPECT_EQ(t[0].email, "");
    EXPECT_EQ(t[0].nomeGateway, "");
    EXPECT_DOUBLE_EQ(t[0].medido, 0);
    EXPECT_GE(t[0].dataEvento, antes);
    EXPECT_EQ(t[0].status, 10);
}

namespace {

TEST(CodigosTarefa, NomesDosTiposDeTarefa)
{
    const struct {
        long evento;
        const char* nome;
    } casos[] = {
        {0, ""},
        {1, "Alarme Demanda Fora Ponta"},
        {4, "Relatório Mensal"},
        {11, "Relatório Mensal"},
        {14, "Alarme F.Potência Baixo"},
        {21, "Tempo excedido na consolidação"},
        {33, "Recalcula Rateio do Grupo"},
        {34, "Envia Planilha de Medição (XLS)"},
        {46, "Verifica registro do intervalo"},
        {54, "Análise da medição"},
        {56, "Reconsolida dados a partir de uma data"},
        {57, "Evento=57"},
        {-1, "Evento=-1"},
        {1000, "Evento=1000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetornaNomeTarefa(c.evento), QString::fromUtf8(c.nome)) << c.evento;
    // Every code of the set has a name of its own (4 and 11 share one).
    for (long e = 1; e <= 56; ++e)
        EXPECT_FALSE(RetornaNomeTarefa(e).isEmpty()) << e;
}

TEST(CodigosTarefa, TextoDoEstadoDaTarefa)
{
    const QDateTime agora = rt::DataHora(QDate(2024, 3, 5), QTime(10, 0));
    const QVariant semData;
    const struct {
        QVariant status;
        QVariant data;
        const char* texto;
    } casos[] = {
        {10, agora.addSecs(4 * 3600), "Espera"},
        {10, agora.addSecs(2 * 3600), "Pendente"},
        {10, agora.addSecs(3 * 3600), "Pendente"},   // exactly three hours ahead is not yet waiting
        {10, agora.addSecs(3 * 3600 + 1), "Espera"},
        {11, agora.addSecs(4 * 3600), "Espera"},
        {11, agora.addSecs(-3600), "Bloqueada"},
        {10, semData, "Pendente"},
        {11, semData, "Bloqueada"},
        {0, agora.addSecs(4 * 3600), "OK"},
        {12, semData, "OK"},
        {QVariant(), agora.addSecs(4 * 3600), "OK"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoStatusTarefa(c.status, c.data, agora), QString::fromUtf8(c.texto))
            << c.status.toString().toStdString() << " " << c.data.toString().toStdString();
}

} // namespace
