#include "billing/invoices/modNotaFiscal.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "shell/modINI.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString ProgramaNotaFiscal()
{
    const QString configurado = strArquivoINI.isEmpty()
        ? QString()
        : LeIni(QString::fromLatin1(kSecaoNotaFiscal), QString::fromLatin1(kChaveProgramaNotaFiscal), strArquivoINI).trimmed();
    if (!configurado.isEmpty())
        return configurado;
    return QDir(ProgramFolder()).filePath(QString::fromLatin1(kPadraoProgramaNotaFiscal));
}

bool ExisteProgramaNotaFiscal()
{
    const QFileInfo programa(ProgramaNotaFiscal());
    return programa.isFile() && programa.isExecutable();
}

bool IniciaProgramaNotaFiscal(const QStringList& argumentos)
{
    const QString programa = ProgramaNotaFiscal();
    if (QProcess::startDetached(programa, argumentos, ProgramFolder()))
        return true;
    GravaLog(QStringLiteral("IniciaProgramaNotaFiscal - Erro: não foi possível iniciar ") + programa);
    return false;
}

bool AbreProgramaNotaFiscal(const QStringList& argumentos)
{
    if (IniciaProgramaNotaFiscal(argumentos))
        return true;
    MsgBox(QString::fromUtf8("Não foi possível abrir o programa de notas fiscais:") + QChar(13) + ProgramaNotaFiscal(), vbExclamation);
    return false;
}
