#include "ArquivoBanco.h"
#include "ArquivoCSV.h"
#include "PortalTest.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/groups/modGrandezasGrupo.h"
#include "core/text/Runtime.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A portal with three groups:
//  1 "Centro": points 1 to 3 (two in Curitiba, one in Londrina), a control output (4, type 8300) and a
//    point without supply details (5), which the report leaves out;
//  2 "Norte": point 6 alone;
//  3 "Vazio": point 5 only, so it gives no row.
class GrupoKPZ : public PortalTest {
protected:
    void SetUp() override
    {
        PortalTest::SetUp();
        lngDireitosUsuario = 65535;
        exec(dbs.business(), "INSERT INTO QVR_RAMOATIVIDADE (RamoAtividade) VALUES ('Indústria'), ('Comércio')");
        exec(dbs.portal(), "INSERT INTO Concessionarias (Id_Concessionaria, Name_Conces) VALUES (10, 'COPEL'), (11, 'CEMIG')");
        exec(dbs.portal(), "INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, NOMEALTERNATIVO, Cidade_Instalacao, "
                           "Estado_Instalacao) VALUES (1, ' GW A ', '', 'Curitiba', 'PR'), (2, 'GW B', 'Matriz', "
                           "'Curitiba', 'PR'), (3, 'GW C', NULL, 'Londrina', 'PR'), (4, 'GW D', NULL, NULL, 'SC')");
        exec(dbs.portal(), "INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, NOMEFANTASIA, "
                           "SUBSTATIONTYPE, IdRamoAtividade) VALUES (1, 1, 'Ponto 1', NULL, 0, 1), "
                           "(2, 2, 'Ponto 2', 'Loja', 0, 2), (3, 3, 'Ponto 3', '  ', 0, 1), "
                           "(4, 1, 'Saída', NULL, 8300, 1), (5, 1, 'Sem detalhes', NULL, 0, 1), (6, 4, 'Norte', NULL, 0, NULL)");
        exec(dbs.portal(), "INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) VALUES "
                           "(1, 10, 5), (2, 10, 8), (3, 11, 99), (4, 10, 5), (6, NULL, NULL)");
        exec(dbs.portal(), "INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro'), (2, 'Norte'), (3, 'Vazio')");
        exec(dbs.portal(), "INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 3), (1, 1), (1, 2), (1, 4), (1, 5), "
                           "(2, 6), (3, 5)");
        // Last bill: demand parts, consumption parts, amount; the unit cost is derived from them.
        grandezas(1, {{2053, 100}, {2054, 120}, {2041, 600}, {2042, 400}, {2043, 300}, {2055, 10}, {2056, 1},
                      {2020, 850}, {2024, 600}, {2025, 400}, {2040, 60}});
        grandezas(2, {{2053, 50}, {2054, 40}, {2041, 500}, {2042, 500}, {2043, 1200}, {2055, 20}, {2056, 2},
                      {2020, 1000}, {2024, 500}, {2025, 500}, {2040, 67}});
        grandezas(3, {{2053, 30}, {2054, 0}, {2043, 99}, {2051, 0.45}, {2034, 1.2}, {2055, 30}, {2056, 3}, {2040, 66}});
        // Each view's own quantities, different for every period (last bill / next bill, this month /
        // last month) and for each point, so that a field read from the wrong code or period shows.
        grandezas(1, {{2044, 11}, {2045, 12}, {2046, 13}, {2047, 14}, {2048, 15}, {2050, 16},
                      {2027, 21}, {2028, 22}, {2029, 23}, {2030, 24}, {2031, 25}, {2033, 26},
                      {2057, 31}, {2058, 32}, {2059, 33}, {2060, 34}, {2063, 35},
                      {2061, 41}, {2062, 42}, {2064, 43}, {2036, 70}, {2037, 80}, {2026, 450}});
        grandezas(2, {{2044, 110}, {2045, 120}, {2046, 130}, {2047, 140}, {2048, 150}, {2050, 160},
                      {2027, 210}, {2028, 220}, {2029, 230}, {2030, 240}, {2031, 250}, {2033, 260},
                      {2057, 310}, {2058, 320}, {2059, 330}, {2060, 340}, {2063, 350},
                      {2061, 410}, {2062, 420}, {2064, 430}});
        grandezas(4, {{2055, 1000}, {2043, 1000}});
        grandezas(5, {{2055, 1000}});
        grandezas(6, {{2055, 7}});
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmGrupoKPZ"));
        PortalTest::TearDown();
    }

    static void exec(db::Connection& c, const char* sql)
    {
        ASSERT_TRUE(c.execute(QString::fromUtf8(sql))) << c.errors().join(u' ').toStdString();
    }
    void grandezas(long ponto, std::initializer_list<std::pair<int, double>> valores)
    {
        for (const auto& [codigo, valor] : valores)
            ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) "
                                                            "VALUES (%1, %2, %3)")
                                                 .arg(ponto)
                                                 .arg(codigo)
                                                 .arg(valor)));
    }

    static QStringList nomes(const QVector<GrandezasPontoGrupo>& r)
    {
        QStringList n;
        for (const auto& g : r)
            n << g.Nome;
        return n;
    }

    frmGrupoKPZ* abre(long grupo)
    {
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        f->DefineGrupo(grupo);
        return f;
    }
    static QStringList coluna(ListaGrid* g, int c)
    {
        QStringList t;
        for (int r : g->modelo()->registrosEmOrdem())
            t << g->modelo()->texto(r, c);
        return t;
    }
};

TEST_F(GrupoKPZ, CadaAgrupamentoDaSeusRegistrosComRotulosETotais)
{
    const struct {
        int agrupamento;
        QStringList nomes;
        QVector<double> consumoVespera;  // ConsumoFPVespera of each record, "TOTAIS" last
    } casos[] = {
        {agPontoMedicao, {"GW A (Ponto 1)", "Matriz (Loja)", "GW C (Ponto 3)", "TOTAIS"}, {10, 20, 30, 60}},
        {agCidade, {"Curitiba", "Londrina", "TOTAIS"}, {30, 30, 60}},
        {agEstado, {"PR", "TOTAIS"}, {60, 60}},
        {agRamoAtividade, {"Indústria", "Comércio", "TOTAIS"}, {40, 20, 60}},
        {agConcessionaria, {"COPEL", "CEMIG", "TOTAIS"}, {30, 30, 60}},
        {agModalidadeTarifaria, {"A4 (Azul)", "A4 (Verde)", "Tarifa Indefinida", "TOTAIS"}, {10, 20, 30, 60}},
    };
    for (const auto& c : casos) {
        QVector<GrandezasPontoGrupo> r;
        const int n = GrandezasOnLineDoGrupo(cnWeb, 1, c.agrupamento, r);
        ASSERT_EQ(n, r.size()) << c.agrupamento;
        EXPECT_EQ(nomes(r), c.nomes) << c.agrupamento;
        for (int i = 0; i < r.size() && i < c.consumoVespera.size(); ++i)
            EXPECT_DOUBLE_EQ(r[i].ConsumoFPVespera, c.consumoVespera[i]) << c.agrupamento << " " << i;
        // Only grouping by point carries the point and the bill date.
        EXPECT_EQ(r.first().SubstationID, c.agrupamento == agPontoMedicao ? 1 : 0);
        EXPECT_EQ(r.last().SubstationID, 0);
        EXPECT_EQ(r.first().DataUltimaFatura.date().year(), c.agrupamento == agPontoMedicao ? 2000 : 1900);
    }

    // Grouped by city, Curitiba sums points 1 and 2, and its unit cost comes from the sums.
    QVector<GrandezasPontoGrupo> cidade;
    GrandezasOnLineDoGrupo(cnWeb, 1, agCidade, cidade);
    EXPECT_DOUBLE_EQ(cidade[0].ConsumoUltFatura1 + cidade[0].ConsumoUltFatura2, 2000);
    EXPECT_DOUBLE_EQ(cidade[0].ValorUltFatura, 1500);
    EXPECT_DOUBLE_EQ(cidade[0].CustoUnitUltFatura, 750);
}

// A city or a state written in another letter case or with a blank after it is the same place: one
// row with the sums of all its points, however the database orders such ties.
TEST_F(GrupoKPZ, UmLugarEscritoDeOutroJeitoEUmaLinhaSo)
{
    exec(dbs.portal(), "UPDATE CONTROLLERS SET Cidade_Instalacao='CURITIBA ' WHERE CONTROLLERID=2");
    exec(dbs.portal(), "UPDATE CONTROLLERS SET Estado_Instalacao='pr' WHERE CONTROLLERID=3");
    const struct {
        int agrupamento;
        QStringList nomes;
        QVector<double> consumoVespera;
    } casos[] = {
        {agCidade, {"Curitiba", "Londrina", "TOTAIS"}, {30, 30, 60}},
        {agEstado, {"PR", "TOTAIS"}, {60, 60}},
    };
    for (const auto& c : casos) {
        QVector<GrandezasPontoGrupo> r;
        ASSERT_EQ(GrandezasOnLineDoGrupo(cnWeb, 1, c.agrupamento, r), c.nomes.size()) << c.agrupamento;
        for (int i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].Nome.compare(c.nomes[i], Qt::CaseInsensitive), 0) << c.agrupamento << " " << i;
            EXPECT_DOUBLE_EQ(r[i].ConsumoFPVespera, c.consumoVespera[i]) << c.agrupamento << " " << i;
        }
    }
    // Curitiba's unit cost comes from the sums of both its points.
    QVector<GrandezasPontoGrupo> cidade;
    GrandezasOnLineDoGrupo(cnWeb, 1, agCidade, cidade);
    EXPECT_DOUBLE_EQ(cidade[0].ValorUltFatura, 1500);
    EXPECT_DOUBLE_EQ(cidade[0].CustoUnitUltFatura, 750);
}

TEST_F(GrupoKPZ, CustoUnitarioDoPortalEDataDaUltimaFatura)
{
    QVector<GrandezasPontoGrupo> r;
    ASSERT_EQ(GrandezasOnLineDoGrupo(cnWeb, 1, agPontoMedicao, r), 4);
    // 0 < v < 1 is kept per thousand when there is no consumption to derive it from; 1.2 is ignored.
    EXPECT_DOUBLE_EQ(r[2].CustoUnitUltFatura, 450);
    EXPECT_DOUBLE_EQ(r[2].CustoUnitPrevisto, 0);
    // Minutes since 2000-01-01, on the quarter hour: 60 -> 01:00, 67 -> 01:15, 66 -> 01:00.
    const QDate d(2000, 1, 1);
    EXPECT_EQ(r[0].DataUltimaFatura, rt::DataHora(d, QTime(1, 0)));
    EXPECT_EQ(r[1].DataUltimaFatura, rt::DataHora(d, QTime(1, 15)));
    EXPECT_EQ(r[2].DataUltimaFatura, rt::DataHora(d, QTime(1, 0)));
    EXPECT_EQ(r[3].DataUltimaFatura, rt::DataHora(QDate(1900, 1, 1)));
}

TEST_F(GrupoKPZ, CustoUnitarioETotais)
{
    const struct {
        double valor, consumo1, consumo2, custoPortal;
        double custo;
    } casos[] = {
        {300, 600, 400, 0, 300},    // 300 x 1000 / 1000
        {1200, 600, 400, 0, 0},     // above 1000 -> 0
        {1000, 600, 400, 0, 1000},  // exactly 1000 stays
        {99, 0, 0, 450, 450},       // no consumption: the portal's value stays
    };
    for (const auto& c : casos) {
        GrandezasPontoGrupo g;
        LimpaGrandezasPonto(g);
        g.ValorUltFatura = c.valor;
        g.ConsumoUltFatura1 = c.consumo1;
        g.ConsumoUltFatura2 = c.consumo2;
        g.CustoUnitUltFatura = c.custoPortal;
        g.ValorPrevisto = c.valor;
        g.ConsumoProjetado1 = c.consumo1;
        g.ConsumoProjetado2 = c.consumo2;
        g.CustoUnitPrevisto = c.custoPortal;
        CompletaLinhaGrupo(g);
        EXPECT_DOUBLE_EQ(g.CustoUnitUltFatura, c.custo) << c.valor;
        EXPECT_DOUBLE_EQ(g.CustoUnitPrevisto, c.custo) << c.valor;
    }

    QVector<GrandezasPontoGrupo> nada;
    TotalizaGrupo(nada);
    EXPECT_TRUE(nada.isEmpty());

    // In the view: the point's unit cost, the sum of the larger demand parts, an empty unit cost on "TOTAIS".
    auto* f = abre(1);
    f->ExibeVista(trValoresMedidos);
    ListaGrid* g = f->GridEX1;
    EXPECT_EQ(coluna(g, 0), (QStringList{"GW A (Ponto 1)", "Matriz (Loja)", "GW C (Ponto 3)", "TOTAIS"}));
    EXPECT_EQ(coluna(g, 1), (QStringList{"120", "50", "30", "200"}));
    EXPECT_EQ(coluna(g, 2), (QStringList{"1.000", "1.000", "0", "2.000"}));
    EXPECT_EQ(coluna(g, 3), (QStringList{"300,00", "1.200,00", "99,00", "1.599,00"}));
    EXPECT_EQ(coluna(g, 4), (QStringList{"300,00", "", "450,00", ""}));
    EXPECT_DOUBLE_EQ(f->Grandezas().last().CustoUnitUltFatura, -1);
}

TEST_F(GrupoKPZ, CadaVistaTemSeuLayoutETitulo)
{
    const struct {
        int vista;
        const char* titulo;
        QStringList captions;
        QStringList chaves;
        QList<int> larguras;
        QStringList primeiraLinha;
        QStringList totais;
    } casos[] = {
        {trValoresMedidos, "Valores Medidos (Última Conta)", {"Ponto Medição", "Demanda", "Consumo", "Total R$", "C.Unitário"},
         {"NOMESUB", "DEMAN", "CONS", "CTOT", "CUNIT"}, {3900, 1540, 1540, 1840, 1440},
         {"GW A (Ponto 1)", "120", "1.000", "300,00", "300,00"}, {"TOTAIS", "200", "2.000", "1.599,00", ""}},
        {trPotenciaisUltima, "Potenciais de Economia (Última Conta)",
         {"Ponto Medição", "Demanda", "F.Potência", "Tarifação", "Geração", "ICMS", "Merc.Livre"},
         {"NOMESUB", "DEMAN", "FPOT", "TARIF", "GERAC", "ICMS", "MERCLIVRE"}, {3900, 1060, 1060, 1060, 1060, 1060, 1060},
         {"GW A (Ponto 1)", "11", "12", "13", "14", "15", "16"}, {"TOTAIS", "121", "132", "143", "154", "165", "176"}},
        {trValoresPrevistos, "Valores Previstos (Próxima Conta)", {"Ponto Medição", "Demanda", "Consumo", "Total R$", "C.Unitário"},
         {"NOMESUB", "DEMAN", "CONS", "CTOT", "CUNIT"}, {3900, 1540, 1540, 1840, 1440},
         {"GW A (Ponto 1)", "80", "1.000", "450,00", "450,00"}, {"TOTAIS", "80", "2.000", "450,00", ""}},
        {trPotenciaisProxima, "Potenciais de Economia (Próxima Conta)",
         {"Ponto Medição", "Demanda", "F.Potência", "Tarifação", "Geração", "ICMS", "Merc.Livre"},
         {"NOMESUB", "DEMAN", "FPOT", "TARIF", "GERAC", "ICMS", "MERCLIVRE"}, {3900, 1060, 1060, 1060, 1060, 1060, 1060},
         {"GW A (Ponto 1)", "21", "22", "23", "24", "25", "26"}, {"TOTAIS", "231", "242", "253", "264", "275", "286"}},
        {trPrevisaoConsumo, "Previsão de Consumo Mensal", {"Ponto Medição", "Ultima Fatura", "Medido", "%", "Projetado"},
         {"NOMESUB", "DATAULT", "CONSMED", "PERC", "CONSPROJ"}, {4400, 1900, 1460, 1060, 1460},
         {"GW A (Ponto 1)", "", "850", "85,00 %", "1.000"}, {"TOTAIS", "", "1.850", "92,50 %", "2.000"}},
        {trVespera, "Estatísticas (Véspera)", {"Ponto Medição", "Consumo Fora Ponta", "Consumo Ponta"},
         {"NOMESUB", "CTOT", "CUNIT"}, {3900, 3180, 3180}, {"GW A (Ponto 1)", "10", "1"}, {"TOTAIS", "60", "6"}},
        {trMesAtual, "Estatísticas (Mês Atual)", {"Ponto Medição", "Demanda FP", "Demanda P", "Consumo FP", "Consumo P", "Erros"},
         {"NOMESUB", "DEMAN", "CONS", "CTOT", "CUNIT", "INTS"}, {3900, 1410, 1410, 1410, 1410, 720},
         {"GW A (Ponto 1)", "33", "34", "31", "32", "35"}, {"TOTAIS", "363", "374", "341", "352", "385"}},
        {trMesAnterior, "Estatísticas (Mês Anterior)", {"Ponto Medição", "Consumo Fora Ponta", "Consumo Ponta", "Erros"},
         {"NOMESUB", "CTOT", "CUNIT", "INTS"}, {3900, 2350, 2350, 1660}, {"GW A (Ponto 1)", "41", "42", "43"},
         {"TOTAIS", "451", "462", "473"}},
    };
    auto* f = abre(1);
    // The form opens on yesterday's statistics.
    EXPECT_EQ(f->TipoRelatorio(), trVespera);
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Estatísticas (Véspera)"));
    for (const auto& c : casos) {
        f->EntradaVista(c.vista)->trigger();
        EXPECT_EQ(f->TipoRelatorio(), c.vista);
        EXPECT_EQ(f->lblTitulo->text(), QString::fromUtf8(c.titulo));
        ListaGrid* g = f->GridEX1;
        ASSERT_EQ(g->numeroColunas(), c.captions.size()) << c.vista;
        for (int i = 0; i < g->numeroColunas(); ++i) {
            EXPECT_EQ(g->caption(i), c.captions[i]) << c.vista;
            EXPECT_EQ(g->chaveColuna(i), c.chaves[i]) << c.vista;
            EXPECT_EQ(g->modelo()->coluna(i).larguraTwips, c.larguras[i]) << c.vista;
            EXPECT_EQ(g->modelo()->texto(0, i), c.primeiraLinha[i]) << c.vista << " col " << i;
            EXPECT_EQ(g->modelo()->texto(3, i), c.totais[i]) << c.vista << " col " << i;
        }
        EXPECT_EQ(g->numeroRegistros(), 4);
        EXPECT_TRUE(g->isVisibleTo(f));
        EXPECT_FALSE(f->GridEX2->isVisibleTo(f));
    }
    // The cost-sharing grid keeps its own layout.
    EXPECT_EQ(f->GridEX2->numeroColunas(), 6);
    EXPECT_EQ(f->GridEX2->caption(5), QStringLiteral("A Pagar R$"));
    EXPECT_TRUE(mensagens::shown().isEmpty());
}

TEST_F(GrupoKPZ, PrevisaoDeConsumoDatasPercentualEOrdemNumerica)
{
    // Bills dated 2000-12-31 23:45 (not shown: the year is not above 2000) and 2001-01-01 00:00.
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=527025 WHERE IDSubstation=1 AND IDGrandeza=2040");
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=527040 WHERE IDSubstation=2 AND IDGrandeza=2040");
    auto* f = abre(1);
    f->ExibeVista(trPrevisaoConsumo);
    ListaGrid* g = f->GridEX1;
    EXPECT_EQ(coluna(g, 1), (QStringList{"", "01/01/2001 00:00", "", ""}));
    EXPECT_EQ(coluna(g, 3), (QStringList{"85,00 %", "100,00 %", "", "92,50 %"}));
    // "%" sorts by the number: 85 before 92,5 before 100 (the empty cell first).
    g->clicaCabecalho(3);
    EXPECT_EQ(coluna(g, 3), (QStringList{"", "85,00 %", "92,50 %", "100,00 %"}));
    g->clicaCabecalho(3);
    EXPECT_EQ(coluna(g, 3).first(), QStringLiteral("100,00 %"));
    // "TOTAIS" moves with its values.
    EXPECT_EQ(coluna(g, 0)[1], QStringLiteral("TOTAIS"));
}

// The bill date is the portal's wall clock: on the days Brazil's clocks skipped midnight it shows that
// midnight, in any zone the workstation runs in.
TEST_F(GrupoKPZ, DataDaUltimaFaturaNosDiasSemMeiaNoite)
{
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=9355680 WHERE IDSubstation=1 AND IDGrandeza=2040");  // 15/10/2017 00:00
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=9910086 WHERE IDSubstation=2 AND IDGrandeza=2040");  // 04/11/2018 00:06
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=12716047 WHERE IDSubstation=3 AND IDGrandeza=2040"); // 05/03/2024 14:07
    auto* f = abre(1);
    f->ExibeVista(trPrevisaoConsumo);
    EXPECT_EQ(coluna(f->GridEX1, 1), (QStringList{"15/10/2017 00:00", "04/11/2018 00:00", "05/03/2024 14:15", ""}));
}

TEST_F(GrupoKPZ, TrocarDeVistaNaoLeDeNovoMudarOAgrupamentoLe)
{
    auto* f = abre(1);
    EXPECT_EQ(f->GridEX1->modelo()->texto(0, 1), QStringLiteral("10"));
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=11 WHERE IDSubstation=1 AND IDGrandeza=2055");
    f->mnuMesAtual->trigger();
    f->mnuVespera->trigger();
    EXPECT_EQ(f->GridEX1->modelo()->texto(0, 1), QStringLiteral("10"));  // the loaded records
    f->cboAgrupar->setCurrentIndex(agCidade);
    f->mnuVespera->trigger();
    EXPECT_EQ(f->GridEX1->modelo()->texto(0, 0), QStringLiteral("Curitiba"));
    EXPECT_EQ(f->GridEX1->modelo()->texto(0, 1), QStringLiteral("31"));
    // Another group through the combo and "Ok": the same view for the new group.
    f->cboGrupo->setCurrentIndex(f->cboGrupo->findText(QStringLiteral("Norte")));
    f->cmdOK->click();
    EXPECT_EQ(f->IDGrupo(), 2);
    EXPECT_EQ(f->TipoRelatorio(), trVespera);
    EXPECT_EQ(coluna(f->GridEX1, 0), (QStringList{"", "TOTAIS"}));  // grouped by city: no city
}

TEST_F(GrupoKPZ, CargaQueFalhaAvisaENaoMostraParte)
{
    // A Null value on a summed quantity of the last point fails the load after two records were built.
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=NULL WHERE IDSubstation=3 AND IDGrandeza=2055");
    auto* f = abre(1);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(f->Grandezas().isEmpty());
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("não foi exibido")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmGrupoKPZ.GrandezasOnLineDoGrupo - Erro: ")));

    // The failed load is not kept: the next view reads again.
    exec(dbs.portal(), "UPDATE GrandezasOnLine SET Valor=30 WHERE IDSubstation=3 AND IDGrandeza=2055");
    f->mnuMesAtual->trigger();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 4);

    // Without a portal: the same message, no rows.
    mensagens::clear();
    tiraPortal(Queda::Ausente);
    f->cboAgrupar->setCurrentIndex(agEstado);
    f->mnuMesAtual->trigger();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(mensagens::shown().size(), 1);
}

// A label that could not be read is no empty label: grouped by line of business or by utility, a name
// that could not be read fails the load, which is told, shows nothing and exports nothing.
TEST_F(GrupoKPZ, RotuloQueNaoPodeSerLidoNaoViraRotuloVazio)
{
    struct Caso {
        int agrupamento;
        bool negocio; // the names of the lines of business live in the business database
        const char* trecho;
        const char* tabela;
    };
    const Caso casos[] = {
        {agRamoAtividade, true, "FROM QVR_RamoAtividade", "QVR_RamoAtividade"},
        {agConcessionaria, false, "FROM Concessionarias", "Concessionarias"},
    };
    auto* f = abre(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        mensagens::clear();
        f->cboAgrupar->setCurrentIndex(c.agrupamento);
        {
            LeituraNegadaNoComando negada(c.negocio ? dbs.business() : dbs.portal(), QLatin1String(c.trecho), {QLatin1String(c.tabela)});
            f->mnuMesAtual->trigger();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
        EXPECT_TRUE(f->Grandezas().isEmpty());
        EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("não foi exibido")));
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        f->imgExcel->click();
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Os dados deste relatório não puderam ser lidos no portal: nada foi exportado."));
        EXPECT_TRUE(QDir(dbs.folder()).entryList({QStringLiteral("GRUPOS_*.csv")}).isEmpty());
        // Read whole, the labels are there.
        f->mnuVespera->trigger();
        EXPECT_FALSE(nomes(f->Grandezas()).contains(QString()));
        EXPECT_GT(f->GridEX1->numeroRegistros(), 0);
    }
}

// A group list that could not be read is not a portal without groups.
TEST_F(GrupoKPZ, ListaDeGruposQueNaoPodeSerLidaNaoPedeUmGrupo)
{
    {
        LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("FROM GRUPOS ORDER BY"), {QStringLiteral("GRUPOS")});
        auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(f->cboGrupo->count(), 1);
    }
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler no portal a lista de grupos; nenhum grupo pode ser analisado agora."));
}

TEST_F(GrupoKPZ, GrupoSemLinhasNaoFicaComoResposta)
{
    auto* f = abre(3);
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    exec(dbs.portal(), "INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) VALUES (5, 10, 5)");
    f->mnuMesAnterior->trigger();
    EXPECT_EQ(f->GridEX1->numeroRegistros(), 2);
}

TEST_F(GrupoKPZ, EscolhaDoGrupoAoAbrirEGrupoInexistente)
{
    // With group 1 in the portal the form opens on it; DefineGrupo of an unlisted id selects the placeholder.
    auto* f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    EXPECT_EQ(f->cboGrupo->currentText(), QStringLiteral("Centro"));
    EXPECT_EQ(f->IDGrupo(), 1);
    f->mnuMesAtual->trigger();
    f->DefineGrupo(99);
    EXPECT_EQ(f->cboGrupo->currentIndex(), 0);
    EXPECT_EQ(f->IDGrupo(), 0);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Selecione um grupo para análise"));
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Estatísticas (Mês Atual)"));
    Forms::unload(QStringLiteral("frmGrupoKPZ"));

    // Without group 1: the first group by name.
    exec(dbs.portal(), "DELETE FROM GRUPOS WHERE GROUPSID=1");
    f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    EXPECT_EQ(f->cboGrupo->currentText(), QStringLiteral("Norte"));
    Forms::unload(QStringLiteral("frmGrupoKPZ"));

    // Without any group: the placeholder and the message once.
    exec(dbs.portal(), "DELETE FROM GRUPOS");
    mensagens::clear();
    f = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    EXPECT_EQ(f->cboGrupo->currentIndex(), 0);
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Estatísticas (Véspera)"));
}

TEST_F(GrupoKPZ, ExportaOGridDaVistaEEscFecha)
{
    auto* f = abre(1);
    mensagens::queueAnswer(vbYes);
    f->imgExcel->click();
    const QStringList arquivos = QDir(dbs.folder()).entryList({QStringLiteral("GRUPOS_*.csv")});
    ASSERT_EQ(arquivos.size(), 1);
    QFile csv(QDir(dbs.folder()).filePath(arquivos.first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString texto = FromAnsi(csv.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ponto Medição;Consumo Fora Ponta;Consumo Ponta\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAIS;60;6")));

    // An empty group: nothing to export.
    f->DefineGrupo(3);
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    f->imgExcel->click();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não há registros para gerar o arquivo"));

    // Esc in the grid closes the report.
    f->show();
    QTest::keyClick(f->GridEX1->view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGrupoKPZ")));
}

// The file holds what the report shows, not the values behind it: a consumption of 3000 and a demand
// of 1499,6 grouped and rounded, an amount of 1200,5 and a unit cost of 400,1666... to the cent, the
// last bill of 04/11/2018 01:00 (a day Brazil's clocks went forward at midnight) to the minute, and the
// share of 85 with its sign. Only the group's own point is written, the other group's points are not.
TEST_F(GrupoKPZ, ExportaOQueCadaVistaMostra)
{
    const double minutosAteAFatura = 9910140; // from 01/01/2000 00:00 to 04/11/2018 01:00
    grandezas(6, {{2053, 1499.6}, {2041, 2000}, {2042, 1000}, {2043, 1200.5}, {2040, minutosAteAFatura}, {2020, 850}, {2024, 1000}});
    auto* f = abre(2);
    const struct {
        int vista;
        const char* arquivo;
    } casos[] = {
        {trValoresMedidos, "Ponto Medição;Demanda;Consumo;Total R$;C.Unitário\r\n"
                           "GW D (Norte);1.500;3.000;1.200,50;400,17\r\n"
                           "TOTAIS;1.500;3.000;1.200,50;\r\n"},
        {trPrevisaoConsumo, "Ponto Medição;Ultima Fatura;Medido;%;Projetado\r\n"
                            "GW D (Norte);04/11/2018 01:00;850;85,00 %;1.000\r\n"
                            "TOTAIS;;850;85,00 %;1.000\r\n"},
    };
    const QDir pasta(dbs.folder());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vista);
        f->EntradaVista(c.vista)->trigger();
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        f->imgExcel->click();
        const QStringList arquivos = pasta.entryList({QStringLiteral("GRUPOS_*.csv")});
        ASSERT_EQ(arquivos.size(), 1);
        QFile arquivo(pasta.filePath(arquivos.first()));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(FromAnsi(arquivo.readAll()).toStdString(), c.arquivo);
        const QStringList diferentes = csv::Diferencas(csv::LeArquivo(arquivo.fileName()), csv::ComoMostra(*f->GridEX1));
        EXPECT_TRUE(diferentes.isEmpty()) << diferentes.join(u'\n').toStdString();
        arquivo.close();
        ASSERT_TRUE(arquivo.remove());
    }
}

} // namespace
