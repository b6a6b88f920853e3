#pragma once
// Account executives of contracts and measurement points: the lookups around them, the combo of the
// contract editors, and the write-through of an account executive to the rows of one contract or
// one company and to the portal points of their gateways.
// A program user is an account executive when QVR_AUTORES.WebGerenteID holds his GERENTEID in the
// portal (GERENTES); the same id goes to QVR_CONTRATOS.GerenteID and SUBSTATIONS.GerenteID.
#include <QString>

class QWidget;

// GERENTEID of the contract row (annex 0: the contract's own row, or the lowest annex of the number
// when it has none); 0 when none or for a number below 1 (no query).
long BuscaGerente(long numContrato, long numAnexo, bool* consultou);
// Refills the form's cboGerente with the portal's account executives (GERNOME, item data GERENTEID);
// a single blank entry when the portal is not connected.
void PreencheCboGerente(QWidget* form, bool* consultou);
// "Mostra Gerente" of the contract editors: cboGerente refilled (PreencheCboGerente) with the
// contract's stored account executive `idGerente` selected again, so that a refill alone changes
// nothing the save writes; with none (0) nothing is selected, never the first executive listed.
// False when the list could not be read: the stored executive may be missing from it, and the caller
// marks its editor unread.
[[nodiscard]] bool MostraGerentesContrato(QWidget* form, long idGerente);
// GERENTEID of the gateway's first point (lowest SUBDEVICEID, not of type 99); 0 when none.
long RetornaGerenteID(long controllerId, bool* consultou);
// Position in the form's cboGerente of the entry of that id; -1 for an id below 1 or not listed.
int RetornaGerenteIndex(QWidget* form, long idGerente);
// GERNOME of the account executive; "" when none.
QString RetornaNomeGerente(long idGerente, bool* consultou);
// E-mail of a program user, trimmed and in lower case: by account executive id (WebGerenteID) when
// `porGerente`, else by user id. "" when none (a Null address is logged as a failure, yet counts as
// none for `consultou`, as in Consultou of modGateways.h).
QString BuscaEmailAutor(long id, bool porGerente, bool* consultou);

// The user's portal account-executive id; 0 when the id is below 1, the user has no row or none (a
// Null id is logged as a failure, yet counts as none for `consultou`).
long RetornaWebGerID(long idAutor, bool* consultou);

// Gives the account executive to every row of the contract number (audited) and, in the same action
// (PortalDaAcao), to the points of the gateways of its rows that are not rescinded: owed to the portal
// in the business transaction, each only while the portal still links that gateway to the row. A
// refusal of either database writes nothing and tells the user "Erro ao cadastrar gerente. Tente
// novamente."; a portal that is down gets its part through the queue ("Comando armazenado !!!").
// True when everything was written (the portal's part possibly queued: false then, the user told).
[[nodiscard]] bool CadastraGerenteContrato(long numContrato, long idGerente);

// Gives the user's account-executive id to every contract row in which the company is the contracting
// or the installation party and, in the same action, to the portal points of the gateways the portal
// links to those rows (owed as CadastraGerenteContrato owes its part). A user who is no account
// executive changes nothing; a user whose account-executive id could not be read changes nothing
// either, and the user is told, as for a refusal. True when everything was written (or nothing had to be).
[[nodiscard]] bool IndicaNovoResponsavelPelaEmpresa(long idEmpresa, long idAutor);

// Gives the account executive to the points of every gateway whose portal record serves the contract
// row (CONTROLLERS.ID_CONTRATO), directly on the portal connection. False (after its log line) when
// the portal could not be read or written.
[[nodiscard]] bool IndicaNovoGerenteParaContrato(long idContrato, long idGerente);
// The same as one statement, for an action that owes it to the portal: the portal finds the contract
// row's gateways when it runs it.
QString ComandoGerenteDoContrato(long idContrato, long idGerente);

// What the user is told when account executives could not reach the portal's points.
QString MensagemGerentePortal();
