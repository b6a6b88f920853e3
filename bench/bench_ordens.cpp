// A company's production-order list with 20,000 orders (among 60,000) in the embedded business
// database: an empty search (every order of the company) fills the list and shows its first screen.
// Target: under 0.5 s; the product codes come from the product cache, loaded within the search.
// Run by hand: build target "benchmarks", then ./bench/bench_ordens (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "production/frmListOrdemProd.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEmpresas = 3;
constexpr int kPorEmpresa = 20000;
constexpr int kRodadas = 5;

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    QTemporaryDir pasta;
    auto cn = NegocioDeBench(pasta);
    if (!cn)
        return 1;
    {
        db::Transaction tr(*cn);
        for (int p = 1; p <= 200; ++p)
            cn->execute(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, STATUS) VALUES ('P-%1', 1)").arg(p));
        QString lote;
        int n = 0;
        for (int i = 1; i <= kEmpresas * kPorEmpresa; ++i) {
            lote += QStringLiteral("%1(%2, %3, %4, 2, 100.5, 20, 2.89, 'PC-%2', '2024-03-15 00:00:00', %5)")
                        .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(i)
                        .arg(1 + i % kEmpresas)
                        .arg(1 + i % 200)
                        .arg(i % 2);
            if (++n == 500) {
                if (!cn->execute(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, "
                                                "PDC_Quantidade, PDC_Preco_Prod, PDC_Preco_Serv, PDC_Dolar, PDC_Pedido, "
                                                "PDC_Data_Pedido, PDC_Baixa) VALUES ")
                                 + lote)) {
                    std::fprintf(stderr, "insert failed\n");
                    return 1;
                }
                lote.clear();
                n = 0;
            }
        }
        tr.commit();
    }

    auto* lista = Forms::get<frmListOrdemProd>(QStringLiteral("frmListOrdemProd"));
    lista->RecebeIdEmpresaOrdemProd(2);
    lista->resize(1000, 700);
    lista->show();
    QApplication::processEvents();
    std::vector<double> buscas;
    for (int r = 0; r < kRodadas; ++r) {
        bolCacheProdutos = false;   // the product cache is loaded within the measured search
        lista->BuscaOrdemProducao(QStringLiteral("XYZ"));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        lista->BuscaOrdemProducao(QString());
        lista->grid()->view()->viewport()->repaint();
        QApplication::processEvents();
        buscas.push_back(t.nsecsElapsed() / 1e9);
    }
    if (lista->linhas().size() != kPorEmpresa) {
        std::fprintf(stderr, "search returned %lld rows\n", static_cast<long long>(lista->linhas().size()));
        return 1;
    }
    std::printf("company order list, %d of %d orders, fill and show the first screen: %.3f s (target < 0.5 s, "
                "median of %d)\n",
                kPorEmpresa, kEmpresas * kPorEmpresa, Mediana(buscas), kRodadas);
    ImprimeRazao("ordens_empresa", Mediana(buscas), 0.5);
    Forms::unloadAll();
    return 0;
}
