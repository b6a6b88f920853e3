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
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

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

// Opens (read-only: nothing written where the settings point) and closes one ERP connection
// (60-second connect time-out). False when the ERP is not
// configured or the connection fails; the driver's words go to the log ("TestaConexaoBAAN - Erro: "),
// never to the user: TentaConexaoBaaN tells the outcome once.
bool TestaConexaoBAAN();

// TestaConexaoBAAN, repeated right away after a failure while the failed calls do not exceed
// `tentativas` (at least 1): at most tentativas + 1 calls. Then "Conexão com o SAP realizada com
// sucesso !!!" unless silenciosoSucesso, or one message naming the ERP server that failed unless
// silenciosoFalha. Not configured: kBaaNNaoConfigurado (unless silenciosoFalha) and no attempt.
// Returns the last result.
bool TentaConexaoBaaN(short tentativas, bool silenciosoSucesso, bool silenciosoFalha);

// The ERP's answer for a contract invoice row handed over as a sales order (reference ID_REG_FAT +
// 10000000). Outputs start as order 0, invoice 0, status 0, both dates 1900-01-01 and no message.
// Opens the ERP (3-second connect time-out, up to four attempts, silently), reads the invoice of the
// order (baan.tscsls927170) and then the order itself (RetornaOVGeradaBaaN, which sets the status and
// the order number). True only when the ERP has the invoice and its number and both dates were read;
// an unreachable or unconfigured ERP, a failed read or an invoice row with a Null date answer False
// (logged, never shown). `consultou`: whether the ERP answered (both reads made, an invoice with a
// Null date being one not issued yet); False there means the status is unknown, never "not issued".
bool RetornaStatusFaturaBaaN(long idRegFat, long& numeroOV, long& numeroNF, QDateTime& dataNF, QDateTime& vencimento,
                             long& status, QString& mensagem, bool* consultou);

// Reads the sales order of a contract invoice row (baan.tscsls926170) on an open ERP connection: True,
// with the order's status and number, when the order exists; False otherwise (the status is then left
// as it was, the number is 0). A failed read throws db::DbError.
bool RetornaOVGeradaBaaN(db::Connection& conexaoERP, long idRegFat, long& status, long& numeroOV);
