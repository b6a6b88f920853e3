#pragma once
// Market weeks as the weekly consumption counts them: Saturday to Friday, cut at the month's end and
// numbered within the month from day 1.
#include <QDateTime>
#include <QString>

// The last day of the market week that holds the date: the first day from it on that is a Friday or
// the last day of its month. Keeps the date's time of day.
QDateTime UltimoDiaSemanaMAE(const QDateTime& data);
// The number (1 to 6) of the market week that holds the date within its month.
int RetornaSemanaMAE(const QDateTime& data);
// Whole calendar days from 1 January 1990 to the date.
long DiasDesde1990(const QDateTime& data);
// "junho/2024".
QString RetornaMesAno(const QDateTime& data);
