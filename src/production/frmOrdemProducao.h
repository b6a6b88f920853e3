#pragma once
// The production-order editor ("Detalhes da Ordem de Produção"): a new order of a company, with the
// next order number and the e-mail to the production coordination, or the edit of a stored order,
// with the fields locked once the order is delivered or invoiced. Opened modal by a company's order
// list (and the list of all orders) through the record-editor dispatcher with context 5.
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/CadastroDevolvido.h"
#include "core/forms/Form.h"

#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmOrdemProducao : public Form {
    Q_OBJECT
    // The mode it was opened in (1 new, 2 edit of a stored order).
    Q_PROPERTY(long lngAcaoOP MEMBER m_acao)
public:
    frmOrdemProducao();

    // Mode of the next opening (1 new, 2 edit of lngIdOP); refills the product and author lists
    // (every product and author for an edit, the active ones otherwise).
    Q_INVOKABLE void DefineAcaoOP(long Acao, long lngIdOP = 0);
    // The company of the order.
    Q_INVOKABLE void RecebeIdEmpresaOP(long lngIdEmp);
    // Call-backs of the quick-add dialogs: they only store what they are handed.
    Q_INVOKABLE void AutorNovo(long lngIdAutor, const QString& strNomeAutor);
    Q_INVOKABLE void ProdutoNovo(long lngIdProd, const QString& strNomeProd);
    Q_INVOKABLE void FormaPagtoNovo(long lngIdForma, const QString& strNomeForma);

    void cmdSalvar_Click();
    // "&Imprimir": the order sheet of what the editor shows, in the print preview.
    void cmdPrinter_Click();
    // The choosers, as a person's choice of an entry runs them.
    void cboAutor_Click();
    void cboProduto_Click();
    // Opens the order's contract in the monitoring contract editor; nothing without a contract.
    void lblContrato_DblClick();

    // "&Entregar": the VIP pass when the product earns one, then the delivery dialog; what the dialog
    // leaves is dealt with at once (TrataResultadoEntrega).
    void cmdBaixar_Click();
    // "&Excluir": the order and its deliveries, both or neither.
    void cmdExcluir_Click();
    // Whether delivering the product earns a VIP pass (only the product counts); `consultou` as in
    // Consultou of modGateways.h.
    bool GanhaPasseVIP(long numOP, long idProduto, long idEmpresa, bool* consultou);
    // The delivery dialog's outcome (intBotaoBaixaOP), read once: 1 records the delivery and links the
    // gateway, then closes the dialog and the editor; 2 removes the VIP pass made for this delivery.
    void TrataResultadoEntrega();

    long acao() const { return m_acao; }

    QLabel* Label3;
    QLineEdit* txtNumOP;
    QDateEdit* dtpDataPedido;
    QLineEdit* txtPedido;
    QComboBox* cboProduto;
    QLineEdit* txtVendedor;
    QLineEdit* txtQtde;
    QLineEdit* txtPrazo;
    QLineEdit* txtObs01;
    QLineEdit* txtPrecoProd;
    QLineEdit* txtPrecoServ;
    QLineEdit* txtIPI;
    QLineEdit* txtISS;
    QComboBox* cboAutor;
    QPlainTextEdit* txtObs;
    QLineEdit* txtPrioridade;
    QComboBox* cboCondPgtoOp;
    QLabel* lblContrato;
    QLineEdit* txtNumContrato;
    QLineEdit* txtQtdeRestante;
    QLineEdit* txtNomeFantasia;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtEndereco;
    QLineEdit* txtCidade;
    QLineEdit* txtCEP;
    QComboBox* cboEstado;
    QLineEdit* txtTelefone;
    QLineEdit* txtFax;
    QComboBox* cboCondPgto;
    QLineEdit* txtCodigoBaan;
    QLineEdit* txtLocalEntrega;
    QPushButton* cmdSalvar;
    QPushButton* cmdBaixar;
    QPushButton* cmdExcluir;
    QPushButton* cmdPrinter;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    // Each opening sets the editor up for its mode; returning from the editor's own dialogs does not,
    // so what the user typed stays.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void Form_Activate() override;

private:
    bool criaPasseVIP(long idProduto);
    // Takes back the VIP pass "&Entregar" made for a delivery that was not recorded (the dialog
    // cancelled, the delivery refused or declined), with its number and the order's pointer to it,
    // only as the pass was stored; one another workstation changed meanwhile stays, and the user is told.
    void desfazPasseVIP();
    // The price and rate boxes (ISS, service, product, IPI) as numbers and the payment condition;
    // false with the reason in `erro`.
    bool lePrecosOP(double (&numeros)[4], long& idForma, QString& erro) const;
    // The values of the order columns PDC_NumOP .. PDC_IDEmpresa, in the order both inserts list them.
    QStringList valoresOrdemOP(long numOP, long quantidade, long prazo, long restante, const double (&numeros)[4],
                               long idForma) const;
    // Inside the delivery's transaction on `local`, the delivered gateway linked to the chosen contract
    // in both databases (the portal's share through `portal`, sent after the commit); throws when any
    // of it cannot be read or written, and the delivery goes back with it.
    void vinculaGatewayEntregue(db::Connection& local, class PortalDaAcao& portal, class frmBaixaOP* d, const QDateTime& entrega);
    // A delivery of `quantidade`, written as one in the business database: the order counted down from
    // the remaining quantity it stores (never below 0), and the delivery row with what remains after
    // it: the order's columns as the row holds them when the delivery is made (those the user changed
    // in the editor as typed), the delivery's own from the still-loaded delivery dialog. An order gone, another delivery that
    // left less than this one, or a chosen contract gone or given another gateway meanwhile writes
    // nothing: `aviso` says which. A statement refused leaves `aviso` empty (the audited write told it).
    // `vincula`: the dialog's gateway is linked to its contract in the same transaction, while it is
    // still held by `contratoDoGateway` (the other contract the user agreed to take it from; 0: free).
    struct Entrega {
        bool gravada = false;
        QString aviso;
        bool portalRecebeu = false; // the portal took the link's share now (else it waits in the queue)
        // Recorded, but the management list holds no address: no billing announcement (told).
        bool semAvisoFatura = false;
    };
    Entrega registraEntrega(class frmBaixaOP* d, long quantidade, const QString& data, bool vincula, long contratoDoGateway);
    // What the notices of a delivery name, as stored when the delivery is made.
    struct NomesEntrega {
        QString numero;
        QString produto;
        QString fantasia;
        QString razaoSocial;
        QString autor;
    };
    // What the notice of a new order names, as stored when it is stored.
    NomesEntrega m_nomesNovaOrdem;
    // The delivery and billing notices of a delivery, inside its transaction, with the unit prices, the
    // order's number, product and company the delivery row took; false when one was not queued.
    // `semDestinatario`: no address for deliveries, that notice left out (told after); `semGerencia`: no
    // management address, the billing notice left out (told after).
    [[nodiscard]] bool avisaEntrega(long quantidade, const QDateTime& entrega, double precoServ, double precoProd, const NomesEntrega& nomes,
                                    bool& semDestinatario, bool& semGerencia);
    void preparaModo();
    // The boxes the load locks once the order is delivered, and once it is invoiced.
    QList<QWidget*> travadosNaEntrega() const;
    QList<QWidget*> travadosNaFatura() const;
    // What another workstation did to the order that a guarded save found changed (`onde` its row;
    // `quantidade` the one typed), in the user's words.
    QString mudancaDaOrdem(db::Connection& c, const QString& onde, long quantidade) const;
    // Loads the order; false when there is none.
    bool BuscaOrdemProducaoEdicao(long id);
    // The row's columns as the editor shows them (`acertaTela` false: the boxes are left as they are).
    bool colunas(QList<ColunaRegistro>& col, bool acertaTela) const;
    [[nodiscard]] bool Salvar_Dados_OrdemProducao();
    // Inside the new order's transaction on `c`: what the order was handed and chose (its company, the
    // author, product and payment condition, the prices copied) as it stands now, held until the
    // transaction ends; "" when all still hold (the names the notice gives, in m_nomesNovaOrdem), else
    // the start of the sentence saying what changed. A read that fails throws.
    QString confereNovaOrdem(db::Connection& c, long idAutor, long idProduto, long idForma);
    // Inside a write's transaction on `c`: what the editor was handed as it stands now, held until the
    // transaction ends: the company (still there), the prices a new order copied, and the order being
    // edited still that company's (the editor shows and delivers it under that company). "" when all
    // hold, else the start of the sentence saying what changed. A read that fails throws.
    QString confereEntregue(db::Connection& c) const;
    [[nodiscard]] bool Atualiza_Dados_OrdemProducao();
    void copiaPrecos();
    // The payment condition to store: the listed one chosen, or the stored one when it is not listed.
    bool condicaoPagamento(long& id) const;

    long m_acao = 0;
    long m_idOP = 0;
    long m_idEmpresa = 0;
    long m_quantidade = 0;
    long m_equipRest = 0;
    long m_qtdEntregue = 0;
    double m_precoProd = 0;
    double m_precoServ = 0;
    bool m_baixa = false;
    bool m_faturado = false;
    long m_numContrato = 0;
    long m_idContratoVIP = 0;   // the VIP pass made by the last "&Entregar", until delivered or undone
    long m_numPasseVIP = 0;     // its number
    bool m_aguardaEntrega = false;   // the delivery dialog opened by "&Entregar" has not been dealt with
    bool m_apagaDadosEntrega = false; // the delivered gateway's old data go with the delivery's link
    long m_idFormaPagtoGuardada = -1;   // stored condition that is not listed; -1 none
    bool m_preparar = false;
    // Whether the product list and the company block were read whole (false: the editor is marked unread).
    bool m_produtosLidos = true;
    bool m_autoresLidos = true;
    bool m_empresaLida = true;
    // What the editor said of the row once loaded: the save writes only what the user changed.
    std::optional<InstantaneoRegistro> m_instantaneo;
    // The order's row as loaded, read again by a delivery inside its transaction.
    LinhasCarregadas m_carregadas;

    CadastroDevolvido m_autorNovo, m_produtoNovo, m_formaNovo;
};
