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
        {10, " Joao.Silva@EMPRESA.com.br ", true}, // the user's e-mail is trimmed and lower-cased
        {10, "maria@empresa.com.br", false},
        {10, "   ", false},                       // blanks are no address
    };
    for (const auto& c : casos) {
        lngIDUsuario = c.id;
        strEmailUsuario = QString::fromUtf8(c.email);
        EXPECT_EQ(VerificaUsuarioGerente(), c.gerente) << c.id << " " << c.email;
        EXPECT_EQ(VerificaPermissaoGerente(), c.gerente) << c.id << " " << c.email;
    }
    // Letter case counts in the list: the user's e-mail is lower-cased, the list is not, so the same
    // address written with capitals in both places does not pass.
    strEmailGerencia = QStringLiteral("Diretoria@Empresa.com.br");
    lngIDUsuario = 10;
    for (const char* email : {"diretoria@empresa.com.br", "Diretoria@Empresa.com.br"}) {
        strEmailUsuario = QString::fromUtf8(email);
        EXPECT_FALSE(VerificaUsuarioGerente()) << email;
    }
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
