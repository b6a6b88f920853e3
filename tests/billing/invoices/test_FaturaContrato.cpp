// Pro-rata charge of a contract: the period and its month count, the invoice row of a monitoring
// contract, the current-account movement of an annex, the commissions, the last invoice date, the
// texts, the rows that are not charged, and a failure that must leave nothing half-charged.
#include "AuxiliaresDeTeste.h"
#include "../../contracts/registry/ContratosTeste.h"

#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "billing/invoices/modFaturaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"

#include <QDir>
#include <sqlite3.h>


namespace {


// A period charged at 100,125 a month: its month counts and the amounts of a monitoring contract and
// of an annex.
struct PeriodoCobrado {
    QDateTime inicio, fim;
    double mesesMonit, mesesAnexo, valorMonit, valorAnexo;
};

class FaturaContratoTeste : public ContratosTeste {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        auto& c = dbs.business();
        for (const char* nome : {"Contratante", "Instaladora", "Parceiro Um", "Parceiro Dois"}) {
            ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('")
                                  + QString::fromLatin1(nome) + QStringLiteral("', '") + QString::fromLatin1(nome) + QStringLiteral("')")));
            empresas.append(long(c.lastInsertId()));
        }
    }

    // A monitoring contract (annex 0) or an annex (type 2) started in 2020, not rescinded, never charged.
    long contrato(long numero, long anexo, long tipo, const QString& colunas = QString(), const QString& valores = QString())
    {
        dbs.business().clearErrors();
        EXPECT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                           "DESCRICAO_CONT, DATA_INICIO_CONT")
            + colunas + QStringLiteral(") VALUES (") + n(numero) + QStringLiteral(", ") + n(anexo) + QStringLiteral(", ") + n(tipo)
            + QStringLiteral(", ") + n(empresas[0]) + QStringLiteral(", ") + n(empresas[1]) + QStringLiteral(", 'Telemedição', ")
            + sqlData(D(2020, 1, 1)) + valores + QStringLiteral(")")))
            << dbs.business().errors().join(u' ').toStdString();
        return long(dbs.business().lastInsertId());
    }

    void TearDown() override { mensagens::setScripted(false); }

    long conta(const QString& tabela) { return long(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong()); }

    // Runs a statement straight on the business file, outside the program's connection (a trigger
    // standing for a database that refuses a write).
    void sqliteDireto(const char* sql)
    {
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(arquivo, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(arquivo);
        sqlite3_close(arquivo);
    }

    // A portal gateway (serial 77) with one point, and a day's off-peak consumption read by that point.
    void gatewayComPonto(long& gw, long& ponto)
    {
        auto& p = dbs.portal();
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER) VALUES ('GW', 77)")));
        gw = long(p.lastInsertId());
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONTYPE) VALUES (") + n(gw)
                              + QStringLiteral(", 1, 0)")));
        ponto = long(p.lastInsertId());
    }
    void leitura(long ponto, const QDateTime& dia, double consumo)
    {
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GRANDEZASDIARIAS (SUBSTATIONID, DTDATA, CONSUMOFORAPONTA) VALUES (")
                                         + n(ponto) + QStringLiteral(", ") + sqlData(dia) + QStringLiteral(", ")
                                         + FormatNumSQL(consumo) + QStringLiteral(")")));
    }

    GuardaEstado estado;
    QVector<long> empresas;
};

TEST(RetornaDiasMes, MonthLengthsWithTheCenturyRule)
{
    const struct {
        QDate data;
        double dias;
    } casos[] = {{{2024, 2, 10}, 29}, {{2023, 2, 1}, 28}, {{2100, 2, 28}, 28}, {{1900, 2, 1}, 28}, {{2000, 2, 1}, 29},
                 {{2024, 4, 30}, 30}, {{2024, 11, 1}, 30}, {{2024, 1, 31}, 31}, {{2024, 12, 5}, 31}};
    for (const auto& c : casos)
        EXPECT_EQ(RetornaDiasMes(rt::DataHora(c.data, QTime(13, 0))), c.dias) << c.data.toString().toStdString();
}

TEST_F(FaturaContratoTeste, PeriodsCountAsMonthsOnBothChargesAndAmountsAreRoundedThenCut)
{
    // Monthly 100,125 is charged as 100,12 (half to even); the amount is cut to cents.
    const PeriodoCobrado casos[] = {
        {D(2024, 3, 5), D(2024, 3, 5), 1.0 / 31, 1.0 / 30, 3.22, 3.33},
        {D(2024, 1, 20), D(2024, 2, 10), 22.0 / 29, 22.0 / 30, 75.95, 73.42},
        {D(2024, 1, 15), D(2024, 3, 14), 2, 2, 200.24, 200.24},
        {D(2024, 1, 31), D(2024, 3, 30), 2, 2, 200.24, 200.24},
        {D(2023, 11, 10), D(2024, 2, 16), 3 + 7.0 / 29, 3 + 7.0 / 30, 324.52, 323.72},
    };
    long numero = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(rt::CStr(c.inicio).toStdString() + " a " + rt::CStr(c.fim).toStdString());
        EXPECT_NEAR(ContaMesesPeriodo(c.inicio, c.fim, RetornaDiasMes(c.fim)), c.mesesMonit, 1e-12);
        EXPECT_NEAR(ContaMesesPeriodo(c.inicio, c.fim, 30), c.mesesAnexo, 1e-12);

        contrato(numero, 0, 0);
        ASSERT_TRUE(FaturaContrato(numero, 0, c.inicio, c.fim, 100.125));
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT VALOR_NOMINAL, VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, "
                                                                   "DATA_FATURA, NUM_ANEXO, ID_EMPRESA, FATURADO, ERP_STATUS FROM "
                                                                   "QVR_FATCONTRATOS WHERE NUM_CONTRATO=") + n(numero));
        ASSERT_FALSE(rs->eof());
        EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), 100.12);
        EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), c.valorMonit);
        EXPECT_EQ(rs->field(2).toDateTime(), c.inicio);
        EXPECT_EQ(rs->field(3).toDateTime(), c.fim);
        EXPECT_EQ(rs->field(4).toDateTime(), c.fim.addDays(1));
        EXPECT_EQ(rs->field(5).toLong(), 0);
        EXPECT_EQ(rs->field(6).toLong(), empresas[0]);
        EXPECT_EQ(rs->field(7).toLong(), 0);   // to invoice
        EXPECT_LT(rs->field(8).toLong(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)).toDateTime(), c.fim);

        contrato(numero, 1, 2);
        ASSERT_TRUE(FaturaContrato(numero, 1, c.inicio, c.fim, 100.125));
        auto mov = dbs.business().openRecordset(QStringLiteral("SELECT VALOR_MOV, TIPO, IDEMPRESA, DATA_MOV, NUM_ANEXO, CONCILIADO "
                                                               "FROM QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=") + n(numero));
        ASSERT_FALSE(mov->eof());
        EXPECT_DOUBLE_EQ(mov->field(0).toDouble(), c.valorAnexo);
        EXPECT_EQ(mov->field(1).toLong(), 0);   // debit
        EXPECT_EQ(mov->field(2).toLong(), empresas[0]);
        EXPECT_EQ(mov->field(3).toDateTime(), c.fim.addDays(1));
        EXPECT_EQ(mov->field(4).toLong(), 1);
        EXPECT_EQ(mov->field(5).toLong(), 0);
        ++numero;
    }
}

// The days the users' clocks went forward at midnight (15/10/2017 and 04/11/2018 begin at 01:00) as a
// period's first day, its last, and the invoice day after it: the days count as on any other day, the
// amounts are the same to the cent, and every date is stored on its own day. Each contract starts with
// its period, so that no readjustment applies.
TEST_F(FaturaContratoTeste, PeriodsAroundTheDaysTheClocksWentForwardCountAndChargeAsOnAnyOtherDay)
{
    const PeriodoCobrado casos[] = {
        {D(2017, 9, 16), D(2017, 10, 14), 29.0 / 31, 29.0 / 30, 93.66, 96.78},
        {D(2017, 9, 15), D(2017, 10, 14), 1, 1, 100.12, 100.12},
        {D(2017, 10, 15), D(2017, 12, 14), 2, 2, 200.24, 200.24},
        {D(2017, 10, 15), D(2017, 10, 15), 1.0 / 31, 1.0 / 30, 3.22, 3.33},
        {D(2018, 10, 20), D(2018, 11, 3), 15.0 / 30, 15.0 / 30, 50.06, 50.06},
        {D(2018, 11, 4), D(2018, 11, 4), 1.0 / 30, 1.0 / 30, 3.33, 3.33},
        {D(2018, 10, 4), D(2018, 11, 4), 1 + 1.0 / 30, 1 + 1.0 / 30, 103.45, 103.45},
    };
    const auto data = [](const QVariant& v) { return v.toDateTime().date(); };
    long numero = 300;
    for (const auto& c : casos) {
        SCOPED_TRACE(rt::CStr(c.inicio).toStdString() + " a " + rt::CStr(c.fim).toStdString());
        EXPECT_NEAR(ContaMesesPeriodo(c.inicio, c.fim, RetornaDiasMes(c.fim)), c.mesesMonit, 1e-12);
        EXPECT_NEAR(ContaMesesPeriodo(c.inicio, c.fim, 30), c.mesesAnexo, 1e-12);
        const QDate diaFatura = c.fim.date().addDays(1);
        for (const long anexo : {0L, 1L}) {
            contrato(numero, anexo, anexo == 0 ? 0 : 2);
            ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_INICIO_CONT=") + sqlData(c.inicio)
                                               + QStringLiteral(" WHERE NUM_CONTRATO_CONT=") + n(numero)));
            ASSERT_TRUE(FaturaContrato(numero, anexo, c.inicio, c.fim, 100.125));
            EXPECT_EQ(data(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)
                                 + QStringLiteral(" AND NUM_ANEXO_CONT=") + n(anexo))),
                      c.fim.date());
        }
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DATA_FATURA FROM "
                                                                   "QVR_FATCONTRATOS WHERE NUM_CONTRATO=") + n(numero));
        ASSERT_FALSE(rs->eof());
        EXPECT_DOUBLE_EQ(rs->field(0).toDouble(), c.valorMonit);
        EXPECT_EQ(data(rs->field(1).value()), c.inicio.date());
        EXPECT_EQ(data(rs->field(2).value()), c.fim.date());
        EXPECT_EQ(data(rs->field(3).value()), diaFatura);
        auto mov = dbs.business().openRecordsetWhole(QStringLiteral("SELECT VALOR_MOV, DATA_MOV FROM QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=")
                                                     + n(numero));
        ASSERT_FALSE(mov->eof());
        EXPECT_DOUBLE_EQ(mov->field(0).toDouble(), c.valorAnexo);
        EXPECT_EQ(data(mov->field(1).value()), diaFatura);
        ++numero;
    }
}

TEST_F(FaturaContratoTeste, DetailsTextsAsStored)
{
    const QString quarenta = QStringLiteral("Monitoracao da subestacao principal 0040");
    ASSERT_EQ(quarenta.size(), 40);
    contrato(7, 0, 0, QStringLiteral(", IDEMPRESA_COMISSAO1, PERC_COMISSAO1"), QStringLiteral(", ") + n(empresas[2]) + QStringLiteral(", 5"));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT=") + SqlQuote(QStringLiteral("  ") + quarenta)));
    ASSERT_TRUE(FaturaContrato(7, 0, D(2024, 1, 15), D(2024, 3, 14), 1617.28));   // two months
    EXPECT_EQ(valor(QStringLiteral("SELECT DETALHES FROM QVR_FATCONTRATOS")).toString(),
              QStringLiteral("Contrato 007         Monitoracao da subestacao prin     3.234,56"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM QVR_FATCONTRATOS")).toString(), quarenta);
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT DESCRICAO, DETALHES, VALOR_MOV, TIPO, NUM_CONTRATO, NUM_ANEXO, IDEMPRESA "
                                                               "FROM QVR_CONTAS_CORRENTES"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toString(), QString::fromUtf8("Comissão 5,00% - Contrato 7"));
    EXPECT_EQ(rs->field(1).toString(), QStringLiteral("Contrato 007/000      - Valor: R$ 3.234,56 - 15/jan/2024 a 14/mar/2024"));
    EXPECT_DOUBLE_EQ(rs->field(2).toDouble(), 161.72);
    EXPECT_EQ(rs->field(3).toLong(), 1);
    EXPECT_EQ(rs->field(4).toLong(), 0);
    EXPECT_EQ(rs->field(5).toLong(), 0);
    EXPECT_EQ(rs->field(6).toLong(), empresas[2]);

    // The annex's details, with the readjustment part only when the factor is not exactly 1.
    contrato(7, 2, 2);
    ASSERT_TRUE(FaturaContrato(7, 2, D(2024, 3, 1), D(2024, 3, 30), 1617.28));
    EXPECT_EQ(valor(QStringLiteral("SELECT DETALHES FROM QVR_CONTAS_CORRENTES WHERE NUM_ANEXO=2")).toString(),
              QStringLiteral("Valor Contratado: R$ 1.617,28 - Periodo: 01/mar a 30/mar"));
    const struct {
        double fator;
        const char* texto;
    } fatores[] = {
        {1.0, "Valor Contratado: R$ 1.617,28 - Periodo: 05/dez a 04/jan"},
        {1.0537, "Valor Contratado: R$ 1.617,28 - Reajuste: 5,37% - Periodo: 05/dez a 04/jan"},
        {1.000001, "Valor Contratado: R$ 1.617,28 - Reajuste: 0,00% - Periodo: 05/dez a 04/jan"},
    };
    for (const auto& f : fatores)
        EXPECT_EQ(DetalhesAnexoProRata(1617.28, f.fator, D(2023, 12, 5), D(2024, 1, 4)), QString::fromUtf8(f.texto));
    EXPECT_EQ(DetalhesComissaoProRata(123456, 12, 1, D(2024, 2, 1), D(2024, 2, 29)),
              QStringLiteral("Contrato 123456/012   - Valor: R$ 1,00 - 01/fev/2024 a 29/fev/2024"));
}

TEST_F(FaturaContratoTeste, CommissionsByTheSignOfTheirRate)
{
    const struct {
        double taxa;
        long idParceiro;
        int movimentos;
        long tipo;
    } casos[] = {{5, 1, 1, 1}, {-5, 1, 1, 0}, {0, 1, 0, 0}, {5, 0, 0, 0}};
    long numero = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taxa);
        const long parceiro = c.idParceiro ? empresas[2] : 0;
        // Both partners on the monitoring charge; the second on an annex charge of the same rate.
        contrato(numero, 0, 0, QStringLiteral(", IDEMPRESA_COMISSAO1, PERC_COMISSAO1, IDEMPRESA_COMISSAO2, PERC_COMISSAO2"),
                 QStringLiteral(", ") + n(parceiro) + QStringLiteral(", ") + FormatNumSQL(c.taxa) + QStringLiteral(", ") + n(parceiro)
                     + QStringLiteral(", ") + FormatNumSQL(c.taxa));
        contrato(numero, 1, 2, QStringLiteral(", IDEMPRESA_COMISSAO2, PERC_COMISSAO2"),
                 QStringLiteral(", ") + n(parceiro) + QStringLiteral(", ") + FormatNumSQL(c.taxa));
        ASSERT_TRUE(FaturaContrato(numero, 0, D(2024, 1, 15), D(2024, 3, 14), 100));   // 200,00
        ASSERT_TRUE(FaturaContrato(numero, 1, D(2024, 1, 15), D(2024, 3, 14), -100));  // -200,00 (a negative value)
        const QString comissoes = QStringLiteral("QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=0 AND DESCRICAO LIKE ")
            + SqlQuote(QString::fromUtf8("%Contrato ") + n(numero));
        EXPECT_EQ(conta(comissoes), 3 * c.movimentos);
        if (c.movimentos) {
            EXPECT_EQ(conta(comissoes + QStringLiteral(" AND VALOR_MOV=10 AND TIPO=") + n(c.tipo) + QStringLiteral(" AND IDEMPRESA=")
                            + n(parceiro)),
                      3);
        }
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALOR_MOV FROM QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=") + n(numero)).toDouble(), -200);
        ++numero;
    }
}

TEST_F(FaturaContratoTeste, AFailureAtTheLastInvoiceDateLeavesNothingAndTheRetryChargesOnce)
{
    contrato(300, 0, 0, QStringLiteral(", IDEMPRESA_COMISSAO1, PERC_COMISSAO1"), QStringLiteral(", ") + n(empresas[2]) + QStringLiteral(", 5"));
    contrato(300, 1, 2, QStringLiteral(", IDEMPRESA_COMISSAO1, PERC_COMISSAO1"), QStringLiteral(", ") + n(empresas[2]) + QStringLiteral(", 5"));
    sqliteDireto("CREATE TRIGGER recusa BEFORE UPDATE OF DATA_ULT_FATURA ON QVR_CONTRATOS BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    for (long anexo : {0L, 1L}) {
        EXPECT_FALSE(FaturaContrato(300, anexo, D(2024, 1, 15), D(2024, 3, 14), 100));
        EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS")), 0);
        EXPECT_EQ(conta(QStringLiteral("QVR_CONTAS_CORRENTES")), 0);
        EXPECT_TRUE(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=") + n(anexo)).isNull());
    }
    EXPECT_TRUE(log().contains(QStringLiteral("FaturaContrato - Erro: ")));
    sqliteDireto("DROP TRIGGER recusa");
    for (long anexo : {0L, 1L})
        EXPECT_TRUE(FaturaContrato(300, anexo, D(2024, 1, 15), D(2024, 3, 14), 100));
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS")), 1);
    EXPECT_EQ(conta(QStringLiteral("QVR_CONTAS_CORRENTES")), 3);   // the annex and two commissions
}

TEST_F(FaturaContratoTeste, AFailureSaysWhichRowsWereChargedAndNothingChargedOnlyWhenNoneWas)
{
    // Contract 310 has two rows (and a neighbour, contract 311): the second row has no contracting
    // company, so its charge fails after the first row's is stored.
    const long primeira = contrato(310, 0, 0);
    const long segunda = contrato(310, 0, 0);
    contrato(311, 0, 0);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=NULL WHERE ID_CONTRATO=") + n(segunda)));
    const ResultadoProRata r = FaturaContrato(310, 0, D(2024, 1, 15), D(2024, 3, 14), 100);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.cobrados, QStringList{QStringLiteral("registro ") + n(primeira) + QStringLiteral(" (R$ 200,00)")});
    EXPECT_EQ(r.aviso(), QString::fromUtf8("a mensalidade pró-rata foi cobrada só em parte. Cobrado: registro ") + n(primeira)
                             + QString::fromUtf8(" (R$ 200,00). Os demais registros do contrato não foram cobrados."));
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS WHERE NUM_CONTRATO=310")), 1);
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS WHERE NUM_CONTRATO=311")), 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(segunda)).isNull());
    EXPECT_TRUE(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=311")).isNull());

    // When the failing row comes first, nothing at all is charged and the user hears exactly that.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=312 WHERE ID_CONTRATO=") + n(segunda)));
    contrato(312, 0, 0);
    const ResultadoProRata nada = FaturaContrato(312, 0, D(2024, 1, 15), D(2024, 3, 14), 100);
    EXPECT_FALSE(nada);
    EXPECT_TRUE(nada.cobrados.isEmpty());
    EXPECT_EQ(nada.aviso(), QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado."));
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS WHERE NUM_CONTRATO=312")), 0);
    // Nothing failed: nothing to tell, even when a row was not to be charged.
    const ResultadoProRata ok = FaturaContrato(311, 0, D(2024, 1, 15), D(2024, 3, 14), 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.aviso(), QString());
    EXPECT_EQ(ok.cobrados.size(), 1);
}

// A contract readjusted by a percentage index whose series lacks a month of the window: the charge is
// refused (nothing written) and the reason names the month as the readjustment calculator does.
TEST_F(FaturaContratoTeste, AChargeTheIndexSeriesCannotReadjustIsRefusedNamingTheMissingMonths)
{
    const long id = contrato(320, 0, 0);
    contrato(321, 0, 0);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET INDICE_REAJUSTE_CONT=3, FREQUENCIA_REAJUSTE_CONT=3, "
                                                      "DATA_INICIO_CONT=") + sqlData(D(2023, 10, 1)) + QStringLiteral(", DATA_BASE_REAJ=")
                                       + sqlData(D(2023, 10, 1)) + QStringLiteral(" WHERE NUM_CONTRATO_CONT IN (320, 321)")));
    for (const QDateTime& mes : {D(2023, 10, 1), D(2023, 12, 1)})
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, INPC_IBGE) VALUES (") + sqlData(mes)
                                           + QStringLiteral(", 0.5)")));
    const ResultadoProRata r = FaturaContrato(320, 0, D(2024, 1, 15), D(2024, 3, 14), 100);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.aviso(), QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado. "
                                           "Série INPC (IBGE) incompleta: faltam 11/2023."));
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS")), 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).isNull());
    // With the month in the series the same charge goes through, readjusted by the three months.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (Data_Serie, INPC_IBGE) VALUES (")
                                       + sqlData(D(2023, 11, 1)) + QStringLiteral(", 0.5)")));
    const ResultadoProRata ok = FaturaContrato(320, 0, D(2024, 1, 15), D(2024, 3, 14), 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.aviso(), QString());
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALOR_REAL FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=320")).toDouble(), 203.01);
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS WHERE NUM_CONTRATO=321")), 0);
}

// No day is billed twice: a second charge, of a monitoring contract as of an annex, starts the day
// after the last invoice date.
TEST_F(FaturaContratoTeste, SuccessiveChargesStartTheDayAfterTheLastInvoiceDate)
{
    contrato(400, 0, 0);
    contrato(400, 3, 2);
    for (long anexo : {0L, 3L}) {
        ASSERT_TRUE(FaturaContrato(400, anexo, D(2024, 1, 1), D(2024, 1, 31), 310));
        ASSERT_TRUE(FaturaContrato(400, anexo, D(2024, 1, 1), D(2024, 2, 29), 310));
    }
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT INICIO_PERIODO, VALOR_REAL FROM QVR_FATCONTRATOS ORDER BY ID_REG_FAT"));
    rs->moveNext();
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toDateTime(), D(2024, 2, 1));
    EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), 310);          // 01/02 to 29/02: a month
    auto mov = dbs.business().openRecordset(QStringLiteral("SELECT DETALHES, VALOR_MOV FROM QVR_CONTAS_CORRENTES ORDER BY IDMOVTOCC"));
    mov->moveNext();
    ASSERT_FALSE(mov->eof());
    EXPECT_EQ(mov->field(0).toString(), QStringLiteral("Valor Contratado: R$ 310,00 - Periodo: 01/fev a 29/fev"));
    EXPECT_DOUBLE_EQ(mov->field(1).toDouble(), 310);
}

TEST_F(FaturaContratoTeste, RowsThatAreNotChargedWriteNothing)
{
    const struct {
        const char* caso;
        long numero, anexo, tipo;
        QString colunas, valores;
        long numArg, anexoArg;
        QDateTime inicio, fim;
    } casos[] = {
        {"contract number 0", 0, 0, 0, {}, {}, 0, 0, D(2024, 1, 1), D(2024, 1, 31)},
        {"start after end", 500, 0, 0, {}, {}, 500, 0, D(2024, 2, 1), D(2024, 1, 31)},
        {"no such contract", 501, 0, 0, {}, {}, 599, 0, D(2024, 1, 1), D(2024, 1, 31)},
        {"annex number on a monitoring contract", 502, 1, 0, {}, {}, 502, 1, D(2024, 1, 1), D(2024, 1, 31)},
        {"a franchise contract itself", 503, 0, 1, {}, {}, 503, 0, D(2024, 1, 1), D(2024, 1, 31)},
        {"a special-services contract itself", 504, 0, 3, {}, {}, 504, 0, D(2024, 1, 1), D(2024, 1, 31)},
        {"rescinded before the period", 505, 0, 0, QStringLiteral(", DATA_RESCISAO_CONT"), QStringLiteral(", ") + sqlData(D(2023, 12, 31)),
         505, 0, D(2024, 1, 1), D(2024, 1, 31)},
        {"charged past the period", 506, 0, 0, QStringLiteral(", DATA_ULT_FATURA"), QStringLiteral(", ") + sqlData(D(2024, 2, 1)), 506, 0,
         D(2024, 1, 1), D(2024, 1, 31)},
        {"customer-installed annex without delivery", 507, 1, 2, QStringLiteral(", TIPO_SERV_ITEM_1, INSTALACAO_QVR"),
         QStringLiteral(", 1, 0"), 507, 1, D(2024, 1, 1), D(2024, 1, 31)},
        {"maker-installed annex without gateway", 508, 1, 2, QStringLiteral(", TIPO_SERV_ITEM_1, INSTALACAO_QVR, CONTROLLERID"),
         QStringLiteral(", 1, 1, 0"), 508, 1, D(2024, 1, 1), D(2024, 1, 31)},
        {"annex delivered after the period", 509, 1, 2, QStringLiteral(", TIPO_SERV_ITEM_1, DATA_ENTREGA"),
         QStringLiteral(", 1, ") + sqlData(D(2024, 1, 28)), 509, 1, D(2024, 1, 1), D(2024, 1, 31)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.numero > 0)
            contrato(c.numero, c.anexo, c.tipo, c.colunas, c.valores);
        EXPECT_TRUE(FaturaContrato(c.numArg, c.anexoArg, c.inicio, c.fim, 100));
        EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS")), 0);
        EXPECT_EQ(conta(QStringLiteral("QVR_CONTAS_CORRENTES")), 0);
        EXPECT_EQ(conta(QStringLiteral("QVR_CONTRATOS WHERE DATA_ULT_FATURA IS NOT NULL AND NUM_CONTRATO_CONT<>506")), 0);
    }
}

TEST_F(FaturaContratoTeste, AnAnnexFirstChargeStartsAtItsStartOfService)
{
    // Customer-installed: six days after the delivery. Maker-installed: the first reading of the
    // gateway's point. TIPO_SERV_ESP other than 0 makes a credit; the installer pays when told to.
    long gw = 0, ponto = 0;
    ASSERT_NO_FATAL_FAILURE(gatewayComPonto(gw, ponto));
    for (const auto& [dia, consumo] : {std::pair{8, 0.0}, std::pair{11, 5.0}, std::pair{12, 7.0}})
        ASSERT_NO_FATAL_FAILURE(leitura(ponto, D(2024, 1, dia), consumo));
    contrato(600, 1, 2, QStringLiteral(", TIPO_SERV_ITEM_1, INSTALACAO_QVR, DATA_ENTREGA, TIPO_SERV_ESP"),
             QStringLiteral(", 1, 0, ") + sqlData(D(2024, 1, 4)) + QStringLiteral(", 1"));
    contrato(600, 2, 2, QStringLiteral(", TIPO_SERV_ITEM_1, INSTALACAO_QVR, CONTROLLERID, TIPO_SERV_ESP, FATURA_EMPRESA_INST"),
             QStringLiteral(", 1, 1, ") + n(gw) + QStringLiteral(", -1, 1"));
    ASSERT_TRUE(FaturaContrato(600, 1, D(2024, 1, 1), D(2024, 1, 30), 300));
    ASSERT_TRUE(FaturaContrato(600, 2, D(2024, 1, 1), D(2024, 1, 30), 300));
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT DETALHES, VALOR_MOV, TIPO, IDEMPRESA FROM QVR_CONTAS_CORRENTES "
                                                               "ORDER BY NUM_ANEXO"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("Valor Contratado: R$ 300,00 - Periodo: 10/jan a 30/jan"));
    EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), 210);
    EXPECT_EQ(rs->field(2).toLong(), 1);
    EXPECT_EQ(rs->field(3).toLong(), empresas[0]);
    rs->moveNext();
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("Valor Contratado: R$ 300,00 - Periodo: 11/jan a 30/jan"));
    EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), 200);
    EXPECT_EQ(rs->field(2).toLong(), 1);
    EXPECT_EQ(rs->field(3).toLong(), empresas[1]);

    // Without the portal the start of service is unknown: the charge is refused, not made from the
    // contract's start.
    contrato(601, 2, 2, QStringLiteral(", TIPO_SERV_ITEM_1, INSTALACAO_QVR, CONTROLLERID"), QStringLiteral(", 1, 1, ") + n(gw));
    const auto portal = cnWeb;
    cnWeb.reset();
    EXPECT_FALSE(FaturaContrato(601, 2, D(2024, 1, 1), D(2024, 1, 30), 300));
    cnWeb = portal;
    EXPECT_EQ(conta(QStringLiteral("QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=601")), 0);
}

TEST_F(FaturaContratoTeste, AStartOfServiceThatCouldNotBeReadChargesNothingAndNoReadingChargesFromTheStart)
{
    // A maker-installed annex's first charge: its gateway's point read its first consumption on 11 Jan.
    auto& p = dbs.portal();
    long gw = 0, ponto = 0;
    ASSERT_NO_FATAL_FAILURE(gatewayComPonto(gw, ponto));
    ASSERT_NO_FATAL_FAILURE(leitura(ponto, D(2024, 1, 11), 5));
    const QString colunas = QStringLiteral(", TIPO_SERV_ITEM_1, INSTALACAO_QVR, CONTROLLERID");
    contrato(600, 2, 2, colunas, QStringLiteral(", 1, 1, ") + n(gw));
    // A neighbour already charged, whose movement and last invoice date must stay.
    contrato(600, 3, 2);
    ASSERT_TRUE(FaturaContrato(600, 3, D(2024, 1, 1), D(2024, 1, 30), 90));
    const QVariant ultimaDo3 = valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=3"));

    // The portal refuses the read of the point, then of its daily data: nothing is charged, and the
    // user learns why; read as "no reading" it would charge R$ 300,00 from 1 January.
    for (const char* tabela : {"SUBSTATIONS", "GRANDEZASDIARIAS"}) {
        SCOPED_TRACE(tabela);
        ResultadoProRata r;
        {
            LeituraNegada negada(p, {QString::fromLatin1(tabela)});
            r = FaturaContrato(600, 2, D(2024, 1, 1), D(2024, 1, 30), 300);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(r.aviso(), QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado. O início do "
                                               "serviço do anexo 2 não pôde ser lido no portal."));
        EXPECT_EQ(conta(QStringLiteral("QVR_CONTAS_CORRENTES WHERE NUM_ANEXO=2")), 0);
        EXPECT_TRUE(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=2")).isNull());
        EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ULT_FATURA FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=3")), ultimaDo3);
        EXPECT_EQ(conta(QStringLiteral("QVR_CONTAS_CORRENTES")), 1);
    }
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaSubstationID: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaPrimeiraLeitura: ")));

    // Readable again: from the first reading on.
    ASSERT_TRUE(FaturaContrato(600, 2, D(2024, 1, 1), D(2024, 1, 30), 300));
    EXPECT_EQ(valor(QStringLiteral("SELECT DETALHES FROM QVR_CONTAS_CORRENTES WHERE NUM_ANEXO=2")).toString(),
              QStringLiteral("Valor Contratado: R$ 300,00 - Periodo: 11/jan a 30/jan"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALOR_MOV FROM QVR_CONTAS_CORRENTES WHERE NUM_ANEXO=2")).toDouble(), 200);

    // A gateway whose point never read anything: nothing found, and the charge runs from the start.
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER) VALUES ('Mudo', 78)")));
    contrato(600, 4, 2, colunas, QStringLiteral(", 1, 1, ") + n(long(p.lastInsertId())));
    ASSERT_TRUE(FaturaContrato(600, 4, D(2024, 1, 1), D(2024, 1, 30), 300));
    EXPECT_EQ(valor(QStringLiteral("SELECT DETALHES FROM QVR_CONTAS_CORRENTES WHERE NUM_ANEXO=4")).toString(),
              QStringLiteral("Valor Contratado: R$ 300,00 - Periodo: 01/jan a 30/jan"));
}

TEST_F(FaturaContratoTeste, LargeNumbersAndApostrophesAreCharged)
{
    contrato(40000, 0, 0);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT=") + SqlQuote(QStringLiteral("Loja D'Avila"))));
    contrato(40000, 40001, 2);
    EXPECT_TRUE(FaturaContrato(40000, 0, D(2024, 1, 15), D(2024, 2, 14), 10));
    EXPECT_TRUE(FaturaContrato(40000, 40001, D(2024, 1, 15), D(2024, 2, 14), 10));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=40000")).toString(), QStringLiteral("Loja D'Avila"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NUM_ANEXO FROM QVR_CONTAS_CORRENTES WHERE NUM_CONTRATO=40000")).toLongLong(), 40001);
}

TEST_F(FaturaContratoTeste, TheEditorsHookChargesThroughThisRoutine)
{
    contrato(700, 0, 0);
    ASSERT_TRUE(ExisteFaturaContrato());
    EXPECT_EQ(ChamaFaturaContrato(700, 0, D(2024, 1, 15), D(2024, 2, 14), 10), QString());
    EXPECT_EQ(conta(QStringLiteral("QVR_FATCONTRATOS WHERE NUM_CONTRATO=700")), 1);
}

} // namespace
