// The franchise and special-services editors with their loaders, and the contract models screen with
// its price table: a new franchise opens the annexes of its company, rescinding a franchise rescinds its
// annexes, a special contract takes the next annex number and keeps its debit or credit, and a model's
// prices reach the contract lines.
#include "../EditorContratoTeste.h"

#include "contracts/franchise/frmContratoFranquia.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/franchise/frmModContratos.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/frmRescisao.h"
#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ContratosFranquia : public EditorContratoTeste {
protected:
    void SetUp() override
    {
        EditorContratoTeste::SetUp();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Telefone, EMP_Cidade, EMP_Estado) "
            "VALUES ('Parceira Norte Ltda', 'Parceira Norte', '(91) 3000.2000', 'Belém', 'PA')")));
        empresa = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(empresa)
                              + QStringLiteral(", 'Ana', 1)")));
        insereTiposServicos();
        ASSERT_TRUE(c.execute(QString::fromUtf8(
            "INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM, PRESTA_SUPORTE, RECEBE_COMISSAO) VALUES ('Parceiro', 1, 5, 0, 0)")));
        modelo = long(c.lastInsertId());
        BuscaTiposServicos();
    }
    long franquiaGravada(long numero, Colunas extra = {})
    {
        const QDateTime inicio(QDate::currentDate().addYears(-1), QTime(0, 0));
        return contratoComColunas(
            {{"NUM_CONTRATO_CONT", n(numero)}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(empresa)},
             {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", "0"}, {"DATA_INICIO_CONT", sqlData(inicio)},
             {"DATA_FINAL_CONT", sqlData(inicio.addYears(5))}, {"DATA_BASE_REAJ", sqlData(inicio)},
             {"DATA_RESCISAO_CONT", sqlData(QDateTime(QDate(2030, 1, 1), QTime(0, 0)))}, {"DESCRICAO_CONT", "'Franquia Norte'"},
             {"Modelo_Contrato", n(modelo)}, {"INDICE_REAJUSTE_CONT", "1"}, {"FREQUENCIA_REAJUSTE_CONT", "1"}, {"TIPO_COBRANCA", "0"}},
            extra);
    }

    frmContratos* janelaDaEmpresa()
    {
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        janela->RecebeIdEmpresaContratos(empresa);
        janela->Form_Activate();
        return janela;
    }

    long empresa = 0, modelo = 0;
};

TEST_F(ContratosFranquia, NewFranchiseIsStoredAndOpensTheAnnexesOfItsCompany)
{
    auto* janela = janelaDaEmpresa();
    auto* anexos = janela->findChild<QPushButton*>(QStringLiteral("cmdContAnexos"));
    auto* franquia = janela->findChild<QPushButton*>(QStringLiteral("cmdContFranquia"));
    ASSERT_TRUE(anexos && franquia);
    EXPECT_FALSE(anexos->isEnabled());
    ASSERT_TRUE(franquia->isEnabled());
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoFranquia"), [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoFranquia*>(d);
        f->Form_Activate();
        EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Contrato de Franquia"));
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Parceira Norte"));
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
        f->txtDescricao->setText(QStringLiteral("Franquia d'Norte"));
        f->chkAntecipado->setChecked(true);
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(franquia, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(anexos->isEnabled());
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=1"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(QStringLiteral("NUM_ANEXO_CONT")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_CONT")).toLong(), empresa);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_INST")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("Modelo_Contrato")).toLong(), modelo);
    EXPECT_EQ(rs->field(QStringLiteral("PAGTO_ANTECIPADO")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("DESCRICAO_CONT")).toString(), QStringLiteral("Franquia d'Norte"));
    EXPECT_EQ(rs->field(QStringLiteral("FREQUENCIA_REAJUSTE_CONT")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("INDICE_REAJUSTE_CONT")).toLong(), 1);
}

TEST_F(ContratosFranquia, RescindingAFranchiseRescindsItsAnnexesTogether)
{
    franquiaGravada(300, {{"PROFORMA", "1"}, {"GERENTEID", "NULL"}, {"DESCRICAO_CONT", "NULL"}, {"FREQUENCIA_REAJUSTE_CONT", "NULL"},
                          {"INDICE_REAJUSTE_CONT", "9"}});
    for (int a = 1; a <= 2; ++a)
        insere({{"NUM_CONTRATO_CONT", "300"}, {"NUM_ANEXO_CONT", n(a)}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(empresa)},
                {"DATA_RESCISAO_CONT", sqlData(QDateTime(QDate(2030, 1, 1), QTime(0, 0)))}});
    insere({{"NUM_CONTRATO_CONT", "301"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(empresa)},
            {"DATA_RESCISAO_CONT", sqlData(QDateTime(QDate(2030, 1, 1), QTime(0, 0)))}});
    const QString data = rt::Format(QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)), u"dd/mm/yyyy");
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoFranquia"), [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoFranquia*>(d);
        f->Form_Activate();
        // The loader's defaults for Null and unknown codes.
        EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Contrato de Franquia/Parceria"));
        EXPECT_EQ(f->txtIDGerente->text(), QStringLiteral("0"));
        EXPECT_EQ(f->cboFreqReaj->currentIndex(), 2);
        EXPECT_TRUE(f->chkProforma->isChecked());
        EXPECT_EQ(f->cboModContrato->currentText(), QStringLiteral("Parceiro"));
        EXPECT_FALSE(f->txtNumContrato->isEnabled());
        f->cboIndiceReaj->setCurrentIndex(1);
        mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* r) {
            auto* dlg = qobject_cast<frmRescisao*>(r);
            dlg->caixaData->setText(data);
            dlg->cmdOk_Click();
        });
        f->cmdRescindir_Click();
    });
    ExibeFormContratoFranquia(300);
    ASSERT_TRUE(mostrou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmContratoFranquia")));
    const QDate esperada = QDate::currentDate().addDays(10);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=300 AND DATA_RESCISAO_CONT<")
                    + sqlData(QDateTime(QDate(2029, 1, 1), QTime(0, 0)))),
              3);
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=300 AND NUM_ANEXO_CONT=2"))
                  .toDateTime()
                  .date(),
              esperada);
    // Another contract's annex is untouched.
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=301")).toDateTime().date(),
              QDate(2030, 1, 1));
}

TEST_F(ContratosFranquia, SpecialContractTakesTheNextAnnexNumberAndKeepsItsCredit)
{
    franquiaGravada(400);
    franquiaGravada(400, {{"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}});
    auto* janela = janelaDaEmpresa();
    auto* servicos = janela->findChild<QPushButton*>(QStringLiteral("cmdServicos"));
    ASSERT_TRUE(servicos && servicos->isEnabled());
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoServico*>(d);
        f->Form_Activate();
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("400"));
        EXPECT_EQ(f->txtNumAnexo->text(), QStringLiteral("002"));
        EXPECT_EQ(f->indiceReajuste(), 1);
        f->txtDescricao->setText(QString::fromUtf8("Crédito de visita"));
        f->txtServicoContratado->setText(QString::fromUtf8("Visita técnica extra"));
        f->txtQtde[0]->setText(QStringLiteral("3"));
        f->txtAdesao[0]->setText(QStringLiteral("0"));
        f->txtMensal[0]->setText(QStringLiteral("15,5"));
        f->cboTipo->setCurrentIndex(1);
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(servicos, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=3"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(QStringLiteral("NUM_CONTRATO_CONT")).toLong(), 400);
    EXPECT_EQ(rs->field(QStringLiteral("NUM_ANEXO_CONT")).toLong(), 2);
    EXPECT_EQ(rs->field(QStringLiteral("TIPO_SERV_ESP")).toLong(), -1);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_INST")).toLong(), 0);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL")).toDouble(), 46.5);
    rs.reset();
    // The loader reads it back: the credit, the line as stored, the caption.
    mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoServico*>(d);
        f->Form_Activate();
        EXPECT_EQ(f->cboTipo->currentText(), QString::fromUtf8("Crédito"));
        EXPECT_EQ(f->txtMensal[0]->text(), QStringLiteral("15,50"));
        EXPECT_EQ(f->txtQtde[0]->text(), QStringLiteral("3"));
        EXPECT_EQ(f->txtServicoContratado->text(), QString::fromUtf8("Visita técnica extra"));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Contrato de Serviços Especiais n. 400 - Parceira Norte"));
        EXPECT_FALSE(f->txtNumAnexo->isEnabled());
        EXPECT_FALSE(f->frmEmpresa->isEnabled());
        EXPECT_EQ(f->indiceReajuste(), 1);
    });
    ExibeFormContratoServico(400, 2);
    EXPECT_TRUE(mostrou);
    // A debit reads back as "Débito".
    dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_SERV_ESP=0 WHERE TIPO_CONTRATO=3"));
    mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
        EXPECT_EQ(qobject_cast<frmContratoServico*>(d)->cboTipo->currentText(), QString::fromUtf8("Débito"));
    });
    ExibeFormContratoServico(400, 2);
}

TEST_F(ContratosFranquia, ModelPricesAreSavedAndPriceTheContractLines)
{
    // Model 7 is the one whose prices the monitoring lines take.
    auto& c = dbs.business();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('M', 1, 0)")));
    ASSERT_EQ(c.lastInsertId(), 7);
    ASSERT_TRUE(c.execute(QStringLiteral("UPDATE QVR_MODELOSCONTRATOS SET Descr_Mod_Contrato='Monitoração' WHERE ID_ModeloContrato=7")));
    auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    f->Form_Activate();
    f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, 7));
    EXPECT_EQ(f->modeloAtual(), 7);
    ASSERT_EQ(f->GridPrecos->numeroRegistros(), 2);
    f->GridPrecos->setRegistroAtual(0);
    f->txtTaxaAdesao->setText(QStringLiteral("1.250,00"));
    f->txtNotaFiscal->setText(QStringLiteral("100"));
    f->txtMensalidade->setText(QStringLiteral("199,9"));
    f->AplicaPrecosLinha();
    // A 10 % readjustment of the working prices, stored only by the save.
    mensagens::onNextModal(QStringLiteral("frmReajustePrecos"), [&](QDialog* d) {
        auto* r = qobject_cast<frmReajustePrecos*>(d);
        r->txtPercentual->setText(QStringLiteral("10"));
        r->cmdAplicar_Click();
    });
    f->cmdReajuste_Click();
    double taxa = 0, nf = 0, mensal = 0;
    long idPreco = 0;
    BuscaPrecosContrato(7, 1, taxa, nf, mensal, idPreco);
    EXPECT_EQ(idPreco, 0);
    f->chkSuporte->setChecked(true);
    f->cmdSalvar_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    BuscaPrecosContrato(7, 1, taxa, nf, mensal, idPreco);
    EXPECT_GT(idPreco, 0);
    EXPECT_DOUBLE_EQ(taxa, 1375);
    EXPECT_DOUBLE_EQ(nf, 110);
    EXPECT_DOUBLE_EQ(mensal, 219.89);
    // Saving again updates the same rows instead of adding others.
    f->cmdSalvar_Click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato=7")), 2);
    Forms::unload(QStringLiteral("frmModContratos"));

    // A new monitoring contract's gateway line takes those prices.
    auto* m = Forms::get<frmContratoMonit>(QStringLiteral("frmContratoMonit"));
    m->RecebeIdEmpresaContMonit(empresa);
    m->DefineAcaoCM(1);
    m->Form_Activate();
    m->cboServico[0]->setCurrentIndex(1);
    EXPECT_EQ(m->txtAdesao[0]->text(), QStringLiteral("1.375,00"));
    EXPECT_EQ(m->txtMensal[0]->text(), QStringLiteral("219,89"));
    Forms::unload(QStringLiteral("frmContratoMonit"));

    // The model now gives support: its franchise holder is offered as support partner.
    franquiaGravada(500, {{"Modelo_Contrato", "7"}});
    auto* f2 = Forms::get<frmContratoMonit>(QStringLiteral("frmContratoMonit"));
    bool listada = false;
    for (int i = 0; i < f2->cboSuporte->count(); ++i)
        listada = listada || f2->cboSuporte->itemData(i).toLongLong() == empresa;
    EXPECT_TRUE(listada);
}

TEST_F(ContratosFranquia, ModelsScreenExportsItsPricesAndRefusesSavingWithoutRight8)
{
    auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    f->Form_Activate();
    lngDireitosUsuario = kTodosDireitos & ~(1L << dirModelosContratos);
    f->Form_Activate();
    EXPECT_FALSE(f->cmdSalvar->isEnabled());
    f->txtDescricao->setText(QStringLiteral("Mudado"));
    f->cmdSalvar_Click();
    EXPECT_EQ(valor(QStringLiteral("SELECT Descr_Mod_Contrato FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato=") + n(modelo)).toString(),
              QStringLiteral("Parceiro"));
    lngDireitosUsuario = kTodosDireitos;
    // A new model through the input box, then listed and shown.
    mensagens::queueInput(QStringLiteral("Revenda d'Oeste"));
    f->cmdNovo_Click();
    EXPECT_EQ(f->cboModContrato->currentText(), QStringLiteral("Revenda d'Oeste"));
    EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Revenda d'Oeste"));
}

} // namespace
