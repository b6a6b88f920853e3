#include "core/db/IdentityReserve.h"

#include "core/db/DbError.h"
#include "core/db/SqliteBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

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

// The database's write lock, taken only to make a reserve that is not whole, and held until the reserve
// stands whole in its place: one program at a time makes it, and another one starting at the same moment
// waits for it as for any write, then looks again and finds it whole.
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
            motivo = QStringLiteral("the database could not be locked to make it anew (") + QString::fromUtf8(sqlite3_errmsg(m_banco))
                     + u')';
        return m_tomada;
    }

private:
    sqlite3* m_banco;
    bool m_tomada = false;
};

// How long a statement of the reserve's opening tries again when the engine says the file is busy
// without waiting for it (changing its journal mode while another program reads it): as long as a
// statement waits for a lock.
constexpr int kEsperaMs = 30000;

// `sql` run on `h`, tried again while the file is busy.
int executaEsperando(sqlite3* h, const char* sql)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaMs);
    int rc;
    while ((rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr)) == SQLITE_BUSY && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return rc;
}

ReserveStepHook& ganchoDosPassos()
{
    static ReserveStepHook gancho;
    return gancho;
}

void passo(const char* nome)
{
    if (ganchoDosPassos())
        ganchoDosPassos()(nome);
}

} // namespace

ReserveStepHook setReserveStepHook(ReserveStepHook hook) { return std::exchange(ganchoDosPassos(), std::move(hook)); }

bool IdentityReserve::openFile(const QString& caminho, bool cria, QString& error, int& code)
{
    if (m_reserve) {
        sqlite3_close(m_reserve);
        m_reserve = nullptr;
    }
    const QByteArray nome = caminho.toUtf8();
    code = sqlite3_open_v2(nome.constData(), &m_reserve, SQLITE_OPEN_READWRITE | (cria ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                           nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(m_reserve, kEsperaMs);
        // Closed by this program while another one may be putting the file aside or making it in its
        // place: its journal files are then the new one's, and closing leaves them as they are.
        sqlite3_db_config(m_reserve, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        code = executaEsperando(m_reserve, "SELECT count(*) FROM sqlite_master;");
    }
    if (code == SQLITE_OK)
        return true;
    error = QString::fromUtf8(m_reserve ? sqlite3_errmsg(m_reserve) : sqlite3_errstr(code));
    sqlite3_close(m_reserve);
    m_reserve = nullptr;
    return false;
}

bool IdentityReserve::keepFile(QString& error)
{
    // Whole: closing it is now this program's to do as for any database (the last one out
    // checkpoints), and it is written in WAL mode (a file found in another mode is changed once).
    sqlite3_db_config(m_reserve, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (executaEsperando(m_reserve, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") != SQLITE_OK
        || sqlite3_prepare_v2(m_reserve, "PRAGMA data_version", -1, &m_version, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(m_reserve));
        return false;
    }
    return true;
}

IdentityReserve::Achada IdentityReserve::examina(const QString& caminho, bool mainIsNew, QString& motivo, QString& falha)
{
    motivo.clear();
    if (m_reserve) {
        sqlite3_close(m_reserve);
        m_reserve = nullptr;
    }
    if (caminho == u":memory:")
        return Achada::Incompleta;
    const QFileInfo fi(caminho);
    if (fi.isDir()) {
        motivo = QStringLiteral("a folder stood in its place");
        return Achada::Estragada;
    }
    if (!fi.exists() && !fi.isSymLink()) {
        if (!mainIsNew)
            motivo = QStringLiteral("it was missing");
        return Achada::PorFazer;
    }
    // Nothing in it: made anew in its place. Not opened by the engine, which would write it.
    if (fi.size() == 0) {
        motivo = QStringLiteral("it was empty");
        return Achada::PorFazer;
    }
    if (semCabecalho(caminho)) {
        motivo = QStringLiteral("it was damaged (") + QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)) + u')';
        return Achada::Estragada;
    }
    int codigo = SQLITE_OK;
    if (!openFile(caminho, false, falha, codigo)) {
        if (codigo == SQLITE_BUSY)
            return Achada::Ocupada;
        if (!danificada(codigo))
            return Achada::Recusada;
        motivo = QStringLiteral("it was damaged (") + falha + u')';
        return Achada::Estragada;
    }
    // Whole when its table holds a row: a reserve is always made with its mark among its values, in
    // one transaction. A table without rows (its values lost, or the table made and its values not
    // written) is as good as missing.
    Comando linha(m_reserve, "SELECT 1 FROM reserve LIMIT 1");
    Comando tabela(m_reserve, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'reserve'");
    if (tabela.ok() && tabela.passo() == SQLITE_ROW && linha.ok() && linha.passo() == SQLITE_ROW)
        return Achada::Inteira;
    motivo = QStringLiteral("it was empty");
    return Achada::Incompleta;
}

bool IdentityReserve::open(sqlite3* main, const QString& file, bool mainIsNew, QString& error, QString& notice)
{
    close();
    const QString caminho = file.isEmpty() ? QStringLiteral(":memory:") : file + QStringLiteral("-identity");
    QString motivo; // why it is rebuilt; "" when it is not
    QString falha;
    TravaDoBanco trava(main);
    auto recusa = [&](const QString& porque) {
        error = QLatin1String(kIdentityReserveFailed) + u' ' + entreAspas(caminho) + QStringLiteral(": ") + porque;
        close();
        return false;
    };
    // Looked at without writing anything: a whole reserve, the common case, is used as it stands.
    Achada achada = examina(caminho, mainIsNew, motivo, falha);
    if (achada == Achada::Recusada)
        return recusa(falha);
    if (achada != Achada::Inteira && !file.isEmpty()) {
        // One that is not whole is made by one program at a time, under the database's write lock held
        // until it stands whole: another program starting at the same moment waits for it, then finds
        // it whole. Looked at again under the lock: another program may have made it meanwhile.
        if (!trava.toma(falha))
            return recusa((motivo.isEmpty() ? QStringLiteral("it was being made") : motivo) + QStringLiteral(", and ") + falha);
        passo("locked");
        achada = examina(caminho, mainIsNew, motivo, falha);
        if (achada == Achada::Recusada || achada == Achada::Ocupada)
            return recusa(falha);
    }
    m_main = main;
    if (achada != Achada::Inteira) {
        // Above every value a program could hold: the committed ones (the counters, read under the
        // lock, which no program writes meanwhile), and those a lost reserve held for transactions
        // that never committed (the margin). What a reserve found holds is kept with it.
        QHash<QByteArray, long long> valores;
        if (!motivo.isEmpty() && !valoresAcimaDosContadores(valores, falha))
            return recusa(motivo + QStringLiteral(", and rebuilding it failed: ") + falha);
        int codigo = SQLITE_OK;
        if (achada == Achada::Incompleta) {
            // A database of the engine without values: filled where it stands, in one transaction, so
            // that a program that has it open sees it empty or whole.
            if (!openFile(caminho, file.isEmpty(), falha, codigo) || !keepFile(falha))
                return recusa(motivo.isEmpty() ? falha : motivo + QStringLiteral(", and rebuilding it failed: ") + falha);
            try {
                writeReserve(valores, nullptr, true);
            } catch (const DbError& e) {
                return recusa(motivo.isEmpty() ? e.message() : motivo + QStringLiteral(", and rebuilding it failed: ") + e.message());
            }
        } else {
            if (achada == Achada::Estragada) {
                if (!poeDeLado(caminho, falha))
                    return recusa(motivo + QStringLiteral(", and ") + falha);
                passo("aside");
            }
            if (!fazNova(caminho, valores, falha))
                return recusa(motivo.isEmpty() ? falha : motivo + QStringLiteral(", and rebuilding it failed: ") + falha);
            if (!openFile(caminho, false, falha, codigo) || !keepFile(falha))
                return recusa(motivo.isEmpty() ? falha : motivo + QStringLiteral(", and ") + falha);
        }
        if (!motivo.isEmpty())
            notice = QStringLiteral("Identity reserve ") + entreAspas(caminho) + QStringLiteral(" rebuilt from the database's counters, ")
                + QString::number(kIdentityRebuildMargin) + QStringLiteral(" above each: ") + motivo;
    } else if (!keepFile(falha)) {
        return recusa(falha);
    }
    sqlite3_update_hook(main, &IdentityReserve::onUpdate, this);
    sqlite3_rollback_hook(
        main, [](void* self) { static_cast<IdentityReserve*>(self)->countersWentBack(); }, this);
    m_countersBack = true;
    if (!file.isEmpty())
        mapHeader(caminho + QStringLiteral("-shm"));
    return true;
}

bool IdentityReserve::fazNova(const QString& caminho, const QHash<QByteArray, long long>& valores, QString& error)
{
    // Made whole under another name and renamed into place: a program looking at the place finds no
    // reserve, or the one lost, or the new one whole. What a program killed while making it left there
    // goes first.
    const QString nova = caminho + QStringLiteral(".nova");
    for (const char* resto : {"", "-journal", "-wal", "-shm"})
        QFile::remove(nova + QLatin1String(resto));
    int codigo = SQLITE_OK;
    if (!openFile(nova, true, error, codigo))
        return false;
    try {
        writeReserve(valores, nullptr, true);
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
    // In WAL mode from the start, and nothing left in a journal once closed.
    if (executaEsperando(m_reserve, "PRAGMA journal_mode=WAL;") != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(m_reserve));
        return false;
    }
    sqlite3_db_config(m_reserve, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close(m_reserve);
    m_reserve = nullptr;
    // Readable by its owner only, as the database beside it.
    QFile::setPermissions(nova, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    passo("written");
    // The journal files of the one lost would be read as the new one's: the engine drops them beside a
    // missing or empty file too.
    for (const char* resto : {"-wal", "-shm"})
        QFile::remove(caminho + QLatin1String(resto));
    if (std::rename(QFile::encodeName(nova).constData(), QFile::encodeName(caminho).constData()) != 0) {
        error = QStringLiteral("it cannot be put in its place from ") + entreAspas(nova) + QStringLiteral(" (")
            + QString::fromLocal8Bit(std::strerror(errno)) + u')';
        return false;
    }
    passo("placed");
    return true;
}

bool IdentityReserve::valoresAcimaDosContadores(QHash<QByteArray, long long>& valores, QString& error)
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
        for (const QByteArray& t : std::as_const(tabelas))
            valores.insert(t, qMax(0LL, counter(t)) + kIdentityRebuildMargin);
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
    // A read that failed is no table without an identity: its values would go unreserved.
    const int lido = c.passo();
    if (lido != SQLITE_ROW && lido != SQLITE_DONE)
        fail(m_main, "reading the tables");
    const bool tem = lido == SQLITE_ROW;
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
    if (!c.ok()) {
        // No table has had an identity value yet: the engine makes its counters' table with the first.
        // Any other failure is no counter missing: one taken for missing would be written a second time.
        if (sqlStateOfEngineMessage(QString::fromUtf8(sqlite3_errmsg(m_main))) == QLatin1String(kSqlStateUnknownTable))
            return -1;
        fail(m_main, "reading a counter");
    }
    c.texto(1, table);
    const int lido = c.passo();
    if (lido != SQLITE_ROW && lido != SQLITE_DONE)
        fail(m_main, "reading a counter");
    return lido == SQLITE_ROW ? sqlite3_column_int64(*c, 0) : -1;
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
        int lido;
        while ((lido = ler.passo()) == SQLITE_ROW) {
            const QByteArray tabela(reinterpret_cast<const char*>(sqlite3_column_text(*ler, 0)), sqlite3_column_bytes(*ler, 0));
            if (!tabela.isEmpty() && !m_reserved.contains(tabela))
                alvo[tabela] = qMax(alvo.value(tabela), sqlite3_column_int64(*ler, 1));
        }
        // A read that failed half way (its table gone since the statement was compiled) is no reserve
        // without values.
        if (lido != SQLITE_DONE)
            fail(m_reserve, "reading it");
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

void IdentityReserve::writeReserve(const QHash<QByteArray, long long>& values, const QHash<QByteArray, long long>* onlyIf, bool make)
{
    if (sqlite3_exec(m_reserve, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(m_reserve, "writing it");
    // Made: its table, its mark and its values in one transaction, so that a reserve with a row in its
    // table is whole.
    if (make
        && sqlite3_exec(m_reserve,
                        "CREATE TABLE IF NOT EXISTS reserve (tbl TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);"
                        "INSERT OR IGNORE INTO reserve (tbl, value) VALUES ('', 0);",
                        nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_reserve));
        sqlite3_exec(m_reserve, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(QStringLiteral("Identity reserve: writing it: %1").arg(msg), errGeneric);
    }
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
