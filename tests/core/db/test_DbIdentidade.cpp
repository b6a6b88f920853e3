// Identity values of the embedded engine are never handed out twice, as on SQL Server: not after a
// rollback, a rollback to a savepoint or a failed statement, not after another workstation's rollback,
// not after a program killed before its commit; and a transaction of many rows leaves no gap once it
// ends. A database file that has no reserve yet keeps its rows and goes on from them.
#include "core/db/Connection.h"
#include "core/db/PreparedStatement.h"

#include "BancoDeTeste.h"
#include "PontosDeQueda.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Connection;

namespace {

const QString kTabela = QStringLiteral("CREATE TABLE T (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)");

void executa(Connection& c, const QString& sql)
{
    ASSERT_TRUE(c.execute(sql)) << sql.toStdString() << " -> " << c.errors().join(u' ').toStdString();
}

long long insere(Connection& c, const QString& n = QStringLiteral("x"))
{
    EXPECT_TRUE(c.execute(QStringLiteral("INSERT INTO T (N) VALUES ('%1')").arg(n))) << c.errors().join(u' ').toStdString();
    return c.lastInsertId();
}

QList<long long> ids(Connection& c)
{
    QList<long long> r;
    for (auto rs = c.openRecordset(QStringLiteral("SELECT ID FROM T ORDER BY ID")); !rs->eof(); rs->moveNext())
        r << rs->field(0).value().toLongLong();
    return r;
}

class DbIdentidade : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestesViaOdbc())
            GTEST_SKIP() << "through the driver the database stands for a server, which keeps its identity itself";
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(a.openEmbedded(arquivo())) << a.errors().join(u' ').toStdString();
        executa(a, kTabela);
        executa(a, QStringLiteral("CREATE UNIQUE INDEX UX_T ON T (N)"));
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("ident.db")); }

    QTemporaryDir pasta;
    Connection a;
};

} // namespace

TEST_F(DbIdentidade, AValueOnceTakenIsNotTakenAgain)
{
    EXPECT_EQ(insere(a, "a"), 1);
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "b"), 2);
    } // rolled back
    EXPECT_EQ(insere(a, "c"), 3);
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "d"), 4);
        {
            db::Transaction ponto(a);
            EXPECT_EQ(insere(a, "e"), 5);
        } // back to the savepoint
        EXPECT_EQ(insere(a, "f"), 6);
        // A statement that fails after taking two values takes them back with its rows, not the values.
        a.clearErrors();
        EXPECT_FALSE(a.execute(QStringLiteral("INSERT INTO T (N) SELECT 'g' UNION ALL SELECT 'h' UNION ALL SELECT 'a'")));
        EXPECT_EQ(insere(a, "i"), 9);
        tx.commit();
    }
    // Another workstation's rollback is not taken again by this one, nor by a program opened later.
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();
    EXPECT_EQ(insere(b, "j"), 10);
    b.rollbackTrans();
    EXPECT_EQ(insere(a, "k"), 11);
    a.beginTrans();
    EXPECT_EQ(insere(a, "l"), 12);
    a.rollbackTrans();
    b.close();
    a.close();
    Connection c;
    ASSERT_TRUE(c.openEmbedded(arquivo()));
    EXPECT_EQ(insere(c, "m"), 13);
    EXPECT_EQ(ids(c), (QList<long long>{1, 3, 4, 6, 9, 11, 13}));
}

TEST_F(DbIdentidade, ManyRowsInOneTransactionLeaveNoGapOnceItEnds)
{
    auto inclui = db::prepare(a, QStringLiteral("INSERT INTO T (N) VALUES (?)"));
    ASSERT_TRUE(inclui);
    {
        db::Transaction tx(a);
        for (int i = 1; i <= 2500; ++i)
            ASSERT_TRUE(inclui->run({QString::number(i)}));
        tx.commit();
    }
    EXPECT_EQ(insere(a), 2501);
    {
        db::Transaction tx(a);
        for (int i = 1; i <= 1500; ++i)
            ASSERT_TRUE(inclui->run({QStringLiteral("r") + QString::number(i)}));
    } // rolled back: 2502 to 4001 were taken
    EXPECT_EQ(insere(a, "y"), 4002);
    inclui.reset();
    a.close();
    Connection c;
    ASSERT_TRUE(c.openEmbedded(arquivo()));
    EXPECT_EQ(insere(c, "z"), 4003);
}

// Each table goes on from its own values: a rollback of one is not settled by another's counter.
TEST_F(DbIdentidade, EachTableGoesOnFromItsOwnValues)
{
    for (const char* n : {"1", "2", "3", "4", "5"})
        insere(a, QString::fromLatin1(n));
    executa(a, QStringLiteral("CREATE TABLE U (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    const auto insereU = [&] {
        EXPECT_TRUE(a.execute(QStringLiteral("INSERT INTO U (N) VALUES ('u')"))) << a.errors().join(u' ').toStdString();
        return a.lastInsertId();
    };
    EXPECT_EQ(insereU(), 1);
    {
        db::Transaction tx(a);
        EXPECT_EQ(insereU(), 2);
    } // rolled back
    EXPECT_EQ(insereU(), 3);
    EXPECT_EQ(insere(a, "t"), 6);
}

// A file written before its reserve existed (or copied without it) opens with its rows and goes on.
TEST_F(DbIdentidade, AFileWithoutItsReserveKeepsItsRowsAndGoesOn)
{
    insere(a, "a");
    insere(a, "b");
    a.close();
    for (const char* resto : {"-identity", "-identity-wal", "-identity-shm"})
        QFile::remove(arquivo() + QLatin1String(resto));
    Connection c;
    ASSERT_TRUE(c.openEmbedded(arquivo()));
    EXPECT_EQ(ids(c), (QList<long long>{1, 2}));
    EXPECT_EQ(insere(c, "c"), 3);
}

// Run by the test below in a child process: two rows in one transaction, each value told as it is
// taken, killed before the write the parent names.
TEST(DbIdentidadeFilho, DISABLED_InsereEMorre)
{
    QTemporaryDir pasta;
    pasta.setAutoRemove(false);
    Connection c;
    ASSERT_TRUE(c.openEmbedded(pasta.filePath(QStringLiteral("ident.db"))));
    executa(c, kTabela);
    executa(c, QStringLiteral("INSERT INTO T (N) VALUES ('antes')"));
    ImprimeParaOPai("pasta", pasta.path());
    ArmaQueda();
    db::Transaction tx(c);
    for (const char* n : {"a", "b"})
        ImprimeParaOPai("id", QString::number(insere(c, QString::fromLatin1(n))));
    tx.commit();
    QDir(pasta.path()).removeRecursively();
}

TEST(DbIdentidadeQueda, AProgramKilledBeforeItsCommitLeavesItsValuesTaken)
{
    if (TestesViaOdbc())
        GTEST_SKIP() << "through the driver the database stands for a server, which keeps its identity itself";
    const int mortes = CadaQueda("DbIdentidadeFilho.DISABLED_InsereEMorre", 20, [&](const Queda& q, const QString& pasta) {
        long long maior = 1;
        for (const QByteArray& l : q.saida.split('\n'))
            if (l.startsWith("id="))
                maior = qMax(maior, l.mid(3).toLongLong());
        Connection c;
        ASSERT_TRUE(c.openEmbedded(pasta + QStringLiteral("/ident.db")));
        EXPECT_EQ(ids(c), QList<long long>{1});   // nothing of the transaction stayed
        // Above every value the child took (what it reserved ahead may be skipped, as SQL Server skips
        // after a restart).
        EXPECT_GT(insere(c, "depois"), maior);
    });
    EXPECT_EQ(mortes, 3);   // before each of the two rows and before the commit
}
