#pragma once
// The portal server's task queue (portal table TAREFAS). This program never runs the tasks: it adds
// a pending row, or, for the alarm events, refreshes the pending row of the same event and point
// dated within twelve hours. The writes go straight to cnWeb, not through the portal write queue:
// a task that cannot be written while the portal is down is lost, and the caller is told so.
#include <QDateTime>
#include <QString>
#include <QVariant>

// EventoTarefa: the kinds of task of the portal server's queue (TAREFAS.EVENTO), 0 to 56.
enum EventoTarefa : int {
    etNenhum = 0,
    etAlarmeDemandaFP = 1,
    etAlarmeDemandaPonta = 2,
    etAlarmeSemConcessionaria = 3,
    etRelatorioMensal = 4,
    etLimpaHistorico = 5,
    etLimpaHistoricoDemandas = 6,
    etAlarmeIntervaloEstimado = 7,
    etAvisoFalhaHardware = 8,
    etAvisoDiscoCheio = 9,
    etAvisoExclusaoIntervalo = 10,
    etRelatorioMensal2 = 11,
    etRelatorioSemanal = 12,
    etExcessoIntervalos = 13,
    etAlarmeFPotenciaBaixo = 14,
    etAlarmeConsumoAltoUtilidades = 15,
    etAvisoControladorLigado = 16,
    etAlarmeConsumoAltoFP = 17,
    etAlarmeConsumoAltoPonta = 18,
    etAlarmeConsumoBaixoUtilidades = 19,
    etAvisoLogGrande = 20,
    etTempoConsolidacao = 21,
    etConsolidacaoDiaria = 22,
    etLimpaCachePonto = 23,
    etApagaUltimoMesConsolidado = 24,
    etTrocaHistorico = 25,
    etTrocaHistoricoDemandas = 26,
    etTrocaOcorrencias = 27,
    etLimpaOcorrenciasGateway = 28,
    etDeletaPonto = 29,
    etFechamentoDuvidoso = 30,
    etRecalculaMetaConsumo = 31,
    etRecalculaAcumulados = 32,
    etRateioGrupo = 33,
    etPlanilhaMedicao = 34,
    etConsolidacaoSemanalCCEE = 35,
    etConsolidacaoPatamarCCEE = 36,
    etLimpaHistoricoDemandasAntigo = 37,
    etLimpaHistoricoAntigo = 38,
    etApagaOcorrenciasGateway = 39,
    etApagaOcorrenciasAntigas = 40,
    etBuscaPontosVirtuais = 41,
    etReconstroiPontoVirtual = 42,
    etMarcaAcaoLog = 43,
    etExcluiGateway = 44,
    etAlertaRateioDefinitivo = 45,
    etVerificaIntervalo = 46,
    etConfereWebService = 47,
    etConsolidacaoMensal = 48,
    etPlanilhaCorporativaGrupo = 49,
    etVerificaParametros = 50,
    etBuscaDadosOcorrencias = 51,
    etAlarmesHistorico = 52,
    etAlarmesDemandas = 53,
    etAnaliseMedicao = 54,
    etRelatorioConsumoDiario = 55,
    etReconsolidaDesdeData = 56,
};

// The name of a task kind as the task screens show it; "Evento=<n>" for a code outside 0 to 56 and
// an empty text for 0.
QString RetornaNomeTarefa(long evento);
// Cleaning kinds, kept out of the all-points list on working days from 09:00 to 16:59.
bool TarefaDeLimpeza(int evento);

// StatusTarefa: pending (the only status this program writes) and blocked; any other value, Null
// included, means the server has carried the task out.
enum StatusTarefa : int { stTarefaPendente = 10, stTarefaBloqueada = 11 };

// The text of a task's state: "Pendente", "Bloqueada", "OK", or "Espera" for a pending or blocked task
// dated more than three hours after `agora`.
QString TextoStatusTarefa(const QVariant& status, const QVariant& dataEvento, const QDateTime& agora);

// What became of one call of MarcaTarefa.
enum class ResultadoTarefa {
    Inserida,  // a new pending row
    Renovada,  // the pending alarm of the same point within twelve hours got the new values
    JaTomada,  // the server has already taken that alarm: nothing written, by design
    SemPonto,  // point id 0 with an event that needs a point, or (asked for) a point that is not
               // there: nothing written
    Falhou,    // portal absent or closed, or a statement refused: logged, nothing written
};

// True for the alarm events, whose tasks are merged within twelve hours (1, 2, 3 and 14 to 21).
bool EventoAlarme(int evento);

// Characters a task's point and gateway names hold (SUBSTATIONNAME, CONTROLLERNAME): a longer label, a
// gateway's and a point's names together, is cut to them, since a server refuses a text longer than its
// column and the task with it. MarcaTarefa cuts the names it is given.
inline constexpr int kTamanhoNomeTarefa = 100;

// `soPontoExistente`: the task is written only while the measurement point SubstationId is there (in
// the same statement), so a point another workstation deleted gets none.
[[nodiscard]] ResultadoTarefa MarcaTarefa(long SubstationId, const QString& SubstationName, const QDateTime& DataEvento,
                            int Evento, double ValorMedido, double ValorLimite, const QString& Email,
                            const QString& ControllerName, bool soPontoExistente = false);

// The statement that queues a task that is not an alarm (a new pending row, names cleaned as
// MarcaTarefa cleans them), for an action that owes it to the portal (DevePortal): nothing is asked
// of the portal to compose it.
QString ComandoInsereTarefa(long SubstationId, const QString& SubstationName, const QDateTime& DataEvento, int Evento,
                            double ValorMedido, double ValorLimite, const QString& Email, const QString& ControllerName);

// Queues the deletion of one measurement point (task 29). True only when the task is in the queue.
[[nodiscard]] bool MarcaTarefaDeletaPonto(long SubstationId);
