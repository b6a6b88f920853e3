// The monitoring contract editor: a new contract from the company contracts window, the hidden
// new-contract drive, the gateway link and its adhesion invoice, the rectification charges, and the
// loader of a stored contract.
#include "../EditorContratoTeste.h"
#include "FechaModaisAlheios.h"

#include "AoEnviar.h"
#include "ArquivoBanco.h"
#include "Despejo.h"
#include "PontosDeQueda.h"
#include "RelogioDoCarimbo.h"
#include "TeclasDigitadas.h"

#include "billing/invoices/modFaturaContrato.h"
#include "contracts/monitoring/frmContratoMonit.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/frmContratos.h"
#include "contracts/registry/frmEntrega.h"
#include "contracts/registry/frmNegociaContrato.h"
#include "contracts/registry/frmParcelaAdesao.h"
#include "contracts/registry/frmReajustes.h"
#include "contracts/registry/frmRescisao.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/text/Runtime.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/modExecucao.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "customers/lookup/modContatos.h"
#include "billing/invoices/frmHistFaturas.h"
#include "portal/gateways/frmDetalhesGW.h"
#include "portal/gateways/frmLocalizaController.h"
#include "production/frmBaixaOP.h"
#include "service/frmOrdemServico.h"
#include "service/frmTipoSAT.h"
#include "shell/modDireitos.h"
#include "core/files/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QFocusEvent>
#include <QTest>
#include <optional>
#include "ConsultaFeita.h"

namespace {

const QString kMonit = QStringLiteral("frmContratoMonit");

class ContratoMonit : public EditorContratoTeste {
protected:
    void SetUp() override
    {
        EditorContratoTeste::SetUp();
        varEmailContratoLib = QStringLiteral("contratos@quorvane.com");
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QString::fromUtf8(
            "INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Telefone, EMP_Endereco, EMP_EnderecoNumero, "
            "EMP_Cidade, EMP_Estado) VALUES ('Acme Medições Ltda', 'Acme', '(11) 3333.4444', 'Rua das Flores', '12', "
            "'Campinas', 'SP')")));
        acme = long(c.lastInsertId());
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal, Cont_Email) VALUES (")
                              + n(acme) + QStringLiteral(", 'Bia', 1, 'bia@acme.com')")));
        bia = long(c.lastInsertId());
        insereTiposServicos();
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                             "Nota_Fiscal, Valor_Mensalidade) VALUES (7, 1, 450, 0, 120.5)")));
        BuscaTiposServicos(ConsultaFeita());
        auto& p = dbs.portal();
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Acme', 9001, 0)")));
        gw = long(p.lastInsertId());
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Reserva', 9002, 0)")));
        gw2 = long(p.lastInsertId());
        ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (") + n(gw) + QStringLiteral(", 0)")));
    }
    void TearDown() override
    {
        RegistraFaturaContrato(CobraProRataContrato);
        EditorContratoTeste::TearDown();
    }

    // A stored monitoring contract of Acme, running, with one gateway line.
    long contratoGravado(long numero, const QString& extra = QString(), const QString& valores = QString())
    {
        const QDateTime inicio = rt::DataHora(QDate::currentDate().addMonths(-6));
        auto& c = dbs.business();
        c.clearErrors();
        EXPECT_TRUE(c.execute(
            QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, IDEMPRESA_CONT, IDEMPRESA_INST, "
                           "ID_PESSOA_CONTATO, DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_BASE_REAJ, DATA_RESCISAO_CONT, DESCRICAO_CONT, "
                           "PLANO_CONT, QTDE_ITEM_1, TIPO_SERV_ITEM_1, PRECO_ADESAO_ITEM_1, PRECO_MENSAL_ITEM_1, TOTAL_MENSAL, "
                           "TOTAL_ADESAO, CONTROLLERID")
            + extra + QStringLiteral(") VALUES (") + n(numero) + QStringLiteral(", 0, 0, ") + n(acme) + QStringLiteral(", ") + n(acme)
            + QStringLiteral(", 0, ") + sqlData(inicio) + QStringLiteral(", ") + sqlData(inicio.addYears(3)) + QStringLiteral(", ")
            + sqlData(inicio) + QStringLiteral(", ") + sqlData(rt::DataHora(QDate(2030, 1, 1)))
            + QString::fromUtf8(", 'Monitoração Matriz', 1, 1, 1, 450, 120.5, 120.5, 450, 0") + valores + QStringLiteral(")")))
            << c.errors().join(u' ').toStdString();
        return long(c.lastInsertId());
    }

    // Opens the stored contract through its loader; `acao` runs inside the editor's modal show.
    void abreGravado(long numero, const std::function<void(frmContratoMonit*)>& acao)
    {
        EXPECT_TRUE(abreNoEditor<frmContratoMonit>(kMonit, [&] { ExibeFormContratoMonit(numero); }, acao));
    }

    // Rectification with the gateway picked as the picker writes it, then the save.
    void salvaComGateway(long numero, long controller)
    {
        abreGravado(numero, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            ASSERT_TRUE(f->retificando());
            f->setProperty("lngIdController", QVariant::fromValue(controller));
            f->cmdSalvar_Click();
        });
    }

    long acme = 0, bia = 0, gw = 0, gw2 = 0;
};

// A new contract is stored for the company the contracts window handed, naming a contact of that
// company: the company deleted, or the contact chosen moved to another company, while the editor is
// up stores nothing (the number reserved goes back), and the user is told.
TEST_F(ContratoMonit, ANewContractForACompanyOrContactChangedMeanwhileIsNotStored)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Outra Ltda', 'Outra')")));
    const long outra = long(dbs.business().lastInsertId());
    const struct {
        const char* nome;
        QString sql;
        const char* aviso;
    } casos[] = {
        {"contact moved", QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=") + n(outra) + QStringLiteral(" WHERE IDContato=") + n(bia),
         "Este contato foi transferido para outra empresa por outro usuário: nada foi gravado."},
        {"company deleted", QStringLiteral("DELETE FROM QVR_EMPRESAS WHERE IDEMPRESA=") + n(acme),
         "A empresa deste contrato foi excluída por outro usuário: nada foi gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
        janela->RecebeIdEmpresaContratos(acme);
        janela->Form_Activate();
        const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO"));
        mensagens::clear();
        bool mostrou = false;
        mensagens::onNextModal(kMonit, [&](QDialog* d) {
            mostrou = true;
            auto* f = qobject_cast<frmContratoMonit*>(d);
            f->Form_Activate();
            EXPECT_EQ(f->cboContato->currentIndex(), 1);
            f->cboServico[0]->setCurrentIndex(1);
            ASSERT_TRUE(dbs.business().execute(c.sql));
            f->cmdSalvar_Click();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao")), Qt::LeftButton);
        ASSERT_TRUE(mostrou);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(c.aviso));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")), antes);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")), 0);
        Forms::unload(QStringLiteral("frmContratos"));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTATOS SET IDEmpresa=") + n(acme) + QStringLiteral(" WHERE IDContato=") + n(bia)));
    }
}

TEST_F(ContratoMonit, NewContractFromTheCompanyWindowStoresTheRowWithItsAuditAndMail)
{
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(acme);
    janela->Form_Activate();
    auto* botao = janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao"));
    ASSERT_TRUE(botao && botao->isEnabled());
    bool mostrou = false;
    mensagens::onNextModal(kMonit, [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoMonit*>(d);
        f->Form_Activate();
        EXPECT_EQ(f->acao(), 1);
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("1"));
        EXPECT_EQ(f->cboContato->currentIndex(), 1);
        EXPECT_EQ(f->txtNomeFantasia->text(), QStringLiteral("Acme"));
        EXPECT_EQ(f->cboPlano->currentIndex(), 2);
        EXPECT_EQ(f->cboCarencia->currentIndex(), 6);
        EXPECT_EQ(f->cboIndiceReaj->currentIndex(), 1);
        EXPECT_EQ(f->cboFreqReaj->currentIndex(), 1);
        EXPECT_EQ(f->cboInstalacao->currentIndex(), 1);
        EXPECT_EQ(f->txtDescricao->text(), QString::fromUtf8("Monitoração "));
        EXPECT_FALSE(f->cmdRetificar->isVisibleTo(f));
        EXPECT_FALSE(f->cmdSAT->isVisibleTo(f));
        EXPECT_FALSE(f->cmdRescindir->isEnabled());
        EXPECT_EQ(f->lblControlador->text(), QString::fromUtf8("Não definido"));
        // Choosing the gateway line takes its prices from model 7.
        f->cboServico[0]->setCurrentIndex(1);
        EXPECT_EQ(f->txtAdesao[0]->text(), QStringLiteral("450,00"));
        EXPECT_EQ(f->txtMensal[0]->text(), QStringLiteral("120,50"));
        EXPECT_EQ(f->cmdControlador->text(), QStringLiteral("Controlador"));
        f->txtQtde[0]->setText(QStringLiteral("2"));
        f->CalculaTotais();
        EXPECT_EQ(f->TotalAdesao->text(), QStringLiteral("900,00"));
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("241,00"));
        f->txtDescricao->setText(QStringLiteral("Monitoração d'Acme"));
        f->txtObs->setPlainText(QStringLiteral("ver com o 'gerente'"));
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_FALSE(Forms::isLoaded(kMonit));
    EXPECT_EQ(mensagens::shown().size(), 0);

    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=1"));
    ASSERT_FALSE(rs->eof());
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(rs->field(QStringLiteral("NUM_ANEXO_CONT")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("TIPO_CONTRATO")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_CONT")).toLong(), acme);
    EXPECT_EQ(rs->field(QStringLiteral("IDEMPRESA_INST")).toLong(), acme);
    EXPECT_EQ(rs->field(QStringLiteral("ID_PESSOA_CONTATO")).toLong(), bia);
    EXPECT_EQ(rs->field(QStringLiteral("CONTROLLERID")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("DATA_INICIO_CONT")).toDateTime().date(), hoje);
    EXPECT_EQ(rs->field(QStringLiteral("DATA_FINAL_CONT")).toDateTime().date(), hoje.addMonths(36).addDays(-1));
    EXPECT_EQ(rs->field(QStringLiteral("DATA_RESCISAO_CONT")).toDateTime().date(), QDate(2030, 1, 1));
    EXPECT_EQ(rs->field(QStringLiteral("DATA_INTRODUCAO")).toDateTime().date(), hoje);
    EXPECT_EQ(rs->field(QStringLiteral("DATA_FAT_ADESAO")).toDateTime().date(), QDate(1900, 1, 1));
    EXPECT_EQ(rs->field(QStringLiteral("DESCRICAO_CONT")).toString(), QStringLiteral("Monitoração d'Acme"));
    EXPECT_EQ(rs->field(QStringLiteral("OBSERVACOES")).toString(), QStringLiteral("ver com o 'gerente'"));
    EXPECT_EQ(rs->field(QStringLiteral("PLANO_CONT")).toLong(), 2);
    EXPECT_EQ(rs->field(QStringLiteral("CARENCIA_RESCISAO_CONT")).toLong(), 6);
    EXPECT_EQ(rs->field(QStringLiteral("INDICE_REAJUSTE_CONT")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("FREQUENCIA_REAJUSTE_CONT")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("INSTALACAO_QVR")).toLong(), 1);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("MULTA_CONT")).toDouble(), 2.0);
    EXPECT_EQ(rs->field(QStringLiteral("QTDE_ITEM_1")).toLong(), 2);
    EXPECT_EQ(rs->field(QStringLiteral("TIPO_SERV_ITEM_1")).toLong(), 1);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("PRECO_ADESAO_ITEM_1")).toDouble(), 450);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("PRECO_MENSAL_ITEM_1")).toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_ADESAO")).toDouble(), 900);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL")).toDouble(), 241);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL_REAJ")).toDouble(), 241);
    EXPECT_EQ(rs->field(QStringLiteral("Dias_Demonstracao")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("NUM_VEZES_ADESAO")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("TIPO_SERV_ESP")).toLong(), 0);
    for (const char* nulo : {"BLOQUEIO", "STATUS_COBRANCA", "PASSEVIP_ATIVO", "Modelo_Contrato", "KIT_STARTUP", "GerenteID",
                             "FATURA_EMPRESA_INST", "PROFORMA", "FAT_ULT3MESES"})
        EXPECT_FALSE(rs->field(QString::fromLatin1(nulo)).isNull()) << nulo;
    rs.reset();
    // The insert is audited, the release mail queued, and the list shows the new contract.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM LogSQL WHERE StringSQL LIKE 'INSERT INTO QVR_CONTRATOS%'")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT TXTEMAIL FROM QVR_NOVOSEMAILS")).toString(), QStringLiteral("contratos@quorvane.com"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT ASSUNTO FROM QVR_NOVOSEMAILS")).toString().contains(QStringLiteral("Acme (Campinas/SP)")));
    bool listado = false;
    for (const auto& l : janela->linhas())
        listado = listado || l.NumContrato == 1;
    EXPECT_TRUE(listado);
    // No gateway: no adhesion row yet.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
}

TEST_F(ContratoMonit, HiddenNewContractIsStoredWithoutAnyQuestionAndUnloads)
{
    auto* f = Forms::get<frmContratoMonit>(kMonit);
    f->RecebeIdEmpresaContMonit(acme);
    PreencheCboContatos(f, acme, 0, ConsultaFeita());
    f->cboContato->setCurrentIndex(f->cboContato->count() > 1 ? 1 : 0);
    f->setProperty("lngIdController", 0);
    f->setProperty("lngIdControllerOriginal", 0);
    const long numero = PreveNumProxContrato();
    f->txtNumContrato->setText(QString::number(numero));
    f->DefineAcaoCM(1);
    f->Form_Activate();
    const QDate hoje = QDate::currentDate();
    f->txtDataFinal->setText(rt::Format(rt::DataHora(hoje.addMonths(12).addDays(-1)), u"dd/mm/yyyy"));
    f->txtDescricao->setText(QStringLiteral("Passe VIP - ACME"));
    f->cboAcesso->setCurrentIndex(0);
    f->cboInstalacao->setCurrentIndex(0);
    f->txtQtde[0]->setText(QStringLiteral("1"));
    f->cboServico[0]->setCurrentIndex(1);
    f->txtAdesao[0]->setText(QStringLiteral("0"));
    f->txtMensal[0]->setText(QStringLiteral("216,66"));
    f->txtDiasDemo->setText(QStringLiteral("365"));
    f->chkDemo->setChecked(true);
    f->chkProforma->setChecked(true);
    f->cboPropEqptos->setCurrentIndex(1);
    f->txtNumOP->setText(QStringLiteral("3150"));
    f->CalculaTotais();
    f->cmdSalvar_Click();
    EXPECT_FALSE(Forms::isLoaded(kMonit));
    EXPECT_EQ(mensagens::shown().size(), 0);
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(QStringLiteral("DESCRICAO_CONT")).toString(), QStringLiteral("Passe VIP - ACME"));
    EXPECT_EQ(rs->field(QStringLiteral("Dias_Demonstracao")).toLong(), 365);
    EXPECT_EQ(rs->field(QStringLiteral("PROFORMA")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("PROPRIEDADE_EQPTOS")).toLong(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("NUM_OP")).toLong(), 3150);
    EXPECT_EQ(rs->field(QStringLiteral("INSTALACAO_QVR")).toLong(), 0);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL")).toDouble(), 216.66);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_ADESAO")).toDouble(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("DATA_FINAL_CONT")).toDateTime().date(), hoje.addMonths(12).addDays(-1));
    rs.reset();
    // The reserved number is the one stored: the row is found under it, and only once.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")), 1);
}

// The entry of a service line's combo that offers the service `codigo`.
int entradaDoServico(const QComboBox* c, long codigo)
{
    for (int i = 0; i < c->count(); ++i)
        if (ItemData(c, i) == codigo)
            return i;
    return -1;
}

// A new monitoring contract or franchise from the company's contracts window: the editor shows the
// number the contract would get and holds none while it is open; the save takes it, and when another
// contract took it meanwhile the contract is stored under the next one and the user is told which.
// Another company's contract stays as it was.
TEST_F(ContratoMonit, ANewContractFromTheWindowIsToldTheNumberItGotWhenTheOneShownWasTaken)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Outra Ltda', 'Outra')")));
    const long outra = long(dbs.business().lastInsertId());
    for (const char* editor : {"frmContratoMonit", "frmContratoFranquia"})
        for (const bool tomado : {false, true}) {
            SCOPED_TRACE(std::string(editor) + (tomado ? ", the number taken meanwhile" : ", the number free"));
            EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS")));
            EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_NUMEROS_CONTRATOS")));
            EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                              "IDEMPRESA_CONT, DESCRICAO_CONT) VALUES (60, 0, 0, ")
                                               + n(outra) + QStringLiteral(", 'Loja Outra')")));
            const QString vizinho = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=60"));
            auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
            janela->RecebeIdEmpresaContratos(acme);
            janela->Form_Activate();
            mensagens::clear();
            long mostrado = 0;
            mensagens::onNextModal(QLatin1String(editor), [&](QDialog* d) {
                auto* f = qobject_cast<Form*>(d);
                QMetaObject::invokeMethod(f, "Form_Activate", Qt::DirectConnection);
                mostrado = long(NumeroCaixaContrato(f->findChild<QLineEdit*>(QStringLiteral("txtNumContrato"))->text()));
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")), 0);
                if (auto* monit = qobject_cast<frmContratoMonit*>(f))
                    monit->cboServico[0]->setCurrentIndex(entradaDoServico(monit->cboServico[0], 1));
                f->findChild<QLineEdit*>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Contrato Novo"));
                if (tomado)
                    EXPECT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                                      "IDEMPRESA_CONT) VALUES (")
                                                       + n(mostrado) + QStringLiteral(", 0, 0, ") + n(outra) + u')'));
                QMetaObject::invokeMethod(f, "cmdSalvar_Click", Qt::DirectConnection);
                if (Forms::isLoaded(QLatin1String(editor)))
                    f->unload();
            });
            QTest::mouseClick(janela->findChild<QPushButton*>(qstrcmp(editor, "frmContratoMonit") == 0 ? QStringLiteral("cmdContMonitoracao")
                                                                                                        : QStringLiteral("cmdContFranquia")),
                              Qt::LeftButton);
            Forms::unload(QStringLiteral("frmContratos"));
            ASSERT_EQ(mostrado, 61);
            const long gravado = tomado ? 62 : 61;
            EXPECT_EQ(conta(QStringLiteral("SELECT NUM_CONTRATO_CONT FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT=") + n(acme)
                            + QStringLiteral(" AND DESCRICAO_CONT='Contrato Novo'")),
                      gravado);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT=") + n(acme)), 1);
            // The numbering holds the number stored, and no other.
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")), 1);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_ANEXO_CONT=0 AND NUM_CONTRATO_CONT=") + n(gravado)), 1);
            const QString aviso = QString::fromUtf8("O número 61 foi tomado por outro contrato: este contrato foi gravado com o número 62.");
            EXPECT_EQ(std::count_if(mensagens::shown().cbegin(), mensagens::shown().cend(),
                                    [&](const auto& m) { return m.prompt == aviso; }),
                      tomado ? 1 : 0);
            EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=60")), vizinho);
        }
}

// A new line takes its prices from the model as the editor read them when its service was chosen:
// another workstation's change of that price row before the save (either price, its model or service,
// or the row deleted) stores nothing and tells; a change of what the line does not take (the invoice
// percentage) stores the contract. A line whose service was chosen and then taken back, or replaced by
// a service the model has no price for, holds nothing of that row: its change does not stop the save.
TEST_F(ContratoMonit, ANewLinePricedFromAModelRowChangedMeanwhileIsNotStored)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                      "Nota_Fiscal, Valor_Mensalidade) VALUES (7, 2, 30, 0, 15)")));
    // A third service, without a price under the model.
    ASSERT_TRUE(dbs.business().execute(QString::fromUtf8("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico) VALUES ('Visita técnica')")));
    const long semPreco = long(dbs.business().lastInsertId());
    BuscaTiposServicos(ConsultaFeita());
    const QString alterados = QString::fromUtf8("Os preços do serviço da linha 1 foram alterados por outro usuário: nada foi gravado.");
    const struct {
        const char* nome;
        const char* outra;   // on the price row of the line's service
        int linhaDesfeita;   // the change goes to the row of the service chosen on line 2, then taken back (1)
                             // or replaced by the service without a price (2)
        const char* aviso;   // none: stored; "": told that the line's prices were changed
    } casos[] = {
        {"adhesion fee", "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=451", 0, ""},
        {"monthly fee", "UPDATE QVR_PRECOSCONTRATOS SET Valor_Mensalidade=121", 0, ""},
        {"model", "UPDATE QVR_PRECOSCONTRATOS SET ID_ModeloContrato=8", 0, ""},
        {"service", "UPDATE QVR_PRECOSCONTRATOS SET CodigoServico=9", 0, ""},
        {"deleted", "DELETE FROM QVR_PRECOSCONTRATOS", 0, "Os preços do serviço da linha 1 foram excluídos por outro usuário: nada foi gravado."},
        {"invoice percentage", "UPDATE QVR_PRECOSCONTRATOS SET Nota_Fiscal=5", 0, nullptr},
        {"a line taken back", "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=31", 1, nullptr},
        {"a line repriced from no row", "UPDATE QVR_PRECOSCONTRATOS SET Taxa_Adesao=31", 2, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString aviso = !caso.aviso ? QString() : *caso.aviso ? QString::fromUtf8(caso.aviso) : alterados;
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS")));
        auto* f = Forms::get<frmContratoMonit>(kMonit);
        f->RecebeIdEmpresaContMonit(acme);
        f->txtNumContrato->setText(QStringLiteral("41"));
        f->DefineAcaoCM(1);
        f->Form_Activate();
        f->cboServico[0]->setCurrentIndex(entradaDoServico(f->cboServico[0], 1));
        ASSERT_EQ(f->txtAdesao[0]->text(), QStringLiteral("450,00"));
        f->cboServico[1]->setCurrentIndex(entradaDoServico(f->cboServico[1], 2));
        ASSERT_EQ(f->txtMensal[1]->text(), QStringLiteral("15,00"));
        if (caso.linhaDesfeita == 1)
            f->cboServico[1]->setCurrentIndex(0);
        if (caso.linhaDesfeita == 2) {
            f->cboServico[1]->setCurrentIndex(entradaDoServico(f->cboServico[1], semPreco));
            ASSERT_EQ(f->txtMensal[1]->text(), QStringLiteral("0,00"));
        }
        ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(caso.outra) + QStringLiteral(" WHERE ID_ModeloContrato=7 AND CodigoServico=")
                                           + (caso.linhaDesfeita ? QStringLiteral("2") : QStringLiteral("1"))));
        mensagens::clear();
        f->cmdSalvar_Click();
        EXPECT_FALSE(Forms::isLoaded(kMonit));
        if (aviso.isEmpty()) {
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT=") + n(acme)), 1);
            EXPECT_EQ(mensagens::shown().size(), 0);
        } else {
            EXPECT_EQ(mensagens::last().prompt, aviso);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS")), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")), 0);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), 0);
        }
        // The price rows as they were, for the next case.
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_PRECOSCONTRATOS")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_PRECOSCONTRATOS (ID_ModeloContrato, CodigoServico, Taxa_Adesao, "
                                                          "Nota_Fiscal, Valor_Mensalidade) VALUES (7, 1, 450, 0, 120.5), (7, 2, 30, 0, 15)")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_NUMEROS_CONTRATOS")));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS")));
    }
}

// A new contract gets its number inside its save: the number the editor showed while it is still free,
// else the next one, taken by another contract or reserved by another workstation since the editor
// showed it. A numbering that cannot be read inside the save stores nothing, told, and reserves nothing.
TEST_F(ContratoMonit, NewContractTakesItsNumberInsideItsSave)
{
    const struct {
        const char* nome;
        const char* outra;   // what another workstation did to the number shown ("%1"), if anything
        bool numeracaoFalha;
        long esperado;       // the number stored, above the one shown; -1: none stored
    } casos[] = {
        {"free", "", false, 0},
        {"taken by a contract", "INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO) VALUES (%1, 0, 0)", false, 1},
        {"reserved by another workstation", "INSERT INTO QVR_NUMEROS_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT) VALUES (%1, 0)", false, 1},
        {"numbering unread", "", true, -1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS")));
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_NUMEROS_CONTRATOS")));
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_NOVOSEMAILS")));
        // A neighbour: another contract, which the save leaves as it is.
        contratoGravado(40);
        const QString vizinho = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=40"));
        // What the editor shows reserves nothing.
        const long numero = PreveNumProxContrato();
        ASSERT_EQ(numero, 41);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS")), 0);
        auto* f = Forms::get<frmContratoMonit>(kMonit);
        f->RecebeIdEmpresaContMonit(acme);
        f->txtNumContrato->setText(QString::number(numero));
        f->DefineAcaoCM(1);
        f->Form_Activate();
        f->cboServico[0]->setCurrentIndex(2);
        if (*caso.outra)
            ASSERT_TRUE(dbs.business().execute(QString::fromUtf8(caso.outra).arg(numero)));
        const QString reservasAntes = reservas();
        {
            std::optional<LeituraNegadaNoComando> negada;
            if (caso.numeracaoFalha)
                negada.emplace(dbs.business(), QStringLiteral("SELECT TOP 3 NUM_CONTRATO_CONT FROM QVR_CONTRATOS"),
                               QStringList{QStringLiteral("QVR_CONTRATOS")});
            mensagens::clear();
            f->cmdSalvar_Click();
            if (negada)
                EXPECT_TRUE(negada->recusou());
        }
        EXPECT_FALSE(Forms::isLoaded(kMonit));
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=40")), vizinho);
        if (caso.esperado < 0) {
            EXPECT_FALSE(mensagens::shown().isEmpty());
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT=") + n(acme) + QStringLiteral(" AND NUM_CONTRATO_CONT<>40")), 0);
            EXPECT_EQ(reservas(), reservasAntes);
            continue;
        }
        // Stored once, under its number, which the numbering holds; the notice names it.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE IDEMPRESA_CONT=") + n(acme)
                        + QStringLiteral(" AND NUM_CONTRATO_CONT=") + n(numero + caso.esperado)),
                  1);
        // The number shown is held by one contract only: this one, or the one that took it meanwhile.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)),
                  caso.esperado == 0 || QByteArray(caso.outra).contains("QVR_CONTRATOS") ? 1 : 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NUMEROS_CONTRATOS WHERE NUM_ANEXO_CONT=0 AND NUM_CONTRATO_CONT=")
                        + n(numero + caso.esperado)),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE '%Monitoração n. ") + n(numero + caso.esperado)
                        + QStringLiteral(" %'")),
                  1);
        // Driven hidden, the editor showed no number: nothing to tell.
        EXPECT_EQ(mensagens::shown().size(), 0);
    }
}

TEST_F(ContratoMonit, FirstGatewayLinksBothSidesBillsTheAdhesionOnceAndRemovalUnlinks)
{
    const long id = contratoGravado(77);
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    const QDateTime antes = AntesDoCarimbo();
    salvaComGateway(77, gw);
    const QDateTime depois = rt::Now();
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Deseja apagar os dados deste gateway ?"));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=77")), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), id);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10001 AND ControllerNS=9001")).toLongLong(), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT P1 FROM OCORRENCIAS WHERE CodOcorrencia=10001")).toString(), n(acme));
    // The adhesion invoice row, listed as to invoice, and the fee marked billed.
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_FATCONTRATOS"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field(QStringLiteral("NUM_CONTRATO")).toLong(), 77);
    EXPECT_EQ(rs->field(QStringLiteral("NUM_ANEXO")).toLong(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("ID_EMPRESA")).toLong(), acme);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("VALOR_REAL")).toDouble(), 450);
    EXPECT_EQ(rs->field(QStringLiteral("DESCRICAO")).toString(), QString::fromUtf8("Taxa de Adesão Monitoração Matriz"));
    EXPECT_EQ(rs->field(QStringLiteral("FATURADO")).toLong(), 0);
    EXPECT_LT(rs->field(QStringLiteral("ERP_STATUS")).toLong(), 0);
    EXPECT_TRUE(rs->field(QStringLiteral("DETALHES")).toString().startsWith(QStringLiteral("Contrato 077")));
    rs.reset();
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_FAT_ADESAO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=77")).toDateTime().date(),
              QDate::currentDate());
    // Start-up order, point plan (+2), installation site with the contact.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE IDCONTRATO=") + n(id)
                    + QStringLiteral(" AND PROVIDENCIA LIKE 'Start-up - %' AND PRIORIDADE=3 AND TIPO_EVENTO=2 AND ID_RESPONSAVEL=7341")),
              1);
    // Stamped when it was opened, to the second: orders of one minute list in the order they were opened.
    const QDateTime aberta = valor(QStringLiteral("SELECT DATA_EVENTO FROM QVR_SERVICOS WHERE IDCONTRATO=") + n(id)).toDateTime();
    EXPECT_TRUE(aberta >= antes && aberta <= depois) << aberta.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw)).toLongLong(), 3);
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(),
              QStringLiteral("Rua das Flores, 12"));
    EXPECT_EQ(portal(QStringLiteral("SELECT Contato_Local FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(), QStringLiteral("Bia"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS WHERE ASSUNTO LIKE 'Entrega%'")), 1);

    // A second save with the same gateway bills nothing again.
    salvaComGateway(77, gw);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")), 1);

    // Removing the gateway records 10005 and clears the portal side.
    salvaComGateway(77, 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=77")), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS WHERE CodOcorrencia=10005 AND ControllerNS=9001")).toLongLong(), 1);

    // Linked again (another gateway): the fee was billed, so no adhesion row; the mail says so.
    mensagens::queueAnswer(vbNo);
    salvaComGateway(77, gw2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 1);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toLongLong(), id);
    EXPECT_TRUE(valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS ORDER BY IDEMAIL DESC")).toString().contains(
        QStringLiteral("-- SIMPLES REMESSA --")));
}

TEST_F(ContratoMonit, AGatewayChangeIsRefusedWithoutThePortalAndUndoneWhenTheContractFails)
{
    contratoGravado(78);
    // The business side fails after the portal took the link: the portal is put back.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_FATCONTRATOS")));
    mensagens::queueAnswer(vbNo);
    salvaComGateway(78, gw);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=78")), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS")), 0);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("O contrato não foi gravado")));
    EXPECT_TRUE(log().contains(QStringLiteral("frmContratoMonit.cmdSalvar_Click - Erro: ")));

    // Without the portal a gateway change is refused before anything is written.
    abreGravado(78, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        const auto portalGuardado = cnWeb;
        cnWeb.reset();
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        f->txtDescricao->setText(QStringLiteral("alterada"));
        f->cmdSalvar_Click();
        cnWeb = portalGuardado;
        EXPECT_TRUE(Forms::isLoaded(kMonit));
    });
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Não é possível executar esta operação sem acesso ao banco de dados Zentrova !!! "));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=78")).toString(),
              QString::fromUtf8("Monitoração Matriz"));
}

TEST_F(ContratoMonit, RectificationChargesTheAdhesionDifferenceAndTheProRataOnYes)
{
    QList<QVariantList> cobrancas;
    RegistraFaturaContrato([&](long num, long anexo, const QDateTime& inicio, const QDateTime& fim, double valor) {
        cobrancas.append({qlonglong(num), qlonglong(anexo), inicio, fim, valor});
        return QString();
    });
    struct Caso {
        int resposta;
        long linhas;
        int cobrancas;
    };
    long numero = 80;
    for (const Caso caso : {Caso{vbYes, 1, 1}, Caso{vbNo, 0, 0}}) {
        cobrancas.clear();
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_FATCONTRATOS")));
        // Billed last month: the contract is being charged.
        contratoGravado(numero, QStringLiteral(", DATA_ULT_FATURA"),
                        QStringLiteral(", ") + sqlData(rt::DataHora(QDate::currentDate().addMonths(-1))));
        mensagens::queueAnswer(caso.resposta);   // adhesion difference
        mensagens::queueAnswer(caso.resposta);   // pro rata
        abreGravado(numero, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            f->txtAdesao[0]->setText(QStringLiteral("500"));
            f->txtMensal[0]->setText(QStringLiteral("150"));
            f->CalculaTotais();
            f->cmdSalvar_Click();
        });
        const QString dif = QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE VALOR_REAL=50 AND DESCRICAO LIKE ")
            + SqlQuote(QString::fromUtf8("Retificação de Taxa de Adesão %"));
        EXPECT_EQ(conta(dif), caso.linhas);
        ASSERT_EQ(cobrancas.size(), caso.cobrancas);
        if (caso.cobrancas) {
            EXPECT_EQ(cobrancas[0][0].toLongLong(), numero);
            EXPECT_EQ(cobrancas[0][1].toLongLong(), 0);
            EXPECT_EQ(cobrancas[0][2].toDateTime().date(), QDate::currentDate().addMonths(-6));
            EXPECT_EQ(cobrancas[0][3].toDateTime(), rt::DataHora(QDate::currentDate().addDays(7)));
            EXPECT_DOUBLE_EQ(cobrancas[0][4].toDouble(), 120.5);
        }
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_MENSAL FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=") + n(numero)).toDouble(), 150);
        ++numero;
    }
}

// The pro-rata charge is made on the contract as this save left it, at the total the window showed
// before the rectification: another workstation's change of its services, values or number, or its
// deletion, between the load and the charge charges nothing and is told; a change of a column the
// charge takes nothing from (the description) leaves the charge as it is. The neighbour contract is
// never charged nor changed.
TEST_F(ContratoMonit, ProRataIsChargedOnlyOnTheContractAsThisSaveLeftIt)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const QString ultima = sqlData(rt::DataHora(QDate::currentDate().addMonths(-1)));
    const long vizinho = contratoGravado(70, QStringLiteral(", DATA_ULT_FATURA"), QStringLiteral(", ") + ultima);
    const QString sqlVizinho = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(vizinho);
    const QString linhaVizinho = despejo(dbs.business(), sqlVizinho);
    const QString alterou = QString::fromUtf8("O contrato foi gravado, mas outro usuário alterou seus serviços ou valores: a mensalidade "
                                              "pró-rata não foi cobrada.");
    const QString excluiu = QString::fromUtf8("O contrato foi gravado, mas outro usuário o excluiu: a mensalidade pró-rata não foi cobrada.");
    const struct {
        const char* nome;
        bool naPergunta;      // the other workstation acts while the question is up; else before the save
        const char* outraFaz; // over the contract ({id}); "" nothing
        const QString* aviso; // nullptr: charged
    } casos[] = {
        {"nobody else", true, "", nullptr},
        {"description changed at the question", true, "UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra' WHERE ID_CONTRATO={id}", nullptr},
        {"monthly price changed at the question", true,
         "UPDATE QVR_CONTRATOS SET PRECO_MENSAL_ITEM_1=200, TOTAL_MENSAL=200 WHERE ID_CONTRATO={id}", &alterou},
        {"total changed at the question", true, "UPDATE QVR_CONTRATOS SET TOTAL_MENSAL_REAJ=99 WHERE ID_CONTRATO={id}", &alterou},
        {"renumbered at the question", true, "UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=999 WHERE ID_CONTRATO={id}", &alterou},
        {"deleted at the question", true, "DELETE FROM QVR_CONTRATOS WHERE ID_CONTRATO={id}", &excluiu},
        {"negotiated before the save", false, "UPDATE QVR_CONTRATOS SET VALOR_NEGOCIADO=130 WHERE ID_CONTRATO={id}", &alterou},
        {"quantity changed before the save", false, "UPDATE QVR_CONTRATOS SET QTDE_ITEM_1=2, TOTAL_MENSAL=241 WHERE ID_CONTRATO={id}",
         &alterou},
    };
    long numero = 110;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        const long id = contratoGravado(numero, QStringLiteral(", DATA_ULT_FATURA"), QStringLiteral(", ") + ultima);
        const QString outraFaz = QString::fromLatin1(c.outraFaz).replace(QStringLiteral("{id}"), n(id));
        bool perguntou = false;
        mensagens::onShown([&](const mensagens::Shown& m) {
            if (m.prompt != QString::fromUtf8("Deseja cobrar mensalidade pró-rata ?"))
                return;
            perguntou = true;
            if (c.naPergunta && !outraFaz.isEmpty())
                EXPECT_TRUE(outra.execute(outraFaz));
        });
        mensagens::queueAnswer(vbYes);
        abreGravado(numero, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            if (!c.naPergunta)
                EXPECT_TRUE(outra.execute(outraFaz));
            f->txtMensal[0]->setText(QStringLiteral("150"));
            f->CalculaTotais();
            f->cmdSalvar_Click();
        });
        mensagens::onShown(nullptr);
        EXPECT_EQ(perguntou, c.naPergunta);
        const long cobradas = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO IN (") + n(numero)
                                    + QStringLiteral(", 999)"));
        if (c.aviso) {
            EXPECT_EQ(cobradas, 0);
            EXPECT_EQ(mensagens::last().prompt, *c.aviso);
        } else {
            EXPECT_EQ(cobradas, 1);
            EXPECT_NE(mensagens::last().prompt.left(26), QStringLiteral("O contrato foi gravado, mas"));
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=70")), 0);
        EXPECT_EQ(despejo(dbs.business(), sqlVizinho), linhaVizinho);
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=999")));
        ++numero;
    }
}

// A stored contract renumbered by another workstation while its editor is open (its number or its
// annex number): the save writes nothing over it, and says so; another column changed meanwhile is no
// such change: the save keeps it and writes the user's. The neighbour contract stays as stored.
TEST_F(ContratoMonit, ASaveOverAContractRenumberedMeanwhileIsRefusedAndTold)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const long vizinho = contratoGravado(60);
    const QString sqlVizinho = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(vizinho);
    const QString linhaVizinho = despejo(dbs.business(), sqlVizinho);
    const struct {
        const char* nome;
        const char* outraFaz; // over the contract ({id})
        bool recusa;
    } casos[] = {
        {"renumbered", "UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=NUM_CONTRATO_CONT+500 WHERE ID_CONTRATO={id}", true},
        {"given an annex number", "UPDATE QVR_CONTRATOS SET NUM_ANEXO_CONT=1 WHERE ID_CONTRATO={id}", true},
        {"its plan changed", "UPDATE QVR_CONTRATOS SET MULTA_CONT=7 WHERE ID_CONTRATO={id}", false},
    };
    long numero = 61;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens::clear();
        const long id = contratoGravado(numero);
        const QString sqlLinha = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id);
        QString depoisDaOutra;
        abreGravado(numero, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            f->txtDescricao->setText(QStringLiteral("Loja nova"));
            EXPECT_TRUE(outra.execute(QString::fromLatin1(c.outraFaz).replace(QStringLiteral("{id}"), n(id))));
            depoisDaOutra = despejo(dbs.business(), sqlLinha);
            f->cmdSalvar_Click();
        });
        if (c.recusa) {
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("O contrato não foi gravado: outro usuário mudou o número deste contrato enquanto ele era editado"));
            EXPECT_EQ(despejo(dbs.business(), sqlLinha), depoisDaOutra);
        } else {
            EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(),
                      QStringLiteral("Loja nova"));
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT MULTA_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 7);
        }
        EXPECT_EQ(despejo(dbs.business(), sqlVizinho), linhaVizinho);
        ++numero;
    }
}

TEST_F(ContratoMonit, LoaderFillsTheEditorAndDoesNothingForZeroLoadedMissingOrNullInstallation)
{
    const long id90 = contratoGravado(90, QStringLiteral(", VALOR_NEGOCIADO, MOEDA, Dias_Demonstracao"), QStringLiteral(", 300, 0, 30"));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET ID_PESSOA_CONTATO=") + n(bia) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id90)));
    bool preenchido = false;
    abreGravado(90, [&](frmContratoMonit* f) {
        preenchido = true;
        // The hourglass of the load is gone once the editor is up.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(f->acao(), 2);
        EXPECT_GT(f->idContrato(), 0);
        EXPECT_EQ(f->txtNumContrato->text(), QStringLiteral("90"));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Contrato de Monitoração n. 90 - Acme"));
        EXPECT_EQ(f->cboContato->itemData(f->cboContato->currentIndex()).toLongLong(), bia);
        EXPECT_EQ(f->cboServico[0]->currentIndex(), 1);
        EXPECT_EQ(f->txtAdesao[0]->text(), QStringLiteral("450,00"));   // stored prices, not the table's
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("300,00"));    // the negotiated value
        EXPECT_TRUE(f->chkDemo->isChecked());
        EXPECT_EQ(f->txtRescisao->text(), QString::fromUtf8("Não Definida"));
        EXPECT_TRUE(f->cmdRetificar->isVisibleTo(f));
        EXPECT_FALSE(f->txtDescricao->isEnabled());   // locked until rectified
        EXPECT_FALSE(f->cmdSalvar->isEnabled());
        // The loader does nothing while the editor is open.
        ExibeFormContratoMonit(90);
        EXPECT_EQ(Forms::find(kMonit), f);
    });
    EXPECT_TRUE(preenchido);

    const QString antes = log();
    mensagens::clear();
    ExibeFormContratoMonit(0);
    ExibeFormContratoMonit(12345);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_FALSE(Forms::isLoaded(kMonit));
    EXPECT_EQ(log(), antes);
    EXPECT_TRUE(mensagens::shown().isEmpty());

    // A Null installation company, or the row that cannot be read: one log line, no editor, the
    // editor unloaded, and the user told why the contract did not open.
    const long id = contratoGravado(91);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=NULL WHERE ID_CONTRATO=") + n(id)));
    for (const bool negaLinha : {false, true}) {
        SCOPED_TRACE(negaLinha ? "row unreadable" : "Null installation company");
        mensagens::clear();
        const QString antesDaFalha = log();
        std::optional<LeituraNegada> negada;
        if (negaLinha)
            negada.emplace(dbs.business(), QStringList{QStringLiteral("QVR_CONTRATOS")});
        bool mostrou = false;
        mensagens::onNextModal(kMonit, [&](QDialog*) { mostrou = true; });
        // Nor is it over the message that tells why.
        bool ampulheta = false;
        mensagens::onShown([&](const mensagens::Shown&) { ampulheta = ampulheta || QApplication::overrideCursor() != nullptr; });
        ExibeFormContratoMonit(91);
        mensagens::onShown(nullptr);
        EXPECT_FALSE(ampulheta);
        EXPECT_FALSE(mostrou);
        EXPECT_FALSE(Forms::isLoaded(kMonit));
        EXPECT_EQ(log().mid(antesDaFalha.size()).count(QStringLiteral("ExibeFormContratoMonit - Erro: ")), 1);
        ASSERT_EQ(mensagens::shown().size(), 1);
        EXPECT_EQ(mensagens::last().prompt, MsgContratoNaoLido());
    }
    mensagens::clear();
}

// The contact the editor shows: a contract stored without one shows the company's first listed
// contact, also when it is the only one; a stored contact is shown as itself, also when another is
// listed before it and it is the first contact ever stored (number 1).
TEST_F(ContratoMonit, TheEditorShowsTheStoredContactOrTheFirstListedForAContractWithoutOne)
{
    ASSERT_EQ(bia, 1);
    contratoGravado(97);   // no contact stored
    abreGravado(97, [&](frmContratoMonit* f) {
        ASSERT_EQ(f->cboContato->count(), 2);
        EXPECT_EQ(f->cboContato->currentData().toLongLong(), bia);
    });
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome, Cont_Principal) VALUES (") + n(acme)
                                       + QStringLiteral(", 'Ana', 1)")));
    const long ana = long(dbs.business().lastInsertId());
    const long id = contratoGravado(98);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET ID_PESSOA_CONTATO=") + n(bia) + QStringLiteral(" WHERE ID_CONTRATO=")
                                       + n(id)));
    abreGravado(98, [&](frmContratoMonit* f) {
        ASSERT_EQ(f->cboContato->itemData(1).toLongLong(), ana);   // listed first
        EXPECT_EQ(f->cboContato->currentData().toLongLong(), bia);
    });
}

TEST_F(ContratoMonit, DeliveryDateAndRescissionComeFromTheirDialogs)
{
    // A contract whose first line needs no gateway takes a delivery date instead.
    contratoGravado(96);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_SERV_ITEM_1=2 WHERE NUM_CONTRATO_CONT=96")));
    const QString data = rt::Format(rt::DataHora(QDate::currentDate().addDays(-2)), u"dd/mm/yyyy");
    abreGravado(96, [&](frmContratoMonit* f) {
        EXPECT_EQ(f->cmdControlador->text(), QStringLiteral("Entrega"));
        RespondeEntrega(data);
        f->cmdControlador_Click();
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEntrega")));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=96")).toDateTime().date(),
              QDate::currentDate().addDays(-2));
    EXPECT_TRUE(valor(QStringLiteral("SELECT TXTMENSAGEM FROM QVR_NOVOSEMAILS")).toString().contains(QStringLiteral("Data de entrega: ") + data));

    // Cancelling the delivery dialog stores nothing and leaves it unloaded.
    abreGravado(96, [&](frmContratoMonit* f) {
        mensagens::onNextModal(QStringLiteral("frmEntrega"), [&](QDialog* d) {
            auto* e = qobject_cast<frmEntrega*>(d);
            e->caixaData->setText(QStringLiteral("01/01/2020"));
            e->cmdCancelar_Click();
        });
        f->cmdControlador_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEntrega")));
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=96")).toDateTime().date(),
              QDate::currentDate().addDays(-2));

    // "&Rescindir": the date typed in the rescission dialog, stored after the confirmation.
    mensagens::queueAnswer(vbYes);
    abreGravado(96, [&](frmContratoMonit* f) {
        f->Form_Activate();
        EXPECT_TRUE(f->cmdRescindir->isEnabled());
        mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
            auto* r = qobject_cast<frmRescisao*>(d);
            ASSERT_TRUE(r);
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Rescisão de Contrato"));
            EXPECT_FALSE(r->txtNotaFiscal->isVisibleTo(r));
            // The dialog proposes today.
            EXPECT_EQ(r->caixaData->text(), rt::Format(rt::Date(), u"dd/mm/yyyy"));
            r->caixaData->setText(data);
            r->cmdOk_Click();
        });
        f->cmdRescindir_Click();
    });
    EXPECT_EQ(mensagens::last().title, QStringLiteral("Rescindir Contrato"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=96")).toDateTime().date(),
              QDate::currentDate().addDays(-2));
}

// The loader shows the stored installation, equipment ownership and rescission grace, no
// demonstration or production order when the row holds none, and the production order it holds.
TEST_F(ContratoMonit, LoaderShowsTheStoredInstallationOwnershipAndGrace)
{
    contratoGravado(99, QStringLiteral(", INSTALACAO_QVR, PROPRIEDADE_EQPTOS, CARENCIA_RESCISAO_CONT"), QStringLiteral(", 1, 2, 3"));
    abreGravado(99, [](frmContratoMonit* f) {
        EXPECT_EQ(f->cboInstalacao->currentIndex(), 1);
        EXPECT_EQ(f->cboPropEqptos->currentIndex(), 2);
        EXPECT_EQ(f->cboCarencia->currentText(), QStringLiteral("3 meses"));
        // No demonstration days and no production order stored: neither is shown.
        EXPECT_FALSE(f->chkDemo->isChecked());
        EXPECT_EQ(f->txtNumOP->text(), QString());
    });
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_OP=55 WHERE NUM_CONTRATO_CONT=99")));
    abreGravado(99, [](frmContratoMonit* f) { EXPECT_EQ(f->txtNumOP->text(), QStringLiteral("55")); });
}

// The first gateway of a contract goes through the delivery dialog: the gateway chosen there and the
// delivery's boxes come into the editor as the dialog closes (it is unloaded then), and the editor's
// save writes them.
TEST_F(ContratoMonit, FirstGatewayComesThroughTheDeliveryDialog)
{
    const long id = contratoGravado(98);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0, ID_SAT=0")));
    const QString kBaixa = QStringLiteral("frmBaixaOP");
    auto portalDireto = [&](const QString& sql) { ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), sql); };
    abreGravado(98, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->retificando());
        bool mostrou = false;
        mensagens::onNextModal(kBaixa, [&](QDialog* d) {
            mostrou = true;
            auto* b = qobject_cast<frmBaixaOP*>(d);
            ASSERT_TRUE(b);
            b->Form_Activate();
            EXPECT_EQ(b->windowTitle(), QStringLiteral("Entrega de Gateway"));
            EXPECT_EQ(b->Label30->text(), QStringLiteral("Entrega de Gateway"));
            EXPECT_EQ(b->lngIDContrato, id);
            EXPECT_EQ(b->cboContrato->currentText(), QString::fromUtf8("098/000 Monitoração Matriz"));
            EXPECT_EQ(b->txtQtdeBaixa->text(), QStringLiteral("1"));
            EXPECT_FALSE(b->txtQtdeBaixa->isEnabled());
            mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* p) {
                auto* picker = static_cast<frmLocalizaController*>(p);
                picker->BuscaControolers();
                EXPECT_FALSE(picker->linhas().isEmpty());
                for (int i = 0; i < picker->linhas().size(); ++i)
                    if (picker->linhas()[i].idController == gw)
                        picker->Escolhe(i);
            });
            b->cmdControlador_Click();
            EXPECT_EQ(b->lblControlador->text(), QStringLiteral("GW Acme"));
            b->txtNumSerie->setText(QStringLiteral("SN-77"));
            b->txtMacAddress->setText(QStringLiteral("00:11:22"));
            b->txtNumTelefone->setText(QStringLiteral("11987654321"));
            b->cboOperadora->setCurrentIndex(2);
            b->txtDataBaixa->setText(QStringLiteral("05/03/2026"));
            b->cmdSalvar_Click();
        });
        f->cmdControlador_Click();
        ASSERT_TRUE(mostrou);
        // Closed, the dialog holds nothing for another window: what it took waits in the editor.
        EXPECT_FALSE(Forms::isLoaded(kBaixa));
        EXPECT_TRUE(f->entregaDigitada.doGateway);
        EXPECT_EQ(f->property("lngIdController").toLongLong(), gw);
        // The portal refuses the site: the save's whole portal share, the delivery data with it, waits
        // in the queue, told as stored.
        portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF Ende_Instalacao ON CONTROLLERS BEGIN "
                                    "SELECT RAISE(ABORT, 'recusado'); END"));
        mensagens::clear();
        f->cmdSalvar_Click();
        portalDireto(QStringLiteral("DROP TRIGGER recusa"));
        QStringList mostradas;
        for (const auto& m : mensagens::shown())
            mostradas << m.prompt;
        EXPECT_TRUE(mostradas.contains(QStringLiteral("Comando armazenado !!!"))) << mostradas.join(QStringLiteral(" / ")).toStdString();
        // The gateway's old data, which the user asked to wipe, are wiped once the contract is stored.
        EXPECT_TRUE(mostradas.contains(QStringLiteral("Dados apagados com sucesso !!!"))) << mostradas.join(QStringLiteral(" / ")).toStdString();
    });
    EXPECT_FALSE(Forms::isLoaded(kBaixa));
    EXPECT_NE(portal(QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(),
              QStringLiteral("Rua das Flores, 12"));
    // The replay sends it once the portal takes it; the next save, changing nothing, sends nothing.
    bolConectadoWeb = true;
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(),
              QStringLiteral("Rua das Flores, 12"));
    mensagens::clear();
    abreGravado(98, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(intBotaoBaixaOP, 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=98")), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(), QStringLiteral("SN-77"));
    EXPECT_EQ(portal(QStringLiteral("SELECT MACADDRESS FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(), QStringLiteral("00:11:22"));
    // The operator goes in as the portal's code (Claro), not as its place in the list.
    EXPECT_EQ(portal(QStringLiteral("SELECT OPERADORA FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), 5);

    // Cancelling the delivery dialog leaves the contract without a gateway.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE NUM_CONTRATO_CONT=98")));
    abreGravado(98, [&](frmContratoMonit* f) {
        mensagens::onNextModal(kBaixa, [&](QDialog* d) { QTest::mouseClick(qobject_cast<frmBaixaOP*>(d)->cmdCancelar, Qt::LeftButton); });
        f->cmdControlador_Click();
        EXPECT_FALSE(Forms::isLoaded(kBaixa));
        EXPECT_LE(f->property("lngIdController").toLongLong(), 0);
        f->unload();
    });
}

// The negotiation, instalment and readjustment dialogs of the contract registry, driven from the editor.
// The delivery data a save owes the portal reach the gateway whenever they are sent, but only while the
// portal gives it to no contract or to the one saved: never to a gateway another workstation has since
// given to another contract. The other gateway is never touched.
TEST_F(ContratoMonit, TheOwedDeliveryDataReachOnlyAGatewayFreeOrOfTheContractSaved)
{
    const long id = contratoGravado(98);
    const struct {
        const char* nome;
        long vinculo;
        const char* serie;
    } casos[] = {{"free", 0, "SN-77"}, {"of the contract saved", id, "SN-77"}, {"of another contract", id + 50, "SN-1"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET NUMSERIE='SN-1', ID_CONTRATO=") + n(k.vinculo)
                                         + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET NUMSERIE='SN-2', ID_CONTRATO=0 WHERE CONTROLLERID=") + n(gw2)));
        EntregaContrato entrega;
        entrega.doGateway = true;
        entrega.numSerie = QStringLiteral("SN-77");
        PortalDaAcao devido(PortalDaAcao::Recusa::Fila);
        DeveEntregaGateway(devido, entrega, gw, id);
        EXPECT_TRUE(devido.envia());
        EXPECT_EQ(portal(QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(), QLatin1String(k.serie));
        EXPECT_EQ(portal(QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toString(), QStringLiteral("SN-2"));
    }
}

TEST_F(ContratoMonit, NegotiationInstalmentsAndReadjustmentDialogsWorkFromTheEditor)
{
    auto& c = dbs.business();
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('Carla', 1)")));
    const long carla = long(c.lastInsertId());
    const long id = contratoGravado(97);
    const QString dataBase = rt::Format(rt::DataHora(QDate::currentDate().addMonths(-1)), u"dd/mm/yyyy");

    abreGravado(97, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->retificando());

        // Negotiation: the dialog opens with the editor's total and base date, and a save hands the
        // value and the date back to the editor.
        mensagens::onNextModal(QStringLiteral("frmNegociaContrato"), [&](QDialog* d) {
            auto* neg = qobject_cast<frmNegociaContrato*>(d);
            ASSERT_TRUE(neg);
            EXPECT_EQ(neg->txtValorNegociado->text(), f->TotalMensal->text());
            neg->txtValorNegociado->setText(QStringLiteral("150,00"));
            neg->txtDataBase->setText(dataBase);
            neg->cboAutor->setCurrentIndex(neg->cboAutor->findData(int(carla)));
            neg->cmdSalvar_Click();
        });
        f->TotalMensal_DblClick();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
        EXPECT_DOUBLE_EQ(f->property("ValorNegociado").toDouble(), 150.0);
        EXPECT_EQ(f->property("DataBaseNegociada").toDateTime().date(), QDate::currentDate().addMonths(-1));

        // Instalments: three, and the marker line heads the notes; back to one removes it.
        for (const QString vezes : {QStringLiteral("3"), QStringLiteral("1")}) {
            mensagens::onNextModal(QStringLiteral("frmParcelaAdesao"), [&](QDialog* d) {
                auto* p = qobject_cast<frmParcelaAdesao*>(d);
                ASSERT_TRUE(p);
                p->chkDemo->setChecked(vezes != QStringLiteral("1"));
                p->txtVezesAdesao->setText(vezes);
                p->cmdOk_Click();
            });
            f->lblTaxaAdesao_DblClick();
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmParcelaAdesao")));
            EXPECT_EQ(f->txtVezesAdesao->text(), vezes);
            EXPECT_EQ(f->txtObsContrato->toPlainText().contains(QString::fromUtf8("*** TAXA DE ADESÃO PARCELADA EM ")),
                      vezes == QStringLiteral("3"));
        }

        // Readjustment calculator: receives the monthly total, now the negotiated value, up to today.
        ASSERT_TRUE(f->cmdReajuste->isEnabled());
        bool calculou = false;
        mensagens::onNextModal(QStringLiteral("frmReajustes"), [&](QDialog* d) {
            auto* r = qobject_cast<frmReajustes*>(d);
            ASSERT_TRUE(r);
            calculou = true;
            EXPECT_EQ(r->txtValOriginal->text(), QStringLiteral("150,00"));
            EXPECT_EQ(r->txtDataFinal->text(), rt::Format(rt::Date(), u"dd/mm/yyyy"));
        });
        f->cmdReajuste_Click();
        EXPECT_TRUE(calculou);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmReajustes")));
    });
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT VALOR_NEGOCIADO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 150.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT NEGOCIADOR FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toLongLong(), carla);
}

// The negotiation dialog opened from the editor shows the editor's negotiated value and date. Another
// workstation's negotiation stored since the editor read the contract - before the double-click or while
// the dialog is up, its value or its date - is never written over with them: nothing is written, the
// user is told, and the editor takes the row's negotiation, so that a new one starts from it.
// Undisturbed, the note is stored beside the editor's value. The neighbour contract keeps its own.
TEST_F(ContratoMonit, TheNegotiationNeverWritesTheEditorsValueOverAnotherWorkstations)
{
    auto& c = dbs.business();
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, AUT_STATUS) VALUES ('Carla', 1)")));
    const long carla = long(c.lastInsertId());
    const QDateTime base = rt::DataHora(QDate::currentDate().addMonths(-2));
    const QDateTime outraBase = rt::DataHora(QDate::currentDate().addMonths(-1));
    const QString negociacao = QStringLiteral(", VALOR_NEGOCIADO, DATABASE_NEGOCIADA, NEGOCIADOR, OBSERVACAO_NEGOCIACAO");
    const long id = contratoGravado(97, negociacao, QStringLiteral(", 500, ") + sqlData(base) + QStringLiteral(", ") + n(carla) + QStringLiteral(", 'antiga'"));
    const long vizinho = contratoGravado(98, negociacao, QStringLiteral(", 300, ") + sqlData(base) + QStringLiteral(", ") + n(carla) + QStringLiteral(", 'dela'"));
    const QString doVizinho = despejo(c, QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(vizinho));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const QString negociado = QStringLiteral("SELECT VALOR_NEGOCIADO, DATABASE_NEGOCIADA, OBSERVACAO_NEGOCIACAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id);
    const struct {
        const char* nome;
        QString muda;
        bool naJanela;
        double valor;       // stored and handed back to the editor
        QDate data;
        const char* nota;
        QString aviso; // none: the negotiation's
    } casos[] = {
        {"another value, before the double-click", QStringLiteral("VALOR_NEGOCIADO=650"), false, 650, base.date(), "antiga"},
        {"another value, while the dialog is up", QStringLiteral("VALOR_NEGOCIADO=650"), true, 650, base.date(), "antiga"},
        {"another base date, while the dialog is up", QStringLiteral("DATABASE_NEGOCIADA=") + sqlData(outraBase), true, 500, outraBase.date(),
         "antiga"},
        {"undisturbed", QString(), false, 500, base.date(), "nova"},
        // The row the editor shows as contract 97 renumbered, or made an annex: not negotiated as 97.
        {"the contract renumbered, while the dialog is up", QStringLiteral("NUM_CONTRATO_CONT=99"), true, 500, base.date(), "antiga",
         QString::fromUtf8("O número deste contrato foi alterado por outro usuário: nada foi gravado.")},
        {"made an annex, before the double-click", QStringLiteral("NUM_ANEXO_CONT=1"), false, 500, base.date(), "antiga",
         QString::fromUtf8("O número deste contrato foi alterado por outro usuário: nada foi gravado.")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(c.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=97, NUM_ANEXO_CONT=0, VALOR_NEGOCIADO=500, "
                                             "OBSERVACAO_NEGOCIACAO='antiga', DATABASE_NEGOCIADA=")
                              + sqlData(base) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        const QString muda = QStringLiteral("UPDATE QVR_CONTRATOS SET ") + k.muda + QStringLiteral(" WHERE ID_CONTRATO=") + n(id);
        abreGravado(97, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            ASSERT_TRUE(f->retificando());
            if (!k.muda.isEmpty() && !k.naJanela)
                ASSERT_TRUE(outra.execute(muda));
            mensagens::clear();
            bool abriu = false;
            mensagens::onNextModal(QStringLiteral("frmNegociaContrato"), [&](QDialog* d) {
                abriu = true;
                auto* neg = qobject_cast<frmNegociaContrato*>(d);
                EXPECT_EQ(neg->txtValorNegociado->text(), QStringLiteral("500,00"));
                EXPECT_EQ(neg->txtDataBase->text(), rt::Format(base, u"dd/mm/yyyy"));
                if (!k.muda.isEmpty() && k.naJanela)
                    ASSERT_TRUE(outra.execute(muda));
                neg->txtObs->setPlainText(QStringLiteral("nova"));
                neg->cmdSalvar_Click();
            });
            f->TotalMensal_DblClick();
            ASSERT_TRUE(abriu);
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmNegociaContrato")));
            if (k.muda.isEmpty())
                EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            else
                EXPECT_EQ(mensagens::last().prompt, k.aviso.isEmpty() ? QString::fromUtf8("A negociação deste contrato foi alterada por outro "
                                                                                          "usuário: nada foi gravado.")
                                                                      : k.aviso);
            EXPECT_DOUBLE_EQ(f->property("ValorNegociado").toDouble(), k.valor);
            EXPECT_EQ(f->property("DataBaseNegociada").toDateTime().date(), k.data);
        });
        auto rs = c.openRecordsetWhole(negociado);
        EXPECT_DOUBLE_EQ(rs->field(0).value().toDouble(), k.valor);
        EXPECT_EQ(rs->field(1).value().toDateTime().date(), k.data);
        EXPECT_EQ(rs->field(2).toString().trimmed(), QLatin1String(k.nota));
        EXPECT_EQ(despejo(c, QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(vizinho)), doVizinho);
    }
}

// A double-click on the editor's gateway is the gateway label's: it opens the gateway's details and
// nothing more, not also the contract's row, which the frame around it shows on a double-click of its own.
TEST_F(ContratoMonit, ADoubleClickOnTheGatewayOpensItsDetailsAndNotTheContractsRowToo)
{
    lngDireitosUsuario = kTodosDireitos;
    const long id = contratoGravado(97);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    abreGravado(97, [&](frmContratoMonit* f) {
        // Every other window that comes up is closed at once, and noted.
        const FechaModaisAlheios fecha(QStringList{f->objectName()});
        QTest::mouseDClick(f->lblControlador, Qt::LeftButton);
        EXPECT_EQ(fecha.fechadas(), QStringList{QStringLiteral("frmDetalhesGW")});
        // The frame's own double-click shows the row.
        QTest::mouseDClick(f->fraContrato, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(fecha.fechadas(), (QStringList{QStringLiteral("frmDetalhesGW"), QStringLiteral("frmDetalhesTabela")}));
    });
    // A contract not stored yet, its gateway picked: no details to open on a contract that is not there.
    auto* novo = Forms::get<frmContratoMonit>(kMonit);
    ASSERT_NE(novo, nullptr);
    novo->RecebeIdEmpresaContMonit(acme);
    novo->setProperty("lngIdController", QVariant::fromValue(gw));
    novo->DefineAcaoCM(1);
    const FechaModaisAlheios fecha(QStringList{});
    novo->lblControlador_DblClick();
    EXPECT_EQ(fecha.fechadas(), QStringList());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDetalhesGW")));
    Forms::unload(kMonit);
}

// The gateway label opens the gateway's details with the gateway and the contract the editor read. A
// gateway another workstation moved to another contract since - before the double-click or while the
// details are up - is not written back on this contract: nothing is written, the user is told, and the
// gateway stays on the one contract it went to. A gateway picked in the editor and not saved yet is no
// link the details' save makes: the contract's save makes it, with its adhesion and start-up order.
TEST_F(ContratoMonit, TheGatewayDetailsOpenedFromTheEditorLinkNothingTheEditorDidNotReadSo)
{
    const long id = contratoGravado(97, QString(), QString());
    const long outro = contratoGravado(96);
    db::Connection outra, outraPortal;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    ASSERT_TRUE(outraPortal.open(dbs.connectionString(QStringLiteral("portal"))));
    const auto detentores = [&](long gateway) {
        QStringList r;
        for (auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE CONTROLLERID=") + n(gateway)
                                                         + QStringLiteral(" ORDER BY ID_CONTRATO"));
             !rs->eof(); rs->moveNext())
            r << rs->field(0).toString();
        return r.join(u',');
    };
    const QString relacionadosAntes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_FATCONTRATOS")) + u'|'
        + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_SERVICOS"));
    const auto nasDetalhes = [&](frmContratoMonit* f, const std::function<void()>& antes) {
        bool abriu = false;
        mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
            abriu = true;
            auto* g = qobject_cast<frmDetalhesGW*>(d);
            ASSERT_TRUE(QTest::qWaitFor([g] { return g->carregado(); }));
            if (antes)
                antes();
            mensagens::clear();
            g->cmdSalvar_Click();
        });
        f->lblControlador_DblClick();
        EXPECT_TRUE(abriu);
    };
    const QString move = QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=CASE WHEN ID_CONTRATO=") + n(outro) + QStringLiteral(" THEN ") + n(gw)
        + QStringLiteral(" ELSE 0 END WHERE ID_CONTRATO IN (") + n(id) + QStringLiteral(", ") + n(outro) + u')';
    const QString movePortal = QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(outro) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw);
    for (const bool naJanela : {false, true}) {
        SCOPED_TRACE(naJanela ? "moved while the details are up" : "moved before the double-click");
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(outro)));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
        abreGravado(97, [&](frmContratoMonit* f) {
            const auto moveGateway = [&] {
                ASSERT_TRUE(outra.execute(move));
                ASSERT_TRUE(outraPortal.execute(movePortal));
            };
            if (!naJanela)
                moveGateway();
            nasDetalhes(f, naJanela ? std::function<void()>(moveGateway) : std::function<void()>());
            // Moved before the details read the contract, the editor's reading tells; moved after, theirs.
            EXPECT_EQ(mensagens::last().prompt, naJanela ? QString::fromUtf8("O gateway deste contrato foi trocado por outro usuário: nada foi gravado.")
                                                         : QString::fromUtf8("O gateway deste contrato foi alterado por outro usuário: nada foi gravado."));
        });
        EXPECT_EQ(detentores(gw), n(outro));
    }

    // A gateway picked in the editor, not saved: the details write no link.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0")));
    abreGravado(97, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(gw2));
        nasDetalhes(f, {});
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("No portal este gateway não está ligado a este contrato: nada foi gravado. "
                                                               "Troque o gateway pelo editor do contrato."));
        f->unload();
    });
    EXPECT_EQ(detentores(gw2), QString());
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_FATCONTRATOS")) + u'|'
                  + despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_SERVICOS")),
              relacionadosAntes);
}

// The contract renumbered by another workstation while its editor is up: the gateway details opened
// from the editor write by the contract's key, which stays with the renumbered contract, so their save
// refuses and tells; neither the contract, the other contract nor the portal's gateway is changed.
TEST_F(ContratoMonit, TheGatewayDetailsOfAContractRenumberedMeanwhileWriteNothing)
{
    const long id = contratoGravado(97);
    contratoGravado(96); // a neighbour
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const char* const renumeracoes[] = {"NUM_CONTRATO_CONT=98", "NUM_ANEXO_CONT=1"};
    for (const char* renumera : renumeracoes) {
        SCOPED_TRACE(renumera);
        abreGravado(97, [&](frmContratoMonit* f) {
            ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QLatin1String(renumera) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
            const QString antes = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")) + u'|'
                + despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID"));
            bool abriu = false;
            mensagens::onNextModal(QStringLiteral("frmDetalhesGW"), [&](QDialog* d) {
                abriu = true;
                auto* g = qobject_cast<frmDetalhesGW*>(d);
                ASSERT_TRUE(QTest::qWaitFor([g] { return g->carregado(); }));
                mensagens::clear();
                g->cmdSalvar_Click();
            });
            f->lblControlador_DblClick();
            EXPECT_TRUE(abriu);
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O número deste contrato foi alterado por outro usuário: nada foi gravado."));
            EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO")) + u'|'
                          + despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS ORDER BY CONTROLLERID")),
                      antes);
            f->unload();
        });
        ASSERT_TRUE(outra.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_CONTRATO_CONT=97, NUM_ANEXO_CONT=0 WHERE ID_CONTRATO=") + n(id)));
    }
}

TEST_F(ContratoMonit, CompanyContractsWindowOpensAStoredMonitoringRowByDoubleClick)
{
    contratoGravado(95);
    int abertos = 0;
    mensagens::onNextModal(kMonit, [&](QDialog* d) {
        ++abertos;
        EXPECT_EQ(qobject_cast<frmContratoMonit*>(d)->txtNumContrato->text(), QStringLiteral("95"));
    });
    EXPECT_TRUE(AbreContrato(tcMonitoracao, 95, 0));
    EXPECT_EQ(abertos, 1);
}

TEST_F(ContratoMonit, StartUpOrderTakesTheSpareResponsibleAndTheStartUpProductSettings)
{
    struct Caso {
        const char* ini;
        long responsavel, produto;
    };
    const Caso casos[] = {
        {"", 7341, 0},
        {"[SAT]\r\nResponsavelSobressalente=16\r\nProdutoStartup=138\r\n", 16, 138},
        {"[SAT]\r\nResponsavelTrocaGateway=15\r\nProdutoStartup=nenhum\r\n", 7341, 0},
    };
    int i = 0;
    for (const Caso& c : casos) {
        strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ%1.ini").arg(++i));
        QFile arquivo(strArquivoINI);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(c.ini);
        arquivo.close();
        const long numero = IncluiSATStartup(acme, 5, QStringLiteral("Matriz"));
        ASSERT_GT(numero, 0) << c.ini;
        auto rs = dbs.business().openRecordset(QStringLiteral("SELECT ID_RESPONSAVEL, ID_PRODUTO, ID_AUTOR, PROVIDENCIA FROM QVR_SERVICOS "
                                                              "WHERE NUMERO=") + n(numero));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(0).value().toLongLong(), c.responsavel) << c.ini;
        EXPECT_EQ(rs->field(1).value().toLongLong(), c.produto) << c.ini;
        EXPECT_EQ(rs->field(2).value().toLongLong(), 0) << c.ini;
        EXPECT_EQ(rs->field(3).value().toString(), QStringLiteral("Start-up - Matriz")) << c.ini;
    }
}

TEST_F(ContratoMonit, SatButtonAsksTheSwapTypeAndOpensTheServiceOrder)
{
    const long id = contratoGravado(96);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) +
                                       QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    for (const short resposta : {short(1), short(0)}) {
        bool perguntou = false, abriu = false;
        abreGravado(96, [&](frmContratoMonit* f) {
            ASSERT_TRUE(f->cmdSAT->isEnabled());
            mensagens::onNextModal(QStringLiteral("frmTipoSAT"), [&](QDialog* d) {
                perguntou = true;
                auto* t = static_cast<frmTipoSAT*>(d);
                QTest::mouseClick(resposta == 1 ? t->cmdTipoSAT[0] : t->cmdCancelar, Qt::LeftButton);
            });
            if (resposta == 1)
                mensagens::onNextModal(QStringLiteral("frmOrdemServico"), [&](QDialog* d) {
                    abriu = true;
                    auto* os = static_cast<frmOrdemServico*>(d);
                    EXPECT_EQ(os->lngIDSAT, 0);
                    EXPECT_EQ(os->lngIDEmpresaSAT, acme);
                    EXPECT_EQ(os->cboEvento->currentIndex(), 6);
                    EXPECT_EQ(os->idContrato(), id);
                    EXPECT_EQ(os->numContrato(), 96);
                    EXPECT_EQ(os->gatewayAntigo(), 9001);
                });
            QTest::mouseClick(f->cmdSAT, Qt::LeftButton);
        });
        EXPECT_TRUE(perguntou) << resposta;
        EXPECT_EQ(abriu, resposta == 1) << resposta;
        EXPECT_EQ(mensagens::pendingModals(), 0);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOrdemServico")));
    }
}

TEST_F(ContratoMonit, PastBillingsShowTheInvoicesOfThisContract)
{
    contratoGravado(95);
    auto& c = dbs.business();
    for (const char* valores : {"95, 0, 'Mensalidade 95'", "95, 1, 'Anexo 1 do 95'", "96, 0, 'Contrato 96'"})
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_FATCONTRATOS (ID_EMPRESA, DATA_FATURA, VALOR_REAL, FATURADO, NUM_CONTRATO, "
                                             "NUM_ANEXO, DESCRICAO) VALUES (")
                              + n(acme) + QStringLiteral(", '03/10/2024', 100, 1, ") + QString::fromLatin1(valores) + QStringLiteral(")")));
    bool mostrou = false;
    abreGravado(95, [&](frmContratoMonit* f) {
        ASSERT_TRUE(f->cmdPagtos->isVisible());
        ASSERT_TRUE(f->cmdPagtos->isEnabled());
        mensagens::onNextModal(QStringLiteral("frmHistFaturas"), [&](QDialog* d) {
            mostrou = true;
            auto* h = qobject_cast<frmHistFaturas*>(d);
            h->Form_Activate();
            ASSERT_EQ(h->arrHistFaturas().size(), 1);
            EXPECT_EQ(h->arrHistFaturas().first().Descricao, QStringLiteral("Mensalidade 95"));
            EXPECT_EQ(h->txtNomeFantasia->text(), QStringLiteral("Acme"));
            h->unload();
        });
        f->cmdPagtos->click();
        EXPECT_TRUE(f->cmdPagtos->isEnabled());
    });
    EXPECT_TRUE(mostrou);
}

// ---- what a save keeps --------------------------------------------------------------------------

// Neighbours every write below must leave as they were: another contract of Acme, a row that shares
// the edited contract's number (annex 1), and a contract of another company.
class ContratoMonitVizinhos : public ContratoMonit {
protected:
    void SetUp() override
    {
        ContratoMonit::SetUp();
        auto& c = dbs.business();
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia) VALUES ('Beta SA', 'Beta')")));
        beta = long(c.lastInsertId());
        contratoGravado(70);
        const long anexo = contratoGravado(72);
        EXPECT_TRUE(c.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_ANEXO_CONT=1, TIPO_CONTRATO=2 WHERE ID_CONTRATO=") + n(anexo)));
        const long outra = contratoGravado(73);
        EXPECT_TRUE(c.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_CONT=") + n(beta) + QStringLiteral(", IDEMPRESA_INST=") + n(beta)
                  + QStringLiteral(" WHERE ID_CONTRATO=") + n(outra)));
    }
    // A second editor on a stored contract, filled as the loader fills it and activated, as a second
    // user has it open; it unloads itself when it saves.
    frmContratoMonit* outroEditor(long numero)
    {
        auto* f = new frmContratoMonit();
        Forms::adopt(f);
        {
            auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=0 AND NUM_CONTRATO_CONT=")
                                                        + n(numero));
            PreencheEditorMonit(f, *rs, numero);
        }
        f->Form_Activate();
        return f;
    }
    // The gateway's portal record and its points, whole.
    QString doGateway(long controller)
    {
        return despejo(dbs.portal(), QStringLiteral("SELECT * FROM CONTROLLERS WHERE CONTROLLERID=") + n(controller)) + u'|'
            + despejo(dbs.portal(), QStringLiteral("SELECT * FROM SUBSTATIONS WHERE CONTROLLERID=") + n(controller) + QStringLiteral(" ORDER BY 1"));
    }
    // Two account executives, listed "Abel" before "Zilda"; the id of Zilda.
    long gerentes()
    {
        auto& p = dbs.portal();
        EXPECT_TRUE(p.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Zilda')")));
        const long zilda = long(p.lastInsertId());
        EXPECT_TRUE(p.execute(QStringLiteral("INSERT INTO GERENTES (GERNOME) VALUES ('Abel')")));
        return zilda;
    }
    // The rows other than `id`, whole.
    QString vizinhos(long id)
    {
        return despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE ID_CONTRATO<>") + n(id)
                                           + QStringLiteral(" ORDER BY ID_CONTRATO"));
    }
    // Contract 72 holding what its screen cannot show as stored: a rescission far ahead, a negotiated
    // base date, Nulls, codes no combo lists, a price with three decimals, totals that do not add up,
    // a partner no combo lists, a linked gateway.
    long contratoIncomum()
    {
        const long id = contratoGravado(72);
        const QDate hoje = QDate::currentDate();
        EXPECT_TRUE(dbs.business().execute(
            QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + sqlData(rt::DataHora(hoje.addDays(400)))
            + QStringLiteral(", VALOR_NEGOCIADO=300, DATABASE_NEGOCIADA=") + sqlData(rt::DataHora(QDate(hoje.year(), 1, 20)))
            + QString::fromUtf8(", DESCRICAO_CONT='Matriz d''Água', PLANO_CONT=7, CARENCIA_RESCISAO_CONT=NULL, MULTA_CONT=NULL, "
                                "JUROS_CONT=1.25, MOEDA=99, INDICE_REAJUSTE_CONT=9, FREQUENCIA_REAJUSTE_CONT=NULL, "
                                "PRECO_ADESAO_ITEM_1=450.125, TOTAL_MENSAL=999, TOTAL_MENSAL_REAJ=1001.5, NUM_VEZES_ADESAO=NULL, "
                                "OBSERVACOES=NULL, IDEMPRESA_SUPORTE=555, PROPRIEDADE_EQPTOS=7, INSTALACAO_QVR=NULL, CONTROLLERID=")
            + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        EXPECT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=")
                                         + n(gw)));
        return id;
    }
    long beta = 0;
};

TEST_F(ContratoMonitVizinhos, AnUntouchedSaveChangesNothingAndAChangeOnlyItsField)
{
    const long id = contratoIncomum();
    // Its account executive is not the first one listed; "Mostra Gerente" reads the list again.
    const long zilda = gerentes();
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET GERENTEID=") + n(zilda) + QStringLiteral(" WHERE NUM_CONTRATO_CONT=72")));
    const QString tabela = contratos(), outros = relacionados();
    const long emails = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS"));
    abreGravado(72, [&](frmContratoMonit* f) {
        EXPECT_EQ(f->txtRescisao->text(), QString::fromUtf8("Não Definida"));
        f->cmdRetificar_Click();
        QTest::mouseClick(f->cmdMostraGerente, Qt::LeftButton);
        EXPECT_EQ(f->cboGerente->count(), 2);
        EXPECT_EQ(f->cboGerente->currentText(), QStringLiteral("Zilda"));
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_NOVOSEMAILS")), emails);

    // A change of the description writes the description and nothing else: the far rescission, the
    // stored base date (not the negotiated one the box shows), the introduction date (also when the
    // user takes a while to type) and the rest stay.
    const QString linha = contrato(id), vizinhas = vizinhos(id);
    abreGravado(72, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        QTest::qWait(1100);
        EXPECT_EQ(f->txtDataBase->text(), QStringLiteral("20/01/") + n(QDate::currentDate().year()));
        f->txtDescricao->setText(QStringLiteral("Matriz nova"));
        f->cmdSalvar_Click();
    });
    EXPECT_EQ(contrato(id), QString(linha).replace(QString::fromUtf8("DESCRICAO_CONT=Matriz d'Água"), QStringLiteral("DESCRICAO_CONT=Matriz nova")));
    EXPECT_EQ(vizinhos(id), vizinhas);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), id);
}

// Alt+S, typed key by key with the cursor still in a box, saves the contract: the service-order
// button beside the save answers "S&AT", so the letter is the save's alone (shared, it only moved the
// focus between the two and the gateway chosen was never stored). A rectified contract with the
// gateway the picker wrote, and a new one from the company contracts window; the other contracts stay.
TEST_F(ContratoMonitVizinhos, AltSTypedKeyByKeySavesARectifiedAndANewContract)
{
    const long id = contratoGravado(60);
    const QString vizinhas = vizinhos(id);
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    abreGravado(60, [&](frmContratoMonit* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->cmdRetificar_Click();
        ASSERT_TRUE(f->cmdSAT->isVisible() && f->cmdSAT->isEnabled());
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        f->txtDescricao->setFocus();
        DigitaAlt(f, u'S');
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded(kMonit); }, 5000));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), id);
    EXPECT_EQ(vizinhos(id), vizinhas);

    mensagens::clear();
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(acme);
    janela->Form_Activate();
    const QString todas = contratos();
    bool mostrou = false;
    mensagens::onNextModal(kMonit, [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoMonit*>(d);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->Form_Activate();
        f->cboServico[1]->setCurrentIndex(2);
        DigitaNaCaixa(f->txtDescricao, QStringLiteral("Filial Norte"));
        DigitaAlt(f, u'S');
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded(kMonit); }, 5000));
    });
    QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao")), Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE DESCRICAO_CONT='Filial Norte' AND IDEMPRESA_CONT=") + n(acme)), 1);
    EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE DESCRICAO_CONT<>'Filial Norte' ORDER BY ID_CONTRATO")),
              todas);
}

// "Sair" after a change asks before the change is lost: "Cancelar" keeps the editor, "Não" closes it
// with nothing stored, "Sim" saves first (a save that refuses keeps the editor and what was typed). A
// gateway chosen in the picker is a change like a typed one; a stored contract opened, or its
// rectification begun, and left without a change closes without a question.
TEST_F(ContratoMonitVizinhos, SairAsksBeforeAChangeIsLost)
{
    const QString pergunta = QString::fromUtf8("Deseja salvar as alterações antes de sair ?");
    const long id = contratoGravado(60);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=0, ID_SAT=0")));
    const QString tabela = contratos();

    for (const bool retifica : {false, true}) {
        abreGravado(60, [&](frmContratoMonit* f) {
            if (retifica)
                f->cmdRetificar_Click();
            QTest::mouseClick(f->cmdSair, Qt::LeftButton);
            EXPECT_FALSE(Forms::isLoaded(kMonit));
        });
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    }

    // An end date before the start: "Sim" runs the save, which refuses it; the editor stays.
    abreGravado(60, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        DigitaNaCaixa(f->txtDataFinal, QStringLiteral("01/01/2001"));
        mensagens::queueAnswer(vbYes);
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kMonit));
        EXPECT_EQ(f->txtDataFinal->text(), QStringLiteral("01/01/2001"));
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kMonit));
    });
    ASSERT_EQ(mensagens::shown().size(), 3);
    EXPECT_EQ(mensagens::shown().at(0).prompt, pergunta);
    EXPECT_EQ(mensagens::shown().at(1).prompt, QString::fromUtf8("Data final inválida !!!"));
    EXPECT_EQ(mensagens::shown().at(2).prompt, pergunta);
    EXPECT_EQ(contratos(), tabela);
    mensagens::clear();

    abreGravado(60, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        DigitaNaCaixa(f->txtDescricao, QStringLiteral("Matriz Sul"));
        mensagens::queueAnswer(vbCancel);
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(kMonit));
        EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Matriz Sul"));
        mensagens::queueAnswer(vbNo);
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kMonit));
    });
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_EQ(mensagens::shown().at(0).prompt, pergunta);
    EXPECT_EQ(mensagens::shown().at(1).prompt, pergunta);
    EXPECT_EQ(contratos(), tabela);

    // Another gateway chosen in the picker, then "Sair" and "Sim": stored.
    mensagens::clear();
    abreGravado(60, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        mensagens::onNextModal(QStringLiteral("frmLocalizaController"), [&](QDialog* p) {
            auto* picker = static_cast<frmLocalizaController*>(p);
            picker->BuscaControolers();
            for (int i = 0; i < picker->linhas().size(); ++i)
                if (picker->linhas()[i].idController == gw2)
                    picker->Escolhe(i);
        });
        f->cmdControlador_Click();
        ASSERT_EQ(f->property("lngIdController").toLongLong(), gw2);
        mensagens::queueAnswer(vbYes);   // save
        mensagens::queueAnswer(vbNo);    // keep the gateway's data
        QTest::mouseClick(f->cmdSair, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(kMonit));
    });
    ASSERT_FALSE(mensagens::shown().isEmpty());
    EXPECT_EQ(mensagens::shown().first().prompt, pergunta);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw2);
}

TEST_F(ContratoMonitVizinhos, RescissionIsShownWithin190DaysAndNoSaveChangesItUnlessRescinded)
{
    const QDateTime hoje = rt::Date();
    struct Caso {
        const char* nome;
        QString guardada;   // SQL value
        QString mostrada;
    } casos[] = {
        {"189 days ahead", sqlData(hoje.addDays(189)), rt::Format(hoje.addDays(189), u"dd/mm/yyyy")},
        {"191 days ahead", sqlData(hoje.addDays(191)), QString::fromUtf8("Não Definida")},
        {"the open date", sqlData(rt::DataHora(QDate(2030, 1, 1))),
         hoje.addDays(190) > rt::DataHora(QDate(2030, 1, 1)) ? QStringLiteral("01/01/2030") : QString::fromUtf8("Não Definida")},
        {"yesterday", sqlData(hoje.addDays(-1)), rt::Format(hoje.addDays(-1), u"dd/mm/yyyy")},
        {"Null", QStringLiteral("NULL"), QString::fromUtf8("Não definida")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("DELETE FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=74")));
        const long id = contratoGravado(74);
        EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_RESCISAO_CONT=") + c.guardada
                               + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        const QVariant antes = valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id));
        const QString vizinhas = vizinhos(id);
        abreGravado(74, [&](frmContratoMonit* f) {
            EXPECT_EQ(f->txtRescisao->text(), c.mostrada);
            f->cmdRetificar_Click();
            f->txtDescricao->setText(QStringLiteral("outra"));
            f->cmdSalvar_Click();
        });
        EXPECT_EQ(valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), antes);
        EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(), QStringLiteral("outra"));
        EXPECT_EQ(vizinhos(id), vizinhas);
    }
    // Rescinding writes the date chosen.
    const long id = conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=74"));
    abreGravado(74, [&](frmContratoMonit* f) {
        mensagens::onNextModal(QStringLiteral("frmRescisao"), [&](QDialog* d) {
            auto* r = qobject_cast<frmRescisao*>(d);
            r->caixaData->setText(QStringLiteral("15/01/2031"));
            r->cmdOk_Click();
        });
        mensagens::queueAnswer(vbYes);
        f->cmdRescindir_Click();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_RESCISAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDateTime(),
              rt::DataHora(QDate(2031, 1, 15)));
}

TEST_F(ContratoMonitVizinhos, TotalsFollowQuantitiesAndPricesTypedInAnyOrder)
{
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(acme);
    janela->Form_Activate();
    const QString tabela = contratos();
    bool mostrou = false;
    mensagens::onNextModal(kMonit, [&](QDialog* d) {
        mostrou = true;
        auto* f = qobject_cast<frmContratoMonit*>(d);
        f->Form_Activate();
        auto digita = [](QLineEdit* t, const char* texto) {
            t->clear();
            QTest::keyClicks(t, QString::fromLatin1(texto));
        };
        // Line 0: the quantity first, then the prices; line 1: the prices first, then the quantity.
        // Nobody leaves a box.
        f->cboServico[0]->setCurrentIndex(2);
        digita(f->txtQtde[0], "3");
        digita(f->txtAdesao[0], "100");
        digita(f->txtMensal[0], "25,5");
        f->cboServico[1]->setCurrentIndex(2);
        digita(f->txtAdesao[1], "10");
        digita(f->txtMensal[1], "2.25");   // a point that groups no thousands is the decimal point
        digita(f->txtQtde[1], "4");
        EXPECT_EQ(f->TotalAdesao->text(), QStringLiteral("340,00"));
        EXPECT_EQ(f->TotalMensal->text(), QStringLiteral("85,50"));
        f->cmdSalvar_Click();
    });
    QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao")), Qt::LeftButton);
    ASSERT_TRUE(mostrou);
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_CONTRATOS ORDER BY ID_CONTRATO DESC"));
    ASSERT_FALSE(rs->eof());
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_ADESAO")).toDouble(), 340);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL")).toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("TOTAL_MENSAL_REAJ")).toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("QTDE_ITEM_2")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("PRECO_MENSAL_ITEM_2")).toDouble(), 2.25);
    rs.reset();
    EXPECT_TRUE(contratos().startsWith(tabela));
}

// Amounts and percentages typed key by key as people write them: the box keeps what was typed, and the
// totals and the stored row read the same number; a text that is no number is refused by its name.
TEST_F(ContratoMonitVizinhos, AmountsTypedKeyByKeyAreReadWholeByBoxTotalsAndRow)
{
    auto* janela = Forms::get<frmContratos>(QStringLiteral("frmContratos"));
    janela->RecebeIdEmpresaContratos(acme);
    janela->Form_Activate();
    // A new contract of Acme whose boxes `preenche` types; the row it stored, or none.
    const auto novo = [&](const std::function<void(frmContratoMonit*)>& preenche) {
        const long antes = conta(QStringLiteral("SELECT MAX(ID_CONTRATO) FROM QVR_CONTRATOS"));
        mensagens::onNextModal(kMonit, [&](QDialog* d) {
            auto* f = qobject_cast<frmContratoMonit*>(d);
            f->Form_Activate();
            f->cboServico[0]->setCurrentIndex(2);
            preenche(f);
            f->cmdSalvar_Click();
        });
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdContMonitoracao")), Qt::LeftButton);
        return conta(QStringLiteral("SELECT MAX(ID_CONTRATO) FROM QVR_CONTRATOS")) == antes ? 0L
                                                                                          : conta(QStringLiteral("SELECT MAX(ID_CONTRATO) FROM QVR_CONTRATOS"));
    };
    const auto digita = DigitaNaCaixa;
    for (const ValorDigitado& c : kValoresDigitados) {
        SCOPED_TRACE(c.digitado);
        const QString digitado = QString::fromLatin1(c.digitado);
        const QString tabela = contratos();
        const long id = novo([&](frmContratoMonit* f) {
            digita(f->txtQtde[0], QStringLiteral("2"));
            for (QLineEdit* t : {f->txtAdesao[0], f->txtMensal[0], f->txtMulta, f->txtJuros, f->txtComissao1, f->txtComissao2}) {
                digita(t, digitado);
                EXPECT_EQ(t->text(), digitado) << t->objectName().toStdString();
            }
            digita(f->txtQtde[0], QStringLiteral("1,0"));
            EXPECT_EQ(f->TotalAdesao->text(), QString::fromLatin1(c.exibido));
            EXPECT_EQ(f->TotalMensal->text(), QString::fromLatin1(c.exibido));
            // Leaving the quantity writes the line's numbers in their display form.
            QFocusEvent saida(QEvent::FocusOut);
            QApplication::sendEvent(f->txtQtde[0], &saida);
            EXPECT_EQ(f->txtQtde[0]->text(), QStringLiteral("1"));
            EXPECT_EQ(f->txtAdesao[0]->text(), QString::fromLatin1(c.exibido));
            EXPECT_EQ(f->txtMensal[0]->text(), QString::fromLatin1(c.exibido));
            // Whatever was typed last, a new line's empty price counts as 0,00.
            EXPECT_EQ(f->txtMensal[1]->text(), QStringLiteral("0,00"));
        });
        ASSERT_GT(id, 0);
        for (const char* coluna : {"PRECO_ADESAO_ITEM_1", "PRECO_MENSAL_ITEM_1", "TOTAL_ADESAO", "TOTAL_MENSAL", "MULTA_CONT", "JUROS_CONT",
                                   "PERC_COMISSAO1", "PERC_COMISSAO2"})
            EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM QVR_CONTRATOS WHERE ID_CONTRATO=").arg(QLatin1String(coluna)) + n(id)).toDouble(),
                             c.valor)
                << coluna;
        EXPECT_TRUE(contratos().startsWith(tabela));
    }

    // The record editors' key filter keeps "+", "%", the apostrophe and the double quote out of these
    // boxes; the demonstration days are typed as any number (their save refuses a fraction).
    Forms::unload(kMonit);
    auto* f = Forms::get<frmContratoMonit>(kMonit);
    f->txtDiasDemo->setEnabled(true);
    for (QLineEdit* t : {f->txtQtde[0], f->txtAdesao[0], f->txtMensal[0], f->txtMulta, f->txtJuros, f->txtComissao1,
                         f->txtComissao2}) {
        digita(t, QStringLiteral("1+2%3'4\"5"));
        EXPECT_EQ(t->text(), QStringLiteral("12345")) << t->objectName().toStdString();
    }
    digita(f->txtDiasDemo, QStringLiteral("3,5 dias"));
    EXPECT_EQ(f->txtDiasDemo->text(), QStringLiteral("3,5"));
    Forms::unload(kMonit);

    // A money or percentage box that reads as no number stops the save and names its field; nothing
    // is stored.
    const struct {
        std::function<QLineEdit*(frmContratoMonit*)> caixa;
        const char* campo;
    } recusas[] = {{[](frmContratoMonit* f) { return f->txtAdesao[0]; }, "Taxa Adesão (linha 1)"},
                   {[](frmContratoMonit* f) { return f->txtMensal[0]; }, "Mensalidade (linha 1)"},
                   {[](frmContratoMonit* f) { return f->txtMulta; }, "Multa (%)"},
                   {[](frmContratoMonit* f) { return f->txtJuros; }, "Juros (%)"},
                   {[](frmContratoMonit* f) { return f->txtComissao1; }, "Comissão 1"},
                   {[](frmContratoMonit* f) { return f->txtComissao2; }, "Comissão 2"}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.campo);
        const QString tabela = contratos();
        mensagens::clear();
        EXPECT_EQ(novo([&](frmContratoMonit* f) {
                      QLineEdit* t = r.caixa(f);
                      digita(t, QStringLiteral("1,2,3"));
                      // Leaving a quantity rewrites the lines' numbers: the text that is none stays.
                      QFocusEvent saida(QEvent::FocusOut);
                      QApplication::sendEvent(f->txtQtde[0], &saida);
                      EXPECT_EQ(t->text(), QStringLiteral("1,2,3"));
                  }),
                  0);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Valor inválido no campo %1 !!!").arg(QString::fromUtf8(r.campo)));
        EXPECT_EQ(contratos(), tabela);
        Forms::unload(kMonit);
    }
}

// The demonstration days typed key by key in a rectification, as numbers are written: "1.500" and
// "1.500,00" store 1500 (never 150000 or 1); a fraction is refused by the field's name and nothing is
// written (never 15005). What another workstation changed in the contract meanwhile stays, and the
// other contracts are untouched.
TEST_F(ContratoMonitVizinhos, DemonstrationDaysAreStoredWholeAndAFractionIsRefusedByName)
{
    const long id = conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_ANEXO_CONT=0 AND NUM_CONTRATO_CONT=70"));
    ASSERT_GT(id, 0);
    db::Connection estacao;
    ASSERT_TRUE(estacao.open(dbs.connectionString(QStringLiteral("business"))));
    const struct {
        const char* digitado;
        long dias;   // 0: refused
    } casos[] = {{"1.500", 1500}, {"1.500,00", 1500}, {"45", 45},         {"1500,5", 0},
                 {"3800.5", 0},   {"R$ 2.750,25", 0}, {"1.000,50", 0}};
    const QString recusa = QString::fromUtf8("Valor inválido no campo Dias de demonstração !!!\r\nInforme um número inteiro.");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("UPDATE QVR_CONTRATOS SET Dias_Demonstracao=7, DESCRICAO_CONT='Matriz' WHERE ID_CONTRATO=") + n(id)));
        const QString linha = contrato(id), vizinhas = vizinhos(id);
        mensagens::clear();
        abreGravado(70, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            ASSERT_TRUE(f->txtDiasDemo->isEnabled());
            f->chkDemo->setChecked(true);
            ASSERT_TRUE(estacao.execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Filial' WHERE ID_CONTRATO=") + n(id)));
            f->txtDiasDemo->clear();
            DigitaNaCaixa(f->txtDiasDemo, QString::fromUtf8(c.digitado));
            f->cmdSalvar_Click();
            if (c.dias == 0) {
                EXPECT_TRUE(Forms::isLoaded(kMonit));
                EXPECT_TRUE(f->txtDiasDemo->hasFocus() || f->focusWidget() == f->txtDiasDemo);
                mensagens::queueAnswer(vbNo);
                QTest::mouseClick(f->cmdSair, Qt::LeftButton);
            }
        });
        auto lida = estacao.openRecordsetWhole(QStringLiteral("SELECT Dias_Demonstracao, DESCRICAO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=")
                                               + n(id));
        ASSERT_FALSE(lida->eof());
        EXPECT_EQ(lida->field(1).toString(), QStringLiteral("Filial"));
        if (c.dias == 0) {
            ASSERT_FALSE(mensagens::shown().isEmpty());
            EXPECT_EQ(mensagens::shown().first().prompt, recusa);
            EXPECT_EQ(contrato(id), QString(linha).replace(QStringLiteral("DESCRICAO_CONT=Matriz"), QStringLiteral("DESCRICAO_CONT=Filial")));
        } else {
            EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(lida->field(0).toLong(), c.dias);
        }
        EXPECT_EQ(vizinhos(id), vizinhas);
    }
}

TEST_F(ContratoMonitVizinhos, AGatewayAnotherContractHoldsIsTakenOnlyWhenTheUserSaysSo)
{
    // Contract 70 holds the gateway on both sides.
    const long dono = conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70"));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(dono)));
    EXPECT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(dono) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    const long id = contratoGravado(75);
    const QString tabela = contratos(), outros = relacionados();
    abreGravado(75, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbNo);
        f->cmdSalvar_Click();
        EXPECT_TRUE(Forms::isLoaded(kMonit));   // nothing written: the editor stays with its input
    });
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O gateway GW Acme está ligado ao contrato 070.\nDeseja desligá-lo daquele contrato e ligá-lo a este ?"));
    EXPECT_EQ(contratos(), tabela);
    EXPECT_EQ(relacionados(), outros);

    // The same when only the portal names the other contract.
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(dono)));
    mensagens::clear();
    abreGravado(75, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbYes);   // take it
        mensagens::queueAnswer(vbNo);    // keep its data
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().first().prompt.contains(QString::fromUtf8("está ligado ao contrato 070.")));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), id);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toLongLong(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE CONTROLLERID=") + n(gw)), 1);

    // Taken back by 70 on Yes: its row claims it and 75's lets it go.
    mensagens::clear();
    abreGravado(70, [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        f->setProperty("lngIdController", QVariant::fromValue(gw));
        mensagens::queueAnswer(vbYes);
        mensagens::queueAnswer(vbNo);
        f->cmdSalvar_Click();
    });
    EXPECT_TRUE(mensagens::shown().first().prompt.contains(QString::fromUtf8("está ligado ao contrato 075.")));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(dono)), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), dono);
}

// The start-up order goes with the first gateway: one the database refuses stores nothing of the
// link, and the user is told.
TEST_F(ContratoMonitVizinhos, AFirstGatewayWhoseStartUpOrderCannotBeStoredStoresNothing)
{
    const long id = contratoGravado(76);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("DROP TABLE QVR_SERVICOS")));
    const QString vizinhas = vizinhos(id);
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    salvaComGateway(76, gw);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("O contrato não foi gravado: a ordem de serviço de start-up do gateway não pôde ser gravada"));
    EXPECT_EQ(vizinhos(id), vizinhas);
}

// User A opens contract 76 holding Acme's gateway; meanwhile user B moves 76 to the spare gateway and
// Acme's goes to contract 70. A's rectification writes the row and sends the site, contact, plan and
// executive to the gateway 76 holds now: 70's gateway and its point keep theirs, and A is told.
TEST_F(ContratoMonitVizinhos, ASaveWritesThePortalOfTheGatewayTheContractHoldsNowNotTheOneItOpenedWith)
{
    const long zilda = gerentes();
    const long id = contratoGravado(76);
    const long id70 = conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70"));
    auto& p = dbs.portal();
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(", GERENTEID=") + n(zilda)
                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (") + n(gw2) + QStringLiteral(", 0)")));
    frmContratoMonit* a = outroEditor(76);
    ASSERT_EQ(a->lngIdController, gw);

    frmContratoMonit* b = outroEditor(76);
    b->cmdRetificar_Click();
    b->lngIdController = gw2;
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    b->cmdSalvar_Click();
    frmContratoMonit* c = outroEditor(70);
    c->cmdRetificar_Click();
    c->lngIdController = gw;
    mensagens::queueAnswer(vbNo);
    c->cmdSalvar_Click();
    ASSERT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), id70);
    ASSERT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toLongLong(), id);
    // What the portal holds of 70's gateway and of its point, and a stale site on 76's.
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET Ende_Instalacao='Av. Vizinha, 7', Cidade_Instalacao='Jundiai', "
                                         "Contato_Local='Vera' WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE SUBSTATIONS SET PLANOCONTRATADO=7, GERENTEID=9 WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET Ende_Instalacao='antigo' WHERE CONTROLLERID=") + n(gw2)));
    const QString vizinho = doGateway(gw), vizinhas = vizinhos(id), linha = contrato(id);

    mensagens::clear();
    a->cmdRetificar_Click();
    a->txtDescricao->setText(QStringLiteral("Matriz, sala 2"));
    a->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato foi gravado. Enquanto esta tela estava aberta, outro usuário trocou o "
                                                          "gateway do contrato: agora ele está ligado ao gateway GW Reserva, e o gateway "
                                                          "GW Acme não foi alterado."));
    EXPECT_EQ(contrato(id), QString(linha).replace(QString::fromUtf8("DESCRICAO_CONT=Monitoração Matriz"),
                                                   QStringLiteral("DESCRICAO_CONT=Matriz, sala 2")));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw2);
    EXPECT_EQ(vizinhos(id), vizinhas);
    EXPECT_EQ(doGateway(gw), vizinho);
    EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toString(),
              QStringLiteral("Rua das Flores, 12"));
    const QString ponto2 = QStringLiteral(" FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw2);
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO") + ponto2).toLongLong(), 3);   // plan 1 (Advanced) + 2
    EXPECT_EQ(portal(QStringLiteral("SELECT GERENTEID") + ponto2).toLongLong(), zilda);

    // B takes the gateway away meanwhile: A's next rectification writes no portal at all.
    frmContratoMonit* a2 = outroEditor(76);
    frmContratoMonit* b2 = outroEditor(76);
    mensagens::clear();
    b2->cmdRetificar_Click();
    b2->lngIdController = 0;
    b2->cmdSalvar_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();   // an unlinked gateway keeps its data unasked
    const QString portalAntes = doGateway(gw) + doGateway(gw2);
    mensagens::clear();
    a2->cmdRetificar_Click();
    a2->txtDescricao->setText(QStringLiteral("Matriz, sala 3"));
    a2->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato foi gravado. Enquanto esta tela estava aberta, outro usuário trocou o "
                                                          "gateway do contrato: agora ele não tem gateway, e o gateway GW Reserva não foi "
                                                          "alterado."));
    EXPECT_EQ(doGateway(gw) + doGateway(gw2), portalAntes);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
}

TEST_F(ContratoMonitVizinhos, WhatTheSaveCouldNotReadIsNeitherWrittenNorCharged)
{
    const long id = contratoGravado(76, QStringLiteral(", DATA_ULT_FATURA"),
                                    QStringLiteral(", ") + sqlData(rt::DataHora(QDate::currentDate().addMonths(-1))));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(", Contato_Local='Vera', "
                                                    "Telefone_Contato='(11) 1111', Email_Contato='vera@acme.com' WHERE CONTROLLERID=") + n(gw)));
    const QString resto = vizinhos(id);

    // The contact or the company's address cannot be read: nothing is stored, the gateway keeps its
    // site and contact, and the user is told.
    const QString onde = QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw);
    const QString sitio = portal(QStringLiteral("SELECT Ende_Instalacao") + onde).toString();
    for (const char* tabela : {"QVR_CONTATOS", "QVR_EMPRESAS.EMP_Endereco"}) {
        SCOPED_TRACE(tabela);
        const QString linha = contrato(id);
        frmContratoMonit* f = outroEditor(76);
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Matriz, sala 2"));
        mensagens::clear();
        {
            LeituraNegada negada(dbs.business(), {QString::fromLatin1(tabela)});
            f->cmdSalvar_Click();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: o endereço ou o contato do local de instalação "
                                                              "do gateway não pôde ser lido"));
        EXPECT_EQ(contrato(id), linha);
        EXPECT_EQ(portal(QStringLiteral("SELECT Ende_Instalacao") + onde).toString(), sitio);
        EXPECT_EQ(portal(QStringLiteral("SELECT Contato_Local") + onde).toString(), QStringLiteral("Vera"));
    }
    EXPECT_EQ(portal(QStringLiteral("SELECT Telefone_Contato") + onde).toString(), QStringLiteral("(11) 1111"));
    EXPECT_EQ(portal(QStringLiteral("SELECT Email_Contato") + onde).toString(), QStringLiteral("vera@acme.com"));
    EXPECT_TRUE(log().contains(QStringLiteral("BuscaDadosContato - Erro: ")));
    // Read, the contact goes with the site.
    {
        frmContratoMonit* f = outroEditor(76);
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Matriz, sala 3"));
        f->cmdSalvar_Click();
    }
    EXPECT_EQ(portal(QStringLiteral("SELECT Contato_Local") + onde).toString(), QStringLiteral("Bia"));

    // A raised adhesion whose demonstration or billing could not be read: nothing is saved, nothing charged.
    const QString linha = contrato(id);
    frmContratoMonit* ultimo = nullptr;
    for (const char* coluna : {"QVR_CONTRATOS.Dias_Demonstracao", "QVR_CONTRATOS.DATA_ULT_FATURA", "QVR_CONTRATOS.TOTAL_ADESAO"}) {
        SCOPED_TRACE(coluna);
        frmContratoMonit* f = outroEditor(76);
        f->cmdRetificar_Click();
        f->txtAdesao[0]->setText(QStringLiteral("500"));
        f->CalculaTotais();
        mensagens::clear();
        {
            LeituraNegada negada(dbs.business(), {QString::fromLatin1(coluna)}, 1);
            f->cmdSalvar_Click();
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível ler a demonstração e a cobrança do contrato para saber se a diferença da "
                                    "taxa de adesão pode ser cobrada: nada foi gravado."));
        EXPECT_EQ(contrato(id), linha);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
        if (ultimo)
            ultimo->unload();
        ultimo = f;
    }
    // Read, the same editor saves: it asks, and "Não" stores the rise uncharged.
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    ultimo->cmdSalvar_Click();
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Deseja cobrar diferença na Taxa de Adesão ?"));
    EXPECT_NE(contrato(id), linha);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);

    // Demonstration days that could not be read do not stop a rectification that raises nothing.
    {
        frmContratoMonit* f = outroEditor(76);
        f->cmdRetificar_Click();
        f->txtDescricao->setText(QStringLiteral("Matriz, sala 4"));
        mensagens::clear();
        {
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_CONTRATOS.Dias_Demonstracao")}, 1);
            f->cmdSalvar_Click();
            EXPECT_TRUE(negada.recusou());
        }
        for (const auto& m : mensagens::shown())
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("taxa de adesão"))) << m.prompt.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE DESCRICAO_CONT='Matriz, sala 4' AND ID_CONTRATO=") + n(id)), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
    }

    // A gateway swap whose serial numbers could not be read swaps nothing and records no occurrence,
    // and says so.
    {
        frmContratoMonit* f = outroEditor(76);
        f->cmdRetificar_Click();
        f->lngIdController = gw2;
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        LeituraNegada negada(dbs.portal(), {QStringLiteral("CONTROLLERS.SERIALNUMBER")});
        f->cmdSalvar_Click();
        EXPECT_TRUE(negada.recusou());
    }
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: o número de série do gateway não pôde ser "
                                                          "lido no portal"));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), id);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toLongLong(), 0);
    EXPECT_EQ(vizinhos(id), resto);
}

// Two users move contract 76 from Acme's gateway to the spare one: B saves first and records the
// swap; A's save finds the spare gateway already stored and records nothing more, and is told no
// failure.
TEST_F(ContratoMonitVizinhos, TwoUsersMovingAContractToTheSameGatewayRecordTheSwapOnce)
{
    const long id = contratoGravado(76);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    const QString resto = vizinhos(id);
    frmContratoMonit* a = outroEditor(76);
    frmContratoMonit* b = outroEditor(76);
    for (frmContratoMonit* f : {b, a}) {
        f->cmdRetificar_Click();
        f->lngIdController = gw2;
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        f->cmdSalvar_Click();
        for (const auto& m : mensagens::shown())
            EXPECT_FALSE(m.prompt.contains(QString::fromUtf8("ocorrências"))) << m.prompt.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw2);
        EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toLongLong(), 2);
    }
    EXPECT_EQ(vizinhos(id), resto);
}

// A gateway swapped for another is the swap of the gateway the editor loaded: one another workstation
// took off the contract meanwhile, or deleted from the portal, makes the save store nothing in either
// database, and the user is told.
TEST_F(ContratoMonitVizinhos, ASwapOfAGatewayChangedOrDeletedMeanwhileStoresNothingAndTells)
{
    const long id = contratoGravado(76);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    const QString resto = vizinhos(id), portalAntes = doGateway(gw2);
    const auto troca = [&](frmContratoMonit* f) {
        f->cmdRetificar_Click();
        f->lngIdController = gw2;
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        f->cmdSalvar_Click();
    };
    // Taken off the contract by another workstation after the editor loaded it.
    frmContratoMonit* a = outroEditor(76);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(id)));
    troca(a);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: outro usuário alterou seus serviços, valores, empresas "
                                                          "ou gateway enquanto ele era editado"));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(doGateway(gw2), portalAntes);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toLongLong(), 0);
    // Deleted from the portal after the editor loaded it: its occurrence would name no gateway.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    frmContratoMonit* b = outroEditor(76);
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)));
    troca(b);
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: o gateway ") + n(gw)
                                            + QString::fromUtf8(" foi excluído do portal por outro usuário"));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
    EXPECT_EQ(doGateway(gw2), portalAntes);
    EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toLongLong(), 0);
    EXPECT_EQ(vizinhos(id), resto);
}

// What a save owed the portal and the portal refused waits in its queue; another contract takes the
// gateway before the replay sends it: the gateway keeps that contract's site and its point the plan.
TEST_F(ContratoMonitVizinhos, AQueuedSiteAndPlanReachNoGatewayAnotherContractTookBeforeTheReplay)
{
    auto portalDireto = [&](const QString& sql) { ExecutaNoArquivo(QDir(dbs.folder()).filePath(QStringLiteral("portal.db")), sql); };
    const long id = contratoGravado(76);
    const long id70 = conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70"));
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(", Ende_Instalacao='Av. Vizinha, 7' "
                                                    "WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO) VALUES (") + n(gw) + QStringLiteral(", 7)")));
    portalDireto(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF Ende_Instalacao ON CONTROLLERS BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    frmContratoMonit* a = outroEditor(76);
    a->cmdRetificar_Click();
    a->txtDescricao->setText(QStringLiteral("Matriz, sala 2"));
    mensagens::clear();
    a->cmdSalvar_Click();
    portalDireto(QStringLiteral("DROP TRIGGER recusa"));
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Comando armazenado !!!"));
    // Contract 70 takes the gateway in both databases.
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id70)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id70) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    const QString antes = doGateway(gw);
    bolConectadoWeb = true;
    EXPECT_TRUE(EnviaDevidoPortal());
    EXPECT_EQ(doGateway(gw), antes);
}

// A raised adhesion fee is offered for charging once the demonstration is over: no demonstration
// days means none, whenever the contract starts; 30 days from a start 10 days ago still run.
TEST_F(ContratoMonitVizinhos, TheAdhesionRiseIsOfferedOnlyOnceTheDemonstrationIsOver)
{
    const QDate hoje = QDate::currentDate();
    const struct {
        const char* nome;
        int dias;
        QDate inicio;
        bool pergunta;
    } casos[] = {
        {"no demonstration, starting next month", 0, hoje.addMonths(1), true},
        {"30 days from 10 days ago", 30, hoje.addDays(-10), false},
        {"30 days from 40 days ago", 30, hoje.addDays(-40), true},
    };
    long numero = 80;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = contratoGravado(numero, QStringLiteral(", DATA_ULT_FATURA, Dias_Demonstracao"),
                                        QStringLiteral(", ") + sqlData(rt::DataHora(hoje.addMonths(-1))) + QStringLiteral(", ") + n(c.dias));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET DATA_INICIO_CONT=") + sqlData(rt::DataHora(c.inicio))
                                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
        frmContratoMonit* f = outroEditor(numero);
        f->cmdRetificar_Click();
        DigitaNaCaixa(f->txtAdesao[0], QStringLiteral("500"));
        mensagens::clear();
        if (c.pergunta)
            mensagens::queueAnswer(vbNo);   // stored, not charged
        f->cmdSalvar_Click();
        QStringList textos;
        for (const auto& m : mensagens::shown())
            textos << m.prompt;
        EXPECT_EQ(textos.contains(QString::fromUtf8("Deseja cobrar diferença na Taxa de Adesão ?")), c.pergunta) << textos.join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 500);
        ++numero;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
}

// A save that is no rectification (the delivery date of a stored contract) offers no adhesion charge,
// even when the lines make more than the stored total and the contract is in billing.
TEST_F(ContratoMonitVizinhos, ASaveThatIsNoRectificationOffersNoAdhesionCharge)
{
    const QDate hoje = QDate::currentDate();
    const long id = contratoGravado(96, QStringLiteral(", DATA_ULT_FATURA, Dias_Demonstracao"),
                                    QStringLiteral(", ") + sqlData(rt::DataHora(hoje.addMonths(-1))) + QStringLiteral(", 0"));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET TIPO_SERV_ITEM_1=2, TOTAL_ADESAO=100 WHERE ID_CONTRATO=") + n(id)));
    const QString data = rt::Format(rt::DataHora(hoje.addDays(-2)), u"dd/mm/yyyy");
    abreGravado(96, [&](frmContratoMonit* f) {
        RespondeEntrega(data);
        f->cmdControlador_Click();
    });
    for (const auto& m : mensagens::shown())
        EXPECT_FALSE(m.prompt.contains(QString::fromUtf8("Taxa de Adesão"))) << m.prompt.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT DATA_ENTREGA FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDateTime().date(), hoje.addDays(-2));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS")), 0);
}

// Two users rectify one contract and each charges the raised adhesion fee: A opened it at 450 first;
// B raises it to 550 and charges 100; A then raises it to 650 and is charged what is left of the rise
// (100, not the 200 from what it loaded), also when B saves while A reads the question; when B saved
// 650 too meanwhile, A charges nothing more. A third user raising it to what is stored by then is
// asked nothing and charged nothing.
TEST_F(ContratoMonitVizinhos, TwoUsersRaisingTheAdhesionFeeChargeTheWholeRiseOnce)
{
    const QString cobrado = QStringLiteral(", ") + sqlData(rt::DataHora(QDate::currentDate().addMonths(-1)));
    const auto sobe = [&](frmContratoMonit* f, const QString& adesao) {
        f->cmdRetificar_Click();
        DigitaNaCaixa(f->txtAdesao[0], adesao);
        f->cmdSalvar_Click();
    };
    const QString pergunta = QString::fromUtf8("Deseja cobrar diferença na Taxa de Adesão ?");
    const struct {
        long numero;
        bool durantePergunta;
        const char* deB;
        QList<double> cobrados;
    } casos[] = {{77, false, "550", {100, 100}}, {78, true, "550", {100, 100}}, {79, true, "650", {200}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        const long numero = caso.numero;
        const bool durantePergunta = caso.durantePergunta;
        const long id = contratoGravado(numero, QStringLiteral(", DATA_ULT_FATURA"), cobrado);
        const QString vizinhas = vizinhos(id), outrasFaturas = despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_FATCONTRATOS ORDER BY 1"));
        frmContratoMonit* a = outroEditor(numero);
        frmContratoMonit* b = outroEditor(numero);
        frmContratoMonit* c = outroEditor(numero);
        mensagens::clear();
        mensagens::queueAnswer(vbYes);   // B's question
        mensagens::queueAnswer(vbYes);   // A's question
        if (durantePergunta) {
            // B saves while A's question is on A's screen.
            bool salvou = false;
            mensagens::onShown([&](const mensagens::Shown& m) {
                if (salvou || m.prompt != pergunta)
                    return;
                salvou = true;
                sobe(b, QLatin1String(caso.deB));
            });
            sobe(a, QStringLiteral("650"));
        } else {
            sobe(b, QStringLiteral("550"));
            sobe(a, QStringLiteral("650"));
        }
        EXPECT_EQ(mensagens::shown().size(), 2);
        for (const mensagens::Shown& m : mensagens::shown())
            EXPECT_EQ(m.prompt, pergunta);
        mensagens::clear();
        sobe(c, QStringLiteral("650"));
        EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();

        auto rs = dbs.business().openRecordsetWhole(QStringLiteral("SELECT VALOR_REAL, DESCRICAO FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=")
                                                    + n(numero) + QStringLiteral(" ORDER BY ID_REG_FAT"));
        QList<double> valores;
        for (; !rs->eof(); rs->moveNext()) {
            valores << rs->field(0).toDouble();
            EXPECT_TRUE(rs->field(1).toString().startsWith(QString::fromUtf8("Retificação de Taxa de Adesão ")));
        }
        EXPECT_EQ(valores, caso.cobrados);
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ADESAO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toDouble(), 650);
        EXPECT_EQ(vizinhos(id), vizinhas);
        EXPECT_EQ(despejo(dbs.business(), QStringLiteral("SELECT * FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO<>") + n(numero) + QStringLiteral(" ORDER BY 1")),
                  outrasFaturas);
    }
}

// User A opens a contract whose gateway is linked; B changes its plan, contact and account executive;
// A then changes only the description. The row keeps B's values, and A's save writes onto the gateway
// and its point what the row holds (B's plan and contact), not what A loaded, and leaves the point's
// executive as it finds it (A changed none). A contract without an executive shows none, and linking a gateway to it gives the
// point none (0), never the first executive listed. The neighbour gateway's point stays as it was.
TEST_F(ContratoMonitVizinhos, TheGatewayAndItsPointGetWhatTheSavedRowHoldsAndTheExecutiveOnlyWhenItChanged)
{
    const long zilda = gerentes();
    const long abel = long(portal(QStringLiteral("SELECT GERENTEID FROM GERENTES WHERE GERNOME='Abel'")).toLongLong());
    const long id = contratoGravado(76);
    auto& p = dbs.portal();
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(", GERENTEID=") + n(abel)
                           + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(id) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE SUBSTATIONS SET PLANOCONTRATADO=3, GERENTEID=") + n(abel) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("INSERT INTO SUBSTATIONS (CONTROLLERID, PLANOCONTRATADO, GERENTEID) VALUES (") + n(gw2) + QStringLiteral(", 5, 9)")));
    const auto item = [](const QComboBox* c, long v) {
        for (int i = 0; i < c->count(); ++i)
            if (ItemData(c, i) == v)
                return i;
        return -1;
    };
    frmContratoMonit* a = outroEditor(76);
    ASSERT_EQ(a->cboGerente->currentText(), QStringLiteral("Abel"));

    frmContratoMonit* b = outroEditor(76);
    b->cmdRetificar_Click();
    b->cboPlano->setCurrentIndex(pcMercadoLivre);
    b->cboContato->setCurrentIndex(item(b->cboContato, bia));
    b->cboGerente->setCurrentIndex(item(b->cboGerente, zilda));
    b->cmdSalvar_Click();
    const QString ponto = QStringLiteral(" FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw);
    ASSERT_EQ(portal(QStringLiteral("SELECT GERENTEID") + ponto).toLongLong(), zilda);
    // What the portal holds now, as another program left it; the neighbour's point.
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE SUBSTATIONS SET PLANOCONTRATADO=0, GERENTEID=") + n(abel) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    ASSERT_TRUE(p.execute(QStringLiteral("UPDATE CONTROLLERS SET Contato_Local='' WHERE CONTROLLERID=") + n(gw)));
    const QString vizinho = despejo(p, QStringLiteral("SELECT * FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw2));
    const QString linha = contrato(id);

    mensagens::clear();
    a->cmdRetificar_Click();
    a->txtDescricao->setText(QStringLiteral("Matriz, sala 4"));
    a->cmdSalvar_Click();
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(contrato(id), QString(linha).replace(QString::fromUtf8("DESCRICAO_CONT=Monitoração Matriz"),
                                                   QStringLiteral("DESCRICAO_CONT=Matriz, sala 4")));
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO") + ponto).toLongLong(), pcMercadoLivre + 2);
    EXPECT_EQ(portal(QStringLiteral("SELECT GERENTEID") + ponto).toLongLong(), abel);   // A changed no executive
    EXPECT_EQ(portal(QStringLiteral("SELECT Contato_Local FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(), QStringLiteral("Bia"));
    EXPECT_EQ(despejo(p, QStringLiteral("SELECT * FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw2)), vizinho);

    // Contract 70 has no executive: none shows, also after "Mostra Gerente"; linked to gw2, its point
    // gets none and the contract's plan.
    frmContratoMonit* c = outroEditor(70);
    EXPECT_EQ(c->cboGerente->currentIndex(), -1);
    QTest::mouseClick(c->cmdMostraGerente, Qt::LeftButton);
    EXPECT_EQ(c->cboGerente->currentIndex(), -1);
    c->cmdRetificar_Click();
    c->lngIdController = gw2;
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    c->cmdSalvar_Click();
    const QString ponto2 = QStringLiteral(" FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw2);
    EXPECT_EQ(portal(QStringLiteral("SELECT GERENTEID") + ponto2).toLongLong(), 0);
    EXPECT_EQ(portal(QStringLiteral("SELECT PLANOCONTRATADO") + ponto2).toLongLong(), 3);   // Advanced (1) + 2
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=70 AND GERENTEID<>0")), 0);
}

TEST_F(ContratoMonitVizinhos, TheLoadedContactsPhoneIsShownAsAClickShowsIt)
{
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Telefone='(19) 98888.7777' WHERE IDCONTATO=") + n(bia)));
    const long id = contratoGravado(79);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET ID_PESSOA_CONTATO=") + n(bia) + QStringLiteral(" WHERE ID_CONTRATO=") + n(id)));
    abreGravado(79, [&](frmContratoMonit* f) {
        EXPECT_EQ(f->txtTelefone->text(), QStringLiteral("(19) 98888.7777"));
        EXPECT_FALSE(LeituraIncompleta(f->txtTelefone));
        // "Não definido" chosen: no phone.
        f->cboContato->setCurrentIndex(0);
        f->cboContato_Click();
        EXPECT_TRUE(f->txtTelefone->text().isEmpty());
    });
    // A phone that could not be read is no contact without a phone: the empty box is marked.
    LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("SELECT Cont_Telefone, Cont_Celular FROM QVR_CONTATOS"),
                                  {QStringLiteral("QVR_CONTATOS")});
    abreGravado(79, [&](frmContratoMonit* f) {
        EXPECT_TRUE(f->txtTelefone->text().isEmpty());
        EXPECT_TRUE(LeituraIncompleta(f->txtTelefone));
    });
    EXPECT_TRUE(negada.recusou());
}

TEST_F(ContratoMonitVizinhos, AnAdhesionInInstalmentsIsInvoicedOneRowAMonth)
{
    const long id = contratoGravado(81);
    EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET NUM_VEZES_ADESAO=3, PRECO_ADESAO_ITEM_1=1000, TOTAL_ADESAO=1000 "
                                          "WHERE ID_CONTRATO=") + n(id)));
    const QString vizinhas = vizinhos(id);
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    salvaComGateway(81, gw);
    auto rs = dbs.business().openRecordset(QStringLiteral("SELECT * FROM QVR_FATCONTRATOS ORDER BY DATA_FATURA"));
    const QDateTime hoje = rt::Date();
    const double valores[] = {333.33, 333.33, 333.34};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(QStringLiteral("NUM_CONTRATO")).toLong(), 81);
        EXPECT_DOUBLE_EQ(rs->field(QStringLiteral("VALOR_REAL")).toDouble(), valores[i]);
        EXPECT_EQ(rs->field(QStringLiteral("DATA_FATURA")).toDateTime(), hoje.addMonths(i));
        EXPECT_EQ(rs->field(QStringLiteral("DESCRICAO")).toString(),
                  QString::fromUtf8("Taxa de Adesão Monitoração Matriz ") + n(i + 1) + QStringLiteral("/3"));
        rs->moveNext();
    }
    EXPECT_TRUE(rs->eof());
    rs.reset();
    EXPECT_EQ(vizinhos(id), vizinhas);
}

// A new monitoring contract of Acme in its editor, its contact and one gateway line chosen, holding
// gateway `gw`, as the user has it before "&Salvar".
frmContratoMonit* novoComGateway(long acme, long gw)
{
    auto* f = Forms::get<frmContratoMonit>(kMonit);
    f->RecebeIdEmpresaContMonit(acme);
    PreencheCboContatos(f, acme, 0, ConsultaFeita());
    f->cboContato->setCurrentIndex(1);
    f->setProperty("lngIdControllerOriginal", 0);
    f->txtNumContrato->setText(QString::number(BuscaNumProxContrato()));
    f->DefineAcaoCM(1);
    f->Form_Activate();
    f->cboServico[0]->setCurrentIndex(1);
    f->setProperty("lngIdController", QVariant::fromValue(gw));
    return f;
}

// A new contract's gateway is the only one the portal gives it: a stale link naming the key the new
// row takes is let go, and another contract's gateway keeps its link.
TEST_F(ContratoMonit, ANewContractsGatewayIsTheOnlyOneThePortalGivesItAndNoOtherLinkMoves)
{
    const long proximo = conta(QStringLiteral("SELECT COALESCE(MAX(ID_CONTRATO), 0) + 1 FROM QVR_CONTRATOS"));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(proximo) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw2)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES ('GW Vizinho', 9, 999)")));
    const long vizinho = long(dbs.portal().lastInsertId());
    frmContratoMonit* f = novoComGateway(acme, gw);
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    f->cmdSalvar_Click();
    const long id = conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS"));
    ASSERT_EQ(id, proximo) << mensagens::last().prompt.toStdString();
    const auto noPortal = [&](long controller) {
        return portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(controller)).toLongLong();
    };
    EXPECT_EQ(noPortal(gw), id);
    EXPECT_EQ(noPortal(gw2), 0);
    EXPECT_EQ(noPortal(vizinho), 999);
}

// Run by the test below in a child process: a new contract of Acme with its gateway picked, killed
// right before the write the parent names.
TEST_F(ContratoMonit, DISABLED_NovoContratoComGatewayNoFilho)
{
    ImprimeParaOPai("pasta", dbs.folder());
    frmContratoMonit* f = novoComGateway(acme, gw);
    // The delivery dialog's data of the gateway go with the save.
    f->entregaDigitada.doGateway = true;
    f->entregaDigitada.numSerie = QStringLiteral("SN-77");
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    ArmaQueda();
    f->cmdSalvar_Click();
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(),
              conta(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS")));
}

// Killed at any write of a new contract's save, the program leaves the portal's gateway either without
// a link or linked to a stored contract; a contract stored afterwards never takes the number of one the
// portal names; and the contract's next save (an untouched rectification) leaves the portal whole.
TEST_F(ContratoMonit, AKillAtAnyWriteOfANewContractLeavesNoLinkToAMissingContractAndTheNextSaveRepairs)
{
    int gravados = 0;
    const int mortes = CadaQueda("ContratoMonit.DISABLED_NovoContratoComGatewayNoFilho", 400, [&](const Queda&, const QString& pasta) {
        BancosDoFilho b(pasta);
        auto& negocio = *b.negocio;
        auto& web = *b.portal;
        const auto valorEm = [](db::Connection& c, const QString& sql) { return BancosDoFilho::valor(c, sql).toLongLong(); };
        const long id = long(valorEm(negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS")));
        const long ligado = long(valorEm(web, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)));
        EXPECT_TRUE(ligado == 0 || ligado == id) << "the portal names contract " << ligado << ", stored: " << id;
        EXPECT_EQ(valorEm(web, QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID_CONTRATO<>0 AND CONTROLLERID<>") + n(gw)), 0);
        // The delivery data reach the gateway with a stored contract only, once the queue is replayed.
        bolConectadoWeb = true;
        EXPECT_TRUE(EnviaDevidoPortal());
        EXPECT_EQ(BancosDoFilho::valor(web, QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(),
                  id > 0 ? QStringLiteral("SN-77") : QString());
        EXPECT_EQ(BancosDoFilho::valor(web, QStringLiteral("SELECT NUMSERIE FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw2)).toString(), QString());
        // Another contract stored now: its key is no key the portal already names.
        ASSERT_TRUE(ExecutaSQL(negocio, QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, TIPO_CONTRATO, "
                                                       "IDEMPRESA_CONT) VALUES (500, 0, 0, ") + n(acme) + QStringLiteral(")")));
        const long outro = long(valorEm(negocio, QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE NUM_CONTRATO_CONT=500")));
        EXPECT_EQ(valorEm(web, QStringLiteral("SELECT COUNT(*) FROM CONTROLLERS WHERE ID_CONTRATO=") + n(outro)), 0);
        if (id <= 0)
            return;
        ++gravados;
        const long numero = long(valorEm(negocio, QStringLiteral("SELECT NUM_CONTRATO_CONT FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)));
        abreGravado(numero, [&](frmContratoMonit* f) {
            f->cmdRetificar_Click();
            f->cmdSalvar_Click();
        });
        EXPECT_EQ(valorEm(negocio, QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), gw);
        EXPECT_EQ(valorEm(web, QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)), id);
        EXPECT_EQ(BancosDoFilho::valor(web, QStringLiteral("SELECT Ende_Instalacao FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toString(),
                  QStringLiteral("Rua das Flores, 12"));
        EXPECT_EQ(valorEm(web, QStringLiteral("SELECT PLANOCONTRATADO FROM SUBSTATIONS WHERE CONTROLLERID=") + n(gw)), 4);   // plan 2 + 2
    });
    // Killed before the row was stored, and after (the portal's commit, the mark of what it took): both
    // sides were tried.
    EXPECT_GT(mortes, gravados);
    EXPECT_GT(gravados, 1);
}

} // namespace

// A first gateway is what the editor decided from the row as it loaded it: the gateway as the picker
// offered it (still there, not written off, not tied to a service order) and the row's lines, totals,
// description, start, companies and gateway as shown. Another workstation's change of any of them
// between the choice and "Salvar" stores nothing, and the user is told; a change of something else
// is kept beside the link.
TEST_F(ContratoMonitVizinhos, AFirstGatewayIsLinkedOnlyWhileTheGatewayAndTheRowStandAsChosen)
{
    struct Caso {
        const char* nome;
        bool portal;
        QString muda; // "%1": the contract's key
        const char* aviso; // nullptr: linked
    };
    const QString doGw = QStringLiteral(" WHERE CONTROLLERID=") + n(gw), doContrato = QStringLiteral(" WHERE ID_CONTRATO=%1");
    const char* alterado = "outro usuário alterou seus serviços, valores, empresas ou gateway enquanto ele era editado";
    const Caso casos[] = {
        {"gateway written off", true, QStringLiteral("UPDATE CONTROLLERS SET PERDATOTAL=1") + doGw,
         "o gateway escolhido foi marcado com defeito ou preso a uma SAT por outro usuário"},
        {"gateway tied to a service order", true, QStringLiteral("UPDATE CONTROLLERS SET ID_SAT=9") + doGw,
         "o gateway escolhido foi marcado com defeito ou preso a uma SAT por outro usuário"},
        {"gateway deleted", true, QStringLiteral("DELETE FROM CONTROLLERS") + doGw, "o gateway escolhido foi excluído por outro usuário"},
        {"adhesion price", false, QStringLiteral("UPDATE QVR_CONTRATOS SET PRECO_ADESAO_ITEM_1=500") + doContrato, alterado},
        {"description", false, QStringLiteral("UPDATE QVR_CONTRATOS SET DESCRICAO_CONT='Outra'") + doContrato, alterado},
        {"installation company", false, QStringLiteral("UPDATE QVR_CONTRATOS SET IDEMPRESA_INST=") + n(beta) + doContrato, alterado},
        {"the same gateway linked meanwhile", false, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + doContrato, alterado},
        {"notes", false, QStringLiteral("UPDATE QVR_CONTRATOS SET OBSERVACOES='da outra'") + doContrato, nullptr},
    };
    long numero = 80;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A contract of its own and the gateway free, for each case.
        const long id = contratoGravado(++numero);
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM CONTROLLERS") + doGw));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, SERIALNUMBER, ID_CONTRATO) VALUES (")
                                         + n(gw) + QStringLiteral(", 'GW Acme', 9001, 0)")));
        const QString vizinhas = vizinhos(id), onde = QString(doContrato).arg(id);
        frmContratoMonit* f = outroEditor(numero);
        f->cmdRetificar_Click();
        f->lngIdController = gw;
        ASSERT_TRUE((k.portal ? dbs.portal() : dbs.business()).execute(QString(k.muda).arg(id)));
        const QString mudada = contrato(id);
        mensagens::clear();
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        f->cmdSalvar_Click();
        const QString startUp = QStringLiteral("SELECT COUNT(*) FROM QVR_SERVICOS WHERE IDCONTRATO=") + n(id);
        if (k.aviso) {
            EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: ") + QString::fromUtf8(k.aviso));
            EXPECT_EQ(contrato(id), mudada);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_FATCONTRATOS WHERE NUM_CONTRATO=") + n(numero)), 0);
            EXPECT_EQ(conta(startUp), 0);
            EXPECT_EQ(portal(QStringLiteral("SELECT COUNT(*) FROM OCORRENCIAS")).toLongLong(), 0);
        } else {
            EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS") + onde), gw) << mensagens::last().prompt.toStdString();
            EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACOES FROM QVR_CONTRATOS") + onde).toString(), QStringLiteral("da outra"));
            EXPECT_EQ(conta(startUp), 1);
            EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS") + doGw).toLongLong(), id);
        }
        EXPECT_EQ(vizinhos(id), vizinhas);
        // Let the gateway go for the next case.
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0") + onde));
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("DELETE FROM OCORRENCIAS")));
    }
}

// The question whether to take a gateway from another customer's contract defaults to "Não": a save
// nobody answered leaves the gateway where it is.
TEST_F(ContratoMonitVizinhos, AGatewayOfAnotherContractStaysThereUnlessTheUserSaysYes)
{
    const long id = contratoGravado(76);
    const long dono = contratoGravado(75);
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(dono)));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(dono) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
    mensagens::clear();
    salvaComGateway(76, gw);
    EXPECT_TRUE(mensagens::shown().first().prompt.contains(QString::fromUtf8("está ligado ao contrato 075.")));
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(dono)), gw);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), dono);
}

// The gateway is taken only from the contract the question named, or free as the question found it:
// another workstation's link made after the question (while "Deseja apagar os dados deste gateway ?"
// is up) stores nothing, and the user is told.
TEST_F(ContratoMonitVizinhos, AGatewayLinkedElsewhereAfterTheQuestionIsNotTaken)
{
    const long id = contratoGravado(76);
    const long outro = contratoGravado(75);
    for (const bool noPortal : {true, false}) {
        SCOPED_TRACE(noPortal ? "linked in the portal" : "claimed by the other contract's row");
        const QString linha = contrato(id);
        bool feito = false;
        mensagens::clear();
        mensagens::onShown([&](const mensagens::Shown& s) {
            if (feito || !s.prompt.contains(QStringLiteral("Deseja apagar os dados deste gateway ?")))
                return;
            feito = true;
            if (noPortal)
                EXPECT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(outro) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
            else
                EXPECT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + n(gw) + QStringLiteral(" WHERE ID_CONTRATO=") + n(outro)));
        });
        mensagens::queueAnswer(vbNo);   // keep the gateway's data
        salvaComGateway(76, gw);
        ASSERT_TRUE(feito);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: o gateway escolhido foi ligado a outro contrato por outro usuário"));
        EXPECT_EQ(contrato(id), linha);
        EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), noPortal ? outro : 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(outro)), noPortal ? 0 : gw);
        ASSERT_TRUE(dbs.portal().execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0 WHERE CONTROLLERID=") + n(gw)));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE ID_CONTRATO=") + n(outro)));
    }
}

// The contract notes reach OBS_CONTRATO whole, or the user is told before anything is written. The
// loader sets the adhesion-instalment line in front of the stored notes, so a stored note of 240
// characters shows as 285: the box keeps it whole and lets the user shorten it, never lengthen it
// (what is typed at its end or in front of it does not enter, and the stored end stays); changed but
// still longer than the column, the save is refused with the field named and writes nothing; shortened
// to fit, it is stored as the box shows it. The contract beside it keeps its notes.
TEST_F(ContratoMonit, TheContractNotesReachTheirColumnWholeOrTheSaveIsRefusedByName)
{
    const QString guardada = QString(230, u'x') + QStringLiteral(" FIM-NOTAS");
    const QString linha = QString::fromUtf8("*** TAXA DE ADESÃO PARCELADA EM 3 VEZES ***\r\n");
    const auto grava = [&](long numero) {
        return contratoGravado(numero, QStringLiteral(", OBS_CONTRATO, NUM_VEZES_ADESAO"),
                               QStringLiteral(", '") + guardada + QStringLiteral("', 3"));
    };
    const long id = grava(8100);
    const long vizinho = grava(8101);
    const QString vizinhoAntes = contrato(vizinho);
    const auto obs = [&] { return valor(QStringLiteral("SELECT OBS_CONTRATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + n(id)).toString(); };
    // Types into the notes at `de` (-1: the end) over `apaga` characters, key by key, then saves.
    const auto digitaESalva = [&](int de, int apaga, const QString& texto, const std::function<void(frmContratoMonit*)>& depois) {
        abreGravado(8100, [&](frmContratoMonit* f) {
            ASSERT_EQ(Texto(f->txtObsContrato), linha + guardada);
            f->cmdRetificar_Click();
            ASSERT_TRUE(f->retificando());
            f->txtObsContrato->setFocus();
            QTextCursor c = f->txtObsContrato->textCursor();
            c.setPosition(de < 0 ? f->txtObsContrato->document()->characterCount() - 1 : de);
            c.setPosition(c.position() + apaga, QTextCursor::KeepAnchor);
            f->txtObsContrato->setTextCursor(c);
            if (apaga > 0)
                QTest::keyClick(f->txtObsContrato, Qt::Key_Delete);
            QTest::keyClicks(f->txtObsContrato, texto);
            mensagens::clear();
            f->cmdSalvar_Click();
            depois(f);
        });
    };
    // " OK" at the end, "URGENTE " in front: nothing enters, and nothing of the stored notes is lost.
    for (const auto& [de, texto] : {std::pair{-1, QStringLiteral(" OK")}, std::pair{0, QStringLiteral("URGENTE ")}}) {
        SCOPED_TRACE(texto.toStdString());
        digitaESalva(de, 0, texto, [&](frmContratoMonit* f) {
            EXPECT_EQ(Texto(f->txtObsContrato), linha + guardada);
        });
        EXPECT_EQ(obs().trimmed(), guardada);
    }
    // Ten characters taken off the middle: still longer than the column; refused by name, nothing written.
    digitaESalva(100, 10, QString(), [&](frmContratoMonit* f) {
        ASSERT_FALSE(mensagens::shown().isEmpty());
        EXPECT_EQ(mensagens::shown().first().prompt,
                  QString::fromUtf8("O campo Obs. do Contrato tem 275 caracteres; cabem 250.\r\nEncurte o texto para salvar: nada foi gravado."));
        EXPECT_TRUE(Forms::isLoaded(kMonit));
    });
    EXPECT_EQ(obs().trimmed(), guardada);
    // Fifty taken off: "URGENTE " now fits, and the notes are stored as the box shows them, end included.
    QString mostrado;
    digitaESalva(100, 50, QStringLiteral("URGENTE "), [&](frmContratoMonit* f) { mostrado = Texto(f->txtObsContrato); });
    EXPECT_EQ(mostrado, linha + guardada.left(56) + QStringLiteral("URGENTE ") + guardada.mid(106));
    EXPECT_EQ(obs().trimmed(), mostrado);
    EXPECT_EQ(contrato(vizinho), vizinhoAntes);
}

// Nor is a gateway another workstation links in the portal while the save runs, after the save's own
// check has read the portal's link (as the check reads the business rows that may claim the gateway):
// the link is read again, held, in the portal's transaction that changes it. Nothing is stored, the
// user is told, the other contract keeps the gateway and the neighbours stay as they were.
TEST_F(ContratoMonitVizinhos, AGatewayLinkedElsewhereWhileTheSaveRunsIsNotTaken)
{
    const long id = contratoGravado(76);
    const long outro = contratoGravado(75);
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("portal"))));
    const QString linha = contrato(id);
    const QString vizinhas = vizinhos(id);
    std::optional<AoEnviar> noMeio;
    mensagens::clear();
    mensagens::onShown([&](const mensagens::Shown& s) {
        if (noMeio || !s.prompt.contains(QStringLiteral("Deseja apagar os dados deste gateway ?")))
            return;
        noMeio.emplace(QStringLiteral("SELECT ID_CONTRATO, NUM_CONTRATO_CONT, NUM_ANEXO_CONT FROM QVR_CONTRATOS"), [&] {
            EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=") + n(outro) + QStringLiteral(" WHERE CONTROLLERID=") + n(gw)));
        });
    });
    mensagens::queueAnswer(vbNo);   // keep the gateway's data
    salvaComGateway(76, gw);
    ASSERT_TRUE(noMeio && noMeio->enviado());
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O contrato não foi gravado: o gateway escolhido foi ligado a outro contrato por outro usuário"));
    EXPECT_EQ(contrato(id), linha);
    EXPECT_EQ(portal(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WHERE CONTROLLERID=") + n(gw)).toLongLong(), outro);
    EXPECT_EQ(vizinhos(id), vizinhas);
    mensagens::onShown({});
}
