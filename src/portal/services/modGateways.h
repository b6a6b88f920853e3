#pragma once
// Read-only lookups of the gateways of the portal (CONTROLLERS): name, serial number, linked contract,
// defect code, SIM card, phone line, device family and details; the gateway of a serial number or of
// a measurement point; the phone number the component inventory holds for a SIM card; and the
// mobile-operator code set with its combo box.
//
// Every lookup follows the same read-only pattern (see ConsultaPrimeiraLinha): a default result, an
// optional guard, one forward-only read-only recordset whose first row alone is read, the recordset
// closed on every path, and on failure one line in the daily log and the result as it stood. None of
// them writes anything and none raises to its caller.
#include "core/app/modConsulta.h"
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

// OperadoraCelular: the mobile operator of a SIM card (CONTROLLERS.OPERADORA), the two-digit number at
// characters 5 and 6 of the SIM number; 99 when not defined or not one of the four.
enum OperadoraCelular : int { ocTim = 3, ocClaro = 5, ocVivo = 10, ocOi = 31, ocNaoDefinida = 99 };

// ---- gateway lookups (portal connection, except RetornaNumeroCelular) ----------------------------------

// Gateway of a measurement point; 0 for a point id of 0 or below (no query), no row, Null or failure.
long BuscaControllerID(long substationId, bool* consultou);
// Name of a gateway: the alternative name when it is not blank, else CONTROLLERNAME.
QString RetornaControllerName(long controllerId, bool* consultou);
// Defect bits (PERDATOTAL), uninterpreted.
long RetornaCodigoDefeito(long controllerId, bool* consultou);
// The three serial-number readers differ in guard and in what they make of a negative serial:
// RetornaControllerSerialNumber returns it unchanged, the other two give 0; RetornaSerialNumber does
// not query a gateway id of 0.
long RetornaControllerSerialNumber(long controllerId, bool* consultou);
long RetornaSerialNumber(long controllerId, bool* consultou);
long BuscaSerialNumber(long controllerId, bool* consultou);
// Contract linked to the gateway (ID_CONTRATO); 0 for none.
long RetornaIDContrato(long controllerId, bool* consultou);
long RetornaContratoController(long controllerId, bool* consultou);
// Gateway of a serial number (the first row when several share it); 0 when none.
long RetornaCID(long serialNumber, bool* consultou);
// The gateway belongs to the Qz family: its RSP_ID is Null or empty.
bool IsQz(long controllerId, bool* consultou);
// The trimmed SIM number, or "" when it is shorter than 10 characters.
QString RetornaNumeroSIMMCard(long controllerId, bool* consultou);
// Phone number of a SIM card in the business database's component inventory; "" when it has fewer
// than 8 characters.
QString RetornaNumeroCelular(const QString& numeroSIM, bool* consultou);
// Details of a gateway; every output is cleared first and set from its column when not Null. True when
// the portal has the gateway (false too when it could not be asked: see `consultou`).
bool BuscaDetalhesGateway(long controllerId, QString& nome, long& idContrato, QString& versao, QString& sim,
                          long& modelo, long& serialNumber, QString& linhaTelefone, bool* consultou);

// Combo index (0 "Não definida", 1 "Tim", 2 "Claro", 3 "Oi", 4 "Vivo") of the operator of a SIM number.
short RetornaIndexOperadoraCelular(const QString& numeroSIM);
// Fills the form's combo box cboOperadora with the five operator entries in combo-index order; a form
// without it is left as it is.
void PreencheCboOperadora(QWidget* frm);
