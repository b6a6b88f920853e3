// The period chart of the market windows: five years of weekly prices in four series (261 points
// each, some without a value), drawn and painted into an image. Target: under 0.2 s; a drawing that
// turns quadratic in the number of points passes it many times over.
// Run by hand: build target "benchmarks", then ./bench/bench_graficos (offscreen by default).
#include "core/charts/GraficoPeriodo.h"
#include "AplicacaoDeBench.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSemanas = 261;
constexpr int kSeries = 4;
constexpr int kRodadas = 9;
constexpr double kAlvoSegundos = 0.2;

} // namespace

int main(int argc, char** argv)
{
    AplicacaoDeBench app(argc, argv);
    GraficoPeriodo g;
    g.resize(640, 360);
    g.show();
    g.setUnidade(UnidadeTempo::Semana);
    GraficoPeriodo::Tabela t(kSeries, QVector<float>(kSemanas));
    for (int s = 0; s < kSeries; ++s)
        for (int i = 0; i < kSemanas; ++i)
            t[s][i] = (i % 17 == 5) ? MarcaSemValor : float(100 + s * 40 + (i * 37 % 50));
    const QDateTime inicio = rt::DataHora(QDate(2019, 1, 5));
    std::vector<double> tempos;
    for (int r = 0; r < kRodadas; ++r) {
        QElapsedTimer relogio;
        relogio.start();
        g.RepaintChart(t, inicio, kSemanas);
        QImage imagem(g.size(), QImage::Format_ARGB32);
        {
            QPainter p(&imagem);
            g.render(&p);
        }
        tempos.push_back(relogio.nsecsElapsed() / 1e9);
    }
    const bool certo = g.janela() == kSemanas && !g.semValores();
    std::printf("period chart, %d weeks x %d series: drawn and painted in %.3f s (target < %.1f s, median of %d)\n",
                kSemanas, kSeries, Mediana(tempos), kAlvoSegundos, kRodadas);
    if (!certo)
        std::fprintf(stderr, "the chart does not hold the %d weeks\n", kSemanas);
    ImprimeRazao("grafico_periodo", Mediana(tempos), kAlvoSegundos);
    return certo ? 0 : 1;
}
