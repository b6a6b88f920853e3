#pragma once
// "Relatório de Ordem de Produção": the sheet that goes with a production order through production:
// number and issue date, the customer, the ordered product with prices, taxes, dates and terms, an
// empty table of five delivery lines and the balance line (filled in by hand), additional information
// and observations. Both order forms print it (frmOrdemProducao and frmFaturaOP) from what they show,
// saved or not; the customer comes from its QVR_EMPRESAS row.
#include "core/reports/Relatorio.h"

#include <QDate>
#include <QString>

class QWidget;

// What the sheet takes from the order form, as the boxes show it.
struct DadosFolhaOP {
    QString numOP, produto, qtde;
    QDate dataPedido;
    QString precoProd, ipi, precoServ, iss, prazo, vendedor, localEntrega, info, obs;
    QString numPedido;   // only the order editor prints the customer's order number
    QString condPagto;   // the company's default payment ("Padrão Pagamento")
};

// Reads the order form's boxes by name. The customer's order number is taken only from the order
// editor; the payment is the combo "cboCondPgto" where the form has one, else "cboFormaPagto".
DadosFolhaOP DadosFolhaDoForm(QWidget* form);

// Fills the sheet. False when the company has no row (`erro` empty: nothing to say) or when something
// could not be read or computed (`erro` says what, e.g. a delivery term that is no number).
bool MontaFolhaOrdemProducao(long idEmpresa, const DadosFolhaOP& dados, Relatorio& folha, QString& erro);

// The forms' "&Imprimir": the sheet in the print preview, modal. A failure writes `linhaLog` followed
// by the reason into the daily log and tells the user; a company without row shows nothing.
void ImprimeOrdemProducao(QWidget* form, long idEmpresa, const QString& linhaLog);
