// The path to a real SQL Server, as far as it can be checked without one.
#include "core/db/Connection.h"
#include "core/db/ConnectionString.h"
#include "core/db/OdbcBackend.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::ConnectionString;

TEST(DbOdbc, ConnectionStringsAreReadAndTranslated)
{
    struct {
        const char* ado;
        bool embedded;
        const char* odbc;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;Password=s3nh@;Initial Catalog=QVR;Data Source=srv01",
         false, "Driver=FreeTDS;Server=srv01;Port=1433;Database=QVR;UID=sa;PWD=s3nh@;TDS_Version=7.4;ClientCharset=UTF-8"},
        {"provider=SQLOLEDB.1; user id = u ; PASSWORD=\"a;b\" ;initial catalog=KPZ;data source=10.0.0.5,1444", false,
         "Driver=FreeTDS;Server=10.0.0.5;Port=1444;Database=KPZ;UID=u;PWD={a;b};TDS_Version=7.4;ClientCharset=UTF-8"},
        {"Data Source=SRV\\SQLEXPRESS;Initial Catalog='Banco ''A''';User ID=x;Password=y", false,
         "Driver=FreeTDS;Server=SRV\\SQLEXPRESS;Database=Banco 'A';UID=x;PWD=y;TDS_Version=7.4;ClientCharset=UTF-8"},
        {"Initial Catalog=business;Data Source=/opt/qvr/dados", true, nullptr},
        {"Initial Catalog=business;Data Source=./dados", true, nullptr},
        {"Initial Catalog=business;Data Source=file:dados", true, nullptr},
    };
    for (const auto& c : cases) {
        const ConnectionString cs(QString::fromUtf8(c.ado));
        EXPECT_EQ(cs.isEmbedded(), c.embedded) << c.ado;
        if (c.odbc)
            EXPECT_EQ(cs.toOdbc().toStdString(), std::string(c.odbc)) << c.ado;
    }
    EXPECT_EQ(ConnectionString("Initial Catalog=business;Data Source=/opt/qvr/dados").embeddedFile(),
              QStringLiteral("/opt/qvr/dados/business.db"));
    EXPECT_EQ(ConnectionString("Initial Catalog=b;Data Source=file:dados").embeddedFile(), QStringLiteral("dados/b.db"));
    EXPECT_FALSE(ConnectionString("User ID=sa;Password=Segredo1;Data Source=s").toOdbcForDisplay().contains("Segredo1"));
}

// Whatever a password holds, it comes out of the program's connection string and out of its ODBC
// form exactly as it was typed.
TEST(DbOdbc, HostileValuesSurviveBothConnectionStrings)
{
    const char* senhas[] = {"ab;cd", "{abc}", "a}b", "}}", "a{b", "\"aspas\"", "it's", " lados ", "x=y;z", ";", "ção;ü",
                            "plain"};
    for (const char* s : senhas) {
        const QString senha = QString::fromUtf8(s);
        const QString ado = QStringLiteral("Provider=SQLOLEDB.1;User ID=") + db::QuotaValorConexao("u;1")
            + QStringLiteral(";Password=") + db::QuotaValorConexao(senha)
            + QStringLiteral(";Initial Catalog=QVR;Data Source=srv01");
        const ConnectionString cs(ado);
        EXPECT_EQ(cs.password(), senha) << s;
        EXPECT_EQ(cs.user(), QStringLiteral("u;1")) << s;
        EXPECT_EQ(cs.catalog(), QStringLiteral("QVR")) << s;
        const ConnectionString odbc(cs.toOdbc());
        EXPECT_EQ(odbc.value("PWD"), senha) << s << " -> " << cs.toOdbc().toStdString();
        EXPECT_EQ(odbc.value("UID"), QStringLiteral("u;1")) << s;
        EXPECT_EQ(odbc.value("Database"), QStringLiteral("QVR")) << s;
        EXPECT_FALSE(cs.toOdbcForDisplay().contains(senha) && senha.size() > 2) << s;
    }
    EXPECT_EQ(db::QuotaValorConexao("a}b"), QStringLiteral("{a}}b}"));
    EXPECT_EQ(db::QuotaValorConexao("plain"), QStringLiteral("plain"));
}

TEST(DbOdbc, UnreachableServerFailsPromptlyWithoutRaising)
{
    // A connection that was open, and held an older message, starts afresh.
    db::Connection cn;
    ASSERT_TRUE(cn.openEmbedded(QStringLiteral(":memory:")));
    cn.addError(QStringLiteral("mensagem anterior"));
    cn.setConnectionTimeout(2);
    QElapsedTimer t;
    t.start();
    // Port 9 on the loopback address: nothing listens there.
    const bool opened = cn.open(QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=false;User ID=sa;"
                                               "Password=Segredo1;Initial Catalog=QVR;Data Source=127.0.0.1,9"));
    EXPECT_FALSE(opened);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(cn.isOpen());
    ASSERT_EQ(cn.errors().size(), 1);
    EXPECT_FALSE(cn.errors()[0].isEmpty());
    EXPECT_FALSE(cn.errors()[0].contains("Segredo1"));
    EXPECT_THROW((void)cn.execute("SELECT 1"), db::DbError);
}

// A server connection takes the date settings as it opens, and one whose server refuses them is not
// kept: the SQLite ODBC driver reached without the translation stands for a server that rejects
// SET LANGUAGE; with the translation in front (the settings mean nothing to SQLite) it opens.
TEST(DbOdbc, AConnectionWhoseServerRefusesTheDateSettingsIsRefused)
{
    // The driver named by its file, so that no driver list is needed.
    const QString driver = QStringLiteral(GX_SQLITE_ODBC_DRIVER);
    if (driver.isEmpty())
        GTEST_SKIP() << "no SQLite ODBC driver";
    QTemporaryDir pasta;
    const QString odbc = QStringLiteral("Driver=") + driver + QStringLiteral(";Database=")
        + pasta.filePath(QStringLiteral("datas.db")) + QStringLiteral(";Timeout=30000");
    db::Connection cn;
    EXPECT_FALSE(cn.openOdbc(odbc, false));
    EXPECT_FALSE(cn.isOpen());
    ASSERT_EQ(cn.errors().size(), 1);
    EXPECT_TRUE(cn.errors()[0].startsWith(QString::fromLatin1(db::kSessionRefused) + QStringLiteral(" (SET LANGUAGE us_english): ")))
        << cn.errors()[0].toStdString();
    EXPECT_GT(cn.errors()[0].size(), QString::fromLatin1(db::kSessionRefused).size() + 30);
    EXPECT_THROW((void)cn.execute("SELECT 1"), db::DbError);

    EXPECT_TRUE(cn.openOdbc(odbc, true)) << cn.errors().join(u' ').toStdString();
    EXPECT_TRUE(cn.isOpen());
    EXPECT_TRUE(cn.errors().isEmpty());
}

// What a server's failure means, by its SQLSTATE alone (no server here): only an unknown column (42S22)
// or table (42S02) answers "there is no such thing"; a read refused by a permission (42000, error 229),
// a deadlock victim (40001, error 1205), a syntax error or a driver that gave no SQLSTATE answers
// nothing about it. Time-outs and lost links raise as before.
TEST(DbOdbc, AServersFailureIsToldByItsSqlState)
{
    const struct {
        const char* estado;
        long numero;
        bool desconhecido;
    } casos[] = {
        {"42S22", db::errCommandText, true},  {"42S02", db::errCommandText, true},  {"42000", db::errCommandText, false},
        {"40001", db::errCommandText, false}, {"42S21", db::errCommandText, false}, {"42S0", db::errCommandText, false},
        {"", db::errCommandText, false},      {"HYT00", db::errTimeout, false},     {"HYT01", db::errTimeout, false},
        {"08S01", db::errGeneric, false},     {"08001", db::errGeneric, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        const db::DbError e = db::serverError(QLatin1String(c.estado), QStringLiteral("palavras do servidor"));
        EXPECT_EQ(e.number(), c.numero);
        EXPECT_EQ(e.unknownName(), c.desconhecido);
        EXPECT_EQ(e.sqlState(), QLatin1String(c.estado));
        EXPECT_EQ(e.message(), QStringLiteral("palavras do servidor"));
    }
}
