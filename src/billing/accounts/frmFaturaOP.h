#pragma once
// "Faturamento de OPs": one delivery of a production order (a QVR_ENTREGAS row) with its customer.
// The user corrects the delivery's commercial fields and bills it through the ERP ("&Faturar") or
// posts it to the customer's current account ("-> &Conta"), prints the order sheet, starts the
// external invoice program, opens the delivery's contract or deletes the whole order. Opened modal by
// the invoices-to-issue console through the record-editor dispatcher with context 9, always for a
// stored delivery.
#include "billing/invoices/modEstadoFaturamento.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/CadastroDevolvido.h"
#include "core/forms/Form.h"

#include <QString>

#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class frmFaturaOP : public Form {
    Q_OBJECT
public:
    frmFaturaOP();

    // The delivery of the next opening (the opener always passes 2, edit).
    Q_INVOKABLE void DefineAcaoOP(long Acao, long lngIdOP = 0);
    // The customer of the delivery.
    Q_INVOKABLE void RecebeIdEmpresaOP(long lngIdEmp);
    // Call-backs of the quick-add dialogs: they only store what they are handed.
    Q_INVOKABLE void AutorNovo(long lngIdAutor, const QString& strNomeAutor);
    Q_INVOKABLE void ProdutoNovo(long lngIdProd, const QString& strNomeProd);
    Q_INVOKABLE void FormaPagtoNovo(long lngIdForma, const QString& strNomeForma);

    int exec() override;

    void cmdSalvar_Click();
    void cmdExcluir_Click();
    void cmdPrinter_Click();
    // "&Faturar": saves, asks, takes the billing date and bills through the ERP.
    void cmdFaturar_Click();
    // "-> &Conta": saves, asks and posts the delivery to the customer's current account.
    void cmdContaCorrente_Click();
    void lblContrato_DblClick();
    // The invoice program opened on the delivery's invoice number / issuing for its product.
    void lblNotaFiscal_Click();
    void cmdNotaFiscal_DblClick();
    void cboAutor_Click();
    void cboProduto_Click();
    void cboFormaPagto_Click();

    // What the form holds from the load.
    long idOP() const { return m_idOP; }
    long idEmpresa() const { return m_idEmpresa; }
    long qtdEntregue() const { return m_qtdEntregue; }
    double precoProd() const { return m_precoProd; }
    double precoServ() const { return m_precoServ; }
    long numContrato() const { return m_numContrato; }

    QLabel* Label3;
    QLineEdit* txtNumOP;
    QDateEdit* dtpDataPedido;
    QLineEdit* txtPedido;
    QLineEdit* txtVendedor;
    QLineEdit* txtPrioridade;
    QLineEdit* txtQtde;
    QLineEdit* txtPrazo;
    QComboBox* cboAutor;
    QComboBox* cboProduto;
    QLineEdit* txtPrecoProd;
    QLineEdit* txtIPI;
    QLineEdit* txtPrecoServ;
    QLineEdit* txtISS;
    QLineEdit* txtObs01;
    QComboBox* cboFormPagtoOP;
    QLineEdit* txtLocalEntrega;
    QPlainTextEdit* txtObs;
    QLineEdit* txtCodigoBaan;
    QLabel* lblContrato;
    QLineEdit* txtNumContrato;
    QLabel* lblNotaFiscal;
    QLineEdit* txtNotaFiscal;

    QLineEdit* txtNomeFantasia;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtEndereco;
    QLineEdit* txtCidade;
    QLineEdit* txtCEP;
    QComboBox* cboEstado;
    QLineEdit* txtTelefone;
    QLineEdit* txtFax;
    QComboBox* cboFormaPagto;

    QFrame* fraBotoes;
    QPushButton* cmdContaCorrente;
    QPushButton* cmdExcluir;
    QPushButton* cmdFaturar;
    QPushButton* cmdPrinter;
    QPushButton* cmdSalvar;
    QToolButton* cmdNotaFiscal;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void Form_Activate() override;
    // Each opening loads the delivery and sets the locks; coming back from the form's own dialogs
    // does not, so what the user typed or added there stays.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void preparaEntrega();
    void semEntrega();
    // Loads the delivery (kept as read for billing) and its customer; false when there is none.
    // `leuEmpresa`: whether the customer could be read.
    bool BuscaOrdemProducaoEdicao(long id, bool& leuEmpresa);
    // False, after telling the user that the delivery could not be read whole and that
    // `consequencia` ("a folha não foi impressa"), when the form is marked so.
    bool lidaPorInteiro(const QString& consequencia);
    // The row's columns as the form shows them (`acertaTela` false: the boxes are left as they are).
    bool colunas(QList<ColunaRegistro>& col, bool acertaTela);
    enum class Gravacao { Gravada, Falhou, Recusada };
    // Writes what the user changed back to the row. Recusada: the delivery was deleted, or billed or
    // posted while the user changed a field billing locks; the user was told and nothing was written.
    Gravacao Atualiza_Dados_OrdemProducao();
    void PoeOPNaCC();

    long m_acao = 0;
    long m_idOP = 0;
    long m_idEmpresa = 0;
    long m_qtdEntregue = 0;
    double m_precoProd = 0;
    double m_precoServ = 0;
    bool m_baixa = false;
    bool m_faturado = false;
    long m_numContrato = 0;
    QString m_notaFiscal;
    bool m_preparar = false;
    // Whether the author list could be read: an order loaded without it is not read whole.
    bool m_autoresLidos = true;
    bool m_pagtosLidos = true;
    EstadoFaturamento m_faturamentoCarregado;
    std::optional<InstantaneoRegistro> m_instantaneo;
    // The delivery as its load read it, which billing and posting read again when they write.
    LinhasCarregadas m_carregadas;

    CadastroDevolvido m_autorNovo, m_produtoNovo, m_formaNovo;
};
