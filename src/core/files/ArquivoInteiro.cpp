#include "core/files/ArquivoInteiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool GravaArquivoInteiro(const QString& caminho, const QByteArray& conteudo, QString* erro, QFileDevice::Permissions permissoes)
{
    QSaveFile f(caminho);
    if (f.open(QIODevice::WriteOnly) && (!permissoes || f.setPermissions(permissoes)) && f.write(conteudo) == conteudo.size()
        && f.commit())
        return true;
    // The new file not committed is dropped with `f`; the old one stays.
    if (erro)
        *erro = f.errorString();
    return false;
}

QString NomeProvisorio(const QString& destino)
{
    const QFileInfo info(destino);
    return info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".")
                                       + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".gravando"));
}

bool PoeNoLugar(const QString& provisorio, const QString& destino, QString* erro)
{
    // rename(2) replaces the target in one step: a reader finds the old file or the new one.
    if (std::rename(QFile::encodeName(provisorio).constData(), QFile::encodeName(destino).constData()) == 0)
        return true;
    if (erro)
        *erro = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(provisorio);
    return false;
}
