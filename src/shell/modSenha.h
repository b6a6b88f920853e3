#pragma once
// The password digest of the program's users and of the portal's users. Every digest the system
// stores or compares comes from KPZ_MD5, or stored digests stop matching.
#include <QString>

// The salt appended to the digest's input. Stored digests depend on it: change it only together with
// every stored digest.
inline constexpr const char* kSaltSenhaPadrao = "058";

// The salt in use: [USER] "SaltSenha" of KPZ.ini when the key is present and not blank, else
// kSaltSenhaPadrao.
QString SaltSenha();

// 32 lower-case hexadecimal characters: the MD5 digest of "*" + password + "#" + user name + salt,
// each character taken as its byte in the Windows ANSI code page. Callers pass the name and the
// password already trimmed and in lower case. "" when the digest cannot be computed.
QString KPZ_MD5(const QString& usuario, const QString& senha);

// Whether every character of the text has its own byte in the Windows ANSI code page, so that the
// digest tells it apart: "密码" would turn into "??" and match any other text of two such
// characters. User names and passwords are refused when they do not (set or typed at the login).
bool CabeNoDigest(const QString& texto);

// What the user is told when a name or password holds such a character.
inline constexpr const char* kMsgCaracteresForaDoDigest =
    "O nome e a senha não podem ter caracteres como os de alfabetos não latinos ou símbolos fora do "
    "teclado: use letras (com ou sem acento), números e sinais comuns.";
