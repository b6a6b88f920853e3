// The management indicators window: the period, the day table read from QVR_INDICADORES, the chart
// values with their no-value rules and gap filling, and the spreadsheet of the chosen indicator.
#include "AuxiliaresDeTeste.h"
#include "CelulasPlanilha.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/charts/QuadroGrafico.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "sales/frmIndicadores.h"
#include "core/text/Runtime.h"

#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>


namespace {

class Indicadores : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        mensagens::setScripted(true);
        lngDireitosUsuario = 65535;
        ontem = rt::DataHora(QDate::currentDate().addDays(-1));
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmIndicadores"));
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    // One row `dias` days before yesterday; the named columns take the values given, the others 1.
    void dia(int dias, const QStringList& colunas, const QList<double>& valores, int segundos = 0)
    {
        QString lista = QStringLiteral("ID_Data"), vals = FormatDateSQL(ontem.addDays(-dias).addSecs(segundos), 2);
        for (const QString& c : {"ID_Vendas", "ID_OPsPendentes", "ID_OPsEntregues", "ID_ContratosFaturados", "ID_OPsFaturar",
                                 "ID_ContratosFaturar", "ID_ContasCorrentesFaturar", "ID_SATsFaturar", "ID_ContratosPendentes",
                                 "ID_SATsFaturadas", "ID_ContratosCarteira", "ID_GWCelular", "ID_GWContrato", "ID_GWTotal",
                                 "ID_PontosConc", "ID_PontosSetoriais", "ID_PontosVirtuais", "ID_PontosUtilidades",
                                 "ID_PontosTotal", "ID_SaidasControle", "ID_GWsAVerificar", "ID_SMSEnviadosTotal",
                                 "ID_SMSEnviadosContratos", "ID_PontosComAnormalidades", "ID_GWsAtrasados",
                                 "ID_PontosNaoConsolidados", "ID_GWsBercario", "ID_ImplantPendentes", "ID_ValorOfertas",
                                 "ID_NumOfertas", "ID_PontosGestrixWeb"}) {
            lista += u',' + c;
            const int i = colunas.indexOf(c);
            vals += u',' + (i >= 0 ? (std::isnan(valores[i]) ? QStringLiteral("NULL") : DblToStr(valores[i])) : QStringLiteral("1"));
        }
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_INDICADORES (%1) VALUES (%2)").arg(lista, vals)))
            << dbs.business().errors().join(u' ').toStdString();
    }
    frmIndicadores* abre(int prazo)
    {
        auto* f = Forms::get<frmIndicadores>(QStringLiteral("frmIndicadores"));
        f->quadro()->cboPrazo->setCurrentIndex(prazo);
        f->cboPrazo_Click();
        return f;
    }
    void escolhe(frmIndicadores* f, int indicador)
    {
        f->quadro()->cboIndicador->setCurrentIndex(indicador);
        f->cmdOK_Click();
    }
    // The spreadsheet of `indicador`: "date=value" per row, the header first.
    QStringList exporta(frmIndicadores* f, int indicador)
    {
        escolhe(f, indicador);
        const QString arquivo = f->imgExcel_Click();
        EXPECT_FALSE(arquivo.isEmpty());
        auto c = CelulasPlanilha(arquivo);
        QFile::remove(arquivo);
        QStringList linhas;
        for (int r = 1; c.count({r, 1}); ++r)
            linhas << c[{r, 1}].toString() + u'=' + c[{r, 2}].toString();
        return linhas;
    }
    // The drawn points of the last days of the period: days before yesterday -> value.
    std::map<int, double> desenhados(frmIndicadores* f)
    {
        std::map<int, double> r;
        for (const QPointF& p : f->quadro()->Chart2D1->pontosDesenhados(0))
            r[f->janela() - int(p.x())] = p.y();
        return r;
    }
    TestDatabases dbs;
    GuardaEstado estado;
    QDateTime ontem;
};

constexpr double N = std::numeric_limits<double>::quiet_NaN();

TEST_F(Indicadores, OpensOnSalesOverTwelveMonthsEndingYesterday)
{
    dia(0, {"ID_Vendas"}, {5});
    auto* f = Forms::get<frmIndicadores>(QStringLiteral("frmIndicadores"));
    EXPECT_EQ(f->quadro()->cboIndicador->count(), 34);
    EXPECT_EQ(f->quadro()->cboIndicador->currentText(), QStringLiteral("Vendas"));
    EXPECT_EQ(f->quadro()->cboIndicador->itemText(33), QStringLiteral("Diferença de Pontos entre Gestrix vs Web"));
    EXPECT_EQ(f->quadro()->cboPrazo->currentText(), QStringLiteral("12 meses"));
    EXPECT_EQ(f->fim(), ontem);
    EXPECT_EQ(f->inicio().date(), ontem.date().addMonths(-12));
    EXPECT_TRUE(f->dias().isEmpty());  // loading reads nothing
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->janela(), int(f->inicio().daysTo(ontem)) + 1);
    EXPECT_EQ(desenhados(f), (std::map<int, double>{{0, 5}}));
    // A period choice alone draws nothing new.
    f->quadro()->cboPrazo->setCurrentIndex(0);
    f->cboPrazo_Click();
    EXPECT_EQ(f->quadro()->Chart2D1->janela(), f->dias().size());
    EXPECT_NE(f->janela(), int(f->inicio().daysTo(ontem)) + 1);
}

TEST_F(Indicadores, GapsBetweenValuesAreFilledAndOtherGapsStay)
{
    struct Caso {
        const char* nome;
        int indicador;
        QStringList colunas;
        QList<QList<double>> dias;  // from 4 days before yesterday to yesterday; empty: no row
        std::map<int, double> esperado;
    };
    const QStringList vendas{"ID_Vendas"};
    const QStringList faturado{"ID_OPsEntregues", "ID_ContratosFaturados", "ID_SATsFaturadas"};
    const Caso casos[] = {
        {"interior", 0, vendas, {{10}, {}, {}, {40}, {}}, {{4, 10}, {3, 20}, {2, 30}, {1, 40}}},
        {"zero is a gap", 0, vendas, {{10}, {}, {20}, {0}, {30}}, {{4, 10}, {3, 15}, {2, 20}, {1, 25}, {0, 30}}},
        {"leading and trailing", 0, vendas, {{}, {}, {7}, {8}, {}}, {{2, 7}, {1, 8}}},
        {"total below 1", 11, faturado, {{}, {}, {5, 3, 2}, {0.5, 0.2, 0.1}, {20, 5, 5}}, {{2, 10}, {1, 20}, {0, 30}}},
        {"negative total below 1", 13, {"ID_OPsPendentes", "ID_ContratosPendentes"}, {{}, {}, {4, 0}, {-0.5, 0}, {2, 0}},
         {{2, 4}, {1, 3}, {0, 2}}},
    };
    auto* f = abre(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_INDICADORES")));
        for (int i = 0; i < c.dias.size(); ++i)
            if (!c.dias[i].isEmpty())
                dia(4 - i, c.colunas, c.dias[i]);
        escolhe(f, c.indicador);
        const auto d = desenhados(f);
        ASSERT_EQ(d.size(), c.esperado.size());
        for (const auto& [dias, valor] : c.esperado) {
            ASSERT_TRUE(d.count(dias)) << dias;
            EXPECT_NEAR(d.at(dias), valor, 1e-4) << dias;
        }
    }
}

TEST_F(Indicadores, APeriodWithoutRowsOrAFailedReadShowsNoFiguresOfTheLastPeriod)
{
    dia(0, {"ID_Vendas"}, {5});
    auto* f = abre(0);
    escolhe(f, 0);
    ASSERT_EQ(desenhados(f).size(), 1u);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_INDICADORES")));
    escolhe(f, 0);
    EXPECT_TRUE(desenhados(f).empty());
    EXPECT_TRUE(f->quadro()->Chart2D1->semValores());

    dia(0, {"ID_Vendas"}, {5});
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE QVR_INDICADORES RENAME TO IND_FORA")));
    escolhe(f, 0);
    EXPECT_TRUE(desenhados(f).empty());
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("BuscaIndicadores - Erro: ")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE IND_FORA RENAME TO QVR_INDICADORES")));

    // A Null stops the reading at its row: the days read before it are no figures of the period
    // either; the chart says the period could not be read, and so does a box.
    dia(2, {"ID_Vendas"}, {7});
    dia(1, {"ID_Vendas", "ID_GWTotal"}, {8, N});
    mensagens::clear();
    mensagens::setScripted(true);
    escolhe(f, 0);
    EXPECT_TRUE(desenhados(f).empty());
    EXPECT_TRUE(std::none_of(f->dias().cbegin(), f->dias().cend(), [](const auto& d) { return d.lido; }));
    const QString naoLidos = QString::fromUtf8("Não foi possível ler os indicadores do período no banco de dados.");
    EXPECT_EQ(f->quadro()->Chart2D1->chart()->title(), naoLidos);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, naoLidos);
    // Nor is a spreadsheet written of them: the user is told, and no file is left.
    EXPECT_TRUE(f->imgExcel_Click().isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("XLS_*")}).isEmpty());
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::last().prompt, naoLidos + QString::fromUtf8("\rA planilha não foi gerada."));
    // Read whole again, the period's own figures.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_INDICADORES SET ID_GWTotal=0")));
    escolhe(f, 0);
    EXPECT_EQ(f->dias().at(f->dias().size() - 2).valores[0], 8.0f);
    EXPECT_TRUE(desenhados(f).count(2));
    EXPECT_EQ(mensagens::shown().size(), 2);
}

TEST_F(Indicadores, TheSpreadsheetHoldsTheChartedPeriodsDaysWithAValue)
{
    dia(3, {"ID_OPsEntregues", "ID_ContratosFaturados", "ID_SATsFaturadas", "ID_PontosTotal", "ID_SaidasControle",
            "ID_PontosGestrixWeb"},
        {0.5, 0.2, 0.1, 70, 3, -2});
    dia(1, {"ID_OPsEntregues", "ID_ContratosFaturados", "ID_SATsFaturadas", "ID_PontosTotal", "ID_SaidasControle",
            "ID_PontosGestrixWeb"},
        {0, 0, 0, 71, 0, 9}, 3600);  // the time of day plays no part in the day
    auto* f = abre(0);
    const auto exporta = [&](int indicador) { return this->exporta(f, indicador); };
    const QString d3 = ontem.addDays(-3).toString(QStringLiteral("dd/MM/yyyy"));
    const QString d1 = ontem.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // Totals are written with their sum to the cent, 0 included; a day without a row gives no line.
    EXPECT_EQ(exporta(11), (QStringList{"Data=Valor", d3 + "=0.8", d1 + "=0"}));
    // "Pontos Saidas de Controle" and "Total de Pontos de Medição" are not swapped; the last entry
    // is the points difference.
    EXPECT_EQ(exporta(21), (QStringList{"Data=Valor", d3 + "=3", d1 + "=0"}));
    EXPECT_EQ(exporta(22), (QStringList{"Data=Valor", d3 + "=70", d1 + "=71"}));
    EXPECT_EQ(exporta(33), (QStringList{"Data=Valor", d3 + "=-2", d1 + "=9"}));

    // Without right 3 nothing is written and nothing said.
    lngDireitosUsuario = 65535 - 8;
    EXPECT_TRUE(f->imgExcel_Click().isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("XLS_*")}).isEmpty());
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

// The period ends yesterday: yesterday's row is charted and exported whatever hour the job stamped it
// with, as the other days' rows are; a row of today, or of a day before the period, is not.
TEST_F(Indicadores, YesterdaysRowIsReadWhateverTheHourItCarries)
{
    dia(1, {"ID_Vendas"}, {7}, 8 * 3600);
    dia(0, {"ID_Vendas"}, {9}, 8 * 3600);
    dia(-1, {"ID_Vendas"}, {11});
    dia(45, {"ID_Vendas"}, {13});
    auto* f = abre(0);
    escolhe(f, 0);
    EXPECT_EQ(desenhados(f), (std::map<int, double>{{1, 7}, {0, 9}}));
    const QString d1 = ontem.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString d0 = ontem.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(exporta(f, 0), (QStringList{"Data=Valor", d1 + "=7", d0 + "=9"}));
}

// Amounts are held as stored: the spreadsheet of "Vendas" or "Valor de Ofertas no mês" keeps the cents
// (in single precision 2.345.678,90 was written 2345679 and 12.345,67 as 12345.669921875), and so do the
// totals of amounts.
TEST_F(Indicadores, AmountsKeepTheirCentsInTheDayTableAndTheSpreadsheet)
{
    dia(2, {"ID_Vendas", "ID_ValorOfertas", "ID_OPsFaturar", "ID_SATsFaturar", "ID_ContratosFaturar", "ID_ContasCorrentesFaturar"},
        {2345678.90, 12345.67, 1234567.89, 0.01, 100000.1, 0.07});
    dia(1, {"ID_Vendas", "ID_ValorOfertas"}, {0.29, 16777217.01});
    auto* f = abre(0);
    const QString d2 = ontem.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    const QString d1 = ontem.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(exporta(f, 0), (QStringList{"Data=Valor", d2 + "=2345678.9", d1 + "=0.29"}));
    EXPECT_EQ(f->dias().at(f->dias().size() - 3).valores[0], 2345678.90);
    EXPECT_EQ(exporta(f, 31), (QStringList{"Data=Valor", d2 + "=12345.67", d1 + "=16777217.01"}));
    // "Total a Faturar": 1.234.567,89 + 0,01 + 100.000,10 + 0,07; the day with its columns at 1 sums 4.
    EXPECT_EQ(exporta(f, 12), (QStringList{"Data=Valor", d2 + "=1334568.07", d1 + "=4"}));
}

} // namespace
