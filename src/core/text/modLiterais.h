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
double TextoParaNumero(const QString& texto);
// A whole number typed or shown in a box: "." groups thousands ("1.200" is 1200), the leading number
// is read (nothing or letters give 0) and rounded to a whole number that fits 32 bits.
long TextoParaInteiro(const QString& texto);
// A number typed by the user, read as TextoParaNumero reads it (the last "." or "," is the decimal
// separator, so "1.234,56", "0,5" and "1.5" all read); nothing when the text is empty or no number,
// so that a typing error is refused instead of becoming 0.
std::optional<double> LeNumeroDigitado(const QString& texto);
QDateTime SoData(const QDateTime& data);
double Trunca(double valor, int casas);
QString EscapaTextoSQL(QString& texto);
QString LimpaTextoSQL(const QString& texto);
QString RemoveSinais(const QString& texto);
QString TrocaApostrofos(const QString& texto);
// True for a non-empty run of the digits 0-9 and nothing else (no sign, blank or separator).
bool SoDigitos(const QString& texto);
// Every digit 0-9 of the text, in order ("(11) 9999-8888" -> "1199998888").
QString ApenasDigitos(const QString& texto);
