// The invoices-to-issue console: the window bounds and what each mode lists in each window, the
// filters and the contract mode, the current-account balances, the titles and totals, the grid, the
// editors a double-click opens, the return from them and the ways the console is reached.
#include "AuxiliaresDeTeste.h"
#include "../../customers/records/EditorEmpresaTeste.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "QuedaNasBombas.h"
#include "TickDoMenu.h"

#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/frmFaturasEmit.h"
#include "billing/invoices/modCondPgto.h"
#include "billing/accounts/frmFaturaOP.h"
#include "billing/invoices/modFaturasEmit.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "core/forms/modAguarde.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "production/modProdutos.h"
#include "shell/modDireitos.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <sqlite3.h>

#include <algorithm>

namespace {

const QString kConsole = QStringLiteral("frmFaturasEmit");
QDateTime DH(int a, int m, int d, int h = 0, int n = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, n)); }

// ---- rules without the database ---------------------------------------------------------------

TEST(FaturasEmitRegras, WindowBoundsCountCalendarMonthsBackFromToday)
{
    const struct {
        QDate hoje;
        int janela;
        QDateTime inicio, fim;   // fim invalid: no upper bound
    } casos[] = {
        {QDate(2025, 3, 15), 1, DH(2025, 3, 1), QDateTime()},
        {QDate(2025, 3, 15), 2, DH(2025, 2, 1), DH(2025, 3, 1)},
        {QDate(2025, 3, 15), 3, DH(2025, 1, 1), DH(2025, 2, 1)},
        {QDate(2025, 3, 15), 4, DH(2024, 12, 1), DH(2025, 1, 1)},
        {QDate(2025, 1, 10), 2, DH(2024, 12, 1), DH(2025, 1, 1)},
        {QDate(2025, 1, 10), 4, DH(2024, 10, 1), DH(2024, 11, 1)},
        {QDate(2024, 3, 31), 2, DH(2024, 2, 1), DH(2024, 3, 1)},
        {QDate(2025, 3, 15), 0, QDateTime(), QDateTime()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString() + " janela " + std::to_string(c.janela));
        const LimitesJanela l = LimitesDaJanela(c.janela, c.hoje);
        EXPECT_EQ(l.inicio, c.inicio);
        EXPECT_EQ(l.fim, c.fim);
    }
}

TEST(FaturasEmitRegras, BalanceOfOpenMovements)
{
    const struct {
        const char* caso;
        QVector<MovimentoCC> movimentos;
        double saldo;
    } casos[] = {
        {"100 + 30 - 50", {{100, 0}, {30, 0}, {50, 1}}, 80},
        {"cut to cents", {{10.999, 0}}, 10.99},
        {"0,29 stays", {{0.29, 0}}, 0.29},
        {"credits above debits", {{20, 0}, {50, 1}}, 0},
        {"cancel out", {{50, 0}, {50, 1}}, 0},
        // Cents that cancel out are 0, not the 4,4e-16 their binary sum leaves; a cent left is a cent.
        {"1,10 + 2,20 - 3,30", {{1.10, 0}, {2.20, 0}, {3.30, 1}}, 0},
        {"0,10 + 0,20 - 0,30", {{0.10, 0}, {0.20, 0}, {0.30, 1}}, 0},
        {"a true 0,01 left", {{1.10, 0}, {2.20, 0}, {3.29, 1}}, 0.01},
        {"any other type is a debit", {{5, 2}, {1, 7}}, 6},
        {"no movement", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(BuscaValCC(c.movimentos), c.saldo);
    }
}

TEST(FaturasEmitRegras, TitlesTotalsAndCompanyDetails)
{
    const struct {
        long modo;
        int janela;
        QDate hoje;
        const char* titulo;
    } titulos[] = {
        {mfOPs, 0, QDate(2025, 1, 10), "OPs a Faturar"},
        {mfOPs, 3, QDate(2025, 1, 10), "OPs Faturadas (nov/24)"},
        {mfOPs, 1, QDate(2025, 1, 10), "OPs Faturadas (jan/25)"},
        {mfContratos, 0, QDate(2025, 1, 10), "Contratos a Faturar"},
        {mfContratos, 2, QDate(2025, 3, 31), "Contratos Faturados (fev/25)"},
        {mfContasCorrentes, 0, QDate(2025, 1, 10), "Contas Correntes a Faturar"},
        {mfContasCorrentes, 4, QDate(2025, 1, 10), "Contas Correntes (out/24)"},
        {mfSATs, 0, QDate(2025, 1, 10), "SATs a Faturar"},
        {mfSATs, 2, QDate(2025, 1, 10), "SATs Faturadas (dez/24)"},
    };
    for (const auto& t : titulos)
        EXPECT_EQ(TituloFaturas(t.modo, t.janela, t.hoje), U(t.titulo));
    EXPECT_EQ(TextoTotalFaturas(98765.4), QStringLiteral(" - R$ 98.765,40"));
    EXPECT_EQ(TextoTotalFaturas(0), QStringLiteral(" - R$ 0,00"));
    EXPECT_EQ(TituloFaturasContrato(false), QStringLiteral("Valores a Faturar"));
    EXPECT_EQ(TituloFaturasContrato(true), U("Histórico de Faturamentos"));

    const struct {
        QVariant cidade, estado;
        const char* detalhes;
    } detalhes[] = {
        {QStringLiteral(" Campinas "), QStringLiteral("SP"), "Acme Ltda (Campinas/SP)"},
        {QStringLiteral("Campinas"), QVariant(), "Acme Ltda (Campinas)"},
        {QVariant(), QStringLiteral("SP"), "Acme Ltda"},
        {QVariant(), QVariant(), "Acme Ltda"},
    };
    for (const auto& d : detalhes)
        EXPECT_EQ(DetalhesEmpresaFaturas(QStringLiteral("  Acme Ltda "), d.cidade, d.estado), U(d.detalhes));
    EXPECT_EQ(CondicaoResponsavelFaturas(0), QString());
    EXPECT_EQ(CondicaoResponsavelFaturas(12), QStringLiteral(" AND QVR_EMPRESAS.EMP_IDResponsavel=12"));
}

// ---- the database behind the console -----------------------------------------------------------

class Faturas : public EditorEmpresaTeste {
protected:
    void SetUp() override
    {
        EditorEmpresaTeste::SetUp();
        DescartaCacheEmpresas();
        DescartaCacheProdutos();
        bolModoDiscreto = false;
        // Acme: blocked (1), responsible Ana. Beta: no block (Null), nobody responsible. Gama: a
        // negative block, responsible Ana.
        idGama = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo, EMP_IDResponsavel, "
                                       "BLOCK_FINANCEIRO, CODIGO_SAP, EMP_Cidade) VALUES ('Gama SA', 'Gama', %1, %2, -1, ' 7033 ', "
                                       "'Campinas')")
                            .arg(idGrupoVazio)
                            .arg(idAna));
        idProduto = insere(QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD) VALUES ('GW-100')"));
    }
    void TearDown() override
    {
        bolModoDiscreto = false;
        EditorEmpresaTeste::TearDown();
    }

    // One billable item of a mode, identified by its number (order, contract or service-order
    // number). `faturado` with its date; `valor` the money value.
    void item(long modo, long numero, long empresa, bool faturado, const QDateTime& data, double valor, const QString& extra = {},
              const QString& valores = {})
    {
        const QString dataSQL = data.isValid() ? FormatDateSQL(data, intTipoBanco, true) : QStringLiteral("NULL");
        if (modo == mfOPs)
            executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Preco_Prod, PDC_Preco_Serv, "
                                   "PDC_QtdEntregue, PDC_Faturado, PDC_Baixa, PDC_Data_Fatura, PDC_Data_Entrega, CODIGO_ERP%1) "
                                   "VALUES (%2, %3, %4, %5, 0, 1, %6, 1, %7, %8, ' OV9 '%9)")
                        .arg(extra)
                        .arg(numero)
                        .arg(empresa)
                        .arg(idProduto)
                        .arg(FormatNumSQL(valor))
                        .arg(faturado ? 1 : 0)
                        .arg(dataSQL, FormatDateSQL(DH(2024, 5, 6), intTipoBanco, true), valores));
        else if (modo == mfContratos)
            // A row to invoice carries the date it is to be invoiced on.
            executa(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_REAL, "
                                   "INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, FATURADO, ERP_NFISCAL%1) VALUES (%2, 0, %3, %4, %5, %6, "
                                   "%7, 'Mensalidade', %8, 0%9)")
                        .arg(extra)
                        .arg(numero)
                        .arg(data.isValid() ? dataSQL : FormatDateSQL(DH(2025, 3, 20), intTipoBanco, true))
                        .arg(empresa)
                        .arg(FormatNumSQL(valor))
                        .arg(FormatDateSQL(DH(2024, 3, 1), intTipoBanco, true), FormatDateSQL(DH(2024, 3, 31), intTipoBanco, true))
                        .arg(faturado ? 1 : 0)
                        .arg(valores));
        else
            executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, STATUS, VALOR, PRIORIDADE, DATA_SOLUCAO, FATURADO, "
                                   "DATA_FATURA%1) VALUES (%2, %3, 2, %4, 3, %5, %6, %7%8)")
                        .arg(extra)
                        .arg(numero)
                        .arg(empresa)
                        .arg(FormatNumSQL(valor))
                        .arg(FormatDateSQL(DH(2024, 6, 7, 9, 30), intTipoBanco, true))
                        .arg(faturado ? 1 : 0)
                        .arg(dataSQL, valores));
    }

    // The same items in every mode: invoiced ones around the month bounds of 15 March 2025 and
    // 10 January 2025 (numbers 1 to 7), items to invoice of the three companies (8 to 10) and items
    // never listed (90s).
    void semeia()
    {
        for (long modo : {long(mfOPs), long(mfContratos), long(mfSATs)}) {
            item(modo, 1, idBeta, true, DH(2025, 4, 10), 1);
            item(modo, 2, idBeta, true, DH(2025, 3, 1), 2);
            item(modo, 3, idBeta, true, DH(2025, 2, 28, 23, 59), 3);
            item(modo, 4, idBeta, true, DH(2025, 2, 1), 4);
            item(modo, 5, idBeta, true, DH(2025, 1, 31, 23, 59), 5);
            item(modo, 6, idBeta, true, DH(2024, 12, 1), 6);
            item(modo, 7, idBeta, true, DH(2024, 11, 30, 23, 59), 7);
            item(modo, 8, idAcme, false, QDateTime(), 80);
            item(modo, 9, idBeta, false, QDateTime(), 90);
            item(modo, 10, idGama, false, QDateTime(), 100);
            item(modo, 91, idBeta, false, QDateTime(), 0);    // no value
            item(modo, 92, idBeta, true, DH(2025, 3, 2), 0);
        }
        // Deliveries not written off, service orders not attended: never listed.
        item(mfOPs, 93, idBeta, false, QDateTime(), 5, QStringLiteral(""), QString());
        executa(QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_Baixa=0 WHERE PDC_NumOP=93"));
        item(mfSATs, 94, idBeta, false, QDateTime(), 5);
        executa(QStringLiteral("UPDATE QVR_SERVICOS SET STATUS=1 WHERE NUMERO=94"));
        // Contract 45 annex 7: one row invoiced long ago and one to invoice.
        item(mfContratos, 45, idBeta, true, DH(2019, 5, 5), 450, QStringLiteral(""), QString());
        item(mfContratos, 45, idBeta, false, QDateTime(), 451);
        executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET NUM_ANEXO=7 WHERE NUM_CONTRATO=45"));
        item(mfContratos, 45, idBeta, false, QDateTime(), 452);   // annex 0 of the same contract
    }

    // The numbers a selection listed, in its order.
    static QList<long> numeros(long modo, const ResultadoItens& r)
    {
        QList<long> n;
        for (const ItemFaturar& i : r.itens)
            n.append(modo == mfOPs ? i.NumeroOP : i.NumeroContrato);
        return n;
    }
    static QList<long> numeros(const ResultadoSATs& r)
    {
        QList<long> n;
        for (const SATFaturar& s : r.sats)
            n.append(s.NumeroSAT);
        return n;
    }

    void movimento(long empresa, double valor, int tipo, int conciliado = 0)
    {
        executa(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, VALOR_MOV, TIPO, CONCILIADO) VALUES (%1, %2, %3, %4, %5)")
                    .arg(empresa)
                    .arg(FormatDateSQL(DH(2025, 2, 3), intTipoBanco, true))
                    .arg(FormatNumSQL(valor))
                    .arg(tipo)
                    .arg(conciliado));
    }

    void sqliteDireto(const char* sql)
    {
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(arquivo, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(arquivo);
        sqlite3_close(arquivo);
    }

    // The console as the menu leaves it: loaded, shown and activated.
    frmFaturasEmit* console()
    {
        auto* f = Forms::get<frmFaturasEmit>(kConsole);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->cargas() >= 1; }));
        return f;
    }

    QString titulo(frmFaturasEmit* f) const { return f->quadro()->lblTitulo->text(); }
    QString texto(frmFaturasEmit* f, int registro, int coluna) const
    {
        return f->quadro()->GridEX1->modelo()->texto(registro, coluna);
    }
    // The first column's texts in display order.
    QStringList colunaExibida(frmFaturasEmit* f, int coluna) const
    {
        QStringList t;
        for (int r : f->quadro()->GridEX1->modelo()->registrosEmOrdem())
            t.append(texto(f, r, coluna));
        return t;
    }

    long idGama = 0, idProduto = 0;
};

TEST_F(Faturas, EachModeListsItsWindowWithItsFiltersAndTotal)
{
    semeia();
    const QDate marco(2025, 3, 15), janeiro(2025, 1, 10);
    const struct {
        QDate hoje;
        int janela;
        bool bloqueados;
        bool ana;
        QList<long> numeros;
    } casos[] = {
        {marco, 0, false, false, {8, 9, 10}},
        {marco, 0, true, false, {9, 10}},        // Acme is blocked; Gama's negative block is no block
        {marco, 0, false, true, {8, 10}},        // Ana's companies
        {marco, 0, true, true, {10}},
        {marco, 1, false, false, {2, 1}},        // from 1 March on, April included
        {marco, 2, false, false, {4, 3}},        // February, 23:59 of its last day included
        {marco, 3, false, false, {5}},
        {marco, 4, false, false, {6}},
        {marco, 2, false, true, {}},
        {janeiro, 1, false, false, {5, 4, 3, 2, 1}},
        {janeiro, 2, false, false, {6}},
        {janeiro, 3, false, false, {7}},
        {janeiro, 4, false, false, {}},
    };
    for (long modo : {long(mfOPs), long(mfContratos), long(mfSATs)}) {
        for (const auto& c : casos) {
            SCOPED_TRACE("modo " + std::to_string(modo) + " " + c.hoje.toString(Qt::ISODate).toStdString() + " janela "
                         + std::to_string(c.janela) + (c.bloqueados ? " sem bloqueados" : "") + (c.ana ? " Ana" : ""));
            FiltroFaturas f;
            f.hoje = c.hoje;
            f.janela = c.janela;
            f.ocultaBloqueados = c.bloqueados;
            f.idResponsavel = c.ana ? idAna : 0;
            QList<long> listados;
            double total = -1;
            if (modo == mfSATs) {
                const ResultadoSATs r = LeSATFaturar(dbs.business(), f);
                listados = numeros(r);
                total = r.total;
            } else {
                const ResultadoItens r = modo == mfOPs ? LeOPFaturar(dbs.business(), f) : LeContratosFaturar(dbs.business(), f);
                listados = numeros(modo, r);
                total = r.total;
            }
            QList<long> esperados = c.numeros;
            if (modo == mfContratos && c.janela == 0 && !c.ana)
                esperados.append({45, 45});   // contract 45's rows to invoice
            EXPECT_EQ(listados, esperados);
            double soma = 0;
            for (long n : esperados)
                soma += n == 45 ? 0 : (n <= 7 ? n : n * 10);
            if (modo == mfContratos && c.janela == 0 && !c.ana)
                soma += 451 + 452;
            EXPECT_NEAR(total, soma, 1e-9);
        }
    }
}

TEST_F(Faturas, ContractModeListsOneContractAndAnnexWhateverTheWindow)
{
    semeia();
    for (bool passados : {false, true}) {
        for (int janela : {0, 3}) {
            SCOPED_TRACE(std::string(passados ? "faturados" : "a faturar") + " janela " + std::to_string(janela));
            FiltroFaturas f;
            f.porAdendo = true;
            f.numContrato = 45;
            f.numAnexo = 7;
            f.passados = passados;
            f.janela = janela;
            const ResultadoItens r = LeContratosFaturar(dbs.business(), f);
            ASSERT_EQ(r.itens.size(), 1);
            EXPECT_DOUBLE_EQ(r.itens.first().ValorItem, passados ? 450 : 451);
            EXPECT_DOUBLE_EQ(r.total, passados ? 450 : 451);
        }
    }
}

TEST_F(Faturas, RowsCarryWhatTheGridShows)
{
    executa(QStringLiteral("INSERT INTO QVR_ENTREGAS (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Preco_Prod, PDC_Preco_Serv, "
                           "PDC_QtdEntregue, PDC_Faturado, PDC_Baixa) VALUES (77, %1, 9999, 100, 20, 3, 0, 1)")
                .arg(idGama));
    FiltroFaturas f;
    const ResultadoItens op = LeOPFaturar(dbs.business(), f);
    ASSERT_EQ(op.itens.size(), 1);
    const ItemFaturar& i = op.itens.first();
    EXPECT_DOUBLE_EQ(i.ValorOP, 360);
    EXPECT_DOUBLE_EQ(op.total, 360);
    EXPECT_FALSE(i.DataEntrega.isValid());
    EXPECT_EQ(i.CodigoProduto, QStringLiteral("? 9999 ?"));
    EXPECT_EQ(i.NomeEmpresa, QStringLiteral("Gama"));
    EXPECT_EQ(i.CodigoSAP, QStringLiteral("7033"));
    EXPECT_EQ(i.BloqueioFinanceiro, -1);

    executa(QStringLiteral("INSERT INTO QVR_SERVICOS (NUMERO, ID_EMPRESA, STATUS, VALOR, PRIORIDADE, DATA_SOLUCAO, FATURADO) "
                           "VALUES (5, %1, 2, 10, 1, %2, 1)")
                .arg(idBeta)
                .arg(FormatDateSQL(rt::DataHora(QDate::currentDate(), QTime(8, 15)), intTipoBanco, true)));
    f.janela = 1;
    const ResultadoSATs s = LeSATFaturar(dbs.business(), f);
    EXPECT_EQ(s.sats.size(), 0);   // invoiced without an invoice date: no window holds it
    f.janela = 0;
    executa(QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=0"));
    const ResultadoSATs s0 = LeSATFaturar(dbs.business(), f);
    ASSERT_EQ(s0.sats.size(), 1);
    EXPECT_EQ(s0.sats.first().DataFatura, s0.sats.first().DataSolucao);   // no invoice date: the solution date
}

TEST_F(Faturas, CurrentAccountsListCompaniesWithABalance)
{
    movimento(idAcme, 100, 0);
    movimento(idAcme, 30, 0);
    movimento(idAcme, 50, 1);
    movimento(idBeta, 20, 0);
    movimento(idBeta, 50, 1);
    movimento(idGama, 10.999, 0);
    movimento(idGama, 0.29, 0);
    movimento(idGama, 1000, 0, 1);   // closed: not counted
    const long delta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Delta', 'Delta')"));
    movimento(delta, 50, 0);
    movimento(delta, 50, 1);
    const long epsilon = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Estado) "
                                               "VALUES ('Epsilon', 'Eps', 'MG')"));
    movimento(epsilon, 5, 2);

    const struct {
        bool bloqueados;
        bool ana;
        QList<long> empresas;
        double total;
    } casos[] = {
        {false, false, {idAcme, idGama, epsilon}, 96.28},
        {true, false, {idGama, epsilon}, 16.28},
        {false, true, {idAcme, idGama}, 91.28},
    };
    for (const auto& c : casos) {
        FiltroFaturas f;
        f.ocultaBloqueados = c.bloqueados;
        f.idResponsavel = c.ana ? idAna : 0;
        int empresas = 0;
        const ResultadoItens r = LeContasFaturar(dbs.business(), f, [&] { ++empresas; });
        QList<long> ids;
        for (const ItemFaturar& i : r.itens)
            ids.append(i.IDEmpresaItem);
        EXPECT_EQ(ids, c.empresas);
        EXPECT_NEAR(r.total, c.total, 1e-9);
        EXPECT_TRUE(r.saldosNaoLidos.isEmpty());
        EXPECT_GE(empresas, ids.size());
    }
    FiltroFaturas f;
    const ResultadoItens r = LeContasFaturar(dbs.business(), f);
    ASSERT_EQ(r.itens.size(), 3);
    EXPECT_NEAR(r.itens[0].ValorItem, 80, 1e-9);
    EXPECT_NEAR(r.itens[1].ValorItem, 11.28, 1e-9);
    EXPECT_EQ(r.itens[1].DetalhesEmpresa, QStringLiteral("Gama SA (Campinas)"));
    EXPECT_EQ(r.itens[2].DetalhesEmpresa, QStringLiteral("Epsilon"));
    EXPECT_EQ(r.itens[2].NomeEmpresa, QStringLiteral("Eps"));

    // A movement that is not a number: the company is reported, never listed with a partial sum.
    sqliteDireto("UPDATE QVR_CONTAS_CORRENTES SET VALOR_MOV='abc' WHERE VALOR_MOV=30");
    const ResultadoItens ruim = LeContasFaturar(dbs.business(), f);
    QList<long> ids;
    for (const ItemFaturar& i : ruim.itens)
        ids.append(i.IDEmpresaItem);
    EXPECT_EQ(ids, (QList<long>{idGama, epsilon}));
    EXPECT_EQ(ruim.saldosNaoLidos, QStringList{QStringLiteral("Acme")});
    EXPECT_NEAR(ruim.total, 16.28, 1e-9);
}

// Open movements that cancel out to the cent leave nothing to invoice: the company is not listed (never
// with R$ 0,00) and adds nothing to the total, in either order of its movements; a true cent is listed.
TEST_F(Faturas, MovementsThatCancelOutToTheCentAreNotListed)
{
    movimento(idAcme, 1.10, 0);
    movimento(idAcme, 2.20, 0);
    movimento(idAcme, 3.30, 1);
    movimento(idBeta, 0.30, 1);
    movimento(idBeta, 0.10, 0);
    movimento(idBeta, 0.20, 0);
    movimento(idGama, 1.10, 0);
    movimento(idGama, 2.20, 0);
    movimento(idGama, 3.29, 1);
    FiltroFaturas f;
    const ResultadoItens r = LeContasFaturar(dbs.business(), f);
    ASSERT_EQ(r.itens.size(), 1);
    EXPECT_EQ(r.itens[0].IDEmpresaItem, idGama);
    EXPECT_EQ(r.itens[0].ValorItem, 0.01);
    EXPECT_EQ(r.total, 0.01);
}

// The current accounts are summed company by company, a pump at each company while the movements are
// read. The main window's tick inside those pumps neither reopens the connection under the read (which
// would end it early and show a part as the whole) nor replays the portal queue on it while its result
// is open: every company is listed with the whole total, and both acts come at the top level after it.
TEST_F(Faturas, TheMainWindowsTickInsideTheCurrentAccountsLeavesThemWhole)
{
    movimento(idAcme, 100, 0);
    movimento(idAcme, 20, 1);
    movimento(idBeta, 30, 0);
    movimento(idGama, 11.25, 0);
    movimento(idGama, 1000, 0, 1); // closed: not counted
    executa(QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, "
                           "'GRUPOS', 'INSERT', 'INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (9, ''Fila'')')"));
    const auto empresas = [](frmFaturasEmit* f) {
        QList<long> ids;
        for (const ItemFaturar& i : f->itens())
            ids.append(i.IDEmpresaItem);
        return ids;
    };
    const auto replicadas = [] {
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"));
        return rs->value(0).toLongLong();
    };
    auto* f = console();
    f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
    const QList<long> inteira = empresas(f);
    const QString total = titulo(f);
    ASSERT_GE(inteira.size(), 2);

    TickDoMenu tick(dbs.folder());
    tick.nosLacos();
    f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
    tick.parar();
    EXPECT_GT(tick.ticks(), 2);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(empresas(f), inteira);
    EXPECT_EQ(titulo(f), total);
    EXPECT_EQ(replicadas(), 0);

    tick.tica();
    EXPECT_FALSE(tick.conexoesIntactas());
    EXPECT_EQ(replicadas(), 1);
}

// A result its connection dropped in the middle of the read (closed and opened again under a pump)
// fails at the next company's row: the companies summed so far are not shown as the list; the console
// says it could not.
TEST_F(Faturas, CurrentAccountsCutShortUnderTheirPumpAreNotShownAsTheList)
{
    movimento(idAcme, 100, 0);
    movimento(idBeta, 30, 0);
    movimento(idGama, 11.25, 0);
    auto* f = console();
    mensagens::clear();
    {
        QuedaNasBombas queda; // the first pump inside the read drops it
        f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
        ASSERT_GT(queda.vezes(), 0);
    }
    EXPECT_TRUE(f->itens().isEmpty());
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->total(), 0);
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_TRUE(mensagens::last().prompt.startsWith(U("Não foi possível buscar"))) << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmFaturasEmit.BuscaContasFaturar - Erro: ")))
        << logDoDia().toStdString();
}

// ---- the console window -------------------------------------------------------------------------

TEST_F(Faturas, LoadingShowsTheContractsOrTheCurrentAccountsWhenInvoicesAreBlocked)
{
    semeia();
    // As the main menu opens it: the wait box first, which the console closes once it has listed.
    MostraAguarde(QString(), false);
    ASSERT_TRUE(VerificaFormCarregado(QStringLiteral("frmAguarde")));
    auto* f = console();
    EXPECT_TRUE(QTest::qWaitFor([] { return !VerificaFormCarregado(QStringLiteral("frmAguarde")); }));
    EXPECT_EQ(f->windowTitle(), U("Gestão de Faturas"));
    EXPECT_EQ(f->modo(), mfContratos);
    EXPECT_EQ(f->cboSelecao->count(), 5);
    EXPECT_EQ(f->cboSelecao->currentIndex(), 0);
    EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("-- Todos --"));
    EXPECT_EQ(f->cboAutor->count(), 4);   // Ana, Bruno, Davi and "-- Todos --"
    EXPECT_TRUE(f->quadro()->ButtonBar1->habilitado(QStringLiteral("FatLote")));   // the batch screen is in the program
    EXPECT_EQ(f->cargas(), 1);
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 5);
    EXPECT_EQ(titulo(f), QStringLiteral("Contratos a Faturar - R$ 1.173,00"));
    // Sorted by company.
    EXPECT_EQ(colunaExibida(f, 2), (QStringList{QStringLiteral("Acme"), QStringLiteral("Beta"), QStringLiteral("Beta"),
                                                QStringLiteral("Beta"), QStringLiteral("Gama")}));
    Forms::unload(kConsole);

    lngConfiguracao = 1 << cfgBloqueiaFaturas;
    movimento(idBeta, 12.5, 0);
    auto* g = console();
    EXPECT_EQ(g->modo(), mfContasCorrentes);
    EXPECT_EQ(titulo(g), QStringLiteral("Contas Correntes a Faturar - R$ 12,50"));
    EXPECT_FALSE(VerificaFormCarregado(QStringLiteral("frmAguarde")));
    // The activation that comes back from the current accounts' wait box lists nothing again (it
    // would show the wait box again, and so on); a later one does.
    g->Form_Activate();
    QTest::qWait(50);
    EXPECT_EQ(g->cargas(), 1);
    QTest::qWait(1100);
    g->Form_Activate();
    EXPECT_TRUE(QTest::qWaitFor([g] { return g->cargas() == 2; }));
}

TEST_F(Faturas, ModesWindowsTitlesAndCells)
{
    semeia();
    movimento(idBeta, 12.5, 0);
    auto* f = console();
    QAbstractItemModelTester tester(f->quadro()->GridEX1->modelo());
    ListaGrid* g = f->quadro()->GridEX1;
    const QString mes = rt::Format(rt::Date(), u"mmm/yy");

    f->ButtonBar1_Click(QStringLiteral("FATOPS"));
    EXPECT_EQ(g->numeroColunas(), 9);
    EXPECT_EQ(g->caption(8), QStringLiteral("Empresa-SAP"));
    EXPECT_EQ(titulo(f), QStringLiteral("OPs a Faturar - R$ 270,00"));
    ASSERT_EQ(f->itens().size(), 3);
    EXPECT_EQ(texto(f, 0, 6), QStringLiteral("BLQ"));   // Acme
    EXPECT_EQ(texto(f, 2, 6), QString());               // Gama, negative block
    EXPECT_EQ(texto(f, 0, 1), QStringLiteral("06/05/2024"));
    EXPECT_EQ(texto(f, 0, 3), QStringLiteral("GW-100"));
    EXPECT_EQ(texto(f, 0, 5), QStringLiteral("80,00"));
    EXPECT_EQ(texto(f, 0, 7), QStringLiteral("OV9"));

    // The window stays chosen when the mode changes.
    f->cboSelecao->setCurrentIndex(1);
    EXPECT_EQ(titulo(f), QStringLiteral("OPs Faturadas (") + mes + QStringLiteral(") - R$ 0,00"));
    f->ButtonBar1_Click(QStringLiteral("FATSATS"));
    EXPECT_EQ(f->IndiceSelecao(), 1);
    EXPECT_EQ(titulo(f), QStringLiteral("SATs Faturadas (") + mes + QStringLiteral(") - R$ 0,00"));
    f->cboSelecao->setCurrentIndex(0);
    ASSERT_EQ(f->sats().size(), 3);
    EXPECT_EQ(texto(f, 0, 1), QStringLiteral("07/06/2024 09:30"));
    EXPECT_EQ(texto(f, 0, 3), QStringLiteral("80,00"));

    // Contracts: periods as day and month.
    f->ButtonBar1_Click(QStringLiteral("FTCONTS"));
    EXPECT_EQ(texto(f, 0, 4), QStringLiteral("01/mar"));
    EXPECT_EQ(texto(f, 0, 5), QStringLiteral("31/mar"));

    // Current accounts of an invoiced window: nothing listed, the note in the grid's place, no total.
    f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
    EXPECT_EQ(titulo(f), QStringLiteral("Contas Correntes a Faturar - R$ 12,50"));
    EXPECT_TRUE(g->isVisibleTo(f));
    f->cboSelecao->setCurrentIndex(2);
    EXPECT_FALSE(g->isVisibleTo(f));
    EXPECT_TRUE(f->Label2->isVisibleTo(f));
    EXPECT_EQ(g->numeroRegistros(), 0);
    EXPECT_EQ(titulo(f), TituloFaturas(mfContasCorrentes, 2, QDate::currentDate()));
    f->cboSelecao->setCurrentIndex(0);
    EXPECT_TRUE(g->isVisibleTo(f));
    EXPECT_EQ(g->numeroRegistros(), 1);

    // Discreet mode: the title is not written.
    bolModoDiscreto = true;
    f->quadro()->lblTitulo->setText(QStringLiteral("Faturas a Emitir"));
    f->ButtonBar1_Click(QStringLiteral("FTCONTS"));
    EXPECT_EQ(titulo(f), QStringLiteral("Faturas a Emitir"));

    // "FatLote" leaves mode, list and title as they are.
    const int cargas = f->cargas();
    f->ButtonBar1_Click(QStringLiteral("FatLote"));
    EXPECT_EQ(f->cargas(), cargas);
    EXPECT_EQ(f->modo(), mfContratos);
    // It opens the batch screen beside the console, modeless.
    Form* lote = Forms::find(QStringLiteral("frmFaturamentoLote"));
    ASSERT_NE(lote, nullptr);
    EXPECT_TRUE(lote->isVisible());
    EXPECT_FALSE(lote->isModal());
}

TEST_F(Faturas, ActivationListsAnewUntilTheUserSortsOrGroups)
{
    semeia();
    auto* f = console();
    ListaGrid* g = f->quadro()->GridEX1;
    ASSERT_EQ(g->numeroRegistros(), 5);
    item(mfContratos, 11, idBeta, false, QDateTime(), 110);
    f->Form_Activate();
    EXPECT_TRUE(QTest::qWaitFor([g] { return g->numeroRegistros() == 6; }));

    // A click on the first column's header.
    QHeaderView* cabecalho = g->view()->horizontalHeader();
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                      QPoint(cabecalho->sectionViewportPosition(0) + 5, cabecalho->height() / 2));
    EXPECT_EQ(g->modelo()->colunaOrdenada(), 0);
    EXPECT_TRUE(f->ordenado());
    item(mfContratos, 12, idBeta, false, QDateTime(), 120);
    f->Form_Activate();
    QTest::qWait(50);
    EXPECT_EQ(g->numeroRegistros(), 6);
    // "Ok" still lists.
    f->cmdOK->click();
    EXPECT_EQ(g->numeroRegistros(), 7);
    // The button of the current mode lists again without rebuilding the columns: the grouping stays.
    g->agrupaPor(2);
    item(mfContratos, 15, idBeta, false, QDateTime(), 150);
    f->ButtonBar1_Click(QStringLiteral("FTCONTS"));
    EXPECT_EQ(g->numeroRegistros(), 8);
    EXPECT_EQ(g->colunaAgrupada(), 2);
    Forms::unload(kConsole);

    // Reopened, it lists again on activation.
    auto* h = console();
    EXPECT_FALSE(h->ordenado());
    item(mfContratos, 13, idBeta, false, QDateTime(), 130);
    h->Form_Activate();
    EXPECT_TRUE(QTest::qWaitFor([h] { return h->quadro()->GridEX1->numeroRegistros() == 9; }));
}

TEST_F(Faturas, ExportWritesTheListUnderItsPrefix)
{
    semeia();
    auto* f = console();
    const QDir pasta(dbs.folder());
    const QStringList filtro{QStringLiteral("FATURAS_*.csv")};
    mensagens::queueAnswer(vbNo);
    f->quadro()->imgExcel->click();
    EXPECT_TRUE(pasta.entryList(filtro).isEmpty());
    mensagens::queueAnswer(vbYes);
    f->quadro()->imgExcel->click();
    const QStringList arquivos = pasta.entryList(filtro);
    ASSERT_EQ(arquivos.size(), 1);
    QFile csv(pasta.filePath(arquivos.first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString conteudo = FromAnsi(csv.readAll());
    EXPECT_TRUE(conteudo.startsWith(QStringLiteral("Contrato;Data Fatura;Empresa;Valor (R$)"))) << conteudo.left(80).toStdString();
    EXPECT_EQ(conteudo.count(QStringLiteral("\r\n")), 6);
}

TEST_F(Faturas, AFailedSelectionShowsAnEmptyListAMessageAndNoTotal)
{
    semeia();
    auto* f = console();
    f->ButtonBar1_Click(QStringLiteral("FATSATS"));
    ASSERT_EQ(f->quadro()->GridEX1->numeroRegistros(), 3);
    // A date that is not a date, in the second row read: the rows read before it are not shown either.
    sqliteDireto("UPDATE QVR_SERVICOS SET DATA_SOLUCAO='abc' WHERE NUMERO=9");
    mensagens::clear();
    f->cmdOK->click();
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_TRUE(f->sats().isEmpty());
    EXPECT_EQ(f->total(), 0);
    EXPECT_EQ(titulo(f), QStringLiteral("SATs a Faturar"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(U("Não foi possível buscar")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmFaturasEmit.BuscaSATFaturar - Erro: ")));

    // A current account that cannot be summed: the others are listed, that company is named.
    movimento(idBeta, 10, 0);
    movimento(idGama, 20, 0);
    sqliteDireto("UPDATE QVR_CONTAS_CORRENTES SET VALOR_MOV='x' WHERE VALOR_MOV=10");
    mensagens::clear();
    f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
    ASSERT_EQ(f->itens().size(), 1);
    EXPECT_EQ(f->itens().first().IDEmpresaItem, idGama);
    EXPECT_EQ(titulo(f), QStringLiteral("Contas Correntes a Faturar - R$ 20,00"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("\nBeta\n"))) << mensagens::last().prompt.toStdString();
}

TEST_F(Faturas, DoubleClickOpensTheEditorOfTheMode)
{
    semeia();
    auto* f = console();
    ListaGrid* g = f->quadro()->GridEX1;

    // Contract invoice rows: a double-click on Acme's row opens the invoice editor with that row.
    const QModelIndex primeira = g->modelo()->index(0, 2);
    ASSERT_EQ(primeira.data().toString(), QStringLiteral("Acme"));
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
        abriu = true;
        auto* e = qobject_cast<frmFatContrato*>(d);
        EXPECT_EQ(e->txtNumContrato->text(), QStringLiteral("8"));
        EXPECT_EQ(e->IDEmpresaFC, idAcme);
        EXPECT_EQ(e->BloqueioFat, 1);
        EXPECT_EQ(e->txtNomeFantasia->text(), QStringLiteral("Acme"));
        // Meanwhile a new row to invoice arrives: the return lists it.
        item(mfContratos, 14, idBeta, false, QDateTime(), 140);
    });
    const QRect celula = g->view()->visualRect(primeira);
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFatContrato")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->numeroRegistros() == 6; }));

    // A row deleted since the listing.
    int registro14 = -1;
    for (int i = 0; i < f->itens().size(); ++i)
        if (f->itens()[i].NumeroContrato == 14)
            registro14 = i;
    ASSERT_GE(registro14, 0);
    executa(QStringLiteral("DELETE FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=14"));
    mensagens::clear();
    f->AbreRegistro(registro14);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Registro foi deletado"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFatContrato")));
    EXPECT_EQ(mensagens::pendingModals(), 0);

    // A stored row whose invoice date is Null (another program's write) is no deleted row: it opens.
    executa(QStringLiteral("UPDATE QVR_FATCONTRATOS SET DATA_FATURA=NULL WHERE NUM_CONTRATO=8"));
    bool abriuSemData = false;
    mensagens::clear();
    mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
        abriuSemData = true;
        auto* e = qobject_cast<frmFatContrato*>(d);
        EXPECT_EQ(e->txtNumContrato->text(), QStringLiteral("8"));
        EXPECT_TRUE(e->txtDataFatura->text().isEmpty());
    });
    int registro8 = -1;
    for (int i = 0; i < f->itens().size(); ++i)
        if (f->itens()[i].NumeroContrato == 8)
            registro8 = i;
    ASSERT_GE(registro8, 0);
    f->AbreRegistro(registro8);
    EXPECT_TRUE(abriuSemData);
    for (const auto& m : mensagens::shown())
        EXPECT_NE(m.prompt, QStringLiteral("Registro foi deletado"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFatContrato")));

    // Current accounts: the company's ledger.
    movimento(idGama, 40, 0);
    f->ButtonBar1_Click(QStringLiteral("FATFRANQS"));
    ASSERT_EQ(f->itens().size(), 1);
    bool ledger = false;
    mensagens::onNextModal(QStringLiteral("frmContasCorrentes"), [&](QDialog* d) {
        ledger = true;
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtNomeFantasia"))->text(), QStringLiteral("Gama"));
    });
    f->AbreRegistro(0);
    EXPECT_TRUE(ledger);

    // Service orders: the service-order editor, to bill it.
    f->ButtonBar1_Click(QStringLiteral("FATSATS"));
    ASSERT_EQ(f->sats().size(), 3);
    bool ordem = false;
    mensagens::onNextModal(QStringLiteral("frmOrdemServico"), [&](QDialog* d) {
        ordem = true;
        EXPECT_EQ(d->property("lngIDSAT").toLongLong(), f->sats().first().IDSAT);
        EXPECT_TRUE(d->property("bolFaturar").toBool());
    });
    f->AbreRegistro(0);
    EXPECT_TRUE(ordem);

    // Deliveries: the OP billing form, on the listed delivery of its company, to bill it.
    f->ButtonBar1_Click(QStringLiteral("FATOPS"));
    ASSERT_FALSE(f->itens().isEmpty());
    lngContextoTela = 0;
    bool faturaOP = false;
    mensagens::onNextModal(QStringLiteral("frmFaturaOP"), [&](QDialog* d) {
        faturaOP = true;
        auto* e = qobject_cast<frmFaturaOP*>(d);
        EXPECT_EQ(e->idOP(), f->itens().first().IDItem);
        EXPECT_EQ(e->idEmpresa(), f->itens().first().IDEmpresaItem);
        EXPECT_TRUE(e->cmdFaturar->isVisible());
        d->reject();
    });
    f->AbreRegistro(0);
    EXPECT_TRUE(faturaOP);
    EXPECT_EQ(lngContextoTela, ctFaturaOP);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFaturaOP")));
}

// A row another workstation invoiced after the listing, or took back in a list of invoiced rows, is not
// opened on what the list showed: the user is told, the list is read again without it, no row is
// changed and the ERP is handed nothing.
TEST_F(Faturas, ARowInvoicedOrTakenBackSinceTheListingIsToldAndListedAgain)
{
    semeia();
    item(mfContratos, 20, idGama, true, rt::Now(), 200); // invoiced this month
    const auto faturas = [&] {
        QStringList r;
        for (auto rs = dbs.business().openRecordset(
                 QStringLiteral("SELECT ID_REG_FAT, NUM_CONTRATO, FATURADO, NUMFATURA, ERP_STATUS FROM QVR_FATCONTRATOS ORDER BY ID_REG_FAT"));
             !rs->eof(); rs->moveNext())
            r << rs->field(0).toString() + u'|' + rs->field(1).toString() + u'|' + rs->field(2).toString() + u'|'
                     + rs->field(3).toString() + u'|' + rs->field(4).toString();
        return r;
    };
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        int selecao;
        long numero;
        const char* muda;
        const char* aviso;
    } casos[] = {
        {0, 9, "FATURADO=1, NUMFATURA='88'", "Este faturamento já foi faturado por outro usuário: a lista foi atualizada."},
        {1, 20, "FATURADO=0", "Este faturamento foi reaberto por outro usuário: a lista foi atualizada."},
    };
    auto* f = console();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        f->cboSelecao->setCurrentIndex(c.selecao);
        const auto posicao = [&] {
            for (int i = 0; i < f->itens().size(); ++i)
                if (f->itens()[i].NumeroContrato == c.numero)
                    return i;
            return -1;
        };
        const int registro = posicao();
        ASSERT_GE(registro, 0);
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_FATCONTRATOS SET ") + QLatin1String(c.muda)
                                  + QStringLiteral(" WHERE NUM_CONTRATO=") + QString::number(c.numero)));
        const QStringList antes = faturas();
        const long erpAntes = dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150"))->field(0).toLong();
        mensagens::clear();
        f->AbreRegistro(registro);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFatContrato")));
        EXPECT_EQ(mensagens::pendingModals(), 0);
        EXPECT_EQ(posicao(), -1);
        EXPECT_EQ(faturas(), antes);
        EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150"))->field(0).toLong(), erpAntes);
    }
}

// An invoice row opened from the console whose company header could not be read: the header stands
// empty, so neither the details spreadsheet nor a save goes from it, each saying what was not read.
TEST_F(Faturas, AnInvoiceRowWhoseCompanyCouldNotBeReadIsNeitherExportedNorSaved)
{
    semeia();
    auto* f = console();
    ASSERT_FALSE(f->itens().isEmpty());
    ASSERT_EQ(f->itens().first().NumeroContrato, 8);
    const auto faturas = [&] {
        QStringList r;
        for (auto rs = dbs.business().openRecordset(
                 QStringLiteral("SELECT ID_REG_FAT, DESCRICAO, VALOR_REAL, FATURADO FROM QVR_FATCONTRATOS ORDER BY ID_REG_FAT"));
             !rs->eof(); rs->moveNext())
            r << rs->field(0).toString() + u'|' + rs->field(1).toString() + u'|' + rs->field(2).toString() + u'|' + rs->field(3).toString();
        return r;
    };
    const QStringList antes = faturas();
    LeituraNegadaNoComando negada(cnLocal, QStringLiteral("SELECT EMP_NomeFantasia, EMP_RazaoSocial, EMP_Telefone"), {QStringLiteral("QVR_EMPRESAS")});
    mensagens::clear();
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
        abriu = true;
        auto* e = qobject_cast<frmFatContrato*>(d);
        EXPECT_EQ(e->txtNumContrato->text(), QStringLiteral("8"));
        EXPECT_TRUE(e->txtDetalhes_DblClick().isEmpty());
        EXPECT_EQ(mensagens::last().prompt, U("Os dados da empresa não puderam ser lidos do banco de dados: a planilha não foi gerada."));
        e->txtDescricao->setText(QStringLiteral("Editada"));
        QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, U("Não foi possível ler a empresa do faturamento do banco de dados.\rNada foi gravado."));
        d->reject();
    });
    f->AbreRegistro(0);
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(negada.recusou());
    EXPECT_EQ(faturas(), antes);
    EXPECT_TRUE(QDir(dbs.folder()).entryList({QStringLiteral("XLS_*.xls")}).isEmpty());
}

// An invoice row the console could not read is told so, never as one deleted, and its editor does not
// open empty.
TEST_F(Faturas, AnInvoiceRowThatCouldNotBeReadIsNotToldDeleted)
{
    semeia();
    auto* f = console();
    ASSERT_FALSE(f->itens().isEmpty());
    LeituraNegadaNoComando negada(cnLocal, QStringLiteral("WHERE ID_REG_FAT="), {QStringLiteral("QVR_FATCONTRATOS")});
    mensagens::clear();
    f->AbreRegistro(0);
    EXPECT_TRUE(negada.recusou());
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(U("Não foi possível ler este faturamento do banco de dados.\r")))
        << mensagens::last().prompt.toStdString();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFatContrato")));
}

TEST_F(Faturas, AnnexEditorOpensTheConsoleInContractMode)
{
    semeia();
    auto* anexo = Forms::get<frmContratoAnexo>(QStringLiteral("frmContratoAnexo"));
    ASSERT_NE(anexo, nullptr);
    anexo->txtNumContrato->setText(QStringLiteral("45"));
    anexo->txtNumAnexo->setText(QStringLiteral("7"));
    anexo->chkNFInstalacao->setChecked(true);
    for (bool passados : {false, true}) {
        bool abriu = false;
        mensagens::onNextModal(kConsole, [&](QDialog* d) {
            abriu = true;
            auto* f = qobject_cast<frmFaturasEmit*>(d);
            EXPECT_TRUE(QTest::qWaitFor([f] { return f->cargas() >= 1; }));
            EXPECT_TRUE(f->contratoPorAdendo());
            EXPECT_FALSE(f->quadro()->ButtonBar1->isEnabled());
            EXPECT_FALSE(f->cboSelecao->isEnabled());
            EXPECT_FALSE(f->cboAutor->isEnabled());
            EXPECT_FALSE(f->chkBloqueados->isEnabled());
            ASSERT_EQ(f->itens().size(), 1);
            EXPECT_EQ(f->quadro()->lblTitulo->text(),
                      passados ? U("Histórico de Faturamentos - R$ 450,00") : QStringLiteral("Valores a Faturar - R$ 451,00"));
        });
        if (passados)
            anexo->cmdPagtos->click();
        else
            anexo->cmdFatEmit->click();
        EXPECT_TRUE(abriu);
        EXPECT_FALSE(Forms::isLoaded(kConsole));
    }
    Forms::unload(QStringLiteral("frmContratoAnexo"));

    // The menu's console afterwards is the general one.
    auto* f = console();
    EXPECT_FALSE(f->contratoPorAdendo());
    EXPECT_TRUE(f->quadro()->ButtonBar1->isEnabled());
    EXPECT_EQ(f->itens().size(), 5);
}

} // namespace

// "-> SAP" of a contract invoice row the console opened hands it to the ERP only while its company's
// financial block stands as the console listed it: a company another workstation blocked after the
// listing - before the click, or while the ERP's dialog is up - gets nothing in the ERP, its row is not
// marked, no notice is queued and the user is told, not "marcado"; undisturbed, the row is marked. The
// company's other row and the other companies' rows stay as they were.
TEST_F(Faturas, TheErpGetsAnInvoiceRowOnlyWhileItsCompanyIsAsUnblockedAsListed)
{
    bolERPBaaN = true;
    arrCondPgto = {{1, QStringLiteral("Z030"), QStringLiteral("30 dias"), 30}, {2, QStringLiteral("Z000"), U("À vista"), 0}, {}};
    strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
    strEmailGerencia = QStringLiteral("gerencia@exemplo.com");
    strEmailFatBaaN = QStringLiteral("erp@exemplo.com");
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET CODIGO_SAP='702110', ISS=0 WHERE IDEMPRESA=%1").arg(idBeta));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const auto fatura = [&] {
        return insere(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (NUM_CONTRATO, NUM_ANEXO, DATA_FATURA, ID_EMPRESA, VALOR_NOMINAL, "
                                     "VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, DESCRICAO, DETALHES, TIPO_SERVICO, CondPgtoId, VENCIMENTO) "
                                     "VALUES (45, 7, %1, %2, 1000, 1234.5, '05/01/2024', '05/31/2024', 'Mensalidade', 'Linha 1', 1, 2, %3)")
                          .arg(FormatDateSQL(rt::Now().addDays(-2), 2, true))
                          .arg(idBeta)
                          .arg(FormatDateSQL(rt::DataHora(QDate::currentDate().addDays(20)), 2, true)));
    };
    item(mfContratos, 8, idAcme, false, QDateTime(), 80);
    const long vizinha = fatura();
    const QString linhas = QStringLiteral("SELECT * FROM QVR_FATCONTRATOS WHERE ID_REG_FAT<>%1 ORDER BY ID_REG_FAT");
    enum class Quando { Nunca, AntesDoClique, NoDialogo };
    const struct {
        const char* nome;
        Quando quando;
    } casos[] = {{"blocked before the click", Quando::AntesDoClique}, {"blocked while the ERP's dialog is up", Quando::NoDialogo},
                 {"undisturbed", Quando::Nunca}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=NULL WHERE IDEMPRESA=%1").arg(idBeta));
        const long id = fatura();
        const QString outrasAntes = despejo(dbs.business(), linhas.arg(id));
        const QString bloqueia = QStringLiteral("UPDATE QVR_EMPRESAS SET BLOCK_FINANCEIRO=1 WHERE IDEMPRESA=%1").arg(idBeta);
        auto* f = console();
        int registro = -1;
        for (int i = 0; i < f->itens().size(); ++i)
            if (f->itens()[i].IDItem == id)
                registro = i;
        ASSERT_GE(registro, 0);
        EXPECT_EQ(f->itens()[registro].BloqueioFinanceiro, 0);
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // no e-mail to the customer
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmFatContrato"), [&](QDialog* d) {
            abriu = true;
            auto* e = qobject_cast<frmFatContrato*>(d);
            ASSERT_TRUE(e->cmdBaaN->isEnabled());
            if (c.quando == Quando::AntesDoClique)
                ASSERT_TRUE(outra.execute(bloqueia));
            mensagens::onNextModal(QStringLiteral("frmFatBaaN"), [&](QDialog* b) {
                if (c.quando == Quando::NoDialogo)
                    ASSERT_TRUE(outra.execute(bloqueia));
                QTest::mouseClick(b->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
            });
            QTest::mouseClick(e->cmdBaaN, Qt::LeftButton);
            if (Forms::isLoaded(QStringLiteral("frmFatContrato")))
                e->unload();
        });
        f->AbreRegistro(registro);
        ASSERT_TRUE(abriu);
        const bool marca = c.quando == Quando::Nunca;
        EXPECT_EQ(mensagens::last().prompt,
                  marca ? QStringLiteral("Faturamento marcado para ser importado para o SAP!")
                        : U("O bloqueio financeiro da empresa deste faturamento foi alterado por outro usuário: nada foi enviado para o SAP."));
        auto conta = [&](const QString& sql) { return dbs.business().openRecordset(sql)->field(0).toLong(); };
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TSCINT992150 WHERE T_ORCA_O='ZN%1'").arg(10000000 + id)), marca ? 1 : 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT ERP_STATUS FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(id)), marca ? 1 : -1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), marca ? 2 : 0);
        EXPECT_EQ(despejo(dbs.business(), linhas.arg(id)), outrasAntes);
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        Forms::unload(kConsole);
    }
    EXPECT_EQ(dbs.business().openRecordset(QStringLiteral("SELECT ERP_STATUS FROM QVR_FATCONTRATOS WHERE ID_REG_FAT=%1").arg(vizinha))
                  ->field(0)
                  .toLong(),
              -1);
}
