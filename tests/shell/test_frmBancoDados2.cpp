#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "billing/accounts/modBaaN.h"
#include "shell/frmBancoDados2.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class BancoDadosTest : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        strArquivoINI = pasta.filePath(QStringLiteral("KPZ.ini"));
        bolConectadoLocal = false;
        lngConfiguracao = 0;
        // This workstation's installation in databases as a program lays them down: "Ok" saves only a
        // location that opens as them.
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, "
                                                          "VERSAO_GESTRIX) VALUES (1, 'chave', 0, 1500)")));
        dbs.fecha();
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), QStringLiteral("chave"),
                                              strArquivoINI));
        grava(kChaveIPTelvira, dbs.folder());
        grava(kChaveBDTelvira, QStringLiteral("business"));
        grava(kChaveUserLocal, QStringLiteral("usr_local"));
        grava(kChaveWordLocal, Base64Encode(QStringLiteral("senhaLocal")));
        grava(kChaveLocalizacao, dbs.folder());
        grava(kChaveNomeBanco, QStringLiteral("portal"));
        grava(kChaveUserWeb, QStringLiteral("usr_web"));
        grava(kChaveWordWeb, Base64Encode(QStringLiteral("senhaWeb")));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        bolConectadoLocal = false;
        PastaProgramaTest::TearDown();
    }

    // Another place of this installation's databases: theirs copied into `nome` (a path under a folder
    // of the test's own).
    QString copia(const QString& nome)
    {
        const QString destino = QDir(outras.path()).filePath(nome);
        EXPECT_TRUE(CopiaPasta(dbs.folder(), destino)) << destino.toStdString();
        return destino;
    }

    QString ini(const char* chave) const { return LeIni(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), strArquivoINI); }
    void grava(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI));
    }
    QByteArray arquivo() const
    {
        QFile f(strArquivoINI);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void troca(QLineEdit* caixa, const QString& texto)
    {
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
    }

    // Shows the dialog modal as its callers do; the person does `acao` once it is active.
    frmBancoDados2* mostra(std::function<void(frmBancoDados2*)> acao)
    {
        auto* f = Forms::get<frmBancoDados2>(QStringLiteral("frmBancoDados2"));
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [acao](QDialog* d) {
            auto* f = qobject_cast<frmBancoDados2*>(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            acao(f);
        });
        f->exec();
        return qobject_cast<frmBancoDados2*>(Forms::find(QStringLiteral("frmBancoDados2")));
    }

    TestDatabases dbs;
    QTemporaryDir outras;
    GuardaEstado estado;
};

// A data folder longer than a box of 50 characters is shown whole and written back whole: "Ok" with it
// cut would point the program at a new, empty database in a folder nobody chose.
TEST_F(BancoDadosTest, ALongStoredFolderOrUserIsShownAndWrittenBackWhole)
{
    const QString pastaLonga = copia(QStringLiteral("gestrix/dados compartilhados/empresa matriz/bancos de dados/producao 2024/hoje"));
    ASSERT_GT(pastaLonga.size(), 83);
    const QString pastaPortal = copia(QStringLiteral("gestrix/dados compartilhados/empresa matriz/bancos de dados/producao 2024/hoje/portal"));
    const QString usuario = QStringLiteral("usuario_do_banco_com_um_nome_bem_comprido_para_a_caixa_antiga");
    ASSERT_GT(usuario.size(), 50);
    grava(kChaveIPTelvira, pastaLonga);
    grava(kChaveUserLocal, usuario);
    grava(kChaveLocalizacao, pastaPortal);
    grava(kChaveUserWeb, usuario);
    // The ERP row is shown to an administrator.
    lngIDUsuario = 1;
    lngDireitosUsuario = kTodosDireitos;
    grava(kChaveIPBaaN, pastaLonga + QStringLiteral("/erp"));
    grava(kChaveUserBaaN, usuario);
    auto* f = mostra([&](frmBancoDados2* f) {
        EXPECT_EQ(f->txtBDqvr->text(), pastaLonga);
        EXPECT_EQ(f->txtUSERqvr->text(), usuario);
        EXPECT_EQ(f->txtBDweb->text(), pastaPortal);
        EXPECT_EQ(f->txtUSERweb->text(), usuario);
        EXPECT_EQ(f->txtBDbaan->text(), pastaLonga + QStringLiteral("/erp"));
        EXPECT_EQ(f->txtUSERbaan->text(), usuario);
        // Shown as they are: only the password boxes hide what they hold.
        for (QLineEdit* c : {f->txtBDqvr, f->txtUSERqvr, f->txtBDweb, f->txtUSERweb, f->txtBDbaan, f->txtUSERbaan})
            EXPECT_EQ(c->echoMode(), QLineEdit::Normal) << c->objectName().toStdString();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->SalvouBDs);
    EXPECT_EQ(ini(kChaveIPTelvira), pastaLonga);
    EXPECT_EQ(ini(kChaveUserLocal), usuario);
    EXPECT_EQ(ini(kChaveUserQVR), usuario);
    EXPECT_EQ(ini(kChaveLocalizacao), pastaPortal);
    EXPECT_EQ(ini(kChaveUserWeb), usuario);
    EXPECT_EQ(ini(kChaveIPBaaN), pastaLonga + QStringLiteral("/erp"));
    EXPECT_EQ(ini(kChaveUserBaaN), usuario);
    Forms::unloadAll();

    // A long folder typed key by key is taken whole too, up to what the settings file gives back.
    const QString outra = copia(QStringLiteral("gestrix/dados compartilhados/empresa matriz/bancos de dados/producao 2024/hoje/nova"));
    QString limite = QDir(outras.path()).filePath(QStringLiteral("p"));
    limite += QString(kTamanhoValorIni - limite.size(), u'p');
    ASSERT_EQ(copia(limite.mid(outras.path().size() + 1)), limite);
    mostra([&](frmBancoDados2* f) {
        troca(f->txtBDqvr, outra);
        troca(f->txtBDweb, limite + QStringLiteral("0123456789"));
        EXPECT_EQ(f->txtBDweb->text(), limite);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(ini(kChaveIPTelvira), outra);
    EXPECT_EQ(ini(kChaveLocalizacao), limite);
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(BancoDadosTest, ShowsTheFileButNeverAStoredPasswordAndSavesBothRows)
{
    const QString local = copia(QStringLiteral("local")), portal = copia(QStringLiteral("portal"));
    auto* f = mostra([&](frmBancoDados2* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Localização dos Bancos de Dados"));
        EXPECT_EQ(f->txtBDqvr->text(), dbs.folder());
        EXPECT_EQ(f->txtUSERqvr->text(), QStringLiteral("usr_local"));
        EXPECT_EQ(f->txtWORDqvr->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f->txtWORDweb->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f->txtBDweb->text(), dbs.folder());
        EXPECT_EQ(f->txtUSERweb->text(), QStringLiteral("usr_web"));
        // Stored passwords can only be replaced: the boxes say one is there and hold nothing.
        for (QLineEdit* senha : {f->txtWORDqvr, f->txtWORDweb}) {
            EXPECT_TRUE(senha->text().isEmpty());
            EXPECT_EQ(senha->placeholderText(), QStringLiteral("(guardada)"));
        }
        EXPECT_TRUE(f->txtWORDbaan->placeholderText().isEmpty()); // none stored
        EXPECT_TRUE(f->Label1->isVisible());
        EXPECT_EQ(f->txtWORDqvr->maxLength(), 50);
        troca(f->txtBDqvr, QStringLiteral("  ") + local + QStringLiteral("  "));
        troca(f->txtUSERqvr, QStringLiteral("novo"));
        troca(f->txtWORDqvr, QStringLiteral("  com brancos  "));
        troca(f->txtBDweb, portal);
        troca(f->txtUSERweb, QStringLiteral("web2"));
        troca(f->txtWORDweb, QStringLiteral("outra"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    ASSERT_NE(f, nullptr); // hidden, not unloaded: the caller reads the flag and unloads it
    EXPECT_TRUE(f->SalvouBDs);
    EXPECT_EQ(ini(kChaveIPTelvira), local);
    EXPECT_EQ(ini(kChaveUserQVR), QStringLiteral("novo"));
    EXPECT_EQ(ini(kChaveUserLocal), QStringLiteral("novo"));
    EXPECT_EQ(ini(kChaveWordLocal), Base64Encode(QStringLiteral("com brancos")));
    EXPECT_EQ(ini(kChaveWordQVR), Base64Encode(QStringLiteral("com brancos")));
    EXPECT_EQ(ini(kChaveLocalizacao), portal);
    EXPECT_EQ(ini(kChaveUserWeb), QStringLiteral("web2"));
    EXPECT_EQ(ini(kChaveWordWeb), Base64Encode(QStringLiteral("outra")));
    // Passwords never lie in the file in clear.
    EXPECT_FALSE(arquivo().contains("com brancos"));
    EXPECT_FALSE(arquivo().contains("outra"));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(BancoDadosTest, EmptyUserOrPasswordKeepsWhatTheFileHeld)
{
    mostra([&](frmBancoDados2* f) {
        f->txtUSERqvr->clear();
        f->txtWORDqvr->clear();
        f->txtUSERweb->clear();
        troca(f->txtWORDweb, QStringLiteral("   "));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(ini(kChaveUserLocal), QStringLiteral("usr_local"));
    EXPECT_EQ(ini(kChaveWordLocal), Base64Encode(QStringLiteral("senhaLocal")));
    EXPECT_EQ(ini(kChaveUserQVR), QString());
    EXPECT_EQ(ini(kChaveUserWeb), QStringLiteral("usr_web"));
    EXPECT_EQ(ini(kChaveWordWeb), Base64Encode(QStringLiteral("senhaWeb")));
}

TEST_F(BancoDadosTest, EmptyServerIsRefused)
{
    // Local server empty: nothing written at all.
    const QByteArray antes = arquivo();
    auto* f = mostra([&](frmBancoDados2* f) {
        troca(f->txtBDqvr, QStringLiteral("   "));
        troca(f->txtUSERqvr, QStringLiteral("outro"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->focusWidget(), f->txtBDqvr);
        f->hide();
    });
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->SalvouBDs);
    EXPECT_EQ(arquivo(), antes);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Localização inválida !!!"));
    EXPECT_EQ(mensagens::last().style, int(vbCritical));

    // Portal server empty: the local row is written, the portal row is not, the flag stays False.
    mensagens::clear();
    const QString novoLocal = copia(QStringLiteral("novo-local"));
    f = mostra([&](frmBancoDados2* f) {
        troca(f->txtBDqvr, novoLocal);
        f->txtBDweb->clear();
        troca(f->txtUSERweb, QStringLiteral("nao-vai"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->focusWidget(), f->txtBDweb);
        f->hide();
    });
    EXPECT_FALSE(f->SalvouBDs);
    EXPECT_EQ(ini(kChaveIPTelvira), novoLocal);
    EXPECT_EQ(ini(kChaveLocalizacao), dbs.folder());
    EXPECT_EQ(ini(kChaveUserWeb), QStringLiteral("usr_web"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Localização inválida !!!"));
}

TEST_F(BancoDadosTest, PortalRowFollowsTheConfigurationOnlyWhileTheBusinessDatabaseIsOpen)
{
    const struct {
        bool conectado;
        long configuracao;
        bool portal;
    } casos[] = {
        {false, 1, true}, // opened by a failed OpenDB: the configuration is unknown
        {true, 0, true},
        {true, 1, false},
        {true, 2, true},
    };
    for (const auto& c : casos) {
        bolConectadoLocal = c.conectado;
        lngConfiguracao = c.configuracao;
        auto* f = mostra([&](frmBancoDados2* f) {
            EXPECT_EQ(f->Label1->isVisible(), c.portal);
            EXPECT_EQ(f->txtBDweb->isVisible(), c.portal);
            EXPECT_EQ(f->txtUSERweb->isVisible(), c.portal);
            EXPECT_EQ(f->txtWORDweb->isVisible(), c.portal);
            f->txtBDweb->clear();
            troca(f->txtBDqvr, copia(QStringLiteral("local-") + QString::number(&c - casos)));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            f->hide();
        });
        // A hidden portal row is neither checked nor written.
        EXPECT_EQ(f->SalvouBDs, !c.portal) << c.conectado << c.configuracao;
        EXPECT_EQ(ini(kChaveLocalizacao), dbs.folder());
        Forms::unload(QStringLiteral("frmBancoDados2"));
        mensagens::clear();
    }
}

TEST_F(BancoDadosTest, CancelAndCloseBoxLeaveTheFileAlone)
{
    const QByteArray antes = arquivo();
    auto* f = mostra([](frmBancoDados2* f) {
        troca(f->txtBDqvr, QStringLiteral("nao-salvo"));
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    });
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->SalvouBDs);
    EXPECT_FALSE(f->isVisible());

    lngTempoOcioso = 55;
    f = mostra([](frmBancoDados2* f) { f->close(); });
    EXPECT_EQ(f, nullptr); // the close box unloads it
    EXPECT_EQ(lngTempoOcioso, 0);
    EXPECT_EQ(arquivo(), antes);
}

TEST_F(BancoDadosTest, StoredPasswordThatIsNotBase64StillOpensAndIsKept)
{
    grava(kChaveWordLocal, QStringLiteral("abc"));
    mostra([](frmBancoDados2* f) {
        EXPECT_TRUE(f->txtWORDqvr->text().isEmpty());
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(ini(kChaveWordLocal), QStringLiteral("abc"));
}

TEST_F(BancoDadosTest, OnlyAnAdministratorSeesAndSetsTheErpAccount)
{
    const struct {
        long id;
        long direitos;
        bool linha;
    } casos[] = {{0, 0, false}, {7, 1, false}, {7, kTodosDireitos, true}};
    for (const auto& c : casos) {
        lngIDUsuario = c.id;
        lngDireitosUsuario = c.direitos;
        auto* f = mostra([&](frmBancoDados2* f) {
            EXPECT_EQ(f->linhaERPVisivel(), c.linha);
            for (QWidget* w : {static_cast<QWidget*>(f->lblBaaN), static_cast<QWidget*>(f->txtBDbaan),
                               static_cast<QWidget*>(f->txtUSERbaan), static_cast<QWidget*>(f->txtWORDbaan)})
                EXPECT_EQ(w->isVisible(), c.linha) << c.direitos;
            if (c.linha) {
                EXPECT_EQ(f->txtWORDbaan->echoMode(), QLineEdit::Password);
                troca(f->txtBDbaan, QStringLiteral("ERPDSN"));
                troca(f->txtUSERbaan, QStringLiteral("leitor"));
                troca(f->txtWORDbaan, QStringLiteral(" s3nha "));
            }
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        });
        EXPECT_TRUE(f->SalvouBDs);
        EXPECT_EQ(BaaNConfigurado(), c.linha) << c.direitos;
        Forms::unload(QStringLiteral("frmBancoDados2"));
    }
    // Stored like the other database passwords, and never shown again.
    EXPECT_EQ(ini(kChaveWordBaaN), Base64Encode(QStringLiteral("s3nha")));
    EXPECT_EQ(ini(kChaveIPBaaN), QStringLiteral("ERPDSN"));
    EXPECT_EQ(ini(kChaveUserBaaN), QStringLiteral("leitor"));
    EXPECT_FALSE(arquivo().contains("s3nha"));
    mostra([](frmBancoDados2* f) {
        EXPECT_TRUE(f->txtWORDbaan->text().isEmpty());
        EXPECT_EQ(f->txtWORDbaan->placeholderText(), QStringLiteral("(guardada)"));
        EXPECT_EQ(f->txtBDbaan->text(), QStringLiteral("ERPDSN"));
        f->hide();
    });
}

TEST_F(BancoDadosTest, ErpButtonSpeaksOnceAndLeavesTheDialogOpen)
{
    // Not configured: said so, nothing tried.
    mostra([](frmBancoDados2* f) {
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        f->hide();
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(kBaaNNaoConfigurado));

    // Nothing listens on port 1: two attempts, each refused at once, one message in Portuguese.
    mensagens::clear();
    grava(kChaveIPBaaN, QStringLiteral("127.0.0.1,1"));
    grava(kChaveWordBaaN, Base64Encode(QStringLiteral("s3nha")));
    const QByteArray antes = arquivo();
    mostra([](frmBancoDados2* f) {
        QTest::mouseClick(f->cmdBaaN, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        f->hide();
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(
        QString::fromUtf8("Não foi possível abrir conexão com o SAP (servidor \"127.0.0.1,1\").")));
    EXPECT_EQ(logDoDia().count(QStringLiteral("TestaConexaoBAAN - Erro: ")), 2);
    EXPECT_EQ(arquivo(), antes);
}

// This installation's databases elsewhere, whose configuration row the login may not read (or a lock
// held past the wait keeps it from being read): the location cannot be vouched for and is refused with
// what happened, never called another program's database; the settings file stays byte for byte.
TEST_F(BancoDadosTest, ALocationWhoseConfigurationCannotBeReadIsRefusedForThatReason)
{
    const QString boa = copia(QStringLiteral("boa"));
    const QByteArray antes = arquivo();
    LeituraNegadaExata negada(QStringLiteral("business.db"),
                              QStringLiteral("SELECT CONFIGURACAO FROM QVR_GESTRIX WHERE CHAVE_ACESSO='chave'"));
    auto* f = mostra([&](frmBancoDados2* f) {
        troca(f->txtBDqvr, boa);
        troca(f->txtBDweb, boa);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        f->hide();
    });
    ASSERT_NE(f, nullptr);
    EXPECT_GE(negada.recusas(), 1);
    EXPECT_FALSE(f->SalvouBDs);
    ASSERT_EQ(mensagens::shown().size(), 1);
    const QString texto = mensagens::last().prompt;
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("O banco local em \"") + QDir::toNativeSeparators(boa)
                                 + QString::fromUtf8("\" não pôde ser conferido: a tabela de configuração QVR_GESTRIX não pôde ser lida (")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QString::fromUtf8("não é um banco local deste programa")));
    EXPECT_EQ(arquivo(), antes);
}

// The number of schema objects of an embedded database file, read without the program's engine (-1:
// not readable).
int objetosDoBanco(const QString& arquivo)
{
    sqlite3* h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return n;
}

// Every file under a folder (none when it does not exist).
QStringList arquivosEm(const QString& pasta)
{
    QStringList r;
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        r << it.next();
    r.sort();
    return r;
}

// "Ok" writes a location only once it opens as this installation's databases. Anything else is refused
// with the reason, the settings file left byte for byte, and nothing made or added where the location
// pointed: one wrong letter would otherwise have become a new, empty database, and any of these would
// have ended every later start before the dialog could be offered again.
TEST_F(BancoDadosTest, ALocationIsSavedOnlyOnceItOpensAsThisInstallationsDatabases)
{
    // Another installation: databases of this program under another key.
    const QString outraInstalacao = copia(QStringLiteral("outra-instalacao"));
    {
        db::Connection c;
        ASSERT_TRUE(c.openEmbedded(outraInstalacao + QStringLiteral("/business.db"), false));
        ASSERT_TRUE(c.execute(QStringLiteral("UPDATE QVR_GESTRIX SET CHAVE_ACESSO='outra'")));
    }
    // A database of another program, under the same name.
    const QString alheio = QDir(outras.path()).filePath(QStringLiteral("alheio"));
    {
        db::Connection c;
        ASSERT_TRUE(c.openEmbedded(alheio + QStringLiteral("/business.db")));
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Notas (Texto varchar(10))")));
    }
    const QString vazia = QDir(outras.path()).filePath(QStringLiteral("vazia"));
    ASSERT_TRUE(QDir().mkpath(vazia));
    QString digitada = dbs.folder();
    digitada[digitada.size() - 1] = digitada.back() == u'z' ? u'y' : u'z';
    ASSERT_FALSE(QFileInfo::exists(digitada));

    const struct {
        const char* caso;
        QString local, portal;
        const char* motivo;
        bool doPortal;
    } casos[] = {
        {"one wrong letter", digitada, dbs.folder(), "O banco local não foi encontrado", false},
        {"a folder without the database", vazia, dbs.folder(), "O banco local não foi encontrado", false},
        {"another installation", outraInstalacao, outraInstalacao, "é de outra instalação", false},
        {"another program's database", alheio, dbs.folder(), "não é um banco local deste programa (a tabela de configuração "
                                                              "QVR_GESTRIX não pôde ser lida: ", false},
        // Nothing listens on port 1: the driver is refused at once, and its words are told.
        {"a server that does not answer", QStringLiteral("127.0.0.1,1"), dbs.folder(), "Não foi possível abrir o banco local em \"127.0.0.1,1\": [", false},
        {"the portal with one wrong letter", dbs.folder(), digitada, "O banco remoto não foi encontrado", true},
    };
    const QByteArray antes = arquivo();
    const QStringList arquivosAntes = arquivosEm(outras.path()) + arquivosEm(dbs.folder());
    const int objetosOutra = objetosDoBanco(outraInstalacao + QStringLiteral("/business.db"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens::clear();
        auto* f = mostra([&](frmBancoDados2* f) {
            troca(f->txtBDqvr, c.local);
            troca(f->txtBDweb, c.portal);
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->focusWidget(), c.doPortal ? f->txtBDweb : f->txtBDqvr);
            f->hide();
        });
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->SalvouBDs);
        EXPECT_EQ(arquivo(), antes);
        ASSERT_EQ(mensagens::shown().size(), 1);
        const QString texto = mensagens::last().prompt;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(c.doPortal ? c.portal : c.local))) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QString::fromUtf8("A localização não foi gravada: o arquivo de configuração continua com a anterior.")));
        EXPECT_EQ(mensagens::last().style, int(vbCritical));
        EXPECT_FALSE(texto.contains(QStringLiteral("senhaLocal")));
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmBancoDados2.cmdSalvar_Click - Erro: ") + texto.section(u'\r', 0, 0)));
        Forms::unload(QStringLiteral("frmBancoDados2"));
    }
    // Nothing made where the locations pointed, nothing added to the databases looked at.
    EXPECT_FALSE(QFileInfo::exists(digitada));
    QStringList arquivosDepois = arquivosEm(outras.path()) + arquivosEm(dbs.folder());
    // The engine's companions of a database file it opened (the write-ahead log, its index, the
    // identity reserve) are no database.
    arquivosDepois.removeIf([&](const QString& a) {
        return !arquivosAntes.contains(a) && (a.endsWith(u"-wal") || a.endsWith(u"-shm") || a.endsWith(u"-identity"));
    });
    EXPECT_EQ(arquivosDepois, arquivosAntes);
    EXPECT_EQ(objetosDoBanco(alheio + QStringLiteral("/business.db")), 1);
    EXPECT_EQ(objetosDoBanco(outraInstalacao + QStringLiteral("/business.db")), objetosOutra);

    // This installation's databases elsewhere are taken.
    const QString boa = copia(QStringLiteral("boa")), portalBom = copia(QStringLiteral("portal-bom"));
    mensagens::clear();
    auto* f = mostra([&](frmBancoDados2* f) {
        troca(f->txtBDqvr, boa);
        troca(f->txtBDweb, portalBom);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(f->SalvouBDs);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(ini(kChaveIPTelvira), boa);
    EXPECT_EQ(ini(kChaveLocalizacao), portalBom);
}

} // namespace
