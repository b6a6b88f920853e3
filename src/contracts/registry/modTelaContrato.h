#pragma once
// What the contract editors (monitoring, franchise, annex, special services) share: named controls built for their
// layouts, the numbers and dates read from their boxes, the dialogs of other screens they open by
// name, and the column list of a QVR_CONTRATOS row written as an INSERT or an UPDATE.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"

class Form;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace db {
class Connection;
class Field;
class Recordset;
}

QLineEdit* NovaCaixaContrato(QWidget* pai, const QString& nome, int largura = 0, bool somenteLeitura = false);
QComboBox* NovoComboContrato(QWidget* pai, const QString& nome);
QLabel* NovoRotuloContrato(QWidget* pai, const QString& texto, const QString& nome = QString());
QPushButton* NovoBotaoContrato(QWidget* pai, const QString& nome, const QString& texto);

// The parts of a contract editor's screen below are plain structs that an editor inherits, so that
// their controls are the editor's own members (f->txtNomeFantasia, f->cboServico[i], ...); each part
// builds its controls, with their names, in the order the editor calls it (that order is the tab
// order).

// The company header ("Dados da Empresa"): names, phones, city, CNPJ, state registration and the
// payment condition, read-only, filled by CarregaDadosEmpresa; the label of the trade name is kept
// for an editor that reacts to it.
struct CabecalhoEmpresaContrato {
    QGroupBox* quadroEmpresa = nullptr;
    QLabel* lblNomeFantasia = nullptr;
    QLineEdit *txtNomeFantasia = nullptr, *txtRazaoSocial = nullptr, *txtTelefone = nullptr, *txtFax = nullptr,
              *txtCidade = nullptr, *txtCNPJ = nullptr, *txtIE = nullptr;
    QComboBox* cboCondPgto = nullptr;

    void montaCabecalhoEmpresa(QWidget* pai, const QString& nomeQuadro);
};

// The four dates of the contract frame: start, end, readjustment base and rescission (read-only,
// "Não Definida" until there is one).
struct DatasContrato {
    QLineEdit *txtDataInicio = nullptr, *txtDataFinal = nullptr, *txtDataBase = nullptr, *txtRescisao = nullptr;

    void montaDatas(QWidget* quadro);
    // The row "Início: / Final: / Data Base: / Rescisão:" of the contract frame's grid.
    void poeDatas(QGridLayout* grade, int linha) const;
    // A new contract: starts today and ends the day before `meses` months from today; base = start.
    void datasNovoContrato(int meses) const;
    // A stored contract shows its base date while it has no rescission, else the rescission date.
    void mostraRescisao() const;
    // A stored row's dates: the start as the loader reads it (`textoInicio`), the end and the base
    // ("dd/mm/yyyy", empty for Null) and the rescission (TextoRescisaoContrato).
    void carregaDatas(const db::Recordset& linha, const QString& textoInicio) const;
    // The save's first checks, each with its message: the user's right, an editor whose load read
    // whole (MarcaLeituraIncompleta on the editor), a start date, an end date not before the start.
    bool podeGravar() const;
};

// A money or percentage box of a contract editor and the name of its field.
struct CaixaValorContrato {
    QLineEdit* caixa;
    QString campo;
};
// The boxes read for a save, typed or pasted ("1.500,00" is 1500): the first whose text is no number
// is refused with NumeroDaCaixa's "Valor inválido no campo ... !!!" and false is returned.
bool ValoresLegiveisContrato(const QList<CaixaValorContrato>& caixas);

// The service lines ("Serviços"): per line the service combo and the quantity, adhesion-fee and
// monthly-fee boxes (named and indexed, numbers only), the two totals and the number of adhesion
// instalments.
struct LinhasServicoContrato {
    QGroupBox* quadroServicos = nullptr;
    QLabel* lblTaxaAdesao = nullptr;
    QList<QComboBox*> cboServico;
    QList<QLineEdit*> txtQtde, txtAdesao, txtMensal;
    QLabel *TotalAdesao = nullptr, *TotalMensal = nullptr;
    QLineEdit* txtVezesAdesao = nullptr;

    void montaLinhasServico(QWidget* pai, int linhas);
    // Rewrites every line's numbers in their display form and the totals (quantity x price); a
    // negotiated monthly value above 0 stands for the monthly total. A price box whose text is no
    // number keeps it, for the save to refuse.
    void somaTotaisServico(double valorNegociado) const;
    // The totals of the lines as they stand, without rewriting the lines.
    void totaisServico(double valorNegociado, double& adesao, double& mensal) const;
    void mostraTotaisServico(double valorNegociado) const;
    // The totals follow every change of a quantity or a price, in whatever order they are typed
    // (`valorNegociado` is read at each change).
    void acompanhaTotais(QObject* contexto, const double* valorNegociado) const;
    // Whether line 0 is a service delivered with a gateway ("Controlador"), else "Entrega".
    bool precisaGateway() const;
    // The caption of the gateway button that follows line 0.
    QString legendaBotaoGateway() const;
    // The prices of the model for the service chosen on `linha` (quantity 1 when it had none);
    // false when no service is chosen there, or when the prices could not be read (told; the line
    // keeps the values it held). `lido`, once prices were put in the line: the model's price row as
    // read, a value a save checks as handed (its `tabela` empty when the model has no price for the
    // service and the line took 0,00).
    bool aplicaPrecoServico(int linha, long modelo, ValorEntregue* lido = nullptr) const;
    // A quantity left empty or not a number becomes 0, with a beep.
    void confereQtde(int linha) const;
    // The price boxes of every line with the names a refusal gives them ("Taxa Adesão (linha 1)").
    QList<CaixaValorContrato> caixasDeValor() const;
    // A stored row's lines: quantity "####0", prices "##0.00" (read by `numero`), then each line's
    // service combo (by the code `codigo` reads).
    void carregaLinhasServico(QWidget* editor, const db::Recordset& linha, const std::function<double(const db::Field&)>& numero,
                              const std::function<double(const db::Field&)>& codigo) const;
    // The instalments dialog of the adhesion fee: the count it saves goes to txtVezesAdesao and the
    // marker line at the head of `obsContrato` follows it.
    void pedeParcelasAdesao(QPlainTextEdit* obsContrato) const;
};

// The contract's gateway: its name in a sunken label after "=", and the button that links one
// ("Controlador") or records a delivery date ("Entrega").
// What the delivery dialogs of a contract editor took for its next save: the delivery date of a
// contract without a gateway (frmEntrega), or a first gateway's delivery (frmBaixaOP: its date and the
// gateway's data). The dialogs are unloaded as soon as they close; the editor keeps these instead, so
// that no other window ever opens a dialog holding this editor's choice, nor saves with it.
struct EntregaContrato {
    bool temData = false;     // a delivery-date dialog was saved
    QString data;             // its date as typed
    bool doGateway = false;   // the gateway delivery dialog was saved
    QString dataBaixa, numSerie, macAddress, versao, obs, linha, operadora;
};

struct GatewayContrato {
    QLabel *lblControlador = nullptr, *lblIgual = nullptr;
    QPushButton* cmdControlador = nullptr;
    // The delivery dialogs' input, until the save that takes it.
    EntregaContrato entregaDigitada;

    void montaGateway(QWidget* quadro);
    // "=" and the label, side by side, from `coluna` over three columns of the grid's row.
    void poeGateway(QGridLayout* grade, int linha, int coluna) const;
    // Shown while the portal is open or the contract is not a stored one; the label takes the
    // gateway's name from the portal, "Não definido" without one.
    void mostraGateway(long idController, bool armazenado) const;
    static QString semGateway();
};

// The partners and notes ("Parceiros e Observações"): support partner, two commissions with their
// percentages, the notes and the contract's notes.
// A multi-line box of a contract editor held to its column (LimitaTexto), the column, and the name a
// refusal gives it.
struct TextoContrato {
    QPlainTextEdit* caixa;
    QString coluna;
    QString campo;
    int maximo;
};

struct ParceirosContrato {
    QGroupBox* quadroParceiros = nullptr;
    QComboBox *cboSuporte = nullptr, *cboComissao1 = nullptr, *cboComissao2 = nullptr;
    QLineEdit *txtComissao1 = nullptr, *txtComissao2 = nullptr;
    QPlainTextEdit *txtObs = nullptr, *txtObsContrato = nullptr;

    void montaParceiros(QWidget* pai);
    // The two commission percentages with the names a refusal gives them.
    QList<CaixaValorContrato> caixasDeValor() const;
    // The two notes with their columns and the names a refusal gives them (TextosCabemContrato).
    QList<TextoContrato> textosLongos() const;
};

// The phone of the contact chosen in the combo, shown in the header's phone box; a phone that could
// not be read leaves the box empty and marked as not read whole.
void MostraTelefoneContato(const QComboBox* cboContato, QLineEdit* txtTelefone);

// Runs `acao` on every double-click on `alvo`.
void AoDuploClique(QWidget* alvo, const std::function<void()>& acao);
// The raw-row viewer of the contract row (every column), for a user with all rights; nothing for a
// contract not stored yet.
void MostraLinhaContrato(long idContrato);
// The company in the company editor, modal (the company name's double-click); nothing for no
// company or while the company editor is open.
void AbreEmpresaDoContrato(long idEmpresa);

// The rescission dialog ("Rescisão de Contrato", no invoice number) proposing `proposta`: true when
// the user saved it, with the date text it holds in `data`. False without the dialog.
bool PedeRescisaoContrato(const QDateTime& proposta, QString& data);
// After a saved rescission: the date is shown (empty: "Não definida") and the user is asked to go
// on; true when the rescission is to be saved.
bool ConfirmaRescisaoContrato(QLineEdit* txtRescisao, const QString& data);

// A read of the editor's load or activation that failed (`leu` false) marks the editor unread
// (MarcaLeituraIncompleta), so that its save refuses; one that read leaves the mark as it is.
void MarcaLeituraContrato(QWidget* editor, bool leu);

// Whether the portal's database is open.
bool PortalAbertoContrato();
// The messages of the checks before a rectification or a save.
QString MsgSemAutorizacaoContrato();
QString MsgSemPortalContrato();
// A rectification needs the user's right and the portal; each missing one says so (with `icone`).
bool PodeRetificarContrato(int icone);

// The negotiation dialog of the monthly value (frmNegociaContrato) for the editor `origem`: it shows
// the negotiated value (else the monthly total) and the negotiated base date when it counts (else
// the base date box), and writes what it saves back to the editor. The editor's value and date are
// handed as the editor holds them: the dialog's save refuses them once another workstation stored
// another negotiation. So are the contract's number and annex the editor shows (`numero`, `anexo`):
// a row another workstation renumbered or made another annex is not negotiated as the one shown.
void NegociaValorContrato(int origem, long idContrato, long numero, long anexo, double valorNegociado, const QDateTime& dataNegociada,
                          const QString& totalMensal, const QString& dataBase, const QString& quem);

// The delivery-date dialog of a contract without a gateway (frmEntrega): true when the user saved a
// date, shown in `rotulo` and kept in `entrega` for the save. The dialog is unloaded either way.
bool PedeDataEntregaContrato(QLabel* rotulo, EntregaContrato& entrega);
// The delivery dialog of a first gateway (frmBaixaOP, "Entrega de Gateway", also on its label
// Label30 when `tituloNoRotulo`) for the company and contract row. The gateway it chose, 0 when none or
// when it was closed (nothing kept then); what it took is kept in `entrega` for the save. The dialog
// is unloaded either way. Nothing (0) without the dialog.
long PedeEntregaGateway(long idEmpresa, long idContrato, bool tituloNoRotulo, const QString& quem, EntregaContrato& entrega);
// The free-gateway picker (frmLocalizaController) for the editor `origem`, which receives the choice.
void PedeGatewayLivre(short origem);
// The delivery the dialogs left: for a gateway, the delivery dialog's date (today when it is none);
// else the delivery-date dialog's; invalid when neither was saved.
QDateTime DataEntregaContrato(const EntregaContrato& entrega, bool comGateway);

// A number shown or typed in a box (decimal comma, dots between thousands); 0 when it is none.
double NumeroCaixaContrato(const QString& texto);
// A date typed in a box; invalid when it is none.
QDateTime DataCaixaContrato(const QString& texto);
// The item data of the combo's current entry; 0 without one.
long ItemAtualContrato(const QComboBox* combo);
// A stored code that is the entry index of a combo, selected without the loaders' tolerance: a
// Null or a code outside the list is a failure of the load (ErroConversao).
void SelecionaCodigoEstritoContrato(QComboBox* combo, const db::Field& campo);
// A stored date as "dd/mm/yyyy"; empty for Null.
QString TextoDataContrato(const db::Field& campo);
// A date as a SQL literal of the business database.
QString DataSqlContrato(const QDateTime& data);

// Calls a whole-number member of another screen's window, whichever integer width it declares; a
// missing member writes "<quem> - Erro: membro ausente <membro>" to the log.
void ChamaMembroContrato(QObject* alvo, const char* membro, long valor, const QString& quem);
// The text of another window's control by name; "" when it has none.
QString TextoControleContrato(QWidget* dono, const QString& nome);

// One column of a contract row and its SQL value text; `soInsercao` columns are not rewritten by an
// update of a stored row; `sempre` columns (values derived from others) are rewritten by every update.
using ColunaContrato = ColunaRegistro;
// What the screen of a stored contract says of each column when it has just been loaded, by column
// name. The update of a stored row writes only what differs from it, so that a value the screen
// cannot show as stored (a far rescission, a Null, a code its combo does not list, a rounded price)
// stays as it is until the user changes that field, and what another workstation stored meanwhile in
// the fields this user left alone stays too.
using InstantaneoContrato = InstantaneoRegistro;

// What the contract notes columns hold: OBSERVACOES and OBS_CONTRATO.
inline constexpr int kTamanhoObservacoesContrato = 2000;
inline constexpr int kTamanhoObsContrato = 250;

// The notes a save writes reach their columns whole: the first box whose text is longer than its
// column, and which the save writes (a new contract, or one whose text differs from the snapshot the
// load took), is refused by name (LeTexto) and false is returned. Notes the load put together beyond
// the column (the instalment line set in front of stored notes) and left as they were are not
// written, and refuse nothing; changed, they are refused until the user shortens them.
bool TextosCabemContrato(const QList<TextoContrato>& textos, const InstantaneoContrato* instantaneo);
QString SqlInsereContrato(const QList<ColunaContrato>& colunas);
// The UPDATE of the row: every column but the insert-only ones, or, with a snapshot, only the
// columns that changed since it was taken and the `sempre` ones. Empty when nothing is to be written.
QString SqlAtualizaContrato(const QList<ColunaContrato>& colunas, long idContrato,
                            const InstantaneoContrato* instantaneo = nullptr);
// The four columns of each service line (QTDE_ITEM_n, TIPO_SERV_ITEM_n, PRECO_ADESAO_ITEM_n,
// PRECO_MENSAL_ITEM_n), line after line.
void AcrescentaColunasServico(QList<ColunaContrato>& colunas, const LinhasServicoContrato& linhas);
// The partners' columns: support, the two commissions and their percentages.
QList<ColunaContrato> ColunasParceirosContrato(const ParceirosContrato& parceiros);
// The notes, the adhesion instalments (at least 1) and the totals (the monthly one also as the
// readjusted monthly total).
QList<ColunaContrato> ColunasNotasTotaisContrato(const ParceirosContrato& parceiros, const LinhasServicoContrato& linhas,
                                                 double totalMensal, double totalAdesao);

// One statement of a contract save on `conexao`; a refusal throws with the connection's errors.
void ExecutaComandoContrato(db::Connection& conexao, const QString& sql, long long* id = nullptr);
// Inside a stored contract's save, before it writes: the row (read with an update lock, held until the
// save ends) still carries the contract and annex numbers the editor shows, which the save's other
// writes (annexes rescinded, executives, charges, notices) go by. Renumbered by another workstation
// since the load: throws, so the save writes nothing and the user is told. A row gone is left to
// AtualizaContratoAlterado.
void ConfereNumeroContrato(db::Connection& conexao, long idContrato, long numero, long anexo);
// The update of a stored row with only what changed since `instantaneo` (SqlAtualizaContrato), run on
// `conexao`; a refused statement throws, and so does a row another workstation deleted meanwhile
// (also when nothing changed), so that the save's transaction writes nothing for it. False when
// nothing was to be written.
bool AtualizaContratoAlterado(db::Connection& conexao, const QList<ColunaContrato>& colunas, long idContrato,
                              const InstantaneoContrato* instantaneo);
// Runs `passos` in one transaction on cnLocal: true when all of it was committed; otherwise false,
// the description in `falha` and the log line "<quem> - Erro: <description>".
[[nodiscard]] bool GravaTransacaoContrato(const QString& quem, const std::function<void(db::Connection&)>& passos, QString& falha);
// The annex number a new row takes: the reserved one while it is free, else the next one of the
// contract, written back in `txtNumAnexo`. Whether it is free is read in the save's transaction on
// `conexao` and held there until it ends (db::existsHeld). Throws "não foi possível obter um número para
// o <oQue>", or, when whether the reserved one is free could not be read, "não foi possível ler se o
// número do <oQue> está livre".
long AnexoLivreContrato(db::Connection& conexao, long numContrato, long anexo, QLineEdit* txtNumAnexo, const QString& oQue);
// The number a new contract is stored under, taken by the numbering inside the save's transaction (a
// save rolled back leaves it to the next one), written back in `txtNumContrato`. Throws "não foi
// possível obter um número para o contrato".
long NumeroNovoContrato(QLineEdit* txtNumContrato);
// After a new contract's save: when the number it got is not the one its editor showed (another
// contract took that one meanwhile), the user is told the number it got.
void AvisaNumeroNovoContrato(long mostrado, long gravado);
// The franchise contract `numContrato` (its row, annex 0) as a value handed on, holding `condicao`:
// "O contrato de franquia 120 foi alterado" / "... foi excluído" when it no longer does.
ValorEntregue FranquiaEntregue(long numContrato, const QString& condicao);
// A new annex's or services contract's readjustment, its franchise's (SubDadosReajuste of annex 0),
// handed to `editor` as read: its save refuses once another workstation changed the franchise's index
// or frequency, as it would store the old ones. False when it could not be read.
bool ReajusteDaFranquiaNovo(QObject* editor, long numContrato, short& indice, short& frequencia, QDateTime& dataBase,
                            const QDateTime& referencia);
