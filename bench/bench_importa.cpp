// Demand-history import of a file of 1,000,000 lines, against the sqlite3 shell's ".import" of the same
// file into a plain table, the shell's file opened with the program's own pragmas. Target: reading and
// checking the file (the window's load, which builds the preview) takes at most 1.5x the shell's time,
// with the process's peak memory under 300 MB; the import ("Importar Dados") into the embedded portal
// database is shown beside it.
// Run by hand: build target "benchmarks", then ./bench/bench_importa (needs the sqlite3 shell).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/SqliteBackend.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "portal/points/frmImportaHistoricoDemandasXLS.h"
#include "portal/points/modImportaHistorico.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int kLinhas = 1000000;
constexpr double kMemoriaMaximaMB = 300;

// The largest resident size the process has had so far.
double PicoMemoriaMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}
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
        QDateTime t = rt::DataHora(QDate(2015, 1, 1), QTime(0, 15));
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

    // The window's load, as "..." runs it once the file is chosen.
    const double memoriaAntes = PicoMemoriaMB();
    auto* janela = Forms::get<frmImportaHistoricoDemandasXLS>(QStringLiteral("frmImportaHistoricoDemandasXLS"));
    if (!janela)
        return 1;
    relogio.restart();
    const bool carregou = janela->CarregaXLSGrid(arquivo, u';');
    const double tCarga = relogio.nsecsElapsed() / 1e9;
    const double memoria = PicoMemoriaMB();
    const CargaHistorico& carga = janela->carga();
    if (!carregou || carga.linhas.size() != kLinhas || carga.ponto != 77) {
        std::fprintf(stderr, "load: %lld lines, point %ld (%s)\n", qlonglong(carga.linhas.size()), carga.ponto,
                     qPrintable(carga.mensagem));
        return 1;
    }
    relogio.restart();
    int importadas = 0;
    QString erro;
    long repetidas = 0;
    if (!ImportaHistorico(carga, importadas, erro, 0, repetidas)) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(erro));
        return 1;
    }
    const double tImporta = relogio.nsecsElapsed() / 1e9;
    const double razao = tCarga / tShell;
    std::printf("sqlite3 .import of %d lines: %.2f s\n", kLinhas, tShell);
    std::printf("import (rows and task in one transaction): %.2f s = %.2fx the shell\n", tImporta, tImporta / tShell);
    std::printf("peak memory: %.0f MB before the load, %.0f MB after it (target < %.0f MB) %s\n", memoriaAntes, memoria,
                kMemoriaMaximaMB, memoria < kMemoriaMaximaMB ? "OK" : "TOO MUCH");
    std::printf("load with line checks and preview: %.2f s = %.2fx the shell (target <= 1.5x) %s\n", tCarga, razao,
                razao <= 1.5 ? "OK" : "TOO SLOW");
    Forms::unloadAll({});
    cnWeb.reset();
    ImprimeRazao("importa", tCarga, tShell, 1.5);
    return razao <= 1.5 && memoria < kMemoriaMaximaMB ? 0 : 2;
}
