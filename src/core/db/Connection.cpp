#include "core/db/Connection.h"
#include "core/db/WriteHook.h"

#include "core/db/Backend.h"
#include "core/db/ConnectionString.h"
#include "core/db/OdbcBackend.h"
#include "core/db/SqliteBackend.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <mutex>
#include <utility>

namespace db {

namespace {
RefusalHandler& refusalHandler()
{
    static RefusalHandler handler;
    return handler;
}
} // namespace

RefusalHandler setOneResultRule(RefusalHandler onRefusal)
{
    return std::exchange(refusalHandler(), std::move(onRefusal));
}

bool oneResultRule() { return bool(refusalHandler()); }

namespace {
StatementObserver& statementObserver()
{
    static StatementObserver observer;
    return observer;
}
} // namespace

StatementObserver setStatementObserver(StatementObserver observer)
{
    return std::exchange(statementObserver(), std::move(observer));
}

namespace {
const Connection*& sending()
{
    static const Connection* c = nullptr;
    return c;
}
} // namespace

const Connection* sendingConnection() { return sending(); }

namespace {
WriteHook& writeHook()
{
    static WriteHook hook;
    return hook;
}
void beforeWrite()
{
    if (writeHook())
        writeHook()();
}
} // namespace

WriteHook setBeforeWriteHook(WriteHook hook) { return std::exchange(writeHook(), std::move(hook)); }

namespace {
// Every connection alive in the process, for openTransactions(). Never destroyed, so a connection
// that outlives the statics can still leave it.
std::mutex& vivasMutex()
{
    static auto* m = new std::mutex;
    return *m;
}
QSet<const Connection*>& vivas()
{
    static auto* s = new QSet<const Connection*>;
    return *s;
}

// "src/core/app/modExecucao.cpp:214 in bool ExecutaSQL(...)": the path from the source tree's top.
QString descreveOrigem(const std::source_location& onde)
{
    QString arquivo = QString::fromUtf8(onde.file_name());
    for (const QLatin1String raiz : {QLatin1String("/src/"), QLatin1String("/tests/"), QLatin1String("/bench/")}) {
        const qsizetype i = arquivo.lastIndexOf(raiz);
        if (i >= 0) {
            arquivo = arquivo.mid(i + 1);
            break;
        }
    }
    return arquivo + QLatin1Char(':') + QString::number(onde.line()) + QStringLiteral(" in ")
           + QString::fromUtf8(onde.function_name());
}
} // namespace

QList<OpenTransaction> openTransactions()
{
    QList<OpenTransaction> abertas;
    const std::lock_guard<std::mutex> trava(vivasMutex());
    for (const Connection* c : vivas()) {
        if (!c->inTransaction())
            continue;
        const ConnectionString cs(c->connectionString());
        const QString onde = c->transactionOpenedAt();
        abertas.append({onde.isEmpty() ? QStringLiteral("(not begun through db::Transaction or beginTrans)") : onde,
                        cs.catalog().isEmpty() ? cs.dataSource() : cs.catalog()});
    }
    return abertas;
}

Connection::Connection()
{
    const std::lock_guard<std::mutex> trava(vivasMutex());
    vivas().insert(this);
}

Connection::~Connection()
{
    close();
    const std::lock_guard<std::mutex> trava(vivasMutex());
    vivas().remove(this);
}

bool Connection::open(const QString& connectionString)
{
    if (!connectionString.isEmpty())
        m_connectionString = connectionString;
    close();
    m_errors.clear();
    m_notices.clear();
    const ConnectionString cs(m_connectionString);
    if (cs.isEmbedded())
        return openEmbedded(cs.embeddedFile(), m_createIfMissing);
    return openServer(cs.toOdbc(), false, cs.password());
}

bool Connection::openServer(const QString& odbcConnectionString, bool translate, const QString& password)
{
    auto backend = std::make_unique<OdbcBackend>(*this);
    backend->setTranslation(translate);
    QString error;
    if (!backend->open(odbcConnectionString, m_connectTimeout, m_commandTimeout, error)) {
        // Drivers do not echo the password, but a message must never carry it.
        if (password.size() >= 4)
            error.replace(password, QStringLiteral("***"));
        m_errors.append(error);
        return false;
    }
    if (!takeSessionSettings(*backend))
        return false;
    m_backend = std::move(backend);
    return true;
}

bool Connection::takeSessionSettings(Backend& backend)
{
    for (const char* setting : kSessionSettings) {
        const QString sql = QString::fromLatin1(setting);
        QString refusal;
        try {
            if (backend.execute(sql, nullptr))
                continue;
            refusal = m_errors.isEmpty() ? QString() : m_errors.takeLast();
        } catch (const DbError& e) {
            refusal = e.message();
        }
        m_errors.append(QString::fromLatin1(kSessionRefused) + QStringLiteral(" (") + sql + QStringLiteral("): ")
                        + refusal);
        backend.close();
        return false;
    }
    return true;
}

bool Connection::openEmbedded(const QString& filePath, bool create)
{
    close();
    m_errors.clear();
    m_notices.clear();
    auto backend = std::make_unique<SqliteBackend>(*this);
    QString error;
    if (!backend->open(filePath, m_commandTimeout, error, create, m_readOnly)) {
        m_errors.append(error);
        return false;
    }
    m_backend = std::move(backend);
    return true;
}

bool Connection::openOdbc(const QString& odbcConnectionString, bool translate)
{
    close();
    m_errors.clear();
    m_notices.clear();
    return openServer(odbcConnectionString, translate, QString());
}

void Connection::close()
{
    if (m_backend) {
        m_backend->close();
        m_backend.reset();
    }
}

bool Connection::isOpen() const { return m_backend && m_backend->isOpen(); }

bool Connection::isEmbedded() const { return m_backend && m_backend->isEmbedded(); }

static Backend& openBackend(Backend* b)
{
    if (!b || !b->isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), errObjectClosed);
    return *b;
}

bool Connection::refusedWhileReading(const QString& what, bool raise)
{
    if (m_serverWork == 0 && statementObserver()) {
        // Restored on the way out, also when the observer throws or itself sends a statement.
        struct Sending {
            const Connection* before;
            explicit Sending(const Connection* c) : before(std::exchange(sending(), c)) {}
            ~Sending() { sending() = before; }
        } const told(this);
        statementObserver()(what);
    }
    if (m_serverWork > 0 || m_reading->reading.empty() || !oneResultRule())
        return false;
    const Recordset* open = nullptr;
    for (const Recordset* rs : m_reading->reading)
        if (!rs->eof()) {
            open = rs;
            break;
        }
    if (!open)
        return false;
    const QString message = QString::fromLatin1(kInvalidCursorState);
    m_errors.append(message);
    refusalHandler()(what, open->sourceText());
    if (raise)
        throw DbError(message, errCommandText);
    return true;
}

bool Connection::execute(const QString& sql, long long* rowsAffected)
{
    Backend& b = openBackend(m_backend.get());
    if (refusedWhileReading(sql, false))
        return false;
    beforeWrite();
    b.setCommandTimeout(m_commandTimeout);
    return b.execute(sql, rowsAffected);
}

std::unique_ptr<Recordset> Connection::openRecordset(const QString& sql)
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(sql, true);
    b.setCommandTimeout(m_commandTimeout);
    auto rs = b.openRecordset(sql);
    if (m_serverWork == 0 && !rs->eof() && oneResultRule())
        rs->watchedBy(m_reading, sql);
    return rs;
}

long long Connection::lastInsertId()
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(QStringLiteral("SELECT @@IDENTITY"), true);
    return b.lastInsertId();
}

void Connection::beginTrans(std::source_location where)
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(QStringLiteral("BEGIN TRANSACTION"), true);
    b.beginTrans();
    m_openedAt = descreveOrigem(where);
}

void Connection::commitTrans()
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(QStringLiteral("COMMIT TRANSACTION"), true);
    beforeWrite();
    b.commitTrans();
    m_openedAt.clear();
}

void Connection::rollbackTrans()
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(QStringLiteral("ROLLBACK TRANSACTION"), true);
    b.rollbackTrans();
    m_openedAt.clear();
}

bool Connection::inTransaction() const { return m_backend && m_backend->isOpen() && m_backend->inTransaction(); }

void Connection::savepoint(const QString& name)
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(QStringLiteral("SAVE TRANSACTION ") + name, true);
    b.savepoint(name);
}

void Connection::rollbackToSavepoint(const QString& name)
{
    Backend& b = openBackend(m_backend.get());
    refusedWhileReading(QStringLiteral("ROLLBACK TRANSACTION ") + name, true);
    b.rollbackToSavepoint(name);
}
void Connection::releaseSavepoint(const QString& name) { openBackend(m_backend.get()).releaseSavepoint(name); }

bool Connection::attachCatalog(const QString& catalog, const Connection& other)
{
    Backend& b = openBackend(m_backend.get());
    if (!b.isEmbedded())
        return true;
    if (!other.m_backend || !other.m_backend->isEmbedded() || !other.m_backend->isOpen()) {
        m_errors.append(QStringLiteral("attachCatalog: the other database is not an open embedded database"));
        return false;
    }
    const QString file = static_cast<SqliteBackend&>(*other.m_backend).fileName();
    QString error;
    if (!static_cast<SqliteBackend&>(b).attach(catalog, file, error)) {
        m_errors.append(error);
        return false;
    }
    return true;
}

bool Connection::ensureSchema(const QString& schemaName)
{
    Backend& b = openBackend(m_backend.get());
    if (!b.isEmbedded())
        return true;
    auto& engine = static_cast<SqliteBackend&>(b);
    // The embedded engine lays down what a server's administrator creates: no client statement.
    const ServerWork server(*this);
    const QDir dir(QStringLiteral(":/db/") + schemaName);
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    const int errorsBefore = int(m_errors.size());
    Transaction tx(*this);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            m_errors.append(QStringLiteral("Cannot read %1").arg(f.fileName()));
            return false;
        }
        const Translation tr = SqlTranslator::translateBatch(QString::fromUtf8(f.readAll()));
        for (const TranslatedStatement& st : tr.statements) {
            bool ok = true;
            if (st.createsTable) {
                QStringList existing;
                try {
                    existing = engine.columnsOf(st.table.name);
                } catch (const DbError& e) {
                    m_errors.append(name + QStringLiteral(": ") + e.message());
                    return false; // the transaction rolls back
                }
                if (existing.isEmpty()) {
                    ok = engine.run(st);
                } else {
                    // An older file: add what this build defines and the file lacks, rows kept.
                    for (int i = 0; ok && i < st.table.columnNames.size(); ++i) {
                        if (existing.contains(st.table.columnNames[i], Qt::CaseInsensitive))
                            continue;
                        TranslatedStatement add;
                        add.changesSchema = true;
                        add.sql = (QStringLiteral("ALTER TABLE \"") + st.table.name + QStringLiteral("\" ADD COLUMN ")
                                   + st.table.columnDefinitions[i])
                                      .toUtf8();
                        ok = engine.run(add);
                    }
                }
            } else if (st.createsIndex) {
                ok = engine.run(st);
            }
            if (!ok) {
                m_errors.last().prepend(name + QStringLiteral(": "));
                return false; // the transaction rolls back
            }
        }
    }
    tx.commit();
    return int(m_errors.size()) == errorsBefore;
}

std::unique_ptr<PreparedStatement> prepare(Connection& connection, const QString& sql)
{
    return openBackend(connection.backend()).prepare(sql);
}

} // namespace db
