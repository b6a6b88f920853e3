// The pending-contract search: which contracts each view keeps, their state and the adhesion total,
// the implantation stage graded from seeded portal points, and the embedded pending-implantation list.
#include "ArquivoBanco.h"
#include "ProducaoTeste.h"

#include "production/modImplantacoes.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <QFile>

namespace {

class Implantacoes : public ProducaoTeste {
protected:
    // A contract: every column a pending contract needs, `extra` overriding them ("COL=value, ...").
    long contrato(long numero, const QMap<QString, QString>& extra = {})
    {
        const QDateTime agora = rt::Now();
        QMap<QString, QString> c = {
            {QStringLiteral("NUM_CONTRATO_CONT"), QString::number(numero)},
            {QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("0")},
            {QStringLiteral("IDEMPRESA_CONT"), QStringLiteral("1")},
            {QStringLiteral("IDEMPRESA_INST"), QStringLiteral("1")},
            {QStringLiteral("DATA_INICIO_CONT"), data(agora.addDays(-numero))},
            {QStringLiteral("DATA_FINAL_CONT"), data(agora.addYears(2))},
            {QStringLiteral("DESCRICAO_CONT"), QStringLiteral("'Contrato'")},
            {QStringLiteral("CONTROLLERID"), QStringLiteral("0")},
            {QStringLiteral("TIPO_CONTRATO"), QStringLiteral("0")},
            {QStringLiteral("Modelo_Contrato"), QStringLiteral("0")},
            {QStringLiteral("TOTAL_ADESAO"), QStringLiteral("100.129")},
            {QStringLiteral("Dias_Demonstracao"), QStringLiteral("0")},
            {QStringLiteral("TIPO_SERV_ITEM_1"), QStringLiteral("1")},
            {QStringLiteral("TIPO_SERV_ESP"), QStringLiteral("0")},
            {QStringLiteral("INSTALACAO_QVR"), QStringLiteral("1")},
            {QStringLiteral("KIT_STARTUP"), QStringLiteral("0")},
            {QStringLiteral("PROPRIEDADE_EQPTOS"), QStringLiteral("0")},
        };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c[it.key()] = it.value();
        return insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (") + c.keys().join(u',') + QStringLiteral(") VALUES (")
                      + c.values().join(u',') + QStringLiteral(")"));
    }
    static QString data(const QDateTime& d) { return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\''); }

    // A gateway whose point last reported `horas` hours ago and had off-peak consumption on the
    // given days back from today.
    long gatewayComPonto(double horas, const QList<int>& diasComConsumo)
    {
        auto& p = dbs.portal();
        EXPECT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, ID_CONTRATO) VALUES ('GW', 0, 0)")));
        const long gw = long(p.lastInsertId());
        if (horas < 0)
            return gw;
        EXPECT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONTYPE, LastUpdate) VALUES (%1, 1, 0, %2)")
                                  .arg(gw)
                                  .arg(data(rt::Now().addSecs(qint64(-horas * 3600))))));
        const long ponto = long(p.lastInsertId());
        for (int d : diasComConsumo)
            EXPECT_TRUE(p.execute(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, CONSUMOFORAPONTA, Flag_Deletado) "
                                                 "VALUES (%1, %2, 5, 0)")
                                      .arg(ponto)
                                      .arg(data(rt::DataHora(QDate::currentDate().addDays(-d))))));
        return gw;
    }
    static QList<int> dias(int de, int ate)
    {
        QList<int> l;
        for (int d = de; d <= ate; ++d)
            l << d;
        return l;
    }
};

const RegContratoLista* acha(const ResultadoBuscaContratos& r, long numero)
{
    for (const auto& l : r.linhas)
        if (l.numContrato == numero)
            return &l;
    return nullptr;
}

TEST_F(Implantacoes, PendingContractsKeepOnlyWhatIsStillToDeliverWithStateAndTotal)
{
    const QDateTime agora = rt::Now();
    contrato(1);                                                                                      // kept, "Em vigor"
    contrato(2, {{QStringLiteral("DATA_RESCISAO_CONT"), data(agora.addDays(20))}});                 // rescinding: dropped
    contrato(3, {{QStringLiteral("DATA_RESCISAO_CONT"), data(agora.addDays(40))}});                 // kept
    contrato(4, {{QStringLiteral("DATA_FINAL_CONT"), data(agora.addDays(-1))}});                    // "Prorrogado"
    contrato(5, {{QStringLiteral("DATA_FINAL_CONT"), QStringLiteral("NULL")}});                     // never "Prorrogado"
    contrato(6, {{QStringLiteral("Dias_Demonstracao"), QStringLiteral("30")},
                 {QStringLiteral("DATA_INICIO_CONT"), data(agora.addDays(-10))}});                  // "Demo", no adhesion
    contrato(7, {{QStringLiteral("PROPRIEDADE_EQPTOS"), QStringLiteral("2")}});                     // virtual: dropped in view 2
    contrato(8, {{QStringLiteral("TIPO_SERV_ITEM_1"), QStringLiteral("2")},
                 {QStringLiteral("DATA_ENTREGA"), data(agora.addDays(-3))}});                       // delivered: dropped
    contrato(9, {{QStringLiteral("DATA_ENTREGA"), data(agora.addDays(-3))}});                       // service 1: kept
    contrato(10, {{QStringLiteral("Modelo_Contrato"), QStringLiteral("NULL")}});                    // Null: skipped, logged
    contrato(11, {{QStringLiteral("CONTROLLERID"), QStringLiteral("5")}});                          // has a gateway
    contrato(12, {{QStringLiteral("TIPO_CONTRATO"), QStringLiteral("1")}});                         // franchise
    contrato(13, {{QStringLiteral("TIPO_SERV_ITEM_1"), QStringLiteral("9")}});                      // service out of 1..8
    contrato(14, {{QStringLiteral("Dias_Demonstracao"), QStringLiteral("30")},
                  {QStringLiteral("DATA_INICIO_CONT"), data(agora.addDays(-40))}});                 // demo over: counts

    const ResultadoBuscaContratos r = BuscaContratosPendentes(2, QStringLiteral("frmListAllOrdemProducao"));
    EXPECT_FALSE(r.falhou);
    QList<long> numeros;
    for (const auto& l : r.linhas)
        numeros << l.numContrato;
    // Oldest start first (contract n started n days ago, 6 ten days ago, 14 forty days ago).
    EXPECT_EQ(numeros, (QList<long>{14, 6, 9, 5, 4, 3, 1}));
    const struct {
        long numero;
        QString estado;
        double adesao;
    } casos[] = {
        {1, QStringLiteral("Em vigor"), 100.12}, {3, QStringLiteral("Em vigor"), 100.12}, {4, QStringLiteral("Prorrogado"), 100.12},
        {5, QStringLiteral("Em vigor"), 100.12}, {6, QStringLiteral("Demo"), 0},          {9, QStringLiteral("Em vigor"), 100.12},
        {14, QStringLiteral("Em vigor"), 100.12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const RegContratoLista* l = acha(r, c.numero);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->estado, c.estado);
        EXPECT_DOUBLE_EQ(l->valorAdesao, c.adesao);
        EXPECT_EQ(l->etapa, 0);
    }
    EXPECT_NEAR(r.total, 6 * 100.12, 1e-9);
    EXPECT_EQ(acha(r, 5)->dataFinal.date(), QDate(QDate::currentDate().year() + 1, 1, 1));

    // VIP passes: a demonstration above 300 days leaves the list.
    contrato(15, {{QStringLiteral("Dias_Demonstracao"), QStringLiteral("365")}});
    const bool vip = bolUsaPasseVip;
    bolUsaPasseVip = true;
    EXPECT_FALSE(acha(BuscaContratosPendentes(2, QStringLiteral("x")), 15));
    bolUsaPasseVip = false;
    EXPECT_TRUE(acha(BuscaContratosPendentes(2, QStringLiteral("x")), 15));
    bolUsaPasseVip = vip;
}

TEST_F(Implantacoes, PendingImplantationsAreGradedByTheirGatewaysPoint)
{
    const struct {
        long numero;
        short kit;
        long gateway;
        int etapa;   // -1: dropped
    } casos[] = {
        {1, 0, 0, eiKitStartup},
        {2, 1, 0, eiSemGateway},
        {3, 1, gatewayComPonto(13, {}), eiInstalacao},                 // stopped reporting 13 h ago
        {4, 1, gatewayComPonto(-1, {}), eiInstalacao},                 // no point
        {5, 1, gatewayComPonto(1, {1, 2}), eiBercario},                // on line, 2 days in 14
        {6, 1, gatewayComPonto(1, dias(1, 3)), -1},                    // on line and active
        {7, 1, gatewayComPonto(30, dias(1, 15)), -1},                  // validated
    };
    for (const auto& c : casos)
        contrato(c.numero, {{QStringLiteral("KIT_STARTUP"), QString::number(c.kit)}, {QStringLiteral("CONTROLLERID"), QString::number(c.gateway)},
                            {QStringLiteral("PROPRIEDADE_EQPTOS"), QStringLiteral("2")}});
    contrato(20, {{QStringLiteral("INSTALACAO_QVR"), QStringLiteral("0")}});   // the customer installs
    contrato(21, {{QStringLiteral("TIPO_CONTRATO"), QStringLiteral("1")}});    // franchise
    contrato(22, {{QStringLiteral("DATA_RESCISAO_CONT"), data(rt::Now().addDays(-1))}});

    const ResultadoBuscaContratos r = BuscaContratosPendentes(5, QStringLiteral("frmListAllOrdemProducao"));
    EXPECT_TRUE(r.portalLido);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const RegContratoLista* l = acha(r, c.numero);
        if (c.etapa < 0) {
            EXPECT_FALSE(l);
        } else {
            ASSERT_TRUE(l);
            EXPECT_EQ(l->etapa, c.etapa);
        }
    }
    for (long fora : {20L, 21L, 22L})
        EXPECT_FALSE(acha(r, fora)) << fora;
    EXPECT_EQ(r.linhas.size(), 5);
}

TEST_F(Implantacoes, EmptyResultAndNoPortal)
{
    ResultadoBuscaContratos r = BuscaContratosPendentes(2, QStringLiteral("x"));
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_EQ(r.total, 0);

    contrato(1, {{QStringLiteral("KIT_STARTUP"), QStringLiteral("1")}, {QStringLiteral("CONTROLLERID"), QString::number(gatewayComPonto(1, dias(1, 20)))}});
    auto portal = cnWeb;
    cnWeb.reset();
    r = BuscaContratosPendentes(5, QStringLiteral("x"));
    cnWeb = portal;
    ASSERT_EQ(r.linhas.size(), 1);
    EXPECT_EQ(r.linhas.first().etapa, eiInstalacao);
    EXPECT_FALSE(r.portalLido);

    // With the portal, a test it cannot answer grades the gateway as without it, and says so: the
    // validated point is not taken for concluded, nor the point for missing.
    for (const char* tabela : {"GRANDEZASDIARIAS", "SUBSTATIONS"}) {
        SCOPED_TRACE(tabela);
        LeituraNegada negada(dbs.portal(), {QLatin1String(tabela)});
        r = BuscaContratosPendentes(5, QStringLiteral("x"));
        EXPECT_TRUE(negada.recusou());
        ASSERT_EQ(r.linhas.size(), 1);
        EXPECT_EQ(r.linhas.first().etapa, eiInstalacao);
        EXPECT_FALSE(r.portalLido);
    }
    r = BuscaContratosPendentes(5, QStringLiteral("x"));
    EXPECT_TRUE(r.linhas.isEmpty());   // read, the point is validated: concluded
    EXPECT_TRUE(r.portalLido);
}

} // namespace
