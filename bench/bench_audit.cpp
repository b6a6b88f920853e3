// Audited writes: 20,000 single-row INSERTs through ExecutaSQL (each also writes its LogSQL row)
// against the same statements straight through the sqlite3 C API on an identical file with the same
// settings. Run by hand: build target "benchmarks", then ./bench/bench_audit
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/app/modExecucao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kRows = 20000;
const char* kTable = "CREATE TABLE [dbo].[BENCH] ([ID] [int] IDENTITY (1, 1) NOT NULL, [CODIGO] [int] NULL, "
                     "[NOME] [varchar] (60) NULL, [VALOR] [float] NULL, [DATA] [datetime] NULL)";

QString statement(int i)
{
    return QStringLiteral("INSERT INTO BENCH (CODIGO, NOME, VALOR, DATA) VALUES (%1, 'Empresa %1', %2, '06/15/2026 13:45:07')")
        .arg(i)
        .arg(i * 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    mensagens::setScripted(true);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());

    // The same schema and settings on both files; the C API side gets the translated statements.
    cnLocal = std::make_shared<db::Connection>();
    cnLocal->openEmbedded(dir.filePath(QStringLiteral("audit.db")));
    cnLocal->ensureSchema(QStringLiteral("business"));
    cnLocal->execute(QString::fromLatin1(kTable));
    db::Connection plain;
    plain.openEmbedded(dir.filePath(QStringLiteral("plain.db")));
    plain.execute(QString::fromLatin1(kTable));
    plain.close();

    sqlite3* h = nullptr;
    sqlite3_open_v2(dir.filePath(QStringLiteral("plain.db")).toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        const QByteArray sql = statement(i).replace(QStringLiteral("'06/15/2026 13:45:07'"),
                                                    QStringLiteral("'2026-06-15 13:45:07'")).toUtf8();
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    }
    const double bare = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);

    t.restart();
    int failures = 0;
    for (int i = 0; i < kRows; ++i)
        if (!ExecutaSQL(*cnLocal, statement(i)))
            ++failures;
    const double audited = t.nsecsElapsed() / 1e6;
    std::printf("%d INSERTs: sqlite3 C API %.1f ms, ExecutaSQL %.1f ms (%d failed), ratio %.2f (target <= 2.5)\n", kRows,
                bare, audited, failures, audited / bare);
    cnLocal.reset();
    return 0;
}
