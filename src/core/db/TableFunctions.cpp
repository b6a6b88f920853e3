#include "core/db/TableFunctions.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QDateTime>
#include <sqlite3.h>

#include <deque>
#include <exception>
#include <memory>

namespace db {

namespace {

// A deque keeps the addresses the connections hold when later functions are added.
std::deque<TableFunction>& functions()
{
    static std::deque<TableFunction> f;
    return f;
}

// One registered function bound to one connection (the module's client data).
struct Binding {
    const TableFunction* function;
    Connection* owner;
};

struct FunctionTable {
    sqlite3_vtab base{};
    Binding* binding = nullptr;
};

struct FunctionCursor {
    sqlite3_vtab_cursor base{};
    TableFunctionRows rows;
    qsizetype position = 0;
};

QVariant fromValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    }
}

void toResult(sqlite3_context* ctx, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool: sqlite3_result_int64(ctx, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_result_double(ctx, v.toDouble()); return;
    case QMetaType::QDateTime: {
        // The engine's stored date form, which recordsets read back as a date.
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

int xConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**)
{
    auto* binding = static_cast<Binding*>(aux);
    QString ddl = QStringLiteral("CREATE TABLE x(");
    const TableFunction& f = *binding->function;
    for (const QString& c : f.columns)
        ddl += u'"' + c + QStringLiteral("\", ");
    for (qsizetype i = 0; i < f.parameters.size(); ++i)
        ddl += QStringLiteral("\"arg_") + f.parameters[i] + QStringLiteral("\" HIDDEN, ");
    ddl.chop(2);
    ddl += u')';
    const int rc = sqlite3_declare_vtab(db, ddl.toUtf8().constData());
    if (rc != SQLITE_OK)
        return rc;
    auto* t = new FunctionTable;
    t->binding = binding;
    *out = &t->base;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab* vt)
{
    delete reinterpret_cast<FunctionTable*>(vt);
    return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab* vt, sqlite3_index_info* info)
{
    const TableFunction& f = *reinterpret_cast<FunctionTable*>(vt)->binding->function;
    const int first = int(f.columns.size());
    const int count = int(f.parameters.size());
    int found = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < first || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!c.usable)
            return SQLITE_CONSTRAINT; // the arguments must be known before the function runs
        info->aConstraintUsage[i].argvIndex = c.iColumn - first + 1;
        info->aConstraintUsage[i].omit = 1;
        found |= 1 << (c.iColumn - first);
    }
    if (found != (1 << count) - 1) {
        sqlite3_free(vt->zErrMsg);
        vt->zErrMsg = sqlite3_mprintf("Function '%s' expects %d arguments.", f.name.toUtf8().constData(), count);
        return SQLITE_ERROR;
    }
    info->estimatedCost = 10;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    auto* c = new FunctionCursor;
    *out = &c->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor* cur)
{
    delete reinterpret_cast<FunctionCursor*>(cur);
    return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor* cur, int, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<FunctionCursor*>(cur);
    auto* t = reinterpret_cast<FunctionTable*>(cur->pVtab);
    QVector<QVariant> args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(fromValue(argv[i]));
    c->rows.clear();
    c->position = 0;
    try {
        // A server computes its table functions itself, whatever its client is reading.
        const Connection::ServerWork server(*t->binding->owner);
        c->rows = t->binding->function->body(*t->binding->owner, args);
    } catch (const DbError& e) {
        sqlite3_free(t->base.zErrMsg);
        t->base.zErrMsg = sqlite3_mprintf("%s", e.message().toUtf8().constData());
        return SQLITE_ERROR;
    } catch (const std::exception& e) {
        sqlite3_free(t->base.zErrMsg);
        t->base.zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor* cur)
{
    ++reinterpret_cast<FunctionCursor*>(cur)->position;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor* cur)
{
    auto* c = reinterpret_cast<FunctionCursor*>(cur);
    return c->position >= c->rows.size();
}

int xColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i)
{
    auto* c = reinterpret_cast<FunctionCursor*>(cur);
    const auto& row = c->rows[c->position];
    if (i < row.size())
        toResult(ctx, row[i]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* id)
{
    *id = reinterpret_cast<FunctionCursor*>(cur)->position + 1;
    return SQLITE_OK;
}

const sqlite3_module* module()
{
    static const sqlite3_module m = [] {
        sqlite3_module x{};
        x.iVersion = 0;
        x.xCreate = nullptr; // eponymous only: read as a function, never created as a table
        x.xConnect = xConnect;
        x.xBestIndex = xBestIndex;
        x.xDisconnect = xDisconnect;
        x.xOpen = xOpen;
        x.xClose = xClose;
        x.xFilter = xFilter;
        x.xNext = xNext;
        x.xEof = xEof;
        x.xColumn = xColumn;
        x.xRowid = xRowid;
        return x;
    }();
    return &m;
}

} // namespace

void TableFunctionRegistry::add(const QString& name, const QStringList& columns, const QStringList& parameters,
                                TableFunctionBody body)
{
    QString bare = name;
    bare.remove(u'[').remove(u']');
    if (const qsizetype dot = bare.lastIndexOf(u'.'); dot >= 0)
        bare = bare.mid(dot + 1);
    functions().push_back({bare.trimmed(), columns, parameters, std::move(body)});
}

void registerTableFunctions(sqlite3* handle, Connection& owner)
{
    for (const TableFunction& f : functions()) {
        auto* binding = new Binding{&f, &owner};
        sqlite3_create_module_v2(handle, f.name.toUtf8().constData(), module(), binding,
                                 [](void* p) { delete static_cast<Binding*>(p); });
    }
}

} // namespace db
