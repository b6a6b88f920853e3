#pragma once
// SQL literals and text sanitising. Every text value placed in SQL text goes through SqlQuote (or
// DobraApostrofos where the caller writes the apostrophes itself); numbers and dates through the
// formatters below.
#include <QDateTime>
#include <QString>

#include <optional>

// TipoBanco: SQL dialect codes.
enum TipoBanco : int { tbAccess = 1, tbSQLServer = 2 };

// The one quoting routine: the text between apostrophes, every apostrophe doubled.
QString SqlQuote(const QString& texto);
// The text with every apostrophe doubled (for literals whose apostrophes the caller writes).
QString DobraApostrofos(const QString& texto);

QString FormatDateSQL(const QDateTime& data, int tipoBanco, bool comSegundos = true);
QString FormatNumSQL(double valor);
QString DblToStr(double valor);
// A number in a box, as LeNumeroDigitado reads it; 0 when the text is empty or no number.
double TextoParaNumero(const QString& texto);
// A whole number typed or shown in a box: "." groups thousands ("1.200" is 1200), the leading number
// is read (nothing or letters give 0) and rounded to a whole number that fits 32 bits.
long TextoParaInteiro(const QString& texto);
// The one reading of a number that reaches a box, typed, pasted or filled by the program, as the
// box shows it: a decimal comma, "." between thousands ("1.234,50" is 1234,5; "1.234" and
// "1.234.567" are whole numbers), or a single "." as the decimal point when it does not group
// thousands ("1.5", "0.500", "12.75"); blanks around, a sign before and "R$" before or after are
// allowed. Nothing when the text is empty or is no such number ("abc", "1e3", "12abc", "1,2,3",
// "12.34,5", "9,876.54"), so that a typing error is refused instead of becoming 0 or another figure.
std::optional<double> LeNumeroDigitado(const QString& texto);
// The same number written as a box holds it when typed: its sign, its digits and, when it has a
// decimal part, one comma ("R$ 1.234,50" -> "1234,50", "-1.5" -> "-1,5"); nothing when
// LeNumeroDigitado would read nothing.
std::optional<QString> NumeroDigitadoComoCaixa(const QString& texto);
QDateTime SoData(const QDateTime& data);
double Trunca(double valor, int casas);
// An amount of money to the cent: the nearest cent, a half cent away from zero; -0 is 0. Every sum of
// money is held so (each step of a running total: `soma = ArredondaCentavos(soma + valor)`), so that
// amounts that cancel out are 0 and two equal totals compare equal, however the binary sum fell
// (1,10 + 2,20 - 3,30 is 4,4e-16 before). The ctest check "centavos" fails on a sum that is not.
double ArredondaCentavos(double valor);
QString EscapaTextoSQL(QString& texto);
QString LimpaTextoSQL(const QString& texto);
QString RemoveSinais(const QString& texto);
QString TrocaApostrofos(const QString& texto);
// True for a non-empty run of the digits 0-9 and nothing else (no sign, blank or separator).
bool SoDigitos(const QString& texto);
// A stored text (an ERP code, a number a column holds as text) read as the whole number it is: its
// digits, blanks around them and a leading minus aside, of any width a text column lets it hold (up
// to 18 digits); nothing for a text that is no whole number (letters, blanks alone, a decimal point).
std::optional<qint64> InteiroGuardado(const QString& texto);
// Every digit 0-9 of the text, in order ("(11) 9999-8888" -> "1199998888").
QString ApenasDigitos(const QString& texto);
