#pragma once
// The service-line combos and the contract-model combo of the contract forms, and the prices of a
// service type under a contract model (QVR_MODELOSCONTRATOS, QVR_PRECOSCONTRATOS). The service
// types come from arrTiposServicos (modTiposServicos.h).
class QWidget;

// Fills the form's six cboServico combos (control array, Index 0..5): "--- Serviço não Contratado ---"
// (item data 0), then the active service types (item data ID_TipoServico); position 0 selected.
void PreencheCbosServico(QWidget* form);
// Selects, in cboServico(linha), the entry of the stored service code; no match leaves the selection.
void MostraComboServico(QWidget* form, int linha, double codigo);
// Refills the form's cboModContrato with the active models by ORDEM, highest first ("---- Não
// definido ----" first when `comBranco`).
void PreencheModContratos(QWidget* form, bool comBranco, bool* consultou);
// Tells the user that the models' list could not be read whole: a model missing from it would look like
// one never made, and a choice by model is not offered.
void AvisaModelosNaoLidos();
// Prices of a service type under a model; all zero when there is no price row, and when they could
// not be read (logged; `consultou` tells the two apart, as Consultou of core/app/modConsulta.h).
void BuscaPrecosContrato(long idModelo, long codigoServico, double& taxaAdesao, double& notaFiscal, double& mensalidade,
                         long& idPreco, bool* consultou);
