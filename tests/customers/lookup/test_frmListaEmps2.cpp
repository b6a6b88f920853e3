// The company list driven as a person drives it: type, press Ok, read the grid, sort, group, export,
// delete; against a real embedded business database.
#include "EmpresaVizinha.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"

#include "core/grid/ButtonBar.h"
#include "core/text/CodePage1252.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "customers/lookup/frmListaEmps2.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ListaEmpresas : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        // Window positions are kept in this test's folder, not in the user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta.path());
        mensagens::setScripted(true);
        mensagens::clear();
        lngDireitosUsuario = 65535;
        lngConfiguracao = 0;
        // Groups: 1 blank ("no group"), 2 ENERGIA, 3 VAREJO. Company 7 points to a group that does not exist.
        ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES (''), ('ENERGIA'), ('VAREJO')"));
        ASSERT_TRUE(cnLocal->execute(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade, EMP_Estado, EMP_Grupo, "
            "EMP_CNPJ, CODIGO_SAP, CONTRATOS_ANO1, VENDAS_ANO1, SATS_ANO1) VALUES "
            "('Alfa Energia Ltda', 'ALFA', 'Campinas ', 'SP', 2, '011.222.333/0001-81', 'C100200', 1, 1, 1),"
            "('Beta Comércio SA', 'BETA', 'São Paulo', '', 3, '033.000.167/0001-01', NULL, 10, 0, 0),"
            "('', 'GAMA LOJAS', '', 'RJ', 1, '012.ABC.345/01DE-35', ' 77 ', 0, 0, 5),"
            "('Delta d''Oeste Ltda', 'DELTA', 'S.J. Campos', 'SP', 1, '', 'X9', 0, 0, 0),"
            "('Energia Alfa Serviços', 'EAS', 'Santos', 'SP', 1, '', '', 2, 0, 0),"
            "('Ômega 50% Ltda', 'OMEGA', 'Campinas', 'SP', 1, '', '', 0, 0, 0),"
            "('Órfã', 'ORFA', 'Campinas', 'SP', 99, '', '', 100, 100, 100)"));
        form = Forms::get<frmListaEmps2>("frmListaEmps2");
        ASSERT_NE(form, nullptr);
        form->show();
        txtEmpresa = form->findChild<QLineEdit*>("txtEmpresa");
        txtCidade = form->findChild<QLineEdit*>("txtCidade");
        cmdBuscar = form->findChild<QPushButton*>("cmdBuscar");
        lblTitulo = form->findChild<QLabel*>("lblTitulo");
        bar = form->findChild<ButtonBar*>("ButtonBar1");
        grid = form->grid();
        ASSERT_TRUE(txtEmpresa && txtCidade && cmdBuscar && lblTitulo && bar && grid);
    }
    void TearDown() override
    {
        Forms::unload("frmListaEmps2");
        mensagens::clear();
        mensagens::setScripted(false);
        PastaProgramaTest::TearDown();
    }

    void busca(const QString& empresa, const QString& cidade = QString())
    {
        txtEmpresa->setText(empresa);
        txtCidade->setText(cidade);
        QTest::mouseClick(cmdBuscar, Qt::LeftButton);
    }
    // Trade names of the rows in the grid's display order.
    QStringList fantasias() const
    {
        QStringList r;
        for (int i = 0; i < grid->numeroLinhas(); ++i)
            r << grid->modelo()->index(i, 1).data().toString();
        return r;
    }
    QStringList linhaDaGrade(int linha) const
    {
        QStringList r;
        for (int c = 0; c < grid->numeroColunas(); ++c)
            r << grid->modelo()->index(linha, c).data().toString();
        return r;
    }
    int linhaDe(const QString& fantasia) const { return int(fantasias().indexOf(fantasia)); }
    void clicaLinha(int linha)
    {
        QTableView* v = grid->view();
        v->scrollTo(grid->modelo()->index(linha, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(grid->modelo()->index(linha, 1)).center());
    }
    long contaLinhas(const QString& sql) { return long(cnLocal->openRecordset(sql)->field(0).toLong()); }

    GuardaEstado estado;
    TestDatabases dbs;
    frmListaEmps2* form = nullptr;
    QLineEdit* txtEmpresa = nullptr;
    QLineEdit* txtCidade = nullptr;
    QPushButton* cmdBuscar = nullptr;
    QLabel* lblTitulo = nullptr;
    ButtonBar* bar = nullptr;
    ListaGrid* grid = nullptr;
};

} // namespace

TEST_F(ListaEmpresas, LayoutBeforeTheFirstSearch)
{
    EXPECT_EQ(form->windowTitle(), "Empresas");
    EXPECT_EQ(lblTitulo->text(), "Empresas ");
    EXPECT_EQ(grid->numeroRegistros(), 0);
    const QStringList captions = {"Grupo", "Nome Fantasia", "Razão Social", "Cidade/Estado", "SAP"};
    const QStringList chaves = {"GRUPO", "FANTASIA", "RSOCIAL", "CIDEST", "BAAN"};
    const int larguras[] = {1710, 2040, 3160, 1800, 800};
    ASSERT_EQ(grid->numeroColunas(), 5);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid->caption(c), captions[c]);
        EXPECT_EQ(grid->chaveColuna(c), chaves[c]);
        EXPECT_EQ(grid->larguraColunaTwips(c), larguras[c]);
    }
    EXPECT_EQ(grid->caixaAgrupamento()->prompt(), "Arraste uma coluna até aqui para agrupar por aquela coluna.");
    EXPECT_EQ(txtEmpresa->maxLength(), 128);
    EXPECT_EQ(txtCidade->maxLength(), 128);
    EXPECT_TRUE(cmdBuscar->isDefault());
    EXPECT_EQ(bar->chaves(), QStringList({"NOVAEMPRESA", "EXCLUIREMPRESA", "RANKING"}));
    EXPECT_EQ(bar->grupo("btn_Empresas"), "Empresas");
    EXPECT_EQ(bar->botao("EXCLUIREMPRESA")->text(), "Excluir Empresa Selecionada");
    EXPECT_EQ(form->findChild<QToolButton*>("imgExcel")->toolTip(), "Planilha Excel");
    // The ranking window is not part of this build: its button waits for it.
    EXPECT_EQ(bar->habilitado("RANKING"), Forms::exists("frmRanking"));
}

TEST_F(ListaEmpresas, SearchesAndTheirMatches)
{
    struct Caso {
        const char* empresa;
        const char* cidade;
        QStringList esperado;   // trade names in the query's order (largest year-1 amounts first)
        const char* cidadeDepois;
    };
    const Caso casos[] = {
        // everything whose group exists, ranked by the year-1 amounts, then group desc, trade name
        {"", "", {"BETA", "GAMA LOJAS", "ALFA", "EAS", "DELTA", "OMEGA"}, ""},
        // a plain word: group, trade or corporate names that start with it
        {"ENERGIA", "", {"ALFA", "EAS"}, ""},
        {"alfa", "", {"ALFA"}, ""},
        // "*" is the wildcard; with it no "%" is appended
        {"*LTDA", "", {"ALFA", "DELTA", "OMEGA"}, ""},
        {"A*LTDA", "", {"ALFA"}, ""},
        {"*ENERGIA*", "", {"ALFA", "EAS"}, ""},
        // the city filter (dots and slashes dropped, so an abbreviation does not match)
        {"", "campinas", {"ALFA", "OMEGA"}, "campinas"},
        {"", "S.J.", {}, "S.J."},
        {"", "São", {"BETA"}, "São"},
        // apostrophes and percent signs are data or the user's own wildcard, never SQL
        {"DELTA D'OESTE", "", {"DELTA"}, ""},
        {"", "d'Oeste", {}, "d'Oeste"},
        {"*50%", "", {"OMEGA"}, ""},
        // a number of fewer than 14 digits: the SAP code contains it; the city box is emptied
        {"100", "Campinas", {"ALFA"}, ""},
        {"77", "", {"GAMA LOJAS"}, ""},
        {"11.222.333/0001", "", {}, ""},     // 12 digits after the removal: a SAP search
        // 14 digits get the leading zero; 15 are masked unchanged; both prefix the stored CNPJ
        {"11222333000181", "x", {"ALFA"}, ""},
        {"011222333000181", "", {"ALFA"}, ""},
        {"033000167000101", "", {"BETA"}, ""},
        // complete with its dash it is not a number: a name search
        {"11.222.333/0001-81", "", {}, ""},
        // an alphanumeric CNPJ is found laid out or bare, in any case; bare it is a name search
        // that also takes the company holding it, so the city box keeps its text
        {"12ABC34501DE35", "Campinas", {"GAMA LOJAS"}, "Campinas"},
        {"12.abc.345/01de-35", "", {"GAMA LOJAS"}, ""},
        {"012.ABC.345/01DE-35", "", {"GAMA LOJAS"}, ""},
        {"NADA", "", {}, ""},
    };
    for (const auto& c : casos) {
        busca(QString::fromUtf8(c.empresa), QString::fromUtf8(c.cidade));
        EXPECT_EQ(fantasias(), c.esperado) << c.empresa << " / " << c.cidade;
        EXPECT_EQ(lblTitulo->text(), QStringLiteral("Empresas = %1").arg(c.esperado.size())) << c.empresa;
        EXPECT_EQ(txtCidade->text(), QString::fromUtf8(c.cidadeDepois)) << c.empresa;
    }
    EXPECT_TRUE(logDoDia().isEmpty()) << logDoDia().toStdString();
}

TEST_F(ListaEmpresas, TheSearchStatementQuotesEveryTypedText)
{
    const BuscaEmpresasSQL nome = MontaBuscaEmpresas("O'BRIEN*", "D'AVILA");
    EXPECT_EQ(nome.tipo, BuscaEmpresasSQL::Nome);
    EXPECT_TRUE(nome.sql.contains("LIKE UPPER('O''BRIEN%')"));
    EXPECT_TRUE(nome.sql.contains("UPPER(QVR_EMPRESAS.EMP_CIDADE) LIKE UPPER('D''AVILA%')"));
    const BuscaEmpresasSQL sap = MontaBuscaEmpresas("123", "X");
    EXPECT_EQ(sap.tipo, BuscaEmpresasSQL::SAP);
    EXPECT_TRUE(sap.limpaCidade);
    EXPECT_TRUE(sap.sql.contains("CODIGO_SAP LIKE '%123%'"));
    EXPECT_FALSE(sap.sql.contains("UPPER(QVR_EMPRESAS.EMP_CIDADE)"));
    const BuscaEmpresasSQL cnpj = MontaBuscaEmpresas("1122233300018100", "");
    EXPECT_EQ(cnpj.tipo, BuscaEmpresasSQL::CNPJ);
    EXPECT_TRUE(cnpj.sql.contains("UPPER('11.222.333/00018100%')"));

    EXPECT_EQ(FormataBuscaCNPJ("011222333000181"), "011.222.333/0001-81");
    EXPECT_EQ(FormataBuscaCNPJ("0112223330001812"), "01.122.233/30001812");
    EXPECT_EQ(FormataBuscaCNPJ("11222333"), "");
    EXPECT_TRUE(PareceCNPJAlfanumerico("12abc34501de35"));
    EXPECT_TRUE(PareceCNPJAlfanumerico("012.ABC.345/01DE-35"));
    EXPECT_FALSE(PareceCNPJAlfanumerico("11222333000181"));   // numeric: the number rules apply
    EXPECT_FALSE(PareceCNPJAlfanumerico("12ABC34501DEXX"));
    EXPECT_FALSE(PareceCNPJAlfanumerico("ENERGIA"));
}

TEST_F(ListaEmpresas, GridCellsColoursSortAndGroups)
{
    QAbstractItemModelTester tester(grid->modelo(), QAbstractItemModelTester::FailureReportingMode::Warning);
    busca("");
    EXPECT_EQ(linhaDaGrade(linhaDe("ALFA")), QStringList({"ENERGIA", "ALFA", "Alfa Energia Ltda", "Campinas/SP", "C100200"}));
    EXPECT_EQ(linhaDaGrade(linhaDe("BETA")), QStringList({"VAREJO", "BETA", "Beta Comércio SA", "São Paulo", ""}));
    EXPECT_EQ(linhaDaGrade(linhaDe("GAMA LOJAS")), QStringList({"", "GAMA LOJAS", "", "RJ", " 77 "}));
    EXPECT_EQ(grid->modelo()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_EQ(grid->modelo()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    EXPECT_EQ(grid->modelo()->index(linhaDe("ALFA"), 0).data(grid::ChaveRole).toLongLong(), 1);

    // Header clicks sort the loaded rows: ascending first, then flipping.
    grid->clicaCabecalho(1);
    EXPECT_EQ(fantasias(), QStringList({"ALFA", "BETA", "DELTA", "EAS", "GAMA LOJAS", "OMEGA"}));
    grid->clicaCabecalho(1);
    EXPECT_EQ(fantasias().first(), "OMEGA");
    // Grouped by the group column; a click on that header flips the group order.
    grid->agrupaPor(0);
    EXPECT_EQ(grid->numeroLinhas(), 6 + 3);
    const QString primeiro = grid->modelo()->index(0, 0).data().toString();
    grid->clicaCabecalho(0);
    EXPECT_NE(grid->modelo()->index(0, 0).data().toString(), primeiro);
    EXPECT_EQ(grid->numeroRegistros(), 6);
}

TEST_F(ListaEmpresas, CompanyBoxDropsQuotesAndPlus)
{
    txtEmpresa->setFocus();
    QTest::keyClicks(txtEmpresa, "A'B\"C+D%E");
    EXPECT_EQ(txtEmpresa->text(), "ABCD%E");
    lngContextoTela = 0;
    QTest::keyClicks(txtEmpresa, "F");
    EXPECT_EQ(lngContextoTela, ctEmpresaEdit);

    // Enter in either box runs the search ("Ok" is the default button).
    txtEmpresa->clear();
    QTest::keyClicks(txtEmpresa, "beta");
    QTest::keyClick(txtEmpresa, Qt::Key_Return);
    EXPECT_EQ(fantasias(), QStringList({"BETA"}));
    txtEmpresa->clear();
    txtCidade->setFocus();
    QTest::keyClicks(txtCidade, "santos");
    QTest::keyClick(txtCidade, Qt::Key_Return);
    EXPECT_EQ(fantasias(), QStringList({"EAS"}));
}

// An editor in the company editor's place: it notes what the dispatcher hands it and how often it is
// shown, and closes at once.
class frmEmpresaAnotada : public Form {
public:
    frmEmpresaAnotada() : Form(QStringLiteral("frmEmpresaAnotada")) {}
    int exec() override
    {
        ++exibicoes;
        return QDialog::Rejected;
    }
    int exibicoes = 0;
};
REGISTRA_FORM(frmEmpresaAnotada);

TEST_F(ListaEmpresas, DoubleClickOpensTheHighlightedCompanyInTheEditor)
{
    static QList<std::pair<long, long>> chamadas;
    chamadas.clear();
    RegistraEditor(ctEmpresaEdit, QStringLiteral("frmEmpresaAnotada"), [](Form*, long acao, long id) { chamadas.append({acao, id}); });
    bolHabContratos = bolHabContas = bolHabOrdemProducao = bolHabImpressao = false;
    busca("");
    const int linha = linhaDe("BETA");
    clicaLinha(linha);
    QTableView* v = grid->view();
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(grid->modelo()->index(linha, 1)).center());
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0], std::make_pair(2L, 2L));
    auto* editor = dynamic_cast<frmEmpresaAnotada*>(Forms::find(QStringLiteral("frmEmpresaAnotada")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->exibicoes, 1);
    EXPECT_EQ(lngContextoTela, ctEmpresaEdit);
    EXPECT_TRUE(bolHabContratos && bolHabContas && bolHabOrdemProducao && bolHabImpressao);
}

TEST_F(ListaEmpresas, NamesShapedLikeAnAlphanumericCnpjAreSearchedAsNames)
{
    // SUPERMERCADO44 and CONSTRUTORA101 are names whose last two digits happen to be the check
    // digits of the twelve characters before them; CONSTRUTORA123's are not.
    ASSERT_TRUE(cnLocal->execute(
        "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Cidade, EMP_Grupo, EMP_CNPJ) VALUES "
        "('SUPERMERCADO44 Ltda', 'SUPER', 'Campinas', 1, ''),"
        "('Construtora 101', 'CONSTRUTORA101', 'Campinas', 1, ''),"
        "('CONSTRUTORA123 Ltda', 'OBRAS', 'Campinas', 1, '')"));
    const struct {
        const char* texto;
        const char* cidade;
        BuscaEmpresasSQL::Tipo tipo;
        QStringList esperado;
        const char* cidadeDepois;
    } casos[] = {
        {"SUPERMERCADO44", "", BuscaEmpresasSQL::NomeOuCNPJ, {"SUPER"}, ""},
        {"supermercado44", "campinas", BuscaEmpresasSQL::NomeOuCNPJ, {"SUPER"}, "campinas"},
        // the city still narrows the names
        {"SUPERMERCADO44", "Santos", BuscaEmpresasSQL::NomeOuCNPJ, {}, "Santos"},
        {"CONSTRUTORA101", "Campinas", BuscaEmpresasSQL::NomeOuCNPJ, {"CONSTRUTORA101"}, "Campinas"},
        {"CONSTRUTORA123", "Campinas", BuscaEmpresasSQL::Nome, {"OBRAS"}, "Campinas"},
        {"SUPERMERCADO4*", "", BuscaEmpresasSQL::Nome, {"SUPER"}, ""},
        // the same characters laid out as a CNPJ are a CNPJ search, which empties the city box
        {"SU.PER.MER/CADO-44", "Campinas", BuscaEmpresasSQL::CNPJ, {}, ""},
        {"0SU.PER.MER/CADO-44", "", BuscaEmpresasSQL::CNPJ, {}, ""},
        // a real one: laid out, stored layout, bare, or partly laid out
        {"12.ABC.345/01DE-35", "Santos", BuscaEmpresasSQL::CNPJ, {"GAMA LOJAS"}, ""},
        {"012.ABC.345/01DE-35", "", BuscaEmpresasSQL::CNPJ, {"GAMA LOJAS"}, ""},
        {"12ABC34501DE35", "Santos", BuscaEmpresasSQL::NomeOuCNPJ, {"GAMA LOJAS"}, "Santos"},
        {"12ABC345/01DE-35", "", BuscaEmpresasSQL::NomeOuCNPJ, {"GAMA LOJAS"}, ""},
        // check digits that do not agree: a name, with or without separators
        {"12ABC34501DE36", "", BuscaEmpresasSQL::Nome, {}, ""},
        {"12.ABC.345/01DE-36", "", BuscaEmpresasSQL::Nome, {}, ""},
        // the numeric rules stay: a number is a CNPJ, laid out with its dash it is a name
        {"11222333000181", "Santos", BuscaEmpresasSQL::CNPJ, {"ALFA"}, ""},
        {"11.222.333/0001-81", "", BuscaEmpresasSQL::Nome, {}, ""},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto).trimmed().toUpper();
        EXPECT_EQ(MontaBuscaEmpresas(texto, QString::fromUtf8(c.cidade)).tipo, c.tipo) << c.texto;
        busca(QString::fromUtf8(c.texto), QString::fromUtf8(c.cidade));
        EXPECT_EQ(fantasias(), c.esperado) << c.texto << " / " << c.cidade;
        EXPECT_EQ(txtCidade->text(), QString::fromUtf8(c.cidadeDepois)) << c.texto;
    }
    const struct {
        const char* texto;
        bool cnpj;
        bool separado;
    } formas[] = {
        {"12ABC34501DE35", true, false},     {"12.ABC.345/01DE-35", true, true},
        {"012.abc.345/01de-35", true, true}, {"12.ABC.345/01DE-36", false, false},
        {"12.ABC.34501DE-35", true, false},  {"SUPERMERCADO44", true, false},
        {"CONSTRUTORA123", false, false},    {"11.222.333/0001-81", false, false},
    };
    for (const auto& f : formas) {
        EXPECT_EQ(PareceCNPJAlfanumerico(QString::fromUtf8(f.texto)), f.cnpj) << f.texto;
        EXPECT_EQ(CNPJAlfanumericoComSeparadores(QString::fromUtf8(f.texto)), f.separado) << f.texto;
    }
}

TEST_F(ListaEmpresas, DeletingACompany)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome) VALUES (4, 'Ana'), (4, 'Rui'), (1, 'Eva')"));
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_OBS (IDEMPRESA) VALUES (4), (1)"));
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (1, 1)"));
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT) VALUES (3)"));
    // Alfa and its contact are the neighbours every deletion below must leave alone.
    const QString alfa = RetratoEmpresa(*cnLocal, 1);

    // Nothing highlighted.
    busca("", "Campinas");
    QTest::mouseClick(bar->widgetForAction(bar->botao("EXCLUIREMPRESA")), Qt::LeftButton);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, " É necessário selecionar uma Empresa da lista. ");
    EXPECT_EQ(mensagens::last().style, vbInformation);

    // A company with production orders is refused.
    mensagens::clear();
    clicaLinha(linhaDe("ALFA"));
    form->Excluir_Empresa();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, "Não é possível excluir Empresa !\r\nExistem OP's relacionadas.");
    EXPECT_EQ(mensagens::last().style, vbCritical);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA = 1"), 1);

    // "No" keeps everything.
    busca("DELTA");
    clicaLinha(0);
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    form->Excluir_Empresa();
    EXPECT_EQ(mensagens::last().prompt, "Confirma Exclusão da Empresa (Delta d'Oeste Ltda)  ?");
    EXPECT_EQ(mensagens::last().style, vbCritical + vbYesNo);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA = 4"), 1);

    // "Yes": contacts, observations and the company go; the list is searched again without the city.
    busca("D*", "");
    ASSERT_EQ(fantasias(), QStringList({"DELTA"}));
    txtCidade->setText("Campinas");
    clicaLinha(linhaDe("DELTA"));
    bolCacheEmpresas = true;
    mensagens::queueAnswer(vbYes);
    form->Excluir_Empresa();
    EXPECT_FALSE(bolCacheEmpresas);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA = 4"), 0);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_CONTATOS WHERE IDEmpresa = 4"), 0);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_OBS WHERE IDEMPRESA = 4"), 0);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_CONTATOS"), 1);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_OBS"), 1);
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE 'DELETE FROM%'"), 3);
    EXPECT_EQ(txtCidade->text(), "Campinas");
    EXPECT_TRUE(fantasias().isEmpty());   // "D*" again, without the city: Delta is gone

    // A company that contracts still point at (as contracting or installation party) stays, and
    // the user is told why.
    for (const char* coluna : {"IDEMPRESA_CONT", "IDEMPRESA_INST"}) {
        ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=0, IDEMPRESA_INST=0")));
        ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_CONTRATOS SET %1=3").arg(QLatin1String(coluna))));
        busca("GAMA");
        clicaLinha(0);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        form->Excluir_Empresa();
        ASSERT_EQ(mensagens::shown().size(), 1) << coluna;
        EXPECT_EQ(mensagens::last().prompt, "Não é possível excluir Empresa !\r\nExistem contratos relacionados.");
        EXPECT_EQ(mensagens::last().style, vbCritical);
        EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA = 3"), 1) << coluna;
    }

    // A company without corporate name is named by its trade name.
    ASSERT_TRUE(cnLocal->execute("DELETE FROM QVR_CONTRATOS"));
    busca("GAMA");
    clicaLinha(0);
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    form->Excluir_Empresa();
    EXPECT_EQ(mensagens::last().prompt, "Confirma Exclusão da Empresa (GAMA LOJAS)  ?");
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA = 3"), 0);
    EXPECT_EQ(lblTitulo->text(), "Empresas = 0");
    EXPECT_EQ(RetratoEmpresa(*cnLocal, 1).toStdString(), alfa.toStdString());
}

TEST_F(ListaEmpresas, ACheckThatCannotBeMadeDeletesNothing)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome) VALUES (2, 'Ana'), (1, 'Eva')"));
    const QString beta = RetratoEmpresa(*cnLocal, 2), alfa = RetratoEmpresa(*cnLocal, 1);
    busca("BETA");
    clicaLinha(0);
    ASSERT_TRUE(cnLocal->execute("DROP TABLE QVR_PRODUCAO"));
    mensagens::queueAnswer(vbYes);
    form->Excluir_Empresa();
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    EXPECT_EQ(contaLinhas("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA = 2"), 1);
    EXPECT_TRUE(logDoDia().contains(" :: modFuncoesComuns :: ExisteOP :: Erro: "));
    EXPECT_EQ(RetratoEmpresa(*cnLocal, 2).toStdString(), beta.toStdString());
    EXPECT_EQ(RetratoEmpresa(*cnLocal, 1).toStdString(), alfa.toStdString());
}

TEST_F(ListaEmpresas, AFailedDeleteUndoesTheWholeDeletion)
{
    ASSERT_TRUE(cnLocal->execute("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome) VALUES (2, 'Ana'), (1, 'Eva')"));
    const QString beta = RetratoEmpresa(*cnLocal, 2), alfa = RetratoEmpresa(*cnLocal, 1);
    busca("BETA");
    clicaLinha(0);
    ASSERT_TRUE(cnLocal->execute("DROP TABLE QVR_OBS"));
    txtEmpresa->setText("NADA");   // a new search would empty the grid
    mensagens::queueAnswer(vbYes);
    form->Excluir_Empresa();
    EXPECT_EQ(mensagens::last().prompt, "Erro no acesso ao banco de dados !!!");
    // The contacts' delete had already run: it is undone with the rest.
    EXPECT_EQ(RetratoEmpresa(*cnLocal, 2).toStdString(), beta.toStdString());
    EXPECT_EQ(RetratoEmpresa(*cnLocal, 1).toStdString(), alfa.toStdString());
    EXPECT_EQ(fantasias(), QStringList({"BETA"}));
    EXPECT_TRUE(logDoDia().contains("frmListaEmps2.Excluir_Empresa - Erro: "));
}

// A search that fails never leaves the last search's companies under the new text, where "Excluir"
// would act on one of them: the list is emptied, the title counts nothing, and the user is told.
TEST_F(ListaEmpresas, AFailedSearchEmptiesTheListAndSaysSo)
{
    busca("ALFA");
    ASSERT_EQ(fantasias(), QStringList({"ALFA"}));
    ASSERT_TRUE(cnLocal->execute("DROP TABLE QVR_GRUPOS"));
    mensagens::clear();
    mensagens::setScripted(true);
    busca("BETA");
    EXPECT_TRUE(fantasias().isEmpty());
    EXPECT_EQ(lblTitulo->text(), "Empresas ");
    EXPECT_TRUE(logDoDia().contains("frmListaEmps2.BuscaEmpresas - Erro: "));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
}

TEST_F(ListaEmpresas, RankingNeedsRightTenAndTheModule)
{
    for (auto [direitos, config] : {std::pair<long, long>{65535 & ~(1 << 10), 0}, {65535, 1 << 8}}) {
        lngDireitosUsuario = direitos;
        lngConfiguracao = config;
        mensagens::clear();
        emit bar->clicado("RANKING");
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, "Não disponível");
        EXPECT_EQ(mensagens::last().style, vbOKOnly);
    }
}

TEST_F(ListaEmpresas, ExportWritesTheGrid)
{
    busca("ENERGIA");
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(form->findChild<QToolButton*>("imgExcel"), Qt::LeftButton);
    EXPECT_EQ(mensagens::shown().first().prompt, "Tem certeza de que deseja exportar os dados para um arquivo texto?");
    const QStringList arquivos = QDir(ProgramFolder()).entryList({"EMPRESAS_*.csv"});
    ASSERT_EQ(arquivos.size(), 1);
    QFile f(QDir(ProgramFolder()).filePath(arquivos.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = FromAnsi(f.readAll());
    EXPECT_TRUE(texto.startsWith("Grupo;Nome Fantasia;Razão Social;Cidade/Estado;SAP\r\n"));
    EXPECT_TRUE(texto.contains("ENERGIA;ALFA;Alfa Energia Ltda;Campinas/SP;C100200\r\n"));
}

TEST_F(ListaEmpresas, EscClosesTheList)
{
    QPointer<frmListaEmps2> p = form;
    QTest::keyClick(txtEmpresa, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded("frmListaEmps2"));
}

TEST_F(ListaEmpresas, TheWindowReturnsWhereItWasLeft)
{
    form->move(45, 60);
    const int top = form->Top(), left = form->Left();
    lngTempoOcioso = 33;
    ASSERT_TRUE(Forms::unload("frmListaEmps2"));
    EXPECT_EQ(lngTempoOcioso, 0);
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "QVRGestrix", ExecutableName());
        EXPECT_EQ(s.value("FormPosfrmListaEmps2/TOP").toInt(), top);
        EXPECT_EQ(s.value("FormPosfrmListaEmps2/LEFT").toInt(), left);
    }
    auto* outra = Forms::get<frmListaEmps2>("frmListaEmps2");
    EXPECT_EQ(outra->Top(), top);
    // A window wider than what is left of the screen is pulled back to the left.
    const int larguraTela = outra->screen()->geometry().width() * 15;
    EXPECT_EQ(outra->Left(), std::min(left, larguraTela - outra->Width()));
    EXPECT_EQ(outra->grid()->numeroRegistros(), 0);   // no search runs on load
}

TEST_F(ListaEmpresas, ActivationClosesALeftoverWaitBoxAndFocusesTheCompanyBox)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    MostraAguarde("Buscando", false);
    Forms::find("frmAguarde")->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Forms::find("frmAguarde")));
    ASSERT_TRUE(VerificaFormCarregado("frmAguarde"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(!VerificaFormCarregado("frmAguarde"));
    EXPECT_TRUE(txtEmpresa->hasFocus());
}

// Every whole-number column of the schema whose name says it holds a company (or a customer), drawn
// from the schema the program creates its databases from: a company named there, in that one role,
// is not deleted, whether the row was there when the list was searched or another workstation stored
// it while the question was up; a company only a neighbour's row of that column names is deleted, and
// the neighbour's row stays as it was. A new such column fails here until the deletion checks it, or
// it is named below with the reason it keeps no deletion back.
TEST_F(ListaEmpresas, EveryColumnThatNamesACompanyKeepsItFromBeingDeleted)
{
    const QMap<QString, QString> isentas = {
        {QStringLiteral("QVR_EMPRESAS.IDEMPRESA"), QStringLiteral("the company's own key")},
        {QStringLiteral("QVR_CONTATOS.IDEMPRESA"), QStringLiteral("its contacts are deleted with it")},
        {QStringLiteral("QVR_OBS.IDEMPRESA"), QStringLiteral("its notes are deleted with it")},
        {QStringLiteral("QVR_CONTRATOS.FATURA_EMPRESA_INST"), QStringLiteral("a flag: whether the installation's company is billed")},
        {QStringLiteral("QVR_AUTORES.CODIGOEMPRESA"), QStringLiteral("a user's franchise, the portal's owner code, no row of QVR_EMPRESAS")},
    };
    struct Coluna {
        QString banco, tabela, coluna;
        QStringList obrigatorias;   // the table's columns a row cannot go without (no default, no identity)
    };
    QList<Coluna> colunas;
    static const QRegularExpression tabelaRe(QStringLiteral("CREATE\\s+TABLE\\s+\\[?(\\w+)\\]?\\s*\\(([^;]*)\\);"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colunaRe(QStringLiteral("^\\s*,?\\s*\\[?(\\w+)\\]?\\s+(\\w+)(.*)$"));
    for (const QString& banco : {QStringLiteral("business"), QStringLiteral("portal")}) {
        const QDir dir(QStringLiteral(":/db/") + banco);
        const QStringList arquivos = dir.entryList({QStringLiteral("*.sql")}, QDir::Files);
        ASSERT_FALSE(arquivos.isEmpty()) << banco.toStdString();
        for (const QString& nome : arquivos) {
            QFile f(dir.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            for (auto t = tabelaRe.globalMatch(QString::fromUtf8(f.readAll())); t.hasNext();) {
                const auto tabela = t.next();
                QList<Coluna> daTabela;
                QStringList obrigatorias;
                for (QString linha : tabela.captured(2).split(u'\n')) {
                    linha = linha.section(QStringLiteral("--"), 0, 0);
                    const auto c = colunaRe.match(linha);
                    if (!c.hasMatch() || c.captured(1).compare(QStringLiteral("CONSTRAINT"), Qt::CaseInsensitive) == 0)
                        continue;
                    const QString resto = c.captured(3).toUpper();
                    if (resto.contains(QStringLiteral("NOT NULL")) && !resto.contains(QStringLiteral("DEFAULT"))
                        && !resto.contains(QStringLiteral("IDENTITY")))
                        obrigatorias << c.captured(1);
                    const QString tipo = c.captured(2).toUpper();
                    const QString nomeColuna = c.captured(1).toUpper();
                    if ((tipo == QLatin1String("INT") || tipo == QLatin1String("SMALLINT") || tipo == QLatin1String("BIGINT"))
                        && (nomeColuna.contains(QLatin1String("EMPRESA")) || nomeColuna.contains(QLatin1String("CLIENTE"))))
                        daTabela.append({banco, tabela.captured(1).toUpper(), nomeColuna, {}});
                }
                for (Coluna& c : daTabela) {
                    c.obrigatorias = obrigatorias;
                    if (!isentas.contains(c.tabela + u'.' + c.coluna))
                        colunas << c;
                }
            }
        }
    }
    // The roles a contract names a company in are among them, each on its own.
    QStringList nomes;
    for (const Coluna& c : colunas)
        nomes << c.tabela + u'.' + c.coluna;
    for (const char* papel : {"IDEMPRESA_CONT", "IDEMPRESA_INST", "IDEMPRESA_SUPORTE", "IDEMPRESA_COMISSAO1", "IDEMPRESA_COMISSAO2"})
        EXPECT_TRUE(nomes.contains(QStringLiteral("QVR_CONTRATOS.") + QLatin1String(papel))) << papel;

    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    long chave = 9000;   // for a key the schema leaves to the writer
    const auto empresa = [&](const QString& nome) {
        EXPECT_TRUE(cnLocal->execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) VALUES ('")
                                     + nome + QStringLiteral(" Ltda', '") + nome + QStringLiteral("', 1)")));
        return long(cnLocal->lastInsertId());
    };
    // A row of the column's table naming `id` in that column alone, written by `conexao`.
    const auto linha = [&](db::Connection& conexao, const Coluna& c, long id) {
        QStringList nomesColunas{c.coluna}, valores{QString::number(id)};
        for (const QString& o : c.obrigatorias)
            if (o.compare(c.coluna, Qt::CaseInsensitive) != 0) {
                nomesColunas << o;
                valores << QString::number(++chave);
            }
        EXPECT_TRUE(conexao.execute(QStringLiteral("INSERT INTO ") + c.tabela + QStringLiteral(" (") + nomesColunas.join(QStringLiteral(", "))
                                    + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + u')'))
            << c.tabela.toStdString() << ": " << conexao.errors().join(u' ').toStdString();
    };
    const auto retrato = [&](const Coluna& c) {
        QStringList r;
        for (auto rs = cnLocal->openRecordsetWhole(QStringLiteral("SELECT * FROM ") + c.tabela); !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->fieldCount(); ++i)
                campos << rs->field(i).value().toString();
            r << campos.join(u'|');
        }
        return r;
    };
    // Deleted through the list as a person does it; `naPergunta` runs while the question is up.
    const auto exclui = [&](const QString& nome, const std::function<void()>& naPergunta) {
        busca(nome);
        EXPECT_EQ(fantasias(), QStringList{nome});
        clicaLinha(0);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        if (naPergunta)
            mensagens::onShown([&, feito = false](const mensagens::Shown& s) mutable {
                if (!feito && s.prompt.startsWith(QString::fromUtf8("Confirma Exclusão"))) {
                    feito = true;
                    naPergunta();
                }
            });
        form->Excluir_Empresa();
        mensagens::onShown({});
    };
    int n = 0;
    for (const Coluna& c : colunas) {
        SCOPED_TRACE((c.tabela + u'.' + c.coluna).toStdString());
        ASSERT_EQ(c.banco, QStringLiteral("business")) << "the deletion checks the business database only";
        const QString sufixo = QString(QChar(u'A' + n / 26)) + QChar(u'A' + n % 26);
        ++n;
        // A neighbour's row keeps nothing back.
        const long vizinha = empresa(QStringLiteral("VIZ") + sufixo);
        linha(*cnLocal, c, vizinha);
        const QStringList antes = retrato(c);
        const QString livre = QStringLiteral("LIVRE") + sufixo;
        const long idLivre = empresa(livre);
        exclui(livre, {});
        EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idLivre)), 0);
        EXPECT_EQ(retrato(c), antes);

        // Named before the search, or by another workstation while the question is up: refused.
        for (bool naPergunta : {false, true}) {
            SCOPED_TRACE(naPergunta ? "named while the question is up" : "named before");
            const QString alvo = (naPergunta ? QStringLiteral("DEP") : QStringLiteral("ANT")) + sufixo;
            const long idAlvo = empresa(alvo);
            if (!naPergunta)
                linha(*cnLocal, c, idAlvo);
            const QStringList comAlvo = naPergunta ? QStringList() : retrato(c);
            exclui(alvo, naPergunta ? std::function<void()>([&] { linha(outra, c, idAlvo); }) : std::function<void()>());
            EXPECT_TRUE(mensagens::last().prompt.startsWith(QStringLiteral("Não é possível excluir Empresa !"))) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAlvo)), 1);
            EXPECT_EQ(contaLinhas(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=%3").arg(c.tabela, c.coluna).arg(idAlvo)), 1);
            if (!naPergunta)
                EXPECT_EQ(retrato(c), comAlvo);
        }
    }
    EXPECT_GE(n, 12);
}
