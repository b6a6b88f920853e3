#pragma once
// What an engine behind db::Connection provides. Rejected statements return false after appending
// their message to the owner's errors(); raised failures throw DbError.
#include "core/db/Command.h"
#include "core/db/PreparedStatement.h"
#include "core/db/Recordset.h"

#include <QString>
#include <QVector>
#include <memory>
#include <set>

namespace db {

class Connection;

class Backend {
public:
    explicit Backend(Connection& owner) : m_owner(owner) {}
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    virtual bool isEmbedded() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual void setCommandTimeout(int seconds) = 0;

    [[nodiscard]] virtual bool execute(const QString& sql, long long* rowsAffected) = 0;
    virtual std::unique_ptr<Recordset> openRecordset(const QString& sql) = 0;
    virtual long long lastInsertId() = 0;
    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    // A transaction begun here (or by a statement) is open.
    virtual bool inTransaction() const = 0;
    // Named points inside an open transaction, so that a part of it can be undone alone.
    virtual void savepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) = 0;
    virtual void releaseSavepoint(const QString& name) = 0;
    // Runs a stored procedure; nullptr with the message in errors() when rejected.
    virtual std::unique_ptr<Recordset> callProcedure(const QString& name, QVector<Parameter>& params, int timeout,
                                                     bool& ok) = 0;
    // One statement with "?" marks compiled for many runs; nullptr with the message in errors().
    virtual std::unique_ptr<PreparedStatement> prepare(const QString& sql) = 0;
    // Prepared statements tell the backend when they go away before it does.
    void forgetPrepared(PreparedStatement* p) { m_prepared.erase(p); }
    Connection& owner() const { return m_owner; }

protected:
    // Called by close(): every prepared statement still alive loses its compiled form.
    void detachPrepared()
    {
        for (PreparedStatement* p : m_prepared)
            p->detach();
        m_prepared.clear();
    }
    Connection& m_owner;
    std::set<PreparedStatement*> m_prepared;
};

} // namespace db
