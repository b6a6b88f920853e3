#include "GuardaEstado.h"
#include "TestDatabases.h"
#include "billing/accounts/modBaaN.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "shell/modINI.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class BaaNTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mensagens::clear();
        strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
    }
    void grava(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI));
    }
    // The ERP embedded in the test folder.
    void erpEmbutido()
    {
        grava(kChaveIPBaaN, dbs.folder());
        grava(kChaveBDBaaN, QStringLiteral("erp"));
    }

    TestDatabases dbs;
    GuardaEstado estado;
};

TEST_F(BaaNTest, ConnectionStringComesFromTheSettingsWithTheFixedDefaults)
{
    const QString padrao = StringConexaoBaaN();
    EXPECT_TRUE(padrao.startsWith(QStringLiteral("Provider=MSDASQL.1;Password=")));
    EXPECT_TRUE(padrao.contains(QStringLiteral(";Persist Security Info=True;User ID=O_TELVIRA;Data Source=DOVEVI")));
    EXPECT_FALSE(padrao.contains(QStringLiteral("Initial Catalog")));

    grava(kChaveIPBaaN, QStringLiteral("erp.local"));
    grava(kChaveUserBaaN, QStringLiteral("leitor"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("s3nha")));
    grava(kChaveBDBaaN, QStringLiteral("baan"));
    EXPECT_EQ(StringConexaoBaaN(), QStringLiteral("Provider=MSDASQL.1;Password=s3nha;Persist Security Info=True;"
                                                  "User ID=leitor;Data Source=erp.local;Initial Catalog=baan"));
}

TEST_F(BaaNTest, ReachableErpAnswersInOneCall)
{
    erpEmbutido();
    const struct {
        bool silencioso;
        int mensagens;
    } casos[] = {{false, 1}, {true, 0}};
    for (const auto& c : casos) {
        mensagens::clear();
        EXPECT_TRUE(TentaConexaoBaaN(1, c.silencioso, false));
        ASSERT_EQ(mensagens::shown().size(), c.mensagens);
        if (c.mensagens) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Conexão com o SAP realizada com sucesso !!!"));
            EXPECT_EQ(mensagens::last().style, int(vbInformation));
        }
    }
    EXPECT_TRUE(TestaConexaoBAAN());
}

TEST_F(BaaNTest, UnreachableErpIsTriedOnceMoreThanTheAttemptsAndReported)
{
    // Nothing listens on port 1: refused at once, through the ODBC driver.
    grava(kChaveIPBaaN, QStringLiteral("127.0.0.1,1"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("SenhaDoErp")));
    const struct {
        short tentativas;
        bool silenciosoFalha;
        int chamadas;
    } casos[] = {{1, false, 2}, {0, false, 2}, {-3, true, 2}, {2, true, 3}};
    for (const auto& c : casos) {
        mensagens::clear();
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(TentaConexaoBaaN(c.tentativas, false, c.silenciosoFalha)) << c.tentativas;
        const auto vistas = mensagens::shown();
        ASSERT_EQ(vistas.size(), c.chamadas * 3 + (c.silenciosoFalha ? 0 : 1)) << c.tentativas;
        for (int i = 0; i < c.chamadas; ++i) {
            EXPECT_FALSE(vistas[i * 3].prompt.isEmpty());        // the driver's message
            EXPECT_EQ(vistas[i * 3].style, int(vbOKOnly));
            EXPECT_EQ(vistas[i * 3 + 1].style, int(vbOKOnly)); // who reported it
            EXPECT_EQ(vistas[i * 3 + 2].prompt, QString::fromUtf8("Não foi possível abrir conexão com o BAAN."));
            EXPECT_EQ(vistas[i * 3 + 2].style, int(vbCritical));
        }
        if (!c.silenciosoFalha) {
            EXPECT_EQ(vistas.last().prompt, QString::fromUtf8("Não foi possível abrir conexão com o SAP."));
            EXPECT_EQ(vistas.last().style, int(vbCritical));
        }
        for (const auto& m : vistas)
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("SenhaDoErp")));
    }
}

} // namespace
