#pragma once
// Identity values of the embedded engine are never handed out twice, as on SQL Server, whose identity
// is not undone with the transaction that took it. The engine keeps its counters (sqlite_sequence) in
// the transaction, so a rollback, or a program killed before its commit, gives the next row a value
// that an earlier one already had - and that value may have reached the portal, a log line or the
// user. So the values a transaction took are written to a reserve that commits on its own (a small
// database beside the file, "<file>-identity") before the program can see them - before the identity
// is read (lastInsertId) or a query runs inside that transaction - and before it is rolled back; and
// before a statement writes, every counter that stands below its reserve (after a rollback, a crash,
// another workstation's rollback) is raised to it. A value the program never saw (its row neither
// read nor committed, the program killed) may come again: nobody holds it.
//
// The reserve holds nothing the database needs to open. One that is missing beside a database that
// existed, empty, or damaged (not a database, a folder in its place) is rebuilt at the opening from
// the database's counters with a margin, as SQL Server leaves a gap after a restart: the values a
// lost reserve held were taken by transactions that never committed, and the margin lies above them.
// A damaged one is put aside ("<file>-identity.danificada") first. Only a reserve that cannot be
// rebuilt stops the opening, with the file and the reason.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// What the opening says when a reserve can be neither opened nor rebuilt (followed by the file, quoted,
// and the reason).
inline constexpr const char* kIdentityReserveFailed = "Cannot rebuild the identity reserve";
// How far above a table's counter a rebuilt reserve starts: well above what a transaction reserves
// ahead of the values it took (kAdiante), and above the values of a long import undone.
inline constexpr long long kIdentityRebuildMargin = 10000;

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
    void writeReserve(const QHash<QByteArray, long long>& values, const QHash<QByteArray, long long>* onlyIf);
    void fail(sqlite3* handle, const char* what);
    bool openFile(const QString& path, QString& error, int& code);
    bool rebuild(QString& error);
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
