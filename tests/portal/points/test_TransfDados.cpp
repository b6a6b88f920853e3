// Data transfer between measurement points: the search dialog, the window's choices and checks, and
// both modes on seeded tables, with a failure injected at every step.
#include "PontosTest.h"
#include "ArquivoBanco.h"
#include "Despejo.h"

#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "portal/points/frmLocalizaSub.h"
#include "portal/points/frmTransfDados.h"
#include "portal/points/modTransfDados.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TransfDados : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        antigo = pontoEmGateway(QStringLiteral("'Alfa GW'"), QStringLiteral("'Loja Velha'"), QStringLiteral("5"));
        novo = pontoEmGateway(QStringLiteral("'Beta GW'"), QStringLiteral("'Loja Nova'"), QStringLiteral("5"));
    }
    void semeiaTransferencia()
    {
        for (long p : {antigo, novo}) {
            const QString id = QString::number(p);
            portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (") + id
                   + QStringLiteral(", 2020, 1)"));
            portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA) VALUES (") + id
                   + QStringLiteral(", '2024-01-01'), (") + id + QStringLiteral(", '2024-01-02')"));
            portal(QStringLiteral("INSERT INTO GrandezasMensais (SubstationID, DTDATA) VALUES (") + id
                   + QStringLiteral(", '2024-01-01')"));
            portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (") + id
                   + QStringLiteral(", '2024-01-01')"));
            portal(QStringLiteral("INSERT INTO DADOSCADASTRAIS (SubstationID, DC_GrandezaID, DC_Valor) VALUES (") + id
                   + QStringLiteral(", 1, 40)"));
        }
        // The old point has one more daily row, so a move can be told from a copy.
        portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA) VALUES (%1, '2024-01-03')").arg(antigo));
    }
    // Rows per table of each point: "online diarias mensais faturas cadastrais" for old | new.
    QString estado()
    {
        QStringList partes;
        for (long p : {antigo, novo}) {
            QStringList n;
            for (const char* sql : {"SELECT COUNT(*) FROM GrandezasOnLine WHERE IDSubstation=",
                                    "SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=",
                                    "SELECT COUNT(*) FROM GrandezasMensais WHERE SubstationID=",
                                    "SELECT COUNT(*) FROM FATURAS_MENSAIS WHERE SUBSTATIONID=",
                                    "SELECT COUNT(*) FROM DADOSCADASTRAIS WHERE SubstationID="})
                n << QString::number(conta(dbs.portal(), QLatin1String(sql) + QString::number(p)));
            partes << n.join(u' ');
        }
        return partes.join(QStringLiteral(" | "));
    }
    QStringList tarefas()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral(
            "SELECT EVENTO, SUBSTATIONID, VALORMEDIDO, CONTROLLERNAME, DATAEVENTO FROM TAREFAS ORDER BY IDTAREFA"));
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(rs->value(0).toLongLong())
                     .arg(rs->value(1).toLongLong() == antigo ? QStringLiteral("antigo") : QStringLiteral("novo"))
                     .arg(rs->value(2).toDouble())
                     .arg(rs->value(3).toString().left(20));
        return r;
    }
    QStringList horarios(const char* tabela, long ponto)
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT HORARIO FROM ") + QLatin1String(tabela)
                                             + QStringLiteral(" WHERE IDSUBSTATION=") + QString::number(ponto)
                                             + QStringLiteral(" ORDER BY HORARIO"));
        for (; !rs->eof(); rs->moveNext())
            r << rs->value(0).toDateTime().toString(QStringLiteral("dd HH:mm"));
        return r;
    }

    // Opens the window; `acao` runs inside it.
    void abre(const std::function<void(frmTransfDados*)>& acao)
    {
        auto* f = Forms::get<frmTransfDados>(QStringLiteral("frmTransfDados"));
        ASSERT_NE(f, nullptr);
        mensagens::onNextModal(QStringLiteral("frmTransfDados"), [&](QDialog* d) {
            acao(static_cast<frmTransfDados*>(d));
            if (Forms::isLoaded(QStringLiteral("frmTransfDados")))
                static_cast<frmTransfDados*>(d)->unload();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmTransfDados"));
    }
    // Chooses a side through the search dialog: search `texto`, then `resposta` runs in the dialog.
    static void escolhe(frmTransfDados* t, int lado, const QString& texto,
                        const std::function<void(frmLocalizaSub*)>& resposta)
    {
        mensagens::onNextModal(QStringLiteral("frmLocalizaSub"), [&](QDialog* d) {
            auto* s = static_cast<frmLocalizaSub*>(d);
            s->txtNomeGW->setText(texto);
            s->cmdBuscaContrato->click();
            resposta(s);
        });
        t->imgBuscaGW_Click(lado);
    }

    long antigo = 0, novo = 0;
};

TEST_F(TransfDados, TransferMovesTheOldPointsRowsAndQueuesItsTasks)
{
    semeiaTransferencia();
    ASSERT_EQ(estado(), QStringLiteral("1 3 1 1 1 | 1 2 1 1 1"));
    QString erro;
    ASSERT_TRUE(TrocaSUBs(antigo, novo, mtTransfere, rt::DataHora(QDate(2000, 1, 1)),
                          rt::Now().addSecs(3 * 3600), erro))
        << erro.toStdString();
    // The new point's own rows are gone, the old point's moved to it; the new point's on-line rows stay.
    EXPECT_EQ(estado(), QStringLiteral("0 0 0 0 0 | 1 3 1 1 1"));
    const QString n = QString::number(novo);
    EXPECT_EQ(tarefas(), QStringList({"25|antigo|" + n + "|01/01/2000 00:00:00-", "26|antigo|" + n + "|01/01/2000 00:00:00-",
                                      "22|novo|1|", "29|antigo|0|"}));
    // Dates: 25/26 two hours back, 22 two hours ahead, 29 a day ahead.
    const QDateTime agora = rt::Now();
    auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT EVENTO, DATAEVENTO FROM TAREFAS ORDER BY IDTAREFA"));
    const qint64 esperado[] = {-7200, -7200, 7200, 86400};
    for (int i = 0; !rs->eof(); rs->moveNext(), ++i)
        EXPECT_NEAR(double(agora.secsTo(rs->value(1).toDateTime())), double(esperado[i]), 90) << rs->value(0).toInt();
}

TEST_F(TransfDados, CopyClearsTheNewPointsPeriodAndQueuesTheCarryOver)
{
    for (const char* tabela : {"HISTORICODEMANDAS", "HISTORICO"}) {
        for (long p : {antigo, novo})
            for (const char* h : {"2024-03-01 00:00:00", "2024-03-01 00:15:00", "2024-03-10 12:00:00",
                                  "2024-03-20 00:00:00", "2024-03-20 00:15:00"})
                portal(QStringLiteral("INSERT INTO %1 (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR) VALUES (%2, 30, '%3', 1)")
                           .arg(QLatin1String(tabela))
                           .arg(p)
                           .arg(QLatin1String(h)));
    }
    QString erro;
    ASSERT_TRUE(TrocaSUBs(antigo, novo, mtCopia, rt::DataHora(QDate(2024, 3, 1)),
                          rt::DataHora(QDate(2024, 3, 20)), erro));
    for (const char* tabela : {"HISTORICODEMANDAS", "HISTORICO"}) {
        SCOPED_TRACE(tabela);
        // The start stays, the end goes (after the start, up to the end).
        EXPECT_EQ(horarios(tabela, novo), QStringList({"01 00:00", "20 00:15"}));
        EXPECT_EQ(horarios(tabela, antigo).size(), 5);
    }
    const QString n = QString::number(novo);
    EXPECT_EQ(tarefas(), QStringList({"25|antigo|" + n + "|01/03/2024 00:00:00-", "26|antigo|" + n + "|01/03/2024 00:00:00-",
                                      "56|novo|1|"}));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT CONTROLLERNAME FROM TAREFAS WHERE EVENTO=25")).toString(),
              QStringLiteral("01/03/2024 00:00:00-20/03/2024 00:00:00"));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT DATAEVENTO FROM TAREFAS WHERE EVENTO=56")).toDateTime(),
              rt::DataHora(QDate(2024, 3, 1)));
}

TEST_F(TransfDados, TransferAndCopyTouchOnlyTheTwoPoints)
{
    // A second point on the old point's gateway and a point of another gateway, with past and future
    // rows in every table either mode touches.
    long gwAntigo = valor(dbs.portal(), QStringLiteral("SELECT CONTROLLERID FROM SUBSTATIONS WHERE SUBSTATIONID=%1")
                                            .arg(antigo))
                        .toLongLong();
    const long irmao = ponto(QStringLiteral("CONTROLLERID, SUBSTATIONNAME, SUBDEVICEID"),
                             QString::number(gwAntigo) + QStringLiteral(", 'Irmao', 2"));
    const long vizinho = pontoEmGateway(QStringLiteral("'Gama GW'"), QStringLiteral("'Vizinho'"), QStringLiteral("5"));
    const QString futuro = rt::Now().addMonths(8).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (long p : {antigo, novo, irmao, vizinho})
        for (const QString& d : {QStringLiteral("2024-03-10 12:00:00"), futuro}) {
            const QString id = QString::number(p);
            // One on-line row per point and quantity.
            portal(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor, LastDataUpdate) VALUES (%1, "
                                  "%2, 1, '%3')").arg(id, d == futuro ? QStringLiteral("2021") : QStringLiteral("2020"), d));
            portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA) VALUES (%1, '%2')").arg(id, d));
            portal(QStringLiteral("INSERT INTO GrandezasMensais (SubstationID, DTDATA) VALUES (%1, '%2')").arg(id, d));
            portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA) VALUES (%1, '%2')").arg(id, d));
            portal(QStringLiteral("INSERT INTO DADOSCADASTRAIS (SubstationID, DC_GrandezaID, DC_Valor, DC_DTValidade) "
                                  "VALUES (%1, 1, 40, '%2')").arg(id, d));
            for (const char* tabela : {"HISTORICODEMANDAS", "HISTORICO"})
                portal(QStringLiteral("INSERT INTO %1 (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR) VALUES (%2, 30, '%3', 1)")
                           .arg(QLatin1String(tabela), id, d));
        }
    const auto linhas = [&](long p) {
        QStringList r;
        for (const char* sql : {"SELECT * FROM GrandezasOnLine WHERE IDSubstation=%1 ORDER BY LastDataUpdate",
                                "SELECT * FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1 ORDER BY DTDATA",
                                "SELECT * FROM GrandezasMensais WHERE SubstationID=%1 ORDER BY DTDATA",
                                "SELECT * FROM FATURAS_MENSAIS WHERE SUBSTATIONID=%1 ORDER BY DATAFATURA",
                                "SELECT * FROM DADOSCADASTRAIS WHERE SubstationID=%1 ORDER BY DC_DTValidade",
                                "SELECT * FROM HISTORICODEMANDAS WHERE IDSUBSTATION=%1 ORDER BY HORARIO",
                                "SELECT * FROM HISTORICO WHERE IDSUBSTATION=%1 ORDER BY HORARIO",
                                "SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=%1"}) {
            auto rs = dbs.portal().openRecordset(QString::fromLatin1(sql).arg(p));
            for (; !rs->eof(); rs->moveNext())
                for (int i = 0; i < rs->fieldCount(); ++i)
                    r << rs->value(i).toString();
            rs->close();
        }
        return r.join(u'|');
    };
    const QString irmaoAntes = linhas(irmao), vizinhoAntes = linhas(vizinho);
    for (const int modo : {mtCopia, mtTransfere}) {
        SCOPED_TRACE(modo);
        QString erro;
        ASSERT_TRUE(TrocaSUBs(antigo, novo, modo, rt::DataHora(QDate(2000, 1, 1)),
                              rt::Now().addYears(2), erro))
            << erro.toStdString();
        EXPECT_EQ(linhas(irmao), irmaoAntes);
        EXPECT_EQ(linhas(vizinho), vizinhoAntes);
    }
    // The tasks name only the two points.
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM TAREFAS WHERE SUBSTATIONID NOT IN (%1, %2)")
                                      .arg(antigo)
                                      .arg(novo)),
              0);
}

TEST_F(TransfDados, AFailureAtAnyStepLeavesBothPointsAsTheyWereAndQueuesNothing)
{
    semeiaTransferencia();
    const QString inicial = estado();
    const QString a = QString::number(antigo), n = QString::number(novo);
    struct Caso {
        QString operacao, tabela, quando;
    };
    const QList<Caso> casos = {
        {"DELETE", "GrandezasOnLine", ""},
        {"DELETE", "GRANDEZASDIARIAS", ""},
        {"UPDATE", "GRANDEZASDIARIAS", ""},
        {"DELETE", "GrandezasMensais", ""},
        {"UPDATE", "GrandezasMensais", ""},
        {"DELETE", "FATURAS_MENSAIS", ""},
        {"UPDATE", "FATURAS_MENSAIS", ""},
        {"DELETE", "DADOSCADASTRAIS", ""},
        {"UPDATE", "DADOSCADASTRAIS", ""},
        {"INSERT", "TAREFAS", "NEW.EVENTO=25"},
        {"INSERT", "TAREFAS", "NEW.EVENTO=26"},
        {"INSERT", "TAREFAS", "NEW.EVENTO=22"},
        {"INSERT", "TAREFAS", "NEW.EVENTO=29"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.operacao + u' ' + c.tabela + u' ' + c.quando).toStdString());
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), GatilhoRecusa(c.operacao, c.tabela, c.quando));
        mensagens::clear();
        bool ficouAberta = false;
        abre([&](frmTransfDados* t) {
            escolhe(t, 0, QStringLiteral("alfa"), [](frmLocalizaSub* s) { s->Escolhe(0); });
            escolhe(t, 1, QStringLiteral("beta"), [](frmLocalizaSub* s) { s->Escolhe(0); });
            ASSERT_EQ(t->pontoAntigo(), antigo);
            ASSERT_EQ(t->pontoNovo(), novo);
            mensagens::queueAnswer(vbYes);
            t->cmdSalvar->click();
            ficouAberta = Forms::isLoaded(QStringLiteral("frmTransfDados"));
        });
        EXPECT_TRUE(ficouAberta);
        EXPECT_EQ(estado(), inicial);
        EXPECT_TRUE(tarefas().isEmpty());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("A operação não foi executada")));
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("TrocaSUBs: ")));
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), QStringLiteral("DROP TRIGGER recusa"));
    }
    // Copy mode: each deletion and each task.
    for (const Caso& c : QList<Caso>{{"DELETE", "HISTORICODEMANDAS", ""},
                                     {"DELETE", "HISTORICO", ""},
                                     {"INSERT", "TAREFAS", "NEW.EVENTO=56"}}) {
        SCOPED_TRACE((c.operacao + u' ' + c.tabela).toStdString());
        portal(QStringLiteral("INSERT INTO HISTORICO (IDSUBSTATION, HORARIO) VALUES (%1, '2024-03-05')").arg(novo));
        portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO) VALUES (%1, 30, '2024-03-05')")
                   .arg(novo));
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), GatilhoRecusa(c.operacao, c.tabela, c.quando));
        QString erro;
        EXPECT_FALSE(TrocaSUBs(antigo, novo, mtCopia, rt::DataHora(QDate(2024, 3, 1)),
                               rt::DataHora(QDate(2024, 3, 20)), erro));
        EXPECT_EQ(horarios("HISTORICO", novo).size(), 1);
        EXPECT_EQ(horarios("HISTORICODEMANDAS", novo).size(), 1);
        EXPECT_TRUE(tarefas().isEmpty());
        ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), QStringLiteral("DROP TRIGGER recusa"));
        portal(QStringLiteral("DELETE FROM HISTORICO"));
        portal(QStringLiteral("DELETE FROM HISTORICODEMANDAS"));
    }
}

// A point another workstation deleted after both were chosen gets nothing: the old point's data are not
// moved under a point that is gone, no task is queued for either, the window says why and nothing is
// told done; a third point's rows stay as they were.
TEST_F(TransfDados, APointDeletedAfterBothWereChosenRefusesTheRun)
{
    semeiaTransferencia();
    const long terceiro = pontoEmGateway(QStringLiteral("'Gama GW'"), QStringLiteral("'Loja Terceira'"), QStringLiteral("5"));
    portal(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA) VALUES (%1, '2024-01-01')").arg(terceiro));
    portal(QStringLiteral("INSERT INTO HISTORICO (IDSUBSTATION, HORARIO) VALUES (%1, '2024-03-05')").arg(novo));
    db::Connection outra;
    outra.open(dbs.connectionString(QStringLiteral("portal")));
    ASSERT_TRUE(outra.isOpen());
    struct Caso {
        const char* nome;
        int modo;
        bool excluiNovo;
        const char* aviso;
    };
    const Caso casos[] = {
        {"transfer, new point deleted", mtTransfere, true, "O ponto de medição novo foi excluído por outro usuário: nada foi gravado."},
        {"copy, new point deleted", mtCopia, true, "O ponto de medição novo foi excluído por outro usuário: nada foi gravado."},
        {"transfer, old point deleted", mtTransfere, false, "O ponto de medição antigo foi excluído por outro usuário: nada foi gravado."},
        {"copy, old point deleted", mtCopia, false, "O ponto de medição antigo foi excluído por outro usuário: nada foi gravado."},
    };
    const QString dados = QStringLiteral("SELECT SUBSTATIONID, DTDATA FROM GRANDEZASDIARIAS ORDER BY SUBSTATIONID, DTDATA");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long excluido = c.excluiNovo ? novo : antigo;
        const long gw = long(conta(dbs.portal(), QStringLiteral("SELECT CONTROLLERID FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(excluido)));
        const QString pontos = despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>") + QString::number(excluido));
        const QString antes = estado();
        const QString diarias = despejo(dbs.portal(), dados);
        mensagens::clear();
        abre([&](frmTransfDados* t) {
            escolhe(t, 0, QStringLiteral("alfa"), [](frmLocalizaSub* s) { s->Escolhe(0); });
            escolhe(t, 1, QStringLiteral("beta"), [](frmLocalizaSub* s) { s->Escolhe(0); });
            t->cboTranfDados->setCurrentIndex(c.modo);
            ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(excluido)));
            mensagens::queueAnswer(vbYes);
            t->cmdSalvar->click();
        });
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8(c.aviso))) << mensagens::last().prompt.toStdString();
        EXPECT_FALSE(mensagens::last().prompt.contains(QStringLiteral("sucesso")));
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(despejo(dbs.portal(), dados), diarias);
        EXPECT_EQ(horarios("HISTORICO", novo).size(), 1);
        EXPECT_TRUE(tarefas().isEmpty());
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID<>") + QString::number(excluido)), pontos);
        // The point comes back for the next case.
        ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, "
                                                 "SUBDEVICEID) VALUES (%1, %2, %3, 5, 1)")
                                      .arg(excluido)
                                      .arg(gw)
                                      .arg(c.excluiNovo ? QStringLiteral("'Loja Nova'") : QStringLiteral("'Loja Velha'"))));
    }
    outra.close();
}

// A copy period typed from and to the midnights Brazil's clocks skipped clears the new point's rows
// after the start and up to the end as typed, and reconsolidates from the start as typed.
TEST_F(TransfDados, ACopyPeriodFromAndToSkippedMidnights)
{
    for (const char* h : {"2017-10-15 00:00:00", "2017-10-15 00:15:00", "2018-11-04 00:00:00", "2018-11-04 00:15:00"})
        portal(QStringLiteral("INSERT INTO HISTORICODEMANDAS (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR) VALUES (%1, 30, '%2', 1)")
                   .arg(novo)
                   .arg(QLatin1String(h)));
    abre([&](frmTransfDados* t) {
        escolhe(t, 0, QStringLiteral("alfa"), [](frmLocalizaSub* s) { s->Escolhe(0); });
        escolhe(t, 1, QStringLiteral("beta"), [](frmLocalizaSub* s) { s->Escolhe(0); });
        t->cboTranfDados->setCurrentIndex(mtCopia);
        t->txtDtInicial->setText(QStringLiteral("15/10/2017 00:00:00"));
        t->txtDtFinal->setText(QStringLiteral("04/11/2018 00:00:00"));
        mensagens::queueAnswer(vbYes);
        t->cmdSalvar->click();
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Operação concluida com sucesso !!!"));
    EXPECT_EQ(horarios("HISTORICODEMANDAS", novo), QStringList({"15 00:00", "04 00:15"}));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT CONTROLLERNAME FROM TAREFAS WHERE EVENTO=26")).toString(),
              QStringLiteral("15/10/2017 00:00:00-04/11/2018 00:00:00"));
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT DATAEVENTO FROM TAREFAS WHERE EVENTO=56")).toDateTime(),
              rt::DataHora(QDate(2017, 10, 15)));
}

TEST_F(TransfDados, ChoosingThePointsInTheSearchDialog)
{
    abre([&](frmTransfDados* t) {
        EXPECT_EQ(t->lblGW1->text(), QStringLiteral("--- Clique aqui para selecionar ---"));
        EXPECT_FALSE(t->cmdSalvar->isEnabled());
        escolhe(t, 0, QStringLiteral("loja"), [](frmLocalizaSub* s) {
            ASSERT_EQ(s->pontos().size(), 2);
            s->Escolhe(0);
        });
        EXPECT_EQ(t->lblGW1->text(), QStringLiteral("Alfa GW (Loja Velha)"));
        EXPECT_EQ(t->lblSN1->text(), QString::fromUtf8("Identificação: ") + QString::number(antigo));
        // Only one side: "&Trocar" stays disabled.
        EXPECT_FALSE(t->cmdSalvar->isEnabled());
        // The same point on both sides.
        escolhe(t, 1, QStringLiteral("alfa"), [](frmLocalizaSub* s) { s->Escolhe(0); });
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O ponto antigo e o novo são o mesmo !!!"));
        EXPECT_FALSE(t->cmdSalvar->isEnabled());
        escolhe(t, 1, QStringLiteral("beta"), [](frmLocalizaSub* s) { s->Escolhe(0); });
        EXPECT_TRUE(t->cmdSalvar->isEnabled());
        // Closed without a choice: the side stays as it was.
        escolhe(t, 1, QStringLiteral("alfa"), [](frmLocalizaSub* s) { s->reject(); });
        EXPECT_EQ(t->pontoNovo(), novo);
        EXPECT_TRUE(t->cmdSalvar->isEnabled());
        // "Desmarca" empties the side.
        escolhe(t, 0, QString(), [](frmLocalizaSub* s) { s->Desmarca(); });
        EXPECT_EQ(t->pontoAntigo(), 0);
        EXPECT_EQ(t->lblGW1->text(), QStringLiteral("--- Clique aqui para selecionar ---"));
        EXPECT_TRUE(t->lblSN1->text().isEmpty());
        EXPECT_FALSE(t->cmdSalvar->isEnabled());
    });
}

TEST_F(TransfDados, ConfirmationAndCopyDates)
{
    portal(QStringLiteral("INSERT INTO HISTORICO (IDSUBSTATION, HORARIO) VALUES (%1, '2024-03-05')").arg(novo));
    struct Caso {
        const char* inicio;
        const char* fim;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"31/12/1999 23:59:59", "01/01/2024", "Data inicial inválida (anterior a 2000)"},
        // Text that is no date is refused by its field, never taken as a day before 2000.
        {"inicio", "01/01/2024", "Data inválida no campo Data Inicial !!!"},
        {"01/03/2024", "fim", "Data inválida no campo Data Final !!!"},
        {"01/03/2024", "29/02/2024", "Data final anterior à inicial"},
    };
    abre([&](frmTransfDados* t) {
        escolhe(t, 0, QStringLiteral("alfa"), [](frmLocalizaSub* s) { s->Escolhe(0); });
        escolhe(t, 1, QStringLiteral("beta"), [](frmLocalizaSub* s) { s->Escolhe(0); });
        // No: nothing happens, the window stays.
        mensagens::queueAnswer(vbNo);
        t->cmdSalvar->click();
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTransfDados")));
        EXPECT_TRUE(t->txtDtInicial->isHidden());
        t->cboTranfDados->setCurrentIndex(mtCopia);
        EXPECT_FALSE(t->txtDtInicial->isHidden());
        // The copy period proposed: from 2000 to the coming midnight.
        EXPECT_EQ(t->txtDtInicial->text(), QStringLiteral("01/01/2000 00:00:00"));
        EXPECT_EQ(t->txtDtFinal->text(), QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00"));
        EXPECT_TRUE(t->frmTransf->isHidden());
        EXPECT_FALSE(t->frmCopiaDados->isHidden());
        for (const Caso& c : casos) {
            t->txtDtInicial->setText(QString::fromUtf8(c.inicio));
            t->txtDtFinal->setText(QString::fromUtf8(c.fim));
            mensagens::queueAnswer(vbYes);
            t->cmdSalvar->click();
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem)) << c.inicio << " " << c.fim;
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTransfDados")));
        }
        // End equal to start: accepted, nothing of the period to clear.
        t->txtDtInicial->setText(QStringLiteral("05/03/2024 00:00:00"));
        t->txtDtFinal->setText(QStringLiteral("05/03/2024 00:00:00"));
        mensagens::queueAnswer(vbYes);
        t->cmdSalvar->click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTransfDados")));
    });
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Operação concluida com sucesso !!!"));
    EXPECT_EQ(horarios("HISTORICO", novo).size(), 1);
    EXPECT_EQ(tarefas().size(), 3);
    EXPECT_EQ(TextoPeriodoTransferencia(rt::DataHora(QDate(2024, 3, 5)), rt::DataHora(QDate(2024, 3, 5), QTime(13, 4, 5))),
              QStringLiteral("05/03/2024 00:00:00-05/03/2024 13:04:05"));
}

TEST_F(TransfDados, SearchTextsAndOwner)
{
    portal(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='Zeta' WHERE CONTROLLERNAME='Beta GW'"));
    portal(QStringLiteral("UPDATE SUBSTATIONS SET NOMEFANTASIA='Centro', CODIGODONO=3 WHERE SUBSTATIONID=%1").arg(novo));
    const long controle = pontoEmGateway(QStringLiteral("'Alfa Saida'"), QStringLiteral("'Rele'"), QStringLiteral("8300"));
    const long apostrofo = pontoEmGateway(QStringLiteral("'D''Avila'"), QStringLiteral("'x_y'"), QStringLiteral("5"));
    ASSERT_GT(controle, 0);
    struct Caso {
        const char* texto;
        long dono;
        QList<long> ids;
    };
    const QList<Caso> casos = {
        {"", 1, {antigo, novo, apostrofo}},
        {"alfa", 1, {antigo}},
        {"ALFA", 1, {antigo}},
        {"zeta", 1, {novo}},
        {"cen", 1, {novo}},
        {"loja", 1, {antigo, novo}},
        {"%nova", 1, {novo}},
        {"x_", 1, {apostrofo}},
        {"d'a", 1, {apostrofo}},
        {"x') OR 1=1 --", 1, {}},
        {"", 3, {novo}},
        {"", 2, {antigo, novo, apostrofo}},   // only a code above 2 narrows the list
        {"nada", 1, {}},
    };
    for (const Caso& c : casos) {
        QList<long> ids;
        auto rs = dbs.portal().openRecordset(MontaBuscaPontosTransf(QString::fromUtf8(c.texto), c.dono));
        for (; !rs->eof(); rs->moveNext())
            ids << long(rs->value(0).toLongLong());
        EXPECT_EQ(ids, c.ids) << c.texto << " owner " << c.dono;
    }
    // The grid's cells and caption.
    auto* s = Forms::get<frmLocalizaSub>(QStringLiteral("frmLocalizaSub"));
    s->txtNomeGW->setText(QStringLiteral("beta"));
    s->BuscaPontos();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Total de Pontos = 1"));
    EXPECT_EQ(s->GridEX1->view()->model()->index(0, 1).data().toString(), QStringLiteral("Zeta"));
    EXPECT_EQ(s->GridEX1->view()->model()->index(0, 2).data().toString(), QStringLiteral("Loja Nova - Centro"));
    Forms::unload(QStringLiteral("frmLocalizaSub"));
}

TEST_F(TransfDados, APointSearchThatCouldNotBeReadShowsNoPointAndNoCountAndARefusingPortalClosesTheDialog)
{
    auto* s = Forms::get<frmLocalizaSub>(QStringLiteral("frmLocalizaSub"));
    ASSERT_NE(s, nullptr);
    s->txtNomeGW->setText(QStringLiteral("loja"));
    s->BuscaPontos();
    ASSERT_EQ(s->pontos().size(), 2);
    EXPECT_EQ(s->windowTitle(), "Total de Pontos = 2");

    // No portal: neither the points nor the count of the search before stand for this one.
    mensagens::clear();
    tiraPortal(Queda::Ausente);
    s->BuscaPontos();
    devolvePortal();
    EXPECT_TRUE(s->pontos().isEmpty());
    EXPECT_EQ(s->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(s->windowTitle(), "Total de Pontos");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmLocalizaSub.BuscaPontos - Erro: ")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmLocalizaSub")));

    // The portal refuses the read and reports it: said once, by the connection's own box, and the dialog closes.
    s->BuscaPontos();
    ASSERT_EQ(s->pontos().size(), 2);
    mensagens::clear();
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("SUBSTATIONS")});
        s->BuscaPontos();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(s->pontos().isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLocalizaSub")));
}

} // namespace
