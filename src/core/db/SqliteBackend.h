#pragma once
// The embedded engine: one SQLite file per database, the SQL Server dialect translated on the way in.
#include "core/db/Backend.h"
#include "core/db/DbError.h"
#include "core/db/IdentityReserve.h"
#include "core/db/SqlTranslator.h"

#include <QByteArray>
#include <sqlite3.h>
#include <QHash>
#include <chrono>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// What every embedded file is opened with (the benchmarks' bare baselines open theirs the same way).
inline constexpr int kFlagsAbertura = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
// WAL with synchronous=NORMAL: a killed program loses nothing it committed. A page cache of up to
// 64 MB (the default is 2 MB) keeps the tables of a whole-business list in memory between searches.
inline constexpr const char* kPragmasAbertura =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536;";
// A file opened only to look at it: read-only, and nothing asked of it that writes.
inline constexpr int kFlagsSoLeitura = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;

class SqliteRecordset;

// The SQLSTATE a server gives for the failure the engine words as `message` ("" for any other): the
// engine tells an unknown column or table by its words alone ("no such column: X", "no such table: X"),
// under the same result code as a syntax error.
QString sqlStateOfEngineMessage(const QString& message);

class SqliteBackend : public Backend {
public:
    explicit SqliteBackend(Connection& owner);
    ~SqliteBackend() override;

    // Opens the file, or ":memory:". A missing file (and its folder) is made only when `create`: a
    // location opened by the program names a database that exists, and a mistyped one must fail, not
    // become a new empty database. `readOnly`: opened only to look, writing nothing (no journal mode,
    // no identity reserve). False with the reason in error.
    bool open(const QString& path, int commandTimeout, QString& error, bool create = true, bool readOnly = false);

    bool isEmbedded() const override { return true; }
    bool isOpen() const override { return m_db != nullptr; }
    void close() override;
    void setCommandTimeout(int seconds) override;

    bool execute(const QString& sql, long long* rowsAffected) override;
    std::unique_ptr<Recordset> openRecordset(const QString& sql) override;
    long long lastInsertId() override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override;
    void savepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    std::unique_ptr<Recordset> callProcedure(const QString& name, QVector<Parameter>& params, int timeout,
                                             bool& ok) override;
    std::unique_ptr<PreparedStatement> prepare(const QString& sql) override;

    sqlite3* handle() const { return m_db; }
    // The file of the main database ("" for a memory database).
    QString fileName() const;
    // Attaches a database file under a schema name, unless that name is attached already.
    bool attach(const QString& name, const QString& file, QString& error);
    // Schema upgrade: the columns of a table (empty when it does not exist; DbError when the catalogue
    // could not be read), one translated statement.
    QStringList columnsOf(const QString& table);
    bool run(const TranslatedStatement& st) { return runStatement(st, nullptr, {}); }

    // Around a statement that may write (identity values are reserved, never taken twice): before it
    // steps (outside a transaction, one of its own is begun; false when it cannot be, the failure
    // told), and once it stepped to its end or failed with `rc` (its own transaction committed or
    // undone): the statement's outcome, SQLITE_DONE when it and its commit succeeded.
    bool beforeWrite(sqlite3_stmt* stmt);
    int afterWrite(sqlite3_stmt* stmt, int rc);

    // Used by the recordset.
    void releaseStatement(const QByteArray& sql, sqlite3_stmt* stmt);
    void forget(SqliteRecordset* rs) { m_live.erase(rs); }
    void armDeadline();
    // Turns a failed step into the connection's error list (rejected: returns) or DbError (raised).
    void fail(int rc, const QByteArray& sql);
    QString lastError() const;
    // The statement just rejected (its message the last of the connection's errors), raised as a server
    // raises it: an unknown column or table carries its SQLSTATE.
    DbError rejected() const;

private:
    sqlite3_stmt* acquire(const QByteArray& sql);
    bool runStatement(const TranslatedStatement& st, long long* rows, const QVector<Literal>& literals);
    bool bind(sqlite3_stmt* s, const TranslatedStatement& st, const QVector<Literal>& literals);
    void ensureOpen() const;
    void plain(const char* sql);
    // A statement that every transaction runs, compiled once and kept (`kept` holds it).
    void plainKept(sqlite3_stmt*& kept, const char* sql);
    static int progress(void* self);

    // The date columns of the open file, read from it when a statement first names a table.
    class EngineSchema : public SchemaInfo {
    public:
        explicit EngineSchema(const SqliteBackend& b) : m_b(b) {}
        QVector<ColumnInfo> columns(const QString& table) const override;
        void clear() { m_cache.clear(); }

    private:
        const SqliteBackend& m_b;
        mutable QHash<QString, QVector<ColumnInfo>> m_cache;
    };
    void schemaChanged();

    sqlite3* m_db = nullptr;
    IdentityReserve m_identities;
    EngineSchema m_schema{*this};
    SqlTranslator m_translator;
    QHash<QByteArray, sqlite3_stmt*> m_idle;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    bool m_propria = false;          // the statement running is in a transaction of its own
    QString m_falhaGuardada;         // its failure's message, kept before that transaction was undone
    std::set<SqliteRecordset*> m_live;
    int m_timeout = 30;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_timedOut = false;
    bool m_deadlineArmed = false;
};

} // namespace db
