#include "BancoAlheio.h"
#include "GuardaEstado.h"
#include "ArquivoBanco.h"
#include "PastaPrograma.h"
#include "RelogioDoCarimbo.h"
#include "RodaPrograma.h"
#include "TestDatabases.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "shell/frmBancoDados2.h"
#include "shell/frmListaUsers.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMenu.h"
#include "shell/frmPrimeiraExecucao.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"
#include "shell/modMain.h"
#include "shell/modSenha.h"
#include "shell/modSistema.h"
#include "shell/modDadosIniciais.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "customers/lookup/frmListContatos.h"
#include "customers/lookup/frmListaEmps2.h"
#include "customers/records/frmContatos.h"
#include "customers/records/frmEmpresas.h"
#include "core/text/Runtime.h"

#include <QComboBox>

#include <QApplication>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QStandardPaths>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

frmMenu* janelaPrincipal() { return qobject_cast<frmMenu*>(Forms::find(QStringLiteral("frmMenu"))); }

bool perguntou(const QString& inicio)
{
    for (const auto& m : mensagens::shown())
        if (m.prompt.startsWith(inicio))
            return true;
    return false;
}

// An installed workstation: databases with an installation row and an administrator, KPZ.ini.
class MainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LimpaPrograma();
        mensagens::clear();
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, Path_Ofertas, "
                           "EMAIL_GER_EE001, EMAIL_COORD_PROD, EMAIL_ENTREGA_OP, EMAIL_FAT_BAAN, VERSAO_GESTRIX) "
                           "VALUES (1, 'chave', 0, ' D:\\Ofertas ', '', '', '', '', ") +
            QString::number(kVersaoPrograma) + u')'));
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, AUT_STATUS) VALUES ('admin', ") +
            SqlQuote(KPZ_MD5(QStringLiteral("admin"), QStringLiteral("segredo"))) + QStringLiteral(", 65535, 1)")));
        ini = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, QString>>{
                 {kChaveIPTelvira, dbs.folder()},
                 {kChaveBDTelvira, QStringLiteral("business")},
                 {kChaveWordLocal, Base64Encode(QStringLiteral("teste"))},
                 {kChaveLocalizacao, dbs.folder()},
                 {kChaveNomeBanco, QStringLiteral("portal")},
                 {kChaveWordWeb, Base64Encode(QStringLiteral("teste"))},
                 {kChaveConexaoWeb, QStringLiteral("1")}})
            ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoSQL), QLatin1String(chave), valor, ini));
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema),
                                              QStringLiteral("chave"), ini));
        // Main starts from a program that has run nothing yet.
        cnLocal.reset();
        cnWeb.reset();
        bolConectadoWeb = false;
        lngIDUsuario = 0;
        lngDireitosUsuario = 0;
    }
    void TearDown() override
    {
        LimpaPrograma();
        mensagens::clear();
    }

    void secaoSQL(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoSQL), QLatin1String(chave), valor, ini));
    }
    long numero(const QString& sql)
    {
        auto rs = dbs.business().openRecordset(sql);
        return long(rs->field(0).toLong());
    }

    TestDatabases dbs;
    GuardaEstado estado;
    QString ini;
};

} // namespace

TEST_F(MainTest, StartsOnTheInstallationAndShowsTheMainWindowAfterTheLogin)
{
    ASSERT_TRUE(RodaMain(QStringLiteral("admin"), QStringLiteral("segredo")));
    EXPECT_FALSE(ProgramaEncerrado());
    frmMenu* menu = janelaPrincipal();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("admin"));
    EXPECT_EQ(lngDireitosUsuario, kTodosDireitos);
    EXPECT_EQ(strArquivoINI, ini);
    EXPECT_EQ(lngConfiguracao, 0);
    EXPECT_EQ(lngCodigoDonoSessao, 1);
    EXPECT_EQ(strPathOfertas, QStringLiteral("D:\\Ofertas\\"));
    EXPECT_EQ(lngVersaoPrograma, kVersaoPrograma);
    EXPECT_EQ(strSelect, QStringLiteral("SELECT "));
    ASSERT_TRUE(cnLocal && cnLocal->isOpen());
    EXPECT_TRUE(cnWeb && cnWeb->isOpen());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    // Equal versions: nothing stamped.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSQL")), 0);
}

TEST_F(MainTest, TheStartGivesTheSharedGlobalsTheirStartValues)
{
    // What an earlier run of the same process may have left behind.
    bolHabContas = bolHabContratos = bolHabReservado = bolHabOrdemProducao = bolHabImpressao = true;
    bolModoDiscreto = bolCancelaBusca = bolCacheEmpresas = bolCacheProdutos = true;
    lngIDUsuario = 7;
    lngDireitosUsuario = 3;
    strNomeUsuario = QStringLiteral("outro");
    bool habilitados = true, outros = true;
    RodaMain(QString(), QString(), [&] {
        habilitados = bolHabContas || bolHabContratos || bolHabReservado || bolHabOrdemProducao || bolHabImpressao;
        outros = bolModoDiscreto || bolCancelaBusca || bolCacheEmpresas || bolCacheProdutos || lngIDUsuario != 0 ||
                 !strNomeUsuario.isEmpty();
    });
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_FALSE(habilitados);
    EXPECT_FALSE(outros);
    EXPECT_EQ(dtaRescisaoAberta, rt::DataHora(QDate(2030, 1, 1)));
}

// People take turns at one workstation through the user panel: each works as his own owner code and
// offers folder, or as the installation's when he has none, never as the person logged out before him.
TEST_F(MainTest, ALoginAfterALogoutTakesNothingOfThePersonBefore)
{
    ASSERT_TRUE(dbs.business().execute(
        QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, Path_Ofertas, EMAIL_GER_EE001, "
                       "EMAIL_COORD_PROD, EMAIL_ENTREGA_OP, EMAIL_FAT_BAAN, VERSAO_GESTRIX) VALUES (5, 'franquia', 0, '', "
                       "'', '', '', '', ")
        + QString::number(kVersaoPrograma) + u')'));
    ASSERT_TRUE(dbs.business().execute(
        QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, AUT_STATUS, CodigoEmpresa, AUT_Email, "
                       "Path_Ofertas) VALUES ('franquia', ")
        + SqlQuote(KPZ_MD5(QStringLiteral("franquia"), QStringLiteral("f")))
        + QStringLiteral(", 65535, 1, 5, 'gerente@franquia.com', 'F:\\Franquia')")));
    ASSERT_TRUE(RodaMain(QStringLiteral("franquia"), QStringLiteral("f")));
    frmMenu* menu = janelaPrincipal();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(lngCodigoDonoSessao, 5);
    ASSERT_EQ(strPathOfertas, QStringLiteral("f:\\franquia\\"));

    menu->StatusBar1_PanelClick(2); // logout
    ASSERT_EQ(lngIDUsuario, 0);
    EXPECT_TRUE(strEmailUsuario.isEmpty());
    menu->StatusBar1_PanelClick(2); // the login, modeless
    auto* login = qobject_cast<frmLoginUsuario*>(Forms::find(QStringLiteral("frmLoginUsuario")));
    ASSERT_NE(login, nullptr);
    login->txtUsuario->setText(QStringLiteral("admin"));
    QTest::keyClicks(login->txtSenha, QStringLiteral("segredo"));
    login->cmdSalvar->click();
    menu->Form_Activate();
    ASSERT_GT(lngIDUsuario, 0);
    EXPECT_EQ(lngCodigoDonoSessao, 1);
    EXPECT_EQ(strPathOfertas, QStringLiteral("D:\\Ofertas\\"));

    // The head office's administrator sees every user, the franchise's too.
    menu->executa(QStringLiteral("mnuUsuarios"));
    auto* lista = qobject_cast<frmListaUsers*>(Forms::find(QStringLiteral("frmListaUsers")));
    ASSERT_NE(lista, nullptr);
    lista->BuscaUsuarios();
    EXPECT_EQ(lista->GridEX1->numeroRegistros(), 2);
}

TEST_F(MainTest, ASecondCopyEndsSilentlyTouchingNothing)
{
    TravaExclusiva primeira(CaminhoTravaInstancia());
    ASSERT_TRUE(primeira.obtida());
    QFile::remove(ini);
    Main();
    EXPECT_TRUE(ProgramaEncerrado());
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMenu")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPrimeiraExecucao")));
    EXPECT_EQ(cnLocal, nullptr);
}

TEST_F(MainTest, TheInstanceLockIsTheUsersOwnAndDiesWithItsHolder)
{
    // In the user's runtime folder, not in a folder every user shares.
    const QString caminho = CaminhoTravaInstancia();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_TRUE(caminho.startsWith(runtime + u'/')) << caminho.toStdString();
    EXPECT_EQ(QFileInfo(runtime).ownerId(), ::getuid());

    // Another process holds the lock: refused. Killed, it leaves nothing that keeps the next copy out.
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const QByteArray nome = QFile::encodeName(caminho);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        const int fd = ::open(nome.constData(), O_RDWR | O_CREAT, 0600);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
        (void)!::write(canal[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(canal[0], &ok, 1), 1);
    ::close(canal[0]);
    ::close(canal[1]);
    ASSERT_EQ(ok, '1');
    {
        TravaExclusiva segunda(caminho);
        EXPECT_FALSE(segunda.obtida());
    }
    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    TravaExclusiva depois(caminho);
    EXPECT_TRUE(depois.obtida());
    // Held by this process: a second holder is refused, and released when it goes.
    {
        TravaExclusiva outra(caminho);
        EXPECT_FALSE(outra.obtida());
    }
}

// A second holder that waits tries again and gets the lock once the first lets it go; a lock whose file
// cannot be made is no lock to wait for.
TEST(TravaExclusivaEspera, TriesAgainUntilTheHolderGoesAndKnowsALockItCannotHave)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("trava"));
    auto primeira = std::make_unique<TravaExclusiva>(caminho);
    ASSERT_TRUE(primeira->obtida());
    TravaExclusiva segunda(caminho);
    EXPECT_FALSE(segunda.obtida());
    EXPECT_FALSE(segunda.impossivel());
    EXPECT_FALSE(segunda.tentaDeNovo());
    primeira.reset();
    EXPECT_TRUE(segunda.tentaDeNovo());
    EXPECT_TRUE(segunda.obtida());
    EXPECT_TRUE(segunda.tentaDeNovo());
    TravaExclusiva terceira(caminho);
    EXPECT_FALSE(terceira.obtida());

    QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    TravaExclusiva semPasta(pasta.filePath(QStringLiteral("arquivo/trava")));
    EXPECT_FALSE(semPasta.obtida());
    EXPECT_TRUE(semPasta.impossivel());
    EXPECT_FALSE(semPasta.tentaDeNovo());
}

TEST_F(MainTest, ConfigurationOrVersionMissingEndsTheProgram)
{
    const struct {
        const char* sql;       // run on the database before the start
        const char* mensagem;  // what the person is told
        int estilo;
    } casos[] = {
        {"UPDATE QVR_GESTRIX SET CHAVE_ACESSO='outra'", "Erro na configuração do sistema !!!", vbCritical},
        {"UPDATE QVR_GESTRIX SET CONFIGURACAO=-1", "Erro na configuração do sistema !!!", vbCritical},
        {"UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=NULL",
         "Não foi possível verificar a versão do seu sistema !!!\rO programa será encerrado para que você possa "
         "atualizá-lo agora.",
         vbExclamation},
    };
    for (const auto& c : casos) {
        LimpaPrograma();
        mensagens::clear();
        ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(c.sql)));
        EXPECT_FALSE(RodaMain());
        EXPECT_TRUE(ProgramaEncerrado()) << c.sql;
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.mensagem)) << c.sql;
        EXPECT_EQ(mensagens::last().style, c.estilo) << c.sql;
        EXPECT_EQ(cnLocal, nullptr);
        EXPECT_EQ(cnWeb, nullptr);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSQL")), 0) << c.sql;
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("UPDATE QVR_GESTRIX SET CHAVE_ACESSO='chave', CONFIGURACAO=0, VERSAO_GESTRIX=") +
            QString::number(kVersaoPrograma)));
    }
}

// KPZ.ini naming a folder typed with one wrong letter: the start makes nothing there and offers the
// location dialog, which refuses another installation's databases (keeping the settings as they were)
// and takes this installation's; the program then starts on them, as the next start will.
TEST_F(MainTest, AMistypedLocationIsOfferedForMendingAndMakesNoDatabase)
{
    // Another installation's databases.
    TestDatabases outra;
    ASSERT_TRUE(outra.business().execute(QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, "
                                                        "VERSAO_GESTRIX) VALUES (1, 'outra', 0, ")
                                         + QString::number(kVersaoPrograma) + u')'));
    SetProgramFolder(dbs.folder());
    cnLocal.reset();
    cnWeb.reset();
    QString errada = dbs.folder();
    errada[errada.size() - 1] = errada.back() == u'z' ? u'y' : u'z';
    secaoSQL(kChaveIPTelvira, errada);
    const auto conteudo = [this] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    bool ofereceu = false;
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&](QDialog* d) {
        ofereceu = true;
        auto* b = qobject_cast<frmBancoDados2*>(d);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(b));
        EXPECT_EQ(b->txtBDqvr->text(), errada);
        EXPECT_FALSE(QFileInfo::exists(errada));
        const QByteArray antes = conteudo();
        b->txtBDqvr->setText(outra.folder());
        b->cmdSalvar->click();
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(b->SalvouBDs);
        EXPECT_EQ(conteudo(), antes);
        EXPECT_TRUE(perguntou(QString::fromUtf8("O banco local em \"") + QDir::toNativeSeparators(outra.folder())
                              + QString::fromUtf8("\" é de outra instalação")));
        b->txtBDqvr->setText(dbs.folder());
        b->cmdSalvar->click();
        EXPECT_FALSE(b->isVisible());
        EXPECT_TRUE(b->SalvouBDs);
    });
    ASSERT_TRUE(RodaMain(QStringLiteral("admin"), QStringLiteral("segredo")));
    EXPECT_TRUE(ofereceu);
    EXPECT_FALSE(ProgramaEncerrado());
    ASSERT_NE(janelaPrincipal(), nullptr);
    EXPECT_TRUE(janelaPrincipal()->isVisible());
    EXPECT_EQ(lngIDUsuario, 1);
    EXPECT_FALSE(perguntou(QString::fromUtf8("Erro na configuração do sistema !!!")));
    EXPECT_FALSE(QFileInfo::exists(errada));
    EXPECT_EQ(LeIni(QLatin1String(kSecaoSQL), QLatin1String(kChaveIPTelvira), ini), dbs.folder());
    // The other installation's row is as it was.
    auto rs = outra.business().openRecordsetWhole(QStringLiteral("SELECT CHAVE_ACESSO FROM QVR_GESTRIX"));
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("outra"));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
}

// A start-up read that fails, the others answering, is never taken for the installation's answer (no
// ERP, no service types, no version): the start stops, naming what could not be read, and writes
// nothing.
TEST_F(MainTest, AStartUpReadThatFailsStopsTheStartNamingWhatCouldNotBeRead)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET USA_ERPBAAN=1")));
    ASSERT_TRUE(dbs.business().execute(QString::fromUtf8("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Telemedição')")));
    const struct {
        const char* trecho;   // the statement whose read fails
        const char* tabela;
        const char* oQue;     // what the person is told could not be read
    } casos[] = {
        {"SELECT * FROM QVR_GESTRIX WHERE CHAVE_ACESSO", "QVR_GESTRIX", "a configuração desta instalação (QVR_GESTRIX)"},
        {"SELECT USA_ERPBAAN", "QVR_GESTRIX", "se esta instalação usa o ERP (QVR_GESTRIX.USA_ERPBAAN)"},
        {"SELECT VERSAO_GESTRIX", "QVR_GESTRIX", "a versão do banco de dados (QVR_GESTRIX.VERSAO_GESTRIX)"},
        {"FROM QVR_TIPOSSERVICOS", "QVR_TIPOSSERVICOS", "os tipos de serviço (QVR_TIPOSSERVICOS)"},
    };
    // The day's log of the program's folder (a first start would ask for its databases in a folder of
    // the test's own): what each start adds to it.
    const auto log = [] {
        QFile f(QDir(ProgramFolder()).filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                               + u'_' + ExecutableName() + QStringLiteral(".log")));
        return f.open(QIODevice::ReadOnly) ? FromAnsi(f.readAll()) : QString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trecho);
        LimpaPrograma();
        mensagens::clear();
        arrTiposServicos.clear();
        const qsizetype tamanhoLog = log().size();
        {
            LeituraNegadaNoComando negada(cnLocal, QString::fromUtf8(c.trecho), {QString::fromUtf8(c.tabela)});
            EXPECT_FALSE(RodaMain());
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(ProgramaEncerrado());
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMenu")) && janelaPrincipal()->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler ") + QString::fromUtf8(c.oQue)
                                                + QString::fromUtf8(" no banco de dados.\rO programa será encerrado; inicie-o de "
                                                                    "novo quando o banco de dados responder."));
        EXPECT_EQ(mensagens::last().style, vbCritical);
        EXPECT_TRUE(log().mid(tamanhoLog).contains(QString::fromUtf8("Main - Erro: não foi possível ler ") + QString::fromUtf8(c.oQue)));
        EXPECT_EQ(cnLocal, nullptr);
        EXPECT_EQ(cnWeb, nullptr);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSQL")), 0);
    }
    // Every read answering, the same installation starts, with the ERP.
    LimpaPrograma();
    mensagens::clear();
    bool erp = false;
    qsizetype tipos = 0;
    RodaMain(QString(), QString(), [&] {
        erp = bolERPBaaN;
        tipos = arrTiposServicos.size();
    });
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(erp);
    EXPECT_EQ(tipos, 1);
}

TEST_F(MainTest, AnOlderDatabaseGetsTheProgramVersionStamped)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") +
                                       QString::number(kVersaoPrograma - 1)));
    ASSERT_TRUE(dbs.business().execute(
        QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, VERSAO_GESTRIX) VALUES "
                       "(5, 'franquia', 0, 1), (6, 'nova', 0, ") +
        QString::number(kVersaoPrograma + 7) + u')'));
    long versaoLida = 0;
    const QDateTime antes = AntesDoCarimbo();
    RodaMain(QString(), QString(), [&] { versaoLida = lngVersaoBanco; });
    EXPECT_FALSE(ProgramaEncerrado());
    // Every older row, whatever its installation; the newer one untouched.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX WHERE VERSAO_GESTRIX=") +
                     QString::number(kVersaoPrograma)),
              2);
    EXPECT_EQ(numero(QStringLiteral("SELECT VERSAO_GESTRIX FROM QVR_GESTRIX WHERE ID_GESTRIX=6")), kVersaoPrograma + 7);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX WHERE DATA_RELEASE IS NOT NULL")), 2);
    // Stamped with the clock's date and time, seconds included.
    for (auto rs = dbs.business().openRecordset(QStringLiteral("SELECT DATA_RELEASE FROM QVR_GESTRIX WHERE DATA_RELEASE IS NOT NULL"));
         !rs->eof(); rs->moveNext()) {
        EXPECT_GE(rs->field(0).toDateTime(), antes);
        EXPECT_LE(rs->field(0).toDateTime(), rt::Now());
    }
    // One audit row, by nobody (no login yet); the start keeps the version it read, for the first
    // full-rights login's schema upgrade.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE UserID=0 AND Comando='UPDATE'")), 1);
    EXPECT_EQ(versaoLida, kVersaoPrograma - 1);
}

TEST_F(MainTest, AFailedStampTakesTheFailurePath)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") +
                                       QString::number(kVersaoPrograma - 1)));
    // The database refuses the stamp (a trigger written in the engine's own language, straight
    // into the file).
    sqlite3* arquivo = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(arquivo,
                           "CREATE TRIGGER RecusaVersao BEFORE UPDATE ON QVR_GESTRIX "
                           "BEGIN SELECT RAISE(ABORT, 'recusado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(arquivo);
    EXPECT_FALSE(RodaMain());
    EXPECT_TRUE(ProgramaEncerrado());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível iniciar a aplicação !!!"));
    EXPECT_EQ(mensagens::last().style, vbCritical);
    QFile log(QDir(dbs.folder()).filePath(QStringLiteral("Log/") +
                                          QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_' +
                                          ExecutableName() + QStringLiteral(".log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Main - Erro: ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Gestrix: N")));
    EXPECT_EQ(cnLocal, nullptr);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMenu")) && janelaPrincipal()->isVisible());
}

// What the settings file lacks is named: the keys leading to the business database before the location
// dialog asks for them (a blank value counts as none), the installation's key when no installation is
// found without it; both logged. An installation whose access key is empty needs no key in the file.
TEST_F(MainTest, MissingSettingsAreToldByName)
{
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray original = arquivo.readAll();
    arquivo.close();
    const auto semChave = [&](const QByteArray& chave) {
        QByteArrayList linhas = original.split('\n');
        linhas.removeIf([&](const QByteArray& l) { return l.startsWith(chave + '='); });
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join('\n'));
    };
    const QString nativo = QDir::toNativeSeparators(ini);
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString aviso;     // the first box ("" none)
        QString noLog;     // what the day's log says ("" nothing)
        bool localizacao;  // the location dialog follows
        bool iniciou;
    };
    const Caso casos[] = {
        {"password blank", [&] { semChave("WORD_LOCAL"); secaoSQL(kChaveWordLocal, QStringLiteral("  ")); },
         QString::fromUtf8("O arquivo de configuração ") + nativo + QString::fromUtf8(" está incompleto: faltam as chaves WORD_LOCAL da seção [S Q L].")
             + QString::fromUtf8("\rConfira a localização e a senha do banco de dados, ou peça ao administrador do sistema que complete o arquivo."),
         QString::fromUtf8("sem as chaves WORD_LOCAL da seção [S Q L]"), true, false},
        {"installation key missing", [&] { semChave("IDSistema"); },
         QString::fromUtf8("Erro na configuração do sistema !!!\rO arquivo de configuração ") + nativo
             + QString::fromUtf8(" não tem a chave IDSistema da seção [USER]."),
         QString::fromUtf8("sem a chave IDSistema da seção [USER]"), false, false},
        {"installation key missing, installation of the empty key", [&] {
             semChave("IDSistema");
             ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET CHAVE_ACESSO=''")));
         },
         QString(), QString(), false, true},
        {"another installation's key", [&] {
             semChave("IDSistema");
             ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), QStringLiteral("outra"), ini));
         },
         QStringLiteral("Erro na configuração do sistema !!!"), QString(), false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimpaPrograma();
        mensagens::clear();
        cnLocal.reset();
        cnWeb.reset();
        QFile::remove(QDir(dbs.folder()).filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                  + u'_' + ExecutableName() + QStringLiteral(".log")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET CHAVE_ACESSO='chave'")));
        c.prepara();
        bool localizacao = false;
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&](QDialog* d) {
            localizacao = true;
            d->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
        });
        const bool login = RodaMain(QStringLiteral("admin"), QStringLiteral("segredo"));
        EXPECT_EQ(login, c.iniciou);
        EXPECT_EQ(localizacao, c.localizacao);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        } else {
            ASSERT_FALSE(mensagens::shown().isEmpty());
            EXPECT_EQ(mensagens::shown().first().prompt, c.aviso);
        }
        QFile log(QDir(dbs.folder()).filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                                              + ExecutableName() + QStringLiteral(".log")));
        const QString textoLog = log.open(QIODevice::ReadOnly) ? FromAnsi(log.readAll()) : QString();
        if (!c.noLog.isEmpty())
            EXPECT_TRUE(textoLog.contains(c.noLog)) << textoLog.toStdString();
    }
}

TEST_F(MainTest, PortalDecision)
{
    const struct {
        long configuracao;
        const char* conexaoWeb;  // nullptr: the key is missing
        int resposta;            // answer to the retry question (0: none expected)
        bool abre;
        const char* conexaoWebDepois;
    } casos[] = {
        {1, "0", 0, false, "0"},       // no portal in this installation: not even asked
        {0, "1", 0, true, "1"},
        {0, "0", vbNo, false, "0"},
        {0, nullptr, vbYes, true, "1"},
        {0, "", vbNo, false, ""},
        {0, "abc", vbNo, false, "abc"},
    };
    for (const auto& c : casos) {
        LimpaPrograma();
        mensagens::clear();
        cnWeb.reset();
        bolConectadoWeb = false;
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET CONFIGURACAO=") +
                                           QString::number(c.configuracao)));
        if (c.conexaoWeb) {
            secaoSQL(kChaveConexaoWeb, QString::fromLatin1(c.conexaoWeb));
        } else {
            // Rewrite the file without the key.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray texto = f.readAll();
            f.close();
            texto.replace("CONEXAO_WEB=", "OUTRA_CHAVE=");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto);
            f.close();
        }
        if (c.resposta)
            mensagens::queueAnswer(c.resposta);
        RodaMain();
        const QString pergunta = QString::fromUtf8("Ultima conexão ao banco remoto falhou.\rDeseja tentar a conexão "
                                                   "novamente ?");
        EXPECT_EQ(perguntou(pergunta), c.resposta != 0) << c.conexaoWeb;
        if (c.resposta) {
            for (const auto& m : mensagens::shown())
                if (m.prompt == pergunta)
                    EXPECT_EQ(m.style, vbYesNo + vbCritical);
        }
        EXPECT_EQ(cnWeb != nullptr && cnWeb->isOpen(), c.abre) << c.conexaoWeb;
        EXPECT_EQ(LeIni(QLatin1String(kSecaoSQL), QLatin1String(kChaveConexaoWeb), ini),
                  QString::fromLatin1(c.conexaoWebDepois))
            << c.conexaoWeb;
        // With or without the portal, the main window comes.
        EXPECT_FALSE(ProgramaEncerrado());
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMenu")));
    }
}

TEST(MainPlanilhas, LastMonthsSpreadsheetsAreDeleted)
{
    const struct {
        QDate hoje;
        const char* padrao;
    } casos[] = {
        {QDate(2024, 1, 15), "XLS_202312*.xls"},
        {QDate(2024, 3, 31), "XLS_202402*.xls"},
        {QDate(2024, 12, 1), "XLS_202411*.xls"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PadraoPlanilhasMesAnterior(c.hoje), QString::fromLatin1(c.padrao));

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    for (const char* n : {"XLS_202402_a.xls", "XLS_20240201.xls", "XLS_202403_b.xls", "XLS_202402.csv", "outro.xls"}) {
        QFile f(QDir(pasta.path()).filePath(QLatin1String(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ApagaPlanilhasMesAnterior(QDate(2024, 3, 31));
    QStringList restam = QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(restam, (QStringList{"XLS_202402.csv", "XLS_202403_b.xls", "outro.xls"}));
    // Nothing matching: nothing happens.
    ApagaPlanilhasMesAnterior(QDate(2024, 3, 31));
    SetProgramFolder(QString());
}

TEST(MainOfertas, OffersFolderIsNormalised)
{
    const struct {
        const char* lida;
        const char* usada;
    } casos[] = {
        {"", "P:\\"}, {"   ", "P:\\"}, {" D:\\Ofertas ", "D:\\Ofertas\\"}, {"D:\\Ofertas\\", "D:\\Ofertas\\"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalizaPathOfertas(QString::fromLatin1(c.lida)), QString::fromLatin1(c.usada)) << c.lida;
}

// A fresh program folder: no KPZ.ini, no databases.
class PrimeiraExecucaoTest : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        LimpaPrograma();
        mensagens::clear();
        cnLocal.reset();
        cnWeb.reset();
        bolConectadoWeb = false;
        lngIDUsuario = 0;
        lngDireitosUsuario = 0;
        lngVersaoBanco = 0;
    }
    void TearDown() override
    {
        LimpaPrograma();
        cnLocal.reset();
        cnWeb.reset();
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    // Queues what the person types into the first-run dialog.
    static void responde(const QString& usuario, const QString& senha, const QString& confirmacao, bool cancela = false)
    {
        mensagens::onNextModal(QStringLiteral("frmPrimeiraExecucao"), [=](QDialog* d) {
            auto* f = qobject_cast<frmPrimeiraExecucao*>(d);
            if (cancela) {
                f->cmdCancelar->click();
                return;
            }
            f->txtUsuario->setText(usuario);
            QTest::keyClicks(f->txtSenha, senha);
            QTest::keyClicks(f->txtConfirmaSenha, confirmacao);
            f->cmdOK->click();
            // Two different passwords keep the dialog open: type them again.
            if (f->isVisible() && !cancela) {
                EXPECT_TRUE(f->txtConfirmaSenha->text().isEmpty());
                f->txtSenha->clear();
                QTest::keyClicks(f->txtSenha, senha);
                QTest::keyClicks(f->txtConfirmaSenha, senha);
                f->cmdOK->click();
            }
        });
    }
    long numero(db::Connection& c, const QString& sql)
    {
        auto rs = c.openRecordset(sql);
        return long(rs->field(0).toLong());
    }

    GuardaEstado estado;
};

TEST_F(PrimeiraExecucaoTest, CreatesTheDatabasesTheInstallationAndTheAdministratorThenLogsIn)
{
    responde(QStringLiteral(" Gerente "), QStringLiteral("Minha Senha"), QStringLiteral("outra"));
    const QDateTime antes = AntesDoCarimbo();
    ASSERT_TRUE(RodaMain(QStringLiteral("gerente"), QStringLiteral("minha senha")));
    EXPECT_TRUE(perguntou(QString::fromUtf8("As duas senhas digitadas não são iguais.")));
    EXPECT_FALSE(ProgramaEncerrado());
    frmMenu* menu = janelaPrincipal();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("gerente"));
    EXPECT_EQ(lngDireitosUsuario, kTodosDireitos);
    EXPECT_TRUE(menu->entradaVisivel(QStringLiteral("mnuUsuarios")));

    // KPZ.ini points at the embedded databases of the program folder, holds the installation's key and
    // is readable by its owner only; no password typed by the person is in it or in the log.
    const QString ini = pasta.filePath(QStringLiteral("KPZ.ini"));
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                         QFileDevice::WriteOther),
              QFileDevice::Permissions());
    const QString dados = pasta.filePath(QStringLiteral("Dados"));
    EXPECT_EQ(LeIni(QLatin1String(kSecaoSQL), QLatin1String(kChaveIPTelvira), ini), dados);
    EXPECT_EQ(LeIni(QLatin1String(kSecaoSQL), QLatin1String(kChaveLocalizacao), ini), dados);
    EXPECT_TRUE(QFile::exists(QDir(dados).filePath(QStringLiteral("telvira.db"))));
    EXPECT_TRUE(QFile::exists(QDir(dados).filePath(QStringLiteral("kpz.db"))));
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray textoIni = arquivo.readAll().toLower();
    EXPECT_FALSE(textoIni.contains("minha senha"));
    EXPECT_FALSE(logDoDia().toLower().contains(QStringLiteral("minha senha")));

    const QString chave = LeIni(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), ini);
    EXPECT_FALSE(chave.isEmpty());
    db::Connection& c = *cnLocal;
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX WHERE CHAVE_ACESSO=") + SqlQuote(chave) +
                            QStringLiteral(" AND CONFIGURACAO=0 AND VERSAO_GESTRIX=") + QString::number(kVersaoPrograma)),
              1);
    // Its release date is the first run's date and time, seconds included.
    {
        auto rs = c.openRecordset(QStringLiteral("SELECT DATA_RELEASE FROM QVR_GESTRIX"));
        ASSERT_FALSE(rs->eof());
        EXPECT_GE(rs->field(0).toDateTime(), antes);
        EXPECT_LE(rs->field(0).toDateTime(), rt::Now());
    }
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES WHERE AUT_Nome='gerente' AND Direitos_User=65535 "
                                       "AND AUT_STATUS=1 AND Senha_User=") +
                            SqlQuote(KPZ_MD5(QStringLiteral("gerente"), QStringLiteral("minha senha")))),
              1);

    // The next start finds KPZ.ini: no first run, straight to the login.
    LimpaPrograma();
    mensagens::clear();
    ASSERT_TRUE(RodaMain(QStringLiteral("gerente"), QStringLiteral("minha senha")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPrimeiraExecucao")));
    EXPECT_EQ(janelaPrincipal()->Panels[1]->text(), QStringLiteral("gerente"));
    EXPECT_EQ(numero(*cnLocal, QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES")), 1);
}

TEST_F(PrimeiraExecucaoTest, CancelledFirstRunWritesNoSettingsAndEnds)
{
    responde(QString(), QString(), QString(), true);
    EXPECT_FALSE(RodaMain());
    EXPECT_TRUE(ProgramaEncerrado());
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("KPZ.ini"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Dados"))));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMenu")));
}

TEST_F(PrimeiraExecucaoTest, NameAndPasswordAreRequired)
{
    mensagens::onNextModal(QStringLiteral("frmPrimeiraExecucao"), [](QDialog* d) {
        auto* f = qobject_cast<frmPrimeiraExecucao*>(d);
        f->txtUsuario->clear();
        f->cmdOK->click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Informe o nome do usuário administrador."));
        f->txtUsuario->setText(QStringLiteral("admin"));
        f->cmdOK->click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Informe a senha do administrador."));
        EXPECT_TRUE(f->isVisible());
        f->cmdCancelar->click();
    });
    EXPECT_FALSE(PrimeiraExecucao());
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("KPZ.ini"))));
}

// A database already in the data folder at a first start (here another program's file, one the
// program's engine never opened, in the rollback-journal mode) is only looked at while the person is
// asked for an administrator: the first start cancelled, every file of the folder is byte for byte as
// it was (no journal mode switched, no identity reserve, no tables added).
TEST_F(PrimeiraExecucaoTest, ADatabaseFoundAtTheFirstStartIsOnlyLookedAtUntilThePersonConfirms)
{
    const QString dados = PadraoServidorBanco();
    CriaBancoAlheio(QDir(dados).filePath(QStringLiteral("telvira.db")),
                    "CREATE TABLE Notas (Texto TEXT); INSERT INTO Notas VALUES ('de outro programa');");
    const QMap<QString, QByteArray> antes = ArquivosDaPasta(dados);
    ASSERT_EQ(antes.size(), 1);
    bool perguntou = false;
    mensagens::onNextModal(QStringLiteral("frmPrimeiraExecucao"), [&](QDialog* d) {
        perguntou = true;
        qobject_cast<frmPrimeiraExecucao*>(d)->cmdCancelar->click();
    });
    EXPECT_FALSE(PrimeiraExecucao());
    EXPECT_TRUE(perguntou);
    EXPECT_EQ(ArquivosDaPasta(dados), antes);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("KPZ.ini"))));
}

TEST_F(PrimeiraExecucaoTest, ARemovedSettingsFileKeepsTheDatabaseInstallationAndUsers)
{
    responde(QStringLiteral("admin"), QStringLiteral("um"), QStringLiteral("um"));
    ASSERT_TRUE(PrimeiraExecucao());
    const QString ini = pasta.filePath(QStringLiteral("KPZ.ini"));
    const QString chave = LeIni(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), ini);
    ASSERT_TRUE(QFile::remove(ini));
    // No question this time: the administrator exists; the same installation is written again.
    EXPECT_TRUE(PrimeiraExecucao());
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(LeIni(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), ini), chave);
    ASSERT_TRUE(RodaMain(QStringLiteral("admin"), QStringLiteral("um")));
    EXPECT_EQ(numero(*cnLocal, QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX")), 1);
    EXPECT_EQ(numero(*cnLocal, QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES")), 1);
    EXPECT_EQ(janelaPrincipal()->Panels[1]->text(), QStringLiteral("admin"));
    // The blank-named group that companies without a group are filed under, once.
    EXPECT_EQ(numero(*cnLocal, QStringLiteral("SELECT COUNT(*) FROM QVR_GRUPOS WHERE NOMEGRUPO=''")), 1);
    EXPECT_EQ(numero(*cnLocal, QStringLiteral("SELECT COUNT(*) FROM QVR_GRUPOS")), 1);
}

// The installation row refused by the database: nothing of the seeding stays, KPZ.ini is not written,
// and both messages come once the seeding's transaction has ended; the users stay as they were.
TEST_F(PrimeiraExecucaoTest, ARefusedSeedingKeepsNothingAndIsToldAfterItsTransaction)
{
    responde(QStringLiteral("admin"), QStringLiteral("um"), QStringLiteral("um"));
    ASSERT_TRUE(PrimeiraExecucao());
    const QString ini = pasta.filePath(QStringLiteral("KPZ.ini"));
    ASSERT_TRUE(QFile::remove(ini));
    const QString banco = pasta.filePath(QStringLiteral("Dados/telvira.db"));
    ExecutaNoArquivo(banco, QStringLiteral("DELETE FROM QVR_GESTRIX"));
    ExecutaNoArquivo(banco, GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_GESTRIX")));
    db::Connection c;
    ASSERT_TRUE(c.openEmbedded(banco));
    const auto retrato = [&] {
        return QStringList{QString::number(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX"))),
                           QString::number(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES WHERE AUT_Nome='admin'"))),
                           QString::number(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_GRUPOS"))),
                           QString::number(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")))};
    };
    const QStringList antes = retrato();
    mensagens::clear();
    EXPECT_FALSE(PrimeiraExecucao());
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::shown().at(0).prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(mensagens::shown().at(1).prompt.startsWith(
        QString::fromUtf8("Não foi possível criar os bancos de dados do programa.")));
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(antes.at(1), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(PrimeiraExecucaoTest, AFreshInstallationWalksTheMainRoadOnItsMarkedReferenceRows)
{
    responde(QStringLiteral("admin"), QStringLiteral("um"), QStringLiteral("um"));
    ASSERT_TRUE(RodaMain(QStringLiteral("admin"), QStringLiteral("um")));
    ASSERT_EQ(lngDireitosUsuario, kTodosDireitos);
    ASSERT_TRUE(bolConectadoWeb);
    db::Connection& c = *cnLocal;
    const QString marca = SqlQuote(QStringLiteral("%") + QString::fromUtf8(kMarcaDadoInicial));
    // Every reference row the first run stored carries the mark an administrator looks for.
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM BaaN_condicao_pgto")), 2);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM BaaN_condicao_pgto WHERE description LIKE ") + marca), 2);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_TIPOSSERVICOS WHERE DESATIVADO=0 AND DescricaoServico LIKE ") + marca), 2);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato=7 AND ATIVO=1 "
                                       "AND Descr_Mod_Contrato LIKE ") + marca), 1);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato=7")), 2);
    // Each service type has its own price row.
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(DISTINCT CodigoServico) FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato=7")), 2);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA=174538 AND EMP_RazaoSocial LIKE ") + marca), 1);

    // The installation's own company is found in the company list, as a person looks for it, and
    // opens in the company editor from there.
    {
        auto* lista = Forms::get<frmListaEmps2>(QStringLiteral("frmListaEmps2"));
        lista->BuscaEmpresas(QStringLiteral("empresa da instala"), QString());
        ASSERT_EQ(lista->linhas().size(), 1);
        EXPECT_EQ(lista->linhas().at(0).idEmpresa, 174538);
        EXPECT_EQ(lista->linhas().at(0).fantasia,
                  QString::fromUtf8("Empresa da instalação") + QString::fromUtf8(kMarcaDadoInicial));
        lista->grid()->setLinhaAtual(0);
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
            abriu = true;
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtRazaoSocial"))->text(),
                      QString::fromUtf8("Empresa da instalação") + QString::fromUtf8(kMarcaDadoInicial));
            d->close();
        });
        emit lista->grid()->abreLinha(lista->grid()->registroAtual());
        EXPECT_TRUE(abriu);
        Forms::unload(QStringLiteral("frmEmpresasEdit"));
        Forms::unload(QStringLiteral("frmListaEmps2"));
    }

    // A company with its contact, from the company list.
    long empresa = 0;
    {
        auto* lista = Forms::get<frmListaEmps2>(QStringLiteral("frmListaEmps2"));
        auto* bar = lista->findChild<ButtonBar*>(QStringLiteral("ButtonBar1"));
        ASSERT_NE(bar, nullptr);
        mensagens::onNextModal(QStringLiteral("frmEmpresas"), [&](QDialog* d) {
            auto* f = qobject_cast<frmEmpresas*>(d);
            EXPECT_EQ(f->cboCondPgto->currentText(), QString::fromUtf8("À vista") + QString::fromUtf8(kMarcaDadoInicial));
            QTest::keyClicks(f->txtNomeFantasia, QStringLiteral("Acme"));
            QTest::keyClicks(f->txtRazaoSocial, QStringLiteral("Acme Medicoes Ltda"));
            QTest::keyClicks(f->txtContato[0], QStringLiteral("Carla"));
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_FALSE(f->isVisible()) << mensagens::last().prompt.toStdString();
            empresa = f->idEmpresaInserida();
        });
        emit bar->clicado(QStringLiteral("NOVAEMPRESA"));
        Forms::unload(QStringLiteral("frmListaEmps2"));
    }
    ASSERT_GT(empresa, 0);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT CondPgtoId FROM QVR_EMPRESAS WHERE IDEMPRESA=") + QString::number(empresa)), 1);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE Cont_Nome='Carla' AND IDEmpresa=")
                            + QString::number(empresa)),
              1);

    // Its monitoring contract, from its contracts window, priced from the reference model.
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(empresa);
    janela->Form_Activate();
    auto* botao = janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao"));
    ASSERT_TRUE(botao && botao->isEnabled());
    bool gravou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog* d) {
        auto* f = qobject_cast<frmContratoMonit*>(d);
        f->Form_Activate();
        const int tipo = f->cboServico[0]->findText(QString::fromUtf8("Telemedição com gateway") + QString::fromUtf8(kMarcaDadoInicial));
        ASSERT_GT(tipo, 0);
        f->cboServico[0]->setCurrentIndex(tipo);
        EXPECT_EQ(f->txtAdesao[0]->text(), QStringLiteral("450,00"));
        EXPECT_EQ(f->txtMensal[0]->text(), QStringLiteral("120,00"));
        f->txtQtde[0]->setText(QStringLiteral("1"));
        f->CalculaTotais();
        f->cmdSalvar_Click();
        gravou = !f->isVisible();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    Forms::unload(QStringLiteral("frmContratos"));
    ASSERT_TRUE(gravou) << mensagens::last().prompt.toStdString();
    const long contrato = numero(c, QStringLiteral("SELECT NUM_CONTRATO_CONT FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT=")
                                         + QString::number(empresa));
    ASSERT_GT(contrato, 0);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT TOTAL_MENSAL FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + QString::number(contrato)),
              120);

    // Its invoice row: rectified to two gateways, the contract is charged pro rata.
    mensagens::clear();
    mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog* d) {
        auto* f = qobject_cast<frmContratoMonit*>(d);
        f->Form_Activate();
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->retificando());
        f->txtQtde[0]->setText(QStringLiteral("2"));
        f->CalculaTotais();
        f->cmdSalvar_Click();
    });
    ExibeFormContratoMonit(contrato);
    bool perguntouProRata = false;
    for (const auto& m : mensagens::shown())
        perguntouProRata = perguntouProRata || m.prompt == QString::fromUtf8("Deseja cobrar mensalidade pró-rata ?");
    EXPECT_TRUE(perguntouProRata);
    EXPECT_GE(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=") + QString::number(contrato)
                            + QStringLiteral(" AND ID_EMPRESA=") + QString::number(empresa)),
              1);

    // A contact filed under the installation's own company is found in the contact list.
    auto* contatos = Forms::get<frmListContatos>(QStringLiteral("frmListContatos"));
    mensagens::onNextModal(QStringLiteral("frmContatos"), [&](QDialog* d) {
        auto* f = qobject_cast<frmContatos*>(d);
        f->txtNome->setText(QStringLiteral("Da Casa"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    contatos->botaoClicado(QStringLiteral("NOVOCONTATO"));
    // One stored without any company stays unlisted.
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (NULL, 'Da Casa Solta', 0)")));
    contatos->BuscaContatos(QStringLiteral("DA CASA"));
    ASSERT_EQ(contatos->linhas().size(), 1);
    EXPECT_EQ(contatos->linhas().at(0).empresa,
              QString::fromUtf8("Empresa da instalação") + QString::fromUtf8(kMarcaDadoInicial));
    Forms::unload(QStringLiteral("frmListContatos"));
}

TEST_F(PrimeiraExecucaoTest, ReferenceRowsAreStoredOnceAndOnlyInANewDatabase)
{
    responde(QStringLiteral("admin"), QStringLiteral("um"), QStringLiteral("um"));
    ASSERT_TRUE(PrimeiraExecucao());
    const QString ini = pasta.filePath(QStringLiteral("KPZ.ini"));
    ASSERT_TRUE(RodaMain(QStringLiteral("admin"), QStringLiteral("um")));
    // The administrator removed a service type and renamed a condition; KPZ.ini is lost afterwards.
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("DELETE FROM QVR_TIPOSSERVICOS WHERE ID_TipoServico=2")));
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE BaaN_condicao_pgto SET description='Na entrega' WHERE id=1")));
    LimpaPrograma();
    cnLocal.reset();
    ASSERT_TRUE(QFile::remove(ini));
    EXPECT_TRUE(PrimeiraExecucao());
    ASSERT_TRUE(RodaMain(QStringLiteral("admin"), QStringLiteral("um")));
    db::Connection& c = *cnLocal;
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_TIPOSSERVICOS")), 1);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM BaaN_condicao_pgto")), 2);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM BaaN_condicao_pgto WHERE description='Na entrega'")), 1);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")), 1);
    EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_MODELOSCONTRATOS")), 1);
}

// Another program holds the first start of this folder: this one waits in the wait box. "Sair" gives up
// (nothing written); once the other is done, this one finds its KPZ.ini and opens it, asking nothing,
// and what a killed first start left half-written is gone. A lock that cannot be had is told.
TEST_F(PrimeiraExecucaoTest, AFirstStartInAnotherProgramIsWaitedForOrGivenUp)
{
    const QString ini = pasta.filePath(QStringLiteral("KPZ.ini"));
    auto outra = std::make_unique<TravaExclusiva>(CaminhoTravaPrimeiraExecucao());
    ASSERT_TRUE(outra->obtida());
    QTimer::singleShot(300, [] { bolCancelaBusca = true; });
    EXPECT_FALSE(PrimeiraExecucao());
    EXPECT_FALSE(bolCancelaBusca);
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Dados"))));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("Primeira execução: a espera foi abandonada"))) << logDoDia().toStdString();

    // The other one finishes while this one waits.
    for (const char* resto : {"KPZ.ini.novo-0123", "KPZ.ini.novo-4567.aBcDeF"})
        QFile(pasta.filePath(QLatin1String(resto))).open(QIODevice::WriteOnly);
    QFile(pasta.filePath(QStringLiteral("KPZ.ini.bak"))).open(QIODevice::WriteOnly);
    QTimer::singleShot(300, [&] {
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), QStringLiteral("x"), ini));
        outra.reset();
    });
    EXPECT_TRUE(PrimeiraExecucao());
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(LeIni(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), ini), QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Dados"))));
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("KPZ.ini*")}, QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("KPZ.ini"), QStringLiteral("KPZ.ini.bak")}));

    // A program folder where the lock cannot be made (here a file stands where the folder should be).
    QFile(pasta.filePath(QStringLiteral("arquivo"))).open(QIODevice::WriteOnly);
    SetProgramFolder(pasta.filePath(QStringLiteral("arquivo")));
    EXPECT_FALSE(PrimeiraExecucao());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível criar os bancos de dados do programa.\rnão foi possível travar ")
                                            + QDir::toNativeSeparators(pasta.filePath(QStringLiteral("arquivo/PrimeiraExecucao.trava"))));
    SetProgramFolder(pasta.path());
}

namespace {

const char* const kPastaDoInicio = "GX_INICIO_PASTA";
const char* const kPartidaDoInicio = "GX_INICIO_PARTIDA";

// What one program started by the test below did, as it printed it.
struct Inicio {
    bool terminou = false;
    bool dialogo = false;     // asked for the administrator (it made the first start)
    bool localizacao = false; // opened "Localização dos Bancos de Dados"
    bool login = false;       // reached the login
    QString usuario;          // logged in as
    QStringList mensagens;    // every box it showed
    QByteArray saida;
};

// Starts `n` programs (this test program, each as a workstation of its own: its own user runtime
// folder) on the program folder `pasta`, lets them go at the same moment and waits for their end.
QList<Inicio> iniciaJuntos(const QString& pasta, int n)
{
    QTemporaryDir sinal;
    const QString partida = sinal.filePath(QStringLiteral("partida"));
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPastaDoInicio), pasta);
        env.insert(QString::fromLatin1(kPartidaDoInicio), partida);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=PrimeiraExecucaoFilho.DISABLED_Inicia")});
        filhos.push_back(std::move(p));
    }
    std::vector<QByteArray> saidas(filhos.size());
    for (size_t i = 0; i < filhos.size(); ++i) {
        while (!saidas[i].contains("pronto\n") && filhos[i]->state() != QProcess::NotRunning) {
            filhos[i]->waitForReadyRead(100);
            saidas[i] += filhos[i]->readAllStandardOutput();
        }
    }
    QFile(partida).open(QIODevice::WriteOnly);
    QList<Inicio> r;
    for (size_t i = 0; i < filhos.size(); ++i) {
        // A cap against a hang only, far beyond any start.
        if (!filhos[i]->waitForFinished(300000))
            filhos[i]->kill();
        filhos[i]->waitForFinished();
        saidas[i] += filhos[i]->readAllStandardOutput();
        Inicio inicio;
        inicio.saida = saidas[i];
        inicio.terminou = filhos[i]->exitStatus() == QProcess::NormalExit && filhos[i]->exitCode() == 0;
        for (const QByteArray& linha : saidas[i].split('\n')) {
            const QString l = QString::fromUtf8(linha);
            inicio.dialogo = inicio.dialogo || l == QStringLiteral("dialogo=1");
            inicio.localizacao = inicio.localizacao || l == QStringLiteral("localizacao=1");
            inicio.login = inicio.login || l == QStringLiteral("login=1");
            if (l.startsWith(QStringLiteral("usuario=")))
                inicio.usuario = l.mid(8);
            if (l.startsWith(QStringLiteral("msg=")))
                inicio.mensagens << l.mid(4);
        }
        r << inicio;
    }
    return r;
}

} // namespace

// Run by the tests below in a child process: a person starts the program on the program folder the
// parent names, at the moment the parent says; asked for the administrator, types "gerente" and its
// password; at the login, logs in with them; at the database location dialog, cancels.
TEST(PrimeiraExecucaoFilho, DISABLED_Inicia)
{
    const QString pasta = qEnvironmentVariable(kPastaDoInicio);
    if (pasta.isEmpty())
        GTEST_SKIP();
    SetProgramFolder(pasta);
    bool dialogo = false;
    bool localizacao = false;
    mensagens::onNextModal(QStringLiteral("frmPrimeiraExecucao"), [&](QDialog* d) {
        dialogo = true;
        auto* f = qobject_cast<frmPrimeiraExecucao*>(d);
        f->txtUsuario->setText(QStringLiteral("gerente"));
        QTest::keyClicks(f->txtSenha, QStringLiteral("senha um"));
        QTest::keyClicks(f->txtConfirmaSenha, QStringLiteral("senha um"));
        f->cmdOK->click();
    });
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&](QDialog* d) {
        localizacao = true;
        d->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    });
    std::printf("pronto\n");
    std::fflush(stdout);
    const QString partida = qEnvironmentVariable(kPartidaDoInicio);
    while (!QFile::exists(partida))
        QThread::msleep(2);
    const bool login = RodaMain(QStringLiteral("gerente"), QStringLiteral("senha um"));
    std::printf("dialogo=%d\nlocalizacao=%d\nlogin=%d\nusuario=%s\n", dialogo, localizacao, login,
                lngIDUsuario > 0 ? strNomeUsuario.toUtf8().constData() : "");
    for (const auto& m : mensagens::shown())
        std::printf("msg=%s\n", QString(m.prompt).replace(u'\r', u' ').replace(u'\n', u' ').toUtf8().constData());
    // What the program logged, for the parent's report of a start that did not reach the login.
    QFile log(QDir(pasta).filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                                   + ExecutableName() + QStringLiteral(".log")));
    if ((!login || !mensagens::shown().isEmpty()) && log.open(QIODevice::ReadOnly))
        std::printf("log:\n%s\n", log.readAll().constData());
    std::fflush(stdout);
    LimpaPrograma();
}

// Two, then ten programs started together on a new program folder (workstations installed together):
// one makes the first start, asking for the administrator; the others wait for it and open what it made,
// each reaching the login, without a message. KPZ.ini is whole, one installation and one administrator
// are stored, and nothing half-written is left beside them. A later start goes straight to the login.
TEST_F(PrimeiraExecucaoTest, ProgramsStartedTogetherOnANewFolderMakeOneInstallation)
{
    for (const int n : {2, 10}) {
        SCOPED_TRACE(std::to_string(n) + " programs");
        QTemporaryDir nova;
        const QList<Inicio> inicios = iniciaJuntos(nova.path(), n);
        ASSERT_EQ(inicios.size(), n);
        int dialogos = 0;
        for (const Inicio& i : inicios) {
            EXPECT_TRUE(i.terminou) << i.saida.toStdString();
            EXPECT_TRUE(i.login) << i.saida.toStdString();
            EXPECT_EQ(i.usuario, QStringLiteral("gerente")) << i.saida.toStdString();
            EXPECT_FALSE(i.localizacao) << i.saida.toStdString();
            EXPECT_TRUE(i.mensagens.isEmpty()) << i.saida.toStdString();
            dialogos += i.dialogo ? 1 : 0;
        }
        EXPECT_EQ(dialogos, 1);

        const QString ini = QDir(nova.path()).filePath(QStringLiteral("KPZ.ini"));
        const std::pair<const char*, const char*> chaves[] = {
            {kSecaoSQL, kChaveLocalizacao}, {kSecaoSQL, kChaveNomeBanco},  {kSecaoSQL, kChaveUserWeb},
            {kSecaoSQL, kChaveIPTelvira},   {kSecaoSQL, kChaveBDTelvira},  {kSecaoSQL, kChaveUserLocal},
            {kSecaoSQL, kChaveWordLocal},   {kSecaoSQL, kChaveWordWeb},    {kSecaoSQL, kChaveConexaoWeb},
            {kSecaoUser, kChaveIDSistema},  {kSecaoUser, kChaveLastUser},
        };
        for (const auto& [secao, chave] : chaves)
            EXPECT_FALSE(LeIni(QLatin1String(secao), QLatin1String(chave), ini).isEmpty()) << chave;
        EXPECT_EQ(QDir(nova.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("KPZ.ini"), QStringLiteral("PrimeiraExecucao.trava")}));
        db::Connection c;
        ASSERT_TRUE(c.openEmbedded(QDir(nova.path()).filePath(QStringLiteral("Dados/telvira.db"))));
        EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX WHERE CHAVE_ACESSO=")
                                + SqlQuote(LeIni(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), ini))),
                  1);
        EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_GESTRIX")), 1);
        EXPECT_EQ(numero(c, QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES")), 1);
        c.close();

        const QList<Inicio> depois = iniciaJuntos(nova.path(), 1);
        ASSERT_EQ(depois.size(), 1);
        EXPECT_FALSE(depois[0].dialogo);
        EXPECT_TRUE(depois[0].login) << depois[0].saida.toStdString();
        EXPECT_EQ(depois[0].usuario, QStringLiteral("gerente"));
        EXPECT_TRUE(depois[0].mensagens.isEmpty()) << depois[0].mensagens.join(QStringLiteral(" | ")).toStdString();
    }
}

// A KPZ.ini that lost the keys leading to the business database is told at the start, by name, and
// logged, before the location dialog asks for them.
TEST_F(PrimeiraExecucaoTest, ASettingsFileMissingKeysIsToldByName)
{
    QTemporaryDir nova;
    ASSERT_TRUE(iniciaJuntos(nova.path(), 1).value(0).login);
    const QString ini = QDir(nova.path()).filePath(QStringLiteral("KPZ.ini"));
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QByteArrayList linhas = arquivo.readAll().split('\n');
    arquivo.close();
    linhas.removeIf([](const QByteArray& l) { return l.startsWith("WORD_LOCAL=") || l.startsWith("IP_TELVIRA="); });
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(linhas.join('\n'));
    arquivo.close();

    const Inicio i = iniciaJuntos(nova.path(), 1).value(0);
    EXPECT_FALSE(i.dialogo);
    EXPECT_FALSE(i.login);
    ASSERT_FALSE(i.mensagens.isEmpty()) << i.saida.toStdString();
    EXPECT_TRUE(i.mensagens[0].contains(QStringLiteral("IP_TELVIRA, WORD_LOCAL"))) << i.mensagens[0].toStdString();
    EXPECT_TRUE(i.mensagens[0].contains(ini)) << i.mensagens[0].toStdString();
    EXPECT_TRUE(i.localizacao);
    QFile log(QDir(nova.path()).filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                                         + ExecutableName() + QStringLiteral(".log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromAnsi(log.readAll()).contains(QStringLiteral("sem as chaves IP_TELVIRA, WORD_LOCAL")));
}
