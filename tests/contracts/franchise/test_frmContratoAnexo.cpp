// The annex editor: a new annex from the company contracts window, the loader and its lock, the
// rectification rules, the first gateway's point in the franchise's portal group, the charged
// difference of the adhesion fee, annex navigation, the gateway-change procedure and the addendum.
#include "../EditorContratoTeste.h"
#include "FechaModaisAlheios.h"
#include "TeclasDigitadas.h"

#include "ArquivoBanco.h"
#include "PontosDeQueda.h"

#include "TextoPDF.h"
#include "contracts/franchise/frmContratoAnexo.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/frmEntrega.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "customers/records/frmEmpresasEdit.h"
#include "core/reports/Relatorio.h"
#include "core/text/Runtime.h"
#include "portal/gateways/frmLocalizaController.h"
#include "production/frmBaixaOP.h"
#include "service/frmOrdemServico.h"
#include "service/frmTipoSAT.h"
#include "shell/modDireitos.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <tuple>
#include "ConsultaFeita.h"

namespace {

const QString kAnexo = QStringLiteral("frmContratoAnexo");

class ContratoAnexo : public EditorContratoTeste {
protected:
    void SetUp() override
    {
        EditorContratoTeste::SetUp();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Telefone, EMP_Endereco, EMP_EnderecoNumero, "
            "EMP_Cidade, EMP_Estado) VALUES ('Franquia Sul Energia Ltda', 'Franquia Sul', '(41) 3000.1000', 'Av. Brasil', '100', "
            "'Curitiba', 'PR')")));
        franquia = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Telefone, EMP_Endereco, EMP_EnderecoNumero, "
            "EMP_Cidade, EMP_Estado, EMP_Latitude, EMP_Longitude) VALUES ('Padaria Pão Quente Ltda', 'Pão Quente', '(41) 3222.0000', "
            "'Rua XV', '15', 'Curitiba', 'PR', -25.43, -49.27)")));
        cliente = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal, Cont_Email) VALUES (")
                              + n(franquia) + QStringLiteral(", 'Rui', 1, 'rui@sul.com')")));
        rui = long(c.lastInsertId());
        insereTiposServicos();
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                             "Nota_Fiscal, Valor_Mensalidade) VALUES (3, 1, 300, 0, 95)")));
        BuscaTiposServicos(ConsultaFeita());
        auto& p = dbs.portal();
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Padaria', 7001, 0)")));
        gw = long(p.lastInsertId());
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO, SUBDEVICEID, SUBSTATIONTYPE) VALUES (") + n(gw)
                              + QStringLiteral(", 0, 1, 1)")));
        ponto = long(p.lastInsertId());
        // Franchise 120 (model 3, portal group 44) with annexes 001 to 004.
        const QDateTime inicio = rt::DataHora(QDate::currentDate().addYears(-1));
        insere({{"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(franquia)},
                {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", n(rui)}, {"DATA_INICIO_CONT", sqlData(inicio)},
                {"DATA_FINAL_CONT", sqlData(inicio.addYears(5))}, {"DATA_BASE_REAJ", sqlData(inicio)},
                {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}, {"DESCRICAO_CONT", "'Franquia Sul'"},
                {"Modelo_Contrato", "3"}, {"IDGRUPO", "44"}, {"INDICE_REAJUSTE_CONT", "1"}, {"FREQUENCIA_REAJUSTE_CONT", "1"}});
        for (int a = 1; a <= 4; ++a)
            anexoGravado(a);
    }
    void TearDown() override
    {
        RegistraFaturaContrato(nullptr);
        EditorContratoTeste::TearDown();
    }

    // A stored annex of franchise 120 for the bakery: one gateway line, 2 x 300,00 / 95,00.
    long anexoGravado(long anexo, Colunas extra = {})
    {
        const QDateTime inicio = rt::DataHora(QDate::currentDate().addMonths(-6));
        const ColunasContrato col = {
            {"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", n(anexo)}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(franquia)},
            {"IDEMPRESA_INST", n(cliente)}, {"ID_PESSOA_CONTATO", "0"}, {"DATA_INICIO_CONT", sqlData(inicio)},
            {"DATA_FINAL_CONT", sqlData(inicio.addYears(3))}, {"DATA_BASE_REAJ", sqlData(inicio)},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))},
            {"DESCRICAO_CONT", QStringLiteral("'Anexo %1'").arg(anexo)}, {"QTDE_ITEM_1", "2"}, {"TIPO_SERV_ITEM_1", "1"},
            {"PRECO_ADESAO_ITEM_1", "300"}, {"PRECO_MENSAL_ITEM_1", "95"}, {"TOTAL_MENSAL", "190"}, {"TOTAL_ADESAO", "600"},
            {"NUM_VEZES_ADESAO", "1"}, {"CONTROLLERID", "0"}, {"FATURA_EMPRESA_INST", "0"}};
        return contratoComColunas(col, extra);
    }

    // Opens the stored annex through its loader; `acao` runs inside the editor's modal show.
    bool abre(long numero, long anexo, const std::function<void(frmContratoAnexo*)>& acao)
    {
        return abreNoEditor<frmContratoAnexo>(kAnexo, [&] { ExibeFormContratoAnexo(numero, anexo); }, acao);
    }

    long franquia = 0, cliente = 0, rui = 0, gw = 0, ponto = 0;
};

TEST_F(ContratoAnexo, NewAnnexFromTheCompanyWindowTakesTheNextNumberUnderTheFranchise)
{
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(franquia);
    janela->Form_Activate();
    auto* botao = janela->findChild<QPushButton*>(QStringLiteral("cmdContAnexos"));
    ASSERT_TRUE(botao && botao->isEnabled());
    bool mostrou = false;
    mensagens::onNextModal(kAnexo, [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoAnexo*>(d);
        f->Form_Activate();
        EXPECT_EQ(f->acao(), 1);
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("120"));
        EXPECT_EQ(f->txtNumAnexo->text(), QStringLiteral("005"));
        EXPECT_FALSE(f->txtNumAnexo->isEnabled());
        EXPECT_EQ(f->ModeloContrato, 3);
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Anexo de Contrato de Franquia n. 120 - Franquia Sul")));
        EXPECT_FALSE(f->cmdRetificar->isVisibleTo(f));
        EXPECT_TRUE(f->cmdSalvar->isEnabled());
        EXPECT_EQ(f->cboPlano->currentIndex(), 2);
        EXPECT_EQ(f->cboAcesso->currentIndex(), 0);
        // The installation site starts as the contracting company; the search takes the bakery.
        f->txtInstEmpresa->setText(n(cliente));
        f->cmdBuscaInst_Click();
        EXPECT_EQ(f->idEmpresaInst(), cliente);
        EXPECT_EQ(f->txtInstEmpresa->text(), QString::fromUtf8("Padaria Pão Quente Ltda"));
        // The line takes the prices of the franchise's model.
        f->cboServico[0]->setCurrentIndex(1);
        EXPECT_EQ(f->txtAdesao[0]->text(), QStringLiteral("300,00"));
        EXPECT_EQ(f->txtMensal[0]->text(), QStringLiteral("95,00"));
        f->txtDescricao->setText(QStringLiteral("Padaria d'Água"));
        f->chkNFInstalacao->setChecked(true);
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_FALSE(Forms::isLoaded(kAnexo));
    EXPECT_EQ(mensagens::shown().size(), 0) << (mensagens::shown().isEmpty() ? "" : mensagens::shown().first().prompt.toStdString());
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=5"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(QStringLiteral("TIPO_CONTRATO")).toLong(), 2);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_CONT")).toLong(), franquia);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_INST")).toLong(), cliente);
    EXPECT_EQ(rs->field(QStringLiteral("FATURA_EMPRESA_INST")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("Modelo_Contrato")).toLong(), 3);
    EXPECT_EQ(rs->field(QStringLiteral("DESCRICAO_CONT")).toString(), QStringLiteral("Padaria d'Água"));
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL")).toDouble(), 95);
    EXPECT_EQ(rs->field(QStringLiteral("INDICE_REAJUSTE_CONT")).toLong(), 1);
    EXPECT_FALSE(rs->field(QStringLiteral("KIT_STARTUP")).isNull());
    rs.reset();
    // And it is listed as the company's newest annex.
    bool listado = false;
    for (const auto& l : janela->linhas())
        listado = listado || (l.NumContrato == 120 && l.NumAnexo == 5 && l.TipoContrato == tcAnexo);
    EXPECT_TRUE(listado);
}


// A new annex or special-services contract goes under the franchise the company's window listed, and
// an annex takes that franchise's model, whose prices its lines take. One another workstation gave
// another model (4, whose prices are 400,00 / 120,00), rescinded, moved to another company or deleted
// since the window read it stores nothing and is told: before the button was pressed, the window finds
// it so and opens no editor nor reserves a number; while the editor is up, its save refuses. The
// franchise's annexes stay as they were. The services contract takes no price from the model: it is
// stored under a franchise that changed only its model.
TEST_F(ContratoAnexo, ANewAnnexOrServicesContractRefusesAFranchiseChangedSinceTheWindowListedIt)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                      "Nota_Fiscal, Valor_Mensalidade) VALUES (4, 1, 400, 0, 120)")));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const QString linha120 = QStringLiteral(" WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0");
    const QString anexos = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT BETWEEN 1 AND 4");
    const QString anexosAntes = despejo(dbs.business(), anexos);
    const QString alterado = QString::fromUtf8("O contrato de franquia 120 foi alterado por outro usuário: nada foi gravado.");
    const struct {
        const char* nome;
        QString muda;
        QString aviso;
        bool servicoGrava;
    } desvios[] = {
        {"another model", QStringLiteral("UPDATE QVR_CONTRATOS SET Modelo_Contrato=4") + linha120, alterado, true},
        {"rescinded", QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + sqlData(rt::Date().addDays(-1)) + linha120, alterado,
         false},
        {"moved to another company", QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(cliente) + linha120, alterado, false},
        {"deleted", QStringLiteral("DELETE FROM QVR_CONTRATOS") + linha120,
         QString::fromUtf8("O contrato de franquia 120 foi excluído por outro usuário: nada foi gravado."), false},
    };
    for (const auto& d : desvios)
        for (const bool naJanela : {false, true})
            for (const char* editor : {"frmContratoAnexo", "frmContratoServico"}) {
                SCOPED_TRACE(std::string(d.nome) + (naJanela ? ", while the editor is up, " : ", before the click, ") + editor);
                const bool anexo = QLatin1String(editor) == QLatin1String("frmContratoAnexo");
                // Franchise 120 as the fixture stored it, and nothing under it but its annexes 1 to 4.
                ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND "
                                                                  "(NUM_ANEXO_CONT=0 OR NUM_ANEXO_CONT>4)")));
                insere({{"NUM_CONTRATO_CONT", "120"}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(franquia)},
                        {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", n(rui)},
                        {"DATA_INICIO_CONT", sqlData(rt::DataHora(QDate::currentDate().addYears(-1)))},
                        {"DATA_FINAL_CONT", sqlData(rt::DataHora(QDate::currentDate().addYears(4)))},
                        {"DATA_BASE_REAJ", sqlData(rt::DataHora(QDate::currentDate().addYears(-1)))},
                        {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}, {"DESCRICAO_CONT", "'Franquia Sul'"},
                        {"Modelo_Contrato", "3"}, {"IDGRUPO", "44"}, {"INDICE_REAJUSTE_CONT", "1"}, {"FREQUENCIA_REAJUSTE_CONT", "1"}});
                auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
                janela->RecebeIdEmpresaContratos(franquia);
                janela->Form_Activate();
                ASSERT_EQ(janela->contagemFranquias(), 1);
                if (!naJanela)
                    ASSERT_TRUE(outra.execute(d.muda));
                mensagens::clear();
                bool mostrou = false;
                mensagens::onNextModal(QLatin1String(editor), [&](QDialog* dialogo) {
                    mostrou = true;
                    auto* f = qobject_cast<Form*>(dialogo);
                    QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
                    if (naJanela)
                        ASSERT_TRUE(outra.execute(d.muda));
                    if (anexo) {
                        auto* a = qobject_cast<frmContratoAnexo*>(f);
                        a->cboServico[0]->setCurrentIndex(1);
                        EXPECT_EQ(a->txtAdesao[0]->text(), QStringLiteral("300,00"));
                        EXPECT_EQ(a->txtMensal[0]->text(), QStringLiteral("95,00"));
                    } else {
                        qobject_cast<frmContratoServico*>(f)->txtQtde[0]->setText(QStringLiteral("1"));
                    }
                    f->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
                    if (Forms::isLoaded(QLatin1String(editor)))
                        f->unload();
                });
                const QString reservas = QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS");
                const long reservadas = conta(reservas);
                QTest::mouseClick(janela->findChild<QPushButton*>(anexo ? QStringLiteral("cmdContAnexos") : QStringLiteral("cmdServicos")),
                                  Qt::LeftButton);
                const bool grava = !anexo && d.servicoGrava;
                // Changed before the click: the window reads the franchise again first, and opens no
                // editor nor reserves a number under it.
                const bool recusaNoClique = !naJanela && !grava;
                ASSERT_EQ(mostrou, !recusaNoClique);
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT>4")),
                          grava ? 1 : 0);
                if (grava)
                    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
                else
                    EXPECT_EQ(mensagens::last().prompt, recusaNoClique ? QString(d.aviso).replace(QStringLiteral("nada foi gravado"), QStringLiteral("nada foi aberto"))
                                                                       : d.aviso);
                // Only a stored row keeps a number: a refused click reserves none, a refused save gives
                // its number back as the editor closes.
                EXPECT_EQ(conta(reservas), reservadas + (grava ? 1 : 0));
                EXPECT_EQ(despejo(dbs.business(), anexos), anexosAntes);
                Forms::unloadAll();
            }
}

// What a new annex's or services contract's editor took from other rows once open (the franchise's
// readjustment, the model's prices its line copied, the installation company whose trade name made the
// description), changed by another workstation before the save: the save stores nothing and tells what
// changed. A change to what the new row takes nothing of (another model's price, the company's phone,
// a price below the cent the line shows, the price of a service the line no longer has) leaves the save
// as it was. The franchise's annexes stay as they were.
struct LidoNoEditor {
    const char* nome;
    bool servicos;     // the services contract's editor, else the annex's
    const char* muda;  // the other workstation's statement; {empresa}: the window's company
    const char* aviso; // what the save tells; nullptr: it stores the row
    int servicoFinal = 1; // the service the annex's line ends with (2 has no price in model 3)
};
void PrintTo(const LidoNoEditor& k, std::ostream* os) { *os << k.nome; }

class NovoAnexoLidoNoEditor : public ContratoAnexo, public testing::WithParamInterface<LidoNoEditor> {};

TEST_P(NovoAnexoLidoNoEditor, ChangedBeforeTheSaveStoresNothingAndIsToldUnlessTheRowTakesNothingOfIt)
{
    const LidoNoEditor& k = GetParam();
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                      "Nota_Fiscal, Valor_Mensalidade) VALUES (4, 1, 400, 0, 120)")));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const QString anexos = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT BETWEEN 1 AND 4");
    const QString anexosAntes = despejo(dbs.business(), anexos);
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(franquia);
    janela->Form_Activate();
    ASSERT_EQ(janela->contagemFranquias(), 1);
    const QString editor = k.servicos ? QStringLiteral("frmContratoServico") : kAnexo;
    bool mostrou = false;
    mensagens::onNextModal(editor, [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<Form*>(d);
        QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
        if (k.servicos) {
            qobject_cast<frmContratoServico*>(f)->txtQtde[0]->setText(QStringLiteral("1"));
        } else {
            auto* a = qobject_cast<frmContratoAnexo*>(f);
            EXPECT_EQ(a->txtDescricao->text(), QString::fromUtf8("Monitoração FRANQUIA SUL"));
            a->cboServico[0]->setCurrentIndex(1);
            a->cboServico[0]->setCurrentIndex(k.servicoFinal);
        }
        ASSERT_TRUE(outra.execute(QString::fromUtf8(k.muda).replace(QStringLiteral("{empresa}"), n(franquia))));
        mensagens::clear();
        f->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
        if (Forms::isLoaded(editor))
            f->unload();
    });
    const QString reservas = QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=5");
    ASSERT_EQ(conta(reservas), 0);
    QTest::mouseClick(janela->findChild<QPushButton*>(k.servicos ? QStringLiteral("cmdServicos") : QStringLiteral("cmdContAnexos")),
                      Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    // The number the window reserved before the change is kept by the stored row only: a refused save
    // gives it back as the editor closes.
    EXPECT_EQ(conta(reservas), k.aviso ? 0 : 1);
    const QString novos = QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT>4");
    if (k.aviso) {
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(k.aviso));
        EXPECT_EQ(conta(novos), 0);
    } else {
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
        EXPECT_EQ(conta(novos), 1);
        // Stored as the editor showed it: the franchise's readjustment, the line's service at the prices it showed.
        QString como = QStringLiteral(" AND NUM_ANEXO_CONT=5 AND INDICE_REAJUSTE_CONT=1 AND FREQUENCIA_REAJUSTE_CONT=1");
        if (!k.servicos)
            como += k.servicoFinal == 1 ? QStringLiteral(" AND TIPO_SERV_ITEM_1=1 AND PRECO_ADESAO_ITEM_1=300 AND PRECO_MENSAL_ITEM_1=95")
                                        : QStringLiteral(" AND TIPO_SERV_ITEM_1=2 AND PRECO_ADESAO_ITEM_1=0 AND PRECO_MENSAL_ITEM_1=0");
        EXPECT_EQ(conta(novos + como), 1) << contratos().toStdString();
    }
    EXPECT_EQ(despejo(dbs.business(), anexos), anexosAntes);
}

// A new annex's or services contract's readjustment is its franchise's: one that could not be read is
// no index 0, and the save refuses with nothing stored.
TEST_F(ContratoAnexo, ANewAnnexOrServicesContractWhoseReadjustmentCouldNotBeReadStoresNothing)
{
    for (const bool servicos : {false, true}) {
        SCOPED_TRACE(servicos ? "services" : "annex");
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        janela->RecebeIdEmpresaContratos(franquia);
        janela->Form_Activate();
        const QString editor = servicos ? QStringLiteral("frmContratoServico") : kAnexo;
        std::optional<LeituraNegadaNoComando> negada;
        bool mostrou = false;
        mensagens::onNextModal(editor, [&](QDialog* d) {
            mostrou = true;
            auto* f = qobject_cast<Form*>(d);
            QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
            EXPECT_TRUE(negada && negada->recusou());
            negada.reset();
            if (servicos)
                qobject_cast<frmContratoServico*>(f)->txtQtde[0]->setText(QStringLiteral("1"));
            else
                qobject_cast<frmContratoAnexo*>(f)->cboServico[0]->setCurrentIndex(1);
            mensagens::clear();
            f->findChild<QPushButton*>(QStringLiteral("cmdSalvar"))->click();
            EXPECT_FALSE(mensagens::shown().isEmpty());
            if (Forms::isLoaded(editor))
                f->unload();
        });
        negada.emplace(dbs.business(), QStringLiteral("SELECT INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT,"),
                       QStringList{QStringLiteral("QVR_CONTRATOS")});
        QTest::mouseClick(janela->findChild<QPushButton*>(servicos ? QStringLiteral("cmdServicos") : QStringLiteral("cmdContAnexos")),
                          Qt::LeftButton);
        ASSERT_TRUE(mostrou);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT>4")), 0);
        Forms::unloadAll();
    }
}

const char* const kFranquiaAlterada = "O contrato de franquia 120 foi alterado por outro usuário: nada foi gravado.";
const char* const kPrecosAlterados = "Os preços do serviço da linha 1 foram alterados por outro usuário: nada foi gravado.";
const char* const kPrecosExcluidos = "Os preços do serviço da linha 1 foram excluídos por outro usuário: nada foi gravado.";
const char* const kReajusteAnual = "UPDATE QVR_CONTRATOS SET FREQUENCIA_REAJUSTE_CONT=2 WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0";
const char* const kOutroIndice = "UPDATE QVR_CONTRATOS SET INDICE_REAJUSTE_CONT=2 WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0";

INSTANTIATE_TEST_SUITE_P(
    Casos, NovoAnexoLidoNoEditor,
    testing::Values(
        LidoNoEditor{"annex_readjustment_index", false, kOutroIndice, kFranquiaAlterada},
        LidoNoEditor{"annex_readjustment_frequency", false, kReajusteAnual, kFranquiaAlterada},
        LidoNoEditor{"services_readjustment_index", true, kOutroIndice, kFranquiaAlterada},
        LidoNoEditor{"services_readjustment_frequency", true, kReajusteAnual, kFranquiaAlterada},
        LidoNoEditor{"adhesion_fee", false, "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=310 WHERE ID_ModeloContrato=3", kPrecosAlterados},
        LidoNoEditor{"monthly_fee", false, "UPDATE QVR_PRECOSCONTRATOS SET Valor_Mensalidade=96 WHERE ID_ModeloContrato=3", kPrecosAlterados},
        LidoNoEditor{"price_moved_to_another_model", false, "UPDATE QVR_PRECOSCONTRATOS SET ID_ModeloContrato=5 WHERE ID_ModeloContrato=3",
                     kPrecosAlterados},
        LidoNoEditor{"price_moved_to_another_service", false, "UPDATE QVR_PRECOSCONTRATOS SET CodigoServico=2 WHERE ID_ModeloContrato=3",
                     kPrecosAlterados},
        LidoNoEditor{"price_deleted", false, "DELETE FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato=3", kPrecosExcluidos},
        LidoNoEditor{"installation_company_renamed", false, "UPDATE QVR_EMPRESAS SET EMP_NomeFantasia='Sul Nova' WHERE IDEMPRESA={empresa}",
                     "A empresa da instalação foi alterada por outro usuário: nada foi gravado."},
        LidoNoEditor{"installation_company_deleted", false, "DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA={empresa}",
                     "A empresa da instalação foi excluída por outro usuário: nada foi gravado."},
        LidoNoEditor{"another_models_price", false, "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=410 WHERE ID_ModeloContrato=4", nullptr},
        LidoNoEditor{"a_price_below_the_cent", false, "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=300.004, Valor_Mensalidade=94.996 "
                                                      "WHERE ID_ModeloContrato=3", nullptr},
        LidoNoEditor{"the_companys_phone", false, "UPDATE QVR_EMPRESAS SET EMP_Telefone='(41) 3000.2000' WHERE IDEMPRESA={empresa}", nullptr},
        LidoNoEditor{"the_price_of_a_service_the_line_left", false, "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=310 WHERE ID_ModeloContrato=3",
                     nullptr, 2},
        LidoNoEditor{"services_another_models_price", true, "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=310 WHERE ID_ModeloContrato=3", nullptr}),
    [](const testing::TestParamInfo<LidoNoEditor>& info) { return std::string(info.param.nome); });

// The annex's amounts and percentages typed key by key: box, totals and stored row read one number; a
// commission that is no number stops the save by its name.
TEST_F(ContratoAnexo, AmountsTypedKeyByKeyAreReadWholeByBoxTotalsAndRow)
{
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(franquia);
    janela->Form_Activate();
    const auto novo = [&](const std::function<void(frmContratoAnexo*)>& preenche) {
        mensagens::onNextModal(kAnexo, [&](QDialog* d) {
            auto* f = qobject_cast<frmContratoAnexo*>(d);
            f->Form_Activate();
            f->cboServico[0]->setCurrentIndex(1);
            DigitaNaCaixa(f->txtQtde[0], QStringLiteral("1"));
            preenche(f);
            f->cmdSalvar_Click();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContAnexos")), Qt::LeftButton);
        Forms::unload(kAnexo);
    };
    long anexo = 4;
    for (const ValorDigitado& c : kValoresDigitados) {
        SCOPED_TRACE(c.digitado);
        const QString digitado = QString::fromLatin1(c.digitado);
        novo([&](frmContratoAnexo* f) {
            for (QLineEdit* t : {f->txtAdesao[0], f->txtMensal[0], f->txtComissao1, f->txtComissao2}) {
                DigitaNaCaixa(t, digitado);
                EXPECT_EQ(t->text(), digitado) << t->objectName().toStdString();
            }
            EXPECT_EQ(f->TotalAdesao->text(), QString::fromLatin1(c.exibido));
            EXPECT_EQ(f->TotalMensal->text(), QString::fromLatin1(c.exibido));
        });
        ++anexo;
        const QString onde = QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=") + n(anexo);
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*)") + onde), 1);
        for (const char* coluna : {"PRECO_ADESAO_ITEM_1", "PRECO_MENSAL_ITEM_1", "TOTAL_ADESAO", "TOTAL_MENSAL", "PERC_COMISSAO1",
                                   "PERC_COMISSAO2"})
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT ") + QLatin1String(coluna) + onde).toDouble(), c.valor) << coluna;
    }
    const QString tabela = contratos();
    mensagens::clear();
    novo([](frmContratoAnexo* f) { DigitaNaCaixa(f->txtComissao2, QStringLiteral("cinco")); });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Comissão 2 !!!"));
    EXPECT_EQ(contratos(), tabela);
}

// Takes the portal connection away for a scope.
class SemPortal {
public:
    SemPortal() : m_web(cnWeb) { cnWeb.reset(); }
    ~SemPortal() { cnWeb = m_web; }

private:
    db::ConnectionPtr m_web;
};

TEST_F(ContratoAnexo, StoredAnnexOpensLockedAndRectifyFollowsRightsPortalAndProformaUsers)
{
    struct Caso {
        const char* nome;
        bool direito;
        bool portal;
        long usuario;
        bool destrava;
        const char* mensagem;
        bool proforma;
    };
    const Caso casos[] = {
        {"direito e portal", true, true, 1, true, nullptr, false},
        {"usuario do proforma", true, true, 7341, true, nullptr, true},
        {"gerente do proforma", true, true, 8179, true, nullptr, true},
        {"sem direito 12", false, true, 7341, false, "Você não está autorizado a executar esta operação !!! ", false},
        {"sem portal", true, false, 1, false, "Não é possível executar esta operação sem acesso ao banco de dados Zentrova !!! ", false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        mensagens::clear();
        lngIDUsuario = k.usuario;
        lngDireitosUsuario = k.direito ? kTodosDireitos : (kTodosDireitos & ~(1L << dirContratosClientes));
        std::optional<SemPortal> semPortal;
        const bool abriu = abre(120, 2, [&](frmContratoAnexo* f) {
            if (!k.portal)
                semPortal.emplace();
            // Locked: every field, save and rescission; the annex number stays locked.
            EXPECT_EQ(f->acao(), 2);
            EXPECT_FALSE(f->retificando());
            for (QWidget* w : std::initializer_list<QWidget*>{f->txtDescricao, f->txtDataInicio, f->cboPlano, f->cboServico[0],
                                                              f->txtQtde[0], f->chkNFInstalacao, f->txtObsContrato, f->txtRazaoSocial})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_FALSE(f->cmdSalvar->isEnabled());
            EXPECT_FALSE(f->cmdRescindir->isEnabled());
            EXPECT_TRUE(f->cmdRetificar->isEnabled());
            EXPECT_FALSE(f->txtNumAnexo->isEnabled());
            EXPECT_EQ(f->cmdImpressao->isEnabled(), k.direito);
            f->cmdRetificar_Click();
            EXPECT_EQ(f->retificando(), k.destrava);
            EXPECT_EQ(f->txtDescricao->isEnabled(), k.destrava);
            EXPECT_EQ(f->cmdSalvar->isEnabled(), k.destrava);
            EXPECT_EQ(f->cmdRetificar->isEnabled(), !k.destrava);
            EXPECT_FALSE(f->txtNumAnexo->isEnabled());
            EXPECT_EQ(f->chkProforma->isEnabled(), k.proforma);
            // Coming back to the front does not lock a rectification under way.
            f->Form_Activate();
            EXPECT_EQ(f->txtDescricao->isEnabled(), k.destrava);
            semPortal.reset();
        });
        EXPECT_TRUE(abriu);
        if (k.mensagem) {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::shown().first().prompt, QString::fromUtf8(k.mensagem));
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty());
        }
    }
}

TEST_F(ContratoAnexo, LoaderFillsTheEditorByTheStoredRowAndRefusesWhatItCannotShow)
{
    const QDate hoje = QDate::currentDate();
    const QString ontem = sqlData(rt::DataHora(hoje.addDays(-1)));
    anexoGravado(10, {{"PLANO_CONT", "NULL"}, {"TIPO_ACESSO_CONT", "3"}, {"PROPRIEDADE_EQPTOS", "2"}, {"VALOR_NEGOCIADO", "1500"},
                      {"DATA_RESCISAO_CONT", ontem}, {"FATURA_EMPRESA_INST", "1"}, {"CONTROLLERID", n(gw)},
                      {"DATABASE_NEGOCIADA", sqlData(rt::DataHora(QDate(hoje.year() - 1, 3, 15)))}});
    anexoGravado(11, {{"TIPO_ACESSO_CONT", "NULL"}, {"PROPRIEDADE_EQPTOS", "3"}, {"TIPO_SERV_ITEM_2", "0"},
                      {"DATABASE_NEGOCIADA", sqlData(rt::DataHora(QDate(1999, 3, 15)))}});
    anexoGravado(12, {{"INSTALACAO_QVR", "2"}});
    ASSERT_TRUE(abre(120, 10, [&](frmContratoAnexo* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Anexo de Contrato de Franquia n. 120 - Franquia Sul"));
        EXPECT_EQ(f->txtNumAnexo->text(), QStringLiteral("010"));
        EXPECT_EQ(f->cboPlano->currentText(), QStringLiteral("Special"));
        EXPECT_EQ(f->cboAcesso->currentIndex(), 0);
        EXPECT_EQ(f->cboPropEqptos->currentText(), QStringLiteral("GW virtual/Não existe"));
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("1.500,00"));
        EXPECT_EQ(f->TotalAdesao->text(), QStringLiteral("600,00"));
        EXPECT_EQ(f->txtRescisao->text(), rt::Format(rt::DataHora(hoje.addDays(-1)), u"dd/mm/yyyy"));
        EXPECT_TRUE(f->txtRescisao->isVisibleTo(f));
        EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("15/03/") + n(hoje.year() - 1));
        EXPECT_EQ(f->dataBaseReajuste().date(), QDate(hoje.year() - 1, 3, 15));
        EXPECT_EQ(f->indiceReajuste(), 1);
        EXPECT_TRUE(f->chkNFInstalacao->isChecked());
        // Contact 0 takes the first listed contact; the site is the bakery; the gateway by name.
        EXPECT_EQ(f->cboContato->currentIndex(), 1);
        EXPECT_EQ(f->idEmpresaInst(), cliente);
        EXPECT_EQ(f->txtInstEmpresa->text(), QString::fromUtf8("Padaria Pão Quente Ltda"));
        EXPECT_EQ(f->lngIdController, gw);
        EXPECT_EQ(f->lngIdControllerOriginal, gw);
        EXPECT_EQ(f->lblControlador->text(), QStringLiteral("GW Padaria"));
        EXPECT_TRUE(f->lblControlador->isEnabled());
        EXPECT_EQ(f->ModeloContrato, 3);
    }));
    ASSERT_TRUE(abre(120, 11, [&](frmContratoAnexo* f) {
        EXPECT_EQ(f->cboAcesso->currentText(), QStringLiteral("Ethernet"));
        // An ownership the list cannot show: no entry chosen (the editor's load proposes none).
        EXPECT_EQ(f->cboPropEqptos->currentIndex(), -1);
        EXPECT_EQ(f->cboServico[1]->currentText(), QString::fromUtf8("--- Serviço não Contratado ---"));
        EXPECT_EQ(f->txtRescisao->text(), QString::fromUtf8("Não Definida"));
        EXPECT_TRUE(f->txtDataBase->isVisibleTo(f));
        EXPECT_FALSE(f->txtRescisao->isVisibleTo(f));
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("190,00"));
        EXPECT_EQ(f->lblControlador->text(), QString::fromUtf8("Não definido"));
        EXPECT_FALSE(f->lblControlador->isEnabled());
    }));
    // An installation code outside its list: one log line, nothing shown; no row: nothing at all.
    const QString antes = log();
    EXPECT_FALSE(abre(120, 12, [](frmContratoAnexo*) {}));
    EXPECT_EQ(log().mid(antes.size()).count(QStringLiteral("ExibeFormContratoAnexo - Erro: ")), 1);
    EXPECT_FALSE(abre(120, 99, [](frmContratoAnexo*) {}));
    EXPECT_FALSE(abre(0, 1, [](frmContratoAnexo*) {}));
    EXPECT_EQ(log().mid(antes.size()).count(QStringLiteral("ExibeFormContratoAnexo - Erro: ")), 1);
    // A contract number beyond 16 bits opens like any other.
    insere({{"NUM_CONTRATO_CONT", "40000"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(franquia)},
            {"IDEMPRESA_INST", n(cliente)}, {"ID_PESSOA_CONTATO", "0"}, {"DATA_INICIO_CONT", sqlData(rt::Now())},
            {"DATA_FINAL_CONT", sqlData(rt::Now().addYears(1))},
            {"DATA_BASE_REAJ", sqlData(rt::Now())}, {"FATURA_EMPRESA_INST", "0"}});
    EXPECT_TRUE(abre(40000, 1, [](frmContratoAnexo* f) { EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("40000")); }));
}

// A double-click on the annex's gateway is the gateway label's: it opens the gateway's details and
// nothing more, not also the contract's row, which the frame around it shows on a double-click of its own.
TEST_F(ContratoAnexo, ADoubleClickOnTheGatewayOpensItsDetailsAndNotTheContractsRowToo)
{
    lngDireitosUsuario = kTodosDireitos;
    anexoGravado(10, {{"CONTROLLERID", n(gw)}});
    ASSERT_TRUE(abre(120, 10, [&](frmContratoAnexo* f) {
        // Every other window that comes up is closed at once, and noted.
        const FechaModaisAlheios fecha(QStringList{f->objectName()});
        ASSERT_TRUE(f->lblControlador->isEnabled());
        QTest::mouseDClick(f->lblControlador, Qt::LeftButton);
        EXPECT_EQ(fecha.fechadas(), QStringList{QStringLiteral("frmDetalhesGW")});
        QTest::mouseDClick(f->fraContrato, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(fecha.fechadas(), (QStringList{QStringLiteral("frmDetalhesGW"), QStringLiteral("frmDetalhesTabela")}));
    }));
}

// A stored annex whose reads besides its row fail: those of the loader (the franchise's readjustment,
// the annex's negotiation, the company) open no editor; those of the activation (the installation
// company, the gateway, the executive, the demonstration days, the notes and partners, the model)
// leave an editor whose save refuses and says so. The annex and its neighbours stay as they were.
TEST_F(ContratoAnexo, AStoredAnnexWhoseOtherReadsFailIsNotOpenedOrNotSaved)
{
    anexoGravado(10, {{"CONTROLLERID", n(gw)}});
    const QString tabela = contratos();
    const struct {
        const char* leitura;
        const char* trecho;
        bool abre;
    } casos[] = {
        {"franchise's readjustment", "DATA_INICIO_CONT, DATA_BASE_REAJ", false},
        {"negotiation", "VALOR_NEGOCIADO, DATABASE_NEGOCIADA", false},
        {"company", "FROM QVR_EMPRESAS WHERE QVR_EMPRESAS.IDEMPRESA", false},
        {"installation company", "SELECT IDEMPRESA_INST FROM", true},
        {"gateway", "SELECT CONTROLLERID FROM", true},
        {"executive", "SELECT GERENTEID FROM", true},
        {"demonstration days", "SELECT Dias_Demonstracao FROM", true},
        {"notes and partners", "SELECT OBSERVACOES, PROFORMA", true},
        {"model", "SELECT Modelo_Contrato FROM", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leitura);
        mensagens::clear();
        const QString antes = log();
        const QString tabelaDaLeitura = QLatin1String(c.trecho).contains(QLatin1String("EMPRESAS")) ? QStringLiteral("QVR_EMPRESAS")
                                                                                                   : QStringLiteral("QVR_CONTRATOS");
        LeituraNegadaNoComando negada(dbs.business(), QLatin1String(c.trecho), {tabelaDaLeitura});
        QStringList avisos;
        mensagens::onShown([&](const mensagens::Shown& m) { avisos << m.prompt; });
        const bool abriu = abre(120, 10, [&](frmContratoAnexo* f) {
            f->cmdRetificar_Click();
            f->txtDescricao->setText(QStringLiteral("Padaria nova"));
            f->cmdSalvar_Click();
            EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado."))) << mensagens::last().prompt.toStdString();
            f->unload();
        });
        mensagens::onShown(nullptr);
        EXPECT_TRUE(negada.recusou());
        EXPECT_EQ(abriu, c.abre);
        if (!c.abre) {
            EXPECT_EQ(log().mid(antes.size()).count(QStringLiteral("ExibeFormContratoAnexo - Erro: ")), 1);
            // The annex asked for does not open without a word.
            EXPECT_EQ(avisos, QStringList{MsgContratoNaoLido()});
        }
        EXPECT_EQ(contratos(), tabela);
    }
    // The gateway's name that could not be read is shown by its number, never as "none".
    LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("SELECT CONTROLLERNAME, NOMEALTERNATIVO"), {QStringLiteral("CONTROLLERS")});
    EXPECT_TRUE(abre(120, 10, [&](frmContratoAnexo* f) { EXPECT_EQ(f->lblControlador->text(), n(gw)); }));
    EXPECT_TRUE(negada.recusou());
}

TEST_F(ContratoAnexo, FirstGatewayPutsItsPointInTheFranchiseGroupOnceAndWritesTheSite)
{
    // Another gateway of the portal, sited elsewhere: the save must not touch it.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, Ende_Instalacao, "
                                                    "Cidade_Instalacao, Estado_Instalacao, Latitude, Longitude) VALUES ('GW Outro', 7002, 0, "
                                                    "'Rua Um, 1', 'Londrina', 'PR', -23.3, -51.1)")));
    const long outroGw = long(dbs.portal().lastInsertId());
    const QString outroAntes = despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + n(outroGw));
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->retificando());
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        f->cmdSalvar_Click();
    }));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=2")).toLongLong(), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=44 AND SUBSTATIONID=") + n(ponto)).toLongLong(), 1);
    EXPECT_NEAR(portal(QStringLiteral("SELECT Latitude FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toDouble(), -25.43, 1e-9);
    EXPECT_NEAR(portal(QStringLiteral("SELECT Longitude FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toDouble(), -49.27, 1e-9);
    EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + n(outroGw)), outroAntes);
    // The adhesion is invoiced to the franchise (box not ticked), once.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_EMPRESA FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=120 AND NUM_ANEXO=2")).toLongLong(), franquia);
    // The statement again with the same pair adds nothing; with the gateway another contract's in the
    // portal by the time it runs, the point joins no group.
    const long anexo2 = BuscaIDContrato(120, 2, ConsultaFeita());
    ASSERT_TRUE(dbs.portal().execute(frmContratoAnexo::ComandoPontoNoGrupo(ponto, 44, gw, anexo2)));
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=44")).toLongLong(), 1);
    ASSERT_TRUE(dbs.portal().execute(frmContratoAnexo::ComandoPontoNoGrupo(ponto, 45, gw, anexo2 + 1)));
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=45")).toLongLong(), 0);
    ASSERT_TRUE(dbs.portal().execute(frmContratoAnexo::ComandoPontoNoGrupo(ponto, 45, gw, anexo2)));
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=45")).toLongLong(), 1);
}

// A first gateway chosen in the delivery dialog: the dialog is unloaded as it closes, and the annex's
// save writes what it took of the gateway on its portal record.
TEST_F(ContratoAnexo, FirstGatewayThroughTheDeliveryDialogWritesItsDataOnThePortal)
{
    const QString kBaixa = QStringLiteral("frmBaixaOP");
    // The picker offers gateways that are neither lost nor tied to a service order.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0, ID_SAT=0")));
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->retificando());
        bool mostrou = false;
        mensagens::onNextModal(kBaixa, [&](QDialog* d) {
            mostrou = true;
            auto* b = qobject_cast<frmBaixaOP*>(d);
            ASSERT_TRUE(b);
            b->Form_Activate();
            mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* p) {
                auto* picker = static_cast<frmLocalizaController*>(p);
                picker->txtNomeGW->setText(QStringLiteral("GW Padaria"));
                picker->BuscaControolers();
                for (int i = 0; i < picker->linhas().size(); ++i)
                    if (picker->linhas()[i].idController == gw)
                        picker->Escolhe(i);
            });
            b->cmdControlador_Click();
            EXPECT_EQ(b->lblControlador->text(), QStringLiteral("GW Padaria"));
            b->txtNumSerie->setText(QStringLiteral(" SN-120 "));
            b->txtMacAddress->setText(QStringLiteral("AA:BB:CC"));
            b->txtVersao->setText(QStringLiteral("4.2"));
            b->txtObs->setText(QString::fromUtf8("Entregue na padaria d'Ávila"));
            b->txtNumTelefone->setText(QStringLiteral("41999887766"));
            b->cboOperadora->setCurrentIndex(3);
            b->txtDataBaixa->setText(QStringLiteral("05/03/2026"));
            b->cmdSalvar_Click();
        });
        f->cmdControlador_Click();
        ASSERT_TRUE(mostrou);
        EXPECT_FALSE(Forms::isLoaded(kBaixa));
        EXPECT_EQ(f->property("lngIdController").toLongLong(), gw);
        mensagens::queueAnswer(vbNo); // keep the gateway's data
        f->cmdSalvar_Click();
    }));
    EXPECT_FALSE(Forms::isLoaded(kBaixa));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=2")).toLongLong(), gw);
    const QString onde = QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT NUMSERIE") + onde).toString(), QStringLiteral("SN-120"));
    EXPECT_EQ(portal(QStringLiteral("SELECT MACADDRESS") + onde).toString(), QStringLiteral("AA:BB:CC"));
    EXPECT_EQ(portal(QStringLiteral("SELECT VERSAO") + onde).toString(), QStringLiteral("4.2"));
    EXPECT_EQ(portal(QStringLiteral("SELECT OBSERVACAO") + onde).toString(), QString::fromUtf8("Entregue na padaria d'Ávila"));
    EXPECT_EQ(portal(QStringLiteral("SELECT OPERADORA") + onde).toLongLong(), 31); // "Oi", as the portal codes it
    EXPECT_EQ(portal(QStringLiteral("SELECT Linha_Tel_Gat") + onde).toString(), QStringLiteral("41999887766"));
}

TEST_F(ContratoAnexo, RectifiedFeeGoesToAnInvoiceRowOrTheFranchiseAccountByTheInvoiceBox)
{
    struct Cobranca {
        long num, anexo;
        QDateTime inicio, fim;
        double valor;
    };
    QList<Cobranca> cobrancas;
    QString falhaCobranca;   // what the charge answers: "" when nothing failed
    RegistraFaturaContrato([&](long num, long anexo, const QDateTime& inicio, const QDateTime& fim, double valor) {
        cobrancas.append({num, anexo, inicio, fim, valor});
        return falhaCobranca;
    });
    const QString ultimaFatura = sqlData(rt::DataHora(QDate::currentDate().addMonths(-1)));
    anexoGravado(6, {{"FATURA_EMPRESA_INST", "1"}, {"DATA_ULT_FATURA", ultimaFatura}});
    anexoGravado(7, {{"FATURA_EMPRESA_INST", "0"}, {"DATA_ULT_FATURA", ultimaFatura}});
    QList<long> anexos{6};
#if __has_include("billing/accounts/modContasCorrentes.h")
    anexos << 7;
#endif
    for (long anexo : anexos) {
        SCOPED_TRACE(anexo);
        cobrancas.clear();
        mensagens::clear();
        ASSERT_TRUE(abre(120, anexo, [&](frmContratoAnexo* f) {
            f->cmdRetificar_Click();
            f->txtQtde[0]->setText(QStringLiteral("3"));
            f->CalculaTotAnexo();
            mensagens::queueAnswer(vbYes);   // charge the difference
            mensagens::queueAnswer(vbYes);   // and the pro-rata fee
            f->cmdSalvar_Click();
        }));
        ASSERT_EQ(mensagens::shown().size(), 2);
        EXPECT_EQ(mensagens::shown()[0].prompt, QString::fromUtf8("Deseja cobrar diferença na Taxa de Adesão ?"));
        EXPECT_EQ(mensagens::shown()[1].prompt, QString::fromUtf8("Deseja cobrar mensalidade pró-rata ?"));
        ASSERT_EQ(cobrancas.size(), 1);
        EXPECT_EQ(cobrancas[0].anexo, anexo);
        EXPECT_DOUBLE_EQ(cobrancas[0].valor, 190);
        EXPECT_EQ(cobrancas[0].fim, rt::DataHora(QDate::currentDate().addDays(7)));
        const QString onde = QStringLiteral(" WHERE NUM_CONTRATO=120 AND NUM_ANEXO=") + n(anexo);
        if (anexo == 6) {
            EXPECT_EQ(valor(QStringLiteral("SELECT ID_EMPRESA FROM QVR_FATCONTRATOS") + onde).toLongLong(), cliente);
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALOR_NOMINAL FROM QVR_FATCONTRATOS") + onde).toDouble(), 300);
            EXPECT_TRUE(valor(QStringLiteral("SELECT DESCRICAO FROM QVR_FATCONTRATOS") + onde)
                            .toString()
                            .startsWith(QString::fromUtf8("Retificação de Taxa de Adesão ")));
        } else {
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS") + onde), 0);
            EXPECT_EQ(valor(QStringLiteral("SELECT IDEMPRESA FROM QVR_CONTAS_CORRENTES") + onde).toLongLong(), franquia);
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALOR_MOV FROM QVR_CONTAS_CORRENTES") + onde).toDouble(), 300);
            EXPECT_EQ(valor(QStringLiteral("SELECT TIPO FROM QVR_CONTAS_CORRENTES") + onde).toLongLong(), 0);
        }
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=")
                               + n(anexo))
                             .toDouble(),
                         900);
    }

    // A charge that failed is told after the annex was saved.
    falhaCobranca = QString::fromUtf8("não foi possível cobrar a mensalidade pró-rata: nada foi cobrado.");
    mensagens::clear();
    ASSERT_TRUE(abre(120, 6, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->txtQtde[0]->setText(QStringLiteral("4"));
        f->CalculaTotAnexo();
        mensagens::queueAnswer(vbNo);    // no difference charged
        mensagens::queueAnswer(vbYes);   // the pro-rata fee
        f->cmdSalvar_Click();
    }));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O anexo foi gravado, mas não foi possível cobrar a mensalidade pró-rata: nada foi cobrado."));
}

TEST_F(ContratoAnexo, BackAndNextReopenTheNeighbourAnnexForManagersOnly)
{
    strEmailUsuario = QStringLiteral("chefe@quorvane.com");
    strEmailGerencia = QStringLiteral("chefe@quorvane.com;");
    QStringList abertos;
    auto registra = [&](QDialog* d) {
        auto* f = qobject_cast<frmContratoAnexo*>(d);
        f->Form_Activate();
        abertos << f->txtNumAnexo->text();
    };
    // Back from 003 opens 002; back on 001 does nothing; next from 004 finds no 005 and closes.
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        EXPECT_TRUE(f->imgBack->isVisibleTo(f));
        mensagens::onNextModal(kAnexo, [&](QDialog* d) {
            registra(d);
            auto* g = qobject_cast<frmContratoAnexo*>(d);
            mensagens::onNextModal(kAnexo, [&](QDialog* d2) {
                registra(d2);
                auto* h = qobject_cast<frmContratoAnexo*>(d2);
                h->imgBack_Click();
                EXPECT_TRUE(Forms::isLoaded(kAnexo));
            });
            g->imgBack_Click();
        });
        QTest::mouseClick(f->imgBack, Qt::LeftButton);
    }));
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("002"), QStringLiteral("001")}));
    ASSERT_TRUE(abre(120, 4, [&](frmContratoAnexo* f) {
        QTest::mouseClick(f->imgNext, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kAnexo));
    }));
    strEmailGerencia.clear();
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) { EXPECT_FALSE(f->imgBack->isVisibleTo(f)); }));
}

// An annex whose lines need no gateway takes a delivery date: stored on its own row only, and the
// dialog is gone after the save, so that no later save takes its date.
TEST_F(ContratoAnexo, TheDeliveryDateIsStoredOnTheAnnexAndItsDialogUnloaded)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_SERV_ITEM_1=2 WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=3")));
    const QString outros = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NOT (NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=3) ORDER BY ID_CONTRATO");
    const QString antes = despejo(dbs.business(), outros);
    const QString data = rt::Format(rt::DataHora(QDate::currentDate().addDays(-2)), u"dd/mm/yyyy");
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        RespondeEntrega(data);
        f->cmdControlador_Click();
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEntrega")));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=3")).toDateTime().date(),
              QDate::currentDate().addDays(-2));
    EXPECT_EQ(despejo(dbs.business(), outros), antes);

    // A gateway delivery dialog another window holds open (a delivery from a production order) dates no
    // annex: the annex neither reads nor closes it.
    const QString entrega4 = QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=4");
    const QVariant antes4 = valor(entrega4);
    auto* baixa = qobject_cast<frmBaixaOP*>(Forms::load(QStringLiteral("frmBaixaOP")));
    ASSERT_TRUE(baixa);
    baixa->txtDataBaixa->setText(rt::Format(rt::DataHora(QDate::currentDate().addDays(-5)), u"dd/mm/yyyy"));
    ASSERT_TRUE(abre(120, 4, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Anexo 4 revisto"));
        f->cmdSalvar_Click();
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=4")).toString(),
              QStringLiteral("Anexo 4 revisto"));
    EXPECT_EQ(valor(entrega4), antes4);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
    Forms::unload(QStringLiteral("frmBaixaOP"));
}

TEST_F(ContratoAnexo, ExitClosesWithoutSaving)
{
    const QString tabela = contratos();
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Padaria nova"));
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kAnexo));
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(contratos(), tabela);
}

// Alt+S, typed key by key with the cursor still in the description, saves the rectified annex: the
// service-order button beside the save answers "S&AT", so the letter is the save's alone (shared, it
// only moved the focus and the description stayed as it was). The other annexes stay as they were.
TEST_F(ContratoAnexo, AltSTypedKeyByKeySavesTheRectifiedAnnex)
{
    const long id = BuscaIDContrato(120, 3, ConsultaFeita());
    const auto outros = [this, id] {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                           + QStringLiteral(" ORDER BY ID_CONTRATO"));
    };
    const QString antes = outros();
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->cmdSAT->isVisible());
        DigitaNaCaixa(f->txtDescricao, QStringLiteral("Padaria nova"));
        DigitaAlt(f, u'S');
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded(kAnexo); }, 5000));
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(),
              QStringLiteral("Padaria nova"));
    EXPECT_EQ(outros(), antes);
}

// "Copiar" makes the annex on screen a new one under the next number: the save adds that row and
// leaves the annex it came from, and every other, as they were. A copy closed unsaved gives its number
// back.
TEST_F(ContratoAnexo, CopyStoresANewAnnexUnderTheNextNumberAndLeavesItsSourceAlone)
{
    const QString outros = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NOT (NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=5) ORDER BY ID_CONTRATO");
    const QString antes = despejo(dbs.business(), outros);
    const QString reservas = QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=5");
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        QTest::mouseClick(f->cmdCopiar, Qt::LeftButton);
        EXPECT_EQ(f->txtNumAnexo->text(), QStringLiteral("005"));
        EXPECT_EQ(conta(reservas), 1);
        f->unload();
    }));
    EXPECT_EQ(conta(reservas), 0);
    EXPECT_EQ(despejo(dbs.business(), outros), antes);
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        QTest::mouseClick(f->cmdCopiar, Qt::LeftButton);
        EXPECT_EQ(f->txtNumAnexo->text(), QStringLiteral("005"));
        EXPECT_FALSE(f->cmdRetificar->isVisibleTo(f));
        EXPECT_FALSE(f->cmdSAT->isVisibleTo(f));
        f->txtDescricao->setText(QStringLiteral("Padaria, filial"));
        f->cmdSalvar_Click();
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(conta(reservas), 1);
    EXPECT_EQ(despejo(dbs.business(), outros), antes);
    const QString onde = QStringLiteral(" FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=5");
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT") + onde).toString(), QStringLiteral("Padaria, filial"));
    EXPECT_EQ(valor(QStringLiteral("SELECT IDEMPRESA_INST") + onde).toLongLong(), cliente);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL") + onde).toDouble(), 190);
}

// A copy whose save cannot read whether its number is still free stores nothing (under another number it
// would not be the annex the user saw) and says why; its number is given back as the editor closes.
TEST_F(ContratoAnexo, ACopyWhoseNumberCouldNotBeCheckedStoresNothing)
{
    const QString todos = QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO");
    const QString antes = despejo(dbs.business(), todos);
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        QTest::mouseClick(f->cmdCopiar, Qt::LeftButton);
        ASSERT_EQ(f->txtNumAnexo->text(), QStringLiteral("005"));
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK) WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=5"),
                                      {QStringLiteral("QVR_CONTRATOS")});
        f->cmdSalvar_Click();
        EXPECT_TRUE(negada.recusou());
    }));
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não foi possível ler se o número do anexo está livre")))
        << mensagens::last().prompt.toStdString();
    EXPECT_EQ(despejo(dbs.business(), todos), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")), 0);
}

// The monthly total opens the negotiation on a double click only while the annex is rectified, and
// leaving a quantity box left empty makes it 0 and works the totals out again.
TEST_F(ContratoAnexo, TheTotalNegotiatesOnlyWhileRectifyingAndAQuantityLeftEmptyBecomesZero)
{
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        bool negociou = false;
        mensagens::onNextModal(QStringLiteral("frmNegociaContrato"), [&](QDialog*) { negociou = true; });
        QTest::mouseDClick(f->TotalMensal, Qt::LeftButton);
        ASSERT_FALSE(negociou);   // else the second double click would open an unanswered dialog
        f->cmdRetificar_Click();
        QTest::mouseDClick(f->TotalMensal, Qt::LeftButton);
        EXPECT_TRUE(negociou);
        f->txtQtde[0]->clear();
        QFocusEvent saida(QEvent::FocusOut);
        QApplication::sendEvent(f->txtQtde[0], &saida);
        EXPECT_EQ(f->txtQtde[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("0,00"));
    }));
}

// A franchise without a portal group: the first gateway of its annex joins no group.
TEST_F(ContratoAnexo, FirstGatewayOfAFranchiseWithoutPortalGroupJoinsNone)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDGRUPO=0 WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=0")));
    // The annex rectified and saved with the gateway, its data kept (after the answers `antes`, and with the
    // portal's columns `naoLidos` unreadable during the save): the annex holds it and no group has a point.
    auto daGateway = [&](long anexo, QList<int> antes, const QStringList& naoLidos) {
        ASSERT_TRUE(abre(120, anexo, [&](frmContratoAnexo* f) {
            f->cmdRetificar_Click();
            f->lngIdController = gw;
            for (int resposta : antes)
                mensagens::queueAnswer(resposta);
            mensagens::queueAnswer(vbNo);   // keep the gateway's data
            std::optional<LeituraNegada> negada;
            if (!naoLidos.isEmpty())
                negada.emplace(dbs.portal(), naoLidos);
            f->cmdSalvar_Click();
        }));
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=") + n(anexo))
                      .toLongLong(),
                  gw);
        EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toLongLong(), 0);
    };
    daGateway(2, {}, {});
    // Without a group the gateway's point is not wanted: a point that cannot be read is no failure.
    mensagens::clear();
    daGateway(3, {vbYes /* take it from annex 2 */}, {QStringLiteral("SUBSTATIONS.SUBDEVICEID")});
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QStringLiteral("grupo"))) << m.prompt.toStdString();
}

TEST_F(ContratoAnexo, GatewayChangeProcedureRecordsTheGatewayOrLogsTheFailure)
{
    const long id = BuscaIDContrato(120, 3, ConsultaFeita());
    EXPECT_TRUE(frmContratoAnexo::RegistrarAlteracaoGateway(gw, id));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toLongLong(), gw);
    const QString antes = log();
    EXPECT_FALSE(frmContratoAnexo::RegistrarAlteracaoGateway(gw, 999999));
    EXPECT_EQ(log().mid(antes.size()).count(QStringLiteral("frmContratoAnexo.RegistrarAlteracaoGateway - Erro: ")), 1);
}

TEST_F(ContratoAnexo, AddendumPrintsWhatTheEditorShows)
{
    // Lines adding up to 1.200,00 a month, negotiated 1.500,00; a line of quantity 0; empty notes.
    anexoGravado(8, {{"QTDE_ITEM_1", "1"}, {"PRECO_ADESAO_ITEM_1", "1250"}, {"PRECO_MENSAL_ITEM_1", "1000"}, {"QTDE_ITEM_2", "2"},
                     {"TIPO_SERV_ITEM_2", "2"}, {"PRECO_ADESAO_ITEM_2", "10"}, {"PRECO_MENSAL_ITEM_2", "100"}, {"QTDE_ITEM_3", "0"},
                     {"TIPO_SERV_ITEM_3", "2"}, {"PRECO_ADESAO_ITEM_3", "77"}, {"PRECO_MENSAL_ITEM_3", "33"},
                     {"VALOR_NEGOCIADO", "1500"}, {"OBS_CONTRATO", "'   '"}});
    QTemporaryDir pasta;
    QStringList paginas;
    QString textoComNotas;
    bool previsualizou = false;
    ASSERT_TRUE(abre(120, 8, [&](frmContratoAnexo* f) {
        Relatorio r;
        ASSERT_TRUE(f->MontaAdendoContratual(r));
        const QString pdf = pasta.filePath(QStringLiteral("adendo.pdf"));
        ASSERT_TRUE(GravaPDFRelatorio(r, pdf));
        paginas = PaginasDoPDF(pdf);
        f->txtObsContrato->setPlainText(QStringLiteral("  Visita trimestral  "));
        ASSERT_TRUE(f->MontaAdendoContratual(r));
        ASSERT_TRUE(GravaPDFRelatorio(r, pdf));
        textoComNotas = TextoDoPDF(pdf);
        // The button shows the print preview.
        mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
            previsualizou = true;
            d->reject();
        });
        f->cmdImpressao->setEnabled(true);
        f->cmdImpressao_Click();
    }));
    EXPECT_TRUE(previsualizou);
    ASSERT_EQ(paginas.size(), 1);
    const QString t = paginas[0];
    for (const char* esperado : {"Adendo Contratual para Cliente Monitorado", "1.250,00", "1.000,00", "200,00", "1.500,00", "Relatório mensal",
                                 "--- Serviço não Contratado ---", "Quorvane Ltda.", "São Paulo, ", "Padaria Pão Quente Ltda"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    for (const char* padrao : {"Contratante:\\s+Franquia Sul Energia Ltda", "Contrato:\\s+120\\s+Adendo:\\s+008",
                               "0 Relatório mensal\\s+77,00\\s+0,00\\s+33,00\\s+0,00"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(padrao)))) << padrao;
    EXPECT_EQ(t.count(QString::fromUtf8("Não há.")), 3);
    // The adhesion total is the sum of the lines: 1.250,00 + 20,00.
    EXPECT_TRUE(t.contains(QStringLiteral("1.270,00")));
    // The signature line carries the name trimmed, a second time.
    EXPECT_EQ(t.count(QStringLiteral("Franquia Sul Energia Ltda")), 2);
    EXPECT_TRUE(textoComNotas.contains(QStringLiteral("Visita trimestral")));
    EXPECT_FALSE(textoComNotas.contains(QString::fromUtf8("Não há.")));
    // A box that is no number: one log line, no preview.
    const QString antes = log();
    bool mostrouErrado = false;
    ASSERT_TRUE(abre(120, 8, [&](frmContratoAnexo* f) {
        f->txtQtde[2]->setText(QStringLiteral("x"));
        mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog*) { mostrouErrado = true; });
        f->cmdImpressao_Click();
    }));
    mensagens::clear();
    EXPECT_FALSE(mostrouErrado);
    EXPECT_EQ(log().mid(antes.size()).count(QStringLiteral("frmContratoAnexo.ImprimeAdendoContratual - Erro: ")), 1);
}

TEST_F(ContratoAnexo, SatButtonOpensASpareOrderOfTheFranchiseForItsAnnex)
{
    const long id = anexoGravado(7, {{"CONTROLLERID", n(gw)}});
    bool abriu = false;
    ASSERT_TRUE(abre(120, 7, [&](frmContratoAnexo* f) {
        ASSERT_TRUE(f->cmdSAT->isVisibleTo(f));
        ASSERT_TRUE(f->cmdSAT->isEnabled());
        mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [](QDialog* d) {
            QTest::mouseClick(static_cast<frmTipoSAT*>(d)->cmdTipoSAT[1], Qt::LeftButton);
        });
        // No support partner named: the franchise supports its annex.
        mensagens::onNextModal(QStringLiteral("frmOrdemServico"), [&](QDialog* d) {
            abriu = true;
            auto* os = static_cast<frmOrdemServico*>(d);
            EXPECT_EQ(os->cboEvento->currentIndex(), 7);
            EXPECT_EQ(os->lngIDEmpresaSAT, franquia);
            EXPECT_EQ(os->idContrato(), id);
            EXPECT_EQ(os->numAnexo(), 7);
            EXPECT_EQ(os->gatewayAntigo(), 7001);
        });
        QTest::mouseClick(f->cmdSAT, Qt::LeftButton);
    }));
    EXPECT_TRUE(abriu);
    EXPECT_EQ(mensagens::pendingModals(), 0);
}

// ---- what a save keeps --------------------------------------------------------------------------

// Neighbours of the annex writes: besides franchise 120 and its annexes 1 to 4, a monitoring contract
// of the bakery (another company's contract) and two more gateways, the third held by annex 1.
class ContratoAnexoVizinhos : public ContratoAnexo {
protected:
    void SetUp() override
    {
        ContratoAnexo::SetUp();
        const QDateTime inicio = rt::DataHora(QDate::currentDate().addYears(-1));
        insere({{"NUM_CONTRATO_CONT", "200"}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "0"}, {"IDEMPRESA_CONT", n(cliente)},
                {"IDEMPRESA_INST", n(cliente)}, {"ID_PESSOA_CONTATO", "0"}, {"DATA_INICIO_CONT", sqlData(inicio)},
                {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}, {"DESCRICAO_CONT", "'Padaria'"}});
        auto& p = dbs.portal();
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Dois', 7002, 0)")));
        gw2 = long(p.lastInsertId());
        const long anexo1 = BuscaIDContrato(120, 1, ConsultaFeita());
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Tres', 7003, ")
                              + n(anexo1) + u')'));
        gw3 = long(p.lastInsertId());
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw3)
                                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(anexo1)));
    }
    QString vizinhos(long id)
    {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                           + QStringLiteral(" ORDER BY ID_CONTRATO"));
    }
    // A second editor on a stored annex, filled as the loader fills it and activated, as a second user
    // has it open; it unloads itself when it saves.
    frmContratoAnexo* outroEditor(long anexo)
    {
        auto* f = new frmContratoAnexo();
        Forms::adopt(f);
        {
            // Read whole, as the loader does: filling the editor queries the same connection.
            auto rs = dbs.business().openRecordsetWhole(
                QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=") + n(anexo));
            PreencheEditorAnexo(f, *rs, 120, anexo);
        }
        f->Form_Activate();
        return f;
    }
    long portalDe(long controller)
    {
        return long(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(controller)).toLongLong());
    }
    long gw2 = 0, gw3 = 0;
};

TEST_F(ContratoAnexoVizinhos, AnUntouchedSaveChangesNothingAndANullInstallationOpens)
{
    const QDate hoje = QDate::currentDate();
    // What the screen cannot show as stored: a far rescission, a negotiated base date, Nulls, codes no
    // combo lists, its own readjustment codes and model (the editor shows the franchise's), totals
    // that do not add up, a linked gateway.
    const long id = anexoGravado(5, {{"DATA_RESCISAO_CONT", sqlData(rt::DataHora(hoje.addDays(300)))},
                                     {"VALOR_NEGOCIADO", "250"},
                                     {"DATABASE_NEGOCIADA", sqlData(rt::DataHora(QDate(hoje.year(), 1, 10)))},
                                     {"INSTALACAO_QVR", "NULL"}, {"PROPRIEDADE_EQPTOS", "5"}, {"PLANO_CONT", "9"},
                                     {"CodFinanceiro", "NULL"}, {"OBSERVACOES", "NULL"}, {"INDICE_REAJUSTE_CONT", "5"},
                                     {"FREQUENCIA_REAJUSTE_CONT", "4"}, {"Modelo_Contrato", "0"}, {"TOTAL_MENSAL", "191"},
                                     {"PRECO_MENSAL_ITEM_1", "95.004"}, {"IDEMPRESA_COMISSAO1", "555"},
                                     {"CONTROLLERID", n(gw)}, {"DESCRICAO_CONT", QString::fromUtf8("'Padaria d''Água'")}});
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    // Its account executive is not the first one listed; "Mostra Gerente" reads the list again.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Zilda')")));
    const long zilda = long(dbs.portal().lastInsertId());
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Abel')")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=") + n(zilda) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    const QString tabela = contratos(), outros = relacionados();
    ASSERT_TRUE(abre(120, 5, [&](frmContratoAnexo* f) {
        EXPECT_EQ(f->txtRescisao->text(), QString::fromUtf8("Não Definida"));
        f->cmdRetificar_Click();
        QTest::mouseClick(f->cmdMostraGerente, Qt::LeftButton);
        EXPECT_EQ(f->cboGerente->count(), 2);
        EXPECT_EQ(f->cboGerente->currentText(), QStringLiteral("Zilda"));
        f->cmdSalvar_Click();
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);

    // A new description is all that changes, also when the user takes a while to type it (the
    // introduction date is the row's, not the save's).
    const QString linha = contrato(id), vizinhas = vizinhos(id);
    ASSERT_TRUE(abre(120, 5, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        QTest::qWait(1100);
        f->txtDescricao->setText(QStringLiteral("Padaria nova"));
        f->cmdSalvar_Click();
    }));
    EXPECT_EQ(contrato(id), QString(linha).replace(QString::fromUtf8("DESCRICAO_CONT=Padaria d'Água"), QStringLiteral("DESCRICAO_CONT=Padaria nova")));
    EXPECT_EQ(vizinhos(id), vizinhas);
    EXPECT_EQ(portalDe(gw), id);
}

// An annex a former installation stored without demonstration days and without a gateway column:
// the Nulls are answers (no demonstration, no gateway), so it opens, rectifies and saves its user's
// change; the Nulls stay as stored and the neighbours as they were.
TEST_F(ContratoAnexoVizinhos, AnAnnexStoredWithNullDemonstrationDaysAndGatewaySavesItsUsersChange)
{
    const long id = anexoGravado(5, {{"Dias_Demonstracao", "NULL"}, {"CONTROLLERID", "NULL"}});
    const QString linha = contrato(id), vizinhas = vizinhos(id), outros = relacionados();
    ASSERT_TRUE(abre(120, 5, [&](frmContratoAnexo* f) {
        EXPECT_EQ(f->lngIdController, 0);
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Anexo renovado"));
        f->cmdSalvar_Click();
    }));
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QString::fromUtf8("não pôde ser lido"))) << m.prompt.toStdString();
    EXPECT_EQ(contrato(id), QString(linha).replace(QStringLiteral("DESCRICAO_CONT=Anexo 5"), QStringLiteral("DESCRICAO_CONT=Anexo renovado")));
    EXPECT_EQ(vizinhos(id), vizinhas);
    EXPECT_EQ(relacionados(), outros);
}

TEST_F(ContratoAnexoVizinhos, TotalsFollowQuantitiesAndPricesTypedInAnyOrder)
{
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    const QString vizinhas = vizinhos(id);
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        auto digita = [](QLineEdit* t, const char* texto) {
            t->clear();
            QTest::keyClicks(t, QString::fromLatin1(texto));
        };
        digita(f->txtMensal[0], "80");
        digita(f->txtQtde[0], "5");
        f->cboServico[1]->setCurrentIndex(2);
        digita(f->txtQtde[1], "2");
        digita(f->txtAdesao[1], "15,5");
        digita(f->txtMensal[1], "7");
        EXPECT_EQ(f->TotalAdesao->text(), QStringLiteral("1.531,00"));
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("414,00"));
        mensagens::queueAnswer(vbNo);   // no pro-rata
        f->cmdSalvar_Click();
    }));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 1531);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 414);
    EXPECT_EQ(vizinhos(id), vizinhas);
}

// An annex another workstation deleted while this editor was open on it: linking its first gateway
// writes nothing anywhere (no adhesion row, no start-up order, no link on either side, no occurrence
// or group row, no e-mail) and the user is told, once the transaction is over.
TEST_F(ContratoAnexoVizinhos, AnAnnexDeletedMeanwhileGetsNothingWhenItsFirstGatewayIsLinked)
{
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    frmContratoAnexo* f = outroEditor(2);
    f->cmdRetificar_Click();
    f->lngIdController = gw;
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)));
    const QString tabela = contratos(), outros = relacionados();
    const long emails = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS"));
    mensagens::clear();
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    f->cmdSalvar_Click();
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), emails);
    EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("foi excluído por outro usuário"))) << mensagens::last().prompt.toStdString();
}

TEST_F(ContratoAnexoVizinhos, TwoEditorsOnOneAnnexLeaveOneLinkOnEachSide)
{
    const long id = BuscaIDContrato(120, 2, ConsultaFeita()), anexo1 = BuscaIDContrato(120, 1, ConsultaFeita());
    frmContratoAnexo* primeiro = outroEditor(2);
    frmContratoAnexo* segundo = outroEditor(2);
    frmContratoAnexo* terceiro = outroEditor(2);
    // The first user links the bakery's gateway.
    primeiro->cmdRetificar_Click();
    primeiro->lngIdController = gw;
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    primeiro->cmdSalvar_Click();
    ASSERT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    ASSERT_EQ(portalDe(gw), id);
    const long faturas = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=120 AND NUM_ANEXO=2"));
    EXPECT_GT(faturas, 0);
    // The gateway's site in the portal is the installation company's, not the franchise's.
    const QString onde = QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao") + onde).toString(), QStringLiteral("Rua XV, 15"));
    EXPECT_EQ(portal(QStringLiteral("SELECT Cidade_Instalacao") + onde).toString(), QStringLiteral("Curitiba"));
    EXPECT_EQ(portal(QStringLiteral("SELECT Estado_Instalacao") + onde).toString(), QStringLiteral("PR"));

    // The third, opened before that, changes only the description: the link stays as the first left it.
    terceiro->cmdRetificar_Click();
    terceiro->txtDescricao->setText(QStringLiteral("Padaria, balcão"));
    terceiro->cmdSalvar_Click();
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    EXPECT_EQ(portalDe(gw), id);

    // The second, opened before that too, took the annex for one without a gateway and gives it its
    // first: its save finds the annex holding the first user's, stores nothing and says so. No second
    // link, adhesion or occurrence.
    mensagens::clear();
    segundo->cmdRetificar_Click();
    segundo->lngIdController = gw2;
    mensagens::queueAnswer(vbNo);
    segundo->cmdSalvar_Click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O anexo não foi gravado: outro usuário alterou seus serviços, valores, empresas ou "
                                                          "gateway enquanto ele era editado"));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    EXPECT_EQ(portalDe(gw), id);
    EXPECT_EQ(portalDe(gw2), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID_CONTRATO=") + n(id)).toLongLong(), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE ControllerNS=7002 OR CodOcorrencia=10005")).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10001 AND ControllerNS=7001 AND P1=") + n(cliente))
                  .toLongLong(),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=120 AND NUM_ANEXO=2")), faturas);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(),
              QString::fromUtf8("Padaria, balcão"));
    // Annex 1 keeps its own gateway on both sides.
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(anexo1)), gw3);
    EXPECT_EQ(portalDe(gw3), anexo1);

    // Annex 1's gateway is asked for, naming annex 1; refused, nothing changes anywhere.
    const QString tabela = contratos(), outros = relacionados();
    mensagens::clear();
    frmContratoAnexo* quarto = outroEditor(2);
    quarto->cmdRetificar_Click();
    quarto->lngIdController = gw3;
    mensagens::queueAnswer(vbNo);
    quarto->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O gateway GW Tres está ligado ao contrato 120 / anexo 001.\nDeseja desligá-lo daquele contrato e ligá-lo a este ?"));
    EXPECT_TRUE(Forms::loaded().contains(kAnexo));
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);
    // Taken on Yes: annex 1 lets it go on both sides, and gw2 lets annex 2 go.
    mensagens::queueAnswer(vbYes);
    mensagens::queueAnswer(vbNo);
    quarto->cmdSalvar_Click();
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw3);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(anexo1)), 0);
    EXPECT_EQ(portalDe(gw3), id);
    EXPECT_EQ(portalDe(gw2), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE CONTROLLERID=") + n(gw3)), 1);
}

// User A opens annex 2 holding the bakery's gateway; meanwhile user B moves annex 2 to another gateway
// and the bakery's goes to annex 3. A's rectification writes the row and sends the site, coordinates,
// contact, plan and executive to the gateway annex 2 holds now: the neighbour's gateway and its point
// keep theirs, and A is told.
TEST_F(ContratoAnexoVizinhos, ASaveWritesThePortalOfTheGatewayTheAnnexHoldsNowNotTheOneItOpenedWith)
{
    const long id = BuscaIDContrato(120, 2, ConsultaFeita()), id3 = BuscaIDContrato(120, 3, ConsultaFeita());
    auto& p = dbs.portal();
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Zilda')")));
    const long zilda = long(p.lastInsertId());
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Abel')")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(", GERENTEID=")
                                       + n(zilda) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO, SUBDEVICEID, SUBSTATIONTYPE) VALUES (")
                          + n(gw2) + QStringLiteral(", 0, 1, 1)")));
    frmContratoAnexo* a = outroEditor(2);
    ASSERT_EQ(a->lngIdController, gw);

    frmContratoAnexo* b = outroEditor(2);
    b->cmdRetificar_Click();
    b->lngIdController = gw2;
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    b->cmdSalvar_Click();
    frmContratoAnexo* c = outroEditor(3);
    c->cmdRetificar_Click();
    c->lngIdController = gw;
    mensagens::queueAnswer(vbNo);
    c->cmdSalvar_Click();
    ASSERT_EQ(portalDe(gw), id3);
    ASSERT_EQ(portalDe(gw2), id);
    // What the portal holds of annex 3's gateway and of its point, and a stale site on annex 2's.
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET Ende_Instalacao='Av. Vizinha, 7', Cidade_Instalacao='Londrina', "
                                         "Contato_Local='Vera', Latitude=-23.3, Longitude=-51.16 WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE SUBSTATIONS SET PLANOCONTRATADO=7, GERENTEID=9 WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET Ende_Instalacao='antigo', Latitude=0, Longitude=0 WHERE CONTROLLERID=") + n(gw2)));
    // B linked gw2 and gave its point the executive; another program changed it since. A changes no
    // executive, so none is written again.
    ASSERT_EQ(portal(QStringLiteral("SELECT GERENTEID FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw2)).toLongLong(), zilda);
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE SUBSTATIONS SET PLANOCONTRATADO=0, GERENTEID=9 WHERE CONTROLLERID=") + n(gw2)));
    auto doGateway = [&](long controller) {
        return despejo(p, QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + n(controller)) + u'|'
            + despejo(p, QStringLiteral("SELECT * FROM SUBSTATIONS WHERE CONTROLLERID=") + n(controller) + QStringLiteral(" ORDER BY 1"));
    };
    const QString vizinho = doGateway(gw), vizinhas = vizinhos(id), linha = contrato(id);

    mensagens::clear();
    a->cmdRetificar_Click();
    a->txtDescricao->setText(QStringLiteral("Padaria, vitrine"));
    a->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O anexo foi gravado. Enquanto esta tela estava aberta, outro usuário trocou o "
                                                          "gateway do anexo: agora ele está ligado ao gateway GW Dois, e o gateway "
                                                          "GW Padaria não foi alterado."));
    EXPECT_EQ(contrato(id), QString(linha).replace(QStringLiteral("DESCRICAO_CONT=Anexo 2"), QStringLiteral("DESCRICAO_CONT=Padaria, vitrine")));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw2);
    EXPECT_EQ(vizinhos(id), vizinhas);
    EXPECT_EQ(doGateway(gw), vizinho);
    const QString onde = QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2);
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao") + onde).toString(), QStringLiteral("Rua XV, 15"));
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Latitude") + onde).toDouble(), -25.43);
    const QString ponto2 = QStringLiteral(" FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw2);
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO") + ponto2).toLongLong(), 4);   // the Special plan (2) + 2
    EXPECT_EQ(portal(QStringLiteral("SELECT GERENTEID") + ponto2).toLongLong(), 9);

    // B takes the gateway away meanwhile: A's next rectification writes no portal at all.
    frmContratoAnexo* a2 = outroEditor(2);
    frmContratoAnexo* b2 = outroEditor(2);
    mensagens::clear();
    b2->cmdRetificar_Click();
    b2->lngIdController = 0;
    b2->cmdSalvar_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();   // an unlinked gateway keeps its data unasked
    ASSERT_EQ(portalDe(gw2), 0);
    const QString portalAntes = doGateway(gw) + doGateway(gw2) + doGateway(gw3);
    mensagens::clear();
    a2->cmdRetificar_Click();
    a2->txtDescricao->setText(QStringLiteral("Padaria, fundos"));
    a2->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O anexo foi gravado. Enquanto esta tela estava aberta, outro usuário trocou o "
                                                          "gateway do anexo: agora ele não tem gateway, e o gateway GW Dois não foi alterado."));
    EXPECT_EQ(doGateway(gw) + doGateway(gw2) + doGateway(gw3), portalAntes);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(),
              QStringLiteral("Padaria, fundos"));
}

// Two users rectify one annex and each charges the raised adhesion fee to the installation (600 -> 700
// by B, then 800 by A, who opened it at 600): the whole rise of 200 is charged once, 100 each; a third
// user raising it to what is stored by then is asked nothing.
TEST_F(ContratoAnexoVizinhos, TwoUsersRaisingTheAdhesionFeeChargeTheWholeRiseOnce)
{
    const long id = anexoGravado(8, {{"FATURA_EMPRESA_INST", "1"},
                                     {"DATA_ULT_FATURA", sqlData(rt::DataHora(QDate::currentDate().addMonths(-1)))}});
    const QString vizinhas = vizinhos(id);
    frmContratoAnexo* a = outroEditor(8);
    frmContratoAnexo* b = outroEditor(8);
    frmContratoAnexo* c = outroEditor(8);
    const auto sobe = [&](frmContratoAnexo* f, const QString& preco) {
        f->cmdRetificar_Click();
        DigitaNaCaixa(f->txtAdesao[0], preco);
        f->cmdSalvar_Click();
    };
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    sobe(b, QStringLiteral("350"));
    mensagens::queueAnswer(vbYes);
    sobe(a, QStringLiteral("400"));
    ASSERT_EQ(mensagens::shown().size(), 2);
    mensagens::clear();
    sobe(c, QStringLiteral("400"));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    auto rs = dbs.business().openRecordsetWhole(
        QStringLiteral("SELECT VALOR_REAL, ID_EMPRESA FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=120 AND NUM_ANEXO=8 ORDER BY ID_REG_FAT"));
    QList<double> valores;
    for (; !rs->eof(); rs->moveNext()) {
        valores << rs->field(0).toDouble();
        EXPECT_EQ(rs->field(1).toLong(), cliente);
    }
    EXPECT_EQ(valores, (QList<double>{100, 100}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NOT (NUM_CONTRATO=120 AND NUM_ANEXO=8)")), 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 800);
    EXPECT_EQ(vizinhos(id), vizinhas);
}

// A raised adhesion fee whose stored total or billing could not be read at the save: the charge
// cannot be decided, so nothing is saved and nothing charged; the editor keeps what was typed.
TEST_F(ContratoAnexoVizinhos, ARaisedAdhesionWhoseTotalOrBillingCouldNotBeReadSavesAndChargesNothing)
{
    const long id = anexoGravado(8, {{"FATURA_EMPRESA_INST", "1"},
                                     {"DATA_ULT_FATURA", sqlData(rt::DataHora(QDate::currentDate().addMonths(-1)))}});
    const QString linha = contrato(id), vizinhas = vizinhos(id);
    frmContratoAnexo* ultimo = nullptr;
    for (const char* coluna : {"QVR_CONTRATOS.TOTAL_ADESAO", "QVR_CONTRATOS.DATA_ULT_FATURA"}) {
        SCOPED_TRACE(coluna);
        frmContratoAnexo* f = outroEditor(8);
        f->cmdRetificar_Click();
        DigitaNaCaixa(f->txtAdesao[0], QStringLiteral("350"));
        mensagens::clear();
        {
            LeituraNegada negada(dbs.business(), {QString::fromLatin1(coluna)}, 1);
            f->cmdSalvar_Click();
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a demonstração e a cobrança do anexo para saber se a diferença da "
                                    "taxa de adesão pode ser cobrada: nada foi gravado."));
        EXPECT_EQ(contrato(id), linha);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
        EXPECT_EQ(vizinhos(id), vizinhas);
        EXPECT_EQ(f->txtAdesao[0]->text(), QStringLiteral("350,00"));
        if (ultimo)
            ultimo->unload();
        ultimo = f;
    }
    // Read, the same editor saves: asked, and the rise is charged once.
    mensagens::clear();
    mensagens::queueAnswer(vbYes);
    ultimo->cmdSalvar_Click();
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 700);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE VALOR_REAL=100 AND NUM_CONTRATO=120 AND NUM_ANEXO=8")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 1);
    EXPECT_EQ(vizinhos(id), vizinhas);
}

// The start-up order goes with the first gateway: one the database refuses stores nothing of the
// link, and the user is told.
TEST_F(ContratoAnexoVizinhos, AFirstGatewayWhoseStartUpOrderCannotBeStoredStoresNothing)
{
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_SERVICOS")));
    const QString vizinhas = vizinhos(id);
    frmContratoAnexo* f = outroEditor(2);
    f->cmdRetificar_Click();
    f->lngIdController = gw;
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    f->cmdSalvar_Click();
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(portalDe(gw), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O anexo não foi gravado: a ordem de serviço de start-up do gateway não pôde ser gravada"));
    EXPECT_EQ(vizinhos(id), vizinhas);
}

// What the portal refuses of a save waits in its write queue with the rest of the save's portal share,
// told as stored once the annex is, and the replay sends it once the portal takes it: the coordinates
// and the plan of a rectification, the delivery dialog's data of a first gateway. Coordinates the
// company's row cannot give are not written as zero.
TEST_F(ContratoAnexoVizinhos, WhatThePortalRefusesWaitsInItsQueueAndUnreadCoordinatesAreNotZeroed)
{
    auto portalDireto = [&](const QString& sql) { ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), sql); };
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(", Latitude=-23.3, "
                                                    "Longitude=-51.16 WHERE CONTROLLERID=") + n(gw)));
    auto retifica = [&](long anexo) {
        frmContratoAnexo* f = outroEditor(anexo);
        f->cmdRetificar_Click();
        f->txtDescricao->setText(f->txtDescricao->text() + QStringLiteral(" (revisto)"));
        f->cmdSalvar_Click();
    };
    const QString onde = QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw);
    // Told once, as stored in the queue: the portal has none of the share until the replay sends it.
    const auto armazenado = [&] {
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    };
    const QString latitude = valor(QStringLiteral("SELECT EMP_Latitude FROM QVR_EMPRESAS WHERE IDEMPRESA=(SELECT IDEMPRESA_INST FROM "
                                                  "QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id) + u')').toString();
    ASSERT_FALSE(latitude.isEmpty());

    // The portal refuses the coordinates: nothing of the share is taken, the user and the log are told,
    // and the replay sends site and coordinates once the portal takes them.
    portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF Latitude ON CONTROLLERS BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    const QString antes = log();
    retifica(2);
    portalDireto(QStringLiteral("DROP TRIGGER recusa"));
    armazenado();
    EXPECT_TRUE(log().mid(antes.size()).contains(QStringLiteral("DevePortal - Erro: ")));
    EXPECT_NE(portal(QStringLiteral("SELECT Ende_Instalacao") + onde).toString(), QStringLiteral("Rua XV, 15"));
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Latitude") + onde).toDouble(), -23.3);
    bolConectadoWeb = true;
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao") + onde).toString(), QStringLiteral("Rua XV, 15"));
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Latitude") + onde).toDouble(), latitude.toDouble());
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET Latitude=-23.3, Longitude=-51.16 WHERE CONTROLLERID=") + n(gw)));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(),
              QStringLiteral("Anexo 2 (revisto)"));

    // The company's coordinates cannot be read: nothing is stored, the gateway keeps its own, and the
    // user is told.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE QVR_EMPRESAS RENAME COLUMN EMP_Latitude TO EMP_Latitude_Antiga")));
    mensagens::clear();
    retifica(2);
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Latitude") + onde).toDouble(), -23.3);
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Longitude") + onde).toDouble(), -51.16);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O anexo não foi gravado: as coordenadas da empresa da instalação não puderam ser lidas"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(),
              QStringLiteral("Anexo 2 (revisto)"));
    // An annex without a gateway sends the portal nothing: coordinates it cannot read are nothing to tell.
    mensagens::clear();
    retifica(3);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND NUM_ANEXO_CONT=3")).toString(),
              QStringLiteral("Anexo 3 (revisto)"));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("ALTER TABLE QVR_EMPRESAS RENAME COLUMN EMP_Latitude_Antiga TO EMP_Latitude")));

    // The portal refuses the gateway's plan: told the same way, sent by the replay.
    portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON SUBSTATIONS BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    mensagens::clear();
    retifica(2);
    portalDireto(QStringLiteral("DROP TRIGGER recusa"));
    armazenado();
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Latitude") + onde).toDouble(), -23.3);
    bolConectadoWeb = true;
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_DOUBLE_EQ(portal(QStringLiteral("SELECT Latitude") + onde).toDouble(), latitude.toDouble());

    // A first gateway from the delivery dialog whose data the portal refuses: linked, the data owed
    // with the row in the portal's write queue (told as stored), and sent by the replay once the
    // portal takes them.
    // The gateway's point, which joins the franchise's group.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, SUBDEVICEID, SUBSTATIONTYPE) VALUES (") + n(gw2)
                                     + QStringLiteral(", 1, 0)")));
    portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF NUMSERIE ON CONTROLLERS BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    mensagens::clear();
    frmContratoAnexo* f = outroEditor(3);
    f->cmdRetificar_Click();
    f->lngIdController = gw2;
    f->entregaDigitada.doGateway = true;
    f->entregaDigitada.numSerie = QStringLiteral("SN-3");
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    f->cmdSalvar_Click();
    portalDireto(QStringLiteral("DROP TRIGGER recusa"));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    EXPECT_EQ(portalDe(gw2), BuscaIDContrato(120, 3, ConsultaFeita()));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBaixaOP")));
    EXPECT_NE(portal(QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toString(), QStringLiteral("SN-3"));
    bolConectadoWeb = true;
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_EQ(portal(QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toString(), QStringLiteral("SN-3"));
}

TEST_F(ContratoAnexoVizinhos, AFirstGatewayWhoseGroupPointOrSerialCouldNotBeReadStoresNothingAndSaysSo)
{
    struct Caso {
        const char* nome;
        QStringList naoLidos;
        db::Connection* banco;
        const char* aviso;
    };
    const Caso casos[] = {
        {"the franchise's group", {QStringLiteral("QVR_CONTRATOS.IDGRUPO")}, &dbs.business(),
         "O anexo não foi gravado: o grupo da franquia ou o ponto do gateway não pôde ser lido"},
        {"the gateway's point", {QStringLiteral("SUBSTATIONS.SUBDEVICEID")}, &dbs.portal(),
         "O anexo não foi gravado: o grupo da franquia ou o ponto do gateway não pôde ser lido"},
        {"the gateway's serial number", {QStringLiteral("CONTROLLERS.SERIALNUMBER")}, &dbs.portal(),
         "O anexo não foi gravado: o número de série do gateway não pôde ser lido no portal"},
    };
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    const QString resto = vizinhos(id);
    const QString linha = valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString();
    const QString ocorrencias = despejo(dbs.portal(), QStringLiteral("SELECT * FROM OCORRENCIAS ORDER BY 1"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        frmContratoAnexo* f = outroEditor(2);
        f->cmdRetificar_Click();
        f->lngIdController = gw;
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        {
            LeituraNegada negada(*c.banco, c.naoLidos);
            f->cmdSalvar_Click();
            EXPECT_TRUE(negada.recusou());
        }
        // Neither side took the gateway, and nothing hangs on it.
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(), linha);
        EXPECT_EQ(portalDe(gw), 0);
        EXPECT_EQ(vizinhos(id), resto);
        EXPECT_EQ(despejo(dbs.portal(), QStringLiteral("SELECT * FROM OCORRENCIAS ORDER BY 1")), ocorrencias);
        EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toLongLong(), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=120 AND NUM_ANEXO=2")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE IDCONTRATO=") + n(id)), 0);
    }
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaGrupoKPZ - Erro: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("RetornaSubstationID: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("RegistraOcorrenciasTrocaGateway - Erro: ")));
}

TEST_F(ContratoAnexoVizinhos, ContractRowViewerAndTheInstallationCompanyOpenOnADoubleClick)
{
    const long id = BuscaIDContrato(120, 3, ConsultaFeita());
    bool viu = false, abriuEmpresa = false;
    ASSERT_TRUE(abre(120, 3, [&](frmContratoAnexo* f) {
        mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* d) {
            viu = true;
            auto* v = qobject_cast<frmDetalhesTabela*>(d);
            EXPECT_EQ(v->txtTabela->text(), QStringLiteral("QVR_CONTRATOS"));
            EXPECT_EQ(v->txtCondicao->text(), QStringLiteral("WHERE ID_CONTRATO=") + n(id));
        });
        QTest::mouseDClick(f->fraContrato, Qt::LeftButton);
        mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* d) {
            abriuEmpresa = true;
            EXPECT_EQ(qobject_cast<frmEmpresasEdit*>(d)->idEmpresa(), cliente);
        });
        QTest::mouseDClick(f->lblInstEmpresa, Qt::LeftButton);
        // Without every right the row stays hidden.
        lngDireitosUsuario = kTodosDireitos & ~1L;
        bool viuSemDireito = false;
        mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog*) { viuSemDireito = true; });
        QTest::mouseDClick(f->fraContrato, Qt::LeftButton);
        EXPECT_FALSE(viuSemDireito);
        mensagens::clear();
    }));
    EXPECT_TRUE(viu);
    EXPECT_TRUE(abriuEmpresa);
}

// The first gateway's point goes into the franchise's group with the annex's portal share: a portal
// that refuses it leaves it in the queue, told as stored, and the replay puts it there once the portal
// takes it; a later save does not put it back.
TEST_F(ContratoAnexo, AGroupThePortalRefusedIsJoinedByTheReplay)
{
    auto portalDireto = [&](const QString& sql) { ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), sql); };
    portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON GRUPO BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    mensagens::clear();
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        f->cmdSalvar_Click();
    }));
    portalDireto(QStringLiteral("DROP TRIGGER recusa"));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toLongLong(), 0);
    bolConectadoWeb = true;
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=44 AND SUBSTATIONID=") + n(ponto)).toLongLong(), 1);
    // Settled, a later save does not put the point back into the group.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM GRUPO")));
    mensagens::clear();
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Anexo 2 revisto"));
        f->cmdSalvar_Click();
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toLongLong(), 0);
}

// The group the portal refused waits in the queue; the next save takes the gateway off the annex before
// the replay sends it: no point joins the group, nor do the site and plan reach the gateway.
TEST_F(ContratoAnexo, AQueuedGroupWhoseGatewayWasTakenOffJoinsNothing)
{
    auto portalDireto = [&](const QString& sql) { ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), sql); };
    const QString sitio = portal(QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString();
    const QString plano = portal(QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=") + n(ponto)).toString();
    portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON GRUPO BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        f->cmdSalvar_Click();
    }));
    portalDireto(QStringLiteral("DROP TRIGGER recusa"));
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    bolConectadoWeb = true;
    ASSERT_TRUE(abre(120, 2, [&](frmContratoAnexo* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(0L));
        f->cmdSalvar_Click();
    }));
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(), sitio);
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE SUBSTATIONID=") + n(ponto)).toString(), plano);
}

// Run by the test below in a child process: a new annex of franchise 120 for the bakery with its
// gateway picked, killed right before the write the parent names.
TEST_F(ContratoAnexo, DISABLED_NovoAnexoComGatewayNoFilho)
{
    ImprimeParaOPai("pasta", dbs.folder());
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(franquia);
    janela->Form_Activate();
    mensagens::onNextModal(kAnexo, [&](QDialog* d) {
        auto* f = qobject_cast<frmContratoAnexo*>(d);
        f->Form_Activate();
        f->txtInstEmpresa->setText(n(cliente));
        f->cmdBuscaInst_Click();
        f->cboServico[0]->setCurrentIndex(1);
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        ArmaQueda();
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContAnexos")), Qt::LeftButton);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=44 AND SUBSTATIONID=") + n(ponto)).toLongLong(), 1);
}

// Killed at any write of a new annex's save, the program leaves the portal's gateway either without a
// link or linked to a stored annex; once the queue is replayed, and after the annex's next save (an
// untouched rectification), its gateway is linked, sited and in the franchise's group.
TEST_F(ContratoAnexo, AKillAtAnyWriteOfANewAnnexLeavesNoLinkToAMissingAnnexAndTheNextSaveRepairs)
{
    int gravados = 0;
    const int mortes = CadaQueda("ContratoAnexo.DISABLED_NovoAnexoComGatewayNoFilho", 400, [&](const Queda&, const QString& pasta) {
        BancosDoFilho b(pasta);
        auto& negocio = *b.negocio;
        auto& web = *b.portal;
        const auto valorEm = [](db::Connection& c, const QString& sql) { return BancosDoFilho::valor(c, sql).toLongLong(); };
        const long id = long(valorEm(negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=120 AND "
                                                             "NUM_ANEXO_CONT=5")));
        const long ligado = long(valorEm(web, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)));
        EXPECT_TRUE(ligado == 0 || ligado == id) << "the portal names contract " << ligado << ", stored: " << id;
        if (id <= 0)
            return;
        ++gravados;
        // What the stored annex owed the portal is in its queue: the replay sends it.
        bolConectadoWeb = true;
        EXPECT_TRUE(EnviaDevidoPortal());
        EXPECT_TRUE(abre(120, 5, [&](frmContratoAnexo* f) {
            f->cmdRetificar_Click();
            f->cmdSalvar_Click();
        }));
        EXPECT_EQ(valorEm(web, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)), id);
        EXPECT_EQ(BancosDoFilho::valor(web, QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(),
                  QStringLiteral("Rua XV, 15"));
        EXPECT_NEAR(BancosDoFilho::valor(web, QStringLiteral("SELECT Latitude FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toDouble(),
                    -25.43, 1e-9);
        EXPECT_EQ(valorEm(web, QStringLiteral("SELECT COUNT(*) FROM GRUPO WHERE GROUPID=44 AND SUBSTATIONID=") + n(ponto)), 1);
    });
    // Killed before the row was stored, and after (the portal's commit, the mark of what it took).
    EXPECT_GT(mortes, gravados);
    EXPECT_GT(gravados, 1);
}

} // namespace

// A gateway without a measurement point gives the franchise's group no member: its first link to an
// annex stores nothing (no point 0 in the group), and the user is told.
TEST_F(ContratoAnexoVizinhos, AFirstGatewayWithoutAPointJoinsNoGroupAndStoresNothing)
{
    const long id = BuscaIDContrato(120, 2, ConsultaFeita());
    const QString resto = vizinhos(id);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw)));
    frmContratoAnexo* f = outroEditor(2);
    f->cmdRetificar_Click();
    f->lngIdController = gw;
    mensagens::clear();
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    f->cmdSalvar_Click();
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O anexo não foi gravado: o gateway escolhido não tem ponto de medição para o grupo da franquia"));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(portalDe(gw), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM GRUPO")).toLongLong(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE IDCONTRATO=") + n(id)), 0);
    EXPECT_EQ(vizinhos(id), resto);
}

// The annex's notes are held as the monitoring contract's are: its stored notes of 240 characters with
// the instalment line in front (285) stay whole; changed and still longer than OBS_CONTRATO, the save is
// refused by the field's name and writes nothing; the other annexes keep their rows.
TEST_F(ContratoAnexo, TheAnnexNotesLongerThanTheirColumnAreRefusedByName)
{
    const QString guardada = QString(230, u'x') + QStringLiteral(" FIM-NOTAS");
    const long id = anexoGravado(9, {{"OBS_CONTRATO", QStringLiteral("'") + guardada + QStringLiteral("'")}, {"NUM_VEZES_ADESAO", "3"}});
    const QString vizinho = contrato(id - 1), antes = contrato(id);
    ASSERT_TRUE(abre(120, 9, [&](frmContratoAnexo* f) {
        EXPECT_EQ(Texto(f->txtObsContrato).size(), 285);
        f->cmdRetificar_Click();
        QTextCursor c(f->txtObsContrato->document());
        c.setPosition(100);
        c.setPosition(110, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        mensagens::clear();
        f->cmdSalvar_Click();
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_EQ(mensagens::shown().first().prompt,
                  QString::fromUtf8("O campo Obs. do Contrato tem 275 caracteres; cabem 250.\r\nEncurte o texto para salvar: nada foi gravado."));
    }));
    EXPECT_EQ(contrato(id), antes);
    EXPECT_EQ(contrato(id - 1), vizinho);
}
