#pragma once
// "Manutenção de Pontos de Medição": the maintenance window of one measurement point of the portal.
// An opener loads it, sets SubstationId and the captions of lblControlador and lblSubestacao (the
// gateway details window also ControllerVersion) and shows it modal. Its menus show one panel at a
// time under the point frame (web-service export, virtual offsets, owner company) or the rename in
// the point frame; "&Salvar" saves what is shown. "Associa a Gateway" opens the gateway picker, whose
// choice (written into lngControllerID) becomes the point's gateway.
//
// The frame "Operação" corrects the point's stored data (bills, one demand interval, future data);
// the menus "Análises" and "Ações" queue portal server tasks, open the point's analysis windows and
// delete the point.
//
// Every statement runs directly on the portal connection cnWeb. Entries whose windows are not
// registered (task-scheduling dialog, mass-memory dialog, weekly consumption) stay disabled.
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"
#include "portal/points/modConstantesPonto.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

class frmManutencao : public Form {
    Q_OBJECT
    Q_PROPERTY(long SubstationId MEMBER SubstationId)
    // Written by the gateway picker (origin 8): the chosen gateway, or 0 for "Desmarca GW".
    Q_PROPERTY(long lngControllerID READ gatewayAtual WRITE RecebeGatewayEscolhido)
    Q_PROPERTY(long ControllerVersion MEMBER ControllerVersion)
    Q_PROPERTY(QString strDataEvento MEMBER strDataEvento)

public:
    // The panel under the point frame ("Operação" when none of the settings is shown).
    enum Painel { pnOperacao, pnExportacao, pnVirtuais, pnEmpresaDona, pnRenomeia, pnNovoIntervalo };

    frmManutencao();

    long SubstationId = 0;
    long lngControllerID = 0;
    long ControllerVersion = 0;
    QString strDataEvento;

    long gatewayAtual() const { return lngControllerID; }
    // The picker's answer; the link is written when this window is active again (or right after the
    // picker it opened returns).
    void RecebeGatewayEscolhido(long id);

    // The point's web-service export settings (see modManutencaoPonto.h).
    void BuscaParametrosExportacao(long IDSub, bool& Exporta, QString& NomeBanco, QString& NomeTabela,
                                   QString& UnidConsumidora, bool* consultou);

    // The menus' commands, as a click runs them (rights tested as the click tests them).
    void mnuRenomeia_Click();
    void mnuWebService_Click();
    void mnuVirtuais_Click();
    void mnuEmpresaDona_Click();
    void mnuLigaGateway_Click();
    void cmdSalvar_Click();
    void cmdCancelar_Click();
    void mnuIncluiDadosFatura_Click();

    // The frame "Operação" and the interval correction.
    void cmdAcao_Click();
    void Image1_Click();
    void Image2_Click();
    void pctSalvaCobranca_Click();
    // Writes the interval shown; false (told to the user) when nothing was stored.
    [[nodiscard]] bool AtualizaIntervaloDemanda();

    // Deletion and the task menus.
    void mnuApagaPonto_Click();
    void mnufrmDetalhes_Click();
    void mnuSemanaMAE_Click();
    void mnuTarefasServ_Click();
    void mnuConsolida_Click();
    void mnuDetalhes_Click();
    void mnuMetaConsumo_Click();
    void mnuAgendaTarefa_Click();
    void mnuRelSemanal_Click();
    void mnuGMM_Click();

    Painel painel() const { return m_painel; }
    bool ativado() const { return intAtivado > 0; }
    long serialNumber() const { return lngSerialNumber; }
    long tipoPonto() const { return lngTipoPonto; }
    double constante() const { return dblConstante; }
    long idHistDemAtiva() const { return varIdHistDemAtiva; }
    long idHistDemReativa() const { return varIdHistDemReativa; }
    QAction* entrada(const QString& nome) const;

    QMenuBar* barraMenus;
    QGroupBox* frmPonto;
    QLabel* Label1;
    QLabel* lblControlador;
    QLabel* Label3;
    QLabel* lblSubestacao;
    QLineEdit* txtNomePonto;
    QPushButton* cmdSalvar;
    QGroupBox* frmOperacao;
    QComboBox* cboAcao;
    QLabel* lblData;
    QLineEdit* txtData;
    QLabel* lblDtFinal;
    QLineEdit* txtDtFinal;
    QPushButton* cmdAcao;
    QGroupBox* frmNovoIntervalo;
    QLabel* lblDataIntervalo;
    QToolButton* Image1;
    QToolButton* Image2;
    QLineEdit* txtNovaDemAtiva;
    QLineEdit* txtNovaDemReativa;
    QComboBox* cboPosto;
    QToolButton* pctSalvaCobranca;
    QGroupBox* frmExportacao;
    QCheckBox* chkExporta;
    QLineEdit* txtBancoDados;
    QLineEdit* txtTabelaBanco;
    QPushButton* cmdCancelar;
    QGroupBox* frmVirtuais;
    QLineEdit* txtKW;
    QLineEdit* txtKVAR;
    QGroupBox* frmEmpresaDona;
    QComboBox* cboLogotipo;
    // Hidden result fields of the task-scheduling dialog.
    QLineEdit* txtTarefa;
    QLineEdit* txtEmailXLS;
    QLineEdit* txtDataEnvio;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    QAction* novaEntrada(QMenu* menu, const char* nome, const QString& caption);
    // Enables an entry when `condicao` holds and its command is part of this build.
    void habilita(QAction* a, bool condicao);
    void mostraPainel(Painel p);
    void gravaGatewayEscolhido();
    void falhaAoSalvar(const QString& descricao);
    void mostraDatasOperacao();
    void apagaFaturas(bool paraFrente);
    void apagaDadosFuturos();
    void corrigeIntervalo();
    void moveIntervalo(int minutos);
    void erroOperacao(const QString& descricao, const QString& comando);
    // What a task carries of the point: its name, its gateway's, the address it goes to.
    struct ConteudoTarefa {
        QString nomePonto, email, nomeGateway;
    };
    // Queues one task of the point, with what `le` reads of it in the same portal transaction, so that
    // the task names the point as it stands when it is queued. False when nothing was queued: told
    // here, unless `le` answered false (its caller tells why).
    bool agendaTarefa(const QDateTime& data, int evento, double medido, const std::function<bool(ConteudoTarefa&)>& le);
    bool portalPresente(const QString& rotina);
    // Tells that `oQue`, which a task carries, could not be read: nothing was queued.
    void semLeituraParaTarefa(const QString& oQue);
    // A task of the point dated now (consolidation, details, target): told and the window closed.
    void tarefaImediata(int evento, double medido, const QString& mensagem);

    QHash<QString, QAction*> m_entradas;
    QHash<QAction*, std::function<void()>> m_comandos;
    Painel m_painel = pnOperacao;
    short intAtivado = 0;
    long lngSerialNumber = 0;
    long lngTipoPonto = 0;
    double dblConstante = 1;
    // The registrations behind dblConstante (AtualizaConstante), entries 1 to 3.
    DadosCadastrais arrDadosCadastrais{};
    // Row ids (IDHISTDEM) of the interval shown; 0 when it has no such row.
    long varIdHistDemAtiva = 0;
    long varIdHistDemReativa = 0;
    // Whether the interval shown was read and scaled with a known constant (only then it can be saved).
    bool m_intervaloValido = false;
    bool m_gatewayEscolhido = false;
    long m_gatewayAnterior = 0;
    // Whether the point's gateway and its serial number could be read at the first activation (a
    // gateway the user linked here counts as read): the deletion's owner guard and the gateway
    // programming need them.
    bool m_leuGateway = false;
    QSet<QObject*> m_camposDosPaineis;
    // What the web-service or offsets panel showed once filled: its save writes only what differs.
    InstantaneoRegistro m_instantaneoPainel;
};
