// Offline gateways of an operator in the embedded portal database: 20,000 gateways with two points each,
// one operator group holding half of them, half of those silent; from "Consultar" to the
// first screen of rows painted; target < 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_gwoffline (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "portal/gateways/frmGwOffLineByGroup.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kGateways = 20000;
constexpr int kRodadas = 5;

bool criaPortal(db::Connection& cn)
{
    db::Transaction tr(cn);
    const QDateTime agora = rt::Now();
    bool ok = InsereEmLotes(cn, QStringLiteral("CONTROLLERS (CONTROLLERID, CONTROLLERNAME)"), kGateways,
                     [](int i) { return QStringLiteral("(%1, 'GW%1')").arg(i + 1); });
    ok = ok && InsereEmLotes(cn, QStringLiteral("SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, LastUpdate)"), 2 * kGateways,
                      [&](int i) {
                          const int gw = i / 2 + 1;
                          const int horas = (gw % 4 == 1) ? 48 : 1; // half the group's gateways are silent
                          return QStringLiteral("(%1, %2, 'P', '%3')")
                              .arg(i + 1)
                              .arg(gw)
                              .arg(agora.addSecs(-3600LL * horas).toString(u"yyyy-MM-dd HH:mm:ss"));
                      });
    ok = ok && cn.execute(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (40000, 'Operadora'), (2, 'Outra')"));
    ok = ok && InsereEmLotes(cn, QStringLiteral("GRUPO (GroupID, SUBSTATIONID)"), 2 * kGateways, [](int i) {
        return QStringLiteral("(%1, %2)").arg(i % 4 == 0 || i % 4 == 1 ? 40000 : 2).arg(i + 1);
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
    auto* f = Forms::get<frmGwOffLineByGroup>(QStringLiteral("frmGwOffLineByGroup"));
    f->show();
    const int operadora = f->cmbOperator->findText(QStringLiteral("OPERADORA"));
    f->cmbOperator->setCurrentIndex(operadora);
    std::vector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        f->btnSearch_Click();
        f->quadro()->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = f->quadro()->GridEX1->numeroRegistros();
    }
    std::printf("offline gateways of an operator, %d gateways: %d listed, first screen in %.3f s (target < 1 s, median of %d)\n",
                kGateways, linhas, Mediana(tempos), kRodadas);
    ImprimeRazao("gw_offline", Mediana(tempos), 1.0);
    return linhas == kGateways / 4 ? 0 : 1;
}
