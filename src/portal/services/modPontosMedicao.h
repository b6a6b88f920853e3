#pragma once
// Read-only lookups of the measurement points of the portal (SUBSTATIONS) and their daily data
// (GRANDEZASDIARIAS): names, weekly-report address, type, dates, data-treatment flags and first
// reading; the point of a gateway; whether a point exists, takes part in a cost sharing, is active,
// validated and on line. They follow the read-only lookup pattern of modGateways (ConsultaPrimeiraLinha):
// a failure writes one log line and the result is what it was when the failure happened; those that
// take `consultou` tell a caller that acts on the answer that they could not ask (see Consultou).
#include <QDateTime>
#include <QString>

// Display text of a point: "<gateway> (<point>)", the trade name and the gateway's alternative name
// preferred when not blank; the gateway text alone when the point text is shorter than 2 characters.
QString RetornaNomePontoMedicao(long substationId, bool* consultou);
// The trimmed weekly-report address, "" when none.
QString RetornaEmailRelSemanal(long substationId, bool* consultou);
// SUBSTATIONTYPE of the point; 0 for an id of 0 or below, no row, Null or failure.
long BuscaSubstationType(long substationId, bool* consultou);
// First day with off-peak consumption among the point's live daily rows; 1900-01-01 when none.
QDateTime RetornaPrimeiraLeitura(long substationId, bool* consultou);
// The measurement point of a gateway: among its points with a positive device address that are not
// control outputs, the only one, or the last (highest address) with a positive last reading.
long RetornaSubstationID(long controllerId, bool* consultou);
// Name (trade name preferred) of the gateway's first point, by device address; "" when none or when
// the portal could not be asked (then `consultou` false).
QString RetornaNomePrimeiraSubstacao(long controllerId, bool* consultou);
// Upload frequency of the gateway's first point; -1 when none or when the portal could not be asked
// (then `consultou` false).
short RetornaFrequenciaUpload(long controllerId, bool* consultou);
// The point's dates and franchise code: returns the point id when the row exists, else 0. The franchise
// code is set to 0 first; the dates keep what the caller passed when their column is Null or there is
// no row.
long RetornaDatasSubestacao(long substationId, QDateTime& ultimaAtualizacao, QDateTime& ultimaLeitura,
                            QDateTime& primeiraAtualizacao, short& codigoFranquia, QDateTime& dataConsolidada,
                            bool* consultou);
// The data-treatment flags, in column order; outputs are not cleared first, and a Null flag stops the
// reading there (log line) leaving it and the ones after it as the caller passed them.
void BuscaFlagsFiltros(long substationId, bool& filtraPicos, bool& preencheBuracos, bool& preenchePassado,
                       bool& usaOcorrencias, bool* consultou);
// More than 2 live daily rows with off-peak consumption in the last 14 days.
bool PontoAtivo(long substationId, bool* consultou);
// More than 14 such rows in the last 2 months.
bool PontoValidado(long substationId, bool* consultou);
// LastUpdate within the last 12 hours.
bool PontoOnLine(long substationId, bool* consultou);
// Member, taking part in the sharing, of a group whose cost sharing is configured.
bool PontoParticipaAlgumRateio(long substationId, bool* consultou);

// Whether a point exists. A lookup that could not be made (portal down, query refused) answers
// neither yes nor no: callers must not take it for an existing point nor for a deleted one.
enum class Existencia { Nao, Sim, Desconhecida };
Existencia ExistePontoMedicao(long substationId);
