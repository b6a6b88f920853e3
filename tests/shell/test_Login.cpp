#include "AoEnviar.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMudaSenha.h"
#include "shell/modINI.h"
#include "shell/modLogin.h"
#include "shell/modSenha.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A business database with users, a KPZ.ini and the daily log in the program folder, and the login
// state saved around each test.
class LoginTest : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        strArquivoINI = pasta.filePath(QStringLiteral("KPZ.ini"));
        lngIDUsuario = 0;
        lngCodigoDonoSessao = 1;
        strPathOfertas = QStringLiteral("c:\\instalacao\\");
        strEmailUsuario.clear();
        // Digests are stored as the user editor stores them: of the lower-case name and password.
        insere(QStringLiteral("ADMIN"), KPZ_MD5(QStringLiteral("admin"), QStringLiteral("segredo")), 65535, 5,
               QStringLiteral("'Admin@QVR.com '"), QStringLiteral("'\\\\Servidor\\Ofertas'"), 1);
        insere(QStringLiteral("O'BRIEN"), KPZ_MD5(QStringLiteral("o'brien"), QStringLiteral("x")), 8, 0,
               QStringLiteral("NULL"), QStringLiteral("''"), 1);
        insere(QStringLiteral("DEMITIDO"), KPZ_MD5(QStringLiteral("demitido"), QStringLiteral("abc")), 65535, 0,
               QStringLiteral("'d@qvr.com'"), QStringLiteral("NULL"), 0);
        insere(QStringLiteral("SEMSENHA"), QString(), 65535, 0, QStringLiteral("'s@qvr.com'"), QStringLiteral("NULL"), 1);
        insere(QStringLiteral("SEMSENHA2"), QStringLiteral("NULL"), 65535, 0, QStringLiteral("'s@qvr.com'"),
               QStringLiteral("NULL"), 1);
    }
    void insere(const QString& nomeUsuario, const QString& digest, long mascara, long empresa, const QString& emailSql,
                const QString& pastaSql, int status)
    {
        const QString senhaSql = digest == u"NULL" ? digest : u'\'' + digest + u'\'';
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, Administrador, AUT_Email, "
                           "CodigoEmpresa, AUT_Status, Path_Ofertas) VALUES ('") +
            QString(nomeUsuario).replace(u'\'', QStringLiteral("''")) + QStringLiteral("', ") + senhaSql + u',' +
            QString::number(mascara) + QStringLiteral(", 0, ") + emailSql + u',' + QString::number(empresa) + u',' +
            QString::number(status) + u',' + pastaSql + u')'))
            << dbs.business().errors().join(u' ').toStdString();
    }
    long idDe(const QString& nomeUsuario)
    {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT IDAutor FROM QVR_AUTORES WHERE AUT_Nome='") +
                                               nomeUsuario + u'\'');
        return rs->eof() ? 0 : long(rs->field(0).toLong());
    }
    QString digestDe(long idAutor)
    {
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT Senha_User FROM QVR_AUTORES WHERE IDAutor=") +
                                               QString::number(idAutor));
        return rs->field(0).toString();
    }
    // Opens the login dialog as the main window does at its first activation.
    void entra(const std::function<void(frmLoginUsuario*)>& acao)
    {
        mensagens::onNextModal(QStringLiteral("frmLoginUsuario"), [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d)); // as a person sees it: activated
            acao(qobject_cast<frmLoginUsuario*>(d));
        });
        auto* f = Forms::get<frmLoginUsuario>(QStringLiteral("frmLoginUsuario"));
        ASSERT_NE(f, nullptr);
        f->RecebeConexaoBD(cnLocal);
        f->exec();
        Forms::unload(QStringLiteral("frmLoginUsuario"));
        EXPECT_EQ(mensagens::pendingModals(), 0);
    }
    static void digita(frmLoginUsuario* f, const QString& usuario, const QString& senha)
    {
        f->txtUsuario->clear();
        QTest::keyClicks(f->txtUsuario, usuario);
        f->txtSenha->clear();
        QTest::keyClicks(f->txtSenha, senha);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }

    TestDatabases dbs;
    GuardaEstado estado;
};

} // namespace

TEST_F(LoginTest, UserLookupMatchesNamePasswordAndStatus)
{
    const long admin = idDe(QStringLiteral("ADMIN"));
    const long obrien = idDe(QStringLiteral("O''BRIEN"));
    const struct {
        const char* nome;
        const char* senha;
        long id;       // expected result
        long direitos;
        long dono;
        const char* email;
        const char* ofertas;
    } casos[] = {
        {"admin", "segredo", admin, 65535, 5, "admin@qvr.com", "\\\\servidor\\ofertas\\"},
        {"admin", "errada", 0, 0, 1, "", "c:\\instalacao\\"},
        {"ninguem", "segredo", 0, 0, 1, "", "c:\\instalacao\\"},
        {"o'brien", "x", obrien, 8, 1, "", "c:\\instalacao\\"}, // no owner code, folder or e-mail: kept
        {"x' OR '1'='1", "x", 0, 0, 1, "", "c:\\instalacao\\"},
        {"demitido", "abc", 0, 0, 1, "", "c:\\instalacao\\"}, // a deleted user cannot log in
        {"semsenha", "", 0, 0, 1, "", "c:\\instalacao\\"},    // an empty stored digest never matches
        {"semsenha2", "", 0, 0, 1, "", "c:\\instalacao\\"},
    };
    for (const auto& c : casos) {
        lngCodigoDonoSessao = 1;
        strPathOfertas = QStringLiteral("c:\\instalacao\\");
        strEmailUsuario.clear();
        long mascara = 123;
        EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QString::fromUtf8(c.nome), QString::fromUtf8(c.senha), mascara), c.id)
            << c.nome;
        EXPECT_EQ(mascara, c.direitos) << c.nome;
        EXPECT_EQ(lngCodigoDonoSessao, c.dono) << c.nome;
        EXPECT_EQ(strEmailUsuario, QString::fromUtf8(c.email)) << c.nome;
        EXPECT_EQ(strPathOfertas, QString::fromUtf8(c.ofertas)) << c.nome;
    }
    // A lost connection is logged and refuses the login, as users that could not be read (-1), never
    // as a wrong password.
    dbs.business().close();
    long mascara = 5;
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QStringLiteral("admin"), QStringLiteral("segredo"), mascara), -1);
    EXPECT_EQ(mascara, 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaUsuarioLogin - Erro: ")));
}

TEST_F(LoginTest, DialogRefusesABadLoginAndAcceptsAGoodOne)
{
    ASSERT_TRUE(WritePrivateProfileString(kSecaoUser, kChaveLastUser, QStringLiteral("admin"), strArquivoINI));
    lngIDUsuario = 0;
    entra([&](frmLoginUsuario* f) {
        // The last user is filled in and the password box has the focus.
        EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("admin"));
        EXPECT_TRUE(f->txtSenha->hasFocus());
        EXPECT_FALSE(f->lblSenhaInvalida->isVisible());
        EXPECT_EQ(f->txtSenha->echoMode(), QLineEdit::Password);

        lngDireitosUsuario = 99;
        digita(f, QStringLiteral("admin"), QStringLiteral("Errada"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->lblSenhaInvalida->isVisible());
        EXPECT_TRUE(f->imgSenhaInvalida->isVisible());
        EXPECT_EQ(lngDireitosUsuario, 0);
        EXPECT_EQ(lngIDUsuario, 0);
        EXPECT_EQ(f->txtSenha->text(), QStringLiteral("errada")); // the user sees the normalised text

        // Blanks and capitals do not matter; the name is shown normalised.
        digita(f, QStringLiteral("  ADMIN "), QStringLiteral(" SEGREDO "));
        EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("admin"));
    });
    EXPECT_EQ(lngIDUsuario, idDe(QStringLiteral("ADMIN")));
    EXPECT_EQ(lngDireitosUsuario, 65535);
    EXPECT_EQ(strNomeUsuario, QStringLiteral("admin"));
    EXPECT_EQ(lngCodigoDonoSessao, 5);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLoginUsuario")));
    EXPECT_EQ(LeIni(kSecaoUser, kChaveLastUser, strArquivoINI), QStringLiteral("admin"));

    // The refused attempt left a trail without the password.
    const QString log = logDoDia();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Login recusado para o usuário: admin")));
    EXPECT_FALSE(log.contains(QStringLiteral("errada")));
    EXPECT_FALSE(log.contains(QStringLiteral("segredo")));
}

TEST_F(LoginTest, CancelChangesNothingAndAnEmptyNameStartsInTheNameBox)
{
    lngIDUsuario = 0;
    lngDireitosUsuario = 0;
    entra([&](frmLoginUsuario* f) {
        EXPECT_TRUE(f->txtUsuario->text().isEmpty());
        EXPECT_TRUE(f->txtUsuario->hasFocus());
        QTest::keyClicks(f->txtUsuario, QStringLiteral("admin"));
        QTest::keyClicks(f->txtSenha, QStringLiteral("segredo"));
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(lngIDUsuario, 0);
    EXPECT_EQ(lngDireitosUsuario, 0);
    EXPECT_TRUE(LeIni(kSecaoUser, kChaveLastUser, strArquivoINI).isEmpty());
}

TEST_F(LoginTest, NamesAndPasswordsTheDigestCannotHoldNeverLogIn)
{
    // A user whose stored digest is that of "????" (what "密码密码" turned into before).
    insere(QStringLiteral("CHEN"), KPZ_MD5(QStringLiteral("chen"), QStringLiteral("????")), 8, 0, QStringLiteral("NULL"),
           QStringLiteral("NULL"), 1);
    insere(QString::fromUtf8("李"), KPZ_MD5(QStringLiteral("?"), QStringLiteral("x")), 8, 0, QStringLiteral("NULL"),
           QStringLiteral("NULL"), 1);
    long mascara = 0;
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QStringLiteral("chen"), QString::fromUtf8("密码密码"), mascara), 0);
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QStringLiteral("chen"), QString::fromUtf8("пароль"), mascara), 0);
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QString::fromUtf8("李"), QStringLiteral("x"), mascara), 0);
    EXPECT_EQ(mascara, 0);
    // Accented Latin letters are in the code page and work as ever.
    insere(QString::fromUtf8("JOÃO"), KPZ_MD5(QString::fromUtf8("joão"), QString::fromUtf8("ação")), 8, 0,
           QStringLiteral("NULL"), QStringLiteral("NULL"), 1);
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QString::fromUtf8("joão"), QString::fromUtf8("ação"), mascara),
              idDe(QString::fromUtf8("JOÃO")));
    EXPECT_FALSE(CabeNoDigest(QString::fromUtf8("密码")));
    EXPECT_TRUE(CabeNoDigest(QString::fromUtf8("Çãé€")));
}

TEST_F(LoginTest, PasswordChange)
{
    const long admin = idDe(QStringLiteral("ADMIN"));
    lngIDUsuario = admin;
    strNomeUsuario = QStringLiteral("admin");
    const QString original = digestDe(admin);

    const struct {
        const char* velha;
        const char* nova;
        const char* mensagem; // "" when the change goes through
        const char* digestDaSenha; // the password whose digest is stored afterwards
    } casos[] = {
        {"segredo", "   ", "Digite a nova senha !!!", "segredo"},
        {"outra", "nova1", "Alteração de senha não efetuada !!!", "segredo"},
        {" SEGREDO ", "Nova1", "", "nova1"},
        {"segredo", "nova2", "Alteração de senha não efetuada !!!", "nova1"}, // the old one is gone
        {"nova1", "o'reilly", "", "o'reilly"}, // a second change in the same run takes the new password
        // a password the digest cannot hold would be "????" to it
        {"o'reilly", "密码密码", "O nome e a senha não podem ter caracteres como os de alfabetos não latinos ou "
                             "símbolos fora do teclado: use letras (com ou sem acento), números e sinais comuns.",
         "o'reilly"},
    };
    for (const auto& c : casos) {
        mensagens::clear();
        mensagens::onNextModal(QStringLiteral("frmMudaSenha"), [&](QDialog* d) {
            auto* f = qobject_cast<frmMudaSenha*>(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            EXPECT_TRUE(f->txtSenhaVelha->hasFocus());
            EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("admin"));
            EXPECT_FALSE(f->txtUsuario->isEnabled());
            QTest::keyClicks(f->txtSenhaVelha, QString::fromUtf8(c.velha));
            // QTest types only Latin-1 keys; other text arrives as an input method gives it.
            if (QString::fromUtf8(c.nova).toLatin1() == QByteArray(c.nova))
                QTest::keyClicks(f->txtSenhaNova, QString::fromUtf8(c.nova));
            else
                f->txtSenhaNova->insert(QString::fromUtf8(c.nova));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            // A refused change keeps the dialog open; the test closes it as "Cancelar" would.
            EXPECT_EQ(f->isVisible(), *c.mensagem != 0) << c.velha << " -> " << c.nova;
            if (f->isVisible())
                QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        });
        auto* f = Forms::get<frmMudaSenha>(QStringLiteral("frmMudaSenha"));
        ASSERT_NE(f, nullptr);
        f->RecebeConexaoBD(cnLocal);
        f->exec();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMudaSenha")));
        if (*c.mensagem) {
            ASSERT_EQ(mensagens::shown().size(), 1) << c.velha;
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(mensagens::last().style, int(vbExclamation));
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << c.velha;
        }
        EXPECT_EQ(digestDe(admin), KPZ_MD5(QStringLiteral("admin"), QString::fromUtf8(c.digestDaSenha))) << c.velha;
    }
    EXPECT_NE(digestDe(admin), original);

    // The new password logs in; nobody logged in cannot change anything.
    long mascara = 0;
    EXPECT_EQ(RetornaUsuarioLogin(cnLocal.get(), QStringLiteral("admin"), QStringLiteral("o'reilly"), mascara), admin);
    EXPECT_FALSE(AlteraSenhaLogin(cnLocal.get(), 0, QStringLiteral("o'reilly"), QStringLiteral("z")));
    // A failure of the database is logged under the dialog's name.
    dbs.business().close();
    EXPECT_FALSE(AlteraSenhaLogin(cnLocal.get(), admin, QStringLiteral("o'reilly"), QStringLiteral("z")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmMudaSenha.AlteraSenhaLogin - Erro: ")));
}

// The password is changed over the one that was checked: another workstation that changed it, or
// deleted the user, between the check and the write is not written over, and nothing is told as done.
TEST_F(LoginTest, APasswordChangedOrAUserDeletedAfterTheCheckIsNotWrittenOver)
{
    const long admin = idDe(QStringLiteral("ADMIN"));
    const long vizinho = idDe(QStringLiteral("DEMITIDO"));
    lngIDUsuario = admin;
    strNomeUsuario = QStringLiteral("admin");
    const QString outraSenha = KPZ_MD5(QStringLiteral("admin"), QStringLiteral("outra"));
    const QString doVizinho = digestDe(vizinho);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const auto linhasDe = [&](long id) {
        return dbs.business().openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES WHERE IDAutor=") + QString::number(id))
            ->field(0)
            .toLong();
    };
    {
        AoEnviar entreOsDois(QStringLiteral("SET Senha_User"), [&] {
            EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_AUTORES SET Senha_User='%1' WHERE IDAutor=%2").arg(outraSenha).arg(admin)));
        });
        EXPECT_FALSE(AlteraSenhaLogin(cnLocal.get(), admin, QStringLiteral("segredo"), QStringLiteral("nova")));
        EXPECT_TRUE(entreOsDois.enviado());
    }
    EXPECT_EQ(digestDe(admin), outraSenha);
    {
        AoEnviar entreOsDois(QStringLiteral("SET Senha_User"),
                             [&] { EXPECT_TRUE(outra.execute(QStringLiteral("DELETE FROM QVR_AUTORES WHERE IDAutor=%1").arg(admin))); });
        EXPECT_FALSE(AlteraSenhaLogin(cnLocal.get(), admin, QStringLiteral("outra"), QStringLiteral("nova")));
        EXPECT_TRUE(entreOsDois.enviado());
    }
    EXPECT_EQ(linhasDe(admin), 0);
    EXPECT_EQ(digestDe(vizinho), doVizinho);
    outra.close();
}

// Every login looks at the program's own tables: one with all rights creates a missing one, anyone
// else is told it is missing.
TEST_F(LoginTest, EachLoginChecksTheProgramsOwnTables)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_NUMEROS_SAT")));
    entra([&](frmLoginUsuario* f) { digita(f, QStringLiteral("admin"), QStringLiteral("segredo")); });
    ASSERT_EQ(lngIDUsuario, idDe(QStringLiteral("ADMIN")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_NUMEROS_SAT (NUMERO) VALUES (1)")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("Tabela criada: dbo.QVR_NUMEROS_SAT.")));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_NUMEROS_OFERTAS")));
    lngIDUsuario = 0;
    entra([&](frmLoginUsuario* f) { digita(f, QStringLiteral("o'brien"), QStringLiteral("x")); });
    EXPECT_EQ(lngIDUsuario, idDe(QStringLiteral("O''BRIEN")));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("QVR_NUMEROS_OFERTAS (banco local)")));
    EXPECT_FALSE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_NUMEROS_OFERTAS (NumOferta) VALUES ('x')")));
}
