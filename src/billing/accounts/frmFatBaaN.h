#pragma once
// "Faturamento via SAP": shows the customer and the billing data of one sales order about to be
// handed to the ERP, lets the user edit the order line's three texts and choose the payment
// condition, and ends with "Ok" or "Cancelar". It writes nothing. Opened only by GeraOVBaaN
// (modOVBaaN.h): load it, preset every box, exec(), read FatBaaN, the line texts and the list index
// of cboCondPgto (an index of arrCondPgto), then unload it. Esc (in the boxes or on the form) unloads
// it at once, which counts as a cancellation.
#include "core/forms/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFatBaaN : public Form {
    Q_OBJECT
public:
    frmFatBaaN();

    // True only when the user left the dialog with "Ok".
    bool FatBaaN = false;

    QGroupBox* frmEmpresa;
    QLabel* lblNumContrato;
    QLineEdit *txtNumContrato, *txtRazaoSocial, *txtNomeFantasia, *txtTelefone, *txtFax, *txtCidade, *txtCNPJ, *txtIE;
    QComboBox* cboFormaPagto;

    QGroupBox* frmDadosFatura;
    QLineEdit *txtDataFatura, *txtValorFatura, *txtVencto, *txtPedidoCliente, *txtRefA, *txtRefB;
    QLineEdit *txtOVL1, *txtOVL2, *txtOVL3, *txtNumAnexo;
    QComboBox* cboCondPgto;
    QCheckBox *chkAntecipa, *chkRetira;
    QPushButton *cmdSalvar, *cmdCancelar;

    void Form_Activate() override;
    void cmdSalvar_Click();
    void cmdCancelar_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cboCondPgto_Click(int indice);
    void fechaPorEsc();
};
