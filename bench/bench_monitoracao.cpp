// Monitoring windows of the portal in the embedded portal database:
//  - the access counts of 20,000 portal users: from opening the window and loading the counts to its
//    first screen of rows painted; target < 1 s;
//  - a full day of upload hits (every minute, several rows a minute): from the reload to the chart
//    drawn; target < 0.2 s.
// Run by hand: build target "benchmarks", then ./bench/bench_monitoracao (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/gateways/frmHitsUpload.h"
#include "portal/users/frmHits.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kUsuarios = 20000;
constexpr int kRodadas = 5;

bool criaPortal(db::Connection& cn)
{
    db::Transaction tr(cn);
    const QString agora = rt::Now().toString(u"yyyy-MM-dd HH:mm:ss");
    bool ok = InsereEmLotes(cn, QStringLiteral("Usuarios (UsersName, HITS, UsersLastDate, CODIGODONO)"), kUsuarios, [&](int i) {
        QStringList hits{QStringLiteral("0")};
        for (int d = 1; d <= 30; ++d)
            hits << QString::number((i * 7 + d * 13) % 50);
        return QStringLiteral("('usuario%1', '%2', '%3', 0)").arg(i).arg(hits.join(u'\t'), agora);
    });
    // Yesterday, every minute, three rows a minute.
    const QDateTime ontem = rt::DataHora(QDate::currentDate().addDays(-1));
    ok = ok && InsereEmLotes(cn, QStringLiteral("HitsUpload (ts, hitcount)"), 1440 * 3, [&](int i) {
        return QStringLiteral("('%1', %2)")
            .arg(ontem.addSecs(qint64(i / 3) * 60 + (i % 3) * 15).toString(u"yyyy-MM-dd HH:mm:ss"))
            .arg(100 + (i * 37) % 400);
    });
    if (ok)
        tr.commit();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    lngCodigoDonoSessao = 1;

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    auto web = BancoDeBench(pasta.filePath(QStringLiteral("kpz.db")), QStringLiteral("portal"));
    if (!web)
        return 1;
    cnWeb = web;
    bolConectadoWeb = true;
    if (!criaPortal(*web)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(web->errors().join(u' ')));
        return 1;
    }

    std::vector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<frmHits>(QStringLiteral("frmHits"));
        f->CarregaHits();
        f->show();
        f->quadro()->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = f->quadro()->GridEX1->numeroRegistros();
        Forms::unload(QStringLiteral("frmHits"));
        QApplication::processEvents();
    }
    if (linhas != kUsuarios + 1) {
        std::fprintf(stderr, "the access counts showed %d rows\n", linhas);
        return 1;
    }
    std::printf("access counts of %d portal users: first screen in %.3f s (target < 1 s, median of %d)\n", kUsuarios,
                Mediana(tempos), kRodadas);

    auto* h = Forms::get<frmHitsUpload>(QStringLiteral("frmHitsUpload"));
    h->resize(1000, 600);
    h->show();
    h->pctAnterior_Click();
    tempos.clear();
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        h->cmdOK_Click();
        h->grafico()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
    }
    const int pontos = int(h->grafico()->pontosDesenhados(0).size());
    std::printf("upload hits of a full day: %d points drawn in %.3f s (target < 0.2 s, median of %d)\n", pontos,
                Mediana(tempos), kRodadas);
    ImprimeRazao("hits_upload", Mediana(tempos), 0.2);
    return pontos == 1440 ? 0 : 1;
}
