// Readjustment factor over real monthly index series (IPCA and IGP-M months of 2021 and 2022), and
// a contract's readjustment data.
#include "ArquivoBanco.h"
#include "ContratosTeste.h"

#include "contracts/registry/modReajuste.h"
#include "core/text/Runtime.h"

#include <QComboBox>
#include <cmath>
#include "ConsultaFeita.h"

namespace {

// Monthly percentage changes as published (IPCA/IBGE and IGP-M/FGV), January 2021 to December 2022.
const double kIPCA[24] = {0.25, 0.86, 0.93, 0.31, 0.83, 0.53, 0.96, 0.87, 1.16, 1.25, 0.95, 0.73,
                          0.54, 1.01, 1.62, 1.06, 0.47, 0.67, -0.68, -0.36, -0.29, 0.59, 0.41, 0.62};
const double kIGPM[24] = {2.58, 2.53, 2.94, 1.51, 4.10, 0.60, 0.78, 0.66, -0.64, 0.64, 0.02, 0.87,
                          1.82, 1.83, 1.74, 1.41, 0.52, 0.59, 0.21, -0.70, -0.95, -0.97, -0.56, 0.45};

class Reajuste : public ContratosTeste {
protected:
    // One row per month from December 2020: the IGP-M as an index level (December 2020 = 1000, each
    // month the published change applied), the IPCA as the month's percentage. Rows go in out of order.
    void carregaSeries(const QSet<int>& faltando = {})
    {
        niveis[0] = 1000.0;
        for (int i = 0; i < 24; ++i)
            niveis[i + 1] = niveis[i] * (1 + kIGPM[i] / 100);
        for (int k = 24; k >= 0; --k) {   // newest first, so that only the statement orders them
            if (faltando.contains(k))
                continue;
            const QDate mes = QDate(2020, 12, 15).addMonths(k);
            const QString ipca = k == 0 ? QStringLiteral("0.0") : DblToStr(kIPCA[k - 1]);
            ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (DATA_SERIE, IGPM_FGV, IPCA_IBGE) VALUES (")
                                               + sqlData(rt::DataHora(mes)) + u',' + DblToStr(niveis[k]) + u',' + ipca + u')'))
                << dbs.business().errors().join(u' ').toStdString();
        }
    }
    // Compounded IPCA of the months [de, ate) counted from January 2021 = 0.
    static double ipca(int de, int ate)
    {
        double f = 1;
        for (int i = de; i < ate; ++i)
            f *= 1 + kIPCA[i] / 100;
        return f;
    }
    static QDateTime d(int dia, int mes, int ano) { return rt::DataHora(QDate(ano, mes, dia)); }

    double niveis[25] = {};
};

TEST_F(Reajuste, PercentageIndexCompoundsTheMonthsOfTheWindow)
{
    carregaSeries();
    struct Caso {
        const char* nome;
        QDateTime inicio, fim;
        short frequencia;
        double esperado;
    } casos[] = {
        // January to March 2021.
        {"monthly", d(10, 1, 2021), d(20, 4, 2021), frMensal, ipca(0, 3)},
        {"day 1 of the month", d(10, 1, 2021), d(20, 4, 2021), frDia1Mes, ipca(0, 3)},
        // A yearly window across the turn of the year: March 2021 to February 2022.
        {"yearly, one year", d(15, 3, 2021), d(1, 3, 2022), frAnual, ipca(2, 14)},
        {"yearly, whole years only", d(15, 3, 2021), d(31, 8, 2022), frAnual, ipca(2, 14)},
        {"yearly, under a year", d(15, 3, 2021), d(10, 2, 2022), frAnual, 1.0},
        // All of 2021, January to April included.
        {"day 1 of the year", d(10, 5, 2021), d(5, 1, 2022), frDia1Ano, ipca(0, 12)},
        {"day 1 of the year, from 1 January to 1 January", d(1, 1, 2021), d(1, 1, 2022), frDia1Ano, ipca(0, 12)},
        {"day 1 of the year, two years", d(31, 12, 2021), d(1, 1, 2023), frDia1Ano, ipca(0, 24)},
        {"day 1 of the year, the same year", d(1, 1, 2021), d(31, 12, 2021), frDia1Ano, 1.0},
        {"same month", d(1, 5, 2021), d(28, 5, 2021), frMensal, 1.0},
        {"end before start", d(1, 5, 2021), d(1, 2, 2021), frMensal, 1.0},
    };
    for (const Caso& c : casos) {
        bool calculou = false;
        EXPECT_NEAR(CalculaIndiceReajuste(c.inicio, c.fim, irIPCA, c.frequencia, &calculou), c.esperado, 1e-12) << c.nome;
        EXPECT_TRUE(calculou) << c.nome;
    }
    // Hand-computed: 1.0025 x 1.0086 x 1.0093 = 1.020525...
    EXPECT_NEAR(CalculaIndiceReajuste(d(10, 1, 2021), d(20, 4, 2021), irIPCA, frMensal), 1.020525, 1e-6);
}

TEST_F(Reajuste, LevelIndexDividesTheMonthBeforeTheEndByTheMonthBeforeTheStart)
{
    carregaSeries();
    // March to June 2021 reads February to May: May's level over February's.
    bool calculou = false;
    const double f = CalculaIndiceReajuste(d(10, 3, 2021), d(20, 6, 2021), irIGPM, frMensal, &calculou);
    EXPECT_TRUE(calculou);
    EXPECT_NEAR(f, niveis[5] / niveis[2], 1e-12);
    // Hand-computed: 1.0294 x 1.0151 x 1.0410 = 1.087787...
    EXPECT_NEAR(f, 1.087787, 1e-6);
    // Yearly from March 2021 to March 2022: February 2022 over February 2021.
    EXPECT_NEAR(CalculaIndiceReajuste(d(15, 3, 2021), d(1, 3, 2022), irIGPM, frAnual), niveis[14] / niveis[2], 1e-12);
}

TEST_F(Reajuste, AMissingMonthIsNotANoReadjustment)
{
    carregaSeries({2, 14});   // February 2021 and February 2022 missing
    bool calculou = true;
    QStringList faltando;
    EXPECT_EQ(CalculaIndiceReajuste(d(10, 1, 2021), d(20, 4, 2021), irIPCA, frMensal, &calculou, &faltando), 1.0);
    EXPECT_FALSE(calculou);
    EXPECT_EQ(faltando, QStringList{QStringLiteral("02/2021")});
    calculou = true;
    EXPECT_EQ(CalculaIndiceReajuste(d(10, 3, 2021), d(20, 6, 2021), irIGPM, frMensal, &calculou, &faltando), 1.0);
    EXPECT_FALSE(calculou);
    EXPECT_EQ(faltando, QStringList{QStringLiteral("02/2021")});
    // Every month the factor needs is named: a year of IPCA lacking both Februaries, the IGP-M level
    // of both ends, and a Null month.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE SERIES_ECONOMICAS SET IPCA_IBGE=NULL WHERE DATA_SERIE=")
                                       + sqlData(rt::DataHora(QDate(2021, 5, 15)))));
    EXPECT_EQ(CalculaIndiceReajuste(d(1, 1, 2021), d(1, 4, 2022), irIPCA, frMensal, &calculou, &faltando), 1.0);
    EXPECT_EQ(faltando, (QStringList{QStringLiteral("02/2021"), QStringLiteral("05/2021"), QStringLiteral("02/2022")}));
    EXPECT_EQ(CalculaIndiceReajuste(d(1, 3, 2021), d(1, 3, 2022), irIGPM, frAnual, &calculou, &faltando), 1.0);
    EXPECT_EQ(faltando, (QStringList{QStringLiteral("02/2021"), QStringLiteral("02/2022")}));
    EXPECT_TRUE(log().contains(QStringLiteral("CalculaIndiceReajuste - Erro: ")));
    // A window that does not need the missing months is computed, and names none.
    EXPECT_NEAR(CalculaIndiceReajuste(d(10, 6, 2021), d(20, 9, 2021), irIPCA, frMensal, &calculou, &faltando), ipca(5, 8), 1e-12);
    EXPECT_TRUE(calculou);
    EXPECT_TRUE(faltando.isEmpty());
}

TEST_F(Reajuste, NoIndexNoFrequencyOrNoDatabase)
{
    for (short indice : {short(0), short(6), short(-1)}) {
        bool calculou = false;
        EXPECT_EQ(CalculaIndiceReajuste(d(1, 1, 2021), d(1, 1, 2022), indice, frMensal, &calculou), 1.0);
        EXPECT_TRUE(calculou);
    }
    for (short freq : {short(0), short(5), short(-1)})
        EXPECT_EQ(CalculaIndiceReajuste(d(1, 1, 2021), d(1, 1, 2022), irIPCA, freq), 1.0);
    cnLocal.reset();
    bool calculou = true;
    EXPECT_EQ(CalculaIndiceReajuste(d(1, 1, 2021), d(1, 1, 2022), irIPCA, frMensal, &calculou), 1.0);
    EXPECT_FALSE(calculou);
    EXPECT_TRUE(log().contains(QStringLiteral("CalculaIndiceReajuste - Erro: ")));
}

TEST_F(Reajuste, BaseDateOfAContract)
{
    struct Caso {
        const char* nome;
        short freq;
        QDateTime base, referencia, esperado;
    } casos[] = {
        {"monthly, 31st", frMensal, d(31, 1, 2021), d(15, 4, 2021), d(28, 3, 2021)},
        {"yearly, 29 February", frAnual, d(29, 2, 2016), d(1, 3, 2020), d(28, 2, 2020)},
        {"day 1 of the year", frDia1Ano, d(10, 5, 2019), d(15, 4, 2021), d(1, 1, 2021)},
        {"day 1 of the month", frDia1Mes, d(10, 5, 2019), d(15, 4, 2021), d(1, 4, 2021)},
        {"none", frNenhum, d(10, 5, 2019), d(15, 4, 2021), d(10, 5, 2019)},
        // A reference exactly on an anniversary takes that anniversary.
        {"yearly, on the anniversary", frAnual, d(15, 3, 2019), d(15, 3, 2021), d(15, 3, 2021)},
        {"monthly, on the anniversary", frMensal, d(10, 1, 2021), d(10, 4, 2021), d(10, 4, 2021)},
        {"day 1 of the year, on 1 January", frDia1Ano, d(10, 5, 2019), d(1, 1, 2022), d(1, 1, 2022)},
        {"base after the reference", frMensal, d(10, 5, 2022), d(15, 4, 2021), d(15, 4, 2021)},
        // Bases on the days the users' clocks went forward at midnight.
        {"yearly, base 04/11/2018", frAnual, d(4, 11, 2018), d(15, 4, 2021), d(4, 11, 2020)},
        {"monthly, base 15/10/2017", frMensal, d(15, 10, 2017), d(20, 11, 2017), d(15, 11, 2017)},
        {"yearly, reference 04/11/2018", frAnual, d(4, 11, 2016), d(4, 11, 2018), d(4, 11, 2018)},
    };
    long numero = 1;
    for (const Caso& c : casos) {
        insere({{"NUM_CONTRATO_CONT", n(numero)}, {"INDICE_REAJUSTE_CONT", "5"}, {"FREQUENCIA_REAJUSTE_CONT", n(c.freq)},
                {"DATA_BASE_REAJ", sqlData(c.base)}});
        short indice = 0, freq = 0;
        QDateTime base;
        EXPECT_TRUE(SubDadosReajuste(numero, 0, indice, freq, base, c.referencia));
        EXPECT_EQ(base, c.esperado) << c.nome;
        EXPECT_EQ(indice, 5);
        ++numero;
    }
    short indice = 9, freq = 9;
    QDateTime base;
    SubDadosReajuste(999, 0, indice, freq, base, d(15, 4, 2021));
    EXPECT_EQ(indice, 0);
    EXPECT_EQ(freq, 0);
    EXPECT_EQ(base, d(15, 4, 2021));
    EXPECT_EQ(CalculaValorReajContrato(999, 0, d(1, 1, 2021), d(1, 6, 2021)), 1.0);
}

// A contract whose base date is a day the users' clocks went forward at midnight (04/11/2018) has its
// factor computed: billed from 01/11/2019, its base is that day, and the year November 2018 to
// October 2019 of the percentage index applies.
TEST_F(Reajuste, ABaseDateOnADayTheClocksWentForwardIsComputed)
{
    for (QDate mes(2018, 10, 15); mes <= QDate(2019, 12, 15); mes = mes.addMonths(1))
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO SERIES_ECONOMICAS (DATA_SERIE, IPCA_IBGE) VALUES (")
                                           + sqlData(rt::DataHora(mes)) + QStringLiteral(", 1)")));
    insere({{"NUM_CONTRATO_CONT", "70"}, {"INDICE_REAJUSTE_CONT", n(irIPCA)}, {"FREQUENCIA_REAJUSTE_CONT", n(frAnual)},
            {"DATA_BASE_REAJ", sqlData(d(4, 11, 2018))}});
    bool calculou = false;
    QString aviso = QStringLiteral("antes");
    EXPECT_NEAR(CalculaValorReajContrato(70, 0, d(1, 11, 2019), d(30, 11, 2019), &calculou, &aviso), std::pow(1.01, 12), 1e-12);
    EXPECT_TRUE(calculou);
    EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
}

TEST_F(Reajuste, NegotiatedBaseDateAndAnnexes)
{
    // Franchise 40 (monthly IPCA) and its annex 2, which was negotiated.
    insere({{"NUM_CONTRATO_CONT", "40"}, {"TIPO_CONTRATO", "1"}, {"INDICE_REAJUSTE_CONT", "5"}, {"FREQUENCIA_REAJUSTE_CONT", "3"},
            {"DATA_BASE_REAJ", sqlData(d(5, 1, 2021))}});
    insere({{"NUM_CONTRATO_CONT", "40"}, {"NUM_ANEXO_CONT", "2"}, {"TIPO_CONTRATO", "2"}, {"INDICE_REAJUSTE_CONT", "1"},
            {"VALOR_NEGOCIADO", "0.02"}, {"DATABASE_NEGOCIADA", sqlData(d(20, 7, 2022))}});
    insere({{"NUM_CONTRATO_CONT", "40"}, {"NUM_ANEXO_CONT", "3"}, {"TIPO_CONTRATO", "2"}, {"VALOR_NEGOCIADO", "0.01"},
            {"DATABASE_NEGOCIADA", sqlData(d(20, 7, 2022))}});
    insere({{"NUM_CONTRATO_CONT", "40"}, {"NUM_ANEXO_CONT", "4"}, {"TIPO_CONTRATO", "2"}, {"VALOR_NEGOCIADO", "50"},
            {"DATABASE_NEGOCIADA", sqlData(d(20, 7, 2000))}});
    insere({{"NUM_CONTRATO_CONT", "40"}, {"NUM_ANEXO_CONT", "5"}, {"TIPO_CONTRATO", "2"}, {"VALOR_NEGOCIADO", "NULL"}});
    short indice = 0, freq = 0;
    QDateTime base;
    SubDadosReajuste(40, 2, indice, freq, base, d(15, 4, 2021));
    EXPECT_EQ(indice, irIPCA);   // the franchise contract's, not the annex's own
    EXPECT_EQ(freq, frMensal);
    EXPECT_EQ(base, d(20, 7, 2022));   // negotiated, even after the reference
    SubDadosReajuste(40, 3, indice, freq, base, d(15, 4, 2021));
    EXPECT_EQ(base, d(5, 4, 2021));
    SubDadosReajuste(40, 4, indice, freq, base, d(15, 4, 2021));
    EXPECT_EQ(base, d(5, 4, 2021));
    double valor = 9;
    BuscaDadosNegociados(40, 5, base, valor, ConsultaFeita());
    EXPECT_EQ(valor, 0.0);
    EXPECT_EQ(base, d(1, 1, 1900));
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaDadosNegociados - Erro: ")));

    // The factor of annex 3 over a billing period: from 05/04/2021 (the anniversary before the
    // period start) to the end of June: April and May 2021.
    carregaSeries();
    bool calculou = false;
    EXPECT_NEAR(CalculaValorReajContrato(40, 3, d(15, 4, 2021), d(30, 6, 2021), &calculou), ipca(3, 5), 1e-12);
    EXPECT_TRUE(calculou);
    // A factor worked out leaves no warning; one the series cannot give names the month it lacks, and
    // a caller that wants no warning gets none.
    QString aviso = QStringLiteral("antigo");
    EXPECT_NEAR(CalculaValorReajContrato(40, 3, d(15, 4, 2021), d(30, 6, 2021), &calculou, &aviso), ipca(3, 5), 1e-12);
    EXPECT_EQ(aviso, QString());
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM SERIES_ECONOMICAS WHERE DATA_SERIE=")
                                       + sqlData(rt::DataHora(QDate(2021, 5, 15)))));
    EXPECT_EQ(CalculaValorReajContrato(40, 3, d(15, 4, 2021), d(30, 6, 2021), &calculou, &aviso), 1.0);
    EXPECT_FALSE(calculou);
    EXPECT_EQ(aviso, QStringLiteral("Série IPCA (IBGE) incompleta: faltam 05/2021"));
    EXPECT_EQ(CalculaValorReajContrato(40, 3, d(15, 4, 2021), d(30, 6, 2021), &calculou), 1.0);
}

// The negotiation of the row decides the base date: when it could not be read the factor is not
// worked out from the franchise's base as if the row had none. Annex 2 was negotiated with a base
// after the billed period (factor 1,0); from the franchise's base the period would take April and May.
TEST_F(Reajuste, ANegotiationThatCouldNotBeReadLeavesTheFactorNotComputed)
{
    insere({{"NUM_CONTRATO_CONT", "40"}, {"TIPO_CONTRATO", "1"}, {"INDICE_REAJUSTE_CONT", n(irIPCA)}, {"FREQUENCIA_REAJUSTE_CONT", n(frMensal)},
            {"DATA_BASE_REAJ", sqlData(d(5, 1, 2021))}});
    insere({{"NUM_CONTRATO_CONT", "40"}, {"NUM_ANEXO_CONT", "2"}, {"TIPO_CONTRATO", "2"}, {"VALOR_NEGOCIADO", "950"},
            {"DATABASE_NEGOCIADA", sqlData(d(20, 7, 2022))}});
    // Annex 5 was never negotiated (Null): that is an answer, and its factor comes from the franchise.
    insere({{"NUM_CONTRATO_CONT", "40"}, {"NUM_ANEXO_CONT", "5"}, {"TIPO_CONTRATO", "2"}, {"VALOR_NEGOCIADO", "NULL"}});
    carregaSeries();
    const QString negociacao = QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA");
    struct Caso {
        const char* nome;
        long anexo;
        bool falha;
        bool calcula;
        double fator;
    } casos[] = {
        {"negotiated, read", 2, false, true, 1.0},
        {"negotiated, read refused", 2, true, false, 1.0},
        {"never negotiated", 5, false, true, ipca(3, 5)},
        {"never negotiated, read refused", 5, true, false, 1.0},
    };
    for (const Caso& c : casos) {
        std::optional<LeituraNegadaNoComando> negada;
        if (c.falha)
            negada.emplace(dbs.business(), negociacao, QStringList{QStringLiteral("QVR_CONTRATOS")});
        bool calculou = !c.calcula;
        EXPECT_NEAR(CalculaValorReajContrato(40, c.anexo, d(15, 4, 2021), d(30, 6, 2021), &calculou), c.fator, 1e-12) << c.nome;
        EXPECT_EQ(calculou, c.calcula) << c.nome;
        short indice = 0, frequencia = 0;
        QDateTime base;
        if (c.falha) {
            negada.reset();
            negada.emplace(dbs.business(), negociacao, QStringList{QStringLiteral("QVR_CONTRATOS")});
        }
        EXPECT_EQ(SubDadosReajuste(40, c.anexo, indice, frequencia, base, d(15, 4, 2021)), !c.falha) << c.nome;
        if (c.falha)
            EXPECT_TRUE(negada->recusou()) << c.nome;
    }
}

TEST_F(Reajuste, CombosAddTheirTextsAtTheirCodes)
{
    QWidget form;
    auto* i = new QComboBox(&form);
    i->setObjectName(QStringLiteral("cboIndiceReaj"));
    auto* f = new QComboBox(&form);
    f->setObjectName(QStringLiteral("cboFreqReaj"));
    PreencheCboIndiceReaj(&form);
    PreencheCboFreqReaj(&form);
    ASSERT_EQ(i->count(), 6);
    EXPECT_EQ(i->itemText(irIPCA), QStringLiteral("IPCA (IBGE)"));
    EXPECT_EQ(i->itemText(irDolar), QString::fromUtf8("Dólar (Com)"));
    ASSERT_EQ(f->count(), 5);
    EXPECT_EQ(f->itemText(frDia1Mes), QString::fromUtf8("Dia 1/mês"));
}

} // namespace
