// The point maintenance window's stored-data corrections (bills, one demand interval, future data),
// the point's deletion with its occurrence and alert, and its task menus, against the real portal
// schema; failures are injected with triggers on the portal file.
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "PontosTest.h"

#include "core/app/DonosEntregues.h"
#include "core/files/IniFile.h"
#include "core/text/Runtime.h"
#include "core/charts/modPeriodo.h"
#include "portal/points/frmManutencao.h"
#include "portal/points/modCorrecaoDados.h"
#include "portal/services/modTarefas.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <sqlite3.h>

namespace {

QDateTime DH(int a, int m, int d, int h = 0, int n = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, n)); }
QString texto(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy hh:nn"); }

class CorrecaoDados : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        pontoId = pontoEmGateway(QStringLiteral("'Gateway Um'"), QStringLiteral("'Loja Centro'"), QStringLiteral("5"),
                                 QStringLiteral("5"), QStringLiteral("1"), &gwId);
        // Constant 40 x 1 x 1.
        portal(QStringLiteral("UPDATE SUBSTATIONS SET Const_Ke=40, Const_RTP=1, Const_RTC=1"));
    }

    void abre(const std::function<void(frmManutencao*)>& acao)
    {
        auto* f = Forms::get<frmManutencao>(QStringLiteral("frmManutencao"));
        ASSERT_NE(f, nullptr);
        f->SubstationId = pontoId;
        f->lblControlador->setText(QStringLiteral("Gateway Um"));
        f->lblSubestacao->setText(QStringLiteral("Loja Centro"));
        mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
            auto* m = static_cast<frmManutencao*>(d);
            ASSERT_TRUE(espera([m] { return m->ativado(); }));
            acao(m);
            if (aberta())
                m->unload();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmManutencao"));
    }
    static bool aberta() { return Forms::isLoaded(QStringLiteral("frmManutencao")); }

    // Runs an operation of "Operação" with a date text.
    static void opera(frmManutencao* m, int operacao, const QString& data)
    {
        m->cboAcao->setCurrentIndex(operacao);
        m->txtData->setText(data);
        m->cmdAcao->click();
    }

    // A statement run on the portal file beside the program's connection (triggers that inject failures).
    void naBaseDoPortal(const char* sql)
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")).toUtf8().constData(), &h),
                  SQLITE_OK);
        char* erro = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
        sqlite3_free(erro);
        sqlite3_close(h);
    }
    void demanda(long grandeza, const QDateTime& horario, double valor, int posto, int tipo = 0)
    {
        portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO) "
                              "VALUES (%1, %2, '%3', %4, %5, %6)")
                   .arg(pontoId)
                   .arg(grandeza)
                   .arg(horario.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                   .arg(valor)
                   .arg(posto)
                   .arg(tipo));
    }
    // The point's demand rows as "quantity@hh:mm=value/post/type", in time and quantity order.
    QStringList demandas()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(
            QStringLiteral("SELECT IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO FROM HISTORICODEMANDAS WHERE IDSUBSTATION=")
            + QString::number(pontoId) + QStringLiteral(" ORDER BY HORARIO, IDGRANDEZA"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1@%2=%3/%4/%5")
                     .arg(rs->value(0).toLongLong())
                     .arg(rs->value(1).toDateTime().toString(QStringLiteral("HH:mm")))
                     .arg(rs->value(2).toDouble())
                     .arg(rs->value(3).toLongLong())
                     .arg(rs->value(4).toLongLong());
        return r;
    }
    QStringList tarefas()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, VALORMEDIDO, EMAIL, CONTROLLERNAME FROM TAREFAS "
            "ORDER BY IDTAREFA"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(rs->value(0).toLongLong())
                     .arg(rs->value(1).toLongLong())
                     .arg(rs->value(2).toString())
                     .arg(rs->value(3).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                     .arg(rs->value(4).toDouble())
                     .arg(rs->value(5).toString())
                     .arg(rs->value(6).toString());
        return r;
    }
    bool mostrou(const QString& prompt)
    {
        for (const auto& s : mensagens::shown())
            if (s.prompt == prompt)
                return true;
        return false;
    }

    long pontoId = 0, gwId = 0;
};

// ---- the frame "Operação" -----------------------------------------------------------------------

TEST_F(CorrecaoDados, OperationsListAndDateFieldsAfterTheLoad)
{
    abre([](frmManutencao* m) {
        ASSERT_EQ(m->cboAcao->count(), 4);
        EXPECT_EQ(m->cboAcao->itemText(2), QString::fromUtf8("Corrige demanda ativa/reativa de um intervalo específico"));
        EXPECT_EQ(m->cboAcao->currentIndex(), -1);
        EXPECT_TRUE(m->txtData->isHidden());
        EXPECT_EQ(m->txtData->text(), texto(rt::DataHora(QDate::currentDate().addDays(-1), QTime(23, 59))));
        // No operation chosen: nothing runs.
        m->cmdAcao->click();
        EXPECT_TRUE(mensagens::shown().isEmpty());
        m->cboAcao->setCurrentIndex(0);
        EXPECT_FALSE(m->txtData->isHidden());
        EXPECT_TRUE(m->txtDtFinal->isHidden());
    });
}

TEST_F(CorrecaoDados, BillsFromADateOnOrBackAndTheCostSharingQuestion)
{
    struct Caso {
        int operacao;
        bool rateio;
        QList<int> respostas;
        QStringList restantes;
        bool fechou;
    };
    const Caso casos[] = {
        {0, false, {vbYes}, {"14 23:00"}, true},
        {1, false, {vbYes}, {"15 10:31"}, true},
        {0, false, {vbNo}, {"14 23:00", "15 00:00", "15 10:30", "15 10:31"}, false},
        {0, true, {vbYes, vbNo}, {"14 23:00", "15 00:00", "15 10:30", "15 10:31"}, false},
        {0, true, {vbYes, vbYes}, {"14 23:00"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "operation " << c.operacao << " sharing " << c.rateio);
        portal(QStringLiteral("DELETE FROM FATURAS_MENSAIS"));
        portal(QStringLiteral("DELETE FROM GRUPO"));
        portal(QStringLiteral("DELETE FROM GRUPOS"));
        for (const char* d : {"2024-03-14 23:00:00", "2024-03-15 00:00:00", "2024-03-15 10:30:00", "2024-03-15 10:31:00"})
            portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '%2')")
                       .arg(pontoId)
                       .arg(QLatin1String(d)));
        // Another point's bill is never touched.
        portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '2024-03-15 00:00:00')")
                   .arg(pontoId + 100));
        if (c.rateio) {
            portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, RAT_Criterio, RAT_GrandezaCalculo) VALUES (9, 1, 1)"));
            portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SubstationID, ParticipaRateio) VALUES (9, %1, 1)").arg(pontoId));
        }
        mensagens::clear();
        for (int r : c.respostas)
            mensagens::queueAnswer(r);
        bool fechou = false;
        abre([&](frmManutencao* m) {
            opera(m, c.operacao, QStringLiteral("15/03/2024 10:30"));
            fechou = !aberta();
        });
        EXPECT_EQ(fechou, c.fechou);
        QStringList restantes;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT DATAFATURA FROM FATURAS_MENSAIS WHERE SUBSTATIONID=")
                                             + QString::number(pontoId) + QStringLiteral(" ORDER BY DATAFATURA"));
        for (; !rs->eof(); rs->moveNext())
            restantes << rs->value(0).toDateTime().toString(QStringLiteral("dd HH:mm"));
        EXPECT_EQ(restantes, c.restantes);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS WHERE SUBSTATIONID<>")
                                          + QString::number(pontoId)),
                  1);
        const auto perguntas = mensagens::shown();
        ASSERT_FALSE(perguntas.isEmpty());
        EXPECT_EQ(perguntas.first().prompt, c.operacao == 0
                                                ? QStringLiteral("Tem certeza que deseja apagar as faturas desde 15/03/2024 ?")
                                                : QString::fromUtf8("Tem certeza que deseja apagar as faturas de "
                                                                    "15/03/2024 10:30 para trás ?"));
        EXPECT_EQ(mostrou(QStringLiteral("Dados apagados com sucesso !!!")), c.fechou);
    }
}

// Bills deleted from a point another workstation deleted meanwhile are not told deleted: the user
// reads that the point is gone; a stored point without bills to delete is told as before. Another
// point's bill stays.
TEST_F(CorrecaoDados, BillsOfAPointDeletedMeanwhileAreNotToldDeleted)
{
    struct Caso {
        const char* nome;
        bool excluido;
        const char* aviso;
    };
    const Caso casos[] = {
        // In this order: the second case deletes the point.
        {"point stored, no bill", false, "Dados apagados com sucesso !!!"},
        {"point deleted", true, "Este ponto de medição foi excluído por outro usuário: nada foi apagado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        portal(QStringLiteral("DELETE FROM FATURAS_MENSAIS"));
        portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '2024-03-15 00:00:00')").arg(pontoId + 100));
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        bool fechou = false;
        abre([&](frmManutencao* m) {
            if (c.excluido)
                portal(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(pontoId));
            opera(m, 0, QStringLiteral("15/03/2024 10:30"));
            fechou = !aberta();
        });
        EXPECT_TRUE(fechou);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS")), 1);
    }
}

TEST_F(CorrecaoDados, ACostSharingThatCouldNotBeReadDeletesNoBill)
{
    for (const char* d : {"2024-03-14 23:00:00", "2024-03-15 10:30:00"})
        portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '%2')").arg(pontoId).arg(QLatin1String(d)));
    portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '2024-03-15 00:00:00')").arg(pontoId + 100));
    portal(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, RAT_Criterio, RAT_GrandezaCalculo) VALUES (9, 1, 1)"));
    portal(QStringLiteral("INSERT INTO GRUPO (GroupID, SubstationID, ParticipaRateio) VALUES (9, %1, 1)").arg(pontoId));
    const QString faturas = despejo(dbs.portal(), QStringLiteral("SELECT * FROM FATURAS_MENSAIS ORDER BY SUBSTATIONID, DATAFATURA"));
    mensagens::queueAnswer(vbYes);
    bool fechou = true;
    abre([&](frmManutencao* m) {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("GRUPO")}, 1);
        opera(m, 0, QStringLiteral("15/03/2024 10:30"));
        EXPECT_TRUE(negada.recusou());
        fechou = !aberta();
    });
    // Read as "takes part in no sharing" the bills would go without the question.
    EXPECT_FALSE(fechou);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler no portal se o ponto participa de rateio: "
                                                          "nenhuma fatura foi apagada."));
    EXPECT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM FATURAS_MENSAIS ORDER BY SUBSTATIONID, DATAFATURA")), faturas);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("PontoParticipaAlgumRateio: ")));
}

TEST_F(CorrecaoDados, RightsAndUnreadableDates)
{
    lngDireitosUsuario = 65535 & ~(1 << 2) & ~(1 << 4);
    abre([&](frmManutencao* m) {
        EXPECT_FALSE(m->entrada(QStringLiteral("mnuConsolida"))->isEnabled());
        for (int op : {0, 1, 2}) {
            mensagens::clear();
            opera(m, op, QStringLiteral("15/03/2024 10:30"));
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Acesso negado para esta função."));
            EXPECT_EQ(m->painel(), frmManutencao::pnOperacao);
        }
    });
    lngDireitosUsuario = 65535;
    abre([&](frmManutencao* m) {
        for (int op : {0, 1, 2}) {
            mensagens::clear();
            opera(m, op, QStringLiteral("31/02/2024"));
            EXPECT_TRUE(mensagens::shown().isEmpty());
            EXPECT_EQ(m->painel(), frmManutencao::pnOperacao);
        }
    });
}

TEST_F(CorrecaoDados, FutureDataGoTogetherOrNotAtAll)
{
    const QDateTime longe = rt::Now().addMonths(7);
    const QDateTime perto = rt::Now().addMonths(5);
    const auto semeia = [&] {
        portal(QStringLiteral("DELETE FROM GrandezasOnLine"));
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS"));
        portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor, LastDataUpdate) VALUES "
                              "(%1, 2020, 1, '%2'), (%1, 2021, 1, '%3'), (%4, 2020, 1, '%2')")
                   .arg(pontoId)
                   .arg(longe.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                   .arg(perto.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                   .arg(pontoId + 1));
        demanda(30, longe, 5, 1);
        demanda(30, perto, 5, 1);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET alm_LastValueDate='2024-06-01 00:00:00'"));
    };
    const auto estado = [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM GrandezasOnLine")))
            .arg(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM HISTORICODEMANDAS")))
            .arg(valor(dbs.portal(), QStringLiteral("SELECT alm_LastValueDate FROM SUBSTATIONS WHERE SUBSTATIONID=")
                                         + QString::number(pontoId))
                     .toDateTime()
                     .toString(QStringLiteral("yyyy-MM-dd")));
    };
    semeia();
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) {
        // Any text in the date field, even no date.
        opera(m, 3, QStringLiteral("xx"));
        EXPECT_TRUE(aberta());
    });
    EXPECT_EQ(estado(), QStringLiteral("2 1 2000-01-01"));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Os registros futuros foram apagados."));

    // The third statement fails: the first two are taken back and the failing one is shown.
    semeia();
    naBaseDoPortal("CREATE TRIGGER falhaAlm BEFORE UPDATE OF alm_LastValueDate ON SUBSTATIONS "
                   "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) { opera(m, 3, QString()); });
    EXPECT_EQ(estado(), QStringLiteral("3 2 2024-06-01"));
    EXPECT_TRUE(mensagens::last().prompt.startsWith(
        QString::fromUtf8("ATENÇÃO: Houve um erro e o comando não foi executado !!! \r\r")));
    EXPECT_TRUE(mensagens::last().prompt.endsWith(SqlApagaDadosFuturos(pontoId).at(2)));

    // No: nothing happens.
    naBaseDoPortal("DROP TRIGGER falhaAlm");
    semeia();
    mensagens::queueAnswer(vbNo);
    abre([&](frmManutencao* m) { opera(m, 3, QString()); });
    EXPECT_EQ(estado(), QStringLiteral("3 2 2024-06-01"));
}

// ---- the interval correction --------------------------------------------------------------------

TEST_F(CorrecaoDados, ArrowsMoveTheTypedTimeAndTheIntervalShown)
{
    struct Caso {
        const char* digitado;
        int seta; // 0: "Executar operação", 1: Image1, 2: Image2
        const char* texto;
        const char* intervalo;
    };
    const Caso casos[] = {
        {"15/03/2024 10:06", 0, "15/03/2024 10:06", "15/03/2024 10:00"},
        {"15/03/2024 10:07", 0, "15/03/2024 10:07", "15/03/2024 10:15"},
        {"15/03/2024 10:07", 1, "15/03/2024 09:52", "15/03/2024 10:00"},
        {"15/03/2024 10:08", 2, "15/03/2024 10:23", "15/03/2024 10:30"},
        {"15/03/2024 23:50", 2, "16/03/2024 00:05", "16/03/2024 00:00"},
        {"15/03/2024 00:00", 1, "14/03/2024 23:45", "14/03/2024 23:45"},
        {"14/03/2024 23:59", 0, "14/03/2024 23:59", "15/03/2024 00:00"},
    };
    abre([&](frmManutencao* m) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.digitado) + " arrow " + std::to_string(c.seta));
            opera(m, 2, QLatin1String(c.digitado));
            if (c.seta == 1)
                m->Image1->click();
            else if (c.seta == 2)
                m->Image2->click();
            EXPECT_EQ(m->txtData->text(), QLatin1String(c.texto));
            EXPECT_EQ(m->lblDataIntervalo->text(), QLatin1String(c.intervalo));
            EXPECT_EQ(m->painel(), frmManutencao::pnNovoIntervalo);
            EXPECT_FALSE(m->cmdSalvar->isHidden());
        }
    });
}

TEST_F(CorrecaoDados, TheIntervalShowsItsRowsScaledByTheConstant)
{
    demanda(30, DH(2024, 3, 15, 10, 15), 6, 2);
    demanda(31, DH(2024, 3, 15, 10, 15), 3, 2);
    // Outside the 7 minutes either way, and another point's row.
    demanda(30, DH(2024, 3, 15, 10, 30), 99, 3);
    portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO) "
                          "VALUES (%1, 31, '2024-03-15 10:15:00', 77, 1)")
               .arg(pontoId + 1));
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:13"));
        EXPECT_EQ(m->txtNovaDemAtiva->text(), QStringLiteral("240,0"));
        EXPECT_EQ(m->txtNovaDemReativa->text(), QStringLiteral("120,0"));
        EXPECT_EQ(m->cboPosto->currentText(), QStringLiteral("Ponta"));
        EXPECT_EQ(m->constante(), 40.0);
        EXPECT_GT(m->idHistDemAtiva(), 0);
        EXPECT_GT(m->idHistDemReativa(), 0);
        // A quarter hour without rows shows zero and "Fora de Ponta".
        m->Image1->click();
        EXPECT_EQ(m->lblDataIntervalo->text(), QStringLiteral("15/03/2024 10:00"));
        EXPECT_EQ(m->txtNovaDemAtiva->text(), QStringLiteral("0,0"));
        EXPECT_EQ(m->txtNovaDemReativa->text(), QStringLiteral("0,0"));
        EXPECT_EQ(m->cboPosto->currentText(), QStringLiteral("Fora de Ponta"));
        EXPECT_EQ(m->idHistDemAtiva(), 0);
    });
}

TEST_F(CorrecaoDados, TypedValuesAreStoredDividedByTheConstantHalvesToEven)
{
    struct Caso {
        double digitado, constante, armazenado;
    };
    const Caso casos[] = {{250.2, 40, 6}, {2.5, 1, 2}, {3.5, 1, 4}, {-2.5, 1, -2}, {0, 40, 0}, {100, 0.5, 200}};
    for (const Caso& c : casos)
        EXPECT_EQ(ValorArmazenadoDemanda(c.digitado, c.constante), c.armazenado) << c.digitado << " / " << c.constante;
}

TEST_F(CorrecaoDados, SavingUpdatesOrInsertsByRowIdsAndQueuesTheReconsolidation)
{
    struct Caso {
        const char* nome;
        bool ativa, reativa;
        QStringList depois;
    };
    const Caso casos[] = {
        {"both rows", true, true, {"30@10:15=6/3/7", "31@10:15=3/3/7"}},
        {"no rows", false, false, {"30@10:15=6/3/7", "31@10:15=3/3/7"}},
        {"active only", true, false, {"30@10:15=6/3/7", "31@10:15=3/3/7"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS"));
        portal(QStringLiteral("DELETE FROM TAREFAS"));
        if (c.ativa)
            demanda(30, DH(2024, 3, 15, 10, 15), 1, 1, 0);
        if (c.reativa)
            demanda(31, DH(2024, 3, 15, 10, 15), 1, 1, 0);
        mensagens::clear();
        abre([&](frmManutencao* m) {
            opera(m, 2, QStringLiteral("15/03/2024 10:15"));
            m->txtNovaDemAtiva->setText(QStringLiteral("250.2"));
            m->txtNovaDemReativa->setText(QStringLiteral("120,4"));
            m->cboPosto->setCurrentIndex(2);
            m->pctSalvaCobranca->click();
            EXPECT_TRUE(aberta());
            EXPECT_EQ(demandas(), c.depois);
            // A second save of the same interval updates what the first one wrote.
            m->txtNovaDemAtiva->setText(QStringLiteral("80"));
            m->pctSalvaCobranca->click();
            EXPECT_EQ(demandas(), QStringList({"30@10:15=2/3/7", "31@10:15=3/3/7"}));
            EXPECT_TRUE(mensagens::shown().isEmpty());
        });
        const QString tarefa = QStringLiteral("56|%1||2024-03-15 10:15|1||").arg(pontoId);
        EXPECT_EQ(tarefas(), QStringList({tarefa, tarefa}));
    }
    // "&Salvar" saves, tells and closes.
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:15"));
        m->txtNovaDemAtiva->setText(QStringLiteral("400"));
        m->cmdSalvar->click();
        EXPECT_FALSE(aberta());
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados cadastrados com sucesso !!!"));
    EXPECT_EQ(demandas().first(), QStringLiteral("30@10:15=10/3/7"));
}

// The interval is written over its rows as they stand: a row shown that another workstation deleted
// meanwhile, or a quarter hour shown empty that another workstation filled meanwhile, gets nothing
// (no second row for one quarter hour, no recalculation task), the user is told after the transaction
// and the window stays; the neighbouring quarter hour is left alone.
TEST_F(CorrecaoDados, AnIntervalChangedMeanwhileIsToldAndGetsNothing)
{
    struct Caso {
        const char* nome;
        bool comLinhas;      // the quarter hour had its rows when the window read it
        const char* outra;   // what the other workstation does meanwhile
        const char* aviso;
    };
    const Caso casos[] = {
        {"row deleted", true, "DELETE FROM HISTORICODEMANDAS WHERE IDSUBSTATION=%1 AND IDGRANDEZA=30 AND HORARIO='2024-03-15 10:15:00'",
         "Este intervalo foi excluído por outro usuário: nada foi gravado."},
        {"empty quarter hour filled", false, "INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO) "
                                             "VALUES (%1, 30, '2024-03-15 10:15:00', 9, 1, 0)",
         "Este intervalo foi gravado por outro usuário: nada foi gravado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS"));
        portal(QStringLiteral("DELETE FROM TAREFAS"));
        demanda(30, DH(2024, 3, 15, 10, 0), 4, 1);
        if (c.comLinhas) {
            demanda(30, DH(2024, 3, 15, 10, 15), 1, 1, 0);
            demanda(31, DH(2024, 3, 15, 10, 15), 1, 1, 0);
        }
        mensagens::clear();
        QStringList depoisDaOutra;
        abre([&](frmManutencao* m) {
            opera(m, 2, QStringLiteral("15/03/2024 10:15"));
            portal(QString::fromLatin1(c.outra).arg(pontoId));
            depoisDaOutra = demandas();
            m->txtNovaDemAtiva->setText(QStringLiteral("250"));
            m->txtNovaDemReativa->setText(QStringLiteral("120"));
            m->pctSalvaCobranca->click();
            EXPECT_TRUE(aberta());
        });
        EXPECT_EQ(demandas(), depoisDaOutra);
        EXPECT_TRUE(tarefas().isEmpty());
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8(c.aviso))) << mensagens::last().prompt.toStdString();
    }
}

TEST_F(CorrecaoDados, AFailedSaveStoresNothingIsToldAndKeepsTheWindow)
{
    struct Caso {
        const char* nome;
        const char* gatilho;
        const char* ativa;
    };
    const Caso casos[] = {
        {"reactive insert refused", "CREATE TRIGGER falha BEFORE INSERT ON HISTORICODEMANDAS WHEN NEW.IDGRANDEZA=31 "
                                    "BEGIN SELECT RAISE(ABORT, 'recusado'); END", "10"},
        {"task refused", "CREATE TRIGGER falha BEFORE INSERT ON TAREFAS BEGIN SELECT RAISE(ABORT, 'recusado'); END", "10"},
        {"not a number", nullptr, "dez"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.gatilho)
            naBaseDoPortal(c.gatilho);
        mensagens::clear();
        abre([&](frmManutencao* m) {
            opera(m, 2, QStringLiteral("15/03/2024 10:15"));
            m->txtNovaDemAtiva->setText(QLatin1String(c.ativa));
            m->cmdSalvar->click();
            EXPECT_TRUE(aberta());
            EXPECT_EQ(m->painel(), frmManutencao::pnNovoIntervalo);
            EXPECT_EQ(m->idHistDemAtiva(), 0);
        });
        EXPECT_TRUE(demandas().isEmpty());
        EXPECT_TRUE(tarefas().isEmpty());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar o intervalo.")));
        EXPECT_FALSE(mostrou(QStringLiteral("Dados cadastrados com sucesso !!!")));
        if (c.gatilho)
            naBaseDoPortal("DROP TRIGGER falha");
    }
}

TEST_F(CorrecaoDados, AnExportingPointGetsTheTypedValuesInItsTable)
{
    portal(QStringLiteral("CREATE TABLE EXPORTA_CLI1 (COLE_NR_CLIENTE INT, COLE_CD_MEDIDOR INT, COLE_NR_TAG INT, "
                          "COLE_IN_TIPO INT, COLE_MD_VALOR FLOAT, COLE_IN_POSTO INT, COLE_DT_TIMESTAMP DATETIME, "
                          "COLE_DT_DATAHORA DATETIME, COLE_NR_UC INT)"));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_TABELA='exporta_cli1', UNID_CONSUMIDORA='98765-4'"));
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:15"));
        m->txtNovaDemAtiva->setText(QStringLiteral("250,2"));
        m->txtNovaDemReativa->setText(QStringLiteral("12"));
        m->pctSalvaCobranca->click();
    });
    QStringList linhas;
    auto rs = dbs.portal().openRecordset(QStringLiteral(
        "SELECT COLE_NR_CLIENTE, COLE_CD_MEDIDOR, COLE_NR_TAG, COLE_IN_TIPO, COLE_MD_VALOR, COLE_IN_POSTO, COLE_NR_UC "
        "FROM EXPORTA_CLI1 ORDER BY COLE_NR_TAG"));
    for (; !rs->eof(); rs->moveNext()) {
        QStringList l;
        for (int i = 0; i < 7; ++i)
            l << rs->value(i).toString();
        linhas << l.join(u'|');
    }
    const QString gw = QString::number(gwId), p = QString::number(pontoId);
    EXPECT_EQ(linhas, QStringList({gw + u'|' + p + QStringLiteral("|30|7|250.2|1|98765"),
                                   gw + u'|' + p + QStringLiteral("|31|7|12|1|98765")}));
}

TEST_F(CorrecaoDados, ExportSettingsOrAGatewayThatCouldNotBeReadCopyNothingAndSaySo)
{
    portal(QStringLiteral("CREATE TABLE EXPORTA_CLI1 (COLE_NR_CLIENTE INT, COLE_CD_MEDIDOR INT, COLE_NR_TAG INT, "
                          "COLE_IN_TIPO INT, COLE_MD_VALOR FLOAT, COLE_IN_POSTO INT, COLE_DT_TIMESTAMP DATETIME, "
                          "COLE_DT_DATAHORA DATETIME, COLE_NR_UC INT)"));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=1, EXPORTA_TABELA='exporta_cli1', UNID_CONSUMIDORA='98765-4'"));
    // Read as "no export" the copy would be skipped unseen; read as gateway 0 it would carry no gateway.
    for (const char* coluna : {"SUBSTATIONS.EXPORTA_DADOS", "SUBSTATIONS.CONTROLLERID"}) {
        SCOPED_TRACE(coluna);
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS"));
        mensagens::clear();
        abre([&](frmManutencao* m) {
            opera(m, 2, QStringLiteral("15/03/2024 10:15"));
            m->txtNovaDemAtiva->setText(QStringLiteral("250,2"));
            m->txtNovaDemReativa->setText(QStringLiteral("12"));
            LeituraNegada negada(dbs.portal(), {QString::fromLatin1(coluna)}, 1);
            m->pctSalvaCobranca->click();
            EXPECT_TRUE(negada.recusou());
        });
        EXPECT_EQ(demandas().size(), 2);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM EXPORTA_CLI1")), 0);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O intervalo foi gravado, mas não pôde ser copiado para a "
                                                              "tabela de exportação do ponto."));
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaParametrosExportacao: ")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaControllerID - Erro: ")));

    // A point that exports nothing needs no gateway: one that could not be read costs it no copy and no word.
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EXPORTA_DADOS=0"));
    portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS"));
    mensagens::clear();
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:15"));
        m->txtNovaDemAtiva->setText(QStringLiteral("250,2"));
        m->txtNovaDemReativa->setText(QStringLiteral("12"));
        LeituraNegada negada(dbs.portal(), {QStringLiteral("SUBSTATIONS.CONTROLLERID")});
        m->pctSalvaCobranca->click();
    });
    EXPECT_EQ(demandas().size(), 2);
    EXPECT_FALSE(mostrou(QString::fromUtf8("O intervalo foi gravado, mas não pôde ser copiado para a tabela de exportação do "
                                           "ponto.")));
}

TEST_F(CorrecaoDados, AnUnknownConstantOrAnUnreadableIntervalCannotBeSaved)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET Const_RTC=NULL"));
    demanda(30, DH(2024, 3, 15, 10, 15), 6, 2);
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:15"));
        EXPECT_EQ(m->txtNovaDemAtiva->text(), QStringLiteral("0,0"));
        EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("constante")));
        m->txtNovaDemAtiva->setText(QStringLiteral("10"));
        m->cmdSalvar->click();
        EXPECT_TRUE(aberta());
    });
    EXPECT_EQ(demandas(), QStringList({"30@10:15=6/2/0"}));
    EXPECT_TRUE(tarefas().isEmpty());
}

// ---- the portal function ------------------------------------------------------------------------

TEST_F(CorrecaoDados, HistoricoDemandasFunctionReadsTheQuarterHourWindow)
{
    demanda(30, DH(2024, 3, 15, 10, 8), 1, 1);
    demanda(30, DH(2024, 3, 15, 10, 15), 2, 2);
    demanda(30, DH(2024, 3, 15, 10, 22), 3, 1);
    demanda(30, DH(2024, 3, 15, 10, 23), 4, 1);
    demanda(31, DH(2024, 3, 15, 10, 10), 6, 1);
    demanda(31, DH(2024, 3, 15, 10, 15), 5, 1);
    IntervaloDemanda iv;
    ASSERT_TRUE(BuscaParametrosIntervalo(pontoId, DH(2024, 3, 15, 10, 15), iv));
    // The rows standing on the quarter hour, whatever lies earlier in the window; the post comes from
    // the active row.
    EXPECT_EQ(iv.ativa, 2);
    EXPECT_EQ(iv.posto, 2);
    EXPECT_EQ(iv.reativa, 5);
    // Without such a row the first one of the 7 minutes either way counts (10:23 included).
    ASSERT_TRUE(BuscaParametrosIntervalo(pontoId, DH(2024, 3, 15, 10, 30), iv));
    EXPECT_EQ(iv.ativa, 4);
    EXPECT_TRUE(SemValorDemanda(iv.reativa));
    EXPECT_EQ(iv.idReativa, 0);
    tiraPortal(Queda::Ausente);
    EXPECT_FALSE(BuscaParametrosIntervalo(pontoId, DH(2024, 3, 15, 10, 15), iv));
    EXPECT_TRUE(SemValorDemanda(iv.ativa));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaParametrosIntervalo: ")));
}

TEST_F(CorrecaoDados, TheCorrectionRewritesTheRowOnTheQuarterHour)
{
    demanda(30, DH(2024, 3, 15, 10, 10), 1, 1);
    demanda(30, DH(2024, 3, 15, 10, 15), 2, 1);
    demanda(31, DH(2024, 3, 15, 10, 15), 3, 1);
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:15"));
        EXPECT_EQ(m->txtNovaDemAtiva->text(), QStringLiteral("80,0"));
        m->txtNovaDemAtiva->setText(QStringLiteral("400"));
        m->pctSalvaCobranca->click();
    });
    EXPECT_EQ(demandas(), QStringList({"30@10:10=1/1/0", "30@10:15=10/1/7", "31@10:15=3/1/7"}));
}

TEST_F(CorrecaoDados, ZeroFillOfAPeriod)
{
    // Another point of the same gateway, with a row inside the period.
    const long outro = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBDEVICEID"),
                             QString::number(gwId) + QStringLiteral(", 'Outro', 6"));
    portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, POSTOTARIFARIO, TIPO) "
                          "VALUES (%1, 30, '2024-03-15 10:15:00', 9, 1, 0)")
               .arg(outro));
    const auto semeia = [&] {
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS WHERE IDSUBSTATION=%1").arg(pontoId));
        demanda(30, DH(2024, 3, 15, 9, 45), 5, 1);        // before the period
        demanda(30, DH(2024, 3, 15, 10, 0), 5, 2);        // both ends belong to it
        demanda(31, DH(2024, 3, 15, 10, 15), 0, 1, 3);    // already 0: zeroed all the same
        demanda(30, DH(2024, 3, 15, 10, 15), 7, 1, 5000); // never zeroed
        demanda(31, DH(2024, 3, 15, 10, 30), 8, 3, 4999);
        demanda(30, DH(2024, 3, 15, 10, 45), 5, 1);       // after the period
    };
    const QStringList zerado = {"30@09:45=5/1/0",    "30@10:00=0/2/6", "30@10:15=7/1/5000",
                                "31@10:15=0/1/6",    "31@10:30=0/3/6", "30@10:45=5/1/0"};
    const QStringList intacto = {"30@09:45=5/1/0",    "30@10:00=5/2/0", "30@10:15=7/1/5000",
                                 "31@10:15=0/1/3",    "31@10:30=8/3/4999", "30@10:45=5/1/0"};
    const auto ordena = [](QStringList l) {
        l.sort();
        return l;
    };
    const auto outroIntacto = [&] {
        return conta(dbs.portal(), QStringLiteral("SELECT VALOR*10+TIPO FROM HISTORICODEMANDAS WHERE IDSUBSTATION=%1")
                                       .arg(outro))
               == 90;
    };
    portal(QStringLiteral("CREATE TABLE EXPORTA_CLI1 (COLE_NR_CLIENTE INT, COLE_CD_MEDIDOR INT, COLE_NR_TAG INT, "
                          "COLE_IN_TIPO INT, COLE_MD_VALOR FLOAT, COLE_IN_POSTO INT, COLE_DT_TIMESTAMP DATETIME, "
                          "COLE_DT_DATAHORA DATETIME, COLE_NR_UC INT)"));
    semeia();
    ASSERT_TRUE(PreencheHistComZeros(pontoId, DH(2024, 3, 15, 10, 0), DH(2024, 3, 15, 10, 30), gwId, true, QString(),
                                     QStringLiteral("exporta_cli1"), QStringLiteral("55")));
    EXPECT_EQ(ordena(demandas()), ordena(zerado));
    EXPECT_TRUE(outroIntacto());
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM EXPORTA_CLI1 WHERE COLE_MD_VALOR=0 AND "
                                                 "COLE_IN_TIPO=6 AND COLE_NR_UC=55 AND COLE_NR_CLIENTE=%1")
                                      .arg(gwId)),
              3);
    EXPECT_TRUE(tarefas().isEmpty());

    // A refused export row leaves the whole period as it was.
    portal(QStringLiteral("DELETE FROM EXPORTA_CLI1"));
    semeia();
    naBaseDoPortal("CREATE TRIGGER falha BEFORE INSERT ON EXPORTA_CLI1 WHEN NEW.COLE_IN_POSTO=3 "
                   "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    EXPECT_FALSE(PreencheHistComZeros(pontoId, DH(2024, 3, 15, 10, 0), DH(2024, 3, 15, 10, 30), gwId, true, QString(),
                                      QStringLiteral("exporta_cli1"), QStringLiteral("55")));
    EXPECT_EQ(ordena(demandas()), ordena(intacto));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM EXPORTA_CLI1")), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("PreencheHistComZeros - Erro:")));
    naBaseDoPortal("DROP TRIGGER falha");

    // Without export nothing goes to the table; an empty period changes nothing.
    ASSERT_TRUE(PreencheHistComZeros(pontoId, DH(2024, 3, 15, 10, 0), DH(2024, 3, 15, 10, 30), gwId, false, QString(),
                                     QStringLiteral("exporta_cli1"), QStringLiteral("55")));
    EXPECT_EQ(ordena(demandas()), ordena(zerado));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM EXPORTA_CLI1")), 0);
    semeia();
    ASSERT_TRUE(PreencheHistComZeros(pontoId, DH(2024, 3, 16), DH(2024, 3, 17), gwId, true, QString(),
                                     QStringLiteral("exporta_cli1"), QStringLiteral("55")));
    EXPECT_EQ(ordena(demandas()), ordena(intacto));
    EXPECT_TRUE(outroIntacto());
}

// ---- every correction keeps to its point ---------------------------------------------------------

// A second point on the same gateway and a point of another gateway, each with past and future rows
// in every table the corrections touch.
class EscopoCorrecoes : public CorrecaoDados {
protected:
    void SetUp() override
    {
        CorrecaoDados::SetUp();
        irmao = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBDEVICEID"),
                      QString::number(gwId) + QStringLiteral(", 'Irmao', 6"));
        long outroGw = 0;
        vizinho = pontoEmGateway(QStringLiteral("'Gateway Dois'"), QStringLiteral("'Vizinho'"), QStringLiteral("5"),
                                 QStringLiteral("1"), QStringLiteral("7"), &outroGw);
        for (long p : {pontoId, irmao, vizinho})
            semeia(p);
    }
    void semeia(long p)
    {
        const QString passado = QStringLiteral("2024-03-15 10:00:00");
        const QString futuro =
            rt::Now().addMonths(8).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        int grandezaOnLine = 2020; // one on-line row per point and quantity
        for (const QString& d : {passado, futuro}) {
            portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '%2')").arg(p).arg(d));
            portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor, LastDataUpdate) "
                                  "VALUES (%1, %2, 1, '%3')")
                       .arg(p)
                       .arg(grandezaOnLine++)
                       .arg(d));
            portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, "
                                  "POSTOTARIFARIO, TIPO) VALUES (%1, 30, '%2', 5, 1, 0)")
                       .arg(p)
                       .arg(d));
        }
        portal(QStringLiteral("UPDATE SUBSTATIONS SET alm_LastValueDate='2024-06-01 00:00:00' WHERE SUBSTATIONID=%1").arg(p));
    }
    // Every row of the point in those tables, as text.
    QString linhasDe(long p)
    {
        QStringList r;
        for (const QString& sql : {QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=%1"),
                                   QStringLiteral("SELECT * FROM FATURAS_MENSAIS WHERE SUBSTATIONID=%1 ORDER BY DATAFATURA"),
                                   QStringLiteral("SELECT * FROM GrandezasOnLine WHERE IDSubstation=%1 ORDER BY LastDataUpdate"),
                                   QStringLiteral("SELECT * FROM HISTORICODEMANDAS WHERE IDSUBSTATION=%1 ORDER BY HORARIO")}) {
            auto rs = dbs.portal().openRecordset(sql.arg(p));
            for (; !rs->eof(); rs->moveNext())
                for (int i = 0; i < rs->fieldCount(); ++i)
                    r << rs->value(i).toString();
            rs->close();
        }
        return r.join(u'|');
    }
    long irmao = 0, vizinho = 0;
};

TEST_F(EscopoCorrecoes, EachOperationTouchesOnlyTheChosenPoint)
{
    struct Caso {
        const char* nome;
        std::function<void(frmManutencao*)> executa;
    };
    const Caso casos[] = {
        {"bills from a date on", [](frmManutencao* m) { opera(m, 0, QStringLiteral("01/01/2024 00:00")); }},
        {"bills from a date back", [](frmManutencao* m) { opera(m, 1, QStringLiteral("01/01/2099 00:00")); }},
        {"future data", [](frmManutencao* m) { opera(m, 3, QString()); }},
        {"interval correction",
         [](frmManutencao* m) {
             opera(m, 2, QStringLiteral("15/03/2024 10:00"));
             m->txtNovaDemAtiva->setText(QStringLiteral("800"));
             m->pctSalvaCobranca->click();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString irmaoAntes = linhasDe(irmao), vizinhoAntes = linhasDe(vizinho), antes = linhasDe(pontoId);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        abre([&](frmManutencao* m) { c.executa(m); });
        EXPECT_NE(linhasDe(pontoId), antes);
        EXPECT_EQ(linhasDe(irmao), irmaoAntes);
        EXPECT_EQ(linhasDe(vizinho), vizinhoAntes);
        // The chosen point gets its rows back for the next operation.
        portal(QStringLiteral("DELETE FROM FATURAS_MENSAIS WHERE SUBSTATIONID=%1").arg(pontoId));
        portal(QStringLiteral("DELETE FROM GrandezasOnLine WHERE IDSubstation=%1").arg(pontoId));
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS WHERE IDSUBSTATION=%1").arg(pontoId));
        semeia(pontoId);
    }
}

TEST_F(EscopoCorrecoes, PointDeletionTouchesOnlyThePoint)
{
    lngIDUsuario = 8163;
    const QString irmaoAntes = linhasDe(irmao), vizinhoAntes = linhasDe(vizinho);
    const long faturas = conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS"));
    mensagens::queueAnswer(vbYes);
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuApagaPonto"))->trigger(); });
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(pontoId)), 0);
    EXPECT_EQ(linhasDe(irmao), irmaoAntes);
    EXPECT_EQ(linhasDe(vizinho), vizinhoAntes);
    // Only the point's row goes: its data stay for the portal's own clean-up.
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS")), faturas);
}

TEST_F(EscopoCorrecoes, EachOperationAsksForItsOwnRight)
{
    // Right 9 opens the frame; bills need right 2, the interval right 4, future data nothing more.
    constexpr long kFrame = 1L << 9;
    struct Caso {
        const char* nome;
        long direitos;
        int operacao;
        bool permitido;
    };
    const Caso casos[] = {
        {"consolidation only: bills forward", kFrame | (1L << 4), 0, false},
        {"consolidation only: bills back", kFrame | (1L << 4), 1, false},
        {"consolidation only: interval", kFrame | (1L << 4), 2, true},
        {"deletion only: bills forward", kFrame | (1L << 2), 0, true},
        {"deletion only: bills back", kFrame | (1L << 2), 1, true},
        {"deletion only: interval", kFrame | (1L << 2), 2, false},
        {"frame only: future data", kFrame, 3, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lngDireitosUsuario = c.direitos;
        const QString antes = linhasDe(pontoId);
        mensagens::clear();
        mensagens::queueAnswer(vbNo);
        abre([&](frmManutencao* m) {
            ASSERT_TRUE(m->cboAcao->isEnabled());
            opera(m, c.operacao, QStringLiteral("15/03/2024 10:00"));
            EXPECT_EQ(mensagens::last().prompt == QStringLiteral("Acesso negado para esta função."), !c.permitido);
            if (c.operacao == 2)
                EXPECT_EQ(m->painel() == frmManutencao::pnNovoIntervalo, c.permitido);
        });
        EXPECT_EQ(linhasDe(pontoId), antes);
    }
    // Without right 9 no operation can be chosen.
    lngDireitosUsuario = 65535 & ~(1L << 9);
    abre([&](frmManutencao* m) { EXPECT_FALSE(m->cboAcao->isEnabled()); });
}

// ---- deletion -----------------------------------------------------------------------------------

class ExclusaoPonto : public CorrecaoDados {
protected:
    void SetUp() override
    {
        CorrecaoDados::SetUp();
        ini = dbs.folder() + QStringLiteral("/KPZ.ini");
        guarda = std::make_unique<GuardaEstado>(ini);
        lngIDUsuario = 8163;
    }
    void TearDown() override
    {
        guarda.reset();
        CorrecaoDados::TearDown();
    }
    long ocorrencias()
    {
        return long(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CODOCORRENCIA=996")));
    }
    bool pontoExiste()
    {
        return conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE SUBSTATIONID=")
                                       + QString::number(pontoId))
               == 1;
    }
    QString ini;
    std::unique_ptr<GuardaEstado> guarda;
};

TEST_F(ExclusaoPonto, WhoMayDeletePointsIsASetting)
{
    struct Caso {
        const char* lista;
        long direitos, usuario;
        bool pode;
    };
    const Caso casos[] = {
        {"", 65535, 8163, true},        {"", 65535, 8179, true},       {"", 65535, 7, false},
        {"", 65534, 8163, false},       {"12; 40", 65535, 40, true},   {"12; 40", 65535, 8163, false},
        {"12,x,40", 65535, 12, true},   {"x", 65535, 8163, false},
    };
    for (const Caso& c : casos) {
        WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("UsuariosExclusaoPonto"), QLatin1String(c.lista),
                                  ini);
        lngDireitosUsuario = c.direitos;
        lngIDUsuario = c.usuario;
        EXPECT_EQ(PodeExcluirPontos(), c.pode) << c.lista << " " << c.usuario;
    }
}

TEST_F(ExclusaoPonto, DeletionAsksTwiceAndWritesThePointAndItsOccurrenceTogether)
{
    mensagens::queueAnswer(vbYes);
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) {
        ASSERT_TRUE(m->entrada(QStringLiteral("mnuApagaPonto"))->isEnabled());
        m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
        EXPECT_FALSE(aberta());
    });
    const auto shown = mensagens::shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].prompt, QString::fromUtf8("Tem certeza que deseja apagar este ponto de medição ? "));
    EXPECT_EQ(shown[0].esperaSimMs, 0);
    EXPECT_EQ(shown[1].prompt, QString::fromUtf8("ATENÇÃO! O ponto será DEFINITIVAMENTE APAGADO. Deseja Continuar?"));
    EXPECT_EQ(shown[1].esperaSimMs, 10000);
    EXPECT_EQ(shown[2].prompt, QString::fromUtf8("Ponto de Medição Deletado!!!"));
    EXPECT_FALSE(pontoExiste());
    auto rs = dbs.portal().openRecordset(
        QStringLiteral("SELECT CONTROLLERNS, DEVICEID, P1, P2, P3 FROM OCORRENCIAS WHERE CODOCORRENCIA=996"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toLongLong(), 900);
    EXPECT_EQ(rs->value(1).toLongLong(), pontoId);
    EXPECT_EQ(rs->value(2).toString(), QStringLiteral("Operador"));
    EXPECT_EQ(rs->value(3).toString(), QStringLiteral("Loja Centro(%1)").arg(pontoId));
    EXPECT_EQ(rs->value(4).toString(), QStringLiteral("Gateway Um(%1)").arg(gwId));
}

TEST_F(ExclusaoPonto, AFailureBeforeOrAfterTheOccurrenceLeavesThePoint)
{
    struct Caso {
        const char* nome;
        const char* gatilho;
    };
    const Caso casos[] = {
        {"delete refused", "CREATE TRIGGER falha BEFORE DELETE ON SUBSTATIONS BEGIN SELECT RAISE(ABORT, 'recusado'); END"},
        {"occurrence refused", "CREATE TRIGGER falha BEFORE INSERT ON OCORRENCIAS BEGIN SELECT RAISE(ABORT, 'recusado'); END"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        naBaseDoPortal(c.gatilho);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        mensagens::queueAnswer(vbYes);
        abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuApagaPonto"))->trigger(); });
        EXPECT_TRUE(pontoExiste());
        EXPECT_EQ(ocorrencias(), 0);
        EXPECT_FALSE(mostrou(QString::fromUtf8("Ponto de Medição Deletado!!!")));
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("O ponto de medição não foi apagado.")));
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("mnuApagaPonto_Click - Erro: ")));
        naBaseDoPortal("DROP TRIGGER falha");
    }
}

TEST_F(ExclusaoPonto, NoAnswersAndAPointWithoutGateway)
{
    for (const QList<int>& respostas : {QList<int>{vbNo}, QList<int>{vbYes, vbNo}}) {
        mensagens::clear();
        for (int r : respostas)
            mensagens::queueAnswer(r);
        abre([&](frmManutencao* m) {
            m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            EXPECT_FALSE(aberta());
        });
        EXPECT_TRUE(pontoExiste());
        EXPECT_EQ(mensagens::shown().size(), respostas.size());
    }
    portal(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=0"));
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuApagaPonto"))->trigger(); });
    EXPECT_FALSE(pontoExiste());
    EXPECT_EQ(ocorrencias(), 0);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Ponto de Medição Deletado!!!"));
}

TEST_F(ExclusaoPonto, AFranchiseLoginCannotDeleteTheHeadOfficesPointAndTheSupervisorIsAlerted)
{
    portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=1"));
    lngCodigoDonoSessao = 3;
    const auto tenta = [&] {
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        mensagens::queueAnswer(vbYes);
        abre([&](frmManutencao* m) {
            m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            EXPECT_FALSE(aberta());
        });
        EXPECT_TRUE(pontoExiste());
    };
    // Without a supervisor address nothing can be queued: the screen and the log say what is missing.
    tenta();
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("EmailSupervisor")));
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("EmailSupervisor"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(mensagens::last().style & 48, vbExclamation);

    WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("EmailSupervisor"),
                              QStringLiteral("Supervisor@Empresa.com"), ini);
    tenta();
    // With it, the mail goes to that address and the screen says nothing more.
    EXPECT_EQ(mensagens::shown().size(), 2);
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT TXTEMAIL, ASSUNTO, TXTMENSAGEM FROM QVR_NOVOSEMAILS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("supervisor@empresa.com"));
    EXPECT_EQ(rs->value(1).toString(), QString::fromUtf8("AÇÃO INDEVIDA - USUARIO: Operador"));
    EXPECT_EQ(rs->value(2).toString(),
              QString::fromUtf8("vbCrLfEMERGÊNCIA !!!   EMERGÊNCIA !!!vbCrLfvbCrLfUsuário da empresa 3 está querendo "
                                "deletar: vbCrLfGateway : %1 - Gateway UmvbCrLfPonto   : %2 - Loja CentrovbCrLfvbCrLfvbCrLf")
                  .arg(gwId)
                  .arg(pontoId));
    // Nobody logged in.
    lngIDUsuario = 0;
    EXPECT_TRUE(EnviaAvisoEmergencial(QStringLiteral("x")));
    EXPECT_EQ(valor(dbs.business(), QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL DESC")).toString(),
              QStringLiteral("AVISO EMERGENCIAL - GESTRIX"));
    // Owners 1 and 2 delete whatever the gateway's owner.
    lngIDUsuario = 8163;
    lngCodigoDonoSessao = 2;
    mensagens::queueAnswer(vbYes);
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuApagaPonto"))->trigger(); });
    EXPECT_FALSE(pontoExiste());
}

TEST_F(ExclusaoPonto, AGatewayOwnerOrSerialNumberThatCouldNotBeReadDeletesNothing)
{
    portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=1"));
    WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("EmailSupervisor"),
                              QStringLiteral("supervisor@empresa.com"), ini);
    const QString controllers = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
    const QString pontos = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID"));
    struct Caso {
        const char* nome;
        long dono;                 // the login's owner code
        const char* naoLido;       // what the portal refuses to read at the deletion
        const char* mensagem;
    };
    const Caso casos[] = {
        {"a franchise login, the gateway's owner", 3, "CONTROLLERS.CODIGODONO",
         "Não foi possível ler no portal a empresa dona do ponto de medição: nada foi apagado."},
        {"the gateway's serial number", 1, "CONTROLLERS.SERIALNUMBER",
         "O ponto de medição não foi apagado.\rnão foi possível ler o gateway do ponto no portal."},
        {"the gateway's name", 1, "CONTROLLERS.NOMEALTERNATIVO",
         "O ponto de medição não foi apagado.\rnão foi possível ler o gateway do ponto no portal."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lngCodigoDonoSessao = c.dono;
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        mensagens::queueAnswer(vbYes);
        abre([&](frmManutencao* m) {
            LeituraNegada negada(dbs.portal(), {QString::fromLatin1(c.naoLido)}, 1);
            m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            EXPECT_TRUE(negada.recusou());
            EXPECT_FALSE(aberta());
        });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS ORDER BY SUBSTATIONID")), pontos);
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")), controllers);
        EXPECT_EQ(ocorrencias(), 0);
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
    }
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("EmpresaDona - Erro: ")));

    // The point's gateway could not be read when the window opened: the deletion cannot tell whose
    // point it is, nor record it.
    {
        lngCodigoDonoSessao = 1;
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        mensagens::queueAnswer(vbYes);
        std::optional<LeituraNegada> negada(std::in_place, dbs.portal(), QStringList{QStringLiteral("SUBSTATIONS.CONTROLLERID")});
        abre([&](frmManutencao* m) {
            negada.reset();
            m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            EXPECT_FALSE(aberta());
        });
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler no portal o gateway do ponto de medição: nada foi apagado."));
        EXPECT_TRUE(pontoExiste());
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaControllerID - Erro: ")));
    }

    // Read, and owned by nobody: a franchise login deletes it as the rule says.
    portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=NULL"));
    lngCodigoDonoSessao = 3;
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    mensagens::queueAnswer(vbYes);
    abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuApagaPonto"))->trigger(); });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Ponto de Medição Deletado!!!"));
    EXPECT_FALSE(pontoExiste());
    EXPECT_EQ(ocorrencias(), 1);
}

// The deletion works on the point as the other workstations left it: a point moved meanwhile to another
// gateway (here one of the head office, which this franchise login may not touch) is not deleted and no
// alert goes out; a point another workstation deleted first is not recorded again. Either way the user
// reads why, and the neighbouring point and the gateways stay as they were.
TEST_F(ExclusaoPonto, APointMovedOrDeletedByAnotherWorkstationMeanwhileIsNotDeleted)
{
    const long matriz = gateway(QStringLiteral("CONTROLLERNAME, PERDATOTAL, SERIALNUMBER, CODIGODONO"), QStringLiteral("'Matriz', 0, 950, 1"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET CODIGODONO=5 WHERE CONTROLLERID=") + QString::number(gwId));
    const long vizinho = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE"), QString::number(gwId) + QStringLiteral(", 'Vizinho', 5"));
    WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("EmailSupervisor"), QStringLiteral("supervisor@empresa.com"), ini);
    lngCodigoDonoSessao = 3;
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("portal")));
    ASSERT_TRUE(outra.isOpen());
    struct Caso {
        const char* nome;
        QString outraFaz;
        QString aviso;
        long pontosDepois;
    };
    const Caso casos[] = {
        {"moved to the head office's gateway",
         QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(matriz).arg(pontoId),
         QString::fromUtf8("Este ponto de medição foi associado a outro gateway por outro usuário: nada foi apagado."), 1},
        {"deleted", QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(pontoId),
         QString::fromUtf8("Este ponto de medição foi excluído por outro usuário: nada foi apagado."), 0},
    };
    const QString vizinhos = QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(vizinho);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(gwId).arg(pontoId));
        const QString antesVizinho = despejo(dbs.portal(), vizinhos);
        const QString antesGateways = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        mensagens::queueAnswer(vbYes);
        abre([&](frmManutencao* m) {
            // The other workstation acts while the user reads the second question.
            bool feito = false;
            mensagens::onShown([&](const mensagens::Shown& s) {
                if (!feito && s.prompt.contains(QStringLiteral("DEFINITIVAMENTE"))) {
                    feito = true;
                    ASSERT_TRUE(outra.execute(c.outraFaz)) << outra.errors().join(u' ').toStdString();
                }
            });
            m->entrada(QStringLiteral("mnuApagaPonto"))->trigger();
            mensagens::onShown({});
            EXPECT_TRUE(feito);
            EXPECT_FALSE(aberta());
        });
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        EXPECT_FALSE(mostrou(QString::fromUtf8("Ponto de Medição Deletado!!!")));
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(pontoId)),
                  c.pontosDepois);
        EXPECT_EQ(ocorrencias(), 0);
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
        EXPECT_EQ(despejo(dbs.portal(), vizinhos), antesVizinho);
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")), antesGateways);
    }
    outra.close();
}

// ---- task menus ---------------------------------------------------------------------------------

// A point another workstation deleted, or moved to another gateway, while its window was open (handed
// by the gateway it was listed under) gets no task, and nobody reads that one was scheduled; the
// neighbour's pending task is left alone.
TEST_F(CorrecaoDados, ATaskMenuOnAPointDeletedOrMovedMeanwhileQueuesNothing)
{
    const long vizinho = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE"), QString::number(gwId) + QStringLiteral(", 'Vizinho', 5"));
    portal(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, STATUS) VALUES (22, %1, '', '2024-03-01 00:00:00', 10)")
               .arg(vizinho));
    const QStringList antes = tarefas();
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("portal")));
    ASSERT_TRUE(outra.isOpen());
    const struct {
        const char* nome;
        const char* outraFaz;   // %1 the point, %2 another gateway
        const char* aviso;
    } casos[] = {
        {"deleted", "DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1",
         "Este ponto de medição foi excluído por outro usuário: nenhuma tarefa foi agendada."},
        {"moved to another gateway", "UPDATE SUBSTATIONS SET CONTROLLERID=%2 WHERE SUBSTATIONID=%1",
         "Este ponto de medição foi transferido para outro gateway por outro usuário: nenhuma tarefa foi agendada."},
    };
    for (const auto& c : casos)
        for (const char* entrada : {"mnuConsolida", "mnuDetalhes", "mnuMetaConsumo"}) {
            SCOPED_TRACE(std::string(c.nome) + " / " + entrada);
            long doPonto = 0;
            const long ponto = pontoEmGateway(QStringLiteral("'Gateway Dois'"), QStringLiteral("'Loja Norte'"), QStringLiteral("5"),
                                              QStringLiteral("1"), QStringLiteral("7"), &doPonto);
            pontoId = ponto;
            mensagens::clear();
            abre([&](frmManutencao* m) {
                EntregaValor(m, QStringLiteral("pontoDoGateway"), PontoDoGatewayEntregue(ponto, doPonto));
                ASSERT_TRUE(outra.execute(QString::fromUtf8(c.outraFaz).arg(ponto).arg(gwId)));
                m->entrada(QLatin1String(entrada))->trigger();
            });
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
            EXPECT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(tarefas(), antes);
        }
    outra.close();
}

// What a task carries is never taken from a read that failed: an address that could not be read is not
// "no address", and a name that could not be read queues no nameless task.
TEST_F(CorrecaoDados, AWeeklyReportWhoseAddressOrNamesCouldNotBeReadQueuesNothing)
{
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EMAILRELSEM='rel@cliente.com'"));
    struct Caso {
        const char* trecho;
        const char* tabela;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"SELECT EMAILRELSEM", "SUBSTATIONS",
         "Não foi possível ler no portal o endereço do relatório semanal do ponto: nenhuma tarefa foi agendada."},
        {"SUBSTATIONS.NOMEFANTASIA", "CONTROLLERS",
         "Não foi possível ler no portal o nome do ponto de medição e do seu gateway: nenhuma tarefa foi agendada."},
        {"SELECT CONTROLLERID FROM SUBSTATIONS", "SUBSTATIONS",
         "Não foi possível ler no portal o nome do ponto de medição e do seu gateway: nenhuma tarefa foi agendada."},
        {"FROM CONTROLLERS ", "CONTROLLERS",
         "Não foi possível ler no portal o nome do ponto de medição e do seu gateway: nenhuma tarefa foi agendada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        mensagens::clear();
        abre([&](frmManutencao* m) {
            LeituraNegadaNoComando negada(dbs.portal(), QLatin1String(c.trecho), {QLatin1String(c.tabela)});
            m->entrada(QStringLiteral("mnuRelSemanal"))->trigger();
            EXPECT_TRUE(negada.recusou());
        });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(mostrou(QString::fromUtf8("O ponto não possui cadastro para este relatório !!!")));
        EXPECT_TRUE(tarefas().isEmpty());
    }
}

TEST_F(CorrecaoDados, TaskEntriesQueueTheirTaskTellAndClose)
{
    struct Caso {
        const char* entrada;
        int evento;
        double medido;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"mnuConsolida", 22, 1, "Consolidação agendada com sucesso !!!"},
        {"mnuDetalhes", 32, 0, "Tarefa agendada com sucesso !!!"},
        {"mnuMetaConsumo", 31, 0, "Tarefa agendada com sucesso !!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        portal(QStringLiteral("DELETE FROM TAREFAS"));
        mensagens::clear();
        const QDateTime antes = rt::Now().addSecs(-1);
        abre([&](frmManutencao* m) {
            m->entrada(QLatin1String(c.entrada))->trigger();
            EXPECT_FALSE(aberta());
        });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
        auto rs = dbs.portal().openRecordset(
            QStringLiteral("SELECT EVENTO, SUBSTATIONID, VALORMEDIDO, DATAEVENTO, STATUS FROM TAREFAS"));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).toInt(), c.evento);
        EXPECT_EQ(rs->value(1).toLongLong(), pontoId);
        EXPECT_EQ(rs->value(2).toDouble(), c.medido);
        EXPECT_GE(rs->value(3).toDateTime(), antes.addSecs(-60));
        EXPECT_EQ(rs->value(4).toInt(), 10);
    }
    // A queue that cannot be written is told; nothing is reported as scheduled and the window stays.
    naBaseDoPortal("CREATE TRIGGER falha BEFORE INSERT ON TAREFAS BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    for (const Caso& c : casos) {
        mensagens::clear();
        abre([&](frmManutencao* m) {
            m->entrada(QLatin1String(c.entrada))->trigger();
            EXPECT_TRUE(aberta());
        });
        EXPECT_FALSE(mostrou(QString::fromUtf8(c.mensagem)));
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("A tarefa não pôde ser agendada")));
    }
}

TEST_F(CorrecaoDados, WeeklyReportSaturdayByWeekday)
{
    struct Caso {
        QDateTime agora, sabado;
    };
    const Caso casos[] = {
        {DH(2024, 3, 16, 15, 30), DH(2024, 3, 16)}, // Saturday: that day
        {DH(2024, 3, 17, 0, 1), DH(2024, 3, 16)},   // Sunday
        {DH(2024, 3, 18, 9), DH(2024, 3, 16)},      // Monday
        {DH(2024, 3, 20, 12), DH(2024, 3, 16)},     // Wednesday
        {DH(2024, 3, 22, 23, 59), DH(2024, 3, 16)}, // Friday: six days before
        {DH(2024, 3, 1, 8), DH(2024, 2, 24)},       // across a month
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SabadoRelatorioSemanal(c.agora), c.sabado) << c.agora.toString().toStdString();
}

TEST_F(CorrecaoDados, WeeklyReportNeedsTheRightAndAnAddress)
{
    // No address, or one the test rejects: nothing queued.
    for (const char* endereco : {"NULL", "'x@y'"}) {
        portal(QStringLiteral("UPDATE SUBSTATIONS SET EMAILRELSEM=") + QLatin1String(endereco));
        abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuRelSemanal"))->trigger(); });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O ponto não possui cadastro para este relatório !!!"));
        EXPECT_TRUE(tarefas().isEmpty());
    }
    portal(QStringLiteral("UPDATE SUBSTATIONS SET EMAILRELSEM=' rel@cliente.com '"));
    abre([&](frmManutencao* m) {
        m->entrada(QStringLiteral("mnuRelSemanal"))->trigger();
        EXPECT_TRUE(aberta());
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tarefa agendada com sucesso !!!"));
    const QString sabado =
        SabadoRelatorioSemanal(rt::Now()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(tarefas(), QStringList({QStringLiteral("12|%1|Gateway Um (Loja Centro)|%2|0|rel@cliente.com|Gateway Um")
                                          .arg(pontoId)
                                          .arg(sabado)}));
    lngDireitosUsuario = 65535 & ~(1 << 4);
    abre([&](frmManutencao* m) { m->entrada(QStringLiteral("mnuRelSemanal"))->trigger(); });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Você não está autorizado a executar esta operação !!!"));
    EXPECT_EQ(tarefas().size(), 1);
}

TEST_F(CorrecaoDados, SchedulingDialogCodesToTaskRows)
{
    const QDateTime agora = DH(2024, 3, 20, 9, 41);
    struct Caso {
        int codigo;
        const char* destinatarios;
        const char* envio;
        const char* evento;
        bool agenda, valida;
        QDateTime data;
    };
    const Caso casos[] = {
        {22, "", "21/03/2024 08:00", "", true, true, DH(2024, 3, 21, 8)},
        {31, "", "21/03/2024 08:00", "", true, true, DH(2024, 3, 21, 8)},
        {32, "", "21/03/2024 08:00", "", true, true, DH(2024, 3, 21, 8)},
        {35, "qualquer", "21/03/2024 08:00", "", true, true, DH(2024, 3, 21, 8)},
        {23, "", "", "", true, true, agora},
        {36, "", "amanhã", "", true, true, agora},
        {34, "", "21/03/2024 08:00", "", false, true, {}},
        {34, "x@y", "21/03/2024 08:00", "", false, true, {}},
        {34, "planilha@cliente.com", "21/03/2024 08:00", "", true, true, DH(2024, 3, 21, 8)},
        {24, "", "21/03/2024 08:00", "", false, true, {}},
        {24, "resumo@cliente.com", "21/03/2024 08:00", "", true, true, DH(2024, 3, 21, 8)},
        {12, "", "21/03/2024 08:00", "16/03/2024", true, true, DH(2024, 3, 16)},
        {4, "", "21/03/2024 08:00", "01/03/2024", true, true, DH(2024, 3, 1)},
        {12, "", "21/03/2024 08:00", "sábado", true, false, {}},
        {0, "a@b.com", "21/03/2024 08:00", "", false, true, {}},
    };
    for (const Caso& c : casos) {
        const TarefaAgendada t = TarefaDoAgendamento(c.codigo, QString::fromUtf8(c.destinatarios),
                                                     QString::fromUtf8(c.envio), QString::fromUtf8(c.evento), agora);
        SCOPED_TRACE(::testing::Message() << c.codigo << " " << c.destinatarios << " " << c.envio << " " << c.evento);
        EXPECT_EQ(t.agenda, c.agenda);
        if (t.agenda) {
            EXPECT_EQ(t.valida, c.valida);
            if (c.valida)
                EXPECT_EQ(t.data, c.data);
        }
    }
}

TEST_F(CorrecaoDados, AnalysisEntries)
{
    abre([&](frmManutencao* m) {
        bool viu = false;
        mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* d) {
            viu = d->findChildren<QLineEdit*>().size() > 0;
            d->reject();
        });
        m->entrada(QStringLiteral("mnufrmDetalhes"))->trigger();
        EXPECT_TRUE(viu);
        QString nome;
        mensagens::onNextModal(QStringLiteral("frmSemanaMAE"), [&](QDialog* d) {
            nome = d->findChild<QLineEdit*>(QStringLiteral("txtNomeSUB"))->text();
            d->reject();
        });
        m->entrada(QStringLiteral("mnuSemanaMAE"))->trigger();
        EXPECT_EQ(nome, QStringLiteral("Gateway Um - Loja Centro"));
        m->entrada(QStringLiteral("mnuTarefasServ"))->trigger();
        EXPECT_EQ(mensagens::last().title, QString::fromUtf8("Atenção"));
        EXPECT_TRUE(aberta());
        // Without the portal the entries say so instead of opening an empty window.
        tiraPortal(Queda::Fechada);
        for (const char* n : {"mnufrmDetalhes", "mnuSemanaMAE"}) {
            mensagens::clear();
            m->entrada(QLatin1String(n))->trigger();
            EXPECT_TRUE(mensagens::last().prompt.startsWith(
                QString::fromUtf8("Não foi possível ler os dados do ponto de medição no portal.")))
                << n;
        }
        EXPECT_EQ(mensagens::pendingModals(), 0);
        devolvePortal();
    });
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmManutencao.mnuSemanaMAE_Click - Erro: ")));
}

TEST_F(CorrecaoDados, LookOfTheCorrectionFrame)
{
    demanda(30, DH(2024, 3, 15, 10, 15), 6, 2);
    abre([&](frmManutencao* m) {
        opera(m, 2, QStringLiteral("15/03/2024 10:15"));
        m->adjustSize();
        QTest::qWait(20);
        EXPECT_TRUE(m->grab().save(QStringLiteral("/tmp/points_correcao.png")));
        m->cmdCancelar->click();
    });
}

} // namespace
