#pragma once
// The one read-only lookup pattern of the program, shared by the lookups of every subsystem: one
// forward-only read-only recordset whose first row alone is read (the reader may walk further), the
// recordset closed on every path, and on failure one line in the daily log and the result as it stood;
// nothing raises to the caller. With it: how a lookup tells "could not ask" apart from "no row"
// (`Consultou`), the conversions of a column that take the failure path on Null or out of range, and
// the open connection or a failure. It sits above the database layer (it logs), below every screen.
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

// A value that does not convert to the type the lookup returns (Null where a value is required, a
// number out of range). Takes the lookup's failure path like a database error. `coluna`: the column
// the value came from, when known.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& descricao, const QString& coluna = QString())
        : std::runtime_error(descricao.toStdString()), m_descricao(descricao), m_coluna(coluna) {}
    const QString& descricao() const { return m_descricao; }
    const QString& coluna() const { return m_coluna; }

private:
    QString m_descricao;
    QString m_coluna;
};

// The description of a failure caught by a lookup or a portal write; a value that did not convert
// names its column ("Tipos incompatíveis (coluna VENCIMENTO)"), so the log says what could not be read.
QString DescricaoErro(const std::exception& e);

// The connection, or a db::DbError when it is absent or closed (the portal is optional: cnWeb is
// empty while configuration bit 0 is set or the last opening failed).
db::Connection& ConexaoAberta(const db::ConnectionPtr& conexao);
// Runs one statement on an open connection; a rejection becomes a db::DbError carrying the driver's
// message, so every failure takes the same path. `linhasAfetadas` receives the rows it changed.
void ExecutaOuFalha(db::Connection& conexao, const QString& sql, long long* linhasAfetadas = nullptr);

// Opens `sql` forward-only and read-only on `conexao`; when it returns a row, `le` reads the current
// (first) row, and may walk further. The recordset is closed on every path. A failure anywhere
// (absent connection, rejected query, a value `le` cannot convert) writes one log line, `textoLog`
// followed by the description (and `sufixoLog`), and returns false; what `le` set before the failure
// stays set.
bool ConsultaPrimeiraLinha(const db::ConnectionPtr& conexao, const QString& sql, const QString& textoLog,
                           const std::function<void(db::Recordset&)>& le, const QString& sufixoLog = QString());

// What a lookup tells the caller that asked for it. A lookup that answers a default when it could not
// ask (0, "", 1900-01-01: the same answer as "no row") takes `bool* consultou` as its last parameter,
// with no default: every caller receives the answer and decides what a failed read means there. A
// caller that writes, charges, deletes, queues, exports or guards on the answer acts on nothing when it
// comes back false and tells the user what could not be read; a caller that only shows the answer says
// on the line above why nothing acts on it ("acts on nothing: ..."). Sets `*consultou` to `ok` and
// returns `ok`; a guard that answered without asking counts as asked.
inline bool Consultou(bool* consultou, bool ok = true)
{
    if (consultou)
        *consultou = ok;
    return ok;
}

// What a window shows of a value it could not read: not available, in words that say why, never what a
// missing row would show.
inline QString ComoLido(bool leu, const QString& valor) { return leu ? valor : QString::fromUtf8("N.D. (não foi possível ler)"); }

// A stored Null where a reading converts a column without a test of its own (the conversions below fail
// there): the Null is an answer the column gives, never a read that failed. Answers true after writing
// the reading's log line as for a value that does not convert (`textoLog` followed by "Uso inválido de
// Null (coluna X)"); the reading then gives the answer it names for it (its default, the value it had)
// and goes on. A value that is there answers false and writes nothing.
bool NuloRegistrado(const db::Field& campo, const QString& textoLog);

// Conversions of a column value that take the failure path (ErroConversao) on Null or out of range.
long CampoLong(const db::Field& campo);   // 32-bit
short CampoInt(const db::Field& campo);   // 16-bit
bool CampoBool(const db::Field& campo);
QDateTime CampoData(const db::Field& campo);
