#pragma once
// "Faturamento de Contrato": one contract invoice row (QVR_FATCONTRATOS) with its company header. It
// is completed and saved, invoiced by hand (an invoice number) or handed to the ERP ("-> SAP"),
// moved into the company's current account ("-> &Conta") or deleted, and the external invoice
// program is started from it ("-> &Nota", the invoice-number link).
//
// Opening protocol: load it (Forms::get), set IDEmpresaFC and IDFatContrato (0 = a new row; the
// invoices-to-issue console also BloqueioFat), CarregaDadosEmpresa(company, editor); then edit mode:
// CarregaDadosFatContrato(id); new mode (the ledger's "&Fatura"): preset the invoice boxes by name;
// exec(). A new row's save closes the ledger's ticked movements through frmContasCorrentes::FechaFatura,
// in the same transaction as its INSERT.
//
// What it writes over a stored row it writes only over the billing state it loaded (the loader hands
// it over as FaturamentoCarregado): a save, a delete or a move into the current account finds the row
// billed, handed to the ERP, given a sales-order code or deleted by another workstation meanwhile,
// changes nothing and tells the user what happened.
#include "billing/invoices/modEstadoFaturamento.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmFatContrato : public Form {
    Q_OBJECT
    Q_PROPERTY(long IDFatContrato MEMBER IDFatContrato)
    Q_PROPERTY(long IDEmpresaFC MEMBER IDEmpresaFC)
    Q_PROPERTY(int BloqueioFat MEMBER BloqueioFat)
    Q_PROPERTY(bool JaMandouProBaaN MEMBER JaMandouProBaaN)
    Q_PROPERTY(EstadoFaturamento FaturamentoCarregado MEMBER m_faturamentoCarregado)
public:
    frmFatContrato();

    long IDFatContrato = 0;
    long IDEmpresaFC = 0;
    int BloqueioFat = 0;
    bool JaMandouProBaaN = false;

    // The row loader for this editor (openers that reach it by name invoke it).
    Q_INVOKABLE void CarregaDadosFatContrato(long idRegFat);
    // Whether the last load found its row (whatever its columns hold: a Null date is a stored row).
    bool LinhaCarregada() const;
    // Acronym of the measurement point at device address 1 behind the contract's gateway; "" when
    // there is none, and when a read fails (logged "getSigla - Erro: "), which `consultou` tells apart.
    static QString getSigla(long iContrato, long iAnexo, bool* consultou);
    // ID_REG_FAT of the company's newest invoice row; 0 when there is none, and when the read fails
    // (logged "BuscaNumUltFatContrato - Erro: "), which `consultou` tells apart.
    static long BuscaNumUltFatContrato(long idEmpresa, bool* consultou);

    QGroupBox* frmEmpresa;
    QLineEdit *txtNomeFantasia, *txtRazaoSocial, *txtTelefone, *txtFax, *txtCidade, *txtCNPJ, *txtIE;
    QComboBox* cboCondPgto2;
    QLabel *lblBlock, *Label2_1;

    QGroupBox* frmDadosFatura;
    QLabel *lblContrato, *Label17, *Label2_0, *lblOVBaaN, *Label18;
    QLineEdit *txtNumContrato, *txtNumAnexo, *txtNumFatura, *txtDataFatura, *txtValorNominal, *txtValorFatura;
    QLineEdit *txtPerInicial, *txtPerFinal, *txtDescricao, *txtVencto, *txtPedidoCliente, *txtFaturado, *txtCodigoBaan;
    QPlainTextEdit* txtDetalhes;
    QComboBox *cboCodServico, *cboCondPgto;

    QGroupBox* frmBaaN;
    QLabel *lblStatus, *lblNumOV, *lblNF, *lblDataFat, *lblVencto;
    QGroupBox* frmMensagem;
    QLabel* lblMsg4;

    QPushButton *cmdSalvar, *cmdExcluir, *cmdBaaN, *cmdNotaFiscal, *cmdContaCorrente;

    void Form_Activate() override;
    void cmdSalvar_Click();
    void cmdBaaN_Click();
    void cmdExcluir_Click();
    void cmdContaCorrente_Click();
    void cmdNotaFiscal_Click();
    void Label17_Click();
    void lblOVBaaN_DblClick();
    void lblContrato_DblClick();
    void txtNomeFantasia_DblClick();
    // The details spreadsheet (GetCommandLine in modDetalhesFatura.h splits the lines); the file, or "".
    QString txtDetalhes_DblClick();
    void Form_DblClick();
    // The "-> SAP" rule: whether the row may be handed to the ERP now.
    void RegraBotaoSAP();
    // Moves the row into the company's current account (one transaction); false when nothing changed.
    [[nodiscard]] bool PoeFatContNaCC();

    // After the save: the refused notifications told, then the e-mail to the customer offered (the
    // composer opened with the invoice's text).
    void enviaEmails(double valor, int avisosRecusados);

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool modoNovo() const { return IDFatContrato == 0; }
    bool linkNotaFiscal() const;
    // The leaving routine of a date box: false when it refused the text (told, focus taken back).
    bool saiDeData(QLineEdit* caixa);
    void regraContrato();
    void condicaoEscolhida(int indice);
    // The billing notifications of a row that gets its first invoice number now (`numero`, dated
    // `data`): to the ERP's list when it is handed over, and the management copy. Run inside the
    // transaction that gives the row its number, so that both are stored or neither; returns how many
    // the queue refused (told after the transaction).
    int enfileiraAvisosFaturamento(const QString& numero, const QDateTime& data, double valor);
    // Whether a row numbered `numero` (trimmed) now gets the billing notifications: its first invoice
    // number, other than "CC".
    bool avisaFaturamento(const QString& numero) const;
    // The message for a write that found the row no longer as loaded: what happened meanwhile (the row
    // read again), then `consequencia` ("nada foi gravado.").
    QString avisoMudanca(const QString& consequencia) const;
    // The row's columns the editor writes, with the invoice date given; the invoice number and its
    // mark as the save writes them.
    QList<ColunaRegistro> colunasEditadas(const QString& dataFaturaSQL) const;
    QList<ColunaRegistro> colunasNumero(const QString& numeroFatura) const;
    // What another workstation changed meanwhile in what an action takes from this editor, read again
    // on `c` inside the action's transaction: of `tomadas` (the row's columns whose boxes the action
    // takes), those whose box the user left as loaded (a box the user changed is the user's value), and
    // the contract, annex and company, which the editor never changes. "" when nothing changed; else
    // the start of the sentence that tells the user ("Este faturamento foi alterado (Val.Faturado)").
    QString alteradoPorOutro(db::Connection& c, const QStringList& tomadas) const;

    bool m_carregado = false;
    bool m_primeiraAtivacao = false;
    bool m_marcaERP = false;
    QString m_numeroInicial;
    QString m_codigoCliente;
    int m_diasVencimento = 0;
    EstadoFaturamento m_faturamentoCarregado;
    std::optional<InstantaneoRegistro> m_instantaneo;   // a stored row as the loader filled the editor
    // A stored row without a due date shows the payment condition's proposal; the text of it the editor
    // showed once loaded (empty: the box showed the row's own due date, or none).
    QString m_vencimentoProposto;
    LinhasCarregadas m_carregadas;                       // the stored row as the loader read it
};
