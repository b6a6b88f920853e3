#pragma once
// Input rules of the order fields, one implementation for every form that shows a production order
// or a delivery (frmOrdemProducao, frmFaturaOP) and for the number boxes of the product editor:
// which characters a box takes (typed, pasted or dropped), Enter moving on, and numbers reformatted
// when the user leaves a box.
#include "core/forms/CadastroDevolvido.h"

#include <QString>

#include <optional>

class Form;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QShowEvent;
class QWidget;

// Attaches the rules to the order boxes the form has (by name): text boxes drop "+", double quotes,
// "%" and apostrophes and move on with Enter; quantity and delivery term are whole-number boxes
// (fiInteiro: typed as any number, a fraction refused when read); prices
// ("########0.00") and tax rates ("##0.0") take one decimal comma and are reformatted on leaving
// (Form::FormataNumeroAoSair); the remarks box keeps Enter as a line break; priority and ERP code
// take any key; Enter in the date picker, the product and the author chooser moves on too.
void InstalaRegrasCamposOP(Form* form);
// The quantity (five digits) and the delivery term (four) are whole numbers typed as numbers are
// written, so their boxes take the grouping point and a decimal comma: "99.999,00" and "9.999,00".
constexpr int kTamanhoQtdeOP = 9;
constexpr int kTamanhoPrazoOP = 8;
// The quantity and delivery term the form will write (its enabled boxes) read as whole numbers
// (InteiroDaCaixa, "Quantidade" and "Prazo de Entrega"), and its prices and rates as numbers
// (NumeroDaCaixa, "Preço do Produto", "IPI", "Preço do Serviço", "ISS"): false after the message
// naming the first that is none, with the focus on it, so that a save or a delivery writes nothing.
// `precoVazioEhZero`: an empty price box is 0 (a new order), else it is refused as no number (a
// stored order's save and a delivery write no empty price).
bool CaixasLegiveisOP(Form* form, bool precoVazioEhZero);

// The controls both order forms build alike: a text box with its maximum length, column (Tag) and
// alignment; the same box shown only (disabled); a combo with its column.
QLineEdit* CaixaOP(QWidget* pai, const char* nome, int tamanho, const char* tag = nullptr, Qt::Alignment alinhamento = Qt::AlignLeft);
QLineEdit* ExibicaoOP(QWidget* pai, const char* nome, int tamanho, Qt::Alignment alinhamento = Qt::AlignLeft);
QComboBox* ComboOP(QWidget* pai, const char* nome, const char* tag = nullptr);

// The customer's block of the order forms (display only), with its default payment combo captioned
// "Padrão Pagamento" and named `nomePagto` (its list and whether it is enabled are the form's).
struct QuadroEmpresaOP {
    QGroupBox* quadro = nullptr;
    QLineEdit *txtNomeFantasia = nullptr, *txtRazaoSocial = nullptr, *txtEndereco = nullptr, *txtCidade = nullptr,
              *txtCEP = nullptr, *txtTelefone = nullptr, *txtFax = nullptr;
    QComboBox *cboEstado = nullptr, *cboPagto = nullptr;
};
QuadroEmpresaOP MontaQuadroEmpresaOP(QWidget* form, const QString& titulo, const char* nomePagto);

// The author and product choosers' "Outros..." (TrataOutros): the quick-add dialog of that kind, then
// the author list refilled for `acao`, the product list with the active products only; `origem`
// (OrigemForm) tells the product editor whom to hand the product to.
void EscolheAutorOP(QWidget* form, QComboBox* cboAutor, long acao, CadastroDevolvido& autorNovo);
void EscolheProdutoOP(QWidget* form, QComboBox* cboProduto, short origem, CadastroDevolvido& produtoNovo);

// Each opening of an order form prepares it once: true for the first show the program itself makes
// after the opener asked for it (`preparar`, which it clears); coming back from the form's own
// dialogs does not prepare again, so what the user typed stays.
bool PreparaNaAbertura(QShowEvent* e, bool& preparar);

// "&Excluir" of the order forms: asks "Confirma EXCLUSÃO desta Ordem de Produção ?", then deletes the
// row of `tabela` with the order of its number as stored and all its deliveries (ExcluiOrdemProducao).
// True when something was deleted, or the row the form shows was deleted meanwhile by another
// workstation (told, nothing deleted); a failure is logged and told by ExcluiOrdemProducao, and so is a
// row given meanwhile to another company than `idEmpresa` (nothing deleted, false).
bool ConfirmaExclusaoOP(const QString& tabela, long idOP, std::optional<long> idEmpresa = std::nullopt);
