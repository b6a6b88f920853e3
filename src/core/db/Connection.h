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
#include <memory>

namespace db {

class Backend;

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

    // Opens with the stored (or given) connection string. Failures land in errors(); returns
    // errors().isEmpty().
    bool open(const QString& connectionString = QString());
    // Opens an embedded database file directly (":memory:" for a private in-memory database).
    bool openEmbedded(const QString& filePath);
    // Opens an ODBC connection string as it stands. translate: the embedded engine's dialect
    // translation in front of it (tests of the database layer over an SQLite ODBC driver).
    bool openOdbc(const QString& odbcConnectionString, bool translate = false);
    void close();
    bool isOpen() const;
    bool isEmbedded() const;

    // Runs a batch (statements separated by ";"). Returns false when the database reported errors,
    // which are appended to errors(). Throws DbError on a raised failure.
    bool execute(const QString& sql, long long* rowsAffected = nullptr);

    // Forward-only, read-only recordset over the first result of the batch. A rejected query
    // throws DbError as well (a caller cannot read what does not exist) and records the message.
    std::unique_ptr<Recordset> openRecordset(const QString& sql);

    // Identity assigned by the last INSERT on this connection (SCOPE_IDENTITY()).
    long long lastInsertId();

    const QStringList& errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }
    void addError(const QString& e) { m_errors.append(e); }

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    // A name for the next savepoint of this connection ("gx_sp1", "gx_sp2", ...).
    QString newSavepointName() { return QStringLiteral("gx_sp") + QString::number(++m_savepoints); }

    // Creates missing tables and adds missing columns of the named schema of db/ ("business",
    // "portal", "erp"); only meaningful for the embedded engine (a no-op through ODBC).
    bool ensureSchema(const QString& schemaName);

    // Makes the tables of another database readable from this connection by the three-part name
    // "<catalog>.dbo.<table>", as one SQL Server serves the catalogues it holds. For two embedded
    // databases the other file is attached under that name (once); through ODBC the server already
    // reaches its other catalogues, so nothing is done. False, with the reason in errors(), when the
    // attachment failed.
    bool attachCatalog(const QString& catalog, const Connection& other);

    Backend* backend() const { return m_backend.get(); }

private:
    QString m_connectionString;
    int m_connectTimeout = 15;
    int m_commandTimeout = 30;
    QStringList m_errors;
    std::unique_ptr<Backend> m_backend;
    int m_savepoints = 0;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Scoped transaction: rolled back on destruction unless committed. Inside a transaction the
// caller already holds it is a savepoint: commit() keeps its work in the caller's transaction, the
// destructor undoes only its own work.
class Transaction {
public:
    explicit Transaction(Connection& c) : m_c(c)
    {
        if (m_c.inTransaction()) {
            m_savepoint = m_c.newSavepointName();
            m_c.savepoint(m_savepoint);
        } else {
            m_c.beginTrans();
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
