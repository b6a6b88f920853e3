// The rows a window loaded, read again inside an action's transaction: what another workstation
// changed, added or deleted meanwhile is told column by column, and the rows as they stand now are at
// hand for the action that lets a value flow.
#include "TestDatabases.h"

#include "core/app/LinhasCarregadas.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <gtest/gtest.h>

namespace {

QString n(long long v) { return QString::number(v); }

class LinhasCarregadasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        outra.open(dbs.connectionString(QStringLiteral("portal")));
        ASSERT_TRUE(outra.isOpen());
        for (const char* sql : {"INSERT INTO GRUPOS (GROUPSNAME) VALUES ('Lojas')", "INSERT INTO GRUPOS (GROUPSNAME) VALUES ('Outro')"})
            ASSERT_TRUE(dbs.portal().execute(QLatin1String(sql)));
        grupo = 1;
        for (int ponto : {11, 12, 13})
            ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, ") + n(ponto) + u')'));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (2, 11)")));
        for (const char* nome : {"A", "B"})
            ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, ULTVALORLIDO) VALUES (7, '")
                                             + QLatin1String(nome) + QStringLiteral("', 1.5)")));
    }
    void TearDown() override { outra.close(); }

    // The window's load: the group's members and point 1, as a loader walks its recordsets.
    void carrega()
    {
        auto rs = dbs.portal().openRecordsetWhole(QStringLiteral("SELECT GroupID, SUBSTATIONID FROM GRUPO WHERE GroupID=1"));
        for (; !rs->eof(); rs->moveNext())
            linhas.guarda(QStringLiteral("membros"), QStringLiteral("GRUPO"), QStringLiteral("GroupID=1"), *rs);
        auto p = dbs.portal().openRecordsetWhole(QStringLiteral("SELECT * FROM SUBSTATIONS WHERE SUBSTATIONID=1"));
        linhas.guarda(QStringLiteral("ponto"), QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=1"), *p);
    }
    ReleituraLinhas rele(const QString& nome, const QStringList& colunas = {})
    {
        db::Transaction t(dbs.portal());
        return linhas.rele(dbs.portal(), nome, colunas);
    }

    TestDatabases dbs;
    db::Connection outra;
    LinhasCarregadas linhas;
    long grupo = 0;
};

TEST_F(LinhasCarregadasTeste, RowsUnchangedReadTheSameAndKeepWhatTheLoadRead)
{
    carrega();
    EXPECT_EQ(linhas.linhas(QStringLiteral("membros")).linhas.size(), 3);
    EXPECT_EQ(linhas.linhas(QStringLiteral("ponto")).valor(QStringLiteral("substationname")).toString(), QStringLiteral("A"));
    // Another row of the table, and the same point in another group, are not what the window loaded.
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='Bx' WHERE SUBSTATIONID=2")));
    ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM GRUPO WHERE GroupID=2")));
    for (const char* nome : {"membros", "ponto"}) {
        const auto r = rele(QLatin1String(nome));
        EXPECT_TRUE(r.igual()) << nome << ": " << r.mudadas.join(u',').toStdString();
    }
    EXPECT_EQ(rele(QStringLiteral("ponto")).valor(QStringLiteral("SUBSTATIONNAME")).toString(), QStringLiteral("A"));
}

TEST_F(LinhasCarregadasTeste, AChangedValueIsNamedAndTheRowAsItStandsIsAtHand)
{
    carrega();
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET SUBSTATIONNAME='Nova', CONTROLLERID=9 WHERE SUBSTATIONID=1")));
    const auto r = rele(QStringLiteral("ponto"));
    EXPECT_EQ(r.estado, ReleituraLinhas::Estado::Mudou);
    EXPECT_EQ(r.mudadas, (QStringList{QStringLiteral("CONTROLLERID"), QStringLiteral("SUBSTATIONNAME")}));
    EXPECT_EQ(r.valor(QStringLiteral("CONTROLLERID")).toLongLong(), 9);
    // An action that relies only on other columns goes on.
    EXPECT_TRUE(rele(QStringLiteral("ponto"), {QStringLiteral("SUBDEVICEID"), QStringLiteral("Frequencia")}).igual());
    EXPECT_EQ(rele(QStringLiteral("ponto"), {QStringLiteral("controllerid")}).mudadas, QStringList{QStringLiteral("CONTROLLERID")});
}

TEST_F(LinhasCarregadasTeste, WhatThePortalsServerKeepsRewritingIsNotComparedUnlessNamed)
{
    carrega();
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET ULTVALORLIDO=2.5 WHERE SUBSTATIONID=1")));
    EXPECT_TRUE(rele(QStringLiteral("ponto")).igual());
    EXPECT_FALSE(rele(QStringLiteral("ponto"), {QStringLiteral("ULTVALORLIDO")}).igual());
    for (auto it = ColunasNaoConferidas().cbegin(); it != ColunasNaoConferidas().cend(); ++it) {
        EXPECT_EQ(it.key(), it.key().toUpper());
        EXPECT_TRUE(it.key().contains(u'.')) << it.key().toStdString();
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
    }
}

TEST_F(LinhasCarregadasTeste, AMemberComeOrGoneChangesTheListAndRowsGoneAreDeleted)
{
    struct Caso {
        const char* nome;
        const char* outra;
        ReleituraLinhas::Estado estado;
    };
    const Caso casos[] = {
        {"member taken out", "DELETE FROM GRUPO WHERE GroupID=1 AND SUBSTATIONID=12", ReleituraLinhas::Estado::Mudou},
        {"member added", "INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 14)", ReleituraLinhas::Estado::Mudou},
        {"member swapped", "UPDATE GRUPO SET SUBSTATIONID=15 WHERE GroupID=1 AND SUBSTATIONID=13", ReleituraLinhas::Estado::Mudou},
        {"group emptied", "DELETE FROM GRUPO WHERE GroupID=1", ReleituraLinhas::Estado::Excluida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM GRUPO WHERE GroupID=1")));
        for (int ponto : {11, 12, 13})
            ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, ") + n(ponto) + u')'));
        linhas.limpa();
        carrega();
        ASSERT_TRUE(outra.execute(QLatin1String(c.outra)));
        const auto r = rele(QStringLiteral("membros"));
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_TRUE(r.mudadas.contains(QStringLiteral("SUBSTATIONID"))) << r.mudadas.join(u',').toStdString();
        // A member swapped for another changes that column alone; one come or gone, every column.
        EXPECT_EQ(r.mudadas.contains(QStringLiteral("GROUPID")), QLatin1String(c.nome) != QLatin1String("member swapped"));
    }
}

TEST_F(LinhasCarregadasTeste, TheRowOfAKeyIsTheFirstThatHoldsIt)
{
    carrega();
    const LinhasLidas& membros = linhas.linhas(QStringLiteral("membros"));
    EXPECT_EQ(membros.linhaCom(QStringLiteral("SUBSTATIONID"), 11), 0);
    EXPECT_EQ(membros.linhaCom(QStringLiteral("SUBSTATIONID"), 13), 2);
    EXPECT_EQ(membros.linhaCom(QStringLiteral("GROUPID"), 1), 0);
    EXPECT_EQ(membros.linhaCom(QStringLiteral("SUBSTATIONID"), 99), -1);
    EXPECT_EQ(membros.linhaCom(QStringLiteral("NENHUMA"), 11), -1);
    // A column not read holds no value, not a 0 that a key 0 would find.
    EXPECT_EQ(membros.linhaCom(QStringLiteral("NENHUMA"), 0), -1);
    EXPECT_EQ(membros.linhaCom(QStringLiteral("substationid"), 12), 1);
}

TEST_F(LinhasCarregadasTeste, OnlyTheColumnsNamedAreKeptOnceEach)
{
    auto p = dbs.portal().openRecordsetWhole(QStringLiteral("SELECT SUBSTATIONNAME, CONTROLLERID, SUBSTATIONNAME FROM SUBSTATIONS WHERE SUBSTATIONID=1"));
    linhas.guarda(QStringLiteral("ponto"), QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=1"), *p, {QStringLiteral("substationname")});
    EXPECT_EQ(linhas.linhas(QStringLiteral("ponto")).colunas, QStringList{QStringLiteral("SUBSTATIONNAME")});
    // A column the action does not rely on changes: nothing to tell.
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE SUBSTATIONS SET CONTROLLERID=9 WHERE SUBSTATIONID=1")));
    EXPECT_TRUE(rele(QStringLiteral("ponto")).igual());
}

TEST_F(LinhasCarregadasTeste, ARowThatCameAfterAnEmptyLoadIsAChange)
{
    linhas.vazia(QStringLiteral("ponto"), QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=3"), {QStringLiteral("SUBSTATIONNAME")});
    EXPECT_TRUE(rele(QStringLiteral("ponto")).igual());
    ASSERT_TRUE(outra.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME) VALUES (7, 'C')")));
    EXPECT_EQ(rele(QStringLiteral("ponto")).estado, ReleituraLinhas::Estado::Mudou);
}

TEST_F(LinhasCarregadasTeste, CarregaKeepsWhatItReadAndNothingKeptOrAColumnNotLoadedIsAFailure)
{
    linhas.carrega(dbs.portal(), QStringLiteral("ponto"), QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=2"),
                   {QStringLiteral("SUBSTATIONNAME"), QStringLiteral("CONTROLLERID")});
    const LinhasLidas& lidas = linhas.linhas(QStringLiteral("ponto"));
    EXPECT_EQ(lidas.colunas, (QStringList{QStringLiteral("SUBSTATIONNAME"), QStringLiteral("CONTROLLERID")}));
    // Only the row asked for, not its neighbour of the same gateway; past the last row there is nothing.
    ASSERT_EQ(lidas.linhas.size(), 1);
    EXPECT_EQ(lidas.valor(QStringLiteral("SUBSTATIONNAME")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(lidas.valor(QStringLiteral("SUBSTATIONNAME"), 1).isNull());
    EXPECT_TRUE(lidas.valor(QStringLiteral("SUBSTATIONNAME"), -1).isNull());
    ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM SUBSTATIONS WHERE SUBSTATIONID=2")));
    EXPECT_EQ(rele(QStringLiteral("ponto")).estado, ReleituraLinhas::Estado::Excluida);
    EXPECT_THROW(rele(QStringLiteral("nada")), db::DbError);
    EXPECT_THROW(rele(QStringLiteral("ponto"), {QStringLiteral("SUBDEVICEID")}), db::DbError);
    // A read the database refuses is a failure, never "nothing changed".
    EXPECT_THROW(linhas.carrega(dbs.portal(), QStringLiteral("x"), QStringLiteral("NAO_EXISTE"), QStringLiteral("1=1"), {}), db::DbError);
    EXPECT_FALSE(linhas.tem(QStringLiteral("x")));
}

} // namespace
