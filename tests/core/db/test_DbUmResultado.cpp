// One result at a time per connection, as a real SQL Server through FreeTDS allows: the refusals
// tests rely on to catch code that sends a statement while it still reads, and the ways to read
// rows that leave the connection free.
#include "core/db/Command.h"
#include "core/db/Connection.h"
#include "core/db/PreparedStatement.h"
#include "core/db/ProcedureRegistry.h"

#include "BancoDeTeste.h"
#include "UmResultado.h"

#include <gtest/gtest.h>

using db::Connection;
using db::DbError;

namespace {

class DbUmResultado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AbreBancoDeTeste(cn, QStringLiteral(":memory:"))) << cn.errors().join(u' ').toStdString();
        ASSERT_TRUE(cn.execute("CREATE TABLE T (ID int NOT NULL, NOME varchar(20) NULL, D datetime NULL)"));
        ASSERT_TRUE(cn.execute("INSERT INTO T (ID, NOME, D) VALUES (1, 'um', '06/15/2026 13:45:07')"));
        ASSERT_TRUE(cn.execute("INSERT INTO T (ID, NOME, D) VALUES (2, NULL, NULL)"));
        ASSERT_TRUE(cn.execute("INSERT INTO T (ID, NOME, D) VALUES (3, 'tres', '01/02/2027')"));
    }
    long long conta()
    {
        auto rs = cn.openRecordset("SELECT COUNT(*) FROM T");
        return rs->field(0).toLong();
    }

    Connection cn;
};

const char* kLeitura = "SELECT ID, NOME FROM T ORDER BY ID";

} // namespace

// Every kind of statement is refused while a result still has rows to read, as the driver refuses
// it: a write completes with the driver's message and changes nothing, the others raise.
TEST_F(DbUmResultado, EveryStatementIsRefusedWhileAResultIsBeingRead)
{
    auto preparado = db::prepare(cn, "INSERT INTO T (ID, NOME) VALUES (?, ?)");
    ASSERT_TRUE(preparado);
    RecusasUmResultado recusas;
    auto rs = cn.openRecordset(kLeitura);
    ASSERT_FALSE(rs->eof());
    rs->moveNext(); // one row read, more to come: still being read

    cn.clearErrors();
    EXPECT_FALSE(cn.execute("INSERT INTO T (ID, NOME) VALUES (9, 'novo')"));
    ASSERT_EQ(cn.errors().size(), 1);
    EXPECT_EQ(cn.errors()[0], QString::fromLatin1(db::kInvalidCursorState));
    EXPECT_FALSE(preparado->run({10, QStringLiteral("outro")}));

    const auto numero = [](auto&& f) {
        try {
            f();
        } catch (const DbError& e) {
            return e.number();
        }
        return 0L;
    };
    EXPECT_EQ(numero([&] { cn.openRecordset("SELECT 1"); }), db::errCommandText);
    EXPECT_EQ(numero([&] { cn.lastInsertId(); }), db::errCommandText);
    EXPECT_EQ(numero([&] { cn.beginTrans(); }), db::errCommandText);
    EXPECT_EQ(numero([&] { db::Command(cn, "sp_Qualquer").execute(); }), db::errCommandText);
    EXPECT_FALSE(cn.inTransaction());

    ASSERT_EQ(recusas.lista().size(), 6);
    EXPECT_EQ(recusas.lista()[0], QStringLiteral("INSERT INTO T (ID, NOME) VALUES (9, 'novo')"));
    EXPECT_TRUE(recusas.lista()[1].contains(QStringLiteral("VALUES (?, ?)"))) << recusas.lista()[1].toStdString();
    EXPECT_EQ(recusas.lista()[5], QStringLiteral("EXEC sp_Qualquer"));
    for (const QString& aberto : recusas.abertos())
        EXPECT_EQ(aberto, QString::fromLatin1(kLeitura));

    // The result itself reads on, whole.
    EXPECT_EQ(rs->field(0).toLong(), 2);
    rs->moveNext();
    EXPECT_EQ(rs->field(0).toLong(), 3);
    rs.reset();
    EXPECT_EQ(conta(), 3);
}

// Inside a transaction the calls that end it, or mark a point in it, are statements too: refused
// while a result is read, taken once it is read.
TEST_F(DbUmResultado, TransactionCallsWaitForTheResult)
{
    RecusasUmResultado recusas;
    cn.beginTrans();
    ASSERT_TRUE(cn.execute("INSERT INTO T (ID, NOME) VALUES (4, 'quatro')"));
    auto rs = cn.openRecordset(kLeitura);
    EXPECT_THROW(cn.commitTrans(), DbError);
    EXPECT_THROW(cn.rollbackTrans(), DbError);
    EXPECT_THROW(cn.savepoint(QStringLiteral("p1")), DbError);
    EXPECT_THROW(cn.rollbackToSavepoint(QStringLiteral("p1")), DbError);
    EXPECT_TRUE(cn.inTransaction());
    EXPECT_EQ(recusas.lista(), QStringList({"COMMIT TRANSACTION", "ROLLBACK TRANSACTION", "SAVE TRANSACTION p1",
                                            "ROLLBACK TRANSACTION p1"}));
    rs.reset();
    cn.commitTrans();
    EXPECT_FALSE(cn.inTransaction());
    EXPECT_EQ(conta(), 4);
}

// A result read to its end, closed or dropped holds the connection no longer; an empty one never
// did; a result of another connection does not count.
TEST_F(DbUmResultado, AResultNoLongerReadFreesTheConnection)
{
    RecusasUmResultado recusas;
    {
        auto rs = cn.openRecordset(kLeitura);
        while (!rs->eof())
            rs->moveNext();
        EXPECT_TRUE(cn.execute("UPDATE T SET NOME='um!' WHERE ID=1"));
    }
    {
        auto rs = cn.openRecordset(kLeitura);
        rs->close();
        EXPECT_TRUE(cn.execute("UPDATE T SET NOME='um!!' WHERE ID=1"));
    }
    {
        auto rs = cn.openRecordset(kLeitura);
        rs.reset();
        EXPECT_TRUE(cn.execute("UPDATE T SET NOME='um!!!' WHERE ID=1"));
    }
    {
        auto rs = cn.openRecordset("SELECT ID FROM T WHERE ID=99");
        EXPECT_TRUE(rs->eof());
        EXPECT_TRUE(cn.execute("UPDATE T SET NOME='x' WHERE ID=99"));
    }
    {
        Connection outra;
        ASSERT_TRUE(AbreBancoDeTeste(outra, QStringLiteral(":memory:")));
        auto rs = outra.openRecordset("SELECT 1 AS A UNION ALL SELECT 2");
        ASSERT_FALSE(rs->eof());
        EXPECT_TRUE(cn.execute("UPDATE T SET NOME='um' WHERE ID=1"));
    }
    EXPECT_TRUE(recusas.lista().isEmpty()) << recusas.lista().join(u'\n').toStdString();
}

// A result read whole when it is opened leaves the connection free at once, with the same names,
// values, dates and Nulls; readAll(n) keeps the first n rows and closes the source.
TEST_F(DbUmResultado, AResultReadWholeLeavesTheConnectionFree)
{
    RecusasUmResultado recusas;
    auto rs = cn.openRecordsetWhole("SELECT ID, NOME, D FROM T ORDER BY ID");
    ASSERT_EQ(rs->fieldCount(), 3);
    EXPECT_EQ(rs->fieldName(1), QStringLiteral("NOME"));
    QStringList lidos;
    for (; !rs->eof(); rs->moveNext()) {
        // Each row writes while the result is read, as the loops of the program do.
        ASSERT_TRUE(cn.execute("UPDATE T SET NOME=NOME WHERE ID=" + QString::number(rs->field("ID").toLong())));
        lidos << rs->field("ID").toString() + u'|' + (rs->field("NOME").isNull() ? QStringLiteral("<null>")
                                                                                  : rs->field("NOME").toString())
                + u'|' + rs->field("D").toString();
    }
    EXPECT_EQ(lidos, QStringList({"1|um|15/06/2026 13:45:07", "2|<null>|", "3|tres|02/01/2027"}));

    auto fonte = cn.openRecordset(kLeitura);
    auto primeira = fonte->readAll(1);
    EXPECT_FALSE(fonte->isOpen());
    ASSERT_FALSE(primeira->eof());
    EXPECT_EQ(primeira->field(0).toLong(), 1);
    EXPECT_TRUE(cn.execute("UPDATE T SET NOME='um' WHERE ID=1"));
    primeira->moveNext();
    EXPECT_TRUE(primeira->eof());
    auto nenhuma = cn.openRecordset(kLeitura)->readAll(0);
    EXPECT_TRUE(nenhuma->eof());
    EXPECT_EQ(nenhuma->fieldCount(), 2);
    EXPECT_TRUE(recusas.lista().isEmpty()) << recusas.lista().join(u'\n').toStdString();
}

// The embedded engine's stored procedures read and write on the connection as a server does inside
// one call; the call itself is a statement like any other.
TEST_F(DbUmResultado, AProcedureWorksOnItsOwnButIsRefusedWhileItsCallerReads)
{
    db::ProcedureRegistry::add(QStringLiteral("dbo.sp_CopiaNomes"), [](db::ProcedureCall& call) {
        auto rs = call.connection().openRecordset("SELECT ID, NOME FROM T WHERE NOME IS NOT NULL ORDER BY ID");
        for (; !rs->eof(); rs->moveNext())
            EXPECT_TRUE(call.connection().execute("INSERT INTO T (ID, NOME) VALUES (" + QString::number(rs->field(0).toLong() + 100)
                                      + ", 'copia')"));
        call.setResult(call.connection().openRecordset("SELECT COUNT(*) AS N FROM T"));
    });
    RecusasUmResultado recusas;
    {
        auto rs = cn.openRecordset("EXEC dbo.sp_CopiaNomes");
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field("N").toLong(), 5);
    }
    EXPECT_TRUE(recusas.lista().isEmpty()) << recusas.lista().join(u'\n').toStdString();
    {
        auto rs = cn.openRecordset(kLeitura);
        EXPECT_FALSE(cn.execute("EXEC dbo.sp_CopiaNomes"));
    }
    EXPECT_EQ(recusas.lista(), QStringList({"EXEC dbo.sp_CopiaNomes"}));
    EXPECT_EQ(conta(), 5);
    db::ProcedureRegistry::remove(QStringLiteral("dbo.sp_CopiaNomes"));
}

// With the rule off, as the program runs, the embedded engine takes the statement.
TEST_F(DbUmResultado, TheProgramLeavesTheRuleToTheServer)
{
    const db::RefusalHandler antes = db::setOneResultRule({});
    EXPECT_FALSE(db::oneResultRule());
    {
        auto rs = cn.openRecordset(kLeitura);
        EXPECT_TRUE(cn.execute("UPDATE T SET NOME='x' WHERE ID=3"));
    }
    db::setOneResultRule(antes);
    EXPECT_TRUE(db::oneResultRule());
}

// The statement observer is told of every statement the program's code sends, and, while it is
// told, by which connection: a test recording what the program reads tells two databases apart, and
// its own connections from the program's. A procedure's own work is the server's, told of as its call.
TEST_F(DbUmResultado, TheObserverIsToldWhichConnectionSendsEachStatement)
{
    Connection outra;
    ASSERT_TRUE(AbreBancoDeTeste(outra, QStringLiteral(":memory:")));
    ASSERT_TRUE(outra.execute("CREATE TABLE U (ID int NOT NULL)"));
    db::ProcedureRegistry::add(QStringLiteral("dbo.sp_ContaT"), [](db::ProcedureCall& call) {
        call.setResult(call.connection().openRecordset("SELECT COUNT(*) AS N FROM T"));
    });
    QList<QPair<QString, const Connection*>> contados;
    db::StatementObserver antes = db::setStatementObserver([&](const QString& sql) {
        contados << qMakePair(sql, db::sendingConnection());
        // Inside the observer a statement of its own is told too, and the sender is told again after it.
        if (sql == QStringLiteral("SELECT COUNT(*) FROM U")) {
            (void)outra.openRecordsetWhole(QStringLiteral("SELECT 2"));
            contados << qMakePair(QStringLiteral("after"), db::sendingConnection());
        }
    });
    EXPECT_EQ(db::sendingConnection(), nullptr);
    EXPECT_TRUE(cn.execute("UPDATE T SET NOME='x' WHERE ID=3"));
    (void)outra.openRecordsetWhole("SELECT COUNT(*) FROM U");
    (void)cn.openRecordsetWhole("EXEC dbo.sp_ContaT");
    cn.beginTrans();
    cn.rollbackTrans();
    db::setStatementObserver(std::move(antes));
    db::ProcedureRegistry::remove(QStringLiteral("dbo.sp_ContaT"));
    EXPECT_EQ(db::sendingConnection(), nullptr);

    const QList<QPair<QString, const Connection*>> esperados = {
        {QStringLiteral("UPDATE T SET NOME='x' WHERE ID=3"), &cn},
        {QStringLiteral("SELECT COUNT(*) FROM U"), &outra},
        {QStringLiteral("SELECT 2"), &outra},
        {QStringLiteral("after"), &outra},
        {QStringLiteral("EXEC dbo.sp_ContaT"), &cn},
        {QStringLiteral("BEGIN TRANSACTION"), &cn},
        {QStringLiteral("ROLLBACK TRANSACTION"), &cn},
    };
    ASSERT_EQ(contados.size(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(contados[i].first, esperados[i].first);
        EXPECT_EQ(contados[i].second, esperados[i].second) << esperados[i].first.toStdString();
    }
}
