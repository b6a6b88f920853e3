#pragma once
// Stored procedures of the embedded engine: C++ functions registered by name. A name matches in any
// letter case, without "dbo."/"KPZAdmin." and square brackets. Command, "EXEC name ..." and a bare
// "name arg, ..." statement all reach the same function.
//
//   static db::ProcedureRegistration reg("KPZAdmin.sp_Exemplo", [](db::ProcedureCall& call) {
//       const auto id = call.argument("ID", 0).toLongLong();
//       call.setOutput("Total", 42);
//       call.setResult(call.connection().openRecordset("SELECT ..."));
//   });
#include "core/db/Command.h"
#include "core/db/SqlTranslator.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace db {

class ProcedureCall {
public:
    ProcedureCall(Connection& connection, QVector<Parameter>& params) : m_connection(connection), m_params(params) {}

    Connection& connection() { return m_connection; }
    // Arguments by position (the return-value parameter does not count) or by name without "@".
    int argumentCount() const;
    QVariant argument(int index) const;
    QVariant argument(const QString& name) const;
    // By name when the caller named it, otherwise by position (as SQL Server binds EXEC arguments).
    QVariant argument(const QString& name, int position) const;
    bool hasArgument(const QString& name) const;

    void setOutput(const QString& name, const QVariant& value);
    void setReturnValue(const QVariant& value);
    void setResult(std::unique_ptr<Recordset> result) { m_result = std::move(result); }
    // The procedure rejects the call: the message lands in the connection's errors.
    void fail(const QString& message) { m_failure = message; }

    const QString& failure() const { return m_failure; }
    std::unique_ptr<Recordset> takeResult() { return std::move(m_result); }

private:
    const Parameter* find(const QString& name) const;
    Connection& m_connection;
    QVector<Parameter>& m_params;
    std::unique_ptr<Recordset> m_result;
    QString m_failure;
};

using Procedure = std::function<void(ProcedureCall&)>;

// The input parameters of a procedure call the translator found in a statement.
inline QVector<Parameter> ParametrosDaChamada(const QVector<ProcedureArgument>& argumentos)
{
    QVector<Parameter> params;
    params.reserve(argumentos.size());
    for (const ProcedureArgument& a : argumentos)
        params.push_back({a.name, ParamDirection::Input, a.value});
    return params;
}

// Runs a registered procedure on behalf of a backend: nullptr with the message in the connection's
// errors() (ok false) when the name is unknown or the procedure fails.
std::unique_ptr<Recordset> runRegisteredProcedure(Connection& connection, const QString& name,
                                                  QVector<Parameter>& params, bool& ok);

class ProcedureRegistry {
public:
    static void add(const QString& name, Procedure procedure);
    static void remove(const QString& name);
    static const Procedure* find(const QString& name);
};

struct ProcedureRegistration {
    ProcedureRegistration(const char* name, Procedure procedure)
    {
        ProcedureRegistry::add(QString::fromUtf8(name), std::move(procedure));
    }
};

} // namespace db
