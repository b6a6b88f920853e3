#pragma once
// The gateway details window: one gateway seen from the business side. Its contract (contracting
// company, number and annex, plan, description, start and end), the contract's delivery and last
// billing dates, the installation site with its principal contact, and the gateway's SIM card and
// phone. From it the user stores a changed SIM number in the portal, the two contract dates and the
// gateway in the contract row; deletes the gateway; opens its logistic history, a new service order
// for a swap or a spare gateway, the portal editor, the company editor and the contract editor.
//
// Opening: load it, RecebeIdController(gateway), RecebeIDContrato(contract, 0 for none), exec() (or
// call ExibeFormDetalhesGW). It fills itself once, at its first activation; windows opened from it
// do not refresh it when they close. The opener hands over, as it read it, what ties the contract to
// the gateway (EntregaValor: the portal's link, or the contract row's gateway); the save refuses once
// another workstation changed it. The save links the gateway to a contract that does not hold it only
// as the portal links them, through the link the contract saves and deliveries make.
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class PortalDaAcao;
namespace db {
class Connection;
}

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class frmDetalhesGW : public Form {
    Q_OBJECT
public:
    frmDetalhesGW();

    Q_INVOKABLE void RecebeIdController(long IDController);
    Q_INVOKABLE void RecebeIDContrato(long IDContrato);

    // State read by tests.
    bool carregado() const { return m_ativacoes > 1; }
    long idEmpresaCont() const { return m_idEmpresaCont; }
    long idEmpresaInst() const { return m_idEmpresaInst; }
    long serialNumber() const { return m_serialNumber; }
    const QString& numeroTelefone() const { return m_numTelefone; }

    // Handlers, public so that the window can be driven as a person drives it.
    void cmdSalvar_Click();
    // Store the date of its box; false when the statement failed or matched no contract.
    bool pctSalvaEntrega_Click();
    bool pctSalvaCobranca_Click();
    void cmdExcluir_Click();
    void cmdHistorico_Click();
    void cmdServicos_Click();
    void cmdZentrova_Click();
    void txtInstEmpresa_DblClick();
    void txtNomeFantasia_DblClick();
    void txtNumContrato_DblClick();

    QGroupBox* frmDadosContrato;
    QLineEdit* txtNumContrato;
    QLineEdit* txtDataInicio;
    QLineEdit* txtDataFinal;
    QComboBox* cboPlano;
    QLineEdit* txtDescricao;
    QLineEdit* txtDataEntrega;
    QToolButton* pctSalvaEntrega;
    QLineEdit* txtNomeFantasia;
    QLineEdit* txtDataUltFatura;
    QToolButton* pctSalvaCobranca;
    QGroupBox* frmInstalacao;
    QLineEdit* txtInstEmpresa;
    QLineEdit* txtInstEndereco;
    QLineEdit* txtInstCidade;
    QLineEdit* txtInstContato;
    QLineEdit* txtInstTelefone;
    QLineEdit* txtInstEmail;
    QGroupBox* frmDadosHW;
    QLineEdit* txtSIMM;
    QLineEdit* txtNumTelefone;
    QLineEdit* txtRabbit;
    QLineEdit* txtCelular;
    QLineEdit* txtFonte;
    QGroupBox* frmObs;
    QPlainTextEdit* txtObs;
    QPushButton* cmdExcluir;
    QPushButton* cmdServicos;
    QPushButton* cmdHistorico;
    QPushButton* cmdSalvar;
    QPushButton* cmdZentrova;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void preenche();
    // The date typed in `caixa`: none (told) when it does not read; an empty date for "N.D." or a blank.
    std::optional<std::optional<QDateTime>> dataDaCaixa(QLineEdit* caixa);
    bool salvaData(QLineEdit* caixa, const char* coluna);
    // The statement that stores the date typed in `caixa` into the contract's `coluna`: none when the
    // box holds no date or the date as the window showed it; `recusou` when the box holds no date that
    // reads (told).
    std::optional<QString> dataParaGravar(QLineEdit* caixa, const char* coluna, bool& recusou);
    // Keeps the contract's gateway, the gateway's other contracts and the gateway itself as read; a
    // read that fails marks the window unread.
    void guardaVinculo();
    // Reads the rows kept and the values handed over again in one transaction and writes the gateway
    // into its contract in it (a first gateway with its adhesion and start-up order, or not at all);
    // false (the user told, nothing written) when a row changed or went meanwhile, the portal does not
    // link the two, or a read or write of the link failed. `junto` writes the rest of the save in the
    // same business transaction once the link stands (throwing takes all of it back), owing the
    // portal its share.
    bool gravaVinculo(const std::function<void(db::Connection&, PortalDaAcao&)>& junto = {});
    // Whether the gateway the window loaded is gone from the portal now (read on `web`, held until its
    // transaction ends).
    bool gatewayExcluido(db::Connection& web) const;
    void abreEmpresa(long idEmpresa);
    void ajustaEditorEmpresa();

    long m_controllerId = 0;
    long m_idContrato = 0;
    long m_numContrato = 0;
    long m_numAnexo = 0;
    long m_idEmpresaCont = 0;
    long m_idEmpresaInst = 0;
    long m_serialNumber = 0;
    short m_tipoContrato = -1;
    bool m_contratoLido = false;
    QString m_sim;
    // The two contract dates as the window showed them once filled: a save writes only a date changed.
    QString m_dataEntregaLida, m_dataUltFaturaLida;
    QString m_numTelefone;
    QString m_descricao;
    short m_ativacoes = 0;
    LinhasCarregadas m_linhas;
};
