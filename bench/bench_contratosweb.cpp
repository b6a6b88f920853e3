// The portal contract-data browser over 20,000 gateways with three points each (two franchises per
// gateway, so the search reads about 40,000 rows): from "Ok" on the default selection ("Contratos em
// vigor", every owner, every medium) to its first screen of rows painted; target < 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_contratosweb (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/users/frmContratosWeb.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kGateways = 20000;
constexpr int kRodadas = 3;

bool criaPortal(db::Connection& cn)
{
    db::Transaction tr(cn);
    const QDate hoje = QDate::currentDate();
    bool ok = InsereEmLotes(cn, QStringLiteral("Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX)"), 3, [](int i) {
        return QStringLiteral("(%1, 'Franquia %1', 1)").arg(i + 2);
    });
    ok = ok && InsereEmLotes(cn,
                      QStringLiteral("CONTROLLERS (CONTROLLERID, CONTROLLERNAME, NOMEALTERNATIVO, CODIGODONO, MODEL, SIM, "
                                     "PERDATOTAL, ID_CONTRATO, CT_Empresa, CT_DataInicio, CT_DataFinal, "
                                     "CT_Pts_Concessionaria, CT_Pts_Utilidades, CT_NumContratoQRN, CT_NumAnexoQRN)"),
                      kGateways, [&](int i) {
                          const QString inicio = hoje.addDays(-1 - i % 3000).toString(u"yyyy-MM-dd");
                          // One in ten has expired, the others have no final date or one to come.
                          const QString final = i % 10 == 0   ? hoje.addDays(-1).toString(u"yyyy-MM-dd")
                                                : i % 2 == 0 ? QStringLiteral("1900-01-01")
                                                             : hoje.addDays(365).toString(u"yyyy-MM-dd");
                          return QStringLiteral("(%1, 'GW%1', %2, %3, %4, %5, 0, %1, 'Empresa %1', '%6', '%7', 2, 1, %1, 0)")
                              .arg(i + 1)
                              .arg(i % 4 == 0 ? QStringLiteral("'Apelido %1'").arg(i) : QStringLiteral("NULL"))
                              .arg(i % 3 + 1)
                              .arg(i % 7 == 0 ? 1 : 0)
                              .arg(i % 5 == 0 ? QStringLiteral("'8955%1'").arg(i) : QStringLiteral("NULL"))
                              .arg(inicio, final);
                      });
    ok = ok && InsereEmLotes(cn, QStringLiteral("SUBSTATIONS (CONTROLLERID, SUBSTATIONNAME, CODIGOFRANQUIA)"), kGateways * 3,
                      [](int i) { return QStringLiteral("(%1, 'P%2', %3)").arg(i / 3 + 1).arg(i).arg(i % 3 == 2 ? 3 : 2); });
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
        auto* f = Forms::get<frmContratosWeb>(QStringLiteral("frmContratosWeb"));
        f->show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f->cmdOK->click();
        f->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = f->GridEX1->numeroRegistros();
        Forms::unload(QStringLiteral("frmContratosWeb"));
        QApplication::processEvents();
    }
    // Every tenth gateway has expired.
    const int esperadas = kGateways - kGateways / 10;
    std::printf("portal contract data, %d gateways, %d in force: first screen in %.3f s (target < 1 s, median of %d)\n",
                kGateways, linhas, Mediana(tempos), kRodadas);
    ImprimeRazao("contratos_web", Mediana(tempos), 1.0);
    return linhas == esperadas ? 0 : 1;
}
