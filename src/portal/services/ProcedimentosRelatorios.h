#pragma once
// Report procedures of the portal database, served by the embedded engine when the portal is an
// embedded database (a real portal server has its own with the same result columns):
//
//   dbo.PR_OPERATOR_LIST
//       The operators whose gateways can be followed: one row per portal group (GRUPOS) that has at
//       least one member point (GRUPO), operator_name = GROUPSNAME, group_id = GROUPSID, by name.
//
//   dbo.PR_GW_OFFLINE_BY_GROUP @group_id
//       The gateways of the group's member points that are off line: none of the gateway's points
//       (SUBSTATIONS of its CONTROLLERID) reported (LastUpdate) within the last HorasGatewayOffLine
//       hours (KPZ.ini [ZENTROVA], 12 when missing or not a positive number); a gateway whose points
//       never reported counts as off line. Columns ControllerId, Name; by name, then id.
//
//   dbo.PR_REPORT_CONTRACT_VS_WEB_LIST
//       One row per contract or annex of the business database that names a gateway and is not
//       rescinded (rescission date empty or still ahead): ControllerId, ControllerName, SerialNumber,
//       NUM_CONTRATO_CONT, NUM_ANEXO_CONT, GTX_PONTOS_TOTAL (the quantities of the contract row's
//       service items that name a service type), WEB_PONTOS_TOTAL (the gateway's portal points, those
//       with SUBDEVICEID above 0), WEB_PONTOS_W_DATA_TOTAL (those of them that reported: LastUpdate
//       filled) and ATUALIZADO_EM (when the report was made: now). The business contracts are read as
//       TELVIRA.dbo.QVR_CONTRATOS, so the business database must be attached to the portal connection
//       under that name first (Connection::attachCatalog); by gateway name, contract and annex.
#include <QString>

inline constexpr const char* kSecaoZentrova = "ZENTROVA";
inline constexpr const char* kChaveHorasGatewayOffLine = "HorasGatewayOffLine";
inline constexpr int kPadraoHorasGatewayOffLine = 12;

// Hours without a report after which a gateway counts as off line (the setting, or its default).
int HorasGatewayOffLine();
