#pragma once
// Windows ANSI code page (1252): the encoding of the log, the INI file and the CSV exports.
#include <QByteArray>
#include <QString>

// Characters outside the code page become "?", as the Windows conversion does.
QByteArray ToAnsi(const QString& texto);
// The same conversion into a buffer of n bytes the caller provides (one byte per character).
void ParaAnsi(const QChar* texto, qsizetype n, char* out);
QString FromAnsi(const QByteArray& bytes);
