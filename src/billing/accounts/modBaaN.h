#pragma once
// The ERP (BaaN) reached over ODBC, read only: the connection test with retries.
//
// Where the ERP is lives in section "S Q L" of KPZ.ini, so a workstation can point at its own ODBC
// source, or at a local folder holding an embedded ERP database (development and tests):
//   "IP_BAAN"   data source (default "DOVEVI"); a folder opens the embedded engine
//   "BD_BAAN"   database, only needed by the embedded engine (<folder>/<database>.db); default none
//   "USER_BAAN" user (default "O_TELVIRA")
//   "WORD_BAAN" password in Base64, entered by an administrator in the database location dialog.
//               No password ships with the program: until it is set the ERP is "not configured".
#include <QString>

inline constexpr const char* kChaveIPBaaN = "IP_BAAN";
inline constexpr const char* kChaveBDBaaN = "BD_BAAN";
inline constexpr const char* kChaveUserBaaN = "USER_BAAN";
inline constexpr const char* kChaveWordBaaN = "WORD_BAAN";

// What the user is told when the ERP password has not been set.
inline constexpr const char* kBaaNNaoConfigurado =
    "A conexão com o ERP não está configurada.\rUm administrador deve informar a senha do ERP em \"Bancos de Dados\".";

// Whether the ERP password is set. ERP tests and look-ups ask nothing of the ERP until it is: they
// say kBaaNNaoConfigurado (or log it when they must stay silent).
bool BaaNConfigurado();

// The ERP connection string from the settings above.
QString StringConexaoBaaN();

// Opens and closes one ERP connection (60-second connect time-out). False when the ERP is not
// configured or the connection fails; the driver's words go to the log ("TestaConexaoBAAN - Erro: "),
// never to the user: TentaConexaoBaaN tells the outcome once.
bool TestaConexaoBAAN();

// TestaConexaoBAAN, repeated right away after a failure while the failed calls do not exceed
// `tentativas` (at least 1): at most tentativas + 1 calls. Then "Conexão com o SAP realizada com
// sucesso !!!" unless silenciosoSucesso, or one message naming the ERP server that failed unless
// silenciosoFalha. Not configured: kBaaNNaoConfigurado (unless silenciosoFalha) and no attempt.
// Returns the last result.
bool TentaConexaoBaaN(short tentativas, bool silenciosoSucesso, bool silenciosoFalha);
