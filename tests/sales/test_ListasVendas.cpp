// The sales ranking and the franchise and partner list: what each search lists, how its rows add
// up, the e-mail file of a contract model, and the double-click to the company editor.
#include "AuxiliaresDeTeste.h"
#include "ArquivoBanco.h"
#include "GuardaEstado.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/app/Globals.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/QuadroLista.h"
#include "core/text/modLiterais.h"
#include "customers/records/frmEmpresasEdit.h"
#include "sales/frmFranquias.h"
#include "sales/frmRanking.h"
#include "core/text/Runtime.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>


namespace {

class ListasVendas : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        mensagens::setScripted(true);
        lngDireitosUsuario = 65535;
        lngIDUsuario = 1;
        bolModoDiscreto = false;
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmEmpresasEdit"));
        Forms::unload(QStringLiteral("frmRanking"));
        Forms::unload(QStringLiteral("frmFranquias"));
        mensagens::clear();
        PastaProgramaTest::TearDown();
    }
    void executa(const QString& sql)
    {
        dbs.business().clearErrors();
        ASSERT_TRUE(dbs.business().execute(sql)) << dbs.business().errors().join(u' ').toStdString() << sql.toStdString();
    }
    // The grid's rows as shown, cells joined by "|".
    static QStringList linhasGrid(ListaGrid* g)
    {
        QStringList r;
        for (int reg : g->modelo()->registrosEmOrdem()) {
            QStringList celulas;
            for (int c = 0; c < g->numeroColunas(); ++c)
                celulas << g->modelo()->texto(reg, c);
            r << celulas.join(u'|');
        }
        return r;
    }
    TestDatabases dbs;
    GuardaEstado estado;
};

// ---------------------------------------------------------------------------------------------------
// Ranking

class Ranking : public ListasVendas {
protected:
    void empresa(long id, const QString& nome, const QString& cidade, const QString& estado, const QString& anos)
    {
        executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (IDEMPRESA, Emp_RazaoSocial, EMP_NOMEFANTASIA, EMP_CIDADE, EMP_ESTADO, "
                               "VENDAS_ANO1, VENDAS_ANO2, VENDAS_ANO3, CONTRATOS_ANO1, CONTRATOS_ANO2, CONTRATOS_ANO3, "
                               "SATS_ANO1, SATS_ANO2, SATS_ANO3) VALUES (%1, 'R', %2, %3, %4, %5)")
                    .arg(id)
                    .arg(nome.isNull() ? QStringLiteral("NULL") : SqlQuote(nome), SqlQuote(cidade), SqlQuote(estado), anos));
    }
};

TEST_F(Ranking, EachPeriodAddsItsYearsAndListsOnlyPositiveCompleteSums)
{
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral(" SP "),
            QStringLiteral("100, 10, 1, 200, 20, 2, 300, 30, 3"));
    empresa(2, QStringLiteral("  "), QStringLiteral("Campinas "), QString(), QStringLiteral("1000, 0, 0, 0, 0, 0, 0, 0, 0"));
    empresa(3, QStringLiteral("Gama"), QString(), QStringLiteral("SP"), QStringLiteral("0, 500, NULL, 0, 0, 0, 0, 0, 0"));
    empresa(4, QStringLiteral("Delta"), QStringLiteral("Rio"), QStringLiteral("RJ"), QStringLiteral("-5, 0, 0, 0, 0, 0, 0, 0, 0"));

    auto* f = Forms::get<frmRanking>(QStringLiteral("frmRanking"));
    ASSERT_NE(f, nullptr);
    QAbstractItemModelTester tester(f->quadro()->GridEX1->modelo());
    const QString semNome = QString::fromUtf8("NÃO CADASTRADO");
    struct Caso {
        int periodo;
        QStringList linhas;
        QString titulo;
    };
    const Caso casos[] = {
        {0,
         {semNome + "|Campinas|1.000,00|1.000,00|0,00|0,00", "Alfa|Campinas/SP|666,00|111,00|222,00|333,00"},
         "Ranking de Vendas (1.666,00)"},
        {1,
         {semNome + "|Campinas|1.000,00|1.000,00|0,00|0,00", "Alfa|Campinas/SP|660,00|110,00|220,00|330,00",
          "Gama|/SP|500,00|500,00|0,00|0,00"},
         "Ranking de Vendas (2.160,00)"},
        {2, {semNome + "|Campinas|1.000,00|1.000,00|0,00|0,00", "Alfa|Campinas/SP|600,00|100,00|200,00|300,00"},
         "Ranking de Vendas (1.600,00)"},
        {3, {"Gama|/SP|500,00|500,00|0,00|0,00", "Alfa|Campinas/SP|60,00|10,00|20,00|30,00"}, "Ranking de Vendas (560,00)"},
        {4, {"Alfa|Campinas/SP|6,00|1,00|2,00|3,00"}, "Ranking de Vendas (6,00)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        f->cboModCriterio->setCurrentIndex(c.periodo);
        EXPECT_EQ(linhasGrid(f->quadro()->GridEX1), c.linhas);
        EXPECT_EQ(f->quadro()->lblTitulo->text(), c.titulo);
        EXPECT_EQ(f->quadro()->GridEX1->registroAtual(), 0);
    }

    // The discreet mode hides the grand total only.
    bolModoDiscreto = true;
    f->cmdOK_Click();
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ranking de Vendas"));
    EXPECT_EQ(linhasGrid(f->quadro()->GridEX1), casos[4].linhas);

    // A header click sorts by the amount as a number, ascending.
    bolModoDiscreto = false;
    f->cboModCriterio->setCurrentIndex(1);
    f->quadro()->GridEX1->clicaCabecalho(2);
    EXPECT_EQ(linhasGrid(f->quadro()->GridEX1).first(), QStringLiteral("Gama|/SP|500,00|500,00|0,00|0,00"));
}

TEST_F(Ranking, GroupsHaveFiveColumnsAndOnlyCompaniesOpenTheEditor)
{
    executa(QStringLiteral("INSERT INTO QVR_GRUPOS (IDGRUPO, NOMEGRUPO, CIDADE, ESTADO, VENDAS_ANO1, VENDAS_ANO2, VENDAS_ANO3, "
                           "CONTRATOS_ANO1, CONTRATOS_ANO2, CONTRATOS_ANO3, SATS_ANO1, SATS_ANO2, SATS_ANO3) VALUES "
                           "(1, 'Grupo Norte', 'Belém', 'PA', 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    empresa(7, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"),
            QStringLiteral("1, 0, 0, 0, 0, 0, 0, 0, 0"));
    auto* f = Forms::get<frmRanking>(QStringLiteral("frmRanking"));
    f->cboAgrupamento->setCurrentIndex(1);
    EXPECT_EQ(f->quadro()->GridEX1->numeroColunas(), 5);
    EXPECT_EQ(linhasGrid(f->quadro()->GridEX1), QStringList{QStringLiteral("Grupo Norte|9,00|3,00|3,00|3,00")});
    int aberturas = 0;
    emit f->quadro()->duploClique(0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresasEdit")));

    f->cboAgrupamento->setCurrentIndex(0);
    EXPECT_EQ(f->quadro()->GridEX1->numeroColunas(), 6);
    mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
        ++aberturas;
        EXPECT_EQ(static_cast<frmEmpresasEdit*>(d)->idEmpresa(), 7);
        d->reject();
    });
    emit f->quadro()->duploClique(0);
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(bolHabContratos && bolHabContas && bolHabOrdemProducao && bolHabImpressao);
}

// A ranking that could not be read is no ranking: the earlier criterion's rows are not shown under the
// new one; the list is emptied, its heading reset, and the user told.
TEST_F(Ranking, AFailedReadShowsNoRankingAndTells)
{
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"),
            QStringLiteral("1, 0, 0, 0, 0, 0, 0, 0, 0"));
    auto* f = Forms::get<frmRanking>(QStringLiteral("frmRanking"));
    ASSERT_EQ(f->linhas().size(), 1);
    executa(QStringLiteral("ALTER TABLE QVR_EMPRESAS RENAME TO EMPRESAS_FORA"));
    mensagens::clear();
    mensagens::setScripted(true);
    f->cmdOK_Click();
    EXPECT_EQ(f->linhas().size(), 0);
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Ranking de Vendas"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível ler a lista")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmRanking.BuscaRanking - Erro: ")));
    executa(QStringLiteral("ALTER TABLE EMPRESAS_FORA RENAME TO QVR_EMPRESAS"));
}

// ---------------------------------------------------------------------------------------------------
// Franchises and partners

class Franquias : public ListasVendas {
protected:
    void contrato(long empresa, long numero, long anexo, int tipo, long modelo, const QDateTime& inicio,
                  const QDateTime& rescisao, double total)
    {
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (IDEMPRESA_CONT, NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                               "Modelo_Contrato, DATA_INICIO_CONT, DATA_RESCISAO_CONT, TOTAL_MENSAL_REAJ) VALUES "
                               "(%1, %2, %3, %4, %5, ")
                    .arg(empresa)
                    .arg(numero)
                    .arg(anexo)
                    .arg(tipo)
                    .arg(modelo) +
                FormatDateSQL(inicio, 2) + QStringLiteral(", ") + FormatDateSQL(rescisao, 2) + QStringLiteral(", ") +
                DblToStr(total) + QStringLiteral(")"));
    }
    void empresa(long id, const QString& nome, const QString& cidade, const QString& estado)
    {
        executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (IDEMPRESA, Emp_RazaoSocial, EMP_NOMEFANTASIA, EMP_CIDADE, EMP_ESTADO) "
                               "VALUES (%1, 'R', %2, %3, %4)")
                    .arg(id)
                    .arg(SqlQuote(nome), SqlQuote(cidade), SqlQuote(estado)));
    }
    void contato(long empresa, const QString& email)
    {
        executa(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, CONT_EMAIL) VALUES (%1, 'c', %2)")
                    .arg(empresa)
                    .arg(email.isNull() ? QStringLiteral("NULL") : SqlQuote(email)));
    }
};

TEST_F(Franquias, ActiveFranchiseContractsOneLinePerCompanyWithTheirAnnexesAndTheContactsFile)
{
    const QDateTime agora = rt::Now();
    const QDateTime aberta = rt::DataHora(QDate(2030, 1, 1));
    executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (ID_ModeloContrato, Descr_Mod_Contrato, ATIVO, ORDEM) "
                           "VALUES (5, 'Parceiro: Sul/Norte?', 1, 1)"));
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"));
    empresa(2, QStringLiteral("Beta"), QStringLiteral("Recife"), QString());
    empresa(3, QStringLiteral("Gama"), QStringLiteral("Natal"), QStringLiteral("RN"));
    empresa(4, QStringLiteral("Delta"), QStringLiteral("Rio"), QStringLiteral("RJ"));
    // Alfa: two active franchise contracts, 12 (three annexes: one rescinded, which still counts, and
    // one at 0, which does not) and 30.
    contrato(1, 12, 0, 1, 5, agora.addDays(-100), aberta, 100);
    contrato(1, 12, 1, 2, 0, agora.addDays(-90), aberta, 50);
    contrato(1, 12, 2, 2, 0, agora.addDays(-80), agora.addDays(-1), 25);
    contrato(1, 12, 3, 2, 0, agora.addDays(-70), aberta, 0);
    contrato(1, 30, 0, 1, 0, agora.addDays(-10), aberta, 10);
    // Beta: active, rescinded at a later date, larger.
    contrato(2, 40, 0, 1, 5, agora.addDays(-5), agora.addDays(3), 500);
    // Gama: starts later today; rescinded now. Delta: number 0; a monitoring contract of model 5.
    contrato(3, 50, 0, 1, 0, agora.addSecs(3600), aberta, 999);
    contrato(3, 51, 0, 1, 0, agora.addDays(-5), agora.addSecs(-1), 999);
    contrato(4, 0, 0, 1, 0, agora.addDays(-5), aberta, 999);
    contrato(4, 60, 0, 0, 5, agora.addDays(-5), aberta, 7);
    contato(1, QStringLiteral("ana@alfa.com"));
    contato(1, QStringLiteral(" Bia@alfa.com "));
    contato(1, QStringLiteral("x@ab"));
    contato(1, QStringLiteral("@alfa.com"));
    contato(1, QString());
    contato(2, QStringLiteral("ANA@alfa.com"));
    contato(4, QStringLiteral("d@delta.com"));

    auto* f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
    ASSERT_NE(f, nullptr);
    QAbstractItemModelTester tester(f->quadro()->GridEX1->modelo());
    EXPECT_EQ(f->cboModContrato->currentText(), QStringLiteral("---- Não definido ----"));
    EXPECT_EQ(linhasGrid(f->quadro()->GridEX1),
              (QStringList{"0040|Beta|Recife|" + agora.addDays(-5).toString("dd/MM/yyyy") + "|1|500,00",
                           "0012|Alfa|Campinas/SP|" + agora.addDays(-100).toString("dd/MM/yyyy") + "|4|185,00"}));
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Franquias e Parceiros = 2"));
    EXPECT_EQ(f->linhas().at(f->quadro()->GridEX1->registroAtual()).idEmpresa, 2);
    // The blank choice writes no file.
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("*.txt")}).isEmpty());

    // A model: its contracts of any type; the full-rights user gets the contacts, each address once.
    f->cboModContrato->setCurrentIndex(1);
    EXPECT_EQ(f->linhas().size(), 2);  // nothing until Ok
    QFile velho(pasta.filePath(QStringLiteral("Parceiro SulNorte.txt")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("antigo@velho.com\r\n");
    velho.close();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    QStringList empresas;
    for (const auto& l : f->linhas())
        empresas << QString::number(l.idEmpresa);
    EXPECT_EQ(empresas, (QStringList{"1", "2", "4"}));
    QFile arquivo(pasta.filePath(QStringLiteral("Parceiro SulNorte.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("ana@alfa.com\r\n Bia@alfa.com \r\nd@delta.com\r\n"));
    EXPECT_EQ(arquivo.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                       QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("*.txt")}).size(), 1);

    // Another user lists the same and leaves the file alone; the discreet mode hides the totals.
    arquivo.close();
    ASSERT_TRUE(QFile::remove(arquivo.fileName()));
    lngDireitosUsuario = 65535 - 1;
    bolModoDiscreto = true;
    f->BuscaFranquias();
    EXPECT_EQ(f->linhas().size(), 3);
    EXPECT_FALSE(QFile::exists(arquivo.fileName()));
    for (const QString& l : linhasGrid(f->quadro()->GridEX1))
        EXPECT_TRUE(l.endsWith(QStringLiteral("|-x-"))) << l.toStdString();
    EXPECT_EQ(f->quadro()->GridEX1->registroAtual(), -1);

    // The double-click opens the company.
    int aberturas = 0;
    mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
        ++aberturas;
        EXPECT_EQ(static_cast<frmEmpresasEdit*>(d)->idEmpresa(), 2);
        d->reject();
    });
    emit f->quadro()->duploClique(1);
    EXPECT_EQ(aberturas, 1);
}

// A company with several active contracts is one line: the number and the start shown are those of
// one contract, its oldest, whatever order the database returns the contracts in; its neighbour with
// one contract is listed as it is.
TEST_F(Franquias, ALineShowsTheNumberAndTheStartOfOneContractItsOldest)
{
    const QDateTime agora = rt::Now();
    const QDateTime aberta = rt::DataHora(QDate(2030, 1, 1));
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"));
    empresa(2, QStringLiteral("Beta"), QStringLiteral("Recife"), QStringLiteral("PE"));
    contrato(1, 15, 0, 1, 0, agora.addDays(-20), aberta, 0);
    contrato(1, 15, 1, 2, 0, agora.addDays(-20), aberta, 30);
    contrato(2, 40, 0, 1, 0, agora.addDays(-5), aberta, 500);
    contrato(1, 12, 0, 1, 0, agora.addDays(-100), aberta, 0);
    contrato(1, 12, 1, 2, 0, agora.addDays(-100), aberta, 70);
    auto* f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(linhasGrid(f->quadro()->GridEX1),
              (QStringList{"0040|Beta|Recife/PE|" + agora.addDays(-5).toString("dd/MM/yyyy") + "|1|500,00",
                           "0012|Alfa|Campinas/SP|" + agora.addDays(-100).toString("dd/MM/yyyy") + "|2|100,00"}));
}

// A franchise contract whose rescission date was never filled (Null, or the empty date) has no
// rescission: its company is listed beside the one whose contract runs to the open date, while a
// contract rescinded a second ago is not.
TEST_F(Franquias, AContractWithoutARescissionDateIsInForce)
{
    const QDateTime agora = rt::Now();
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"));
    empresa(2, QStringLiteral("Beta"), QStringLiteral("Recife"), QStringLiteral("PE"));
    empresa(3, QStringLiteral("Gama"), QStringLiteral("Natal"), QStringLiteral("RN"));
    empresa(4, QStringLiteral("Delta"), QStringLiteral("Rio"), QStringLiteral("RJ"));
    contrato(1, 12, 0, 1, 0, agora.addDays(-10), rt::DataHora(QDate(2030, 1, 1)), 100);
    contrato(2, 40, 0, 1, 0, agora.addDays(-10), rt::DataHora(QDate(2030, 1, 1)), 200);
    contrato(3, 50, 0, 1, 0, agora.addDays(-10), rt::DataHora(QDate(1900, 1, 1)), 300);
    contrato(4, 60, 0, 1, 0, agora.addDays(-10), agora.addSecs(-1), 400);
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=NULL WHERE NUM_CONTRATO_CONT=40"));
    auto* f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
    ASSERT_NE(f, nullptr);
    QStringList empresas;
    for (const auto& l : f->linhas())
        empresas << QString::number(l.idEmpresa);
    EXPECT_EQ(empresas, (QStringList{"1", "2", "3"}));
}

// The model's contacts file is written from the search's reads: a read that fails halfway (the second
// company's contacts) leaves the file as it was, whole, and the user is told; read whole, it replaces it.
TEST_F(Franquias, AContactsReadThatFailsLeavesTheModelsFileAsItWasAndIsTold)
{
    const QDateTime agora = rt::Now();
    executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (ID_ModeloContrato, Descr_Mod_Contrato, ATIVO, ORDEM) "
                           "VALUES (5, 'Parceiro', 1, 1)"));
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"));
    empresa(2, QStringLiteral("Beta"), QStringLiteral("Recife"), QStringLiteral("PE"));
    contrato(1, 12, 0, 1, 5, agora.addDays(-10), rt::DataHora(QDate(2030, 1, 1)), 100);
    contrato(2, 40, 0, 1, 5, agora.addDays(-5), rt::DataHora(QDate(2030, 1, 1)), 500);
    contato(1, QStringLiteral("ana@alfa.com"));
    contato(2, QStringLiteral("bia@beta.com"));
    const QString arquivo = pasta.filePath(QStringLiteral("Parceiro.txt"));
    {
        QFile velho(arquivo);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("um@velho.com\r\ndois@velho.com\r\n");
    }
    auto* f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
    ASSERT_NE(f, nullptr);
    f->cboModContrato->setCurrentIndex(1);
    const auto lido = [&] {
        QFile a(arquivo);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    };
    for (const char* trecho : {"QVR_CONTATOS WHERE IDEMPRESA=2", "QVR_CONTRATOS, QVR_EMPRESAS"}) {
        SCOPED_TRACE(trecho);
        mensagens::clear();
        {
            LeituraNegadaNoComando negada(dbs.business(), QString::fromLatin1(trecho),
                                          {QString::fromLatin1(QByteArray(trecho).contains("CONTATOS") ? "QVR_CONTATOS" : "QVR_CONTRATOS")});
            f->BuscaFranquias();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(lido(), QByteArray("um@velho.com\r\ndois@velho.com\r\n"));
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("O arquivo de e-mails do modelo não foi gravado")))
            << mensagens::last().prompt.toStdString();
        EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("o arquivo anterior foi mantido.")));
        EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("*Parceiro*")}, QDir::Files | QDir::Hidden).size(), 1);
    }
    mensagens::clear();
    f->BuscaFranquias();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(lido(), QByteArray("ana@alfa.com\r\nbia@beta.com\r\n"));
}

TEST_F(Franquias, AListThatCouldNotBeReadShowsNoRowAndNoCount)
{
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"));
    contrato(1, 12, 0, 1, 0, rt::Now().addDays(-10), rt::DataHora(QDate(2030, 1, 1)), 100);
    auto* f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
    ASSERT_EQ(f->linhas().size(), 1);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Franquias e Parceiros = 1"));
    {
        LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS")});
        f->BuscaFranquias();
        EXPECT_TRUE(negada.recusou());
    }
    // Neither the row nor the count of the read before stands for this one.
    EXPECT_TRUE(f->linhas().isEmpty());
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Franquias e Parceiros"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista do banco de dados: ela fica vazia até ser lida de novo."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmFranquias.BuscaFranquias - Erro: ")));
}

// The contract models not read at the opening: the user is told that the choice by model is missing,
// and the list of every franchise is what it is without one (no contacts file is written).
TEST_F(Franquias, ModelsThatCouldNotBeReadAreToldAndTheListIsEveryFranchises)
{
    executa(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (ID_ModeloContrato, Descr_Mod_Contrato, ATIVO, ORDEM) VALUES (5, 'Parceiro', 1, 1)"));
    empresa(1, QStringLiteral("Alfa"), QStringLiteral("Campinas"), QStringLiteral("SP"));
    contrato(1, 12, 0, 1, 5, rt::Now().addDays(-10), rt::DataHora(QDate(2030, 1, 1)), 100);
    contato(1, QStringLiteral("ana@alfa.com"));
    mensagens::clear();
    mensagens::setScripted(true);
    frmFranquias* f = nullptr;
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("FROM QVR_MODELOSCONTRATOS WHERE ATIVO=1"),
                                      {QStringLiteral("QVR_MODELOSCONTRATOS")});
        f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
        EXPECT_TRUE(negada.recusou());
    }
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não foi possível ler a lista de modelos de contrato do banco de dados: ela está incompleta."));
    EXPECT_EQ(f->cboModContrato->count(), 1);
    ASSERT_EQ(f->linhas().size(), 1);
    EXPECT_EQ(f->linhas().first().idEmpresa, 1);
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("*.txt")}).isEmpty());
}

TEST_F(Franquias, AnEmptySearchKeepsTheTitleAndTheFileNameStaysInTheProgramFolder)
{
    const QString f1 = ArquivoEmailsModelo(QStringLiteral("../../etc/passwd"));
    EXPECT_EQ(QFileInfo(f1).absolutePath(), QDir(pasta.path()).absolutePath());
    EXPECT_EQ(QFileInfo(f1).fileName(), QStringLiteral("etcpasswd.txt"));
    EXPECT_EQ(ArquivoEmailsModelo(QStringLiteral(" / \\ ")), QString());

    auto* f = Forms::get<frmFranquias>(QStringLiteral("frmFranquias"));
    EXPECT_EQ(f->quadro()->GridEX1->numeroRegistros(), 0);
    EXPECT_EQ(f->quadro()->lblTitulo->text(), QStringLiteral("Franquias e Parceiros"));
    long anexos = -1;
    EXPECT_EQ(BuscaValContratos(99, anexos), 0.0);
    EXPECT_EQ(anexos, 0);
}

} // namespace
