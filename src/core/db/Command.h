#pragma once
// A command: a stored procedure with input and output parameters and a time-out.
// On the embedded engine the procedure is served by a C++ function registered in ProcedureRegistry.
#include "core/db/Connection.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

enum class ParamDirection { Input, Output, InputOutput, ReturnValue };

struct Parameter {
    QString name;      // "@Serial" or "Serial"; matched without the "@" and in any letter case
    ParamDirection direction = ParamDirection::Input;
    QVariant value;
};

class Command {
public:
    Command(Connection& connection, const QString& procedureName);
    void setCommandTimeout(int seconds) { m_timeout = seconds; }
    void addParameter(const QString& name, ParamDirection dir, const QVariant& value = QVariant());
    // Runs the procedure. Returns its first result set (may be empty/closed) and fills output
    // parameters. Rejections land in the connection's errors (returns nullptr); raised failures
    // throw DbError.
    std::unique_ptr<Recordset> execute();
    QVariant parameter(const QString& name) const;
    QVector<Parameter>& parameters() { return m_params; }

private:
    Connection& m_connection;
    QString m_name;
    int m_timeout = 30;
    QVector<Parameter> m_params;
};

} // namespace db
