#pragma once
// "Baixa de Ordem de Produção" (or "Entrega de Gateway" from the contract editors): collects one
// delivery of equipment - quantity, date, serial number, ID, firmware, SIM phone and operator, notes
// and, when the company has monitoring contracts still without a gateway, the contract and the gateway
// chosen in the gateway picker. It writes no row: the opener reads the public variables and the
// controls after the modal showing and unloads the dialog itself.
//
// Opening protocol: Forms::load("frmBaixaOP") (loading clears the public variables and sets
// intBotaoBaixaOP to 2), DefineEmpresa(company), then preset lngIDContrato / lngNumContrato, exec().
// "&Salvar" hides the dialog and leaves it loaded (intBotaoBaixaOP = 1); "&Cancelar", Esc in a text
// box and closing unload it (intBotaoBaixaOP = 2).
#include "core/forms/Form.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Outcome of the delivery dialog for the production-order editor: 1 after "&Salvar", 2 after
// loading and after any unloading; the editor resets it to 0 once read.
extern int intBotaoBaixaOP;

// The product whose deliveries always count one unit (KPZ.ini [PRODUCAO] ProdutoEntregaUnitaria, 138
// when not set).
long ProdutoEntregaUnitaria();

class frmBaixaOP : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIdController MEMBER lngIdController)
    Q_PROPERTY(long lngIDContrato MEMBER lngIDContrato)
    Q_PROPERTY(long lngNumContrato MEMBER lngNumContrato)

public:
    frmBaixaOP();

    // Stores the company and the picker's search word (the trade name up to its first blank) and
    // fills the contract combo with the company's contracts still without a gateway.
    Q_INVOKABLE void DefineEmpresa(long lngIDEmpresa);

    long lngIdController = 0;
    long lngIDContrato = 0;
    long lngNumContrato = 0;

    // One entry of the contract combo (entry i is record i).
    struct EntradaContrato {
        long idContrato = 0;
        long numContrato = 0;
        long numAnexo = 0;
        long idEmpresa = 0;
        QString descricao;
    };
    const QList<EntradaContrato>& Contratos() const { return m_contratos; }
    bool ContratosLidos() const { return m_contratosLidos; }
    QString PalavraBusca() const { return m_palavraBusca; }

    void Form_Activate() override;
    void cmdSalvar_Click();
    void cmdCancelar_Click();
    void cmdControlador_Click();

    QGroupBox* frmEmpresa;
    QLineEdit* txtQtdeBaixa;
    QLineEdit* txtDataBaixa;
    QLineEdit* txtNumSerie;
    QLineEdit* txtMacAddress;
    QLineEdit* txtVersao;
    QLineEdit* txtNumTelefone;
    QComboBox* cboOperadora;
    QLineEdit* txtObs;
    QGroupBox* frameContrato;
    QComboBox* cboContrato;
    QPushButton* cmdControlador;
    QLabel* lblControlador;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;
    QLabel* Label30;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void montaTela();
    void PreencheCboContratos();
    void ajustaAltura(int twips);
    bool validaEntrega();

    long m_idEmpresa = 0;
    QString m_palavraBusca;
    QList<EntradaContrato> m_contratos;
    // Whether the company's contracts were read: a list that could not be read is no "no contract".
    bool m_contratosLidos = true;
    // Remaining quantity of the production order when the editor lets the quantity be typed; 0 otherwise.
    long m_qtdeRestante = 0;
};
