#pragma once
// frmContratoMonit: the monitoring contract editor (TiposContrato 0). One instance, reached by name.
//
// New contract (the company contracts window, or hidden by code): load it, RecebeIdEmpresaContMonit,
// PreencheCboContatos, lngIdController / lngIdControllerOriginal 0, txtNumContrato (the number the
// contract would get, PreveNumProxContrato: the save takes its number by BuscaNumProxContrato inside its
// transaction and writes it back), DefineAcaoCM(1), show it modal, or call Form_Activate,
// set the controls and call cmdSalvar_Click without showing it (the save unloads the form).
// Stored contract: ExibeFormContratoMonit(number), which fills it in edit mode (DefineIDContCM,
// DefineAcaoCM(2)); a stored contract opens locked until "Re&tificar". "Sai&r" and the close box ask
// before a change (typed, picked, or a gateway chosen) is lost.
//
// The save writes the contract row and, in the same transaction, the adhesion invoice rows and the
// start-up order of a first gateway; the portal side of a gateway change is written before and put
// back when the business side fails. Occurrences, installation site, plan, data wipe, e-mails and the
// pro-rata charge follow once the row is stored.
#include "contracts/registry/modTelaContrato.h"
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Recordset;
}

class frmContratoMonit : public Form,
                         public CabecalhoEmpresaContrato,
                         public DatasContrato,
                         public LinhasServicoContrato,
                         public ParceirosContrato,
                         public GatewayContrato {
    Q_OBJECT
    Q_PROPERTY(long lngIdController MEMBER lngIdController)
    Q_PROPERTY(long lngIdControllerOriginal MEMBER lngIdControllerOriginal)
    Q_PROPERTY(double ValorNegociado MEMBER ValorNegociado)
    Q_PROPERTY(QDateTime DataBaseNegociada MEMBER DataBaseNegociada)

public:
    frmContratoMonit();

    Q_INVOKABLE void RecebeIdEmpresaContMonit(long lngIdEmp);
    Q_INVOKABLE void DefineAcaoCM(long intAcao);
    Q_INVOKABLE void DefineIDContCM(long IDContrato);
    // Keeps the stored row the loader hands over (its pro-rata charge columns).
    void GuardaLinhaCarregada(const db::Recordset& rs);
    // Installation company of a stored contract (the loader's second company).
    void DefineEmpresaInstCM(long lngIdEmp) { m_idEmpresaInst = lngIdEmp; }
    Q_INVOKABLE void CalculaTotais();
    // Public: the hidden new-contract path applies the defaults through it.
    Q_INVOKABLE void Form_Activate() override;
    Q_INVOKABLE void cmdSalvar_Click();

    long lngIdController = 0;
    long lngIdControllerOriginal = 0;
    // Run inside the save's transaction once the row is written, with its key: what a caller writes
    // with the contract (the production order that points to its VIP pass) commits or rolls back with
    // it. A refusal throws.
    std::function<void(db::Connection&, long idContrato)> NaGravacao;
    double ValorNegociado = 0;
    QDateTime DataBaseNegociada;

    long acao() const { return m_acao; }
    long idContrato() const { return m_idContrato; }
    long idEmpresa() const { return m_idEmpresa; }
    bool retificando() const { return m_retificando; }

    // Buttons and events, public for the tests and for callers that drive the form.
    void cmdRetificar_Click();
    void cmdRescindir_Click();
    void cmdControlador_Click();
    void cmdPagtos_Click();
    void cmdSAT_Click();
    void cmdReajuste_Click();
    void cboServico_Click(int linha);
    void txtQtde_LostFocus(int linha);
    void cboContato_Click();
    void TotalMensal_DblClick();
    void lblTaxaAdesao_DblClick();
    void lblControlador_DblClick();
    void fraContrato_DblClick();
    void txtNomeFantasia_DblClick();
    // Locks or unlocks the contract's fields (a stored contract opens locked).
    void HabilitaEdicao(bool habilita);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montaTela();
    void aplicaPadroesNovo();
    void ativacaoEdicao();
    void atualizaBotoes();
    void atualizaLegendaControlador();
    bool valida();
    double totalLido(const QLabel* l) const;
    // The row's columns as the screen says them.
    QList<ColunaContrato> colunas() const;
    // The save's notices, inside its transaction; false when one could not be queued.
    bool enviaEmails(bool novo, bool primeiroGateway, bool jaFaturada, const QDateTime& entrega);

    long m_acao = 0;
    long m_idContrato = 0;
    long m_idEmpresa = 0;
    long m_idEmpresaInst = 0;
    bool m_ativado = false;
    bool m_retificando = false;
    bool m_salvando = false;
    // The user changed something since the opening (the close question asks then).
    bool m_alterado = false;
    // The account executive the stored contract holds (else its gateway's points), as the activation found it.
    long m_idGerente = 0;
    double m_totalMensalAntes = 0;
    // The row's pro-rata charge columns as loaded, then as the last save left them (kLinhaProRata).
    LinhasCarregadas m_linhas;
    // What the screen said of a stored contract once it was loaded (the save writes only changes).
    std::optional<InstantaneoContrato> m_instantaneo;

public:
    // Controls, by their names in the system.
    QGroupBox* fraEmpresa = nullptr;
    QGroupBox* fraContrato = nullptr;
    QGroupBox* fraServicos = nullptr;
    QLineEdit *txtNumContrato = nullptr, *txtDescricao = nullptr, *txtMulta = nullptr, *txtJuros = nullptr,
              *txtDiasDemo = nullptr, *txtNumOP = nullptr;
    QComboBox *cboContato = nullptr, *cboPlano = nullptr, *cboAcesso = nullptr, *cboInstalacao = nullptr,
              *cboPropEqptos = nullptr, *cboCarencia = nullptr, *cboIndiceReaj = nullptr, *cboFreqReaj = nullptr,
              *cboMoeda = nullptr, *cboGerente = nullptr;
    QCheckBox *chkDemo = nullptr, *chkProforma = nullptr;
    QPushButton *cmdSalvar = nullptr, *cmdRescindir = nullptr, *cmdRetificar = nullptr,
                *cmdSAT = nullptr, *cmdPagtos = nullptr, *cmdReajuste = nullptr, *cmdMostraGerente = nullptr,
                *cmdSair = nullptr;
};

// Opens the stored monitoring contract (annex 0) of that number in the editor, modal, and unloads the
// editor afterwards. Nothing for 0, while the editor is loaded, or when there is no such row; a
// failure writes "ExibeFormContratoMonit - Erro: ..." to the daily log, shows no editor and tells the user.
void ExibeFormContratoMonit(long numContrato);
// Fills the editor in edit mode from the stored row, as the loader does (also for a second editor on
// the same contract).
void PreencheEditorMonit(frmContratoMonit* f, const db::Recordset& rs, long numContrato);
