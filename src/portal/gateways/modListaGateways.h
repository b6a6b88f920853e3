#pragma once
// The rules of the gateway browser (frmGateways) that need no window: the eleven selections with
// their statements, the medium filter, the model labels and the upload-frequency text.
#include <QDateTime>
#include <QString>
#include <QVector>

// A selection of the browser: its code and the text of cboTipoGateway.
struct SelecaoGateways {
    int codigo;
    const char* texto;
};
// The selections in the order of cboTipoGateway (entry 1 is preselected).
const QVector<SelecaoGateways>& SelecoesGateways();

// Contract selections read QVR_CONTRATOS on the business database; the others CONTROLLERS on the
// portal (three of them join the contracts as TELVIRA.dbo.QVR_CONTRATOS).
bool SelecaoDeContratos(int codigo);
bool SelecaoComContratos(int codigo);
// Whether the selection takes a search text (the box is hidden for codes 8 to 17).
bool SelecaoComBusca(int codigo);

// The search text as the statements use it: dots and slashes dropped, trimmed, upper case.
QString TextoBuscaGateways(const QString& digitado);
// The statement of a portal selection with the search text (already through TextoBuscaGateways);
// the text reaches it only through the quoting routine.
QString MontaSelecaoPortal(int codigo, const QString& texto);
// The statement of a contract selection; `agora` fixes the month limits.
QString MontaSelecaoContratos(int codigo, const QDateTime& agora);

// Medium filter (cboMidia): 0 all, 1 real (model other than 1), 2 virtual (model 1), 3 with a SIM.
bool PassaFiltroMidia(int midia, long modelo, const QString& sim);
// The label of a gateway model (firmware version as text, compared as a number).
QString RotuloModelo(long modelo, const QString& versao);
// The upload frequency in minutes as the list shows it.
QString TextoFrequenciaUpload(short minutos);

// Keeps or drops a row of a contract selection by its dates (codes 13 and 15; the others keep all).
bool ContratoNaSelecao(int codigo, const QDateTime& agora, const QDateTime& inicio, long diasDemo,
                       const QDateTime& rescisao);
