#pragma once
// The connection: one object per database, opened from the connection string the
// system builds ("Provider=SQLOLEDB.1;...;User ID=..;Password=..;Initial Catalog=..;Data Source=..").
//
// Code above this layer writes the SQL Server dialect only. When Data Source names a local folder
// (an absolute or relative path, or a value starting with "file:"), the embedded SQLite engine serves
// "<Data Source>/<Initial Catalog>.db" and translates the dialect; otherwise the connection goes
// through ODBC (FreeTDS) to a real SQL Server.
//
// Two kinds of failure are kept apart, as the callers distinguish them:
//  - a statement the database ran and rejected "completes with errors": execute() returns false and
//    the message is appended to errors();
//  - a raised failure (connection closed or unreachable, time-out) throws db::DbError.
#include "core/db/DbError.h"
#include "core/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <source_location>

namespace db {

class Backend;

// One result at a time per connection. SQL Server reached through FreeTDS without multiple active
// result sets refuses a statement while a result of the same connection is still being read
// (SQLSTATE 24000, "Invalid cursor state"); the embedded engine and the SQLite ODBC driver allow it,
// so code that relies on it works everywhere but on a real server. With the rule on, every connection
// refuses such a statement as that driver does (execute() returns false with the message in
// errors(); openRecordset(), Command::execute(), lastInsertId() and the transaction calls raise
// DbError), and `onRefusal` is told the refused statement and the statement whose result was still
// open. A result is being read from the moment openRecordset() returns it until it reaches its end,
// is closed or goes away. The statements the embedded engine's stored procedures run stand for the
// server's own work and are not held to the rule.
//
// The test programs turn it on, so that every test holds the code to the real driver's rule; the
// program leaves it off (a real server enforces it by itself). An empty function turns it off; the
// function in place before is returned.
using RefusalHandler = std::function<void(const QString& refused, const QString& stillOpen)>;
RefusalHandler setOneResultRule(RefusalHandler onRefusal);
bool oneResultRule();

// Every statement the program's code is about to send on any connection (those the one-result rule
// looks at; the embedded engine's stored procedures' own work is not told), told to `observer` before
// it goes. The test programs use it to hold the program's timers to the loop their window waits in
// (core/forms/LacosDeEventos.h). An empty function turns it off; the function in place before is
// returned.
using StatementObserver = std::function<void(const QString& statement)>;
StatementObserver setStatementObserver(StatementObserver observer);
class Connection;
// While the observer is being told of a statement, the connection that is about to send it (tests
// that record what the program reads tell its databases apart, and their own connections from the
// program's); null at any other moment.
const Connection* sendingConnection();

// Every transaction open at this moment on any connection of the process, each named by where it was
// begun ("src/...cpp:274 in Function(...)", the outermost db::Transaction or beginTrans; a savepoint
// does not rename it) and by its database. Tests use it to say who holds the database's locks while a
// box waits for a person.
struct OpenTransaction {
    QString openedAt;
    QString database;
};
QList<OpenTransaction> openTransactions();

// The message of a statement refused while a result was being read, as FreeTDS words it.
inline constexpr const char* kInvalidCursorState = "[FreeTDS][SQL Server]Invalid cursor state";

// What every connection to a server runs as soon as it opens: the system writes every date literal
// month first ('mm/dd/yyyy hh:nn:ss'), which a server reads so only under these settings, whatever
// the login's default language. A connection whose server refuses them is not kept: open() fails with
// kSessionRefused, the statement and the server's message in errors(). The embedded engine always
// reads dates that way and needs neither.
inline constexpr const char* kSessionSettings[] = {"SET LANGUAGE us_english", "SET DATEFORMAT mdy"};
inline constexpr const char* kSessionRefused = "The server refused the date settings of the connection";

// Why the opening of an embedded database that may not be made failed: its file is not there.
inline constexpr const char* kDatabaseFileMissing = "the file does not exist";

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& s) { m_connectionString = s; }
    void setConnectionTimeout(int seconds) { m_connectTimeout = seconds; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }

    // Opens with the stored (or given) connection string; a server connection then takes
    // kSessionSettings. Failures land in errors(); returns errors().isEmpty(). An embedded database
    // that is not there fails (kDatabaseFileMissing) unless setCreateIfMissing(true).
    bool open(const QString& connectionString = QString());
    // Whether open() may make a missing embedded database (its file and folder). Only the making of a
    // new installation does: any other location names a database that exists, and one typed wrong
    // must fail rather than become a new, empty database.
    void setCreateIfMissing(bool create) { m_createIfMissing = create; }
    // Whether open() opens only to look at the database (a location tried before it is stored, the ERP
    // tried): an embedded database is opened read-only and as it stands, with nothing of the program's
    // own opening (no journal mode, no identity reserve; never made), so that a file of another program
    // is left byte for byte as it was and nothing is added beside it (a database in write-ahead-log mode
    // still gets the engine's index and log files, without which it cannot be read); a statement that
    // would write it fails. A server is opened as any other: the caller sends it reads only.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Opens an embedded database file directly (":memory:" for a private in-memory database), made
    // when missing unless `create` is false.
    bool openEmbedded(const QString& filePath, bool create = true);
    // Opens an ODBC connection string as it stands, then takes kSessionSettings. translate: the
    // embedded engine's dialect translation in front of it (tests of the database layer over an
    // SQLite ODBC driver).
    bool openOdbc(const QString& odbcConnectionString, bool translate = false);
    void close();
    bool isOpen() const;
    bool isEmbedded() const;

    // Runs a batch (statements separated by ";"). Returns false when the database reported errors,
    // which are appended to errors(). Throws DbError on a raised failure.
    [[nodiscard]] bool execute(const QString& sql, long long* rowsAffected = nullptr);

    // Forward-only, read-only recordset over the first result of the batch. A rejected query
    // throws DbError as well (a caller cannot read what does not exist) and records the message.
    std::unique_ptr<Recordset> openRecordset(const QString& sql);
    // The whole result read into memory before it is returned: the connection is free for other
    // statements while it is read (see Recordset::readAll).
    std::unique_ptr<Recordset> openRecordsetWhole(const QString& sql) { return openRecordset(sql)->readAll(); }

    // Identity assigned by the last INSERT on this connection (SCOPE_IDENTITY()).
    long long lastInsertId();

    const QStringList& errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }
    void addError(const QString& e) { m_errors.append(e); }
    // What the opening repaired on its own and the program should log (an embedded database's
    // identity reserve rebuilt, and why); cleared by open().
    const QStringList& notices() const { return m_notices; }
    void addNotice(const QString& n) { m_notices.append(n); }

    // `where` names the code that began the transaction (openTransactions()).
    void beginTrans(std::source_location where = std::source_location::current());
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;
    // Where the transaction now open was begun (empty when none was begun through beginTrans).
    QString transactionOpenedAt() const { return inTransaction() ? m_openedAt : QString(); }
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    // A name for the next savepoint of this connection ("gx_sp1", "gx_sp2", ...).
    QString newSavepointName() { return QStringLiteral("gx_sp") + QString::number(++m_savepoints); }

    // Creates missing tables and adds missing columns of the named schema of db/ ("business",
    // "portal", "erp"); only meaningful for the embedded engine (a no-op through ODBC). A table whose
    // columns could not be read is not taken for missing: false, with the reason in errors().
    bool ensureSchema(const QString& schemaName);

    // Makes the tables of another database readable from this connection by the three-part name
    // "<catalog>.dbo.<table>", as one SQL Server serves the catalogues it holds. For two embedded
    // databases the other file is attached under that name (once); through ODBC the server already
    // reaches its other catalogues, so nothing is done. False, with the reason in errors(), when the
    // attachment failed.
    bool attachCatalog(const QString& catalog, const Connection& other);

    Backend* backend() const { return m_backend.get(); }

    // Under the one-result rule, refuses the statement `what` while a result of this connection is
    // still being read: true when refused, with the driver's message in errors() (and raised as a
    // DbError when `raise`). False, and nothing done, when the rule is off or nothing is being read.
    // Every statement passes here first, so the statement observer is told here.
    bool refusedWhileReading(const QString& what, bool raise);

    // While one lives, statements on the connection are the server's own work (a stored procedure
    // of the embedded engine running): the one-result rule does not apply to them.
    class ServerWork {
    public:
        explicit ServerWork(Connection& c) : m_c(c) { ++m_c.m_serverWork; }
        ~ServerWork() { --m_c.m_serverWork; }
        ServerWork(const ServerWork&) = delete;
        ServerWork& operator=(const ServerWork&) = delete;

    private:
        Connection& m_c;
    };

private:
    // Opens the ODBC backend and takes kSessionSettings; `password` is kept out of the messages.
    bool openServer(const QString& odbcConnectionString, bool translate, const QString& password);
    // Runs kSessionSettings on a backend just opened; false (message in errors()) when refused.
    bool takeSessionSettings(Backend& backend);

    QString m_connectionString;
    bool m_createIfMissing = false;
    bool m_readOnly = false;
    int m_connectTimeout = 15;
    int m_commandTimeout = 30;
    QStringList m_errors;
    QStringList m_notices;
    std::unique_ptr<Backend> m_backend;
    int m_savepoints = 0;
    std::shared_ptr<ResultWatch> m_reading = std::make_shared<ResultWatch>();
    int m_serverWork = 0;
    QString m_openedAt; // where the transaction now open was begun
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Scoped transaction: rolled back on destruction unless committed. Inside a transaction the
// caller already holds it is a savepoint: commit() keeps its work in the caller's transaction, the
// destructor undoes only its own work.
class Transaction {
public:
    explicit Transaction(Connection& c, std::source_location where = std::source_location::current()) : m_c(c)
    {
        if (m_c.inTransaction()) {
            m_savepoint = m_c.newSavepointName();
            m_c.savepoint(m_savepoint);
        } else {
            m_c.beginTrans(where);
        }
    }
    ~Transaction()
    {
        if (m_done)
            return;
        try {
            if (m_savepoint.isEmpty()) {
                m_c.rollbackTrans();
            } else {
                m_c.rollbackToSavepoint(m_savepoint);
                m_c.releaseSavepoint(m_savepoint);
            }
        } catch (...) {
        }
    }
    void commit()
    {
        if (m_savepoint.isEmpty())
            m_c.commitTrans();
        else
            m_c.releaseSavepoint(m_savepoint);
        m_done = true;
    }
    bool nested() const { return !m_savepoint.isEmpty(); }

private:
    Connection& m_c;
    QString m_savepoint;
    bool m_done = false;
};

} // namespace db
