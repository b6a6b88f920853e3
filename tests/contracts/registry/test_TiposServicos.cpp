#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>
#include "ConsultaFeita.h"

namespace {

class TiposServicosTest : public ::testing::Test {
protected:
    void SetUp() override { arrTiposServicos.clear(); }
    void TearDown() override { arrTiposServicos.clear(); }

    void insere(const QString& descricaoSql, int desativado)
    {
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico, DESATIVADO) VALUES (")
                                           + descricaoSql + u',' + QString::number(desativado) + u')'))
            << dbs.business().errors().join(u' ').toStdString();
    }
    QString log() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    }

    TestDatabases dbs;
};

TEST_F(TiposServicosTest, LoadsTheActiveTypesInTheOrderReturned)
{
    insere(QStringLiteral("' Telemetria '"), 0);
    insere(QStringLiteral("'Antigo'"), 1);
    insere(QStringLiteral("'Relatórios'"), 0);
    arrTiposServicos = {TipoServico{9, 9, QStringLiteral("velho"), 1, 2, 3}};

    BuscaTiposServicos(ConsultaFeita());

    ASSERT_EQ(arrTiposServicos.size(), 2);
    EXPECT_EQ(arrTiposServicos[0].IDTipoServico, 1);
    EXPECT_EQ(arrTiposServicos[0].Descricao, QStringLiteral(" Telemetria ")); // as stored; the combos trim
    EXPECT_EQ(arrTiposServicos[1].IDTipoServico, 3);
    EXPECT_EQ(arrTiposServicos[1].Descricao, QString::fromUtf8("Relatórios"));
    // A re-created table starts with the price fields zero.
    EXPECT_EQ(arrTiposServicos[0].IDPreco, 0);
    EXPECT_EQ(arrTiposServicos[0].TaxaAdesao, 0.0);
    EXPECT_EQ(arrTiposServicos[0].NotaFiscal, 0.0);
    EXPECT_EQ(arrTiposServicos[0].Mensalidade, 0.0);
    EXPECT_EQ(log(), QString());
}

TEST_F(TiposServicosTest, NoActiveTypeKeepsTheEarlierTable)
{
    insere(QStringLiteral("'Telemetria'"), 0);
    BuscaTiposServicos(ConsultaFeita());
    ASSERT_EQ(arrTiposServicos.size(), 1);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_TIPOSSERVICOS SET DESATIVADO=1")));
    BuscaTiposServicos(ConsultaFeita());
    ASSERT_EQ(arrTiposServicos.size(), 1);
    EXPECT_EQ(arrTiposServicos[0].Descricao, QStringLiteral("Telemetria"));
}

TEST_F(TiposServicosTest, NullDescriptionStopsTheLoadAtThatRow)
{
    insere(QStringLiteral("'Primeiro'"), 0);
    insere(QStringLiteral("NULL"), 0);
    insere(QStringLiteral("'Terceiro'"), 0);
    BuscaTiposServicos(ConsultaFeita());
    ASSERT_EQ(arrTiposServicos.size(), 3);
    EXPECT_EQ(arrTiposServicos[0].Descricao, QStringLiteral("Primeiro"));
    EXPECT_EQ(arrTiposServicos[1].IDTipoServico, 2);
    EXPECT_EQ(arrTiposServicos[1].Descricao, QString());
    EXPECT_EQ(arrTiposServicos[2].IDTipoServico, 0);
    EXPECT_EQ(arrTiposServicos[2].Descricao, QString());
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaTiposServicos - Erro: ")));
}

TEST_F(TiposServicosTest, FailureIsLoggedAndTheTableKept)
{
    arrTiposServicos = {TipoServico{0, 4, QStringLiteral("guardado")}};
    cnLocal->close();
    BuscaTiposServicos(ConsultaFeita(false));
    ASSERT_EQ(arrTiposServicos.size(), 1);
    EXPECT_EQ(arrTiposServicos[0].Descricao, QStringLiteral("guardado"));
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaTiposServicos - Erro: ")));

    // No business connection at all (it failed to reopen): the same, never a crash.
    cnLocal.reset();
    BuscaTiposServicos(ConsultaFeita(false));
    EXPECT_EQ(arrTiposServicos.size(), 1);
}

} // namespace
