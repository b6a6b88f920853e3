#pragma once
// The company block of a form (trade and corporate name, phones, city, postal code, CNPJ, state
// registration, payment condition or payment form, street): the fillers set every control of the
// block that the form has, found by name, from the company's row of QVR_EMPRESAS. A form carries
// only the controls it wants filled. Nothing is written; a company without a row leaves the form as
// it was; a failure writes one log line and leaves what was set so far, and marks the block's text
// boxes the form has as not read whole (core/forms/LeituraIncompleta.h, naming kLeituraDadosEmpresa),
// so that blank boxes never stand for the company; a read that answers takes those marks off.
#include <QString>
#include <optional>

class QWidget;

// What a company block's box marked as not read names.
inline const QString kLeituraDadosEmpresa = QStringLiteral("os dados da empresa");

// From the fiscal (main) address; cboCondPgto, filled by PreencheCboCondPgto, selects the
// company's payment condition. Without txtEstado on the form, txtCidade shows "city/state".
void CarregaDadosEmpresa(long idEmpresa, QWidget* form, bool* consultou);
// From the billing address; cboFormaPagto selects the company's payment form by item data.
void CarregaDadosCobrancaEmpresa(long idEmpresa, QWidget* form, bool* consultou);

// One company's names, fiscal address, phones, tax ids and coordinates, each as stored (Null gives
// the empty text; nothing is trimmed); the coordinates as numbers with every digit they have, a point
// before the decimals ("-25.43219876"), the same on every database engine, "0" for Null.
struct DadosEmpresa {
    QString RazaoSocial;
    QString Endereco;
    QString Cidade;
    QString Estado;
    QString NomeFantasia;
    QString Telefone;
    QString Fax;
    QString CNPJ;
    QString IE;
    QString Latitude;
    QString Longitude;
};
// The company's id when its row exists, else 0 (the texts then empty); a failure is logged
// ("BuscaDadosEmpresa - Erro: ") and gives 0 (`consultou` as in Consultou of modGateways.h).
long BuscaDadosEmpresa(long idEmpresa, DadosEmpresa& dados, bool* consultou);

// A latitude or longitude text (as BuscaDadosEmpresa gives it, or as typed) as a SQL number: a decimal
// comma becomes a point whatever the locale wrote, and a text that is no number gives 0. A statement
// that writes coordinates puts them in through this, unquoted.
QString CoordenadaSQL(const QString& texto);

// The installation-site block of a form (the boxes named txtInst...), from the company's row:
// txtInstEmpresa, txtInstEndereco, txtInstBairro, txtInstCidade ("city/state", slash always written),
// txtInstCEP and txtInstTelefone as stored, and txtInstContato / txtInstCargo from its principal contact
// are required (a form without one of them ends the fill with a log line); txtInstFax, txtInstCNPJ,
// txtInstIEst (trimmed) and txtInstEmail are set when the form has them. On the annex form
// ("frmContratoAnexo") an empty txtDescricao becomes "Monitoração " + the trade name in capitals. A
// company without a row empties the required boxes and, on any form, an empty txtDescricao becomes
// "Monitoração ". `nomeFantasia`: the company's trade name as stored (empty for Null) when its row
// was read, none otherwise.
void CarregaDadosEmpresaAnexo(long idEmpresa, QWidget* form, bool* consultou, std::optional<QString>* nomeFantasia = nullptr);
// The contact boxes of that block (txtInstContato, txtInstCargo, and txtInstEmail when present) from the
// company's principal contact, or its first by name; emptied when the company has no contact.
void CarregaDadosContato(long idEmpresa, QWidget* form, bool* consultou);
// The company's state, trimmed; "" when there is none (or on failure, which is logged).
QString BuscaEstadoUF(long idEmpresa, bool* consultou);
// The company's line of business (IDRamoAtividade); 0 when there is none (or on failure, logged).
long BuscaRamoAtividade(long idEmpresa, bool* consultou);
