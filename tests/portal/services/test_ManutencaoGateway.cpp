// Gateway deletion, data wipe and swap against real embedded business and portal databases, with the
// portal's stored procedures served by the embedded engine.
#include "core/forms/Form.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/db/ProcedureRegistry.h"
#include "core/text/modLiterais.h"
#include "portal/services/ProcedimentosPortal.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"

#include "PortalTest.h"
#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "core/text/Runtime.h"
#include "TickDoMenu.h"
#include "AoEnviar.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include "ConsultaFeita.h"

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
                                     .arg(FormatDateSQL(rt::DataHora(ate.addDays(-i)), 2, true)));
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

TEST_F(ManutencaoGateway, AGatewayWhoseSerialOrPointsCouldNotBeReadIsNotDeleted)
{
    QList<long> pontos;
    const long gw = gateway("555", 2, &pontos);
    const long outro = gateway("556", 1);
    contrato(gw);
    contrato(outro);
    const auto tudo = [&] {
        return despejo(dbs.portal(), "SELECT * FROM CONTROLLERS ORDER BY 1") + despejo(dbs.portal(), "SELECT * FROM SUBSTATIONS ORDER BY 1")
               + despejo(dbs.portal(), "SELECT * FROM CONFIGGATEWAY ORDER BY 1") + despejo(dbs.portal(), "SELECT * FROM RZ8S ORDER BY 1")
               + despejo(dbs.portal(), "SELECT * FROM TBESTATISTICA_GAT ORDER BY 1")
               + despejo(dbs.portal(), "SELECT * FROM STATS_CONTROLLERS ORDER BY 1")
               + despejo(dbs.business(), "SELECT * FROM QVR_CONTRATOS ORDER BY 1");
    };
    const QString antes = tudo();
    // Read as serial 0 its rows by serial would stay; read as "no points" they would lose their task.
    const std::pair<const char*, const char*> casos[] = {
        {"CONTROLLERS.SERIALNUMBER", "o número de série do gateway"},
        {"SUBSTATIONS.SUBSTATIONID", "os pontos de medição do gateway"},
    };
    for (const auto& [coluna, naoLido] : casos) {
        SCOPED_TRACE(coluna);
        QString motivo;
        {
            LeituraNegada negada(dbs.portal(), {QString::fromLatin1(coluna)}, 1);
            EXPECT_FALSE(DeletaGateway(gw, &motivo));
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(motivo, QString::fromUtf8(naoLido));
        EXPECT_EQ(tudo(), antes);
        EXPECT_TRUE(tarefas().isEmpty());
    }
    EXPECT_TRUE(logDoDia().contains("RetornaSerialNumber: "));
    EXPECT_TRUE(logDoDia().contains("RetornaPontosMed - Erro: "));
    // Readable again: deleted, each point with its task.
    EXPECT_TRUE(DeletaGateway(gw));
    EXPECT_EQ(tarefas(), QStringList({QStringLiteral("29:%1").arg(pontos[0]), QStringLiteral("29:%1").arg(pontos[1]), "28:555"}));
}

// A gateway another workstation deleted after the window read it has nothing left to delete: it is
// said to be gone, nothing is owed to the portal, no task is queued and the contracts that still name
// it keep it; a gateway whose existence could not be read is not deleted either, and says so.
TEST_F(ManutencaoGateway, AGatewayAlreadyGoneIsNotDeletedAgain)
{
    QList<long> pontos;
    const long gw = gateway("555", 1, &pontos);
    const long outro = gateway("556", 1);
    contrato(gw);
    contrato(outro);
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(gw));
    const auto tudo = [&] {
        return despejo(dbs.portal(), "SELECT * FROM CONTROLLERS ORDER BY 1") + despejo(dbs.portal(), "SELECT * FROM CONFIGGATEWAY ORDER BY 1")
               + despejo(dbs.portal(), "SELECT * FROM RZ8S ORDER BY 1") + despejo(dbs.business(), "SELECT * FROM QVR_CONTRATOS ORDER BY 1");
    };
    const QString antes = tudo();
    QString naoLido;
    bool jaExcluido = false;
    EXPECT_FALSE(DeletaGateway(gw, &naoLido, &jaExcluido));
    EXPECT_TRUE(jaExcluido);
    EXPECT_TRUE(naoLido.isEmpty());
    EXPECT_EQ(tudo(), antes);
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web"), 0);

    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("FROM CONTROLLERS WITH (UPDLOCK, HOLDLOCK) WHERE CONTROLLERID="),
                                      {QStringLiteral("CONTROLLERS")});
        EXPECT_FALSE(DeletaGateway(outro, &naoLido, &jaExcluido));
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(jaExcluido);
    EXPECT_EQ(naoLido, QStringLiteral("o gateway"));
    EXPECT_EQ(tudo(), antes);
    EXPECT_TRUE(tarefas().isEmpty());
    EXPECT_TRUE(DeletaGateway(outro, nullptr, &jaExcluido));
    EXPECT_FALSE(jaExcluido);
    EXPECT_EQ(restos(outro, 556), QList<long long>({0, 0, 0, 0, 0}));
}

// The user confirmed the deletion; before it runs another workstation moves one of the gateway's points
// to another gateway and gives the gateway another serial number: the deletion takes the points and
// the serial number the gateway has when it deletes, so the moved point keeps its data (no deletion
// task) and the rows of the serial number it had before stay, as for a deletion made after the change.
TEST_F(ManutencaoGateway, ThePointsAndSerialNumberAreTheGatewaysAsItIsDeleted)
{
    QList<long> pontos;
    const long gw = gateway("555", 3, &pontos);
    const long outro = gateway("556", 1);
    insere(dbs.portal(), "INSERT INTO RZ8S (CONTROLLERNS, REGISTRO) VALUES (557, 'r')");
    contrato(gw);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    {
        AoEnviar depoisDaPergunta(QStringLiteral("FROM CONTROLLERS WITH (UPDLOCK, HOLDLOCK) WHERE CONTROLLERID="), [&] {
            EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(outro).arg(pontos[1])));
            EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=557 WHERE CONTROLLERID=%1").arg(gw)));
        });
        EXPECT_TRUE(DeletaGateway(gw));
        EXPECT_TRUE(depoisDaPergunta.enviado());
    }
    EXPECT_EQ(tarefas(), QStringList({QStringLiteral("29:%1").arg(pontos[0]), QStringLiteral("29:%1").arg(pontos[2]), "28:557"}));
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(outro)), 2);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM RZ8S WHERE CONTROLLERNS=557"), 0);
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM RZ8S WHERE CONTROLLERNS=555"), 1);
    EXPECT_EQ(restos(outro, 556), QList<long long>({1, 1, 1, 1, 1}));
    outra.close();
}

TEST_F(ManutencaoGateway, AWipeWhoseSerialCouldNotBeReadWipesNothing)
{
    QList<long> pontos;
    const long gw = gateway("300", 1, &pontos);
    dias(pontos[0], 3, QDate::currentDate());
    // Another gateway's old events under serial 0, which a serial read as 0 would name.
    for (const char* serial : {"300", "0"})
        insere(dbs.portal(), QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia) "
                                            "VALUES (%1, 0, 5, %2)")
                                 .arg(QLatin1String(serial))
                                 .arg(FormatDateSQL(rt::Now().addDays(-3), 2, true)));
    const QString antes = despejo(dbs.portal(), "SELECT * FROM OCORRENCIAS ORDER BY 1")
                          + despejo(dbs.portal(), "SELECT * FROM GRANDEZASDIARIAS ORDER BY 1");
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS.SERIALNUMBER")}, 1);
        EXPECT_FALSE(DeletaDadosController(gw));
    }
    EXPECT_EQ(despejo(dbs.portal(), "SELECT * FROM OCORRENCIAS ORDER BY 1") + despejo(dbs.portal(), "SELECT * FROM GRANDEZASDIARIAS ORDER BY 1"),
              antes);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().contains("RetornaControllerSerialNumber - Erro: "));
    EXPECT_TRUE(logDoDia().contains("DeletaDadosController - Erro :"));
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

// The deletion is one action in both databases: a contract update, a point's task or the gateway's
// own task that is refused refuses all of it - the gateway stays in the portal with its rows, no task
// is queued, its contracts keep it, nothing stays owed - and it is no success.
TEST_F(ManutencaoGateway, ARefusedWriteOfTheDeletionLeavesNothingOfIt)
{
    const struct {
        const char* caso;
        const char* banco;
        QString gatilho;
    } casos[] = {
        {"contract update", "business.db", GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTRATOS"))},
        {"a point's task", "portal.db", GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("TAREFAS"), QStringLiteral("NEW.EVENTO=29"))},
        {"the gateway's task", "portal.db",
         GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("TAREFAS"), QStringLiteral("NEW.EVENTO=28"))},
    };
    const long gw = gateway("555", 2);
    contrato(gw);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = QDir(dbs.folder()).filePath(QLatin1String(c.banco));
        ExecutaNoArquivo(arquivo, c.gatilho);
        EXPECT_FALSE(DeletaGateway(gw));
        ExecutaNoArquivo(arquivo, QStringLiteral("DROP TRIGGER recusa"));
        EXPECT_EQ(restos(gw, 555), QList<long long>({1, 1, 1, 1, 1}));
        EXPECT_TRUE(tarefas().isEmpty());
        EXPECT_EQ(contratosCom(gw), 1);
        EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 0);
        EXPECT_TRUE(logDoDia().contains("DeletaGateway - Erro: ") || logDoDia().contains("DevePortal - Erro: "));
    }
    // Accepted again: all of it, and the queue keeps each statement as sent.
    EXPECT_TRUE(DeletaGateway(gw));
    EXPECT_EQ(restos(gw, 555), QList<long long>({0, 0, 0, 0, 0}));
    EXPECT_EQ(tarefas().size(), 3);
    EXPECT_EQ(contratosCom(gw), 0);
    EXPECT_EQ(conta(dbs.business(), "SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS>=10"), 0);
}

// A refused contract write shows its box before the deletion reads the connection's errors: the main
// window's tick inside that box leaves the deletion the connection it holds. Its neighbour's row stays.
TEST_F(ManutencaoGateway, TheMainWindowsTickInTheRefusedWritesBoxLeavesTheDeletionItsConnection)
{
    const long gw = gateway("555", 1);
    contrato(gw);
    const long vizinho = contrato(gw + 1);
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("QVR_CONTRATOS")));
    TickDoMenu tick(dbs.folder());
    tick.nosLacos();
    EXPECT_FALSE(DeletaGateway(gw));
    tick.parar();
    EXPECT_GT(tick.ticks(), 0);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("DeletaGateway - Erro: recusado"))) << logDoDia().toStdString();
    EXPECT_EQ(contratosCom(gw), 1);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(vizinho)),
              gw + 1);
}

TEST_F(ManutencaoGateway, PointsOfAGateway)
{
    QList<long> ids;
    const long gw = gateway("1", 2, &ids);
    QVector<long> pontos;
    EXPECT_TRUE(RetornaPontosMed(pontos, gw, ConsultaFeita()));
    EXPECT_EQ(QList<long>(pontos.begin(), pontos.end()), ids);
    EXPECT_FALSE(RetornaPontosMed(pontos, gw + 99, ConsultaFeita()));
    EXPECT_TRUE(pontos.isEmpty());
}

TEST_F(ManutencaoGateway, OldDataProcedureDeletesThePointsRowsBeforeTheDate)
{
    QList<long> pontos;
    const long gw = gateway("10", 2, &pontos);
    const QDate hoje = QDate::currentDate();
    dias(pontos[0], 5, hoje); // today and the four days before
    dias(pontos[1], 3, hoje);
    bool saiu = true;
    EXPECT_TRUE(DeletaDadosPtoMedicao(pontos[0], gw, &saiu));
    EXPECT_FALSE(saiu);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(pontos[0])), 1);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(pontos[1])), 3);

    tiraPortal(Queda::Fechada);
    EXPECT_FALSE(DeletaDadosPtoMedicao(pontos[1], gw, &saiu));
    EXPECT_TRUE(logDoDia().contains("DeletaDadosPtoMedicao - Erro: "));
}

TEST_F(ManutencaoGateway, WipeDeletesOldDeviceEventsAndOldMeasurements)
{
    QList<long> pontos;
    const long gw = gateway("300", 2, &pontos);
    const QDateTime ontem = rt::Now().addDays(-1);
    const QDateTime hoje = SoData(rt::Now()).addSecs(60);
    const struct {
        long serial;
        int codigo;
        QDateTime data;
        bool fica;
    } ocorrencias[] = {
        {300, 5, ontem, false},
        {300, 9999, ontem.addDays(-30), false},
        {300, 5, hoje, true},        // today's events stay
        {300, 10001, ontem, true},   // the logistic history stays
        {301, 5, ontem, true},       // another gateway's events stay
    };
    for (const auto& o : ocorrencias)
        insere(dbs.portal(), QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia) "
                                            "VALUES (%1, 0, %2, %3)")
                                 .arg(o.serial)
                                 .arg(o.codigo)
                                 .arg(FormatDateSQL(o.data, 2, true)));
    dias(pontos[0], 4, QDate::currentDate());
    dias(pontos[1], 2, QDate::currentDate());

    EXPECT_TRUE(DeletaDadosController(gw));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, "Dados apagados com sucesso !!!");
    EXPECT_EQ(mensagens::last().style, vbOKOnly + vbInformation);
    QStringList ficaram;
    auto rs = dbs.portal().openRecordset("SELECT ControllerNS, CodOcorrencia FROM OCORRENCIAS ORDER BY IdOcorrencia");
    for (; !rs->eof(); rs->moveNext())
        ficaram << QStringLiteral("%1:%2").arg(rs->field(0).toLong()).arg(rs->field(1).toLong());
    EXPECT_EQ(ficaram, QStringList({"300:5", "300:10001", "301:5"}));
    // Only today's measurements are left, one per point.
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM GRANDEZASDIARIAS"), 2);

    // A gateway without points is wiped all the same.
    mensagens::clear();
    EXPECT_TRUE(DeletaDadosController(gateway("400", 0)));
    EXPECT_EQ(mensagens::shown().size(), 1);
}

// The wipe is a long run, and another workstation may act between its steps: a point moved to another
// gateway (or deleted) after the wipe read the gateway's points keeps its data, the gateway's other
// point is wiped, and the success says which left; the device's events go only while the gateway still
// has the serial number the wipe read (after a swap meanwhile they are the other row's).
TEST_F(ManutencaoGateway, WhatLeavesTheGatewayWhileItIsWipedKeepsItsData)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const auto faz = [&](const QString& sql) { ASSERT_TRUE(outra.execute(sql)) << sql.toStdString(); };
    const QDate hoje = QDate::currentDate();
    const QString ontem = FormatDateSQL(rt::Now().addDays(-1), 2, true);
    const auto linhas = [&](long ponto) {
        return conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=%1").arg(ponto));
    };
    const auto eventos = [&](long serial) {
        return conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=%1").arg(serial));
    };
    const QString sairam = QString::fromUtf8("Dados apagados com sucesso !!!\r1 ponto(s) de medição deixaram este gateway por outro usuário "
                                             "durante a limpeza: os dados deles não foram apagados.");
    struct Caso {
        const char* nome;
        const char* quando; // the statement the other workstation acts before
        int qual;           // 0: the first point moves, 1: the second, 2: the gateway's serial changes
        bool exclui;        // the point is deleted rather than moved
    };
    const Caso casos[] = {
        {"the second point moved before the points are wiped", "BEGIN TRANSACTION", 1, false},
        {"the first point moved before the points are wiped", "BEGIN TRANSACTION", 0, false},
        {"the second point deleted before the points are wiped", "BEGIN TRANSACTION", 1, true},
        {"the serial number swapped before the events are deleted", "DELETE FROM OCORRENCIAS", 2, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        for (const char* t : {"SUBSTATIONS", "CONTROLLERS", "GRANDEZASDIARIAS", "OCORRENCIAS"})
            ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        QList<long> pontos, outros;
        const long gw = gateway("300", 2, &pontos);
        const long vizinho = gateway("301", 1, &outros);
        for (long p : pontos + outros)
            dias(p, 3, hoje);
        for (long serial : {300, 301})
            insere(dbs.portal(), QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia) VALUES (%1, 0, 5, %2)")
                                     .arg(serial)
                                     .arg(ontem));
        mensagens::clear();
        {
            AoEnviar aoEnviar(QLatin1String(k.quando), [&] {
                if (k.qual == 2)
                    faz(QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=CASE CONTROLLERID WHEN %1 THEN 301 ELSE 300 END").arg(gw));
                else if (k.exclui)
                    faz(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=%1").arg(pontos[k.qual]));
                else
                    faz(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=%1 WHERE SUBSTATIONID=%2").arg(vizinho).arg(pontos[k.qual]));
            });
            EXPECT_TRUE(DeletaDadosController(gw));
            EXPECT_TRUE(aoEnviar.enviado());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(linhas(pontos[i]), i == k.qual ? 3 : 1) << i;
        EXPECT_EQ(linhas(outros[0]), 3);
        if (k.qual == 2) {
            EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Dados apagados com sucesso !!!"));
            EXPECT_EQ(eventos(300), 1);
        } else {
            EXPECT_EQ(mensagens::last().prompt, sairam);
            EXPECT_EQ(mensagens::last().style, vbOKOnly + vbExclamation);
            EXPECT_EQ(eventos(300), 0);
        }
        EXPECT_EQ(eventos(301), 1);
    }
}

TEST_F(ManutencaoGateway, WipeWithAFailedStepNeverShowsSuccess)
{
    QList<long> pontos;
    const long gw = gateway("300", 2, &pontos);
    dias(pontos[0], 3, QDate::currentDate());

    // The device events cannot be deleted: the points are still wiped, but no success is shown.
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE OCORRENCIAS"));
    EXPECT_FALSE(DeletaDadosController(gw));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(conta(dbs.portal(), "SELECT COUNT(*) FROM GRANDEZASDIARIAS"), 1);
    EXPECT_EQ(logDoDia().count("DeletaOcorrenciasController - Erro: "), 1);

    // The measurements cannot be deleted: each point logs its failure.
    ASSERT_TRUE(dbs.portal().execute("DROP TABLE GRANDEZASDIARIAS"));
    EXPECT_FALSE(DeletaDadosController(gw));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(logDoDia().count("DeletaDadosPtoMedicao - Erro: "), 2);

    for (const Queda q : {Queda::Ausente, Queda::Fechada}) {
        tiraPortal(q);
        EXPECT_FALSE(DeletaDadosController(gw));
        devolvePortal();
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(logDoDia().count("DeletaDadosController - Erro :"), 2);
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
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Troca de gateways concluida com sucesso !!! Está pendente a troca "
                                                          "das ocorrências, dentro de alguns minutos ela terá sido realizada."));
    EXPECT_EQ(mensagens::last().style, vbOKOnly);
    EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), antigo); // the customer's gateway, with its points, answers to the new device
    EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), novo);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(antigo)), 2);
    EXPECT_FALSE(Forms::isLoaded("frmAguarde"));
}

// What the caller writes with the swap (the swap's occurrences) goes in the swap's own transaction:
// one the portal refuses takes the swap back, every gateway as it was; written, it lands with the swap
// and an empty statement is passed over. The refusal the connection keeps from the first attempt is
// not taken for the second's.
TEST_F(ManutencaoGateway, WhatIsWrittenWithTheSwapLandsWithItOrTakesItBack)
{
    const long antigo = gateway("1000", 1);
    const long novo = gateway("2000", 1);
    const long vizinho = gateway("3000", 1);
    const QString todos = QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID");
    const QString marca = QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME='Com a troca' WHERE CONTROLLERID=%1").arg(vizinho);
    const QString antes = despejo(dbs.portal(), todos);
    mensagens::clear();
    EXPECT_EQ(TrocaGWs(1000, 2000, nullptr, [&] { return QStringList{marca, QStringLiteral("INSERT INTO NAO_EXISTE (ID) VALUES (1)")}; }),
              rtTrocaFalhou);
    EXPECT_EQ(despejo(dbs.portal(), todos), antes);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_FALSE(mensagens::last().prompt.contains(QStringLiteral("sucesso"))) << mensagens::last().prompt.toStdString();

    mensagens::clear();
    EXPECT_EQ(TrocaGWs(1000, 2000, nullptr, [&] { return QStringList{QString(), marca}; }), rtTrocaFeita);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Troca de gateways concluida com sucesso"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(RetornaCID(2000, ConsultaFeita()), antigo);
    EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), novo);
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT CONTROLLERNAME, SERIALNUMBER FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)),
              QStringLiteral("CONTROLLERNAME=Com a troca SERIALNUMBER=3000"));
}

TEST_F(ManutencaoGateway, SwapMovesTheDeviceColumnsAndLeavesTheCustomersRow)
{
    const long antigo = gateway("1000", 1);
    const long novo = gateway("2000", 1);
    const QString aparelho = QStringLiteral(
        "NumSerie='%1', MACAddress='MAC-%1', MODEL=%2, PLACA=%2, ControllerDescription='Desc %1', "
        "ControllerComunication='GPRS %1', ControllerVersion='%2', Versao='v%1', SIM='8955%1', OPERADORA=%2, "
        "Linha_Tel_Gat='1133%1', NUMEROTELEFONE='1133%1', CSQ='%2', IPCONTROLLER='10.0.0.%2', GATEWAYPADRAO='gw%1'");
    const QString cliente = QStringLiteral(
        "CONTROLLERNAME='Cliente %1', NOMEALTERNATIVO='Alt %1', ID_CONTRATO=%2, CODIGODONO=%2, BLOQUEIO=%2, "
        "Ende_Instalacao='Rua %1', CT_Empresa='Empresa %1', SIGFOX_CFG_CONTRATO='S%1', DeltaTempo=%2, PERDATOTAL=0");
    ExecutaOuFalha(dbs.portal(), QStringLiteral("UPDATE CONTROLLERS SET ") + aparelho.arg(QStringLiteral("A")).arg(3) + u','
                                     + cliente.arg(QStringLiteral("A")).arg(11) + QStringLiteral(" WHERE CONTROLLERID=")
                                     + QString::number(antigo));
    ExecutaOuFalha(dbs.portal(), QStringLiteral("UPDATE CONTROLLERS SET ") + aparelho.arg(QStringLiteral("B")).arg(4) + u','
                                     + cliente.arg(QStringLiteral("B")).arg(22) + QStringLiteral(" WHERE CONTROLLERID=")
                                     + QString::number(novo));
    const auto colunas = [&](long id, const QString& lista) {
        auto rs = dbs.portal().openRecordset(QStringLiteral("SELECT ") + lista
                                             + QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(id));
        QStringList r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r << rs->value(i).toString();
        rs->close();
        return r.join(u'|');
    };
    const QString doAparelho = QStringLiteral(
        "SERIALNUMBER, NumSerie, MACAddress, MODEL, PLACA, ControllerDescription, ControllerComunication, "
        "ControllerVersion, Versao, SIM, OPERADORA, Linha_Tel_Gat, NUMEROTELEFONE, CSQ, IPCONTROLLER, GATEWAYPADRAO");
    const QString doCliente = QStringLiteral(
        "CONTROLLERNAME, NOMEALTERNATIVO, ID_CONTRATO, CODIGODONO, BLOQUEIO, Ende_Instalacao, CT_Empresa, "
        "SIGFOX_CFG_CONTRATO, DeltaTempo, PERDATOTAL");
    const QString aparelhoA = colunas(antigo, doAparelho), aparelhoB = colunas(novo, doAparelho);
    const QString clienteA = colunas(antigo, doCliente), clienteB = colunas(novo, doCliente);
    ASSERT_NE(aparelhoA, aparelhoB);

    ASSERT_EQ(TrocaGWs(1000, 2000), rtTrocaFeita);
    // The customer's row (its id, points and contract) now describes the new device, and the old
    // device's row the old one; what belongs to the customer stays where it was.
    EXPECT_EQ(colunas(antigo, doAparelho), aparelhoB);
    EXPECT_EQ(colunas(novo, doAparelho), aparelhoA);
    EXPECT_EQ(colunas(antigo, doCliente), clienteA);
    EXPECT_EQ(colunas(novo, doCliente), clienteB);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM SUBSTATIONS WHERE CONTROLLERID=%1").arg(antigo)), 1);
}

TEST_F(ManutencaoGateway, ASwapRefusedHalfWayChangesNeitherRow)
{
    const long antigo = gateway("1000", 1);
    const long novo = gateway("2000", 1);
    ExecutaOuFalha(dbs.portal(), QStringLiteral("UPDATE CONTROLLERS SET SIM='8955A', MACAddress='MAC-A' WHERE CONTROLLERID=%1").arg(antigo));
    ExecutaOuFalha(dbs.portal(), QStringLiteral("UPDATE CONTROLLERS SET SIM='8955B', MACAddress='MAC-B' WHERE CONTROLLERID=%1").arg(novo));
    // The second row's write is refused: the first must be taken back.
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("CONTROLLERS"),
                                                        QStringLiteral("NEW.CONTROLLERID=%1").arg(novo)));
    EXPECT_EQ(TrocaGWs(1000, 2000), rtTrocaFalhou);
    const auto aparelho = [&](long id) {
        auto rs = dbs.portal().openRecordset(
            QStringLiteral("SELECT SERIALNUMBER, SIM, MACAddress FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(id));
        const QString r = rs->value(0).toString() + u'|' + rs->value(1).toString() + u'|' + rs->value(2).toString();
        rs->close();
        return r;
    };
    EXPECT_EQ(aparelho(antigo), QStringLiteral("1000|8955A|MAC-A"));
    EXPECT_EQ(aparelho(novo), QStringLiteral("2000|8955B|MAC-B"));
    EXPECT_TRUE(logDoDia().contains("TrocaGWs - Erro: "));
}

TEST_F(ManutencaoGateway, SwapRefusedWhenTheNewPointHoldsTooMuchData)
{
    QList<long> novos;
    const long antigo = gateway("1000", 1);
    gateway("2000", 1, &novos);
    dias(novos[0], static_cast<int>(kLimiteLinhasPontoNovo) + 1, QDate::currentDate());

    EXPECT_EQ(TrocaGWs(1000, 2000), rtTrocaFalhou);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível realizar a troca de gateway devido ao grande volume de dados existente no "
                                "ponto novo. Realize a limpeza dos dados anteriores a troca física do gateway e se o problema "
                                "persistir entre em contato com o suporte técnico.\n\rPara evitar esse tipo de problema a "
                                "troca de gateways no sistema deve ser realizada logo após a troca física do equipamento."));
    EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), antigo);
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
    EXPECT_EQ(RetornaCID(1000, ConsultaFeita()), 1);
}

TEST_F(ManutencaoGateway, SwapThatTheProcedureRejectsIsAFailure)
{
    gateway("1000", 1);
    // The same device on both sides: the procedure answers a code other than 0 and 2.
    EXPECT_EQ(TrocaGWs(1000, 1000), rtTrocaFalhou);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Houve algum erro na realização da troca de gateway no banco de "
                                                          "dados !!! Entre em contato com o suporte técnico."));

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

// A gateway that could not be looked up is not told as one that does not exist, and nothing is swapped.
TEST_F(ManutencaoGateway, ASwapWhoseGatewaysCouldNotBeReadSaysSoAndSwapsNothing)
{
    gateway("1000", 1);
    gateway("2000", 1);
    const QString antes = despejo(dbs.portal(), "SELECT * FROM CONTROLLERS ORDER BY 1");
    const struct {
        const char* caso;
        std::function<short()> troca;
        const char* texto;
    } casos[] = {
        {"the portal down",
         [this] {
             tiraPortal(Queda::Ausente);
             const short r = TrocaGWs(1000, 2000);
             devolvePortal();
             return r;
         },
         "Não foi possível ler no portal o controlador 1.\rOperação abortada."},
        {"the new gateway's read refused",
         [this] {
             LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SERIALNUMBER=2000"), {QStringLiteral("CONTROLLERS")});
             const short r = TrocaGWs(1000, 2000);
             EXPECT_TRUE(negada.recusou());
             return r;
         },
         "Não foi possível ler no portal o controlador 2.\rOperação abortada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens::clear();
        EXPECT_EQ(c.troca(), rtGatewayNaoEncontrado);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.texto));
        EXPECT_EQ(despejo(dbs.portal(), "SELECT * FROM CONTROLLERS ORDER BY 1"), antes);
    }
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
