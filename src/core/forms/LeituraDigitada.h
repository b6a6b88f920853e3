#pragma once
// The one reading of what a person types: a number, a whole number, a date. A box's text, a combo's
// text, a grid cell or an input box's answer becomes a value that is stored, posted, queued or sent
// only here. Text that does not read as such a value, or a value outside what its column or gateway
// register holds, is refused: the person is told which field it is ("Valor inválido no campo ...",
// or the window's own words for a bad date), the focus goes back to the field with its text selected,
// and the caller writes nothing. Nothing typed is ever turned into 0, 01/01/1900, today or its leading
// digits on the way to a write.
//
// The silent forms (NumeroDigitado, InteiroDigitado, DataDigitada) answer nothing for such text and
// tell nobody: a leaving rule uses them to lay out what reads and leave the rest as it was typed, and
// a caller that refuses in its own words tests their answer (never turning "nothing" into a default).
// Code under src/ converts a control's text no other way: the ctest check "leitura_digitada"
// (tests/core/forms/test_RegraLeituraDigitada.cpp) follows the text through the sources and fails on
// any other conversion, except in the places it lists with their reasons.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// What a person typed and where: the text, the name the field goes by in the refusal, and the control
// the focus goes back to (a box, a combo, a grid; none for an input box's answer).
struct TextoDigitado {
    QString texto;
    QString campo;
    QWidget* controle = nullptr;
};
// A box's text under its field's name.
TextoDigitado DaCaixa(QLineEdit* caixa, const QString& campo);

// The whole numbers a column or a register holds.
struct FaixaInteira {
    qint64 minimo;
    qint64 maximo;
};
inline constexpr FaixaInteira kFaixaInt{-2147483648LL, 2147483647LL};   // an INT column
inline constexpr FaixaInteira kFaixaSmallint{-32768, 32767};            // a SMALLINT column
inline constexpr FaixaInteira kFaixaRegistro16{-32768, 32767};          // a gateway's signed 16-bit register

// A date column (DATETIME) holds the years 1753 to 9999.
inline constexpr int kPrimeiroAnoData = 1753;

// ---- text ---------------------------------------------------------------------------------------
// Whether what a person typed is no text: empty, or nothing but blanks, tabs and line breaks (a
// non-breaking space too). Wherever a text is required or an empty one skipped (a name, a recipient,
// a description, a box left for "no date"), a text of blanks is empty; what is not blank is taken as
// typed. A typed password is taken exactly as typed and is never asked this. Code under src/ tells
// an empty text from a control only here: the ctest check "leitura_digitada" fails on any other test
// of a control's text for emptiness, except in the places it lists with their reasons.
bool TextoEmBranco(const QString& texto);

// A text that must reach its column whole: what was typed, or nothing when it holds more than
// `maximo` characters (as its column stores them: a line end is two). The refusal names the field and
// says how much it takes ("O campo Obs. do Contrato tem 283 caracteres; cabem 250. ..."), the focus goes
// back to the field, and the caller writes nothing: a text is never cut on its way to a write where
// its user cannot see it. Nothing is turned into a value here, so the readings' observer is not told.
std::optional<QString> LeTexto(const TextoDigitado& d, int maximo);

// ---- separators ---------------------------------------------------------------------------------
// How a number's text separates its thousands from its decimals.
//   Programa: the program's one reading, a number box's (LeNumeroDigitado): the comma is the decimal
//     separator and "." groups thousands ("1.234" is 1234); a single point that groups no thousands
//     is the decimal point ("3800.5").
//   UltimoDecimal: the last "." or "," of the text is the decimal separator, and those before it group
//     thousands ("1.023" is 1,023; "5.123" is 5,123; "2.345,125" and "2,345.125" are 2345,125), as the
//     economic series window reads its index values, which are typed with either separator. Only this
//     kind of text reads: a sign, digits and separators, thousands grouped by threes.
enum class Separadores { Programa, UltimoDecimal };

// ---- silent readings ------------------------------------------------------------------------------

// The number a text holds, as a number box reads it (LeNumeroDigitado: "1.234,50" is 1234,5; no
// exponent, no trailing sign, no letter), or with the separators read as `separadores` says; nothing
// for any other text, an empty one included, and for more digits than a number holds.
std::optional<double> NumeroDigitado(const QString& texto, Separadores separadores = Separadores::Programa);
// A number box's text as NumeroDaCaixa reads it (an empty box is 0), telling nobody: what a window
// shows, for the snapshot of its row or a total it lays out; nothing for a text that is no number.
std::optional<double> NumeroMostrado(const QString& texto);
// The whole number a text holds, as a number box reads it ("1.500" and "1.500,00" are 1500); nothing
// for a text that is no number, has a fraction or lies outside `faixa`. An empty text is 0.
std::optional<long> InteiroDigitado(const QString& texto, FaixaInteira faixa = kFaixaInt);
// The date a text holds, typed day/month/year ("15/10/2017", "15-10-17"), with or without a time of
// day; a wall-clock value (rt::DataHora), so a day whose midnight the clocks skipped is that day at
// 00:00. Nothing for an empty text, a day that does not exist ("31/02/2024"), a letter for a digit
// ("3O/06/2026"), a time alone, or a year a date column does not hold.
std::optional<QDateTime> DataDigitada(const QString& texto);

// ---- readings that refuse -------------------------------------------------------------------------
// `mensagem`, when given, is the whole refusal in the window's own words; otherwise the refusal names
// `campo` ("Valor inválido no campo " + campo + " !!!", "Data inválida no campo " + campo + " !!!").

// A number (money, a rate, a weight); an empty text is 0. A number too large to be a number is refused.
std::optional<double> LeNumero(const TextoDigitado& d, const QString& mensagem = QString());
// A whole number in `faixa`; an empty text is 0. The refusal adds "Informe um número inteiro." (or,
// for a range narrower than a 32-bit integer, "Informe um número inteiro de <min> a <max>.").
std::optional<long> LeInteiro(const TextoDigitado& d, FaixaInteira faixa = kFaixaInt, const QString& mensagem = QString());
// A date that must be there: an empty text is refused as any other that is no date.
std::optional<QDateTime> LeData(const TextoDigitado& d, const QString& mensagem = QString());
// A date whose absence means something (no limit, no date): an empty text is read as no date (an
// empty inner value); any other text that is no date is refused (nothing at all).
std::optional<std::optional<QDateTime>> LeDataOpcional(const TextoDigitado& d, const QString& mensagem = QString());

// The same readings of a box.
std::optional<double> NumeroDaCaixa(QLineEdit* caixa, const QString& campo);
std::optional<long> InteiroDaCaixa(QLineEdit* caixa, const QString& campo, FaixaInteira faixa = kFaixaInt);
std::optional<QDateTime> DataDaCaixa(QLineEdit* caixa, const QString& campo, const QString& mensagem = QString());
std::optional<std::optional<QDateTime>> DataOpcionalDaCaixa(QLineEdit* caixa, const QString& campo,
                                                            const QString& mensagem = QString());

// ---- what was read, for the tests -----------------------------------------------------------------
// Every reading reports what it read: the text, and for a reading that refuses also the control, the
// field, whether an empty text was refused; the kind of value and whether this text was refused. Tests
// find with it the boxes an action turns into a value (a silent reading's by its text). The program
// sets none. Returns the observer in place before.
enum class TipoLeitura { Numero, Inteiro, Data };
struct LeituraObservada {
    QString texto;
    QWidget* controle = nullptr;
    QString campo;
    TipoLeitura tipo = TipoLeitura::Numero;
    bool vazioRecusado = false;
    bool recusada = false;
};
using ObservadorLeitura = std::function<void(const LeituraObservada&)>;
ObservadorLeitura DefineObservadorLeitura(ObservadorLeitura observador);
