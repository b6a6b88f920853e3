#include "BancoAlheio.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "core/files/modLog.h"
#include "shell/frmBancoDados2.h"
#include "shell/modConexao.h"
#include "shell/modINI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program folder with its own KPZ.ini and no connection open; the connection globals are put back
// afterwards.
class ConexaoTest : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        strArquivoINI = pasta.filePath(QStringLiteral("KPZ.ini"));
        cnLocal.reset();
        cnWeb.reset();
        bolConectadoLocal = false;
        bolConectadoWeb = false;
        lngTempoOcioso = 0;
    }
    void TearDown() override
    {
        Forms::unloadAll();
        EsqueceConexoes();
        lngTempoOcioso = 0;
        PastaProgramaTest::TearDown();
    }

    QString ini(const char* chave) const { return LeIni(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), strArquivoINI); }
    void grava(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(WritePrivateProfileString(QString::fromLatin1(kSecaoSQL), QString::fromLatin1(chave), valor, strArquivoINI));
    }
    // A folder below a plain file: no database can ever be created there.
    QString servidorImpossivel()
    {
        QFile f(pasta.filePath(QStringLiteral("arquivo")));
        f.open(QIODevice::WriteOnly);
        return pasta.filePath(QStringLiteral("arquivo/Dados"));
    }
    // The databases a first start lays down in `pasta`, with an installation row under the key these
    // settings hold (none: the empty key). A location names databases that are there: OpenDB makes none.
    static void instalaBancos(const QString& pasta = PadraoServidorBanco())
    {
        for (const auto& [banco, esquema] : {std::pair{"telvira", "business"}, std::pair{"kpz", "portal"}}) {
            db::Connection c;
            c.setCreateIfMissing(true);
            ASSERT_TRUE(c.open(MontaStringConexao(QStringLiteral("sa"), QString(), QLatin1String(banco), pasta)))
                << c.errors().join(u' ').toStdString();
            ASSERT_TRUE(c.ensureSchema(QLatin1String(esquema)));
            if (esquema == std::string_view("business"))
                ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO) VALUES (1, '', 0)")));
        }
    }
    // The "person" at the location dialog: optionally types, then presses a button.
    void queueDialogo(std::function<void(frmBancoDados2*)> acao)
    {
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [acao](QDialog* d) {
            auto* f = qobject_cast<frmBancoDados2*>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f)); // as a person sees it: activated, boxes filled
            acao(f);
        });
    }
    GuardaEstado estado;
};

TEST_F(ConexaoTest, FirstRunWritesDefaultsOffersTheDialogAndOpensTheEmbeddedDatabase)
{
    ASSERT_FALSE(QFile::exists(strArquivoINI));
    instalaBancos();
    QString conexaoDuranteDialogo = QStringLiteral("?");
    QString servidorMostrado, usuarioMostrado, senhaMostrada, servidorWebMostrado;
    bool portalVisivel = false;
    queueDialogo([&](frmBancoDados2* f) {
        conexaoDuranteDialogo = ini(kChaveConexaoLocal);
        servidorMostrado = f->txtBDqvr->text();
        usuarioMostrado = f->txtUSERqvr->text();
        senhaMostrada = f->txtWORDqvr->text();
        servidorWebMostrado = f->txtBDweb->text();
        portalVisivel = f->linhaPortalVisivel();
        QTest::keyClicks(f->txtWORDqvr, QStringLiteral("segredo"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });

    EXPECT_TRUE(OpenDB());

    // No password: no attempt, so no outcome written before the dialog.
    EXPECT_EQ(conexaoDuranteDialogo, QString());
    EXPECT_EQ(servidorMostrado, PadraoServidorBanco());
    EXPECT_EQ(servidorWebMostrado, PadraoServidorBanco());
    EXPECT_EQ(usuarioMostrado, QStringLiteral("sa"));
    EXPECT_EQ(senhaMostrada, QString());
    EXPECT_TRUE(portalVisivel);
    EXPECT_EQ(ini(kChaveLocalizacao), PadraoServidorBanco());
    EXPECT_EQ(ini(kChaveNomeBanco), QStringLiteral("kpz"));
    EXPECT_EQ(ini(kChaveUserWeb), QStringLiteral("sa"));
    EXPECT_EQ(ini(kChaveIPTelvira), PadraoServidorBanco());
    EXPECT_EQ(ini(kChaveBDTelvira), QStringLiteral("telvira"));
    EXPECT_EQ(ini(kChaveUserLocal), QStringLiteral("sa"));
    EXPECT_EQ(ini(kChaveWordLocal), Base64Encode(QStringLiteral("segredo")));
    EXPECT_EQ(ini(kChaveConexaoLocal), QStringLiteral("1"));

    ASSERT_TRUE(cnLocal);
    EXPECT_TRUE(cnLocal->isOpen());
    EXPECT_TRUE(cnLocal->isEmbedded());
    EXPECT_TRUE(bolConectadoLocal);
    EXPECT_EQ(intTipoBanco, 2);
    EXPECT_TRUE(QFile::exists(QDir(PadraoServidorBanco()).filePath(QStringLiteral("telvira.db"))));
    // The embedded file comes with the business tables.
    EXPECT_NO_THROW(cnLocal->openRecordset(QStringLiteral("SELECT CHAVE_ACESSO FROM QVR_GESTRIX")));
    EXPECT_EQ(strConexaoLocal, MontaStringConexao(QStringLiteral("sa"), QStringLiteral("segredo"), QStringLiteral("telvira"),
                                                  PadraoServidorBanco()));
    EXPECT_EQ(strConexaoWeb,
              MontaStringConexao(QStringLiteral("sa"), QString(), QStringLiteral("kpz"), PadraoServidorBanco()));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBancoDados2")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(ConexaoTest, EmbeddedDatabaseFilesAreTheOwnersOnly)
{
    instalaBancos();
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("x")));
    ASSERT_TRUE(OpenDB());
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('G')")));
    const QDir dados(PadraoServidorBanco());
    for (const char* nome : {"telvira.db", "telvira.db-wal", "telvira.db-shm"}) {
        const QString arquivo = dados.filePath(QLatin1String(nome));
        ASSERT_TRUE(QFile::exists(arquivo)) << nome;
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << nome;
    }
}

TEST_F(ConexaoTest, ADatabaseFileThatCannotBeUsedIsToldByNameNotRefilled)
{
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("x")));
    const QString dados = PadraoServidorBanco();
    ASSERT_TRUE(QDir().mkpath(dados));
    const QString arquivo = QDir(dados).filePath(QStringLiteral("telvira.db"));
    {
        QFile vazio(arquivo);
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    queueDialogo([](frmBancoDados2* f) { QTest::mouseClick(f->cmdCancelar, Qt::LeftButton); });
    EXPECT_FALSE(OpenDB());
    const QString esperado = QString::fromUtf8("O arquivo do banco de dados \"") + QDir::toNativeSeparators(arquivo)
        + QString::fromUtf8("\" está vazio (0 bytes): não é um banco de dados do programa.");
    ASSERT_GE(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::shown().at(0).prompt, esperado);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("OpenDB - Erro: ") + esperado));
    EXPECT_EQ(QFileInfo(arquivo).size(), 0); // not silently made into an empty database

    // Unreadable and unwritable files and a read-only folder, as a user who is not the superuser
    // meets them (the superuser passes every permission check).
    const QString raiz = QStringLiteral("/tmp/qvr_perm_%1").arg(QCoreApplication::applicationPid());
    QDir(raiz).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/ok")));
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/ro")));
    auto cria = [](const QString& caminho, QFileDevice::Permissions p) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
        f.close();
        QFile::setPermissions(caminho, p);
    };
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther;
    cria(raiz + QStringLiteral("/ok/bom.db"), todos);
    cria(raiz + QStringLiteral("/ok/ilegivel.db"), QFileDevice::WriteOther | QFileDevice::WriteOwner);
    cria(raiz + QStringLiteral("/ok/somente.db"), QFileDevice::ReadOther | QFileDevice::ReadOwner);
    cria(raiz + QStringLiteral("/ro/bom.db"), todos);
    const auto pastaAberta = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile::setPermissions(raiz, pastaAberta & ~QFileDevice::WriteOther);
    QFile::setPermissions(raiz + QStringLiteral("/ok"), pastaAberta);
    QFile::setPermissions(raiz + QStringLiteral("/ro"), pastaAberta & ~QFileDevice::WriteOther);
    const struct {
        const char* arquivo;
        const char* trecho;
    } casos[] = {{"/ok/bom.db", ""},
                 {"/ok/ilegivel.db", "não pode ser lido (sem permissão de leitura)."},
                 {"/ok/somente.db", "não pode ser gravado (somente leitura)."},
                 {"/ro/bom.db", "não permite gravação: o banco de dados não pode ser aberto."}};
    for (const auto& c : casos) {
        const QString caminho = raiz + QLatin1String(c.arquivo);
        QString problema;
        if (::getuid() != 0) {
            problema = ProblemaArquivoBanco(caminho);
        } else {
            // Asked as the unprivileged user "nobody", in a child process.
            int canal[2];
            ASSERT_EQ(::pipe(canal), 0);
            const pid_t filho = ::fork();
            ASSERT_GE(filho, 0);
            if (filho == 0) {
                ::close(canal[0]);
                int r = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? 0 : 1;
                const QByteArray texto = r == 0 ? ProblemaArquivoBanco(caminho).toUtf8() : QByteArray("setuid");
                (void)!::write(canal[1], texto.constData(), size_t(texto.size()));
                ::_exit(0);
            }
            ::close(canal[1]);
            QByteArray lido;
            char bloco[512];
            for (ssize_t n; (n = ::read(canal[0], bloco, sizeof bloco)) > 0;)
                lido.append(bloco, n);
            ::close(canal[0]);
            ::waitpid(filho, nullptr, 0);
            problema = QString::fromUtf8(lido);
        }
        if (*c.trecho == 0) {
            EXPECT_EQ(problema, QString()) << c.arquivo;
        } else {
            EXPECT_TRUE(problema.endsWith(QString::fromUtf8(c.trecho))) << c.arquivo << ": " << problema.toStdString();
            EXPECT_TRUE(problema.contains(c.arquivo[1] == 'r' ? raiz + QStringLiteral("/ro") : caminho)) << c.arquivo;
        }
    }
    QFile::setPermissions(raiz, pastaAberta);
    QDir(raiz).removeRecursively();
}

// The identity reserve beside the business database: damaged, it is rebuilt (logged) and the program
// starts; where it cannot be rebuilt the user is told which file and why, not only that there is no
// connection.
TEST_F(ConexaoTest, AnIdentityReserveIsRebuiltOrToldByName)
{
    instalaBancos();
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("x")));
    ASSERT_TRUE(OpenDB());
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('G')")));
    EsqueceConexoes();
    const QString reserva = QDir(PadraoServidorBanco()).filePath(QStringLiteral("telvira.db-identity"));
    for (const char* resto : {"", "-wal", "-shm"})
        QFile::remove(reserva + QLatin1String(resto));
    ASSERT_TRUE(QDir().mkpath(reserva));
    EXPECT_TRUE(OpenDB());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("OpenDB - Aviso: Identity reserve \"") + reserva
                                    + QStringLiteral("\" rebuilt from the database's counters, 10000 above each: a folder stood in its place")));
    EsqueceConexoes();

    // A second folder where the first one was put aside: nothing can be rebuilt.
    for (const char* resto : {"", "-wal", "-shm"})
        QFile::remove(reserva + QLatin1String(resto));
    ASSERT_TRUE(QDir().mkpath(reserva));
    queueDialogo([](frmBancoDados2* f) { QTest::mouseClick(f->cmdCancelar, Qt::LeftButton); });
    // The wait box is gone before the refusal is shown: it would sit on top of it.
    bool aguardeNaRecusa = true;
    mensagens::onShown([&](const mensagens::Shown& s) {
        if (s.prompt.startsWith(QString::fromUtf8("O banco de dados local não pôde ser aberto")))
            aguardeNaRecusa = Forms::isLoaded(QStringLiteral("frmAguarde"));
    });
    EXPECT_FALSE(OpenDB());
    mensagens::onShown(nullptr);
    EXPECT_FALSE(aguardeNaRecusa);
    ASSERT_EQ(mensagens::shown().size(), 2);
    const QString motivo = QStringLiteral("Cannot rebuild the identity reserve \"") + reserva
        + QStringLiteral("\": a folder stood in its place, and \"") + reserva
        + QStringLiteral(".danificada\" already exists, so the damaged one cannot be put aside");
    EXPECT_EQ(mensagens::shown().at(0).prompt,
              QString::fromUtf8("O banco de dados local não pôde ser aberto: a reserva de identidades ao lado do arquivo do "
                                "banco não pôde ser refeita. Remova ou renomeie o arquivo indicado e abra o programa de novo.\r\n")
                  + motivo);
    EXPECT_EQ(mensagens::shown().at(1).prompt, QStringLiteral("Não foi possível estabelecer conexão com o banco local !!!"));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("OpenDB - Erro: ") + motivo));
}

// Run by the test below in a child process, a program starting on the program folder the parent names
// (GX_PASTA_PROGRAMA): the opening of its business database, and every box it showed.
TEST(ConexaoFilho, DISABLED_AbreOBancoDaPastaDoPrograma)
{
    const QString pasta = qEnvironmentVariable("GX_PASTA_PROGRAMA");
    ASSERT_FALSE(pasta.isEmpty());
    SetProgramFolder(pasta);
    strArquivoINI = QDir(pasta).filePath(QStringLiteral("KPZ.ini"));
    mensagens::clear();
    // A refused opening offers the location dialog, which the person leaves.
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"),
                           [](QDialog* d) { QTest::mouseClick(qobject_cast<frmBancoDados2*>(d)->cmdCancelar, Qt::LeftButton); });
    const bool abriu = OpenDB();
    std::printf("abriu=%d\n", abriu ? 1 : 0);
    for (const auto& m : mensagens::shown())
        std::printf("mensagem=%s\n", m.prompt.simplified().toUtf8().constData());
    std::fflush(stdout);
    Forms::unloadAll();
    EsqueceConexoes();
    SetProgramFolder(QString());
}

// Two programs started together on one program folder both open its database, also when another
// connection holds a lock on it for a moment, and also when its identity reserve is damaged: one puts
// the reserve aside and makes it anew, the other waits for that and uses the new one. The locks are held
// from here until both programs have the database open, and a moment longer, so both programs meet
// them: the lock the engine takes to read a file (on the database; on the damaged reserve, which both
// then find damaged together), and another workstation's write (which putting a reserve aside waits for).
TEST_F(ConexaoTest, TwoProgramsStartingTogetherBothOpen)
{
    instalaBancos();
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("x")));
    ASSERT_TRUE(OpenDB());
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('G')")));
    // Nothing of this process keeps the files open: closing one would release the lock held below.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EsqueceConexoes();
    const QString banco = QDir(PadraoServidorBanco()).filePath(QStringLiteral("telvira.db"));
    const QString reserva = banco + QStringLiteral("-identity");
    const QString aviso = QStringLiteral("OpenDB - Aviso: Identity reserve \"") + reserva
        + QStringLiteral("\" rebuilt from the database's counters, 10000 above each: it was damaged (file is not a database)");
    // Whether a process has the database open.
    const QString alvo = QFileInfo(banco).canonicalFilePath();
    const auto temAberto = [&](qint64 pid) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo& f : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (f.symLinkTarget() == alvo)
                return true;
        return false;
    };
    for (const bool danifica : {false, true}) {
        SCOPED_TRACE(danifica ? "a damaged identity reserve, another workstation writing" : "the engine's read lock held");
        QFile::remove(pasta.filePath(QStringLiteral("Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                                     + ExecutableName() + QStringLiteral(".log")));
        ASSERT_FALSE(temAberto(QCoreApplication::applicationPid()));
        // The engine's read lock: a write lock on the file's pending byte. Another workstation's write:
        // a transaction begun on a connection of its own.
        sqlite3* outra = nullptr;
        if (danifica) {
            for (const char* resto : {"-wal", "-shm"})
                QFile::remove(reserva + QLatin1String(resto));
            QFile f(reserva);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(QByteArray(4096, 'x')), 4096);
            f.close();
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(banco).constData(), &outra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        const int fd = ::open(QFile::encodeName(danifica ? reserva : banco).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock trava {};
        trava.l_type = F_WRLCK;
        trava.l_whence = SEEK_SET;
        trava.l_start = 0x40000000;
        trava.l_len = 1;
        ASSERT_EQ(::fcntl(fd, F_SETLK, &trava), 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GX_PASTA_PROGRAMA"), pasta.path());
        QProcess programas[2];
        for (QProcess& p : programas) {
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                              QStringLiteral("--gtest_filter=ConexaoFilho.DISABLED_AbreOBancoDaPastaDoPrograma")});
            ASSERT_TRUE(p.waitForStarted());
        }
        const auto aberto = [&](QProcess& p) { return p.state() == QProcess::NotRunning || temAberto(p.processId()); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return aberto(programas[0]) && aberto(programas[1]); }, 120000));
        // A moment longer than either takes to come to the lock once the file is open: however long the
        // lock stays, the programs wait for it.
        QThread::msleep(300);
        ::close(fd); // releases the lock
        if (outra) {
            sqlite3_exec(outra, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(outra);
        }
        for (QProcess& p : programas) {
            ASSERT_TRUE(p.waitForFinished(120000));
            const QString saida = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(saida.contains(QStringLiteral("abriu=1\n"))) << saida.toStdString();
            EXPECT_FALSE(saida.contains(QStringLiteral("mensagem="))) << saida.toStdString();
            EXPECT_EQ(p.exitCode(), 0);
        }
        const QString log = logDoDia();
        EXPECT_FALSE(log.contains(QStringLiteral("Erro"))) << log.toStdString();
        // One program put the damaged reserve aside and made it anew; the other used the new one.
        EXPECT_EQ(log.count(aviso), danifica ? 1 : 0) << log.toStdString();
        EXPECT_EQ(QFileInfo(reserva + QStringLiteral(".danificada")).size(), danifica ? 4096 : 0);
        db::Connection depois;
        ASSERT_TRUE(depois.openEmbedded(banco)) << depois.errors().join(u' ').toStdString();
        EXPECT_TRUE(depois.notices().isEmpty());
        EXPECT_EQ(depois.openRecordset(QStringLiteral("SELECT COUNT(*) FROM QVR_GRUPOS WHERE NOMEGRUPO='G'"))->field(0).toLong(), 1);
    }
}

TEST_F(ConexaoTest, ConnectionStringHasTheFixedProviderAndThePiecesInOrder)
{
    EXPECT_EQ(MontaStringConexao(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("b"), QStringLiteral("s")),
              QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=u;Password=p;Initial Catalog=b;Data Source=s"));
}

TEST_F(ConexaoTest, StoredPasswordsAreDecodedOrUsedAsRead)
{
    instalaBancos();
    const struct {
        const char* guardada;
        const char* usada;
    } casos[] = {
        {"c2VncmVkbw==", "segredo"}, // Base64
        {"abc", "abc"},              // length not a multiple of 4
        {"ab$d", "ab$d"},            // a character outside the alphabet
        {"  c2VncmVkbw==  ", "segredo"},
    };
    for (const auto& c : casos) {
        grava(kChaveIPTelvira, pasta.filePath(QStringLiteral("Dados")));
        grava(kChaveWordLocal, QString::fromLatin1(c.guardada));
        grava(kChaveWordWeb, QString::fromLatin1(c.guardada));
        ASSERT_TRUE(OpenDB()) << c.guardada;
        EXPECT_TRUE(strConexaoLocal.contains(QStringLiteral(";Password=") + QString::fromLatin1(c.usada) + u';'))
            << c.guardada;
        EXPECT_TRUE(strConexaoWeb.contains(QStringLiteral(";Password=") + QString::fromLatin1(c.usada) + u';'))
            << c.guardada;
        CloseDB();
    }
}

TEST_F(ConexaoTest, FailedAttemptRecordsItOffersTheDialogAndRetriesWithTheSavedValues)
{
    grava(kChaveIPTelvira, servidorImpossivel());
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("segredo")));
    QString conexaoDuranteDialogo;
    const QString bom = pasta.filePath(QStringLiteral("Outra"));
    instalaBancos(bom);
    queueDialogo([&](frmBancoDados2* f) {
        conexaoDuranteDialogo = ini(kChaveConexaoLocal);
        f->txtBDqvr->clear();
        QTest::keyClicks(f->txtBDqvr, bom);
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    });
    EXPECT_TRUE(OpenDB());
    EXPECT_EQ(conexaoDuranteDialogo, QStringLiteral("0"));
    EXPECT_EQ(ini(kChaveConexaoLocal), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(QDir(bom).filePath(QStringLiteral("telvira.db"))));
    EXPECT_EQ(mensagens::pendingModals(), 0);
}

// At the start, a location typed in the dialog is tried before it is stored, and trying it writes
// nothing where it points. Another program's databases (files the program's engine never opened, in the
// rollback-journal mode) are refused, or, for a portal, taken as they stand, and every file of their
// folders stays byte for byte as it was: no journal mode switched (header bytes 18 and 19), no identity
// reserve beside them, nothing added.
TEST_F(ConexaoTest, ALocationTriedAtTheStartWritesNothingWhereItPoints)
{
    grava(kChaveIPTelvira, servidorImpossivel());
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("segredo")));
    const QString alheia = pasta.filePath(QStringLiteral("Alheia"));
    CriaBancoAlheio(alheia + QStringLiteral("/telvira.db"),
                    "CREATE TABLE Notas (Texto TEXT); INSERT INTO Notas VALUES ('de outro programa');");
    CriaBancoAlheio(alheia + QStringLiteral("/kpz.db"), "CREATE TABLE Leituras (Valor REAL); INSERT INTO Leituras VALUES (1.5);");
    // Another installation's table under another key, written by hand as well.
    const QString outra = pasta.filePath(QStringLiteral("OutraInstalacao"));
    CriaBancoAlheio(outra + QStringLiteral("/telvira.db"),
                    "CREATE TABLE QVR_GESTRIX (ID_GESTRIX INT, CHAVE_ACESSO VARCHAR(50), CONFIGURACAO INT);"
                    "INSERT INTO QVR_GESTRIX VALUES (1, 'outra', 0);");
    const QString bom = pasta.filePath(QStringLiteral("Boa"));
    instalaBancos(bom);
    const QMap<QString, QByteArray> antesAlheia = ArquivosDaPasta(alheia), antesOutra = ArquivosDaPasta(outra);
    ASSERT_EQ(antesAlheia.size(), 2);
    ASSERT_EQ(antesOutra.size(), 1);
    queueDialogo([&](frmBancoDados2* f) {
        const struct {
            QString local, portal;
            bool salva;
        } tentativas[] = {{alheia, bom, false}, {outra, bom, false}, {bom, alheia, true}};
        for (const auto& t : tentativas) {
            f->txtBDqvr->setText(t.local);
            f->txtBDweb->setText(t.portal);
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
            EXPECT_EQ(f->SalvouBDs, t.salva) << t.local.toStdString();
        }
    });
    EXPECT_TRUE(OpenDB());
    const QList<mensagens::Shown> recusas = mensagens::shown();
    ASSERT_EQ(recusas.size(), 2);
    EXPECT_TRUE(recusas[0].prompt.contains(QString::fromUtf8("não é um banco local deste programa"))) << recusas[0].prompt.toStdString();
    EXPECT_TRUE(recusas[1].prompt.contains(QString::fromUtf8("é de outra instalação"))) << recusas[1].prompt.toStdString();
    EXPECT_EQ(ArquivosDaPasta(alheia), antesAlheia);
    EXPECT_EQ(ArquivosDaPasta(outra), antesOutra);
    EXPECT_EQ(ini(kChaveIPTelvira), bom);
    EXPECT_EQ(ini(kChaveLocalizacao), alheia);
}

TEST_F(ConexaoTest, CancellingTheDialogEndsWithTheMessageAndFalse)
{
    grava(kChaveIPTelvira, servidorImpossivel());
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("segredo")));
    queueDialogo([](frmBancoDados2* f) { QTest::mouseClick(f->cmdCancelar, Qt::LeftButton); });
    EXPECT_FALSE(OpenDB());
    EXPECT_FALSE(bolConectadoLocal);
    EXPECT_FALSE(cnLocal);
    EXPECT_EQ(ini(kChaveConexaoLocal), QStringLiteral("0"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível estabelecer conexão com o banco local !!!"));
    EXPECT_EQ(mensagens::last().style, int(vbCritical));
    EXPECT_EQ(mensagens::last().title, QStringLiteral("QVRGestrix"));
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("Main :: Erro: Não foi possível estabelecer conexão com o banco local.")));
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("segredo")));
}

TEST_F(ConexaoTest, ClosingTheDialogWithItsCloseBoxCountsAsCancel)
{
    queueDialogo([](frmBancoDados2* f) { f->close(); });
    EXPECT_FALSE(OpenDB());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível estabelecer conexão com o banco local !!!"));
}

TEST_F(ConexaoTest, ServerNamesGoThroughOdbcAndThePasswordNeverReachesTheLog)
{
    // Nothing listens on port 1: the ODBC driver is refused at once.
    grava(kChaveIPTelvira, QStringLiteral("127.0.0.1,1"));
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("SenhaMuitoSecreta")));
    queueDialogo([](frmBancoDados2* f) { QTest::mouseClick(f->cmdCancelar, Qt::LeftButton); });
    EXPECT_FALSE(OpenDB());
    EXPECT_EQ(ini(kChaveConexaoLocal), QStringLiteral("0"));
    // The driver's refusal is logged for whoever fixes the settings; the password is not.
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("OpenDB - Erro: ["))) << logDoDia().toStdString();
    EXPECT_FALSE(logDoDia().contains(QStringLiteral("SenhaMuitoSecreta")));
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QStringLiteral("SenhaMuitoSecreta")));
}

TEST_F(ConexaoTest, PortalOpensIntoCnWebOrLeavesItEmpty)
{
    instalaBancos();
    grava(kChaveIPTelvira, pasta.filePath(QStringLiteral("Dados")));
    grava(kChaveWordLocal, Base64Encode(QStringLiteral("segredo")));
    grava(kChaveLocalizacao, pasta.filePath(QStringLiteral("Dados")));
    ASSERT_TRUE(OpenDB());

    OpenDB_Web();
    ASSERT_TRUE(cnWeb);
    EXPECT_TRUE(cnWeb->isOpen());
    EXPECT_TRUE(bolConectadoWeb);
    EXPECT_EQ(ini(kChaveConexaoWeb), QStringLiteral("1"));
    EXPECT_EQ(cnWeb->commandTimeout(), 10);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Dados/kpz.db"))));
    // The wait box stays for the main window's activation to remove.
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmAguarde")));

    grava(kChaveLocalizacao, servidorImpossivel());
    CloseDB();
    ASSERT_TRUE(OpenDB());
    OpenDB_Web();
    EXPECT_FALSE(cnWeb);
    EXPECT_FALSE(bolConectadoWeb);
    EXPECT_EQ(ini(kChaveConexaoWeb), QStringLiteral("0"));
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("Main :: Erro: Não foi possível estabelecer conexão com o banco ZENTROVA.")));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(ConexaoTest, CloseDBReleasesThePortalOnlyWhenMarkedOpen)
{
    cnLocal = std::make_shared<db::Connection>();
    ASSERT_TRUE(cnLocal->openEmbedded(QStringLiteral(":memory:")));
    auto portal = std::make_shared<db::Connection>();
    ASSERT_TRUE(portal->openEmbedded(QStringLiteral(":memory:")));
    cnWeb = portal;
    bolConectadoLocal = true;
    bolConectadoWeb = false;

    CloseDB();
    EXPECT_FALSE(cnLocal);
    EXPECT_EQ(cnWeb, portal);
    EXPECT_TRUE(portal->isOpen());
    EXPECT_TRUE(bolConectadoLocal); // flags are the callers' business

    bolConectadoWeb = true;
    CloseDB(); // cnLocal already gone: nothing to fail on
    EXPECT_FALSE(cnWeb);
    EXPECT_FALSE(portal->isOpen());
    EXPECT_TRUE(bolConectadoWeb);
}

TEST_F(ConexaoTest, ResolveIPReplacesNamesByAddressesButKeepsLoopbackAndUnresolvedNames)
{
    const struct {
        const char* portal;
        const char* local;
        const char* portalDepois;
        const char* localDepois;
    } casos[] = {
        {"10.1.2.30", "192.168.0.7", "10.1.2.30", "192.168.0.7"},
        {"localhost", "nome-que-nao-existe.invalid", "localhost", "nome-que-nao-existe.invalid"},
        {"x", "", "x", ""},
    };
    for (const auto& c : casos) {
        grava(kChaveLocalizacao, QString::fromLatin1(c.portal));
        grava(kChaveIPTelvira, QString::fromLatin1(c.local));
        ResolveEnderecosIP();
        EXPECT_EQ(ini(kChaveLocalizacao), QString::fromLatin1(c.portalDepois)) << c.portal;
        EXPECT_EQ(ini(kChaveIPTelvira), QString::fromLatin1(c.localDepois)) << c.local;
    }
}

} // namespace
