#pragma once
// The portal server's task queue (portal table TAREFAS). This program never runs the tasks: it adds
// a pending row, or, for the alarm events, refreshes the pending row of the same event and point
// dated within twelve hours. The writes go straight to cnWeb, not through the portal write queue:
// a task that cannot be written while the portal is down is lost, and the caller is told so.
#include <QDateTime>
#include <QString>

// EventoTarefa: the jobs this program queues (the task screens show their texts).
enum EventoTarefa : int {
    etRelatorioMensal = 4,
    etRelatorioSemanal = 12,
    etConsolidacaoDiaria = 22,
    etLimpaCachePonto = 23,
    etApagaUltimoMesConsolidado = 24,
    etTrocaHistorico = 25,
    etTrocaHistoricoDemandas = 26,
    etLimpaOcorrenciasGateway = 28,
    etDeletaPonto = 29,
    etRecalculaMetaConsumo = 31,
    etRecalculaAcumulados = 32,
    etRateioGrupo = 33,
    etPlanilhaMedicao = 34,
    etConsolidacaoSemanalCCEE = 35,
    etConsolidacaoPatamarCCEE = 36,
    etMarcaAcaoLog = 43,
    etPlanilhaCorporativaGrupo = 49,
    etReconsolidaDesdeData = 56,
};

// StatusTarefa: the only status this program writes or tests. Any other value is the server's.
enum StatusTarefa : int { stTarefaPendente = 10 };

// What became of one call of MarcaTarefa.
enum class ResultadoTarefa {
    Inserida,  // a new pending row
    Renovada,  // the pending alarm of the same point within twelve hours got the new values
    JaTomada,  // the server has already taken that alarm: nothing written, by design
    SemPonto,  // point id 0 with an event that needs a point: nothing written
    Falhou,    // portal absent or closed, or a statement refused: logged, nothing written
};

// True for the alarm events, whose tasks are merged within twelve hours (1, 2, 3 and 14 to 21).
bool EventoAlarme(int evento);

ResultadoTarefa MarcaTarefa(long SubstationId, const QString& SubstationName, const QDateTime& DataEvento,
                            int Evento, double ValorMedido, double ValorLimite, const QString& Email,
                            const QString& ControllerName);

// Queues the deletion of one measurement point (task 29). True only when the task is in the queue.
bool MarcaTarefaDeletaPonto(long SubstationId);
