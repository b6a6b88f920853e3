#pragma once
// The two gateway windows opened for a gateway id, so that a screen that shows a gateway needs to know
// nothing of either window: the details window (the business side: contract, site, dates, SIM card)
// and the portal editor (the gateway's portal row). Both show their window modal and return when it
// closes. A window that is not part of this build opens nothing.
#include "core/app/ValoresEntregues.h"

#include <QString>

class QObject;

// frmDetalhesGW with the contract the portal links to the gateway.
void ExibeFormDetalhesGW(long IDController);
// Hands the details window `janela` the contract the portal linked to the gateway when the opener read
// it (EntregaValor): its save refuses once another workstation linked the gateway elsewhere.
void EntregaContratoDoGateway(QObject* janela, long IDController, long IDContrato);
// Hands the window `janela` the gateway's serial number as the opener read it (the key of its
// occurrences and commands): its save refuses once the gateway has another one.
void EntregaSerialDoGateway(QObject* janela, long IDController, long SerialNumber);
// The gateway's firmware version as the opener read it (the text of CONTROLLERVERSION; none read is the
// empty text), which picks the registers a programming dialog writes and the ones it leaves out: handed
// under kVersaoDoGateway, a dialog's commands are refused once the gateway has another version.
extern const QString kVersaoDoGateway;
ValorEntregue VersaoDoGatewayEntregue(long IDController, const QString& versao);
void EntregaVersaoDoGateway(QObject* janela, long IDController, const QString& versao);
// frmDetalhesWeb; a blank phone is looked up from the gateway's SIM card; the contract id fills the
// editor's contract-number boxes for owner 1 until the gateway row replaces them.
void ExibeFormDetalhesWeb(long IDController, const QString& NumTelefone, long IDContrato);
