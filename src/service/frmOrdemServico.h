#pragma once
// "Detalhes da Ordem de Serviço": creates, shows and works on one service order (QVR_SERVICOS):
// customer, request, status, responsible, the gateways of a swap, billing data and comments.
//
// Openers load it (Forms::load / Forms::get), set the properties lngIDSAT (0 = new order) and
// lngIDEmpresaSAT, optionally bolFaturar (the invoices console), RecebeEvento(6 | 7) and
// RecebeDadosExtrasSAT(...) (a gateway order opened from a contract or a gateway), and exec() it.
// The first activation (at the show) loads the stored order or sets up the new one. "&Salvar" writes
// the order and closes the editor; a refused check, or a step that failed (the user is told what was
// already written), keeps it open with what was typed. An order whose load stopped on a value it
// could not read (logged with its column) is shown as far as it got and saves nothing.
#include "billing/accounts/modOVBaaN.h"
#include "billing/invoices/modEstadoFaturamento.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "service/modOrdemServico.h"
#include "core/forms/Form.h"
#include "core/forms/CadastroDevolvido.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class PortalDaAcao;
namespace db {
class Connection;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class frmOrdemServico : public Form {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngIDSAT MEMBER lngIDSAT)
    Q_PROPERTY(qlonglong lngIDEmpresaSAT MEMBER lngIDEmpresaSAT)
    Q_PROPERTY(long ControllerSNAux MEMBER ControllerSNAux)
    Q_PROPERTY(long StatusTroca MEMBER StatusTroca)
    Q_PROPERTY(bool bolFaturar MEMBER bolFaturar)
public:
    frmOrdemServico();

    qlonglong lngIDSAT = 0;
    qlonglong lngIDEmpresaSAT = 0;
    long ControllerSNAux = 0;
    long StatusTroca = 0;
    bool bolFaturar = false;

    // Loads the stored order into the form (run by the first activation).
    Q_INVOKABLE void BuscaDadosSAT(long SAT_ID);
    // The event a new order starts with (6 swap, 7 spare).
    Q_INVOKABLE void RecebeEvento(short IDEvento);
    // The contract and the old gateway of a new order.
    Q_INVOKABLE void RecebeDadosExtrasSAT(long IDContrato, long ControllerSN, long IDController, long NumContrato,
                                          long NumAnexo, short TipoContrato);
    // The author quick-add dialog reports the user it added ((0, "") when cancelled).
    Q_INVOKABLE void AutorNovo(long lngIdAutor, const QString& strNomeAutor);

    // Modal show. An order another workstation deleted since its opener listed it is told gone and
    // does not open (the editor is unloaded): Rejected.
    int exec() override;

    // What a person's actions run.
    void cmdSalvar_Click();
    // The save asked by the billing action: the same save, which also hands the order to the ERP as a
    // sales order for the company of ERP code `codigoCliente` (checked by the caller).
    void SalvaComOrdemVenda(const QString& codigoCliente);
    void cmdBusca_Click();
    void cmdIncluiComentario_Click();
    void cboAutor_Click();
    void cboEvento_Click();
    void cboCondPgto_Click();
    void cboCodServico_Click();
    // The billing-control state (status click or leave, value leave, first activation).
    void AjustaFaturamento();

    // The gateway steps of a swap, spare or repair order.
    void cmdSendGW_Click();
    void cmdChangeGW_Click();
    void cmdRcvGW_Click();
    void cmdSelectGW_Click();
    void cmdEscolheGW1_Click();
    void cmdEscolheGW2_Click();

    // Billing: the ERP sales order, an invoice issued outside, a current-account posting; the ERP
    // order code and the invoice program.
    void cmdBaaN_Click();
    void cmdFaturar_Click();
    void cmdContaCorrente_Click();
    void lblOVBaaN_DblClick();
    void lblNotaFiscal_Click();

    // Whether the first activation (the opening's set-up) has run.
    bool ativado() const { return m_ativacao > 1; }
    // State read by tests and by the billing actions.
    long idContrato() const { return m_idContrato; }
    long numContrato() const { return m_numContrato; }
    long numAnexo() const { return m_numAnexo; }
    int tipoContrato() const { return m_tipoContrato; }
    long gatewayAntigo() const { return m_gatewayAntigo; }
    long gatewayNovo() const { return m_gatewayNovo; }
    long idEmpresaFatura() const { return m_idEmpresaFatura; }
    int destinoCC() const { return m_destinoCC; }
    QDateTime dataSolucao() const { return m_dtaSolucao; }

    QGroupBox* frmInstalacao;
    QGroupBox* frmDadosOS;
    QGroupBox* frmTroca;
    QGroupBox* frmBaaN;
    QLabel* lblAndamento;
    QLabel* Label1;
    QLineEdit* txtInstEmpresa;
    QPushButton* cmdBusca;
    QLineEdit* txtInstEndereco;
    QLineEdit* txtInstBairro;
    QLineEdit* txtInstCidade;
    QLineEdit* txtInstCEP;
    QLineEdit* txtInstTelefone;
    QLineEdit* txtInstContato;
    QLineEdit* txtInstCargo;
    QLabel* lblContrato;
    QLineEdit* txtContrato;
    QLineEdit* txtNumero;
    QLineEdit* txtDataInicio;
    QLabel* Label30;
    QComboBox* cboAutor;
    QLabel* lblNotaFiscal;
    QLineEdit* txtNotaFiscal;
    QLineEdit* txtValor;
    QLineEdit* txtPrioridade;
    QComboBox* cboEvento;
    QComboBox* cboProduto;
    QComboBox* cboStatus;
    QLineEdit* txtDescricao;
    QPlainTextEdit* txtObs;
    QPlainTextEdit* txtSolucao;
    QPlainTextEdit* txtTokenPass;
    QLabel* Label22;
    QPlainTextEdit* txtComentario;
    QPushButton* cmdIncluiComentario;
    QLabel* lblGateway;
    QLineEdit* txtController;
    QLabel* lblGateway2;
    QLineEdit* txtController2;
    QPushButton* cmdSelectGW;
    QToolButton* cmdEscolheGW1;
    QToolButton* cmdEscolheGW2;
    QPushButton* cmdSendGW;
    QPushButton* cmdChangeGW;
    QPushButton* cmdRcvGW;
    QLineEdit* txtPedidoCliente;
    QComboBox* cboCodServico;
    QComboBox* cboCondPgto;
    QLineEdit* txtVencto;
    QLabel* lblOVBaaN;
    QLineEdit* txtCodigoBaan;
    QPushButton* cmdBaaN;
    QPushButton* cmdContaCorrente;
    QPushButton* cmdFaturar;
    QPushButton* cmdSalvar;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void ativacao();
    void primeiraAtivacaoNova();
    void aplicaEstadoBotoes();
    void defineBotaoPadrao(QPushButton* botao);
    void mostraContrato();
    void abreEmpresa();
    void abreContrato();
    void abreGateway(long serial);
    // Leaving the due date: laid out, or "Data inválida" (false: refused).
    bool txtVencto_LostFocus();
    // The swap-button state (captions, visibility, enabling of the gateway steps).
    void AjustaBotoesTroca();
    // Writes the order's gateway columns, progress, status and `solucao` over the order as this editor
    // last read or wrote it, on `c` (inside the step's transaction). False when the row no longer holds
    // what was read (another workstation changed or deleted it); a refused statement throws.
    [[nodiscard]] bool SalvaStatus(db::Connection& c, const QDateTime& solucao);
    // The gateway picker for this order (origin 4); the chosen serial number, 0 for none.
    long escolheGateway(long tipoBusca, long idEmpresa, const QString& nome);
    // One gateway occurrence of this order's company, as the statement a step owes the portal ("" for
    // no gateway).
    QString ocorrencia(long codigo, long serial, long outro) const;
    // One step of the gateway buttons, as one action: SalvaStatus and what the portal is owed for it
    // (`devidos`: its occurrences, a gateway's release; "" skipped) in one business transaction
    // (PortalDaAcao), taken by the portal right after or sent by the replay; then AjustaBotoesTroca.
    // `exige`: a statement the portal refuses refuses the step, told by `recusado`. `confere`: what the
    // share relies on in the portal, read inside the portal's transaction once the share ran there; a
    // text refuses the step (both transactions roll back) and is told once they are over. False, after
    // telling the user, when nothing was written.
    // `primeiro`: what the portal must make now, first, inside the share's transaction (the swap); a
    // text refuses the step as `confere` does.
    bool gravaAndamento(const QStringList& devidos = {}, bool exige = false, const QString& recusado = QString(),
                        const std::function<QString()>& confere = {},
                        const std::function<QString(PortalDaAcao&)>& primeiro = {});
    void mostraGatewayNovo();
    // The gateway received for repair, from the picker (`troca`: it replaces the one recorded before).
    void recebeGatewayAntigo(bool troca);
    // The contract a swap's receipt releases the old gateway from: the one the portal holds it on now,
    // when that is the customer's - the order's own, or (an order stored without its contract, 0 or
    // Null, or with another of the customer's) one whose customer, its installation company or else its
    // contracting one, is the order's company. 0 when there is none: the gateway is on no contract, or on
    // another customer's. `existe`: the portal has a gateway of that serial number; `lido`: the contract
    // the portal holds it on (0: none). False (logged) when the portal or that contract could not be read.
    bool contratoDoGatewayAntigo(long& contrato, bool& existe, long& lido) const;
    // The old gateway in the portal: whether it has that serial number, and the contract it is on (0:
    // none). False (logged) when it could not be read.
    bool leGatewayAntigo(bool& existe, long& contrato) const;
    // The old gateway as the receipt left it in the portal, read inside the step's portal transaction:
    // still under its serial number, released (`liberado`) or else still on `lido`. "" when so, else
    // what the user is told (the receipt is then refused).
    QString gatewayAntigoComoRecebido(bool liberado, long lido) const;
    // The gateway of serial number `serial` a send chose in the picker of kind `tipoBusca`, read inside
    // the step's portal transaction: still in the portal, not given as lost, held by no service order
    // and, from the free ones, on no contract. "" when so, else what the user is told (the send is then refused).
    QString gatewayEscolhidoComoListado(long serial, long tipoBusca) const;
    // What the posting of the order to the current account found inside the transaction it shares with
    // the save: told once that transaction is over. Not posted and none of the reasons: it failed.
    struct LancamentoCC {
        bool postou = false;
        bool jaFaturada = false;      // billed meanwhile: the mark found it billed
        bool semComentarios = false;  // its comments could not be read
        bool faturamentoMudou = false; // a pending order no longer in the billing state it was loaded in
        bool recusada = false;        // an audited write refused (told by the audited execution)
        QString mudanca;              // what another workstation changed that the posting goes from
    };
    // Writes the posting of the order's value to `empresa`'s current account on `c`, inside the caller's
    // transaction, from the order as loaded (`condicaoCarregada`: its billing state as loaded), moved at
    // `agora`; `solucionaEm`: a pending order is solved at that moment with it. True when it wrote; else
    // `r` says why, and the caller's transaction must not commit.
    [[nodiscard]] bool lancaNaConta(db::Connection& c, long empresa, const std::optional<QDateTime>& solucionaEm,
                                    const QString& condicaoCarregada, const QDateTime& agora, LancamentoCC& r);
    // The description the posting gives the movement: the first kTamanhoDescricaoCC characters of the
    // order's trimmed request. When that is less than the request, the question before the posting
    // shows it (`avisoDescricaoLancada`), so the user sees the cut before anything is written.
    QString descricaoLancada() const;
    QString avisoDescricaoLancada() const;
    // "-> &Conta" once asked: the posting and the save of the order (its portal share with it) in one
    // transaction, so that both stand or neither does; the save's checks come first. Closes the editor
    // when both stand; else tells what happened and leaves the editor as it was (a posting that failed
    // on an order already solved lets the save go on alone, as it always has).
    void lancaESalva(const std::optional<QDateTime>& solucionaEm);
    // Runs one save (`grava`: whether the editor closes) and tells the user, once it is over, what
    // failed and `nadaFeito` ("Nada foi gravado."). Nothing when it failed.
    std::optional<bool> gravaOuAvisa(const QString& origem, const std::function<bool()>& grava, const QString& nadaFeito);
    // Looks for the current account an order of this value is posted to, as once solved (m_destinoCC,
    // m_idEmpresaFatura); false when a read it needs failed (nothing decided, looked for again later).
    bool procuraContaCorrente();
    // The editor's state once the order is stored solved at `agora`.
    void marcaSolucionada(const QDateTime& agora);
    // The order as this editor's write left it, read on `c` inside that write's transaction: what the
    // editor holds the order to (m_linhas) once the transaction committed.
    LinhasCarregadas ordemGravada(db::Connection& c) const;
    // What another workstation changed that a posting or a save over the order may not go on from, read
    // inside the write's transaction (`agora`: the order as stored now): the responsible it keeps no
    // longer an active user, or its contract's number changed or the contract deleted. Empty: nothing.
    QString mudancaDoQueOrdemUsa(db::Connection& c, const LinhasLidas& agora) const;
    // The order read again inside the write's transaction with the columns a posting is made from
    // (`lida`: as stored now), and what another workstation changed that the posting, or the solving
    // that goes with it, may not go on from. Empty: nothing.
    QString mudancaParaLancar(db::Connection& c, ReleituraLinhas& lida) const;
    // Inside the write's transaction: the order stored solved at `em` with the value on screen, only
    // while it holds the billing state `condicao` it was loaded in; false when it no longer does.
    bool gravaSolucao(db::Connection& c, const QDateTime& em, const QString& condicao) const;
    // Keeps the contract row whose billing company the editor took (RetornaEmpresaContrato), so that
    // what bills the order to that company checks it again; false when it could not be read.
    bool guardaContrato();
    // The save's refusal of a window whose load (or one of its lookups) could not read what it shows:
    // true after telling the user what could not be read.
    bool recusaLeituraIncompleta();
    bool linkNotaFiscal() const;
    // The save's steps; each throws with what failed, and then nothing of it stands.
    bool validaGravacao(QDateTime& dataEvento, std::optional<long>& condPgto);
    // A new order, numbered and stored in one transaction with the values its opener handed over read
    // again; false (the user told, nothing stored) when one of them changed meanwhile.
    [[nodiscard]] bool gravaNova(const QDateTime& dataEvento, std::optional<long> condPgto);
    void insereNova(const QDateTime& dataEvento, std::optional<long> condPgto);
    // `lancamento`: writes made first in the save's transaction (the posting); when it writes nothing,
    // nothing of the save is written either and the answer is false with nothing told (its caller tells).
    bool gravaExistente(const QDateTime& dataEvento, std::optional<long> condPgto,
                        const std::function<bool(db::Connection&)>& lancamento = {});
    // The contracts each gateway the save may tie (those on screen and those the order holds as stored)
    // may be on when the tie reaches the portal (MontaLigacoesPortalSAT): the one the portal gives it
    // now; without a portal to read, none or the order's own.
    QMap<long, QList<long>> contratosDasLigacoes() const;
    // The stored order as the screen says it, with the event date and payment condition given.
    OrdemParaGravar ordemDaTela(const QDateTime& dataEvento, std::optional<long> condPgto) const;
    // Keeps what the screen says of a stored order once loaded, for the save to write only changes.
    void tiraInstantaneo();
    // The ERP sales order of the save (ResultadoOVBaaN), asked again as the user decides; `grava`
    // writes the rest of the save inside each attempt's transaction, its portal share owed to the
    // attempt's PortalDaAcao (sent once the sales order committed).
    int geraOrdemVenda(const QDateTime& dataEvento, const std::function<bool(db::Connection&, PortalDaAcao&)>& grava);
    // The order's billing request queued: to the ERP billing list when `listaERP`, and to the
    // management list for an order solved within the last 30 days; its number, value, request and
    // problem as `ordem` (the order as the save left it) holds them. Shows nothing (it runs inside the
    // save's transaction); answers how many e-mails could not be queued.
    int enfileiraPedidoFaturamento(bool listaERP, const LinhasLidas& ordem);
    // The message for a billing write that found the order no longer as loaded: what happened
    // meanwhile (the order read again), then `consequencia` ("nada foi faturado.").
    QString avisoMudanca(const QString& consequencia) const;

    int m_ativacao = 1;
    bool m_pulaAtivacaoDoShow = false;
    int m_eventoOS = 0;
    long m_idContrato = 0;
    long m_numContrato = 0;
    long m_numAnexo = 0;
    int m_tipoContrato = 0;
    long m_gatewayAntigo = 0;
    long m_gatewayNovo = 0;
    long m_idGatewayAntigo = 0;
    long m_idEmpresaOS = 0;
    long m_idEmpresaFatura = 0;
    long m_idEmpresaOV = 0;
    int m_destinoCC = -1;
    bool m_faturado = false;
    // FATURADO, NOTA_FISCAL, CONTACORRENTE and CODIGO_ERP as loaded (and as this editor wrote them
    // since): what its billing writes hold the order to.
    EstadoFaturamento m_faturamentoCarregado;
    // The swap columns and the status as loaded or as this editor's last step wrote them: a step goes
    // on, and writes, only over an order that still holds them.
    EstadoFaturamento m_trocaCarregada;
    bool trocaComoCarregada();
    bool m_lida = false;                              // the stored order was read
    // The order's row as loaded (or as this editor last wrote it), every column as stored, and the
    // contract row of its billing company: what its actions read again inside their transactions.
    LinhasCarregadas m_linhas;
    std::optional<InstantaneoRegistro> m_instantaneo; // what the screen said of it once loaded
    QString m_notaFiscalOS;
    long m_idRespAnterior = -1;
    QString m_respAnterior;
    QString m_nomeEmpresa;   // the company's name as its boxes were last filled: the order's notices name it
    CadastroDevolvido m_autorNovo; // what the author quick-add handed back (TrataOutros)
    int m_statusCarregado = -1;
    QDateTime m_solucaoCarregada;  // DATA_SOLUCAO as stored
    QDateTime m_dtaSolucao;        // its date (dtaSolucaoOS)
    QDateTime m_dataFatura;
    bool m_geraOV = false;
    QString m_codigoClienteOV;
};
