#pragma once
// Readjustment of contract values by an economic index (SERIES_ECONOMICAS of the business
// database): the index and frequency code sets with their combos, the factor between two dates, and
// a contract's readjustment data.
//
// The factor is a plain multiplier: 1.0 means no readjustment. When the factor cannot be computed
// (a month of the index missing from the series, the database unreachable) the functions still
// return 1.0, and say so through `calculou`: a caller that bills or shows a value must not take that
// 1.0 for "no readjustment".
#include <QDateTime>
#include <QStringList>

class QWidget;

// IndiceReajuste (INDICE_REAJUSTE_CONT): the position in the index combo.
enum IndiceReajuste : short {
    irNenhum = 0,
    irIGPM = 1,    // level
    irIPC = 2,     // level
    irINPC = 3,    // percentage of the month
    irDolar = 4,   // level
    irIPCA = 5,    // percentage of the month
};
// FrequenciaReajuste (FREQUENCIA_REAJUSTE_CONT): the position in the frequency combo.
enum FrequenciaReajuste : short { frNenhum = 0, frAnual = 1, frDia1Ano = 2, frMensal = 3, frDia1Mes = 4 };

QStringList TextosIndiceReajuste();      // "Nenhum", "IGP-M (FGV)", ...
QStringList TextosFrequenciaReajuste();  // "Nenhum", "Anual", "Dia 1/ano", "Mensal", "Dia 1/mês"

// Add the texts to the form's cboIndiceReaj / cboFreqReaj at the positions of their codes (the
// combo is not emptied first).
void PreencheCboIndiceReaj(QWidget* form);
void PreencheCboFreqReaj(QWidget* form);

// Factor of the index between the months of two dates, by the frequency's window. Index or
// frequency without readjustment, or a window of no month: 1.0 and `calculou` true. When the
// series lacks a month the factor needs (or holds Null there), `mesesFaltando` receives those
// months as "MM/yyyy", in date order.
double CalculaIndiceReajuste(const QDateTime& inicio, const QDateTime& fim, short indice, short frequencia,
                             bool* calculou = nullptr, QStringList* mesesFaltando = nullptr);

// Why a factor of the index could not be computed, as the user reads it: "Série <índice> incompleta:
// faltam 02/2021, 03/2021" when the series lacks months, else "Série <índice> não pôde ser lida:
// reajuste não calculado.".
QString AvisoReajusteNaoCalculado(short indice, const QStringList& mesesFaltando);

// A contract's index, frequency and readjustment base date, the base moved to its last anniversary
// on or before `referencia` (an annex reads its franchise contract's data; a negotiated base date of
// the row itself replaces the result). Without a row: codes 0 and the reference date. False when
// the database could not be read, the negotiation of the row included.
bool SubDadosReajuste(long numContrato, long numAnexo, short& indice, short& frequencia, QDateTime& dataBase,
                      const QDateTime& referencia);
// The negotiated value and its base date of the row (presets 0 and 1900-01-01). A Null value (never
// negotiated) or date keeps its preset and is logged; it was read.
void BuscaDadosNegociados(long numContrato, long numAnexo, QDateTime& dataBase, double& valor, bool* consultou);
// Factor of a contract for a billing period: from its base date (anniversary before `inicio`) to `fim`.
// When the series lacks months, `aviso` says which (AvisoReajusteNaoCalculado); else it is emptied.
double CalculaValorReajContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim,
                                bool* calculou = nullptr, QString* aviso = nullptr);
