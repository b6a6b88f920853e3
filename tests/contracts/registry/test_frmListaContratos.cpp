// The contract list of the whole business on a real embedded database: its statement, its filters,
// row states and money total, a failed or overlapping search, the billing-status step, opening a row
// in its editor, export, Esc, and the main menu's entry.
#include "ArquivoBanco.h"
#include "JanelaContratosTeste.h"
#include "QuedaNasBombas.h"
#include "TickDoMenu.h"

#include "contracts/registry/frmListaContratos.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modStatusCobranca.h"
#include "core/forms/modAguarde.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "shell/modExibeForm.h"

#include <QApplication>
#include <QDirIterator>
#include <QTableView>

namespace {

class ListaContratos : public JanelaContratosTeste {
protected:
    void SetUp() override
    {
        JanelaContratosTeste::SetUp();
        strEmailGerencia = QStringLiteral("chefe@quorvane.com");
        strEmailUsuario = QStringLiteral("chefe@quorvane.com");
    }

    frmListaContratos* abre()
    {
        auto* f = Forms::get<frmListaContratos>(QStringLiteral("frmListaContratos"));
        f->show();
        return f;
    }

    // Every filter at "all" (which runs the search).
    static void semFiltros(frmListaContratos* f)
    {
        f->cboPagtos->setCurrentIndex(0);
        f->cboAtividade->setCurrentIndex(0);
    }

    static int registroDe(frmListaContratos* f, long numero, long anexo)
    {
        for (int r = 0; r < f->linhas().size(); ++r)
            if (f->linhas()[r].NumContrato == numero && f->linhas()[r].NumAnexo == anexo)
                return r;
        return -1;
    }

    static QStringList linha(frmListaContratos* f, long numero, long anexo)
    {
        const int r = registroDe(f, numero, anexo);
        QStringList t;
        if (r >= 0)
            for (int c = 0; c < f->quadro()->GridEX1->numeroColunas(); ++c)
                t << f->quadro()->GridEX1->modelo()->texto(r, c);
        return t;
    }

    static QList<long> numeros(frmListaContratos* f)
    {
        QList<long> n;
        for (const LinhaContrato& l : f->linhas())
            n << l.NumContrato * 100 + l.NumAnexo;
        std::sort(n.begin(), n.end());
        return n;
    }

    static QString titulo(frmListaContratos* f) { return f->quadro()->lblTitulo->text(); }

    static void seleciona(frmListaContratos* f, long numero, long anexo, int coluna)
    {
        ListaGrid* g = f->quadro()->GridEX1;
        const int r = registroDe(f, numero, anexo);
        ASSERT_GE(r, 0) << "row not listed";
        g->view()->setCurrentIndex(g->modelo()->index(g->modelo()->linhaDoRegistro(r), coluna));
    }

    long statusGravado(long numero, long anexo)
    {
        return long(valor(QStringLiteral("SELECT STATUS_COBRANCA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)
                          + QStringLiteral(" AND NUM_ANEXO_CONT=") + n(anexo))
                        .toLongLong());
    }
};

const QString kBase = QStringLiteral(
    "SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT,  DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT,  "
    "DESCRICAO_CONT, ID_CONTRATO,  INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT,  IDEMPRESA_INST, CONTROLLERID, "
    "TIPO_CONTRATO, Modelo_Contrato,  TOTAL_MENSAL, TOTAL_MENSAL_REAJ, Dias_Demonstracao,  BLOQUEIO, GERENTEID, "
    "PASSEVIP_ATIVO, FAT_ULT3MESES,  EMP_NOMEFANTASIA, PROFORMA, DATA_INTRODUCAO, DATA_ENTREGA,  DATA_PRIM_FATURA, "
    "DATA_ULT_FATURA, DATA_FAT_ADESAO, STATUS_COBRANCA  FROM QVR_CONTRATOS, QVR_EMPRESAS  WHERE "
    "(QVR_CONTRATOS.IDEMPRESA_CONT>0)  AND QVR_EMPRESAS.IDEMPRESA=QVR_CONTRATOS.IDEMPRESA_CONT ");

QDateTime quando(int a, int m, int d, int h = 0, int mi = 0) { return rt::DataHora(QDate(a, m, d), QTime(h, mi)); }

TEST(BuscaListaContratos, StatementOfTheFilters)
{
    const QDateTime agora = quando(2024, 5, 15, 9, 30);
    const QString rescisao = QStringLiteral(" AND (DATA_RESCISAO_CONT>'05/15/2024 09:30:00') ");
    const QString ordem = QStringLiteral(" ORDER BY DATA_INTRODUCAO DESC");
    struct Caso {
        const char* nome;
        FiltrosListaContratos filtros;
        QString esperado;
    };
    FiltrosListaContratos numeroEAnexo;
    numeroEAnexo.numContrato = QStringLiteral(" 15 ");
    numeroEAnexo.numAnexo = QStringLiteral("0");
    numeroEAnexo.tipo = 2;
    numeroEAnexo.gerente = 7;
    FiltrosListaContratos soNumero;
    soNumero.numContrato = QStringLiteral("70000");
    soNumero.numAnexo = QStringLiteral("3 OR 1=1");
    soNumero.atividade = 0;
    FiltrosListaContratos monitoracao;
    monitoracao.tipo = 1;
    monitoracao.gerente = 33;
    monitoracao.atividade = 2;
    monitoracao.numContrato = QStringLiteral("1,5");
    FiltrosListaContratos periodo;
    periodo.periodo = true;
    periodo.tipoData = 4;
    periodo.inicio = quando(2024, 3, 1);
    periodo.fim = quando(2024, 3, 31);
    periodo.numContrato = QStringLiteral("15");
    periodo.numAnexo = QStringLiteral("0");
    FiltrosListaContratos quorvane;
    quorvane.tipo = 5;
    FiltrosListaContratos telvira;
    telvira.tipo = 6;
    telvira.atividade = 0;
    FiltrosListaContratos mesAtual;
    mesAtual.tipo = 7;
    mesAtual.atividade = 0;
    FiltrosListaContratos penultimo;
    penultimo.tipo = 9;
    penultimo.atividade = 0;

    const Caso casos[] = {
        {"number and annex: no other filter", numeroEAnexo,
         kBase + QStringLiteral(" AND (NUM_CONTRATO_CONT= 15)  AND (NUM_ANEXO_CONT= 0) ") + ordem},
        {"number only; an annex that is no whole number makes no clause", soNumero,
         kBase + QStringLiteral(" AND (NUM_CONTRATO_CONT= 70000) ") + rescisao + ordem},
        {"monitoring, executive, not online", monitoracao,
         kBase + rescisao + QStringLiteral(" AND (TIPO_CONTRATO= 0)  AND (GERENTEID= 33)  AND (PASSEVIP_ATIVO=0)  AND (Dias_Demonstracao<300) ") + ordem},
        {"period of delivery dates, both days included, newest first; the order stays with number and annex", periodo,
         kBase + QStringLiteral(" AND (NUM_CONTRATO_CONT= 15)  AND (NUM_ANEXO_CONT= 0)  ORDER BY DATA_ENTREGA DESC")},
        {"VIP passes of the newer brand: ending after the end of last month moved back two months", quorvane,
         kBase + rescisao + QStringLiteral(" AND (PASSEVIP_ATIVO=1)  AND (Dias_Demonstracao>300)  AND (DATA_INICIO_CONT>='06/01/2006 00:00:00')  AND (DATA_FINAL_CONT> '02/29/2024 00:00:00') ") + ordem},
        {"VIP passes of the older brand", telvira,
         kBase + rescisao + QStringLiteral(" AND (Dias_Demonstracao>300)  AND (DATA_INICIO_CONT<'06/01/2006 00:00:00') ") + ordem},
        {"current month: up to now plus a day", mesAtual,
         kBase + rescisao + QStringLiteral(" AND (DATA_INICIO_CONT>='05/01/2024 00:00:00')  AND (DATA_INICIO_CONT<'05/16/2024 09:30:00') ") + ordem},
        {"the month before last", penultimo,
         kBase + rescisao + QStringLiteral(" AND (DATA_INICIO_CONT>='03/01/2024 00:00:00')  AND (DATA_INICIO_CONT<'04/01/2024 00:00:00') ") + ordem},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MontaBuscaListaContratos(c.filtros, agora), c.esperado) << c.nome;

    periodo.numAnexo.clear();
    EXPECT_EQ(MontaBuscaListaContratos(periodo, agora),
              kBase + QStringLiteral(" AND (NUM_CONTRATO_CONT= 15)  AND (DATA_ENTREGA>= '03/01/2024 00:00:00' AND DATA_ENTREGA< "
                                     "'04/01/2024 00:00:00')  AND (PASSEVIP_ATIVO=1)  ORDER BY DATA_ENTREGA DESC"));
}

TEST(BuscaListaContratos, OnlyWholeNumbersAreContractNumbers)
{
    long n = -1;
    for (const char* texto : {"", "  ", "12a", "1,5", "15; DELETE FROM QVR_CONTRATOS", "1e99", "2147483648", "abc"})
        EXPECT_FALSE(NumeroContratoDigitado(QString::fromUtf8(texto), n)) << texto;
    EXPECT_TRUE(NumeroContratoDigitado(QStringLiteral(" 70000 "), n));
    EXPECT_EQ(n, 70000);
    EXPECT_TRUE(NumeroContratoDigitado(QStringLiteral("0"), n));
    EXPECT_EQ(n, 0);
}

TEST_F(ListaContratos, OpensEmptyWithItsDefaults)
{
    frmListaContratos* f = abre();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Gestão de Contratos"));
    EXPECT_EQ(titulo(f), QStringLiteral("Contratos"));
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->cboAtividade->currentText(), QStringLiteral("Ativos"));
    EXPECT_EQ(f->cboTipoContrato->count(), 10);
    EXPECT_EQ(f->cboTipoContrato->itemText(9), QString::fromUtf8("Penúltimo Mês"));
    EXPECT_EQ(f->cboTipoData->itemText(7), QString::fromUtf8("Data fatura adesão"));
    EXPECT_EQ(f->cboPagtos->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(f->cboAutor->currentText(), QString::fromUtf8("Não definido"));
    EXPECT_FALSE(f->chkDatas->isChecked());
    EXPECT_FALSE(f->txtDataInicio->isEnabled());
    EXPECT_FALSE(f->Label3->isEnabled());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(f->txtDataInicio->text(), rt::Format(rt::DataHora(QDate(hoje.year(), hoje.month(), 1), QTime()), u"dd/mm/yyyy"));
    EXPECT_EQ(f->txtDataFinal->text(),
              rt::Format(rt::DataHora(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), QTime()), u"dd/mm/yyyy"));
    f->chkDatas->click();
    EXPECT_TRUE(f->txtDataFinal->isEnabled());
    EXPECT_TRUE(f->Label3->isEnabled());
    // Choosing an executive or a kind of date does not search.
    f->cboTipoData->setCurrentIndex(3);
    f->cboAutor->setCurrentIndex(0);
    EXPECT_EQ(titulo(f), QStringLiteral("Contratos"));
}

TEST_F(ListaContratos, ListsEveryCompanysCurrentContractsWithStateValueAndTotal)
{
    frmListaContratos* f = abre();
    f->cmdBuscaContrato->click();
    // "Ativos": only the online contract.
    EXPECT_EQ(numeros(f), QList<long>{4200});
    EXPECT_EQ(titulo(f), QStringLiteral("Total de Contratos (1) = R$ 150,56"));
    semFiltros(f);
    // 43 is rescinded; Beta's 50/7 and 60 are listed as well.
    ASSERT_EQ(numeros(f), (QList<long>{4200, 4400, 5007, 6000, 12000, 12001, 12003})) << log().toStdString();
    EXPECT_EQ(linha(f, 42, 0), (QStringList{"0042", "-", "01/03/2024", "Acme", QString::fromUtf8("Monitoração Matriz"),
                                            "150,56", "Sim", "-OK-", "Pagante"}));
    EXPECT_EQ(linha(f, 44, 0).mid(5), (QStringList{"-x-", QString::fromUtf8("Não"), "-OK-", QString::fromUtf8("Não-Pag.")}));
    EXPECT_EQ(linha(f, 120, 3).mid(1, 1), QStringList{"003"});
    EXPECT_EQ(linha(f, 120, 0)[7], QStringLiteral("PROF"));
    EXPECT_EQ(linha(f, 50, 7)[3], QStringLiteral("Beta"));
    EXPECT_EQ(linha(f, 60, 0)[2], QString());   // no start date
    const LinhaContrato& demo = f->linhas()[registroDe(f, 44, 0)];
    EXPECT_EQ(demo.Estado, kEstadoDemo);
    EXPECT_EQ(f->linhas()[registroDe(f, 120, 1)].Estado, kEstadoProrrogado);
    EXPECT_EQ(f->linhas()[registroDe(f, 50, 7)].IDEmpresaInst, acme);
    // 150,56 + 100 + 10 (prorrogued) + 5 + 1; the demonstration adds nothing.
    EXPECT_NEAR(f->totalContratos(), 266.56, 1e-9);
    EXPECT_EQ(titulo(f), QStringLiteral("Total de Contratos (7) = R$ 266,56"));
    bolModoDiscreto = true;
    f->cmdBuscaContrato->click();
    EXPECT_EQ(titulo(f), QStringLiteral("Total de Contratos (7)"));
    // Only the contract types asked for.
    f->cboTipoContrato->setCurrentIndex(3);
    EXPECT_EQ(numeros(f), (QList<long>{5007, 12001, 12003}));
}

TEST_F(ListaContratos, PaymentFilterAndBillingRaise)
{
    frmListaContratos* f = abre();
    semFiltros(f);
    f->cboPagtos->setCurrentIndex(1);
    // 42 was never given a status but was billed in the last three months.
    EXPECT_EQ(numeros(f), (QList<long>{4200, 12003}));
    EXPECT_EQ(linha(f, 42, 0)[8], QStringLiteral("Pagante"));
    f->cboPagtos->setCurrentIndex(2);
    EXPECT_EQ(numeros(f), (QList<long>{4400, 5007, 6000, 12000, 12001}));
}

TEST_F(ListaContratos, PeriodOfAKindOfDateListsRescindedContractsToo)
{
    insere({{"NUM_CONTRATO_CONT", "70"}, {"IDEMPRESA_CONT", n(beta)}, {"DATA_ENTREGA", sqlData(quando(2024, 3, 31, 18, 0))},
            {"DATA_RESCISAO_CONT", "NULL"}, {"DATA_INICIO_CONT", sqlData(quando(2024, 1, 1))}});
    insere({{"NUM_CONTRATO_CONT", "71"}, {"IDEMPRESA_CONT", n(beta)}, {"DATA_ENTREGA", sqlData(quando(2024, 3, 1))},
            {"DATA_RESCISAO_CONT", sqlData(quando(2024, 4, 1))}});
    insere({{"NUM_CONTRATO_CONT", "72"}, {"IDEMPRESA_CONT", n(beta)}, {"DATA_ENTREGA", sqlData(quando(2024, 4, 1))}});
    frmListaContratos* f = abre();
    semFiltros(f);
    // Without a period a Null rescission date is no open contract.
    EXPECT_EQ(registroDe(f, 70, 0), -1);
    f->chkDatas->click();
    f->cboTipoData->setCurrentIndex(4);
    f->txtDataInicio->setText(QStringLiteral("01/03/2024"));
    f->txtDataFinal->setText(QStringLiteral("31/03/2024"));
    f->cmdBuscaContrato->click();
    ASSERT_EQ(f->linhas().size(), 2) << log().toStdString();
    // Newest delivery first; the date column shows the delivery dates.
    EXPECT_EQ(f->linhas()[0].NumContrato, 70);
    EXPECT_EQ(linha(f, 70, 0)[2], QStringLiteral("31/03/2024"));
    EXPECT_EQ(linha(f, 71, 0)[2], QStringLiteral("01/03/2024"));
    EXPECT_EQ(f->linhas()[registroDe(f, 71, 0)].Estado, kEstadoRescindido);
    EXPECT_EQ(f->linhas()[registroDe(f, 70, 0)].Estado, kEstadoEmVigor);
}

// The users' clocks went forward at midnight on 15/10/2017 and 04/11/2018 (the tests run in their
// zone): a contract that starts and ends on such a day is listed with the others, and a period that
// starts or ends on one lists the contracts of that day, at midnight and at a daytime hour.
TEST_F(ListaContratos, ContractsAndPeriodsOnTheDaysTheClocksWentForward)
{
    insere({{"NUM_CONTRATO_CONT", "73"}, {"IDEMPRESA_CONT", n(beta)}, {"DATA_ENTREGA", sqlData(quando(2018, 11, 4))},
            {"DATA_RESCISAO_CONT", sqlData(quando(2030, 1, 1))}, {"DATA_INICIO_CONT", sqlData(quando(2017, 10, 15))},
            {"DATA_FINAL_CONT", sqlData(quando(2018, 11, 4))}});
    insere({{"NUM_CONTRATO_CONT", "74"}, {"IDEMPRESA_CONT", n(beta)}, {"DATA_ENTREGA", sqlData(quando(2017, 10, 15, 13, 30))}});
    frmListaContratos* f = abre();
    semFiltros(f);
    EXPECT_GE(registroDe(f, 73, 0), 0) << log().toStdString();
    EXPECT_GE(registroDe(f, 42, 0), 0);
    EXPECT_EQ(linha(f, 73, 0)[2], QStringLiteral("15/10/2017"));
    f->chkDatas->click();
    f->cboTipoData->setCurrentIndex(4);
    const struct {
        const char* inicio;
        const char* fim;
        QList<long> listados;
    } periodos[] = {
        {"04/11/2018", "04/11/2018", {7300}},
        {"15/10/2017", "15/10/2017", {7400}},
        {"15/10/2017", "04/11/2018", {7300, 7400}},
    };
    for (const auto& p : periodos) {
        f->txtDataInicio->setText(QString::fromLatin1(p.inicio));
        f->txtDataFinal->setText(QString::fromLatin1(p.fim));
        f->cmdBuscaContrato->click();
        EXPECT_EQ(numeros(f), p.listados) << p.inicio << "-" << p.fim << " " << log().toStdString();
    }
    EXPECT_EQ(linha(f, 73, 0)[2], QStringLiteral("04/11/2018"));
    EXPECT_EQ(linha(f, 74, 0)[2], QStringLiteral("15/10/2017"));
}

TEST_F(ListaContratos, MonthSelectionsFillThePeriodAndSearch)
{
    frmListaContratos* f = abre();
    const QDate hoje = QDate::currentDate();
    const QDate ref = hoje.addMonths(-2);
    f->txtNumContrato->setText(QStringLiteral("42"));
    f->cboTipoContrato->setCurrentIndex(9);
    EXPECT_EQ(f->txtDataInicio->text(), rt::Format(rt::DataHora(QDate(ref.year(), ref.month(), 1), QTime()), u"dd/mm/yyyy"));
    EXPECT_EQ(f->txtDataFinal->text(),
              rt::Format(rt::DataHora(QDate(ref.year(), ref.month(), ref.daysInMonth()), QTime()), u"dd/mm/yyyy"));
    EXPECT_TRUE(titulo(f).startsWith(QStringLiteral("Total de Contratos (")));
    // A special selection clears the number boxes.
    EXPECT_TRUE(f->txtNumContrato->text().isEmpty());
}

TEST_F(ListaContratos, ContractNumbersAndCodesPast16BitsAreHeld)
{
    insere({{"NUM_CONTRATO_CONT", "70000"}, {"NUM_ANEXO_CONT", "40000"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(beta)},
            {"DATA_RESCISAO_CONT", sqlData(quando(2030, 1, 1))}, {"BLOQUEIO", "70000"}, {"GERENTEID", "100000"},
            {"PASSEVIP_ATIVO", "1"}});
    frmListaContratos* f = abre();
    f->txtNumContrato->setText(QStringLiteral("70000"));
    f->cmdBuscaContrato->click();
    ASSERT_EQ(f->linhas().size(), 1) << log().toStdString();
    EXPECT_EQ(linha(f, 70000, 40000).mid(0, 2), (QStringList{"70000", "40000"}));
    EXPECT_EQ(f->linhas()[0].Bloqueio, 70000);
    EXPECT_EQ(f->linhas()[0].IDGerente, 100000);
}

// A search that fails never leaves the previous list, count and title under the new filters: all three
// are emptied together (the title no count) and the user is told, once the wait box is gone.
TEST_F(ListaContratos, AFailedSearchEmptiesListCountAndTitleTogetherAndSaysSo)
{
    frmListaContratos* f = abre();
    semFiltros(f);
    ASSERT_EQ(f->linhas().size(), 7);
    const QString vazio = QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo.");
    Qt::CursorShape cursor = Qt::WaitCursor;
    bool aguardeAberto = true;
    mensagens::clear();
    mensagens::setScripted(true);
    mensagens::onShown([&](const mensagens::Shown&) {
        aguardeAberto = Forms::isLoaded(QStringLiteral("frmAguarde"));
        cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    });
    // A period that is no date is no failure of the database: the box is named and gets the focus back,
    // and the list, its count and its title stay as the last search left them.
    const QString tituloAntes = titulo(f);
    f->chkDatas->click();
    for (QLineEdit* caixa : {f->txtDataInicio, f->txtDataFinal}) {
        const QString antes = caixa->text();
        caixa->setText(QStringLiteral("31/02/2024"));
        const auto mostradas = mensagens::shown().size();
        f->cmdBuscaContrato->click();
        EXPECT_EQ(f->linhas().size(), 7);
        EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 7);
        EXPECT_EQ(titulo(f), tituloAntes);
        ASSERT_EQ(mensagens::shown().size(), mostradas + 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Data inválida no campo Período")))
            << mensagens::last().prompt.toStdString();
        EXPECT_FALSE(aguardeAberto);
        EXPECT_EQ(cursor, Qt::ArrowCursor);
        EXPECT_EQ(f->focusWidget(), caixa);
        caixa->setText(antes);
    }
    EXPECT_FALSE(log().contains(QStringLiteral("frmListaContratos.BuscaListaContratos - Erro: ")));
    f->chkDatas->click();
    const auto mostradas = mensagens::shown().size();
    aguardeAberto = true;
    cursor = Qt::WaitCursor;
    // A Null read without a test (a company without trade name) fails the whole search the same way.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia=NULL WHERE IDEMPRESA=") + n(beta)));
    f->cboTipoContrato->setCurrentIndex(1);
    EXPECT_TRUE(f->linhas().isEmpty());
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(titulo(f), QString::fromUtf8("Gestão de Contratos"));
    EXPECT_TRUE(log().contains(QStringLiteral("frmListaContratos.BuscaListaContratos - Erro: ")));
    ASSERT_EQ(mensagens::shown().size(), mostradas + 1);
    EXPECT_EQ(mensagens::last().prompt, vazio);
    EXPECT_FALSE(aguardeAberto);
    EXPECT_EQ(cursor, Qt::ArrowCursor);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
    mensagens::onShown({});
}

// The search reads its rows across its pumps. The main window's tick inside them neither reopens the
// connection under the read (which would end it early and show the rows read so far as the whole list)
// nor replays the portal queue on it while its result is open: every contract is listed with its total,
// and both acts come at the first tick back at the top level.
TEST_F(ListaContratos, TheMainWindowsTickInsideTheSearchLeavesItTheWholeList)
{
    frmListaContratos* f = abre();
    semFiltros(f);
    ASSERT_EQ(f->linhas().size(), 7);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral(
        "INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, 'GRUPOS', "
        "'INSERT', 'INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (9, ''Fila'')')")));
    TickDoMenu tick(dbs.folder());
    tick.nosLacos();
    f->cmdBuscaContrato->click();
    tick.parar();
    EXPECT_GT(tick.ticks(), 1);
    EXPECT_TRUE(tick.conexoesIntactas());
    EXPECT_EQ(numeros(f), (QList<long>{4200, 4400, 5007, 6000, 12000, 12001, 12003}));
    EXPECT_EQ(titulo(f), QStringLiteral("Total de Contratos (7) = R$ 266,56"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1")).toLongLong(), 0);

    tick.tica();
    EXPECT_FALSE(tick.conexoesIntactas());
    auto rs = cnLocal->openRecordset(QStringLiteral("SELECT COUNT(*) FROM LogSQL_Web WHERE STATUS=1"));
    EXPECT_EQ(rs->value(0).toLongLong(), 1);
}

// A result its connection dropped in the middle of the read (the connection closed and opened again
// under it) ends early: the rows read so far are not shown as the list. The search fails as any other,
// emptying the list, count and title together, and says so.
TEST_F(ListaContratos, AReadCutShortUnderItsPumpIsNotShownAsTheList)
{
    frmListaContratos* f = abre();
    semFiltros(f);
    ASSERT_EQ(f->linhas().size(), 7);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=3")));
    mensagens::clear();
    mensagens::setScripted(true);
    {
        QuedaNasBombas queda; // the first pump inside the read drops it
        f->cmdBuscaContrato->click();
        ASSERT_GT(queda.vezes(), 0);
    }
    EXPECT_TRUE(f->linhas().isEmpty());
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(titulo(f), QString::fromUtf8("Gestão de Contratos"));
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("frmListaContratos.BuscaListaContratos - Erro: leitura interrompida")))
        << log().toStdString();
    // Read whole, the same search lists the six.
    f->cmdBuscaContrato->click();
    EXPECT_EQ(f->linhas().size(), 6);
}

TEST_F(ListaContratos, NoSearchStartsWhileAnotherRuns)
{
    frmListaContratos* f = abre();
    {
        OperacaoLonga outra(QString(), true);
        ASSERT_TRUE(outra);
        f->cmdBuscaContrato->click();
        EXPECT_EQ(titulo(f), QStringLiteral("Contratos"));
        EXPECT_EQ(f->linhas().size(), 0);
    }
    f->cmdBuscaContrato->click();
    EXPECT_EQ(f->linhas().size(), 1);
}

TEST_F(ListaContratos, DoubleClickStepsTheBillingStatusForAllowedUsers)
{
    // 60 has status 0 and nothing billed: "???", then three steps.
    frmListaContratos* f = abre();
    semFiltros(f);
    EXPECT_EQ(linha(f, 60, 0)[8], QStringLiteral("???"));
    for (const QString& esperado : {QStringLiteral("Pagante"), QString::fromUtf8("Não-Pag."), QStringLiteral("???")}) {
        seleciona(f, 60, 0, 8);
        f->GridEX1_DblClick();
        EXPECT_EQ(linha(f, 60, 0)[8], esperado);
    }
    EXPECT_EQ(statusGravado(60, 0), 0);
    // Billed recently with status 0 shows "Pagante"; one step stores 2.
    seleciona(f, 42, 0, 8);
    f->GridEX1_DblClick();
    EXPECT_EQ(statusGravado(42, 0), 2);
    EXPECT_EQ(linha(f, 42, 0)[8], QString::fromUtf8("Não-Pag."));
    // The row stays current after the search that follows the step.
    ASSERT_GE(f->registroSelecionado(), 0);
    EXPECT_EQ(f->linhas()[f->registroSelecionado()].NumContrato, 42);

    // Neither management nor the row's executive: a warning, nothing changes, nothing opens.
    int abertos = 0;
    RegistraAbridorContrato(tcMonitoracao, [&](long, long) { ++abertos; });
    strEmailUsuario = QStringLiteral("outro@q.com");
    mensagens::clear();
    seleciona(f, 42, 0, 8);
    f->GridEX1_DblClick();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Você não pode alterar o status de cobrança desse contrato"));
    EXPECT_EQ(statusGravado(42, 0), 2);
    EXPECT_EQ(abertos, 0);
    // Nor a user who only shares the e-mail of the row's account executive (listed first).
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_AUTORES (IDAutor, AUT_Nome, AUT_STATUS, AUT_Email, WebGerenteID) "
                                                      "VALUES (91, 'Eva', 1, 'eva@q.com', 33), (92, 'Ivo', 1, 'eva@q.com', 0)")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=33 WHERE NUM_CONTRATO_CONT=42")));
    lngIDUsuario = 92;
    strEmailUsuario = QStringLiteral("eva@q.com");
    f->cmdBuscaContrato->click();
    mensagens::clear();
    seleciona(f, 42, 0, 8);
    f->GridEX1_DblClick();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Você não pode alterar o status de cobrança desse contrato"));
    EXPECT_EQ(statusGravado(42, 0), 2);
    // The row's own account executive may: the user whose row holds its code.
    lngIDUsuario = 91;
    // Whether she is could not be read: told as such, never as "you may not"; nothing changes.
    seleciona(f, 42, 0, 8);
    mensagens::clear();
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_AUTORES")});
        f->GridEX1_DblClick();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(mensagens::last().prompt, MsgStatusCobrancaNaoLido());
    EXPECT_EQ(statusGravado(42, 0), 2);
    seleciona(f, 42, 0, 8);
    f->GridEX1_DblClick();
    EXPECT_EQ(statusGravado(42, 0), 0);
    EXPECT_EQ(abertos, 0);
    RegistraAbridorContrato(tcMonitoracao, nullptr);
}

TEST_F(ListaContratos, DoubleClickOpensTheRowInTheEditorOfItsType)
{
    QList<QPair<long, long>> franquias, anexos;
    RegistraAbridorContrato(tcFranquia, [&](long num, long anexo) { franquias.append({num, anexo}); });
    RegistraAbridorContrato(tcAnexo, [&](long num, long anexo) { anexos.append({num, anexo}); });
    frmListaContratos* f = abre();
    semFiltros(f);
    seleciona(f, 120, 0, 3);
    f->GridEX1_DblClick();
    seleciona(f, 120, 3, 0);
    f->GridEX1_DblClick();
    EXPECT_EQ(franquias, (QList<QPair<long, long>>{{120, 0}}));
    EXPECT_EQ(anexos, (QList<QPair<long, long>>{{120, 3}}));
    // The list is not searched again; the status column of an annex still steps, it does not open.
    seleciona(f, 120, 3, 8);
    f->GridEX1_DblClick();
    EXPECT_EQ(anexos.size(), 1);
    RegistraAbridorContrato(tcFranquia, nullptr);
    RegistraAbridorContrato(tcAnexo, nullptr);
}

TEST_F(ListaContratos, ExportWritesTheListedRows)
{
    frmListaContratos* f = abre();
    semFiltros(f);
    mensagens::queueAnswer(vbYes);
    f->quadro()->imgExcel->click();
    EXPECT_EQ(mensagens::shown().first().title, QString::fromUtf8("Confirme a Exportação"));
    QDirIterator it(dbs.folder(), {QStringLiteral("CONTRATOS_*.csv")});
    ASSERT_TRUE(it.hasNext());
    QFile csv(it.next());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList linhas = FromAnsi(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(linhas[0], QString::fromUtf8("Numero;Adendo;Data;Empresa;Descrição;Total (R$);Online;Ofic.;Cobrança"));
}

TEST_F(ListaContratos, EscClosesFromTheSearchControlsOnly)
{
    frmListaContratos* f = abre();
    QTest::keyClick(f->chkDatas, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmListaContratos")));
    QTest::keyClick(f->txtNumContrato, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmListaContratos")));
}

TEST_F(ListaContratos, OpenedAsTheMainMenuOpensItsWindows)
{
    // The menu's "Contratos": context 2, the wait box, the registered window shown modeless; the
    // window's activation takes the wait box away.
    ASSERT_TRUE(Forms::exists(QStringLiteral("frmListaContratos")));
    lngContextoTela = 2;
    MostraAguarde(QString(), false);
    Form* f = Forms::load(QStringLiteral("frmListaContratos"));
    ASSERT_NE(f, nullptr);
    ExibeForm(*f, false);
    f->activateWindow();
    QApplication::processEvents();
    lngContextoTela = 0;
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
}

} // namespace
