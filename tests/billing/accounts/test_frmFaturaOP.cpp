// The delivery billing form: loading a delivery and its locks, the save, billing through the ERP,
// posting to the current account (once, all or nothing), deleting the order, the contract link, the
// order sheet and the external invoice program.
#include "AuxiliaresDeTeste.h"
#include "../../production/ProducaoTeste.h"

#include "ArquivoBanco.h"
#include "Despejo.h"
#include "ProgramaArgumentos.h"
#include "UmResultado.h"

#include "billing/accounts/frmFaturaOP.h"
#include "billing/accounts/modContasCorrentes.h"
#include "billing/accounts/modEmailFaturaOP.h"
#include "billing/accounts/modFaturaOP.h"
#include "billing/invoices/frmFaturasEmit.h"
#include "billing/invoices/modNotaFiscal.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/QuadroLista.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmRescisao.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/modFormularios.h"
#include "production/frmProdutos.h"
#include "production/rptOrdemProducao.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"
#include "customers/records/modCacheEmpresas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <optional>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <sqlite3.h>

#include <map>

namespace {

const QString kForm = QStringLiteral("frmFaturaOP");

class FaturaOP : public ProducaoTeste {
protected:
    void SetUp() override
    {
        ProducaoTeste::SetUp();
        // The company copy as an earlier test may have left it (marked fresh, never loaded): the
        // console's list names its rows from this database's companies.
        DescartaCacheEmpresas();
        strEmailGerencia = QStringLiteral("gerencia@quorvane.com");
        strEmailUsuario = QStringLiteral("gerencia@quorvane.com");
        vip = bolUsaPasseVip;
        bolUsaPasseVip = true;
        idAna = insere(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('ANA', 1)"));
        idMed = produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
        idGW = produto(QStringLiteral("GW-01"), QStringLiteral("Gateway"));
        idBranco = insere(QStringLiteral("INSERT INTO QVR_FORMAS_PAGTO (SIGLA_FPG) VALUES ('')"));
        idBoleto = insere(QStringLiteral("INSERT INTO QVR_FORMAS_PAGTO (SIGLA_FPG) VALUES ('BOLETO')"));
        idEmpresa = insere(U("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial, EMP_Cidade, EMP_Estado, EMP_FormaPagto) "
                             "VALUES ('Acme', 'Acme Medições Ltda', 'Recife', 'PE', %1)")
                               .arg(idBoleto));
    }
    void TearDown() override
    {
        bolUsaPasseVip = vip;
        ProducaoTeste::TearDown();
    }

    // One delivery row; `trocas` replaces the default values by column.
    long entrega(const std::map<QString, QString>& trocas = {})
    {
        std::map<QString, QString> c = {
            {"PDC_NumOP", "123"},          {"PDC_IDEmpresa", QString::number(idEmpresa)}, {"PDC_IDProduto", QString::number(idMed)},
            {"PDC_Quantidade", "5"},       {"PDC_QtdEntregue", "2"},      {"PDC_Equip_Rest", "3"},
            {"PDC_Preco_Prod", "3800"},    {"PDC_Preco_Serv", "1600"},    {"PDC_IPI", "5"},
            {"PDC_ISS", "2"},              {"PDC_Data_Pedido", "'2024-02-26 00:00:00'"}, {"PDC_IdAutor", QString::number(idAna)},
            {"PDC_IDFormaPagto", QString::number(idBoleto)}, {"PDC_Prioridade", "2"}, {"PDC_Prazo_Entrega", "10"},
            {"PDC_Pedido", "'PC-9'"},      {"PDC_Vendedor", "'Rui'"},     {"PDC_Baixa", "1"},
            {"PDC_Faturado", "0"},         {"PDC_NumContrato", "0"},      {"CODIGO_ERP", "'OV1'"},
            {"PDC_Obs", "'info'"},         {"PDC_OBS_2", "'obs'"},        {"PDC_Local_Entrega", "'Doca 2'"},
            {"PDC_Dolar", "1"},            {"PDC_NotaFiscal", "NULL"},
        };
        for (const auto& [k, v] : trocas)
            c[k] = v;
        QStringList colunas, valores;
        for (const auto& [k, v] : c) {
            colunas << k;
            valores << v;
        }
        return insere(QStringLiteral("INSERT INTO QVR_ENTREGAS (%1) VALUES (%2)").arg(colunas.join(u','), valores.join(u',')));
    }
    QVariant coluna(const char* nome, long idOP)
    {
        return valor(QStringLiteral("SELECT %1 FROM QVR_ENTREGAS WHERE PDC_IDOP=%2").arg(QLatin1String(nome)).arg(idOP));
    }
    // Opens the delivery as the console does; `acao` runs while the form is shown. True when the form
    // was still loaded after the action.
    bool abre(long idOP, const std::function<void(frmFaturaOP*)>& acao)
    {
        lngContextoTela = ctFaturaOP;
        auto* f = dynamic_cast<frmFaturaOP*>(AbreEditorRegistro(aeEditar, idOP));
        EXPECT_NE(f, nullptr);
        if (!f)
            return false;
        f->RecebeIdEmpresaOP(idEmpresa);
        bool rodou = false, aberto = false;
        mensagens::onNextModal(kForm, [&](QDialog* d) {
            rodou = true;
            acao(static_cast<frmFaturaOP*>(d));
            aberto = Forms::isLoaded(kForm);
        });
        f->exec();
        EXPECT_TRUE(rodou);
        Forms::unload(kForm);
        return aberto;
    }
    // A statement the database will refuse from now on (an SQLite trigger on the file).
    void recusa(const char* gatilho)
    {
        sqlite3* arquivo = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dbs.folder()).filePath(QStringLiteral("business.db")).toUtf8().constData(), &arquivo), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(arquivo, gatilho, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(arquivo);
        sqlite3_close(arquivo);
    }
    // The date dialog answered with `data` (empty: cancelled).
    void respondeData(const QString& data)
    {
        mensagens::onNextModal(QStringLiteral("frmRescisao"), [data](QDialog* d) {
            auto* r = static_cast<frmRescisao*>(d);
            EXPECT_EQ(r->windowTitle(), QStringLiteral("Data de Faturamento"));
            EXPECT_TRUE(r->txtNotaFiscal->isVisibleTo(r));
            EXPECT_EQ(r->txtDataRescisao->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            if (data.isEmpty()) {
                d->reject();
                return;
            }
            r->txtDataRescisao->setText(data);
            QTest::mouseClick(r->cmdOk, Qt::LeftButton);
        });
    }
    QString log() const
    {
        QFile f(dbs.folder() + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                + ExecutableName() + QStringLiteral(".log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QString programaDeTeste() { return EscreveProgramaArgumentos(dbs.folder()); }
    static QStringList argumentosRecebidos(const QString& saida) { return ArgumentosRecebidos(saida); }

    bool vip = false;
    long idAna = 0, idMed = 0, idGW = 0, idBranco = 0, idBoleto = 0, idEmpresa = 0;
};

} // namespace

TEST_F(FaturaOP, UnitPriceAndValueAreCutToCents)
{
    const struct {
        double servico, produto;
        long quantidade;
        double unitario, valor;
    } casos[] = {
        {0.10, 0.19, 3, 0.29, 0.87},        // 0.29 is 28.999... cents before the cut
        {1600, 3800, 2, 5400, 10800},
        {0.333, 0.333, 3, 0.66, 1.98},
        {10.005, 0, 1, 10.00, 10.00},
        {-5.559, 0, 2, -5.55, -11.10},
        {100, 0, 0, 100, 0},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(PrecoUnitarioOP(c.servico, c.produto), c.unitario) << c.servico << " + " << c.produto;
        EXPECT_DOUBLE_EQ(ValorEntregaOP(c.quantidade, c.servico, c.produto), c.valor) << c.servico << " + " << c.produto;
    }
}

TEST_F(FaturaOP, LoadingShowsTheDeliveryAndLocksByItsState)
{
    struct Caso {
        const char* caso;
        std::map<QString, QString> trocas;
        // expected
        const char* qtde;
        bool faturar, quantidadeAberta, precosAbertos;
        const char* contrato;
        const char* nota;   // nullptr: hidden
        const char* produto;
        const char* forma;
    };
    const Caso casos[] = {
        {"delivered, to bill", {}, "2", true, false, true, "N.D.", nullptr, "MED", "BOLETO"},
        {"delivered quantity Null", {{"PDC_QtdEntregue", "NULL"}, {"PDC_Quantidade", "1200"}}, "1.200", false, false, true, "N.D.", nullptr,
         "MED", "BOLETO"},
        {"delivered quantity 0", {{"PDC_QtdEntregue", "0"}}, "0", false, false, true, "N.D.", nullptr, "MED", "BOLETO"},
        {"one unit delivered", {{"PDC_QtdEntregue", "1"}}, "1", true, false, true, "N.D.", nullptr, "MED", "BOLETO"},
        {"not delivered", {{"PDC_Baixa", "0"}}, "2", true, true, true, "N.D.", nullptr, "MED", "BOLETO"},
        {"invoiced through the ERP", {{"PDC_Faturado", "1"}, {"PDC_NotaFiscal", "'BAAN'"}}, "2", false, false, false, "N.D.", "BAAN",
         "MED", "BOLETO"},
        {"contract 77, product 0, no payment form", {{"PDC_NumContrato", "77"}, {"PDC_IDProduto", "0"}, {"PDC_IDFormaPagto", "NULL"}},
         "2", true, false, true, "77", nullptr, "GW-01", ""},
        {"contract Null, unknown product", {{"PDC_NumContrato", "NULL"}, {"PDC_IDProduto", "999"}}, "2", true, false, true, "N.D.",
         nullptr, "", "BOLETO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const long id = entrega(c.trocas);
        abre(id, [&](frmFaturaOP* f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Faturamento de OPs"));
            EXPECT_EQ(f->txtNumOP->text(), QStringLiteral("123"));
            EXPECT_FALSE(f->txtNumOP->isEnabled());
            EXPECT_EQ(f->txtQtde->text(), QString::fromUtf8(c.qtde));
            EXPECT_EQ(f->cmdFaturar->isVisible(), c.faturar);
            for (QWidget* w : std::initializer_list<QWidget*>{f->txtQtde, f->dtpDataPedido, f->txtPedido, f->txtVendedor,
                                                              f->txtPrioridade, f->txtPrazo, f->cboAutor})
                EXPECT_EQ(w->isEnabled(), c.quantidadeAberta) << w->objectName().toStdString();
            for (QWidget* w : std::initializer_list<QWidget*>{f->txtPrecoProd, f->txtIPI, f->txtPrecoServ, f->txtISS, f->txtObs01,
                                                              f->cboFormPagtoOP, f->txtLocalEntrega})
                EXPECT_EQ(w->isEnabled(), c.precosAbertos) << w->objectName().toStdString();
            EXPECT_TRUE(f->txtObs->isEnabled());
            EXPECT_TRUE(f->txtCodigoBaan->isEnabled());
            EXPECT_TRUE(f->cboProduto->isEnabled());
            EXPECT_EQ(f->txtNumContrato->text(), QString::fromUtf8(c.contrato));
            EXPECT_EQ(f->txtNotaFiscal->isVisible(), c.nota != nullptr);
            EXPECT_EQ(f->lblNotaFiscal->isVisible(), c.nota != nullptr);
            if (c.nota)
                EXPECT_EQ(f->txtNotaFiscal->text(), QString::fromUtf8(c.nota));
            EXPECT_EQ(f->cboProduto->currentText(), QString::fromUtf8(c.produto));
            EXPECT_EQ(f->cboFormPagtoOP->currentText(), QString::fromUtf8(c.forma));
            EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("3.800,00"));
            EXPECT_EQ(f->txtPrecoServ->text(), QStringLiteral("1.600,00"));
            EXPECT_EQ(f->txtIPI->text(), QStringLiteral("5,0"));
            EXPECT_EQ(f->dtpDataPedido->date(), QDate(2024, 2, 26));
            EXPECT_EQ(f->cboAutor->currentText(), QStringLiteral("ANA"));
            EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
            EXPECT_EQ(f->txtCodigoBaan->text(), QStringLiteral("OV1"));
            EXPECT_EQ(f->cboFormaPagto->currentText(), QStringLiteral("BOLETO"));
            EXPECT_FALSE(f->cboFormaPagto->isEnabled());
            EXPECT_TRUE(f->cmdPrinter->isEnabled());
            EXPECT_TRUE(f->cmdExcluir->isEnabled());
            EXPECT_FALSE(f->cmdContaCorrente->isVisible());
        });
    }
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
}

TEST_F(FaturaOP, MissingDeliveryAndTheManagementRule)
{
    // A delivery id below 1 closes the form at once.
    lngContextoTela = ctFaturaOP;
    Form* f = AbreEditorRegistro(aeEditar, 0);
    ASSERT_TRUE(f != nullptr && Forms::find(kForm) == f);
    f->exec();
    EXPECT_FALSE(Forms::isLoaded(kForm));
    EXPECT_EQ(mensagens::last().prompt,
              U("Não foi possível localizar a empresa correspondente a Ordem de Produção! \r\nOrdem de Produção será fechada!"));
    // A row that is gone: the customer shown, the fields empty, the form open.
    mensagens::clear();
    EXPECT_TRUE(abre(4711, [](frmFaturaOP* f) {
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
        EXPECT_TRUE(f->txtNumOP->text().isEmpty());
    }));
    EXPECT_EQ(mensagens::last().prompt, U(" Não foi possível Editar a OP selecionada."));
    EXPECT_TRUE(log().contains(QStringLiteral("frmFaturaOP.BuscaOrdemProducaoEdicao - Erro: ")));
    // Outside the management list "Excluir" is disabled; a company with a current account shows "-> Conta".
    strEmailUsuario = QStringLiteral("ana@quorvane.com");
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                .arg(idEmpresa));
    abre(entrega(), [](frmFaturaOP* f) {
        EXPECT_FALSE(f->cmdExcluir->isEnabled());
        EXPECT_TRUE(f->cmdContaCorrente->isVisible());
        EXPECT_FALSE(LeituraIncompleta(f->cmdContaCorrente));
    });
    // An account that could not be read: "-> Conta" hidden, so nothing is posted, but marked as not
    // read rather than shown as a company without an account.
    LeituraNegadaNoComando negada(cnLocal, QStringLiteral("AND TIPO_CONTRATO=1"), {QStringLiteral("QVR_CONTRATOS")});
    abre(entrega(), [](frmFaturaOP* f) {
        EXPECT_FALSE(f->cmdContaCorrente->isVisible());
        EXPECT_TRUE(LeituraIncompleta(f->cmdContaCorrente));
    });
    EXPECT_TRUE(negada.recusou());
}

TEST_F(FaturaOP, SaveWritesTheOpenFieldsAndClosesOnlyWhenStored)
{
    const long id = entrega({{"PDC_Baixa", "0"}});
    const long outra = entrega({{"PDC_NumOP", "124"}});
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) {
        f->txtQtde->setText(QStringLiteral("4"));
        f->txtVendedor->setText(QStringLiteral("D'Ávila"));
        f->txtPrecoProd->setText(QStringLiteral("3.900,50"));
        f->txtObs->setPlainText(QStringLiteral("nota 'x'"));
        f->txtCodigoBaan->setText(QStringLiteral("OV'2"));
        f->cboFormPagtoOP->setCurrentIndex(f->cboFormPagtoOP->findText(QString()));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_EQ(coluna("PDC_Quantidade", id).toLongLong(), 4);
    EXPECT_EQ(coluna("PDC_Equip_Rest", id).toLongLong(), 4);
    EXPECT_EQ(coluna("PDC_Vendedor", id).toString(), U("D'Ávila"));
    EXPECT_DOUBLE_EQ(coluna("PDC_Preco_Prod", id).toDouble(), 3900.5);
    EXPECT_EQ(coluna("PDC_OBS_2", id).toString(), QStringLiteral("nota 'x'"));
    EXPECT_EQ(coluna("CODIGO_ERP", id).toString().trimmed(), QStringLiteral("OV'2"));
    EXPECT_EQ(coluna("PDC_IDFormaPagto", id).toLongLong(), idBranco);
    EXPECT_DOUBLE_EQ(coluna("PDC_Dolar", id).toDouble(), 2.89);
    EXPECT_DOUBLE_EQ(coluna("PDC_Dolar", outra).toDouble(), 1);

    // A delivered delivery keeps its quantity and remaining equipment; with nothing else changed the
    // save writes nothing at all.
    EXPECT_FALSE(abre(outra, [](frmFaturaOP* f) {
        f->txtQtde->setText(QStringLiteral("9"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_EQ(coluna("PDC_Quantidade", outra).toLongLong(), 5);
    EXPECT_EQ(coluna("PDC_Equip_Rest", outra).toLongLong(), 3);
    EXPECT_DOUBLE_EQ(coluna("PDC_Dolar", outra).toDouble(), 1);
    // Any change writes the rate along with it.
    EXPECT_FALSE(abre(outra, [](frmFaturaOP* f) {
        f->txtObs->setPlainText(QStringLiteral("outra nota"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_EQ(coluna("PDC_OBS_2", outra).toString(), QStringLiteral("outra nota"));
    EXPECT_DOUBLE_EQ(coluna("PDC_Dolar", outra).toDouble(), 2.89);
    // The save goes through the audited execution.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE '%outra nota%'")).toLongLong(), 1);

    // A save the database refuses keeps the form open with what was typed.
    recusa("CREATE TRIGGER recusa BEFORE UPDATE ON QVR_ENTREGAS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_TRUE(abre(outra, [](frmFaturaOP* f) {
        f->txtObs->setPlainText(QStringLiteral("nova"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("nova"));
    }));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(log().contains(QStringLiteral("frmFaturaOP.Atualiza_Dados_OrdemProducao - Erro: ")));
}

// A price the box cannot read stops the save: the user is told which box, the focus goes back to it,
// the form stays open with what was typed, nothing is stored (nor the rate that goes with a save), and
// the neighbour is untouched.
TEST_F(FaturaOP, AValueTheFormCannotReadStopsTheSave)
{
    const long id = entrega({{"PDC_Baixa", "0"}});
    entrega({{"PDC_NumOP", "124"}});
    const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS ORDER BY PDC_IDOP"));
    EXPECT_TRUE(abre(id, [](frmFaturaOP* f) {
        f->txtObs->setPlainText(QStringLiteral("nova"));
        f->txtPrecoProd->setText(QStringLiteral("3.9x0"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("3.9x0"));
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("nova"));
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->focusWidget() == f->txtPrecoProd; }, 1000));
    }));
    EXPECT_EQ(mensagens::last().prompt, U("Valor inválido no campo Preço do Produto !!!"));
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS ORDER BY PDC_IDOP")), antes);
}

// A delivery whose row could not be read is shown without it: neither its save nor its billing
// writes the form's boxes over the stored delivery, and the other delivery stays as it is.
TEST_F(FaturaOP, ADeliveryThatCouldNotBeReadIsNotWrittenOverNorBilled)
{
    const long id = entrega();
    entrega({{"PDC_NumOP", "124"}});
    const QString tabela = QStringLiteral("SELECT * FROM QVR_ENTREGAS ORDER BY PDC_IDOP");
    const QString antes = despejo(dbs.business(), tabela);
    std::optional<LeituraNegada> negada(std::in_place, dbs.business(), QStringList{QStringLiteral("QVR_ENTREGAS")}, 1);
    EXPECT_TRUE(abre(id, [&](frmFaturaOP* f) {
        EXPECT_TRUE(negada->recusou());
        negada.reset();
        EXPECT_EQ(mensagens::last().prompt, U(" Não foi possível Editar a OP selecionada."));
        f->txtObs->setPlainText(QStringLiteral("por cima"));
        mensagens::clear();
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.endsWith(U("Nada foi gravado.")));
        if (f->cmdFaturar->isVisible()) {
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            QTest::mouseClick(f->cmdFaturar, Qt::LeftButton);
            ASSERT_EQ(mensagens::shown().size(), 1);   // told again, no billing question
            EXPECT_TRUE(mensagens::last().prompt.endsWith(U("Nada foi gravado.")));
        }
    }));
    EXPECT_EQ(despejo(dbs.business(), tabela), antes);
    EXPECT_TRUE(log().contains(U("frmFaturaOP.Atualiza_Dados_OrdemProducao - Erro: a entrega não foi carregada"))) << log().toStdString();
}

// A save the user made before declining the billing is the one this form knows: a later save that
// changes nothing more keeps what another workstation stored since.
TEST_F(FaturaOP, ASaveBeforeADeclinedBillingIsTheFormsNewStartingPoint)
{
    const long id = entrega();
    const long vizinha = entrega({{"PDC_NumOP", "124"}});
    EXPECT_FALSE(abre(id, [&](frmFaturaOP* f) {
        ASSERT_TRUE(f->cmdFaturar->isVisible());
        f->txtObs->setPlainText(QStringLiteral("deste usuário"));
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdFaturar, Qt::LeftButton);
        EXPECT_EQ(coluna("PDC_OBS_2", id).toString(), U("deste usuário"));
        executa(QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_OBS_2='da outra' WHERE PDC_IDOP=%1").arg(id));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_EQ(coluna("PDC_OBS_2", id).toString(), QStringLiteral("da outra"));
    EXPECT_EQ(coluna("PDC_Faturado", id).toLongLong(), 0);
    EXPECT_EQ(coluna("PDC_OBS_2", vizinha).toString(), QStringLiteral("obs"));
}

// The delivery's notes are shown as stored (CR LF, LF, a non-breaking space, a tab); what the user
// types is stored with them, and the other delivery keeps its own.
TEST_F(FaturaOP, TheNotesShowAsStoredAndKeepThemAroundWhatIsTyped)
{
    const QString nota = U("Entregar na doca 2\r\nportão\u00a0B\tmanhã\nfim");
    const long id = entrega({{"PDC_OBS_2", SqlQuote(nota)}});
    const long vizinha = entrega({{"PDC_NumOP", "124"}, {"PDC_OBS_2", SqlQuote(U("da outra\r\nentrega"))}});
    QString mostrado;
    EXPECT_FALSE(abre(id, [&](frmFaturaOP* f) {
        mostrado = Texto(f->txtObs);
        f->txtObs->moveCursor(QTextCursor::End);
        QTest::keyClicks(f->txtObs, QStringLiteral(" ok"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    }));
    EXPECT_EQ(mostrado, nota);
    EXPECT_EQ(coluna("PDC_OBS_2", id).toString(), nota + QStringLiteral(" ok"));
    EXPECT_EQ(coluna("PDC_OBS_2", vizinha).toString(), U("da outra\r\nentrega"));
}

TEST_F(FaturaOP, BillingThroughTheErpMarksOnlyThisDeliveryAndAnnouncesIt)
{
    const long id = entrega();
    const long vizinha = entrega();
    // Answered No, or the date dialog cancelled: nothing billed, form open, the edits saved.
    mensagens::queueAnswer(vbNo);
    EXPECT_TRUE(abre(id, [](frmFaturaOP* f) {
        f->txtObs->setPlainText(QStringLiteral("salvo"));
        ASSERT_TRUE(f->cmdFaturar->isVisible());
        QTest::mouseClick(f->cmdFaturar, Qt::LeftButton);
    }));
    EXPECT_EQ(coluna("PDC_OBS_2", id).toString(), QStringLiteral("salvo"));
    mensagens::queueAnswer(vbYes);
    respondeData(QString());
    EXPECT_TRUE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdFaturar, Qt::LeftButton); }));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRescisao")));
    EXPECT_EQ(coluna("PDC_Faturado", id).toLongLong(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);

    mensagens::queueAnswer(vbYes);
    respondeData(QStringLiteral("05/03/2024"));
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdFaturar, Qt::LeftButton); }));
    EXPECT_EQ(mensagens::shown().at(0).prompt, U("Confirma faturamento desta Ordem de Produção ?"));
    EXPECT_EQ(coluna("PDC_Faturado", id).toLongLong(), 1);
    EXPECT_EQ(coluna("PDC_NotaFiscal", id).toString(), QStringLiteral("BAAN"));
    EXPECT_EQ(coluna("PDC_Data_Fatura", id).toDateTime(), rt::DataHora(QDate(2024, 3, 5)));
    EXPECT_TRUE(coluna("CONTACORRENTE", id).isNull());
    EXPECT_EQ(coluna("PDC_Faturado", vizinha).toLongLong(), 0);
    EXPECT_TRUE(coluna("PDC_NotaFiscal", vizinha).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS")).toString(), QStringLiteral("Faturamento OP 123 - R$ 10.800,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TXTEMAIL FROM QVR_NOVOSEMAILS")).toString(), strEmailGerencia);
    EXPECT_TRUE(valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString().contains(QStringLiteral("Data    : 05/03/2024")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE '%PDC_FATURADO=1, PDC_Data_Fatura=%'")).toLongLong(), 1);

    // Opened again from the billed items it is locked as invoiced, the invoice number shown.
    abre(id, [](frmFaturaOP* f) {
        EXPECT_FALSE(f->txtPrecoProd->isEnabled());
        EXPECT_EQ(f->txtNotaFiscal->text(), QStringLiteral("BAAN"));
    });

    // An update that fails leaves the delivery to bill, sends nothing and keeps the form open.
    recusa("CREATE TRIGGER recusa BEFORE UPDATE OF PDC_Faturado ON QVR_ENTREGAS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    respondeData(QStringLiteral("06/03/2024"));
    EXPECT_TRUE(abre(vizinha, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdFaturar, Qt::LeftButton); }));
    EXPECT_EQ(coluna("PDC_Faturado", vizinha).toLongLong(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 1);
    EXPECT_EQ(mensagens::last().prompt, U("Não foi possível faturar esta Ordem de Produção."));
    EXPECT_TRUE(log().contains(QStringLiteral("Fatura_OrdemProducao - Erro: ")));
}

// Without an address in the management list the billing stays (nothing was refused) but its
// announcement is not sent: the user is told so, and the result says so; the neighbour is untouched.
TEST_F(FaturaOP, ABillingWithoutAManagementAddressIsToldItsAnnouncementWasNotSent)
{
    const long id = entrega();
    const long vizinha = entrega();
    strEmailGerencia = QStringLiteral("  ");
    mensagens::queueAnswer(vbYes);
    respondeData(QStringLiteral("05/03/2024"));
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdFaturar, Qt::LeftButton); }));
    EXPECT_EQ(coluna("PDC_Faturado", id).toLongLong(), 1);
    EXPECT_EQ(coluna("PDC_Faturado", vizinha).toLongLong(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(kMsgEmailFaturaOP));
    EXPECT_EQ(mensagens::last().style, int(vbExclamation));

    // The function itself answers what became of the announcement.
    EXPECT_EQ(EnviaEmail_Fatura_OP(rt::Now(), 1, 1, 1, 1, QString(), QString(), QString()), AvisoFaturaOP::SemDestinatario);
    EXPECT_TRUE(logDoDia().contains(QString::fromUtf8("EnviaEmail_Fatura_OP - Erro: sem endereço da gerência")));
    // An address of four characters is none; one of five is sent to.
    strEmailGerencia = QStringLiteral(" a@b. ");
    EXPECT_EQ(EnviaEmail_Fatura_OP(rt::Now(), 1, 1, 1, 1, QString(), QString(), QString()), AvisoFaturaOP::SemDestinatario);
    strEmailGerencia = QStringLiteral("a@b.c");
    EXPECT_EQ(EnviaEmail_Fatura_OP(rt::Now(), 1, 1, 1, 1, QString(), QString(), QString()), AvisoFaturaOP::Enfileirado);
    strEmailGerencia = QStringLiteral("gerencia@quorvane.com");
    EXPECT_EQ(EnviaEmail_Fatura_OP(rt::Now(), 1, 1, 1, 1, QString(), QString(), QString()), AvisoFaturaOP::Enfileirado);
    // A queue that refuses it: failed, and logged.
    executa(QStringLiteral("DROP TABLE QVR_NOVOSEMAILS"));
    EXPECT_EQ(EnviaEmail_Fatura_OP(rt::Now(), 1, 1, 1, 1, QString(), QString(), QString()), AvisoFaturaOP::Falhou);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("EnviaEmail_Fatura_OP - Erro: o e-mail não foi posto na fila")));
}

TEST_F(FaturaOP, PostingTheMovementAsWritten)
{
    EntregaParaConta e;
    e.idOP = 9;
    e.idEmpresa = 517;
    e.numOP = QStringLiteral(" 123 ");
    e.qtde = QStringLiteral("3 ");
    e.produto = QStringLiteral("MED 'A'");
    e.qtdEntregue = 3;
    e.precoServ = 0.10;
    e.precoProd = 0.19;
    intTipoBanco = tbSQLServer;
    EXPECT_EQ(SqlMovimentoEntregaOP(e, rt::DataHora(QDate(2024, 3, 5), QTime(14, 7, 9))),
              U("INSERT INTO QVR_CONTAS_CORRENTES ( DATA_MOV, NUM_CONTRATO, NUM_ANEXO,  DESCRICAO, VALOR_MOV, DETALHES, TIPO,  IDEMPRESA) "
                "VALUES ('03/05/2024 14:07:09', 0, 0, 'Ordem Produção 123', 0.87, 'Qtde: 3 - Produto: MED ''A'' - Pr.Unit.: R$ 0,29', "
                "0, 517) "));
}

TEST_F(FaturaOP, PostingToTheAccountIsOnceAndAllOrNothing)
{
    const long id = entrega({{"PDC_Preco_Serv", "0.10"}, {"PDC_Preco_Prod", "0.19"}, {"PDC_QtdEntregue", "3"}, {"PDC_Quantidade", "3"}});
    const long falha = entrega({{"PDC_NumOP", "124"}});
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                .arg(idEmpresa));
    const long logAntes = valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL")).toLongLong();
    // No: nothing posted, the form closes all the same.
    mensagens::queueAnswer(vbNo);
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) {
        ASSERT_TRUE(f->cmdContaCorrente->isVisible());
        QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
    }));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0);

    mensagens::queueAnswer(vbYes);
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton); }));
    auto rs = dbs.business().openRecordset(QStringLiteral(
        "SELECT DESCRICAO, VALOR_MOV, DETALHES, TIPO, IDEMPRESA, NUM_CONTRATO, NUM_ANEXO, CONCILIADO, NUM_FATURA, DATA_MOV FROM QVR_CONTAS_CORRENTES"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(0).toString(), U("Ordem Produção 123"));
    EXPECT_DOUBLE_EQ(rs->field(1).toDouble(), 0.87);
    EXPECT_EQ(rs->field(2).toString(), QStringLiteral("Qtde: 3 - Produto: MED - Pr.Unit.: R$ 0,29"));
    EXPECT_EQ(rs->field(3).toLong(), long(tmDebito));
    EXPECT_EQ(rs->field(4).toLong(), idEmpresa);
    EXPECT_EQ(rs->field(5).toLong(), 0);
    EXPECT_EQ(rs->field(6).toLong(), 0);
    EXPECT_EQ(rs->field(7).toLong(), 0);
    EXPECT_EQ(rs->field(8).toString(), QString());
    EXPECT_LE(qAbs(rs->field(9).toDateTime().secsTo(rt::Now())), 120);
    rs->close();
    EXPECT_EQ(coluna("PDC_Faturado", id).toLongLong(), 1);
    EXPECT_EQ(coluna("CONTACORRENTE", id).toLongLong(), 1);
    EXPECT_LE(qAbs(coluna("PDC_Data_Fatura", id).toDateTime().secsTo(rt::Now())), 120);
    // The posting itself leaves no audit rows, and the saves before the questions, with nothing changed,
    // write nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL")).toLongLong() - logAntes, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE '%CONTAS_CORRENTES%'")).toLongLong(), 0);

    // A second posting of the same delivery is refused: still one movement.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton); }));
    EXPECT_EQ(mensagens::last().prompt, U("Esta OP já foi enviada para a Conta-Corrente."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 1);

    // A failure at the delivery's update takes the movement back with it.
    recusa("CREATE TRIGGER recusa BEFORE UPDATE OF CONTACORRENTE ON QVR_ENTREGAS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    EXPECT_FALSE(abre(falha, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton); }));
    EXPECT_EQ(mensagens::last().prompt, U(" Não foi possível executar a operação. "));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 1);
    EXPECT_EQ(coluna("PDC_Faturado", falha).toLongLong(), 0);
    EXPECT_TRUE(coluna("CONTACORRENTE", falha).isNull());
    EXPECT_TRUE(log().contains(QStringLiteral("PoeOPNaCC - Erro: ")));
    EXPECT_FALSE(cnLocal->inTransaction());
}

TEST_F(FaturaOP, ADeliveryPostedToTheAccountIsBilledThereOnly)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                .arg(idEmpresa));
    // Deliveries are born invoiced through the ERP; that mark refuses nothing. Neighbours: a second
    // delivery of the same order and a delivery of another order.
    const long id = entrega({{"PDC_Faturado", "1"}, {"PDC_NotaFiscal", "'BAAN'"}});
    const long irma = entrega();
    const long outra = entrega({{"PDC_NumOP", "124"}});
    auto estado = [&](long e) {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(coluna("PDC_Faturado", e).toLongLong())
            .arg(coluna("CONTACORRENTE", e).toLongLong())
            .arg(coluna("PDC_NotaFiscal", e).toString())
            .arg(coluna("PDC_Data_Fatura", e).toString());
    };
    const QString irmaAntes = estado(irma), outraAntes = estado(outra);
    auto movimentos = [&] { return valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(); };

    // Posted once...
    mensagens::queueAnswer(vbYes);
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton); }));
    ASSERT_EQ(movimentos(), 1);
    const QString postada = estado(id);

    // ... then "&Faturar" is refused with a message, whatever the order of the clicks: no update,
    // no announcement.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    respondeData(QStringLiteral("05/03/2024"));
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdFaturar, Qt::LeftButton); }));
    EXPECT_EQ(mensagens::last().prompt, U("Esta OP já foi enviada para a Conta-Corrente."));
    EXPECT_EQ(estado(id), postada);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);

    // Another workstation posts the neighbour while this form is open on it: its "&Faturar" and its
    // "-> &Conta" both find it posted at the moment of writing.
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    for (const bool conta : {false, true}) {
        SCOPED_TRACE(conta ? "posting" : "billing");
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        if (!conta)
            respondeData(QStringLiteral("06/03/2024"));
        EXPECT_FALSE(abre(irma, [&](frmFaturaOP* f) {
            EXPECT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_ENTREGAS SET CONTACORRENTE=1 WHERE PDC_IDOP=%1").arg(irma)));
            QTest::mouseClick(conta ? f->cmdContaCorrente : f->cmdFaturar, Qt::LeftButton);
        }));
        EXPECT_EQ(mensagens::last().prompt, U("Esta OP já foi enviada para a Conta-Corrente."));
        EXPECT_EQ(coluna("PDC_Faturado", irma).toLongLong(), 0);
        EXPECT_TRUE(coluna("PDC_NotaFiscal", irma).isNull());
        EXPECT_EQ(movimentos(), 1);
        EXPECT_FALSE(cnLocal->inTransaction());
        ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_ENTREGAS SET CONTACORRENTE=NULL WHERE PDC_IDOP=%1").arg(irma)));
    }
    EXPECT_EQ(estado(irma), irmaAntes);
    EXPECT_EQ(estado(outra), outraAntes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);

    // The form's look finds the neighbour not posted; another workstation posts it while the question
    // is up; the posting's own mark then changes no row and takes this movement back.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    bool olhou = false;
    mensagens::onShown([&](const mensagens::Shown& m) {
        if (m.prompt != U("Confirma envio desta OP para a Conta-Corrente ?"))
            return;
        olhou = EntregaPostada(irma) == std::optional<bool>(false);
        EXPECT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_ENTREGAS SET CONTACORRENTE=1 WHERE PDC_IDOP=%1").arg(irma)));
    });
    EXPECT_FALSE(abre(irma, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton); }));
    EXPECT_TRUE(olhou);
    EXPECT_EQ(mensagens::last().prompt, U("Esta OP já foi enviada para a Conta-Corrente."));
    EXPECT_EQ(coluna("PDC_Faturado", irma).toLongLong(), 0);
    EXPECT_EQ(movimentos(), 1);
    EXPECT_FALSE(cnLocal->inTransaction());
    ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_ENTREGAS SET CONTACORRENTE=NULL WHERE PDC_IDOP=%1").arg(irma)));
    EXPECT_EQ(estado(irma), irmaAntes);
    EXPECT_EQ(estado(outra), outraAntes);

    // Deleted by another workstation while the form was open: the save before the question finds it
    // gone, and nothing is asked, billed or taken for posted.
    mensagens::clear();
    EXPECT_TRUE(abre(outra, [&](frmFaturaOP* f) {
        EXPECT_TRUE(estacao.execute(QStringLiteral("DELETE FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(outra)));
        QTest::mouseClick(f->cmdFaturar, Qt::LeftButton);
    }));
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, U("Esta OP foi excluída por outro usuário: nada foi gravado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);
}

TEST_F(FaturaOP, ThePostingIsDecidedByItsOwnWrite)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                .arg(idEmpresa));
    const long id = entrega({{"PDC_Preco_Serv", "10"}, {"PDC_Preco_Prod", "5"}, {"PDC_QtdEntregue", "2"}});
    const long vizinha = entrega({{"PDC_NumOP", "124"}});
    auto estado = [&](long e) {
        return QStringLiteral("%1/%2/%3").arg(coluna("PDC_Faturado", e).toString(), coluna("CONTACORRENTE", e).toString(),
                                              coluna("PDC_Data_Fatura", e).toString());
    };
    const QString vizinhaAntes = estado(vizinha);
    auto movimentos = [&] { return valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(); };
    auto vistas = [] {
        QStringList r;
        for (const auto& m : mensagens::shown())
            r << m.prompt;
        return r;
    };
    const QString pergunta = U("Confirma envio desta OP para a Conta-Corrente ?");

    // The form's own save refused at the start leaves its error behind; the posting goes on all the
    // same, dated the moment it is made.
    recusa("CREATE TRIGGER recusa BEFORE UPDATE ON QVR_ENTREGAS WHEN NEW.CONTACORRENTE IS OLD.CONTACORRENTE "
           "BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    mensagens::queueAnswer(vbOK);    // the save's refusal
    mensagens::queueAnswer(vbYes);   // the question
    // Stored to the second: the clock read before the click, its milliseconds dropped.
    const QDateTime relogio = rt::Now();
    const QDateTime antes = relogio.addMSecs(-relogio.time().msec());
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) {
        f->txtObs->setPlainText(QStringLiteral("nota"));
        QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
    }));
    const QDateTime depois = rt::Now();
    recusa("DROP TRIGGER recusa");
    EXPECT_TRUE(vistas().contains(pergunta));
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(coluna("CONTACORRENTE", id).toLongLong(), 1);
    const QDateTime postada = coluna("PDC_Data_Fatura", id).toDateTime();
    EXPECT_GE(postada, antes);
    EXPECT_LE(postada, depois);
    const QString postadaAntes = estado(id);

    // Deleted by another workstation before the click: the save before the question finds it gone and
    // nothing is asked or posted. Deleted while the question is up: the posting finds nothing to post
    // and says who took it.
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    for (const bool naPergunta : {false, true}) {
        SCOPED_TRACE(naPergunta ? "while the question is up" : "before the click");
        const long some = entrega({{"PDC_NumOP", "125"}});
        const QString apaga = QStringLiteral("DELETE FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(some);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        if (naPergunta)
            mensagens::onShown([&](const mensagens::Shown& m) {
                if (m.prompt == pergunta)
                    EXPECT_TRUE(estacao.execute(apaga));
            });
        EXPECT_FALSE(abre(some, [&](frmFaturaOP* f) {
            if (!naPergunta)
                EXPECT_TRUE(estacao.execute(apaga));
            QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
        }));
        EXPECT_EQ(movimentos(), 1);
        if (!naPergunta) {
            EXPECT_EQ(vistas().count(pergunta), 0);
            EXPECT_EQ(mensagens::last().prompt, U("Esta OP foi excluída por outro usuário: nada foi gravado."));
            mensagens::clear();
            continue;
        }
        EXPECT_EQ(vistas().count(pergunta), 1);
        EXPECT_EQ(mensagens::last().prompt, U("Esta OP foi excluída por outro usuário: nada foi lançado na Conta-Corrente."));
    }

    // A look that cannot be read decides nothing: the question comes, and the posting's own write
    // answers. (The look is refused here by the one-result rule: a result of the connection is still
    // being read until the question shows.)
    const long cega = entrega({{"PDC_NumOP", "126"}});
    std::unique_ptr<db::Recordset> lendo;
    {
        RecusasUmResultado recusas;
        mensagens::clear();
        mensagens::queueAnswer(vbOK);    // the save's refusal
        mensagens::queueAnswer(vbYes);   // the question
        mensagens::onShown([&](const mensagens::Shown& m) {
            if (m.prompt == pergunta)
                lendo.reset();
        });
        EXPECT_FALSE(abre(cega, [&](frmFaturaOP* f) {
            f->txtObs->setPlainText(QStringLiteral("nota"));
            lendo = cnLocal->openRecordset(QStringLiteral("SELECT PDC_IDOP FROM QVR_ENTREGAS"));
            QTest::mouseClick(f->cmdContaCorrente, Qt::LeftButton);
        }));
        EXPECT_GE(recusas.lista().size(), 2);
    }
    EXPECT_TRUE(log().contains(QStringLiteral("frmFaturaOP.cmdContaCorrente_Click - Erro: "))) << log().toStdString();
    EXPECT_TRUE(vistas().contains(pergunta));
    EXPECT_EQ(movimentos(), 2);
    EXPECT_EQ(coluna("CONTACORRENTE", cega).toLongLong(), 1);
    EXPECT_EQ(estado(id), postadaAntes);
    EXPECT_EQ(estado(vizinha), vizinhaAntes);
    EXPECT_FALSE(cnLocal->inTransaction());
}

// A company another workstation deleted, before the click or while the question or the billing date is
// up, gets no debit in its account and no billing: the user is told, the delivery stays as it was, and
// neither the company's other delivery nor another company's rows are touched.
TEST_F(FaturaOP, ACompanyDeletedMeanwhileGetsNoDebitNorBilling)
{
    const long beta = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial) VALUES ('Beta', 'Beta SA')"));
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (47, 0, 1, %1)")
                .arg(beta));
    executa(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (DATA_MOV, NUM_CONTRATO, NUM_ANEXO, DESCRICAO, VALOR_MOV, TIPO, IDEMPRESA) "
                           "VALUES ('2024-03-01 10:00:00', 47, 0, 'Mensalidade', 120.5, 0, %1)")
                .arg(beta));
    const long daBeta = entrega({{"PDC_NumOP", "200"}, {"PDC_IDEmpresa", QString::number(beta)}});
    const QString vizinhos = QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1 UNION ALL SELECT * FROM QVR_ENTREGAS WHERE PDC_NumOP=124")
                                 .arg(daBeta);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* caso;
        bool conta;       // "-> &Conta", else "&Faturar"
        bool noMeio;      // deleted while the question (the posting) or the date dialog (the billing) is up
    } casos[] = {
        {"posting, deleted before the click", true, false},
        {"posting, deleted at the question", true, true},
        {"billing, deleted before the click", false, false},
        {"billing, deleted at the date", false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const long acme = insere(U("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial) VALUES ('Acme', 'Acme Medições Ltda')"));
        executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (%1, 0, 1, %2)")
                    .arg(100 + acme)
                    .arg(acme));
        idEmpresa = acme;
        const long id = entrega();
        executa(QStringLiteral("DELETE FROM QVR_ENTREGAS WHERE PDC_NumOP=124"));
        entrega({{"PDC_NumOP", "124"}});
        const QString entregaAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(id));
        const QString vizinhosAntes = despejo(dbs.business(), vizinhos);
        const QString contasAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTAS_CORRENTES ORDER BY 1"));
        const QString apaga = QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(acme);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        if (c.conta && c.noMeio)
            mensagens::onShown([&](const mensagens::Shown& m) {
                if (m.prompt == U("Confirma envio desta OP para a Conta-Corrente ?"))
                    EXPECT_TRUE(estacao.execute(apaga));
            });
        if (!c.conta)
            mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
                if (c.noMeio)
                    EXPECT_TRUE(estacao.execute(apaga));
                auto* r = static_cast<frmRescisao*>(d);
                r->txtDataRescisao->setText(QStringLiteral("05/03/2024"));
                QTest::mouseClick(r->cmdOk, Qt::LeftButton);
            });
        EXPECT_FALSE(abre(id, [&](frmFaturaOP* f) {
            if (!c.noMeio)
                EXPECT_TRUE(estacao.execute(apaga));
            QTest::mouseClick(c.conta ? static_cast<QWidget*>(f->cmdContaCorrente) : static_cast<QWidget*>(f->cmdFaturar), Qt::LeftButton);
        }));
        EXPECT_EQ(mensagens::last().prompt, c.conta ? U("A empresa desta OP foi excluída por outro usuário: nada foi lançado na Conta-Corrente.")
                                                    : U("A empresa desta OP foi excluída por outro usuário: nada foi faturado."));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(id)), entregaAntes);
        EXPECT_EQ(despejo(dbs.business(), vizinhos), vizinhosAntes);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTAS_CORRENTES ORDER BY 1")), contasAntes);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);
        EXPECT_EQ(mensagens::pendingModals(), 0);
        EXPECT_FALSE(cnLocal->inTransaction());
    }
}

TEST_F(FaturaOP, DeleteRemovesTheOrderAndAllItsDeliveriesTogether)
{
    const long id = entrega();
    entrega();
    const long outra = entrega({{"PDC_NumOP", "124"}});
    const long ordem = insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (123, %1)").arg(idEmpresa));
    insere(QStringLiteral("INSERT INTO QVR_PRODUCAO (PDC_NumOP, PDC_IDEmpresa) VALUES (124, %1)").arg(idEmpresa));
    auto contagem = [&] {
        return QStringLiteral("%1/%2").arg(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_PRODUCAO")).toLongLong())
            .arg(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_ENTREGAS")).toLongLong());
    };
    mensagens::queueAnswer(vbNo);
    EXPECT_TRUE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdExcluir, Qt::LeftButton); }));
    EXPECT_EQ(contagem(), QStringLiteral("2/3"));
    // The deliveries' delete refused: the order stays too.
    recusa("CREATE TRIGGER recusa BEFORE DELETE ON QVR_ENTREGAS BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    mensagens::queueAnswer(vbYes);
    EXPECT_TRUE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdExcluir, Qt::LeftButton); }));
    EXPECT_EQ(contagem(), QStringLiteral("2/3"));
    recusa("DROP TRIGGER recusa");
    mensagens::queueAnswer(vbYes);
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdExcluir, Qt::LeftButton); }));
    EXPECT_EQ(contagem(), QStringLiteral("1/1"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT PDC_NumOP FROM QVR_PRODUCAO WHERE PDC_IDOP=%1").arg(ordem)).isNull());
    EXPECT_EQ(coluna("PDC_NumOP", outra).toLongLong(), 124);
}

TEST_F(FaturaOP, InvoiceProgramGetsTheProductOrTheInvoiceNumber)
{
    const QString saida = programaDeTeste();
    const long id = entrega({{"PDC_NotaFiscal", "'BAAN'"}, {"PDC_Faturado", "1"}});
    abre(id, [&](frmFaturaOP* f) {
        ASSERT_TRUE(f->cmdNotaFiscal->isVisible());
        QTest::mouseDClick(f->cmdNotaFiscal, Qt::LeftButton);
        EXPECT_EQ(argumentosRecebidos(saida),
                  (QStringList{QStringLiteral(" 1, %1").arg(idEmpresa), QStringLiteral(", PR1=%1").arg(idMed), QStringLiteral(", QP1=2"),
                               QStringLiteral(", UP1=3800,00")}));
        QTest::mouseClick(f->lblNotaFiscal, Qt::LeftButton);
        EXPECT_EQ(argumentosRecebidos(saida), (QStringList{QStringLiteral(" 1, %1").arg(idEmpresa), QStringLiteral(", NFE=BAAN")}));
        // The first product of the list is a product like any other.
        f->cboProduto->setCurrentIndex(0);
        QTest::mouseDClick(f->cmdNotaFiscal, Qt::LeftButton);
        EXPECT_EQ(argumentosRecebidos(saida).value(1), QStringLiteral(", PR1=") + f->cboProduto->itemData(0).toString());
        // Without a product nothing is started.
        f->cboProduto->setCurrentIndex(-1);
        QTest::mouseDClick(f->cmdNotaFiscal, Qt::LeftButton);
    });
    EXPECT_FALSE(QFile::exists(saida));
    EXPECT_EQ(mensagens::last().prompt, U("Selecione o produto da Nota Fiscal."));
    // A program that is gone when it is started is told, by both ways of starting it.
    abre(id, [&](frmFaturaOP* f) {
        ASSERT_TRUE(QFile::remove(ProgramaNotaFiscal()));
        for (QWidget* w : std::initializer_list<QWidget*>{f->cmdNotaFiscal, f->lblNotaFiscal}) {
            mensagens::clear();
            if (w == f->cmdNotaFiscal)
                QTest::mouseDClick(w, Qt::LeftButton);
            else
                QTest::mouseClick(w, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt, U("Não foi possível abrir o programa de notas fiscais:\r") + ProgramaNotaFiscal());
        }
    });
    // Without right 15 the button stays hidden.
    lngDireitosUsuario = kTodosDireitos & ~(1L << dirNotasFiscais);
    abre(id, [](frmFaturaOP* f) { EXPECT_FALSE(f->cmdNotaFiscal->isVisible()); });
}

TEST_F(FaturaOP, ContractLabelOpensTheContractOnlyWithTheVipPass)
{
    QList<QPair<long, long>> abertos;
    RegistraAbridorContrato(tcMonitoracao, [&](long num, long anexo) { abertos << qMakePair(num, anexo); });
    const long id = entrega({{"PDC_NumContrato", "77"}});
    for (const bool comPasse : {true, false}) {
        bolUsaPasseVip = comPasse;
        abertos.clear();
        abre(id, [](frmFaturaOP* f) {
            EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("77"));
            // The label shows it opens the contract only when it does.
            EXPECT_EQ(f->lblContrato->testAttribute(Qt::WA_SetCursor), bolUsaPasseVip);
            if (bolUsaPasseVip)
                EXPECT_EQ(f->lblContrato->cursor().shape(), Qt::WhatsThisCursor);
            QTest::mouseDClick(f->txtNumContrato, Qt::LeftButton);   // the box takes no double-click
            QTest::mouseDClick(f->lblContrato, Qt::LeftButton);
        });
        const QList<QPair<long, long>> esperado =
            comPasse ? QList<QPair<long, long>>{qMakePair(77L, 0L)} : QList<QPair<long, long>>{};
        EXPECT_EQ(abertos, esperado) << comPasse;
    }
    RegistraAbridorContrato(tcMonitoracao, [](long num, long) { ExibeFormContratoMonit(num); });
}

TEST_F(FaturaOP, PrintShowsTheSheetWithTheCompanysPaymentFormAndNoOrderReference)
{
    const long id = entrega();
    int previas = 0;
    DadosFolhaOP lidos;
    abre(id, [&](frmFaturaOP* f) {
        ASSERT_TRUE(f->cmdPrinter->isEnabled());
        lidos = DadosFolhaDoForm(f);
        mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
            ++previas;
            d->reject();
        });
        QTest::mouseClick(f->cmdPrinter, Qt::LeftButton);
        f->txtPrazo->setText(QStringLiteral("x"));
        QTest::mouseClick(f->cmdPrinter, Qt::LeftButton);
    });
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(lidos.numPedido, QString());
    EXPECT_EQ(lidos.condPagto, QStringLiteral("BOLETO"));
    EXPECT_EQ(lidos.qtde, QStringLiteral("2"));
    EXPECT_TRUE(log().contains(QStringLiteral(" :: frmEntregaOP :: cmdPrinter_Click :: Erro: ")));
}

TEST_F(FaturaOP, FaturarFollowsTheDeliverysOwnStateInEveryWindowOfTheConsole)
{
    const long aFaturar = entrega();
    const long faturada = entrega({{"PDC_Faturado", "1"}, {"PDC_NotaFiscal", "'BAAN'"}});
    auto* console = Forms::get<frmFaturasEmit>(QStringLiteral("frmFaturasEmit"));
    ASSERT_NE(console, nullptr);
    for (const int janela : {0, 1, 4}) {
        console->cboSelecao->setCurrentIndex(janela);
        for (const long id : {aFaturar, faturada}) {
            bool abriu = false;
            mensagens::onNextModal(kForm, [&](QDialog* d) {
                abriu = true;
                auto* f = static_cast<frmFaturaOP*>(d);
                EXPECT_EQ(f->idEmpresa(), idEmpresa);
                EXPECT_EQ(f->txtNumOP->text(), QStringLiteral("123"));
                // A delivery billed already, also one a window of items to bill still lists, offers
                // no billing; one still to bill offers it whatever window it came from.
                EXPECT_EQ(f->cmdFaturar->isVisible(), id == aFaturar) << janela;
                EXPECT_EQ(f->cboProduto->isEnabled(), janela == 0) << janela;
                d->reject();
            });
            console->AbreFaturaOP(id, idEmpresa);
            EXPECT_TRUE(abriu);
            EXPECT_FALSE(Forms::isLoaded(kForm));
        }
    }
}

// Billed once: a delivery another workstation billed, posted or deleted after this form loaded it is
// refused with the reason; its first billing date stays and no second announcement is queued.
TEST_F(FaturaOP, ADeliveryIsBilledOnceWhateverAnotherWorkstationDidMeanwhile)
{
    struct Caso {
        const char* nome;
        QString outra;   // what the other workstation does to the delivery (%1: its id)
        QString aviso;
        bool perguntou;  // the save found the delivery, so the billing was asked for
    };
    const Caso casos[] = {
        {"billed", QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_Faturado=1, PDC_NotaFiscal='BAAN', PDC_Data_Fatura='2024-03-01' WHERE PDC_IDOP=%1"),
         U("Esta OP já foi faturada por outro usuário: nada foi faturado."), true},
        {"posted", QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_Faturado=1, CONTACORRENTE=1, PDC_Data_Fatura='2024-03-01' WHERE PDC_IDOP=%1"),
         U("Esta OP já foi enviada para a Conta-Corrente."), true},
        {"deleted", QStringLiteral("DELETE FROM QVR_ENTREGAS WHERE PDC_IDOP=%1"), U("Esta OP foi excluída por outro usuário: nada foi gravado."),
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        const long id = entrega();
        const long vizinha = entrega({{"PDC_NumOP", "124"}});
        const QVariant dataVizinha = coluna("PDC_Data_Fatura", vizinha);
        const long long emails = valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong();
        if (c.perguntou) {
            mensagens::queueAnswer(vbYes);
            respondeData(QStringLiteral("05/03/2024"));
        }
        const bool aberto = abre(id, [&](frmFaturaOP* f) {
            ASSERT_TRUE(f->cmdFaturar->isVisible());
            executa(c.outra.arg(id));
            QTest::mouseClick(f->cmdFaturar, Qt::LeftButton);
        });
        EXPECT_EQ(mensagens::last().prompt, c.aviso);
        // Refused by the billing, the form has nothing left to do; refused by the save, it stays.
        EXPECT_EQ(aberto, !c.perguntou);
        if (c.perguntou) {
            EXPECT_EQ(coluna("PDC_Data_Fatura", id).toDateTime(), rt::DataHora(QDate(2024, 3, 1)));
            EXPECT_EQ(coluna("PDC_Faturado", id).toLongLong(), 1);
        } else {
            EXPECT_TRUE(coluna("PDC_IDOP", id).isNull());
            EXPECT_EQ(mensagens::shown().size(), 1);
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), emails);
        EXPECT_EQ(coluna("PDC_Faturado", vizinha).toLongLong(), 0);
        EXPECT_EQ(coluna("PDC_Data_Fatura", vizinha), dataVizinha);
        EXPECT_EQ(mensagens::pendingModals(), 0);
    }
}

// Deleted by another workstation while the billing date is asked: nothing is billed or announced, the
// user is told and the form closes; the neighbour is untouched.
TEST_F(FaturaOP, ADeliveryDeletedWhileTheBillingDateIsAskedIsNotBilled)
{
    const long id = entrega();
    const long vizinha = entrega({{"PDC_NumOP", "124"}});
    const QString vizinhaAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(vizinha));
    mensagens::queueAnswer(vbYes);
    mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
        executa(QStringLiteral("DELETE FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(id));
        auto* r = static_cast<frmRescisao*>(d);
        r->txtDataRescisao->setText(QStringLiteral("05/03/2024"));
        QTest::mouseClick(r->cmdOk, Qt::LeftButton);
    });
    EXPECT_FALSE(abre(id, [](frmFaturaOP* f) { QTest::mouseClick(f->cmdFaturar, Qt::LeftButton); }));
    EXPECT_EQ(mensagens::last().prompt, U("Esta OP foi excluída por outro usuário: nada foi faturado."));
    EXPECT_TRUE(coluna("PDC_IDOP", id).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(vizinha)), vizinhaAntes);
    EXPECT_EQ(mensagens::pendingModals(), 0);
}

// A form loaded before another workstation billed, posted or invoiced the delivery keeps its hands off
// what billing fixed: a changed price is refused with the reason; a field billing leaves open is still
// saved.
TEST_F(FaturaOP, AStaleFormKeepsThePricesOfADeliveryBilledMeanwhile)
{
    struct Caso {
        const char* nome;
        const char* outra;
        const char* aviso;
        long long faturado;
    };
    const Caso casos[] = {
        {"billed", "PDC_Faturado=1, PDC_NotaFiscal='BAAN'", "Esta OP já foi faturada por outro usuário: nada foi gravado.", 1},
        {"posted", "PDC_Faturado=1, CONTACORRENTE=1", "Esta OP já foi enviada para a Conta-Corrente por outro usuário: nada foi gravado.", 1},
        // The invoice program wrote its number and left the flag to the billing.
        {"invoiced outside", "PDC_NotaFiscal='NF 881'", "Esta OP foi alterada (ou excluída) por outro usuário: nada foi gravado.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        const long id = entrega();
        EXPECT_TRUE(abre(id, [&](frmFaturaOP* f) {
            executa(QStringLiteral("UPDATE QVR_ENTREGAS SET %1 WHERE PDC_IDOP=%2").arg(QLatin1String(c.outra)).arg(id));
            f->txtPrecoProd->setText(QStringLiteral("4.000,00"));
            f->txtObs->setPlainText(QStringLiteral("junto"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        }));
        EXPECT_EQ(mensagens::last().prompt, U(c.aviso));
        EXPECT_DOUBLE_EQ(coluna("PDC_Preco_Prod", id).toDouble(), 3800);
        EXPECT_EQ(coluna("PDC_OBS_2", id).toString(), QStringLiteral("obs"));

        // The observations alone are no billing matter.
        mensagens::clear();
        const long outraEntrega = entrega();
        EXPECT_FALSE(abre(outraEntrega, [&](frmFaturaOP* f) {
            executa(QStringLiteral("UPDATE QVR_ENTREGAS SET %1 WHERE PDC_IDOP=%2").arg(QLatin1String(c.outra)).arg(outraEntrega));
            f->txtObs->setPlainText(QStringLiteral("só a nota"));
            QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        }));
        EXPECT_TRUE(mensagens::shown().isEmpty());
        EXPECT_EQ(coluna("PDC_OBS_2", outraEntrega).toString(), U("só a nota"));
        EXPECT_EQ(coluna("PDC_Faturado", outraEntrega).toLongLong(), c.faturado);
    }
}

// Back from the form, the console lists what is stored, sorted or not: a delivery just billed is no
// longer offered to bill.
TEST_F(FaturaOP, TheConsoleListsTheStoredStateWhenTheFormCloses)
{
    entrega();
    entrega({{"PDC_NumOP", "124"}});
    auto* console = Forms::get<frmFaturasEmit>(QStringLiteral("frmFaturasEmit"));
    ASSERT_NE(console, nullptr);
    console->ButtonBar1_Click(QStringLiteral("FATOPS"));
    ASSERT_EQ(console->itens().size(), 2);
    for (const bool ordenado : {false, true}) {
        SCOPED_TRACE(ordenado ? "sorted" : "as listed");
        if (ordenado)
            console->quadro()->GridEX1->clicaCabecalho(0);
        // Billed by another workstation while the form is open on it.
        mensagens::onNextModal(kForm, [&](QDialog*) {
            executa(QStringLiteral("UPDATE QVR_ENTREGAS SET PDC_Faturado=1 WHERE PDC_IDOP=%1").arg(console->itens().at(0).IDItem));
        });
        console->AbreRegistro(0);
        EXPECT_EQ(console->itens().size(), ordenado ? 0 : 1);
    }
}

TEST_F(FaturaOP, ProductQuickAddHandsTheProductBackAndKeepsWhatWasTyped)
{
    produto(QStringLiteral("ANTIGO"), QStringLiteral("Fora de linha"), 0);
    const long id = entrega();
    abre(id, [](frmFaturaOP* f) {
        EXPECT_GE(f->cboProduto->findText(QStringLiteral("ANTIGO")), 0);   // a stored delivery lists every product
        f->txtObs->setPlainText(QStringLiteral("digitado"));
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
            auto* p = static_cast<frmProdutos*>(d);
            p->txtCodigo->setText(QStringLiteral("Kit-9"));
            p->txtDescricao->setText(QStringLiteral("Kit nove"));
            QTest::mouseClick(p->cmdSalvar, Qt::LeftButton);
        });
        const int outros = f->cboProduto->findText(QStringLiteral("Outros..."));
        ASSERT_GE(outros, 0);
        f->cboProduto->setCurrentIndex(outros);
        emit f->cboProduto->activated(outros);
        EXPECT_EQ(f->cboProduto->currentText(), QStringLiteral("Kit-9"));
        EXPECT_LT(f->cboProduto->findText(QStringLiteral("ANTIGO")), 0);   // refilled with the active ones
        EXPECT_EQ(f->txtPrecoProd->text(), QStringLiteral("3.800,00"));     // no prices copied
        EXPECT_EQ(f->txtObs->toPlainText(), QStringLiteral("digitado"));
        // The editor closed by its close box hands nothing back: nothing is chosen, not Kit-9 again.
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) { d->close(); });
        const int fechado = f->cboProduto->findText(QStringLiteral("Outros..."));
        f->cboProduto->setCurrentIndex(fechado);
        emit f->cboProduto->activated(fechado);
        EXPECT_EQ(f->cboProduto->currentIndex(), -1);
        // Cancel leaves no product chosen.
        mensagens::onNextModal(QStringLiteral("frmProdutos"), [](QDialog* d) {
            QTest::mouseClick(static_cast<frmProdutos*>(d)->cmdCancelar, Qt::LeftButton);
        });
        const int denovo = f->cboProduto->findText(QStringLiteral("Outros..."));
        f->cboProduto->setCurrentIndex(denovo);
        emit f->cboProduto->activated(denovo);
        EXPECT_EQ(f->cboProduto->currentIndex(), -1);
    });
}

// What "-> &Conta" posts and what "&Faturar" announces is the delivery as stored when they write: a
// price typed in the box a moment before (the click saves it first), or a quantity, price, product or
// customer name another workstation corrected while the form was open. The other delivery and the
// other movement stay as they were.
TEST_F(FaturaOP, PostingAndBillingTakeTheDeliveryAsStoredWhenTheyWrite)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                .arg(idEmpresa));
    const long outraEmpresa = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Beta')"));
    const long movimentoAlheio = insere(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (IDEMPRESA, DATA_MOV, NUM_CONTRATO, NUM_ANEXO, "
                                                       "DESCRICAO, VALOR_MOV, TIPO) VALUES (%1, '01/01/2024', 0, 0, 'Beta', 70, 0)")
                                            .arg(outraEmpresa));
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    auto linha = [&](const QString& sql) {
        auto rs = dbs.business().openRecordsetWhole(sql);
        QStringList r;
        for (int i = 0; !rs->eof() && i < rs->fieldCount(); ++i)
            r << rs->field(i).value().toString();
        return r.join(u'|');
    };
    struct Caso {
        const char* caso;
        const char* outra;     // what the other workstation does while the form is open ({op}, {empresa}, {gw}: ids)
        const char* digitado;  // the product price typed in the box before the click
        bool conta;            // "-> &Conta", else "&Faturar"
        double valor;          // the movement's value (posting)
        const char* texto;     // the movement's details (posting) or the announcement's subject (billing)
        const char* cliente;   // the announcement's customer line (billing)
    };
    const Caso casos[] = {
        {"price corrected meanwhile", "UPDATE QVR_ENTREGAS SET PDC_Preco_Prod=3000 WHERE PDC_IDOP={op}", nullptr, true, 9200,
         "Qtde: 2 - Produto: MED - Pr.Unit.: R$ 4.600,00", nullptr},
        {"price typed before the click", nullptr, "3.000,00", true, 9200, "Qtde: 2 - Produto: MED - Pr.Unit.: R$ 4.600,00", nullptr},
        {"quantity and product changed meanwhile", "UPDATE QVR_ENTREGAS SET PDC_QtdEntregue=3, PDC_IDProduto={gw} WHERE PDC_IDOP={op}",
         nullptr, true, 16200, "Qtde: 3 - Produto: GW-01 - Pr.Unit.: R$ 5.400,00", nullptr},
        {"billing: price and customer corrected meanwhile",
         "UPDATE QVR_ENTREGAS SET PDC_Preco_Serv=1000 WHERE PDC_IDOP={op}; UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme Sul' WHERE IDEMPRESA={empresa}",
         nullptr, false, 0, "Faturamento OP 123 - R$ 9.600,00", "Cliente : Acme Sul"},
        {"billing: price typed before the click", nullptr, "3.000,00", false, 0, "Faturamento OP 123 - R$ 9.200,00", "Cliente : Acme"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        executa(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS"));
        executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Acme' WHERE IDEMPRESA=%1").arg(idEmpresa));
        const long id = entrega();
        const long vizinha = entrega({{"PDC_NumOP", "124"}});
        const QString vizinhaAntes = linha(QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(vizinha));
        const QString alheioAntes = linha(QStringLiteral("SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(movimentoAlheio));
        mensagens::clear();
        mensagens::queueAnswer(vbYes);
        if (!c.conta)
            respondeData(QStringLiteral("05/03/2024"));
        EXPECT_FALSE(abre(id, [&](frmFaturaOP* f) {
            if (c.outra)
                for (const QString& sql : QString::fromUtf8(c.outra)
                                            .replace(QStringLiteral("{op}"), QString::number(id))
                                            .replace(QStringLiteral("{empresa}"), QString::number(idEmpresa))
                                            .replace(QStringLiteral("{gw}"), QString::number(idGW))
                                            .split(u';'))
                    EXPECT_TRUE(estacao.execute(sql));
            if (c.digitado)
                f->txtPrecoProd->setText(QString::fromUtf8(c.digitado));
            QTest::mouseClick(c.conta ? f->cmdContaCorrente : f->cmdFaturar, Qt::LeftButton);
        }));
        EXPECT_EQ(mensagens::shown().size(), 1) << mensagens::last().prompt.toStdString();
        if (c.conta) {
            EXPECT_EQ(linha(QStringLiteral("SELECT VALOR_MOV, DETALHES, IDEMPRESA FROM QVR_CONTAS_CORRENTES WHERE DESCRICAO=%1")
                                .arg(SqlQuote(U("Ordem Produção 123")))),
                      QStringLiteral("%1|%2|%3").arg(c.valor).arg(QString::fromUtf8(c.texto)).arg(idEmpresa));
            EXPECT_EQ(coluna("CONTACORRENTE", id).toLongLong(), 1);
        } else {
            EXPECT_EQ(valor(QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS")).toString(), QString::fromUtf8(c.texto));
            const QString corpo = valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString();
            EXPECT_TRUE(corpo.contains(QString::fromUtf8(c.cliente) + QStringLiteral("vbCrLf"))) << corpo.toStdString();
            EXPECT_EQ(coluna("PDC_NotaFiscal", id).toString(), QStringLiteral("BAAN"));
        }
        EXPECT_EQ(linha(QStringLiteral("SELECT * FROM QVR_ENTREGAS WHERE PDC_IDOP=%1").arg(vizinha)), vizinhaAntes);
        EXPECT_EQ(linha(QStringLiteral("SELECT * FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC=%1").arg(movimentoAlheio)), alheioAntes);
        executa(QStringLiteral("DELETE FROM QVR_CONTAS_CORRENTES WHERE IDMOVTOCC<>%1").arg(movimentoAlheio));
        executa(QStringLiteral("DELETE FROM QVR_ENTREGAS"));
    }
    EXPECT_FALSE(cnLocal->inTransaction());
}

// A form whose product list or customer could not be read saves, bills, posts, prints and issues
// nothing: the user is told, and the delivery, the account and the e-mail queue stay as they were.
TEST_F(FaturaOP, AProductListOrCustomerNotReadLeavesTheDeliveryUnbilled)
{
    executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT) VALUES (46, 0, 1, %1)")
                .arg(idEmpresa));
    const struct {
        const char* leitura;  // a fragment of the statement that fails, and its table
        const char* tabela;
        const char* naoLido;  // what the refusal to save, bill or post says
    } leituras[] = {
        {"FROM QVR_PRODUTOS ORDER BY", "QVR_PRODUTOS", "Não foi possível ler a lista de produtos do banco de dados.\rNada foi gravado."},
        {"QVR_EMPRESAS.EMP_FormaPagto", "QVR_EMPRESAS",
         "Não foi possível ler a empresa da Ordem de Produção do banco de dados.\rNada foi gravado."},
    };
    const struct {
        const char* botao;
        const char* aviso;
    } botoes[] = {
        {"cmdFaturar", nullptr},
        {"cmdContaCorrente", nullptr},
        {"cmdSalvar", nullptr},
        {"cmdPrinter", "Esta Ordem de Produção não pôde ser lida por inteiro do banco de dados: a folha não foi impressa."},
    };
    const long id = entrega();
    const QString antes = QStringLiteral("%1|%2|%3").arg(coluna("PDC_Faturado", id).toString(), coluna("PDC_OBS_2", id).toString(),
                                                         coluna("CONTACORRENTE", id).toString());
    for (const auto& l : leituras) {
        for (const auto& b : botoes) {
            SCOPED_TRACE(std::string(l.leitura) + ", " + b.botao);
            mensagens::clear();
            mensagens::queueAnswer(vbYes);
            // Neither the billing date nor the sheet's preview comes up.
            bool janela = false;
            for (const char* nome : {"frmRescisao", "VisualizacaoRelatorio"})
                mensagens::onNextModal(QString::fromLatin1(nome), [&](QDialog* d) {
                    janela = true;
                    d->reject();
                });
            LeituraNegadaNoComando negada(cnLocal, QString::fromUtf8(l.leitura), {QString::fromUtf8(l.tabela)});
            abre(id, [&](frmFaturaOP* f) {
                f->txtObs->setPlainText(QStringLiteral("nota nova"));
                QTest::mouseClick(f->findChild<QPushButton*>(QString::fromUtf8(b.botao)), Qt::LeftButton);
            });
            EXPECT_TRUE(negada.recusou());
            EXPECT_FALSE(janela);
            EXPECT_EQ(mensagens::last().prompt, U(b.aviso ? b.aviso : l.naoLido));
            EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(coluna("PDC_Faturado", id).toString(), coluna("PDC_OBS_2", id).toString(),
                                                     coluna("CONTACORRENTE", id).toString()),
                      antes);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTAS_CORRENTES")).toLongLong(), 0);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")).toLongLong(), 0);
        }
    }
}
