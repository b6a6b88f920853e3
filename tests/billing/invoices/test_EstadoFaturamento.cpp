// The billing state an editor loaded, held in the WHERE clause of its writes: Null and blanks read as
// the column's "none", texts compared trimmed, any other difference keeps the write from the row, and
// the state read again tells a deleted row apart.
#include "GuardaEstado.h"
#include "TestDatabases.h"
#include "billing/invoices/modEstadoFaturamento.h"
#include "core/text/modLiterais.h"

#include <gtest/gtest.h>

namespace {

class EstadoFaturamentoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A table of its own that allows Null, as older server tables do.
        executa(QStringLiteral("CREATE TABLE ESTADO_TESTE (ID INT, FATURADO SMALLINT NULL, ERP INT NULL, NUMERO VARCHAR(20) NULL, "
                               "CODIGO CHAR(10) NULL, OUTRA VARCHAR(20) NULL)"));
    }
    void executa(const QString& sql) { ASSERT_TRUE(dbs.business().execute(sql)) << sql.toStdString(); }
    // The state as an editor loads it from row `id`.
    EstadoFaturamento carrega(long id)
    {
        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT FATURADO, ERP, NUMERO, CODIGO FROM ESTADO_TESTE WHERE ID=%1").arg(id));
        EstadoFaturamento e;
        e.poeNumero(QStringLiteral("FATURADO"), rs->field(0).value(), 0);
        e.poeNumero(QStringLiteral("ERP"), rs->field(1).value(), -1);
        e.poeTexto(QStringLiteral("NUMERO"), rs->field(2).value());
        e.poeTexto(QStringLiteral("CODIGO"), rs->field(3).value());
        return e;
    }
    // Rows a write held to `e` changes.
    long long escreve(long id, const EstadoFaturamento& e)
    {
        long long linhas = -1;
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE ESTADO_TESTE SET OUTRA='x' WHERE ID=%1").arg(id) + e.condicao(), &linhas));
        return linhas;
    }

    GuardaEstado estado;
    TestDatabases dbs;
};

TEST_F(EstadoFaturamentoTeste, AWriteTakesTheRowOnlyAsLoaded)
{
    executa(QStringLiteral("INSERT INTO ESTADO_TESTE (ID, FATURADO, ERP, NUMERO, CODIGO) VALUES (1, NULL, NULL, NULL, NULL)"));
    executa(QStringLiteral("INSERT INTO ESTADO_TESTE (ID, FATURADO, ERP, NUMERO, CODIGO) VALUES (2, 0, -1, '  ', '4711      ')"));
    executa(QStringLiteral("INSERT INTO ESTADO_TESTE (ID, FATURADO, ERP, NUMERO, CODIGO) VALUES (3, 1, 2, ' 77 ', 'O''V')"));
    const EstadoFaturamento nulos = carrega(1), brancos = carrega(2), faturada = carrega(3);
    // Null reads as the column's "none", texts are trimmed.
    EXPECT_EQ(nulos.numero(QStringLiteral("ERP")), -1);
    EXPECT_EQ(brancos.texto(QStringLiteral("CODIGO")), QStringLiteral("4711"));
    EXPECT_EQ(faturada.texto(QStringLiteral("NUMERO")), QStringLiteral("77"));
    EXPECT_EQ(escreve(1, nulos), 1);
    EXPECT_EQ(escreve(3, faturada), 1);
    EXPECT_EQ(escreve(2, faturada), 0);
    EXPECT_EQ(escreve(1, faturada), 0);

    // Any one column changed since the load keeps the write off the row.
    const char* mudancas[] = {"FATURADO=1", "ERP=0", "NUMERO='78'", "CODIGO='4712'"};
    for (const char* m : mudancas) {
        SCOPED_TRACE(m);
        executa(QStringLiteral("DELETE FROM ESTADO_TESTE WHERE ID=4"));
        executa(QStringLiteral("INSERT INTO ESTADO_TESTE (ID, FATURADO, ERP, NUMERO, CODIGO) VALUES (4, 0, -1, '', '4711')"));
        const EstadoFaturamento antes = carrega(4);
        executa(QStringLiteral("UPDATE ESTADO_TESTE SET %1 WHERE ID=4").arg(QLatin1String(m)));
        EXPECT_EQ(escreve(4, antes), 0);
        const auto agora = antes.releitura(dbs.business(), QStringLiteral("ESTADO_TESTE"), QStringLiteral("ID=4"));
        ASSERT_TRUE(agora.has_value());
        EXPECT_TRUE(*agora != antes);
        EXPECT_TRUE(*agora == carrega(4));
    }

    // Read again: the same state while nothing changed, nothing once the row is gone.
    EXPECT_TRUE(nulos.releitura(dbs.business(), QStringLiteral("ESTADO_TESTE"), QStringLiteral("ID=1")) == nulos);
    executa(QStringLiteral("DELETE FROM ESTADO_TESTE WHERE ID=1"));
    EXPECT_FALSE(nulos.releitura(dbs.business(), QStringLiteral("ESTADO_TESTE"), QStringLiteral("ID=1")).has_value());

    // A state never loaded holds nothing: the write is guarded by its key alone.
    EXPECT_TRUE(EstadoFaturamento().condicao().isEmpty());
    EXPECT_TRUE(EstadoFaturamento().releitura(dbs.business(), QStringLiteral("ESTADO_TESTE"), QStringLiteral("ID=3")).has_value());
}

// A value that ends in a tab, a no-break space or a line break keeps it on both sides of the guard (the
// WHERE trims blanks alone): such a row is written while nobody touched it, and still refused once
// another workstation changed it.
TEST_F(EstadoFaturamentoTeste, EndsOtherThanBlanksAreComparedAsStored)
{
    const QString finais[] = {QStringLiteral("77\t"), QStringLiteral("77") + QChar(0xA0), QStringLiteral("OV1\r\n"),
                              QStringLiteral(" \t 77 \t "), QStringLiteral("\r\n")};
    long id = 10;
    for (const QString& valor : finais) {
        SCOPED_TRACE(valor.toStdString());
        ++id;
        executa(QStringLiteral("INSERT INTO ESTADO_TESTE (ID, FATURADO, ERP, NUMERO, CODIGO) VALUES (%1, 1, 0, %2, %2)")
                    .arg(id)
                    .arg(SqlQuote(valor)));
        const EstadoFaturamento carregado = carrega(id);
        EXPECT_EQ(escreve(id, carregado), 1);
        const auto agora = carregado.releitura(dbs.business(), QStringLiteral("ESTADO_TESTE"), QStringLiteral("ID=%1").arg(id));
        ASSERT_TRUE(agora.has_value());
        EXPECT_TRUE(*agora == carregado);
        // The same value without its end is another value.
        executa(QStringLiteral("UPDATE ESTADO_TESTE SET NUMERO=%1 WHERE ID=%2").arg(SqlQuote(valor.trimmed())).arg(id));
        EXPECT_EQ(escreve(id, carregado), 0);
    }
}

} // namespace
