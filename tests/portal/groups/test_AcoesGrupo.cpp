// The group report's actions: tasks chosen in the scheduling dialog, the measurement analysis, the
// upload-frequency and mass-memory commands with their occurrences, the export settings of the points,
// the users with access and the gateway lookups by point.
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/db/SqliteBackend.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/grid/ListaGrid.h"
#include "portal/commands/frmCmdAnalise.h"
#include "portal/commands/frmCmdFreqUpload.h"
#include "portal/commands/frmCmdRecuperaMM.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/users/frmAgendaTarefa.h"
#include "portal/users/frmListaUsersKPZ.h"
#include "core/text/Runtime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

#include <functional>

namespace {

// Group 1 "Centro": points 1, 2 and 3 behind gateways of firmware 3001, 3002 and none (Null);
// group 2 "Dupla": points 4 and 5 behind one gateway of firmware 3264, and point 6 behind a gateway of
// that firmware without a serial number (no command can reach it).
class AcoesGrupo : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
        lngDireitosUsuario = 65535;
        lngIDUsuario = 7;
        strNomeUsuario = QStringLiteral("maria DA silva");
        strEmailUsuario = QStringLiteral("maria@empresa.com.br");
        exec("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, ControllerVersion, SERIALNUMBER) VALUES "
             "(1, 'GW A', '3001', 101), (2, 'GW B', '3002', 102), (3, 'GW C', NULL, 103), (4, 'GW D', '3264', 104), "
             "(5, 'GW E', '3264', 0)");
        exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES "
             "(1, 1, 'Ponto 1', 0), (2, 2, 'Ponto 2', 0), (3, 3, 'Ponto 3', 0), (4, 4, 'Ponto 4', 0), "
             "(5, 4, 'Ponto 5', 0), (6, 5, 'Ponto 6', 0)");
        exec("INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) VALUES "
             "(1, NULL, 5), (2, NULL, 5), (3, NULL, 5), (4, NULL, 5), (5, NULL, 5), (6, NULL, 5)");
        exec("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (1, 2055, 1), (2, 2055, 1), "
             "(3, 2055, 1), (4, 2055, 1), (5, 2055, 1), (6, 2055, 1)");
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro'), (2, 'Dupla')");
        exec("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 1), (1, 2), (1, 3), (2, 4), (2, 5), (2, 6)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        strEmailUsuario.clear();
        strNomeUsuario.clear();
        PortalTest::TearDown();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << sql.toStdString() << " -> "
                                               << dbs.portal().errors().join(u' ').toStdString();
    }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }
    // A statement run beside the program's connection (triggers that make one statement fail).
    void direto(const QString& sql)
    {
        auto* b = static_cast<db::SqliteBackend*>(dbs.portal().backend());
        char* erro = nullptr;
        ASSERT_EQ(sqlite3_exec(b->handle(), sql.toUtf8().constData(), nullptr, nullptr, &erro), SQLITE_OK)
            << (erro ? erro : "");
    }
    QStringList linhas(const QString& sql)
    {
        QStringList r;
        for (auto rs = dbs.portal().openRecordset(sql); !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                campos << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(u"yyyy-MM-dd hh:mm")
                                                              : v.toString());
            }
            r << campos.join(u'|');
        }
        return r;
    }
    QStringList comandos()
    {
        return linhas(QStringLiteral("SELECT COMANDO, USERID, CMDABNT, SUBDEVICEID, STATUS, STATUS2 FROM COMANDOS "
                                     "ORDER BY IDCOMANDO"));
    }
    QStringList ocorrencias()
    {
        return linhas(QStringLiteral("SELECT CONTROLLERNS, DEVICEID, CODOCORRENCIA, P1, P2, P3 FROM OCORRENCIAS "
                                     "ORDER BY DEVICEID"));
    }
    QStringList tarefas()
    {
        return linhas(QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, EMAIL, VALORMEDIDO, STATUS "
                                     "FROM TAREFAS ORDER BY IDTAREFA"));
    }
    frmGrupoKPZ* grupo(long id)
    {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        f->DefineGrupo(id);
        return f;
    }
    // Queues what the person does in the next modal window `nome`, once it is active.
    static void naJanela(const QString& nome, std::function<void(QDialog*)> acao)
    {
        mensagens::onNextModal(nome, [acao](QDialog* d) {
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QCoreApplication::processEvents();
            acao(d);
        });
    }
    void freqUpload(frmGrupoKPZ* f)
    {
        naJanela(QStringLiteral("frmCmdFreqUpload"), [](QDialog* d) {
            auto* c = static_cast<frmCmdFreqUpload*>(d);
            EXPECT_TRUE(c->lblNomeGw->text().startsWith(QStringLiteral("Grupo:")));
            EXPECT_EQ(c->lblIdGw->text(), QString());
            c->comboHoras->setCurrentIndex(6);
            c->comboMinutos->setCurrentIndex(30);
            c->comboDesliga->setCurrentIndex(18);
            c->comboLiga->setCurrentIndex(6);
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        f->mnuFreqUpload->trigger();
    }
    // The measurement analysis of February 2024 to the user's own address.
    void analiseDeFevereiro(frmGrupoKPZ* f)
    {
        naJanela(QStringLiteral("frmCmdAnalise"), [](QDialog* d) {
            auto* a = static_cast<frmCmdAnalise*>(d);
            a->txtdataInicial->setText(QStringLiteral("01/02/2024 08:30:15"));
            a->txtDataFinal->setText(QStringLiteral("29/02/2024 23:59:59"));
            QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
        });
        f->mnuAnaliseMedicoes->trigger();
    }
    // "Recalcular Metas de Consumo" scheduled for the group's points, to `destino` when one is given.
    void recalculaMetas(frmGrupoKPZ* f, const QString& destino = QString())
    {
        naJanela(QStringLiteral("frmAgendaTarefa"), [destino](QDialog* d) {
            auto* a = static_cast<frmAgendaTarefa*>(d);
            a->cboTarefa->setCurrentIndex(1);
            if (!destino.isEmpty())
                a->txtEmailXLS->setText(destino);
            QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
        });
        f->mnuAgendaTarefas->trigger();
    }
    void recuperaMM(frmGrupoKPZ* f)
    {
        naJanela(QStringLiteral("frmCmdRecuperaMM"), [](QDialog* d) {
            auto* c = static_cast<frmCmdRecuperaMM*>(d);
            c->txtdataInicial->setText(QStringLiteral("01/01/2024 00:00"));
            c->txtDataFinal->setText(QStringLiteral("02/01/2024 00:00"));
            QTest::mouseClick(c->cmdSalvar, Qt::LeftButton);
        });
        f->mnuRecuperaMM->trigger();
    }
};

TEST_F(AcoesGrupo, UploadFrequencyReachesTheGatewaysFrom3002)
{
    auto* f = grupo(1);
    ASSERT_EQ(f->Grandezas().size(), 4);  // three points and the totals
    freqUpload(f);
    EXPECT_EQ(comandos(), QStringList({"1011|7|67280003027607080258|102|1|0"}));
    EXPECT_EQ(ocorrencias(), QStringList({"102|0|5007|maria DA silva||"}));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O comando foi agendado para 1 gateways"));
    // The gateway without a version (Null) is skipped: a version that is not there is no failed read.
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.GetGwVersionBySubId  - Erro: ")));

    // Mass memory needs 3264: nothing for this group, and the message says so.
    mensagens::clear();
    recuperaMM(f);
    EXPECT_EQ(comandos().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O comando foi agendado para 0 gateways"));

    // The first point's gateway brought to 3002 gets the command as well.
    exec("DELETE FROM COMANDOS");
    exec("UPDATE CONTROLLERS SET ControllerVersion='3002' WHERE CONTROLLERID=1");
    freqUpload(f);
    EXPECT_EQ(comandos(), QStringList({"1011|7|67280003027607080258|101|1|0", "1011|7|67280003027607080258|102|1|0"}));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O comando foi agendado para 2 gateways"));

    // A version that cannot be read is no gateway without one: nothing is scheduled, and the user is told.
    exec("DELETE FROM COMANDOS");
    exec("UPDATE CONTROLLERS SET ControllerVersion='x' WHERE CONTROLLERID=1");
    mensagens::clear();
    freqUpload(f);
    EXPECT_TRUE(comandos().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O comando não foi agendado."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.GetGwVersionBySubId  - Erro: ")));
}

// Two points behind one gateway: one command for the gateway, one occurrence for each point.
TEST_F(AcoesGrupo, MassMemoryOnceForAGatewayServingTwoPoints)
{
    auto* f = grupo(2);
    recuperaMM(f);
    EXPECT_EQ(comandos(), QStringList({"7697|7|1E11000452C35A8052C4AC00|104|1|0"}));
    const QStringList nomes = {f->Grandezas().at(0).Nome, f->Grandezas().at(1).Nome};
    EXPECT_EQ(ocorrencias(), QStringList({"104|4|5019|maria DA silva|" + nomes[0] + "|",
                                          "104|5|5019|maria DA silva|" + nomes[1] + "|"}));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O comando foi agendado para 1 gateways"));
}

TEST_F(AcoesGrupo, CommandsNeedTheProgrammingRightAndWriteAllOrNothing)
{
    auto* f = grupo(2);
    lngDireitosUsuario = 65535 & ~(1 << 9);
    f->mnuRecuperaMM->trigger();
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Você não tem permissão para programar gateways."));
    EXPECT_TRUE(comandos().isEmpty());

    // The second occurrence is refused: neither the command nor the first occurrence stays.
    lngDireitosUsuario = 65535;
    direto(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON OCORRENCIAS WHEN NEW.DEVICEID = 5 "
                          "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    mensagens::clear();
    recuperaMM(f);
    EXPECT_TRUE(comandos().isEmpty());
    EXPECT_TRUE(ocorrencias().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("O comando não foi agendado."));

    // A cancelled dialog queues nothing and says nothing.
    direto(QStringLiteral("DROP TRIGGER falha"));
    mensagens::clear();
    naJanela(QStringLiteral("frmCmdFreqUpload"), [](QDialog* d) { d->close(); });
    f->mnuFreqUpload->trigger();
    EXPECT_TRUE(comandos().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Grouped by city no record stands for a point: no row and no message.
    f->cboAgrupar->setCurrentIndex(1);
    f->cmdOK_Click();
    freqUpload(f);
    EXPECT_TRUE(comandos().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(f->GetGwVersionBySubId(4), 3264);
    EXPECT_EQ(f->GetGwSerialNumberBySubId(5), 104);
    EXPECT_EQ(f->GetGwVersionBySubId(99), 0);
}

TEST_F(AcoesGrupo, TasksChosenInTheSchedulingDialog)
{
    auto* f = grupo(1);
    ASSERT_TRUE(f->mnuAgendaTarefas->isEnabled());
    const struct {
        int entrada;
        const char* destino;
        bool mesAnterior;
        QStringList esperadas;  // "EVENTO|SUBSTATIONID|DATAEVENTO|EMAIL|VALORMEDIDO"
        bool mensagem;
    } casos[] = {
        {0, "01/02/2023", false, {"56|1|2023-02-01 00:00||0", "56|2|2023-02-01 00:00||0", "56|3|2023-02-01 00:00||0"}, true},
        // From the days the users' clocks went forward at midnight.
        {0, "04/11/2018", false, {"56|1|2018-11-04 00:00||0", "56|2|2018-11-04 00:00||0", "56|3|2018-11-04 00:00||0"}, true},
        {0, "15/10/2017 13:30", false, {"56|1|2017-10-15 13:30||0", "56|2|2017-10-15 13:30||0", "56|3|2017-10-15 13:30||0"}, true},
        {0, "", false, {"22|1|2023-03-10 08:00||0", "22|2|2023-03-10 08:00||0", "22|3|2023-03-10 08:00||0"}, true},
        {3, "sem arroba", false, {}, false},
        {6, "x", false, {}, false},
        {3, "a@b.com", false, {"34|1|2023-03-10 08:00|a@b.com|0", "34|2|2023-03-10 08:00|a@b.com|0", "34|3|2023-03-10 08:00|a@b.com|0"}, true},
        {1, "sem arroba", false, {"31|1|2023-03-10 08:00|sem arroba|0", "31|2|2023-03-10 08:00|sem arroba|0", "31|3|2023-03-10 08:00|sem arroba|0"}, true},
        {10, "o'hara@x.com", true, {"49|1|2023-03-10 08:00|o'hara@x.com|1"}, true},
        {10, "", false, {"49|1|2023-03-10 08:00||0"}, true},
    };
    // Every point's row carries the point's label, no limit and the pending state; the corporate
    // spreadsheet's row carries the group.
    const QStringList pontos = {"1|GW A (Ponto 1)|0|10", "2|GW B (Ponto 2)|0|10", "3|GW C (Ponto 3)|0|10"};
    // A pending task of a point of another group, which no scheduling here may change.
    const QString vizinha = QStringLiteral("31|4|Ponto 4|2023-01-05 10:00|v@x.com|2|3|10");
    for (const auto& c : casos) {
        exec("DELETE FROM TAREFAS");
        exec("INSERT INTO TAREFAS (IDTAREFA, EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, EMAIL, VALORMEDIDO, "
             "VALORLIMITE, STATUS) VALUES (999, 31, 4, 'Ponto 4', '2023-01-05 10:00:00', 'v@x.com', 2, 3, 10)");
        mensagens::clear();
        naJanela(QStringLiteral("frmAgendaTarefa"), [&](QDialog* d) {
            auto* a = static_cast<frmAgendaTarefa*>(d);
            EXPECT_EQ(a->cboTarefa->count(), 11);
            a->cboTarefa->setCurrentIndex(c.entrada);
            a->txtDataEnvio->setText(QStringLiteral("10/03/2023 08:00"));
            a->txtEmailXLS->setText(QString::fromUtf8(c.destino));
            a->chkMesAnterior->setChecked(c.mesAnterior);
            QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
        });
        f->mnuAgendaTarefas->trigger();
        QStringList feitas;
        for (const QString& l : linhas(QStringLiteral("SELECT EVENTO, SUBSTATIONID, DATAEVENTO, EMAIL, VALORMEDIDO FROM "
                                                      "TAREFAS WHERE IDTAREFA<>999 ORDER BY IDTAREFA")))
            feitas << l;
        EXPECT_EQ(feitas, c.esperadas) << c.entrada << " " << c.destino;
        const QStringList identidade = linhas(QStringLiteral("SELECT SUBSTATIONID, SUBSTATIONNAME, VALORLIMITE, STATUS "
                                                             "FROM TAREFAS WHERE IDTAREFA<>999 ORDER BY IDTAREFA"));
        if (c.entrada == 10)
            EXPECT_EQ(identidade, QStringList{"1|Centro|0|10"});
        else
            EXPECT_EQ(identidade, c.esperadas.isEmpty() ? QStringList() : pontos) << c.entrada << " " << c.destino;
        EXPECT_EQ(linhas(QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, EMAIL, VALORMEDIDO, "
                                        "VALORLIMITE, STATUS FROM TAREFAS WHERE IDTAREFA=999")),
                  QStringList{vizinha});
        EXPECT_EQ(!mensagens::shown().isEmpty(), c.mensagem) << c.entrada << " " << c.destino;
        if (c.mensagem)
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tarefa(s) agendada(s) com sucesso"));
    }

    // Scheduled once, then "Cancelar": nothing the second time.
    exec("DELETE FROM TAREFAS");
    mensagens::clear();
    naJanela(QStringLiteral("frmAgendaTarefa"), [](QDialog* d) {
        QTest::mouseClick(static_cast<frmAgendaTarefa*>(d)->cmdCancelar, Qt::LeftButton);
    });
    f->mnuAgendaTarefas->trigger();
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // One refused row: the other points keep no task either, and the user is told.
    direto(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TAREFAS WHEN NEW.SUBSTATIONID = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    naJanela(QStringLiteral("frmAgendaTarefa"), [](QDialog* d) {
        auto* a = static_cast<frmAgendaTarefa*>(d);
        a->cboTarefa->setCurrentIndex(1);
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
    });
    f->mnuAgendaTarefas->trigger();
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("As tarefas não foram agendadas."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.mnuAgendTarefas_Click - Erro: ")));

    // Only grouped by point may tasks be scheduled.
    f->cboAgrupar->setCurrentIndex(1);
    emit f->cboAgrupar->activated(1);
    EXPECT_FALSE(f->mnuAgendaTarefas->isEnabled());
    f->cboAgrupar->setCurrentIndex(0);
    emit f->cboAgrupar->activated(0);
    EXPECT_TRUE(f->mnuAgendaTarefas->isEnabled());
}

// The cost-sharing poll ticks while the group-task run pumps events. Its box ("Selecione um grupo para
// análise" when no group is chosen) would wait inside the run, whose windows take no input, with the run's
// transaction open: the poll leaves its act to a tick in the report's own loop. The run schedules its
// tasks and asks nothing meanwhile.
TEST_F(AcoesGrupo, TheCostSharingPollAsksNothingInsideTheGroupTaskRun)
{
    auto* f = grupo(1);
    f->cboGrupo->setCurrentIndex(0);
    mensagens::clear();
    int ticks = 0;
    lacos::aoEntrar([&](const lacos::Laco& l) {
        if (l.tipo == lacos::Tipo::Bomba && TransacaoAberta()) {
            ++ticks;
            f->tmrRateio_Timer();
        }
    });
    naJanela(QStringLiteral("frmAgendaTarefa"), [](QDialog* d) {
        auto* a = static_cast<frmAgendaTarefa*>(d);
        a->cboTarefa->setCurrentIndex(1);
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
    });
    f->mnuAgendaTarefas->trigger();
    lacos::aoEntrar({});
    EXPECT_GT(ticks, 0);
    QStringList vistas;
    for (const auto& m : mensagens::shown())
        vistas << m.prompt;
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Tarefa(s) agendada(s) com sucesso")});
    EXPECT_EQ(tarefas().size(), 3);

    // Where the report waits, the poll acts.
    f->tmrRateio_Timer();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Selecione um grupo para análise"));
}

TEST_F(AcoesGrupo, MeasurementAnalysisForEveryPoint)
{
    // Another group's pending analysis, which stays as it is.
    exec("INSERT INTO TAREFAS (IDTAREFA, EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, EMAIL, STATUS, DATAINTRODUCAO) "
         "VALUES (999, 54, 4, 'Ponto 4', '2024-01-01 00:00:00', 'v@x.com', 10, '2024-01-31 00:00:00')");
    auto* f = grupo(1);
    naJanela(QStringLiteral("frmCmdAnalise"), [](QDialog* d) {
        auto* a = static_cast<frmCmdAnalise*>(d);
        EXPECT_EQ(a->lblNomeGw->text(), QStringLiteral("Grupo:Centro"));
        EXPECT_EQ(a->txtEmail->toPlainText(), QStringLiteral("maria@empresa.com.br"));
        a->txtdataInicial->setText(QStringLiteral("01/02/2024 08:30:15"));
        a->txtDataFinal->setText(QStringLiteral("29/02/2024 23:59:59"));
        a->txtEmail->setPlainText(QStringLiteral("o'hara@x.com"));
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
    });
    f->mnuAnaliseMedicoes->trigger();
    const QStringList r = linhas(QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, EMAIL, STATUS, "
                                                "DATAINTRODUCAO FROM TAREFAS ORDER BY IDTAREFA"));
    EXPECT_EQ(r, QStringList({"54|4|Ponto 4|2024-01-01 00:00|v@x.com|10|2024-01-31 00:00",
                              "54|1|GW A (Ponto 1)|2024-02-01 08:30|o'hara@x.com|10|2024-02-29 23:59",
                              "54|2|GW B (Ponto 2)|2024-02-01 08:30|o'hara@x.com|10|2024-02-29 23:59",
                              "54|3|GW C (Ponto 3)|2024-02-01 08:30|o'hara@x.com|10|2024-02-29 23:59"}));
    // The period travels to the second.
    auto periodo =
        dbs.portal().openRecordset(QStringLiteral("SELECT DATAEVENTO, DATAINTRODUCAO FROM TAREFAS WHERE IDTAREFA<>999"));
    ASSERT_FALSE(periodo->eof());
    EXPECT_EQ(periodo->value(0).toDateTime(), rt::DataHora(QDate(2024, 2, 1), QTime(8, 30, 15)));
    EXPECT_EQ(periodo->value(1).toDateTime(), rt::DataHora(QDate(2024, 2, 29), QTime(23, 59, 59)));
    periodo->close();
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("3 tarefa(s) agendada(s). Os relatórios serão enviados para a seguinte conta de e-mail:\r\n"
                             "o'hara@x.com"));
    EXPECT_EQ(mensagens::last().title, QStringLiteral("Análise de medição"));

    // Closed by its close box: nothing, silently.
    exec("DELETE FROM TAREFAS");
    mensagens::clear();
    naJanela(QStringLiteral("frmCmdAnalise"), [](QDialog* d) { d->close(); });
    f->mnuAnaliseMedicoes->trigger();
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // One refused row: the points before it keep no task either, the other group's task stays, and the
    // user is told.
    exec("INSERT INTO TAREFAS (IDTAREFA, EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, EMAIL, STATUS, DATAINTRODUCAO) "
         "VALUES (999, 54, 4, 'Ponto 4', '2024-01-01 00:00:00', 'v@x.com', 10, '2024-01-31 00:00:00')");
    const QStringList antes = tarefas();
    direto(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TAREFAS WHEN NEW.SUBSTATIONID = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    naJanela(QStringLiteral("frmCmdAnalise"), [](QDialog* d) {
        auto* a = static_cast<frmCmdAnalise*>(d);
        a->txtdataInicial->setText(QStringLiteral("01/02/2024"));
        a->txtDataFinal->setText(QStringLiteral("29/02/2024"));
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
    });
    f->mnuAnaliseMedicoes->trigger();
    direto(QStringLiteral("DROP TRIGGER falha"));
    EXPECT_EQ(tarefas(), antes);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("As tarefas de análise não foram agendadas."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.mnuAnaliseMedi_Click - Erro: ")));
    exec("DELETE FROM TAREFAS");
    mensagens::clear();

    // Grouped by city: the closing message with 0.
    f->cboAgrupar->setCurrentIndex(1);
    f->cmdOK_Click();
    naJanela(QStringLiteral("frmCmdAnalise"), [](QDialog* d) {
        QTest::mouseClick(static_cast<frmCmdAnalise*>(d)->cmdSalvar, Qt::LeftButton);
    });
    f->mnuAnaliseMedicoes->trigger();
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("0 tarefa(s) agendada(s).")));

    // A recipient of line breaks and blanks is no recipient: the dialog refuses it and stays; closed, it
    // queues nothing.
    mensagens::clear();
    naJanela(QStringLiteral("frmCmdAnalise"), [](QDialog* d) {
        auto* a = static_cast<frmCmdAnalise*>(d);
        a->txtdataInicial->setText(QStringLiteral("01/02/2024"));
        a->txtDataFinal->setText(QStringLiteral("29/02/2024"));
        a->txtEmail->setPlainText(QStringLiteral("\r\n"));
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(a->isVisible());
        a->txtEmail->setPlainText(QStringLiteral(" \n "));
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(a->isVisible());
        a->close();
    });
    f->mnuAnaliseMedicoes->trigger();
    EXPECT_TRUE(tarefas().isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Por favor, insira um endereço eletrônico para o envio dos relatórios"));

    // Without the user's own address (blanks and a line break are none) the dialog does not open.
    strEmailUsuario = QStringLiteral(" \r\n ");
    f->mnuAnaliseMedicoes->trigger();
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("Maria Da Silva, seu cadastro no sistema está incompleto. Por favor, edite seu endereço "
                             "eletrônico no Gestrix para receber a análise."));
    EXPECT_EQ(mensagens::last().title, QStringLiteral("E-mail incompleto"));
}

// A point's label is its gateway's and its own names together, which can pass the 100 characters the
// task's name column holds: the label goes cut to them, so the server takes every point's task.
TEST_F(AcoesGrupo, ALabelLongerThanTheTaskNameColumnIsCutToIt)
{
    const QString gateway(50, u'G'), ponto(50, u'P');
    exec(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='%1' WHERE CONTROLLERID=1").arg(gateway));
    exec(QStringLiteral("UPDATE SUBSTATIONS SET NOMEFANTASIA='%1' WHERE SUBSTATIONID=1").arg(ponto));
    const QString rotulo = (gateway + QStringLiteral(" (") + ponto + u')').left(100);
    auto* f = grupo(1);
    ASSERT_EQ(f->Grandezas().first().Nome.size(), 103);
    const std::string esperado = ("1|" + rotulo + QStringLiteral("\n2|GW B (Ponto 2)\n3|GW C (Ponto 3)")).toStdString();
    const auto nomes = [this] {
        return linhas(QStringLiteral("SELECT SUBSTATIONID, SUBSTATIONNAME FROM TAREFAS ORDER BY IDTAREFA")).join(u'\n').toStdString();
    };

    analiseDeFevereiro(f);
    EXPECT_EQ(nomes(), esperado);

    exec("DELETE FROM TAREFAS");
    recalculaMetas(f);
    EXPECT_EQ(nomes(), esperado);
}

// A point another workstation deleted after the view loaded gets no task: the analysis counts only the
// tasks really queued, and both actions name the points left out.
TEST_F(AcoesGrupo, APointDeletedAfterTheViewLoadedGetsNoTask)
{
    auto* f = grupo(1);
    exec("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=2");
    const QString aviso = QStringLiteral("1 ponto(s) do grupo foi(ram) excluído(s) por outro usuário: nenhuma tarefa foi agendada para ele(s).");
    analiseDeFevereiro(f);
    EXPECT_EQ(linhas(QStringLiteral("SELECT SUBSTATIONID FROM TAREFAS ORDER BY IDTAREFA")), QStringList({"1", "3"}));
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("2 tarefa(s) agendada(s). Os relatórios serão enviados para a seguinte conta de e-mail:\r\n"
                             "maria@empresa.com.br\r\n")
                  + aviso);

    exec("DELETE FROM TAREFAS");
    recalculaMetas(f, QStringLiteral("a@b.com"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT SUBSTATIONID FROM TAREFAS ORDER BY IDTAREFA")), QStringList({"1", "3"}));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tarefa(s) agendada(s) com sucesso\r\n") + aviso);

    // The corporate spreadsheet is the group's own task, queued under the group's id: it does not
    // hang on the deleted point that happens to carry the same number.
    exec("DELETE FROM TAREFAS");
    auto* dupla = grupo(2);
    naJanela(QStringLiteral("frmAgendaTarefa"), [](QDialog* d) {
        auto* a = static_cast<frmAgendaTarefa*>(d);
        a->cboTarefa->setCurrentIndex(10);
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
    });
    dupla->mnuAgendaTarefas->trigger();
    EXPECT_EQ(linhas(QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME FROM TAREFAS")), QStringList{"49|2|Dupla"});
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tarefa(s) agendada(s) com sucesso"));
}

// The group's tasks, analysis and commands work on the group as it stands when they write, not as the
// view loaded it: a point another workstation took out of the group gets nothing (its gateway is not
// programmed), a renamed point's task carries its name as stored now, and a group that lost its row or
// gained a point the view does not list gets nothing at all; the user reads why, after the write, and a
// pending task of another group stays as it was.
TEST_F(AcoesGrupo, TheActionsWorkOnTheGroupAsItStandsWhenTheyWrite)
{
    exec("UPDATE CONTROLLERS SET ControllerVersion='3264' WHERE CONTROLLERID IN (1, 2)");
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("portal")));
    ASSERT_TRUE(outra.isOpen());
    enum Acao { Tarefas, Analise, Comando };
    const auto age = [this](frmGrupoKPZ* f, Acao acao) {
        switch (acao) {
        case Tarefas:
            recalculaMetas(f);
            break;
        case Analise:
            analiseDeFevereiro(f);
            break;
        case Comando:
            recuperaMM(f);
            break;
        }
    };
    // What each action left: its tasks (event, point, label) or its commands and occurrences.
    const auto feito = [this](Acao acao) {
        if (acao == Comando)
            return linhas(QStringLiteral("SELECT SUBDEVICEID FROM COMANDOS ORDER BY IDCOMANDO")) + ocorrencias();
        return linhas(QStringLiteral("SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME FROM TAREFAS WHERE IDTAREFA<>999 ORDER BY IDTAREFA"));
    };
    const QString semGrupo = QString::fromUtf8("Este grupo foi excluído por outro usuário: nada foi agendado.");
    const QString maisPontos = QString::fromUtf8("Outros pontos foram incluídos neste grupo por outro usuário: nada foi agendado.");
    struct Caso {
        const char* nome;
        Acao acao;
        const char* outraFaz;
        QStringList feito;
        QString aviso; // contained in the last message
    };
    const Caso casos[] = {
        {"tasks, a point taken out", Tarefas, "DELETE FROM GRUPO WHERE GroupID=1 AND SUBSTATIONID=2",
         {"31|1|GW A (Ponto 1)", "31|3|GW C (Ponto 3)"},
         QString::fromUtf8("1 ponto(s) foi(ram) retirado(s) do grupo por outro usuário: nenhuma tarefa foi agendada para ele(s).")},
        {"tasks, a point renamed", Tarefas, "UPDATE SUBSTATIONS SET NOMEFANTASIA='Loja Um' WHERE SUBSTATIONID=1",
         {"31|1|GW A (Loja Um)", "31|2|GW B (Ponto 2)", "31|3|GW C (Ponto 3)"}, QStringLiteral("Tarefa(s) agendada(s) com sucesso")},
        {"tasks, a point joined", Tarefas, "INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 4)", {}, maisPontos},
        {"tasks, group deleted", Tarefas, "DELETE FROM GRUPOS WHERE GROUPSID=1", {}, semGrupo},
        {"analysis, a point taken out", Analise, "DELETE FROM GRUPO WHERE GroupID=1 AND SUBSTATIONID=1",
         {"54|2|GW B (Ponto 2)", "54|3|GW C (Ponto 3)"},
         QString::fromUtf8("1 ponto(s) foi(ram) retirado(s) do grupo por outro usuário: nenhuma tarefa foi agendada para ele(s).")},
        {"analysis, a gateway renamed", Analise, "UPDATE CONTROLLERS SET NOMEALTERNATIVO='Loja B' WHERE CONTROLLERID=2",
         {"54|1|GW A (Ponto 1)", "54|2|Loja B (Ponto 2)", "54|3|GW C (Ponto 3)"}, QStringLiteral("3 tarefa(s) agendada(s).")},
        {"analysis, a point joined", Analise, "INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 6)", {}, maisPontos},
        {"command, the programmed gateway's point taken out", Comando, "DELETE FROM GRUPO WHERE GroupID=1 AND SUBSTATIONID=2",
         {"101", "101|1|5019|maria DA silva|GW A (Ponto 1)|"},
         QString::fromUtf8("1 ponto(s) foi(ram) retirado(s) do grupo por outro usuário: o comando não foi agendado para ele(s).")},
        {"command, a point moved to a gateway too old", Comando, "UPDATE SUBSTATIONS SET CONTROLLERID=3 WHERE SUBSTATIONID=1",
         {"102", "102|2|5019|maria DA silva|GW B (Ponto 2)|"}, QStringLiteral("O comando foi agendado para 1 gateways")},
        {"command, group deleted", Comando, "DELETE FROM GRUPOS WHERE GROUPSID=1", {}, semGrupo},
        // Last: the point's on-line values are not seeded again. A point without them is out of the view.
        {"analysis, a point's on-line values deleted", Analise, "DELETE FROM GrandezasOnLine WHERE IDSubstation=1",
         {"54|2|GW B (Ponto 2)", "54|3|GW C (Ponto 3)"},
         QString::fromUtf8("1 ponto(s) foi(ram) retirado(s) do grupo por outro usuário: nenhuma tarefa foi agendada para ele(s).")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The group as seeded, a pending task of another group, no command.
        exec("DELETE FROM TAREFAS");
        exec("DELETE FROM COMANDOS");
        exec("DELETE FROM OCORRENCIAS");
        exec("DELETE FROM GRUPO");
        exec("DELETE FROM GRUPOS");
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro'), (2, 'Dupla')");
        exec("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 1), (1, 2), (1, 3), (2, 4), (2, 5), (2, 6)");
        exec("UPDATE SUBSTATIONS SET NOMEFANTASIA=NULL, CONTROLLERID=SUBSTATIONID WHERE SUBSTATIONID<=3");
        exec("UPDATE CONTROLLERS SET NOMEALTERNATIVO=NULL");
        exec("INSERT INTO TAREFAS (IDTAREFA, EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, STATUS) VALUES "
             "(999, 31, 4, 'Ponto 4', '2023-01-05 10:00:00', 10)");
        auto* f = grupo(1);
        ASSERT_EQ(f->Grandezas().size(), 4);
        mensagens::clear();
        ASSERT_TRUE(outra.execute(QLatin1String(c.outraFaz))) << outra.errors().join(u' ').toStdString();
        age(f, c.acao);
        EXPECT_EQ(feito(c.acao), c.feito);
        EXPECT_TRUE(mensagens::last().prompt.contains(c.aviso)) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("SELECT SUBSTATIONID, SUBSTATIONNAME, STATUS FROM TAREFAS WHERE IDTAREFA=999")),
                  QStringList{"4|Ponto 4|10"});
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    }
    outra.close();
}

TEST_F(AcoesGrupo, ExportSettingsOfThePoints)
{
    auto* f = grupo(1);
    exec("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_BANCO='velho', EXPORTA_TABELA='VELHA'");
    f->mnuWebService->trigger();
    ASSERT_FALSE(f->frmExportacao->isHidden());
    const auto exporta = [&] {
        return linhas(QStringLiteral("SELECT SUBSTATIONID, EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA FROM SUBSTATIONS "
                                     "ORDER BY SUBSTATIONID"));
    };

    mensagens::queueAnswer(vbNo);
    f->cmdSalvar->click();
    EXPECT_TRUE(f->frmExportacao->isHidden());
    EXPECT_EQ(exporta().constFirst(), QStringLiteral("1|1|velho|VELHA"));
    EXPECT_EQ(mensagens::shown().size(), 1);  // the question only

    f->mnuWebService->trigger();
    f->chkExporta->setChecked(true);
    f->txtBancoDados->setText(QStringLiteral(" srv'01 "));
    f->txtTabelaBanco->setText(QStringLiteral("  exporta_lojas "));
    mensagens::queueAnswer(vbYes);
    f->cmdSalvar->click();
    EXPECT_EQ(exporta(), QStringList({"1|1|srv'01|EXPORTA_LOJAS", "2|1|srv'01|EXPORTA_LOJAS", "3|1|srv'01|EXPORTA_LOJAS",
                                      "4|1|velho|VELHA", "5|1|velho|VELHA", "6|1|velho|VELHA"}));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_TRUE(f->frmExportacao->isHidden());

    f->mnuWebService->trigger();
    f->chkExporta->setChecked(false);
    mensagens::queueAnswer(vbYes);
    f->cmdSalvar->click();
    EXPECT_EQ(exporta().mid(0, 3), QStringList({"1|0||", "2|0||", "3|0||"}));
    EXPECT_TRUE(f->txtBancoDados->text().isEmpty());

    // A refused update leaves every point as it was and the frame open.
    direto(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON SUBSTATIONS WHEN NEW.SUBSTATIONID = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    f->mnuWebService->trigger();
    f->chkExporta->setChecked(true);
    f->txtBancoDados->setText(QStringLiteral("outro"));
    mensagens::queueAnswer(vbYes);
    mensagens::clear();
    f->cmdSalvar->click();
    EXPECT_EQ(exporta().mid(0, 3), QStringList({"1|0||", "2|0||", "3|0||"}));
    EXPECT_FALSE(f->frmExportacao->isHidden());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.cmdSalvar_Click - Erro: ")));
    // ... and tells the user that nothing was stored, never silent.
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Os dados de exportação não foram gravados.\r")))
        << mensagens::last().prompt.toStdString();
}

// A report that lists no point (grouped by something else, or a group without points) has nothing the
// export settings could be written to: the user reads that nothing was written and why, never success.
TEST_F(AcoesGrupo, ExportSettingsWithNoPointListedWriteNothingAndSaySo)
{
    exec("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_BANCO='velho', EXPORTA_TABELA='VELHA'");
    exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (3, 'Vazio')");
    const QStringList antes = linhas(QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID"));
    struct Caso {
        const char* nome;
        long grupo;
        int agrupamento;
        QString aviso;
    };
    const QString porPonto = QString::fromUtf8(".\r\nAgrupe por Ponto de Medição e tente novamente.");
    const QString doAgrupado = QString::fromUtf8("Nada foi gravado: os dados de exportação são configurados por ponto de medição e "
                                                 "o relatório está agrupado por ");
    const Caso casos[] = {
        {"by city", 1, agCidade, doAgrupado + QStringLiteral("Cidade") + porPonto},
        {"by state", 2, agEstado, doAgrupado + QStringLiteral("Estado") + porPonto},
        {"by tariff", 1, agModalidadeTarifaria, doAgrupado + QString::fromUtf8("Modalidade Tarifária") + porPonto},
        {"no point in the group", 3, agPontoMedicao,
         QString::fromUtf8("Nada foi gravado: nenhum ponto de medição deste grupo está listado.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        f->cboAgrupar->setCurrentIndex(c.agrupamento);
        f->DefineGrupo(c.grupo);
        // The report itself is there: grouped rows (and their totals), none of them a point.
        if (c.grupo != 3)
            EXPECT_GE(f->Grandezas().size(), 2);
        f->mnuWebService->trigger();
        ASSERT_FALSE(f->frmExportacao->isHidden());
        f->chkExporta->setChecked(false);
        f->txtBancoDados->setText(QStringLiteral("srv"));
        f->txtTabelaBanco->setText(QStringLiteral("tabela"));
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        f->cmdSalvar->click();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID")), antes);
        // What the user typed is still there to be saved once the report lists the points.
        EXPECT_EQ(f->txtBancoDados->text(), QStringLiteral("srv"));
        Forms::unloadAll();
    }

    // Back to the points, the same settings are written (the group's neighbours untouched).
    auto* f = grupo(1);
    f->mnuWebService->trigger();
    f->chkExporta->setChecked(true);
    f->txtBancoDados->setText(QStringLiteral("srv"));
    f->txtTabelaBanco->setText(QStringLiteral("tabela"));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f->cmdSalvar->click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT SUBSTATIONID, EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA FROM SUBSTATIONS "
                                    "ORDER BY SUBSTATIONID")),
              QStringList({"1|1|srv|TABELA", "2|1|srv|TABELA", "3|1|srv|TABELA", "4|1|velho|VELHA", "5|1|velho|VELHA",
                           "6|1|velho|VELHA"}));

    // A group of point 1 alone lists a point: its settings are written.
    Forms::unloadAll();
    exec("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (3, 1)");
    f = grupo(3);
    f->mnuWebService->trigger();
    f->chkExporta->setChecked(false);
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f->cmdSalvar->click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT SUBSTATIONID, EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA FROM SUBSTATIONS "
                                    "WHERE SUBSTATIONID IN (1, 2) ORDER BY SUBSTATIONID")),
              QStringList({"1|0||", "2|1|srv|TABELA"}));
}

TEST_F(AcoesGrupo, UsersWithAccessToTheGroup)
{
    exec("INSERT INTO Usuarios (UsersID, UsersName, UsersPWDMD5, UsersType) VALUES (31, 'ana', 'x', 4), (32, 'bruno', 'x', 4), "
         "(33, 'carla', 'x', 4)");
    exec("INSERT INTO Usuario (UserID, GroupID) VALUES (31, 1), (33, 1), (32, 2)");
    auto* f = grupo(1);
    QStringList vistos;
    naJanela(QStringLiteral("frmListaUsersKPZ"), [&](QDialog* d) {
        auto* u = static_cast<frmListaUsersKPZ*>(d);
        EXPECT_TRUE(QTest::qWaitFor([u] { return !u->Usuarios().isEmpty(); }));
        for (const auto& x : u->Usuarios())
            vistos << x.NomeUsuario;
        EXPECT_FALSE(u->fraLocalizar->isVisible());
        d->close();
    });
    f->mnuUsuariosAcesso->trigger();
    EXPECT_EQ(vistos, QStringList({"ana", "carla"}));
}

} // namespace
