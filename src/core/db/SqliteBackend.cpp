#include "core/db/SqliteBackend.h"

#include "core/db/Connection.h"
#include "core/db/ProcedureRegistry.h"
#include "core/db/TableFunctions.h"
#include "core/db/SqlDates.h"
#include "core/db/SqliteFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace db {

namespace {
// Compiled statements kept for reuse on one connection.
constexpr int kStatementsKept = 64;
} // namespace

QString sqlStateOfEngineMessage(const QString& message)
{
    if (message.startsWith(QLatin1String("no such column:")))
        return QString::fromLatin1(kSqlStateUnknownColumn);
    if (message.startsWith(QLatin1String("no such table:")))
        return QString::fromLatin1(kSqlStateUnknownTable);
    return QString();
}

// Rows come straight from sqlite3_step, one at a time.
class SqliteRecordset : public RecordsetImpl {
public:
    SqliteRecordset(SqliteBackend* backend, QByteArray sql, sqlite3_stmt* stmt)
        : m_backend(backend), m_sql(std::move(sql)), m_stmt(stmt)
    {
        const int n = sqlite3_column_count(stmt);
        m_names.reserve(n);
        m_kinds.reserve(n);
        for (int i = 0; i < n; ++i) {
            m_names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* decl = sqlite3_column_decltype(stmt, i);
            m_kinds.push_back(!decl ? Expression : (sqlite3_stricmp(decl, "DATETIME") == 0 ? DateTime : Plain));
        }
        m_dates.resize(n);
    }
    ~SqliteRecordset() override
    {
        close();
    }

    // Steps to the first row; false when the query was rejected (recorded by the backend).
    void start() { step(); }

    bool eof() const override { return m_eof; }
    void moveNext() override
    {
        if (!m_stmt || m_eof)
            return;
        m_backend->armDeadline();
        step();
    }
    void close() override
    {
        if (m_stmt) {
            m_backend->releaseStatement(m_sql, m_stmt);
            m_stmt = nullptr;
            m_backend->forget(this);
        }
        m_eof = true;
    }
    // The connection goes away: the statement is finalized with it.
    void detach()
    {
        m_stmt = nullptr;
        m_eof = true;
    }
    bool isOpen() const override { return m_stmt != nullptr; }
    int fieldCount() const override { return int(m_names.size()); }
    const QString& fieldName(int i) const override { return m_names[i]; }
    QVariant value(int i) const override
    {
        if (!m_stmt || m_eof)
            throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                          errGeneric);
        if (i < 0 || i >= m_names.size())
            throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                          errGeneric);
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, i));
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
        default: {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            const int n = sqlite3_column_bytes(m_stmt, i);
            if (m_kinds[i] != Plain && n > 0) {
                // Rows share few distinct dates, and a local-time QDateTime is costly to build:
                // each column keeps the dates it has read, by their text.
                auto& cache = m_dates[i];
                const auto hit = cache.constFind(QByteArray::fromRawData(s, n));
                if (hit != cache.constEnd())
                    return hit.value();
                SqlDateParts p;
                if (parseIsoDateTime(s, n, p) || (m_kinds[i] == DateTime && parseSqlDate(s, n, p))) {
                    if (cache.size() >= 4096)
                        cache.clear();
                    const QVariant v(p.toDateTime());
                    cache.insert(QByteArray(s, n), v);
                    return v;
                }
            }
            return QString::fromUtf8(s, n);
        }
        }
    }

private:
    enum Kind : char { Plain, DateTime, Expression };

    void step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return;
        m_eof = true;
        if (rc != SQLITE_DONE) {
            const QByteArray sql = m_sql;
            SqliteBackend* b = m_backend;
            close();
            b->fail(rc, sql);
            throw b->rejected();
        }
    }

    SqliteBackend* m_backend;
    QByteArray m_sql;
    sqlite3_stmt* m_stmt;
    bool m_eof = false;
    QStringList m_names;
    QVector<Kind> m_kinds;
    mutable QVector<QHash<QByteArray, QVariant>> m_dates;
};

SqliteBackend::SqliteBackend(Connection& owner) : Backend(owner) { m_translator.setSchema(&m_schema); }

QVector<ColumnInfo> SqliteBackend::EngineSchema::columns(const QString& table) const
{
    const QString key = table.toUpper();
    if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return it.value();
    QVector<ColumnInfo> cols;
    if (!m_b.m_db)
        return cols;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_b.m_db, "SELECT name, type FROM pragma_table_info(?1)", -1, &s, nullptr) != SQLITE_OK)
        return cols;
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        c.isDate = type && (sqlite3_stricmp(type, "DATETIME") == 0 || sqlite3_stricmp(type, "DATE") == 0);
        c.isText = type && sqlite3_stricmp(type, "TEXT") == 0;
        cols << c;
    }
    sqlite3_finalize(s);
    // An unknown table is asked again next time: another connection may create it.
    if (!cols.isEmpty())
        m_cache.insert(key, cols);
    return cols;
}

void SqliteBackend::schemaChanged()
{
    m_schema.clear();
    m_translator.clear();
    m_identities.schemaChanged();
}

SqliteBackend::~SqliteBackend() { close(); }

bool SqliteBackend::open(const QString& path, int commandTimeout, QString& error, bool create, bool readOnly)
{
    close();
    pinLocalTimeZone();
    QString file = path;
    bool novo = false;
    if (readOnly)
        create = false;
    if (file != u":memory:" && !file.startsWith(u"file:")) {
        const QFileInfo fi(file);
        novo = !fi.exists();
        if (novo && !create) {
            error = QStringLiteral("Cannot open the database file %1: %2").arg(path, QString::fromLatin1(kDatabaseFileMissing));
            return false;
        }
        if (create)
            QDir().mkpath(fi.absolutePath());
    }
    const QByteArray name = file.toUtf8();
    sqlite3* h = nullptr;
    const int flags = readOnly ? kFlagsSoLeitura : create ? kFlagsAbertura : kFlagsAbertura & ~SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(name.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = QStringLiteral("Cannot open the database file %1: %2")
                    .arg(path, QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
        sqlite3_close(h);
        return false;
    }
    // A database made here is readable by its owner only, like KPZ.ini; the engine gives its WAL,
    // shared-memory and journal files the main file's permissions.
    if (novo)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_db = h;
    sqlite3_extended_result_codes(h, 0);
    // The opening waits for a lock as every statement does: another program opening the file at the
    // same moment, or closing its last connection (which checkpoints), holds one for a moment.
    setCommandTimeout(commandTimeout);
    // The opening pragmas (none that writes when only looking); the schema check also proves that the
    // file is a database.
    char* msg = nullptr;
    const QByteArray abertura = QByteArray(readOnly ? "" : kPragmasAbertura) + " SELECT count(*) FROM sqlite_master;";
    if (sqlite3_exec(h, abertura.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        error = QStringLiteral("Cannot open the database file %1: %2").arg(path, QString::fromUtf8(msg));
        sqlite3_free(msg);
        sqlite3_close(h);
        m_db = nullptr;
        return false;
    }
    const char* arquivo = sqlite3_db_filename(h, "main");
    QString aviso;
    // Looking takes no identity value: its reserve is neither opened nor made.
    if (!readOnly && !m_identities.open(h, arquivo ? QString::fromUtf8(arquivo) : QString(), novo, error, aviso)) {
        sqlite3_close(h);
        m_db = nullptr;
        return false;
    }
    if (!aviso.isEmpty())
        m_owner.addNotice(aviso);
    registerSqlServerFunctions(h);
    registerTableFunctions(h, m_owner);
    sqlite3_progress_handler(h, 10000, &SqliteBackend::progress, this);
    return true;
}

// A statement compiled once; each run binds its values and steps it to the end.
class SqlitePreparedStatement : public PreparedStatement {
public:
    SqlitePreparedStatement(SqliteBackend* backend, QByteArray sql, sqlite3_stmt* stmt)
        : m_backend(backend), m_sql(std::move(sql)), m_stmt(stmt)
    {
    }
    ~SqlitePreparedStatement() override
    {
        if (m_stmt) {
            sqlite3_finalize(m_stmt);
            m_backend->forgetPrepared(this);
        }
    }
    bool run(const QVariant* values, int count) override
    {
        if (!m_stmt)
            throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), errObjectClosed);
        if (m_backend->owner().refusedWhileReading(QString::fromUtf8(m_sql), false))
            return false;
        if (count != sqlite3_bind_parameter_count(m_stmt)) {
            m_backend->fail(SQLITE_RANGE, m_sql);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const QVariant& v = values[i];
            int rc;
            switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(m_stmt, i + 1);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QDateTime:
            case QMetaType::QDate: {
                const QByteArray iso = isoText(v.toDateTime());
                rc = sqlite3_bind_text(m_stmt, i + 1, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
            if (rc != SQLITE_OK) {
                sqlite3_reset(m_stmt);
                m_backend->fail(rc, m_sql);
                return false;
            }
        }
        try {
            if (!m_backend->beforeWrite(m_stmt)) {
                sqlite3_reset(m_stmt);
                return false;
            }
        } catch (...) {
            sqlite3_reset(m_stmt);
            throw;
        }
        m_backend->armDeadline();
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        }
        rc = m_backend->afterWrite(m_stmt, rc);
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE) {
            m_backend->fail(rc, m_sql);
            return false;
        }
        return true;
    }
    void detach() override
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

private:
    SqliteBackend* m_backend;
    QByteArray m_sql;
    sqlite3_stmt* m_stmt;
};

std::unique_ptr<PreparedStatement> SqliteBackend::prepare(const QString& sql)
{
    ensureOpen();
    // Translated with its literals written in, so that the marks stay the only parameters.
    const Translation tr = SqlTranslator::translateBatch(sql, &m_schema);
    if (tr.statements.size() != 1 || tr.statements[0].kind != TranslatedStatement::Sql) {
        m_owner.addError(QStringLiteral("Only one statement can be prepared: ") + sql);
        return nullptr;
    }
    const QByteArray text = tr.statements[0].sql;
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        fail(rc, text);
        return nullptr;
    }
    auto p = std::make_unique<SqlitePreparedStatement>(this, text, s);
    m_prepared.insert(p.get());
    return p;
}

void SqliteBackend::close()
{
    m_propria = false;
    m_falhaGuardada.clear();
    m_identities.close();
    detachPrepared();
    for (SqliteRecordset* rs : m_live)
        rs->detach();
    m_live.clear();
    for (sqlite3_stmt* s : std::as_const(m_idle))
        sqlite3_finalize(s);
    m_idle.clear();
    sqlite3_finalize(m_begin);
    sqlite3_finalize(m_commit);
    m_begin = m_commit = nullptr;
    if (m_db) {
        // Statements of detached recordsets.
        while (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr))
            sqlite3_finalize(s);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void SqliteBackend::setCommandTimeout(int seconds)
{
    m_timeout = seconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, seconds > 0 ? seconds * 1000 : 30000);
}

void SqliteBackend::armDeadline()
{
    // The clock is read only when a step runs long enough to reach the progress handler, so that
    // stepping through quick rows costs nothing.
    m_timedOut = false;
    m_deadlineArmed = false;
}

int SqliteBackend::progress(void* self)
{
    auto* b = static_cast<SqliteBackend*>(self);
    if (b->m_timeout <= 0)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    if (!b->m_deadlineArmed) {
        b->m_deadlineArmed = true;
        b->m_deadline = now + std::chrono::seconds(b->m_timeout);
        return 0;
    }
    if (now > b->m_deadline) {
        b->m_timedOut = true;
        return 1;
    }
    return 0;
}

void SqliteBackend::ensureOpen() const
{
    if (!m_db)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), errObjectClosed);
}

sqlite3_stmt* SqliteBackend::acquire(const QByteArray& sql)
{
    auto it = m_idle.find(sql);
    if (it != m_idle.end()) {
        sqlite3_stmt* s = it.value();
        m_idle.erase(it);
        return s;
    }
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        fail(rc, sql);
        return nullptr;
    }
    return s;
}

void SqliteBackend::releaseStatement(const QByteArray& sql, sqlite3_stmt* stmt)
{
    if (!m_db) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    if (m_idle.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    // A full cache makes room: otherwise the statements of a long run (a bulk insert after the schema
    // checks filled it) would be compiled again at every execution.
    if (m_idle.size() >= kStatementsKept) {
        auto victim = m_idle.begin();
        sqlite3_finalize(victim.value());
        m_idle.erase(victim);
    }
    m_idle.insert(sql, stmt);
}

void SqliteBackend::fail(int rc, const QByteArray& sql)
{
    // The engine's message, or the one kept before the statement's own transaction was undone.
    const QString message = !m_falhaGuardada.isEmpty() ? std::exchange(m_falhaGuardada, QString())
                            : m_db                     ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                       : QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc & 0xff) {
    case SQLITE_INTERRUPT:
        if (m_timedOut)
            throw DbError(QStringLiteral("Query timeout expired"), errTimeout);
        throw DbError(message, errGeneric);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DbError(QStringLiteral("Timeout expired: %1").arg(message), errTimeout);
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
        throw DbError(message, errGeneric);
    default:
        m_owner.addError(message);
        (void)sql;
    }
}

bool SqliteBackend::bind(sqlite3_stmt* s, const TranslatedStatement& st, const QVector<Literal>& literals)
{
    for (int i = 0; i < st.parameters.size(); ++i) {
        const LiteralParameter& p = st.parameters[i];
        const Literal& lit = literals[p.slot];
        int rc;
        if (lit.number) {
            // As the engine reads a number written in the text: whole when it fits, otherwise real.
            bool whole = false;
            const qlonglong v = lit.text.toLongLong(&whole);
            rc = whole ? sqlite3_bind_int64(s, i + 1, v) : sqlite3_bind_double(s, i + 1, lit.text.toDouble());
        } else {
            SqlDateParts d;
            const QByteArray text = p.date && parseSqlDate(lit.text, d) ? d.iso() : lit.text.toUtf8();
            rc = sqlite3_bind_text(s, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            fail(rc, st.sql);
            return false;
        }
    }
    return true;
}

bool SqliteBackend::runStatement(const TranslatedStatement& st, long long* rows, const QVector<Literal>& literals)
{
    if (st.kind == TranslatedStatement::NoOp)
        return true;
    if (st.kind == TranslatedStatement::Procedure) {
        QVector<Parameter> params = ParametrosDaChamada(st.arguments);
        bool ok = true;
        callProcedure(st.procedure, params, m_timeout, ok);
        return ok;
    }
    sqlite3_stmt* s = acquire(st.sql);
    if (!s)
        return false;
    if (!bind(s, st, literals)) {
        releaseStatement(st.sql, s);
        return false;
    }
    try {
        if (!beforeWrite(s)) {
            releaseStatement(st.sql, s);
            return false;
        }
    } catch (...) {
        releaseStatement(st.sql, s);
        throw;
    }
    armDeadline();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    try {
        rc = afterWrite(s, rc);
    } catch (...) {
        releaseStatement(st.sql, s);
        throw;
    }
    if (rc != SQLITE_DONE) {
        releaseStatement(st.sql, s);
        fail(rc, st.sql);
        return false;
    }
    if (rows && !sqlite3_stmt_readonly(s))
        *rows += sqlite3_changes(m_db);
    releaseStatement(st.sql, s);
    if (st.createsTable || st.changesSchema)
        schemaChanged();
    return true;
}

bool SqliteBackend::execute(const QString& sql, long long* rowsAffected)
{
    ensureOpen();
    const auto prepared = m_translator.translate(sql);
    if (rowsAffected)
        *rowsAffected = 0;
    for (const TranslatedStatement& st : prepared.translation->statements)
        if (!runStatement(st, rowsAffected, prepared.literals))
            return false;
    return true;
}

std::unique_ptr<Recordset> SqliteBackend::openRecordset(const QString& sql)
{
    ensureOpen();
    const auto prepared = m_translator.translate(sql);
    for (const TranslatedStatement& st : prepared.translation->statements) {
        // A query inside a transaction may read the values it took.
        if (st.kind != TranslatedStatement::NoOp && inTransaction())
            m_identities.flush();
        if (st.kind == TranslatedStatement::Procedure) {
            QVector<Parameter> params = ParametrosDaChamada(st.arguments);
            bool ok = true;
            auto rs = callProcedure(st.procedure, params, m_timeout, ok);
            if (!ok)
                throw rejected();
            if (rs && rs->fieldCount() > 0)
                return rs;
            continue;
        }
        if (st.kind == TranslatedStatement::NoOp)
            continue;
        sqlite3_stmt* s = acquire(st.sql);
        if (!s)
            throw rejected();
        if (sqlite3_column_count(s) == 0) {
            releaseStatement(st.sql, s);
            if (!runStatement(st, nullptr, prepared.literals))
                throw rejected();
            continue;
        }
        if (!bind(s, st, prepared.literals)) {
            releaseStatement(st.sql, s);
            throw rejected();
        }
        armDeadline();
        auto impl = std::make_unique<SqliteRecordset>(this, st.sql, s);
        SqliteRecordset* raw = impl.get();
        m_live.insert(raw);
        try {
            raw->start();
        } catch (const DbError& e) {
            throw DbError(e.message(), e.number(), e.sqlState());
        }
        return std::make_unique<Recordset>(std::move(impl));
    }
    // A batch without a result gives a closed, empty recordset.
    return memoryRecordset({}, {});
}

QStringList SqliteBackend::columnsOf(const QString& table)
{
    ensureOpen();
    QStringList names;
    sqlite3_stmt* s = nullptr;
    // A catalogue that could not be read is no table missing: making it, or a column of it, over what is
    // there would fail for a reason that is not the one.
    int rc = sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?1)", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        throw DbError(QStringLiteral("Cannot read the columns of %1: %2").arg(table, message), errGeneric);
    return names;
}

QString SqliteBackend::lastError() const
{
    return m_owner.errors().isEmpty() ? QString() : m_owner.errors().constLast();
}

DbError SqliteBackend::rejected() const
{
    const QString message = lastError();
    return DbError(message, errCommandText, sqlStateOfEngineMessage(message));
}

long long SqliteBackend::lastInsertId()
{
    ensureOpen();
    if (inTransaction())
        m_identities.flush();
    return sqlite3_last_insert_rowid(m_db);
}

QString SqliteBackend::fileName() const
{
    ensureOpen();
    const char* f = sqlite3_db_filename(m_db, "main");
    return f ? QString::fromUtf8(f) : QString();
}

bool SqliteBackend::attach(const QString& name, const QString& file, QString& error)
{
    ensureOpen();
    if (sqlite3_db_filename(m_db, name.toUtf8().constData()) != nullptr)
        return true;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "ATTACH DATABASE ?1 AS ?2", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray f = file.toUtf8();
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, f.constData(), int(f.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        error = QStringLiteral("Cannot attach %1 as %2: %3").arg(file, name, QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }
    return true;
}

void SqliteBackend::plain(const char* sql)
{
    ensureOpen();
    char* msg = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString m = QString::fromUtf8(msg);
        sqlite3_free(msg);
        throw DbError(m, errGeneric);
    }
}

void SqliteBackend::plainKept(sqlite3_stmt*& kept, const char* sql)
{
    ensureOpen();
    // A failed prepare leaves `kept` null: the next transaction compiles it again.
    if (!kept && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), errGeneric);
    const int rc = sqlite3_step(kept);
    const QString m = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(kept);
    if (rc != SQLITE_DONE)
        throw DbError(m, errGeneric);
}

void SqliteBackend::beginTrans() { plainKept(m_begin, "BEGIN IMMEDIATE"); }
void SqliteBackend::commitTrans()
{
    plainKept(m_commit, "COMMIT");
    m_identities.transactionEnded();
}
void SqliteBackend::rollbackTrans()
{
    try {
        m_identities.flush();
    } catch (const DbError&) {
        // The rollback goes on: values nobody could see are all it leaves free.
    }
    plain("ROLLBACK");
    m_identities.countersWentBack();
    m_identities.transactionEnded();
}

namespace {

// A statement the engine runs outside a transaction only, or that does nothing inside one.
bool soForaDeTransacao(sqlite3_stmt* stmt)
{
    const char* sql = sqlite3_sql(stmt);
    if (!sql)
        return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n')
        ++sql;
    return sqlite3_strnicmp(sql, "PRAGMA", 6) == 0 || sqlite3_strnicmp(sql, "VACUUM", 6) == 0;
}

} // namespace

bool SqliteBackend::beforeWrite(sqlite3_stmt* stmt)
{
    if (sqlite3_stmt_readonly(stmt))
        return true;
    // A statement that writes outside a transaction runs in one of its own, begun here with the write
    // lock as every transaction of the program is: the counters are checked against the reserve under
    // that lock, so that no other program takes a value, reserves it and undoes it between the check
    // and this statement's write.
    if (sqlite3_get_autocommit(m_db) && !soForaDeTransacao(stmt)) {
        if (!m_begin && sqlite3_prepare_v3(m_db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &m_begin, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), errGeneric);
        const int rc = sqlite3_step(m_begin);
        if (rc != SQLITE_DONE)
            m_falhaGuardada = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_begin);
        if (rc != SQLITE_DONE) {
            fail(rc, "BEGIN IMMEDIATE");
            return false;
        }
        m_propria = true;
    }
    try {
        m_identities.beforeWrite();
    } catch (...) {
        if (m_propria) {
            m_propria = false;
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_identities.transactionEnded();
        }
        throw;
    }
    return true;
}

int SqliteBackend::afterWrite(sqlite3_stmt* stmt, int rc)
{
    if (sqlite3_stmt_readonly(stmt))
        return rc;
    // A statement that failed took its counters back with it: the values it took stay taken, as on
    // SQL Server.
    if (rc != SQLITE_DONE)
        m_identities.countersWentBack();
    if (!m_propria)
        return rc;
    // Its own transaction ends with it, committed as the engine commits a statement outside one: what a
    // failed statement keeps by its conflict clause stays (one that failed may have ended it already).
    m_propria = false;
    if (!sqlite3_get_autocommit(m_db)) {
        if (rc != SQLITE_DONE)
            m_falhaGuardada = QString::fromUtf8(sqlite3_errmsg(m_db));
        int fim = SQLITE_ERROR;
        if (m_commit || sqlite3_prepare_v3(m_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_commit, nullptr) == SQLITE_OK) {
            fim = sqlite3_step(m_commit);
            if (fim != SQLITE_DONE && rc == SQLITE_DONE)
                m_falhaGuardada = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(m_commit);
        }
        if (fim != SQLITE_DONE) {
            if (rc == SQLITE_DONE)
                rc = fim;
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    m_identities.transactionEnded();
    return rc;
}

bool SqliteBackend::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

void SqliteBackend::savepoint(const QString& name) { plain(("SAVEPOINT \"" + name.toUtf8() + '"').constData()); }

void SqliteBackend::rollbackToSavepoint(const QString& name)
{
    plain(("ROLLBACK TO \"" + name.toUtf8() + '"').constData());
    m_identities.countersWentBack();
}

void SqliteBackend::releaseSavepoint(const QString& name) { plain(("RELEASE \"" + name.toUtf8() + '"').constData()); }

std::unique_ptr<Recordset> SqliteBackend::callProcedure(const QString& name, QVector<Parameter>& params, int timeout,
                                                        bool& ok)
{
    ensureOpen();
    (void)timeout;
    return runRegisteredProcedure(m_owner, name, params, ok);
}

} // namespace db
