#pragma once
// Loads one contract invoice row (QVR_FATCONTRATOS) into the contract invoice editor, by control name:
// the invoice boxes, service type, payment condition, ERP order code, the lock of the save button for
// invoiced rows, the property JaMandouProBaaN and the ERP panel (frame frmBaaN). A row waiting for the
// ERP (ERP_STATUS 1) is asked for at the ERP; an invoice the ERP has issued is stored in the row
// (ERP_STATUS 2). A key without row changes nothing (callers read an empty txtDataFatura as "deleted").
// Failures are logged ("CarregaDadosFatContrato - Erro: ") and end the load where they happened.
class QWidget;

void CarregaDadosFatContrato(long idRegFat, QWidget* form);

// Opens a stored invoice row in the contract invoice editor, modal, as the lists and the history do:
// the company header of `idEmpresa`, IDEmpresaFC, IDFatContrato, the row loaded; the editor is
// unloaded when it returns. Nothing happens while the editor is not part of the program.
void AbreFatContratoNoEditor(long idEmpresa, long idRegFat);
