#pragma once
// The company block of a form (trade and corporate name, phones, city, postal code, CNPJ, state
// registration, payment condition or payment form, street): the fillers set every control of the
// block that the form has, found by name, from the company's row of QVR_EMPRESAS. A form carries
// only the controls it wants filled. Nothing is written; a company without a row leaves the form as
// it was; a failure writes one log line and leaves what was set so far.
#include <QString>

class QWidget;

// From the fiscal (main) address; cboCondPgto, filled by PreencheCboCondPgto, selects the
// company's payment condition. Without txtEstado on the form, txtCidade shows "city/state".
void CarregaDadosEmpresa(long idEmpresa, QWidget* form);
// From the billing address; cboFormaPagto selects the company's payment form by item data.
void CarregaDadosCobrancaEmpresa(long idEmpresa, QWidget* form);

// One company's names, fiscal address, phones, tax ids and coordinates, each as stored (Null gives
// the empty text; nothing is trimmed); the coordinates as the database writes the number, "0" for Null.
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
// ("BuscaDadosEmpresa - Erro: ") and gives 0.
long BuscaDadosEmpresa(long idEmpresa, DadosEmpresa& dados);
