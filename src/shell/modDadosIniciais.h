#pragma once
// The reference rows that the first run stores in a new embedded business database, so that a new
// installation walks its main road (a company, its contact, a monitoring contract and its invoice
// rows) before anyone has filled its tables: no screen creates payment conditions or service types,
// and the monitoring contract takes its prices from contract model 7. The owner company under which
// contacts without a company are filed (IDEmpresaContatosSemEmpresa) is created too, so that those
// contacts are listed.
//
// Every text of these rows ends in kMarcaDadoInicial: an administrator recognises them and changes or
// removes them (the contract model and its prices on the contract-models screen, the rest in the
// database). A real server's databases are never seeded: only the first run, which creates the
// embedded databases, calls this.
#include "core/db/Connection.h"

inline constexpr const char* kMarcaDadoInicial = " (padrão)";

// Stores the rows on `conexao` through the audited execution, inside the caller's transaction.
// Throws db::DbError when a statement fails.
void GravaDadosIniciais(db::Connection& conexao);
