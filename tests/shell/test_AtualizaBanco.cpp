#include "TestDatabases.h"
#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "shell/modAtualizaBanco.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class AtualizaBancoTest : public ::testing::Test {
protected:
    void TearDown() override { intTipoBanco = 2; }

    QString log() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }
    bool temColuna(const QString& tabela, const QString& coluna)
    {
        try {
            dbs.business().openRecordset(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela);
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }
    // The tables of the upgrade list that this database does not define yet, with one column each.
    void criaTabelasDaLista(const QStringList& exceto = {})
    {
        for (const char* t : {"CCEE_CONTRATOS_ENERGIA", "CCEE_CONTRATOS_PRECOS", "CCEE_CONTRATOS_PARAMETROS", "QVR_EMPRESAS",
                              "QVR_PRODUCAO", "QVR_ENTREGAS", "QVR_FATCONTRATOS", "QVR_SERVICOS"}) {
            const QString tabela = QString::fromLatin1(t);
            if (!exceto.contains(tabela) && !temColuna(tabela, QStringLiteral("*")))
                ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE ") + tabela + QStringLiteral(" (ID_TESTE INT NULL)")));
        }
    }

    TestDatabases dbs;
};

TEST(AtualizaBanco, TypeCodesNameTheirTypes)
{
    const struct {
        short codigo;
        const char* nome;
    } casos[] = {{0, "int"}, {4, "char"}, {5, "datetime"}, {7, "float"}, {13, "nvarchar"}, {23, "varchar"},
                 {24, "VARCHAR2"}, {28, "LONG RAW"}, {29, "DATE"}, {30, ""}, {-1, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(NomeTipoCampo(c.codigo), QString::fromLatin1(c.nome)) << c.codigo;
}

TEST(AtualizaBanco, StatementsOfEachDialect)
{
    const struct {
        const char* tabela;
        const char* campo;
        short tipo;
        short tamanho;
        int dialeto;
        const char* sql;
    } casos[] = {
        {"CCEE_CONTRATOS_PARAMETROS", "Conta_Email", 4, 150, 2,
         "ALTER TABLE [dbo].[CCEE_CONTRATOS_PARAMETROS] WITH NOCHECK ADD [Conta_Email][char](150) NULL "},
        {"QVR_Gestrix", "IDEmpresa_Default", 0, 0, 2, "ALTER TABLE [dbo].[QVR_Gestrix] WITH NOCHECK ADD [IDEmpresa_Default][int] NULL "},
        {"T", "C", 7, 25, 2, "ALTER TABLE [dbo].[T] WITH NOCHECK ADD [C][float] NULL "}, // no size but for char/nvarchar
        {"T", "C", 13, 0, 2, "ALTER TABLE [dbo].[T] WITH NOCHECK ADD [C][nvarchar](0) NULL "},
        {"T", "C", 99, 0, 2, "ALTER TABLE [dbo].[T] WITH NOCHECK ADD [C][] NULL "},
        {"T", "O'Brien", 0, 0, 2, "ALTER TABLE [dbo].[T] WITH NOCHECK ADD [OBrien][int] NULL "},
        {"QVR_PRODUCAO", "CODIGO_ERP", 4, 10, 3, "ALTER TABLE QVR_PRODUCAO ADD (CODIGO_ERP char(10))"},
        {"QVR_CONTRATOS", "DATABASE_NEGOCIADA", 29, 0, 3, "ALTER TABLE QVR_CONTRATOS ADD (DATABASE_NEGOCIADA DATE)"},
        {"T", "C", 4, 10, 1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComandoCriaCampo(QString::fromLatin1(c.tabela), QString::fromLatin1(c.campo), c.tipo, c.tamanho, c.dialeto),
                  QString::fromLatin1(c.sql))
            << c.campo << " " << c.dialeto;
}

TEST(AtualizaBanco, TheListOfColumnsWithTheirTypesAndSizes)
{
    // Table, column, SQL Server type, size, log separator: the 29 columns in the order they are added.
    const char* const esperado[29][5] = {
        {"CCEE_CONTRATOS_ENERGIA", "DataPrimReajuste", "datetime", "0", "."},
        {"QVR_CONTRATOS", "DATABASE_NEGOCIADA", "datetime", "0", "."},
        {"QVR_Gestrix", "IDEmpresa_Default", "int", "0", "."},
        {"QVR_CONTRATOS", "FATURA_EMPRESA_INST", "int", "0", "."},
        {"QVR_CONTRATOS", "PROPRIEDADE_EQPTOS", "int", "0", "."},
        {"QVR_CONTRATOS", "NEGOCIADOR", "int", "0", "."},
        {"CCEE_CONTRATOS_ENERGIA", "AtivoCorrespondente", "int", "0", "."},
        {"CCEE_CONTRATOS_PRECOS", "Posto_Unico", "int", "0", "."},
        {"QVR_EMPRESAS", "BLOCK_FINANCEIRO", "int", "0", "."},
        {"CCEE_CONTRATOS_PRECOS", "Collar_Min", "float", "0", "."},
        {"CCEE_CONTRATOS_PRECOS", "Collar_Max", "float", "0", "."},
        {"QVR_EMPRESAS", "VENDAS_ANO1", "float", "0", "."},
        {"QVR_EMPRESAS", "VENDAS_ANO2", "float", "0", "."},
        {"QVR_EMPRESAS", "VENDAS_ANO3", "float", "0", "."},
        {"QVR_EMPRESAS", "CONTRATOS_ANO1", "float", "0", "."},
        {"QVR_EMPRESAS", "CONTRATOS_ANO2", "float", "0", "."},
        {"QVR_EMPRESAS", "CONTRATOS_ANO3", "float", "0", "."},
        {"QVR_EMPRESAS", "SATS_ANO1", "float", "0", "."},
        {"QVR_EMPRESAS", "SATS_ANO2", "float", "0", "."},
        {"QVR_EMPRESAS", "SATS_ANO3", "float", "0", "."},
        {"QVR_CONTRATOS", "VALOR_NEGOCIADO", "float", "0", "."},
        {"CCEE_CONTRATOS_PARAMETROS", "Conta_Email", "char", "150", ":"},
        {"CCEE_CONTRATOS_ENERGIA", "FormaPagto", "char", "20", "."},
        {"QVR_CONTRATOS", "OBSERVACAO_NEGOCIACAO", "char", "250", ":"},
        {"QVR_CONTRATOS", "OBS_CONTRATO", "char", "250", ":"},
        {"QVR_PRODUCAO", "CODIGO_ERP", "char", "10", ":"},
        {"QVR_ENTREGAS", "CODIGO_ERP", "char", "10", ":"},
        {"QVR_FATCONTRATOS", "CODIGO_ERP", "char", "10", ":"},
        {"QVR_SERVICOS", "CODIGO_ERP", "char", "10", ":"},
    };
    const QList<CampoNovo> lista = ListaNovosCampos(2);
    ASSERT_EQ(lista.size(), 29);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(lista[i].tabela, QLatin1String(esperado[i][0])) << i + 1;
        EXPECT_EQ(lista[i].campo, QLatin1String(esperado[i][1])) << i + 1;
        EXPECT_EQ(NomeTipoCampo(lista[i].tipo), QLatin1String(esperado[i][2])) << i + 1;
        EXPECT_EQ(lista[i].tamanho, QByteArray(esperado[i][3]).toShort()) << i + 1;
        EXPECT_EQ(lista[i].separador, QLatin1String(esperado[i][4])) << i + 1;
    }
    // Oracle takes its own date type; the other types are the same codes.
    const QList<CampoNovo> oracle = ListaNovosCampos(3);
    ASSERT_EQ(oracle.size(), 29);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(NomeTipoCampo(oracle[i].tipo), i < 2 ? QStringLiteral("DATE") : QLatin1String(esperado[i][2])) << i + 1;
    EXPECT_EQ(ComandoCriaCampo(oracle[1].tabela, oracle[1].campo, oracle[1].tipo, oracle[1].tamanho, 3),
              QStringLiteral("ALTER TABLE QVR_CONTRATOS ADD (DATABASE_NEGOCIADA DATE)"));
}

TEST_F(AtualizaBancoTest, PresentColumnIsLeftAloneAndMissingOneIsAdded)
{
    EXPECT_TRUE(CriaCampo(QStringLiteral("QVR_CONTRATOS"), QStringLiteral("NEGOCIADOR"), 0, 0, *cnLocal));

    ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE QVR_TESTE_UPGRADE (ID INT NULL)")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_TESTE_UPGRADE (ID) VALUES (7)")));
    EXPECT_TRUE(CriaCampo(QStringLiteral("QVR_TESTE_UPGRADE"), QStringLiteral("Conta_Email"), 4, 150, *cnLocal));
    EXPECT_TRUE(CriaCampo(QStringLiteral("QVR_TESTE_UPGRADE"), QStringLiteral("Valor"), 7, 0, *cnLocal));
    EXPECT_TRUE(CriaCampo(QStringLiteral("QVR_TESTE_UPGRADE"), QStringLiteral("Quando"), 5, 0, *cnLocal));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral(
        "UPDATE QVR_TESTE_UPGRADE SET Conta_Email='a@b.c', Valor=1.5, Quando='06/15/2024 10:30'")));
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT ID, Conta_Email, Valor, Quando FROM QVR_TESTE_UPGRADE"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toInt(), 7); // rows kept
    EXPECT_EQ(rs->value(QStringLiteral("Conta_Email")).toString().trimmed(), QStringLiteral("a@b.c"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Valor")).toDouble(), 1.5);
    EXPECT_EQ(rs->value(QStringLiteral("Quando")).toDateTime(), QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
    EXPECT_EQ(log(), QString());
}

TEST_F(AtualizaBancoTest, FailuresAreLoggedAndOtherProbeErrorsCountAsPresent)
{
    // Missing table: the addition fails.
    EXPECT_FALSE(CriaCampo(QStringLiteral("TABELA_INEXISTENTE"), QStringLiteral("X"), 0, 0, *cnLocal));
    EXPECT_TRUE(log().contains(QStringLiteral("CriaCampo - ")));

    // A dialect without its own form sends the probe again, which fails the same way.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE QVR_TESTE_UPGRADE (ID INT NULL)")));
    intTipoBanco = 1;
    EXPECT_FALSE(CriaCampo(QStringLiteral("QVR_TESTE_UPGRADE"), QStringLiteral("X"), 0, 0, *cnLocal));
    intTipoBanco = 2;
    EXPECT_FALSE(temColuna(QStringLiteral("QVR_TESTE_UPGRADE"), QStringLiteral("X")));

    // A closed connection is not "unknown column": nothing is sent, the column counts as present.
    db::Connection fechada;
    EXPECT_TRUE(CriaCampo(QStringLiteral("QVR_TESTE_UPGRADE"), QStringLiteral("X"), 0, 0, fechada));
}

TEST_F(AtualizaBancoTest, FreshDatabaseAlreadyHasEveryColumnOfItsTables)
{
    // Every table of the list that the schema defines carries the upgrade's columns from the start.
    criaTabelasDaLista();
    for (const char* coluna : {"DATABASE_NEGOCIADA", "FATURA_EMPRESA_INST", "PROPRIEDADE_EQPTOS", "NEGOCIADOR",
                               "VALOR_NEGOCIADO", "OBSERVACAO_NEGOCIACAO", "OBS_CONTRATO"})
        EXPECT_TRUE(temColuna(QStringLiteral("QVR_CONTRATOS"), QString::fromLatin1(coluna))) << coluna;
    EXPECT_TRUE(temColuna(QStringLiteral("QVR_Gestrix"), QStringLiteral("IDEmpresa_Default")));
}

TEST_F(AtualizaBancoTest, UpgradeAddsTheListAndIsSilentTheSecondTime)
{
    criaTabelasDaLista();
    CriaNovosCampos();
    EXPECT_EQ(log(), QString());
    for (const auto& [t, c] : {std::pair{"CCEE_CONTRATOS_ENERGIA", "DataPrimReajuste"}, {"CCEE_CONTRATOS_PRECOS", "Collar_Max"},
                               {"CCEE_CONTRATOS_PARAMETROS", "Conta_Email"}, {"QVR_EMPRESAS", "SATS_ANO3"},
                               {"QVR_SERVICOS", "CODIGO_ERP"}})
        EXPECT_TRUE(temColuna(QString::fromLatin1(t), QString::fromLatin1(c))) << t << "." << c;
    CriaNovosCampos();
    EXPECT_EQ(log(), QString());
}

TEST_F(AtualizaBancoTest, UpgradeStopsAtTheFirstColumnThatCannotBeAdded)
{
    // A table missing from the database makes its column impossible to add; the table after it in the
    // list is made bare, so that its column shows whether the upgrade went on.
    for (const QString t : {QStringLiteral("QVR_ENTREGAS"), QStringLiteral("QVR_FATCONTRATOS")})
        if (temColuna(t, QStringLiteral("*")))
            ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE ") + t));
    criaTabelasDaLista({QStringLiteral("QVR_ENTREGAS")});
    CriaNovosCampos();
    EXPECT_TRUE(temColuna(QStringLiteral("QVR_PRODUCAO"), QStringLiteral("CODIGO_ERP")));
    EXPECT_FALSE(temColuna(QStringLiteral("QVR_FATCONTRATOS"), QStringLiteral("CODIGO_ERP")));
    const QStringList linhas = log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(" - CriaCampo - ")));
    EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8("Erro: Não foi possível criar campo QVR_ENTREGAS:CODIGO_ERP.")));
}

TEST_F(AtualizaBancoTest, UpgradeWithoutABusinessConnectionOnlyLogs)
{
    cnLocal.reset();
    CriaNovosCampos();
    EXPECT_TRUE(log().contains(QStringLiteral("CriaNovosCampos - Erro: ")));
}

} // namespace
