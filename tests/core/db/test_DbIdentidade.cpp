// Identity values of the embedded engine are never handed out twice, as on SQL Server: not after a
// rollback, a rollback to a savepoint or a failed statement, not after another workstation's rollback,
// not after a program killed before its commit; and a transaction of many rows leaves no gap once it
// ends. A reserve lost or damaged is rebuilt above the counters, and an opening that cannot rebuild
// it says which file and why.
#include "core/db/Connection.h"
#include "core/db/IdentityReserve.h"
#include "core/db/PreparedStatement.h"

#include "ArquivoBanco.h"
#include "BancoDeTeste.h"
#include "PontosDeQueda.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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

// The reserve `reserva` (made, when missing) with `sql` run on it: its table's rows deleted, by default.
void esvaziaATabela(const QString& reserva, const char* sql = "DELETE FROM reserve;")
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(reserva.toUtf8().constData(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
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
    // A database of two rows whose value 3 was seen and undone, closed, its reserve then lost as `perde`
    // loses it.
    void reservaPerdidaDepoisDoValor3(const std::function<void()>& perde)
    {
        a.close();
        QDir(pasta.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta.path()));
        ASSERT_TRUE(a.openEmbedded(arquivo()));
        executa(a, kTabela);
        insere(a, "a");
        insere(a, "b");
        {
            db::Transaction tx(a);
            EXPECT_EQ(insere(a, "c"), 3);   // seen, then undone
        }
        a.close();
        for (const char* resto : {"-identity-wal", "-identity-shm"})
            QFile::remove(arquivo() + QLatin1String(resto));
        perde();
    }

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

// A counter the engine refuses to read (here a read the connection may not make) is no counter missing:
// the write that needed it is refused and told, rather than the counter being written a second time
// beside the one there; readable again, the value undone is still not taken again.
TEST_F(DbIdentidade, ACounterThatCannotBeReadIsNotTakenForMissing)
{
    EXPECT_EQ(insere(a, "a"), 1);
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "b"), 2);
    } // rolled back: the counter stands below the reserve
    const auto contadores = [&] {
        return a.openRecordset(QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name='T'"))->field(0).toLong();
    };
    ASSERT_EQ(contadores(), 1);
    {
        LeituraNegada negada(a, {QStringLiteral("sqlite_sequence")});
        a.clearErrors();
        QString erro;
        try {
            EXPECT_FALSE(a.execute(QStringLiteral("INSERT INTO T (N) VALUES ('c')")));
            erro = a.errors().join(u' ');
        } catch (const db::DbError& e) {
            erro = e.message();
        }
        EXPECT_TRUE(negada.recusou());
        EXPECT_TRUE(erro.contains(QStringLiteral("reading a counter"))) << erro.toStdString();
    }
    EXPECT_EQ(contadores(), 1);
    EXPECT_EQ(ids(a), (QList<long long>{1}));
    EXPECT_EQ(insere(a, "d"), 3);
}

// The catalogue read that fails after it compiled (whether a table has an identity, what its counter
// stands at) answers neither "no identity" nor "no counter": a program that asks it afresh has the write
// that needed it refused and told, and the value another program saw and undid is still never handed
// out again.
TEST_F(DbIdentidade, ACatalogueReadThatFailsHalfWayIsNoIdentityOrCounterMissing)
{
    EXPECT_EQ(insere(a, "a"), 1);
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "b"), 2);
    } // seen and undone: 2 stays taken
    const struct {
        const char* caso;
        const char* sql;
    } casos[] = {
        {"whether the table has an identity",
         "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 AND sql LIKE '%AUTOINCREMENT%'"},
        {"the table's counter", "SELECT seq FROM sqlite_sequence WHERE name = ?1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Connection b;
        ASSERT_TRUE(b.openEmbedded(arquivo()));
        {
            PassoFalha falha(b, c.sql);
            b.clearErrors();
            QString erro;
            bool escreveu = false;
            try {
                escreveu = b.execute(QStringLiteral("INSERT INTO T (N) VALUES ('c')"));
                erro = b.errors().join(u' ');
            } catch (const db::DbError& e) {
                erro = e.message();
            }
            EXPECT_FALSE(escreveu);
            EXPECT_GE(falha.falhas(), 1);
            EXPECT_TRUE(erro.contains(QStringLiteral("Identity reserve"))) << erro.toStdString();
        }
        EXPECT_EQ(ids(b), (QList<long long>{1}));
        EXPECT_EQ(b.openRecordset(QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name='T'"))->field(0).toLong(), 1);
    }
    EXPECT_EQ(insere(a, "d"), 3);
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

// Raising one table's counter past its undone values leaves the other tables' counters where they
// stand: the values of rows deleted from another table are not handed out again.
TEST_F(DbIdentidade, RaisingOneCounterLeavesTheOthers)
{
    for (const char* n : {"1", "2", "3", "4", "5"})
        insere(a, QString::fromLatin1(n));
    executa(a, QStringLiteral("DELETE FROM T WHERE ID > 3"));
    executa(a, QStringLiteral("CREATE TABLE U (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    executa(a, QStringLiteral("INSERT INTO U (N) VALUES ('u')"));
    {
        db::Transaction tx(a);
        executa(a, QStringLiteral("INSERT INTO U (N) VALUES ('desfeita')"));
    } // rolled back
    executa(a, QStringLiteral("INSERT INTO U (N) VALUES ('fica')"));
    EXPECT_EQ(a.lastInsertId(), 3);
    EXPECT_EQ(insere(a, "t"), 6);
    EXPECT_EQ(ids(a), (QList<long long>{1, 2, 3, 6}));
}

// A transaction that reserved values of one table ahead gives back only that table's: another
// table's value seen and undone by another workstation stays taken, also once this transaction's
// own raise of that table's counter is undone with it.
TEST_F(DbIdentidade, GivingBackOneTablesValuesLeavesTheOthers)
{
    executa(a, QStringLiteral("CREATE TABLE U (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    // U stands where T's reserve ahead will stand (2 + 1000), so that only the table tells them apart.
    executa(a, QStringLiteral("SET IDENTITY_INSERT U ON; INSERT INTO U (ID, N) VALUES (1001, 'u'); SET IDENTITY_INSERT U OFF"));
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();
    executa(b, QStringLiteral("INSERT INTO U (N) VALUES ('desfeita')"));
    EXPECT_EQ(b.lastInsertId(), 1002);
    b.rollbackTrans();
    {
        // Two values of T, each read back: the second reserves ahead, and the end gives the rest back.
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "a"), 1);
        EXPECT_EQ(insere(a, "b"), 2);
    } // rolled back
    executa(a, QStringLiteral("INSERT INTO U (N) VALUES ('fica')"));
    EXPECT_EQ(a.lastInsertId(), 1003);
    EXPECT_EQ(insere(a, "c"), 3);
}

// The values of two tables undone in one transaction are both kept: the reserve takes them in one
// write, a table at a time.
TEST_F(DbIdentidade, ValuesOfTwoTablesUndoneTogetherAreBothKept)
{
    executa(a, QStringLiteral("CREATE TABLE U (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();
    executa(b, QStringLiteral("INSERT INTO T (N) VALUES ('t')"));
    executa(b, QStringLiteral("INSERT INTO U (N) VALUES ('u')"));
    b.rollbackTrans();   // neither value read back: the rollback reserves both at once
    EXPECT_EQ(insere(a, "t"), 2);
    executa(a, QStringLiteral("INSERT INTO U (N) VALUES ('u')"));
    EXPECT_EQ(a.lastInsertId(), 2);
}

// A write of the reserve that fails is undone there: the workstation's next transaction reserves as
// before, and another workstation is not kept waiting on the reserve.
TEST_F(DbIdentidade, AFailedWriteOfTheReserveLeavesItFreeForTheNext)
{
    executa(a, QStringLiteral("CREATE TABLE U (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    const QByteArray reserva = (arquivo() + QStringLiteral("-identity")).toUtf8();
    const auto noArquivo = [&](const char* sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(reserva.constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    };
    noArquivo("CREATE TRIGGER recusa BEFORE INSERT ON reserve WHEN NEW.tbl = 'U' BEGIN SELECT RAISE(ABORT, 'recusado'); END;");
    a.beginTrans();
    executa(a, QStringLiteral("INSERT INTO U (N) VALUES ('u')"));
    EXPECT_ANY_THROW(a.lastInsertId());   // the reserve refuses U's value
    a.rollbackTrans();
    noArquivo("DROP TRIGGER recusa;");
    a.clearErrors();
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "t"), 1);
        tx.commit();
    }
    EXPECT_TRUE(a.errors().isEmpty()) << a.errors().join(u' ').toStdString();
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();
    EXPECT_EQ(insere(b, "b"), 2);
    b.rollbackTrans();
    EXPECT_TRUE(b.errors().isEmpty()) << b.errors().join(u' ').toStdString();
    EXPECT_EQ(insere(a, "c"), 3);
}

// A workstation that finds the reserve held by another one's write waits for it, as for the database,
// instead of failing its own write.
TEST_F(DbIdentidade, AReserveHeldByAnotherWorkstationIsWaitedFor)
{
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open_v2((arquivo() + QStringLiteral("-identity")).toUtf8().constData(), &outra, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread solta([outra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(outra, "COMMIT", nullptr, nullptr, nullptr);
    });
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "a"), 1);
        tx.commit();
    }
    solta.join();
    sqlite3_close(outra);
    EXPECT_TRUE(a.errors().isEmpty()) << a.errors().join(u' ').toStdString();
    EXPECT_EQ(ids(a), QList<long long>{1});
}

// A table made again with an identity, where one of the same name had none, has its values kept from
// then on: a value it hands out and undoes is not handed out again.
TEST_F(DbIdentidade, ATableMadeAgainWithAnIdentityIsCountedFromThen)
{
    executa(a, QStringLiteral("CREATE TABLE P (ID int NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    {
        db::Transaction tx(a);
        executa(a, QStringLiteral("INSERT INTO P (ID, N) VALUES (7, 'sem')"));
    } // rolled back
    executa(a, QStringLiteral("DROP TABLE P"));
    executa(a, QStringLiteral("CREATE TABLE P (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, N varchar(10) NULL)"));
    {
        db::Transaction tx(a);
        executa(a, QStringLiteral("INSERT INTO P (N) VALUES ('desfeita')"));
        EXPECT_EQ(a.lastInsertId(), 1);
    } // rolled back
    executa(a, QStringLiteral("INSERT INTO P (N) VALUES ('fica')"));
    EXPECT_EQ(a.lastInsertId(), 2);
    EXPECT_EQ(insere(a, "t"), 1);
}

// A table whose counter stands at 0 (its only row written with the identity 0 by hand) takes the values
// another workstation undid past it as any other.
TEST_F(DbIdentidade, ACounterAtZeroIsRaisedPastAnotherWorkstationsValues)
{
    executa(a, QStringLiteral("SET IDENTITY_INSERT T ON; INSERT INTO T (ID, N) VALUES (0, 'zero'); SET IDENTITY_INSERT T OFF"));
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();
    EXPECT_EQ(insere(b, "b"), 1);
    b.rollbackTrans();
    EXPECT_EQ(insere(a, "a"), 2);
    EXPECT_EQ(insere(a, "c"), 3);
    EXPECT_EQ(ids(b), (QList<long long>{0, 2, 3}));
}

// A reserve that is missing beside a database that existed, empty, not a database or a folder is
// rebuilt at the opening, above the counters by a margin: a value seen and undone before it was lost is
// not taken again, the rows stay, the rebuilding is told (for the log) and a damaged one is kept aside.
TEST_F(DbIdentidade, ALostOrDamagedReserveIsRebuiltAboveTheCounters)
{
    const QString reserva = arquivo() + QStringLiteral("-identity");
    const struct {
        const char* caso;
        std::function<void()> estraga;
        const char* motivo;
        bool deLado;
    } casos[] = {
        {"missing", [&] { QFile::remove(reserva); }, "it was missing", false},
        {"empty", [&] { QFile f(reserva); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); }, "it was empty", false},
        // Its table without a row: the values lost, or the table made and its values never written.
        {"a table without rows", [&] { esvaziaATabela(reserva); }, "it was empty", false},
        // A database of the engine without the table.
        {"no table", [&] { QFile::remove(reserva); esvaziaATabela(reserva, "DROP TABLE IF EXISTS reserve; CREATE TABLE x (a);"); },
         "it was empty", false},
        {"not a database", [&] { QFile f(reserva); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x')); }, "it was damaged (file is not a database)", true},
        {"a folder", [&] { QFile::remove(reserva); ASSERT_TRUE(QDir().mkpath(reserva + QStringLiteral("/dentro"))); },
         "a folder stood in its place", true},
        // The engine's own first bytes, then nothing it can read: the engine itself finds it no database.
        {"a database's first bytes, then garbage", [&] { QFile f(reserva); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x')); }, "it was damaged (file is not a database)", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        reservaPerdidaDepoisDoValor3(c.estraga);
        Connection d;
        ASSERT_TRUE(d.openEmbedded(arquivo())) << d.errors().join(u' ').toStdString();
        ASSERT_EQ(d.notices().size(), 1);
        EXPECT_EQ(d.notices().at(0), QStringLiteral("Identity reserve \"") + reserva
                                         + QStringLiteral("\" rebuilt from the database's counters, 10000 above each: ")
                                         + QLatin1String(c.motivo));
        EXPECT_EQ(ids(d), (QList<long long>{1, 2}));
        EXPECT_EQ(insere(d, "d"), 2 + db::kIdentityRebuildMargin + 1);
        EXPECT_EQ(QFileInfo::exists(reserva + QStringLiteral(".danificada")), c.deLado);
        d.close();
        // Rebuilt once: the next opening finds it sound and goes on from it.
        Connection e;
        ASSERT_TRUE(e.openEmbedded(arquivo()));
        EXPECT_TRUE(e.notices().isEmpty());
        EXPECT_EQ(insere(e, "e"), 2 + db::kIdentityRebuildMargin + 2);
    }
    // A new database has no reserve by right: nothing is rebuilt, its values start at 1.
    QDir(pasta.path()).removeRecursively();
    Connection novo;
    ASSERT_TRUE(novo.openEmbedded(arquivo()));
    EXPECT_TRUE(novo.notices().isEmpty());
    executa(novo, kTabela);
    EXPECT_EQ(insere(novo, "a"), 1);
}

// A whole reserve is used as it stands, with no lock: a program opens while another workstation holds
// the database's write lock, and a reserve made before reserves had their mark (its table holding the
// values taken, no mark) is whole too. One that is not whole waits for that lock to be made.
TEST_F(DbIdentidade, AWholeReserveOpensWithNoLockAndOneToMakeWaitsForIt)
{
    EXPECT_EQ(insere(a, "a"), 1);
    {
        db::Transaction tx(a);
        EXPECT_EQ(insere(a, "b"), 2);   // seen, then undone
    }
    a.close();
    const QString reserva = arquivo() + QStringLiteral("-identity");
    esvaziaATabela(reserva, "DELETE FROM reserve WHERE tbl = ''");
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(arquivo().toUtf8().constData(), &outra), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Connection c;
    c.setCommandTimeout(1);
    EXPECT_TRUE(c.openEmbedded(arquivo())) << c.errors().join(u' ').toStdString();
    EXPECT_TRUE(c.notices().isEmpty());
    c.close();
    // Missing: made under the lock, which the other workstation holds beyond the wait.
    for (const char* resto : {"", "-wal", "-shm"})
        QFile::remove(reserva + QLatin1String(resto));
    Connection d;
    d.setCommandTimeout(1);
    EXPECT_FALSE(d.openEmbedded(arquivo()));
    ASSERT_EQ(d.errors().size(), 1);
    EXPECT_TRUE(d.errors().at(0).startsWith(QStringLiteral("Cannot rebuild the identity reserve \"") + reserva
                                            + QStringLiteral("\": it was missing, and the database could not be locked to make it anew (")))
        << d.errors().at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(reserva));
    ASSERT_EQ(sqlite3_exec(outra, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outra);
    // The lock free, it is made, above the counters.
    ASSERT_TRUE(d.openEmbedded(arquivo())) << d.errors().join(u' ').toStdString();
    EXPECT_EQ(insere(d, "c"), 1 + db::kIdentityRebuildMargin + 1);
}

// Only a reserve that cannot be rebuilt stops the opening: the message names the file and the reason.
TEST_F(DbIdentidade, AReserveThatCannotBeRebuiltIsToldByName)
{
    insere(a, "a");
    a.close();
    const QString reserva = arquivo() + QStringLiteral("-identity");
    for (const char* resto : {"", "-wal", "-shm"})
        QFile::remove(reserva + QLatin1String(resto));
    ASSERT_TRUE(QDir().mkpath(reserva));
    {
        QFile lado(reserva + QStringLiteral(".danificada"));
        ASSERT_TRUE(lado.open(QIODevice::WriteOnly));
    }
    Connection c;
    EXPECT_FALSE(c.openEmbedded(arquivo()));
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.errors(), QStringList{QStringLiteral("Cannot rebuild the identity reserve \"") + reserva
                                      + QStringLiteral("\": a folder stood in its place, and \"") + reserva
                                      + QStringLiteral(".danificada\" already exists, so the damaged one cannot be put aside")});
    EXPECT_TRUE(QFileInfo(reserva).isDir());   // nothing of it touched
    // A file that is no database, where the one put aside before still stands.
    ASSERT_TRUE(QDir(reserva).removeRecursively());
    {
        QFile f(reserva);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Connection d;
    EXPECT_FALSE(d.openEmbedded(arquivo()));
    EXPECT_EQ(d.errors(), QStringList{QStringLiteral("Cannot rebuild the identity reserve \"") + reserva
                                      + QStringLiteral("\": it was damaged (file is not a database), and \"") + reserva
                                      + QStringLiteral(".danificada\" already exists, so the damaged one cannot be put aside")});
    EXPECT_EQ(QFileInfo(reserva).size(), 4096);   // nothing of it touched
}

// A reserve that is found but whose rebuilding fails stops the opening as well: a file without the
// reserve's table, where a view of its name refuses every write.
TEST_F(DbIdentidade, AReserveWhoseRebuildingFailsStopsTheOpening)
{
    insere(a, "a");
    a.close();
    const QString reserva = arquivo() + QStringLiteral("-identity");
    for (const char* resto : {"", "-wal", "-shm"})
        QFile::remove(reserva + QLatin1String(resto));
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(reserva.toUtf8().constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, "CREATE VIEW reserve AS SELECT 'T' AS tbl, 1 AS value", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }
    Connection c;
    EXPECT_FALSE(c.openEmbedded(arquivo()));
    EXPECT_FALSE(c.isOpen());
    ASSERT_EQ(c.errors().size(), 1);
    const QString esperado = QStringLiteral("Cannot rebuild the identity reserve \"") + reserva
                             + QStringLiteral("\": it was empty, and rebuilding it failed: ");
    EXPECT_TRUE(c.errors().at(0).startsWith(esperado)) << c.errors().at(0).toStdString();
}

// The reserve is its owner's only whenever it is made here, as the database beside it (also in place
// of a damaged one); one that exists keeps the permissions it was given, so that the other users the
// database is shared with go on writing it.
TEST_F(DbIdentidade, AReserveMadeHereIsItsOwnersOnlyAndAnExistingOneKeepsItsPermissions)
{
    const QString reserva = arquivo() + QStringLiteral("-identity");
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions compartilhada = soDono | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    const auto modo = [&] {
        return QFile::permissions(reserva)
            & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
               | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
               | QFileDevice::ExeOther);
    };
    EXPECT_EQ(modo(), soDono);   // made with the new database
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QFileDevice::Permissions esperadas;
    } casos[] = {
        {"sound, shared", [&] { ASSERT_TRUE(QFile::setPermissions(reserva, compartilhada)); }, compartilhada},
        {"damaged, shared",
         [&] {
             QFile f(reserva);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
             f.close();
             ASSERT_TRUE(QFile::setPermissions(reserva, compartilhada));
         },
         soDono},
        {"a folder in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(reserva));
             ASSERT_TRUE(QDir().mkpath(reserva + QStringLiteral("/dentro")));
         },
         soDono},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        a.close();
        for (const char* resto : {"-wal", "-shm"})
            QFile::remove(reserva + QLatin1String(resto));
        QFile::remove(reserva + QStringLiteral(".danificada"));
        c.prepara();
        ASSERT_TRUE(a.openEmbedded(arquivo())) << a.errors().join(u' ').toStdString();
        insere(a, QString::fromLatin1(c.caso));
        EXPECT_EQ(modo(), c.esperadas);
    }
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

// Run by the test below in a child process: two rows in one transaction on the parent's database (its
// folder in GX_PASTA_IDENTIDADE), each value told as it is taken, killed before the write named.
TEST(DbIdentidadeFilho, DISABLED_InsereNaPastaDoPaiEMorre)
{
    const QString pasta = qEnvironmentVariable("GX_PASTA_IDENTIDADE");
    ASSERT_FALSE(pasta.isEmpty());
    Connection c;
    ASSERT_TRUE(c.openEmbedded(pasta + QStringLiteral("/ident.db")));
    ArmaQueda();
    db::Transaction tx(c);
    for (const char* n : {"a", "b"})
        ImprimeParaOPai("id", QString::number(insere(c, QStringLiteral("f") + QString::number(QCoreApplication::applicationPid()) + QLatin1String(n))));
    tx.commit();
}

// Another program killed after it saw its values, while this one stays open on the same file: this one
// does not take them again (it notices the other's reserve without reading it before every write).
TEST_F(DbIdentidade, AnotherProgramKilledAfterSeeingItsValuesLeavesThemTakenForAnOpenOne)
{
    insere(a, "antes");
    qputenv("GX_PASTA_IDENTIDADE", pasta.path().toUtf8());
    int n = 0;
    const int mortes = CadaQueda("DbIdentidadeFilho.DISABLED_InsereNaPastaDoPaiEMorre", 20, [&](const Queda& q, const QString&) {
        long long maior = 0;
        for (const QByteArray& l : q.saida.split('\n'))
            if (l.startsWith("id="))
                maior = qMax(maior, l.mid(3).toLongLong());
        EXPECT_GT(insere(a, QStringLiteral("p") + QString::number(++n)), maior);
    });
    qunsetenv("GX_PASTA_IDENTIDADE");
    EXPECT_EQ(mortes, 3);
}

// A reserve header seen while its two copies differ (another program's commit under way) is not
// trusted: the next write reads the reserve again and does not take a value another workstation undid.
TEST_F(DbIdentidade, AReserveHeaderSeenMidCommitIsReadAgainBeforeTheNextWrite)
{
    {
        // The second copy of the header, as a commit leaves it between writing the first and the second.
        QFile shm(arquivo() + QStringLiteral("-identity-shm"));
        ASSERT_TRUE(shm.open(QIODevice::ReadWrite));
        ASSERT_GE(shm.size(), 96);
        char b = 0;
        ASSERT_TRUE(shm.seek(88) && shm.getChar(&b));
        ASSERT_TRUE(shm.seek(88) && shm.putChar(char(b ^ 0x5a)));
    }
    EXPECT_EQ(insere(a, "a"), 1);
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();
    EXPECT_EQ(insere(b, "b"), 2);
    b.rollbackTrans();
    EXPECT_EQ(insere(a, "c"), 3);
    EXPECT_EQ(ids(a), (QList<long long>{1, 3}));
}

// Whether the thread `tid` of this process sleeps in the engine's wait for a lock (its busy handler
// sleeps between tries), looked at until it does.
bool DormeNaEspera(pid_t tid)
{
    const QString wchan = QStringLiteral("/proc/self/task/%1/wchan").arg(tid);
    for (int i = 0; i < 600000; ++i) {
        QFile f(wchan);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("nanosleep"))
            return true;
        std::this_thread::yield();
    }
    return false;
}

// A write outside a transaction checks the counters against the reserve under the write lock: another
// workstation that takes a value, sees it and undoes it while this write waits for the lock does not
// have it taken again by this write.
TEST_F(DbIdentidade, AWriteOutsideATransactionDoesNotTakeAValueUndoneWhileItWaitedForTheLock)
{
    EXPECT_EQ(insere(a, "a"), 1);
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.beginTrans();   // the write lock, held
    std::atomic<pid_t> tid{0};
    long long valor = 0;
    std::thread escritor([&] {
        tid = pid_t(::syscall(SYS_gettid));
        valor = insere(a, "c");
    });
    while (tid == 0)
        std::this_thread::yield();
    const bool esperando = DormeNaEspera(tid);
    EXPECT_TRUE(esperando);
    if (esperando) {
        EXPECT_EQ(insere(b, "b"), 2);   // seen, then undone
        b.rollbackTrans();
    } else {
        b.rollbackTrans();
    }
    escritor.join();
    EXPECT_EQ(valor, 3);
    EXPECT_EQ(ids(a), (QList<long long>{1, 3}));
}

// A statement outside a transaction, run in one of its own, ends as the engine ends such a statement:
// what it keeps by its conflict clause stays (a trigger's RAISE(FAIL) keeps what the trigger wrote
// before), its failure is told in the engine's words, no transaction is left open, and what runs only
// outside a transaction (VACUUM; foreign keys turned off) still runs.
TEST_F(DbIdentidade, AWriteOutsideATransactionEndsAsTheEngineEndsIt)
{
    esvaziaATabela(arquivo(), "CREATE TABLE contagem (n INTEGER); INSERT INTO contagem VALUES (0);"
                              "CREATE TRIGGER falha BEFORE INSERT ON T WHEN NEW.N = 'falha' BEGIN "
                              "UPDATE contagem SET n = n + 1; SELECT RAISE(FAIL, 'falha simulada'); END;");
    EXPECT_EQ(insere(a, "a"), 1);
    a.clearErrors();
    EXPECT_FALSE(a.execute(QStringLiteral("INSERT INTO T (N) VALUES ('falha')")));
    EXPECT_EQ(a.errors(), QStringList{QStringLiteral("falha simulada")});
    EXPECT_FALSE(a.inTransaction());
    EXPECT_EQ(a.openRecordset(QStringLiteral("SELECT n FROM contagem"))->field(0).value().toInt(), 1);
    a.clearErrors();
    EXPECT_FALSE(a.execute(QStringLiteral("INSERT INTO T (N) VALUES ('a')")));
    ASSERT_EQ(a.errors().size(), 1);
    EXPECT_TRUE(a.errors().at(0).contains(QStringLiteral("UNIQUE"))) << a.errors().at(0).toStdString();
    EXPECT_FALSE(a.inTransaction());
    // Another workstation writes at once: nothing of this one holds the lock.
    Connection b;
    ASSERT_TRUE(b.openEmbedded(arquivo()));
    b.setCommandTimeout(1);
    EXPECT_EQ(insere(b, "b"), 2);   // nobody saw what the failed rows took
    a.clearErrors();
    EXPECT_TRUE(a.execute(QStringLiteral("VACUUM"))) << a.errors().join(u' ').toStdString();
    EXPECT_TRUE(a.execute(QStringLiteral("PRAGMA foreign_keys = OFF"))) << a.errors().join(u' ').toStdString();
    EXPECT_EQ(a.openRecordset(QStringLiteral("PRAGMA foreign_keys"))->field(0).value().toInt(), 0);
    EXPECT_EQ(ids(b), (QList<long long>{1, 2}));
}

// A write outside a transaction whose check against the reserve fails (the reserve unreadable) is not
// run and leaves nothing open: the program's next transaction is its own, undone whole.
TEST_F(DbIdentidade, AWriteOutsideATransactionWhoseCheckFailsLeavesNothingOpen)
{
    EXPECT_EQ(insere(a, "a"), 1);
    esvaziaATabela(arquivo() + QStringLiteral("-identity"), "ALTER TABLE reserve RENAME TO guardada;");
    a.clearErrors();
    bool gravou = true;
    try {
        gravou = a.execute(QStringLiteral("INSERT INTO T (N) VALUES ('x')"));
    } catch (const db::DbError&) {
        gravou = false;
    }
    EXPECT_FALSE(gravou);
    EXPECT_FALSE(a.inTransaction());
    esvaziaATabela(arquivo() + QStringLiteral("-identity"), "ALTER TABLE guardada RENAME TO reserve;");
    a.beginTrans();
    insere(a, "y");
    insere(a, "z");
    a.rollbackTrans();
    EXPECT_EQ(ids(a), QList<long long>{1});
}

// Run by the tests below, as one of several programs started together on the parent's database (its
// folder in GX_PASTA_IDENTIDADE): each says it is ready, waits for the parent's word (a file "vai" in the
// folder), then opens the database, takes a value in a transaction it undoes, and stores one row. With
// GX_IDENTIDADE_PARA it does not wait: it stops at that step of making the reserve, says so, and waits
// there for the parent to kill it.
TEST(DbIdentidadeFilho, DISABLED_AbreJuntoEInsere)
{
    const QString pasta = qEnvironmentVariable("GX_PASTA_IDENTIDADE");
    ASSERT_FALSE(pasta.isEmpty());
    const QByteArray para = qgetenv("GX_IDENTIDADE_PARA");
    if (!para.isEmpty()) {
        db::setReserveStepHook([para](const char* passo) {
            if (para == passo) {
                ImprimeParaOPai("parado", QString::fromLatin1(passo));
                for (;;)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        });
    } else {
        ImprimeParaOPai("pronto", QString::number(QCoreApplication::applicationPid()));
        const QString vai = pasta + QStringLiteral("/vai");
        for (int i = 0; i < 120000 && !QFileInfo::exists(vai); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(QFileInfo::exists(vai));
    }
    Connection c;
    ASSERT_TRUE(c.openEmbedded(pasta + QStringLiteral("/ident.db"))) << c.errors().join(u' ').toStdString();
    const QString eu = QString::number(QCoreApplication::applicationPid());
    {
        db::Transaction tx(c);
        ImprimeParaOPai("id", QString::number(insere(c, QStringLiteral("d") + eu)));
    }
    ImprimeParaOPai("id", QString::number(insere(c, QStringLiteral("g") + eu)));
}

namespace {

// A child program of the test above, started on the folder `pasta`; `para`, the step it stops at.
std::unique_ptr<QProcess> IniciaPrograma(const QString& pasta, const char* para = "")
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GX_PASTA_IDENTIDADE"), pasta);
    env.insert(QStringLiteral("GX_IDENTIDADE_PARA"), QString::fromLatin1(para));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DbIdentidadeFilho.DISABLED_AbreJuntoEInsere")});
    return p;
}

// What `p` printed until a line begins with `chave` (false when it ended first).
bool EsperaLinha(QProcess& p, QByteArray& lido, const char* chave)
{
    const QByteArray procurada = QByteArray(chave) + '=';
    while (!lido.startsWith(procurada) && !lido.contains('\n' + procurada)) {
        if (p.state() == QProcess::NotRunning && p.bytesAvailable() == 0)
            return false;
        p.waitForReadyRead(1000);
        lido += p.readAllStandardOutput();
    }
    return true;
}

} // namespace

// Two, then ten programs starting together on a reserve that is missing, empty (no file content; a
// table without rows) or damaged never hand out one value twice, nor a value seen before the reserve was
// lost; also when the program making it is killed at any of its steps, and the others, started then,
// wait for the lock it held. Whichever program makes the reserve makes it whole under the database's
// lock, and the others wait for it and use it: the outcome does not depend on which gets there first.
TEST_F(DbIdentidade, ProgramsStartingTogetherOnALostReserveNeverHandOutAValueTwice)
{
    const QString reserva = arquivo() + QStringLiteral("-identity");
    const auto escreve = [&](const QByteArray& bytes) {
        QFile f(reserva);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const struct {
        const char* caso;
        std::function<void()> perde;
        std::vector<const char*> passos;   // the steps a program making it goes through
    } casos[] = {
        {"missing", [&] { QFile::remove(reserva); }, {"locked", "written", "placed"}},
        {"empty file", [&] { escreve({}); }, {"locked", "written", "placed"}},
        {"a table without rows", [&] { esvaziaATabela(reserva); }, {"locked"}},
        {"damaged", [&] { escreve(QByteArray(4096, 'x')); }, {"locked", "aside", "written", "placed"}},
    };
    for (const auto& c : casos) {
        std::vector<std::pair<int, const char*>> rodadas{{2, ""}, {10, ""}};
        for (const char* p : c.passos)
            rodadas.emplace_back(2, p);
        for (const auto& [programas, para] : rodadas) {
            SCOPED_TRACE(std::string(c.caso) + ", " + std::to_string(programas) + " programs"
                         + (*para ? std::string(", the one making it killed when ") + para : std::string()));
            reservaPerdidaDepoisDoValor3(c.perde);
            // A program stopped at the step named, holding the database's lock, killed once the others
            // are on their way.
            std::unique_ptr<QProcess> morto;
            if (*para) {
                morto = IniciaPrograma(pasta.path(), para);
                QByteArray lido;
                ASSERT_TRUE(EsperaLinha(*morto, lido, "parado")) << lido.toStdString();
            }
            std::vector<std::unique_ptr<QProcess>> filhos;
            for (int i = 0; i < programas; ++i)
                filhos.push_back(IniciaPrograma(pasta.path()));
            // Every one ready before any goes on: they start as one.
            std::vector<QByteArray> lidas(filhos.size());
            for (std::size_t i = 0; i < filhos.size(); ++i)
                ASSERT_TRUE(EsperaLinha(*filhos[i], lidas[i], "pronto")) << lidas[i].toStdString();
            {
                QFile vai(pasta.filePath(QStringLiteral("vai")));
                ASSERT_TRUE(vai.open(QIODevice::WriteOnly));
            }
            if (morto) {
                morto->kill();   // SIGKILL
                ASSERT_TRUE(morto->waitForFinished(120000));
            }
            QList<long long> vistos;
            for (std::size_t i = 0; i < filhos.size(); ++i) {
                auto& p = filhos[i];
                ASSERT_TRUE(p->waitForFinished(120000));
                const QByteArray saida = lidas[i] + p->readAllStandardOutput();
                EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(p->exitCode(), 0) << saida.toStdString();
                for (const QByteArray& l : saida.split('\n'))
                    if (l.startsWith("id="))
                        vistos << l.mid(3).toLongLong();
            }
            ASSERT_EQ(vistos.size(), 2 * programas);
            for (const long long v : std::as_const(vistos))
                EXPECT_GT(v, 3) << "a value seen before the reserve was lost, handed out again";
            QList<long long> ordenados = vistos;
            std::sort(ordenados.begin(), ordenados.end());
            EXPECT_EQ(std::adjacent_find(ordenados.begin(), ordenados.end()), ordenados.end()) << "one value handed out twice";
            // The rows stored: the two before, and one of each program; the reserve whole, nothing of
            // its making left beside it.
            ASSERT_TRUE(a.openEmbedded(arquivo()));
            EXPECT_EQ(ids(a).size(), 2 + programas);
            EXPECT_TRUE(a.notices().isEmpty()) << a.notices().join(u' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists(reserva + QStringLiteral(".nova")));
            EXPECT_GT(insere(a, "depois"), *std::max_element(vistos.cbegin(), vistos.cend()));
        }
    }
}
