#pragma once
// Stored procedures of the portal database, served by the embedded engine when the portal is an
// embedded database (a real portal server has its own):
//
//   sp_Delete_DadosAntigos <point id>, <date>
//       Deletes the point's daily measurement rows (GRANDEZASDIARIAS) dated before the date.
//
//   [KPZAdmin].[ChangeOfGatewayVB] @biSNOld, @biSNNew, @iRC OUTPUT
//       Puts the new device in the old one's place: the gateway row that answered to the old serial
//       number (its id, contract, owner, site and measurement points) takes the new device's own
//       columns (serial number, MAC, hardware, firmware, SIM and line, last connection data), and the
//       new device's former row takes the old device's. @iRC is 0 when done,
//       2 when the new device's points already hold more daily rows than kLimiteLinhasPontoNovo
//       (their data would have to be cleared first), 1 when either serial number has no gateway or
//       both name the same gateway. Nothing changes unless @iRC is 0.
//
// and the table-valued function
//
//   Energy.getHistoricoDemandas(point, quantity, from, to)
//       The point's HISTORICODEMANDAS rows of one quantity whose quarter hour lies between the two
//       instants (both included), in time order: Id, GrandezaId, Valor, PostoTarifario, Horario, Tipo.

// Daily rows the new device's points may already hold for a swap to go ahead (a month of readings).
inline constexpr long kLimiteLinhasPontoNovo = 31;
