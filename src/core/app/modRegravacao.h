#pragma once
// A save over a stored row writes only what its user changed, over a row that still exists.
//
// A record editor describes its row as its screen says it: a list of columns, each with the SQL value
// text a save would write. Once the row is loaded (and the screen has settled: locks, lists, what it
// cannot show whole) the editor keeps that list as a snapshot. Its save writes only the columns whose
// value now differs from the snapshot, so what another workstation stored meanwhile in the columns
// this user left alone stays as it was stored (where both changed one column, the later save wins).
// The save counts the row it wrote: a row another workstation deleted meanwhile is not written, and
// the editor writes nothing that hangs on it (no dependent rows, occurrences, links, tasks or e-mails)
// and tells the user once any transaction is over (AvisoRegistroExcluido).
#include "core/db/DbError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

struct ColunaRegistro {
    QString nome;              // the column as the SET list names it
    QString valor;             // its SQL value text
    bool soInsercao = false;   // written by an INSERT only, never over a stored row
    bool sempre = false;       // a value derived from others, written by every save (an untouched one too)
    bool comAlteracao = false; // a stamp written along with every save that writes a changed column
    QStringList fontes;        // the columns this one is made from (a digest of a name): written with it, so the
                               // stored row never holds a value made from sources it does not hold
};

// What the screen said of each column once the row was loaded, by column name.
using InstantaneoRegistro = QHash<QString, QString>;
InstantaneoRegistro InstantaneoDe(const QList<ColunaRegistro>& colunas);
// Takes the screen's value of the named columns into the snapshot (a value the screen changed by
// itself after the load, not the user).
void AcertaInstantaneo(InstantaneoRegistro& instantaneo, const QList<ColunaRegistro>& colunas, const QStringList& nomes);

// The columns a save over the stored row writes: without a snapshot every one but the insert-only
// ones; with one, those whose value differs from it (or that it does not hold) and the `sempre` ones,
// and, when there is any such, the `comAlteracao` ones. Empty: nothing to write.
QList<ColunaRegistro> ColunasAlteradas(const QList<ColunaRegistro>& colunas, const InstantaneoRegistro* instantaneo);
// Whether that save writes one of the named columns (letter case and a qualifier "TABELA." ignored):
// a column the billing state protects, say, which only a guarded update may write.
bool AlteraAlgumaDe(const QList<ColunaRegistro>& colunas, const InstantaneoRegistro* instantaneo, const QStringList& nomes);
// "UPDATE tabela SET a=1, b='x' WHERE onde" of those columns; empty when nothing changed.
QString SqlRegravaRegistro(const QString& tabela, const QList<ColunaRegistro>& colunas, const QString& onde,
                           const InstantaneoRegistro* instantaneo);

// A statement of the save that the database refused; through the audited execution the user has been
// told already.
class GravacaoRecusada : public db::DbError {
public:
    using db::DbError::DbError;
};

enum class Regravacao {
    Gravada,    // the changed columns were written to the row
    NadaMudou,  // nothing to write, and the row is there
    SemLinha,   // no row where `onde` holds (deleted meanwhile) or, with a guard, none that still holds it
};
// Writes the changed columns of the row of `tabela` where `onde` holds on `conexao`, through the
// audited execution (`auditada`, the business database) or straight (the portal's direct writes), and
// counts the row it changed; with nothing changed, reads whether the row is still there. `guarda`
// (" AND ...") joins the update's WHERE only: the row must also still hold what the editor loaded in
// the columns it names (a billing state); the caller reads the row again to tell which. A statement
// the database refuses throws GravacaoRecusada (the audited execution has told the user, unless an
// AvisoErroAdiado holds its message back); a connection that fails throws db::DbError.
[[nodiscard]] Regravacao RegravaRegistro(db::Connection& conexao, const QString& tabela, const QList<ColunaRegistro>& colunas,
                           const QString& onde, const InstantaneoRegistro* instantaneo, bool auditada = true,
                           const QString& guarda = QString());
// Whether a row of `tabela` where `onde` holds is there; a failed read throws.
bool RegistroExiste(db::Connection& conexao, const QString& tabela, const QString& onde);

// An action's statement guarded by its WHERE clause (the row as the window showed it, or still in the
// state the action relies on), run through the audited execution (`auditada`) or straight: the rows it
// changed, 0 when another workstation deleted the row or changed what the guard holds. A statement the
// database refuses throws GravacaoRecusada (told as RegravaRegistro tells it); a connection that fails
// throws db::DbError.
[[nodiscard]] long long ExecutaGuardado(db::Connection& conexao, const QString& sql, bool auditada = true);

// The user's words for an action that found its row changed or gone: `oQue` ("Este contato foi
// transferido para outra empresa") + " por outro usuário: " + `consequencia` + ".".
QString AvisoOutroUsuario(const QString& oQue, const QString& consequencia = QString::fromUtf8("nada foi gravado"));
// The user's words for a save that found its row deleted: `registro` ("Este gateway foi excluído")
// + " por outro usuário: nada foi gravado."
QString AvisoRegistroExcluido(const QString& registro);
