// Naming the rows of an order list: 20,000 rows whose products come from a catalogue of 5,000
// products, through RetornaNomeProdutoOP (the cache loaded once, then lookups by key). Target: under
// 50 ms, cache load included. The baseline names the same rows by scanning the loaded copy from its
// start for every row, as the lookup used to.
// Run by hand: build target "benchmarks", then ./bench/bench_produtos.
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/Mensagens.h"
#include "production/modProdutos.h"
#include "AplicacaoDeBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProdutos = 5000;
constexpr int kLinhas = 20000;
constexpr int kRodadas = 7;

QString varredura(long id)
{
    for (const CacheProduto& p : arrProdutos)
        if (p.IdProduto == id)
            return p.Codigo;
    return QStringLiteral("? ") + QString::number(id) + QStringLiteral(" ?");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    mensagens::setScripted(true);
    QTemporaryDir pasta;
    auto cn = NegocioDeBench(pasta);
    if (!cn)
        return 1;
    {
        db::Transaction tr(*cn);
        for (int i = 1; i <= kProdutos; ++i)
            if (!cn->execute(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, DESCRICAO_PROD, STATUS) VALUES ('P-%1', 'Produto %1', 1)").arg(i))) {
                std::fprintf(stderr, "insert failed\n");
                return 1;
            }
        tr.commit();
    }
    std::vector<long> linhas(kLinhas);
    QRandomGenerator gerador(2026);
    for (long& id : linhas)
        id = long(gerador.bounded(kProdutos)) + 1;

    std::vector<double> base, atual;
    qsizetype total = 0;
    bool leuTodos = true;
    for (int r = 0; r < kRodadas; ++r) {
        DescartaCacheProdutos();
        QElapsedTimer t;
        t.start();
        for (long id : linhas) {
            bool leu = false;
            total += RetornaNomeProdutoOP(id, &leu).size();
            leuTodos = leuTodos && leu;
        }
        atual.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        for (long id : linhas)
            total += varredura(id).size();
        base.push_back(t.nsecsElapsed() / 1e6);
    }
    bool leuUltimo = false;
    if (RetornaNomeProdutoOP(kProdutos, &leuUltimo) != QStringLiteral("P-%1").arg(kProdutos) || !leuUltimo || !leuTodos) {
        std::fprintf(stderr, "unexpected code\n");
        return 1;
    }
    std::printf("baseline (scan of the loaded copy per row, cache loaded): %.1f ms (median of %d; %lld chars)\n",
                Mediana(base), kRodadas, static_cast<long long>(total));
    std::printf("naming %d rows from %d products through RetornaNomeProdutoOP, cache load included: %.1f ms "
                "(target < 50 ms)\n",
                kLinhas, kProdutos, Mediana(atual));
    ImprimeRazao("nomes_produtos", Mediana(atual), 50.0);
    return 0;
}
