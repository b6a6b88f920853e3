// The current-account ledger of a company with 20,000 open movements (and 5,000 of other companies)
// in the embedded business database: from loading the window to its first screen painted, as the
// company editor opens it. Target: under 1 s; the ratio is the time over that target.
// Run by hand: build target "benchmarks", then ./bench/bench_contascorrentes (offscreen by default).
#include "billing/accounts/frmContasCorrentes.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/text/modLiterais.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMovimentos = 20000;
constexpr int kOutros = 5000;
constexpr int kRodadas = 5;
constexpr double kAlvoSegundos = 1.0;

bool criaDados(db::Connection& cn)
{
    db::Transaction tr(cn);
    if (!cn.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Franquia Ltda', 'Franquia')"))
        || !cn.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Outra Ltda', 'Outra')")))
        return false;
    QRandomGenerator g(2026);
    const QDateTime inicio = rt::DataHora(QDate::currentDate().addYears(-6));
    QString lote;
    for (int i = 1; i <= kMovimentos + kOutros; ++i) {
        const QDateTime data = inicio.addSecs(qint64(i) * 9000);
        lote += QStringLiteral("%1(%2, %3, %4, %5, 'Mensalidade do anexo %6', %7, 'Valor Contratado: R$ 1.234,56 - Periodo: "
                               "01/jan a 31/jan', %8)")
                    .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                    .arg(i <= kMovimentos ? 1 : 2)
                    .arg(FormatDateSQL(data, intTipoBanco, true))
                    .arg(i % 40 == 0 ? 0 : 100 + int(g.bounded(30)))
                    .arg(1 + int(g.bounded(9)))
                    .arg(i)
                    .arg(double(g.bounded(500000)) / 100.0, 0, 'f', 2)
                    .arg(i % 10 == 0 ? 1 : 0);
        if (i % 500 == 0) {
            if (!cn.execute(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, "
                                           "VALOR_MOV, DETALHES, TIPO) VALUES ")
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
    AplicacaoDeBench app(argc, argv);

    QTemporaryDir pasta;
    auto cn = NegocioDeBench(pasta);
    if (!cn)
        return 1;
    QElapsedTimer carga;
    carga.start();
    if (!criaDados(*cn)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cn->errors().join(u' ')));
        return 1;
    }
    std::printf("%d movements of one company and %d of another inserted in %.1f s\n", kMovimentos, kOutros, carga.nsecsElapsed() / 1e9);

    std::vector<double> tempos;
    qsizetype linhas = 0;
    for (int i = 0; i <= kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<frmContasCorrentes>(QStringLiteral("frmContasCorrentes"));
        f->RecebeEmpresa(1);
        f->show();
        f->Form_Activate();
        f->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        const double s = t.nsecsElapsed() / 1e9;
        linhas = f->linhas().size();
        Forms::unload(QStringLiteral("frmContasCorrentes"));
        QApplication::processEvents();
        if (i > 0)   // the first round warms the caches
            tempos.push_back(s);
    }
    if (linhas != kMovimentos) {
        std::fprintf(stderr, "the ledger shows %lld rows, %d expected\n", static_cast<long long>(linhas), kMovimentos);
        return 1;
    }
    const double t = Mediana(tempos);
    std::printf("ledger of %lld movements: load to the first screen %.3f s (target < %.1f s, median of %d)\n",
                static_cast<long long>(linhas), t, kAlvoSegundos, kRodadas);
    std::printf("ratio ledger_first_screen: %.2f (target <= 1.0)\n", t / kAlvoSegundos);
    return 0;
}
