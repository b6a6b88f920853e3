// Demand-history import of a file of 1,000,000 lines into the embedded portal database, against the
// sqlite3 shell's ".import" of the same file into a plain table, the shell's file opened with the
// program's own pragmas. Target: the import ("Importar Dados") takes at most 1.5x the shell's time; the
// load with its line checks (the preview) is shown beside it.
// Run by hand: build target "benchmarks", then ./bench/bench_importa (needs the sqlite3 shell).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/SqliteBackend.h"
#include "core/forms/Mensagens.h"
#include "portal/points/modImportaHistorico.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int kLinhas = 1000000;
}

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    intTipoBanco = 2;
    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    auto portal = std::make_shared<db::Connection>();
    if (!portal->openEmbedded(pasta.filePath(QStringLiteral("kpz.db"))) || !portal->ensureSchema(QStringLiteral("portal"))
        || !portal->execute(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, SUBSTATIONNAME) VALUES (77, 'Ponto')"))) {
        std::fprintf(stderr, "cannot create the portal database\n");
        return 1;
    }
    cnWeb = portal;

    // The file: one point's quarter hours, active and reactive.
    const QString arquivo = pasta.filePath(QStringLiteral("historico.csv"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray bloco;
        QDateTime t(QDate(2015, 1, 1), QTime(0, 15));
        for (int i = 0; i < kLinhas; ++i) {
            if (i % 2 == 0 && i > 0)
                t = t.addSecs(900);
            bloco += t.toString(QStringLiteral("dd/MM/yyyy HH:mm")).toLatin1() + (i % 2 ? ";31;77;" : ";30;77;")
                     + QByteArray::number(100 + i % 700) + ";1;6\r\n";
            if (bloco.size() > (1 << 20)) {
                f.write(bloco);
                bloco.clear();
            }
        }
        f.write(bloco);
    }

    // The sqlite3 shell's import of the same file.
    QElapsedTimer relogio;
    relogio.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {pasta.filePath(QStringLiteral("shell.db"))});
    if (!shell.waitForStarted()) {
        std::fprintf(stderr, "the sqlite3 shell is not installed\n");
        return 1;
    }
    shell.write(QByteArray(db::kPragmasAbertura) + "\n"
                + QStringLiteral("CREATE TABLE T (DATA, GRANDEZA, PONTO, PULSOS, POSTO, TIPO);\n.mode csv\n.separator ;\n"
                                 ".import '%1' T\n.quit\n")
                      .arg(arquivo)
                      .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const double tShell = relogio.nsecsElapsed() / 1e9;

    relogio.restart();
    QString texto, erro;
    if (!LeArquivoHistorico(arquivo, texto, erro))
        return 1;
    const CargaHistorico carga = CarregaHistorico(texto, u';');
    const double tCarga = relogio.nsecsElapsed() / 1e9;
    if (carga.linhas.size() != kLinhas || carga.ponto != 77) {
        std::fprintf(stderr, "load: %lld lines, point %ld (%s)\n", qlonglong(carga.linhas.size()), carga.ponto,
                     qPrintable(carga.mensagem));
        return 1;
    }
    relogio.restart();
    int importadas = 0;
    if (!ImportaHistorico(carga, importadas, erro)) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(erro));
        return 1;
    }
    const double tImporta = relogio.nsecsElapsed() / 1e9;
    const double razao = tImporta / tShell;
    std::printf("sqlite3 .import of %d lines: %.2f s\n", kLinhas, tShell);
    std::printf("load with line checks and preview: %.2f s\n", tCarga);
    std::printf("import (rows and task in one transaction): %.2f s = %.2fx the shell (target <= 1.5x) %s\n", tImporta,
                razao, razao <= 1.5 ? "OK" : "TOO SLOW");
    std::printf("load + import: %.2f s = %.2fx the shell\n", tCarga + tImporta, (tCarga + tImporta) / tShell);
    std::printf("ratio importa: %.2f (target <= 1.5)\n", razao);
    cnWeb.reset();
    return razao <= 1.5 ? 0 : 2;
}
