#pragma once
// "Dados da Empresa": the company editor. Shows one row of QVR_EMPRESAS in controls whose Tag names
// its column, with the company's contacts, its ERP data and its yearly sales, and is the hub from
// which the company's contracts, current account, production orders, service orders, offers and
// invoice history open. Opened only for editing: the opener sets lngContextoTela to ctEmpresaEdit,
// calls AbreEditorRegistro(aeEditar, id) (which runs DefineAcao) and shows the editor modal.
#include "core/app/modRegravacao.h"
#include "core/forms/CadastroDevolvido.h"
#include "core/forms/Form.h"

#include <QString>
#include <QVector>
#include <optional>

class ListaGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

class frmEmpresasEdit : public Form {
    Q_OBJECT
public:
    frmEmpresasEdit();

    // Stores the action (only editing is handled here) and the company, and loads the record.
    void DefineAcao(long Acao, long lngIDEmpresa);

    // Call-backs of the quick-add dialogs (origin ofEmpresasEdit): the new entry's key and name, or
    // 0 and "" when the dialog was cancelled.
    Q_INVOKABLE void GrupoNovo(long lngIDGrupo, const QString& strNomeGrupo);
    Q_INVOKABLE void RamoAtividadeNovo(long lngIdRamo, const QString& strNomeRamo);
    Q_INVOKABLE void FormaPagtoNovo(long lngIdForma, const QString& strNomeForma);

    // Re-reads the company's contacts into the contacts grid, main contact first.
    void BuscaContatos();

    long idEmpresa() const { return m_idEmpresa; }
    bool alterado() const { return m_alterado; }

    // Event handlers, public so that the editor can be driven as a person drives it.
    void cmdGravar_Click();
    void cboGrupo_Click();
    void cboRamoAtividade_Click();
    void tbStrip_Click();
    void Image3_DblClick();
    void lblIDEmpresa_DblClick();
    void frmBaaN_DblClick();
    void cmdContratos_Click();
    void cmdContas_Click();
    void cmdOrdemProducao_Click();
    void cmdSATs_Click();
    void cmdOfertas_Click();
    void cmdHistorico_Click();
    void cmdImpressao_Click();
    void cmdNovoContato_Click();
    void cmdExcluirContatos_Click();
    void GridEX1_DblClick();

    // Controls, by their names in the system.
    QLabel* Image3;
    QLabel* lblIDEmpresa;
    QLabel* lblBlockFinanceiro;
    QTabBar* tbStrip;
    QGroupBox* fraGeral;
    QLineEdit* txtNomeFantasia;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtCNPJ;
    QLineEdit* txtIE;
    QLineEdit* txtInscMunicipal;
    QLineEdit* txtFone;
    QLineEdit* txtFax;
    QComboBox* cboGrupo;
    QComboBox* cboRamoAtividade;
    QComboBox* cboAutor;
    QComboBox* cboCondPgto;
    QGroupBox* FraEndFiscal;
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
    QGroupBox* Cobranca;
    QLineEdit* txtCepCob;
    QPushButton* cmdCheckCepCob;
    QLineEdit* txtEnderecoCob;
    QLineEdit* txtEnderecoCobNumero;
    QLineEdit* txtEnderecoCobComp;
    QLineEdit* txtBairroCob;
    QLineEdit* txtCidadeCob;
    QComboBox* cboUFCob;
    QGroupBox* Frame2;
    ListaGrid* GridEX1;
    QPushButton* cmdNovoContato;
    QPushButton* cmdExcluirContatos;
    QGroupBox* fraObs;
    QPlainTextEdit* txtObs;
    QGroupBox* frmBaaN;
    QLabel* lblCodeBaaN;
    QLabel* lblOrderTypeValue;
    QLabel* lblBloqueio;
    QLabel* lblCredito;
    QLabel* lblLimite;
    QGroupBox* fraBotoes;
    QPushButton* cmdContratos;
    QPushButton* cmdOrdemProducao;
    QPushButton* cmdOfertas;
    QPushButton* cmdSATs;
    QPushButton* cmdContas;
    QPushButton* cmdHistorico;
    QPushButton* cmdImpressao;
    QPushButton* cmdGravar;
    QLabel* Label5[3];
    QLabel* lblVendas[3];

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    struct Contato {
        long id = 0;
        QString nome, email, cargo, telefone, celular;
    };

    void BuscaEmpresaEdicao(long id);
    // The group and line-of-business combos filled, each marked as not read whole when its list could not be read.
    void preencheGrupos();
    void preencheRamos();
    void MostraDadosSAP();
    [[nodiscard]] bool Atualizar_Dados_Empresa();
    // The row's columns as the editor shows them (`acertaTela` false: the boxes are left as they are).
    bool colunas(QList<ColunaRegistro>& col, bool acertaTela);
    // The save that the contracts, ledger and production-order buttons run first when the input
    // changed; false when it was refused (nothing is opened then).
    bool salvaAntesDeAbrir();
    void ConfiguraGridEXContatos();
    void Excluir_Contato();
    void AjustaBotoesEmpresa();
    void AjustaBotaoEmpresa(QPushButton* botao, int& esquerda);
    void habilitaBotoes();
    void defineLegenda(const QString& codigo);
    void focoNaCaixa(QLineEdit* caixa);
    bool teclaDigitada(QObject* alvo, QKeyEvent* e);

    long m_acao = 0;
    long m_idEmpresa = 0;
    CadastroDevolvido m_grupoNovo, m_ramoNovo, m_formaNovo;
    bool m_alterado = false;
    int m_posAutorCarregado = -1;
    // What the editor said of the row once loaded: the save writes only what the user changed.
    std::optional<InstantaneoRegistro> m_instantaneo;
    bool m_excluida = false;   // a save found the company deleted by another workstation
    bool m_statusERPPendente = true;
    QVector<Contato> m_contatos;
};
