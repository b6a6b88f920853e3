#pragma once
// Small text, number and date helpers shared by several screens: version text, fixed-width columns,
// chart data labels and portal time stamps.
#include <QDateTime>
#include <QString>

// A version number (major * 100 + minor) as "15.00"; "N.D." for 0 or less.
QString FormataVersao(long versao);
// The trimmed text cut or filled with blanks to exactly `largura` characters, blanks on the left
// when `alinhaDireita` is set. A negative width logs and gives "".
QString FormataString(const QString& texto, qint16 largura, bool alinhaDireita);
// A chart data label: "-" for the missing-value mark 1e-20, else a picture chosen by magnitude.
QString FormataRotuloGrafico(float valor);
// 01/01/2000 00:00 plus a count of minutes; date 0 when the result leaves the range of dates.
QDateTime ConverteMinutosEmData(qint32 minutos);
// The date-time without seconds moved to the nearest quarter hour, the split after the sixth minute.
QDateTime AcertaDataHora(const QDateTime& data);
// The second value when it is greater than the first, otherwise the first.
double RetornaMaiorValor(double valor1, double valor2);
// The last day of the date's month, at 00:00.
QDateTime UltimoDiaMes(const QDateTime& data);
