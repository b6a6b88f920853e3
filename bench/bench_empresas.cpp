// The company list and the company name cache over 100,000 companies in the embedded business
// database: a name search that returns 10,000 rows (fill the list and show its first screen, target
// < 0.3 s) and 100,000 name lookups from the cache (target < 0.1 s).
// Run by hand: build target "benchmarks", then ./bench/bench_empresas (offscreen by default).
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/db/Connection.h"
#include "customers/lookup/frmListaEmps2.h"
#include "customers/records/modCacheEmpresas.h"
#include "AplicacaoDeBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEmpresas = 100000;
constexpr int kAchadas = 10000;   // companies whose trade name starts with "ENERGIA"
constexpr int kConsultas = 100000;
constexpr int kRodadas = 5;

bool criaEmpresas(db::Connection& cn)
{
    if (!cn.execute(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES (''), ('GRUPO NORTE'), ('GRUPO SUL')")))
        return false;
    const char* cidades[] = {"São Paulo", "Curitiba", "Belém", "Recife", "Porto Alegre", "Goiânia"};
    const char* ufs[] = {"SP", "PR", "PA", "PE", "RS", "GO"};
    db::Transaction tr(cn);
    QString lote;
    for (int i = 1; i <= kEmpresas; ++i) {
        // One company in ten is found by the search: spread over the table, not in one block.
        const bool achada = i % (kEmpresas / kAchadas) == 0;
        const QString fantasia = achada ? QStringLiteral("ENERGIA %1").arg(i) : QStringLiteral("COMERCIAL %1").arg(i);
        lote += QStringLiteral("%1('%2 Ltda', '%2', '%3', '%4', %5, '%6', %7, %8, %9)")
                    .arg(lote.isEmpty() ? QString() : QStringLiteral(","), fantasia,
                         QString::fromUtf8(cidades[i % 6]), QString::fromLatin1(ufs[i % 6]))
                    .arg(1 + i % 3)
                    .arg(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')))
                    .arg((i * 37) % 1000)
                    .arg((i * 11) % 500)
                    .arg(i % 7);
        if (i % 500 == 0) {
            if (!cn.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade, "
                                           "EMP_Estado, EMP_Grupo, CODIGO_SAP, CONTRATOS_ANO1, VENDAS_ANO1, "
                                           "SATS_ANO1) VALUES ") +
                            lote))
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
    if (!criaEmpresas(*cn)) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(cn->errors().join(u' ')));
        return 1;
    }
    std::printf("companies: %d inserted in %.1f s\n", kEmpresas, carga.nsecsElapsed() / 1e9);

    // The list as a person uses it: type the name, press Ok, see the first screen.
    auto* lista = Forms::get<frmListaEmps2>(QStringLiteral("frmListaEmps2"));
    lista->resize(1000, 700);
    lista->show();
    QApplication::processEvents();
    auto* txtEmpresa = lista->findChild<QLineEdit*>(QStringLiteral("txtEmpresa"));
    auto* cmdBuscar = lista->findChild<QPushButton*>(QStringLiteral("cmdBuscar"));
    auto* lblTitulo = lista->findChild<QLabel*>(QStringLiteral("lblTitulo"));
    std::vector<double> buscas;
    for (int i = 0; i < kRodadas; ++i) {
        txtEmpresa->setText(QStringLiteral("XYZ"));
        cmdBuscar->click();   // an empty result between runs
        QApplication::processEvents();
        txtEmpresa->setText(QStringLiteral("energia"));
        QElapsedTimer t;
        t.start();
        cmdBuscar->click();
        lista->grid()->view()->viewport()->repaint();
        QApplication::processEvents();
        buscas.push_back(t.nsecsElapsed() / 1e9);
    }
    if (lista->linhas().size() != kAchadas) {
        std::fprintf(stderr, "search returned %lld rows (%s)\n", static_cast<long long>(lista->linhas().size()),
                     qPrintable(lblTitulo->text()));
        return 1;
    }

    // The name cache: one load, then lookups only.
    DescartaCacheEmpresas();
    QElapsedTimer t;
    t.start();
    bool leu = false;
    const QString primeiro = RetornaNomeFantasia(1, &leu);
    const double load = t.nsecsElapsed() / 1e9;
    bolCacheEmpresas = false;   // a reload, as after a company save
    t.restart();
    bool releu = false;
    RetornaNomeEmpresa(1, &releu);
    const double reload = t.nsecsElapsed() / 1e9;
    std::vector<long> chaves(kConsultas);
    QRandomGenerator gerador(2026);
    for (long& c : chaves)
        c = long(gerador.bounded(kEmpresas)) + 1;
    std::vector<double> consultas;
    qsizetype total = 0;
    bool leuTodas = true;
    for (int r = 0; r < kRodadas; ++r) {
        t.restart();
        for (int i = 0; i < kConsultas; ++i) {
            bool leuEsta = false;
            total += (i % 2 ? RetornaNomeFantasia(chaves[size_t(i)], &leuEsta) : RetornaNomeEmpresa(chaves[size_t(i)], &leuEsta)).size();
            leuTodas = leuTodas && leuEsta;
        }
        consultas.push_back(t.nsecsElapsed() / 1e9);
    }
    if (primeiro != QStringLiteral("COMERCIAL 1") || !bolCacheEmpresas || !leu || !releu || !leuTodas) {
        std::fprintf(stderr, "unexpected cache answer: %s\n", qPrintable(primeiro));
        return 1;
    }

    std::printf("name search (%lld rows of %d), fill the list and show its first screen: %.3f s (target < 0.3 s, "
                "median of %d)\n",
                static_cast<long long>(lista->linhas().size()), kEmpresas, Mediana(buscas), kRodadas);
    std::printf("name cache: first load %.3f s, reload %.3f s; %d lookups: %.4f s (target < 0.1 s, median of %d; "
                "%lld chars)\n",
                load, reload, kConsultas, Mediana(consultas), kRodadas, static_cast<long long>(total));
    ImprimeRazao("cache_empresas", Mediana(consultas), 0.1);
    Forms::unloadAll();
    return 0;
}
