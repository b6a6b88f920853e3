// The gateway browser over 20,000 gateways, each with its running contract, in the embedded business
// and portal databases: the default selection ("Gateways com contrato", which reads the contracts
// through the portal's connection) lists them and shows its first screen. Target < 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_gateways (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmGateways.h"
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

constexpr int kGateways = 20000;
constexpr int kRodadas = 5;

std::shared_ptr<db::Connection> abre(const QTemporaryDir& pasta, const char* nome, const char* esquema)
{
    auto cn = std::make_shared<db::Connection>();
    if (!cn->openEmbedded(pasta.filePath(QLatin1String(nome) + QStringLiteral(".db"))) ||
        !cn->ensureSchema(QLatin1String(esquema)))
        return nullptr;
    return cn;
}

bool cria(db::Connection& negocio, db::Connection& portal)
{
    db::Transaction tn(negocio);
    db::Transaction tp(portal);
    QString contratos, gateways;
    for (int i = 1; i <= kGateways; ++i) {
        contratos += QStringLiteral("%1(%2, %2, %3, '2020-01-01', '2030-01-01', 0)")
                         .arg(contratos.isEmpty() ? QString() : QStringLiteral(","))
                         .arg(i)
                         .arg(i);
        gateways += QStringLiteral("%1('GW %2', %2, 0, 0, %3, '3300', '8955%2', 100)")
                        .arg(gateways.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(i)
                        .arg(100000 + i);
        if (i % 500 == 0) {
            if (!negocio.execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (ID_CONTRATO, CONTROLLERID, IDEMPRESA_CONT, "
                                                "DATA_INICIO_CONT, DATA_RESCISAO_CONT, Dias_Demonstracao) VALUES ") +
                                 contratos) ||
                !portal.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, ID_CONTRATO, PERDATOTAL, "
                                               "BLOQUEIO, SERIALNUMBER, ControllerVersion, SIM, MODEL) VALUES ") +
                                gateways))
                return false;
            contratos.clear();
            gateways.clear();
        }
    }
    tn.commit();
    tp.commit();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    intTipoBanco = 2;

    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    cnLocal = abre(pasta, "telvira", "business");
    cnWeb = abre(pasta, "kpz", "portal");
    if (!cnLocal || !cnWeb) {
        std::fprintf(stderr, "cannot create the databases\n");
        return 1;
    }
    QElapsedTimer carga;
    carga.start();
    if (!cria(*cnLocal, *cnWeb)) {
        std::fprintf(stderr, "insert failed: %s %s\n", qPrintable(cnLocal->errors().join(u' ')),
                     qPrintable(cnWeb->errors().join(u' ')));
        return 1;
    }
    std::printf("gateways: %d with their contracts inserted in %.1f s\n", kGateways, carga.nsecsElapsed() / 1e9);

    auto* lista = Forms::get<frmGateways>(QStringLiteral("frmGateways"));
    lista->resize(1000, 700);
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
    if (lista->lngTotalGateways() != kGateways) {
        std::fprintf(stderr, "listed %ld gateways (%s)\n", lista->lngTotalGateways(), qPrintable(lista->Label8->text()));
        return 1;
    }
    const double m = Mediana(tempos);
    std::printf("default selection, %d rows listed and first screen shown: median %.3f s (target < 1 s) %s\n",
                kGateways, m, m < 1.0 ? "OK" : "TOO SLOW");
    ImprimeRazao("gateways", m, 1.0);
    Forms::unloadAll({});
    cnWeb.reset();
    cnLocal.reset();
    return m < 1.0 ? 0 : 2;
}
