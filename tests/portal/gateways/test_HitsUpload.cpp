// The upload hits of a day: the minute series as the chart draws it, the title, the day arrows and
// the value label.
#include "GatewaysTest.h"

#include "core/forms/Mensagens.h"

#include "core/text/modUtilitarios.h"
#include "portal/gateways/frmHitsUpload.h"
#include "core/grid/ListaGrid.h"
#include "portal/gateways/frmHitsUploadDetalhes.h"
#include "core/text/Runtime.h"

#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr float M = MarcaSemValor;

class HitsUpload : public GatewaysTest {
protected:
    void hits(const QDate& dia, const char* hora, int contagem)
    {
        portal(QStringLiteral("INSERT INTO HitsUpload (ts, hitcount) VALUES ('%1 %2', %3)")
                   .arg(dia.toString(QStringLiteral("yyyy-MM-dd")), QLatin1String(hora))
                   .arg(contagem));
    }
    static QPoint posicao(GraficoPeriodo* g, int ponto, double valor)
    {
        const auto series = g->chart()->series();
        const QPointF noGrafico = g->chart()->mapToPosition(QPointF(ponto, valor), series.first());
        return g->mapFromScene(g->chart()->mapToScene(noGrafico));
    }
};

TEST(SerieHitsMinutos, MinutoEmCursoELacunas)
{
    struct Caso {
        const char* nome;
        QVector<HitsMinuto> linhas;
        int emCurso;
        QVector<float> esperado; // the first 8 points of a window of 8 minutes
    };
    const QList<Caso> casos = {
        {"nothing", {}, -1, {M, M, M, M, M, M, M, M}},
        {"one minute", {{0, 2, 5}}, -1, {M, M, 5, M, M, M, M, M}},
        {"gap of two", {{0, 1, 3}, {0, 4, 9}}, -1, {M, 3, 5, 7, 9, M, M, M}},
        {"two gaps", {{0, 0, 4}, {0, 2, 8}, {0, 5, 2}}, -1, {4, 6, 8, 6, 4, 2, M, M}},
        {"running minute blank", {{0, 1, 3}, {0, 4, 9}}, 4, {M, 3, M, M, M, M, M, M}},
        {"running minute without hits", {{0, 1, 3}, {0, 4, 9}}, 6, {M, 3, 5, 7, 9, M, M, M}},
        {"minute past the window", {{0, 1, 3}, {0, 9, 9}}, -1, {M, 3, M, M, M, M, M, M}},
    };
    for (const Caso& c : casos) {
        QVector<float> s = SerieHitsMinutos(c.linhas, 8, c.emCurso);
        PreencheLacunas(s);
        EXPECT_EQ(s, c.esperado) << c.nome;
    }
}

TEST_F(HitsUpload, SerieDoDiaDesenhada)
{
    const QDate ontem = QDate::currentDate().addDays(-1);
    auto* f = Forms::get<frmHitsUpload>(QStringLiteral("frmHitsUpload"));
    f->resize(1000, 600);
    f->show();
    EXPECT_EQ(f->inicioDia(), rt::Date());
    f->pctAnterior->click();
    ASSERT_EQ(f->inicioDia().date(), ontem);
    GraficoPeriodo* g = f->grafico();

    struct Caso {
        const char* nome;
        QList<QPair<const char*, int>> linhas;
        QVector<QPointF> pontos;
        const char* total;
    };
    const QList<Caso> casos = {
        {"empty day", {}, {}, ""},
        // On a past day the last minute with hits is drawn.
        {"one minute", {{"10:00:20", 5}}, {{601, 5}}, "5"},
        {"summed minute", {{"10:00:10", 2}, {"10:00:50", 4}}, {{601, 6}}, "6"},
        {"gap", {{"10:00:00", 3}, {"10:03:00", 9}}, {{601, 3}, {602, 5}, {603, 7}, {604, 9}}, "12"},
        {"next day not counted", {{"23:59:30", 1}}, {{1440, 1}}, "1"},
    };
    for (const Caso& c : casos) {
        portal(QStringLiteral("DELETE FROM HitsUpload"));
        for (const auto& l : c.linhas)
            hits(ontem, l.first, l.second);
        hits(ontem.addDays(1), "00:00:00", 1000);
        hits(ontem.addDays(-1), "23:59:59", 1000);
        f->cmdOK_Click();
        EXPECT_EQ(g->pontosDesenhados(0), c.pontos) << c.nome;
        EXPECT_EQ(g->janela(), 1441) << c.nome;
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Hits em ") + ontem.toString(QStringLiteral("dd/MM/yyyy")) +
                                            QStringLiteral(": ") + QLatin1String(c.total))
            << c.nome;
        EXPECT_TRUE(g->isVisible()) << c.nome;
    }

    // Leading and trailing holes stay empty; the midnight that ends the day never has a value.
    portal(QStringLiteral("DELETE FROM HitsUpload"));
    hits(ontem, "00:05:00", 1);
    hits(ontem, "23:59:00", 2);
    f->cmdOK_Click();
    const QVector<QPointF> p = g->pontosDesenhados(0);
    ASSERT_EQ(p.size(), 1440 - 5);
    EXPECT_EQ(p.first(), QPointF(6, 1));
    EXPECT_EQ(p.last(), QPointF(1440, 2));
    EXPECT_EQ(g->rotulosEixoX().first(), QStringLiteral("00:00"));
    EXPECT_EQ(g->rotulosEixoX().value(1), QStringLiteral("02:00"));

    // The value under the mouse, frozen while a key is held in the window. Minutes lie a pixel apart:
    // each value stands on a plateau of a few minutes so the nearest point has it.
    portal(QStringLiteral("DELETE FROM HitsUpload"));
    for (const char* h : {"09:58:00", "09:59:00", "10:00:00", "10:01:00", "10:02:00"})
        hits(ontem, h, 30);
    for (const char* h : {"19:58:00", "19:59:00", "20:00:00", "20:01:00", "20:02:00"})
        hits(ontem, h, 90);
    f->cmdOK_Click();
    const QString trinta = QStringLiteral("  ") + FormataRotuloGrafico(30) + QStringLiteral("  ");
    const QString noventa = QStringLiteral("  ") + FormataRotuloGrafico(90) + QStringLiteral("  ");
    g->atualizaRotulo(posicao(g, 601, 30));
    EXPECT_EQ(g->textoRotulo(), trinta);
    QTest::keyPress(f->pctAnterior, Qt::Key_Shift);
    g->atualizaRotulo(posicao(g, 1201, 90));
    EXPECT_EQ(g->textoRotulo(), trinta);
    QTest::keyRelease(f->pctAnterior, Qt::Key_Shift);
    g->atualizaRotulo(posicao(g, 1201, 90));
    EXPECT_EQ(g->textoRotulo(), noventa);
    g->atualizaRotulo(posicao(g, 1201, 90) + QPoint(0, 100));
    EXPECT_EQ(g->textoRotulo(), QString());
}

TEST_F(HitsUpload, SetasEntreUmMesAtrasEHoje)
{
    auto* f = Forms::get<frmHitsUpload>(QStringLiteral("frmHitsUpload"));
    const QDate hoje = QDate::currentDate();
    f->pctProximo->click();
    EXPECT_EQ(f->inicioDia().date(), hoje);
    for (int i = 0; i < 40; ++i)
        f->pctAnterior->click();
    const QDateTime limite = rt::Now().addMonths(-1);
    const QDate primeiro = rt::DataHora(limite.date()) < limite ? limite.date().addDays(1) : limite.date();
    EXPECT_EQ(f->inicioDia().date(), primeiro);
    f->pctProximo->click();
    EXPECT_EQ(f->inicioDia().date(), primeiro.addDays(1));

    // Esc closes the window.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmHitsUpload")));
}

// The window's own timer reads the portal: only where the window waits (the top level, it is modeless),
// never inside a box or a pump of other work.
TEST_F(HitsUpload, OTimerDaJanelaSoLeOPortalOndeElaEspera)
{
    const QDate hoje = QDate::currentDate();
    auto* f = Forms::get<frmHitsUpload>(QStringLiteral("frmHitsUpload"));
    f->show();
    f->cmdOK_Click();
    const QString antes = f->lblTitulo->text();
    hits(hoje, "00:00:10", 7);
    const auto tica = [f] { QMetaObject::invokeMethod(f->Timer1, "timeout", Qt::DirectConnection); };
    mensagens::onShown([tica](const mensagens::Shown&) { tica(); });
    MsgBox(QStringLiteral("Deseja continuar ?"), vbYesNo);
    mensagens::onShown({});
    EXPECT_EQ(f->lblTitulo->text(), antes);
    tica();
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Hits em ") + hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(": 7"));
}

// A day whose hits could not be read draws nothing and says so, in the chart and in a message: never a
// day without hits. A day read whole without hits says it has none, and nothing more.
TEST_F(HitsUpload, FalhaDaLeituraNaoMostraNadaEDizPorQue)
{
    auto* f = Forms::get<frmHitsUpload>(QStringLiteral("frmHitsUpload"));
    EXPECT_EQ(f->grafico()->chart()->title(), QString::fromUtf8("Não há valores no período escolhido."));
    mensagens::clear();
    mensagens::setScripted(true);
    portal(QStringLiteral("DROP TABLE HitsUpload"));
    f->cmdOK_Click();
    EXPECT_TRUE(f->grafico()->semValores());
    // The day's total that could not be read is not available, never a day without hits.
    EXPECT_TRUE(f->lblTitulo->text().endsWith(QStringLiteral(": N.D."))) << f->lblTitulo->text().toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmHitsUpload.BuscaIndicadores - Erro: "))) << logDoDia().toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmHitsUpload.BuscaTotalHits - Erro: "))) << logDoDia().toStdString();
    const QString naoLidos = QString::fromUtf8("Não foi possível ler os hits do dia no banco de dados.");
    EXPECT_EQ(f->grafico()->chart()->title(), naoLidos);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, naoLidos);
}

TEST_F(HitsUpload, JanelaDeDetalhes)
{
    auto* d = Forms::get<frmHitsUploadDetalhes>(QStringLiteral("frmHitsUploadDetalhes"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Detalhes dos hits do upload"));
    EXPECT_EQ(d->GridEX1->numeroColunas(), 3);
    EXPECT_EQ(d->GridEX1->caption(1), QStringLiteral("Nome do gateway"));
    d->cmdRefresh->click();
    EXPECT_EQ(d->GridEX1->numeroLinhas(), 0);
}

} // namespace
