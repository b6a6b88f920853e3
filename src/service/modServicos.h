#pragma once
// Service orders (QVR_SERVICOS): the code sets stored in an order, the gateway-swap progress bits,
// the order numbering and the combo fillers of the codes.
#include <QString>

class QWidget;

// STATUS of an order (combo index = code = item data).
enum StatusOS : int {
    soPendenciaQuorvane = 0,
    soPendenciaCliente = 1,
    soAtendido = 2,
    soPendenciaSuporte = 3,
};

// TIPO_EVENTO of an order (combo index = code). 6 and 7 are the gateway events.
enum EventoOS : int {
    eoTelFaxCliente = 0,
    eoEmailCliente = 1,
    eoIniciativaQuorvane = 2,
    eoVisitaSolicitada = 3,
    eoEquipamentoRecebido = 4,
    eoStartUpSolicitado = 5,
    eoTrocaGateway = 6,
    eoUsoSobressalente = 7,
};

// Bits of ANDAMENTOTROCA (the editor's StatusTroca).
enum AndamentoTroca : int {
    atGatewayEnviado = 1,   // new gateway sent (swap) or chosen (spare)
    atGatewaysTrocados = 2, // gateways swapped in the portal
    atGatewayRecebido = 4,  // old gateway received back
};

// The texts of the codes as the editor's combos show them.
QString TextoStatusOS(int codigo);
QString TextoEventoOS(int codigo);

// The number of a new order: one above the highest number given so far. The number is reserved in
// the database (QVR_NUMEROS_SAT) before it is returned, so two saves never share one. A number another
// save reserved first is passed over for the next (at most kNumerosTomadosSAT of them); a database
// that is locked or busy (or refuses the reservation for another reason) is waited for and the same
// number tried again, each failure logged, at most kEsperasNumeroSAT times. 0 (after a log line) when
// no number could be reserved within those limits, or the database cannot be reached.
inline constexpr int kNumerosTomadosSAT = 20;
inline constexpr int kEsperasNumeroSAT = 3;
long BuscaNumProxSAT();

// Fill the form's combo named cboStatus with the four StatusOS texts (item data = code), and the one
// named cboEvento with the EventoOS texts 0 to 5, and 6 and 7 when `comTrocas` is set.
void PreencheCboStatus(QWidget* form);
void PreencheCboEvento(QWidget* form, bool comTrocas);
