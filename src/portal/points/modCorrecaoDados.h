#pragma once
// The stored-data corrections of the point maintenance window (frmManutencao) without the window:
// the operations of its frame "Operação" (bills deleted from a date on or back, future data deleted),
// the reading and rewrite of one quarter hour of the demand history (HISTORICODEMANDAS, quantities
// 30 and 31), the deletion of the point with its occurrence, the alert mail of a refused deletion and
// the dates of the point's task menus. Everything runs directly on the portal connection cnWeb; the
// alert mail goes to the business database's mail queue.
#include <QDateTime>
#include <QString>
#include <QStringList>

// The operations of cboAcao, by list index.
enum OperacaoDados : int {
    opApagaFaturasParaFrente = 0,
    opApagaFaturasParaTras = 1,
    opCorrigeIntervalo = 2,
    opApagaDadosFuturos = 3,
};
QStringList TextosOperacoesDados();
// The tariff posts of cboPosto (stored post = list index + 1).
QStringList TextosPostosTarifarios();

// Quantities of the demand history.
inline constexpr long kGrandezaDemandaAtiva = 30;
inline constexpr long kGrandezaDemandaReativa = 31;
// TIPO of a value corrected by hand.
inline constexpr long kTipoCorrigidoManual = 7;
// TIPO of a value zeroed over a period; rows of TIPO 5000 and above are never zeroed.
inline constexpr long kTipoPreenchidoComZero = 6;

// The bills of the point dated from `data` on (paraFrente) or up to it.
QString SqlApagaFaturas(long substationId, const QDateTime& data, bool paraFrente);
// The three statements of "Apagar dados futuros": on-line values and demand rows dated more than six
// months ahead of the server's clock, and the point's last-value date set back to 2000-01-01.
QStringList SqlApagaDadosFuturos(long substationId);
// Runs them in one portal transaction. False (nothing changed) with the failing statement and the
// reason when one fails or the portal is down.
[[nodiscard]] bool ApagaDadosFuturos(long substationId, QString& comando, QString& erro);

// The two demand rows of a quarter hour as the correction frame shows them.
struct IntervaloDemanda {
    double ativa;       // stored value, or kSemValorDemanda when there is no row
    double reativa;
    short posto = 1;    // from the active row
    long idAtiva = 0;   // IDHISTDEM, 0 when there is no row
    long idReativa = 0;
};
// No stored value: the single-precision 1E-20.
extern const double kSemValorDemanda;
bool SemValorDemanda(double valor);

// The instant's quarter hour (AcertaDataHora) read through Energy.getHistoricoDemandas: for each
// quantity the row standing on the quarter hour, else the first row within 7 minutes either way.
// False (log line "BuscaParametrosIntervalo: ...") when the portal could not be read; `saida` then
// holds no rows.
bool BuscaParametrosIntervalo(long substationId, const QDateTime& instante, IntervaloDemanda& saida);
QString SqlBuscaParametrosIntervalo(long substationId, const QDateTime& instante);

// A typed kW/kVAr value as stored: divided by the point constant, halves to even.
double ValorArmazenadoDemanda(double digitado, double constante);
// The UPDATE of a row (id above 0) or the INSERT of a new one, TIPO 7.
QString SqlGravaDemanda(long substationId, long grandeza, long idLinha, double valor, short posto,
                        const QDateTime& intervalo);

// One interval save: the two rows (updated by id or inserted, new ids read back into `ids`), the
// reconsolidation task 56 from the interval on and, for a point that exports its data, the two typed
// values into its export table, all in one portal transaction. False with the reason when nothing was
// stored (an export copy refused refuses the save). `exportou` is false when the rows were stored
// without their copy because the point's export settings or gateway could not be read.
struct GravacaoIntervalo {
    long substationId = 0;
    QDateTime intervalo;
    double ativaDigitada = 0;
    double reativaDigitada = 0;
    short posto = 0;
    double constante = 1;
};
[[nodiscard]] bool GravaIntervaloDemanda(const GravacaoIntervalo& g, long& idAtiva, long& idReativa, bool& exportou, QString& erro);

// Sets to zero (VALOR 0, TIPO 6) every demand row of the point between the two instants, both
// included, except rows of TIPO 5000 and above; for a point that exports its data, each zero also
// goes into its export table. All in one portal transaction; queues no task. False (log line
// "PreencheHistComZeros - Erro:...") when nothing was changed.
bool PreencheHistComZeros(long substationId, const QDateTime& de, const QDateTime& ate, long controllerId, bool exporta,
                          const QString& nomeBanco, const QString& nomeTabela, const QString& unidConsumidora);

// ---- point deletion -----------------------------------------------------------------------------

// Whether the logged-in user may delete points: all rights and an id in the setting [USER]
// "UsuariosExclusaoPonto" of KPZ.ini (ids separated by ";" or ","; 8163 and 8179 when not set).
bool PodeExcluirPontos();
// The alert body of a refused deletion (lines separated by the token "vbCrLf").
QString TextoAvisoExclusaoPonto(long codigoDono, long controllerId, const QString& rotuloGateway, long substationId,
                                const QString& rotuloPonto);
// The supervisor's address for alert mails ([USER] "EmailSupervisor" of KPZ.ini, no built-in value);
// "" when it is not configured.
QString EmailSupervisor();
// Queues the alert mail to the supervisor's address. False (log line) when no address is configured
// or the mail could not be queued.
[[nodiscard]] bool EnviaAvisoEmergencial(const QString& texto);
// What became of a point's deletion.
enum class ExclusaoPonto {
    Apagado,     // the point's row deleted and its occurrence recorded
    Excluido,    // another workstation deleted the point first: nothing written
    Transferido, // another workstation linked the point to another gateway since `controllerId` was read: nothing written
    Falhou,      // nothing written; `erro` says why
};
// Deletes the point's row, while it is still on the gateway `controllerId` the window read (0: none),
// and records occurrence 996 (when its gateway has a serial number) in one portal transaction.
[[nodiscard]] ExclusaoPonto ApagaPontoMedicao(long substationId, long controllerId, const QString& rotuloPonto, QString& erro);

// ---- task dates ---------------------------------------------------------------------------------

// The weekly report's date: the latest Saturday on or before the day, at 00:00.
QDateTime SabadoRelatorioSemanal(const QDateTime& agora);
// What a choice of the task-scheduling dialog queues: whether it is queued at all (a code above 0;
// codes 24 and 34 need a valid recipient) and its event date (the event date for 4 and 12, else the
// run date, or now when that is no date). `valida` false for a 4/12 event date that is no date.
struct TarefaAgendada {
    bool agenda = false;
    bool valida = true;
    QDateTime data;
};
TarefaAgendada TarefaDoAgendamento(int codigo, const QString& destinatarios, const QString& dataEnvio,
                                   const QString& dataEvento, const QDateTime& agora);
