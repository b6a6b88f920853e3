#pragma once
// The external invoice program, which issues (or opens) a company's invoice. Which program it is lives
// in KPZ.ini, [NOTAFISCAL] "Programa" (a program path, no arguments); without it the program is
// Gestrix_NFs.exe in the program folder. It is started directly with its arguments as a list (never
// through a shell) and not waited for; nothing is read back.
#include <QString>
#include <QStringList>

// The program's path as configured (or the default), whether or not the file exists.
QString ProgramaNotaFiscal();
// Whether that program exists and can be started.
bool ExisteProgramaNotaFiscal();
// Starts it with the arguments; false, after a log line, when it could not be started.
bool IniciaProgramaNotaFiscal(const QStringList& argumentos);
// IniciaProgramaNotaFiscal for a click of the user, who is told when the program did not start
// ("Não foi possível abrir o programa de notas fiscais:" and its path).
bool AbreProgramaNotaFiscal(const QStringList& argumentos);
