#pragma once
// Loads one contract invoice row (QVR_FATCONTRATOS) into the contract invoice editor, by control name:
// the invoice boxes, service type, payment condition, ERP order code, the lock of the save button for
// invoiced rows, the property JaMandouProBaaN and the ERP panel (frame frmBaaN). A row waiting for the
// ERP (ERP_STATUS 1) is asked for at the ERP; an invoice the ERP has issued is stored in the row
// (ERP_STATUS 2) only while the row still waits for it: deleted or changed by another workstation
// while the ERP was asked, it keeps what it holds and the user is told. An ERP that could not be
// asked stores nothing and the user is told the status stays pending. A key without row changes
// nothing (callers read an empty txtDataFatura, the editor not marked, as "deleted").
// Failures are logged ("CarregaDadosFatContrato - Erro: ", naming the column that could not be read),
// told, and end the load where they happened; one before the invoice boxes are all filled leaves the
// editor marked as not loaded whole (LeituraIncompleta), and it then saves nothing over the row.
// The row's billing state as read (and as the ERP's invoice then stored it) goes to the form's
// property FaturamentoCarregado, which the editor's writes hold in their WHERE clause; the row itself,
// every column as read, is kept in `carregadas` under kLinhaFatCarregada, for the editor's actions to
// read again when they write.
#include "billing/invoices/modEstadoFaturamento.h"

#include <QString>

class LinhasCarregadas;
class QWidget;

inline const QString kLinhaFatCarregada = QStringLiteral("fatura");

void CarregaDadosFatContrato(long idRegFat, QWidget* form, LinhasCarregadas& carregadas);

// Whether a stored VENCIMENTO is a due date the editor shows: a date from 2000 on. Null and the older
// placeholders (1900-01-01) are no due date, and the editor's box keeps the payment condition's proposal.
bool VencimentoGuardadoFC(const QVariant& vencimento);
// The SQL value of VENCIMENTO that stores `data` (an SQL date literal) only over a row that still holds
// no due date (as VencimentoGuardadoFC tells it): a date another workstation stored meanwhile stands.
QString VencimentoSeNenhumFC(const QString& data);

// The company header of the invoice editor (CarregaDadosEmpresa, which also selects the company's
// payment condition). A header that could not be read marks the editor's frame "Dados da Empresa"
// (frmEmpresa) as not read (LeituraIncompleta): the save, which names the company in its notices and
// takes its payment condition, and the details spreadsheet refuse. False then.
bool CarregaEmpresaFatContrato(long idEmpresa, QWidget* editor);

// The billing state of an invoice row: FATURADO (Null: 0), NUMFATURA, ERP_STATUS (Null: -1, never
// handed to the ERP) and CODIGO_ERP, as read.
EstadoFaturamento EstadoFaturaContrato(const QVariant& faturado, const QVariant& numFatura, const QVariant& erpStatus,
                                       const QVariant& codigoERP);
// What another workstation did to an invoice row loaded as `antes` (`agora`: the row now; nothing when
// it was deleted), as the start of the sentence that tells the user: "Este faturamento já foi enviado
// para o SAP por outro usuário".
QString MudancaFaturaContrato(const EstadoFaturamento& antes, const std::optional<EstadoFaturamento>& agora);
// Why an invoice row in this state may not be moved into the current account (invoiced or numbered,
// handed to the ERP, given a sales-order code, or never read), as the start of a sentence; "" when it
// may.
QString MotivoFaturaNaoMovivel(const EstadoFaturamento& e);

// Opens a stored invoice row in the contract invoice editor, modal, as the lists and the history do:
// the company header of `idEmpresa`, IDEmpresaFC, IDFatContrato, the row loaded; the editor is
// unloaded when it returns. Nothing happens while the editor is not part of the program.
void AbreFatContratoNoEditor(long idEmpresa, long idRegFat);
