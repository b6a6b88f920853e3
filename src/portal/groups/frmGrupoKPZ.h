#pragma once
// "Relatório por Grupo de Pontos": one portal group of measurement points in eight measurement and
// statistics views (last bill, next bill, statistics) over the points' on-line quantities, grouped by
// point, city, state, line of business, power utility or tariff modality, with a "TOTAIS" row; and
// the group's cost-sharing result. Opened modal by the portal group list, which calls DefineGrupo
// between loading and showing it.
//
// The eight quantity views share one load per group and grouping: switching views only lays the grid
// out again and has it read the loaded records.
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"
#include "portal/groups/modGrandezasGrupo.h"

#include <QDateTime>
#include <QVector>

class ListaGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class QToolButton;

// TipoRelatorioGrupo: the views of the report.
enum TipoRelatorioGrupo : int {
    trValoresMedidos = 1,      // last bill, measured values
    trPotenciaisUltima = 2,    // last bill, savings potentials
    trValoresPrevistos = 3,    // next bill, forecast values
    trPotenciaisProxima = 4,   // next bill, savings potentials
    trPrevisaoConsumo = 5,     // monthly consumption forecast
    trVespera = 6,             // statistics of yesterday
    trMesAtual = 7,            // statistics of the current month
    trMesAnterior = 8,         // statistics of the previous month
    trRateio = 9,              // cost-sharing result
};

// One row of the cost-sharing result.
struct RateioPontoGrupo {
    QString NomePonto;
    double DemandaFP = 0, DemandaP = 0, ConsumoFP = 0, ConsumoP = 0, ValorRateio = 0;
    QDateTime InicioSimulacao, FimSimulacao;
};

// What a look at the task queue found about a group's cost sharing.
enum class EstadoRateio {
    Pronto,        // no cost-sharing task of the group is pending
    EmConstrucao,  // a pending one is in the queue
    Desconhecido,  // the queue could not be read
};

class frmGrupoKPZ : public Form {
    Q_OBJECT
public:
    frmGrupoKPZ();

    // Selects the group (the placeholder when it is not listed) and shows the current view for it.
    Q_INVOKABLE void DefineGrupo(long IDGrupo);

    // The menu action of a view (1 to 8): its layout, the data, its title.
    void ExibeVista(int codigo);
    // "Ok": the current view again, for the group now selected.
    void cmdOK_Click();

    int TipoRelatorio() const { return intTipoRelatorio; }
    long IDGrupo() const { return lngIDGrupo; }
    const QVector<GrandezasPontoGrupo>& Grandezas() const { return arrGrandezasGrupo; }
    // "&Rateio de Custos": the configuration (modal), the request to the portal's server (then a poll
    // every 15 s until the task has left the queue) and the result of the last processing.
    void mnuConfigurarRateio_Click();
    void mnuProcessarRateio_Click();
    void mnuExibirRateio_Click();
    void tmrRateio_Timer();
    const QVector<RateioPontoGrupo>& Rateio() const { return arrRateioGrupo; }

    // Lookups on a group.
    static EstadoRateio TemRateioEmConstrucao(long idGrupo);
    // The main point of criteria 2 and 4 (GRUPOS.RAT_P1); 0 when there is none.
    static long RetornaSubPrincipalGrupo(long idGrupo, bool* consultou);
    // The cost-sharing report address of the group's main point, as stored; "" when there is none.
    static QString RetornaEmailGerenteGrupo(long idGrupo, bool* consultou);
    static QString BuscaNomeGrupo(long idGrupo, bool* consultou);

    // "&Ações" over the points of the loaded view (records whose SubstationID is 1 or more): tasks
    // chosen in frmAgendaTarefa, the measurement analysis (event 54), the upload-frequency (1011) and
    // mass-memory (7697) commands with their occurrences, the export settings of the points; and the
    // portal users with access to the group. Each action writes its rows in one portal transaction.
    void mnuAgendaTarefas_Click();
    void mnuAnaliseMedicoes_Click();
    void mnuFreqUpload_Click();
    void mnuRecuperaMM_Click();
    void cmdSalvar_Click();
    void mnuUsuariosAcesso_Click();
    // Firmware version and serial number of the gateway that serves a point; 0 when not found. A read
    // that fails raises (db::DbError).
    long GetGwVersionBySubId(long SubID) const;
    long GetGwSerialNumberBySubId(long SubID) const;

    // The title and the grid layout function name of a view (1 to 8; "" outside).
    static QString TituloVista(int codigo);
    // The menu entry of a view (1 to 9).
    QAction* EntradaVista(int codigo) const;

    QMenuBar* menuPrincipal;
    QMenu *mnuEstatisticas, *mnuProximaConta, *mnuUltimaConta, *mnuRateio, *mnuAcoes;
    QAction *mnuUsuariosAcesso, *mnuVespera, *mnuMesAtual, *mnuMesAnterior;
    QAction *mnuValoresPrevistos, *mnuPotenciaisProx, *mnuPrevisaoConsumo;
    QAction *mnuValoresMedidos, *mnuPotenciaisUlt;
    QAction *mnuConfigurarRateio, *mnuProcessarRateio, *mnuExibirRateio;
    QAction *mnuAgendaTarefas, *mnuWebService, *mnuRecuperaMM, *mnuFreqUpload, *mnuAnaliseMedicoes;
    QAction* mnuRefresh;

    QLabel* Label1;
    QComboBox* cboGrupo;
    QLabel* Label2;
    QComboBox* cboAgrupar;
    QPushButton* cmdOK;
    QLabel* lblTitulo;
    ListaGrid* GridEX1;
    ListaGrid* GridEX2;
    QToolButton* imgExcel;
    QLabel* lblRateio;
    QTimer* tmrRateio;
    QGroupBox* frmExportacao;
    QCheckBox* chkExporta;
    QLineEdit* txtTabelaBanco;
    QLineEdit* txtBancoDados;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;
    // Hand-back of the task-scheduling dialog; never shown.
    QLineEdit* txtTarefa;
    QLineEdit* txtEmailXLS;
    QLineEdit* txtDataEnvio;
    QCheckBox* chkMesAnterior;
    QListWidget* List1;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ExibeRelatorioGrupo();
    void BuscaDados(long idGrupo);
    void ConfiguraGridEXMedicoes();
    void ConfiguraGridEXPotenciais();
    void ConfiguraGridPrevConsumo();
    void ConfiguraGridEXVespera();
    void ConfiguraGridEXMesAtual();
    void ConfiguraGridEXMesAnterior();
    void ConfiguraGridEXRateio();
    void AplicaLayoutVista(int codigo);
    void imgExcel_Click();
    void BuscaRateio(long idGrupo);
    void AtualizaEntradasAcoes();
    void ComandoGrupo(bool recuperaMM);
    long LeCampoGatewayDoPonto(const char* coluna, const char* rotina, long SubID) const;
    // Keeps the group's row, its members, their points and gateways, and which of them have details
    // and on-line values (the view lists only those), as the view's load found them.
    void guardaLinhasDoGrupo(long idGrupo);

    // A point of the loaded view as it stands when an action writes.
    struct PontoAtual {
        long id = 0;
        QString nome;
    };
    // The points of the loaded view read again inside the action's transaction on `web` (held until it
    // ends), with their labels as stored now; a point another workstation deleted (`excluidos`) or took
    // out of the group or out of the view (`retirados`) meanwhile is left out. `recusa` non-empty: the
    // group is gone or gained points the view does not list, and the action writes nothing and tells it
    // once the transaction is over, saying `consequencia` ("nada foi agendado"). `grupo` gets the group's
    // row as it stands.
    QVector<PontoAtual> pontosAtuais(db::Connection& web, long& excluidos, long& retirados, QString& recusa,
                                     const QString& consequencia, ReleituraLinhas* grupo = nullptr) const;

    int intTipoRelatorio = 0;
    long lngIDGrupo = 0;
    long lngGrupoCarregado = -1;
    long lngAgrupamentoCarregado = 0;
    int lngLinhasGrid1 = 0;
    QVector<GrandezasPontoGrupo> arrGrandezasGrupo;

    // State of the cost-sharing view.
    long lngGrupoRateioCarregado = -1;
    int lngLinhasGrid2 = 0;
    QVector<RateioPontoGrupo> arrRateioGrupo;
    // What the last look at the queue found (set by the poll, read by "Exibir Resultado").
    EstadoRateio m_estadoRateio = EstadoRateio::Pronto;
    long m_grupoRateioAguardado = 0;  // the group whose queued run the poll waits for
    bool bolRateioPronto = true;
    // The rows behind the loaded view ("grupo", "membros", "pontos", "gateways"), for the actions.
    LinhasCarregadas m_linhas;
};
