#pragma once
// A company's data in the ERP as the business database keeps it (customer code, sales-order type,
// ISS), and the ERP's view of the customer's credit.
#include "core/db/Connection.h"

#include <QString>

// Reads the company's ERP customer code, ISS rate (a positive percentage divided by 100) and
// sales-order type. The ISS and the order type are reset first; the code stays as the caller had it
// when the company has no row. 0 when the read ran, -1 when it failed.
[[nodiscard]] long BuscaDadosSAPEmpresa(long idEmpresa, QString& codigoSAP, double& iss, QString& tipoOrdem);

// What CODIGO_SAP holds (and the customer column of the ERP's order header): every box the code is
// typed into takes that many characters.
inline constexpr int kTamanhoCodigoSAP = 20;

// The company's trimmed CODIGO_SAP; "" when it is Null or blank, the company is missing or the read
// fails (logged).
QString RetornaCodigoEmpresaBaaN(long idEmpresa, bool* consultou);

// The company's municipal registration (emp_InscMunicipal) read on `conexao`; "" when the company
// has no row or the registration is Null, and when the read fails (logged " :: General ::
// getInscricaoMunicipal - Erro: "), which `consultou` tells apart.
QString getInscricaoMunicipal(const db::ConnectionPtr& conexao, long idEmpresa, bool* consultou);

// The customer's block status, credit limits and open balance in the ERP. No credit read reaches the
// ERP: every customer answers as not blocked, limits 9999999 and balance 0.
bool RetornaStatusClienteBaaN(const QString& codigoCliente, long& bloqueio, long& limite,
                              double& valorLimite, double& valorDevido);
