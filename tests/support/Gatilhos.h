#pragma once
// Failures injected into an embedded database file: a trigger created beside the program's connection
// makes one statement of the program fail, as a refusing server would.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Runs `sql` straight on the file `arquivo` ("business.db", "portal.db") of the test's database folder.
inline void ExecutaNoArquivo(const QString& pasta, const QString& arquivo, const QString& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(pasta).filePath(arquivo).toUtf8().constData(), &h), SQLITE_OK);
    char* erro = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(h);
}

inline void ExecutaNoArquivoDoPortal(const QString& pasta, const QString& sql)
{
    ExecutaNoArquivo(pasta, QStringLiteral("portal.db"), sql);
}

// A trigger named "falha" that refuses `operacao` ("INSERT", "UPDATE", "DELETE") on `tabela`, optionally
// only when `quando` holds (a condition on NEW or OLD).
inline QString GatilhoFalha(const QString& operacao, const QString& tabela, const QString& quando = QString())
{
    return QStringLiteral("CREATE TRIGGER falha BEFORE ") + operacao + QStringLiteral(" ON ") + tabela
           + (quando.isEmpty() ? QString() : QStringLiteral(" WHEN ") + quando)
           + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
}
