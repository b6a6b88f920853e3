#pragma once
// Failures injected into an embedded database file: a statement run straight in the file, beside the
// program's connection, in the engine's own language (a trigger that refuses one statement of the
// program, as a refusing server would).
#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Runs `sql` straight on the database file `arquivo` (a full path; for a test's fresh databases,
// QDir(dbs.folder()).filePath("business.db") or "portal.db").
inline void ExecutaNoArquivo(const QString& arquivo, const QString& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(arquivo.toUtf8().constData(), &h), SQLITE_OK);
    char* erro = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(h);
}

// A trigger named "recusa" that refuses `operacao` ("INSERT", "UPDATE", "DELETE") on `tabela`, optionally
// only when `quando` holds (a condition on NEW or OLD). "DROP TRIGGER recusa" takes it away.
inline QString GatilhoRecusa(const QString& operacao, const QString& tabela, const QString& quando = QString())
{
    return QStringLiteral("CREATE TRIGGER recusa BEFORE ") + operacao + QStringLiteral(" ON ") + tabela
           + (quando.isEmpty() ? QString() : QStringLiteral(" WHEN ") + quando)
           + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
}
