#pragma once
// "Dados da Empresa" for a new company: general data, fiscal and billing addresses (completed from the
// postal-code service), up to three contacts and observations. Reached through the record-editor
// dispatcher with the context ctEmpresas from the company list's "Nova Empresa"; saving inserts the
// company and its contacts. Existing companies are changed in frmEmpresasEdit, never here: when the
// contacts fail after the company was inserted, the company's fields turn read-only under a line that
// says it is saved, and the next save writes only the contacts.
#include "core/forms/CadastroDevolvido.h"
#include "core/forms/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmEmpresas : public Form {
    Q_OBJECT
public:
    frmEmpresas();

    // The action is stored and the id ignored: this form always enters a new company.
    void DefineAcao(long Acao, long lngIDEmpresa);

    // Call-backs of the quick-add dialogs (origin ofEmpresas).
    Q_INVOKABLE void GrupoNovo(long lngIDGrupo, const QString& strNomeGrupo);
    Q_INVOKABLE void RamoAtividadeNovo(long lngIdRamo, const QString& strNomeRamo);
    Q_INVOKABLE void FormaPagtoNovo(long lngIdForma, const QString& strNomeForma);

    // The id of the company this form inserted (0 until a save inserted one).
    long idEmpresaInserida() const { return m_idInserida; }
    bool alterado() const { return m_alterado; }

    void cmdGravar_Click();
    void cboGrupo_Click();
    void cboRamoAtividade_Click();

    QLineEdit* txtNomeFantasia;
    QComboBox* cboGrupo;
    QLineEdit* txtCNPJ;
    QLineEdit* txtIE;
    QComboBox* cboRamoAtividade;
    QComboBox* cboCondPgto;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtFone;
    QLineEdit* txtFax;
    QLineEdit* txtCepEmp;
    QPushButton* cmdCheckCepEmp;
    QLineEdit* txtEnderecoEmp;
    QLineEdit* txtEnderecoEmpNumero;
    QLineEdit* txtEnderecoEmpComp;
    QLineEdit* txtBairroEmp;
    QLineEdit* txtCidadeEmp;
    QComboBox* cboUFEmp;
    QLineEdit* txtLatitude;
    QLineEdit* txtLongitude;
    QLineEdit* txtCepCob;
    QPushButton* cmdCheckCepCob;
    QLineEdit* txtEnderecoCob;
    QLineEdit* txtEnderecoCobNumero;
    QLineEdit* txtEnderecoCobComp;
    QLineEdit* txtBairroCob;
    QLineEdit* txtCidadeCob;
    QComboBox* cboUFCob;
    // Contacts: commercial, financial, operational.
    QLineEdit* txtContato[3];
    QLineEdit* txtEmail[3];
    QLineEdit* txtTel[3];
    QLineEdit* txtCel[3];
    QLineEdit* txtCargo[3];
    QPlainTextEdit* txtObs;
    QPushButton* cmdGravar;
    // Shown once the company row is stored and its contacts are still to be saved.
    QLabel* lblEmpresaGravada;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    [[nodiscard]] bool Salvar_Dados_Empresa();
    [[nodiscard]] bool SalvarContatos(long idEmpresa);
    void mostraEmpresaGravada();
    bool teclaDigitada(QObject* alvo, QKeyEvent* e);
    void focoNaCaixa(QLineEdit* caixa);

    long m_acao = 0;
    long m_idInserida = 0;
    bool m_alterado = false;
    CadastroDevolvido m_grupoNovo, m_ramoNovo, m_formaNovo;
};
