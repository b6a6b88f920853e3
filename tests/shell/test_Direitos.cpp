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
        {10, " Joao.Silva@EMPRESA.com.br ", true}, // the user's e-mail is trimmed and lower-cased
        {10, "diretoria@empresa.com.br", true},
        {10, "maria@empresa.com.br", false},
        {10, "   ", false},                       // blanks are no address
        // A piece of a listed address is somebody else's: its tail, its head, or a run of the list.
        {10, "silva@empresa.com.br", false},
        {10, "a@empresa.com.br", false},
        {10, "joao.silva@empresa.com", false},
        {10, "diretoria@empresa.com.br; joao.silva@empresa.com.br", false},
        {10, "empresa.com.br", false},
    };
    for (const auto& c : casos) {
        lngIDUsuario = c.id;
        strEmailUsuario = QString::fromUtf8(c.email);
        EXPECT_EQ(VerificaUsuarioGerente(), c.gerente) << c.id << " " << c.email;
        EXPECT_EQ(VerificaPermissaoGerente(), c.gerente) << c.id << " " << c.email;
    }
}

// The list as installations write it: its separators, blanks, named entries; letter case counts, so an
// address written with capitals matches no user (the user's e-mail is lower-cased).
TEST_F(DireitosTest, ManagementListIsReadAsWritten)
{
    lngIDUsuario = 10;
    strEmailUsuario = QStringLiteral("ana@empresa.com.br");
    const struct {
        const char* lista;
        bool gerente;
    } casos[] = {
        {"ana@empresa.com.br", true},
        {"  ana@empresa.com.br  ", true},
        {"chefe@empresa.com.br;ana@empresa.com.br", true},
        {"chefe@empresa.com.br , ana@empresa.com.br;", true},
        {"chefe@empresa.com.br\tana@empresa.com.br\r\n", true},
        {"chefe@empresa.com.br ana@empresa.com.br", true},
        {"Chefe <chefe@empresa.com.br>; Ana Souza <ana@empresa.com.br>", true},
        {"\"Souza, Ana\" <ana@empresa.com.br>", true},
        {"ana@empresa.com.br (financeiro)", true},
        {"joana@empresa.com.br", false},
        {"Joana <joana@empresa.com.br>", false},
        {"ana@empresa.com.br.antigo", false},
        {"mariana@empresa.com.br; ana@empresa.com.bra", false},
        {"Ana@Empresa.com.br", false},
        {"ana", false},
        {"", false},
    };
    for (const auto& c : casos) {
        strEmailGerencia = QString::fromUtf8(c.lista);
        EXPECT_EQ(VerificaUsuarioGerente(), c.gerente) << c.lista;
    }
    // A user whose e-mail is no address is found in no list, not even a list of names.
    strEmailUsuario = QStringLiteral("ana");
    strEmailGerencia = QStringLiteral("ana; Ana <ana@empresa.com.br>");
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
