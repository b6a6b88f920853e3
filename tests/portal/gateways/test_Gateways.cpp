// The gateway browser: the selections against seeded gateways and contracts, the medium filter, the
// link repair, the cells, the double-click and the export.
#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "GatewaysTest.h"

#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "portal/gateways/frmDetalhesWeb.h"
#include "portal/gateways/frmGateways.h"
#include "portal/gateways/modListaGateways.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

namespace {

TEST(RegrasGateways, UploadFrequencyTexts)
{
    const std::pair<short, const char*> casos[] = {{-1, "N.D."},       {0, "ON LINE"},     {1, "1 minutos"},
                                                   {119, "119 minutos"}, {120, "2 horas"},  {180, "3 horas"},
                                                   {2879, "48 horas"}, {2880, "2 dias"},   {4320, "3 dias"}};
    for (const auto& [v, texto] : casos)
        EXPECT_EQ(TextoFrequenciaUpload(v), QString::fromUtf8(texto)) << v;
}

TEST(RegrasGateways, MediumFilterAndModelLabels)
{
    EXPECT_TRUE(PassaFiltroMidia(0, 1, QString()));
    EXPECT_FALSE(PassaFiltroMidia(1, 1, QString()));
    EXPECT_TRUE(PassaFiltroMidia(1, 0, QString()));
    EXPECT_TRUE(PassaFiltroMidia(2, 1, QString()));
    EXPECT_FALSE(PassaFiltroMidia(3, 100, QStringLiteral("   ")));
    EXPECT_TRUE(PassaFiltroMidia(3, 100, QStringLiteral("8955")));
    EXPECT_EQ(RotuloModelo(0, QString()), QString::fromUtf8("Não definido"));
    EXPECT_NE(RotuloModelo(1, QStringLiteral("110")), RotuloModelo(1, QStringLiteral("109")));
    EXPECT_NE(RotuloModelo(100, QStringLiteral("1")), RotuloModelo(100, QString()));
    EXPECT_EQ(RotuloModelo(2110, QString()), RotuloModelo(211, QString()));
    EXPECT_EQ(RotuloModelo(777, QString()), "777");
}

class Gateways : public GatewaysTest {
protected:
    frmGateways* abre()
    {
        auto* f = Forms::get<frmGateways>(QStringLiteral("frmGateways"));
        EXPECT_NE(f, nullptr);
        return f;
    }
    void seleciona(frmGateways* f, short codigo)
    {
        for (int i = 0; i < f->cboTipoGateway->count(); ++i)
            if (f->cboTipoGateway->itemData(i).toInt() == codigo) {
                f->cboTipoGateway->setCurrentIndex(i);
                emit f->cboTipoGateway->activated(i);
                return;
            }
        ADD_FAILURE() << "no selection " << codigo;
    }
    static QList<long> ids(frmGateways* f)
    {
        QList<long> r;
        for (const auto& l : f->arrGateways())
            r << l.IDController;
        return r;
    }
    static QString dataSQL(const QDateTime& d) { return u'\'' + d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\''; }
};

TEST_F(Gateways, SelectionsListTheirGateways)
{
    const QDateTime agora = rt::Now();
    const QDate hoje = agora.date();
    const QDateTime mes = rt::DataHora(QDate(hoje.year(), hoje.month(), 1));
    const QString cols = QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL, BLOQUEIO, MODEL, SIM");
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA, Dias_Demonstracao");
    // Contracts first: their ids go into the gateways.
    const long cRodando = contrato(ccols, QStringLiteral("0, '2020-01-01', '2030-01-01', ") + dataSQL(mes) + QStringLiteral(", 0"));
    const long cRescindido = contrato(ccols, QStringLiteral("0, '2020-01-01', '2021-06-01', ") + dataSQL(mes.addMonths(-1).addDays(3)) + QStringLiteral(", 0"));
    const long cFuturo = contrato(ccols, QStringLiteral("0, ") + dataSQL(agora.addDays(5)) + QStringLiteral(", NULL, ") + dataSQL(mes.addMonths(-2).addDays(2)) + QStringLiteral(", 0"));
    const long cDemo = contrato(ccols, QStringLiteral("0, ") + dataSQL(agora.addDays(-10)) + QStringLiteral(", NULL, ") + dataSQL(agora) + QStringLiteral(", 200"));

    const long gSemContrato = gateway(cols, QStringLiteral("'Aurora', 0, 0, 0, 0, NULL"));
    const long gRodando = gateway(cols, QStringLiteral("'Borba', ") + QString::number(cRodando) + QStringLiteral(", 0, 0, 100, '8955'"));
    const long gTrocado = gateway(cols, QStringLiteral("'(Trocado) Alfa', 0, 0, 0, 1, NULL"));
    const long gRescindido = gateway(cols, QStringLiteral("'Caju', ") + QString::number(cRescindido) + QStringLiteral(", 0, 2, 0, NULL"));
    const long gFuturo = gateway(cols, QStringLiteral("'Dado', ") + QString::number(cFuturo) + QStringLiteral(", 0, 1, 0, NULL"));
    const long gDefeito = gateway(cols, QStringLiteral("'Egito', 0, 4, 0, 0, NULL"));
    const long gBloqueadoSem = gateway(cols, QStringLiteral("'Fava', 0, 0, 8, 0, NULL"));
    const long gDemo = gateway(cols, QStringLiteral("'Gema', 0, 0, 0, 0, NULL"));  // the portal lacks the link
    Q_UNUSED(gDefeito);
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gRodando) + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(cRodando));
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gRescindido) + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(cRescindido));
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gFuturo) + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(cFuturo));
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gDemo) + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(cDemo));
    // A point recently read makes the gateway without contract "active".
    const QString recente = dataSQL(agora.addDays(-2));
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, LastUpdate, ULTDATALIDA, DATACONSOLIDADA"),
          QString::number(gSemContrato) + QStringLiteral(", 1, ") + recente + u',' + recente + u',' + recente);

    struct Caso {
        short codigo;
        QList<long> esperado;
    };
    const Caso casos[] = {
        {0, {gSemContrato, gBloqueadoSem, gDemo, gTrocado}},
        {6, {gRodando}},
        {7, {gSemContrato, gRodando, gRescindido, gFuturo, gBloqueadoSem, gDemo, gTrocado}},
        {8, {gRodando, gDemo}},
        {9, {gRescindido}},
        {10, {gFuturo}},
        {13, {gDemo}},
        {15, {gRescindido}},
        {17, {gSemContrato}},
        {18, {gFuturo}},
        {19, {gRescindido, gBloqueadoSem}},
    };
    auto* f = abre();
    for (const Caso& c : casos) {
        seleciona(f, c.codigo);
        f->BuscaGateways();
        EXPECT_EQ(ids(f), c.esperado) << "selection " << c.codigo;
        EXPECT_EQ(f->grid()->numeroRegistros(), c.esperado.size()) << c.codigo;
        EXPECT_EQ(f->Label8->text(), QStringLiteral("Total de Gateways = ") + QString::number(c.esperado.size()));
    }
    // Listing the demonstration wrote its missing portal link.
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(gDemo)), cDemo);
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(Gateways, SearchTextMediumAndCells)
{
    const long a = gateway(QStringLiteral("CONTROLLERNAME, NOMEALTERNATIVO, ID_CONTRATO, PERDATOTAL, MODEL, SIM, SERIALNUMBER, RSP_ID, ControllerVersion"),
                           QStringLiteral("'Norte 1334', NULL, 0, 0, 2, '89550512', 77, NULL, '3300'"));
    const long b = gateway(QStringLiteral("CONTROLLERNAME, NOMEALTERNATIVO, ID_CONTRATO, PERDATOTAL, MODEL, SIM, SERIALNUMBER"),
                           QStringLiteral("'Sul', 'loja d''agua', 0, 0, 1, NULL, 78"));
    auto* f = abre();
    seleciona(f, 7);
    f->txtNomeGW->setText(QStringLiteral("1.334"));
    f->BuscaGateways();
    EXPECT_EQ(ids(f), QList<long>{a});
    f->txtNomeGW->setText(QStringLiteral("d'agua"));
    f->BuscaGateways();
    EXPECT_EQ(ids(f), QList<long>{b});
    EXPECT_EQ(f->arrGateways().first().Nome, "LOJA D'AGUA");
    f->txtNomeGW->setText(QString::number(b));
    f->BuscaGateways();
    EXPECT_EQ(ids(f), QList<long>{b});

    f->txtNomeGW->clear();
    f->cboMidia->setCurrentIndex(3);
    f->BuscaGateways();
    ASSERT_EQ(ids(f), QList<long>{a});
    // Model 2: the name carries its (missing) RSP_ID; serial number in the sixth column.
    auto* m = f->grid()->modelo();
    EXPECT_EQ(m->texto(0, 1), "NORTE 1334 ()");
    EXPECT_EQ(m->texto(0, 2), "-");
    EXPECT_EQ(m->texto(0, 5), "77");
    f->cboColuna->setCurrentIndex(0);
    f->cboColuna_Click();
    EXPECT_EQ(f->grid()->caption(5), "SIMM Card");
    EXPECT_EQ(m->texto(0, 5), "89550512");
    f->cboColuna->setCurrentIndex(3);
    f->cboColuna_Click();
    EXPECT_EQ(m->texto(0, 5), "N.D."); // phone lines are read only by a search made with this column
    f->cboColuna->setCurrentIndex(4);
    f->cboColuna_Click();
    EXPECT_EQ(f->grid()->caption(5), "Freq.Upload");
    EXPECT_EQ(m->texto(0, 5), "N.D."); // no point
}

TEST_F(Gateways, AJoinedSelectionSearchesTheGatewaysIdNotTheContracts)
{
    // Two gateways whose contracts name each other's gateway in their own CONTROLLERID column: a
    // search by the first gateway's id must find that gateway, not the one whose contract names it.
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT");
    struct Caso {
        short codigo;
        const char* rescisao;
        int bloqueio;
    };
    const Caso casos[] = {{6, "NULL", 0}, {18, "'2099-01-01'", 1}, {19, "'2020-01-01'", 1}};
    auto* f = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        portal(QStringLiteral("DELETE FROM CONTROLLERS"));
        business(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
        const long c1 = contrato(ccols, QStringLiteral("0, '2020-01-01', ") + QLatin1String(c.rescisao));
        const long c2 = contrato(ccols, QStringLiteral("0, '2020-01-01', ") + QLatin1String(c.rescisao));
        const QString gcols = QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL, BLOQUEIO");
        const long g1 = gateway(gcols, QStringLiteral("'Alfa', %1, 0, %2").arg(c1).arg(c.bloqueio));
        const long g2 = gateway(gcols, QStringLiteral("'Beta', %1, 0, %2").arg(c2).arg(c.bloqueio));
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(g2).arg(c1));
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(g1).arg(c2));
        seleciona(f, c.codigo);
        f->txtNomeGW->clear();
        f->BuscaGateways();
        EXPECT_EQ(ids(f), QList<long>({g1, g2}));
        f->txtNomeGW->setText(QString::number(g1));
        f->BuscaGateways();
        EXPECT_EQ(ids(f), QList<long>{g1});
        f->txtNomeGW->setText(QStringLiteral("bet"));
        f->BuscaGateways();
        EXPECT_EQ(ids(f), QList<long>{g2});
    }
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(Gateways, LinkRepairNeverOverwritesADifferentPortalLink)
{
    // Contract selection 15 lists rescinded contracts; each names its gateway.
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA");
    const QString vencido = QStringLiteral("'2020-01-01', '2021-01-01', '2020-01-01'");
    const long semVinculo = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Sem', 0, 0"));
    const long outro = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Outro', 0, 0"));
    const long cSem = contrato(ccols, QString::number(semVinculo) + u',' + vencido);
    // The portal links `outro` to a contract other than the one that names it.
    const long cPortal = contrato(ccols, QStringLiteral("0, ") + vencido);
    const long cNomeia = contrato(ccols, QString::number(outro) + u',' + vencido);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(cPortal).arg(outro));

    auto* f = abre();
    seleciona(f, 15);
    f->BuscaGateways();
    QMap<long, long> contratoDaLinha;
    for (const auto& l : f->arrGateways())
        contratoDaLinha[l.IDController] = l.IDContrato;
    // A missing portal link is written and shown.
    EXPECT_EQ(contratoDaLinha.value(semVinculo), cSem);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(semVinculo)),
              cSem);
    // A different portal link stays, on both sides, and the row shows the portal's.
    EXPECT_EQ(contratoDaLinha.value(outro), cPortal);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(outro)),
              cPortal);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(cPortal)),
              0);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(cNomeia)),
              outro);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL")), 0);
}

// A contract row stored with key 0 names a gateway that the portal gives to another contract: the repair
// writes the gateway into that contract only while it holds no gateway (or this one). A contract that
// holds another gateway, or that another workstation gives one as the repair writes, keeps its own and
// the user is told; once it holds none, the next listing writes it. The neighbour's missing portal link
// is mended as ever.
TEST_F(Gateways, TheRepairOfAContractRowWithKeyZeroNeverTakesAGatewayOffAnotherContract)
{
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA");
    const QString gcols = QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL");
    const long g = gateway(gcols, QStringLiteral("'Gato', 0, 0"));
    const long h = gateway(gcols, QStringLiteral("'Outro', 0, 0"));
    const long vizinho = gateway(gcols, QStringLiteral("'Vizinho', 0, 0"));
    // The contract the portal names holds `h` and is not listed (in force).
    const long p = contrato(ccols, QString::number(h) + QStringLiteral(", '2020-01-01', NULL, '2020-01-01'"));
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID IN (%2, %3)").arg(p).arg(g).arg(h));
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     QStringLiteral("INSERT INTO QVR_CONTRATOS (ID_CONTRATO, CONTROLLERID) VALUES (0, %1)").arg(g));
    business(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_INICIO_CONT='2020-01-01', DATA_RESCISAO_CONT='2021-01-01', "
                            "DATA_ENTREGA='2020-01-01' WHERE ID_CONTRATO=0"));
    const long cVizinho = contrato(ccols, QString::number(vizinho) + QStringLiteral(", '2020-01-01', '2021-01-01', '2020-02-01'"));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const QString aviso = QString::fromUtf8("1 gateway(s) da lista estão no portal em contratos que têm outro gateway ou que não existem "
                                            "no cadastro: o vínculo deles não foi acertado.");
    const auto gatewayDe = [&](long contrato) {
        return conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(contrato));
    };
    const struct {
        const char* nome;
        long tem;            // what the portal's contract holds when the listing starts
        long outraEstacao;   // what another workstation gives it as the repair writes (0: nothing)
        long fica;
        bool avisa;
    } casos[] = {
        {"the contract holds another gateway", h, 0, h, true},
        {"another workstation gives it one as the repair writes", 0, h, h, true},
        {"the contract holds none", 0, 0, g, false},
    };
    auto* f = abre();
    seleciona(f, 15);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(c.tem).arg(p));
        mensagens::clear();
        {
            AoEnviar outra(QStringLiteral("BEGIN TRANSACTION"), [&] {
                if (c.outraEstacao)
                    ASSERT_TRUE(estacao.execute(
                        QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(c.outraEstacao).arg(p)));
            });
            f->BuscaGateways();
            EXPECT_TRUE(outra.enviado());
        }
        EXPECT_EQ(gatewayDe(p), c.fica);
        EXPECT_EQ(gatewayDe(0), g);
        EXPECT_EQ(gatewayDe(cVizinho), vizinho);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(g)), p);
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), cVizinho);
        QMap<long, long> contratoDaLinha;
        for (const auto& l : f->arrGateways())
            contratoDaLinha[l.IDController] = l.IDContrato;
        EXPECT_EQ(contratoDaLinha.value(g, -1), p);
        if (c.avisa) {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, aviso);
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty());
        }
    }
}

TEST_F(Gateways, ALinkThePortalCouldNotBeAskedAboutIsNeitherWrittenNorTakenAndTheUserIsTold)
{
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA");
    const QString vencido = QStringLiteral("'2020-01-01', '2021-01-01', '2020-01-01'");
    const long semVinculo = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Sem', 0, 0"));
    const long ligado = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Ligado', 0, 0"));
    contrato(ccols, QString::number(semVinculo) + u',' + vencido);
    // A contract that lost its side of the link: read as "no link", the portal's would be overwritten.
    const long cPortal = contrato(ccols, QStringLiteral("0, ") + vencido);
    portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(cPortal).arg(ligado));
    contrato(ccols, QString::number(ligado) + u',' + vencido);
    const QString antes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY 1"))
                          + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1"));
    auto* f = abre();
    seleciona(f, 15);
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS")});
        f->BuscaGateways();
    }
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY 1"))
                  + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1")),
              antes);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT COUNT(*) FROM LogSQL")), 0);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler no portal 2 gateway(s) da lista: o vínculo deles "
                                                          "com os contratos não foi conferido nem acertado."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaDetalhesGateway - Erro: ")));
    // Readable: the missing link is written, nothing said.
    mensagens::clear();
    f->BuscaGateways();
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(semVinculo)),
              conta(dbs.business(), QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE CONTROLLERID=%1").arg(semVinculo)));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// The link repair writes only over both sides as they stand when it writes: another workstation that
// undid the link on the contract's side, or gave the gateway another contract, while the listing ran
// (before the gateway was read, before the repair's transaction, or while it reads the contract again)
// keeps what it wrote, the gateway is listed as the portal gave it, the next row is mended as ever, and
// the user is told how many links were left.
TEST_F(Gateways, ALinkChangedWhileTheListingRunsIsNotWrittenBackAndTheUserIsTold)
{
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA");
    const long g = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Gato', 0, 0"));
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Vizinho', 0, 0"));
    // Listed first (delivered first), then the neighbour; the other contract is not listed (not rescinded).
    const long c = contrato(ccols, QString::number(g) + QStringLiteral(", '2020-01-01', '2021-01-01', '2020-01-01'"));
    const long cVizinho = contrato(ccols, QString::number(vizinho) + QStringLiteral(", '2020-01-01', '2021-01-01', '2020-02-01'"));
    const long d = contrato(ccols, QStringLiteral("0, '2020-01-01', NULL, '2020-01-01'"));
    db::Connection negocio, web;
    ASSERT_TRUE(negocio.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(web.open(dbs.connectionString(QStringLiteral("portal"))));
    const auto faz = [](db::Connection& con, const QString& sql) { ASSERT_TRUE(con.execute(sql)) << sql.toStdString(); };
    const auto desfaz = [&] { faz(negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=%1").arg(c)); };
    const auto daAoOutroNoPortal = [&] { faz(web, QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=%1 WHERE CONTROLLERID=%2").arg(d).arg(g)); };
    const auto moveParaOutro = [&] {
        daAoOutroNoPortal();
        desfaz();
        faz(negocio, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(g).arg(d));
    };
    const struct {
        const char* nome;
        QString quando; // the statement the other workstation acts before
        std::function<void()> outra;
        long portal, negocioC, negocioD; // the gateway's contract in the portal, what the two contracts hold
    } casos[] = {
        {"undone on the contract's side before the gateway was read", QStringLiteral("WHERE CONTROLLERID=%1").arg(g), desfaz, 0, 0, 0},
        {"moved to another contract before the repair", QStringLiteral("BEGIN TRANSACTION"), moveParaOutro, d, 0, g},
        {"given another contract in the portal while the repair reads the contract",
         QStringLiteral("WITH (UPDLOCK, HOLDLOCK) WHERE ID_CONTRATO=%1").arg(c), daAoOutroNoPortal, d, g, 0},
    };
    auto* f = abre();
    seleciona(f, 15);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        portal(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0"));
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=%1 WHERE ID_CONTRATO=%2").arg(g).arg(c));
        business(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=%1").arg(d));
        mensagens::clear();
        {
            AoEnviar outra(k.quando, k.outra);
            f->BuscaGateways();
            EXPECT_TRUE(outra.enviado());
        }
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(g)), k.portal);
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(c)), k.negocioC);
        EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(d)), k.negocioD);
        QMap<long, long> contratoDaLinha;
        for (const auto& l : f->arrGateways())
            contratoDaLinha[l.IDController] = l.IDContrato;
        EXPECT_EQ(contratoDaLinha.value(g, -1), 0);
        // The neighbour's missing link is written and shown.
        EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), cVizinho);
        EXPECT_EQ(contratoDaLinha.value(vizinho), cVizinho);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("1 gateway(s) da lista tiveram o vínculo com os contratos alterado por outro "
                                                              "usuário durante a busca: o vínculo deles não foi acertado."));
    }
}

// A repair whose contract could not be read again, or whose portal write the portal refused, writes
// nothing and is told (the log names it); the next listing makes it.
TEST_F(Gateways, ALinkRepairThatCouldNotBeMadeIsToldAndTheNextListingMakesIt)
{
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA");
    const long g = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Gato', 0, 0"));
    const long c = contrato(ccols, QString::number(g) + QStringLiteral(", '2020-01-01', '2021-01-01', '2020-01-01'"));
    const QString aviso = QString::fromUtf8("Não foi possível acertar o vínculo de 1 gateway(s) da lista com os contratos: veja o log do dia.");
    const auto noPortal = [&] { return conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(g)); };
    auto* f = abre();
    seleciona(f, 15);
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("WITH (UPDLOCK, HOLDLOCK)"), {QStringLiteral("QVR_CONTRATOS")});
        f->BuscaGateways();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(noPortal(), 0);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, aviso);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("AcertaVinculoNoPortal - Erro: "))) << logDoDia().toStdString();

    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), GatilhoRecusa(QStringLiteral("UPDATE"), QStringLiteral("CONTROLLERS")));
    mensagens::clear();
    f->BuscaGateways();
    EXPECT_EQ(noPortal(), 0);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, aviso);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("SalvaIDContratoNoGW - Erro: "))) << logDoDia().toStdString();

    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DROP TRIGGER recusa")));
    mensagens::clear();
    f->BuscaGateways();
    EXPECT_EQ(noPortal(), c);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// A contract names a gateway another workstation deleted from the portal while the window was open:
// no link is "mended" onto nothing, the contract keeps its side, the other rows are mended as ever,
// and the user is told how many gateways the portal no longer has. The gateway is listed under the
// contract that names it, with no name and no model.
TEST_F(Gateways, AGatewayThePortalNoLongerHasGetsNoLinkAndTheUserIsTold)
{
    const QString ccols = QStringLiteral("CONTROLLERID, DATA_INICIO_CONT, DATA_RESCISAO_CONT, DATA_ENTREGA");
    const QString vencido = QStringLiteral("'2020-01-01', '2021-01-01', '2020-01-01'");
    const long apagado = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Apagado', 0, 0"));
    const long vizinho = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Vizinho', 0, 0"));
    const long cApagado = contrato(ccols, QString::number(apagado) + u',' + vencido);
    const long cVizinho = contrato(ccols, QString::number(vizinho) + u',' + vencido);
    auto* f = abre();
    seleciona(f, 15);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("portal"))));
    ASSERT_TRUE(estacao.execute(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(apagado)));
    const QString negocioAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1"));
    mensagens::clear();
    f->BuscaGateways();
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY 1")), negocioAntes);
    EXPECT_EQ(conta(dbs.business(), QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=%1").arg(cApagado)), apagado);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(apagado)), 0);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=%1").arg(vizinho)), cVizinho);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("1 gateway(s) da lista não existem no portal: o vínculo deles com os contratos não foi acertado."));
    int linha = -1;
    for (int i = 0; i < f->arrGateways().size(); ++i)
        if (f->arrGateways()[i].IDController == apagado)
            linha = i;
    ASSERT_GE(linha, 0);
    EXPECT_EQ(f->arrGateways()[linha].IDContrato, cApagado);
    EXPECT_EQ(f->grid()->modelo()->texto(linha, 1), QString());
    EXPECT_EQ(f->grid()->modelo()->texto(linha, 2), QStringLiteral("Ok"));
    EXPECT_EQ(f->grid()->modelo()->texto(linha, 3), QString::fromUtf8("Não definido"));
}

// A point whose name or upload frequency could not be read fails the list as one read: no row shows
// (nor is exported with) "N.D." for what could not be asked, and the user is told. In a search, the
// portal's refusal closes the window, as for the list itself.
TEST_F(Gateways, APointThatCouldNotBeReadFailsTheListAndItsExport)
{
    const long a = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Norte', 0, 0"));
    ponto(QStringLiteral("CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, Frequencia"), QString::number(a) + QStringLiteral(", 1, 'P1', 15"));
    auto* f = abre();
    seleciona(f, 0);
    for (const int coluna : {2, 4}) {
        f->cboColuna->setCurrentIndex(1);
        f->cboColuna_Click();
        f->BuscaGateways();
        ASSERT_EQ(ids(f), QList<long>{a});
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(cnWeb, QStringLiteral("FROM SUBSTATIONS"), {QStringLiteral("SUBSTATIONS")});
            f->cboColuna->setCurrentIndex(coluna);
            f->cboColuna_Click();
            EXPECT_TRUE(negada.recusou()) << coluna;
        }
        EXPECT_TRUE(f->arrGateways().isEmpty()) << coluna;
        EXPECT_EQ(f->grid()->numeroRegistros(), 0);
        EXPECT_EQ(f->Label8->text(), "Gateways");
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
        mensagens::queueAnswer(vbYes);
        EXPECT_EQ(ExportaGridCSV(*f->grid(), QStringLiteral("GATEWAY")), QString());
        // Read whole, the cell is the point's.
        f->BuscaGateways();
        EXPECT_EQ(f->grid()->modelo()->texto(0, 5), coluna == 2 ? QStringLiteral("P1") : QStringLiteral("15 minutos"));
    }
    mensagens::clear();
    {
        LeituraNegadaNoComando negada(cnWeb, QStringLiteral("FROM SUBSTATIONS"), {QStringLiteral("SUBSTATIONS")});
        f->BuscaGateways();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGateways")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
}

TEST_F(Gateways, DoubleClickOpensThePortalEditorAndExportWritesTheFile)
{
    const long a = gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL, Bloqueio, DeltaTempo, Programacao"),
                           QStringLiteral("'Norte', 0, 0, 0, 0, 0"));
    auto* f = abre();
    seleciona(f, 0);
    f->BuscaGateways();
    ASSERT_EQ(ids(f), QList<long>{a});
    long aberto = 0;
    mensagens::onNextModal(QStringLiteral("frmDetalhesWeb"), [&](QDialog* d) {
        auto* e = static_cast<frmDetalhesWeb*>(d);
        espera([e] { return e->carregado(); });
        aberto = e->controllerId();
        e->unload();
    });
    f->grid()->setRegistroAtual(0);
    f->GridEX1_DblClick();
    EXPECT_EQ(aberto, a);

    mensagens::queueAnswer(vbYes);
    const QString arquivo = ExportaGridCSV(*f->grid(), QStringLiteral("GATEWAY"));
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("GATEWAY_")));
    EXPECT_TRUE(QFile::exists(arquivo));
}

TEST_F(Gateways, ASearchThatCouldNotBeReadShowsNoRowAndNoCountAndARefusingPortalClosesTheWindow)
{
    gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Norte', 0, 0"));
    gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL"), QStringLiteral("'Sul', 0, 0"));
    auto* f = abre();
    seleciona(f, 0);
    f->BuscaGateways();
    ASSERT_EQ(f->arrGateways().size(), 2);
    EXPECT_EQ(f->Label8->text(), "Total de Gateways = 2");

    // No portal: neither the rows nor the count of the search before stand for this one.
    mensagens::clear();
    tiraPortal(Queda::Ausente);
    f->BuscaGateways();
    devolvePortal();
    EXPECT_TRUE(f->arrGateways().isEmpty());
    EXPECT_EQ(f->grid()->numeroRegistros(), 0);
    EXPECT_EQ(f->Label8->text(), "Gateways");
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaGateways - Erro: ")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmGateways")));

    // The portal refuses the read and reports it: said once, by the connection's own box, and the window closes.
    f->BuscaGateways();
    ASSERT_EQ(f->arrGateways().size(), 2);
    mensagens::clear();
    {
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS")});
        f->BuscaGateways();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(f->arrGateways().isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGateways")));
}

} // namespace

// The version column shows the version as the portal stores it, and sorts versions that are plain
// numbers as numbers: a dotted version is never shown run together into another number.
TEST_F(Gateways, TheVersionShowsAsStoredAndSortsAsANumber)
{
    for (const char* v : {"3300", "3.10", "437", "2.5.1", "0437", "1.000", "3,5"})
        gateway(QStringLiteral("CONTROLLERNAME, ID_CONTRATO, PERDATOTAL, MODEL, SERIALNUMBER, ControllerVersion"),
                QStringLiteral("'V%1', 0, 0, 3, 1, '%1'").arg(QLatin1String(v)));
    auto* f = abre();
    seleciona(f, 7);
    f->BuscaGateways();
    auto* m = f->grid()->modelo();
    const auto coluna = [&](int c) {
        QStringList t;
        for (int r = 0; r < f->grid()->numeroLinhas(); ++r)
            t << m->index(r, c).data().toString();
        return t;
    };
    QStringList mostrado;
    for (const QString& nome : coluna(1))
        mostrado << nome.mid(1);
    EXPECT_EQ(coluna(4), mostrado);
    f->grid()->clicaCabecalho(4);
    EXPECT_EQ(coluna(4), QStringList({"3,5", "437", "3300", "0437", "1.000", "2.5.1", "3.10"}));
}
