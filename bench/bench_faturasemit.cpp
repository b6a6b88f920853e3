// The invoices-to-issue console over the embedded business database:
//   - 20,000 contract invoice rows to invoice of 5,000 companies (and as many invoiced ones): from
//     loading the console to its first screen painted, as the main menu opens it. Target: under 1 s.
//   - the open current accounts of 1,000 franchise companies (20 movements each): from the press of
//     "Contas Correntes" to the list painted. Target: under 2 s.
// The ratio of each is its time over its target; the last line is the larger one.
// Run by hand: build target "benchmarks", then ./bench/bench_faturasemit (offscreen by default).
#include "billing/invoices/frmFaturasEmit.h"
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
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEmpresas = 5000;
constexpr int kFaturas = 20000;
constexpr int kFranquias = 1000;
constexpr int kMovimentosPorFranquia = 20;
constexpr int kRodadas = 5;
constexpr double kAlvoPrimeiraTela = 1.0;
constexpr double kAlvoContas = 2.0;

bool criaDados(db::Connection& cn)
{
    db::Transaction tr(cn);
    if (!InsereEmLotes(cn, QStringLiteral("QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade, EMP_Estado, "
                                          "BLOCK_FINANCEIRO, CODIGO_SAP, EMP_IDResponsavel)"),
                       kEmpresas, [](int i) {
                           return QStringLiteral("('Empresa %1 Ltda', 'Empresa %1', 'Cidade %2', 'SP', %3, '%4', %5)")
                               .arg(i + 1)
                               .arg(i % 300)
                               .arg(i % 17 == 0 ? 1 : 0)
                               .arg(700000 + i)
                               .arg(1 + i % 12);
                       }))
        return false;
    const QString vencida = FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-20)), intTipoBanco, true);
    // Rows to invoice and as many invoiced in the last months.
    for (int faturado : {0, 1}) {
        if (!InsereEmLotes(cn, QStringLiteral("QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                              "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, FATURADO, CODIGO_ERP, "
                                              "ERP_NFISCAL)"),
                           kFaturas, [&](int i) {
                               const QString data = faturado ? FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(-(i % 120))),
                                                                             intTipoBanco, true)
                                                             : vencida;
                               return QStringLiteral("(%1, %2, %3, %4, 1234.56, %5, %3, %3, 'Mensalidade %1', %6, 'OV%1', %7)")
                                   .arg(1000 + i)
                                   .arg(i % 4)
                                   .arg(data)
                                   .arg(1 + i % kEmpresas)
                                   .arg(100 + (i % 900) + 0.25, 0, 'f', 2)
                                   .arg(faturado)
                                   .arg(faturado ? 5000 + i : 0);
                           }))
            return false;
    }
    // The franchises' movements: debits and credits, open, and closed ones of earlier months.
    const int movimentos = kFranquias * kMovimentosPorFranquia;
    if (!InsereEmLotes(cn, QStringLiteral("QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, "
                                          "TIPO, CONCILIADO)"),
                       movimentos * 2, [&](int i) {
                           const int m = i % movimentos;
                           return QStringLiteral("(%1, %2, %3, %4, 'Mensalidade', %5, %6, %7)")
                               .arg(1 + m / kMovimentosPorFranquia)
                               .arg(vencida)
                               .arg(100 + m / kMovimentosPorFranquia)
                               .arg(m % 5)
                               .arg(50 + (m % 37) + 0.5, 0, 'f', 2)
                               .arg(m % 4 == 0 ? 1 : 0)
                               .arg(i < movimentos ? 0 : 1);
                       }))
        return false;
    tr.commit();
    return true;
}

// Lets the console's deferred work run until `pronto` holds (or 30 s pass).
template <class F>
bool Espera(F pronto)
{
    QDeadlineTimer limite(30000);
    while (!pronto() && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return pronto();
}

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);

    QTemporaryDir pasta;
    auto cn = NegocioDeBench(pasta);
    if (!cn)
        return 1;
    lngConfiguracao = 0;   // an installation that bills contracts: the console opens on them
    QElapsedTimer carga;
    carga.start();
    if (!criaDados(*cn)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cn->errors().join(u' ')));
        return 1;
    }
    std::printf("%d companies, %d invoice rows, %d movements inserted in %.1f s\n", kEmpresas, 2 * kFaturas,
                2 * kFranquias * kMovimentosPorFranquia, carga.nsecsElapsed() / 1e9);

    const QString nome = QStringLiteral("frmFaturasEmit");
    std::vector<double> primeiras, contas;
    qsizetype linhas = 0, franquias = 0;
    for (int i = 0; i <= kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<frmFaturasEmit>(nome);
        f->show();
        if (!Espera([f] { return f->cargas() >= 1; })) {
            std::fprintf(stderr, "the console did not list\n");
            return 1;
        }
        f->quadro()->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        const double s = t.nsecsElapsed() / 1e9;
        linhas = f->itens().size();

        QElapsedTimer c;
        c.start();
        f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
        f->quadro()->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        const double sc = c.nsecsElapsed() / 1e9;
        franquias = f->itens().size();

        Forms::unload(nome);
        QApplication::processEvents();
        if (i == 0) {
            std::printf("cold round (company names loaded): first screen %.3f s, current accounts %.3f s\n", s, sc);
            continue;
        }
        primeiras.push_back(s);
        contas.push_back(sc);
    }
    if (linhas != kFaturas || franquias != kFranquias) {
        std::fprintf(stderr, "the console listed %lld rows and %lld accounts, %d and %d expected\n", static_cast<long long>(linhas),
                     static_cast<long long>(franquias), kFaturas, kFranquias);
        return 1;
    }
    const double t1 = Mediana(primeiras), t2 = Mediana(contas);
    std::printf("console with %lld rows to invoice: load to the first screen %.3f s (target < %.1f s, median of %d)\n",
                static_cast<long long>(linhas), t1, kAlvoPrimeiraTela, kRodadas);
    std::printf("current accounts of %lld franchises: %.3f s (target < %.1f s, median of %d)\n", static_cast<long long>(franquias),
                t2, kAlvoContas, kRodadas);
    std::printf("ratio faturas_first_screen: %.2f (target <= 1.0)\n", t1 / kAlvoPrimeiraTela);
    std::printf("ratio faturas_current_accounts: %.2f (target <= 1.0)\n", t2 / kAlvoContas);
    std::printf("ratio faturas_emit: %.2f (target <= 1.0)\n", std::max(t1 / kAlvoPrimeiraTela, t2 / kAlvoContas));
    return 0;
}
