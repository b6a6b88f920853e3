#pragma once
// The audited write path to the business database and the store-and-forward path to the portal.
#include "core/db/Connection.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <source_location>

// Runs one statement and its audit row. For an INSERT, `idInserido` (when given) receives the identity
// the statement itself assigned, read before the audit row is written; `linhasAfetadas` (when given)
// receives the rows the statement itself changed (0 when it failed), so a write guarded by its WHERE
// clause can tell that another workstation got there first.
[[nodiscard]] bool ExecutaSQL(db::Connection& conexao, const QString& sql, long long* idInserido = nullptr, long long* linhasAfetadas = nullptr);

// While one of these lives, a statement ExecutaSQL sees refused is told ("Erro no acesso ao banco de
// dados !!!") only when the last of them ends, once. Declared before a db::Transaction, it ends after
// the transaction did, so nobody reads the message while the transaction holds the database.
class AvisoErroAdiado {
public:
    AvisoErroAdiado();
    ~AvisoErroAdiado();
    AvisoErroAdiado(const AvisoErroAdiado&) = delete;
    AvisoErroAdiado& operator=(const AvisoErroAdiado&) = delete;
};
// Runs the statement on the portal; while the portal is away, or older statements it has not refused
// still wait in the queue, stores it there instead ("Comando armazenado !!!").
[[nodiscard]] bool ExecutaSQL_Web(const QString& sql);
// Replays the head of the queue (the lowest priority, then the oldest). A statement the portal refuses
// moves behind the others (its priority raised by one, never past 32767), to be told by
// AvisaRecusasDoPortal; one that cannot reach the portal stays at the head.
void TransfereSQLWeb();
// Tells the person, once, which statements the replay of this program saw the portal refuse and why
// (they are in the day's log too). Called by the main window's timer at the top level; does nothing
// while a transaction is open. The refusals stored (QVR_RECUSAS_PORTAL) that nobody is telling are
// first taken for this workstation (MarcaDaEstacao) in a transaction of their own, ended before the
// box: a workstation starting beside it finds them taken; once told they are deleted. Those an earlier
// run of this workstation took and did not tell (it was killed with its box up) are told by its next
// start.
void AvisaRecusasDoPortal();
// This workstation, as the refusals it takes to tell are marked: a digest of the machine, the user and
// the program folder, of which one copy runs at a time, then the machine's name as far as the column
// takes it.
QString MarcaDaEstacao();

// The portal's share of an action that writes both databases. Inside the action's business
// transaction each portal statement it owes is noted as a row of the portal write queue (LogSQL_Web,
// as ExecutaSQL_Web stores one), so that it commits or rolls back with the business rows; once that
// transaction committed, EnviaDevidoPortal replays the queue, in its order, each statement once
// (TransfereSQLWeb). A crash in between leaves the rows pending, and the next replay (this program's
// timer, or another workstation's) sends them. Statements are written to be right whenever they run:
// one that concerns a gateway of a contract holds its guard (the portal's link) in its own text.
// DevePortal: false (log line) when the row could not be written: the caller's transaction must not
// commit. Runs on cnLocal; nothing is shown.
[[nodiscard]] bool DevePortal(const QString& sql);
// After the commit: what the queue holds is sent now, while the portal takes it. False when something
// stays queued (not sent, or refused by the portal and moved behind); the user is told then
// ("Comando armazenado !!!"), as for a statement stored by ExecutaSQL_Web.
bool EnviaDevidoPortal();

// The portal's share of one action, as one with its business transaction. Declared before that
// transaction (so it goes after it); `deve` inside it notes each statement (DevePortal) and, while
// the portal is there and nothing older waits in the queue (but statements the portal refused), runs
// it at once in one portal transaction held open, with the key the replay would write. A statement the portal refuses then
// either refuses the action (`Exige`: false, the caller's transaction must roll back, and the portal's
// already did), as the portal's own maintenance writes do; or (`Fila`) leaves the whole share to the
// queue, the portal's transaction undone and the portal marked away, as ExecutaSQL_Web stores a
// refused statement. `envia`, once the business transaction committed, commits the portal's and marks
// the notes sent, then sends whatever else the queue holds (EnviaDevidoPortal). A program killed
// between the two commits leaves the notes pending and the portal without them: the replay sends
// them once. It holds back the audited write's error box (AvisoErroAdiado) until it goes, so the
// caller declares none of its own inside its reach.
class PortalDaAcao {
public:
    enum class Recusa { Exige, Fila };
    explicit PortalDaAcao(Recusa recusa = Recusa::Exige);
    ~PortalDaAcao();
    PortalDaAcao(const PortalDaAcao&) = delete;
    PortalDaAcao& operator=(const PortalDaAcao&) = delete;
    [[nodiscard]] bool deve(const QString& sql);
    // A statement the portal must make now, whose outcome only its caller can read (a procedure's
    // result code): noted as `deve` notes it, so that the replay runs `sql` once when the program ends
    // between the two commits; while the share runs in the portal, `executa` makes it there in its
    // place, inside the share's open transaction, and says whether it did. False - the caller's
    // transaction must roll back, and the portal's already did - when the share waits in the queue
    // (whatever `Recusa` says), when the note could not be written, or when `executa` did not make it
    // (or threw).
    [[nodiscard]] bool deveAgora(const QString& sql, const std::function<bool(db::Connection&)>& executa);
    // Whether what was owed runs in the portal now, inside its transaction still open on cnWeb: a read
    // there sees the portal as the share leaves it. False while the share waits in the queue.
    bool naHora() const { return m_transacao.has_value(); }
    bool envia();

private:
    bool anota(const QString& sql, const std::function<bool(db::Connection&)>& executa);
    // What the audited writes refused is told once the action is over, after both transactions.
    AvisoErroAdiado m_aviso;
    Recusa m_recusa;
    bool m_direto = true;
    bool m_decidido = false;
    std::optional<db::Transaction> m_transacao;
    QList<long long> m_aplicados;
};

// One action in both databases, as one: `corpo` writes the business rows on the open business
// connection and owes the portal its share through `portal` (a share the portal refuses goes to the
// queue whole: Recusa::Fila), all in one business transaction. It commits only when `corpo` returns
// true; false (the caller keeps why) or a throw (one log line, "`origem` - Erro: ...") leaves nothing
// written in either database. Once committed, the share is sent (PortalDaAcao::envia) and `*enviou`
// says whether the portal took it now. Returns whether the transaction committed. Nothing waits on a
// box while it is open: an audited write's refusal is told once both transactions are over. The
// transaction carries the caller's name (db::openTransactions).
[[nodiscard]] bool GravaComPortal(const QString& origem, const std::function<bool(db::Connection&, PortalDaAcao&)>& corpo,
                                  bool* enviou = nullptr, std::source_location onde = std::source_location::current());
