// The group report over a group of 2,000 measurement points with 37 on-line quantities each (74,000
// quantity rows) in the embedded portal database: from the group list's double-click (load the form,
// which first opens the small group 1, then DefineGrupo on the large group) to its first view on the
// screen. Target < 1 s.
// Run by hand: build target "benchmarks", then ./bench/bench_grupos (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPontos = 2000;
constexpr int kRodadas = 5;
const int kCodigos[] = {2020, 2021, 2024, 2025, 2026, 2027, 2028, 2029, 2030, 2031, 2033, 2034, 2036,
                        2037, 2040, 2041, 2042, 2043, 2044, 2045, 2046, 2047, 2048, 2050, 2051, 2053,
                        2054, 2055, 2056, 2057, 2058, 2059, 2060, 2061, 2062, 2063, 2064};

bool criaGrupos(db::Connection& cn)
{
    db::Transaction tr(cn);
    if (!cn.execute(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Pequeno'), (2, 'Grande')")))
        return false;
    for (int g = 1; g <= kPontos / 10; ++g) {
        if (!cn.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, Cidade_Instalacao, "
                                       "Estado_Instalacao) VALUES (%1, 'GW %1', 'Cidade %2', 'PR')")
                            .arg(g)
                            .arg(g % 17)))
            return false;
    }
    for (int p = 1; p <= kPontos + 10; ++p) {
        const int grupo = p <= 10 ? 1 : 2;
        if (!cn.execute(QStringLiteral("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, "
                                       "SUBSTATIONTYPE, IdRamoAtividade) VALUES (%1, %2, 'Ponto %1', 0, %3)")
                            .arg(p)
                            .arg(1 + (p - 1) % (kPontos / 10))
                            .arg(p % 5)) ||
            !cn.execute(QStringLiteral("INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) "
                                       "VALUES (%1, %2, %3)")
                            .arg(p)
                            .arg(p % 4)
                            .arg(1 + p % 12)) ||
            !cn.execute(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (%1, %2)").arg(grupo).arg(p)))
            return false;
        QString lote;
        for (int c : kCodigos)
            lote += QStringLiteral("%1(%2, %3, %4)")
                        .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(p)
                        .arg(c)
                        .arg(c == 2034 || c == 2051 ? 0.5 : (p * 7 + c) % 1000);
        if (!cn.execute(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES ") + lote))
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
    auto web = std::make_shared<db::Connection>();
    auto local = std::make_shared<db::Connection>();
    if (!web->openEmbedded(pasta.filePath(QStringLiteral("kpz.db"))) || !web->ensureSchema(QStringLiteral("portal")) ||
        !local->openEmbedded(pasta.filePath(QStringLiteral("telvira.db"))) ||
        !local->ensureSchema(QStringLiteral("business"))) {
        std::fprintf(stderr, "cannot create the databases\n");
        return 1;
    }
    cnWeb = web;
    cnLocal = local;
    bolConectadoWeb = true;
    if (!criaGrupos(*web)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(web->errors().join(u' ')));
        return 1;
    }

    std::vector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        f->DefineGrupo(2);
        f->show();
        f->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = f->GridEX1->numeroRegistros();
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
        QApplication::processEvents();
    }
    if (linhas != kPontos + 1 || !mensagens::shown().isEmpty()) {
        std::fprintf(stderr, "the report showed %d rows\n", linhas);
        return 1;
    }
    std::printf("group report, %d points, %d quantity rows: first view in %.3f s (target <= 1 s, median of %d)\n",
                kPontos, kPontos * int(std::size(kCodigos)), Mediana(tempos), kRodadas);
    ImprimeRazao("relatorio_grupo", Mediana(tempos), 1.0);
    return 0;
}
