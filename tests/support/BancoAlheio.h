#pragma once
// Another program's database where a location points: a file the program's engine never opened, written
// with the bare SQLite library in the rollback-journal mode a program gets by default, and every file
// of its folder as bytes, to show that looking at it changed nothing there.
#include "ArquivoBanco.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

// Writes `arquivo` (its folder made) with `sql`, run through a handle of its own, in the rollback-journal
// mode; the file's header then reads 1 1 at bytes 18 and 19 (a write-ahead-log file reads 2 2).
inline void CriaBancoAlheio(const QString& arquivo, const char* sql)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
    ExecutaNoArquivo(arquivo, QString::fromUtf8(sql));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cabecalho = f.read(20);
    ASSERT_EQ(cabecalho.mid(18, 2), QByteArray("\x01\x01", 2)) << "not a rollback-journal file";
}

// Every file under `pasta` (hidden ones and those of its subfolders too) with its bytes, by path.
inline QMap<QString, QByteArray> ArquivosDaPasta(const QString& pasta)
{
    QMap<QString, QByteArray> r;
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        QFile f(caminho);
        r.insert(caminho, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não pôde ser lido)"));
    }
    return r;
}
