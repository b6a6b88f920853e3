#pragma once
// A real SQL Server through unixODBC and the FreeTDS driver.
#include "core/db/Backend.h"

namespace db {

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

    // Used by the recordset: records or raises the diagnostics of a failed call.
    bool check(short rc, short handleType, void* handle, bool raiseAlways = false);

private:
    void* newStatement(int timeout);
    void ensureOpen() const;
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    int m_timeout = 30;
    bool m_inTrans = false;
};

} // namespace db
