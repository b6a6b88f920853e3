#include "core/grid/ListaGrid.h"
#include "core/forms/Twips.h"
#include "core/text/Runtime.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <numeric>

namespace {

using Linhas = QVector<QVector<QVariant>>;

// A grid fed from a row array the way a list screen feeds it.
struct GridDeTeste {
    Linhas linhas;
    ListaGrid grid;
    int leituras = 0;

    explicit GridDeTeste(const QStringList& colunas, Linhas l = {}) : linhas(std::move(l))
    {
        for (const QString& c : colunas)
            grid.adicionaColuna(c, c.toUpper(), 1500);
        grid.setLeitor([this](int r, int c) {
            ++leituras;
            return linhas[r][c];
        });
        grid.setNumeroRegistros(linhas.size());
    }
    QVector<int> ordem() const
    {
        QVector<int> v;
        for (int l = 0; l < grid.numeroLinhas(); ++l)
            v.append(grid.modelo()->registroDaLinha(l));
        return v;
    }
};

Linhas umaColuna(const QVariantList& valores)
{
    Linhas l;
    for (const QVariant& v : valores)
        l.append({v});
    return l;
}

void soltaColuna(ListaGrid& grid, int coluna)
{
    QWidget* caixa = grid.caixaAgrupamento();
    QMimeData mime;
    mime.setData(CabecalhoGrid::tipoMime(), QByteArray::number(coluna));
    QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caixa, &entra);
    ASSERT_TRUE(entra.isAccepted());
    QDropEvent solta(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caixa, &solta);
}

} // namespace

TEST(Grid, ModelPassesTheItemModelTesterThroughEveryReorganisation)
{
    Linhas l;
    for (int i = 0; i < 40; ++i)
        l.append({i, QStringLiteral("Nome %1").arg(i % 7), QDate(2024, 1, 1 + i % 5), i * 1.5});
    GridDeTeste t({"Id", "Nome", "Data", "Valor"}, l);
    QAbstractItemModelTester tester(t.grid.modelo(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    t.grid.clicaCabecalho(1);
    t.grid.clicaCabecalho(1);
    t.grid.agrupaPor(2);
    t.grid.modelo()->alternaGrupo(0);
    t.grid.clicaCabecalho(2);
    t.grid.setNumeroRegistros(10);
    t.grid.desagrupa();
    t.grid.setNumeroRegistros(0);
    t.grid.limpaColunas();
    SUCCEED();
}

TEST(Grid, HeaderClickSortsByKindStablyAndToggles)
{
    struct Caso {
        const char* nome;
        QVariantList valores;
        QVector<int> ascendente;
        QVector<int> descendente;
    };
    const QVector<Caso> casos = {
        {"numbers as numbers", {10, 9, 100, 2.5, -1}, {4, 3, 1, 0, 2}, {2, 0, 1, 3, 4}},
        {"dates as dates",
         {QDate(2024, 2, 1), QDate(2023, 12, 31), rt::DataHora(QDate(2024, 2, 1), QTime(8, 0)), QDate(2024, 1, 15)},
         {1, 3, 0, 2},
         {2, 0, 3, 1}},
        {"texts ignore case and accents",
         {"Zebra", "ávila", "Avenida", "água", "Abacaxi", "Éden", "eco"},
         {4, 3, 2, 1, 6, 5, 0},
         {0, 5, 6, 1, 2, 3, 4}},
        {"equal keys keep the row order both ways",
         {"Ação", "b", "acao", "AÇÃO", "a"},
         {4, 0, 2, 3, 1},
         {1, 0, 2, 3, 4}},
        {"nulls first", {QVariant(), 3, QVariant(), 1}, {0, 2, 3, 1}, {1, 3, 0, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GridDeTeste t({"X"}, umaColuna(c.valores));
        QVector<int> original(c.valores.size());
        std::iota(original.begin(), original.end(), 0);
        EXPECT_EQ(t.ordem(), original);
        t.grid.clicaCabecalho(0);
        EXPECT_EQ(t.ordem(), c.ascendente);
        EXPECT_EQ(t.grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        t.grid.clicaCabecalho(0);
        EXPECT_EQ(t.ordem(), c.descendente);
        t.grid.clicaCabecalho(0);
        EXPECT_EQ(t.ordem(), c.ascendente);
    }
}

TEST(Grid, RealHeaderClickSortsAndASecondColumnStartsAscending)
{
    GridDeTeste t({"A", "B"}, {{3, "c"}, {1, "b"}, {2, "a"}});
    t.grid.resize(400, 300);
    t.grid.show();
    QHeaderView* h = t.grid.view()->horizontalHeader();
    QSignalSpy cliques(&t.grid, &ListaGrid::cabecalhoClicado);
    const auto centro = [h](int s) { return QPoint(h->sectionViewportPosition(s) + h->sectionSize(s) / 2, h->height() / 2); };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro(0));
    EXPECT_EQ(t.ordem(), QVector<int>({1, 2, 0}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro(0));
    EXPECT_EQ(t.ordem(), QVector<int>({0, 2, 1}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro(1));
    EXPECT_EQ(t.ordem(), QVector<int>({2, 1, 0}));
    EXPECT_EQ(h->sortIndicatorSection(), 1);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(cliques.count(), 3);
}

TEST(Grid, CurrentRowAndCellValuesFollowTheRecordThroughSorting)
{
    GridDeTeste t({"Codigo", "Nome"}, {{7, "Carla"}, {3, "Ana"}, {5, "Bruno"}});
    t.grid.setLeitorChave([&t](int r) { return t.linhas[r][0]; });
    EXPECT_EQ(t.grid.linhaAtual(), -1);
    EXPECT_EQ(t.grid.registroAtual(), -1);
    EXPECT_FALSE(t.grid.valor("NOME").isValid());

    t.grid.setLinhaAtual(2);
    EXPECT_EQ(t.grid.registroAtual(), 2);
    EXPECT_EQ(t.grid.valor("NOME").toString(), "Bruno");
    EXPECT_EQ(t.grid.valor(0).toInt(), 5);
    EXPECT_EQ(t.grid.valor("NAOEXISTE"), QVariant());

    t.grid.clicaCabecalho(1);  // Ana, Bruno, Carla
    EXPECT_EQ(t.grid.linhaAtual(), 1);
    EXPECT_EQ(t.grid.valor("NOME").toString(), "Bruno");
    const QModelIndex i = t.grid.modelo()->index(0, 1);
    EXPECT_EQ(i.data(grid::RegistroRole).toInt(), 1);
    EXPECT_EQ(i.data(grid::ChaveRole).toInt(), 3);
    EXPECT_EQ(i.data().toString(), "Ana");

    t.grid.setRegistroAtual(0);
    EXPECT_EQ(t.grid.linhaAtual(), 2);
    t.grid.setLinhaAtual(99);
    EXPECT_EQ(t.grid.registroAtual(), -1);
}

TEST(Grid, DoubleClickAndEnterOpenTheRecordUnderTheRow)
{
    GridDeTeste t({"Nome"}, umaColuna({"c", "a", "b"}));
    t.grid.resize(300, 300);
    t.grid.show();
    t.grid.clicaCabecalho(0);  // a, b, c
    QSignalSpy abre(&t.grid, &ListaGrid::abreLinha);
    QSignalSpy clique(&t.grid, &ListaGrid::linhaClicada);
    QTableView* v = t.grid.view();

    const QRect r = v->visualRect(t.grid.modelo()->index(1, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(clique.count(), 1);
    EXPECT_EQ(clique.at(0).at(0).toInt(), 2);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_GE(abre.count(), 1);
    EXPECT_EQ(abre.last().at(0).toInt(), 2);

    abre.clear();
    t.grid.setLinhaAtual(0);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Return);
    QTest::keyClick(v, Qt::Key_Enter);
    ASSERT_EQ(abre.count(), 2);
    EXPECT_EQ(abre.at(0).at(0).toInt(), 1);
    EXPECT_EQ(abre.at(1).at(0).toInt(), 1);

    // Enter with no current row opens nothing.
    abre.clear();
    t.grid.setNumeroRegistros(0);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(abre.count(), 0);
}

TEST(Grid, EscClosesTheWindowUnlessTheScreenTurnsItOff)
{
    for (const bool fecha : {true, false}) {
        SCOPED_TRACE(fecha);
        QWidget janela;
        auto* l = new QVBoxLayout(&janela);
        auto* g = new ListaGrid(&janela);
        l->addWidget(g);
        g->setFechaComEsc(fecha);
        janela.show();
        QSignalSpy esc(g, &ListaGrid::esc);
        QTest::keyClick(g->view(), Qt::Key_Escape);
        EXPECT_EQ(esc.count(), 1);
        EXPECT_EQ(janela.isVisible(), !fecha);
    }
}

TEST(Grid, DroppingAHeaderGroupsWithCountsAndGroupsExpandAndFlip)
{
    GridDeTeste t({"Cidade", "Nome"},
                  {{"Curitiba", "Ana"}, {"Belém", "Bia"}, {"curitiba", "Caio"}, {"Belem", "Davi"}, {"Recife", "Eva"}});
    const QString prompt = QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna.");
    t.grid.setCaixaAgrupamento(true, prompt);
    EXPECT_EQ(t.grid.caixaAgrupamento()->prompt(), prompt);
    t.grid.clicaCabecalho(1);
    t.grid.clicaCabecalho(1);  // names descending: Eva, Davi, Caio, Bia, Ana

    soltaColuna(t.grid, 0);
    ASSERT_EQ(t.grid.colunaAgrupada(), 0);
    ListaGridModel* m = t.grid.modelo();
    QStringList vistos;
    for (int l = 0; l < m->rowCount(); ++l)
        vistos << m->index(l, 0).data().toString() + u'|' + m->index(l, 1).data().toString();
    // Groups by value regardless of case and accents, in ascending order; rows keep the name sort and
    // a group is captioned as its first row shows the value.
    EXPECT_EQ(vistos, QStringList({"\u25BE Cidade: Belem (2)|", "Belem|Davi", "Belém|Bia",
                                   "\u25BE Cidade: curitiba (2)|", "curitiba|Caio", "Curitiba|Ana",
                                   "\u25BE Cidade: Recife (1)|", "Recife|Eva"}));
    EXPECT_TRUE(m->index(0, 0).data(grid::GrupoRole).toBool());
    EXPECT_EQ(m->index(0, 0).data(grid::RegistroRole).toInt(), -1);
    EXPECT_EQ(t.grid.view()->columnSpan(0, 0), 2);
    EXPECT_EQ(t.grid.numeroRegistros(), 5);

    // Enter on a group row collapses it and does not open anything.
    QSignalSpy abre(&t.grid, &ListaGrid::abreLinha);
    t.grid.setLinhaAtual(3);
    QTest::keyClick(t.grid.view(), Qt::Key_Return);
    EXPECT_EQ(abre.count(), 0);
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->index(3, 0).data().toString(), "\u25B8 Cidade: curitiba (2)");
    EXPECT_EQ(m->index(4, 0).data().toString(), "\u25BE Cidade: Recife (1)");
    // The collapsed group's rows still count and still export, in display order.
    EXPECT_EQ(m->registrosEmOrdem(), QVector<int>({3, 1, 2, 0, 4}));

    // A click on the grouped column's header flips the group order; the collapse stays.
    t.grid.clicaCabecalho(0);
    EXPECT_EQ(m->ordemGrupo(), Qt::DescendingOrder);
    EXPECT_EQ(m->index(0, 0).data().toString(), "\u25BE Cidade: Recife (1)");
    EXPECT_EQ(m->index(2, 0).data().toString(), "\u25B8 Cidade: curitiba (2)");
    EXPECT_EQ(m->colunaOrdenada(), 1);

    // Refilling keeps the grouping.
    t.linhas.append(QVector<QVariant>{"Recife", "Fábio"});
    t.grid.setNumeroRegistros(t.linhas.size());
    EXPECT_EQ(m->index(0, 0).data().toString(), "\u25BE Cidade: Recife (2)");

    t.grid.desagrupa();
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(t.grid.view()->columnSpan(0, 0), 1);
}

TEST(Grid, RowFormatsComeFromTheScreen)
{
    GridDeTeste t({"Nome", "Saldo"}, {{"a", 10}, {"b", -5}, {"c", 3}});
    const QColor par(255, 255, 128), impar(255, 255, 192);
    t.grid.setCoresAlternadas(par, impar);
    ListaGridModel* m = t.grid.modelo();
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), impar);
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), par);
    EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());

    t.grid.setFormatador([&t](int r, int c) {
        grid::FormatoCelula f;
        if (t.linhas[r][1].toInt() < 0) {
            f.frente = Qt::red;
            f.negrito = c == 1;
        }
        return f;
    });
    EXPECT_EQ(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), par);
    EXPECT_TRUE(m->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(1, 0).data(Qt::FontRole).isValid());
    EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).isValid());
}

TEST(Grid, ColumnsCarryCaptionsKeysWidthsAndMasks)
{
    ListaGrid g;
    g.adicionaColuna("Código", "CODIGO", 660);
    g.adicionaColuna("Valor", "VALOR", 1500, [](const QVariant& v) { return QStringLiteral("R$ %1").arg(v.toInt()); },
                     Qt::AlignRight | Qt::AlignVCenter);
    g.setLeitor([](int r, int c) { return c == 0 ? QVariant(r + 1) : QVariant(r * 100); });
    g.setNumeroRegistros(2);
    EXPECT_EQ(g.caption(0), "Código");
    EXPECT_EQ(g.chaveColuna(1), "VALOR");
    EXPECT_EQ(g.indiceColuna("VALOR"), 1);
    EXPECT_EQ(g.indiceColuna("valor"), -1);
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(0), 44);
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(1), 100);
    EXPECT_EQ(g.modelo()->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(g.modelo()->index(1, 1).data().toString(), "R$ 100");
    EXPECT_EQ(g.modelo()->index(1, 1).data(grid::ValorRole).toInt(), 100);
    g.setColunaVisivel(0, false);
    EXPECT_TRUE(g.view()->isColumnHidden(0));
    // A width the user set and a hidden column survive sorting, grouping and refilling.
    g.view()->horizontalHeader()->resizeSection(1, 150);
    g.clicaCabecalho(1);
    g.agrupaPor(1);
    g.setNumeroRegistros(2);
    EXPECT_TRUE(g.view()->isColumnHidden(0));
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(1), 150);
}

// The width a column needs for a text is the one the view's own size hint asks for a cell holding it,
// also when the grid shows its own font: a column that wide shows the text whole, without "…".
TEST(Grid, TheWidthForATextIsWhatTheViewAsksForACellHoldingIt)
{
    QFont grande = QApplication::font();
    grande.setPointSizeF(grande.pointSizeF() * 2);
    grande.setBold(true);
    for (const QFont& fonte : {QApplication::font(), grande}) {
        SCOPED_TRACE(fonte.toString().toStdString());
        for (const QString& texto : {QStringLiteral("M3.09.26.12.00.0001"), QStringLiteral("03/11/2018"), QStringLiteral("W")}) {
            SCOPED_TRACE(texto.toStdString());
            ListaGrid g;
            g.view()->setFont(fonte);
            g.adicionaColuna("Numero", "NUMERO", 15);
            g.setLeitor([&](int, int) { return QVariant(texto); });
            g.setNumeroRegistros(1);
            g.show();
            const QAbstractItemView* v = g.view();
            EXPECT_EQ(g.larguraTextoTwips(texto), v->sizeHintForColumn(0) * kTwipsPorPixel);
        }
    }
}

TEST(Grid, ALongListReadsOnlyTheRowsItShows)
{
    GridDeTeste t({"A", "B", "C"});
    t.linhas.fill({1, "x", 2.5}, 200000);
    t.grid.resize(600, 400);
    t.grid.show();
    t.leituras = 0;
    t.grid.setNumeroRegistros(t.linhas.size());
    QApplication::processEvents();
    t.grid.view()->viewport()->repaint();
    EXPECT_EQ(t.grid.numeroLinhas(), 200000);
    EXPECT_GT(t.leituras, 0);
    EXPECT_LT(t.leituras, 3 * 200 * 10);  // a screenful of rows, a few roles each
}

TEST(Grid, ReloadShowsTheRowsAsTheyStandNowInTheSortInForce)
{
    GridDeTeste t({"X"}, umaColuna({3, 1, 2}));
    t.grid.clicaCabecalho(0);
    ASSERT_EQ(t.ordem(), (QVector<int>{1, 2, 0}));
    // The screen changed a value in place (a row edited, a mark flipped): a reload shows it and sorts by it.
    t.linhas[0][0] = 0;
    t.grid.recarrega();
    EXPECT_EQ(t.ordem(), (QVector<int>{0, 1, 2}));
    EXPECT_EQ(t.grid.modelo()->texto(0, 0), QStringLiteral("0"));
}

TEST(Grid, ReloadOfAGroupedListLaysItsGroupRowsAcrossTheColumns)
{
    GridDeTeste t({"Grupo", "Nome"}, {{"A", "x"}, {"A", "y"}});
    t.grid.agrupaPor(0);
    ASSERT_EQ(t.grid.numeroLinhas(), 3);
    t.linhas[1][0] = QStringLiteral("B");
    t.grid.recarrega();
    ASSERT_EQ(t.grid.numeroLinhas(), 4);
    for (int l = 0; l < t.grid.numeroLinhas(); ++l)
        EXPECT_EQ(t.grid.view()->columnSpan(l, 0), t.grid.modelo()->linhaDeGrupo(l) ? 2 : 1) << "line " << l;
}
