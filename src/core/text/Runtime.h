#pragma once
// The language run-time's rules for text, numbers and dates, as the program has always applied them
// under Brazilian regional settings: decimal comma, "." between thousands, dates as "dd/mm/yyyy",
// Portuguese month and day names. These rules are fixed here and never follow the machine's locale,
// so a screen, a literal and a test read and write the same texts on every workstation.
//
// A date is a wall-clock value: the day and time the user wrote or the database stores, with no time
// zone (see DataHora below). Every routine works on its date and time fields.
#include "core/text/CodePage1252.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace rt {

// ---- numbers as text -------------------------------------------------------------------------

// The general number text (what CStr/Str give): at most 15 significant digits, no grouping, no
// trailing zeros, decimal comma, and the exponent form ("1,5E+16", "1E-05") below 0,0001 and from
// 1E+15 up. A negative value starts with "-".
QString CStr(double valor);

// A number through a display mask: "0" a digit always shown, "#" a digit shown when significant,
// "," between integer placeholders groups thousands with ".", "." the decimal comma, "%" scales by
// 100, "\x" and "..." literal text, anything else literal; up to three sections
// "positive;negative;zero" (the negative section shows the value without its sign). Rounding is to
// the nearest, halves away from zero, on the value's 15-digit decimal form. An empty mask (or
// "General Number") gives CStr.
QString Format(double valor, QStringView mascara);

// The same two routines without their shortcuts (masks read again for every value, digits always by
// the exact conversion of the value): what the shortcuts must always agree with, for the tests.
namespace geral {
QString Format(double valor, QStringView mascara);
QString CStr(double valor);
} // namespace geral

// ---- text as numbers -------------------------------------------------------------------------

// Whether the text reads as a number (CDbl would accept it): blanks around, a sign before or after,
// parentheses for a negative, "." between thousands, one decimal comma, an exponent ("1e3", "2D-1"),
// "R$" before or after, or a hexadecimal "&H.." / octal "&O.." whole number.
bool IsNumeric(QStringView texto);
// The text as a number under the rules of IsNumeric; nothing when it does not read as one.
std::optional<double> CDbl(QStringView texto);
// The leading number of the text, always with "." as decimal point (Val): blanks, tabs and line
// feeds are skipped anywhere, reading stops at the first other character, "&H"/"&O" read whole
// numbers of 16 or 32 bits; nothing readable gives 0.
double Val(QStringView texto);

// Whole numbers, rounded to the nearest with halves to even (0,5 -> 0, 1,5 -> 2, 2,5 -> 2);
// nothing when out of range (16 bits for CInt, 32 bits for CLng) or the text is not a number.
std::optional<qint16> CInt(double valor);
std::optional<qint32> CLng(double valor);
std::optional<qint16> CInt(QStringView texto);
std::optional<qint32> CLng(QStringView texto);
// Round to n decimals, halves to even on the scaled value (Round(2.5) = 2, Round(0.125, 2) = 0.12).
double Round(double valor, int casas = 0);
// The whole part towards zero (Fix) and towards minus infinity (Int).
double Fix(double valor);
double Int(double valor);

// ---- dates -----------------------------------------------------------------------------------

// The program's one date-and-time value: the day and time as written, held in a QDateTime in UTC so
// that the machine's time zone neither moves nor refuses it (in Brazil's zone the midnight of the
// days the clocks went forward, such as 04/11/2018, does not exist) and QDateTime's own arithmetic
// and comparisons (addDays, addSecs, secsTo, <) are plain calendar arithmetic. Every date-time of the
// program is built here, by the database layer (which builds the same value) or by Now/Date; a
// date-time in the local zone compares hours away from these, so none is built anywhere (the ctest
// check "datas_sem_fuso" fails on one). An invalid date gives an invalid date-time.
QDateTime DataHora(const QDate& data, const QTime& hora = QTime(0, 0));
// The machine's wall clock now (Now) and today at 00:00 (Date), as such values.
QDateTime Now();
QDateTime Date();
// Moves the clock Now and Date read by the given seconds (0 gives the machine's clock back), so that a
// test reaches a moment (a month's last minute, a skipped midnight) and lets the clock pass it.
void DeslocaRelogio(qint64 segundos);

// Date 0 of the run time (30/12/1899 00:00), the value of a date that was never set.
QDateTime DataZero();

// Display text of a date (CStr): "dd/mm/yyyy", with " hh:mm:ss" when the time is not midnight;
// only "hh:mm:ss" for a time on date 0. An invalid date-time gives "".
QString CStr(const QDateTime& data);

// A date through a mask: d dd ddd dddd (day, two digits, "seg", "segunda-feira"), ddddd (short
// date), dddddd (long date), w ww (week day, week of year), m mm mmm mmmm ("jun", "junho"), q, y
// (day of year), yy yyyy, h hh, n nn, s ss, ttttt (time); "m" right after an hour or right before a
// second is the minute. "/" and ":" are the date and time separators; letters are case-blind.
// The named masks "Short Date", "Long Date", "General Date", "Short Time", "Long Time" are known.
// An invalid date-time gives "".
QString Format(const QDateTime& data, QStringView mascara);

// Text to date (CDate): day/month/year (separators "/", "-" or "."; a two-digit year is 1930..2029)
// with an optional time "hh:mm" or "hh:mm:ss", or a time alone (on date 0); blanks around.
// Nothing when the text is not such a date or names a day that does not exist.
std::optional<QDateTime> CDate(QStringView texto);
bool IsDate(QStringView texto);
// CDate's reading as its date and time of day, for readers of many dates that keep them as numbers
// (a date-time value per row costs more than the reading itself). A time alone is on 30/12/1899.
bool LeDataHora(QStringView texto, QDate& data, QTime& hora);

// Intervals: "yyyy" year, "q" quarter, "m" month, "y" "d" "w" day, "ww" week, "h" hour, "n" minute,
// "s" second (case-blind). An unknown interval leaves the date unchanged (DateAdd) or gives 0.
// Adding months keeps the day when the month has it, else takes the month's last day
// (31/01 + 1 month = 28/02 or 29/02).
QDateTime DateAdd(QStringView intervalo, qint64 numero, const QDateTime& data);
// Boundaries crossed from the first date to the second: "d" counts midnights, "h" hour marks,
// "ww" Sundays, "w" whole weeks of seven days; negative when the second date is earlier.
qint64 DateDiff(QStringView intervalo, const QDateTime& data1, const QDateTime& data2);
// The part of the date: "w" week day (Sunday = 1), "ww" week of the year (the week holding
// 1 January is 1, weeks start on Sunday), "y" day of the year, the rest as DateAdd names them.
int DatePart(QStringView intervalo, const QDateTime& data);
// Week day, Sunday = 1 ... Saturday = 7.
int Weekday(const QDate& data);
// The last day of the date's month.
QDate UltimoDiaDoMes(const QDate& data);
// The date of year, month and day, where months and days outside their range carry over
// (month 13 is January of the next year, day 0 the last day of the month before); years 0..29
// are 2000..2029 and 30..99 are 1930..1999. At midnight.
QDateTime DateSerial(int ano, int mes, int dia);

// ---- text --------------------------------------------------------------------------------------

// Trimming removes blanks (" ") only; tabs and line breaks stay.
QString Trim(QStringView texto);
QString LTrim(QStringView texto);
QString RTrim(QStringView texto);
// Left/Right take at most n characters (none for n <= 0); Mid is 1-based and takes at most
// `tamanho` characters from `inicio` (all to the end when `tamanho` is negative); a start below 1
// counts as 1 and a start past the end gives "".
QString Left(QStringView texto, qsizetype n);
QString Right(QStringView texto, qsizetype n);
QString Mid(QStringView texto, qsizetype inicio, qsizetype tamanho = -1);
QString UCase(QStringView texto);
QString LCase(QStringView texto);
// n blanks; n copies of a character (none for n <= 0).
QString Space(qsizetype n);
QString String(qsizetype n, QChar caractere);
// 1-based position of `procurado` in `texto` from `inicio`, 0 when absent; an empty `procurado`
// gives `inicio` (0 past the end). Case-blind when `ignoraCaixa` is set.
qsizetype InStr(qsizetype inicio, QStringView texto, QStringView procurado, bool ignoraCaixa = false);
qsizetype InStr(QStringView texto, QStringView procurado, bool ignoraCaixa = false);
// Every occurrence of `procurado` replaced; an empty `procurado` leaves the text as it is.
QString Replace(QStringView texto, QStringView procurado, QStringView novo, bool ignoraCaixa = false);
// Fixed width: the first `largura` characters, filled with blanks on the right (LSet) or on the
// left (RSet) up to `largura`.
QString LSet(QStringView texto, qsizetype largura);
QString RSet(QStringView texto, qsizetype largura);

// Windows ANSI code page: ToAnsi and FromAnsi of core/text/CodePage1252.h.
using ::FromAnsi;
using ::ToAnsi;

} // namespace rt
