#include "core/files/modLog.h"

#include "core/text/CodePage1252.h"
#include "core/app/Globals.h"
#include "core/files/IniFile.h"
#include "core/text/Runtime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

void GravaLog(const QString& mensagem)
{
    // Nothing is kept between calls: folder, name and file are worked out for every line, and the file
    // is closed at once so other programs may read or copy it at any time.
    const QDateTime agora = rt::Now();
    const QString stamp = CarimboLog(agora);

    QDir programa(ProgramFolder());
    const QString pasta = programa.filePath(QStringLiteral("Log"));
    if (!QDir(pasta).exists() && !programa.mkdir(QStringLiteral("Log")))
        return;

    QFile arquivo(QDir(pasta).filePath(agora.toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                                       + ExecutableName() + QStringLiteral(".log")));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString linha = mensagem.isEmpty() ? QStringLiteral(" ") : stamp + mensagem;
    arquivo.write(ToAnsi(linha) + "\r\n");
}

QString CarimboLog(const QDateTime& quando) { return quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss - ")); }

QString LeIni(const QString& secao, const QString& chave, const QString& arquivo)
{
    // The receiving buffer of 255 characters keeps at most 254 of a longer value.
    return GetPrivateProfileString(secao, chave, QString(), arquivo, kTamanhoValorIni + 1);
}
