// The sales lists over a large embedded business database: the franchise and partner list with
// 2,000 active franchise contracts (each with annexes, and contacts of their companies) and the
// sales ranking of 50,000 companies, each from the opening of its window to its first screen
// painted. Target: under 1 s each; the ratio is the slower of the two over that target.
// Run by hand: build target "benchmarks", then ./bench/bench_vendas (offscreen by default).
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/modLiterais.h"
#include "sales/frmFranquias.h"
#include "sales/frmRanking.h"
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

constexpr int kEmpresas = 50000;
constexpr int kFranquias = 2000;
constexpr int kAnexosPorFranquia = 3;
constexpr int kRodadas = 5;
constexpr double kAlvoSegundos = 1.0;

QString data(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }

bool insereLote(db::Connection& cn, const QString& inicio, QString& lote)
{
    if (lote.isEmpty())
        return true;
    const bool ok = cn.execute(inicio + lote);
    lote.clear();
    return ok;
}

bool criaDados(db::Connection& cn)
{
    db::Transaction tr(cn);
    QRandomGenerator g(2026);
    const QString empresas = QStringLiteral(
        "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CIDADE, EMP_ESTADO, VENDAS_ANO1, VENDAS_ANO2, "
        "VENDAS_ANO3, CONTRATOS_ANO1, CONTRATOS_ANO2, CONTRATOS_ANO3, SATS_ANO1, SATS_ANO2, SATS_ANO3) VALUES ");
    QString lote;
    for (int i = 1; i <= kEmpresas; ++i) {
        QStringList anos;
        for (int a = 0; a < 9; ++a)
            anos << QString::number(double(g.bounded(10000000)) / 100.0, 'f', 2);
        lote += QStringLiteral("%1('EMPRESA %2 LTDA', 'EMPRESA %2', 'CIDADE %3', 'SP', %4)")
                    .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                    .arg(i)
                    .arg(i % 300)
                    .arg(anos.join(u','));
        if (i % 500 == 0 && !insereLote(cn, empresas, lote))
            return false;
    }
    const QString contratos = QStringLiteral(
        "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, TIPO_CONTRATO, DATA_INICIO_CONT, "
        "DATA_RESCISAO_CONT, TOTAL_MENSAL_REAJ) VALUES ");
    const QString contatos = QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, CONT_EMAIL) VALUES ");
    const QDateTime hoje = rt::Date();
    const QString aberta = data(rt::DataHora(QDate(2030, 1, 1)));
    QString loteContatos;
    int n = 0;
    for (int i = 1; i <= kFranquias; ++i) {
        // Franchises of about 1,300 companies, some holding two or three contracts.
        const int empresa = 1 + int(g.bounded(1300)) * 37;
        for (int anexo = 0; anexo <= kAnexosPorFranquia; ++anexo) {
            lote += QStringLiteral("%1(%2, %3, %4, %5, %6, %7, %8)")
                        .arg(lote.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(i)
                        .arg(anexo)
                        .arg(empresa)
                        .arg(anexo == 0 ? 1 : 2)
                        .arg(data(hoje.addDays(-qint64(1 + g.bounded(3000)))), aberta)
                        .arg(double(g.bounded(500000)) / 100.0, 0, 'f', 2);
            if (++n % 500 == 0 && !insereLote(cn, contratos, lote))
                return false;
        }
        loteContatos += QStringLiteral("%1(%2, 'Contato', 'contato%3@empresa%2.com.br')")
                            .arg(loteContatos.isEmpty() ? QString() : QStringLiteral(","))
                            .arg(empresa)
                            .arg(i);
        if (i % 500 == 0 && !insereLote(cn, contatos, loteContatos))
            return false;
    }
    if (!insereLote(cn, contratos, lote) || !insereLote(cn, contatos, loteContatos))
        return false;
    tr.commit();
    return true;
}

// Opening a window as the menu does, to its first screen painted; the window is closed after each round.
template <class Janela>
double abre(const QString& nome, int& linhas)
{
    std::vector<double> tempos;
    for (int i = 0; i < kRodadas; ++i) {
        QElapsedTimer t;
        t.start();
        auto* f = Forms::get<Janela>(nome);
        f->show();
        f->quadro()->GridEX1->view()->viewport()->repaint();
        QApplication::processEvents();
        tempos.push_back(t.nsecsElapsed() / 1e9);
        linhas = int(f->linhas().size());
        Forms::unload(nome);
    }
    return Mediana(tempos);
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
    std::printf("%d companies, %d franchise contracts with %d annexes each inserted in %.1f s\n", kEmpresas, kFranquias,
                kAnexosPorFranquia, carga.nsecsElapsed() / 1e9);

    int franquias = 0, ranking = 0;
    const double tFranquias = abre<frmFranquias>(QStringLiteral("frmFranquias"), franquias);
    std::printf("franchise list, %d companies of %d contracts: opening to the first screen %.3f s (target < %.1f s, median of %d)\n",
                franquias, kFranquias, tFranquias, kAlvoSegundos, kRodadas);
    const double tRanking = abre<frmRanking>(QStringLiteral("frmRanking"), ranking);
    std::printf("sales ranking, %d companies: opening to the first screen %.3f s (target < %.1f s, median of %d)\n", ranking,
                tRanking, kAlvoSegundos, kRodadas);
    if (franquias == 0 || ranking != kEmpresas) {
        std::fprintf(stderr, "unexpected rows: %d franchises, %d ranked\n", franquias, ranking);
        return 1;
    }
    Forms::unloadAll();
    std::printf("ratio sales_lists_first_screen: %.2f (target <= 1.0)\n", std::max(tFranquias, tRanking) / kAlvoSegundos);
    return 0;
}
