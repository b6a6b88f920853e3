#pragma once
// frmContratoAnexo: the annex editor ("Anexo de Contrato de Franquia", TiposContrato 2). An annex is
// numbered under its franchise's contract number with the next annex number. One instance, by name.
//
// New annex (the company contracts window, "&Anexos"): load it, RecebeIdEmpresaContAnexo, the contact
// combo, txtNumContrato / txtNumAnexo, DefineAcaoCA(1), ModeloContrato, show it modal.
// Stored annex: ExibeFormContratoAnexo(contract, annex) fills it in edit mode; the first activation
// completes it from the database and every activation locks it (HabilitaEdicao(false)) until
// "Re&tificar" unlocks it for a rectification.
//
// The save writes the annex row and, in the same transaction, the adhesion invoice rows of a first
// gateway, a charged difference of the adhesion fee (an invoice row for the installation company when
// "NF para Local/Instalação" is ticked, else a movement on the franchise's current account) and the
// start-up order; the portal side of a gateway change is written before and put back when the business
// side fails. The first gateway's point joins the franchise's portal group.
#include "contracts/registry/modNumeracaoContratos.h"
#include "contracts/registry/modTelaContrato.h"
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Relatorio;
namespace db {
class Recordset;
}

// User ids that may tick "Contrato Proforma" on an annex being rectified.
inline constexpr long kUsuariosProforma[] = {7341, 8179};

class frmContratoAnexo : public Form,
                         public DatasContrato,
                         public LinhasServicoContrato,
                         public ParceirosContrato,
                         public GatewayContrato {
    Q_OBJECT
    Q_PROPERTY(long lngIdController MEMBER lngIdController)
    Q_PROPERTY(long lngIdControllerOriginal MEMBER lngIdControllerOriginal)
    Q_PROPERTY(long ModeloContrato MEMBER ModeloContrato)
    Q_PROPERTY(double ValorNegociado MEMBER ValorNegociado)
    Q_PROPERTY(QDateTime DataBaseNegociada MEMBER DataBaseNegociada)

public:
    frmContratoAnexo();

    Q_INVOKABLE void DefineIDContAnexo(long IDContrato) { m_idContrato = IDContrato; }
    // Keeps the stored row the loader hands over (its pro-rata charge columns).
    void GuardaLinhaCarregada(const db::Recordset& rs);
    Q_INVOKABLE void DefineAcaoCA(long intAcao) { m_acao = intAcao; }
    Q_INVOKABLE void RecebeIdEmpInstContAnexo(long lngIdEmp) { m_idEmpresaInst = lngIdEmp; }
    Q_INVOKABLE void RecebeIdEmpresaContAnexo(long lngIdEmp);
    void DefineParReajuste(short Indice, short Frequencia, const QDateTime& Database);
    Q_INVOKABLE void CalculaTotAnexo();
    Q_INVOKABLE void Form_Activate() override;
    Q_INVOKABLE void cmdSalvar_Click();

    double ValorNegociado = 0;
    QDateTime DataBaseNegociada;
    long lngIdController = 0;
    long lngIdControllerOriginal = 0;
    long ModeloContrato = 0;

    long acao() const { return m_acao; }
    long idContrato() const { return m_idContrato; }
    long idEmpresa() const { return m_idEmpresa; }
    long idEmpresaInst() const { return m_idEmpresaInst; }
    bool retificando() const { return m_retificando; }
    short indiceReajuste() const { return m_indiceReaj; }
    short frequenciaReajuste() const { return m_freqReaj; }
    QDateTime dataBaseReajuste() const { return m_dataBaseReaj; }

    // Edit lock: false locks a stored annex, true unlocks it for a rectification.
    void HabilitaEdicao(bool habilita);
    // The statement that puts the measurement point into the portal group unless it is a member
    // already, while the portal gives its gateway to contract `idContrato`.
    static QString ComandoPontoNoGrupo(long idPonto, long idGrupo, long controllerId, long idContrato);
    // Registers a gateway change of a contract through "dbo.PR_RETURN_CONTROLLER_ADD".
    static bool RegistrarAlteracaoGateway(long idController, long idContrato);
    // The addendum of what the editor shows; false (and the log line) when a box cannot be read.
    bool MontaAdendoContratual(Relatorio& relatorio) const;

    // Buttons and events, public for the tests and for callers that drive the form.
    void cmdRetificar_Click();
    void cmdRescindir_Click();
    void cmdControlador_Click();
    void cmdImpressao_Click();
    void cmdFatEmit_Click();
    void cmdPagtos_Click();
    void cmdSAT_Click();
    void cmdReajuste_Click();
    void cmdCopiar_Click();
    void cmdBuscaInst_Click();
    void imgBack_Click();
    void imgNext_Click();
    void cboServico_Click(int linha);
    void txtQtde_LostFocus(int linha);
    void txtInstEmpresa_LostFocus();
    void TotalMensal_DblClick();
    void lblTaxaAdesao_DblClick();
    void lblControlador_DblClick();
    void fraContrato_DblClick();
    void txtInstEmpresa_DblClick();

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaTela();
    void aplicaPadroesNovo();
    void ativacaoEdicao();
    // The installation company's block (CarregaDadosEmpresaAnexo); a failed read marks the editor unread.
    void carregaInstalacao(long idEmpresa);
    void atualizaLegendaControlador();
    void abreFaturas(bool passados);
    void ImprimeAdendoContratual();
    bool valida();
    // The row's columns as the screen says them.
    QList<ColunaContrato> colunas() const;

    long m_acao = 0;
    long m_idContrato = 0;
    // The annex number "Copiar" reserved: given back when the editor closes unless the copy was saved.
    NumeroReservado m_numeroDaCopia;
    long m_idEmpresa = 0;
    long m_idEmpresaInst = 0;
    short m_indiceReaj = 0;
    short m_freqReaj = 0;
    QDateTime m_dataBaseReaj;
    int m_kitOriginal = 0;
    long m_diasDemo = 0;
    bool m_ativado = false;
    bool m_retificando = false;
    bool m_salvando = false;
    // The account executive the stored contract holds (else its gateway's points), as the activation found it.
    long m_idGerente = 0;
    double m_totalMensalAntes = 0;
    // The row's pro-rata charge columns as loaded, then as the last save left them (kLinhaProRata).
    LinhasCarregadas m_linhas;
    // What the screen said of a stored annex once it was loaded (the save writes only changes).
    std::optional<InstantaneoContrato> m_instantaneo;

public:
    // Controls, by their names in the system.
    QGroupBox *fraEmpresa = nullptr, *fraContrato = nullptr, *fraInstalacao = nullptr, *fraServicos = nullptr,
              *fraOutros = nullptr;
    QLineEdit *txtNomeFantasia = nullptr, *txtRazaoSocial = nullptr, *txtTelefone = nullptr, *txtFax = nullptr,
              *txtCidade = nullptr, *txtCNPJ = nullptr, *txtIE = nullptr;
    QLineEdit *txtNumContrato = nullptr, *txtNumAnexo = nullptr, *txtDescricao = nullptr, *txtCodFin = nullptr;
    QLineEdit *txtInstEmpresa = nullptr, *txtInstEndereco = nullptr, *txtInstBairro = nullptr, *txtInstCidade = nullptr,
              *txtInstCEP = nullptr, *txtInstCNPJ = nullptr, *txtInstIEst = nullptr, *txtInstEmail = nullptr,
              *txtInstTelefone = nullptr, *txtInstFax = nullptr, *txtInstContato = nullptr, *txtInstCargo = nullptr;
    QComboBox *cboContato = nullptr, *cboAcesso = nullptr, *cboPlano = nullptr, *cboInstalacao = nullptr,
              *cboStartup = nullptr, *cboPropEqptos = nullptr, *cboGerente = nullptr;
    QCheckBox *chkNFInstalacao = nullptr, *chkProforma = nullptr;
    QToolButton *imgBack = nullptr, *imgNext = nullptr;
    QLabel* lblInstEmpresa = nullptr;
    QPushButton *cmdBuscaInst = nullptr, *cmdMostraGerente = nullptr, *cmdSalvar = nullptr,
                *cmdRetificar = nullptr, *cmdRescindir = nullptr, *cmdImpressao = nullptr, *cmdFatEmit = nullptr,
                *cmdPagtos = nullptr, *cmdSAT = nullptr, *cmdReajuste = nullptr, *cmdCopiar = nullptr, *cmdSair = nullptr;
};

// Opens the stored annex (contract number, annex number) in the editor, modal, and unloads the editor
// afterwards. Nothing for contract 0, while the editor is loaded, or when there is no such row; a
// failure writes "ExibeFormContratoAnexo - Erro: ..." to the daily log, shows no editor and tells the user.
void ExibeFormContratoAnexo(long numContrato, long numAnexo);
// Fills the editor in edit mode from the annex's stored row, as the loader does (a failure throws).
void PreencheEditorAnexo(frmContratoAnexo* f, const db::Recordset& rs, long numContrato, long numAnexo);
// Unloads the open annex editor without asking to save and opens that annex instead.
void ReabreFormContratoAnexo(long numContrato, long numAnexo);
