#include "core/db/IdentityReserve.h"

#include "core/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

namespace {

// Once a transaction has taken values of a table, it reserves this many ahead at a time, so that a
// transaction writing many rows writes the reserve a few times only. Given back when it ends; a
// killed program leaves at most this gap, as SQL Server leaves one after a restart.
constexpr long long kAdiante = 1000;

// A statement of one of the two handles, finalized on every path.
class Comando {
public:
    Comando(sqlite3* h, const char* sql) { m_ok = sqlite3_prepare_v2(h, sql, -1, &m_s, nullptr) == SQLITE_OK; }
    ~Comando() { sqlite3_finalize(m_s); }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    bool ok() const { return m_ok; }
    sqlite3_stmt* operator*() const { return m_s; }
    void texto(int i, const QByteArray& t) { sqlite3_bind_text(m_s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT); }
    void numero(int i, long long v) { sqlite3_bind_int64(m_s, i, v); }
    int passo() { return sqlite3_step(m_s); }

private:
    sqlite3_stmt* m_s = nullptr;
    bool m_ok = false;
};

} // namespace

IdentityReserve::~IdentityReserve() { close(); }

namespace {

// The two copies of the WAL index header at the start of the reserve's "-shm" file (48 bytes each).
constexpr qint64 kCabecalho = 96;

QString entreAspas(const QString& caminho) { return u'"' + caminho + u'"'; }

// A damaged reserve (or the folder in its place) goes aside, with the journal files of what stood
// there; false, with the reason, when it cannot.
bool poeDeLado(const QString& caminho, QString& motivo)
{
    const QString lado = caminho + QStringLiteral(".danificada");
    if (QFileInfo::exists(lado) || QFileInfo(lado).isSymLink()) {
        motivo = entreAspas(lado) + QStringLiteral(" already exists, so the damaged one cannot be put aside");
        return false;
    }
    // Its journal files first: a program that opens the reserve meanwhile still finds the damaged one,
    // or none, and never has journal files of its own taken aside.
    for (const char* resto : {"-wal", "-shm"})
        if (QFileInfo::exists(caminho + QLatin1String(resto)))
            QFile::rename(caminho + QLatin1String(resto), lado + QLatin1String(resto));
    if (!QDir().rename(caminho, lado)) {
        motivo = QStringLiteral("it cannot be renamed to ") + entreAspas(lado);
        return false;
    }
    return true;
}

// What a reserve that cannot be opened may be: no database, or no file (a folder), which is put aside and
// made anew; anything else (busy, unreadable) may be sound, and stops the opening.
bool danificada(int codigo) { return codigo == SQLITE_NOTADB || codigo == SQLITE_CORRUPT || codigo == SQLITE_CANTOPEN; }

// A file that holds something and does not begin as a database of the engine does. Read as a plain
// file: the engine, given it, would keep it open and find the journal files of the reserve made in its
// place by name, after another program put it aside.
bool semCabecalho(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false; // the engine's opening says why
    const QByteArray inicio = f.read(16);
    return !inicio.isEmpty() && inicio != QByteArray("SQLite format 3", 16);
}

// The database's write lock, taken only to put a damaged reserve aside and held until the reserve is made
// anew and rebuilt: one program at a time does it, and another one starting at the same moment waits for
// it as for any write, then finds the new reserve.
class TravaDoBanco {
public:
    explicit TravaDoBanco(sqlite3* banco) : m_banco(banco) {}
    ~TravaDoBanco()
    {
        if (m_tomada)
            sqlite3_exec(m_banco, "COMMIT", nullptr, nullptr, nullptr);
    }
    TravaDoBanco(const TravaDoBanco&) = delete;
    TravaDoBanco& operator=(const TravaDoBanco&) = delete;
    // False, with the reason, when the database stayed locked beyond its wait.
    bool toma(QString& motivo)
    {
        m_tomada = sqlite3_exec(m_banco, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!m_tomada)
            motivo = QStringLiteral("the database could not be locked to put it aside (") + QString::fromUtf8(sqlite3_errmsg(m_banco))
                     + u')';
        return m_tomada;
    }

private:
    sqlite3* m_banco;
    bool m_tomada = false;
};

} // namespace

bool IdentityReserve::openFile(const QString& caminho, QString& error, int& code)
{
    const QByteArray nome = caminho.toUtf8();
    code = sqlite3_open_v2(nome.constData(), &m_reserve, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(m_reserve, 30000);
        code = sqlite3_exec(m_reserve, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_master;",
                            nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK)
        return true;
    error = QString::fromUtf8(m_reserve ? sqlite3_errmsg(m_reserve) : sqlite3_errstr(code));
    sqlite3_close(m_reserve);
    m_reserve = nullptr;
    return false;
}

bool IdentityReserve::open(sqlite3* main, const QString& file, bool mainIsNew, QString& error, QString& notice)
{
    close();
    const QString caminho = file.isEmpty() ? QStringLiteral(":memory:") : file + QStringLiteral("-identity");
    const QFileInfo fi(caminho);
    bool existia = !file.isEmpty() && fi.exists();
    QString motivo; // why it is rebuilt; "" when it is not
    QString falha;
    TravaDoBanco trava(main);
    auto recusa = [&](const QString& porque) {
        error = QLatin1String(kIdentityReserveFailed) + u' ' + entreAspas(caminho) + QStringLiteral(": ") + porque;
        close();
        return false;
    };
    int codigo = SQLITE_OK;
    QString estragada; // why the reserve found goes aside; "" when it does not
    if (!file.isEmpty() && fi.isDir()) {
        estragada = QStringLiteral("a folder stood in its place");
    } else if (existia && semCabecalho(caminho)) {
        estragada = QStringLiteral("it was damaged (") + QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)) + u')';
    } else {
        if (!file.isEmpty() && !existia && !mainIsNew)
            motivo = QStringLiteral("it was missing");
        if (!openFile(caminho, falha, codigo)) {
            if (!existia || !danificada(codigo))
                return recusa(falha);
            estragada = QStringLiteral("it was damaged (") + falha + u')';
        }
    }
    if (!estragada.isEmpty()) {
        if (!trava.toma(falha))
            return recusa(estragada + QStringLiteral(", and ") + falha);
        // Another program that found it damaged too may have put it aside and made it anew while this
        // one waited: that one is used as it stands.
        const QFileInfo agora(caminho);
        bool feitaAgora = false;
        if (!agora.isDir() && agora.exists() && !semCabecalho(caminho)) {
            feitaAgora = openFile(caminho, falha, codigo);
            if (!feitaAgora && !danificada(codigo))
                return recusa(falha);
        }
        if (feitaAgora) {
            existia = true;
        } else {
            motivo = estragada;
            if (!poeDeLado(caminho, falha) || !openFile(caminho, falha, codigo))
                return recusa(motivo + QStringLiteral(", and ") + falha);
            existia = false;
        }
    }
    // A reserve without its table (an empty file among them) holds nothing: as good as missing.
    {
        Comando tabela(m_reserve, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'reserve'");
        if (existia && motivo.isEmpty() && tabela.ok() && tabela.passo() != SQLITE_ROW)
            motivo = QStringLiteral("it was empty");
    }
    // Readable by its owner only, as the database beside it.
    if (!existia && !file.isEmpty())
        QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (sqlite3_exec(m_reserve, "CREATE TABLE IF NOT EXISTS reserve (tbl TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);",
                     nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v2(m_reserve, "PRAGMA data_version", -1, &m_version, nullptr) != SQLITE_OK)
        return recusa(QString::fromUtf8(sqlite3_errmsg(m_reserve)));
    m_main = main;
    if (!motivo.isEmpty()) {
        if (!rebuild(falha))
            return recusa(motivo + QStringLiteral(", and rebuilding it failed: ") + falha);
        notice = QStringLiteral("Identity reserve ") + entreAspas(caminho) + QStringLiteral(" rebuilt from the database's counters, ")
            + QString::number(kIdentityRebuildMargin) + QStringLiteral(" above each: ") + motivo;
    }
    sqlite3_update_hook(main, &IdentityReserve::onUpdate, this);
    sqlite3_rollback_hook(
        main, [](void* self) { static_cast<IdentityReserve*>(self)->countersWentBack(); }, this);
    m_countersBack = true;
    if (!file.isEmpty())
        mapHeader(caminho + QStringLiteral("-shm"));
    return true;
}

bool IdentityReserve::rebuild(QString& error)
{
    try {
        QList<QByteArray> tabelas;
        {
            Comando c(m_main, "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%AUTOINCREMENT%'");
            if (!c.ok())
                fail(m_main, "reading the tables");
            while (c.passo() == SQLITE_ROW)
                tabelas << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(*c, 0)), sqlite3_column_bytes(*c, 0));
        }
        QHash<QByteArray, long long> valores;
        for (const QByteArray& t : std::as_const(tabelas))
            valores.insert(t, qMax(0LL, counter(t)) + kIdentityRebuildMargin);
        if (!valores.isEmpty())
            writeReserve(valores, nullptr);
        return true;
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
}

void IdentityReserve::mapHeader(const QString& path)
{
    m_shm.setFileName(path);
    if (m_shm.open(QIODevice::ReadOnly) && m_shm.size() >= kCabecalho)
        m_header = m_shm.map(0, kCabecalho);
    if (!m_header)
        m_shm.close();
}

bool IdentityReserve::headerUnchanged() const
{
    if (!m_header || m_seenHeader.size() != kCabecalho)
        return false;
    const volatile uchar* h = m_header;
    for (qint64 i = 0; i < kCabecalho; ++i)
        if (h[i] != uchar(m_seenHeader.at(i)))
            return false;
    return true;
}

void IdentityReserve::keepHeader()
{
    m_seenHeader.clear();
    if (!m_header)
        return;
    QByteArray copia(kCabecalho, Qt::Uninitialized);
    const volatile uchar* h = m_header;
    for (qint64 i = 0; i < kCabecalho; ++i)
        copia[i] = char(h[i]);
    // Two copies that differ: a commit under way; the next check reads the reserve again.
    if (copia.left(kCabecalho / 2) == copia.mid(kCabecalho / 2))
        m_seenHeader = copia;
}

void IdentityReserve::close()
{
    if (m_main) {
        sqlite3_update_hook(m_main, nullptr, nullptr);
        sqlite3_rollback_hook(m_main, nullptr, nullptr);
        m_main = nullptr;
    }
    m_header = nullptr;
    m_shm.close();
    m_seenHeader.clear();
    sqlite3_finalize(m_version);
    m_version = nullptr;
    if (m_reserve)
        sqlite3_close(m_reserve);
    m_reserve = nullptr;
    m_seenVersion = -1;
    m_checked = false;
    m_taken.clear();
    m_reserved.clear();
    schemaChanged();
}

void IdentityReserve::onUpdate(void* self, int op, const char* database, const char* table, long long rowid)
{
    auto* r = static_cast<IdentityReserve*>(self);
    // A row written outside a transaction commits with its counter: nothing to reserve.
    if (op != SQLITE_INSERT || qstrcmp(database, "main") != 0 || sqlite3_get_autocommit(r->m_main))
        return;
    const QByteArray t(table);
    if (r->m_plain.contains(t))
        return;
    long long& maior = r->m_taken[t];
    if (rowid > maior)
        maior = rowid;
}

void IdentityReserve::fail(sqlite3* handle, const char* what)
{
    throw DbError(QStringLiteral("Identity reserve: %1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(handle))),
                  errGeneric);
}

bool IdentityReserve::hasIdentity(const QByteArray& table)
{
    if (m_counted.contains(table))
        return true;
    if (m_plain.contains(table))
        return false;
    Comando c(m_main, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 AND sql LIKE '%AUTOINCREMENT%'");
    if (!c.ok())
        fail(m_main, "reading the tables");
    c.texto(1, table);
    const bool tem = c.passo() == SQLITE_ROW;
    (tem ? m_counted : m_plain).insert(table);
    return tem;
}

void IdentityReserve::schemaChanged()
{
    m_plain.clear();
    m_counted.clear();
}

long long IdentityReserve::counter(const QByteArray& table)
{
    Comando c(m_main, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    if (!c.ok())
        return -1;   // no table has an identity yet
    c.texto(1, table);
    return c.passo() == SQLITE_ROW ? sqlite3_column_int64(*c, 0) : -1;
}

void IdentityReserve::beforeWrite()
{
    if (!m_main || m_checked)
        return;
    if (!m_countersBack && headerUnchanged()) {
        m_checked = !sqlite3_get_autocommit(m_main);
        return;
    }
    keepHeader();
    if (sqlite3_step(m_version) != SQLITE_ROW) {
        sqlite3_reset(m_version);
        fail(m_reserve, "reading its version");
    }
    const long long versao = sqlite3_column_int64(m_version, 0);
    sqlite3_reset(m_version);
    if (versao != m_seenVersion || m_countersBack) {
        // What the reserve holds, and what this transaction took (what it reserved ahead was not
        // taken: its counter goes to what it took).
        QHash<QByteArray, long long> alvo = m_taken;
        Comando ler(m_reserve, "SELECT tbl, value FROM reserve");
        if (!ler.ok())
            fail(m_reserve, "reading it");
        while (ler.passo() == SQLITE_ROW) {
            const QByteArray tabela(reinterpret_cast<const char*>(sqlite3_column_text(*ler, 0)), sqlite3_column_bytes(*ler, 0));
            if (!m_reserved.contains(tabela))
                alvo[tabela] = qMax(alvo.value(tabela), sqlite3_column_int64(*ler, 1));
        }
        for (auto it = alvo.cbegin(); it != alvo.cend(); ++it) {
            const QByteArray& tabela = it.key();
            const long long reservado = it.value();
            if (!hasIdentity(tabela))
                continue;
            const long long atual = counter(tabela);
            if (atual >= reservado)
                continue;
            // The counter's row goes with the table's first row: a table whose first rows were all
            // undone has none.
            Comando eleva(m_main, atual >= 0 ? "UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1"
                                             : "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)");
            if (!eleva.ok())
                fail(m_main, "raising a counter");
            eleva.texto(1, tabela);
            eleva.numero(2, reservado);
            if (eleva.passo() != SQLITE_DONE)
                fail(m_main, "raising a counter");
        }
        m_seenVersion = versao;
        m_countersBack = false;
    }
    m_checked = !sqlite3_get_autocommit(m_main);
}

void IdentityReserve::flush()
{
    if (m_taken.isEmpty())
        return;
    QHash<QByteArray, long long> reservar;
    for (auto it = m_taken.cbegin(); it != m_taken.cend(); ++it) {
        const long long ja = m_reserved.value(it.key(), -1);
        if (it.value() <= ja || !hasIdentity(it.key()))
            continue;
        reservar.insert(it.key(), ja < 0 ? it.value() : it.value() + kAdiante);
    }
    if (reservar.isEmpty())
        return;
    writeReserve(reservar, nullptr);
    for (auto it = reservar.cbegin(); it != reservar.cend(); ++it)
        m_reserved[it.key()] = it.value();
}

void IdentityReserve::writeReserve(const QHash<QByteArray, long long>& values, const QHash<QByteArray, long long>* onlyIf)
{
    if (sqlite3_exec(m_reserve, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(m_reserve, "writing it");
    // Reserving never lowers what another connection reserved; giving back lowers only what this one
    // reserved, while nobody reserved more since.
    Comando grava(m_reserve, onlyIf ? "UPDATE reserve SET value = ?2 WHERE tbl = ?1 AND value = ?3"
                                    : "INSERT INTO reserve (tbl, value) VALUES (?1, ?2) "
                                      "ON CONFLICT (tbl) DO UPDATE SET value = max(value, excluded.value)");
    bool ok = grava.ok();
    for (auto it = values.cbegin(); ok && it != values.cend(); ++it) {
        sqlite3_reset(*grava);
        grava.texto(1, it.key());
        grava.numero(2, it.value());
        if (onlyIf)
            grava.numero(3, onlyIf->value(it.key()));
        ok = grava.passo() == SQLITE_DONE;
    }
    if (!ok || sqlite3_exec(m_reserve, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_reserve));
        sqlite3_exec(m_reserve, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(QStringLiteral("Identity reserve: writing it: %1").arg(msg), errGeneric);
    }
}

void IdentityReserve::transactionEnded()
{
    QHash<QByteArray, long long> devolver;
    for (auto it = m_reserved.cbegin(); it != m_reserved.cend(); ++it)
        if (it.value() > m_taken.value(it.key()))
            devolver.insert(it.key(), m_taken.value(it.key()));
    const QHash<QByteArray, long long> reservado = m_reserved;
    m_taken.clear();
    m_reserved.clear();
    m_checked = false;
    if (devolver.isEmpty() || !m_reserve)
        return;
    try {
        writeReserve(devolver, &reservado);
    } catch (const DbError&) {
        // Not given back, the values ahead are only skipped: a gap, never a value taken twice.
    }
}

void IdentityReserve::countersWentBack()
{
    m_countersBack = true;
    m_checked = false;
}

} // namespace db
