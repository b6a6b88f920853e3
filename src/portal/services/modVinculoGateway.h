#pragma once
// The link between a gateway and a business contract, held on both sides (QVR_CONTRATOS.CONTROLLERID
// in the business database, CONTROLLERS.ID_Contrato in the portal), and the franchise that owns a
// gateway and its measurement points (CODIGODONO).
//
// The portal writes run on cnWeb directly, never through the portal write queue: while the portal is
// down they fail, write their log line and tell the caller.
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// Portal side of the link: the gateway takes the contract only while the portal still gives it the
// contract its caller read (`contratoLido`, Null read as 0), a guard the statement carries in its own
// text. False (and a log line) when the portal is down or refused the statement; `escrito` (when given)
// says whether the gateway took it (not: it moved meanwhile, or the id does not exist).
[[nodiscard]] bool SalvaIDContratoNoGW(long controllerId, long idContrato, long contratoLido, bool* escrito = nullptr);
// Business side of the link, through the audited execution: the contract takes the gateway only while,
// as the statement runs, it holds no gateway (0 or Null) or this one, a guard the statement carries in
// its own text. False (and a log line) when the database refused it; `escrito` (when given) says
// whether the contract took it (not: it holds another gateway, or the row does not exist).
[[nodiscard]] bool SalvaGWNoContrato(long idContrato, long controllerId, bool* escrito = nullptr);
// Writes both sides of the link, over the portal's link as the caller read it (`contratoLido`). The
// portal side goes first, so a portal that is down, or a gateway that moved meanwhile, leaves both sides
// untouched (false, a log line). When the portal side was written and the contract could not be (a
// refusal, or a contract that holds another gateway), the link is half done: it is logged, the user is
// told, and the result is false.
[[nodiscard]] bool VinculaGatewayContrato(long idContrato, long controllerId, long contratoLido);

// The gateway browser's repair of a link the portal lacks (the contract row names the gateway, the
// portal gave it `contratoLido`, no contract): written only while, when it is written, the contract row
// still names the gateway (read again and held in a business transaction) and the portal still shows
// what was read, so a link another workstation undid or made elsewhere meanwhile is never written back.
enum class AcertoVinculo {
    Acertado, // the portal's gateway took the contract
    Mudou,    // either side changed meanwhile: nothing written
    Falhou,   // a database could not be read or refused the statement (logged): nothing written
    Ocupado,  // the contract the portal names holds another gateway, or has no row: nothing written
};
[[nodiscard]] AcertoVinculo AcertaVinculoNoPortal(long controllerId, long idContrato, long contratoLido);
// The repair the other way (the portal names contract `idContrato`, the gateway was listed under the
// business row `contratoLido`, which holds no contract's link): the contract takes the gateway only
// while the row it was listed under still names the gateway (read again and held in the same business
// transaction) and no other contract row has taken it, so a row another workstation deleted or moved
// meanwhile, or a link it made elsewhere, writes nothing.
[[nodiscard]] AcertoVinculo AcertaVinculoNoContrato(long controllerId, long idContrato, long contratoLido);

// ---- one link per gateway and per contract, as a contract save writes it ----

// The contract, other than `idContrato`, that holds a gateway: named by the portal's
// CONTROLLERS.ID_Contrato, or a business row whose CONTROLLERID is the gateway. `descricao` names it
// for the user ("contrato 037 / anexo 002"; "contrato de ID 30, que não existe no cadastro de
// contratos" when the portal names a contract no business row has).
struct OutroContratoGateway {
    long idContrato = 0;
    QString descricao;
};
// False (log line) when either side could not be read; `outro.idContrato` 0 when no other holds it.
bool OutroContratoDoGateway(long controllerId, long idContrato, OutroContratoGateway& outro);
// Before a contract takes a gateway that another contract holds, the user is asked, naming that
// contract. True when the gateway is free or the user agreed; false when the user declined or the
// holders could not be read (told). `visto` (when given): the contract the question was about (0 when
// the gateway was free), for the write to find it held as asked.
bool ConfirmaGatewayDeOutroContrato(long controllerId, long idContrato, long* visto = nullptr);

// The gateway a contract row holds now (0 for none or Null). False (log line) when it could not be read.
bool GatewayDoContrato(long idContrato, long& controllerId);

// What the portal said before a link was written, to put it back.
struct VinculoPortalAnterior {
    QList<long> gatewaysDoContrato;   // the gateways that named the contract
    long contratoDoGateway = 0;       // the contract the new gateway named
};
// The portal side of a contract's link, in one portal transaction: every gateway that names the
// contract, but `controllerId`, lets it go, and `controllerId` (when above 0) takes it from no contract,
// this one or `dono`, the one the user agreed to take it from. So the portal never shows two gateways
// on one contract. The gateway's link is read in that transaction, held until it ends: one another
// workstation gave to any other contract since the save's check changes nothing, and `*ligadoAOutro`
// says so. False (log line, nothing changed) then, and when the portal is down or refused a statement.
[[nodiscard]] bool VinculaGatewayNoPortal(long idContrato, long controllerId, long dono, VinculoPortalAnterior& anterior,
                                          bool* ligadoAOutro = nullptr);
// Puts back what VinculaGatewayNoPortal changed. False (log line) when that failed too.
[[nodiscard]] bool DesfazVinculoNoPortal(long idContrato, long controllerId, const VinculoPortalAnterior& anterior);
// The business side: the contract row takes the gateway and any other row that claimed it lets it go.
// Runs on `conexao` (inside the caller's transaction); a refused statement throws.
void VinculaGatewayNoContrato(db::Connection& conexao, long idContrato, long controllerId);

// The customer company of the gateway's contract in force (CondicaoContratoEmVigor; the newest of
// several): the installation company, or the contracting company when that is Null or 0; 0 when no
// contract in force holds the gateway (a rescinded one that still names it does not).
long BuscaEmpresaInstController(long controllerId, bool* consultou);

// Owner of a gateway; 0 for an id below 1 (no query), none, or failure.
long EmpresaDona(long controllerId, bool* consultou);
// Owner of a measurement point; 0 for a point without one (a Null owner) and for a read that failed
// (log line), which `consultou` tells apart.
long RetornaEmpresaDona(long substationId, bool* consultou);
// Sets the owner of a gateway and of all its points, both or neither: the two statements run in one
// portal transaction. False (log line) when the portal is down or refused either statement.
[[nodiscard]] bool SalvaEmpresaDona(long controllerId, long codigoDono);
