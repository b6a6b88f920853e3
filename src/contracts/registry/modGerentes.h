#pragma once
// Account executives of contracts and measurement points: carrying a company's new responsible
// person into its contracts and into the portal points of their gateways.
// A program user is an account executive when QVR_AUTORES.WebGerenteID holds his GERENTEID in the
// portal; the same id goes to QVR_CONTRATOS.GerenteID and SUBSTATIONS.GerenteID.

// The user's portal account-executive id; 0 when the id is below 1, the user has no row or none.
long RetornaWebGerID(long idAutor);

// Gives the user's account-executive id to every contract row in which the company is the contracting
// or the installation party, and to the portal points of the gateways serving those rows. A user who
// is no account executive changes nothing. Failures are logged, not reported.
void IndicaNovoResponsavelPelaEmpresa(long idEmpresa, long idAutor);

// Gives the account executive to the points of every gateway whose portal record serves the contract
// row (CONTROLLERS.ID_CONTRATO), directly on the portal connection.
void IndicaNovoGerenteParaContrato(long idContrato, long idGerente);
