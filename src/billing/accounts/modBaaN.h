#pragma once
// The ERP (BaaN) reached over ODBC, read only: the connection test with retries.
//
// Where the ERP is lives in section "S Q L" of KPZ.ini, so a workstation can point at its own ODBC
// source, or at a local folder holding an embedded ERP database (development and tests):
//   "IP_BAAN"   data source (default "DOVEVI"); a folder opens the embedded engine
//   "BD_BAAN"   database, only needed by the embedded engine (<folder>/<database>.db); default none
//   "USER_BAAN" user (default "O_TELVIRA")
//   "WORD_BAAN" password in Base64 (default: the ERP's read-only account password)
#include <QString>

inline constexpr const char* kChaveIPBaaN = "IP_BAAN";
inline constexpr const char* kChaveBDBaaN = "BD_BAAN";
inline constexpr const char* kChaveUserBaaN = "USER_BAAN";
inline constexpr const char* kChaveWordBaaN = "WORD_BAAN";

// The ERP connection string from the settings above.
QString StringConexaoBaaN();

// Opens and closes one ERP connection (60-second connect time-out). On failure shows the driver's
// message, its source and "Não foi possível abrir conexão com o BAAN.", and returns False.
bool TestaConexaoBAAN();

// TestaConexaoBAAN, repeated right away after a failure while the failed calls do not exceed
// `tentativas` (at least 1): at most tentativas + 1 calls. Then "Conexão com o SAP realizada com
// sucesso !!!" unless silenciosoSucesso, or "Não foi possível abrir conexão com o SAP." unless
// silenciosoFalha. Returns the last result.
bool TentaConexaoBaaN(short tentativas, bool silenciosoSucesso, bool silenciosoFalha);
