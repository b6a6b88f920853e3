// Gateway deletion, data wipe and swap against real embedded business and portal databases, with the
// portal's stored procedures served by the embedded engine.
#include "core/Form.h"
#include "core/FormRegistry.h"
#include "core/Globals.h"
#include "core/Mensagens.h"
#include "core/db/ProcedureRegistry.h"
#include "core/modLiterais.h"
#include "portal/services/ProcedimentosPortal.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"

#include "PortalTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

namespace {

class ManutencaoGateway : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        mensagens::setScripted(true);
    }
    long insere(db::Connection& c, const QString& sql)
    {
        EXPECT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << c.errors().join(u' ').toStdString();
        return static_cast<long>(c.lastInsertId());
    }
    // A gateway with its rows in the tables the deletion clears, and `pontos` measurement points.
    long gateway(const QString& serial, int pontos, QList<long>* ids = nullptr)
    {
        const long gw = insere(dbs.portal(), "INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER) VALUES ('GW', " + serial + ")");
        const QString g = QString::number(gw);
        insere(dbs.portal(), "INSERT INTO CONFIGGATEWAY (CONTROLLERID, PARAMETRO) VALUES (" + g + ", 'P')");
        insere(dbs.portal(), "INSERT INTO STATS_CONTROLLERS (CONTROLLERID, CONEXOES) VALUES (" + g + ", 1)");
        const QString s = serial == "NULL" ? QStringLiteral("0") : serial;
        insere(dbs.portal(), "INSERT INTO RZ8S (CONTROLLERNS, REGISTRO) VALUES (" + s + ", 'r')");
        insere(dbs.portal(), "INSERT INTO TBESTATISTICA_GAT (Num_Controlador, Valor) VALUES (" + s + ", 1)");
        for (int i = 1; i <= pontos; ++i) {
            const long p = insere(dbs.portal(), "INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID) VALUES (" + g + ", "
                                                    + QString::number(i) + ")");
            if (ids)
                ids->append(p);
        }
        return gw;
    }
    long contrato(long gw)
    {
        return insere(dbs.business(), QStringLiteral("INSERT INTO QVR_CONTRATOS (CONTROLLERID) VALUES (%1)").arg(gw));
    }
    // The rows each table holds for the gateway (id and serial number).
    QList<long long> restos(long gw, long serial)
    {
        const QString g = QString::number(gw), s = QString::number(serial);
        return {conta(dbs.portal(), "SELECT COUNT(*) FROM CONFIGGATEWAY WHERE CONTROLLERID=" + g),
                conta(dbs.portal(), "SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID=" + g),
                conta(dbs.portal(), "SELECT COUNT(*) FROM STATS_CONTROLLERS WHERE CONTROLLERID=" + g),
                conta(dbs.portal(), "SELECT COUNT(*) FROM RZ8S WHERE CONTROLLERNS=" + s),
                conta(dbs.portal(), "SELECT COUNT(*) FROM TBESTATISTICA_GAT WHERE Num_Controlador=" + s)};
    }
    // Queued tasks as "event:point".
    QStringList tarefas()
    {
        QStringList r;
        auto rs = dbs.portal().openRecordset("SELECT EVENTO, SUBSTATIONID FROM TAREFAS ORDER BY IDTAREFA");
        for (; !rs->eof(); rs->moveNext())
            r << QStringLiteral("%1:%2").arg(rs->field(0).toLong()).arg(rs->field(1).toLong());
        return r;
    }
    long long contratosCom(long gw)
    {
        return conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE CONTROLLERID=%1").arg(gw));
    }
    void dias(long ponto, int n, const QDate& ate)
    {
        for (int i = 0; i < n; ++i)
            insere(dbs.portal(), QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, CONSUMOFORAPONTA) VALUES (%1, %2, 1)")
                                     .arg(ponto)
                                     .arg(FormatDateSQL(QDateTime(ate.addDays(-i), QTime(0, 0)), 2, true)));
    }
};

// Stands in for the service-order editor, which shows the swap's progress in its own frame.
class OrdemServico : public Form {
public:
    OrdemServico() : Form(QStringLiteral("frmOrdemServico"))
    {
        dados = new QGroupBox(QStringLiteral("Dados do Serviço"), this);
        dados->setObjectName(QStringLiteral("frmDadosOS"));
        troca = new QGroupBox(QStringLiteral("Andamento da Troca"), this);
        troca->setObjectName(QStringLiteral("frmTroca"));
        troca->hide();
        andamento = new QLabel(QStringLiteral("Status..."), troca);
        andamento->setObjectName(QStringLiteral("lblAndamento"));
    }
    QGroupBox* dados;
    QGroupBox* troca;
    QLabel* andamento;
};

} // namespace

TEST_F(ManutencaoGateway, DeletionRemovesTheGatewayThenQueuesItsPointsAndClearsContracts)
{
    QList<long> pontos;
    const long gw = gateway("555", 3, &pontos);
    const long outro = gateway("556", 1);
    contrato(gw);
    contrato(gw);
    contrato(outro);

    EXPECT_TRUE(DeletaGateway(gw));
    EXPECT_EQ(restos(gw, 555), QList<long long>({0, 0, 0, 0, 0}));
    EXPECT_EQ(restos(outro, 556), QList<long long>({1, 1, 1, 1, 1}));
    EXPECT_EQ(tarefas(), QStringList({QStringLiteral("29:%1").arg(pontos[0]), QStringLiteral("29:%1").arg(pontos[1]),
                                      QStringLiteral("29:%1").arg(pontos[2]), "28:555"}));
    EXPECT_EQ(contratosCom(gw), 0);
    EXPECT_EQ(contratosCom(0), 2);
    EXPECT_EQ(contratosCom(outro), 1);
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(ManutencaoGateway, DeletionWithoutPointsOrSerialNumber)
{
    const long semPontos = gateway("700", 0);
    EXPECT_TRUE(DeletaGateway(semPontos));
    EXPECT_EQ(tarefas(), QStringList({"28:700"}));

    // Without a serial number no task 28 can be queued, and rows of serial 0 belong to no gateway of
    // ours: they stay.
    const long semSerie = gateway("NULL", 1);
    EXPECT_TRUE(DeletaGateway(semSerie));
    EXPECT_EQ(restos(semSerie, 0), QList<long long>({0, 0, 0, 1, 1}));
    EXPECT_EQ(tarefas().size(), 2);
    EXPECT_TRUE(tarefas().last().startsWith("29:"));
}

TEST_F(ManutencaoGateway, FailedDeletionRollsBackAndQueuesNothing)
{
    const long gw = gateway("555", 2);
    contrato(gw);
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE STATS_CONTROLLERS")); // the third statement is refused
    EXPECT_FALSE(DeletaGateway(gw));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONFIGGATEWAY WHERE CONTROLLERID=%1").arg(gw)), 1);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw)), 1);
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_EQ(contratosCom(gw), 1);
}

TEST_F(ManutencaoGateway, DeletionWithThePortalDownFailsAndLogs)
{
    const long gw = gateway("555", 2);
    contrato(gw);
    for (const Queda q : {Queda::Ausente, Queda::Fechada}) {
        tiraPortal(q);
        EXPECT_FALSE(DeletaGateway(gw));
        devolvePortal();
    }
    EXPECT_EQ(logDoDia().count("DeletaGateway - Erro: "), 2);
    EXPECT_EQ(restos(gw, 555), QList<long long>({1, 1, 1, 1, 1}));
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_EQ(contratosCom(gw), 1);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);
}

TEST_F(ManutencaoGateway, DeletionWhoseContractUpdateFailsIsNotASuccess)
{
    const long gw = gateway("555", 1);
    ASSERT_TRUE(dbs.business().execute("DROP TABLE QVR_CONTRATOS"));
    EXPECT_FALSE(DeletaGateway(gw));
    EXPECT_EQ(restos(gw, 555), QList<long long>({0, 0, 0, 0, 0})); // the portal deletion stays committed
    EXPECT_EQ(tarefas().size(), 2);
    EXPECT_TRUE(logDoDia().contains("DeletaGateway - Erro: "));
}

TEST_F(ManutencaoGateway, PointsOfAGateway)
{
    QList<long> ids;
    const long gw = gateway("1", 2, &ids);
    QVector<long> pontos;
    EXPECT_TRUE(RetornaPontosMed(pontos, gw));
    EXPECT_EQ(QList<long>(pontos.begin(), pontos.end()), ids);
    EXPECT_FALSE(RetornaPontosMed(pontos, gw + 99));
    EXPECT_TRUE(pontos.isEmpty());
}

TEST_F(ManutencaoGateway, OldDataProcedureDeletesThePointsRowsBeforeTheDate)
{
    QList<long> pontos;
    gateway("10", 2, &pontos);
    const QDate hoje = QDate::currentDate();
    dias(pontos[0], 5, hoje); // today and the four days before
    dias(pontos[1], 3, hoje);
    EXPECT_TRUE(DeletaDadosPtoMedicao(pontos[0]));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(pontos[0])), 1);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(pontos[1])), 3);

    tiraPortal(Queda::Fechada);
    EXPECT_FALSE(DeletaDadosPtoMedicao(pontos[1]));
    EXPECT_TRUE(logDoDia().contains("DeletaDadosPtoMedicao - Erro: "));
}

TEST_F(ManutencaoGateway, SwapPutsTheNewDeviceInTheOldOnesPlace)
{
    QList<long> antigos, novos;
    const long antigo = gateway("1000", 2, &antigos);
    const long novo = gateway("2000", 1, &novos);
    dias(novos[0], static_cast<int>(kLimiteLinhasPontoNovo), QDate::currentDate());

    QString andamento;
    QTimer observador;
    QObject::connect(&observador, &QTimer::timeout, [&] {
        if (auto* f = Forms::find("frmAguarde"))
            andamento = f->findChild<QLabel*>("Label2")->text();
    });
    observador.start(0);
    EXPECT_EQ(TrocaGWs(1000, 2000), rtTrocaFeita);
    observador.stop();
    EXPECT_EQ(andamento, "Executando troca de gateways."); // in the wait box while it ran
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith("Troca de gateways concluida com sucesso !!!"));
    EXPECT_EQ(RetornaCID(2000), antigo); // the customer's gateway, with its points, answers to the new device
    EXPECT_EQ(RetornaCID(1000), novo);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(antigo)), 2);
    EXPECT_FALSE(Forms::isLoaded("frmAguarde"));
}

TEST_F(ManutencaoGateway, SwapRefusedWhenTheNewPointHoldsTooMuchData)
{
    QList<long> novos;
    const long antigo = gateway("1000", 1);
    gateway("2000", 1, &novos);
    dias(novos[0], static_cast<int>(kLimiteLinhasPontoNovo) + 1, QDate::currentDate());

    EXPECT_EQ(TrocaGWs(1000, 2000), rtTrocaFalhou);
    ASSERT_EQ(mensagens::shown().size(), 1);
    const QString texto = mensagens::last().prompt;
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível realizar a troca de gateway devido ao grande volume")));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("suporte técnico.\n\rPara evitar esse tipo de problema")));
    EXPECT_EQ(RetornaCID(1000), antigo);
}

TEST_F(ManutencaoGateway, SwapOfAnUnknownSerialNumberStopsBeforeAnything)
{
    gateway("1000", 1);
    const struct {
        long antigo, novo;
        const char* texto;
    } casos[] = {
        {9, 1000, "Erro ao localizar controlador 1.\rOperação abortada."},
        {1000, 9, "Erro ao localizar controlador 2.\rOperação abortada."},
    };
    for (const auto& c : casos) {
        mensagens::clear();
        EXPECT_EQ(TrocaGWs(c.antigo, c.novo), rtGatewayNaoEncontrado);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.texto));
        EXPECT_EQ(mensagens::last().style, vbOKOnly);
    }
    EXPECT_EQ(RetornaCID(1000), 1);
}

TEST_F(ManutencaoGateway, SwapThatTheProcedureRejectsIsAFailure)
{
    gateway("1000", 1);
    // The same device on both sides: the procedure answers a code other than 0 and 2.
    EXPECT_EQ(TrocaGWs(1000, 1000), rtTrocaFalhou);
    EXPECT_TRUE(mensagens::last().prompt.startsWith("Houve algum erro na realização da troca de gateway"));

    // A portal without the procedure refuses the call: there is no result code to read, and the
    // swap must not be reported as done.
    gateway("2000", 1);
    const db::Procedure procedimento = *db::ProcedureRegistry::find("KPZAdmin.ChangeOfGatewayVB");
    db::ProcedureRegistry::remove("KPZAdmin.ChangeOfGatewayVB");
    mensagens::clear();
    const short r = TrocaGWs(1000, 2000);
    db::ProcedureRegistry::add("KPZAdmin.ChangeOfGatewayVB", procedimento);
    EXPECT_EQ(r, rtTrocaFalhou);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith("Erro ao processar comando: ")) << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(logDoDia().contains("TrocaGWs - Erro: "));
    EXPECT_FALSE(Forms::isLoaded("frmAguarde"));
}

TEST_F(ManutencaoGateway, SwapWithThePortalDownFindsNoGateway)
{
    gateway("1000", 1);
    gateway("2000", 1);
    tiraPortal(Queda::Ausente);
    EXPECT_EQ(TrocaGWs(1000, 2000), rtGatewayNaoEncontrado);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Erro ao localizar controlador 1.\rOperação abortada."));
    EXPECT_TRUE(logDoDia().contains("RetornaCID - Erro: "));
}

TEST_F(ManutencaoGateway, SwapShowsItsProgressInTheServiceOrderWhenItIsOpen)
{
    gateway("1000", 1);
    gateway("2000", 1);
    auto* os = new OrdemServico;
    Forms::adopt(os);
    bool dadosDuranteTroca = true, trocaDuranteTroca = false, aguardeDuranteTroca = true;
    QTimer::singleShot(0, [&] {
        dadosDuranteTroca = !os->dados->isHidden();
        trocaDuranteTroca = !os->troca->isHidden();
        aguardeDuranteTroca = Forms::isLoaded("frmAguarde");
    });
    EXPECT_EQ(TrocaGWs(1000, 2000), rtTrocaFeita);
    EXPECT_FALSE(dadosDuranteTroca);
    EXPECT_TRUE(trocaDuranteTroca);
    EXPECT_FALSE(aguardeDuranteTroca);
    EXPECT_EQ(os->andamento->text(), "Executando troca de gateways.");
    EXPECT_FALSE(os->dados->isHidden());
    EXPECT_TRUE(os->troca->isHidden());
    Forms::unload("frmOrdemServico");
}
