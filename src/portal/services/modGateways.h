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
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

// OperadoraCelular: the mobile operator of a SIM card (CONTROLLERS.OPERADORA), the two-digit number at
// characters 5 and 6 of the SIM number; 99 when not defined or not one of the four.
enum OperadoraCelular : int { ocTim = 3, ocClaro = 5, ocVivo = 10, ocOi = 31, ocNaoDefinida = 99 };

// ---- the read-only lookup pattern, shared by the portal lookups -------------------------------------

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
// ask (0, "", 1900-01-01: the same answer as "no row") takes `bool* consultou = nullptr` as its last
// parameter. A caller that only shows the answer leaves it out; a caller that writes, charges,
// deletes, queues or guards on the answer passes it and, when it comes back false, acts on nothing
// and tells the user what could not be read. Sets `*consultou` (when given) to `ok` and returns `ok`;
// a guard that answered without asking counts as asked.
inline bool Consultou(bool* consultou, bool ok = true)
{
    if (consultou)
        *consultou = ok;
    return ok;
}

// Conversions of a column value that take the failure path (ErroConversao) on Null or out of range.
long CampoLong(const db::Field& campo);   // 32-bit
short CampoInt(const db::Field& campo);   // 16-bit
bool CampoBool(const db::Field& campo);
QDateTime CampoData(const db::Field& campo);

// ---- gateway lookups (portal connection, except RetornaNumeroCelular) ----------------------------------

// Gateway of a measurement point; 0 for a point id of 0 or below (no query), no row, Null or failure.
long BuscaControllerID(long substationId, bool* consultou = nullptr);
// Name of a gateway: the alternative name when it is not blank, else CONTROLLERNAME.
QString RetornaControllerName(long controllerId, bool* consultou = nullptr);
// Defect bits (PERDATOTAL), uninterpreted.
long RetornaCodigoDefeito(long controllerId, bool* consultou = nullptr);
// The three serial-number readers differ in guard and in what they make of a negative serial:
// RetornaControllerSerialNumber returns it unchanged, the other two give 0; RetornaSerialNumber does
// not query a gateway id of 0.
long RetornaControllerSerialNumber(long controllerId, bool* consultou = nullptr);
long RetornaSerialNumber(long controllerId, bool* consultou = nullptr);
long BuscaSerialNumber(long controllerId, bool* consultou = nullptr);
// Contract linked to the gateway (ID_CONTRATO); 0 for none.
long RetornaIDContrato(long controllerId);
long RetornaContratoController(long controllerId);
// Gateway of a serial number (the first row when several share it); 0 when none.
long RetornaCID(long serialNumber, bool* consultou = nullptr);
// The gateway belongs to the Qz family: its RSP_ID is Null or empty.
bool IsQz(long controllerId);
// The trimmed SIM number, or "" when it is shorter than 10 characters.
QString RetornaNumeroSIMMCard(long controllerId);
// Phone number of a SIM card in the business database's component inventory; "" when it has fewer
// than 8 characters.
QString RetornaNumeroCelular(const QString& numeroSIM);
// Details of a gateway; every output is cleared first and set from its column when not Null.
void BuscaDetalhesGateway(long controllerId, QString& nome, long& idContrato, QString& versao, QString& sim,
                          long& modelo, long& serialNumber, QString& linhaTelefone, bool* consultou = nullptr);

// Combo index (0 "Não definida", 1 "Tim", 2 "Claro", 3 "Oi", 4 "Vivo") of the operator of a SIM number.
short RetornaIndexOperadoraCelular(const QString& numeroSIM);
// Fills the form's combo box cboOperadora with the five operator entries in combo-index order; a form
// without it is left as it is.
void PreencheCboOperadora(QWidget* frm);
