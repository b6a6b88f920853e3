#pragma once
// The daily log (the system's only diagnostic trail) and single INI values.
#include <QDateTime>
#include <QString>

// Appends one line to "<program folder>/Log/yyyy-mm-dd_<executable>.log" in the Windows ANSI code
// page. Never fails visibly.
void GravaLog(const QString& mensagem);

// What comes before the text of a log line written at `quando`: "dd/mm/yyyy hh:mm:ss - ", day first
// and a 24-hour clock, as the people who read the log expect.
QString CarimboLog(const QDateTime& quando);

// One value of an INI file, with the Windows profile functions' rules; "" when missing. At most
// kTamanhoValorIni characters come back.
QString LeIni(const QString& secao, const QString& chave, const QString& arquivo);
inline constexpr int kTamanhoValorIni = 254;
