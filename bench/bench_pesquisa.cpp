// Customer search by energy profile over 50,000 utility bills of 5,000 measurement points in the
// embedded portal database: from "Pesquisar" to the filled result list (target < 1 s).
// Run by hand: build target "benchmarks", then ./bench/bench_pesquisa (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "customers/lookup/frmPesquisa.h"
#include "customers/lookup/frmResultPesq.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPontos = 5000;
constexpr int kFaturasPorPonto = 10;
constexpr int kRodadas = 5;

bool criaDados(db::Connection& cn)
{
    db::Transaction tr(cn);
    for (int g = 1; g <= 20; ++g)
        if (!cn.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Gerente %1')").arg(g)))
            return false;
    QString lote;
    for (int p = 1; p <= kPontos; ++p) {
        if (!cn.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, MODEL) VALUES ('GW-%1', 1)").arg(p)))
            return false;
        if (!cn.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONNAME, NOMEFANTASIA, "
                                       "SUBSTATIONTYPE, GERENTEID) VALUES (%1, 1, 'Ponto %1', 'Cliente %1', 1, %2)")
                            .arg(p)
                            .arg(p % 20 + 1)))
            return false;
        for (int f = 0; f < kFaturasPorPonto; ++f) {
            lote += QStringLiteral("%1(%2, '%3', %4, %5, %6, %7, %8, 2900, 8600, %9, 100, 200, 300)")
                        .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(p)
                        .arg(QDate::currentDate().addDays(-(f * 17 + p % 7)).toString(Qt::ISODate))
                        .arg(p % 12 + 1)
                        .arg(100 + p % 900)
                        .arg(200 + (p * 7) % 1800)
                        .arg(20000 + p)
                        .arg(60000 + f * 1000)
                        .arg(9000 + p);
        }
        if (p % 100 == 0) {
            if (!cn.execute(QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, DATAFATURA, TARIFAATUAL, "
                                           "DEMANDAMAXIMAPONTA, DEMANDAMAXIMAFORAPONTA, CONSUMOPONTA, CONSUMOFORAPONTA, "
                                           "NUMINTERVALOSPONTA, NUMINTERVALOSFORAPONTA, VALORFATURA, VALORCONSUMOPONTA, "
                                           "VALORCONSUMOFORAPONTA, ECONOMIADEMANDA) VALUES ")
                            + lote))
                return false;
            lote.clear();
        }
    }
    tr.commit();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    mensagens::setScripted(true);
    QTemporaryDir dir;
    auto portal = std::make_shared<db::Connection>();
    portal->openEmbedded(dir.filePath(QStringLiteral("kpz.db")));
    portal->ensureSchema(QStringLiteral("portal"));
    if (!criaDados(*portal)) {
        std::fprintf(stderr, "falha ao criar os dados: %s\n", qPrintable(portal->errors().join(u'\n')));
        return 1;
    }
    cnWeb = portal;
    bolConectadoWeb = true;
    intTipoBanco = 2;

    std::vector<double> tempos;
    qsizetype listados = 0;
    for (int r = 0; r < kRodadas; ++r) {
        auto* criterios = Forms::get<frmPesquisa>("frmPesquisa");
        criterios->show();
        QElapsedTimer t;
        t.start();
        criterios->cmdBuscar->click();
        auto* resultado = qobject_cast<frmResultPesq*>(Forms::find(QStringLiteral("frmResultPesq")));
        QApplication::processEvents();
        tempos.push_back(double(t.nsecsElapsed()) / 1e9);
        listados = resultado ? resultado->linhas().size() : -1;
        Forms::unloadAll();
    }
    std::sort(tempos.begin(), tempos.end());
    const double mediana = tempos[tempos.size() / 2];
    std::printf("pesquisa de clientes: %d faturas de %d pontos, %lld pontos listados, mediana %.3f s (meta < 1 s)\n",
                kPontos * kFaturasPorPonto, kPontos, static_cast<long long>(listados), mediana);
    ImprimeRazao("pesquisa_clientes", mediana, 1.0);
    cnWeb.reset();
    return mediana < 1.0 ? 0 : 2;
}
