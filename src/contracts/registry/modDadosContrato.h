#pragma once
// Readers of one contract for the screens of other subsystems: its main data by row key (gateway
// screens), the first monitoring contract or annex of a company (service orders), and the extras
// that fill an open contract editor (notes, financial code, instalment line, proforma, partners).
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QString>

class QWidget;

struct DadosContrato {
    long NumContrato = 0;
    long NumAnexo = 0;
    QDateTime DataInicio = rt::DataHora(QDate(2000, 1, 1));
    QDateTime DataFinal = rt::DataHora(QDate(1900, 1, 1));
    short Plano = 0;
    QString Descricao;
    long IDGerente = 0;   // 32-bit: account executive ids above 32767 fit
    long IDEmpresa = 0;
    long IDEmpresaInst = 0;
    QDateTime DataEntrega = rt::DataHora(QDate(1900, 1, 1));
    QDateTime DataUltFatura = rt::DataHora(QDate(1900, 1, 1));
};

// The contract's data by row key; the id when the row exists, else 0 (the defaults above stay, also
// for its Null columns).
long BuscaDadosContrato(long idContrato, DadosContrato& dados, bool* consultou);
// The contract of type 0 or 2 in which the company is the contracting or installation party, the one
// in force first (CondicaoContratoEmVigor; of several, the newest): its ID_CONTRATO (0 when none) and,
// when found, its number, annex and gateway.
long BuscaContratoEmpresa(long idEmpresa, long& numContrato, long& numAnexo, long& idController, bool* consultou);
// Fills the open editor's txtObs, txtCodFin (not on the monitoring editor; only when the form has
// one), txtObsContrato with the adhesion-instalment line, chkProforma and the partner combos and
// percentages from the stored contract. A Null proforma flag leaves the box as it was (logged).
void BuscaExtrasContrato(long numContrato, long numAnexo, QWidget* form, bool* consultou);

// The line that the contract notes carry when the adhesion fee is paid in instalments.
QString LinhaParcelasAdesao(long vezes);
