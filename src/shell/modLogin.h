#pragma once
// Who may use the program: the user lookup of the login and the password change, on the business
// connection the dialogs were given. Users are rows of QVR_AUTORES; the password itself is never
// stored, only its digest (KPZ_MD5 of the lower-case name and password).
#include "core/db/Connection.h"

#include <QString>

// The IDAutor of the user when the name exists, the user is not deleted (AUT_STATUS 0) and the
// password's digest equals the stored one; else 0. `direitos` gets the user's rights mask (0 unless
// the password matched). On a match it also sets strEmailUsuario, and lngCodigoDonoSessao and
// strPathOfertas when the user has them. The name reaches the statement through the quoting routine.
// Callers pass the name and the password trimmed and in lower case. A name or password with a
// character the digest cannot hold (CabeNoDigest) is refused without asking the database. -1 (no
// rights) when the users could not be read.
long RetornaUsuarioLogin(db::Connection* conexao, const QString& nome, const QString& senha, long& direitos);

// Changes the password of the user `idUsuario` (the logged-in user, strNomeUsuario) when the old
// password matches the stored digest and the new one is not blank. Both are trimmed and lower-cased
// here. The new digest is written directly on the connection (no audit row). False for passwords
// that the digest cannot hold.
[[nodiscard]] bool AlteraSenhaLogin(db::Connection* conexao, long idUsuario, const QString& senhaVelha, const QString& senhaNova);

// Users who can log in (not deleted) and hold every right (kTodosDireitos), the user `exceto` left
// out. Someone must keep them: only such a user manages the users. Inside a transaction the rows
// counted stay taken until it ends, so two workstations cannot each take one of the last two away.
// Throws db::DbError.
long ContaUsuariosComTodosDireitos(db::Connection& conexao, long exceto = 0);

// The installation's owner code and offers folder as the start read them (LeDadosDoBanco): what a
// user without his own works with.
void GuardaDadosDaInstalacao(long codigoDono, const QString& pastaOfertas);

// Logout: nobody logged in, no rights, no e-mail, and the session's owner code and offers folder back
// to the installation's, so that the next person to log in works as himself (or as the installation),
// never as the one logged out before him.
void EncerraLogin();

// The text as the login compares it: without surrounding blanks, in lower case.
QString NormalizaLogin(const QString& texto);
