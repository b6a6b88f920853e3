#include "GuardaEstado.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DireitosTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    GuardaEstado estado{dir.filePath(QStringLiteral("KPZ.ini"))};
};

} // namespace

TEST_F(DireitosTest, BitTestsOnBothMasks)
{
    const struct {
        long mascara;
        short bit;
        bool ativo;
    } casos[] = {
        {8, 3, true},      {15, 3, true},     {65535, 3, true}, {0, 3, false},
        {7, 3, false},     {1, 0, true},      {2, 0, false},    {32768, 15, true},
        {65535, 15, true}, {65536, 0, false}, {65536, 15, false},
        {65536 + 65535, 15, true}, // a bit above 15 does not hide the low ones
        {-1, 0, true},     {-1, 15, true},    {1030, 1, true},  {1030, 2, true},
        {1030, 10, true},  {1030, 0, false},
    };
    for (const auto& c : casos) {
        lngDireitosUsuario = c.mascara;
        lngConfiguracao = c.mascara;
        EXPECT_EQ(VerificaDireito(c.bit), c.ativo) << c.mascara << " bit " << c.bit;
        EXPECT_EQ(VerificaConfiguracao(c.bit), c.ativo) << c.mascara << " bit " << c.bit;
    }
    // The two tests read their own mask.
    lngDireitosUsuario = 1;
    lngConfiguracao = 0;
    EXPECT_TRUE(VerificaDireito(dirAcessarZentrova));
    EXPECT_FALSE(VerificaConfiguracao(cfgBloqueiaZentrova));
}

TEST_F(DireitosTest, CaptionsOfBothCodeSets)
{
    EXPECT_EQ(LegendaDireito(dirAcessarZentrova), QStringLiteral("Acessar Servidor Zentrova"));
    EXPECT_EQ(LegendaDireito(dirCadastroOutros), QStringLiteral("Cadastro 'Outros' nos combos"));
    EXPECT_EQ(LegendaDireito(dirFinancas), QString::fromUtf8("Acessar funções de Finanças"));
    EXPECT_EQ(LegendaDireito(dirNotasFiscais), QStringLiteral("Emitir Notas Fiscais"));
    EXPECT_EQ(LegendaConfiguracao(cfgBloqueiaZentrova), QStringLiteral("Bloqueia Zentrova"));
    EXPECT_EQ(LegendaConfiguracao(cfgBloqueiaConcessionarias), QString::fromUtf8("Bloqueia Concessionárias"));
    EXPECT_EQ(LegendaConfiguracao(cfgVago15), QStringLiteral("Vago 15"));
    EXPECT_TRUE(LegendaDireito(16).isEmpty());
    EXPECT_TRUE(LegendaConfiguracao(-1).isEmpty());
}

TEST_F(DireitosTest, ManagementTest)
{
    strEmailGerencia = QStringLiteral("diretoria@empresa.com.br; joao.silva@empresa.com.br");
    const struct {
        long id;
        const char* email;
        bool gerente;
    } casos[] = {
        {8179, "", false},                        // the privileged id needs an e-mail too
        {8179, "qualquer@outra.com", true},       // the privileged id, any e-mail
        {10, "joao.silva@empresa.com.br", true},
        {10, "silva@empresa.com.br", true},       // a substring of a listed address passes
        {10, "maria@empresa.com.br", false},
        {10, "   ", false},                       // blanks are no address
    };
    for (const auto& c : casos) {
        lngIDUsuario = c.id;
        strEmailUsuario = QString::fromUtf8(c.email);
        EXPECT_EQ(VerificaUsuarioGerente(), c.gerente) << c.id << " " << c.email;
        EXPECT_EQ(VerificaPermissaoGerente(), c.gerente) << c.id << " " << c.email;
    }
    // Letter case counts in the list: the user's e-mail is lower-cased, the list is not.
    strEmailGerencia = QStringLiteral("Diretoria@Empresa.com.br");
    lngIDUsuario = 10;
    strEmailUsuario = QStringLiteral("diretoria@empresa.com.br");
    EXPECT_FALSE(VerificaUsuarioGerente());
}

TEST_F(DireitosTest, PrivilegedUserComesFromTheSettingsFile)
{
    EXPECT_EQ(IDUsuarioGerente(), 8179);
    strEmailGerencia.clear();
    strEmailUsuario = QStringLiteral("x@y.com");
    lngIDUsuario = 42;
    EXPECT_FALSE(VerificaUsuarioGerente());

    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveIDUsuarioGerente, QStringLiteral("42"), strArquivoINI));
    EXPECT_EQ(IDUsuarioGerente(), 42);
    EXPECT_TRUE(VerificaUsuarioGerente());
    lngIDUsuario = 8179;
    EXPECT_FALSE(VerificaUsuarioGerente());

    // A value that is not a number falls back to the usual id.
    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveIDUsuarioGerente, QStringLiteral("abc"), strArquivoINI));
    EXPECT_EQ(IDUsuarioGerente(), 8179);
}
