#pragma once
// Sales orders handed to the ERP: one billable record (a contract invoice row or a service order)
// becomes one order of the ERP interface tables of the business database, a header row in
// TSCINT992150 and exactly one line row in TSCINT993150, after the user checked it in the dialog
// frmFatBaaN. The ERP takes the rows by itself; its answer is read back by RetornaStatusFaturaBaaN
// (modBaaN.h).
//
// The order's reference is ID_REG_FAT + 10000000 for an invoice row and ID_SAT for a service order;
// the order number is "ZN" + the reference.
#include <QString>

#include <functional>

namespace db {
class Connection;
}

// What kind of record the order is made from, and so which editor called (its boxes preset the
// dialog: frmFatContrato for an invoice row, frmOrdemServico for a service order).
enum TipoOVBaaN : short {
    ovFaturaContrato = 1,
    ovOrdemServico = 2,
};

// What GeraOVBaaN answers, and what its caller does with it.
enum ResultadoOVBaaN : short {
    ovArgumentosInvalidos = 0, // nothing shown: go on saving without marking the record
    ovGerada = 1,              // both rows stored: mark the record as sent to the ERP
    ovNaoGerada = 2,           // stopped after a message (or the rows were refused): call again
    ovCancelada = 3,           // the user cancelled the dialog: abandon the save
    ovJaEnviada = 4,           // the ERP already has this record's order: nothing written; the record
                               // counts as sent (never call again, never ask again)
    ovNaoMarcada = 5,          // the caller's marking refused its record: nothing of the order stays
};

// The caller's own record marked as sent, run inside the order's transaction right after both rows
// are written: true when its record was marked, false to take the order back.
using MarcaEnvioOV = std::function<bool(db::Connection&)>;
// The mark as one audited UPDATE whose WHERE clause takes the record only while it is still to bill:
// true when it changed exactly that row. When it changed none, `jaFaturado` is set (the record was
// billed, or is gone, meanwhile); a refused statement leaves it false.
MarcaEnvioOV MarcaEnvioPorUpdate(const QString& update, bool& jaFaturado);

// Hands one record to the ERP. Arguments, in order: the kind (TipoOVBaaN); the company's ERP customer
// code; the days of the payment condition chosen in the caller; the record id (ID_REG_FAT or ID_SAT);
// the customer's order reference (accepted, not written); the service-type index (row of
// arrCodServicos); the details (invoice details, or the service order's description); the gross
// value; the contract number (0 for a service order without one); the period start and end as
// "dd/mm/yyyy"; the billing company; the annex number; the second company (installation company of
// the contract, or the company to invoice held by the service-order editor; 0 for none); the ERP code
// of the caller's payment condition (the dialog's choice replaces it).
//
// 0 when the kind or the record id is 0, the code is blank or the days lie outside 0-999 (nothing
// shown). 4 (nothing shown) when the interface table already holds the order of this reference, so a
// record is never handed over twice, whoever asks and whenever. Otherwise the dialog is preset from the
// billing company and the caller's boxes and shown: cancelled gives 3; a company that cannot be read
// (its name, and the municipal registration an order's text names, included) or has no order type, a service type without ERP
// code, or no payment condition chosen give 2 after a message. Then, after the dialog closed, one transaction: the reference read again (another
// workstation may have sent it meanwhile: 4), header and line through the audited execution, and
// `marca` when given: 1 when all of it is stored; 2 when a row was refused and 5 when `marca`
// answered false, with nothing stored either way. A refusal of the database is told after the
// transaction ended. An interface table that cannot be read gives 2 (a log line "GeraOVBaaN - Erro: ",
// nothing shown before the dialog, nothing written).
short GeraOVBaaN(short tipo, const QString& codigoCliente, long diasCondPgto, long idRegistro, const QString& pedidoCliente,
                 short tipoServico, const QString& detalhes, double valorBruto, long numContrato, const QString& inicioPeriodo,
                 const QString& fimPeriodo, long idEmpresa, long numAnexo, long idEmpresa2, const QString& codigoCondPgto,
                 const MarcaEnvioOV& marca = {});

// Whether the interface table holds the order of this kind and record id (read on cnLocal; inside a
// transaction the read keeps the reference locked until it ends). A failed read throws.
bool OVJaEnviada(short tipo, long idRegistro);
