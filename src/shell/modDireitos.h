#pragma once
// The rights and configuration masks as people see them: the captions of their bits, and the
// management test. The masks themselves, their bits and VerificaDireito / VerificaConfiguracao are
// core services (core/app/Direitos.h), included here for the screens.
#include "core/app/Direitos.h"

#include <QString>

// Captions of the bits (the rights dialog's boxes), bit 0 first.
QString LegendaDireito(int bit);
QString LegendaConfiguracao(int bit);

// The management test: the user has an e-mail, trimmed and in lower case, that is one of the addresses
// of the installation's management list (strEmailGerencia) as written there (EnderecosDaLista: whole
// addresses, letter case counting), or the user is the installation's privileged user. Never true for
// a user without an e-mail. The two names serve different screens and are the same test.
bool VerificaUsuarioGerente();
bool VerificaPermissaoGerente();

// The user id that passes the management test whatever its e-mail: [USER] "IDUsuarioGerente" of
// KPZ.ini when present and numeric, else kIDUsuarioGerentePadrao.
inline constexpr long kIDUsuarioGerentePadrao = 8179;
long IDUsuarioGerente();
