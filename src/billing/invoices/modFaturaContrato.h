#pragma once
// Pro-rata charge of a contract or of an annex of a franchise contract for a period of days at a
// monthly value: a monitoring contract gets one invoice row of QVR_FATCONTRATOS, an annex one
// current-account movement; then the commissions of up to two partners are posted to their current
// accounts and the period's last day becomes the contract's DATA_ULT_FATURA, the lower bound of the
// next charge. The contract editors call it after a rectification that changed the monthly total.
#include <QDateTime>
#include <QString>
#include <QStringList>

// How a pro-rata charge ended.
struct ResultadoProRata {
    bool falhou = false;
    // The rows charged (before the failure, when one came), as the user reads them:
    // "registro <ID_CONTRATO> (R$ 1.234,56)".
    QStringList cobrados;
    // Why the charge was refused, when the user can act on it: the index series lacks months
    // ("Série IGP-M (FGV) incompleta: faltam 02/2021"); "" otherwise.
    QString motivo;
    explicit operator bool() const { return !falhou; }
    // What the user is told after a failure, to follow "O contrato foi gravado, mas " (or "O anexo
    // ..."): "não foi possível cobrar a mensalidade pró-rata: nada foi cobrado." when no row was
    // charged, else which rows were, followed by the reason when there is one; "" when nothing failed.
    QString aviso() const;
};

// Charges every QVR_CONTRATOS row of the contract and annex numbers for the days from `inicio` (or
// later: the contract's start, its last invoice date, an annex's start of service) to `fim` (or its
// rescission) at `valorMensal` a month. Each row's charge, its commissions and its DATA_ULT_FATURA
// are written in one transaction. Rows that are not charged (nothing left of the period, a
// franchise or special-services contract itself, an annex whose service has not started) write
// nothing. A failure (log line "FaturaContrato - Erro: ...") leaves nothing of its row behind and the
// rows after it are not tried; the rows charged before it stay and are named in the result. Shows no
// message.
[[nodiscard]] ResultadoProRata FaturaContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, double valorMensal);
// FaturaContrato as the contract editors reach it (registered with RegistraFaturaContrato): what to
// tell the user after the save, "" when nothing failed.
QString CobraProRataContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, double valorMensal);

// Days of the date's month (February 29 in leap years, century rule included).
double RetornaDiasMes(const QDateTime& data);

// The period from `inicio` to `fim` (inclusive) in months: whole months counted back from the day
// after `fim`, the days left at the start divided by `divisor`.
double ContaMesesPeriodo(const QDateTime& inicio, const QDateTime& fim, double divisor);

// Details of an annex charge: "Valor Contratado: R$ 1.234,56[ - Reajuste: 5,00%] - Periodo: 01/jan a
// 31/jan"; the readjustment part only when the factor is not exactly 1.
QString DetalhesAnexoProRata(double valor, double fator, const QDateTime& inicio, const QDateTime& fim);
// Details of a commission movement: "Contrato " + "007/002" (12 wide) + " - Valor: R$ ..." + period.
QString DetalhesComissaoProRata(long numContrato, long numAnexo, double valor, const QDateTime& inicio, const QDateTime& fim);
