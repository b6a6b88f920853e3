#pragma once
// The period of the chart windows, which ends yesterday, and their spreadsheet export.
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class QWidget;

struct PeriodoGrafico {
    QDateTime dtaInicio;
    QDateTime dtaFim;
};

// The period of the last `meses` months: the end is yesterday at 00:00, the start the end minus
// `meses` calendar months (a day the month lacks becomes its last day); with `alinhaSabado` the start
// moves back to the Saturday on or before it (the market week starts on Saturday).
PeriodoGrafico CalculaPeriodo(int meses, bool alinhaSabado, const QDateTime& agora = rt::Now());
// The date moved back to a Saturday (unchanged when it is one).
QDateTime RecuaParaSabado(const QDateTime& data);
// Whole days from one date to the other, time of day ignored.
qint64 DiasEntre(const QDateTime& de, const QDateTime& ate);

// One row of a chart spreadsheet: the bucket's date as text and its numbers.
struct LinhaPlanilha {
    QString data;
    QVector<double> valores;
};
// A header cell: column (1-based) and text.
struct CelulaCabecalho {
    int coluna;
    QString texto;
};

// "<program folder>/XLS_yyyymmddhhnnss.xls".
QString NomeArquivoPlanilha();
// The chart spreadsheet: header rows, then one row per line (the date as text in column 1, the
// numbers from column 2). Needs right 3 and at least one line; otherwise nothing happens and nothing
// is said. The file replaces one of the same name and is opened with the desktop's spreadsheet
// program (not while the message layer is scripted). A failure writes
// "imgExcel_Click - Erro: ..." to the log, removes the partial file, tells the user and opens
// nothing. Returns the file written, or "".
QString GeraPlanilhaPeriodo(const QVector<QVector<CelulaCabecalho>>& cabecalhos, const QVector<LinhaPlanilha>& linhas);
