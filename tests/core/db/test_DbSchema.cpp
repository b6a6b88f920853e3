// Database definitions from db/: creation on a fresh file and upgrade of an older one.
#include "ArquivoBanco.h"
#include "TestDatabases.h"

#include "core/app/Globals.h"
#include "core/text/Runtime.h"

#include <gtest/gtest.h>

using db::Connection;

namespace {

QStringList columnsOf(Connection& cn, const QString& table)
{
    QStringList names;
    for (auto rs = cn.openRecordset(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)); !rs->eof();
         rs->moveNext())
        names << rs->field(0).toString();
    return names;
}

// A business database of an older build: the portal queue without most of its columns, one row in it.
void criaArquivoAntigo(const QString& file)
{
    Connection old;
    ASSERT_TRUE(old.openEmbedded(file));
    ASSERT_TRUE(old.execute("CREATE TABLE LogSQL_Web (IDLOG int IDENTITY(1,1) NOT NULL, DataEvento datetime, "
                            "StringSQL text); INSERT INTO LogSQL_Web (DataEvento, StringSQL) "
                            "VALUES ('01/02/2020', 'UPDATE X SET A=1')"));
}

} // namespace

TEST(DbSchema, FreshDatabasesGetEveryTableAndTheGlobals)
{
    TestDatabases dbs;
    ASSERT_TRUE(cnLocal);
    ASSERT_TRUE(cnWeb);
    EXPECT_EQ(cnLocal.get(), &dbs.business());
    EXPECT_TRUE(bolConectadoWeb);
    EXPECT_EQ(ProgramFolder(), dbs.folder());
    EXPECT_TRUE(QFile::exists(dbs.folder() + "/business.db"));
    EXPECT_TRUE(QFile::exists(dbs.folder() + "/erp.db"));
    EXPECT_EQ(columnsOf(*cnLocal, "LogSQL_Web"),
              QStringList({"IDLOG", "DataEvento", "UserID", "Tabela", "Comando", "StringSQL", "STATUS", "PRIORIDADE",
                           "DATATRANSFER"}));
    // Defaults and identities the write queue relies on.
    ASSERT_TRUE(cnLocal->execute("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) "
                                 "VALUES ('06/15/2026 13:45:07', 0, 'T', 'INSERT', 'x')"));
    auto rs = cnLocal->openRecordset("SELECT IDLOG, STATUS, PRIORIDADE, DataEvento FROM LOGSQL_WEB");
    EXPECT_EQ(rs->field("idlog").toLong(), 1);
    EXPECT_EQ(rs->field("status").toLong(), 10);
    EXPECT_EQ(rs->field("prioridade").toLong(), 0);
    EXPECT_EQ(rs->field("dataevento").toDateTime(), rt::DataHora(QDate(2026, 6, 15), QTime(13, 45, 7)));
    // Running it again changes nothing; a schema without files is a no-op that succeeds.
    EXPECT_TRUE(cnLocal->ensureSchema("business"));
    EXPECT_TRUE(dbs.erp().ensureSchema("erp"));
    EXPECT_TRUE(dbs.erp().ensureSchema("sem_arquivos"));
}

TEST(DbSchema, AnOlderFileGainsTheNewColumnsAndKeepsItsRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("business.db");
    criaArquivoAntigo(file);
    Connection cn;
    ASSERT_TRUE(cn.openEmbedded(file));
    ASSERT_TRUE(cn.ensureSchema("business")) << cn.errors().join(u' ').toStdString();
    const QStringList cols = columnsOf(cn, "LogSQL_Web");
    for (const char* c : {"UserID", "Tabela", "Comando", "STATUS", "PRIORIDADE", "DATATRANSFER"})
        EXPECT_TRUE(cols.contains(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(columnsOf(cn, "LogSQL").contains("StringSQL"));
    auto rs = cn.openRecordset("SELECT IDLOG, StringSQL, STATUS, PRIORIDADE, DATATRANSFER FROM LogSQL_Web");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field("StringSQL").toString(), QStringLiteral("UPDATE X SET A=1"));
    EXPECT_EQ(rs->field("STATUS").toLong(), 10); // the column's default fills the old rows
    EXPECT_EQ(rs->field("PRIORIDADE").toLong(), 0);
    EXPECT_TRUE(rs->field("DATATRANSFER").isNull());
    rs->close();
    // New rows get the identity after the kept ones, and the collation of new text columns.
    ASSERT_TRUE(cn.execute("INSERT INTO LogSQL_Web (Tabela) VALUES ('Ação')"));
    EXPECT_EQ(cn.lastInsertId(), 2);
    EXPECT_EQ(cn.openRecordset("SELECT COUNT(*) FROM LogSQL_Web WHERE Tabela = 'AÇÃO'")->field(0).toLong(), 1);
}

// An older file whose catalogue the engine refuses to read: no table is taken for missing (made again
// over the one there, or given columns it has), the opening's check stops naming the read that failed,
// and the file keeps its tables and rows.
TEST(DbSchema, AnOlderFileWhoseColumnsCannotBeReadIsNotTakenForEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("business.db");
    criaArquivoAntigo(file);
    Connection cn;
    ASSERT_TRUE(cn.openEmbedded(file));
    const auto tabelas = [&] {
        return cn.openRecordset("SELECT COUNT(*) FROM sqlite_master WHERE type='table'")->field(0).toLong();
    };
    const long antes = tabelas();
    {
        LeituraNegada negada(cn, {QStringLiteral("pragma_table_info")});
        EXPECT_FALSE(cn.ensureSchema("business"));
        EXPECT_TRUE(negada.recusou());
    }
    ASSERT_FALSE(cn.errors().isEmpty());
    const QString erro = cn.errors().join(u' ');
    EXPECT_TRUE(erro.contains(QStringLiteral("Cannot read the columns of"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("prohibited"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("already exists"))) << erro.toStdString();
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(columnsOf(cn, "LogSQL_Web"), QStringList({"IDLOG", "DataEvento", "StringSQL"}));
    EXPECT_EQ(cn.openRecordset("SELECT StringSQL FROM LogSQL_Web")->field(0).toString(), QStringLiteral("UPDATE X SET A=1"));
    // Readable again, the same file is brought up to date.
    cn.clearErrors();
    EXPECT_TRUE(cn.ensureSchema("business")) << cn.errors().join(u' ').toStdString();
    EXPECT_TRUE(columnsOf(cn, "LogSQL_Web").contains("STATUS"));
}
