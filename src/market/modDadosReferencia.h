#pragma once
// Reference tables kept in both databases (FERIADOS, SERIES_ECONOMICAS). The program's readers (the
// holiday test of the measurement points, the readjustment factor of the contracts) read the
// business copy, so the editors list and change that copy, through the audited path, and make the
// same change on the portal's copy by the row's date, which is the same in both copies while their
// ids are not. A portal that is down gets the change through the portal write queue.
#include <QDateTime>
#include <QString>

// Whether this installation has a portal whose copy must follow (configuration bit 0 clear).
bool PortalTemCopiaReferencia();

// Runs `sqlLocal` on the business database through ExecutaSQL (audit row; the user is told when it
// fails) and, when it worked and the installation has a portal, `sqlPortal` through ExecutaSQL_Web.
// Returns whether the business copy changed.
bool GravaReferencia(const QString& sqlLocal, const QString& sqlPortal);

// Looks for another row of `tabela` whose date column falls in [inicio, fim), leaving out the row of
// id `idExcluido` (0: none). Returns that row's date, an invalid date when there is none; `erro` is
// set (and a log line written under `textoLog`) when the business copy could not be asked.
QDateTime DataJaCadastrada(const QString& tabela, const QString& colunaId, const QString& colunaData,
                           const QDateTime& inicio, const QDateTime& fim, long idExcluido, const QString& textoLog,
                           bool& erro);
