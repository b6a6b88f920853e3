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
};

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
// shown). Otherwise the dialog is preset from the billing company and the caller's boxes and shown:
// cancelled gives 3; a company that cannot be read or has no order type, a service type without ERP
// code, or no payment condition chosen give 2 after a message. Then header and line are written in
// one transaction through the audited execution: 1 when both are stored, 2 (nothing stored) when
// either was refused.
short GeraOVBaaN(short tipo, const QString& codigoCliente, short diasCondPgto, long idRegistro, const QString& pedidoCliente,
                 short tipoServico, const QString& detalhes, double valorBruto, long numContrato, const QString& inicioPeriodo,
                 const QString& fimPeriodo, long idEmpresa, long numAnexo, long idEmpresa2, const QString& codigoCondPgto);
