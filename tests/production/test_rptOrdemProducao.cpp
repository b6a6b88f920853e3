// The production-order sheet: its text read back from the PDF, the customer and date rules, the
// failures that show nothing, and the order editor's print button.
#include "ProducaoTeste.h"

#include "ArquivoBanco.h"

#include "TextoPDF.h"
#include "billing/invoices/modCondPgto.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "production/frmOrdemProducao.h"
#include "production/rptOrdemProducao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace {

class FolhaOP : public ProducaoTeste {
protected:
    void SetUp() override
    {
        ProducaoTeste::SetUp();
        idEmpresa = insere(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Endereco, EMP_Bairro, EMP_Cidade, EMP_Estado, EMP_Cep, "
            "EMP_Telefone, EMP_Fax, EMP_EndeCobranca, EMP_CNPJ, EMP_IE) VALUES ('Acme', 'Acme Medições Ltda', 'Rua A, 10', 'Boa Vista', "
            "'Recife', 'PE', '50000-000', '(81) 3333.4444', '(81) 3333.5555', 'Caixa Postal 9', '11.222.333/0001-81', '123.456')"));
        dados.numOP = QStringLiteral("4711");
        dados.produto = QStringLiteral("GW-01");
        dados.qtde = QStringLiteral("3");
        dados.dataPedido = QDate(2004, 2, 26);
        dados.precoProd = QStringLiteral("3.800,00");
        dados.ipi = QStringLiteral("5,0");
        dados.precoServ = QStringLiteral("1.600,00");
        dados.iss = QStringLiteral("2,0");
        dados.prazo = QStringLiteral("10");
        dados.vendedor = QStringLiteral("Rui");
        dados.localEntrega = QStringLiteral("Doca 2");
        dados.info = QString::fromUtf8("Entregar com manual");
        dados.obs = QString::fromUtf8("Cliente pediu instalação");
        dados.numPedido = QStringLiteral("PC-77");
        dados.condPagto = QStringLiteral("30 dias");
    }
    QString textoDaFolha(long empresa, const DadosFolhaOP& d)
    {
        Relatorio folha;
        QString erro;
        EXPECT_TRUE(MontaFolhaOrdemProducao(empresa, d, folha, erro)) << erro.toStdString();
        EXPECT_EQ(folha.titulo(), QString::fromUtf8("Relatório de Ordem de Produção"));
        const QString pdf = QDir(dbs.folder()).filePath(QStringLiteral("folha.pdf"));
        EXPECT_TRUE(GravaPDFRelatorio(folha, pdf));
        const QStringList paginas = PaginasDoPDF(pdf);
        EXPECT_EQ(paginas.size(), 1);
        return paginas.value(0);
    }

    // Today's log of the program ("" when there is none).
    QString logDoDia()
    {
        QFile log(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                  + ExecutableName() + QStringLiteral(".log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

    long idEmpresa = 0;
    DadosFolhaOP dados;
};

} // namespace

TEST_F(FolhaOP, TheSheetCarriesTheOrderAndTheCustomer)
{
    const QString t = textoDaFolha(idEmpresa, dados);
    for (const char* esperado :
         {"Ordem de Produção", "Nº 4711", "Acme - Acme Medições Ltda", "Rua A, 10 - Boa Vista", "Recife", "50000-000", "Caixa Postal 9",
          "11.222.333/0001-81", "123.456", "(81) 3333.4444", "(81) 3333.5555", "GW-01", "26/02/2004", "R$ 3.800,00", "5,0 %",
          "R$ 1.600,00", "2,0 %", "30 dias", "Rui", "PC-77", "Doca 2", "Entregar com manual", "Cliente pediu instalação",
          "Entregas Efetuadas", "Pr. Unitário", "Num. Série", "Saldo a Entregar", "Informações Adicionais", "Observações", "Página"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // Ten days after 26/02/2004 (a leap year).
    EXPECT_TRUE(t.contains(QStringLiteral("07/03/2004")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Quantidade\\s+3\\b"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Prazo Entrega\\s+10\\b"))));
    EXPECT_TRUE(t.contains(QStringLiteral("Emitido em ") + rt::Format(rt::Date(), u"Long Date")));
}

TEST_F(FolhaOP, EmptyFieldsStayEmptyOnTheSheet)
{
    const long semFantasia = insere(QString::fromUtf8(
        "INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Endereco, EMP_Bairro) VALUES ('', 'Beta Energia SA', 'Av. B', NULL)"));
    DadosFolhaOP d = dados;
    d.precoProd.clear();
    d.ipi.clear();
    d.precoServ.clear();
    d.iss.clear();
    d.prazo.clear();
    d.numPedido.clear();
    const QString t = textoDaFolha(semFantasia, d);
    EXPECT_TRUE(t.contains(QStringLiteral("Beta Energia SA")));
    EXPECT_FALSE(t.contains(QStringLiteral(" - Beta Energia SA")));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Av\\. B\\s*\\n"))));
    EXPECT_FALSE(t.contains(QStringLiteral("R$")));
    EXPECT_FALSE(t.contains(QStringLiteral("%")));
    EXPECT_FALSE(t.contains(QStringLiteral("07/03/2004")));
    EXPECT_FALSE(t.contains(QStringLiteral("PC-77")));
}

TEST_F(FolhaOP, NoCompanyOrATermThatIsNoNumberGiveNoSheet)
{
    Relatorio folha;
    QString erro;
    EXPECT_FALSE(MontaFolhaOrdemProducao(0, dados, folha, erro));
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_FALSE(MontaFolhaOrdemProducao(999999, dados, folha, erro));
    EXPECT_TRUE(erro.isEmpty());
    DadosFolhaOP d = dados;
    d.prazo = QStringLiteral("1a");
    EXPECT_FALSE(MontaFolhaOrdemProducao(idEmpresa, d, folha, erro));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(FolhaOP, TheOrderEditorPrintsWhatItShows)
{
    const long idGW = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"));
    const long id = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                                          "PDC_Prazo_Entrega, PDC_Pedido, PDC_Data_Pedido) VALUES (88, %1, %2, 2, 10, 'PC-5', "
                                          "'2004-02-26 00:00:00')")
                               .arg(idEmpresa)
                               .arg(idGW));
    lngContextoTela = ctOrdensProducao;
    auto* f = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeEditar, id));
    ASSERT_NE(f, nullptr);
    f->RecebeIdEmpresaOP(idEmpresa);
    int previas = 0;
    DadosFolhaOP lidos;
    mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog*) {
        ASSERT_TRUE(f->cmdPrinter->isEnabled());
        f->txtVendedor->setText(QStringLiteral("Zeca"));   // printed as shown, unsaved
        lidos = DadosFolhaDoForm(f);
        mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
            ++previas;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Relatório de Ordem de Produção"));
            d->reject();
        });
        QTest::mouseClick(f->cmdPrinter, Qt::LeftButton);
        // A term that is no number, or a customer that could not be read: a log line, no preview, and
        // the user told why (never a button that does nothing).
        f->txtPrazo->setText(QStringLiteral("1a"));
        mensagens::clear();
        QTest::mouseClick(f->cmdPrinter, Qt::LeftButton);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível montar o relatório da Ordem de Produção: ")));
        f->txtPrazo->setText(QStringLiteral("10"));
        mensagens::clear();
        {
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_EMPRESAS")});
            QTest::mouseClick(f->cmdPrinter, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível montar o relatório da Ordem de Produção: ")));
    });
    f->exec();
    Forms::unload(QStringLiteral("frmOrdemProducao"));
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(lidos.numOP, QStringLiteral("88"));
    EXPECT_EQ(lidos.vendedor, QStringLiteral("Zeca"));
    EXPECT_EQ(lidos.numPedido, QStringLiteral("PC-5"));
    EXPECT_EQ(lidos.produto, QStringLiteral("GW-01"));
    EXPECT_EQ(lidos.dataPedido, QDate(2004, 2, 26));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmOrdemProducao.cmdPrinter_Click - Erro: ")));
}

// What the sheet takes from the editor and the editor could not read as it opened (the payment
// conditions, or the order's list of responsibles): no preview, the user told why, the log line kept.
TEST_F(FolhaOP, AnEditorThatCouldNotReadWhatTheSheetShowsPrintsNothingAndTells)
{
    const long idGW = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"));
    const long id = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa, PDC_IDProduto, PDC_Quantidade, "
                                          "PDC_Prazo_Entrega) VALUES (89, %1, %2, 2, 10)")
                               .arg(idEmpresa)
                               .arg(idGW));
    const struct {
        const char* leitura;
        const char* tabela;
        QString recusa;
    } casos[] = {
        {"the payment conditions", "BaaN_condicao_pgto",
         QString::fromUtf8("Não foi possível ler as condições de pagamento do banco de dados: a ordem de produção não foi impressa.")},
        {"the responsibles", "QVR_AUTORES",
         QString::fromUtf8("Esta janela não pôde ser lida por inteiro do banco de dados: a ordem de produção não foi impressa.")},
    };
    lngContextoTela = ctOrdensProducao;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leitura);
        DescartaCondicoesPgto();
        mensagens::clear();
        frmOrdemProducao* f = nullptr;
        {
            LeituraNegada negada(dbs.business(), {QLatin1String(c.tabela)});
            f = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeEditar, id));
            ASSERT_NE(f, nullptr);
            f->RecebeIdEmpresaOP(idEmpresa);
            EXPECT_TRUE(negada.recusou());
        }
        int previas = 0;
        mensagens::onNextModal(QStringLiteral("frmOrdemProducao"), [&](QDialog* d) {
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* p) {
                ++previas;
                p->reject();
            });
            EXPECT_TRUE(f->cmdPrinter->isEnabled());
            QTest::mouseClick(f->cmdPrinter, Qt::LeftButton);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, c.recusa);
            d->reject();
        });
        f->exec();
        Forms::unload(QStringLiteral("frmOrdemProducao"));
        EXPECT_EQ(previas, 0);
        mensagens::clear();
    }
    DescartaCondicoesPgto();
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmOrdemProducao.Form_Load - Erro: ")));
}
