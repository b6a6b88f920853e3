// The portal task queue viewer over 100,000 pending tasks of 2,000 measurement points in the embedded
// portal database: from opening the window (summary answered Yes) to its first screen of rows painted.
// Target < 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_tarefas (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/users/frmTarefasKPZ.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTarefas = 100000;
constexpr int kPontos = 2000;
constexpr int kRodadas = 5;

bool criaFila(db::Connection& cn)
{
    db::Transaction tr(cn);
    if (!cn.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME) VALUES (1, 'GW')")))
        return false;
    for (int p = 1; p <= kPontos; ++p)
        if (!cn.execute(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, "
                                       "SUBSTATIONTYPE) VALUES (%1, 1, 'Ponto %1', 0)")
                            .arg(p)))
            return false;
    const int eventos[] = {1, 4, 12, 22, 23, 31, 32, 34, 48, 55};
    for (int i = 0; i < kTarefas; i += 500) {
        QString lote;
        for (int j = i; j < i + 500; ++j)
            lote += QStringLiteral("%1(%2, %3, %4, '2024-03-05 10:00:00', '2024-03-05 09:00:00', 10, 0)")
                        .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(eventos[j % 10])
                        .arg(1 + j % kPontos)
                        .arg(j % 3 == 0 ? QStringLiteral("''") : QStringLiteral("'Nome %1'").arg(j));
        if (!cn.execute(QStringLiteral("INSERT INTO TAREFAS (EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, "
                                       "DATAINTRODUCAO, STATUS, PRIORIDADE) VALUES ") +
                        lote))
            return false;
    }
    tr.commit();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    auto web = BancoDeBench(pasta.filePath(QStringLiteral("kpz.db")), QStringLiteral("portal"));
    if (!web)
        return 1;
    cnWeb = web;
    bolConectadoWeb = true;
    if (!criaFila(*web)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(web->errors().join(u' ')));
        return 1;
    }

    std::vector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<frmTarefasKPZ>(QStringLiteral("frmTarefasKPZ"));
        f->show();
        // The window loads on its first activation.
        while (f->GridEX1->numeroRegistros() == 0 && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        f->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = f->GridEX1->numeroRegistros();
        Forms::unload(QStringLiteral("frmTarefasKPZ"));
        QApplication::processEvents();
    }
    if (linhas != kTarefas || mensagens::shown().size() != 1) {
        std::fprintf(stderr, "the viewer listed %d tasks\n", linhas);
        return 1;
    }
    std::printf("task queue viewer, %d pending tasks of %d points: first screen in %.3f s (target < 1 s, median of %d)\n",
                kTarefas, kPontos, Mediana(tempos), kRodadas);
    ImprimeRazao("fila_tarefas", Mediana(tempos), 1.0);
    return 0;
}
