#include "core/db/OdbcBackend.h"

#include "core/db/Connection.h"
#include "core/db/ProcedureRegistry.h"
#include "core/db/SqlDates.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

struct Diagnostic {
    QString state;
    QString message;
};

Diagnostic diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostic d;
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i) {
        if (d.state.isEmpty())
            d.state = QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
        if (!d.message.isEmpty())
            d.message += u' ';
        d.message += QString::fromUtf8(reinterpret_cast<const char*>(text), std::min<int>(len, int(sizeof text) - 1));
    }
    if (d.message.isEmpty())
        d.message = QStringLiteral("ODBC call failed");
    return d;
}

bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// A server date and time as the program's wall-clock value (no time zone), as the embedded engine reads it.
QDateTime fromTimestamp(const SQL_TIMESTAMP_STRUCT& ts)
{
    return SqlDateParts{ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second}.toDateTime();
}

QVariant readColumn(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT type)
{
    SQLLEN ind = 0;
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
        SQLBIGINT v = 0;
        if (!ok(SQLGetData(stmt, col, SQL_C_SBIGINT, &v, 0, &ind)) || ind == SQL_NULL_DATA)
            return QVariant();
        return QVariant(qlonglong(v));
    }
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        double v = 0;
        if (!ok(SQLGetData(stmt, col, SQL_C_DOUBLE, &v, 0, &ind)) || ind == SQL_NULL_DATA)
            return QVariant();
        return v;
    }
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_DATE: {
        SQL_TIMESTAMP_STRUCT ts{};
        if (!ok(SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind)) || ind == SQL_NULL_DATA)
            return QVariant();
        return fromTimestamp(ts);
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        QByteArray out;
        char buf[4096];
        SQLRETURN rc;
        while (ok(rc = SQLGetData(stmt, col, SQL_C_BINARY, buf, sizeof buf, &ind))) {
            if (ind == SQL_NULL_DATA)
                return QVariant();
            const SQLLEN got = (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof buf)) ? SQLLEN(sizeof buf) : ind;
            out.append(buf, got);
            if (rc == SQL_SUCCESS)
                break;
        }
        return out;
    }
    default: {
        QByteArray out;
        char buf[4096];
        SQLRETURN rc;
        while (ok(rc = SQLGetData(stmt, col, SQL_C_CHAR, buf, sizeof buf, &ind))) {
            if (ind == SQL_NULL_DATA)
                return QVariant();
            const SQLLEN got = (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf)) ? SQLLEN(sizeof buf) - 1 : ind;
            out.append(buf, got);
            if (rc == SQL_SUCCESS)
                break;
        }
        return QString::fromUtf8(out);
    }
    }
}

// Cancels a statement that runs past the command time-out. SQL Server's driver honours the
// statement's query time-out by itself; a driver that ignores it (the SQLite ODBC driver) is stopped
// by SQLCancel from this watchdog, and the failure then reads as a time-out either way.
class PrazoComando {
public:
    PrazoComando(SQLHSTMT stmt, int segundos)
    {
        if (segundos <= 0)
            return;
        m_vigia = std::thread([this, stmt, segundos] {
            std::unique_lock<std::mutex> trava(m_mutex);
            if (!m_fim.wait_for(trava, std::chrono::seconds(segundos), [this] { return m_terminou; })) {
                m_expirou = true;
                SQLCancel(stmt);
            }
        });
    }
    ~PrazoComando() { termina(); }
    PrazoComando(const PrazoComando&) = delete;
    PrazoComando& operator=(const PrazoComando&) = delete;
    void termina()
    {
        if (!m_vigia.joinable())
            return;
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            m_terminou = true;
        }
        m_fim.notify_all();
        m_vigia.join();
    }
    bool expirou() const { return m_expirou; }

private:
    std::mutex m_mutex;
    std::condition_variable m_fim;
    bool m_terminou = false;
    std::atomic<bool> m_expirou{false};
    std::thread m_vigia;
};

class OdbcRecordset : public RecordsetImpl {
public:
    OdbcRecordset(OdbcBackend* backend, SQLHSTMT stmt) : m_backend(backend), m_stmt(stmt)
    {
        SQLSMALLINT n = 0;
        SQLNumResultCols(stmt, &n);
        for (SQLUSMALLINT i = 1; i <= n; ++i) {
            SQLCHAR name[256];
            SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(stmt, i, name, sizeof name, &len, &type, &size, &digits, &nullable);
            m_names << QString::fromUtf8(reinterpret_cast<const char*>(name), std::min<int>(len, 255));
            m_types.push_back(type);
        }
        // A failure of the first row leaves the statement to the caller, which frees it.
        m_abrindo = true;
        fetch();
        m_abrindo = false;
    }
    ~OdbcRecordset() override { close(); }
    bool eof() const override { return m_eof; }
    void moveNext() override
    {
        if (!m_eof)
            fetch();
    }
    void close() override
    {
        if (m_stmt) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
            m_stmt = nullptr;
        }
        m_eof = true;
    }
    bool isOpen() const override { return m_stmt != nullptr; }
    int fieldCount() const override { return int(m_names.size()); }
    const QString& fieldName(int i) const override { return m_names[i]; }
    QVariant value(int i) const override
    {
        if (m_eof)
            throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        return m_row.value(i);
    }

private:
    void fetch()
    {
        const SQLRETURN rc = SQLFetch(m_stmt);
        if (rc == SQL_NO_DATA) {
            m_eof = true;
            return;
        }
        if (!ok(rc)) {
            m_eof = true;
            // The diagnostics are read off the statement before it is freed: a recordset whose
            // row failed is closed, as on the embedded engine.
            try {
                m_backend->check(rc, SQL_HANDLE_STMT, m_stmt, true);
            } catch (...) {
                if (!m_abrindo)
                    close();
                throw;
            }
            if (!m_abrindo)
                close();
            return;
        }
        // Callers read fields in any order; ODBC only forwards, so the row is read whole.
        m_row.resize(m_names.size());
        for (int i = 0; i < m_names.size(); ++i) {
            m_row[i] = readColumn(m_stmt, SQLUSMALLINT(i + 1), m_types[i]);
            // An SQLite file keeps dates as text, and the driver reports a computed column
            // (MAX(D), GETDATE()) as text: read such a value as the embedded engine does.
            if (m_backend->translates() && m_row[i].typeId() == QMetaType::QString) {
                const QByteArray t = m_row[i].toString().toUtf8();
                SqlDateParts p;
                if (parseIsoDateTime(t.constData(), int(t.size()), p))
                    m_row[i] = p.toDateTime();
            }
        }
    }

    OdbcBackend* m_backend;
    SQLHSTMT m_stmt;
    QStringList m_names;
    QVector<SQLSMALLINT> m_types;
    QVector<QVariant> m_row;
    bool m_eof = false;
    bool m_abrindo = false;
};

} // namespace

DbError serverError(const QString& sqlState, const QString& message)
{
    if (sqlState.startsWith(QLatin1String("HYT")))
        return DbError(message, errTimeout, sqlState);
    if (sqlState.startsWith(QLatin1String("08")))
        return DbError(message, errGeneric, sqlState);
    return DbError(message, errCommandText, sqlState);
}

OdbcBackend::OdbcBackend(Connection& owner) : Backend(owner) {}

OdbcBackend::~OdbcBackend() { close(); }

bool OdbcBackend::open(const QString& odbc, int loginTimeout, int commandTimeout, QString& error)
{
    close();
    m_timeout = commandTimeout;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        error = QStringLiteral("Cannot initialise ODBC");
        return false;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (loginTimeout > 0) {
        SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(loginTimeout)), 0);
        SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(loginTimeout)), 0);
    }
    QByteArray cs = odbc.toUtf8();
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQLSMALLINT(cs.size()),
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    cs.fill('\0');
    if (!ok(rc)) {
        error = diagnostics(SQL_HANDLE_DBC, dbc).message;
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return false;
    }
    m_env = env;
    m_dbc = dbc;
    return true;
}

void OdbcBackend::close()
{
    detachPrepared();
    if (m_dbc) {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
}

void OdbcBackend::ensureOpen() const
{
    if (!m_dbc)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), errObjectClosed);
}

bool OdbcBackend::check(short rc, short handleType, void* handle, bool raiseAlways)
{
    if (ok(rc) || rc == SQL_NO_DATA)
        return true;
    const Diagnostic d = diagnostics(handleType, handle);
    const DbError falha = serverError(d.state, d.message);
    if (falha.number() != errCommandText)
        throw falha;
    m_owner.addError(d.message);
    if (raiseAlways)
        throw falha;
    return false;
}

void* OdbcBackend::newStatement(int timeout)
{
    ensureOpen();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt), SQL_HANDLE_DBC, m_dbc, true);
    if (timeout > 0)
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeout)), 0);
    return stmt;
}

QVector<ColumnInfo> OdbcBackend::DriverSchema::columns(const QString& table) const
{
    const QString key = table.toUpper();
    if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return it.value();
    QVector<ColumnInfo> cols;
    try {
        auto rs = m_b.queryText(QStringLiteral("SELECT name, type FROM pragma_table_info('")
                                + QString(table).replace(u'\'', QLatin1String("''")) + QStringLiteral("')"));
        for (; !rs->eof(); rs->moveNext()) {
            const QString type = rs->value(1).toString();
            cols.push_back({rs->value(0).toString(),
                            type.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0
                                || type.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0,
                            type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0});
        }
    } catch (const DbError&) {
        m_b.m_owner.clearErrors();
    }
    if (!cols.isEmpty())
        m_cache.insert(key, cols);
    return cols;
}

Translation OdbcBackend::translated(const QString& sql) { return SqlTranslator::translateBatch(sql, &m_schema); }

bool OdbcBackend::execute(const QString& sql, long long* rowsAffected)
{
    if (!m_translate)
        return runText(sql, rowsAffected);
    ensureOpen();
    if (rowsAffected)
        *rowsAffected = 0;
    for (const TranslatedStatement& st : translated(sql).statements) {
        if (st.kind == TranslatedStatement::NoOp)
            continue;
        if (st.kind == TranslatedStatement::Procedure) {
            QVector<Parameter> params = ParametrosDaChamada(st.arguments);
            bool ok = true;
            runRegisteredProcedure(m_owner, st.procedure, params, ok);
            if (!ok)
                return false;
            continue;
        }
        long long n = 0;
        if (!runText(QString::fromUtf8(st.sql), rowsAffected ? &n : nullptr))
            return false;
        if (rowsAffected)
            *rowsAffected += n;
        if (st.createsTable || st.changesSchema)
            m_schema.clear();
    }
    return true;
}

namespace {

// Runs a statement that returns no rows under the command's deadline: an expired deadline raises, a
// rejection lands in the connection's errors, the affected rows are counted when asked for, and the
// results that follow are read through.
template <class Executa>
bool ExecutaSemLinhas(OdbcBackend& backend, SQLHSTMT stmt, int timeout, long long* rowsAffected, Executa executa)
{
    PrazoComando prazo(stmt, timeout);
    SQLRETURN rc = executa();
    prazo.termina();
    if (!ok(rc) && rc != SQL_NO_DATA && prazo.expirou())
        throw DbError(QStringLiteral("Query timeout expired"), errTimeout);
    bool result = backend.check(rc, SQL_HANDLE_STMT, stmt);
    if (rowsAffected) {
        *rowsAffected = 0;
        SQLLEN n = 0;
        if (result && ok(SQLRowCount(stmt, &n)) && n > 0)
            *rowsAffected = n;
    }
    while (result && ok(rc) && (rc = SQLMoreResults(stmt)) != SQL_NO_DATA)
        result = backend.check(rc, SQL_HANDLE_STMT, stmt);
    return result;
}

} // namespace

bool OdbcBackend::runText(const QString& sql, long long* rowsAffected)
{
    SQLHSTMT stmt = newStatement(m_timeout);
    QByteArray text = sql.toUtf8();
    bool result = true;
    try {
        result = ExecutaSemLinhas(*this, stmt, m_timeout, rowsAffected, [&] {
            return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
        });
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return result;
}

std::unique_ptr<Recordset> OdbcBackend::openRecordset(const QString& sql)
{
    if (!m_translate)
        return queryText(sql);
    ensureOpen();
    const Translation tr = translated(sql);
    for (const TranslatedStatement& st : tr.statements) {
        if (st.kind == TranslatedStatement::NoOp)
            continue;
        if (st.kind == TranslatedStatement::Procedure) {
            QVector<Parameter> params = ParametrosDaChamada(st.arguments);
            bool ok = true;
            auto rs = runRegisteredProcedure(m_owner, st.procedure, params, ok);
            if (!ok)
                throw DbError(m_owner.errors().value(m_owner.errors().size() - 1), errCommandText);
            if (rs && rs->fieldCount() > 0)
                return rs;
            continue;
        }
        const QString text = QString::fromUtf8(st.sql);
        const bool rows = text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("VALUES"), Qt::CaseInsensitive);
        if (rows)
            return queryText(text);
        if (!runText(text, nullptr))
            throw DbError(m_owner.errors().value(m_owner.errors().size() - 1), errCommandText);
    }
    return memoryRecordset({}, {});
}

std::unique_ptr<Recordset> OdbcBackend::queryText(const QString& sql)
{
    SQLHSTMT stmt = newStatement(m_timeout);
    QByteArray text = sql.toUtf8();
    PrazoComando prazo(stmt, m_timeout);
    try {
        SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
        check(rc, SQL_HANDLE_STMT, stmt, true);
        // Skip results without columns (row counts of earlier statements of the batch).
        SQLSMALLINT cols = 0;
        while (ok(rc) && SQLNumResultCols(stmt, &cols) == SQL_SUCCESS && cols == 0) {
            rc = SQLMoreResults(stmt);
            if (rc == SQL_NO_DATA)
                break;
            check(rc, SQL_HANDLE_STMT, stmt, true);
        }
        // The first row is read here, so the time-out also covers a query that computes before it.
        auto rs = std::make_unique<Recordset>(std::make_unique<OdbcRecordset>(this, stmt));
        prazo.termina();
        return rs;
    } catch (const DbError& e) {
        prazo.termina();
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (prazo.expirou() && e.number() != errTimeout)
            throw DbError(QStringLiteral("Query timeout expired"), errTimeout);
        throw;
    } catch (...) {
        prazo.termina();
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
    }
}

long long OdbcBackend::lastInsertId()
{
    auto rs = openRecordset(QStringLiteral("SELECT @@IDENTITY"));
    return rs->eof() ? 0 : rs->field(0).toLong();
}

void OdbcBackend::beginTrans()
{
    ensureOpen();
    check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, m_dbc, true);
    m_inTrans = true;
}

void OdbcBackend::commitTrans()
{
    ensureOpen();
    if (!m_inTrans)
        throw DbError(QStringLiteral("No transaction is active."), errGeneric);
    check(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT), SQL_HANDLE_DBC, m_dbc, true);
    m_inTrans = false;
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

void OdbcBackend::rollbackTrans()
{
    ensureOpen();
    if (!m_inTrans)
        throw DbError(QStringLiteral("No transaction is active."), errGeneric);
    m_inTrans = false;
    check(SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK), SQL_HANDLE_DBC, m_dbc, true);
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

bool OdbcBackend::inTransaction() const { return m_dbc && m_inTrans; }

// SQL Server names a point inside a transaction with SAVE TRANSACTION and has no release.
void OdbcBackend::savepoint(const QString& name)
{
    if (!execute(QStringLiteral("SAVE TRANSACTION ") + name, nullptr))
        throw DbError(m_owner.errors().value(m_owner.errors().size() - 1), errGeneric);
}

void OdbcBackend::rollbackToSavepoint(const QString& name)
{
    if (!execute(QStringLiteral("ROLLBACK TRANSACTION ") + name, nullptr))
        throw DbError(m_owner.errors().value(m_owner.errors().size() - 1), errGeneric);
}

void OdbcBackend::releaseSavepoint(const QString&) {}

namespace {

// A value bound to a mark, with the buffer the driver reads it from (and writes an output into).
struct ValorLigado {
    QByteArray data;
    SQLLEN ind = 0;
    SQLSMALLINT cType = SQL_C_CHAR;
};

SQLRETURN LigaValor(SQLHSTMT stmt, SQLUSMALLINT n, SQLSMALLINT io, const QVariant& value, bool inteiro, ValorLigado& b)
{
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 8000;
    const int t = value.typeId();
    b.cType = SQL_C_CHAR;
    if (inteiro || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Bool || t == QMetaType::Long
        || t == QMetaType::UInt || t == QMetaType::Short) {
        b.cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        columnSize = 0;
        const qlonglong v = value.toLongLong();
        b.data = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (t == QMetaType::Double || t == QMetaType::Float) {
        b.cType = SQL_C_DOUBLE;
        sqlType = SQL_FLOAT;
        columnSize = 0;
        const double v = value.toDouble();
        b.data = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
    } else if (t == QMetaType::QDateTime || t == QMetaType::QDate) {
        b.cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        columnSize = 23;
        // The same wall-clock fields the translated path writes as text.
        const SqlDateParts p = partsOf(value.toDateTime());
        SQL_TIMESTAMP_STRUCT ts{SQLSMALLINT(p.year), SQLUSMALLINT(p.month), SQLUSMALLINT(p.day),
                                SQLUSMALLINT(p.hour), SQLUSMALLINT(p.minute), SQLUSMALLINT(p.second), 0};
        b.data = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
    } else {
        b.data = value.toString().toUtf8();
        b.data.resize(std::max<qsizetype>(b.data.size() + 1, io == SQL_PARAM_INPUT ? 1 : 8001));
    }
    b.ind = value.isNull() && io != SQL_PARAM_OUTPUT ? SQL_NULL_DATA
        : (b.cType == SQL_C_CHAR ? SQL_NTS : SQLLEN(b.data.size()));
    return SQLBindParameter(stmt, n, io, b.cType, sqlType, columnSize, 0, b.data.data(), SQLLEN(b.data.size()), &b.ind);
}

} // namespace

// A statement prepared on the driver; each run binds its values and executes it.
class OdbcPreparedStatement : public PreparedStatement {
public:
    OdbcPreparedStatement(OdbcBackend* backend, SQLHSTMT stmt, int timeout, QString sql)
        : m_backend(backend), m_stmt(stmt), m_timeout(timeout), m_sql(std::move(sql))
    {
    }
    ~OdbcPreparedStatement() override
    {
        if (m_stmt) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
            m_backend->forgetPrepared(this);
        }
    }
    bool run(const QVariant* values, int count) override
    {
        if (!m_stmt)
            throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), errObjectClosed);
        if (m_backend->owner().refusedWhileReading(m_sql, false))
            return false;
        SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
        m_valores.resize(count);
        for (int i = 0; i < count; ++i) {
            QVariant v = values[i];
            // Behind the translation the file is the embedded engine's: dates go in its stored form.
            if (m_backend->translates() && !v.isNull()
                && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate))
                v = QString::fromLatin1(isoText(v.toDateTime()));
            if (!m_backend->check(LigaValor(m_stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, v, false, m_valores[i]),
                                  SQL_HANDLE_STMT, m_stmt))
                return false;
        }
        const bool result = ExecutaSemLinhas(*m_backend, m_stmt, m_timeout, nullptr, [this] { return SQLExecute(m_stmt); });
        SQLFreeStmt(m_stmt, SQL_CLOSE);
        return result;
    }
    void detach() override { m_stmt = SQL_NULL_HSTMT; } // freed by the disconnection

private:
    OdbcBackend* m_backend;
    SQLHSTMT m_stmt;
    int m_timeout;
    QString m_sql;
    QVector<ValorLigado> m_valores;
};

std::unique_ptr<PreparedStatement> OdbcBackend::prepare(const QString& sql)
{
    QString text = sql;
    if (m_translate) {
        const Translation tr = SqlTranslator::translateBatch(sql, &m_schema);
        if (tr.statements.size() != 1 || tr.statements[0].kind != TranslatedStatement::Sql) {
            m_owner.addError(QStringLiteral("Only one statement can be prepared: ") + sql);
            return nullptr;
        }
        text = QString::fromUtf8(tr.statements[0].sql);
    }
    SQLHSTMT stmt = newStatement(m_timeout);
    QByteArray bytes = text.toUtf8();
    if (!check(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(bytes.data()), SQLINTEGER(bytes.size())), SQL_HANDLE_STMT,
               stmt)) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return nullptr;
    }
    auto p = std::make_unique<OdbcPreparedStatement>(this, stmt, m_timeout, sql);
    m_prepared.insert(p.get());
    return p;
}

std::unique_ptr<Recordset> OdbcBackend::callProcedure(const QString& name, QVector<Parameter>& params, int timeout,
                                                      bool& okOut)
{
    SQLHSTMT stmt = newStatement(timeout);
    // "{? = call name(?, ...)}" with every parameter bound; buffers live until the outputs are read.
    QVector<ValorLigado> buffers(params.size());
    bool hasReturn = false;
    QStringList marks;
    for (const Parameter& p : params) {
        if (p.direction == ParamDirection::ReturnValue)
            hasReturn = true;
        else
            marks << QStringLiteral("?");
    }
    QString call = u'{' + QString(hasReturn ? QStringLiteral("? = ") : QString()) + QStringLiteral("call ") + name;
    if (!marks.isEmpty())
        call += u'(' + marks.join(u',') + u')';
    call += u'}';
    // The return value is the first marker.
    QVector<int> order;
    for (int i = 0; i < params.size(); ++i)
        if (params[i].direction == ParamDirection::ReturnValue)
            order.prepend(i);
        else
            order.push_back(i);
    try {
        SQLUSMALLINT n = 1;
        for (int i : order) {
            Parameter& p = params[i];
            SQLSMALLINT io = SQL_PARAM_INPUT;
            if (p.direction == ParamDirection::Output || p.direction == ParamDirection::ReturnValue)
                io = SQL_PARAM_OUTPUT;
            else if (p.direction == ParamDirection::InputOutput)
                io = SQL_PARAM_INPUT_OUTPUT;
            check(LigaValor(stmt, n++, io, p.value, p.direction == ParamDirection::ReturnValue, buffers[i]),
                  SQL_HANDLE_STMT, stmt, true);
        }
        QByteArray text = call.toUtf8();
        SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size()));
        okOut = check(rc, SQL_HANDLE_STMT, stmt);
        std::unique_ptr<Recordset> result;
        if (okOut) {
            // Read the first result whole: output parameters arrive only after every result.
            QVector<QVector<QVariant>> rows;
            QStringList names;
            SQLSMALLINT cols = 0;
            SQLNumResultCols(stmt, &cols);
            if (cols > 0) {
                OdbcRecordset reader(this, stmt);
                for (int i = 0; i < reader.fieldCount(); ++i)
                    names << reader.fieldName(i);
                while (!reader.eof()) {
                    QVector<QVariant> row;
                    for (int i = 0; i < names.size(); ++i)
                        row << reader.value(i);
                    rows << row;
                    reader.moveNext();
                }
                stmt = SQL_NULL_HSTMT; // freed by the reader
            } else {
                while ((rc = SQLMoreResults(stmt)) != SQL_NO_DATA && ok(rc)) {
                }
            }
            result = memoryRecordset(names, rows);
            for (int i = 0; i < params.size(); ++i) {
                Parameter& p = params[i];
                const ValorLigado& b = buffers[i];
                if (p.direction == ParamDirection::Input)
                    continue;
                if (b.ind == SQL_NULL_DATA)
                    p.value = QVariant();
                else if (b.cType == SQL_C_SBIGINT)
                    p.value = *reinterpret_cast<const qlonglong*>(b.data.constData());
                else if (b.cType == SQL_C_DOUBLE)
                    p.value = *reinterpret_cast<const double*>(b.data.constData());
                else if (b.cType == SQL_C_TYPE_TIMESTAMP) {
                    const auto* ts = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(b.data.constData());
                    p.value = fromTimestamp(*ts);
                } else
                    p.value = QString::fromUtf8(b.data.constData());
            }
        }
        if (stmt)
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return okOut ? std::move(result) : nullptr;
    } catch (...) {
        if (stmt)
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
    }
}

} // namespace db
