#pragma once
// The columns of a world's database files changed all at once, as the schema of db/ declares them: what
// the rules drawn from the data do to a seeded world before its window opens (every Null a column may
// hold, values that a mask shows otherwise than their plain text).
#include "ArquivoBanco.h"
#include "EsquemaFonte.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace esquema {

// Every table of the embedded database files of `pasta`: each column for which `valor` gives an SQL
// expression (over the column's own value, named in double quotes) is set to it in every row; an empty
// expression leaves the column alone. Through the engine, whose collations the tables' indexes use. The
// number of columns set.
inline int MudaColunas(const QString& pasta, const std::function<QString(const Coluna&)>& valor)
{
    const Esquema& e = doPrograma();
    int mudadas = 0;
    for (const QFileInfo& arquivo : QDir(pasta).entryInfoList({QStringLiteral("*.db")}, QDir::Files)) {
        db::Connection c;
        if (!c.openEmbedded(arquivo.filePath())) {
            ADD_FAILURE() << arquivo.filePath().toStdString() << ": " << c.errors().join(u' ').toStdString();
            continue;
        }
        sqlite3* h = static_cast<db::SqliteBackend*>(c.backend())->handle();
        for (const QString& t : TabelasDoBanco(h)) {
            QStringList sets;
            for (const Coluna& col : e.tabelas.value(t.section(u'.', -1).toUpper())) {
                const QString expressao = valor(col);
                if (!expressao.isEmpty())
                    sets << u'"' + col.nome + QStringLiteral("\"=") + expressao;
            }
            if (sets.isEmpty())
                continue;
            char* erro = nullptr;
            const QByteArray sql = (QStringLiteral("UPDATE \"%1\" SET ").arg(t) + sets.join(QStringLiteral(", "))).toUtf8();
            if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &erro) == SQLITE_OK)
                mudadas += int(sets.size());
            else
                ADD_FAILURE() << arquivo.fileName().toStdString() << ": " << sql.constData() << ": " << erro;
            sqlite3_free(erro);
        }
        c.close();
    }
    return mudadas;
}

} // namespace esquema
