#pragma once
// The billing status of a contract row (QVR_CONTRATOS.STATUS_COBRANCA: 0 not set, 1 paying, 2 not
// paying) as the contract lists show it and step it on a double-click of their "Cobrança" column.
#include <QString>
#include <functional>

// The text of a status in the lists: "Pagante", "Não-Pag.", "???" for anything else.
QString TextoStatusCobranca(int status);

// Whether the logged-in user may change the status of a row with that account executive: management
// (VerificaUsuarioGerente) or the row's own account executive, that is the user whose row of
// QVR_AUTORES holds that executive code (WebGerenteID), decided by the user's id, never by an e-mail
// another user may share. The executive must be one (id above 0). `consultou` false: the user's
// executive code could not be read, which is no refusal (MsgStatusCobrancaNaoLido tells it).
bool PodeAlterarStatusCobranca(long idGerente, bool* consultou);
QString MsgStatusCobrancaNaoLido();

// The next status on a double-click: 0 -> 1, 1 -> 2, anything above 1 -> 0; a negative one stays.
int ProximoStatusCobranca(int status);

// Writes the status of one contract row (its row key ID_CONTRATO, so that a row whose contract or annex
// number is Null is found as the list showed it) through the audited write, over the status
// the list read (`lido`, Null as 0) and showed (`mostrado`: StatusCobrancaEfetivo of the row as read):
// a row another workstation stepped, billed into another shown status or deleted since is left as it
// stands (Alterado, Excluido), and the caller tells the user with AvisoStatusCobranca. A write the
// database refuses is told by the audited write itself (Falhou); a lost connection, or a row that
// cannot be read again to tell a change from a deletion, goes to the log as `origemLog` + " - Erro: "
// and is told by AvisoStatusCobranca too (NaoLido): nothing was written either way. With `idEmpresa`
// (a company's own list) only a row that still names the company, contracting or installed, takes it:
// one another workstation gave to another company is left as it stands too (Transferido).
enum class GravacaoStatusCobranca { Gravado, Alterado, Excluido, NaoLido, Falhou, Transferido };
[[nodiscard]] GravacaoStatusCobranca GravaStatusCobranca(long idContrato, int lido, int mostrado, int status,
                                                         const QString& origemLog, long idEmpresa = 0);
// The user's words for a status not written because of another workstation or a read that failed;
// empty for the others.
QString AvisoStatusCobranca(GravacaoStatusCobranca r);

// The double-click of a contract list's "Cobrança" column on one row (its row key, the status stored
// as the list read it, the status it shows, the row's account executive): for a user who may change
// it, the next status written over the one read (GravaStatusCobranca), the list read again
// (`recarrega`), then what another workstation did told; whether the user may could not be read:
// told, nothing written. False when the user may not: nothing done or told, each list says it its way.
bool PassoStatusCobranca(long idContrato, int gravado, int mostrado, long idGerente, const QString& origemLog,
                         const std::function<void()>& recarrega, long idEmpresa = 0);
