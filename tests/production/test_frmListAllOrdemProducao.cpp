// The production and sales console: the order views with their ERP filter, period and searches, the
// contract views over the pending-contract search, titles, cells, opening rows in their editors,
// the export and the cancelled search.
#include "ArquivoBanco.h"
#include "ProducaoTeste.h"

#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/forms/frmAguarde.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "customers/records/modCacheEmpresas.h"
#include "production/frmListAllOrdemProducao.h"
#include "production/frmOrdemProducao.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QList<QPair<int, QPair<long, long>>>& contratosAbertos()
{
    static QList<QPair<int, QPair<long, long>>> l;
    return l;
}

class ConsoleOP : public ProducaoTeste {
protected:
    void SetUp() override
    {
        ProducaoTeste::SetUp();
        DescartaCacheEmpresas();
        bolModoDiscreto = false;
        idGW = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"));
        idEmpresa = insere(QString::fromUtf8("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, "
                                             "EMP_Estado) VALUES ('Acme', 'ACME MEDIÇÕES LTDA', 'Recife', 'PE')"));
    }
    void TearDown() override
    {
        ProducaoTeste::TearDown();
        DescartaCacheEmpresas();
    }

    static QString data(const QDate& d) { return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'"); }

    long ordem(long numero, const QString& colunas, const QString& valores)
    {
        return insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, %1) VALUES (%2, %3, %4, %5)")
                          .arg(colunas)
                          .arg(numero)
                          .arg(idEmpresa)
                          .arg(idGW)
                          .arg(valores));
    }

    long contrato(long numero, long anexo, int tipo, int kit, double adesao, long gateway = 0)
    {
        return insere(QStringLiteral(
                          "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, IDEMPRESA_INST, "
                          "DATA_INICIO_CONT, DATA_FINAL_CONT, DESCRICAO_CONT, CONTROLLERID, TIPO_CONTRATO, Modelo_Contrato, "
                          "TOTAL_ADESAO, Dias_Demonstracao, TIPO_SERV_ITEM_1, TIPO_SERV_ESP, INSTALACAO_QVR, KIT_STARTUP, "
                          "PROPRIEDADE_EQPTOS, TIPO_SERV_ITEM_2, TIPO_SERV_ITEM_3, TIPO_SERV_ITEM_4, TIPO_SERV_ITEM_5, TIPO_SERV_ITEM_6, "
                          "ID_PESSOA_CONTATO) VALUES (%1, %2, %3, %3, %4, %5, 'Contrato %1', %6, %7, 0, %8, 0, 1, 0, 1, %9, 0, "
                          "0, 0, 0, 0, 0, 0)")
                          .arg(numero)
                          .arg(anexo)
                          .arg(idEmpresa)
                          .arg(data(QDate(2024, 1, 1).addDays(numero)), data(QDate::currentDate().addYears(2)))
                          .arg(gateway)
                          .arg(tipo)
                          .arg(adesao, 0, 'f', 2)
                          .arg(kit));
    }

    frmListAllOrdemProducao* console()
    {
        auto* f = Forms::get<frmListAllOrdemProducao>(QStringLiteral("frmListAllOrdemProducao"));
        EXPECT_NE(f, nullptr);
        return f;
    }
    static void clica(frmListAllOrdemProducao* f, const char* chave)
    {
        QAction* b = f->quadro()->ButtonBar1->botao(QLatin1String(chave));
        ASSERT_NE(b, nullptr) << chave;
        b->trigger();
    }
    static QString numeros(frmListAllOrdemProducao* f)
    {
        QStringList n;
        for (const auto& o : f->ordens())
            n << QString::number(o.numOP);
        return n.join(u',');
    }
    static QString titulo(frmListAllOrdemProducao* f) { return f->quadro()->lblTitulo->text(); }
    // The text a cell shows, by display row and column key.
    static QString celula(frmListAllOrdemProducao* f, int linha, const char* chave)
    {
        ListaGrid* g = f->quadro()->GridEX1;
        const int c = g->indiceColuna(QLatin1String(chave));
        EXPECT_GE(c, 0) << chave;
        return g->view()->model()->index(linha, c).data().toString();
    }

    long idGW = 0, idEmpresa = 0;
};

TEST_F(ConsoleOP, OrderViewsListTheirOrdersByErpFilterAndPeriodWithTheirTotals)
{
    const QDate hoje = QDate::currentDate();
    const QDate mes(hoje.year(), hoje.month(), 1);
    const QDate anterior = mes.addMonths(-1), proximo = mes.addMonths(1);
    const QString cols = QStringLiteral("PDC_Baixa, PDC_Prioridade, PDC_Data_Pedido, PDC_Quantidade, PDC_Equip_Rest, "
                                        "PDC_Preco_Prod, PDC_Preco_Serv, CODIGO_ERP, PDC_Prazo_Entrega");
    ordem(1, cols, QStringLiteral("0, 2, %1, 5, 3, 10, 5, NULL, 30").arg(data(mes)));             // first day of the month
    ordem(2, cols, QStringLiteral("0, 1, %1, 2, 2, 100, NULL, 'SAP1', 10").arg(data(anterior.addDays(3))));
    ordem(3, cols, QStringLiteral("1, 1, %1, 4, 0, 10, 10, '   ', 5").arg(data(mes.addDays(2))));   // delivered
    ordem(4, cols, QStringLiteral("0, 1, %1, 1, 1, 7, 0, 'X', 5").arg(data(proximo)));            // end of the period
    ordem(5, cols, QStringLiteral("0, NULL, NULL, NULL, NULL, NULL, NULL, '', NULL"));              // Nulls: value 0

    // The menu shows the wait box before loading the console; the loaded console closes it.
    MostraAguarde(QString(), false);
    auto* f = console();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
    EXPECT_EQ(f->tipoLista(), -1);
    EXPECT_EQ(titulo(f), QString::fromUtf8("Produção / Vendas"));
    EXPECT_EQ(f->cboBaaN->currentText(), QStringLiteral("Todas"));
    EXPECT_FALSE(f->frmDatas->isVisibleTo(f));

    const QString inicioMes = rt::Format(rt::DataHora(mes), u"dd/mm/yyyy");
    const QString fimMes = rt::Format(rt::DataHora(proximo), u"dd/mm/yyyy");
    const QString inicioAnterior = rt::Format(rt::DataHora(anterior), u"dd/mm/yyyy");
    const QString tituloMes = QStringLiteral("Vendas de ") + rt::Format(rt::DataHora(mes), u"dd/mmm") +
                              QStringLiteral(" a ") + rt::Format(rt::DataHora(proximo), u"dd/mmm");
    const struct {
        const char* chave;
        int filtro;
        QString ordens;
        QString titulo;
    } casos[] = {
        {"OPPENDE", 0, QStringLiteral("5,2,4,1"), QString::fromUtf8("Ordens de Produção - R$ 252,00")},
        {"OPPENDE", 1, QStringLiteral("5,1"), QString::fromUtf8("Ordens de Produção - R$ 45,00")},
        {"OPPENDE", 2, QStringLiteral("2,4"), QString::fromUtf8("Ordens de Produção - R$ 207,00")},
        // Sales: start inclusive, end exclusive, delivered or not, valued by the ordered quantity.
        {"VENDPROD", 0, QStringLiteral("1,3"), tituloMes + QStringLiteral(" - R$ 155,00")},
        {"VENDPROD", 1, QStringLiteral("1,3"), tituloMes + QStringLiteral(" - R$ 155,00")},
        {"VENDPROD", 2, QString(), tituloMes + QStringLiteral(" - R$ 0,00")},
        {"VENDANTERIOR", 0, QStringLiteral("2"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " " + std::to_string(c.filtro));
        f->cboBaaN->setCurrentIndex(c.filtro);
        clica(f, c.chave);
        const bool vendas = QLatin1String(c.chave) != QLatin1String("OPPENDE");
        EXPECT_EQ(f->frmDatas->isVisibleTo(f), vendas);
        EXPECT_EQ(f->txtOP->isVisibleTo(f), !vendas);
        EXPECT_EQ(f->txtNPedido->isVisibleTo(f), !vendas);
        EXPECT_TRUE(f->cboBaaN->isVisibleTo(f));
        if (vendas) {
            // The period is preset and nothing is listed until its "Ok".
            EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
            const bool atual = QLatin1String(c.chave) == QLatin1String("VENDPROD");
            EXPECT_EQ(f->txtDataInicio->text(), atual ? inicioMes : inicioAnterior);
            EXPECT_EQ(f->txtDataFinal->text(), atual ? fimMes : inicioMes);
            f->Command1->click();
            EXPECT_FALSE(f->frmDatas->isVisibleTo(f));
        }
        EXPECT_EQ(numeros(f), c.ordens);
        EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), f->ordens().size());
        if (!c.titulo.isEmpty())
            EXPECT_EQ(titulo(f), c.titulo);
    }
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Vendas no Mês Anterior"));

    // Cells: the pending view shows what remains, the sales views what was ordered.
    f->cboBaaN->setCurrentIndex(0);
    clica(f, "OPPENDE");
    EXPECT_EQ(celula(f, 3, "NUMPED"), QStringLiteral("1"));
    EXPECT_EQ(celula(f, 3, "QTDE"), QStringLiteral("3"));
    EXPECT_EQ(celula(f, 3, "DATAPED"), inicioMes);
    EXPECT_EQ(celula(f, 3, "EMPRESA"), QString::fromUtf8("Acme Medições Ltda"));
    EXPECT_EQ(celula(f, 3, "PRODUTO"), QStringLiteral("GW-01"));
    EXPECT_EQ(celula(f, 3, "PRAZO"), QStringLiteral("30"));
    EXPECT_EQ(celula(f, 3, "VAL_TOTAL"), QStringLiteral("45,00"));
    EXPECT_EQ(celula(f, 3, "PRIORIDADE"), QStringLiteral("2"));
    EXPECT_EQ(celula(f, 0, "DATAPED"), QString());
    EXPECT_EQ(celula(f, 0, "VAL_TOTAL"), QStringLiteral("0,00"));
    clica(f, "VENDPROD");
    f->Command1->click();
    EXPECT_EQ(celula(f, 0, "QTDE"), QStringLiteral("5"));
    EXPECT_EQ(celula(f, 0, "VAL_TOTAL"), QStringLiteral("75,00"));

    // A period typed by the user; a date that is not one is refused and nothing runs.
    clica(f, "VENDANTERIOR");
    f->txtDataInicio->setText(rt::Format(rt::DataHora(anterior), u"dd/mm/yyyy"));
    f->txtDataFinal->setText(rt::Format(rt::DataHora(proximo.addDays(1)), u"dd/mm/yyyy"));
    f->Command1->click();
    EXPECT_EQ(numeros(f), QStringLiteral("2,1,3,4"));
    clica(f, "VENDANTERIOR");
    f->txtDataFinal->setText(QStringLiteral("31/02/2024"));
    mensagens::clear();
    f->Command1->click();
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(f->frmDatas->isVisibleTo(f));
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);

    // Discreet mode: no money in the title, the money column as always.
    bolModoDiscreto = true;
    clica(f, "OPPENDE");
    EXPECT_EQ(titulo(f), QString::fromUtf8("Ordens de Produção"));
    EXPECT_EQ(celula(f, 3, "VAL_TOTAL"), QStringLiteral("45,00"));
}

TEST_F(ConsoleOP, SearchBoxesOrderNumberCustomerOrderAndDate)
{
    const QString cols = QStringLiteral("PDC_Baixa, PDC_Pedido, PDC_Data_Pedido, PDC_Equip_Rest, PDC_Quantidade, "
                                        "PDC_Preco_Prod, PDC_Preco_Serv, CODIGO_ERP");
    ordem(10, cols, QStringLiteral("0, 'O''BRIEN-1', '2024-03-15 00:00:00', 1, 1, 10, 0, NULL"));
    ordem(11, cols, QStringLiteral("0, 'PC-200', '2024-03-16 00:00:00', 2, 2, 10, 0, NULL"));
    ordem(12, cols, QStringLiteral("1, 'PC-300', '2024-03-15 00:00:00', 0, 4, 10, 0, 'SAP'"));   // delivered
    auto* f = console();

    // The order number works before any view is chosen, delivered or not, and makes view 1 current.
    f->txtOP->setText(QStringLiteral("12"));
    f->cmdBuscar->click();
    EXPECT_EQ(numeros(f), QStringLiteral("12"));
    EXPECT_EQ(titulo(f), QString::fromUtf8("Ordem de Produção - R$ 0,00"));
    EXPECT_EQ(f->tipoLista(), 1);
    // The ERP filter still applies.
    f->cboBaaN->setCurrentIndex(1);
    f->cmdBuscar->click();
    EXPECT_EQ(numeros(f), QString());

    // Only a whole number: anything else is refused and the list stays.
    f->cboBaaN->setCurrentIndex(0);
    f->cmdBuscar->click();
    mensagens::clear();
    for (const char* texto : {"12abc", "1,5", "-3", "99999999999"}) {
        f->txtOP->setText(QLatin1String(texto));
        f->cmdBuscar->click();
        EXPECT_EQ(numeros(f), QStringLiteral("12")) << texto;
    }
    EXPECT_EQ(mensagens::shown().size(), 4);

    // The customer order is a prefix (its apostrophe is only a character); the date an exact day.
    const struct {
        QString pedido, data, ordens;
    } casos[] = {
        {QStringLiteral("O'BRIEN"), QString(), QStringLiteral("10")},
        {QStringLiteral("  PC"), QString(), QStringLiteral("11")},
        {QStringLiteral("PC-%0"), QString(), QStringLiteral("11")},
        {QString(), QStringLiteral("15/03/2024"), QStringLiteral("10")},
        {QString(), QStringLiteral("15/13/2024"), QStringLiteral("10,11")},   // not a date: no condition
        {QStringLiteral("x' OR 1=1 --"), QString(), QString()},
    };
    clica(f, "OPPENDE");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido.toStdString() + " " + c.data.toStdString());
        f->txtNPedido->setText(c.pedido);
        f->txtDataOP->setText(c.data);
        f->cmdBuscar->click();
        EXPECT_EQ(numeros(f), c.ordens);
    }

    // Typed quotes and "+" never reach the order box; leaving it with a number clears the others.
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->txtOP->clear();
    f->txtOP->setFocus();
    QTest::keyClicks(f->txtOP, QStringLiteral("1'\"+1"));
    EXPECT_EQ(f->txtOP->text(), QStringLiteral("11"));
    f->txtNPedido->setText(QStringLiteral("PC"));
    f->txtDataOP->setText(QStringLiteral("15/03/2024"));
    f->cboBaaN->setCurrentIndex(2);
    f->txtNPedido->setFocus();
    EXPECT_EQ(f->txtNPedido->text(), QString());
    EXPECT_EQ(f->txtDataOP->text(), QString());
    EXPECT_EQ(f->cboBaaN->currentIndex(), 0);
}

TEST_F(ConsoleOP, ContractViewsShowPendingContractsAndImplantationStages)
{
    contrato(7, 0, tcMonitoracao, 1, 150.5);
    contrato(8, 3, tcAnexo, 0, 0);
    contrato(9, 2, tcServicos, 0, 49.5);
    auto* f = console();
    clica(f, "CONTPEND");
    EXPECT_FALSE(f->fraLocalizar->isVisibleTo(f));
    ASSERT_EQ(f->contratos().size(), 3);
    EXPECT_EQ(titulo(f), QStringLiteral("Contratos Pendentes (3) - R$ 200,00"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Contratos Pendentes"));
    const struct {
        const char* numero;
        const char* anexo;
        const char* adesao;
        const char* pendencia;
    } linhas[] = {
        {"7", " - ", "150,50", "Não há"},
        {"8", "003", " -x- ", "Aguardando KIT"},
        {"9", "002", "49,50", "Aguardando KIT"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(celula(f, i, "NUMCONT"), QLatin1String(linhas[i].numero));
        EXPECT_EQ(celula(f, i, "NUMANEXO"), QLatin1String(linhas[i].anexo));
        EXPECT_EQ(celula(f, i, "VAL_TOTAL"), QLatin1String(linhas[i].adesao));
        EXPECT_EQ(celula(f, i, "STATUS"), QString::fromUtf8(linhas[i].pendencia));
    }
    EXPECT_EQ(celula(f, 0, "DATAINI"), QStringLiteral("08/01/2024"));
    EXPECT_EQ(celula(f, 0, "DESCRICAO"), QStringLiteral("Contrato 7"));

    // Implantations: the stage of each; with a gateway the portal grades it.
    executa(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, PERDATOTAL, ID_CONTRATO) VALUES ('GW', 0, 0)")));
    const long gw = long(dbs.portal().lastInsertId());
    contrato(20, 0, tcMonitoracao, 0, 10);
    contrato(21, 0, tcMonitoracao, 1, 10);
    contrato(22, 0, tcMonitoracao, 1, 10, gw);
    mensagens::clear();
    clica(f, "IMPLANTS");
    EXPECT_EQ(titulo(f), QString::fromUtf8("Implantações Pendentes (3) - R$ 30,00"));
    EXPECT_EQ(celula(f, 0, "STATUS"), QStringLiteral("**KIT STARTUP**"));
    EXPECT_EQ(celula(f, 1, "STATUS"), QStringLiteral("**SEM GATEWAY**"));
    EXPECT_EQ(celula(f, 2, "STATUS"), QString::fromUtf8("**INSTALAÇÃO***"));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // Without the portal the stages cannot be read: said once, not per contract.
    contrato(23, 0, tcMonitoracao, 1, 10, gw);
    auto portal = cnWeb;
    cnWeb.reset();
    clica(f, "IMPLANTS");
    cnWeb = portal;
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("etapas de implantação")));
    EXPECT_EQ(f->contratos().size(), 4);

    // An empty view: no count, a total of 0; back to an order view, the order layout returns.
    executa(QStringLiteral("DELETE FROM QVR_CONTRATOS"));
    clica(f, "CONTPEND");
    EXPECT_EQ(titulo(f), QStringLiteral("Contratos Pendentes - R$ 0,00"));
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    clica(f, "OPPENDE");
    EXPECT_TRUE(f->fraLocalizar->isVisibleTo(f));
    EXPECT_GE(f->quadro()->GridEX1->indiceColuna(QStringLiteral("PRIORIDADE")), 0);
}

TEST_F(ConsoleOP, DoubleClickOpensTheOrderOrTheContractInItsEditor)
{
    contratosAbertos().clear();
    for (int tipo : {tcAnexo, tcServicos})
        RegistraAbridorContrato(tipo, [tipo](long num, long anexo) { contratosAbertos() << qMakePair(tipo, qMakePair(num, anexo)); });
    ordem(31, QStringLiteral("PDC_Baixa, PDC_Equip_Rest"), QStringLiteral("0, 1"));
    contrato(41, 0, tcMonitoracao, 0, 10);
    contrato(42, 5, tcAnexo, 0, 10);
    contrato(43, 6, tcServicos, 0, 10);
    auto* f = console();
    ListaGrid* g = f->quadro()->GridEX1;

    // Nothing listed yet: nothing opens.
    f->GridEX1_DblClick();
    EXPECT_EQ(mensagens::pendingModals(), 0);

    clica(f, "OPPENDE");
    QString aberta;
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
        aberta = static_cast<frmOrdemProducao*>(d)->txtNumOP->text();
        d->reject();
    });
    g->setRegistroAtual(0);
    emit g->abreLinha(0);
    EXPECT_EQ(aberta, QStringLiteral("31"));
    EXPECT_EQ(lngContextoTela, ctOrdensProducao);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOrdemProducao")));

    clica(f, "CONTPEND");
    ASSERT_EQ(f->contratos().size(), 3);
    QString contratoAberto;
    mensagens::onNextModal(QStringLiteral("frmContratoMonit"), [&](QDialog* d) {
        contratoAberto = static_cast<frmContratoMonit*>(d)->txtNumContrato->text();
        d->reject();
    });
    for (int r = 0; r < 3; ++r) {
        g->setRegistroAtual(r);
        emit g->abreLinha(r);
    }
    EXPECT_EQ(rt::Val(contratoAberto), 41);
    const QList<QPair<int, QPair<long, long>>> esperado = {{tcAnexo, {42, 5}}, {tcServicos, {43, 6}}};
    EXPECT_EQ(contratosAbertos(), esperado);
    // The list is not read again after an editor closes.
    EXPECT_EQ(f->contratos().size(), 3);
}

TEST_F(ConsoleOP, ExportWritesTheGridUnderItsPrefix)
{
    ordem(51, QStringLiteral("PDC_Baixa, PDC_Equip_Rest, PDC_Preco_Prod, PDC_Preco_Serv"), QStringLiteral("0, 2, 10.5, 1"));
    auto* f = console();
    clica(f, "OPPENDE");
    mensagens::queueAnswer(vbYes);
    f->quadro()->imgExcel->click();
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::shown().first().prompt, QStringLiteral("Tem certeza de que deseja exportar os dados para um arquivo texto?"));
    const QStringList arquivos = QDir(dbs.folder()).entryList({QStringLiteral("ORDEM_PRODUCAO_*.csv")});
    ASSERT_EQ(arquivos.size(), 1);
    QFile csv(QDir(dbs.folder()).filePath(arquivos.first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(csv.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("OP;Data Pedido;Quant.;Produto;Empresa;Prazo;Total (R$);PR"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("51;"))) << texto.toStdString();
    // The total as the list shows it.
    EXPECT_TRUE(texto.contains(QStringLiteral(";23,00;"))) << texto.toStdString();
}

// A product code or company name that could not be read fails the list as one read: no order is
// listed (nor exported) with an empty code or name, and the user is told; read again, both are back.
TEST_F(ConsoleOP, AProductCodeOrCompanyNameThatCouldNotBeReadFailsTheListAndItsExport)
{
    ordem(51, QStringLiteral("PDC_Baixa, PDC_Equip_Rest, PDC_Preco_Prod, PDC_Preco_Serv"), QStringLiteral("0, 2, 10.5, 1"));
    const struct {
        const char* trecho;
        const char* tabela;
    } leituras[] = {{"COD_QVR_PROD FROM QVR_PRODUTOS", "QVR_PRODUTOS"}, {"EMP_NOMEFANTASIA FROM QVR_EMPRESAS", "QVR_EMPRESAS"}};
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.tabela);
        auto* f = console();
        DescartaCacheProdutos();
        DescartaCacheEmpresas();
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(cnLocal, QLatin1String(l.trecho), {QLatin1String(l.tabela)});
            clica(f, "OPPENDE");
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_TRUE(f->ordens().isEmpty());
        EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível ler a lista")));
        mensagens::queueAnswer(vbYes);
        f->quadro()->imgExcel->click();
        EXPECT_TRUE(QDir(dbs.folder()).entryList({QStringLiteral("ORDEM_PRODUCAO_*.csv")}).isEmpty());
        clica(f, "OPPENDE");
        ASSERT_EQ(numeros(f), QStringLiteral("51"));
        EXPECT_EQ(celula(f, 0, "PRODUTO"), QStringLiteral("GW-01"));
        Forms::unload(QStringLiteral("frmListAllOrdemProducao"));
    }
}

TEST_F(ConsoleOP, SairEndsTheContractSearchWithAnEmptyListAndTheProgressCountsEveryRow)
{
    for (long n = 1; n <= 10; ++n)
        contrato(n, 0, tcMonitoracao, 0, 10);
    auto* f = console();

    // Whole run: every row read is counted, by its 0-based index of the last index (the text of the
    // last row is shown after the last pump, so the watcher sees up to 8/9).
    QStringList andamento;
    long cancelarEm = -1;
    QTimer olheiro;
    QObject::connect(&olheiro, &QTimer::timeout, [&] {
        auto* a = qobject_cast<frmAguarde*>(Forms::find(QStringLiteral("frmAguarde")));
        if (!a)
            return;
        const QString t = a->Label2->text();
        if (andamento.isEmpty() || andamento.last() != t)
            andamento << t;
        if (cancelarEm >= 0 && t == QStringLiteral("Analisando contrato %1/9").arg(cancelarEm))
            a->cmdSair->click();
    });
    olheiro.start(0);
    clica(f, "CONTPEND");
    EXPECT_EQ(f->contratos().size(), 10);
    QStringList esperado;
    for (int i = 0; i <= 8; ++i)
        esperado << QStringLiteral("Analisando contrato %1/9").arg(i);
    EXPECT_EQ(andamento.mid(andamento.indexOf(esperado.first())), esperado);

    // "Sair" on the 5th row: nothing listed, a total of 0, and the next search runs whole.
    andamento.clear();
    cancelarEm = 4;
    clica(f, "CONTPEND");
    EXPECT_TRUE(f->contratos().isEmpty());
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->totalLista(), 0);
    EXPECT_EQ(titulo(f), QStringLiteral("Contratos Pendentes - R$ 0,00"));
    EXPECT_EQ(andamento.last(), QStringLiteral("Analisando contrato 4/9"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
    EXPECT_FALSE(bolCancelaBusca);
    cancelarEm = -1;
    clica(f, "IMPLANTS");
    EXPECT_EQ(f->contratos().size(), 10);
    olheiro.stop();
}

} // namespace
