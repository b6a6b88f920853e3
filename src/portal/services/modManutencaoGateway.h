#pragma once
// Maintenance of a gateway in the portal: deleting it, wiping its old data before it goes to a
// customer, and swapping two gateways. Every statement runs on cnWeb directly, never through the
// portal write queue: while the portal is down these operations fail, log and tell their caller.
#include <QString>
#include <QVector>

// Removes a gateway: its rows in CONFIGGATEWAY, CONTROLLERS, STATS_CONTROLLERS, RZ8S and
// TBESTATISTICA_GAT in one portal transaction; once that has committed, queues the deletion of each
// of its points (task 29) and the clearing of its occurrences (task 28), then clears it from the
// contracts that held it. True only when the portal rows were deleted and the contracts updated. A
// gateway whose serial number or points could not be read is not touched: false, with what could not
// be read in `naoLido` (when given).
bool DeletaGateway(long ControllerID, QString* naoLido = nullptr);

// The measurement points of a gateway, in the order the portal returns them. True when it has any.
bool RetornaPontosMed(QVector<long>& Pontos, long ControllerID, bool* consultou = nullptr);

// Wipes the old data of a gateway that goes to a customer: its device occurrences dated before today
// and, for each of its points, the measurement data before today. Shows "Dados apagados com sucesso
// !!!" and returns true only when every step succeeded; a failed step is logged and the wipe goes on
// with the next point, but success is then neither shown nor returned. A serial number that could not
// be read wipes nothing (a failure of its own: logged, false).
bool DeletaDadosController(long ControllerID);
bool DeletaDadosPtoMedicao(long SubstationId);
bool DeletaOcorrenciasController(long SerialNumber);

// TrocaGWs result codes.
enum ResultadoTroca : short { rtTrocaFeita = 0, rtTrocaFalhou = 1, rtGatewayNaoEncontrado = 2 };

// Swaps two gateways through the portal's procedure [KPZAdmin].[ChangeOfGatewayVB], showing the
// progress in the service-order editor when it is open, else in the wait box, and reporting the
// outcome in a message box.
short TrocaGWs(long SNOld, long SNNew);
