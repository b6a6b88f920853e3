#pragma once
// Maintenance of a gateway in the portal: deleting it, wiping its old data before it goes to a
// customer, and swapping two gateways. Every statement runs on cnWeb directly, never through the
// portal write queue: while the portal is down these operations fail, log and tell their caller.
#include <QString>
#include <QVector>
#include <functional>

class PortalDaAcao;

// Removes a gateway, as one action in both databases (PortalDaAcao): the contracts that held it let
// it go, and the portal's share - its rows in CONFIGGATEWAY, CONTROLLERS, STATS_CONTROLLERS, RZ8S and
// TBESTATISTICA_GAT in one statement, then the deletion of each of its points (task 29) and the
// clearing of its occurrences (task 28) - is owed in the same business transaction and taken by the
// portal right after it commits. True only when all of it committed (a program ended between the two
// commits leaves the portal's share to the replay); a statement refused by either database refuses
// all of it. A gateway whose serial number or points could not be read, or a portal that is down, is
// not touched: false, with what could not be read in `naoLido` (when given). A gateway no longer in
// the portal is not deleted again: false, with `jaExcluido` (when given) set.
[[nodiscard]] bool DeletaGateway(long ControllerID, QString* naoLido = nullptr, bool* jaExcluido = nullptr);

// The measurement points of a gateway, in the order the portal returns them. True when it has any.
bool RetornaPontosMed(QVector<long>& Pontos, long ControllerID, bool* consultou);

// Wipes the old data of a gateway that goes to a customer: its device occurrences dated before today
// and, for each of its points, the measurement data before today. Shows "Dados apagados com sucesso
// !!!" and returns true only when every step succeeded; a failed step is logged and the wipe goes on
// with the next point, but success is then neither shown nor returned. A serial number that could not
// be read wipes nothing (a failure of its own: logged, false). The run is long and another workstation
// may act between its steps: each step acts only on what is still the gateway's when it runs (the
// occurrences while the gateway still has the serial number read, a point while it is still on the
// gateway), and points that left meanwhile keep their data and are told with the success.
[[nodiscard]] bool DeletaDadosController(long ControllerID);
// The same wipe as a part of an action that writes both databases (a production order's delivery): its
// statements owed through the action's portal share, taken with the action or sent once by the replay.
// The points are read from the portal as they stand (throws DbError when they cannot be); a gateway
// without a serial number (0) has only its points' data cleared. False when a statement was not taken
// (the action must not commit).
[[nodiscard]] bool DeveApagarDadosController(PortalDaAcao& portal, long ControllerID, long SerialNumber);
// One point's old data, only while the point is still on the gateway (read again and held in a portal
// transaction): a point that left it (moved or deleted) keeps them, sets `saiu` and is no failure.
[[nodiscard]] bool DeletaDadosPtoMedicao(long SubstationId, long ControllerID, bool* saiu);
// The device's old occurrences of the serial number, only while the gateway still has it (a guard the
// statement carries in its own text): after a swap the serial's events are another row's.
[[nodiscard]] bool DeletaOcorrenciasController(long SerialNumber, long ControllerID);

// TrocaGWs result codes.
enum ResultadoTroca : short { rtTrocaFeita = 0, rtTrocaFalhou = 1, rtGatewayNaoEncontrado = 2 };

// Swaps two gateways through the portal's procedure [KPZAdmin].[ChangeOfGatewayVB], showing the
// progress in the service-order editor when it is open, else in the wait box, and reporting the
// outcome in a message box. The gateways are looked up and swapped in one portal transaction, with
// `antes` (optional): what the swap relies on, read there before the procedure is called; false
// swaps nothing and tells nothing (its caller tells why, rtTrocaFalhou). `junto` (optional): what goes
// with the swap (its occurrences), statements run in the same transaction once the procedure made it:
// a statement refused takes the swap back with it, and a crash leaves both or neither.
short TrocaGWs(long SNOld, long SNNew, const std::function<bool()>& antes = {},
               const std::function<QStringList()>& junto = {});
// The same swap as the share of an action that writes both databases (a service order's step), owed
// through `portal` (PortalDaAcao::deveAgora) as the procedure's call: it stands or falls with the
// action's business transaction, and a program ended between the two commits leaves it to the
// replay, which makes it once. The portal must make it now: the gateways are looked up and the
// procedure called inside the share's portal transaction, the service-order editor's swap frame in view
// meanwhile (its progress text is the editor's own: no events are pumped inside the transactions). rtTrocaFeita when made; else the action must not commit. `aviso`: what the user
// is told once both transactions are over (the success too). Shows nothing itself.
short DeveTrocaGWs(PortalDaAcao& portal, long SNOld, long SNNew, QString& aviso);
