// Market weeks, the period chart frame, the prices chart and its spreadsheet, the weekly consumption.
#include "AuxiliaresDeTeste.h"
#include "CelulasPlanilha.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/charts/GraficoPeriodo.h"
#include "core/charts/QuadroGrafico.h"
#include "core/charts/modPeriodo.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "market/frmPrecosMAE.h"
#include "market/frmSemanaMAE.h"
#include "market/modSemanaMAE.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {


// ---- market weeks -----------------------------------------------------------------------------

TEST(SemanaMAE, WeeksOfAMonthEndOnFridaysAndAtTheMonthsEnd)
{
    const struct {
        int ano, mes;
        QList<QPair<int, int>> semanas;  // first and last day of each week
    } casos[] = {
        {2024, 6, {{1, 7}, {8, 14}, {15, 21}, {22, 28}, {29, 30}}},
        {2024, 3, {{1, 1}, {2, 8}, {9, 15}, {16, 22}, {23, 29}, {30, 31}}},
        {2024, 2, {{1, 2}, {3, 9}, {10, 16}, {17, 23}, {24, 29}}},
        {2023, 2, {{1, 3}, {4, 10}, {11, 17}, {18, 24}, {25, 28}}},
        // Months holding Brazil's skipped midnights (15/10/2017, 04/11/2018): the weeks are of calendar days.
        {2017, 10, {{1, 6}, {7, 13}, {14, 20}, {21, 27}, {28, 31}}},
        {2018, 11, {{1, 2}, {3, 9}, {10, 16}, {17, 23}, {24, 30}}},
    };
    for (const auto& c : casos) {
        for (int k = 0; k < c.semanas.size(); ++k) {
            const auto [primeiro, ultimo] = c.semanas.at(k);
            EXPECT_EQ(UltimoDiaSemanaMAE(D(c.ano, c.mes, primeiro, 13, 30)), D(c.ano, c.mes, ultimo, 13, 30))
                << c.ano << "/" << c.mes << " week " << k + 1;
            for (int dia = primeiro; dia <= ultimo; ++dia)
                EXPECT_EQ(RetornaSemanaMAE(D(c.ano, c.mes, dia, 23, 59)), k + 1) << c.ano << "/" << c.mes << "/" << dia;
        }
    }
    EXPECT_EQ(DiasDesde1990(D(1990, 1, 1, 23)), 0);
    EXPECT_EQ(DiasDesde1990(D(1990, 2, 1)), 31);
    EXPECT_EQ(RetornaMesAno(D(2024, 6, 15)), QStringLiteral("junho/2024"));
    EXPECT_EQ(RetornaMesAno(D(2025, 3, 1)), QString::fromUtf8("março/2025"));
}

// ---- period arithmetic ------------------------------------------------------------------------

TEST(PeriodoGraficoTeste, PeriodEndsYesterdayAndStartsMonthsBefore)
{
    PeriodoGrafico p = CalculaPeriodo(2, true, D(2024, 6, 12, 10, 15));
    EXPECT_EQ(p.dtaFim, D(2024, 6, 11));
    EXPECT_EQ(p.dtaInicio, D(2024, 4, 6));  // 11 April moved back to Saturday
    EXPECT_EQ(DiasEntre(p.dtaInicio, p.dtaFim) / 7, 9);

    p = CalculaPeriodo(1, false, D(2024, 3, 31, 8));
    EXPECT_EQ(p.dtaFim, D(2024, 3, 30));
    EXPECT_EQ(p.dtaInicio, D(2024, 2, 29));
    p = CalculaPeriodo(6, false, D(2024, 9, 1));
    EXPECT_EQ(p.dtaInicio, D(2024, 2, 29));  // 31 August minus 6 months
    EXPECT_EQ(RecuaParaSabado(D(2024, 6, 8, 9)), D(2024, 6, 8, 9));
}

// ---- the chart --------------------------------------------------------------------------------

class Grafico : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        lngDireitosUsuario = 65535;
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmPrecosMAE"));
        Forms::unload(QStringLiteral("frmSemanaMAE"));
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    // The view position of point i of series s.
    static QPoint posicao(GraficoPeriodo* g, int ponto, double valor)
    {
        const auto series = g->chart()->series();
        const QPointF noGrafico = g->chart()->mapToPosition(QPointF(ponto, valor), series.first());
        return g->mapFromScene(g->chart()->mapToScene(noGrafico));
    }
    TestDatabases dbs;
    GuardaEstado estado;
};

TEST_F(Grafico, ChartDrawsPointsLeavesGapsAndLabelsTheBuckets)
{
    GraficoPeriodo g;
    g.resize(800, 500);
    g.setUnidade(UnidadeTempo::Semana);
    g.setFormatoRotulo(QStringLiteral("dd/mm/yy"));
    g.show();
    const float M = MarcaSemValor;
    const GraficoPeriodo::Tabela t = {{10, M, 30, 40}, {M, M, 5.5f, M}};
    g.RepaintChart(t, D(2024, 4, 6), 4);
    EXPECT_EQ(g.pontosDesenhados(0), (QVector<QPointF>{{1, 10}, {3, 30}, {4, 40}}));
    EXPECT_EQ(g.pontosDesenhados(1), (QVector<QPointF>{{3, 5.5}}));
    EXPECT_EQ(g.rotulosEixoX(), (QStringList{"06/04/24", "13/04/24", "20/04/24", "27/04/24"}));
    EXPECT_EQ(g.dataDoPonto(3), D(2024, 4, 20));
    EXPECT_FALSE(g.semValores());
    EXPECT_TRUE(g.isVisible());

    // The chart really draws: some pixel of series 1's colour is on the image.
    QImage imagem(g.size(), QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        g.render(&p);
    }
    bool achou = false;
    const QColor cor = g.corSerie(0);
    for (int y = 0; y < imagem.height() && !achou; ++y)
        for (int x = 0; x < imagem.width() && !achou; ++x)
            achou = QColor(imagem.pixel(x, y)) == cor;
    EXPECT_TRUE(achou);

    // Hover: on a point, beside it, and with a key held.
    g.atualizaRotulo(posicao(&g, 3, 30));
    EXPECT_EQ(g.textoRotulo(), QStringLiteral("  ") + FormataRotuloGrafico(30) + QStringLiteral("  "));
    g.atualizaRotulo(posicao(&g, 3, 30) + QPoint(0, 40));
    EXPECT_EQ(g.textoRotulo(), QString());
    g.atualizaRotulo(posicao(&g, 4, 40));
    g.setTeclaPressionada(true);
    g.atualizaRotulo(posicao(&g, 1, 10) + QPoint(0, 60));
    EXPECT_EQ(g.textoRotulo(), QStringLiteral("  ") + FormataRotuloGrafico(40) + QStringLiteral("  "));

    // A table with nothing in it says so; a table shorter than the window draws nothing (logged).
    g.RepaintChart({{M, M}}, D(2024, 4, 6), 2);
    EXPECT_TRUE(g.semValores());
    EXPECT_EQ(g.chart()->title(), QString::fromUtf8("Não há valores no período escolhido."));
    g.RepaintChart({{1}}, D(2024, 4, 6), 2);
    EXPECT_EQ(g.janela(), 0);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RepaintChart - Erro :")));
}

TEST_F(Grafico, FiveYearsOfWeeklyPricesAreAllDrawn)
{
    GraficoPeriodo g;
    g.resize(640, 360);
    g.show();
    g.setUnidade(UnidadeTempo::Semana);
    const int semanas = 261;
    GraficoPeriodo::Tabela t(4, QVector<float>(semanas));
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < semanas; ++i)
            t[s][i] = (i % 17 == 5) ? MarcaSemValor : float(100 + s * 40 + (i * 37 % 50));
    // How fast it draws is measured by bench/bench_graficos.
    g.RepaintChart(t, D(2019, 1, 5), semanas);
    QImage imagem(g.size(), QImage::Format_ARGB32);
    {
        QPainter p(&imagem);
        g.render(&p);
    }
    EXPECT_EQ(g.janela(), semanas);
    EXPECT_FALSE(g.semValores());
}

// Cells of a spreadsheet file: (row, column) -> text or number, both 1-based.
std::map<std::pair<int, int>, QVariant> celulas(const QString& caminho) { return CelulasPlanilha(caminho); }

TEST_F(Grafico, PricesWindowFillsWeeksChartsASubmarketAndExports)
{
    const PeriodoGrafico p = CalculaPeriodo(2, true);
    const QDateTime s1 = p.dtaInicio;
    auto insere = [&](const QDateTime& quando, double base, double norte, double nordeste) {
        QString sql = QStringLiteral("INSERT INTO ML_PRECOSMAE (DataVigencia, SulLeve, SulMedia, SulPesada, SudesteLeve, "
                                     "SudesteMedia, SudestePesada, NordesteLeve, NordesteMedia, NordestePesada, NorteLeve, "
                                     "NorteMedia, NortePesada) VALUES (") +
                      FormatDateSQL(quando, 2) + QStringLiteral(", %1, %1, %1, %2, %2, %2, %3, %3, %3, %4, %4, %4)")
                                                     .arg(DblToStr(base), DblToStr(base == 0 ? 0 : base + 1), DblToStr(nordeste), DblToStr(norte));
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    };
    insere(s1, 100, 70, 60);                      // week 1
    insere(s1.addDays(7 + 4), 110, 71, 61);       // week 2, a Wednesday
    insere(s1.addDays(14), 120, 72, 62);          // week 3, replaced by the later row below
    insere(s1.addDays(15), 121.456, 73, 63);
    insere(s1.addDays(21), 0, 0, 0);              // week 4: a price of 0 is a gap

    auto* f = Forms::get<frmPrecosMAE>(QStringLiteral("frmPrecosMAE"));
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QuadroGrafico* q = f->quadro();
    EXPECT_EQ(q->cboIndicador->currentText(), QString::fromUtf8("Região Sudeste"));
    EXPECT_EQ(q->cboPrazo->currentText(), QStringLiteral("6 meses"));

    // "2 meses": weeks from the Saturday on; the week that holds yesterday is read but not drawn.
    q->cboPrazo->setCurrentIndex(0);
    f->cboPrazo_Click();
    EXPECT_EQ(f->inicio(), s1);
    EXPECT_EQ(f->janela(), int(DiasEntre(p.dtaInicio, p.dtaFim) / 7));
    EXPECT_EQ(f->semanas().size(), f->janela() + 1);
    GraficoPeriodo* g = q->Chart2D1;
    EXPECT_EQ(g->janela(), f->janela());
    EXPECT_EQ(g->pontosDesenhados(0).mid(0, 3), (QVector<QPointF>{{1, 101}, {2, 111}, {3, 122.456f}}));
    for (const QPointF& pt : g->pontosDesenhados(0))
        EXPECT_NE(pt.x(), 4);

    // Norte comes before Nordeste in the combo; switching does not read the database again.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM ML_PRECOSMAE")));
    q->cboIndicador->setCurrentIndex(2);
    f->cmdOK_Click();
    EXPECT_EQ(g->pontosDesenhados(2).first(), QPointF(1, 70));
    q->cboIndicador->setCurrentIndex(3);
    f->cmdOK_Click();
    EXPECT_EQ(g->pontosDesenhados(2).first(), QPointF(1, 60));

    // Spreadsheet: two header rows, one row per drawn week, Norte in 8-10 and Nordeste in 11-13.
    const QString arquivo = f->imgExcel_Click();
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("XLS_")));
    auto c = celulas(arquivo);
    const auto cel = [&](int r, int k) { return c[{r, k}]; };
    const auto tem = [&](int r, int k) { return c.count({r, k}); };
    EXPECT_EQ(cel(1, 1).toString(), QStringLiteral("Data"));
    EXPECT_EQ(cel(1, 5).toString(), QStringLiteral("Sudeste"));
    EXPECT_EQ(cel(1, 11).toString(), QStringLiteral("Nordeste"));
    EXPECT_EQ(cel(2, 3).toString(), QString::fromUtf8("Média"));
    EXPECT_EQ(cel(2, 13).toString(), QStringLiteral("Pesada"));
    EXPECT_EQ(cel(3, 1).toString(), rt::Format(s1, u"dd/mm/yyyy"));
    EXPECT_DOUBLE_EQ(cel(3, 2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(cel(3, 8).toDouble(), 70);
    EXPECT_DOUBLE_EQ(cel(3, 11).toDouble(), 60);
    EXPECT_DOUBLE_EQ(cel(5, 2).toDouble(), 121.45);  // cut to 2 decimals
    EXPECT_DOUBLE_EQ(cel(6, 2).toDouble(), 0);       // the gap
    EXPECT_EQ(tem(f->janela() + 2, 1), 1u);
    EXPECT_EQ(tem(f->janela() + 3, 1), 0u);

    // A period without any row: empty weeks for the new period, never the old prices.
    q->cboPrazo->setCurrentIndex(1);
    f->cboPrazo_Click();
    EXPECT_TRUE(g->semValores());
    EXPECT_EQ(g->chart()->title(), QString::fromUtf8("Não há valores no período escolhido."));
    EXPECT_EQ(f->semanas().first().DataSemana, f->inicio());

    // Without right 3 nothing is written and nothing said; a failing write is told and opens nothing.
    lngDireitosUsuario = 0;
    mensagens::clear();
    EXPECT_TRUE(f->imgExcel_Click().isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
    lngDireitosUsuario = 65535;
    // Folders in the way of the next few seconds' file names: the file cannot be written.
    QFile::remove(arquivo);
    const QDateTime agora = rt::Now();
    for (int s = 0; s < 5; ++s)
        QDir(pasta.path()).mkpath(QStringLiteral("XLS_") + rt::Format(agora.addSecs(s), u"yyyymmddhhnnss") +
                                  QStringLiteral(".xls/x"));
    EXPECT_TRUE(f->imgExcel_Click().isEmpty());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível gerar a planilha."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("imgExcel_Click - Erro: ")));
}

// Prices are held as stored: in single precision a price of R$ 2.048,13 or 3.000,13 lost a cent in the
// spreadsheet (2048.12, 3000.12).
TEST_F(Grafico, PricesKeepTheirCentsInTheSpreadsheet)
{
    const PeriodoGrafico p = CalculaPeriodo(2, true);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO ML_PRECOSMAE (DataVigencia, SulLeve, SulMedia, SulPesada, SudesteLeve, "
                                                    "SudesteMedia, SudestePesada, NordesteLeve, NordesteMedia, NordestePesada, NorteLeve, "
                                                    "NorteMedia, NortePesada) VALUES (")
                                     + FormatDateSQL(p.dtaInicio, 2)
                                     + QStringLiteral(", 3000.13, 2048.13, 0.29, 684.73, 1, 1, 1, 1, 1, 1, 1, 4095.99)")))
        << dbs.portal().errors().join(u' ').toStdString();
    mensagens::setScripted(true);
    auto* f = Forms::get<frmPrecosMAE>(QStringLiteral("frmPrecosMAE"));
    f->quadro()->cboPrazo->setCurrentIndex(0);
    f->cboPrazo_Click();
    ASSERT_TRUE(f->precosLidos());
    const QString arquivo = f->imgExcel_Click();
    ASSERT_FALSE(arquivo.isEmpty());
    auto c = celulas(arquivo);
    QFile::remove(arquivo);
    const auto cel = [&](int coluna) { return c[std::make_pair(3, coluna)].toDouble(); };
    EXPECT_EQ(cel(2), 3000.13);
    EXPECT_EQ(cel(3), 2048.13);
    EXPECT_EQ(cel(4), 0.29);
    EXPECT_EQ(cel(5), 684.73);
    EXPECT_EQ(cel(10), 4095.99);   // Norte, heavy load
}

// Prices read in part are no period's prices: a read that fails charts none of them, the chart says
// they could not be read (not that the period holds none) and so does a message; the log keeps its line.
TEST_F(Grafico, PricesThatCouldNotBeReadChartNothingAndSaySo)
{
    const PeriodoGrafico p = CalculaPeriodo(2, true);
    const auto insere = [&](const QDateTime& quando, const QString& preco) {
        QString sql = QStringLiteral("INSERT INTO ML_PRECOSMAE (DataVigencia, SulLeve, SulMedia, SulPesada, SudesteLeve, "
                                     "SudesteMedia, SudestePesada, NordesteLeve, NordesteMedia, NordestePesada, NorteLeve, "
                                     "NorteMedia, NortePesada) VALUES (") +
                      FormatDateSQL(quando, 2) + QStringLiteral(", 1, 1, 1, %1, 1, 1, 1, 1, 1, 1, 1, 1)").arg(preco);
        ASSERT_TRUE(dbs.portal().execute(sql)) << dbs.portal().errors().join(u' ').toStdString();
    };
    insere(p.dtaInicio, QStringLiteral("100"));
    insere(p.dtaInicio.addDays(7), QStringLiteral("NULL"));  // the read fails at the second week
    mensagens::setScripted(true);
    auto* f = Forms::get<frmPrecosMAE>(QStringLiteral("frmPrecosMAE"));
    QuadroGrafico* q = f->quadro();
    GraficoPeriodo* g = q->Chart2D1;
    mensagens::clear();
    mensagens::setScripted(true);
    q->cboPrazo->setCurrentIndex(0);
    f->cboPrazo_Click();
    EXPECT_FALSE(f->precosLidos());
    EXPECT_TRUE(g->semValores());
    for (const auto& s : f->semanas())
        for (float v : s.precos)
            EXPECT_EQ(v, MarcaSemValor);
    const QString naoLidos = QString::fromUtf8("Não foi possível ler os preços do período no banco de dados.");
    EXPECT_EQ(g->chart()->title(), naoLidos);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, naoLidos);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmPrecosMAE.BuscaIndicadores - Erro: ")));
    // A redraw (another submarket) says it again in the chart, and nothing more.
    q->cboIndicador->setCurrentIndex(0);
    f->cmdOK_Click();
    EXPECT_EQ(g->chart()->title(), naoLidos);
    EXPECT_EQ(mensagens::shown().size(), 1);
    // Nor are they a spreadsheet of zeros: the user is told, and no file is left.
    mensagens::clear();
    mensagens::setScripted(true);
    EXPECT_TRUE(f->imgExcel_Click().isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("XLS_*")}).isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, naoLidos + QString::fromUtf8("\rA planilha não foi gerada."));

    // The row mended, the same period charts its prices, and a period without rows says it has none.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE ML_PRECOSMAE SET SudesteLeve=110 WHERE SudesteLeve IS NULL")));
    q->cboIndicador->setCurrentIndex(1);
    f->cboPrazo_Click();
    EXPECT_TRUE(f->precosLidos());
    EXPECT_EQ(g->pontosDesenhados(0).mid(0, 2), (QVector<QPointF>{{1, 100}, {2, 110}}));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM ML_PRECOSMAE")));
    f->cboPrazo_Click();
    EXPECT_TRUE(g->semValores());
    EXPECT_EQ(g->chart()->title(), QString::fromUtf8("Não há valores no período escolhido."));
    EXPECT_EQ(mensagens::shown().size(), 1);
}

TEST_F(Grafico, WeeklyConsumptionOfTheChosenMonth)
{
    const QDate hoje = QDate::currentDate();
    const QDate dia1(hoje.year(), hoje.month(), 1);
    auto insere = [&](int ponto, const QDate& dia, double leve) {
        ASSERT_TRUE(dbs.portal().execute(
            QStringLiteral("INSERT INTO GrandezasSemanaisCCEE (SUBSTATIONID, DATA_MED, CONSUMO_LEVE, CONSUMO_MEDIA, "
                           "CONSUMO_PESADA) VALUES (%1, ")
                .arg(ponto) +
            FormatDateSQL(rt::DataHora(dia), 2) + QStringLiteral(", %1, 10, 1)").arg(DblToStr(leve))));
    };
    insere(7, dia1, 2345678.4);
    insere(7, dia1.addDays(8), 100);
    insere(8, dia1, 5);
    insere(7, dia1.addMonths(-1), 300);

    auto* f = Forms::get<frmSemanaMAE>(QStringLiteral("frmSemanaMAE"));
    f->PassaParametros(7, QStringLiteral("  GW 1 - Ponto A  "));
    EXPECT_EQ(f->txtNomeSUB->text(), QStringLiteral("GW 1 - Ponto A"));
    EXPECT_EQ(f->cboMes->count(), 6);
    EXPECT_EQ(f->cboMes->itemText(0), RetornaMesAno(rt::DataHora(hoje)));
    ListaGridModel* m = f->quadro()->GridEX1->modelo();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), QString::number(RetornaSemanaMAE(rt::DataHora(dia1))));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("2.345.678"));
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("2.345.689"));
    EXPECT_EQ(m->index(1, 0).data().toString(), QString::number(RetornaSemanaMAE(rt::DataHora(dia1.addDays(8)))));

    // The same month again reads nothing; the month before reads its row.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM GrandezasSemanaisCCEE WHERE DATA_MED>=") +
                                     FormatDateSQL(rt::DataHora(dia1), 2)));
    f->cmdOK->click();
    EXPECT_EQ(m->rowCount(), 2);
    f->cboMes->setCurrentIndex(1);
    f->cmdOK->click();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("300"));
    f->cboMes->setCurrentIndex(0);
    f->cmdOK->click();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(f->quadro()->GridEX1->numeroColunas(), 5);
}

// A window left open past a month's end: the entries keep the months they named when the list was
// made, and choosing one reads that month, not the month as many before the new today.
TEST_F(Grafico, AMonthChosenAfterTheMonthsEndReadsTheMonthItsEntryNames)
{
    struct RelogioDeVolta {
        ~RelogioDeVolta() { rt::DeslocaRelogio(0); }
    } relogioDeVolta;
    const auto relogioEm = [](const QDateTime& momento) {
        rt::DeslocaRelogio(0);
        rt::DeslocaRelogio(rt::Now().secsTo(momento));
    };
    relogioEm(rt::DataHora(QDate(2026, 11, 30), QTime(23, 59)));
    for (const auto& [dia, leve] : {std::pair{QDate(2026, 10, 5), 111}, std::pair{QDate(2026, 11, 5), 222}})
        ASSERT_TRUE(dbs.portal().execute(
            QStringLiteral("INSERT INTO GrandezasSemanaisCCEE (SUBSTATIONID, DATA_MED, CONSUMO_LEVE, CONSUMO_MEDIA, "
                           "CONSUMO_PESADA) VALUES (7, ") +
            FormatDateSQL(rt::DataHora(dia), 2) + QStringLiteral(", %1, 0, 0)").arg(leve)));

    auto* f = Forms::get<frmSemanaMAE>(QStringLiteral("frmSemanaMAE"));
    f->PassaParametros(7, QStringLiteral("GW 1 - Ponto A"));
    ListaGridModel* m = f->quadro()->GridEX1->modelo();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("222"));

    relogioEm(rt::DataHora(QDate(2026, 12, 1), QTime(0, 1)));
    ASSERT_EQ(rt::Now().date(), QDate(2026, 12, 1));
    EXPECT_EQ(f->cboMes->itemText(1), QString::fromUtf8("outubro/2026"));
    f->cboMes->setCurrentIndex(1);
    f->cmdOK->click();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("111"));
}

} // namespace

// The wait pointer of a prices read is put away whatever the read gave: the box of a failed read is
// read with the normal pointer, and no pointer is left waiting over the window after either outcome.
TEST_F(Grafico, APricesReadPutsItsWaitPointerAwayReadOrNot)
{
    const PeriodoGrafico p = CalculaPeriodo(2, true);
    ASSERT_TRUE(dbs.portal().execute(
        QStringLiteral("INSERT INTO ML_PRECOSMAE (DataVigencia, SulLeve, SulMedia, SulPesada, SudesteLeve, SudesteMedia, "
                       "SudestePesada, NordesteLeve, NordesteMedia, NordestePesada, NorteLeve, NorteMedia, NortePesada) "
                       "VALUES (") + FormatDateSQL(p.dtaInicio, 2) + QStringLiteral(", 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1)")));
    mensagens::setScripted(true);
    auto* f = Forms::get<frmPrecosMAE>(QStringLiteral("frmPrecosMAE"));
    QuadroGrafico* q = f->quadro();
    struct Caso {
        const char* nome;
        const char* sudesteLeve;
        bool lidos;
    };
    for (const Caso& c : {Caso{"a price the read cannot take", "NULL", false}, Caso{"a price read", "7", true}}) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE ML_PRECOSMAE SET SudesteLeve=") + QLatin1String(c.sudesteLeve)));
        mensagens::clear();
        mensagens::setScripted(true);
        bool caixaComEspera = false;
        mensagens::onShown([&](const mensagens::Shown&) { caixaComEspera = QApplication::overrideCursor() != nullptr; });
        q->cboPrazo->setCurrentIndex(0);
        f->cboPrazo_Click();
        EXPECT_EQ(f->precosLidos(), c.lidos);
        EXPECT_EQ(mensagens::shown().size(), c.lidos ? 0 : 1);
        EXPECT_FALSE(caixaComEspera);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}
