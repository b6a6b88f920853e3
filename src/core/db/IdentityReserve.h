#pragma once
// Identity values of the embedded engine are never handed out twice, as on SQL Server, whose identity
// is not undone with the transaction that took it. The engine keeps its counters (sqlite_sequence) in
// the transaction, so a rollback, or a program killed before its commit, gives the next row a value
// that an earlier one already had - and that value may have reached the portal, a log line or the
// user. So the values a transaction took are written to a reserve that commits on its own (a small
// database beside the file, "<file>-identity") before the program can see them - before the identity
// is read (lastInsertId) or a query runs inside that transaction - and before it is rolled back; and
// before a statement writes, every counter that stands below its reserve (after a rollback, a crash,
// another workstation's rollback) is raised to it, under the database's write lock (a statement outside
// a transaction runs in one of its own, begun with it), so that no value is reserved and undone between
// that check and the write. A value the program never saw (its row neither
// read nor committed, the program killed) may come again: nobody holds it.
//
// The reserve holds nothing the database needs to open. One that is missing beside a database that
// existed, empty (no file content, no table, a table without rows), or damaged (not a database, a
// folder in its place) is rebuilt at the opening from the database's counters with a margin, as SQL
// Server leaves a gap after a restart: the values a lost reserve held were taken by transactions that
// never committed, and the margin lies above them. A reserve is made with a mark among its values, its
// table, mark and values in one transaction, so a table with a row is whole. A whole reserve is opened
// with no lock; one that is not whole is made by one program at a time, under the database's write
// lock (no program commits meanwhile, so the counters read are every committed value) held until it
// stands whole: a missing, empty or damaged file is made whole under another name and renamed into
// place, a damaged one put aside ("<file>-identity.danificada") first, and a database without values
// is filled where it stands; a program that opens meanwhile waits for the lock and looks again. Only a
// reserve that cannot be rebuilt stops the opening, with the file and the reason.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// What the opening says when a reserve can be neither opened nor rebuilt (followed by the file, quoted,
// and the reason).
inline constexpr const char* kIdentityReserveFailed = "Cannot rebuild the identity reserve";
// How far above a table's counter a rebuilt reserve starts: well above what a transaction reserves
// ahead of the values it took (kAdiante), and above the values of a long import undone.
inline constexpr long long kIdentityRebuildMargin = 10000;

// The durability tests stop a program at each step of making a reserve: the database locked ("locked"),
// a damaged one put aside ("aside"), the new one written under another name ("written"), renamed into
// its place ("placed"). Test programs only; an empty function turns it off; the one in place before is
// returned.
using ReserveStepHook = std::function<void(const char* step)>;
ReserveStepHook setReserveStepHook(ReserveStepHook hook);

class IdentityReserve {
public:
    IdentityReserve() = default;
    ~IdentityReserve();
    IdentityReserve(const IdentityReserve&) = delete;
    IdentityReserve& operator=(const IdentityReserve&) = delete;

    // The reserve of the database `main`, whose file is `file` ("" for a memory database, whose
    // reserve lives in memory too); `mainIsNew` when this opening created that file (its reserve is
    // then missing by right). False with the file and the reason in `error`; a reserve rebuilt leaves
    // what was done, and why, in `notice`.
    bool open(sqlite3* main, const QString& file, bool mainIsNew, QString& error, QString& notice);
    void close();

    // Before a statement that writes: the counters raised to the reserve where it is ahead. Inside a
    // transaction this is done once (nobody else writes meanwhile), again after a rollback to a
    // savepoint. Throws DbError when the reserve or the counters cannot be read or written.
    void beforeWrite();
    // Before the program can see them (or a rollback forgets them): the values the transaction took
    // so far are reserved. Throws DbError when the reserve cannot be written (the caller's transaction
    // must not go on with values nobody holds).
    void flush();
    // The transaction ended: what was reserved ahead of the values taken is given back.
    void transactionEnded();
    // The engine's counters went back (a rollback of a transaction or to a savepoint, a statement that
    // failed).
    void countersWentBack();
    // Tables were created, altered or dropped: which of them have an identity is read again.
    void schemaChanged();

private:
    static void onUpdate(void* self, int op, const char* database, const char* table, long long rowid);
    long long counter(const QByteArray& table);
    bool hasIdentity(const QByteArray& table);
    // With `make`, the table and its mark are made in the same transaction as the values.
    void writeReserve(const QHash<QByteArray, long long>& values, const QHash<QByteArray, long long>* onlyIf, bool make = false);
    void fail(sqlite3* handle, const char* what);
    // Opens `path` (made when `create`) without writing it; false with the engine's code and message.
    bool openFile(const QString& path, bool create, QString& error, int& code);
    // The reserve opened is kept: written in WAL mode, checkpointed by the last program to close it.
    bool keepFile(QString& error);
    // What an opening finds, looked at without writing anything: a whole reserve (left open); a database
    // of the engine without values, filled where it stands (left open); one to make anew (missing, or
    // a file with nothing in it); one damaged, to put aside first; one busy, looked at again under the
    // lock; or one that cannot be opened. `motivo` says why it is rebuilt ("" when missing by right).
    enum class Achada { Inteira, Incompleta, PorFazer, Estragada, Ocupada, Recusada };
    Achada examina(const QString& path, bool mainIsNew, QString& motivo, QString& error);
    // Every counter plus the margin.
    bool valoresAcimaDosContadores(QHash<QByteArray, long long>& values, QString& error);
    // A reserve with `values` made whole under another name, then renamed to `path`.
    bool fazNova(const QString& path, const QHash<QByteArray, long long>& values, QString& error);
    void mapHeader(const QString& path);
    bool headerUnchanged() const;
    void keepHeader();

    sqlite3* m_main = nullptr;
    sqlite3* m_reserve = nullptr;
    sqlite3_stmt* m_version = nullptr;
    long long m_seenVersion = -1;
    // The reserve's WAL index, mapped: its header changes with every commit to the reserve, so while
    // it reads as it did at the last check nobody wrote the reserve and it need not be read again
    // (reading it takes the file's locks before every transaction that writes).
    QFile m_shm;
    const uchar* m_header = nullptr;
    QByteArray m_seenHeader;
    bool m_countersBack = true;   // the counters may stand below the reserve
    bool m_checked = false;       // checked inside the transaction now open
    // The transaction now open: the highest value taken per table, and what it reserved.
    QHash<QByteArray, long long> m_taken;
    QHash<QByteArray, long long> m_reserved;
    QSet<QByteArray> m_plain;     // tables without an identity (no counter)
    QSet<QByteArray> m_counted;   // tables with one
};

} // namespace db
