#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/CodePage1252.h"
#include "shell/modAtualizaBanco.h"
#include "shell/modDireitos.h"
#include "core/text/Runtime.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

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
    EXPECT_EQ(rs->value(QStringLiteral("Quando")).toDateTime(), rt::DataHora(QDate(2024, 6, 15), QTime(10, 30)));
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

// The embedded engine tells a column or table it does not have apart from every other failure of a
// query, as a server tells them by their SQLSTATE: only the first answers "there is no such thing".
TEST_F(AtualizaBancoTest, TheEngineTellsAnUnknownNameApartFromAReadItRefuses)
{
    const auto falha = [&](const QString& sql) -> std::optional<db::DbError> {
        try {
            dbs.business().openRecordset(sql);
        } catch (const db::DbError& e) {
            return e;
        }
        return std::nullopt;
    };
    const struct {
        const char* caso;
        const char* sql;
        const char* estado;
    } casos[] = {
        {"a column it does not have", "SELECT NAO_EXISTE FROM QVR_EMPRESAS", db::kSqlStateUnknownColumn},
        {"a table it does not have", "SELECT IDEMPRESA FROM QVR_NAO_EXISTE", db::kSqlStateUnknownTable},
        {"a syntax error", "SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE", ""},
        {"an expression it refuses", "SELECT IDEMPRESA FROM QVR_EMPRESAS WHERE IDEMPRESA IN (SELECT 1, 2)", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto e = falha(QLatin1String(c.sql));
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->number(), db::errCommandText);
        EXPECT_EQ(e->sqlState(), QLatin1String(c.estado));
        EXPECT_EQ(e->unknownName(), *c.estado != 0);
    }
    // A column whose read the login may not make is there: refused, not unknown.
    LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_EMPRESAS.BLOCK_FINANCEIRO")});
    const auto recusada = falha(QStringLiteral("SELECT BLOCK_FINANCEIRO FROM QVR_EMPRESAS"));
    ASSERT_TRUE(negada.recusou());
    ASSERT_TRUE(recusada.has_value());
    EXPECT_FALSE(recusada->unknownName()) << recusada->message().toStdString();
    EXPECT_TRUE(recusada->sqlState().isEmpty());
}

// A probe refused for another reason than an unknown column (here a read the login may not make) counts
// as the column present: no ALTER is sent for a column that is there (it would fail, "duplicate column
// name", and stop the upgrade), the upgrade goes on to the columns after it, and the rows already in the
// table keep what they hold.
TEST_F(AtualizaBancoTest, AProbeRefusedForAnotherReasonCountsAsPresentAndTheUpgradeGoesOn)
{
    criaTabelasDaLista();
    ASSERT_TRUE(temColuna(QStringLiteral("QVR_EMPRESAS"), QStringLiteral("BLOCK_FINANCEIRO")));
    // Columns after it in the list, still to be added.
    for (const char* c : {"Collar_Min", "Collar_Max"})
        ASSERT_FALSE(temColuna(QStringLiteral("CCEE_CONTRATOS_PRECOS"), QLatin1String(c))) << c;
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, BLOCK_FINANCEIRO) VALUES "
                                                      "('Bloqueada', 1), ('Livre', 0), ('Sem valor', NULL)")));
    const auto bloqueios = [&] {
        QStringList r;
        auto rs = dbs.business().openRecordset(
            QStringLiteral("SELECT EMP_NomeFantasia, BLOCK_FINANCEIRO FROM QVR_EMPRESAS ORDER BY IDEMPRESA"));
        for (; !rs->eof(); rs->moveNext())
            r << rs->field(0).toString() + u'=' + (rs->field(1).isNull() ? QStringLiteral("NULL") : rs->field(1).toString());
        return r;
    };
    const QStringList antes = bloqueios();
    ASSERT_EQ(antes.size(), 3);
    {
        LeituraNegada negada(*cnLocal, {QStringLiteral("QVR_EMPRESAS.BLOCK_FINANCEIRO")});
        CriaNovosCampos();
        ASSERT_TRUE(negada.recusou());
    }
    EXPECT_EQ(log(), QString());
    for (const char* c : {"Collar_Min", "Collar_Max"})
        EXPECT_TRUE(temColuna(QStringLiteral("CCEE_CONTRATOS_PRECOS"), QLatin1String(c))) << c;
    EXPECT_EQ(bloqueios(), antes);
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

// ---- The program's own tables ---------------------------------------------------------------
// These tests also run through the ODBC driver (test_shell_odbc), as on a server reached by ODBC.

TEST(TabelasPrograma, EachScriptHoldsItsTablesGuardedOnce)
{
    const auto nomes = [](const QString& banco) {
        QStringList r;
        for (const TabelaPrograma& t : TabelasPrograma(banco)) {
            r << t.nome;
            EXPECT_TRUE(t.comando.startsWith(QStringLiteral("IF OBJECT_ID(N'dbo.") + t.nome + QStringLiteral("', N'U') IS NULL\n")
                                             + QStringLiteral("CREATE TABLE dbo.") + t.nome + QStringLiteral(" (")))
                << t.comando.toStdString();
            EXPECT_TRUE(t.comando.endsWith(QStringLiteral(");"))) << t.comando.toStdString();
            EXPECT_EQ(t.comando.count(QStringLiteral("CREATE TABLE")), 1) << t.comando.toStdString();
            EXPECT_FALSE(t.comando.contains(QStringLiteral("--"))) << t.comando.toStdString();
        }
        return r;
    };
    EXPECT_EQ(nomes(QStringLiteral("business")),
              QStringList({"QVR_NUMERACAO", "QVR_NUMEROS_CONTRATOS", "QVR_NUMEROS_OFERTAS", "QVR_NUMEROS_SAT",
                           "QVR_RECUSAS_PORTAL"}));
    EXPECT_EQ(nomes(QStringLiteral("portal")), QStringList({"QVR_LOGSQL_WEB_APLICADOS"}));
    EXPECT_TRUE(TabelasPrograma(QStringLiteral("erp")).isEmpty());
}

namespace {

class TabelasProgramaTest : public AtualizaBancoTest {
protected:
    void SetUp() override { mensagens::clear(); }
    void TearDown() override
    {
        AtualizaBancoTest::TearDown();
        mensagens::clear();
    }
    static bool existe(db::Connection& cn, const QString& tabela)
    {
        auto rs = cn.openRecordset(QStringLiteral("SELECT OBJECT_ID(N'dbo.") + tabela + QStringLiteral("', N'U')"));
        return !rs->field(0).isNull();
    }
    static QStringList colunas(db::Connection& cn, const QString& tabela)
    {
        auto rs = cn.openRecordset(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE 1=0"));
        QStringList r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r << rs->fieldName(i);
        return r;
    }
    static long long conta(db::Connection& cn, const QString& tabela)
    {
        auto rs = cn.openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        return rs->field(0).toLong();
    }
    static void apaga(db::Connection& cn, const QString& tabela)
    {
        ASSERT_TRUE(cn.execute(QStringLiteral("DROP TABLE ") + tabela)) << cn.errors().join(u' ').toStdString();
    }
    QStringList criadasNoLog() const
    {
        QStringList r;
        for (const QString& linha : log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (linha.contains(QStringLiteral("Tabela criada: ")))
                r << linha.section(QStringLiteral("Tabela criada: "), 1);
        return r;
    }

    GuardaEstado estado;
};

} // namespace

// A database without them gets them as the embedded schema defines them, unique keys included; the
// tables already there keep their rows; a second run changes nothing and logs nothing.
TEST_F(TabelasProgramaTest, AFullRightsLoginCreatesTheMissingOnesOnceAndKeepsRows)
{
    db::Connection& negocio = dbs.business();
    db::Connection& portal = dbs.portal();
    const QStringList colunasContratos = colunas(negocio, QStringLiteral("QVR_NUMEROS_CONTRATOS"));
    const QStringList colunasNumeracao = colunas(negocio, QStringLiteral("QVR_NUMERACAO"));
    const QStringList colunasAplicados = colunas(portal, QStringLiteral("QVR_LOGSQL_WEB_APLICADOS"));
    for (const char* t : {"QVR_NUMERACAO", "QVR_NUMEROS_CONTRATOS"})
        apaga(negocio, QLatin1String(t));
    apaga(portal, QStringLiteral("QVR_LOGSQL_WEB_APLICADOS"));
    // Neighbours already there, with rows.
    ASSERT_TRUE(negocio.execute("INSERT INTO QVR_NUMEROS_SAT (NUMERO, DATA_RESERVA) VALUES (41, '06/15/2026')"));
    ASSERT_TRUE(negocio.execute("INSERT INTO QVR_NUMEROS_OFERTAS (NumOferta) VALUES ('OF-7/26')"));

    lngDireitosUsuario = kTodosDireitos;
    EXPECT_TRUE(VerificaTabelasPrograma().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(criadasNoLog(), QStringList({"dbo.QVR_NUMERACAO.", "dbo.QVR_NUMEROS_CONTRATOS.", "dbo.QVR_LOGSQL_WEB_APLICADOS."}));
    EXPECT_EQ(colunas(negocio, QStringLiteral("QVR_NUMEROS_CONTRATOS")), colunasContratos);
    EXPECT_EQ(colunas(negocio, QStringLiteral("QVR_NUMERACAO")), colunasNumeracao);
    EXPECT_EQ(colunas(portal, QStringLiteral("QVR_LOGSQL_WEB_APLICADOS")), colunasAplicados);
    EXPECT_EQ(conta(negocio, QStringLiteral("QVR_NUMEROS_SAT")), 1);
    EXPECT_EQ(conta(negocio, QStringLiteral("QVR_NUMEROS_OFERTAS")), 1);

    // The created tables work as the numbering needs them: their keys refuse a number taken twice.
    ASSERT_TRUE(negocio.execute("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (500, 0)"));
    EXPECT_FALSE(negocio.execute("INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (500, 0)"));
    ASSERT_TRUE(negocio.execute("INSERT INTO QVR_NUMERACAO (NOME, ULTIMO) VALUES ('PDC_NumOP', 12)"));
    EXPECT_FALSE(negocio.execute("INSERT INTO QVR_NUMERACAO (NOME, ULTIMO) VALUES ('PDC_NumOP', 13)"));
    ASSERT_TRUE(portal.execute("INSERT INTO QVR_LOGSQL_WEB_APLICADOS (CHAVE, IDLOG) VALUES ('k1', 1)"));
    EXPECT_FALSE(portal.execute("INSERT INTO QVR_LOGSQL_WEB_APLICADOS (CHAVE, IDLOG) VALUES ('k1', 2)"));

    EXPECT_TRUE(VerificaTabelasPrograma().isEmpty());
    EXPECT_EQ(criadasNoLog().size(), 3);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(conta(negocio, QStringLiteral("QVR_NUMEROS_CONTRATOS")), 1);
    EXPECT_EQ(conta(negocio, QStringLiteral("QVR_NUMERACAO")), 1);
    EXPECT_EQ(conta(negocio, QStringLiteral("QVR_NUMEROS_SAT")), 1);
    EXPECT_EQ(conta(portal, QStringLiteral("QVR_LOGSQL_WEB_APLICADOS")), 1);
}

// A user without all rights creates nothing and is told, in one message, which tables are missing
// and in which database; the portal is looked at only while it is connected.
TEST_F(TabelasProgramaTest, AUserWithoutAllRightsIsToldWhichAreMissing)
{
    apaga(dbs.business(), QStringLiteral("QVR_NUMEROS_OFERTAS"));
    apaga(dbs.portal(), QStringLiteral("QVR_LOGSQL_WEB_APLICADOS"));
    lngDireitosUsuario = kTodosDireitos - 1;
    EXPECT_EQ(VerificaTabelasPrograma(), QStringList({"QVR_NUMEROS_OFERTAS", "QVR_LOGSQL_WEB_APLICADOS"}));
    EXPECT_FALSE(existe(dbs.business(), QStringLiteral("QVR_NUMEROS_OFERTAS")));
    EXPECT_FALSE(existe(dbs.portal(), QStringLiteral("QVR_LOGSQL_WEB_APLICADOS")));
    EXPECT_TRUE(criadasNoLog().isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    const mensagens::Shown m = mensagens::last();
    EXPECT_TRUE(m.prompt.contains(QStringLiteral("QVR_NUMEROS_OFERTAS (banco local)"))) << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains(QStringLiteral("QVR_LOGSQL_WEB_APLICADOS (banco Zentrova)"))) << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains(QString::fromUtf8("Um usuário com todos os direitos as cria"))) << m.prompt.toStdString();
    EXPECT_EQ(m.style & 0x70, vbExclamation);

    mensagens::clear();
    bolConectadoWeb = false;
    EXPECT_EQ(VerificaTabelasPrograma(), QStringList({"QVR_NUMEROS_OFERTAS"}));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_FALSE(mensagens::last().prompt.contains(QStringLiteral("QVR_LOGSQL_WEB_APLICADOS")));

    // Without a portal connection, or with the business one closed, there is nothing to ask.
    mensagens::clear();
    bolConectadoWeb = true;
    cnWeb.reset();
    EXPECT_EQ(VerificaTabelasPrograma(), QStringList({"QVR_NUMEROS_OFERTAS"}));
    dbs.business().close();
    EXPECT_TRUE(VerificaTabelasPrograma().isEmpty());
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_FALSE(log().contains(QStringLiteral("Erro"))) << log().toStdString();
}

// A program table made by an older version, without a column added since (the workstation that takes
// a stored portal refusal marks it in TOMADA_POR): a full-rights login adds the column as the script
// defines it, rows kept, and a second login adds nothing; any other login is told which column is
// missing; a probe the database refuses for another reason adds nothing and names nothing.
TEST_F(TabelasProgramaTest, AProgramTableOfAnOlderVersionGetsTheColumnsAddedSince)
{
    db::Connection& negocio = dbs.business();
    // Whether the file's table answers for the column (what the engine knows of the schema from db/ is
    // not asked: a "*" would list the columns this build defines).
    const auto temTomadaPor = [&negocio] {
        try {
            negocio.openRecordset("SELECT TOMADA_POR FROM QVR_RECUSAS_PORTAL WHERE 1=0");
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };
    ASSERT_TRUE(temTomadaPor());
    apaga(negocio, QStringLiteral("QVR_RECUSAS_PORTAL"));
    ASSERT_TRUE(negocio.execute("CREATE TABLE QVR_RECUSAS_PORTAL (IDLOG INT NOT NULL PRIMARY KEY, MOTIVO VARCHAR(2000) NULL, "
                                "DATA_RECUSA DATETIME NULL)"));
    ASSERT_FALSE(temTomadaPor());
    ASSERT_TRUE(negocio.execute("INSERT INTO QVR_RECUSAS_PORTAL (IDLOG, MOTIVO) VALUES (7, 'recusado')"));
    ASSERT_TRUE(negocio.execute("INSERT INTO QVR_NUMEROS_SAT (NUMERO, DATA_RESERVA) VALUES (41, '06/15/2026')"));
    const auto camposNoLog = [this] {
        QStringList r;
        for (const QString& l : log().split(u'\n'))
            if (l.contains(QStringLiteral("Campo criado: ")))
                r << l.section(QStringLiteral("Campo criado: "), 1).trimmed();
        return r;
    };

    // Any other login creates nothing and is told which column of which table is missing.
    lngDireitosUsuario = kTodosDireitos - 1;
    EXPECT_EQ(VerificaTabelasPrograma(), QStringList({"QVR_RECUSAS_PORTAL.TOMADA_POR"}));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("QVR_RECUSAS_PORTAL.TOMADA_POR (banco local)")))
        << mensagens::last().prompt.toStdString();
    EXPECT_FALSE(temTomadaPor());
    EXPECT_TRUE(camposNoLog().isEmpty());

    // A full-rights login whose database login may not alter tables: the database's words are logged
    // and the column named to the user.
    mensagens::clear();
    lngDireitosUsuario = kTodosDireitos;
    sqlite3* arquivo = static_cast<db::SqliteBackend*>(negocio.backend())->handle();
    ASSERT_EQ(sqlite3_exec(arquivo, "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(VerificaTabelasPrograma(), QStringList({"QVR_RECUSAS_PORTAL.TOMADA_POR"}));
    ASSERT_EQ(sqlite3_exec(arquivo, "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(log().contains(QStringLiteral(" - CriaCampo - "))) << log().toStdString();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("Não foi possível criá-las")));
    EXPECT_FALSE(temTomadaPor());
    EXPECT_TRUE(camposNoLog().isEmpty());

    // A full-rights login adds it as the script defines it, once; the rows and the neighbours stay.
    mensagens::clear();
    const qsizetype falhasAntes = log().count(QStringLiteral(" - CriaCampo - "));
    EXPECT_TRUE(VerificaTabelasPrograma().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(camposNoLog(), QStringList({"dbo.QVR_RECUSAS_PORTAL.TOMADA_POR."}));
    auto rs = negocio.openRecordset("SELECT IDLOG, MOTIVO, TOMADA_POR FROM QVR_RECUSAS_PORTAL");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toLong(), 7);
    EXPECT_EQ(rs->field(1).toString(), QStringLiteral("recusado"));
    EXPECT_TRUE(rs->field(2).isNull());
    rs->close();
    ASSERT_TRUE(negocio.execute("UPDATE QVR_RECUSAS_PORTAL SET TOMADA_POR='estacao-1' WHERE IDLOG=7"));
    EXPECT_EQ(conta(negocio, QStringLiteral("QVR_NUMEROS_SAT")), 1);
    EXPECT_TRUE(VerificaTabelasPrograma().isEmpty());
    EXPECT_EQ(camposNoLog().size(), 1);

    // A probe refused by a permission says nothing of the column: nothing is altered on a guess and
    // nothing named; the log says why.
    {
        LeituraNegada negada(negocio, {QStringLiteral("QVR_RECUSAS_PORTAL")});
        EXPECT_TRUE(VerificaTabelasPrograma().isEmpty());
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(camposNoLog().size(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("CriaColunasPrograma - Erro: ")));
    EXPECT_EQ(log().count(QStringLiteral(" - CriaCampo - ")), falhasAntes) << log().toStdString();
}

// The columns of a table's statement as the script writes them; a table constraint is none.
TEST(ColunasProgramaTeste, EachColumnOfTheStatementWithItsDefinition)
{
    QStringList lidas;
    for (const QString& banco : {QStringLiteral("business"), QStringLiteral("portal")})
        for (const TabelaPrograma& t : TabelasPrograma(banco))
            for (const ColunaPrograma& c : ColunasPrograma(t))
                lidas << t.nome + u'.' + c.definicao;
    EXPECT_TRUE(lidas.contains(QStringLiteral("QVR_RECUSAS_PORTAL.TOMADA_POR VARCHAR(64) NULL"))) << lidas.join(u'|').toStdString();
    EXPECT_TRUE(lidas.contains(QStringLiteral("QVR_NUMERACAO.NOME VARCHAR(30) NOT NULL PRIMARY KEY"))) << lidas.join(u'|').toStdString();
    EXPECT_TRUE(lidas.contains(QStringLiteral("QVR_LOGSQL_WEB_APLICADOS.DataAplicacao DATETIME NULL"))) << lidas.join(u'|').toStdString();
    for (const QString& l : lidas)
        EXPECT_FALSE(l.contains(QStringLiteral("CONSTRAINT"))) << l.toStdString();

    const TabelaPrograma t{QStringLiteral("T"), QStringLiteral("IF OBJECT_ID(N'dbo.T', N'U') IS NULL\nCREATE TABLE dbo.T (\n"
                                                                  "    A INT NOT NULL,\n    B CHAR(40) NULL,\n"
                                                                  "    CONSTRAINT PK_T PRIMARY KEY (A)\n);")};
    QStringList nomes;
    for (const ColunaPrograma& c : ColunasPrograma(t))
        nomes << c.nome + u'=' + c.definicao;
    EXPECT_EQ(nomes, QStringList({"A=A INT NOT NULL", "B=B CHAR(40) NULL"}));
}

// A table that cannot be created (here an object of its name that is not a table stands in the way,
// as a login without the right to create tables would fail) is logged, named to the user, and the
// others are still created; a probe that cannot be answered leaves its table alone.
TEST_F(TabelasProgramaTest, ATableThatCannotBeCreatedIsLoggedAndNamed)
{
    db::Connection& negocio = dbs.business();
    apaga(negocio, QStringLiteral("QVR_NUMERACAO"));
    apaga(negocio, QStringLiteral("QVR_NUMEROS_SAT"));
    ASSERT_TRUE(negocio.execute("CREATE VIEW QVR_NUMERACAO AS SELECT 1 AS NOME"));
    lngDireitosUsuario = kTodosDireitos;
    EXPECT_EQ(VerificaTabelasPrograma(), QStringList({"QVR_NUMERACAO"}));
    EXPECT_TRUE(existe(negocio, QStringLiteral("QVR_NUMEROS_SAT")));
    EXPECT_EQ(criadasNoLog(), QStringList({"dbo.QVR_NUMEROS_SAT."}));
    EXPECT_TRUE(log().contains(QStringLiteral(" - CriaTabela - ")));
    EXPECT_TRUE(log().contains(QString::fromUtf8("Erro: Não foi possível criar tabela QVR_NUMERACAO.")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("QVR_NUMERACAO (banco local)")));
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("Não foi possível criá-las")));

    db::Connection fechada;
    EXPECT_TRUE(CriaTabelasPrograma(fechada, QStringLiteral("business"), true).isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("CriaTabelasPrograma - Erro: ")));
}

} // namespace
