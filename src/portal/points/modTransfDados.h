#pragma once
// Moving or copying one measurement point's stored data to another point of the portal (the data
// transfer window frmTransfDados): the statements of each mode, the server tasks that carry the
// history over (25, 26), consolidate (22), delete the old point (29) or reconsolidate (56), and the
// run itself, which writes its statements and its task rows in one portal transaction.
#include "portal/services/modTarefas.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The modes of cboTranfDados, by list index.
enum ModoTransferencia : int { mtTransfere = 0, mtCopia = 1 };
QStringList TextosModosTransferencia();

// "dd/mm/yyyy hh:mm:ss-dd/mm/yyyy hh:mm:ss": the period the server's tasks 25 and 26 carry over.
QString TextoPeriodoTransferencia(const QDateTime& inicio, const QDateTime& fim);
// Tasks 25 (history) and 26 (demand history) of `ponto` towards `outro`, dated two hours back.
[[nodiscard]] ResultadoTarefa MarcaTarefaTransfDados25(long ponto, long outro, const QDateTime& inicio, const QDateTime& fim);
[[nodiscard]] ResultadoTarefa MarcaTarefaTransfDados26(long ponto, long outro, const QDateTime& inicio, const QDateTime& fim);

// Transfer: on-line values of the old point deleted; daily, monthly, bill and registration rows of the
// new point deleted and the old point's moved to it.
QStringList SqlTransfereDados(long antigo, long novo);
// Copy: the new point's demand history and history after the start and up to the end deleted.
QStringList SqlCopiaDados(long novo, const QDateTime& inicio, const QDateTime& fim);

// The condition on SUBSTATIONS a point meets to be offered for a transfer to a login of owner
// `codigoDono` (a franchise's own points only), its gateway aside: the search joins the gateway, a run
// checks it is still there.
QString CondicaoPontoTransferivel(long codigoDono);

// One run. Transfer: tasks 25 and 26, the statements, task 22 of the new point (two hours ahead) and
// task 29 of the old one (a day ahead). Copy: the deletions, then tasks 25, 26 and 56 (at the start).
// All in one portal transaction: false (both points as they were, no task) with the failing step and
// the reason when a statement is refused, a task cannot be queued, the portal is down or an id is 0;
// a point another workstation deleted after both were chosen, or left without its gateway or out of
// what the search offers this login, refuses the run, `erro` saying so in the user's words.
[[nodiscard]] bool TrocaSUBs(long antigo, long novo, int modo, const QDateTime& inicio, const QDateTime& fim, QString& erro);
