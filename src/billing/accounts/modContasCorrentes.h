#pragma once
// Current accounts of the companies billed through one (franchise and partner companies): the shared
// insert of one movement, the test whether a company has an account at all, the movement-type combo
// and the copy of a company header between two windows.
#include <QDateTime>
#include <QString>
#include <QVector>

class LinhasCarregadas;
class QWidget;

// TipoMovimentoCC (QVR_CONTAS_CORRENTES.TIPO), the list index of the type combo.
enum TipoMovimentoCC : short { tmDebito = 0, tmCredito = 1 };

// Inserts one open movement through the audited execution on cnLocal. The amount is cut to cents
// (Trunca) and the cut value is left in `valor`. Texts are quoted. False, with the log line
// "IncluiContaCorrente - Erro: ...", when the row was not written; inside the caller's transaction
// a failure leaves the transaction for the caller to undo.
[[nodiscard]] bool IncluiContaCorrente(long idEmpresa, const QDateTime& data, long numContrato, long numAnexo, const QString& descricao,
                         double& valor, const QString& detalhes, short tipo);

// The name under which a window keeps a movement it loaded (LinhasCarregadas), by its IDMOVTOCC.
QString NomeMovimentoCC(long id);
// The name under which the ledger keeps the contract rows its invoice proposal took the contract's
// number and description from.
inline constexpr const char* kContratoPropostaCC = "contrato da fatura";

// How closing movements into an invoice ended.
enum class FechamentoCC {
    Fechados,    // every movement closed
    JaFechados,  // one was closed by another invoice (or deleted) meanwhile: none was closed
    Alterados,   // one was changed meanwhile (its amount, say): none was closed
    ContratoAlterado, // the contract the proposal named was changed or deleted meanwhile: none was closed
    Falhou,      // the database refused: none was closed
};
// Closes the open movements with these ids (IDMOVTOCC) into the invoice of that day and number, all or
// none, directly on cnLocal (no audit rows), inside the caller's transaction when there is one. The
// invoice was proposed from the movements as the window loaded them, kept in `carregadas`
// (NomeMovimentoCC): each is read again first, and one another workstation changed, deleted or closed
// since is never closed into an invoice that no longer adds it up; so are the contract rows kept under
// kContratoPropostaCC, when there are any. Each update takes only a movement
// still open and must change exactly its row. Shows nothing; on Falhou `erro` holds the reason (also
// logged "FechaFatura - Erro: ...").
FechamentoCC FechaMovimentosCC(const QVector<long>& ids, const LinhasCarregadas& carregadas, const QDateTime& dataFatura,
                               const QString& numFatura, QString& erro);
// What the user is told when the closing did not end in Fechados ("" when it did).
QString MensagemFechamentoCC(FechamentoCC resultado);

// Whether the company is the contracting party of a franchise or partner contract (it then has a
// current account). False for an id of 0 or less (no query) and when the read fails (logged).
bool TemContaCorrente(long idEmpresa, bool* consultou);

// Empties the form's cboTipo and adds "Débito" and "Crédito" (list index = TipoMovimentoCC). Nothing
// when the form has no such combo.
void PreencheCboTipoMov(QWidget* form);

// Copies the texts of txtNomeFantasia, txtRazaoSocial, txtTelefone, txtFax, txtCidade, txtCNPJ and
// txtIE from one window to another, each by name, with their marks of not read whole; a box missing on
// either side is skipped.
void CopiaDadosEmpresa(QWidget* destino, QWidget* origem);
