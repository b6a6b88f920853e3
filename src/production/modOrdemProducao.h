#pragma once
// Lookups of the production-order forms (the order editor and the delivery billing form): the state
// list, the company block, the next order number, the contracts made from an order, and the search
// statement of a company's order list. Only the deletion shows a message; failures are logged.
#include <QString>

#include <optional>

namespace db {
class Connection;
}

class QWidget;

// Adds the 27 state abbreviations to the form's "cboEstado" (not cleared first, no ItemData).
void PreencheCboUF(QWidget* form);
// The state abbreviations in the order of that list.
const QStringList& SiglasUF();

// Copies the company's trade and corporate name, address, city, postal code, phone and fax into the
// form's boxes of those names, its state into cboEstado (by text) and, when the form has a
// "cboFormaPagto", its payment form (the blank entry when it has none). No company: nothing changes.
void MostraEmpresaOP(long idEmpresa, QWidget* form, bool* consultou);

// Takes the next production-order number: one above the highest number given so far and above every
// stored order's number, so the first order of an empty table gets 1. The number is taken in the
// database (QVR_NUMERACAO) at once, so two workstations never get the same one; a number whose
// order is then not saved is skipped. 0 when the number could not be taken (log line).
long RetornaNumOP();

// The row of `tabela` ("QVR_PRODUCAO" or "QVR_ENTREGAS") with key `idOP` as it stands, read inside the
// caller's transaction and held there (UPDLOCK, HOLDLOCK): the order's number and company, a Null one
// read as 0 (no number, no company); nothing when the row is gone. A failed read throws.
struct OrdemGravada {
    long numOP = 0;
    long idEmpresa = 0;
};
std::optional<OrdemGravada> LeOrdemGravada(db::Connection& c, const QString& tabela, long idOP);

// Deletes the row of `tabela` ("QVR_PRODUCAO" or "QVR_ENTREGAS") with key `idOP` - the one the window
// shows - with the production order of its number as stored when the deletion runs and every delivery
// of that number, through the audited execution, in one transaction: all or none. A row without order
// number goes alone (never every order numbered 0). One another workstation deleted meanwhile deletes
// nothing, is told, and counts as gone (true). False (and a log line) when anything failed; a failed
// read or connection is told as well. `idEmpresa`: the company the window was opened under, compared
// with the company of the row as read for the deletion (a Null one read as 0); a row given to another
// company meanwhile deletes nothing and is told (false). Without it, any company's row goes.
[[nodiscard]] bool ExcluiOrdemProducao(const QString& tabela, long idOP, std::optional<long> idEmpresa = std::nullopt);

// The number of contracts made from the order with this number (any type, annex or state); 0 on a
// failure (`consultou` as in Consultou of modGateways.h).
long BuscaContratoOP(long numOP, bool* consultou);

// The filter of a company's order list for a search text, as the list builds it: an empty text lists
// every order of the company; a number searches the order number; a date searches the order date
// (the day, at midnight); any other text searches the customer's order reference from its start,
// "*" standing for any text. The text reaches the statement through SqlQuote.
QString FiltroBuscaOrdemProducao(const QString& texto, long idEmpresa);
// The whole statement of the list (columns, filter, newest order number first).
QString MontaBuscaOrdemProducao(const QString& texto, long idEmpresa);

// The LIKE pattern of a search box: "*" becomes "%", and without "*" a "%" is appended, so a text
// matches values that begin with it. A "%" or "_" typed stays a wildcard.
QString PadraoBusca(const QString& texto);
// The product list's statement (active products whose code or description matches, by description).
QString MontaBuscaProdutos(const QString& texto);
