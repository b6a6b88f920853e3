#include "ArquivoBanco.h"
#include "ConsultaFeita.h"
#include "PastaPrograma.h"
#include "TestDatabases.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modDetalhesTabela.h"
#include "core/text/Runtime.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The name part of a viewer line: 25 characters, then "= ".
QString Nome25(const char* nome)
{
    return QString::fromUtf8(nome).leftJustified(25, u' ', true) + QStringLiteral("= ");
}

class DetalhesTabela : public PastaProgramaTest {
protected:
    void SetUp() override
    {
        PastaProgramaTest::SetUp();
        mensagens::clear();
        ASSERT_TRUE(dbs.business().execute(QStringLiteral(
            "INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, Administrador, CodigoEmpresa, AUT_Email, "
            "Path_Ofertas, AUT_STATUS) VALUES ('ANA ', '0123456789abcdef0123456789abcdef', 65535, 1, 3, NULL, "
            "'c:\\ofertas', 1)")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral(
            "INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, AUT_STATUS) VALUES ('BETO', NULL, 8, 1)")));
    }

    TestDatabases dbs;
};

} // namespace

TEST(FormataLinhaCampo, OneLinePerValueKind)
{
    const struct {
        const char* nome;
        QVariant valor;
        const char* texto;
    } casos[] = {
        {"IDAutor", qlonglong(5), "5"},
        {"Valor", 0.25, "0,250"},
        {"Valor", -0.5, "-0,500"},
        {"Valor", 2.5, "2,5"},
        // A value is shown as stored: the Part's decimals at least, and every decimal it has.
        {"Valor", 1234.75, "1234,75"},
        {"Valor", 0.0625, "0,0625"},
        {"Valor", -98765.4321, "-98765,4321"},
        {"Valor", 0.1 + 0.2, "0,300"},
        {"Valor", -0.000001234, "-0,000001234"},
        {"Texto", QString("0012"), "0012"},
        {"Texto", QString("12,345"), "12,345"},
        {"Texto", QString(" 1.500 "), "1.500"},
        {"Valor", 2.000001, "2"},
        {"Valor", -3.0, "-3"},
        {"Texto", QString("12"), "12"},
        {"Texto", QString("  livre  "), "livre"},
        {"Texto", QString("05/03/2024"), "05/03/2024 00:00:00"},
        {"Data", rt::DataHora(QDate(2024, 3, 5)), "05/03/2024 00:00:00"},
        {"Data", rt::DataHora(QDate(2024, 3, 5), QTime(14, 7, 9)), "05/03/2024 14:07:09"},
        {"Data", rt::DataHora(QDate(2018, 11, 4)), "04/11/2018 00:00:00"},
        {"Data", rt::DataHora(QDate(2017, 10, 15), QTime(0, 30)), "15/10/2017 00:30:00"},
        {"Texto", QString("04/11/2018"), "04/11/2018 00:00:00"},
        {"Nulo", QVariant(), "NULL"},
        {"Senha_User", QString("0123456789abcdef0123456789abcdef"), "********"},
        {"PASSWORD", QString("x"), "********"},
        {"Senha_User", QVariant(), "NULL"},
    };
    for (const auto& c : casos) {
        QString texto = QStringLiteral("antes\r\n");
        FormataLinhaCampo(texto, QString::fromUtf8(c.nome), c.valor);
        EXPECT_EQ(texto, QStringLiteral("antes\r\n") + Nome25(c.nome) + QString::fromUtf8(c.texto) + QStringLiteral("\r\n"))
            << c.nome << " " << c.texto;
    }
}

TEST(FormataLinhaCampo, NamesAreTrimmedAndCutOrFilledTo25)
{
    QString texto;
    FormataLinhaCampo(texto, QStringLiteral("  NOME  "), QStringLiteral("a"));
    FormataLinhaCampo(texto, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), QStringLiteral("b"));
    EXPECT_EQ(texto, QStringLiteral("NOME                     = a\r\nABCDEFGHIJKLMNOPQRSTUVWXY= b\r\n"));
}

TEST(EhValorInteiro, WholeWithinOneHundredThousandth)
{
    const struct {
        double valor;
        bool inteiro;
    } casos[] = {{5, true}, {2.000001, true}, {2.5, false}, {-0.5, false}, {-2, true}, {0.999999, false}, {0, true}};
    for (const auto& c : casos)
        EXPECT_EQ(EhValorInteiro(c.valor), c.inteiro) << c.valor;
}

TEST_F(DetalhesTabela, FirstMatchingRowWithEveryColumnAndNoDigest)
{
    const QString texto = RetornaDadosTabela(&dbs.business(), QStringLiteral("QVR_AUTORES"), QStringLiteral("IDAutor=1"), ConsultaFeita());
    // The table gains columns as the program grows: check every known line, in table order, and one
    // line per column.
    const QStringList esperadas = {Nome25("IDAutor") + "1",           Nome25("AUT_Nome") + "ANA",
                                   Nome25("Senha_User") + "********", Nome25("Direitos_User") + "65535",
                                   Nome25("Administrador") + "1",     Nome25("CodigoEmpresa") + "3",
                                   Nome25("AUT_Email") + "NULL",      Nome25("Path_Ofertas") + "c:\\ofertas",
                                   Nome25("AUT_STATUS") + "1"};
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    int desde = 0;
    for (const QString& e : esperadas) {
        const int pos = linhas.indexOf(e, desde);
        EXPECT_GE(pos, desde) << e.toStdString();
        desde = pos < 0 ? desde : pos + 1;
    }
    const int colunas = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_AUTORES WHERE 1=0"))->fieldCount();
    EXPECT_EQ(linhas.size(), colunas + 1);   // the text ends with a line break
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(texto.contains(QStringLiteral("0123456789abcdef")));

    // Several matches: the first row only.
    const QString varios = RetornaDadosTabela(&dbs.business(), QStringLiteral("QVR_AUTORES"), QStringLiteral("AUT_STATUS=1"), ConsultaFeita());
    EXPECT_EQ(varios.count(QStringLiteral("\r\n")), colunas);
    EXPECT_TRUE(varios.contains(QStringLiteral("ANA")));
    EXPECT_FALSE(varios.contains(QStringLiteral("BETO")));

    // No row: read, and nothing to show.
    EXPECT_EQ(RetornaDadosTabela(&dbs.business(), QStringLiteral("QVR_AUTORES"), QStringLiteral("IDAutor=99"), ConsultaFeita()), QString());
    EXPECT_EQ(logDoDia(), QString());
}

TEST_F(DetalhesTabela, OnlyATableNameAndAnIdConditionReachTheDatabase)
{
    const struct {
        const char* tabela;
        const char* condicao;
    } casos[] = {
        {"NaoExiste", "ID=1"},                                     // refused by the database
        {"QVR_AUTORES", "Coluna=1"},                               // refused by the database
        {"QVR_AUTORES; DELETE FROM QVR_AUTORES", "IDAutor=1"},
        {"QVR_AUTORES", "IDAutor=1; DELETE FROM QVR_AUTORES"},
        {"QVR_AUTORES", "1=1 OR IDAutor=1"},
        {"QVR_AUTORES", "AUT_Nome='ANA'"},
        {"QVR_AUTORES", "IDAutor=1 --"},
        {"", "IDAutor=1"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RetornaDadosTabela(&dbs.business(), QString::fromUtf8(c.tabela), QString::fromUtf8(c.condicao), ConsultaFeita(false)),
                  QString())
            << c.tabela << " " << c.condicao;
        EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaDadosTabela - Erro:"))) << c.tabela;
    }
    auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_AUTORES"));
    EXPECT_EQ(rs->field(0).toLong(), 2);
    // Blanks around the parts of a condition are fine.
    EXPECT_FALSE(RetornaDadosTabela(&dbs.business(), QStringLiteral("QVR_AUTORES"), QStringLiteral(" IDAutor = 2 "), ConsultaFeita()).isEmpty());
}

TEST_F(DetalhesTabela, ViewerShowsTableConditionAndTextAndClosesOnEsc)
{
    bool rodou = false;
    mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* d) {
        rodou = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Detalhes da Tabela"));
        auto* tabela = d->findChild<QLineEdit*>(QStringLiteral("txtTabela"));
        auto* condicao = d->findChild<QLineEdit*>(QStringLiteral("txtCondicao"));
        auto* detalhes = d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetalhes"));
        ASSERT_TRUE(tabela && condicao && detalhes);
        EXPECT_EQ(tabela->text(), QStringLiteral("QVR_AUTORES"));
        EXPECT_EQ(condicao->text(), QStringLiteral("WHERE IDAUTOR=2"));
        EXPECT_TRUE(detalhes->isReadOnly());
        EXPECT_TRUE(tabela->isReadOnly() && condicao->isReadOnly());
        EXPECT_TRUE(detalhes->toPlainText().startsWith(Nome25("IDAutor") + QStringLiteral("2\n") + Nome25("AUT_Nome") +
                                                       QStringLiteral("BETO\n")));
        QTest::keyClick(detalhes, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    MostraDetalhesTabela(&dbs.business(), QStringLiteral("qvr_autores"), QStringLiteral("IDAutor=2"));
    EXPECT_TRUE(rodou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesTabela")));

    // No matching row: empty details, the table and the condition still shown.
    mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QPlainTextEdit*>(QStringLiteral("txtDetalhes"))->toPlainText(), QString());
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtCondicao"))->text(), QStringLiteral("WHERE IDAUTOR=77"));
        QTest::keyClick(d, Qt::Key_Escape);   // Esc on the window itself closes it too
        EXPECT_FALSE(d->isVisible());
    });
    MostraDetalhesTabela(&dbs.business(), QStringLiteral("QVR_AUTORES"), QStringLiteral("IDAutor=77"));
    EXPECT_EQ(mensagens::pendingModals(), 0);
}

// A row the database refuses to read opens no viewer (an empty one would say there is no such row): the
// user is told which table could not be read.
TEST_F(DetalhesTabela, ARowThatCouldNotBeReadOpensNoViewerAndTellsTheUser)
{
    bool abriu = false;
    {
        const LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_AUTORES")});
        EXPECT_EQ(RetornaDadosTabela(&dbs.business(), QStringLiteral("QVR_AUTORES"), QStringLiteral("IDAutor=2"), ConsultaFeita(false)),
                  QString());
        mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* d) {
            abriu = true;
            d->reject();
        });
        MostraDetalhesTabela(&dbs.business(), QStringLiteral("qvr_autores"), QStringLiteral("IDAutor=2"));
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(abriu);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler o registro de QVR_AUTORES do banco de dados."));
    EXPECT_EQ(mensagens::last().style, int(vbExclamation));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesTabela")));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("RetornaDadosTabela - Erro:")));
    mensagens::clear();
}

TEST_F(DetalhesTabela, ConnectionErrorsCloseTheScreen)
{
    auto* tela = new Form(QStringLiteral("frmTelaPortal"));
    Forms::adopt(tela);
    VerificaErroConexao(&dbs.portal(), tela);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTelaPortal")));
    EXPECT_TRUE(mensagens::shown().isEmpty());

    dbs.portal().addError(QStringLiteral("falha"));
    VerificaErroConexao(&dbs.portal(), tela);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QStringLiteral("Erro na conexão com o banco de dados.\rEssa janela será fechada !!!"));
    EXPECT_EQ(mensagens::last().style, int(vbCritical));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTelaPortal")));
}
