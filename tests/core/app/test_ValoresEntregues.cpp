// What an opener hands a window with where it read it: read again by the window's write (a value that no
// longer holds refuses it), or only carried by the window and handed on to a window it opens, where that
// window's write reads it again.
#include "TestDatabases.h"

#include "core/app/ValoresEntregues.h"
#include "core/db/Connection.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

class ValoresEntreguesTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        outra.open(dbs.connectionString(QStringLiteral("portal")));
        ASSERT_TRUE(outra.isOpen());
        for (const char* sql : {"INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, CONTROLLERVERSION) VALUES ('GW A', 15, '3318')",
                                "INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, CONTROLLERVERSION) VALUES ('GW B', 16, '3318')"})
            ASSERT_TRUE(dbs.portal().execute(QLatin1String(sql)));
    }
    void TearDown() override { outra.close(); }

    // The version of gateway 1 as an opener read it.
    static ValorEntregue versao(const char* lida)
    {
        return {QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID=1"),
                QStringLiteral("ISNULL(CONTROLLERVERSION, '')='") + QLatin1String(lida) + u'\'', QStringLiteral("A versão mudou"),
                QStringLiteral("O gateway sumiu"), true};
    }
    QString confere(const QObject& janela)
    {
        db::Transaction t(dbs.portal());
        return ConfereEntregues(dbs.portal(), &janela, true);
    }

    TestDatabases dbs;
    db::Connection outra;
};

// A value handed on only is the next window's business: the window that carries it writes on though it
// no longer holds; the window it is handed on to refuses, with its sentence, and one that holds lets it
// through.
TEST_F(ValoresEntreguesTeste, AValueToHandOnIsReadAgainOnlyByTheWindowItIsHandedOnTo)
{
    QObject ponto, dialogo, outroDialogo;
    EntregaParaRepassar(&ponto, QStringLiteral("versao"), versao("3318"));
    EXPECT_TRUE(ValoresEntreguesA(&ponto).isEmpty());
    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='3317' WHERE CONTROLLERID=1")));
    EXPECT_EQ(confere(ponto), QString());

    RepassaValor(&ponto, &dialogo, QStringLiteral("versao"));
    ASSERT_EQ(ValoresEntreguesA(&dialogo).size(), 1);
    EXPECT_EQ(confere(dialogo), QStringLiteral("A versão mudou"));

    ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE CONTROLLERS SET CONTROLLERVERSION='3318' WHERE CONTROLLERID=1")));
    EXPECT_EQ(confere(dialogo), QString());
    ASSERT_TRUE(outra.execute(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=1")));
    EXPECT_EQ(confere(dialogo), QStringLiteral("O gateway sumiu"));

    // What a window reads again itself is handed on the same way; a name it holds nothing under hands nothing.
    EntregaValor(&dialogo, QStringLiteral("serial"), versao("x"));
    RepassaValor(&dialogo, &outroDialogo, QStringLiteral("serial"));
    RepassaValor(&ponto, &outroDialogo, QStringLiteral("outro"));
    ASSERT_EQ(ValoresEntreguesA(&outroDialogo).size(), 1);
    EXPECT_EQ(ValoresEntreguesA(&outroDialogo).first().condicao, versao("x").condicao);
}

} // namespace
