#include "core/db/Command.h"

#include "core/db/Backend.h"

namespace db {

Command::Command(Connection& connection, const QString& procedureName) : m_connection(connection), m_name(procedureName) {}

void Command::addParameter(const QString& name, ParamDirection dir, const QVariant& value)
{
    m_params.push_back({name, dir, value});
}

std::unique_ptr<Recordset> Command::execute()
{
    Backend* b = m_connection.backend();
    if (!b || !b->isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), errObjectClosed);
    // The procedure's result is read whole by the call, so it holds the connection no longer.
    m_connection.refusedWhileReading(QStringLiteral("EXEC ") + m_name, true);
    bool ok = true;
    auto rs = b->callProcedure(m_name, m_params, m_timeout, ok);
    if (!ok)
        return nullptr;
    return rs ? std::move(rs) : memoryRecordset({}, {});
}

QVariant Command::parameter(const QString& name) const
{
    const QString key = name.startsWith(u'@') ? name.mid(1) : name;
    for (const Parameter& p : m_params) {
        const QString n = p.name.startsWith(u'@') ? p.name.mid(1) : p.name;
        if (n.compare(key, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return QVariant();
}

} // namespace db
