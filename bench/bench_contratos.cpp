// The contract list of the whole business over 50,000 contracts of 20,000 companies in the embedded
// business database: the unfiltered list (every filter at "all", as a person sets them) from the
// press of "Ok" to its first screen painted. Target: under 0.5 s; the ratio is the time over that
// target.
// Run by hand: build target "benchmarks", then ./bench/bench_contratos (offscreen by default).
#include "contracts/registry/frmListaContratos.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/modLiterais.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEmpresas = 20000;
constexpr int kContratos = 50000;
constexpr int kRodadas = 5;
constexpr double kAlvoSegundos = 0.5;

QString data(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }

bool criaDados(db::Connection& cn, int& abertos)
{
    db::Transaction tr(cn);
    QString lote;
    for (int i = 1; i <= kEmpresas; ++i) {
        lote += QStringLiteral("%1('EMPRESA %2 LTDA', 'EMPRESA %2')").arg(lote.isEmpty() ? QString() : QStringLiteral(",")).arg(i);
        if (i % 500 == 0) {
            if (!cn.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ") + lote))
                return false;
            lote.clear();
        }
    }
    QRandomGenerator g(2026);
    const QDateTime hoje = rt::Date();
    const QString aberta = data(rt::DataHora(QDate(2030, 1, 1)));
    abertos = 0;
    for (int i = 1; i <= kContratos; ++i) {
        const QDateTime inicio = hoje.addDays(-qint64(g.bounded(3000)));
        // One contract in twenty is rescinded already: the list leaves it out.
        const bool rescindido = i % 20 == 0;
        abertos += rescindido ? 0 : 1;
        const int tipo = int(g.bounded(4));
        lote += QStringLiteral("%1(%2, %3, %4, %4, %5, %6, %7, %8, %9, ")
                    .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                    .arg(i)
                    .arg(tipo == 2 || tipo == 3 ? 1 + i % 9 : 0)
                    .arg(1 + int(g.bounded(kEmpresas)))
                    .arg(tipo)
                    .arg(data(inicio), data(inicio.addYears(3)), rescindido ? data(hoje.addDays(-5)) : aberta,
                         data(inicio.addDays(-qint64(g.bounded(30)))))
              + QStringLiteral("%1, %2, %3, %4, %5, 'Contrato %6 - monitoramento de energia', %7, %8)")
                    .arg(double(g.bounded(500000)) / 100.0, 0, 'f', 2)
                    .arg(g.bounded(2))
                    .arg(i % 7 == 0 ? double(g.bounded(100000)) / 100.0 : 0.0, 0, 'f', 2)
                    .arg(g.bounded(3))
                    .arg(g.bounded(2))
                    .arg(i)
                    .arg(i % 11 == 0 ? 30 : 0)
                    .arg(1 + int(g.bounded(40)));
        if (i % 500 == 0) {
            if (!cn.execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, "
                                           "IDEMPRESA_INST, TIPO_CONTRATO, DATA_INICIO_CONT, DATA_FINAL_CONT, "
                                           "DATA_RESCISAO_CONT, DATA_INTRODUCAO, TOTAL_MENSAL_REAJ, PASSEVIP_ATIVO, "
                                           "FAT_ULT3MESES, STATUS_COBRANCA, PROFORMA, DESCRICAO_CONT, Dias_Demonstracao, "
                                           "GERENTEID) VALUES ")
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
    int abertos = 0;
    if (!criaDados(*cn, abertos)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cn->errors().join(u' ')));
        return 1;
    }
    std::printf("%d contracts of %d companies inserted in %.1f s\n", kContratos, kEmpresas, carga.nsecsElapsed() / 1e9);

    // The list as a person opens it: every filter at "all", then "Ok", until the first screen shows.
    auto* lista = Forms::get<frmListaContratos>(QStringLiteral("frmListaContratos"));
    lista->show();
    QApplication::processEvents();
    lista->cboAtividade->setCurrentIndex(0);   // "Todos" (the first, warming search)
    lista->cboPagtos->setCurrentIndex(0);
    QApplication::processEvents();
    ListaGrid* grid = lista->quadro()->GridEX1;
    std::vector<double> tempos;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        lista->cmdBuscaContrato->click();
        grid->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
    }
    if (lista->linhas().size() != abertos) {
        std::fprintf(stderr, "the list shows %lld rows, %d expected (%s)\n", static_cast<long long>(lista->linhas().size()),
                     abertos, qPrintable(lista->quadro()->lblTitulo->text()));
        return 1;
    }
    const double t = Mediana(tempos);
    std::printf("unfiltered contract list, %lld rows: \"Ok\" to the first screen %.3f s (target < %.1f s, median of %d)\n",
                static_cast<long long>(lista->linhas().size()), t, kAlvoSegundos, kRodadas);
    Forms::unloadAll();
    std::printf("ratio contract_list_first_screen: %.2f (target <= 1.0)\n", t / kAlvoSegundos);
    return 0;
}
