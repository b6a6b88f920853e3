// A point's constant from its dated registrations, and the export of a corrected value into the
// point's export table.
#include "PontosTest.h"

#include "core/text/modLiterais.h"
#include "portal/points/modConstantesPonto.h"
#include "portal/points/modManutencaoPonto.h"
#include "core/text/Runtime.h"

namespace {

QDateTime instante(int a, int m, int d, int h = 0, int n = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, n)); }
QDateTime dezAnos() { return rt::DataHora(QDate::currentDate().addYears(10)); }

class Constantes : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        pontoId = pontoEmGateway(QStringLiteral("'G'"), QStringLiteral("'P'"), QStringLiteral("1000"));
        portal(QStringLiteral("UPDATE SUBSTATIONS SET Const_Ke=7, Const_RTP=2, Const_RTC=NULL WHERE SUBSTATIONID=") +
               QString::number(pontoId));
        registra(1, 40, instante(2023, 1, 1));
        registra(1, 80, instante(2024, 6, 1));
        registra(3, 5, instante(2020, 1, 1));
    }
    void registra(long codigo, double valor, const QDateTime& data)
    {
        portal(QStringLiteral("INSERT INTO DADOSCADASTRAIS (SubstationID, DC_GrandezaID, DC_Valor, DC_DTValidade) VALUES (") +
               QString::number(pontoId) + QStringLiteral(", ") + QString::number(codigo) + QStringLiteral(", ") +
               FormatNumSQL(valor) + QStringLiteral(", ") + FormatDateSQL(data, 2, true) + u')');
    }
    long pontoId = 0;
};

} // namespace

TEST_F(Constantes, RegisteredValueAtAnInstant)
{
    struct Caso {
        QDateTime instante;
        double valor;
        QDateTime inicio, fim;
    };
    const QDateTime aberto = rt::DataHora(QDate(1900, 1, 1));
    const Caso casos[] = {
        {instante(2024, 3, 15, 10, 15), 40, instante(2023, 1, 1), instante(2024, 6, 1)},
        {instante(2024, 7, 1), 80, instante(2024, 6, 1), dezAnos()},
        {instante(2024, 6, 1), 80, instante(2024, 6, 1), dezAnos()},        // dated exactly at the instant
        {instante(2022, 12, 31, 23, 45), 7, aberto, dezAnos()},              // before any: the point's column
    };
    for (const Caso& c : casos) {
        DadoCadastral d;
        BuscaDadoCadastral(pontoId, 1, c.instante, d);
        EXPECT_EQ(d.ValorDado, c.valor) << c.instante.toString().toStdString();
        EXPECT_EQ(d.InicioValidade, c.inicio) << c.instante.toString().toStdString();
        EXPECT_EQ(d.FimValidade, c.fim) << c.instante.toString().toStdString();
    }
    // A registration at 1900-01-01 or a negative one is never taken: the column stands.
    registra(2, 9, rt::DataHora(QDate(1900, 1, 1)));
    registra(2, -3, instante(2021, 1, 1));
    DadoCadastral d;
    BuscaDadoCadastral(pontoId, 2, instante(2024, 1, 1), d);
    EXPECT_EQ(d.ValorDado, 2);
    EXPECT_EQ(d.FimValidade, dezAnos());
    BuscaDadoCadastral(pontoId, 2, instante(2020, 6, 1), d);   // only the one of 1900 before the instant
    EXPECT_EQ(d.ValorDado, 2);
    // No registration and a Null column: unknown.
    portal(QStringLiteral("DELETE FROM DADOSCADASTRAIS WHERE DC_GrandezaID=3"));
    BuscaDadoCadastral(pontoId, 3, instante(2024, 1, 1), d);
    EXPECT_EQ(d.ValorDado, -1);
}

// A registration the portal holds without a date starts no validity: it is passed over like one of
// 1900, and the point's column stands, instead of leaving the constant unknown.
TEST_F(Constantes, ARegistrationWithoutADateIsPassedOver)
{
    portal(QStringLiteral("INSERT INTO DADOSCADASTRAIS (SubstationID, DC_GrandezaID, DC_Valor, DC_DTValidade) VALUES (") +
           QString::number(pontoId) + QStringLiteral(", 1, 60, NULL)"));
    DadoCadastral d;
    BuscaDadoCadastral(pontoId, 1, instante(2022, 6, 1), d);
    EXPECT_EQ(d.ValorDado, 7);
    EXPECT_EQ(d.InicioValidade, rt::DataHora(QDate(1900, 1, 1)));
    BuscaDadoCadastral(pontoId, 1, instante(2024, 3, 15), d);
    EXPECT_EQ(d.ValorDado, 40);
}

// Two registrations of one quantity on the same date: the one entered last corrects the other and holds,
// whatever order the database hands them in.
TEST_F(Constantes, OfTwoRegistrationsOnOneDateTheLastEnteredHolds)
{
    registra(1, 45, instante(2023, 1, 1));
    DadoCadastral d;
    BuscaDadoCadastral(pontoId, 1, instante(2024, 3, 15), d);
    EXPECT_EQ(d.ValorDado, 45);
    EXPECT_EQ(d.FimValidade, instante(2024, 6, 1));
}

TEST_F(Constantes, ConstantIsTheProductOrUnknown)
{
    struct Caso {
        const char* nome;
        const char* preparo;   // portal statement run first ("" for none)
        bool conhecida;
        double constante;
    };
    const Caso casos[] = {
        {"product", "", true, 40 * 2 * 5},
        {"product 0 gives 1", "UPDATE SUBSTATIONS SET Const_RTP=0", true, 1},
        {"missing factor", "DELETE FROM DADOSCADASTRAIS WHERE DC_GrandezaID=3", false, 123},
        {"registration without a value", "INSERT INTO DADOSCADASTRAIS (SubstationID, DC_GrandezaID, DC_Valor, "
                                         "DC_DTValidade) SELECT SUBSTATIONID, 2, NULL, '2022-01-01' FROM SUBSTATIONS",
         false, 123},
    };
    for (const Caso& c : casos) {
        if (qstrlen(c.preparo) > 0)
            portal(QLatin1String(c.preparo));
        DadosCadastrais dados{};
        double constante = 123;
        EXPECT_EQ(AtualizaConstante(pontoId, instante(2024, 3, 15), constante, dados, true), c.conhecida) << c.nome;
        EXPECT_EQ(constante, c.constante) << c.nome;
    }
}

TEST_F(Constantes, EntriesAreReadAgainOnlyOutsideTheirValidity)
{
    DadosCadastrais dados{};
    double constante = 0;
    ASSERT_TRUE(AtualizaConstante(pontoId, instante(2024, 3, 15), constante, dados, true));
    EXPECT_EQ(constante, 400);
    // A new registration inside the known validity is not seen until the instant leaves it or a
    // refresh is forced.
    registra(1, 50, instante(2024, 4, 1));
    ASSERT_TRUE(AtualizaConstante(pontoId, instante(2024, 4, 15), constante, dados, false));
    EXPECT_EQ(constante, 400);
    ASSERT_TRUE(AtualizaConstante(pontoId, instante(2024, 4, 15), constante, dados, true));
    EXPECT_EQ(constante, 500);
    ASSERT_TRUE(AtualizaConstante(pontoId, instante(2024, 8, 1), constante, dados, false));
    EXPECT_EQ(constante, 800);
}

TEST_F(Constantes, ParameterByCode)
{
    portal(QStringLiteral("INSERT INTO DETALHESPONTOMEDICAO (SubstationID, DemContratadaPonta, AliquotaICMS) VALUES (") +
           QString::number(pontoId) + QStringLiteral(", 150, 18)"));
    EXPECT_EQ(BuscaParametro(pontoId, 1), 7);
    EXPECT_EQ(BuscaParametro(pontoId, 5), 150);
    EXPECT_EQ(BuscaParametro(pontoId, 11), 18);
    EXPECT_EQ(BuscaParametro(pontoId, 3), kParametroNaoEncontrado);   // Null
    EXPECT_EQ(BuscaParametro(pontoId, 4), kParametroNaoEncontrado);
    tiraPortal(Queda::Ausente);
    for (long codigo : {0L, 8L, 12L, 13L, 16L, 18L, -1L})
        EXPECT_EQ(BuscaParametro(pontoId, codigo), kParametroNaoEncontrado) << codigo;
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("BuscaParametro: ")));
}

namespace {

class Exportacao : public PontosTest {
protected:
    void SetUp() override
    {
        PontosTest::SetUp();
        portal(QStringLiteral("CREATE TABLE EXPORTA_CLI1 (COLE_NR_CLIENTE INT, COLE_CD_MEDIDOR INT, COLE_NR_TAG INT, "
                              "COLE_IN_TIPO INT, COLE_MD_VALOR FLOAT, COLE_IN_POSTO INT, COLE_DT_TIMESTAMP DATETIME, "
                              "COLE_DT_DATAHORA DATETIME, COLE_NR_UC INT)"));
    }
    long linhas() { return long(conta(dbs.portal(), QStringLiteral("SELECT COUNT(*) FROM EXPORTA_CLI1"))); }
};

} // namespace

TEST_F(Exportacao, ExportRow)
{
    EXPECT_EQ(MontaExportacaoDados(12, 30, 12.5, 2, instante(2024, 3, 15, 10, 15), 7, 40, QStringLiteral(" exporta_cli1 "),
                                   QStringLiteral("98765-4"), instante(2024, 3, 20, 8, 0)),
              QStringLiteral("INSERT INTO [EXPORTA_CLI1] (COLE_NR_CLIENTE, COLE_CD_MEDIDOR,  COLE_NR_TAG, COLE_IN_TIPO, "
                             "COLE_MD_VALOR, COLE_IN_POSTO,  COLE_DT_TIMESTAMP, COLE_DT_DATAHORA, COLE_NR_UC) VALUES (40, "
                             "12, 30, 7, 12.5, 2, '03/15/2024 10:15:00', '03/20/2024 08:00:00', 98765)"));
    for (const char* nome : {"", "  ", "tab-1", "a b", "x]; DROP TABLE SUBSTATIONS; --", "t'1", "dbo.tabela"})
        EXPECT_TRUE(MontaExportacaoDados(12, 30, 1, 1, instante(2024, 1, 1), 7, 40, QLatin1String(nome), QString(),
                                         instante(2024, 1, 1))
                        .isEmpty())
            << nome;
}

TEST_F(Exportacao, WritesIntoThePointsTableAndReportsFailures)
{
    EXPECT_TRUE(ExportaDadosSQL(12, 30, 12.5, 2, instante(2024, 3, 15, 10, 15), 7, 40, QStringLiteral("Medidas"),
                                QStringLiteral(" exporta_cli1 "), QString()));
    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT COLE_NR_UC FROM EXPORTA_CLI1")).toLongLong(), 0);
    EXPECT_EQ(valor(dbs.portal(), QStringLiteral("SELECT COLE_MD_VALOR FROM EXPORTA_CLI1")).toDouble(), 12.5);
    // Type 5000 is exported, 5001 is not (and that is no failure).
    EXPECT_TRUE(ExportaDadosSQL(12, 31, 0, 1, instante(2024, 3, 15), 5000, 40, QString(), QStringLiteral("EXPORTA_CLI1"),
                                QStringLiteral("5")));
    EXPECT_TRUE(ExportaDadosSQL(12, 31, 0, 1, instante(2024, 3, 15), 5001, 40, QString(), QStringLiteral("EXPORTA_CLI1"),
                                QStringLiteral("5")));
    EXPECT_EQ(linhas(), 2);
    // Failures are reported to the caller and logged; nothing is written.
    EXPECT_FALSE(ExportaDadosSQL(12, 30, 1, 1, instante(2024, 3, 15), 7, 40, QString(), QStringLiteral("NAO_EXISTE"),
                                 QString()));
    EXPECT_FALSE(ExportaDadosSQL(12, 30, 1, 1, instante(2024, 3, 15), 7, 40, QString(),
                                 QStringLiteral("EXPORTA_CLI1; DELETE FROM SUBSTATIONS"), QString()));
    EXPECT_FALSE(ExportaDadosSQL(12, 30, 1, 1, instante(2024, 3, 15), 7, 40, QString(), QStringLiteral("EXPORTA_CLI1"),
                                 QStringLiteral("99999999999")));
    EXPECT_EQ(linhas(), 2);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("ExportaDadosSQL - Erro: ")));
    tiraPortal(Queda::Ausente);
    EXPECT_FALSE(ExportaDadosSQL(12, 30, 1, 1, instante(2024, 3, 15), 7, 40, QString(), QStringLiteral("EXPORTA_CLI1"),
                                 QString()));
}
