// A save over a stored row writes only the columns its user changed, over a row that still exists:
// what another workstation stored meanwhile in the other columns stays, a row deleted meanwhile is not
// written again, and the neighbours of the row are never touched.
#include "AuxiliaresDeTeste.h"
#include "core/app/Globals.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"

#include "TestDatabases.h"

#include <gtest/gtest.h>


namespace {

TEST(Regravacao, OnlyTheColumnsThatDifferFromTheSnapshotAreWritten)
{
    const QList<ColunaRegistro> carregadas = {{QStringLiteral("A"), QStringLiteral("1")},
                                              {QStringLiteral("B"), QStringLiteral("'x'")},
                                              {QStringLiteral("C"), QStringLiteral("NULL")},
                                              {QStringLiteral("NOVA"), QStringLiteral("9"), true},
                                              {QStringLiteral("T.TAXA"), QStringLiteral("2.89"), false, false, true}};
    const InstantaneoRegistro antes = InstantaneoDe(carregadas);
    struct Caso {
        const char* nome;
        QList<ColunaRegistro> agora;
        const InstantaneoRegistro* instantaneo;
        const char* sql;
    };
    auto com = [&](const QString& nome, const QString& valor) {
        QList<ColunaRegistro> r = carregadas;
        for (ColunaRegistro& k : r)
            if (k.nome == nome)
                k.valor = valor;
        return r;
    };
    QList<ColunaRegistro> comExtra = carregadas;
    comExtra.append({QStringLiteral("D"), QStringLiteral("4")});
    const Caso casos[] = {
        {"untouched", carregadas, &antes, ""},
        {"one column", com(QStringLiteral("B"), QStringLiteral("'y'")), &antes, "UPDATE T SET B='y', T.TAXA=2.89 WHERE ID=5"},
        {"back to Null", com(QStringLiteral("A"), QStringLiteral("NULL")), &antes, "UPDATE T SET A=NULL, T.TAXA=2.89 WHERE ID=5"},
        {"a column the load did not show", comExtra, &antes, "UPDATE T SET D=4, T.TAXA=2.89 WHERE ID=5"},
        {"an insert-only column changed", com(QStringLiteral("NOVA"), QStringLiteral("8")), &antes, ""},
        {"a stamp alone changed", com(QStringLiteral("T.TAXA"), QStringLiteral("3")), &antes, ""},
        {"no snapshot: every column", carregadas, nullptr, "UPDATE T SET A=1, B='x', C=NULL, T.TAXA=2.89 WHERE ID=5"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(SqlRegravaRegistro(QStringLiteral("T"), k.agora, QStringLiteral("ID=5"), k.instantaneo).toStdString(),
                  std::string(k.sql))
            << k.nome;
    }
    // A value derived from others goes with every save, an untouched one too.
    const QList<ColunaRegistro> derivada = {{QStringLiteral("A"), QStringLiteral("1")},
                                            {QStringLiteral("TOTAL"), QStringLiteral("5"), false, true}};
    const InstantaneoRegistro comDerivada = InstantaneoDe(derivada);
    EXPECT_EQ(SqlRegravaRegistro(QStringLiteral("T"), derivada, QStringLiteral("ID=5"), &comDerivada).toStdString(),
              "UPDATE T SET TOTAL=5 WHERE ID=5");
    // A value made from other columns is written with them, as the screen says them, so the row never
    // holds a digest made from a name it does not hold; a change of the others alone leaves it.
    const QList<ColunaRegistro> digest = {{QStringLiteral("NOME"), QStringLiteral("'ANA'")},
                                          {QStringLiteral("EMAIL"), QStringLiteral("'a@q'")},
                                          {QStringLiteral("SENHA"), QStringLiteral("'d1'"), false, false, false, {QStringLiteral("NOME")}}};
    const InstantaneoRegistro comDigest = InstantaneoDe(digest);
    QList<ColunaRegistro> novaSenha = digest, novoEmail = digest;
    novaSenha[2].valor = QStringLiteral("'d2'");
    novoEmail[1].valor = QStringLiteral("'b@q'");
    EXPECT_EQ(SqlRegravaRegistro(QStringLiteral("T"), novaSenha, QStringLiteral("ID=5"), &comDigest).toStdString(),
              "UPDATE T SET SENHA='d2', NOME='ANA' WHERE ID=5");
    EXPECT_EQ(SqlRegravaRegistro(QStringLiteral("T"), novoEmail, QStringLiteral("ID=5"), &comDigest).toStdString(),
              "UPDATE T SET EMAIL='b@q' WHERE ID=5");
    novaSenha[0].valor = QStringLiteral("'BIA'");
    EXPECT_EQ(SqlRegravaRegistro(QStringLiteral("T"), novaSenha, QStringLiteral("ID=5"), &comDigest).toStdString(),
              "UPDATE T SET NOME='BIA', SENHA='d2' WHERE ID=5");

    // The columns a guard protects, with or without their table's name, in any letter case.
    EXPECT_TRUE(AlteraAlgumaDe(com(QStringLiteral("B"), QStringLiteral("'y'")), &antes, {QStringLiteral("b")}));
    EXPECT_TRUE(AlteraAlgumaDe(com(QStringLiteral("B"), QStringLiteral("'y'")), &antes, {QStringLiteral("TAXA")}));
    EXPECT_FALSE(AlteraAlgumaDe(com(QStringLiteral("B"), QStringLiteral("'y'")), &antes, {QStringLiteral("A")}));
    EXPECT_FALSE(AlteraAlgumaDe(carregadas, &antes, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("TAXA")}));

    // Taken again after the screen set a value by itself, the snapshot holds it.
    InstantaneoRegistro acertado = antes;
    AcertaInstantaneo(acertado, com(QStringLiteral("C"), QStringLiteral("3")), {QStringLiteral("C")});
    EXPECT_TRUE(SqlRegravaRegistro(QStringLiteral("T"), com(QStringLiteral("C"), QStringLiteral("3")), QStringLiteral("ID=5"), &acertado)
                    .isEmpty());
    EXPECT_EQ(AvisoRegistroExcluido(QString::fromUtf8("Este gateway foi excluído")),
              QString::fromUtf8("Este gateway foi excluído por outro usuário: nada foi gravado."));
    EXPECT_EQ(AvisoOutroUsuario(QString::fromUtf8("Este contato foi excluído"), QString::fromUtf8("nada foi excluído")),
              QString::fromUtf8("Este contato foi excluído por outro usuário: nada foi excluído."));
}

// Two workstations on one database: this one loaded row 2 (between rows 1 and 3), the other changed
// it or deleted it, then this one saves its one change.
class RegravacaoDuasEstacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::setScripted(true);
        mensagens::clear();
        lngIDUsuario = 3;
        executa(QStringLiteral("CREATE TABLE FICHAS (ID int, NOME varchar(50), CIDADE varchar(50), SALDO float, ESTADO int)"));
        for (int id = 1; id <= 3; ++id)
            executa(QStringLiteral("INSERT INTO FICHAS (ID, NOME, CIDADE, SALDO, ESTADO) VALUES (%1, 'Nome %1', 'Cidade %1', %1.5, 0)")
                        .arg(id));
        outra.open(dbs.connectionString(QStringLiteral("business")));
        ASSERT_TRUE(outra.isOpen());
    }
    void TearDown() override
    {
        outra.close();
        lngIDUsuario = 0;
    }
    void executa(const QString& sql) { ASSERT_TRUE(dbs.business().execute(sql)) << sql.toStdString(); }
    QString linha(int id)
    {
        auto rs = outra.openRecordsetWhole(QStringLiteral("SELECT NOME, CIDADE, SALDO, ESTADO FROM FICHAS WHERE ID=%1").arg(id));
        if (rs->eof())
            return QStringLiteral("(none)");
        return rs->field(0).toString() + u'|' + rs->field(1).toString() + u'|' + rs->field(2).toString() + u'|'
            + rs->field(3).toString();
    }
    long long auditadas()
    {
        auto rs = outra.openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE Tabela='FICHAS'"));
        return rs->field(0).toLong();
    }
    // The editor's columns of row 2, with the name it shows.
    static QList<ColunaRegistro> colunas(const QString& nome)
    {
        return {{QStringLiteral("NOME"), SqlQuote(nome)},
                {QStringLiteral("CIDADE"), QStringLiteral("'Cidade 2'")},
                {QStringLiteral("SALDO"), QStringLiteral("2.5")}};
    }

    TestDatabases dbs;
    db::Connection outra;
};

TEST_F(RegravacaoDuasEstacoes, TheOtherWorkstationsColumnsStayAndTheNeighboursAreUntouched)
{
    const InstantaneoRegistro carregado = InstantaneoDe(colunas(QStringLiteral("Nome 2")));
    const QString vizinhos = linha(1) + linha(3);
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE FICHAS SET CIDADE='Recife', SALDO=99, ESTADO=1 WHERE ID=2")));
    for (const bool auditada : {true, false}) {
        SCOPED_TRACE(auditada ? "audited" : "straight");
        const long long antes = auditadas();
        const QString nome = auditada ? QStringLiteral("Novo") : QStringLiteral("Outro");
        EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(nome), QStringLiteral("ID=2"), &carregado, auditada),
                  Regravacao::Gravada);
        EXPECT_EQ(linha(2), nome + QStringLiteral("|Recife|99|1"));
        EXPECT_EQ(auditadas(), antes + (auditada ? 1 : 0));
    }
    // Untouched: nothing written, the row found.
    const InstantaneoRegistro salvo = InstantaneoDe(colunas(QStringLiteral("Outro")));
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Outro")), QStringLiteral("ID=2"), &salvo),
              Regravacao::NadaMudou);
    EXPECT_EQ(linha(1) + linha(3), vizinhos);
}

TEST_F(RegravacaoDuasEstacoes, ARowDeletedMeanwhileIsNeitherWrittenNorMadeAgain)
{
    const InstantaneoRegistro carregado = InstantaneoDe(colunas(QStringLiteral("Nome 2")));
    const QString vizinhos = linha(1) + linha(3);
    ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM FICHAS WHERE ID=2")));
    // Changed or untouched, the save finds no row and writes nothing.
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Novo")), QStringLiteral("ID=2"), &carregado),
              Regravacao::SemLinha);
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Nome 2")), QStringLiteral("ID=2"),
                              &carregado),
              Regravacao::SemLinha);
    EXPECT_EQ(linha(2), QStringLiteral("(none)"));
    EXPECT_EQ(linha(1) + linha(3), vizinhos);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(RegravacaoDuasEstacoes, AGuardKeepsTheWriteOffARowThatNoLongerHoldsWhatWasLoaded)
{
    const InstantaneoRegistro carregado = InstantaneoDe(colunas(QStringLiteral("Nome 2")));
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE FICHAS SET ESTADO=1 WHERE ID=2")));
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Novo")), QStringLiteral("ID=2"), &carregado,
                              true, QStringLiteral(" AND ESTADO=0")),
              Regravacao::SemLinha);
    EXPECT_EQ(linha(2), QStringLiteral("Nome 2|Cidade 2|2,5|1"));
    // Nothing to write: the guard plays no part, the row is there.
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Nome 2")), QStringLiteral("ID=2"),
                              &carregado, true, QStringLiteral(" AND ESTADO=0")),
              Regravacao::NadaMudou);
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Novo")), QStringLiteral("ID=2"), &carregado,
                              true, QStringLiteral(" AND ESTADO=1")),
              Regravacao::Gravada);
    EXPECT_EQ(linha(2), QStringLiteral("Novo|Cidade 2|2,5|1"));
    // An action's own guarded statement counts the rows it changed, through either path.
    EXPECT_EQ(ExecutaGuardado(dbs.business(), QStringLiteral("UPDATE FICHAS SET SALDO=7 WHERE ID=2 AND ESTADO=0")), 0);
    EXPECT_EQ(ExecutaGuardado(dbs.business(), QStringLiteral("UPDATE FICHAS SET SALDO=7 WHERE ID=2 AND ESTADO=1"), false), 1);
    EXPECT_EQ(linha(2), QStringLiteral("Novo|Cidade 2|7|1"));
    EXPECT_THROW((void)ExecutaGuardado(outra, QStringLiteral("DELETE FROM NAO_EXISTE WHERE ID=2"), false), GravacaoRecusada);
}

TEST_F(RegravacaoDuasEstacoes, AStatementTheDatabaseRefusesThrows)
{
    const QList<ColunaRegistro> erradas = {{QStringLiteral("NAO_EXISTE"), QStringLiteral("1")}};
    for (const bool auditada : {true, false}) {
        mensagens::clear();
        EXPECT_THROW((void)RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), erradas, QStringLiteral("ID=2"), nullptr, auditada),
                     GravacaoRecusada);
        // The audited execution tells the user; a straight write leaves that to its caller.
        EXPECT_EQ(mensagens::shown().size(), auditada ? 1 : 0);
    }
    EXPECT_EQ(linha(2), QStringLiteral("Nome 2|Cidade 2|2,5|0"));
    // A text the database cannot hold is refused before anything runs: a failure, not a row deleted.
    EXPECT_THROW((void)RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("No") + QChar(0) + u'v'),
                                 QStringLiteral("ID=2"), nullptr),
                 GravacaoRecusada);
    EXPECT_EQ(linha(2), QStringLiteral("Nome 2|Cidade 2|2,5|0"));
    // The refusal left on the connection is not the next save's: a good straight save is written.
    ASSERT_FALSE(dbs.business().execute(QStringLiteral("UPDATE NAO_EXISTE SET X=1")));
    ASSERT_FALSE(dbs.business().errors().isEmpty());
    const InstantaneoRegistro carregado = InstantaneoDe(colunas(QStringLiteral("Nome 2")));
    EXPECT_EQ(RegravaRegistro(dbs.business(), QStringLiteral("FICHAS"), colunas(QStringLiteral("Novo")), QStringLiteral("ID=2"),
                              &carregado, false),
              Regravacao::Gravada);
    EXPECT_EQ(linha(2), QStringLiteral("Novo|Cidade 2|2,5|0"));
}

} // namespace
