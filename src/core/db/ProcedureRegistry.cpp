#include "core/db/ProcedureRegistry.h"

#include "core/db/SqlTranslator.h"

#include <QHash>

namespace db {

namespace {
QHash<QString, Procedure>& registry()
{
    static QHash<QString, Procedure> r;
    return r;
}

QString bareName(const QString& n) { return n.startsWith(u'@') ? n.mid(1) : n; }
} // namespace

int ProcedureCall::argumentCount() const
{
    int n = 0;
    for (const Parameter& p : m_params)
        if (p.direction != ParamDirection::ReturnValue)
            ++n;
    return n;
}

QVariant ProcedureCall::argument(int index) const
{
    int n = 0;
    for (const Parameter& p : m_params) {
        if (p.direction == ParamDirection::ReturnValue)
            continue;
        if (n++ == index)
            return p.value;
    }
    return QVariant();
}

const Parameter* ProcedureCall::find(const QString& name) const
{
    const QString key = bareName(name);
    for (const Parameter& p : m_params)
        if (bareName(p.name).compare(key, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QVariant ProcedureCall::argument(const QString& name) const
{
    const Parameter* p = find(name);
    return p ? p->value : QVariant();
}

QVariant ProcedureCall::argument(const QString& name, int position) const
{
    const Parameter* p = find(name);
    return p ? p->value : argument(position);
}

bool ProcedureCall::hasArgument(const QString& name) const { return find(name) != nullptr; }

void ProcedureCall::setOutput(const QString& name, const QVariant& value)
{
    if (Parameter* p = const_cast<Parameter*>(find(name))) {
        if (p->direction != ParamDirection::Input)
            p->value = value;
    }
}

void ProcedureCall::setReturnValue(const QVariant& value)
{
    for (Parameter& p : m_params)
        if (p.direction == ParamDirection::ReturnValue)
            p.value = value;
}

void ProcedureRegistry::add(const QString& name, Procedure procedure)
{
    registry().insert(SqlTranslator::procedureKey(name), std::move(procedure));
}

void ProcedureRegistry::remove(const QString& name) { registry().remove(SqlTranslator::procedureKey(name)); }

const Procedure* ProcedureRegistry::find(const QString& name)
{
    auto& r = registry();
    auto it = r.constFind(SqlTranslator::procedureKey(name));
    return it == r.constEnd() ? nullptr : &it.value();
}

std::unique_ptr<Recordset> runRegisteredProcedure(Connection& connection, const QString& name,
                                                  QVector<Parameter>& params, bool& ok)
{
    ok = true;
    const Procedure* proc = ProcedureRegistry::find(name);
    if (!proc) {
        connection.addError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
        ok = false;
        return nullptr;
    }
    ProcedureCall call(connection, params);
    {
        // A server runs its procedures' statements itself, whatever its client is reading.
        const Connection::ServerWork server(connection);
        (*proc)(call);
    }
    if (!call.failure().isEmpty()) {
        connection.addError(call.failure());
        ok = false;
        return nullptr;
    }
    return call.takeResult();
}

} // namespace db
