#pragma once
// "Transação de Conta Corrente": enters, corrects or deletes one current-account movement, and opens
// the contract or the company behind it. Opened only by the ledger (frmContasCorrentes): load it,
// RecebeIdMovCC(id or 0), CopiaDadosEmpresa(editor, ledger), lngIDEmpresaTR = the company, fill the
// movement boxes and cboTipo, exec(). A save or a delete sets the loaded ledger's MudouTransacao.
// A date, amount, contract or annex it cannot read is refused with a message and the editor stays
// open; so does a save the database refused.
#include "billing/invoices/modEstadoFaturamento.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmNovaTransacao : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIDEmpresaTR MEMBER lngIDEmpresaTR)
public:
    frmNovaTransacao();

    Q_INVOKABLE void RecebeIdMovCC(long IDMovCC);
    long idMovimento() const { return m_idMovCC; }
    long lngIDEmpresaTR = 0;

    QLineEdit *txtNomeFantasia, *txtRazaoSocial, *txtTelefone, *txtFax, *txtCidade, *txtCNPJ, *txtIE;
    QComboBox* cboCondPgto;
    QLineEdit *txtDataFatura, *txtNumContrato, *txtNumAnexo, *txtValor, *txtDescricao;
    QComboBox* cboTipo;
    QPlainTextEdit* txtDetalhes;
    QLabel *lblContrato, *Label2;
    QPushButton *cmdSalvar, *cmdExcluir;

    void Form_Activate() override;
    void cmdSalvar_Click();
    void cmdExcluir_Click();
    void lblContrato_DblClick();
    void Label2_DblClick();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void avisaLedger();
    // What another workstation did to the movement since this editor loaded it, in the user's words
    // ("Esta transação foi fechada na fatura 777"), read again after a guarded write found it changed.
    QString mudancaDaTransacao() const;
    // A stored movement's columns as the boxes say them; nothing while a box does not read.
    std::optional<QList<ColunaRegistro>> colunas() const;

    long m_idMovCC = 0;
    long m_tipoContrato = -1;
    std::optional<InstantaneoRegistro> m_instantaneo;   // the movement as the ledger filled it in
    // Whether the movement was closed into an invoice when the editor opened: a deletion takes only a
    // movement still in that state (nothing when it could not be read).
    std::optional<EstadoFaturamento> m_fechamento;
};
