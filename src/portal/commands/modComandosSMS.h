#pragma once
// SMS commands to a gateway. The portal's server sends the SMS: the program queues one COMANDOS row
// with command code 1015 and SUBDEVICEID 99999999, by which the server routes SMS commands; the payload
// writes register 7703 with 17 words: the gateway's phone number, one character per word padded with
// NULs to 16, then the command code.
#include <QString>

enum ComandoSMS : long {
    smsStatus = 1,   // status / information request
    smsBoot = 2,     // restart
    smsUpload = 3,   // immediate upload
};

constexpr long kComandoSMS = 1015;
constexpr long kDestinoSMS = 99999999;
// The user every SMS command row carries: the SMS server may route or authorise by it, so it is the same
// for every login.
constexpr long kUsuarioSMS = 541;
constexpr int kMaxDigitosSMS = 15;

// The payload for the text and the command code. A text of up to 15 characters is padded with NULs to
// 16 (written back into `texto`); a longer one gives the two header words alone.
QString MontaComandoSMS(QString& texto, long codigo);

// Inserts one COMANDOS row (DATA and DATAAGEND now, STATUS 1, STATUS2 0) on the portal connection.
// False when it was not stored (logged "SalvaComandoGW - Erro: ").
[[nodiscard]] bool SalvaComandoGW(long comando, long userId, long subDeviceId, const QString& payload);

// Queues the SMS command `codigo` for the phone text `texto` (user kUsuarioSMS).
[[nodiscard]] bool EnviaComandoSMS(QString texto, long codigo);
