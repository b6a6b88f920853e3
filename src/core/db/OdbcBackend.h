#pragma once
// A real SQL Server through unixODBC and the FreeTDS driver.
#include "core/db/Backend.h"
#include "core/db/DbError.h"
#include "core/db/SqlTranslator.h"

namespace db {

// The failure a server reports through its driver, by its SQLSTATE: HYT* (a time-out) raises errTimeout,
// 08* (the link) errGeneric; any other is a statement the server rejected (errCommandText), its
// SQLSTATE kept, so that an unknown column or table (42S22, 42S02) is told apart from a read refused by
// a permission (42000) or a deadlock victim (40001).
DbError serverError(const QString& sqlState, const QString& message);

class OdbcBackend : public Backend {
public:
    explicit OdbcBackend(Connection& owner);
    ~OdbcBackend() override;

    // odbcConnectionString as ConnectionString::toOdbc() builds it. False with the driver's message
    // (never the password) in error.
    bool open(const QString& odbcConnectionString, int loginTimeout, int commandTimeout, QString& error);

    bool isEmbedded() const override { return false; }
    bool isOpen() const override { return m_dbc != nullptr; }
    void close() override;
    void setCommandTimeout(int seconds) override { m_timeout = seconds; }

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

    // Tests only: the embedded engine's dialect translation (and its procedures) in front of this
    // backend, for an ODBC driver over an SQLite file. The SQL Server dialect then reaches the driver
    // as the embedded engine would run it, so the same expectations can be proven through ODBC.
    void setTranslation(bool on) { m_translate = on; }
    bool translates() const { return m_translate; }

    // Used by the recordset: records or raises the diagnostics of a failed call.
    bool check(short rc, short handleType, void* handle, bool raiseAlways = false);

private:
    bool runText(const QString& sql, long long* rowsAffected);
    std::unique_ptr<Recordset> queryText(const QString& sql);
    Translation translated(const QString& sql);
    void* newStatement(int timeout);
    void ensureOpen() const;
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    int m_timeout = 30;
    bool m_inTrans = false;
    bool m_translate = false;
    // The date columns, asked of the SQLite file behind the driver.
    class DriverSchema : public SchemaInfo {
    public:
        explicit DriverSchema(OdbcBackend& b) : m_b(b) {}
        QVector<ColumnInfo> columns(const QString& table) const override;
        void clear() { m_cache.clear(); }

    private:
        OdbcBackend& m_b;
        mutable QHash<QString, QVector<ColumnInfo>> m_cache;
    };
    DriverSchema m_schema{*this};
};

} // namespace db
