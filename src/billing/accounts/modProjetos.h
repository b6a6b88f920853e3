#pragma once
// Monthly ERP project codes (CodigoProjetos of the business database): one code per month for each of
// the functions 1 and 2, "X1"/"X2" + YY + MM, created by the database's procedure SET_PROJ. Once per
// run, at the main window's activation, the month's codes are looked up and the missing ones created,
// when the logged-in user is one of the project-code users.
#include <QDate>
#include <QList>
#include <QString>

// True once the month's check has run on the session's databases (also when it failed: it is not
// tried again); other databases check theirs.
extern bool bolProjetosVerificados;

// Users who create the month's project codes: [USER] "UsuariosProjetos" of KPZ.ini (ids separated by
// ";" or ","), by default 7318, 7352 and 7341.
QList<long> UsuariosProjetos();

// The month's code of a kind: 0 (or 4) function 1, 3 function 2; "" for none, another kind or a
// failed read (logged "PegaNumeroProjeto - ..."). Read inside the transaction of the month's check on
// cnLocal and held there until it ends (db::openHeld); outside one it does not ask.
QString PegaNumeroProjeto(short tipo, bool* consultou);

// Runs SET_PROJ for the first day of this month on cnLocal (no audit row). False, after its log
// line, when the procedure failed.
[[nodiscard]] bool CriaCodigoProjeto(const QString& codigo, short funcaoId);

// The month's check (see above); sets bolProjetosVerificados first, so a failure is not retried in
// the same run.
void VerificaProjetosMes();

// "X1" / "X2" + YY + MM of a date.
QString CodigoProjetoMes(short funcaoId, const QDate& data);
