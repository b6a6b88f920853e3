// The franchise and special-services editors with their loaders, and the contract models screen with
// its price table: a new franchise opens the annexes of its company, rescinding a franchise rescinds its
// annexes, a special contract takes the next annex number and keeps its debit or credit, and a model's
// prices reach the contract lines.
#include "../EditorContratoTeste.h"

#include "ArquivoBanco.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/franchise/frmContratoFranquia.h"
#include "contracts/franchise/frmContratoServico.h"
#include "contracts/franchise/frmModContratos.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/frmReajustes.h"
#include "contracts/registry/frmRescisao.h"
#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modTelaContrato.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "customers/records/frmEmpresasEdit.h"
#include "core/grid/ListaGrid.h"
#include "core/text/Runtime.h"
#include "shell/modDireitos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include "core/forms/ControlesTag.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <optional>
#include <tuple>
#include "ConsultaFeita.h"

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
        BuscaTiposServicos(ConsultaFeita());
    }
    // The models screen's spreadsheet asked for and confirmed: the files it left in the program folder.
    static QStringList exporta(frmModContratos* f)
    {
        mensagens::queueAnswer(vbYes);
        f->cmdPlanilha_Click();
        return QDir(ProgramFolder()).entryList({QStringLiteral("CONTRATOS_*.csv")}, QDir::Files);
    }
    long franquiaGravada(long numero, Colunas extra = {})
    {
        const QDateTime inicio = rt::DataHora(QDate::currentDate().addYears(-1));
        return contratoComColunas(
            {{"NUM_CONTRATO_CONT", n(numero)}, {"NUM_ANEXO_CONT", "0"}, {"TIPO_CONTRATO", "1"}, {"IDEMPRESA_CONT", n(empresa)},
             {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", "0"}, {"DATA_INICIO_CONT", sqlData(inicio)},
             {"DATA_FINAL_CONT", sqlData(inicio.addYears(5))}, {"DATA_BASE_REAJ", sqlData(inicio)},
             {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}, {"DESCRICAO_CONT", "'Franquia Norte'"},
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
        EXPECT_EQ(f->cboContato->currentText(), QStringLiteral("Ana"));   // the company's first contact
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
        f->txtDescricao->setText(QStringLiteral("Franquia d'Norte"));
        f->chkAntecipado->setChecked(true);
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(franquia, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_TRUE(anexos->isEnabled());
    const long ana = conta(QStringLiteral("SELECT IDCONTATO FROM QVR_CONTATOS WHERE IDEmpresa=") + n(empresa));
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
    EXPECT_EQ(rs->field(QStringLiteral("ID_PESSOA_CONTATO")).toLong(), ana);
    const long numero = rs->field(QStringLiteral("NUM_CONTRATO_CONT")).toLong();
    rs.reset();
    // The window lists the new franchise once its editor has closed.
    bool listada = false;
    for (const LinhaContrato& l : janela->linhas())
        listada = listada || (l.NumContrato == numero && l.NumAnexo == 0);
    EXPECT_TRUE(listada);
}

// A new franchise without a number, or ending before it starts, is refused and nothing is stored; a
// new one has nothing to rescind yet.
TEST_F(ContratosFranquia, ANewFranchiseWithoutNumberOrEndingBeforeItStartsIsRefused)
{
    auto* janela = janelaDaEmpresa();
    auto* franquia = janela->findChild<QPushButton*>(QStringLiteral("cmdContFranquia"));
    ASSERT_TRUE(franquia && franquia->isEnabled());
    const QString antes = contratos();
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmContratoFranquia"), [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoFranquia*>(d);
        f->Form_Activate();
        EXPECT_FALSE(f->cmdRescindir->isEnabled());
        const QString numero = f->txtNumContrato->text(), fim = f->txtDataFinal->text();
        struct Caso {
            QString numero, fim, mensagem;
        } const casos[] = {
            {QStringLiteral("0"), fim, QString::fromUtf8("Contrato sem número !!!")},
            {numero, QStringLiteral("01/01/2000"), QString::fromUtf8("Data final inválida !!!")},
        };
        for (const Caso& c : casos) {
            mensagens::clear();
            f->txtNumContrato->setText(c.numero);
            f->txtDataFinal->setText(c.fim);
            f->cmdSalvar_Click();
            EXPECT_EQ(mensagens::last().prompt, c.mensagem);
        }
    });
    QTest::mouseClick(franquia, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_EQ(contratos(), antes);
}

// A new franchise takes its number inside its save: a numbering that cannot be read there (that read
// alone failing) stores nothing, reserves nothing and says so, the editor left open with what was
// typed; saved again, it is stored under the number the editor showed.
TEST_F(ContratosFranquia, ANewFranchiseWhoseNumberCannotBeTakenIsNotStored)
{
    auto* janela = janelaDaEmpresa();
    auto* franquia = janela->findChild<QPushButton*>(QStringLiteral("cmdContFranquia"));
    ASSERT_TRUE(franquia && franquia->isEnabled());
    mensagens::clear();
    bool mostrou = false;
    QString antes, reservadas, recusa;
    long numero = 0;
    mensagens::onNextModal(QStringLiteral("frmContratoFranquia"), [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoFranquia*>(d);
        f->Form_Activate();
        numero = long(NumeroCaixaContrato(f->txtNumContrato->text()));
        ASSERT_GT(numero, 0);
        f->txtDescricao->setText(QStringLiteral("Franquia Nova"));
        antes = contratos();
        reservadas = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_NUMEROS_CONTRATOS"));
        {
            LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT TOP 3 NUM_CONTRATO_CONT FROM QVR_CONTRATOS"),
                                          {QStringLiteral("QVR_CONTRATOS")});
            f->cmdSalvar_Click();
            EXPECT_TRUE(negada.recusou());
        }
        recusa = mensagens::last().prompt;
        EXPECT_EQ(contratos(), antes);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_NUMEROS_CONTRATOS")), reservadas);
        ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmContratoFranquia")));
        EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Franquia Nova"));
        mensagens::clear();
        f->cmdSalvar_Click();
        if (Forms::isLoaded(QStringLiteral("frmContratoFranquia")))
            f->unload();
    });
    QTest::mouseClick(franquia, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_EQ(recusa, QString::fromUtf8("O contrato não foi gravado: não foi possível obter um número para o contrato")) << recusa.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE DESCRICAO_CONT='Franquia Nova' AND NUM_CONTRATO_CONT=") + n(numero)), 1);
    EXPECT_EQ(mensagens::shown().size(), 0);
}

TEST_F(ContratosFranquia, RescindingAFranchiseRescindsItsAnnexesTogether)
{
    franquiaGravada(300, {{"PROFORMA", "1"}, {"GERENTEID", "NULL"}, {"DESCRICAO_CONT", "NULL"}, {"FREQUENCIA_REAJUSTE_CONT", "NULL"},
                          {"INDICE_REAJUSTE_CONT", "9"}});
    for (int a = 1; a <= 2; ++a)
        insere({{"NUM_CONTRATO_CONT", "300"}, {"NUM_ANEXO_CONT", n(a)}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(empresa)},
                {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    insere({{"NUM_CONTRATO_CONT", "301"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}, {"IDEMPRESA_CONT", n(empresa)},
            {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}});
    const QString data = rt::Format(rt::DataHora(QDate::currentDate().addDays(10)), u"dd/mm/yyyy");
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
                    + sqlData(rt::DataHora(QDate(2029, 1, 1)))),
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
        EXPECT_FALSE(f->cmdRescindir->isEnabled());   // nothing stored to rescind yet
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
    EXPECT_EQ(rs->field(QStringLiteral("PLANO_CONT")).toLong(), 2);   // the Special plan, as a new one shows it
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
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_SERV_ESP=0 WHERE TIPO_CONTRATO=3")));
    mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
        EXPECT_EQ(qobject_cast<frmContratoServico*>(d)->cboTipo->currentText(), QString::fromUtf8("Débito"));
    });
    ExibeFormContratoServico(400, 2);
}

// Each text of these editors reaches its column as its box shows it: the special service's text stops at
// what DESCR_SERV_ESP holds as it is typed, the franchise's notes at OBSERVACOES's 2000 characters, and
// the models screen's new model is named in an input box that takes what its column holds. The
// franchise's annex beside them keeps its row.
TEST_F(ContratosFranquia, EachTextReachesItsColumnAsItsBoxShowsIt)
{
    franquiaGravada(400);
    const long anexo = franquiaGravada(400, {{"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"}});
    const QString anexoAntes = contrato(anexo);
    auto* janela = janelaDaEmpresa();
    QString servicoMostrado;
    mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
        auto* f = qobject_cast<frmContratoServico*>(d);
        f->Form_Activate();
        DigitaNaCaixa(f->txtQtde[0], QStringLiteral("1"));
        DigitaNaCaixa(f->txtServicoContratado, QString(200, u's'));
        servicoMostrado = f->txtServicoContratado->text();
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdServicos")), Qt::LeftButton);
    EXPECT_EQ(servicoMostrado, QString(150, u's'));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCR_SERV_ESP FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=3")).toString(), servicoMostrado);

    QString notasMostradas;
    mensagens::onNextModal(QStringLiteral("frmContratoFranquia"), [&](QDialog* d) {
        auto* f = qobject_cast<frmContratoFranquia*>(d);
        f->Form_Activate();
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
        f->txtObs->setFocus();
        QTest::keyClicks(f->txtObs, QString(1990, u'n'));
        QTest::keyClicks(f->txtObs, QStringLiteral(" FIM DAS NOTAS"));
        notasMostradas = Texto(f->txtObs);
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContFranquia")), Qt::LeftButton);
    EXPECT_TRUE(notasMostradas == QString(1990, u'n') + QStringLiteral(" FIM DAS N")) << notasMostradas.size();
    EXPECT_TRUE(valor(QStringLiteral("SELECT OBSERVACOES FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=1 AND NUM_CONTRATO_CONT<>400")).toString()
                == notasMostradas);

    auto* modelos = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    ASSERT_TRUE(modelos);
    mensagens::clear();
    mensagens::queueInput(QString(120, u'm'));
    modelos->cmdNovo_Click();
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::shown().first().maximo, 100);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_MODELOSCONTRATOS WHERE Descr_Mod_Contrato='") + QString(100, u'm')
                    + QStringLiteral("'")).toInt(),
              1);
    Forms::unload(QStringLiteral("frmModContratos"));
    EXPECT_EQ(contrato(anexo), anexoAntes);
}

// The special-services line typed key by key: box, totals and stored row read one number; an amount
// that is no number stops the save by its name.
TEST_F(ContratosFranquia, SpecialServicesAmountsTypedKeyByKeyAreReadWhole)
{
    franquiaGravada(400);
    auto* janela = janelaDaEmpresa();
    const auto novo = [&](const std::function<void(frmContratoServico*)>& preenche) {
        mensagens::onNextModal(QStringLiteral("frmContratoServico"), [&](QDialog* d) {
            auto* f = qobject_cast<frmContratoServico*>(d);
            f->Form_Activate();
            DigitaNaCaixa(f->txtQtde[0], QStringLiteral("1"));
            preenche(f);
            f->cmdSalvar_Click();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdServicos")), Qt::LeftButton);
        Forms::unload(QStringLiteral("frmContratoServico"));
    };
    for (const ValorDigitado& c : kValoresDigitados) {
        SCOPED_TRACE(c.digitado);
        const QString digitado = QString::fromLatin1(c.digitado);
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=3")));
        novo([&](frmContratoServico* f) {
            for (QLineEdit* t : {f->txtAdesao[0], f->txtMensal[0]}) {
                DigitaNaCaixa(t, digitado);
                EXPECT_EQ(t->text(), digitado) << t->objectName().toStdString();
            }
        });
        const QString onde = QStringLiteral(" FROM QVR_CONTRATOS WHERE TIPO_CONTRATO=3");
        ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*)") + onde), 1);
        for (const char* coluna : {"PRECO_ADESAO_SERV_ESP", "PRECO_MENSAL_SERV_ESP", "TOTAL_ADESAO", "TOTAL_MENSAL"})
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT ") + QLatin1String(coluna) + onde).toDouble(), c.valor) << coluna;
    }
    const QString tabela = contratos();
    mensagens::clear();
    novo([](frmContratoServico* f) { DigitaNaCaixa(f->txtMensal[0], QStringLiteral("15,5,0")); });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Mensalidade !!!"));
    EXPECT_EQ(contratos(), tabela);
}

// The model's prices typed key by key: box, price grid and stored price read one number; a price that
// is no number is refused by its name and the row keeps its price.
TEST_F(ContratosFranquia, ModelPricesTypedKeyByKeyAreReadWhole)
{
    auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    f->Form_Activate();
    f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
    ASSERT_EQ(f->modeloAtual(), modelo);
    for (const ValorDigitado& c : kValoresDigitados) {
        SCOPED_TRACE(c.digitado);
        const QString digitado = QString::fromLatin1(c.digitado);
        f->GridPrecos->setRegistroAtual(0);
        for (QLineEdit* t : {f->txtTaxaAdesao, f->txtNotaFiscal, f->txtMensalidade}) {
            DigitaNaCaixa(t, digitado);
            EXPECT_EQ(t->text(), digitado) << t->objectName().toStdString();
        }
        f->AplicaPrecosLinha();
        for (int coluna = 1; coluna <= 3; ++coluna)
            EXPECT_EQ(f->GridPrecos->modelo()->index(0, coluna).data().toString(), QString::fromLatin1(c.exibido)) << coluna;
        f->cmdSalvar_Click();
        double taxa = 0, nf = 0, mensal = 0;
        long idPreco = 0;
        BuscaPrecosContrato(modelo, 1, taxa, nf, mensal, idPreco, ConsultaFeita());
        EXPECT_DOUBLE_EQ(taxa, c.valor);
        EXPECT_DOUBLE_EQ(nf, c.valor);
        EXPECT_DOUBLE_EQ(mensal, c.valor);
    }
    mensagens::clear();
    f->GridPrecos->setRegistroAtual(0);
    DigitaNaCaixa(f->txtMensalidade, QStringLiteral("R$ 1.2.3"));
    f->AplicaPrecosLinha();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Mensalidade !!!"));
    EXPECT_EQ(f->GridPrecos->modelo()->index(0, 3).data().toString(), QStringLiteral("0,99"));
    // The readjustment's percentage is read the same way, and one that is no number is named.
    const auto reajusta = [&](const QString& percentual) {
        mensagens::onNextModal(QStringLiteral("frmReajustePrecos"), [&](QDialog* d) {
            auto* r = qobject_cast<frmReajustePrecos*>(d);
            DigitaNaCaixa(r->txtPercentual, percentual);
            r->cmdAplicar_Click();
        });
        f->cmdReajuste_Click();
    };
    reajusta(QStringLiteral("1.000,0"));
    EXPECT_EQ(f->GridPrecos->modelo()->index(0, 1).data().toString(), QStringLiteral("10,89"));
    reajusta(QStringLiteral("dez"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Reajuste (%) !!!"));
    EXPECT_EQ(f->GridPrecos->modelo()->index(0, 1).data().toString(), QStringLiteral("10,89"));
    Forms::unload(QStringLiteral("frmModContratos"));
}

// A price typed and not applied is stored by "&Salvar" as "&Aplicar" would have taken it; one that is
// no price is named, and the save stores nothing and keeps what was typed.
TEST_F(ContratosFranquia, ModelSaveStoresAPriceTypedWithoutApplyOrTellsItWasNot)
{
    auto& c = dbs.business();
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                                         "Valor_Mensalidade) VALUES (")
                          + n(modelo) + QStringLiteral(", 1, 300, 10, 80)")));
    auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    f->Form_Activate();
    f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
    f->GridPrecos->setRegistroAtual(0);
    DigitaNaCaixa(f->txtMensalidade, QStringLiteral("95"));
    f->cmdSalvar_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    double taxa = 0, nf = 0, mensal = 0;
    long idPreco = 0;
    BuscaPrecosContrato(modelo, 1, taxa, nf, mensal, idPreco, ConsultaFeita());
    EXPECT_DOUBLE_EQ(taxa, 300);
    EXPECT_DOUBLE_EQ(nf, 10);
    EXPECT_DOUBLE_EQ(mensal, 95);
    EXPECT_EQ(f->txtMensalidade->text(), QStringLiteral("95,00"));

    const auto tabelas = [&] {
        return despejo(c, QStringLiteral("SELECT * FROM QVR_MODELOSCONTRATOS ORDER BY 1")) + u'|'
            + despejo(c, QStringLiteral("SELECT * FROM QVR_PRECOSCONTRATOS ORDER BY 1"));
    };
    const QString antes = tabelas();
    f->txtDescricao->setText(QStringLiteral("Parceiro novo"));
    f->GridPrecos->setRegistroAtual(1);
    DigitaNaCaixa(f->txtTaxaAdesao, QStringLiteral("noventa"));
    f->cmdSalvar_Click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo Taxa de Adesão !!!"));
    EXPECT_EQ(tabelas(), antes);
    EXPECT_EQ(f->txtTaxaAdesao->text(), QStringLiteral("noventa"));
    EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Parceiro novo"));
    Forms::unload(QStringLiteral("frmModContratos"));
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
    // A 10 % readjustment of the working prices, stored only by the save; the period it proposes to
    // compute is the last twelve months.
    mensagens::onNextModal(QStringLiteral("frmReajustePrecos"), [&](QDialog* d) {
        auto* r = qobject_cast<frmReajustePrecos*>(d);
        EXPECT_EQ(r->txtInicio->text(), QDate::currentDate().addYears(-1).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(r->txtFim->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        r->txtPercentual->setText(QStringLiteral("10"));
        r->cmdAplicar_Click();
    });
    f->cmdReajuste_Click();
    double taxa = 0, nf = 0, mensal = 0;
    long idPreco = 0;
    BuscaPrecosContrato(7, 1, taxa, nf, mensal, idPreco, ConsultaFeita());
    EXPECT_EQ(idPreco, 0);
    f->chkSuporte->setChecked(true);
    f->cmdSalvar_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty());
    BuscaPrecosContrato(7, 1, taxa, nf, mensal, idPreco, ConsultaFeita());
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

// A model save the database refuses at a price line keeps nothing of it, and it is told once the
// transaction has ended: the audited write's message, then the save's own; another model's row and
// prices stay as stored.
TEST_F(ContratosFranquia, ARefusedModelSaveKeepsNothingAndIsToldAfterItsTransaction)
{
    auto& c = dbs.business();
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Vizinho', 1, 2)")));
    const long vizinho = long(c.lastInsertId());
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                                         "Valor_Mensalidade) VALUES (")
                          + n(vizinho) + QStringLiteral(", 1, 10, 1, 5)")));
    const QString antes = despejo(c, QStringLiteral("SELECT * FROM QVR_MODELOSCONTRATOS ORDER BY 1")) + u'|'
                          + despejo(c, QStringLiteral("SELECT * FROM QVR_PRECOSCONTRATOS ORDER BY 1"));
    auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    f->Form_Activate();
    f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
    ASSERT_EQ(f->modeloAtual(), modelo);
    f->txtDescricao->setText(QStringLiteral("Mudado"));
    f->GridPrecos->setRegistroAtual(0);
    f->txtMensalidade->setText(QStringLiteral("99"));
    f->AplicaPrecosLinha();
    ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("business.db")),
                     GatilhoRecusa(QStringLiteral("INSERT"), QStringLiteral("QVR_PRECOSCONTRATOS")));
    mensagens::clear();
    f->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::shown().at(0).prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
    EXPECT_TRUE(mensagens::shown().at(1).prompt.startsWith(QString::fromUtf8("O modelo não foi gravado: ")));
    EXPECT_EQ(despejo(c, QStringLiteral("SELECT * FROM QVR_MODELOSCONTRATOS ORDER BY 1")) + u'|'
                  + despejo(c, QStringLiteral("SELECT * FROM QVR_PRECOSCONTRATOS ORDER BY 1")),
              antes);
    EXPECT_FALSE(c.inTransaction());
}

// Another workstation changes what the prices shown hang on while the models screen is open (the model
// deactivated, a price row moved to another model or given another service, a service type
// deactivated or deleted): the save writes nothing and says so once its transaction is over. Another
// service's price corrected meanwhile is no such change: it stays, and this user's price is saved. The
// neighbour model and its prices stay as stored.
TEST_F(ContratosFranquia, AModelSaveOverRowsAnotherWorkstationChangedIsRefusedAndTold)
{
    auto& c = dbs.business();
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Vizinho', 1, 2)")));
    const long vizinho = long(c.lastInsertId());
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                                         "Valor_Mensalidade) VALUES (")
                          + n(vizinho) + QStringLiteral(", 1, 10, 1, 5)")));
    const QString sqlVizinho = QStringLiteral("SELECT * FROM QVR_PRECOSCONTRATOS WHERE ID_ModeloContrato=") + n(vizinho);
    const QString precosVizinho = despejo(c, sqlVizinho);
    const QString recusa = QString::fromUtf8(" por outro usuário: nada foi gravado.");
    const struct {
        const char* nome;
        const char* outraFaz; // {m} the model, {p1} {p2} its price rows of the two services
        const char* aviso;    // nullptr: saved
    } casos[] = {
        {"another service's price corrected", "UPDATE QVR_PRECOSCONTRATOS SET Valor_Mensalidade=25 WHERE ID_PrecoContrato={p2}", nullptr},
        {"model deactivated", "UPDATE QVR_MODELOSCONTRATOS SET ATIVO=0 WHERE ID_ModeloContrato={m}", "Este modelo de contrato foi desativado"},
        {"model deleted", "DELETE FROM QVR_MODELOSCONTRATOS WHERE ID_ModeloContrato={m}", "Este modelo de contrato foi excluído"},
        {"price row moved to another model", "UPDATE QVR_PRECOSCONTRATOS SET ID_ModeloContrato=0 WHERE ID_PrecoContrato={p2}",
         "Os preços deste modelo de contrato foram excluídos"},
        {"price row given another service", "UPDATE QVR_PRECOSCONTRATOS SET CodigoServico=2 WHERE ID_PrecoContrato={p1}",
         "Os preços deste modelo de contrato foram alterados"},
        {"service type deactivated", "UPDATE QVR_TIPOSSERVICOS SET DESATIVADO=1 WHERE ID_TipoServico=2",
         "Um tipo de serviço deste modelo foi desativado ou excluído"},
        {"service type deleted", "DELETE FROM QVR_TIPOSSERVICOS WHERE ID_TipoServico=2", "Um tipo de serviço deste modelo foi desativado ou excluído"},
    };
    int caso = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(c.execute(QStringLiteral("UPDATE QVR_TIPOSSERVICOS SET DESATIVADO=0")));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Caso ")
                              + n(++caso) + QStringLiteral("', 1, 3)")));
        const long m = long(c.lastInsertId());
        long p[2] = {0, 0};
        for (int t = 0; t < 2; ++t) {
            ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                 "Nota_Fiscal, Valor_Mensalidade) VALUES (")
                                  + n(m) + QStringLiteral(", ") + n(t + 1) + QStringLiteral(", 10, 1, 5)")));
            p[t] = long(c.lastInsertId());
        }
        auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
        f->Form_Activate();
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, m));
        ASSERT_EQ(f->modeloAtual(), m);
        f->GridPrecos->setRegistroAtual(0);
        f->txtMensalidade->setText(QStringLiteral("12"));
        ASSERT_TRUE(f->AplicaPrecosLinha());
        ASSERT_TRUE(outra.execute(QString::fromLatin1(k.outraFaz)
                                      .replace(QStringLiteral("{m}"), n(m))
                                      .replace(QStringLiteral("{p1}"), n(p[0]))
                                      .replace(QStringLiteral("{p2}"), n(p[1]))));
        const QString todos = QStringLiteral("SELECT * FROM QVR_MODELOSCONTRATOS ORDER BY 1");
        const QString precos = QStringLiteral("SELECT * FROM QVR_PRECOSCONTRATOS ORDER BY 1");
        const QString antes = despejo(c, todos) + u'|' + despejo(c, precos);
        mensagens::clear();
        f->cmdSalvar_Click();
        if (k.aviso) {
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(k.aviso) + recusa);
            EXPECT_EQ(despejo(c, todos) + u'|' + despejo(c, precos), antes);
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty());
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Valor_Mensalidade FROM QVR_PRECOSCONTRATOS WHERE ID_PrecoContrato=") + n(p[0]))
                                 .toDouble(),
                             12);
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Valor_Mensalidade FROM QVR_PRECOSCONTRATOS WHERE ID_PrecoContrato=") + n(p[1]))
                                 .toDouble(),
                             25);
        }
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(despejo(c, sqlVizinho), precosVizinho);
        Forms::unload(QStringLiteral("frmModContratos"));
    }
}

// The models screen shows what it read of a model; what it could not read is no zero: each read failing
// alone (the service types, the model's row, its prices), the screen says so, "Salvar" writes nothing
// (no second all-zero price row, no name wiped) and the spreadsheet writes no file of zeros; the other
// model and its prices stay as stored. Read again whole, the model is saved over its own rows and
// exported.
TEST_F(ContratosFranquia, AModelThatCouldNotBeReadWholeIsToldAndNotSaved)
{
    auto& c = dbs.business();
    ASSERT_TRUE(c.execute(QStringLiteral("UPDATE QVR_MODELOSCONTRATOS SET ORDEM=9 WHERE ID_ModeloContrato=") + n(modelo)));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('Vizinho', 1, 2)")));
    const long vizinho = long(c.lastInsertId());
    for (const auto& [m, servico, mensal] : {std::tuple{modelo, 1, 90}, std::tuple{modelo, 2, 40}, std::tuple{vizinho, 1, 5}})
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                             "Nota_Fiscal, Valor_Mensalidade) VALUES (%1, %2, 500, 50, %3)")
                                  .arg(m)
                                  .arg(servico)
                                  .arg(mensal)));
    const auto tudo = [&] {
        return despejo(c, QStringLiteral("SELECT * FROM QVR_MODELOSCONTRATOS ORDER BY 1")) + u'|'
               + despejo(c, QStringLiteral("SELECT * FROM QVR_PRECOSCONTRATOS ORDER BY 1"));
    };
    const QString antes = tudo();
    struct Caso {
        const char* nome;
        const char* trecho;
        const char* tabela;
        const char* registro; // the log line the failure leaves (nullptr: not checked here)
    };
    const Caso casos[] = {
        {"service types", "FROM QVR_TIPOSSERVICOS", "QVR_TIPOSSERVICOS", nullptr},
        {"the model's row", "RECEBE_COMISSAO FROM QVR_MODELOSCONTRATOS", "QVR_MODELOSCONTRATOS", nullptr},
        {"its prices", "FROM QVR_PRECOSCONTRATOS", "QVR_PRECOSCONTRATOS", nullptr},
        // Read whole for the screen, then the rows the save checks again cannot be kept.
        {"the rows the save checks again", "SELECT ATIVO FROM QVR_MODELOSCONTRATOS", "QVR_MODELOSCONTRATOS",
         "frmModContratos.MostraModelo - Erro: "},
    };
    const QString naoLido = QString::fromUtf8("Não foi possível ler o modelo e seus preços do banco de dados: os valores "
                                              "mostrados não são os gravados e não serão salvos.");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        mensagens::clear();
        mensagens::setScripted(true);
        const QString logAntes = log();
        frmModContratos* f = nullptr;
        {
            LeituraNegadaNoComando negada(c, QLatin1String(caso.trecho), {QLatin1String(caso.tabela)});
            f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
            EXPECT_TRUE(negada.recusou());
        }
        ASSERT_NE(f, nullptr);
        f->Form_Activate();
        ASSERT_EQ(f->modeloAtual(), modelo);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, naoLido);
        if (caso.registro)
            EXPECT_TRUE(log().mid(logAntes.size()).contains(QLatin1String(caso.registro)));
        mensagens::clear();
        mensagens::setScripted(true);
        f->cmdSalvar_Click();
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Este registro não pôde ser lido por inteiro")));
        EXPECT_EQ(tudo(), antes);
        EXPECT_TRUE(exporta(f).isEmpty());
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A lista não pôde ser lida por inteiro do banco de dados: o arquivo não foi gerado."));
        Forms::unload(QStringLiteral("frmModContratos"));
        // The types read again: the next screen reads them whole (start-up keeps what it read).
        BuscaTiposServicos(ConsultaFeita());
    }

    // The model shown again after a failed read is read whole and saves over its own rows.
    mensagens::clear();
    mensagens::setScripted(true);
    auto* f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
    f->Form_Activate();
    {
        LeituraNegadaNoComando negada(c, QStringLiteral("FROM QVR_PRECOSCONTRATOS"), {QStringLiteral("QVR_PRECOSCONTRATOS")});
        f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, vizinho));
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(mensagens::shown().size(), 1);
    f->cboModContrato->setCurrentIndex(RetornaModContratoIndex(f, modelo));
    EXPECT_EQ(f->GridPrecos->modelo()->index(1, 3).data().toString(), QStringLiteral("40,00"));
    f->cmdSalvar_Click();
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(tudo(), antes);
    const QStringList arquivos = exporta(f);
    ASSERT_EQ(arquivos.size(), 1);
    QFile csv(QDir(ProgramFolder()).filePath(arquivos.first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromAnsi(csv.readAll()).contains(QStringLiteral("40,00")));
    Forms::unload(QStringLiteral("frmModContratos"));
}

// The models' list of the models screen that could not be read whole is told, at the opening and
// when it is filled again after "Novo": a model missing from it is no model never made; the service
// types it shows under no model export no price table of zeros.
TEST_F(ContratosFranquia, AModelsListThatCouldNotBeReadIsTold)
{
    const QString aviso = QString::fromUtf8("Não foi possível ler a lista de modelos de contrato do banco de dados: ela está incompleta.");
    const QString lista = QStringLiteral("FROM QVR_MODELOSCONTRATOS WHERE ATIVO=1");
    mensagens::clear();
    mensagens::setScripted(true);
    frmModContratos* f = nullptr;
    {
        LeituraNegadaNoComando negada(dbs.business(), lista, {QStringLiteral("QVR_MODELOSCONTRATOS")});
        f = Forms::get<frmModContratos>(QStringLiteral("frmModContratos"));
        EXPECT_TRUE(negada.recusou());
    }
    ASSERT_NE(f, nullptr);
    const auto avisado = [&] {
        return std::any_of(mensagens::shown().cbegin(), mensagens::shown().cend(), [&](const auto& m) { return m.prompt == aviso; });
    };
    EXPECT_TRUE(avisado());
    EXPECT_EQ(f->modeloAtual(), 0);
    EXPECT_TRUE(exporta(f).isEmpty());
    mensagens::clear();
    mensagens::queueInput(QStringLiteral("Modelo Novo"));
    {
        LeituraNegadaNoComando negada(dbs.business(), lista, {QStringLiteral("QVR_MODELOSCONTRATOS")});
        f->cmdNovo_Click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_TRUE(avisado());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM QVR_MODELOSCONTRATOS WHERE Descr_Mod_Contrato='Modelo Novo'")).toInt(), 1);
    Forms::unload(QStringLiteral("frmModContratos"));
}

// A contract line's service chosen while its prices cannot be read keeps the prices typed in it, and
// says so; read again, the line takes the model's prices. The editor's line named a service without its
// prices meanwhile, so it is marked as not read whole: its save stores nothing.
TEST_F(ContratosFranquia, ALinesServiceWhosePricesCouldNotBeReadKeepsThePricesTyped)
{
    auto& c = dbs.business();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_MODELOSCONTRATOS (Descr_Mod_Contrato, ATIVO, ORDEM) VALUES ('M', 1, 0)")));
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, Nota_Fiscal, "
                                         "Valor_Mensalidade) VALUES (7, 1, 1375, 110, 219.89)")));
    mensagens::clear();
    mensagens::setScripted(true);
    auto* m = Forms::get<frmContratoMonit>(QStringLiteral("frmContratoMonit"));
    m->RecebeIdEmpresaContMonit(empresa);
    m->DefineAcaoCM(1);
    m->Form_Activate();
    m->txtAdesao[0]->setText(QStringLiteral("250,00"));
    m->txtMensal[0]->setText(QStringLiteral("80,00"));
    {
        LeituraNegadaNoComando negada(c, QStringLiteral("FROM QVR_PRECOSCONTRATOS"), {QStringLiteral("QVR_PRECOSCONTRATOS")});
        m->cboServico[0]->setCurrentIndex(1);
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(m->txtAdesao[0]->text(), QStringLiteral("250,00"));
    EXPECT_EQ(m->txtMensal[0]->text(), QStringLiteral("80,00"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Não foi possível ler os preços do serviço no banco de dados: "
                                                          "os valores da linha não foram mudados."));
    m->cboServico[0]->setCurrentIndex(0);
    m->cboServico[0]->setCurrentIndex(1);
    EXPECT_EQ(m->txtAdesao[0]->text(), QStringLiteral("1.375,00"));
    EXPECT_EQ(m->txtMensal[0]->text(), QStringLiteral("219,89"));
    EXPECT_EQ(mensagens::shown().size(), 1);
    const QString antes = despejo(c, QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO"));
    m->cmdSalvar_Click();
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Este registro não pôde ser lido por inteiro do banco de dados; gravá-lo "
                                                          "apagaria o que não foi lido.\rNada foi gravado."));
    EXPECT_EQ(despejo(c, QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")), antes);
    Forms::unload(QStringLiteral("frmContratoMonit"));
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

// ---- what a save keeps --------------------------------------------------------------------------

// Neighbours of the franchise and special-services writes: franchise 310 of Parceira Norte with
// annexes in every state and a special-services contract, and another company with its own
// franchise 320 and annex.
class FranquiaVizinhos : public ContratosFranquia {
protected:
    void SetUp() override
    {
        ContratosFranquia::SetUp();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Telefone='(91) 98765.4321' WHERE IDEmpresa=") + n(empresa)));
        ana = conta(QStringLiteral("SELECT IDCONTATO FROM QVR_CONTATOS WHERE IDEmpresa=") + n(empresa));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Outra Ltda', 'Outra')")));
        outra = long(c.lastInsertId());
        const QDateTime hoje = rt::Date();
        id310 = franquiaGravada(310, {{"ID_PESSOA_CONTATO", n(ana)}});
        auto anexo = [&](long numero, long a, long tipo, const QString& rescisao, long dona) {
            return contratoComColunas({{"NUM_CONTRATO_CONT", n(numero)}, {"NUM_ANEXO_CONT", n(a)}, {"TIPO_CONTRATO", n(tipo)},
                                       {"IDEMPRESA_CONT", n(dona)}, {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", "0"},
                                       {"DATA_INICIO_CONT", sqlData(hoje.addMonths(-3))}, {"DATA_FINAL_CONT", sqlData(hoje.addYears(2))},
                                       {"DATA_BASE_REAJ", sqlData(hoje.addMonths(-3))}, {"DATA_RESCISAO_CONT", rescisao},
                                       {"QTDE_SERV_ESP", "2"}, {"PRECO_ADESAO_SERV_ESP", "50"}, {"PRECO_MENSAL_SERV_ESP", "15"},
                                       {"TOTAL_ADESAO", "100"}, {"TOTAL_MENSAL", "30"}},
                                      {});
        };
        const QString aberta = sqlData(rt::DataHora(QDate(2030, 1, 1)));
        emVigor = anexo(310, 1, 2, aberta, empresa);
        rescindido = anexo(310, 2, 2, sqlData(hoje.addDays(-20)), empresa);
        antes = anexo(310, 3, 2, sqlData(hoje.addDays(5)), empresa);
        semData = anexo(310, 4, 2, QStringLiteral("NULL"), empresa);
        servicos = anexo(310, 5, 3, aberta, empresa);
        franquiaGravada(320, {{"IDEMPRESA_CONT", n(outra)}});
        anexo(320, 1, 2, aberta, outra);
    }
    QVariant rescisao(long id)
    {
        return valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id));
    }
    QString exceto(const QList<long>& ids)
    {
        QStringList t;
        for (long id : ids)
            t << n(id);
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO NOT IN (") + t.join(u',')
                                           + QStringLiteral(") ORDER BY ID_CONTRATO"));
    }
    template <class Editor>
    bool abreEditor(const QString& nome, const std::function<void()>& carrega, const std::function<void(Editor*)>& acao)
    {
        return abreNoEditor<Editor>(nome, carrega, acao);
    }
    long ana = 0, outra = 0, id310 = 0, emVigor = 0, rescindido = 0, antes = 0, semData = 0, servicos = 0;
};

// "&Rescindir" gives the franchise's date to an annex without a rescission (Null or the stored "no
// rescission" date 01/01/2030) or with one after both today and that date; every other annex, the
// special-services contract and other franchises keep theirs. Chosen dates in the past, ahead, on and
// after 01/01/2030.
TEST_F(FranquiaVizinhos, RescindingTouchesOnlyTheAnnexesStillRunning)
{
    const QDateTime hoje = rt::Date();
    const QDateTime aberta = rt::DataHora(QDate(2030, 1, 1));
    auto anexo = [&](long a, const QDateTime& rescisao) {
        return contratoComColunas({{"NUM_CONTRATO_CONT", "310"}, {"NUM_ANEXO_CONT", n(a)}, {"TIPO_CONTRATO", "2"},
                                   {"IDEMPRESA_CONT", n(empresa)}, {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", "0"},
                                   {"DATA_INICIO_CONT", sqlData(hoje.addMonths(-3))}, {"DATA_FINAL_CONT", sqlData(hoje.addYears(2))},
                                   {"DATA_BASE_REAJ", sqlData(hoje.addMonths(-3))}, {"DATA_RESCISAO_CONT", sqlData(rescisao)}},
                                  {});
    };
    // The annexes, each with the rescission it holds before every case.
    const QList<std::pair<long, QVariant>> guardadas = {
        {semData, QVariant()},
        {emVigor, aberta},
        {anexo(6, rt::DataHora(QDate(2035, 3, 1))), rt::DataHora(QDate(2035, 3, 1))},
        {rescindido, hoje.addDays(-20)},
        {antes, hoje.addDays(5)},
        {anexo(7, rt::DataHora(QDate(2030, 6, 1))), rt::DataHora(QDate(2030, 6, 1))},
        {anexo(8, hoje.addDays(-5)), hoje.addDays(-5)},
    };
    struct Caso {
        const char* nome;
        QDateTime data;
        QList<bool> recebe;   // per annex above: whether it takes the franchise's date
    } casos[] = {
        {"in the past", hoje.addDays(-10), {true, true, true, false, true, true, false}},
        {"ten days ahead", hoje.addDays(10), {true, true, true, false, false, true, false}},
        {"on 01/01/2030", aberta, {true, true, true, false, false, true, false}},
        {"after 01/01/2030", rt::DataHora(QDate(2031, 6, 15)), {true, true, true, false, false, false, false}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + sqlData(aberta)
                               + QStringLiteral(" WHERE ID_CONTRATO=") + n(id310)));
        QList<long> mudam = {id310};
        for (int i = 0; i < guardadas.size(); ++i) {
            const auto& [id, data] = guardadas[i];
            EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=")
                                   + (data.isNull() ? QStringLiteral("NULL") : sqlData(data.toDateTime()))
                                   + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
            if (caso.recebe[i])
                mudam << id;
        }
        const QString outros = exceto(mudam);
        ASSERT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(310); },
                                                     [&](frmContratoFranquia* f) {
            mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* r) {
                auto* dlg = qobject_cast<frmRescisao*>(r);
                dlg->caixaData->setText(rt::Format(caso.data, u"dd/mm/yyyy"));
                dlg->cmdOk_Click();
            });
            f->cmdRescindir_Click();
        }));
        for (long id : mudam)
            EXPECT_EQ(rescisao(id).toDateTime(), caso.data) << id;
        // The annexes that keep their date, special services, other contracts: as they were.
        EXPECT_EQ(exceto(mudam), outros);
    }
}

TEST_F(FranquiaVizinhos, AnUntouchedFranchiseSaveChangesNothingEvenWithItsCombosShown)
{
    const QDate hoje = QDate::currentDate();
    const long id = franquiaGravada(330, {{"DATA_RESCISAO_CONT", sqlData(rt::DataHora(hoje.addDays(250)))},
                                          {"FREQUENCIA_REAJUSTE_CONT", "NULL"}, {"INDICE_REAJUSTE_CONT", "9"}, {"Modelo_Contrato", "999"},
                                          {"MOEDA", "77"}, {"DESCRICAO_CONT", "NULL"}, {"GERENTEID", "12"}, {"IDGRUPO", "44"},
                                          {"OBSERVACOES", "NULL"}, {"PROFORMA", "NULL"}, {"PAGTO_ANTECIPADO", "5"},
                                          {"DATA_FINAL_CONT", "NULL"}, {"ID_PESSOA_CONTATO", n(ana)}});
    const QString tabela = contratos(), outros = relacionados();
    auto abre = [&](const std::function<void(frmContratoFranquia*)>& acao) {
        ASSERT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(330); }, acao));
    };
    abre([&](frmContratoFranquia* f) {
        // The end date is missing: the save asks for one, and nothing is written.
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data final inválida !!!"));
    EXPECT_EQ(contratos(), tabela);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_FINAL_CONT=") + sqlData(rt::DataHora(hoje.addYears(2)))
                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    const QString tabela2 = contratos();
    mensagens::clear();
    // Its account executive (12) is not the first one listed.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERENTEID, GERNOME) VALUES (12, 'Zilda')")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERENTEID, GERNOME) VALUES (3, 'Abel')")));
    abre([&](frmContratoFranquia* f) {
        EXPECT_EQ(f->txtTelefone->text(), QStringLiteral("(91) 98765.4321"));   // the loaded contact's phone
        f->cmdMostraGerente_Click();
        EXPECT_EQ(f->cboGerente->currentText(), QStringLiteral("Zilda"));
        f->cmdMostraGrupo_Click();
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contratos(), tabela2);
    EXPECT_EQ(relacionados(), outros);

    // A new description changes only the description, also when the user takes a while to type it
    // (the introduction date is the row's, not the save's).
    const QString vizinhas = exceto({id});
    const QString linha = contrato(id);
    abre([&](frmContratoFranquia* f) {
        QTest::qWait(1100);
        f->txtDescricao->setText(QStringLiteral("Franquia nova"));
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(contrato(id), QString(linha).replace(QStringLiteral("DESCRICAO_CONT=<Null>"), QStringLiteral("DESCRICAO_CONT=Franquia nova")));
    EXPECT_EQ(exceto({id}), vizinhas);
}

// A franchise editor whose executives, portal group or models it lists again could not be read shows
// none of the stored choice: its save would write 0 over it. It refuses and says so; the row stays.
TEST_F(FranquiaVizinhos, AListTheFranchiseEditorReadsAgainThatFailsLeavesItsSaveRefused)
{
    franquiaGravada(330, {{"GERENTEID", "12"}, {"IDGRUPO", "44"}, {"ID_PESSOA_CONTATO", n(ana)}});
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERENTEID, GERNOME) VALUES (12, 'Zilda')")));
    const QString tabela = contratos();
    const struct {
        const char* lista;
        std::function<void(frmContratoFranquia*)> mostra;
    } casos[] = {
        {"executives",
         [&](frmContratoFranquia* f) {
             LeituraNegadaNoComando negada(dbs.portal(), QStringLiteral("FROM GERENTES"), {QStringLiteral("GERENTES")});
             f->cmdMostraGerente_Click();
             EXPECT_TRUE(negada.recusou());
         }},
        {"portal group",
         [&](frmContratoFranquia* f) {
             LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT IDGRUPO FROM"), {QStringLiteral("QVR_CONTRATOS")});
             f->cmdMostraGrupo_Click();
             EXPECT_TRUE(negada.recusou());
         }},
        {"models, after their window",
         [&](frmContratoFranquia* f) {
             std::optional<LeituraNegadaNoComando> negada;
             mensagens::onNextModal(QStringLiteral("frmModContratos"), [&](QDialog* d) {
                 negada.emplace(dbs.business(), QStringLiteral("FROM QVR_MODELOSCONTRATOS WHERE ATIVO=1"),
                                QStringList{QStringLiteral("QVR_MODELOSCONTRATOS")});
                 d->reject();
             });
             f->cmdModelo_Click();
             ASSERT_TRUE(negada);
             EXPECT_TRUE(negada->recusou());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        mensagens::clear();
        ASSERT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(330); },
                                                     [&](frmContratoFranquia* f) {
            c.mostra(f);
            f->txtDescricao->setText(QStringLiteral("Franquia nova"));
            f->cmdSalvar_Click();
            EXPECT_TRUE(mensagens::last().prompt.endsWith(QString::fromUtf8("Nada foi gravado."))) << mensagens::last().prompt.toStdString();
            f->unload();
        }));
        EXPECT_EQ(contratos(), tabela);
    }
}

// The users' clocks went forward at midnight on 15/10/2017 and 04/11/2018 (the tests run in their
// zone). A franchise that started on such a day, its readjustment base on the other, opens with both
// dates, saves untouched without a change, and is rescinded on such a day together with its running
// annex; the other company's franchise stays as it was.
TEST_F(FranquiaVizinhos, AFranchiseDatedOnTheDaysTheClocksWentForwardOpensSavesAndRescinds)
{
    const long id = franquiaGravada(340, {{"DATA_INICIO_CONT", sqlData(rt::DataHora(QDate(2017, 10, 15)))},
                                          {"DATA_BASE_REAJ", sqlData(rt::DataHora(QDate(2018, 11, 4)))},
                                          {"DATA_FINAL_CONT", sqlData(rt::DataHora(QDate(2027, 10, 15)))}});
    const long anexo = contratoComColunas({{"NUM_CONTRATO_CONT", "340"}, {"NUM_ANEXO_CONT", "1"}, {"TIPO_CONTRATO", "2"},
                                           {"IDEMPRESA_CONT", n(empresa)}, {"IDEMPRESA_INST", "0"}, {"ID_PESSOA_CONTATO", "0"},
                                           {"DATA_INICIO_CONT", sqlData(rt::DataHora(QDate(2018, 11, 4)))},
                                           {"DATA_RESCISAO_CONT", sqlData(rt::DataHora(QDate(2030, 1, 1)))}},
                                          {});
    const QString tabela = contratos(), outros = relacionados();
    auto abre = [&](const std::function<void(frmContratoFranquia*)>& acao) {
        ASSERT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(340); }, acao));
    };
    abre([&](frmContratoFranquia* f) {
        EXPECT_EQ(f->txtDataInicio->text(), QStringLiteral("15/10/2017"));
        EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("04/11/2018"));
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);

    const QString vizinhas = exceto({id, anexo});
    abre([&](frmContratoFranquia* f) {
        mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* r) {
            auto* dlg = qobject_cast<frmRescisao*>(r);
            dlg->caixaData->setText(QStringLiteral("04/11/2018"));
            dlg->cmdOk_Click();
        });
        f->cmdRescindir_Click();
    });
    EXPECT_EQ(rescisao(id).toDateTime(), rt::DataHora(QDate(2018, 11, 4))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(rescisao(anexo).toDateTime(), rt::DataHora(QDate(2018, 11, 4)));
    EXPECT_EQ(exceto({id, anexo}), vizinhas);
}

TEST_F(FranquiaVizinhos, SpecialServicesSaveKeepsWhatItCannotShowAndItsTotalsFollowTheLineWhenItChanges)
{
    // A plan (9) and an access (3) the lists cannot show: shown as no entry, kept by every save.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_SERV_ESP=1, INSTALACAO_QVR=NULL, PLANO_CONT=9, TIPO_ACESSO_CONT=3, "
                                          "DESCR_SERV_ESP=NULL, TOTAL_MENSAL_REAJ=33.7, ID_PESSOA_CONTATO=")
                           + n(ana) + QStringLiteral(", DATA_RESCISAO_CONT=")
                           + sqlData(rt::DataHora(QDate::currentDate().addDays(500))) + QStringLiteral(" WHERE ID_CONTRATO=")
                           + n(servicos)));
    const QString tabela = contratos(), outros = relacionados();
    auto abre = [&](const std::function<void(frmContratoServico*)>& acao) {
        ASSERT_TRUE(abreEditor<frmContratoServico>(QStringLiteral("frmContratoServico"), [] { ExibeFormContratoServico(310, 5); }, acao));
    };
    abre([&](frmContratoServico* f) {
        EXPECT_EQ(f->cboPlano->currentIndex(), -1);
        EXPECT_EQ(f->cboAcesso->currentIndex(), -1);
        EXPECT_EQ(f->cboTipo->currentText(), QString::fromUtf8("Crédito"));
        EXPECT_EQ(f->txtTelefone->text(), QStringLiteral("(91) 98765.4321"));
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);

    // An end date before the start is refused, and nothing is written.
    abre([&](frmContratoServico* f) {
        f->txtDescricao->setText(QStringLiteral("Outra"));
        f->txtDataFinal->setText(QStringLiteral("01/01/2000"));
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Data final inválida !!!"));
    EXPECT_EQ(contratos(), tabela);
    mensagens::clear();

    // A quantity its box cannot show as stored (2,5 shows as "3"), a price with three decimals and an
    // adhesion total an older save left behind: an untouched save still changes nothing, and writes
    // no audit row.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET QTDE_SERV_ESP=2.5, PRECO_MENSAL_SERV_ESP=15.125, TOTAL_ADESAO=0 "
                                          "WHERE ID_CONTRATO=")
                           + n(servicos)));
    const QString guardada = contratos();
    const long auditorias = conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL"));
    abre([&](frmContratoServico* f) {
        EXPECT_EQ(f->txtQtde[0]->text(), QStringLiteral("3"));
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contratos(), guardada);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL")), auditorias);
    // A new price writes both totals with the stored quantity, which stays as stored; so does the
    // introduction date, also when the user takes a while to type.
    const QString vizinhas = exceto({servicos});
    const QString onde = QStringLiteral(" FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(servicos);
    const QVariant introducao = valor(QStringLiteral("SELECT DATA_INTRODUCAO") + onde);
    abre([&](frmContratoServico* f) {
        QTest::qWait(1100);
        f->txtAdesao[0]->clear();
        QTest::keyClicks(f->txtAdesao[0], QStringLiteral("60"));
        f->txtMensal[0]->clear();
        QTest::keyClicks(f->txtMensal[0], QStringLiteral("17,5"));
        f->cmdSalvar_Click();
    });
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT QTDE_SERV_ESP") + onde).toDouble(), 2.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_INTRODUCAO") + onde), introducao);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO") + onde).toDouble(), 150);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL") + onde).toDouble(), 43.75);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL_REAJ") + onde).toDouble(), 43.75);
    // A quantity typed is the quantity.
    abre([&](frmContratoServico* f) {
        f->txtQtde[0]->clear();
        QTest::keyClicks(f->txtQtde[0], QStringLiteral("4"));
        f->cmdSalvar_Click();
    });
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT QTDE_SERV_ESP") + onde).toDouble(), 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT PLANO_CONT") + onde).toLongLong(), 9);
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO_ACESSO_CONT") + onde).toLongLong(), 3);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO") + onde).toDouble(), 240);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL") + onde).toDouble(), 70);
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO_SERV_ESP") + onde).toLongLong(), 1);   // not chosen again: as stored
    EXPECT_TRUE(valor(QStringLiteral("SELECT INSTALACAO_QVR") + onde).isNull());
    EXPECT_EQ(exceto({servicos}), vizinhas);

    // The readjustment calculator gets the line's monthly value, up to today.
    abre([&](frmContratoServico* f) {
        bool calculou = false;
        mensagens::onNextModal(QStringLiteral("frmReajustes"), [&](QDialog* d) {
            auto* r = qobject_cast<frmReajustes*>(d);
            ASSERT_TRUE(r);
            calculou = true;
            EXPECT_EQ(r->txtValOriginal->text(), QStringLiteral("70,00"));
            EXPECT_EQ(r->txtDataFinal->text(), rt::Format(rt::Date(), u"dd/mm/yyyy"));
        });
        f->cmdReajuste_Click();
        EXPECT_TRUE(calculou);
    });
}

// Another account executive chosen on the franchise goes to every row of its number (annexes and
// special services too) and to no other contract.
TEST_F(FranquiaVizinhos, AnotherExecutiveGoesToEveryRowOfTheFranchiseAndNoOther)
{
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERENTEID, GERNOME) VALUES (12, 'Zilda')")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GERENTES (GERENTEID, GERNOME) VALUES (3, 'Abel')")));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=12, PROFORMA=0")));
    const QString outros = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT<>310 ORDER BY ID_CONTRATO");
    const QString antes = despejo(dbs.business(), outros);
    ASSERT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(310); },
                                                 [&](frmContratoFranquia* f) {
        EXPECT_FALSE(f->chkProforma->isChecked());
        f->cmdMostraGerente_Click();
        f->cboGerente->setCurrentIndex(f->cboGerente->findText(QStringLiteral("Abel")));
        f->cmdSalvar_Click();
    }));
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=310 AND GERENTEID=3")), 6);
    EXPECT_EQ(despejo(dbs.business(), outros), antes);
}

// The company block of the franchise editor shows the company's payment condition among those offered.
TEST_F(FranquiaVizinhos, TheCompanyBlockShowsItsPaymentCondition)
{
    // The conditions are read once per run: after that first read, the ones offered are these.
    QComboBox primeiraLeitura;
    PreencheCboCondPgto(&primeiraLeitura);
    const QVector<CondicaoPagamento> anteriores = arrCondPgto;
    arrCondPgto = {CondicaoPagamento{4, "A", "Quatro", 0}, CondicaoPagamento{7, "B", "Sete", 0}, CondicaoPagamento{}};
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_EMPRESAS SET CondPgtoId=7 WHERE IDEMPRESA=") + n(empresa)));
    EXPECT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(310); },
                                                [](frmContratoFranquia* f) { EXPECT_EQ(f->cboCondPgto->currentText(), QStringLiteral("Sete")); }));
    arrCondPgto = anteriores;
}

TEST_F(FranquiaVizinhos, RowViewerOnBothEditorsAndTheCompanyOnTheFranchiseOnly)
{
    for (const QString& nome : {QStringLiteral("frmContratoFranquia"), QStringLiteral("frmContratoServico")}) {
        SCOPED_TRACE(nome.toStdString());
        const bool franquia = nome == QStringLiteral("frmContratoFranquia");
        const long id = franquia ? id310 : servicos;
        bool viu = false, abriuEmpresa = false;
        mensagens::onNextModal(nome, [&](QDialog* d) {
            QWidget* f = d;
            ASSERT_TRUE(QMetaObject::invokeMethod(d, "Form_Activate"));
            auto* quadro = f->findChild<QWidget*>(QStringLiteral("fraContrato"));
            mensagens::onNextModal(QStringLiteral("frmDetalhesTabela"), [&](QDialog* v) {
                viu = true;
                EXPECT_EQ(qobject_cast<frmDetalhesTabela*>(v)->txtCondicao->text(), QStringLiteral("WHERE ID_CONTRATO=") + n(id));
            });
            QTest::mouseDClick(quadro, Qt::LeftButton);
            mensagens::onNextModal(QStringLiteral("frmEmpresasEdit"), [&](QDialog* e) {
                abriuEmpresa = true;
                EXPECT_EQ(qobject_cast<frmEmpresasEdit*>(e)->idEmpresa(), empresa);
            });
            QTest::mouseDClick(f->findChild<QWidget*>(QStringLiteral("txtNomeFantasia")), Qt::LeftButton);
            mensagens::clear();
        });
        if (franquia)
            ExibeFormContratoFranquia(310);
        else
            ExibeFormContratoServico(310, 5);
        EXPECT_TRUE(viu);
        EXPECT_EQ(abriuEmpresa, franquia);
    }
}

} // namespace

// Notes stored longer than OBSERVACOES holds (the embedded engine keeps them whole) are shown whole;
// saved untouched they are not written and refuse nothing; changed but still too long, the save is
// refused with the field named and writes nothing; shortened to fit, they are stored as shown. The
// other rows of the franchise and the other franchise keep theirs.
TEST_F(FranquiaVizinhos, NotesLongerThanTheirColumnAreRefusedByNameOnceChanged)
{
    const QString guardadas = QString(2000, u'n') + QStringLiteral(" FIM-NOTAS");
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET OBSERVACOES='") + guardadas
                                       + QStringLiteral("' WHERE ID_CONTRATO=") + n(id310)));
    const QString vizinhas = exceto({id310});
    const QString obs = QStringLiteral("SELECT OBSERVACOES FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id310);
    // Takes `apaga` characters off the middle of the notes (none: untouched), then saves.
    const auto salva = [&](int apaga) {
        mensagens::clear();
        ASSERT_TRUE(abreEditor<frmContratoFranquia>(QStringLiteral("frmContratoFranquia"), [] { ExibeFormContratoFranquia(310); },
                                                     [&](frmContratoFranquia* f) {
            ASSERT_EQ(Texto(f->txtObs), guardadas);
            if (apaga > 0) {
                f->txtObs->setFocus();
                QTextCursor c = f->txtObs->textCursor();
                c.setPosition(100);
                c.setPosition(100 + apaga, QTextCursor::KeepAnchor);
                f->txtObs->setTextCursor(c);
                QTest::keyClick(f->txtObs, Qt::Key_Delete);
            }
            f->cmdSalvar_Click();
        }));
    };
    salva(0);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(valor(obs).toString(), guardadas);
    salva(5);
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::shown().first().prompt,
              QString::fromUtf8("O campo Observações tem 2005 caracteres; cabem 2000.\r\nEncurte o texto para salvar: nada foi gravado."));
    EXPECT_EQ(valor(obs).toString(), guardadas);
    salva(10);
    EXPECT_EQ(valor(obs).toString(), QString(1990, u'n') + QStringLiteral(" FIM-NOTAS"));
    EXPECT_EQ(exceto({id310}), vizinhas);
}
