// The measurement-point browser over 50,000 points (on 5,000 gateways) in the embedded portal
// database: "Ok" with the default class and medium lists them and shows the first screen. Target < 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_pontos (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/points/frmSubstations.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kGateways = 5000;
constexpr int kPontosPorGateway = 10;
constexpr int kRodadas = 5;

bool cria(db::Connection& portal)
{
    db::Transaction t(portal);
    QString gateways, pontos;
    // Types that every class uses, so that labels, device texts and models are all worked out.
    const int tipos[] = {5, 1000, 1002, 8000, 8300, 49, 2100, 8100, 17, 1003};
    for (int g = 1; g <= kGateways; ++g) {
        gateways += QStringLiteral("%1(%2, 'Gateway %2', 0, %3, '3300', '8955%2', %4)")
                        .arg(gateways.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(g)
                        .arg(100000 + g)
                        .arg(g % 3 == 0 ? 100 : 211);
        for (int p = 0; p < kPontosPorGateway; ++p)
            pontos += QStringLiteral("%1(%2, 'Ponto %3 do gateway %2', %4, %5)")
                          .arg(pontos.isEmpty() ? QString() : QStringLiteral(","))
                          .arg(g)
                          .arg(p)
                          .arg(tipos[p])
                          .arg(p + 1);
        if (g % 200 == 0) {
            if (!portal.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, PERDATOTAL, "
                                               "SERIALNUMBER, ControllerVersion, SIM, MODEL) VALUES ") +
                                gateways) ||
                !portal.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE, "
                                               "SUBDEVICEID) VALUES ") +
                                pontos))
                return false;
            gateways.clear();
            pontos.clear();
        }
    }
    t.commit();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    lngCodigoDonoSessao = 1;
    intTipoBanco = 2;

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    auto portal = BancoDeBench(pasta.filePath(QStringLiteral("kpz.db")), QStringLiteral("portal"));
    if (!portal)
        return 1;
    cnWeb = portal;
    QElapsedTimer carga;
    carga.start();
    if (!cria(*cnWeb)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cnWeb->errors().join(u' ')));
        return 1;
    }
    const int total = kGateways * kPontosPorGateway;
    std::printf("points: %d on %d gateways inserted in %.1f s\n", total, kGateways, carga.nsecsElapsed() / 1e9);

    auto* lista = Forms::get<frmSubstations>(QStringLiteral("frmSubstations"));
    lista->show();
    QApplication::processEvents();
    std::vector<double> tempos;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        lista->cmdOK->click();
        lista->grid()->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
    }
    if (lista->lngTotalPontos() != total) {
        std::fprintf(stderr, "listed %ld points (%s)\n", lista->lngTotalPontos(), qPrintable(lista->Label8->text()));
        return 1;
    }
    const double m = Mediana(tempos);
    std::printf("all points, %d rows listed and first screen shown: median %.3f s (target < 1 s) %s\n", total, m,
                m < 1.0 ? "OK" : "TOO SLOW");
    ImprimeRazao("pontos", m, 1.0);
    Forms::unloadAll({});
    cnWeb.reset();
    return m < 1.0 ? 0 : 2;
}
