// The utility-bill entry and what it needs: the month's tariff-period quarter hours, the point's
// tariff data, dated parameters and the demand tolerance, the bill's INSERT, and the window opened
// from the point maintenance window.
#include "PontosTest.h"
#include "Despejo.h"
#include "OutraEstacao.h"
#include "TickDoMenu.h"

#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/points/frmIntFaturas.h"
#include "portal/points/frmManutencao.h"
#include "portal/points/modIntFaturas.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QDateTime dia(int a, int m, int d, int h = 0, int n = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, n)); }

class IntFaturas : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        pontoId = pontoEmGateway(QStringLiteral("'Gateway Um'"), QStringLiteral("'Loja Centro'"), QStringLiteral("1000"),
                                 QStringLiteral("1"), QStringLiteral("7"), &gwId);
        portal(QStringLiteral("UPDATE SUBSTATIONS SET NOMEFANTASIA='Centro' WHERE SUBSTATIONID=") + QString::number(pontoId));
        portal(QStringLiteral("INSERT INTO DETALHESPONTOMEDICAO (SubstationID, ID_Concessionaria, TipoTarifa, "
                              "DEMCONTRATADAPONTA, DEMCONTRATADAFORAPONTA) VALUES (") +
               QString::number(pontoId) + QStringLiteral(", 30, 5, 150, 400)"));
        portal(QStringLiteral("INSERT INTO PARAMETROS_TIPOS (IDTIPOPAR, DESCRICAOPARAMETRO) VALUES (1, 'Concessionária')"));
        portal(QStringLiteral("INSERT INTO PARAMETROS_LISTA (TIPOPARAMETRO, CODIGOPARAMETRO, DESCRICAO, TextoDefault) "
                              "VALUES (1, 4, 'Tolerância 5%', '')"));
    }
    void feriado(const QDateTime& d)
    {
        business(QStringLiteral("INSERT INTO FERIADOS (DIA) VALUES (") + FormatDateSQL(d, 2, true) + u')');
    }
    // A dated parameter of type 1 code 4 (the 5 percent date) for a utility.
    void dataCinco(long concessionaria, const QString& texto, const QDateTime& inicio)
    {
        portal(QStringLiteral("INSERT INTO PARAMETROS (PAR_Tipo, PAR_Codigo, PAR_Chave, PAR_Texto, PAR_DTValidade) "
                              "VALUES (1, 4, ") +
               QString::number(concessionaria) + QStringLiteral(", '") + texto + QStringLiteral("', ") +
               (inicio.isValid() ? FormatDateSQL(inicio, 2, true) : QStringLiteral("NULL")) + u')');
    }
    static QString dataTexto(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy"); }

    long pontoId = 0, gwId = 0;
};

} // namespace

TEST_F(IntFaturas, QuarterHoursOfAMonth)
{
    struct Caso {
        const char* nome;
        QDateTime data;
        QList<QDateTime> feriados;
        long foraPonta, ponta;
    };
    // April 2025: 30 days, 8 weekend days. February 2024: leap, 8 weekend days.
    const Caso casos[] = {
        {"30-day month", dia(2025, 4, 1), {}, 2616, 264},
        {"any day and time of the month", dia(2025, 4, 23, 17, 45), {}, 2616, 264},
        {"holiday on a Wednesday", dia(2025, 4, 10), {dia(2025, 4, 16)}, 2628, 252},
        {"holiday on a Sunday", dia(2025, 4, 10), {dia(2025, 4, 6)}, 2616, 264},
        {"holiday of another month", dia(2025, 4, 10), {dia(2025, 5, 14)}, 2616, 264},
        {"leap February", dia(2024, 2, 10), {}, 2532, 252},
        // Months of the days the users' clocks went forward at midnight (31 days and 9 weekend days,
        // and 30 and 8), given as that day at midnight and at a daytime hour.
        {"October 2017, from its 15th", dia(2017, 10, 15), {}, 2712, 264},
        {"November 2018, from its 4th at 13:00", dia(2018, 11, 4, 13), {dia(2018, 11, 15)}, 2628, 252},
    };
    for (const Caso& c : casos) {
        business(QStringLiteral("DELETE FROM FERIADOS"));
        for (const QDateTime& f : c.feriados)
            feriado(f);
        long fp = -1, p = -1;
        EXPECT_TRUE(ContaIntervalosTarifarios(c.data, fp, p)) << c.nome;
        EXPECT_EQ(fp, c.foraPonta) << c.nome;
        EXPECT_EQ(p, c.ponta) << c.nome;
    }
    feriado(dia(2025, 5, 14));
    EXPECT_EQ(Feriado(dia(2025, 5, 14, 10, 30)), std::optional<bool>(true));
    EXPECT_EQ(Feriado(dia(2025, 5, 15)), std::optional<bool>(false));
}

TEST_F(IntFaturas, AHolidayThatCannotBeReadStopsTheCount)
{
    business(QStringLiteral("DROP TABLE FERIADOS"));
    long fp = -1, p = -1;
    EXPECT_FALSE(ContaIntervalosTarifarios(dia(2025, 4, 1), fp, p));
    EXPECT_EQ(fp, 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(Feriado(dia(2025, 4, 1)), std::nullopt);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("modIntFaturas::Feriado - ")));
}

TEST_F(IntFaturas, DemandTolerance)
{
    const QDateTime ontem = rt::Now().addDays(-1);
    const QDateTime amanha = rt::Now().addDays(1);
    dataCinco(31, dataTexto(ontem), dia(2020, 1, 1));
    dataCinco(32, dataTexto(amanha), dia(2020, 1, 1));
    dataCinco(33, QStringLiteral("abc"), dia(2020, 1, 1));
    // Two periods valid at once: the later start holds, whatever the row order.
    dataCinco(34, dataTexto(ontem), dia(2022, 1, 1));
    dataCinco(34, dataTexto(amanha), dia(2021, 1, 1));
    dataCinco(35, dataTexto(ontem), dia(2021, 1, 1));
    dataCinco(35, dataTexto(amanha), dia(2022, 1, 1));
    // A period that starts later than now is not valid yet.
    dataCinco(36, dataTexto(ontem), amanha);
    struct Caso {
        short forca;
        long concessionaria;
        long tarifa;
        std::optional<QString> esperado;
    };
    const std::optional<QString> cinco = QStringLiteral("5"), dez = QStringLiteral("10"), desconhecida;
    const Caso casos[] = {
        {1, 32, 8, cinco},     // forced
        {0, 32, 3, cinco},     // tariff types 1 to 3
        {0, 32, 1, cinco},
        {0, 31, 5, cinco},     // date past
        {0, 32, 5, dez},       // date ahead
        {0, 99, 8, dez},       // no date for the utility
        {0, 33, 5, desconhecida},
        {0, 34, 5, cinco},
        {0, 35, 5, dez},
        {0, 36, 5, dez},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(getToleranciaContrato(cnWeb, c.forca, c.concessionaria, c.tarifa), c.esperado)
            << c.forca << " " << c.concessionaria << " " << c.tarifa;
    // The list's default text stands in for a utility without rows.
    portal(QStringLiteral("UPDATE PARAMETROS_LISTA SET TextoDefault='") + dataTexto(ontem) + u'\'');
    EXPECT_EQ(getToleranciaContrato(cnWeb, 0, 99, 5), cinco);
    EXPECT_EQ(getParametersText(cnWeb, 99, 1, 4), dataTexto(ontem));
    EXPECT_EQ(getParametersText(cnWeb, 99, 1, 5), QString());
    // A portal that cannot be asked: unknown, and told in the log; forced or types 1-3 need no reading.
    tiraPortal(Queda::Fechada);
    EXPECT_EQ(getToleranciaContrato(cnWeb, 0, 31, 5), desconhecida);
    EXPECT_EQ(getToleranciaContrato(cnWeb, 0, 31, 2), cinco);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" :: General :: getParametersText - Erro: ")));
}

TEST_F(IntFaturas, PointTariffData)
{
    QString nome, fantasia, gateway;
    short tarifa = -1;
    long concessionaria = 77;
    double foraPonta = -1, ponta = -1;
    ASSERT_TRUE(RetornaDadosPtoMedicao(pontoId, nome, fantasia, tarifa, concessionaria, gateway, foraPonta, ponta));
    EXPECT_EQ(nome, QStringLiteral("Loja Centro"));
    EXPECT_EQ(fantasia, QStringLiteral("Centro"));
    EXPECT_EQ(gateway, QStringLiteral("Gateway Um"));
    EXPECT_EQ(tarifa, 5);
    EXPECT_EQ(concessionaria, 30);
    EXPECT_EQ(foraPonta, 400);
    EXPECT_EQ(ponta, 150);
    // Alternative name preferred when not blank; a Null utility leaves the caller's.
    portal(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='  '"));
    portal(QStringLiteral("UPDATE DETALHESPONTOMEDICAO SET ID_Concessionaria=NULL"));
    concessionaria = 77;
    ASSERT_TRUE(RetornaDadosPtoMedicao(pontoId, nome, fantasia, tarifa, concessionaria, gateway, foraPonta, ponta));
    EXPECT_EQ(gateway, QStringLiteral("Gateway Um"));
    EXPECT_EQ(concessionaria, 77);
    portal(QStringLiteral("UPDATE CONTROLLERS SET NOMEALTERNATIVO='Apelido'"));
    ASSERT_TRUE(RetornaDadosPtoMedicao(pontoId, nome, fantasia, tarifa, concessionaria, gateway, foraPonta, ponta));
    EXPECT_EQ(gateway, QStringLiteral("Apelido"));
    // The point's name alone is data; a gateway without a name and a point without one is none.
    portal(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERNAME=NULL, NOMEALTERNATIVO=NULL"));
    EXPECT_TRUE(RetornaDadosPtoMedicao(pontoId, nome, fantasia, tarifa, concessionaria, gateway, foraPonta, ponta));
    EXPECT_TRUE(gateway.isEmpty());
    portal(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME=NULL"));
    EXPECT_FALSE(RetornaDadosPtoMedicao(pontoId, nome, fantasia, tarifa, concessionaria, gateway, foraPonta, ponta));
    // Without supply details: no data.
    const long semDetalhes = pontoEmGateway(QStringLiteral("'G2'"), QStringLiteral("'P2'"), QStringLiteral("5"));
    EXPECT_FALSE(RetornaDadosPtoMedicao(semDetalhes, nome, fantasia, tarifa, concessionaria, gateway, foraPonta, ponta));
    EXPECT_TRUE(nome.isEmpty());
}

TEST_F(IntFaturas, BillInsert)
{
    DadosFatura f;
    f.substationId = 12;
    f.dataLeitura = dia(2025, 4, 10);
    f.tipoTarifa = 2;
    for (int i = 0; i < 12; ++i)
        f.quantidade[i] = i + 1;
    f.quantidade[0] = 205;
    f.quantidade[1] = 105;
    for (int i = 0; i < 14; ++i)
        f.valor[i] = 10 * (i + 1) + 0.5;
    f.valor[12] = 18;
    f.valor[13] = 100;
    f.intervalosForaPonta = 2616;
    f.intervalosPonta = 264;
    f.tolerancia = 0.05;
    f.demandaContratadaForaPonta = 400;
    f.demandaContratadaPonta = 150;
    f.emissao = dia(2025, 4, 20, 9, 30);
    EXPECT_EQ(MontaInsertFatura(f),
              QStringLiteral(
                  "INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, DEMANDAMAXIMAFORAPONTA, "
                  "DATADEMMAXFORAPONTA, DEMANDAMAXIMAPONTA, DATADEMMAXPONTA, VALORDEMANDAFORAPONTA, VALORDEMANDAPONTA, "
                  "CONSUMOFORAPONTA, CONSUMOPONTA, VALORCONSUMOFORAPONTA, VALORCONSUMOPONTA, MULTADEMANDAFORAPONTA, "
                  "MULTADEMANDAPONTA, MULTAFATPOTENCIAFORAPONTA, MULTAFATPOTENCIAPONTA,  NUMINTERVALOSFORAPONTA, "
                  "NUMINTERVALOSPONTA, VALORFATURA, CONTRATOIDEALFORAPONTAMIN, CONTRATOIDEALFORAPONTAMAX, "
                  "CONTRATOIDEALPONTAMIN, CONTRATOIDEALPONTAMAX, MELHORTARIFA, DATAEMISSAO, DEMANDACONTRATADAFORAPONTA, "
                  "DEMANDACONTRATADAPONTA, FATPOTENCIAMEDIOFORAPONTA, FATPOTENCIAMEDIOPONTA) SELECT 12, "
                  "'04/10/2025 00:00:00', 2, 105, '01/01/2000 00:00:00', 205, '01/01/2000 00:00:00', 20.5, 10.5, 4, 3, "
                  "40.5, 30.5, 60.5, 50.5, 402, 171, 2616, 264, 82, 102.439024390244, 107.560975609756, 200, 210, 2, "
                  "'04/20/2025 09:30:00', 400, 150, 1, 1 FROM SUBSTATIONS WHERE SUBSTATIONID=12"));
}

TEST_F(IntFaturas, OpenedFromTheMaintenanceWindowWithRight5)
{
    const auto abreManutencao = [&](const std::function<void(frmManutencao*)>& acao) {
        auto* m = Forms::get<frmManutencao>(QStringLiteral("frmManutencao"));
        m->SubstationId = pontoId;
        mensagens::onNextModal(QStringLiteral("frmManutencao"), [&](QDialog* d) {
            auto* mm = static_cast<frmManutencao*>(d);
            ASSERT_TRUE(espera([mm] { return mm->ativado(); }));
            acao(mm);
            mm->unload();
        });
        m->exec();
    };
    lngDireitosUsuario = 65535 & ~(1 << 5);
    abreManutencao([](frmManutencao* m) {
        ASSERT_TRUE(m->entrada(QStringLiteral("mnuIncluiDadosFatura"))->isEnabled());
        m->entrada(QStringLiteral("mnuIncluiDadosFatura"))->trigger();
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Você não está autorizado a executar esta operação !!!"));
    lngDireitosUsuario = 65535;
    QString rotuloPonto, rotuloGateway;
    abreManutencao([&](frmManutencao* m) {
        mensagens::onNextModal(QStringLiteral("frmIntFaturas"), [&](QDialog* d) {
            auto* f = static_cast<frmIntFaturas*>(d);
            espera([f] { return f->pontoLido(); });
            rotuloPonto = f->lblPontoMedicao->text();
            rotuloGateway = f->lblNomeControlador->text();
            f->unload();
        });
        m->entrada(QStringLiteral("mnuIncluiDadosFatura"))->trigger();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmIntFaturas")));
    });
    EXPECT_EQ(rotuloPonto, QStringLiteral("Loja Centro - Centro"));
    EXPECT_EQ(rotuloGateway, QStringLiteral("Gateway Um"));
}

namespace {

class JanelaFaturas : public IntFaturas {
protected:
    // Opens the window on a point; `acao` runs once the point was read.
    void abre(long ponto, const std::function<void(frmIntFaturas*)>& acao)
    {
        auto* f = Forms::get<frmIntFaturas>(QStringLiteral("frmIntFaturas"));
        ASSERT_NE(f, nullptr);
        f->lngSubstationId = ponto;
        mensagens::onNextModal(QStringLiteral("frmIntFaturas"), [&](QDialog* d) {
            auto* j = static_cast<frmIntFaturas*>(d);
            espera([j] { return j->pontoLido() || !Forms::isLoaded(QStringLiteral("frmIntFaturas")); });
            if (Forms::isLoaded(QStringLiteral("frmIntFaturas"))) {
                acao(j);
                j->unload();
            }
        });
        f->exec();
        Forms::unload(QStringLiteral("frmIntFaturas"));
    }
    // Types into a box and leaves it, as a person does.
    static void digita(frmIntFaturas* f, QLineEdit* caixa, const QString& texto)
    {
        caixa->setFocus();
        caixa->setText(texto);
        f->txtData->setFocus();
    }
    long faturas() { return long(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS"))); }
    QVariant coluna(const QString& c)
    {
        return valor(dbs.portal(), QStringLiteral("SELECT ") + c + QStringLiteral(" FROM FATURAS_MENSAIS ORDER BY IDFATURA DESC"));
    }
};

} // namespace

TEST_F(JanelaFaturas, APointWithoutDataClosesTheWindow)
{
    const long semDetalhes = pontoEmGateway(QStringLiteral("'G2'"), QStringLiteral("'P2'"), QStringLiteral("5"));
    bool agiu = false;
    abre(semDetalhes, [&](frmIntFaturas*) { agiu = true; });
    EXPECT_FALSE(agiu);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não encontrei dados deste ponto de medição !!!"));
}

TEST_F(JanelaFaturas, SavesTheBillWithItsWorkedOutValues)
{
    portal(QStringLiteral("UPDATE DETALHESPONTOMEDICAO SET TipoTarifa=2"));
    feriado(dia(2025, 4, 16));
    abre(pontoId, [&](frmIntFaturas* f) {
        EXPECT_EQ(f->txtData->text(), QStringLiteral("01/01/2002"));
        EXPECT_EQ(f->txtGrandeza[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(f->txtReais[13]->text(), QStringLiteral("0,00"));
        EXPECT_TRUE(f->txtReais[9]->isHidden());
        f->txtData->setText(QStringLiteral("10/04/2025"));
        digita(f, f->txtGrandeza[0], QStringLiteral("204,6"));
        EXPECT_EQ(f->txtGrandeza[0]->text(), QStringLiteral("205"));
        // What does not read stays as typed, for the save to refuse by its line, never laid out as 0.
        digita(f, f->txtGrandeza[1], QStringLiteral("abc"));
        EXPECT_EQ(f->txtGrandeza[1]->text(), QStringLiteral("abc"));
        mensagens::clear();
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Valor inválido no campo "))) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(faturas(), 0);
        digita(f, f->txtGrandeza[1], QStringLiteral("0"));
        digita(f, f->txtReais[6], QStringLiteral("100"));
        EXPECT_EQ(f->txtReais[6]->text(), QStringLiteral("100,00"));
        f->txtReais[9]->setText(QStringLiteral("50"));
        digita(f, f->txtReais[12], QStringLiteral("18"));
        digita(f, f->txtReais[13], QStringLiteral("100"));
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        // No: the figures stay on screen.
        EXPECT_EQ(f->txtReais[13]->text(), QStringLiteral("100,00"));
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja introduzir outra fatura de energia ?"));
    });
    ASSERT_EQ(faturas(), 1);
    EXPECT_EQ(coluna(QStringLiteral("SUBSTATIONID")).toLongLong(), pontoId);
    EXPECT_EQ(coluna(QStringLiteral("DEMANDAMAXIMAPONTA")).toDouble(), 205);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CONTRATOIDEALPONTAMIN")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(coluna(QStringLiteral("CONTRATOIDEALPONTAMAX")).toDouble(), 210);
    EXPECT_EQ(coluna(QStringLiteral("VALORFATURA")).toDouble(), 82);
    EXPECT_EQ(coluna(QStringLiteral("MULTAFATPOTENCIAPONTA")).toDouble(), 150);
    EXPECT_EQ(coluna(QStringLiteral("MULTAFATPOTENCIAFORAPONTA")).toDouble(), 0);
    EXPECT_EQ(coluna(QStringLiteral("NUMINTERVALOSPONTA")).toLongLong(), 252);
    EXPECT_EQ(coluna(QStringLiteral("NUMINTERVALOSFORAPONTA")).toLongLong(), 2628);
    EXPECT_EQ(coluna(QStringLiteral("TARIFAATUAL")).toLongLong(), 2);
    EXPECT_EQ(coluna(QStringLiteral("MELHORTARIFA")).toLongLong(), 2);
    EXPECT_EQ(coluna(QStringLiteral("DEMANDACONTRATADAPONTA")).toDouble(), 150);
    EXPECT_EQ(coluna(QStringLiteral("FATPOTENCIAMEDIOPONTA")).toDouble(), 1);
}

// Bills read on the days the users' clocks went forward at midnight are stored with that date and
// the tariff intervals of their month.
TEST_F(JanelaFaturas, BillsReadOnTheDaysTheClocksWentForwardAreStored)
{
    feriado(dia(2018, 11, 15));
    const struct {
        const char* data;
        QDateTime leitura;
        long ponta, foraPonta;
    } casos[] = {
        {"04/11/2018", dia(2018, 11, 4), 252, 2628},
        {"15/10/2017", dia(2017, 10, 15), 264, 2712},
    };
    long n = 0;
    for (const auto& c : casos) {
        abre(pontoId, [&](frmIntFaturas* f) {
            f->txtData->setText(QString::fromLatin1(c.data));
            digita(f, f->txtGrandeza[0], QStringLiteral("200"));
            mensagens::queueAnswer(vbNo);
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        });
        ASSERT_EQ(faturas(), ++n) << c.data << ": " << mensagens::last().prompt.toStdString();
        EXPECT_EQ(coluna(QStringLiteral("DATAFATURA")).toDateTime(), c.leitura) << c.data;
        EXPECT_EQ(coluna(QStringLiteral("NUMINTERVALOSPONTA")).toLongLong(), c.ponta) << c.data;
        EXPECT_EQ(coluna(QStringLiteral("NUMINTERVALOSFORAPONTA")).toLongLong(), c.foraPonta) << c.data;
    }
}

TEST_F(JanelaFaturas, ASecondBillOfTheSameDateIsAskedFor)
{
    abre(pontoId, [&](frmIntFaturas* f) {
        f->txtData->setText(QStringLiteral("10/04/2025"));
        mensagens::queueAnswer(vbYes);   // another bill: the fields are cleared
        f->cmdGravar_Click();
        EXPECT_EQ(f->txtData->text(), QStringLiteral("01/01/2002"));
        f->txtData->setText(QStringLiteral("10/04/2025"));
        mensagens::queueAnswer(vbNo);   // not a second bill of that date
        f->cmdGravar_Click();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Já existe uma fatura deste ponto de medição "
                                                                          "com a data de leitura 10/04/2025.")));
        EXPECT_EQ(faturas(), 1);
        mensagens::queueAnswer(vbYes);   // yes, a second one
        mensagens::queueAnswer(vbNo);
        f->cmdGravar_Click();
        EXPECT_EQ(faturas(), 2);
    });
}

// Another workstation stores a bill of the point and reading date between the start of the save and its
// write (as the save begins its transaction): the bills of that date are counted in the transaction that
// writes, so the bill stored unseen is asked about first - No stores nothing, Yes stores this one beside
// it. Another point's bill of that date stays as it was.
TEST_F(JanelaFaturas, ABillAnotherWorkstationStoresMeanwhileIsAskedAboutFirst)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const long vizinho = pontoEmGateway(QStringLiteral("'G2'"), QStringLiteral("'P2'"), QStringLiteral("1000"));
    portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, VALORFATURA) VALUES (") + QString::number(vizinho)
           + QStringLiteral(", '2025-04-10', 77.5)"));
    const QString doVizinho = QStringLiteral("SELECT * FROM FATURAS_MENSAIS WHERE SUBSTATIONID=") + QString::number(vizinho);
    const QString antes = despejo(dbs.portal(), doVizinho);
    const QString deste = QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS WHERE SUBSTATIONID=") + QString::number(pontoId);
    for (const int resposta : {vbNo, vbYes}) {
        SCOPED_TRACE(resposta == vbYes ? "Yes" : "No");
        portal(QStringLiteral("DELETE FROM FATURAS_MENSAIS WHERE SUBSTATIONID=") + QString::number(pontoId));
        abre(pontoId, [&](frmIntFaturas* f) {
            f->txtData->setText(QStringLiteral("10/04/2025"));
            mensagens::clear();
            mensagens::queueAnswer(resposta);
            if (resposta == vbYes)
                mensagens::queueAnswer(vbNo); // no other bill after this one
            GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION")},
                        QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, VALORFATURA) VALUES (")
                            + QString::number(pontoId) + QStringLiteral(", '2025-04-10', 11)"),
                        [&] { f->cmdGravar_Click(); });
            ASSERT_FALSE(mensagens::shown().isEmpty());
            EXPECT_TRUE(mensagens::shown().at(0).prompt.startsWith(
                QString::fromUtf8("Já existe uma fatura deste ponto de medição com a data de leitura 10/04/2025.")))
                << mensagens::shown().at(0).prompt.toStdString();
            EXPECT_EQ(mensagens::shown().size(), resposta == vbYes ? 2 : 1);
        });
        EXPECT_EQ(conta(dbs.portal(), deste), resposta == vbYes ? 2 : 1);
        EXPECT_EQ(despejo(dbs.portal(), doVizinho), antes);
    }
}

// The point was deleted by another workstation after the window read it: no bill is stored for it
// (an orphan no search would show), and the user is told, the figures kept on screen.
TEST_F(JanelaFaturas, APointDeletedMeanwhileGetsNoBill)
{
    abre(pontoId, [&](frmIntFaturas* f) {
        f->txtData->setText(QStringLiteral("10/04/2025"));
        f->txtReais[13]->setText(QStringLiteral("123,45"));
        portal(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(pontoId));
        f->cmdGravar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este ponto de medição foi excluído por outro usuário: nada foi gravado."));
        EXPECT_EQ(f->txtReais[13]->text(), QStringLiteral("123,45"));
    });
    EXPECT_EQ(faturas(), 0);
}

// Another workstation clears the point's utility and contracted peak demand after the window read them:
// the bill is worked out as the point stands when stored (no utility: 10 percent; no demand: 0), not
// from the figures of the opening; another point's bill stays as it was.
TEST_F(JanelaFaturas, FiguresClearedMeanwhileAreNotTakenFromTheOpening)
{
    dataCinco(30, dataTexto(rt::Now().addDays(-1)), dia(2020, 1, 1));
    const long outro = pontoEmGateway(QStringLiteral("'G2'"), QStringLiteral("'P2'"), QStringLiteral("1000"));
    portal(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, VALORFATURA) VALUES (") +
           QString::number(outro) + QStringLiteral(", '2025-04-10', 77.5)"));
    abre(pontoId, [&](frmIntFaturas* f) {
        f->txtData->setText(QStringLiteral("10/04/2025"));
        digita(f, f->txtGrandeza[0], QStringLiteral("210"));
        portal(QStringLiteral("UPDATE DETALHESPONTOMEDICAO SET ID_Concessionaria=NULL, DEMCONTRATADAPONTA=NULL"));
        mensagens::queueAnswer(vbNo);
        f->cmdGravar_Click();
    });
    const QString deste = QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(pontoId);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT DEMANDACONTRATADAPONTA FROM FATURAS_MENSAIS") + deste).toDouble(), 0);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT DEMANDACONTRATADAFORAPONTA FROM FATURAS_MENSAIS") + deste).toDouble(),
              400);
    EXPECT_DOUBLE_EQ(valor(dbs.portal(), QStringLiteral("SELECT CONTRATOIDEALPONTAMIN FROM FATURAS_MENSAIS") + deste).toDouble(),
                     200);
    EXPECT_DOUBLE_EQ(valor(dbs.portal(), QStringLiteral("SELECT CONTRATOIDEALPONTAMAX FROM FATURAS_MENSAIS") + deste).toDouble(),
                     220);
    const QString doOutro = QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(outro);
    EXPECT_EQ(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM FATURAS_MENSAIS") + doOutro), 1);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT VALORFATURA FROM FATURAS_MENSAIS") + doOutro).toDouble(), 77.5);
}

// The main window's tick inside the question "Já existe uma fatura ... Deseja gravar mais uma ?" (and in
// every other loop of the save) leaves the save the portal connection it holds: the bill is stored as
// typed, and the reconnection waits for the top level.
TEST_F(JanelaFaturas, TheMainWindowsTickInsideTheQuestionLeavesTheSaveItsConnection)
{
    TickDoMenu tick(dbs.folder());
    abre(pontoId, [&](frmIntFaturas* f) {
        f->txtData->setText(QStringLiteral("10/04/2025"));
        mensagens::queueAnswer(vbNo);
        f->cmdGravar_Click();
        ASSERT_EQ(faturas(), 1);
        digita(f, f->txtReais[12], QStringLiteral("18"));
        digita(f, f->txtReais[13], QStringLiteral("100"));
        tick.nosLacos();
        mensagens::queueAnswer(vbYes); // a second bill of that date
        mensagens::queueAnswer(vbNo);
        f->cmdGravar_Click();
        tick.parar();
    });
    EXPECT_GT(tick.ticks(), 0);
    EXPECT_TRUE(tick.conexoesIntactas());
    ASSERT_EQ(faturas(), 2);
    EXPECT_EQ(coluna(QStringLiteral("VALORFATURA")).toDouble(), 82);
    tick.tica();
    EXPECT_FALSE(tick.conexoesIntactas());
}

TEST_F(JanelaFaturas, RefusesADateThatIsNotADateAndTellsAFailedInsert)
{
    abre(pontoId, [&](frmIntFaturas* f) {
        f->txtData->setText(QStringLiteral("31/02/2025"));
        f->cmdGravar_Click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A data da leitura não é uma data válida."));
        EXPECT_EQ(faturas(), 0);
        f->txtData->setText(QStringLiteral("10/04/2025"));
        f->txtReais[13]->setText(QStringLiteral("123,45"));
        portal(QStringLiteral("DROP TABLE FATURAS_MENSAIS"));
        f->cmdGravar_Click();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível gravar a fatura de energia.")));
        EXPECT_EQ(f->txtReais[13]->text(), QStringLiteral("123,45"));
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmIntFaturas")));
    });
}

TEST_F(JanelaFaturas, AnUnknownToleranceOrHolidayStopsTheSave)
{
    dataCinco(30, QStringLiteral("abc"), dia(2020, 1, 1));
    abre(pontoId, [&](frmIntFaturas* f) {
        f->txtData->setText(QStringLiteral("10/04/2025"));
        f->cmdGravar_Click();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível ler a tolerância")));
        portal(QStringLiteral("DELETE FROM PARAMETROS"));
        business(QStringLiteral("DROP TABLE FERIADOS"));
        f->cmdGravar_Click();
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível ler os feriados")));
    });
    EXPECT_EQ(faturas(), 0);
}
