#pragma once
// A stand-in for an external program the screens start (the invoice program): a shell script that
// writes the arguments it was given, one a line, to a file, and the reading of that file.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// Writes the script `nome` into `pasta`; returns the path of the file its runs write.
inline QString EscreveProgramaArgumentos(const QString& pasta, const QString& nome = QStringLiteral("Gestrix_NFs.exe"))
{
    const QString saida = QDir(pasta).filePath(QStringLiteral("argumentos.txt"));
    QFile f(QDir(pasta).filePath(nome));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(saida).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return saida;
}

// The arguments of the last run (waiting up to 3 s for it, as the program is not waited for); the
// file is removed, so the next run is read fresh. Empty when the program did not run.
inline QStringList ArgumentosRecebidos(const QString& saida)
{
    QFile f(saida);
    for (int i = 0; i < 150 && !(f.exists() && f.size() > 0); ++i)
        QTest::qWait(20);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
    l.removeAll(QString());
    f.close();
    f.remove();
    return l;
}
