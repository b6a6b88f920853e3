#pragma once
// The link between a gateway and a business contract, held on both sides (QVR_CONTRATOS.CONTROLLERID
// in the business database, CONTROLLERS.ID_Contrato in the portal), and the franchise that owns a
// gateway and its measurement points (CODIGODONO).
//
// The portal writes run on cnWeb directly, never through the portal write queue: while the portal is
// down they fail, write their log line and tell the caller.

// Portal side of the link. False (and a log line) when the portal is down or refused the statement;
// a gateway id that does not exist changes nothing and is not a failure.
bool SalvaIDContratoNoGW(long controllerId, long idContrato);
// Business side of the link, through the audited execution.
bool SalvaGWNoContrato(long idContrato, long controllerId);
// Writes both sides of the link. The portal side goes first, so a portal that is down leaves both
// sides untouched (false). When the portal side was written and the contract could not be, the link
// is half done: it is logged, the user is told, and the result is false.
bool VinculaGatewayContrato(long idContrato, long controllerId);

// The customer company of the gateway's contract: the installation company, or the contracting
// company when that is Null or 0; 0 when no contract holds the gateway.
long BuscaEmpresaInstController(long controllerId);

// Owner of a gateway; 0 for an id below 1 (no query), none, or failure.
long EmpresaDona(long controllerId);
// Owner of a measurement point; a Null owner is a failure (log line) and gives 0.
long RetornaEmpresaDona(long substationId);
// Sets the owner of a gateway and of all its points, both or neither: the two statements run in one
// portal transaction. False (log line) when the portal is down or refused either statement.
bool SalvaEmpresaDona(long controllerId, long codigoDono);
