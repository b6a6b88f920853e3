// Audited writes: 20,000 single-row INSERTs through ExecutaSQL (each also writes its LogSQL row)
// against the same statements straight through the sqlite3 C API on an identical file with the same
// settings. Run by hand: build target "benchmarks", then ./bench/bench_audit
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/app/modExecucao.h"
#include "core/db/SqliteBackend.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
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

// The bare side: the translated statements through the C API, each its own transaction, on a file
// opened with the program's flags and pragmas.
double bareRun(const QString& file)
{
    {
        db::Connection plain;
        plain.openEmbedded(file);
        plain.execute(QString::fromLatin1(kTable));
    }
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, db::kFlagsAbertura, nullptr);
    sqlite3_exec(h, db::kPragmasAbertura, nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        const QByteArray sql = statement(i).replace(QStringLiteral("'06/15/2026 13:45:07'"),
                                                    QStringLiteral("'2026-06-15 13:45:07'")).toUtf8();
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(h);
    return ms;
}

double auditedRun(const QString& file, int& failures)
{
    cnLocal = std::make_shared<db::Connection>();
    cnLocal->openEmbedded(file);
    cnLocal->ensureSchema(QStringLiteral("business"));
    cnLocal->execute(QString::fromLatin1(kTable));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i)
        if (!ExecutaSQL(*cnLocal, statement(i)))
            ++failures;
    const double ms = t.nsecsElapsed() / 1e6;
    cnLocal.reset();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());

    // Side by side, fresh files every run; medians of five.
    std::vector<double> bare, audited;
    int failures = 0;
    for (int k = 0; k < 5; ++k) {
        bare.push_back(bareRun(dir.filePath(QStringLiteral("plain%1.db").arg(k))));
        audited.push_back(auditedRun(dir.filePath(QStringLiteral("audit%1.db").arg(k)), failures));
    }
    const double b = median(bare), a = median(audited);
    std::printf("%d INSERTs: sqlite3 C API %.1f ms, ExecutaSQL %.1f ms (%d failed; medians of 5)\n", kRows, b, a,
                failures);
    std::printf("ratio audited_write: %.2f (target <= 1.5)\n", a / b);
    return 0;
}
