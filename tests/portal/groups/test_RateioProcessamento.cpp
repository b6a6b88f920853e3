#include "ArquivoBanco.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/groups/frmGrupoKPZ.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QToolButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

// Groups: 1 "Centro" (criterion 2, main point 2 whose report address is stored with a blank after it;
// points 1 to 3 take part, with results for March 2024), 2 "Tarifa" (criterion 1, no main point),
// 3 "Vazio" (no participating point), 4 "Principal fora" (criterion 4, main point 9 not a member).
class RateioProcessamento : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngDireitosUsuario = 65535;
        exec("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')");
        exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES "
             "(1, 1, 'Ponto 1', 0), (2, 1, 'Ponto 2', 0), (3, 1, 'Ponto 3', 0), (4, 1, 'Ponto 4', 0)");
        exec("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME, RAT_GrandezaCalculo, RAT_Criterio, RAT_P1) VALUES "
             "(1, 'Centro', 2, 2, 2), (2, 'Tarifa', 1, 1, 350), (3, 'Vazio', 0, 0, 0), (4, 'Principal fora', 4, 4, 9)");
        exec("INSERT INTO GRUPO (GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio, RAT_DemandaFP, RAT_DemandaP, "
             "RAT_ConsumoFP, RAT_ConsumoP, RAT_ValorRateio, RAT_InicioSimulacao, RAT_FimSimulacao) VALUES "
             "(1, 1, 1, '', 10, 5, 1000, 100, 100.5, '2024-03-01 00:00:00', '2024-03-31 23:59:00'), "
             "(1, 2, 1, 'gerente@x.com ', 20, 6, 2000, 200, 200, '2024-03-01 00:00:00', '2024-03-31 23:59:00'), "
             "(1, 3, 1, '', 0, 0, 0, 0, 0, '2024-03-01 00:00:00', '2024-03-31 23:59:00'), "
             "(1, 4, 0, '', 1, 1, 1, 1, 999, NULL, NULL), "
             "(2, 2, 1, 'outro@x.com', 1, 1, 1, 1, 1, '2024-02-01 00:00:00', '2024-02-29 23:59:00'), "
             "(3, 4, 0, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        PortalTest::TearDown();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }

    frmGrupoKPZ* abre(long grupo)
    {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        f->DefineGrupo(grupo);
        f->show();
        mensagens::clear();
        return f;
    }
    // The event-33 tasks as "group status measured/limit email".
    QStringList tarefas()
    {
        QStringList t;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT SUBSTATIONID, STATUS, VALORMEDIDO, VALORLIMITE, EMAIL, SUBSTATIONNAME, CONTROLLERNAME FROM TAREFAS "
            "WHERE EVENTO=33 ORDER BY IDTAREFA"));
        for (; !rs->eof(); rs->moveNext())
            t << QStringLiteral("%1 %2 %3/%4 [%5] [%6] [%7]")
                     .arg(rs->field(0).toLong())
                     .arg(rs->field(1).toLong())
                     .arg(rs->field(2).toDouble())
                     .arg(rs->field(3).toDouble())
                     .arg(rs->field(4).toString(), rs->field(5).toString(), rs->field(6).toString());
        return t;
    }
    static QStringList coluna(ListaGrid* g, int c)
    {
        QStringList t;
        for (int r : g->modelo()->registrosEmOrdem())
            t << g->modelo()->texto(r, c);
        return t;
    }
};

TEST_F(RateioProcessamento, ProcessarAgendaSoComSimOuNaoEArmaAEsperaDepois)
{
    const struct {
        long grupo;
        int resposta;
        QStringList tarefas;  // what the queue holds afterwards
        bool agendou;
    } casos[] = {
        {1, vbYes, {"1 10 1/1 [] [] []"}, true},
        // A trial run carries the main point's address as stored.
        {1, vbNo, {"1 10 0/0 [gerente@x.com ] [] []"}, true},
        // Criterion 1 has no main point; criterion 4 with a main point outside the group finds no address.
        {2, vbNo, {"2 10 0/0 [] [] []"}, true},
        {4, vbNo, {"4 10 0/0 [] [] []"}, true},
        {1, vbCancel, {}, false},
    };
    for (const auto& c : casos) {
        exec("DELETE FROM TAREFAS");
        auto* f = abre(c.grupo);
        mensagens::queueAnswer(c.resposta);
        f->mnuProcessarRateio->trigger();
        EXPECT_EQ(tarefas(), c.tarefas) << c.grupo << " " << c.resposta;
        const auto vistos = mensagens::shown();
        ASSERT_GE(vistos.size(), 1);
        EXPECT_EQ(vistos.first().prompt, QStringLiteral("Esse rateio é definitivo ?\rDeseja salvar os resultados ?"));
        EXPECT_EQ(vistos.first().style & 7, int(vbYesNoCancel));
        EXPECT_EQ(vistos.size(), c.agendou ? 2 : 1);
        if (c.agendou)
            EXPECT_EQ(vistos.last().prompt, QStringLiteral("Rateio do grupo agendado com sucesso !!!"));
        // The poll waits only for a task that is in the queue.
        EXPECT_EQ(f->tmrRateio->isActive(), c.agendou);
        EXPECT_EQ(f->tmrRateio->interval(), 15000);
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    }
}

TEST_F(RateioProcessamento, UmEnderecoQueNaoPodeSerLidoAgendaOEnsaioEDizQueORelatorioNaoVai)
{
    // The trial stands; read as "no address" its report would go nowhere unseen.
    for (const char* coluna : {"GRUPO.EmailRateio", "GRUPOS.RAT_P1"}) {
        SCOPED_TRACE(coluna);
        exec("DELETE FROM TAREFAS");
        auto* f = abre(1);
        mensagens::queueAnswer(vbNo);
        {
            LeituraNegada negada(dbs.portal(), {QString::fromLatin1(coluna)}, 1);
            f->mnuProcessarRateio->trigger();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(tarefas(), QStringList{"1 10 0/0 [] [] []"});
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Rateio do grupo agendado, mas o endereço do relatório (o do ponto "
                                                              "principal do grupo) não pôde ser lido: o relatório não será "
                                                              "enviado por email."));
        EXPECT_TRUE(f->tmrRateio->isActive());
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    }
}

TEST_F(RateioProcessamento, TarefaQueNaoEntraNaFilaEAvisadaSemEspera)
{
    auto* f = abre(1);
    tiraPortal(Queda::Fechada);
    mensagens::queueAnswer(vbYes);
    f->mnuProcessarRateio->trigger();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível agendar o rateio do grupo no portal."));
    EXPECT_FALSE(f->tmrRateio->isActive());
}

// The portal's server, played by the test: once it sees the pending cost-sharing task of a group it
// writes the new result into the group's members and marks the task as carried out (or blocked).
class ServidorRateioTeste : public QObject {
public:
    ServidorRateioTeste(db::Connection& c, int estadoFinal) : m_c(c), m_estadoFinal(estadoFinal)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { trabalha(); });
        m_timer.start(30);
    }
    int tarefasFeitas = 0;

private:
    void trabalha()
    {
        auto rs = m_c.openRecordset(QStringLiteral("SELECT IDTAREFA, SUBSTATIONID FROM TAREFAS WHERE EVENTO=33 AND STATUS=10"));
        if (rs->eof())
            return;
        const long id = long(rs->field(0).toLong());
        const long grupo = long(rs->field(1).toLong());
        rs->close();
        EXPECT_TRUE(m_c.execute(QStringLiteral("UPDATE GRUPO SET RAT_ValorRateio=RAT_ValorRateio*2, "
                                   "RAT_InicioSimulacao='2024-04-01 00:00:00', RAT_FimSimulacao='2024-04-30 23:59:00' "
                                   "WHERE GroupID=%1 AND ParticipaRateio=1")
                        .arg(grupo)));
        EXPECT_TRUE(m_c.execute(QStringLiteral("UPDATE GRUPOS SET RAT_UltimoRateio=GETDATE() WHERE GROUPSID=%1").arg(grupo)));
        EXPECT_TRUE(m_c.execute(QStringLiteral("UPDATE TAREFAS SET STATUS=%1, DataEnvio=GETDATE() WHERE IDTAREFA=%2")
                        .arg(m_estadoFinal)
                        .arg(id)));
        ++tarefasFeitas;
    }
    db::Connection& m_c;
    int m_estadoFinal;
    QTimer m_timer;
};

TEST_F(RateioProcessamento, EsperaOServidorEMostraONovoResultado)
{
    for (const int estadoFinal : {0, 11}) {  // carried out, or blocked: either ends the wait
        exec("DELETE FROM TAREFAS");
        auto* f = abre(1);
        f->tmrRateio->setInterval(20);
        mensagens::queueAnswer(vbYes);
        f->mnuProcessarRateio->trigger();
        ASSERT_TRUE(f->tmrRateio->isActive());
        // While the task is pending, each tick hides both grids and shows the notice.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->lblRateio->isVisible(); }, 5000));
        EXPECT_EQ(f->lblRateio->text(), QStringLiteral("Aguarde: Rateio de Custos em construção..."));
        EXPECT_FALSE(f->GridEX1->isVisible());
        EXPECT_FALSE(f->GridEX2->isVisible());
        EXPECT_EQ(f->TipoRelatorio(), int(trRateio));

        ServidorRateioTeste servidor(dbs.portal(), estadoFinal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f->tmrRateio->isActive(); }, 5000));
        EXPECT_EQ(servidor.tarefasFeitas, 1);
        EXPECT_FALSE(f->lblRateio->isVisible());
        EXPECT_TRUE(f->GridEX2->isVisible());
        EXPECT_EQ(coluna(f->GridEX2, 0), (QStringList{"GW A (Ponto 1)", "GW A (Ponto 2)", "GW A (Ponto 3)", "TOTAIS"}));
        EXPECT_EQ(coluna(f->GridEX2, 5), (QStringList{"201,00", "400,00", "0,00", "601,00"}));
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Rateio de 01/04/2024 00:00 a 30/04/2024 23:59"));
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
        exec("UPDATE GRUPO SET RAT_ValorRateio=RAT_ValorRateio/2 WHERE GroupID=1 AND ParticipaRateio=1");
    }
}

// The poll waits for the run it queued: another group shown meanwhile does not end the wait while that
// run is still pending.
TEST_F(RateioProcessamento, EsperaPeloGrupoCujoRateioFoiAgendado)
{
    auto* f = abre(1);
    f->tmrRateio->setInterval(20);
    mensagens::queueAnswer(vbYes);
    f->mnuProcessarRateio->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->lblRateio->isVisible(); }, 5000));
    f->cboGrupo->setCurrentIndex(f->cboGrupo->findText(QStringLiteral("Tarifa")));
    f->mnuVespera->trigger();
    QTest::qWait(300);  // many ticks, group 1's run still pending
    EXPECT_TRUE(f->tmrRateio->isActive());
    EXPECT_TRUE(f->lblRateio->isVisible());
    EXPECT_FALSE(f->GridEX2->isVisible());

    ServidorRateioTeste servidor(dbs.portal(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f->tmrRateio->isActive(); }, 5000));
    EXPECT_EQ(servidor.tarefasFeitas, 1);
    EXPECT_FALSE(f->lblRateio->isVisible());
    EXPECT_TRUE(f->GridEX2->isVisible());
}

TEST_F(RateioProcessamento, ConsultaDaFilaQueFalhaDizQueNaoSabe)
{
    auto* f = abre(1);
    f->tmrRateio->setInterval(20);
    mensagens::queueAnswer(vbYes);
    f->mnuProcessarRateio->trigger();
    exec("UPDATE TAREFAS SET STATUS=0");  // the server is done, but the poll cannot see it
    tiraPortal(Queda::Fechada);
    // Still waiting, saying why, and not passing the stored result off as the new one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f->lblRateio->text().startsWith(QStringLiteral("Não foi possível consultar a fila de tarefas")); }, 5000));
    EXPECT_TRUE(f->tmrRateio->isActive());
    EXPECT_TRUE(f->lblRateio->isVisible());
    EXPECT_FALSE(f->GridEX2->isVisible());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.TemRateioEmConstrucao - Erro: ")));
    devolvePortal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f->tmrRateio->isActive(); }, 5000));
    EXPECT_TRUE(f->GridEX2->isVisible());

    // "Exibir Resultado" with no poll running asks once and tells the user when it cannot.
    mensagens::clear();
    tiraPortal(Queda::Ausente);
    f->mnuExibirRateio->trigger();
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("Não foi possível consultar no portal se o rateio do grupo está em construção."));
    EXPECT_FALSE(f->GridEX2->isVisible());
    EXPECT_FALSE(f->tmrRateio->isActive());
}

TEST_F(RateioProcessamento, ResultadoComTotaisTituloEGrupoSemParticipantes)
{
    auto* f = abre(1);
    f->mnuExibirRateio->trigger();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(f->GridEX2->isVisible());
    EXPECT_FALSE(f->GridEX1->isVisible());
    EXPECT_EQ(f->Rateio().size(), 4);
    EXPECT_EQ(coluna(f->GridEX2, 0), (QStringList{"GW A (Ponto 1)", "GW A (Ponto 2)", "GW A (Ponto 3)", "TOTAIS"}));
    EXPECT_EQ(coluna(f->GridEX2, 1), (QStringList{"10,0", "20,0", "0,0", "30,0"}));
    EXPECT_EQ(coluna(f->GridEX2, 3), (QStringList{"1.000", "2.000", "0", "3.000"}));
    EXPECT_EQ(coluna(f->GridEX2, 5), (QStringList{"100,50", "200,00", "0,00", "300,50"}));
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Rateio de 01/03/2024 00:00 a 31/03/2024 23:59"));

    // A pending task of the group: the notice instead of the result, and no poll started.
    exec("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, STATUS) VALUES (33, 1, 10)");
    f->mnuExibirRateio->trigger();
    EXPECT_TRUE(f->lblRateio->isVisible());
    EXPECT_FALSE(f->GridEX2->isVisible());
    EXPECT_FALSE(f->tmrRateio->isActive());
    exec("DELETE FROM TAREFAS");

    // A group without participating points: an empty view and no dates in the title.
    f->DefineGrupo(3);
    f->mnuExibirRateio->trigger();
    EXPECT_TRUE(f->GridEX2->isVisible());
    EXPECT_FALSE(f->lblRateio->isVisible());
    EXPECT_EQ(f->GridEX2->numeroRegistros(), 0);
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Rateio de Custos: nenhum resultado para o grupo"));

    // "Ok" on the cost-sharing view shows it again for the group now chosen.
    f->DefineGrupo(2);
    EXPECT_EQ(coluna(f->GridEX2, 0), (QStringList{"GW A (Ponto 2)", "TOTAIS"}));
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Rateio de 01/02/2024 00:00 a 29/02/2024 23:59"));

    // A result that cannot be read whole (a participating point never processed) shows nothing.
    exec("UPDATE GRUPO SET ParticipaRateio=1 WHERE GroupID=3");
    f->DefineGrupo(3);
    EXPECT_EQ(f->GridEX2->numeroRegistros(), 0);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível ler o resultado do rateio do grupo no portal."));
}

// A point processed without a measured demand holds -1 there: its cell is empty and the totals add only
// the demands shown.
TEST_F(RateioProcessamento, UmaDemandaNaoMedidaFicaVaziaEForaDosTotais)
{
    exec("UPDATE GRUPO SET RAT_DemandaFP=-1, RAT_DemandaP=-1 WHERE GroupID=1 AND SUBSTATIONID=3");
    auto* f = abre(1);
    f->mnuExibirRateio->trigger();
    EXPECT_EQ(coluna(f->GridEX2, 1), (QStringList{"10,0", "20,0", "", "30,0"}));
    EXPECT_EQ(coluna(f->GridEX2, 2), (QStringList{"5,0", "6,0", "", "11,0"}));
}

// "Exibir Resultado" (and "Ok" on its view) shows the group chosen in the combo: whether a run is pending
// is asked of that group, not of the one shown before it.
TEST_F(RateioProcessamento, ResultadoPerguntaPelaTarefaDoGrupoEscolhido)
{
    const struct {
        long pendente;        // the group whose run another workstation queued
        const char* escolha;  // chosen in the combo after group 1 was shown
        bool aguarda;
        QStringList linhas;   // the result shown
        const char* mensagem;
    } casos[] = {
        {2, "Tarifa", true, {}, ""},
        {1, "Tarifa", false, {"GW A (Ponto 2)", "TOTAIS"}, ""},
        {1, "-- Não definido --", false, {}, "Selecione um grupo para análise"},
    };
    for (const auto& c : casos) {
        exec("DELETE FROM TAREFAS");
        auto* f = abre(1);
        exec(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, STATUS) VALUES (33, %1, 10)").arg(c.pendente));
        f->cboGrupo->setCurrentIndex(f->cboGrupo->findText(QString::fromUtf8(c.escolha)));
        f->mnuExibirRateio->trigger();
        EXPECT_EQ(f->lblRateio->isVisible(), c.aguarda) << c.escolha;
        EXPECT_EQ(f->GridEX2->isVisible(), !c.linhas.isEmpty()) << c.escolha;
        if (!c.linhas.isEmpty())
            EXPECT_EQ(coluna(f->GridEX2, 0), c.linhas);
        EXPECT_EQ(mensagens::shown().isEmpty() ? QString() : mensagens::last().prompt, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(f->tmrRateio->isActive());
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
    }
}

// A point name of the result that could not be read is no nameless point: the result is not shown as
// complete, and its export writes no file and says why.
TEST_F(RateioProcessamento, NomeDePontoQueNaoPodeSerLidoNaoMostraNemExportaOResultado)
{
    auto* f = abre(1);
    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SUBSTATIONS.NOMEFANTASIA"), {QStringLiteral("CONTROLLERS")});
        f->mnuExibirRateio->trigger();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(f->GridEX2->numeroRegistros(), 0);
    EXPECT_TRUE(f->Rateio().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível ler o resultado do rateio do grupo no portal."));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f->imgExcel->click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Os dados deste relatório não puderam ser lidos no portal: nada foi exportado."));
    EXPECT_TRUE(QDir(dbs.folder()).entryList({QStringLiteral("GRUPOS_*.csv")}).isEmpty());

    // Read again, whole: shown with its names, and exported.
    f->mnuExibirRateio->trigger();
    EXPECT_EQ(coluna(f->GridEX2, 0), (QStringList{"GW A (Ponto 1)", "GW A (Ponto 2)", "GW A (Ponto 3)", "TOTAIS"}));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f->imgExcel->click();
    EXPECT_EQ(QDir(dbs.folder()).entryList({QStringLiteral("GRUPOS_*.csv")}).size(), 1);
}

TEST_F(RateioProcessamento, ConsultasDoGrupo)
{
    const struct {
        long grupo;
        long principal;
        const char* email;
        const char* nome;
    } casos[] = {
        {1, 2, "gerente@x.com ", "Centro"}, {2, 0, "", "Tarifa"}, {3, 0, "", "Vazio"},
        {4, 9, "", "Principal fora"},      {99, 0, "", ""},      {0, 0, "", ""},
        {-1, 0, "", ""},
    };
    // A member row of no point (left by an old fault of the contract save) is no group's main point.
    exec("INSERT INTO GRUPO (GroupID, SUBSTATIONID, ParticipaRateio, EmailRateio) VALUES (2, 0, 0, 'orfao@x.com')");
    // Each answer, found or not, and a guard's for a group that names nothing, counts as asked.
    for (const auto& c : casos) {
        bool leuPrincipal = false, leuEmail = false;
        EXPECT_EQ(frmGrupoKPZ::RetornaSubPrincipalGrupo(c.grupo, &leuPrincipal), c.principal) << c.grupo;
        EXPECT_EQ(frmGrupoKPZ::RetornaEmailGerenteGrupo(c.grupo, &leuEmail), QString::fromUtf8(c.email)) << c.grupo;
        EXPECT_TRUE(leuPrincipal && leuEmail) << c.grupo;
        EXPECT_EQ(frmGrupoKPZ::BuscaNomeGrupo(c.grupo, ConsultaFeita()), QString::fromUtf8(c.nome)) << c.grupo;
    }
    exec("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, STATUS) VALUES (33, 1, 10), (33, 2, 11), (34, 3, 10)");
    EXPECT_EQ(frmGrupoKPZ::TemRateioEmConstrucao(1), EstadoRateio::EmConstrucao);
    EXPECT_EQ(frmGrupoKPZ::TemRateioEmConstrucao(2), EstadoRateio::Pronto);
    EXPECT_EQ(frmGrupoKPZ::TemRateioEmConstrucao(3), EstadoRateio::Pronto);
    tiraPortal(Queda::Ausente);
    EXPECT_EQ(frmGrupoKPZ::TemRateioEmConstrucao(1), EstadoRateio::Desconhecido);
    bool leu = true;
    frmGrupoKPZ::RetornaSubPrincipalGrupo(1, &leu);
    EXPECT_FALSE(leu);
    // A group that names nothing has nothing to ask: its answer stands without the portal.
    for (long semGrupo : {0L, -1L}) {
        bool leuPrincipal = false, leuEmail = false;
        EXPECT_EQ(frmGrupoKPZ::RetornaSubPrincipalGrupo(semGrupo, &leuPrincipal), 0);
        EXPECT_EQ(frmGrupoKPZ::RetornaEmailGerenteGrupo(semGrupo, &leuEmail), QString());
        EXPECT_TRUE(leuPrincipal && leuEmail) << semGrupo;
    }
}

} // namespace
