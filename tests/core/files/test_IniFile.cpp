#include "core/files/IniFile.h"
#include "core/files/modLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner, group and others (the "user" bits of Qt repeat the owner's).
constexpr int kDonoGrupoOutros = 0x7077;

QByteArray LeBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void GravaBytes(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath(QStringLiteral("KPZ.ini"));
    }
    QTemporaryDir dir;
    QString ini;
};

} // namespace

TEST_F(IniFileTest, ReadsWithTheProfileRules)
{
    GravaBytes(ini, "; configuracao da estacao\r\n"
                    "[S Q L]\r\n"
                    "  ip_telvira =  servidor01  \r\n"
                    "WORD_LOCAL=c2VuaGExMjM=\r\n"
                    ";USER_LOCAL=comentado\r\n"
                    "USER_LOCAL=\"  sa  \"\r\n"
                    "USER_WEB='web'\r\n"
                    "NOMEBANCO=\"kpz\r\n"
                    "BD_TELVIRA=\"\"\r\n"
                    "ResolveIP=s ; nao e comentario\r\n"
                    "SoNome\r\n"
                    "CONEXAO_WEB=1\r\n"
                    "CONEXAO_WEB=2\r\n"
                    "\r\n"
                    "[ User ]\n"
                    "LastUser=Jos\xe9\n"
                    "IDSistema=chave=com=iguais\n"
                    "[S Q L]\r\n"
                    "LOCALIZACAO=segunda secao\r\n");
    struct Caso {
        const char* secao;
        const char* chave;
        QString esperado;
    } casos[] = {
        {"S Q L", "IP_TELVIRA", QStringLiteral("servidor01")},
        {"s q l", "word_local", QStringLiteral("c2VuaGExMjM=")},
        {"S Q L", "USER_LOCAL", QStringLiteral("  sa  ")},  // quotes go, the blanks inside stay
        {"S Q L", "USER_WEB", QStringLiteral("web")},
        {"S Q L", "NOMEBANCO", QStringLiteral("\"kpz")},    // an unmatched quote stays
        {"S Q L", "BD_TELVIRA", QString()},
        {"S Q L", "ResolveIP", QStringLiteral("s ; nao e comentario")},
        {"S Q L", "SoNome", QString()},
        {"S Q L", "CONEXAO_WEB", QStringLiteral("1")},      // the first of two wins
        {"S Q L", "LOCALIZACAO", QStringLiteral("padrao")}, // only the first section counts
        {"USER", "LastUser", QString::fromUtf8("José")},
        {"USER", "IDSistema", QStringLiteral("chave=com=iguais")},
        {"USER", "IP_TELVIRA", QStringLiteral("padrao")},
        {"SQL", "IP_TELVIRA", QStringLiteral("padrao")},
        {"Ofertas", "DirOfertas", QStringLiteral("padrao")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave),
                                          QStringLiteral("padrao   "), ini),
                  c.esperado)
            << c.secao << " / " << c.chave;
}

TEST_F(IniFileTest, MissingFileSectionOrKeyAndLongValues)
{
    const QString ausente = dir.filePath(QStringLiteral("nao_existe.ini"));
    EXPECT_EQ(LeIni(QStringLiteral("S Q L"), QStringLiteral("IP_TELVIRA"), ausente), QString());
    EXPECT_EQ(LeIni(QStringLiteral("S Q L"), QStringLiteral("IP_TELVIRA"), QString()), QString());
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x"), ausente),
              QStringLiteral("x"));

    const QByteArray longo(300, 'a');
    GravaBytes(ini, "[S Q L]\r\nLONGO=" + longo + "\r\nQUASE=" + QByteArray(254, 'b') + "\r\nASPAS=\""
                        + QByteArray(260, 'c') + "\"\r\n");
    const QString s = QStringLiteral("S Q L");
    EXPECT_EQ(LeIni(s, QStringLiteral("LONGO"), ini), QString(254, u'a'));
    EXPECT_EQ(LeIni(s, QStringLiteral("QUASE"), ini), QString(254, u'b'));
    EXPECT_EQ(LeIni(s, QStringLiteral("ASPAS"), ini), QString(254, u'c'));
    EXPECT_EQ(LeIni(s, QStringLiteral("FALTA"), ini), QString());
    EXPECT_EQ(GetPrivateProfileString(s, QStringLiteral("LONGO"), QString(), ini, 10), QString(9, u'a'));
}

TEST_F(IniFileTest, WritingCreatesTheFileOwnerOnlyInAnsiWithCrLf)
{
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("S Q L"), QStringLiteral("IP_TELVIRA"),
                                          QStringLiteral("servidor"), ini));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("S Q L"), QStringLiteral("WORD_LOCAL"),
                                          QStringLiteral("c2VuaGExMjM="), ini));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("LastUser"),
                                          QString::fromUtf8("joão"), ini));
    EXPECT_EQ(LeBytes(ini), QByteArray("[S Q L]\r\nIP_TELVIRA=servidor\r\nWORD_LOCAL=c2VuaGExMjM=\r\n\r\n"
                                       "[USER]\r\nLastUser=jo\xe3o\r\n"));
    EXPECT_EQ(QFile::permissions(ini) & kDonoGrupoOutros, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(LeIni(QStringLiteral("user"), QStringLiteral("LASTUSER"), ini), QString::fromUtf8("joão"));

    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KPZ.ini")});
}

TEST_F(IniFileTest, WritingChangesOnlyTheKeyAndKeepsTheRestOfTheFile)
{
    const QByteArray original = "; estacao do financeiro\r\n"
                                "[S Q L]\r\n"
                                "  Ip_Telvira = antigo ; nota\r\n"
                                "; comentario no meio\r\n"
                                "NOMEBANCO=kpz\n"
                                "\r\n"
                                "[USER]\r\n"
                                "IDSistema=ABC\r\n"
                                "[Ofertas]\r\n"
                                "DirOfertas=/srv/ofertas";
    GravaBytes(ini, original);
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    struct Caso {
        const char* secao;
        const char* chave;
        const char* valor;
        QByteArray esperado;
    } casos[] = {
        {"s q l", "IP_TELVIRA", "10.1.2.30",
         QByteArray(original).replace("  Ip_Telvira = antigo ; nota", "Ip_Telvira=10.1.2.30")},
        {"S Q L", "CONEXAO_LOCAL", "1", QByteArray(original).replace("kpz\n", "kpz\nCONEXAO_LOCAL=1\r\n")},
        {"user", "LastUser", "maria", QByteArray(original).replace("ABC\r\n", "ABC\r\nLastUser=maria\r\n")},
        {"Ofertas", "DirOfertas", "", QByteArray(original).replace("=/srv/ofertas", "=")},
        {"OFERTAS", "Novo", "x", original + "\r\nNovo=x\r\n"},
        {"IMPORTAXLSHISTORICO", "SEPARADOR", ";", original + "\r\n\r\n[IMPORTAXLSHISTORICO]\r\nSEPARADOR=;\r\n"},
    };
    for (const Caso& c : casos) {
        GravaBytes(ini, original);
        ASSERT_TRUE(WritePrivateProfileString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave),
                                              QString::fromUtf8(c.valor), ini))
            << c.chave;
        EXPECT_EQ(LeBytes(ini), c.esperado) << c.chave;
        EXPECT_EQ(LeIni(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), ini), QString::fromUtf8(c.valor));
    }
}

namespace {

struct Dono {
    unsigned modo = 0;
    uid_t usuario = 0;
    gid_t grupo = 0;
    bool operator==(const Dono&) const = default;
};

Dono DonoDe(const QString& caminho)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(caminho).constData(), &st), 0) << caminho.toStdString();
    return {unsigned(st.st_mode & 07777), st.st_uid, st.st_gid};
}

void PrintTo(const Dono& d, std::ostream* os) { *os << std::oct << d.modo << std::dec << " " << d.usuario << ":" << d.grupo; }

// Another account of the workstation, in a group with the file's owner.
constexpr uid_t kOutraConta = 4322;
constexpr uid_t kDonoDoArquivo = 4321;
constexpr gid_t kGrupoEquipe = 4300;
constexpr const char* kIniDoFilho = "GX_INI_DO_FILHO";

struct Filho {
    bool gravou = false;
    std::string saida;   // what it printed, for a failure's message
};

// Runs this program's child test as the other account (only root may start one as another account).
Filho EscreveComoOutraConta(const QString& ini)
{
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kIniDoFilho), ini);
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.setChildProcessModifier([] {
        const gid_t grupos[] = {kGrupoEquipe};
        if (::setgroups(1, grupos) != 0 || ::setgid(kGrupoEquipe) != 0 || ::setuid(kOutraConta) != 0)
            ::_exit(99);
    });
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=IniFileTest.DISABLED_OutraContaGrava")});
    const bool terminou = filho.waitForFinished(120000);
    return {terminou && filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0,
            filho.readAll().toStdString()};
}

} // namespace

// The child: the other account writes its last user into the file its parent named.
TEST_F(IniFileTest, DISABLED_OutraContaGrava)
{
    const QString alvo = qEnvironmentVariable(kIniDoFilho);
    ASSERT_FALSE(alvo.isEmpty());
    ASSERT_EQ(::geteuid(), kOutraConta);
    EXPECT_TRUE(WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("LastUser"), QStringLiteral("bia"), alvo));
}

// A settings file the administrator set up keeps what he set: every account's write (its last user,
// each start's connection mark) leaves its permissions, owner and group as they were; only a file the
// program creates is its owner's alone.
TEST_F(IniFileTest, ARewriteKeepsThePermissionsOwnerAndGroupTheFileHad)
{
    const QByteArray original = "[S Q L]\r\nIP_TELVIRA=servidor\r\n[USER]\r\nLastUser=ana\r\n";
    for (const unsigned modo : {0664u, 0640u, 0644u, 0600u, 0660u}) {
        SCOPED_TRACE(modo);
        GravaBytes(ini, original);
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), modo), 0);
        const Dono antes = DonoDe(ini);
        ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("USER"), QStringLiteral("LastUser"), QStringLiteral("rui"), ini));
        EXPECT_EQ(DonoDe(ini), antes);
        EXPECT_EQ(LeBytes(ini), QByteArray(original).replace("=ana", "=rui"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KPZ.ini")});

    if (::geteuid() != 0)
        GTEST_SKIP() << "owners other than this account need a run as root";
    // Owned by another account and shared with its group: a write by this one leaves it theirs.
    GravaBytes(ini, original);
    ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), kDonoDoArquivo, kGrupoEquipe), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0664), 0);
    const Dono compartilhado{0664, kDonoDoArquivo, kGrupoEquipe};
    ASSERT_EQ(DonoDe(ini), compartilhado);
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("S Q L"), QStringLiteral("CONEXAO_LOCAL"), QStringLiteral("1"), ini));
    EXPECT_EQ(DonoDe(ini), compartilhado);
    EXPECT_EQ(LeIni(QStringLiteral("S Q L"), QStringLiteral("CONEXAO_LOCAL"), ini), QStringLiteral("1"));

    // A third account of the group writes it, in a folder where it could put a new file and in one
    // where it cannot: the file stays the owner's, readable by the group, with the new value.
    for (const unsigned pasta : {0777u, 0755u}) {
        SCOPED_TRACE(pasta);
        GravaBytes(ini, original);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), pasta), 0);
        ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), kDonoDoArquivo, kGrupoEquipe), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0664), 0);
        const Filho f = EscreveComoOutraConta(ini);
        EXPECT_TRUE(f.gravou) << f.saida;
        EXPECT_EQ(DonoDe(ini), compartilhado);
        EXPECT_EQ(LeBytes(ini), QByteArray(original).replace("=ana", "=bia"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KPZ.ini")});
    }
    // A file the other account may only read is left as it was, and the write says so.
    GravaBytes(ini, original);
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), kDonoDoArquivo, kGrupoEquipe), 0);
    const Filho recusado = EscreveComoOutraConta(ini);
    EXPECT_FALSE(recusado.gravou);
    // It ran as that account, and the write itself said no.
    EXPECT_NE(recusado.saida.find("WritePrivateProfileString"), std::string::npos) << recusado.saida;
    EXPECT_EQ(LeBytes(ini), original);
    EXPECT_EQ(DonoDe(ini), (Dono{0644, kDonoDoArquivo, kGrupoEquipe}));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

TEST_F(IniFileTest, RefusesLineBreaksThatWouldAddKeysAndLeavesTheFileAsItWas)
{
    const QByteArray original = "[S Q L]\r\nUSER_LOCAL=sa\r\n";
    const QString quebras[][3] = {
        {QStringLiteral("USER"), QStringLiteral("LastUser"), QStringLiteral("x\r\n[S Q L]\r\nWORD_LOCAL=abc")},
        {QStringLiteral("USER"), QStringLiteral("Last\nUser"), QStringLiteral("x")},
        {QStringLiteral("US\rER"), QStringLiteral("LastUser"), QStringLiteral("x")},
        {QStringLiteral("USER"), QStringLiteral(""), QStringLiteral("x")},
    };
    for (const auto& q : quebras) {
        GravaBytes(ini, original);
        EXPECT_FALSE(WritePrivateProfileString(q[0], q[1], q[2], ini));
        EXPECT_EQ(LeBytes(ini), original);
    }
    // A file that cannot be replaced (its folder is gone) reports the failure.
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                           dir.filePath(QStringLiteral("sem/pasta.ini"))));
}

namespace {

const char* const kIniConcorrente = "GX_INI_CONCORRENTE";
const char* const kChaveConcorrente = "GX_INI_CHAVE";
constexpr int kGravacoesPorPrograma = 300;

} // namespace

// The child: another program on the same folder writes its own key over and over (as each program's
// start writes its connection mark and each login its last user).
TEST_F(IniFileTest, DISABLED_GravaSemParar)
{
    const QString alvo = qEnvironmentVariable(kIniConcorrente);
    const QString chave = qEnvironmentVariable(kChaveConcorrente);
    ASSERT_FALSE(alvo.isEmpty());
    for (int i = 1; i <= kGravacoesPorPrograma; ++i)
        ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("USER"), chave, QString::number(i), alvo));
}

// Programs writing the settings file at the same moment: a program reading it meanwhile always finds
// every key (the file is never missing nor half written), no write undoes another's (each program's
// key ends at its last value), and nothing is left beside the file.
TEST_F(IniFileTest, ProgramsWritingTogetherNeverHideAKeyNorUndoEachOther)
{
    GravaBytes(ini, "[S Q L]\r\nIP_TELVIRA=servidor\r\nCONEXAO_WEB=1\r\n[USER]\r\nIDSistema=abc\r\n");
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kIniConcorrente), ini);
        env.insert(QString::fromLatin1(kChaveConcorrente), QStringLiteral("Programa%1").arg(i));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=IniFileTest.DISABLED_GravaSemParar")});
        filhos.push_back(std::move(p));
    }
    int leituras = 0, faltas = 0;
    const auto todos = [&] {
        return std::all_of(filhos.cbegin(), filhos.cend(), [](const auto& p) { return p->state() == QProcess::NotRunning; });
    };
    while (!todos() || leituras == 0) {
        ++leituras;
        if (LeIni(QStringLiteral("S Q L"), QStringLiteral("IP_TELVIRA"), ini) != QLatin1String("servidor")
            || LeIni(QStringLiteral("S Q L"), QStringLiteral("CONEXAO_WEB"), ini) != QLatin1String("1")
            || LeIni(QStringLiteral("USER"), QStringLiteral("IDSistema"), ini) != QLatin1String("abc"))
            ++faltas;
        for (const auto& p : filhos)
            if (p->state() != QProcess::NotRunning)
                p->waitForFinished(0);
    }
    for (const auto& p : filhos) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    EXPECT_EQ(faltas, 0) << "of " << leituras << " reads";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LeIni(QStringLiteral("USER"), QStringLiteral("Programa%1").arg(i), ini), QString::number(kGravacoesPorPrograma));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("KPZ.ini")});
}
