// The delivery dialog: its contract list, the quantity rule against an open production-order editor,
// the outcome of Salvar / Cancelar / Esc, the phone box and the gateway picker's answer.
#include "ArquivoBanco.h"
#include "ProducaoTeste.h"

#include "core/files/IniFile.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/OrigemForm.h"
#include "core/text/Runtime.h"
#include "portal/gateways/frmLocalizaController.h"
#include "core/forms/modFormularios.h"
#include "production/frmBaixaOP.h"
#include "production/frmOrdemProducao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBaixa = QStringLiteral("frmBaixaOP");

class BaixaOP : public ProducaoTeste {
protected:
    void SetUp() override
    {
        ProducaoTeste::SetUp();
        acme = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial) VALUES ('  Acme Medições', 'Acme Ltda')"));
        outra = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia, EMP_RazaoSocial) VALUES ('Beta', 'Beta SA')"));
    }
    long contrato(long numero, long anexo, long empresaCont, long empresaInst, long controller, long qtde, const QString& descricao)
    {
        return insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, IDEMPRESA_INST, "
                                     "CONTROLLERID, QTDE_ITEM_1, QTDE_ITEM_2, DESCRICAO_CONT) VALUES (%1, %2, %3, %4, %5, 0, %6, %7)")
                          .arg(numero)
                          .arg(anexo)
                          .arg(empresaCont)
                          .arg(empresaInst)
                          .arg(controller)
                          .arg(qtde)
                          .arg(lit(descricao)));
    }
    frmBaixaOP* abre(long empresa)
    {
        auto* f = Forms::get<frmBaixaOP>(kBaixa);
        f->DefineEmpresa(empresa);
        return f;
    }
    long acme = 0, outra = 0;
};

QStringList entradas(QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

TEST_F(BaixaOP, ContractListHoldsTheCompanysContractsWithoutGatewayAndSizesTheDialog)
{
    contrato(45, 0, acme, acme, 0, 1, QStringLiteral(" Matriz "));
    const long anexo = contrato(7, 2, outra, acme, 0, 3, QStringLiteral("Filial"));   // installed at Acme
    contrato(8, 0, acme, acme, 99, 1, QStringLiteral("Com gateway"));
    contrato(9, 0, acme, acme, 0, 0, QStringLiteral("Sem itens"));
    contrato(10, 0, outra, outra, 0, 1, QStringLiteral("Outra empresa"));
    insere(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, IDEMPRESA_CONT, IDEMPRESA_INST, CONTROLLERID, QTDE_ITEM_1) "
                          "VALUES (3, %1, %1, 0, 1)").arg(acme));   // Nulls: annex 0, empty description

    auto* f = abre(acme);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Baixa de Ordem de Produção"));
    EXPECT_EQ(f->PalavraBusca(), QStringLiteral("Acme"));
    EXPECT_EQ(entradas(f->cboContrato), (QStringList{QStringLiteral("003/000 "), QStringLiteral("007/002 Filial"),
                                                     QStringLiteral("045/000 Matriz")}));
    ASSERT_EQ(f->Contratos().size(), 3);
    EXPECT_EQ(f->Contratos().at(1).idContrato, anexo);
    EXPECT_EQ(f->Contratos().at(1).numAnexo, 2);
    EXPECT_TRUE(f->frameContrato->isEnabled());
    EXPECT_EQ(f->cboContrato->currentIndex(), -1);
    const int alturaCom = f->Height();
    EXPECT_NEAR(alturaCom, 6810, 60);

    // A company whose contracts all have a gateway: frame disabled, the small height, and Salvar
    // answers no contract whatever the opener preset.
    Forms::unload(kBaixa);
    f = abre(insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Gama')")));
    EXPECT_FALSE(f->frameContrato->isEnabled());
    EXPECT_NEAR(f->Height(), 5400, 60);
    f->setProperty("lngIDContrato", QVariant::fromValue(77L));
    f->setProperty("lngIdController", QVariant::fromValue(5L));
    f->Form_Activate();
    f->cmdSalvar_Click();
    EXPECT_EQ(f->lngIDContrato, 0);
    EXPECT_EQ(f->lngNumContrato, 0);
    EXPECT_EQ(f->lngIdController, 0);
}

TEST_F(BaixaOP, PresetContractNumberSelectsAndLocksTheCombo)
{
    const long c45 = contrato(45, 0, acme, acme, 0, 1, QStringLiteral("Matriz"));
    const long c46 = contrato(46, 0, acme, acme, 0, 1, QStringLiteral("Filial"));
    struct Caso {
        long preset;
        int selecionado;
        bool travado;
        long idSalvo;
    } casos[] = {
        {0, -1, false, 0},     // nothing preset: free choice, nothing chosen
        {46, 1, true, c46},    // preset: the entry with that number, locked
        {99, -1, true, 0},     // a number not listed: locked with no selection
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preset);
        auto* f = abre(acme);
        f->lngNumContrato = c.preset;
        f->Form_Activate();
        EXPECT_EQ(f->cboContrato->currentIndex(), c.selecionado);
        EXPECT_EQ(f->cboContrato->isEnabled(), !c.travado);
        f->cmdSalvar_Click();
        EXPECT_EQ(f->lngIDContrato, c.idSalvo);
        Forms::unload(kBaixa);
    }

    // One single entry is selected on loading and Salvar returns it unasked.
    executa(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=5 WHERE NUM_CONTRATO_CONT=46"));
    auto* f = abre(acme);
    EXPECT_EQ(f->cboContrato->currentIndex(), 0);
    f->Form_Activate();
    f->cmdSalvar_Click();
    EXPECT_EQ(f->lngIDContrato, c45);
    EXPECT_EQ(f->lngNumContrato, 45);
}

// The company's contracts could not be read: that is no "no contract". The frame is not disabled as
// for none, and "Salvar" refuses and says so: the opener's preset contract is not wiped, the delivery
// not recorded without its contract. Read whole again, "Salvar" returns the contract.
TEST_F(BaixaOP, ContractsThatCouldNotBeReadAreNoContractAndSalvarRefuses)
{
    const long c45 = contrato(45, 0, acme, acme, 0, 1, QStringLiteral("Matriz"));
    intBotaoBaixaOP = 0;
    mensagens::clear();
    mensagens::setScripted(true);
    frmBaixaOP* f = nullptr;
    {
        LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("WHERE (IDEMPRESA_CONT=") + QString::number(acme),
                                      {QStringLiteral("QVR_CONTRATOS")});
        f = abre(acme);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_FALSE(f->ContratosLidos());
    EXPECT_TRUE(f->Contratos().isEmpty());
    EXPECT_TRUE(f->frameContrato->isEnabled());
    f->lngIDContrato = c45;   // as the production-order editor presets them
    f->lngNumContrato = 45;
    f->Form_Activate();
    f->cmdSalvar_Click();
    EXPECT_EQ(intBotaoBaixaOP, 2);
    EXPECT_EQ(f->lngIDContrato, c45);
    EXPECT_EQ(f->lngNumContrato, 45);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler os contratos da empresa no banco de dados: a "
                                                          "entrega não foi registrada."));
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("frmBaixaOP.PreencheCboContratos - Erro: ")));
    Forms::unload(kBaixa);

    f = abre(acme);
    EXPECT_TRUE(f->ContratosLidos());
    f->lngNumContrato = 45;
    f->Form_Activate();
    f->cmdSalvar_Click();
    EXPECT_EQ(intBotaoBaixaOP, 1);
    EXPECT_EQ(f->lngIDContrato, c45);
    EXPECT_EQ(mensagens::shown().size(), 1);
    Forms::unload(kBaixa);
}

// The contracts read again for a company fail after the dialog listed another read's answer: no entry
// of that answer is left to choose, and the frame stands as for contracts to choose, not as for none.
TEST_F(BaixaOP, AContractReadThatFailsLeavesNothingOfTheReadBefore)
{
    contrato(45, 0, acme, acme, 0, 1, QStringLiteral("Matriz"));
    const long gama = insere(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_NomeFantasia) VALUES ('Gama')"));
    mensagens::setScripted(true);
    struct Caso {
        const char* nome;
        long antes;
        int entradasAntes;
        bool quadroAntes;
    } casos[] = {
        {"after a company with contracts", acme, 1, true},
        {"after a company without any", gama, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = abre(c.antes);
        ASSERT_EQ(f->cboContrato->count(), c.entradasAntes);
        ASSERT_EQ(f->frameContrato->isEnabled(), c.quadroAntes);
        {
            LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("FROM QVR_CONTRATOS"), {QStringLiteral("QVR_CONTRATOS")});
            f->DefineEmpresa(acme);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_FALSE(f->ContratosLidos());
        EXPECT_TRUE(f->Contratos().isEmpty());
        EXPECT_EQ(f->cboContrato->count(), 0);
        // The empty combo is marked as not read, not shown as a company without contracts.
        EXPECT_TRUE(LeituraIncompleta(f->cboContrato));
        EXPECT_TRUE(f->frameContrato->isEnabled());
        EXPECT_NEAR(f->Height(), 6810, 60);
        Forms::unload(kBaixa);
    }
    // Read whole again for the same company: each contract is listed once, and the mark is gone.
    auto* f = abre(acme);
    f->DefineEmpresa(acme);
    EXPECT_FALSE(LeituraIncompleta(f->cboContrato));
    EXPECT_EQ(entradas(f->cboContrato), QStringList{QStringLiteral("045/000 Matriz")});
    EXPECT_EQ(f->Contratos().size(), 1);
}

TEST_F(BaixaOP, OutcomeAfterSalvarCancelarAndEsc)
{
    contrato(45, 0, acme, acme, 0, 1, QStringLiteral("Matriz"));
    struct Caso {
        const char* nome;
        std::function<void(frmBaixaOP*)> acao;
        int botao;
        bool carregado;
    } casos[] = {
        {"Salvar", [](frmBaixaOP* f) { QTest::mouseClick(f->cmdSalvar, Qt::LeftButton); }, 1, true},
        {"Cancelar", [](frmBaixaOP* f) { QTest::mouseClick(f->cmdCancelar, Qt::LeftButton); }, 2, false},
        {"Esc nas observações", [](frmBaixaOP* f) { QTest::keyClick(f->txtObs, Qt::Key_Escape); }, 2, false},
        {"Esc no telefone", [](frmBaixaOP* f) { QTest::keyClick(f->txtNumTelefone, Qt::Key_Escape); }, 2, false},
        {"Esc na data", [](frmBaixaOP* f) { QTest::keyClick(f->txtDataBaixa, Qt::Key_Escape); f->hide(); }, 2, true},
        {"Fechar", [](frmBaixaOP* f) { f->close(); }, 2, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        intBotaoBaixaOP = 0;
        auto* f = abre(acme);
        EXPECT_EQ(intBotaoBaixaOP, 2);
        bool mostrou = false;
        long gateway = -1;
        mensagens::onNextModal(kBaixa, [&](QDialog*) {
            mostrou = true;
            f->Form_Activate();
            f->lngIdController = 31;   // as the picker writes it
            c.acao(f);
        });
        f->exec();
        ASSERT_TRUE(mostrou);
        EXPECT_EQ(intBotaoBaixaOP, c.botao);
        EXPECT_EQ(Forms::isLoaded(kBaixa), c.carregado);
        // The variables outlive a cancelling: the gateway chosen before is still there.
        gateway = f->lngIdController;
        EXPECT_EQ(gateway, 31);
        if (c.carregado) {
            EXPECT_EQ(f->lngNumContrato, c.botao == 1 ? 45 : 0);
            Forms::unload(kBaixa);
            EXPECT_EQ(intBotaoBaixaOP, 2);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BaixaOP, QuantityFollowsTheOpenProductionOrderAndSalvarChecksQuantityAndDate)
{
    insere(QStringLiteral("INSERT INTO QVR_PRODUTOS (IDPRODUTO, COD_QVR_PROD, DESCRICAO_PROD, STATUS) VALUES (138, 'GW', 'Gateway', 1)"));
    const long medidor = produto(QStringLiteral("MED"), QStringLiteral("Medidor"));
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("KPZ.ini"));

    struct Caso {
        const char* nome;
        bool editorAberto;
        long produtoSelecionado;   // -1: no selection
        QString produtoUnitario;   // KPZ.ini setting; empty = not set
        QString quantidade;
        bool livre;
    } casos[] = {
        {"sem editor", false, 0, {}, QStringLiteral("1"), false},
        {"produto 138", true, 138, {}, QStringLiteral("1"), false},
        {"outro produto", true, medidor, {}, QStringLiteral("7"), true},
        {"sem produto escolhido", true, -1, {}, QStringLiteral("1"), false},
        {"produto unitário configurado", true, medidor, QString::number(medidor), QStringLiteral("1"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ini);
        GuardaEstado local(ini);
        if (!c.produtoUnitario.isEmpty())
            WritePrivateProfileString(QStringLiteral("PRODUCAO"), QStringLiteral("ProdutoEntregaUnitaria"), c.produtoUnitario, ini);
        if (c.editorAberto) {
            auto* op = Forms::get<frmOrdemProducao>(QStringLiteral("frmOrdemProducao"));
            op->DefineAcaoOP(aeNovo);
            auto* cbo = op->findChild<QComboBox*>(QStringLiteral("cboProduto"));
            ASSERT_TRUE(cbo);
            cbo->setCurrentIndex(c.produtoSelecionado < 0 ? -1 : cbo->findData(int(c.produtoSelecionado)));
            if (c.produtoSelecionado >= 0)
                ASSERT_GE(cbo->currentIndex(), 0);
            op->findChild<QLineEdit*>(QStringLiteral("txtQtdeRestante"))->setText(QStringLiteral("7"));
        }
        auto* f = abre(acme);
        f->txtQtdeBaixa->setText(QStringLiteral("3"));
        f->Form_Activate();
        EXPECT_EQ(f->txtQtdeBaixa->text(), c.quantidade);
        EXPECT_EQ(f->txtQtdeBaixa->isEnabled(), c.livre);
        Forms::unloadAll();
    }

    // Salvar refuses what the opener could not store, and keeps the dialog open.
    auto* op = Forms::get<frmOrdemProducao>(QStringLiteral("frmOrdemProducao"));
    op->DefineAcaoOP(aeNovo);
    auto* cbo = op->findChild<QComboBox*>(QStringLiteral("cboProduto"));
    cbo->setCurrentIndex(cbo->findData(int(medidor)));
    op->findChild<QLineEdit*>(QStringLiteral("txtQtdeRestante"))->setText(QStringLiteral("7"));
    const struct {
        QString qtde, data;
        bool aceita;
    } entradas[] = {
        {QStringLiteral("0"), QStringLiteral("01/02/2026"), false},
        {QStringLiteral("8"), QStringLiteral("01/02/2026"), false},
        {QStringLiteral("2,5"), QStringLiteral("01/02/2026"), false},
        {QStringLiteral("abc"), QStringLiteral("01/02/2026"), false},
        {QStringLiteral("7"), QStringLiteral("31/02/2026"), false},
        {QStringLiteral("7"), QString(), false},
        {QStringLiteral("7"), QStringLiteral("01/02/2026"), true},
        {QStringLiteral(" 1 "), QStringLiteral("01/02/2026"), true},
    };
    for (const auto& e : entradas) {
        SCOPED_TRACE((e.qtde + QLatin1Char('|') + e.data).toStdString());
        intBotaoBaixaOP = 0;
        mensagens::clear();
        auto* f = abre(acme);
        f->Form_Activate();
        f->txtQtdeBaixa->setText(e.qtde);
        f->txtDataBaixa->setText(e.data);
        f->cmdSalvar_Click();
        EXPECT_EQ(intBotaoBaixaOP, e.aceita ? 1 : 2);
        EXPECT_EQ(mensagens::shown().size(), e.aceita ? 0u : 1u);
        Forms::unload(kBaixa);
    }
}

TEST_F(BaixaOP, PhoneKeepsOnlyItsDigitsOnLeavingTheBox)
{
    auto* f = abre(acme);
    f->show();
    const struct {
        QString digitado, esperado;
    } casos[] = {
        {QStringLiteral(" (11) 9876-5432 "), QStringLiteral("1198765432")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral("011 3333 4444"), QStringLiteral("01133334444")},
    };
    for (const auto& c : casos) {
        f->txtNumTelefone->setText(c.digitado);
        QFocusEvent saida(QEvent::FocusOut);
        QCoreApplication::sendEvent(f->txtNumTelefone, &saida);
        EXPECT_EQ(f->txtNumTelefone->text(), c.esperado) << c.digitado.toStdString();
    }
    // A letter still goes in (after a beep); Esc in the phone box cancels.
    f->txtNumTelefone->clear();
    QTest::keyClicks(f->txtNumTelefone, QStringLiteral("1a"));
    EXPECT_EQ(f->txtNumTelefone->text(), QStringLiteral("1a"));
    // Operators: the five entries, none chosen.
    EXPECT_EQ(f->cboOperadora->count(), 5);
    EXPECT_EQ(f->cboOperadora->currentIndex(), -1);
    EXPECT_EQ(f->txtDataBaixa->text(), rt::Format(rt::Now(), u"dd/mm/yyyy"));
}

TEST_F(BaixaOP, LocalizarWritesThePickersAnswerBack)
{
    contrato(45, 0, acme, acme, 0, 1, QStringLiteral("Matriz"));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO, PERDATOTAL, ID_SAT) VALUES ('Acme GW', 9001, 0, 0, 0)")));
    const long gw = long(dbs.portal().lastInsertId());
    auto* f = abre(acme);
    f->Form_Activate();
    EXPECT_EQ(f->lblControlador->text(), QString::fromUtf8("Não definido"));

    // A gateway chosen: its id and name come back.
    mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* d) {
        auto* p = static_cast<frmLocalizaController*>(d);
        EXPECT_EQ(p->origem(), ofEntregaOP2);
        EXPECT_EQ(p->txtNomeGW->text(), QStringLiteral("Acme"));
        p->BuscaControolers();
        EXPECT_EQ(p->linhas().size(), 1);
        for (int i = 0; i < p->linhas().size(); ++i)
            if (p->linhas()[i].idController == gw)
                p->Escolhe(i);
    });
    f->cmdControlador_Click();
    EXPECT_EQ(f->lngIdController, gw);
    EXPECT_EQ(f->lblControlador->text(), QStringLiteral("Acme GW"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLocalizaController")));

    // "Desmarca GW": no gateway, "Não definido" after the reactivation.
    mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* d) { static_cast<frmLocalizaController*>(d)->Desmarca(); });
    f->cmdControlador_Click();
    EXPECT_EQ(f->lngIdController, 0);
    EXPECT_EQ(f->lblControlador->text(), QString::fromUtf8("Não definido"));
}

} // namespace
