#pragma once
// The billing status of a contract row (QVR_CONTRATOS.STATUS_COBRANCA: 0 not set, 1 paying, 2 not
// paying) as the contract lists show it and step it on a double-click of their "Cobrança" column.
#include <QString>

// The text of a status in the lists: "Pagante", "Não-Pag.", "???" for anything else.
QString TextoStatusCobranca(int status);

// Whether the logged-in user may change the status of a row with that account executive: management
// (VerificaUsuarioGerente) or the row's own account executive. The executive must be one (id above 0)
// and the user must have an e-mail: two empty e-mails are no match.
bool PodeAlterarStatusCobranca(long idGerente);

// The next status on a double-click: 0 -> 1, 1 -> 2, anything above 1 -> 0; a negative one stays.
int ProximoStatusCobranca(int status);

// Writes the status of one contract row (number and annex) through the audited write. A failure is
// told by the audited write itself; a lost connection goes to the log as `origemLog` + " - Erro: ".
[[nodiscard]] bool GravaStatusCobranca(long numContrato, long numAnexo, int status, const QString& origemLog);
