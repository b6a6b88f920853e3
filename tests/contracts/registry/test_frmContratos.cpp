// The company contracts window on a real embedded database: rows with their state, blocking,
// billing status and value, the total, the title, the franchise data remembered for new annexes,
// sorting, export, and the window opened from the company editor.
#include "ArquivoBanco.h"
#include "JanelaContratosTeste.h"
#include "core/text/Runtime.h"

namespace {

using JanelaContratos = JanelaContratosTeste;


TEST_F(JanelaContratos, ListsTheCompanysRowsWithStateBlockingBillingAndValue)
{
    frmContratos* f = abre(acme);
    ASSERT_EQ(f->linhas().size(), 6) << log().toStdString();   // 43 rescinded and Beta's own 60 are not listed
    EXPECT_EQ(linha(f, 42, 0),
              (QStringList{"42", "-", "01/03/2024", QString::fromUtf8("Monitoração Matriz"), "150,56", "Em vigor", "Sim", "-OK-",
                           "01/05/2025", "Pagante"}));
    EXPECT_EQ(linha(f, 44, 0).mid(4, 6), (QStringList{"-x-", "Demo", QString::fromUtf8("Não"), "-OK-", "-x-", QString::fromUtf8("Não-Pag.")}));
    EXPECT_EQ(linha(f, 120, 0).mid(1, 1), QStringList{"-"});
    EXPECT_EQ(linha(f, 120, 0)[5], QStringLiteral("Pagto Atras."));
    EXPECT_EQ(linha(f, 120, 0)[7], QStringLiteral("PROF"));
    EXPECT_EQ(linha(f, 120, 0)[9], QStringLiteral("???"));
    EXPECT_EQ(linha(f, 120, 3)[1], QStringLiteral("003"));
    EXPECT_EQ(linha(f, 120, 3)[5], QStringLiteral("???"));   // BLOQUEIO 8
    EXPECT_EQ(linha(f, 120, 1)[5], QStringLiteral("Prorrogado"));
    EXPECT_EQ(linha(f, 50, 7)[4], QStringLiteral("5,00"));   // Acme is only the installation site

    // 150,56 + 100 + 10 + 5; the demonstration and the franchise contract add nothing.
    EXPECT_NEAR(f->totalContratos(), 265.56, 1e-9);
    EXPECT_EQ(f->findChild<QLabel*>("lblValTotal")->text(), QStringLiteral("Total dos Contratos: R$ 265,56"));
    EXPECT_EQ(f->findChild<QLabel*>("Label8")->text(), QStringLiteral("Contratos (5)"));
    // The franchise remembered for new annexes, and the next annex above every listed one.
    EXPECT_EQ(f->contagemFranquias(), 1);
    EXPECT_EQ(f->numFranquia(), 120);
    EXPECT_EQ(f->modeloLembrado(), 6);
    EXPECT_EQ(f->proximoAnexo(), 8);
    // Header from the company record.
    EXPECT_EQ(f->findChild<QLineEdit*>("txtNomeFantasia")->text(), QStringLiteral("Acme"));
    EXPECT_EQ(f->findChild<QLineEdit*>("txtCidade")->text(), QStringLiteral("Campinas/SP"));
    EXPECT_EQ(f->findChild<QLineEdit*>("txtCNPJ")->text(), QStringLiteral("011.222.333/0001-81"));
    EXPECT_FALSE(f->findChild<QWidget*>("frmEmpresa")->isEnabled());

    // Highest annex first; the current row is the row with the highest annex.
    EXPECT_EQ(f->grid()->modelo()->texto(f->grid()->modelo()->registroDaLinha(0), 1), QStringLiteral("007"));
    ASSERT_GE(f->registroSelecionado(), 0);
    EXPECT_EQ(f->linhas()[f->registroSelecionado()].NumContrato, 50);
}

TEST_F(JanelaContratos, RescindedRowsOnlyWhenAskedAndNeverInTheTotal)
{
    frmContratos* f = abre(acme);
    auto* chk = f->findChild<QCheckBox*>("chkTodos");
    chk->click();
    ASSERT_EQ(f->linhas().size(), 7);
    EXPECT_EQ(linha(f, 43, 0).mid(4, 6)[0], QStringLiteral("-x-"));
    EXPECT_EQ(linha(f, 43, 0)[5], QStringLiteral("Rescindido"));
    EXPECT_EQ(linha(f, 43, 0)[8], QStringLiteral("-x-"));
    EXPECT_NEAR(f->totalContratos(), 265.56, 1e-9);
    chk->click();
    EXPECT_EQ(f->linhas().size(), 6);
}

// A row without rescission or end date is running: listed with the rescinded rows hidden, "Em vigor".
TEST_F(JanelaContratos, NoRescissionAndNoEndDateMeanARunningContract)
{
    insere({{"NUM_CONTRATO_CONT", "45"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", n(acme)},
            {"DATA_INICIO_CONT", sqlData(rt::Now().addYears(-1))}, {"DATA_FINAL_CONT", "NULL"},
            {"DATA_RESCISAO_CONT", "NULL"}, {"TOTAL_MENSAL_REAJ", "20"}});
    frmContratos* f = abre(acme);
    ASSERT_EQ(linha(f, 45, 0).size(), f->grid()->numeroColunas());
    EXPECT_EQ(linha(f, 45, 0)[5], QStringLiteral("Em vigor"));
    EXPECT_NEAR(f->totalContratos(), 285.56, 1e-9);
}

TEST_F(JanelaContratos, CompanyWithoutContractsAndWithoutFranchise)
{
    const long vazia = [&] {
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Vazia')")));
        return long(dbs.business().lastInsertId());
    }();
    frmContratos* f = abre(vazia);
    EXPECT_EQ(f->linhas().size(), 0);
    EXPECT_EQ(f->grid()->numeroRegistros(), 0);
    EXPECT_EQ(f->findChild<QLabel*>("lblValTotal")->text(), QStringLiteral("Total dos Contratos: R$ 0,00"));
    EXPECT_EQ(f->findChild<QLabel*>("Label8")->text(), QStringLiteral("Contratos"));
    EXPECT_EQ(f->proximoAnexo(), 1);
    EXPECT_EQ(f->contagemFranquias(), 0);
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdContAnexos")->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdServicos")->isEnabled());
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdExcluir")->isEnabled());
}

// The title counts the contracts the list shows now: a rebuild that lists none but franchise contracts,
// or none at all because the read failed, never keeps the count of an earlier list.
TEST_F(JanelaContratos, TheTitleNeverKeepsTheCountOfAnEarlierList)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Gama')")));
    const long gama = long(dbs.business().lastInsertId());
    const QDateTime agora = rt::Now();
    insere({{"NUM_CONTRATO_CONT", "130"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(gama)},
            {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))}, {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))},
            {"TOTAL_MENSAL_REAJ", "0"}});
    insere({{"NUM_CONTRATO_CONT", "131"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", n(gama)},
            {"DATA_INICIO_CONT", sqlData(agora.addYears(-1))}, {"DATA_RESCISAO_CONT", sqlData(agora.addDays(-1))},
            {"TOTAL_MENSAL_REAJ", "30"}});
    frmContratos* f = abre(gama);
    auto* titulo = f->findChild<QLabel*>("Label8");
    EXPECT_EQ(titulo->text(), QStringLiteral("Contratos"));
    auto* chk = f->findChild<QCheckBox*>("chkTodos");
    chk->click();   // the rescinded monitoring contract is listed
    EXPECT_EQ(titulo->text(), QStringLiteral("Contratos (1)"));
    chk->click();   // only the franchise contract is left
    ASSERT_EQ(f->linhas().size(), 1);
    EXPECT_EQ(titulo->text(), QStringLiteral("Contratos"));
    chk->click();
    ASSERT_EQ(titulo->text(), QStringLiteral("Contratos (1)"));
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS")});
        mensagens::clear();
        f->Form_Activate();
    }
    EXPECT_EQ(f->linhas().size(), 0);
    EXPECT_EQ(titulo->text(), QStringLiteral("Contratos"));
}

TEST_F(JanelaContratos, DiscreetModeHidesOnlyTheTotalLabel)
{
    bolModoDiscreto = true;
    frmContratos* f = abre(acme);
    EXPECT_TRUE(f->findChild<QLabel*>("lblValTotal")->isHidden());
    EXPECT_EQ(linha(f, 42, 0)[4], QStringLiteral("150,56"));
}

TEST_F(JanelaContratos, RightsDecideBlockingComboAndSwapButton)
{
    lngDireitosUsuario = (1 << dirContratosClientes);
    frmContratos* f = abre(acme);
    EXPECT_TRUE(f->findChild<QComboBox*>("cboBloqueio")->isHidden());
    EXPECT_TRUE(f->findChild<QPushButton*>("cmdTrocaGW")->isHidden());
    Forms::unload(QStringLiteral("frmContratos"));
    lngDireitosUsuario = (1 << dirFinancas) | (1 << dirDemonstracoes);
    f = abre(acme);
    EXPECT_FALSE(f->findChild<QComboBox*>("cboBloqueio")->isHidden());
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdTrocaGW")->isHidden());
    EXPECT_EQ(f->findChild<QComboBox*>("cboBloqueio")->count(), 5);
}

TEST_F(JanelaContratos, HeaderClickSortsAndExportWritesTheGrid)
{
    frmContratos* f = abre(acme);
    f->grid()->clicaCabecalho(0);   // sorted by annex now: ascending by number
    EXPECT_EQ(f->grid()->modelo()->texto(f->grid()->modelo()->registroDaLinha(0), 0), QStringLiteral("42"));
    f->grid()->clicaCabecalho(0);
    EXPECT_EQ(f->grid()->modelo()->texto(f->grid()->modelo()->registroDaLinha(0), 0), QStringLiteral("120"));

    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(f->findChild<QWidget*>("imgExcel"), Qt::LeftButton);
    const QStringList arquivos = QDir(dbs.folder()).entryList({QStringLiteral("CONTRATOS_*.csv")});
    ASSERT_EQ(arquivos.size(), 1);
    QFile csv(dbs.folder() + u'/' + arquivos[0]);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString texto = FromAnsi(csv.readAll());
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Num;Adendo;Data;Descrição;Total (R$);Status;Ativo;Ofic.;Faturado até;Cobrança")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Pagto Atras.")));
}

TEST_F(JanelaContratos, ANullWhereAValueIsNeededStopsTheBuildWithALogLine)
{
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_CONTRATO=NULL WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=3")));
    frmContratos* f = abre(acme);
    EXPECT_TRUE(log().contains(QStringLiteral("frmContratos.BuscaContratos - Erro: ")));
    // The grid shows exactly the rows read before the failure.
    EXPECT_EQ(f->grid()->numeroRegistros(), f->linhas().size());
    EXPECT_LT(f->linhas().size(), 6);
}

TEST_F(JanelaContratos, OpenedModalFromTheCompanyEditor)
{
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('')")));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Grupo=1")));
    bolHabContratos = bolHabContas = bolHabOrdemProducao = bolHabImpressao = true;
    lngContextoTela = ctEmpresaEdit;
    Form* editor = AbreEditorRegistro(aeEditar, acme);
    ASSERT_NE(editor, nullptr);
    bool abriu = false;
    mensagens::onNextModal(QStringLiteral("frmContratos"), [&](QDialog* d) {
        abriu = true;
        auto* f = qobject_cast<frmContratos*>(d);
        ASSERT_NE(f, nullptr);
        f->Form_Activate();
        EXPECT_EQ(f->idEmpresa(), acme);
        EXPECT_EQ(f->linhas().size(), 6);
    });
    mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
        auto* botao = d->findChild<QPushButton*>("cmdContratos");
        ASSERT_NE(botao, nullptr);
        EXPECT_TRUE(botao->isEnabled());
        botao->click();
    });
    editor->exec();
    EXPECT_TRUE(abriu);
}

} // namespace
