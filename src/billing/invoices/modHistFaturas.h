#pragma once
// What a company (or one contract of it) was invoiced: its invoiced contract invoice rows of
// QVR_FATCONTRATOS and its invoiced service orders of QVR_SERVICOS, read into one list for the invoice
// history window. No widgets here: the statements, the reading of both kinds and the cell texts.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include "core/app/ValoresEntregues.h"

namespace db {
class Recordset;
}

// One line of the history. A field that a kind does not fill keeps 0, "" or date 0 (30/12/1899).
struct RegHistFatura {
    long ID = 0;            // ID_REG_FAT, or ID_SAT of a service order
    QDateTime DataMov;      // DATA_FATURA
    long NumContr = 0;      // NUM_CONTRATO; -1 marks a service order
    double Valor = 0;
    QString Descricao;
    QString NotaFiscal;     // the ERP's invoice number over the typed one; "-x-" or "BAAN" for an order
    QDateTime Vencto;       // the ERP's due date over the typed one
    qint64 NumOV = 0;       // the ERP sales order from CODIGO_ERP, as wide as the code's ten characters
    QString OVComoGravado;  // a service order's code that is no whole number, shown as stored
    QDateTime IniPeriodo;   // only periods after 2000
    QDateTime FimPeriodo;
    RegHistFatura();
};

// Columns of the history grid, in order.
enum ColunaHistFatura { hfData, hfContrato, hfDescricao, hfValor, hfVencto, hfOV, hfNF, hfDe, hfAte, hfColunas };

// The invoiced invoice rows, newest first: of one contract and annex when the contract number is 1 or
// more (whatever the company), else of the company; rows of value 0 only with `todos`.
QString MontaBuscaHistFat(long idEmpresa, long numContrato, long numAnexo, bool todos);
// The company's attended, invoiced service orders of a value above 0, newest first.
QString MontaBuscaHistSATs(long idEmpresa);

// One invoice row / one service order of the statements above; throws on a Null invoice date, a
// value that does not convert or, for a row without description, a contract description that could
// not be read. An ERP code is no such value: an invoice row's is read by its leading number (0 when it
// has none), a service order's that is no whole number is shown as stored, with a log line
// ("BuscaHistSATs - Erro: CODIGO_ERP não numérico: ...").
RegHistFatura LeHistFat(db::Recordset& rs);
RegHistFatura LeHistSAT(db::Recordset& rs);

// The history of a company: invoice rows first, then service orders, each block newest first.
// `ultima` is the latest line (the grid's current row; among invoice rows of the latest date the last
// one read, and a service order only when it is strictly later), -1 when the list is empty.
struct HistoricoFaturas {
    QVector<RegHistFatura> linhas;
    int ultima = -1;
};
// Reads both kinds. A failed read of the invoice rows ("BuscaHistFat - Erro: ...") or of the service
// orders ("BuscaHistSATs - Erro: ...") is logged and gives false, `historico` untouched: a part of the
// history never stands for the whole (the caller empties its list and tells the user).
// Service orders are listed only for a company (id above 0): a history without a company would
// otherwise list every company's orders.
bool BuscaHistoricoFaturas(long idEmpresa, long numContrato, long numAnexo, bool todos, HistoricoFaturas& historico);
// The service-order part of it: the company's orders appended after the rows already listed, `maxima`
// the running maximum date of the latest row. Nothing for a company id of 0 or less; a failure is
// logged and gives false (the orders read before it appended).
bool BuscaHistSATs(long idEmpresa, HistoricoFaturas& historico, QDateTime& maxima);

// The service order `idSat` as the history of company `idEmpresa` lists it (the company's, solved,
// billed, of some value), handed to the order's editor: its writes store nothing once the order is no
// longer so (ValoresEntregues.h).
ValorEntregue SATDoHistorico(long idEmpresa, long idSat);

// The value a grid cell sorts by, and the text the column shows for that value.
QVariant ValorCelulaHist(const RegHistFatura& r, int coluna);
QString TextoCelulaHist(int coluna, const QVariant& valor);
