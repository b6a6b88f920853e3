#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/services/modTarefas.h"
#include "portal/users/frmTarefasKPZ.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TarefasKPZ : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngDireitosUsuario = 65535;
        exec("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW A')");
        exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES "
             "(875, 1, 'Ponto 875', 0), (876, 1, 'Ponto 876', 0)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        bolCancelaBusca = false;
        PortalTest::TearDown();
    }
    void exec(const QString& sql)
    {
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }
    // One task; the dates are hours from now (no date when `horas` is the sentinel 999).
    void tarefa(int evento, long ponto, int status, const char* nome = "", int horasEvento = -1,
                int horasIntroducao = -1, int prioridade = 0)
    {
        const auto data = [](int h) {
            return h == 999 ? QStringLiteral("NULL")
                            : QStringLiteral("'") +
                                  rt::Now().addSecs(h * 3600LL).toString(u"yyyy-MM-dd HH:mm:ss") +
                                  QStringLiteral("'");
        };
        exec(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, DATAINTRODUCAO, "
                            "STATUS, PRIORIDADE) VALUES (%1, %2, '%3', %4, %5, %6, %7)")
                 .arg(evento)
                 .arg(ponto)
                 .arg(QString::fromUtf8(nome), data(horasEvento), data(horasIntroducao))
                 .arg(status)
                 .arg(prioridade));
    }
    // Opens the viewer as the program does: loaded, maybe given a point, shown, activated.
    frmTarefasKPZ* abre(const QString& ponto = QString())
    {
        auto* f = Forms::get<frmTarefasKPZ>(QStringLiteral("frmTarefasKPZ"));
        if (!ponto.isEmpty())
            f->txtSubID->setText(ponto);
        QPointer<frmTarefasKPZ> vivo(f);
        f->show();
        // A No to the summary closes the window during its first activation.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vivo || (vivo->isActiveWindow() && !vivo->isUnloading()); }));
        QTest::qWait(0);
        return vivo && Forms::isLoaded(QStringLiteral("frmTarefasKPZ")) ? f : nullptr;
    }
    static QStringList coluna(ListaGrid* g, int c)
    {
        QStringList t;
        for (int r : g->modelo()->registrosEmOrdem())
            t << g->modelo()->texto(r, c);
        return t;
    }
};

TEST_F(TarefasKPZ, ResumoPorTipoELista)
{
    tarefa(1, 875, 10);
    tarefa(1, 876, 10);
    tarefa(33, 2, 10);
    tarefa(46, 875, 10);   // counted, never listed for all points
    tarefa(52, 875, 10);   // neither counted nor listed
    tarefa(4, 875, 0);     // carried out: not pending
    tarefa(4, 875, 10, "", -1, -1, 100);  // priority 100 or more: left out
    mensagens::queueAnswer(vbYes);
    auto* f = abre();
    ASSERT_NE(f, nullptr);
    const auto vistos = mensagens::shown();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].title, QStringLiteral("Resumo das tarefas"));
    EXPECT_EQ(vistos[0].style, int(vbYesNo | vbQuestion | vbDefaultButton2));
    EXPECT_EQ(vistos[0].prompt, QStringLiteral("Total de tarefas: 4\r\n\r\n"
                                               "2 Tarefas de Alarme Demanda Fora Ponta\r\n"
                                               "1 Tarefa de Recalcula Rateio do Grupo\r\n"
                                               "1 Tarefa de Verifica registro do intervalo\r\n"
                                               "\r\n\r\nDeseja ver os detalhes das tarefas?"));
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 3);
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Número de Tarefas Pendentes = 3"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tarefas Pendentes - Servidor Zentrova"));
    QStringList caps;
    for (int c = 0; c < f->GridEX1->numeroColunas(); ++c)
        caps << f->GridEX1->caption(c);
    EXPECT_EQ(caps, (QStringList{"ID", "Ponto de Medição", "Tipo de Tarefa", "Introdução", "Evento", "Status"}));
    // A task without a recorded name shows the point's display text; one of point 0 keeps none... here
    // the group task of cost sharing carries the group id and whatever name that id has as a point.
    QStringList nomes = coluna(f->GridEX1, 1);
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"", "GW A (Ponto 875)", "GW A (Ponto 876)"}));

    // "Refresh" (and Enter) reload without the summary.
    mensagens::clear();
    tarefa(2, 876, 10);
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 4);
    tarefa(3, 876, 10);
    QTest::keyClick(f->txtSubID, Qt::Key_Return);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 5);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // The refresh picture goes back through the summary; No closes the window.
    mensagens::queueAnswer(vbNo);
    QTest::mouseClick(f->imgRefresh, Qt::LeftButton);
    EXPECT_EQ(mensagens::shown().size(), 1);
    QTest::qWait(0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTarefasKPZ")));
}

TEST_F(TarefasKPZ, NaoAoResumoFechaSemListarEFilaVaziaNaoPergunta)
{
    tarefa(1, 875, 10);
    mensagens::queueAnswer(vbNo);
    EXPECT_EQ(abre(), nullptr);
    mensagens::clear();
    exec("DELETE FROM TAREFAS");
    auto* f = abre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Número de Tarefas Pendentes = 0"));
}

TEST_F(TarefasKPZ, LimpezasEscondidasNoHorarioComercial)
{
    for (int e : {5, 6, 28, 37, 38, 39, 40, 1, 46, 52, 53})
        tarefa(e, 875, 10);
    // 2024-03-05 was a Tuesday, 2024-03-09 a Saturday.
    const struct {
        QDateTime quando;
        int listadas;
    } casos[] = {
        {rt::DataHora(QDate(2024, 3, 5), QTime(10, 0)), 1},  {rt::DataHora(QDate(2024, 3, 5), QTime(9, 0)), 1},
        {rt::DataHora(QDate(2024, 3, 5), QTime(16, 59)), 1}, {rt::DataHora(QDate(2024, 3, 5), QTime(17, 0)), 8},
        {rt::DataHora(QDate(2024, 3, 5), QTime(8, 59)), 8},  {rt::DataHora(QDate(2024, 3, 9), QTime(10, 0)), 8},
        {rt::DataHora(QDate(2024, 3, 10), QTime(10, 0)), 8}, {rt::DataHora(QDate(2024, 3, 8), QTime(12, 0)), 1},
    };
    for (const auto& c : casos) {
        auto rs = dbs.portal().openRecordset(frmTarefasKPZ::SqlTarefas(0, c.quando));
        EXPECT_EQ(rs->getRows().size(), c.listadas) << c.quando.toString().toStdString();
    }
    // One point: every kind and every state, newest first.
    tarefa(46, 875, 0, "", -1, 1);
    auto rs = dbs.portal().openRecordset(frmTarefasKPZ::SqlTarefas(875, rt::DataHora(QDate(2024, 3, 5), QTime(10, 0))));
    const auto linhas = rs->getRows();
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas.first().value(1).toInt(), 46);
    EXPECT_EQ(linhas.first().value(7).toInt(), 0);
}

TEST_F(TarefasKPZ, UmPontoEstadosEDatas)
{
    tarefa(12, 875, 10, "Nome gravado", 4, -5);
    tarefa(12, 875, 10, "", 2, -4);
    tarefa(12, 875, 11, "", 4, -3);
    tarefa(46, 875, 0, "", 999, -2);  // carried out, no DataEnvio
    tarefa(57, 875, 10, "", 999, -1);
    tarefa(0, 876, 10);
    mensagens::queueAnswer(vbNo);  // would close the window if the summary were asked
    auto* f = abre(QStringLiteral("875"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Número de Tarefas para o Ponto = 5"));
    EXPECT_EQ(coluna(f->GridEX1, 5), (QStringList{"Pendente", "OK", "Espera", "Pendente", "Espera"}));
    EXPECT_EQ(coluna(f->GridEX1, 2), (QStringList{"Evento=57", "Verifica registro do intervalo", "Relatório Semanal",
                                                  "Relatório Semanal", "Relatório Semanal"}));
    EXPECT_EQ(coluna(f->GridEX1, 4).mid(0, 2), (QStringList{"-", "-"}));
    EXPECT_EQ(coluna(f->GridEX1, 1).last(), QStringLiteral("Nome gravado"));
    EXPECT_EQ(coluna(f->GridEX1, 1).first(), QStringLiteral("GW A (Ponto 875)"));
    EXPECT_EQ(coluna(f->GridEX1, 0).first(), QStringLiteral("875"));
    // A filter that begins with a letter is 0: all points, with the summary.
    f->txtSubID->setText(QStringLiteral("abc"));
    EXPECT_EQ(f->FiltroPonto(), 0);
    f->txtSubID->setText(QStringLiteral("876,6"));
    EXPECT_EQ(f->FiltroPonto(), 876);
}

// A point typed as users write numbers ("1.500") lists that point's tasks, never those of the point its
// first digits round to; the other point's tasks stay out of the list.
TEST_F(TarefasKPZ, APointTypedWithThousandsGroupedListsThatPoint)
{
    exec("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES "
         "(1500, 1, 'Ponto 1500', 0), (2, 1, 'Ponto 2', 0)");
    tarefa(12, 1500, 10, "mil e quinhentos");
    tarefa(12, 2, 10, "dois");
    auto* f = abre(QStringLiteral("1500"));
    ASSERT_NE(f, nullptr);
    for (const char* digitado : {"1.500", " 1.500 ", "1.500,00"}) {
        f->txtSubID->setText(QString::fromUtf8(digitado));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(coluna(f->GridEX1, 1), QStringList{QStringLiteral("mil e quinhentos")}) << digitado;
        EXPECT_EQ(f->Label8->text(), QStringLiteral("Número de Tarefas para o Ponto = 1")) << digitado;
    }
}

// Dates on days whose midnight the clocks skipped show as stored, to the minute: when the task was
// queued, and when a pending one is due or a carried-out one was sent.
TEST_F(TarefasKPZ, DatesOnSkippedMidnightsShowAsStored)
{
    exec("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, DATAINTRODUCAO, DATAENVIO, STATUS, PRIORIDADE) "
         "VALUES (12, 875, 'pendente', '2018-11-04 00:15:00', '2017-10-15 00:30:00', NULL, 10, 0), "
         "(12, 875, 'enviada', '2017-10-14 23:00:00', '2017-10-14 22:00:00', '2018-11-04 00:45:00', 0, 0)");
    auto* f = abre(QStringLiteral("875"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"pendente", "enviada"}));
    EXPECT_EQ(coluna(f->GridEX1, 3), (QStringList{"15/10/2017 00:30", "14/10/2017 22:00"}));
    EXPECT_EQ(coluna(f->GridEX1, 4), (QStringList{"04/11/2018 00:15", "04/11/2018 00:45"}));
    EXPECT_EQ(coluna(f->GridEX1, 5), (QStringList{"Pendente", "OK"}));
}

TEST_F(TarefasKPZ, ApagaATarefaEscolhidaSoEnquantoPendente)
{
    tarefa(12, 875, 10, "a", -1, -3);
    tarefa(12, 875, 10, "b", -1, -1);
    tarefa(12, 875, 10, "c", -1, -2);
    auto* f = abre(QStringLiteral("875"));
    ASSERT_NE(f, nullptr);
    // Sorted by "Introdução" ascending: a, c, b. The second row is "c".
    f->GridEX1->clicaCabecalho(3);
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"a", "c", "b"}));
    f->GridEX1->setLinhaAtual(1);
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgDeleta, Qt::LeftButton);
    EXPECT_EQ(mensagens::shown().first().prompt, QStringLiteral("Tem certeza que deseja apagar esta tarefa ?"));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS WHERE SUBSTATIONNAME='c'")), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 2);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 2);

    // No: nothing goes.
    f->GridEX1->setLinhaAtual(0);
    mensagens::queueAnswer(vbNo);
    QTest::mouseClick(f->imgDeleta, Qt::LeftButton);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 2);

    // The server carried the task out meanwhile: it stays, and the user is told.
    mensagens::clear();
    const QString escolhida = f->GridEX1->valor(1).toString();
    exec(QStringLiteral("UPDATE TAREFAS SET STATUS=0 WHERE SUBSTATIONNAME='%1'").arg(escolhida));
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgDeleta, Qt::LeftButton);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS")), 2);
    EXPECT_EQ(mensagens::shown().at(1).prompt,
              QStringLiteral("A tarefa não está mais pendente no servidor e não foi apagada."));
}

// Another workstation moves the chosen task to another point after the list was read: it is no longer
// the point's task the user chose, so it stays, untouched, and the user is told why; the other tasks of
// the point stay too.
TEST_F(TarefasKPZ, ATaskMovedToAnotherPointMeanwhileStays)
{
    tarefa(12, 875, 10, "vizinha", -1, -2);
    tarefa(12, 875, 10, "escolhida", -1, -1);
    auto* f = abre(QStringLiteral("875"));
    ASSERT_NE(f, nullptr);
    int linha = -1;
    for (int i = 0; i < f->Tarefas().size(); ++i)
        if (f->Tarefas()[i].SubstationName == QLatin1String("escolhida"))
            linha = i;
    ASSERT_GE(linha, 0);
    f->GridEX1->setRegistroAtual(linha);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("portal"))));
    ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE TAREFAS SET SUBSTATIONID=876 WHERE SUBSTATIONNAME='escolhida'")));
    const auto tarefas = [&] {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT * FROM TAREFAS ORDER BY IDTAREFA"));
        for (; !rs->eof(); rs->moveNext())
            for (int i = 0; i < rs->fieldCount(); ++i)
                r << rs->value(i).toString();
        rs->close();
        return r;
    };
    const QStringList antes = tarefas();
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgDeleta, Qt::LeftButton);
    EXPECT_EQ(tarefas(), antes);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Esta tarefa foi passada para outro ponto por outro usuário: ela não foi apagada."));
}

TEST_F(TarefasKPZ, LinhaCruaSoComTodosOsDireitosEExportacao)
{
    tarefa(12, 875, 10, "a");
    auto* f = abre(QStringLiteral("875"));
    ASSERT_NE(f, nullptr);
    f->GridEX1->setLinhaAtual(0);
    lngDireitosUsuario = 65535 - 8;
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog*) { abriu = true; });
    emit f->GridEX1->abreLinha(0);
    EXPECT_FALSE(abriu);
    lngDireitosUsuario = 65535;
    emit f->GridEX1->abreLinha(0);
    EXPECT_TRUE(abriu);

    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->imgExcel, Qt::LeftButton);
    const QStringList arquivos = QDir(dbs.folder()).entryList({QStringLiteral("TAREFAS_*.csv")});
    EXPECT_EQ(arquivos.size(), 1);
}

TEST_F(TarefasKPZ, SairDuranteACargaFechaAJanela)
{
    tarefa(12, 875, 10);
    tarefa(12, 876, 10);
    auto* f = Forms::get<frmTarefasKPZ>(QStringLiteral("frmTarefasKPZ"));
    f->txtSubID->setText(QStringLiteral("875"));
    bolCancelaBusca = true;
    f->BuscaTarefas();
    QTest::qWait(0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTarefasKPZ")));
    EXPECT_FALSE(bolCancelaBusca);
}

TEST_F(TarefasKPZ, SegundaCargaNaoComecaDentroDaPrimeira)
{
    for (int p = 1; p <= 30; ++p)
        tarefa(12, 875 + p % 2, 10, "", -1, -p);
    auto* f = Forms::get<frmTarefasKPZ>(QStringLiteral("frmTarefasKPZ"));
    // Clicks on "Refresh" and on the refresh picture that arrive while the load walks its rows (the
    // load pumps window events there): neither starts a load of its own nor asks the summary.
    int pumps = 0;
    QTimer clique;
    clique.setInterval(0);
    QObject::connect(&clique, &QTimer::timeout, f, [&] {
        if (++pumps != 3)
            return;
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        QTest::mouseClick(f->imgRefresh, Qt::LeftButton);
    });
    clique.start();
    f->BuscaTarefas();
    clique.stop();
    EXPECT_GE(pumps, 3);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // The list is the first load's, whole, and the label matches it.
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 30);
    EXPECT_EQ(f->Label8->text(), QStringLiteral("Número de Tarefas Pendentes = 30"));
}

} // namespace
