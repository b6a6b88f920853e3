// The new-company form driven as a person drives it, from the company list's "Nova Empresa".
#include "ArquivoBanco.h"
#include "OutraEstacao.h"
#include "Despejo.h"
#include "core/text/modLiterais.h"
#include "EditorEmpresaTeste.h"
#include "TextoPDF.h"

#include "core/grid/ButtonBar.h"
#include "core/grid/ListaGrid.h"
#include "customers/lookup/frmListaEmps2.h"
#include "customers/records/frmEmpresas.h"
#include "customers/records/frmTipoPrint.h"
#include "core/text/Runtime.h"
#include "customers/records/rptVisitaClientes.h"

#include <QComboBox>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "ConsultaFeita.h"

namespace {

class NovaEmpresa : public EscritaEmpresa {
protected:
    // Opens the form as the company list's button does and runs `acao` while it is up.
    void abreNova(const std::function<void(frmEmpresas*)>& acao)
    {
        auto* lista = Forms::get<frmListaEmps2>("frmListaEmps2");
        auto* bar = lista->findChild<ButtonBar*>("ButtonBar1");
        ASSERT_TRUE(bar->habilitado("NOVAEMPRESA"));
        bool rodou = false;
        mensagens::onNextModal(QStringLiteral("frmEmpresas"), [&](QDialog* d) {
            rodou = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            acao(qobject_cast<frmEmpresas*>(d));
        });
        emit bar->clicado("NOVAEMPRESA");
        EXPECT_TRUE(rodou);
        Forms::unload(QStringLiteral("frmEmpresas"));
        Forms::unload(QStringLiteral("frmListaEmps2"));
    }
    QVariant valor(const QString& sql) { return dbs.business().openRecordset(sql)->field(0).value(); }
    long conta(const QString& sql) { return long(valor(sql).toLongLong()); }
};

} // namespace

TEST_F(NovaEmpresa, OpensEmptyAndSavesWithContactsUnderTheInsertedId)
{
    // A company with the same names already exists: the contacts must not go to it.
    executa(QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) VALUES ('Nova SA', 'Nova', %1)")
                .arg(idGrupoA));
    const long antiga = long(valor(QStringLiteral("SELECT MAX(IDEMPRESA) FROM QVR_EMPRESAS")).toLongLong());
    long nova = 0;
    abreNova([&](frmEmpresas* f) {
        EXPECT_EQ(f->windowTitle(), "Dados da Empresa");
        EXPECT_EQ(lngContextoTela, ctEmpresas);
        EXPECT_TRUE(f->txtNomeFantasia->text().isEmpty());
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1);
        EXPECT_EQ(f->cboUFEmp->currentIndex(), -1);
        EXPECT_EQ(f->cboCondPgto->currentText(), "30 dias");
        EXPECT_FALSE(f->txtLatitude->isVisibleTo(f));
        QTest::keyClicks(f->txtNomeFantasia, QStringLiteral(" Nova "));
        QTest::keyClicks(f->txtRazaoSocial, QStringLiteral("Nova SA"));
        // The phone takes its stored layout when the box is left; the fax is kept as typed.
        for (QLineEdit* c : {f->txtFone, f->txtFax}) {
            c->setFocus();
            QTest::keyClicks(c, QStringLiteral("011 2345-6789"));
        }
        f->txtIE->setFocus();
        EXPECT_EQ(f->txtFone->text(), QStringLiteral("(11) 2345.6789"));
        EXPECT_EQ(f->txtFax->text(), QStringLiteral("011 2345-6789"));
        f->txtContato[0]->setText(QStringLiteral("Carla D'Ávila"));
        f->txtEmail[0]->setText(QStringLiteral(" carla@nova.com "));
        f->txtCargo[0]->setText(QStringLiteral("Compras"));
        f->txtTel[2]->setText(QStringLiteral("(11) 2222.3333"));   // a row without a name is not written
        f->txtContato[1]->setText(QStringLiteral("Fábio"));
        f->txtObs->setPlainText(QStringLiteral("obs"));
        EXPECT_TRUE(f->alterado());
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        nova = f->idEmpresaInserida();
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    ASSERT_GT(nova, antiga);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_NomeFantasia='Nova'")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT EMP_Grupo FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(nova)), idGrupoVazio);
    EXPECT_EQ(conta(QStringLiteral("SELECT CondPgtoId FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(nova)), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT EMP_DataInclusao FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(nova)).toDateTime().date(),
              QDate::currentDate());
    EXPECT_EQ(valor(QStringLiteral("SELECT EMP_OBS FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(nova)).toString(), "obs");
    EXPECT_EQ(valor(QStringLiteral("SELECT EMP_Telefone FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(nova)).toString(),
              "(11) 2345.6789");
    EXPECT_EQ(valor(QStringLiteral("SELECT EMP_Fax FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(nova)).toString(),
              "011 2345-6789");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE IDEmpresa=%1").arg(nova)), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE IDEmpresa=%1").arg(antiga)), 0);
    EXPECT_EQ(valor(QString::fromUtf8("SELECT Cont_Email FROM QVR_CONTATOS WHERE Cont_Nome='Carla D''Ávila'")).toString(),
              "carla@nova.com");
    EXPECT_FALSE(bolCacheEmpresas);
}

TEST_F(NovaEmpresa, OutrosInTheGroupAndLineOfBusinessCombosSelectsWhatTheQuickAddHandedBack)
{
    auto outros = [](QComboBox* cbo, const QString& dialogo, const std::function<void(QDialog*)>& responde) {
        mensagens::onNextModal(dialogo, responde);
        const int i = cbo->findText(QStringLiteral("Outros..."));
        ASSERT_GE(i, 0);
        cbo->setCurrentIndex(i);
        emit cbo->activated(i);
    };
    auto salva = [](const char* caixa, const QString& nome) {
        return [caixa, nome](QDialog* d) {
            d->findChild<QLineEdit*>(QLatin1String(caixa))->setText(nome);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
        };
    };
    abreNova([&](frmEmpresas* f) {
        outros(f->cboGrupo, QStringLiteral("frmGrupos"), salva("txtNomeGrupo", QStringLiteral("grupo nova")));
        EXPECT_EQ(f->cboGrupo->currentText(), QStringLiteral("grupo nova"));
        EXPECT_GE(f->cboGrupo->findText(QStringLiteral("Outros...")), 0);   // the list was refilled
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmGrupos")));
        // Cancel hands back no name: nothing stays selected.
        outros(f->cboGrupo, QStringLiteral("frmGrupos"), [](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
        });
        EXPECT_EQ(f->cboGrupo->currentIndex(), -1);

        outros(f->cboRamoAtividade, QStringLiteral("frmRamoAtividade"), salva("txtNomeRamo", QString::fromUtf8("Agronegócio")));
        EXPECT_EQ(f->cboRamoAtividade->currentText(), QString::fromUtf8("Agronegócio"));
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRamoAtividade")));
    });
    Forms::unload(QStringLiteral("frmGrupos"));
}

TEST_F(NovaEmpresa, RefusalsKeepTheFormAndWriteNothing)
{
    const long antes = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS"));
    abreNova([&](frmEmpresas* f) {
        f->txtRazaoSocial->setText(QStringLiteral("   "));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8(" O campo Razão Social é obrigatório ! \r\n Favor preenchê-lo !!!"));
        f->txtRazaoSocial->setText(QStringLiteral("X Ltda"));
        f->txtCNPJ->setText(QStringLiteral("11.222.333/0001-00"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" CNPJ inválido, verifique! "));
        f->txtCNPJ->setText(cnpjBeta);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Já existe um empresa cadastrada com  este CNPJ! "));
        f->txtCNPJ->clear();
        f->cboCondPgto->setCurrentIndex(-1);
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8(" Escolha a condição de pagamento da empresa! "));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->txtRazaoSocial->text(), QStringLiteral("X Ltda"));
        f->close();
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")), antes);
}

// The payment condition the new company takes, deleted by another workstation before the save: no
// company is stored, the user is told, and the condition's box is the one to choose again; the other
// companies are untouched.
TEST_F(NovaEmpresa, AChosenPaymentConditionDeletedMeanwhileStoresNoCompany)
{
    const QString empresas = QStringLiteral("SELECT * FROM QVR_EMPRESAS ORDER BY IDEMPRESA");
    const QString antes = despejo(dbs.business(), empresas);
    abreNova([&](frmEmpresas* f) {
        ASSERT_EQ(f->cboCondPgto->currentText(), "30 dias");
        f->txtRazaoSocial->setText(QStringLiteral("X Ltda"));
        executa(QStringLiteral("DELETE FROM BaaN_condicao_pgto WHERE id=1"));
        mensagens::clear();
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("A condição de pagamento escolhida foi excluída por outro usuário: nada foi gravado."));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->cboCondPgto);
        EXPECT_EQ(f->txtRazaoSocial->text(), QStringLiteral("X Ltda"));
        f->close();
    });
    EXPECT_EQ(despejo(dbs.business(), empresas), antes);
}

TEST_F(NovaEmpresa, ACnpjThatCouldNotBeCheckedIsNotSaved)
{
    const long antes = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS"));
    abreNova([&](frmEmpresas* f) {
        f->txtRazaoSocial->setText(QStringLiteral("X Ltda"));
        f->txtCNPJ->setText(cnpjBeta);
        {
            LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_EMPRESAS.EMP_CNPJ")});
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_TRUE(negada.recusou());
        }
        EXPECT_EQ(mensagens::last().prompt,
                  QString::fromUtf8("Não foi possível verificar se já existe uma empresa com este CNPJ: a empresa não foi salva."));
        EXPECT_TRUE(f->isVisible());
        f->close();
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_CNPJ=") + SqlQuote(cnpjBeta)), 1);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("VerificaExistenciaCNPJ - Erro: ")));
}

// A line-of-business list that could not be read offers none to choose: the new company is not saved,
// and the user is told what could not be read; read when refilled, it is.
TEST_F(NovaEmpresa, ALineOfBusinessListThatCouldNotBeReadSavesNothing)
{
    const long antes = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS"));
    {
        LeituraNegadaNoComando negada(cnLocal, QStringLiteral("FROM QVR_RAMOATIVIDADE"), {QStringLiteral("QVR_RAMOATIVIDADE")});
        abreNova([&](frmEmpresas* f) {
            EXPECT_TRUE(negada.recusou());
            f->txtRazaoSocial->setText(QStringLiteral("X Ltda"));
            mensagens::clear();
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Não foi possível ler a lista de ramos de atividade do banco de dados.\rNada foi gravado."));
            EXPECT_TRUE(f->isVisible());
            f->close();
        });
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")), antes);
}

TEST_F(NovaEmpresa, AfterContactsFailTheCompanyShowsSavedAndTheNextSaveWritesOnlyTheContacts)
{
    const long antes = conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS"));
    long id = 0;
    QString gravada;
    abreNova([&](frmEmpresas* f) {
        EXPECT_FALSE(f->lblEmpresaGravada->isVisibleTo(f));
        f->txtRazaoSocial->setText(QStringLiteral("Gama Ltda"));
        f->txtNomeFantasia->setText(QStringLiteral("Gama"));
        f->txtContato[0]->setText(QStringLiteral("Lia"));
        f->txtContato[2]->setText(QStringLiteral("Oto"));
        executa(QStringLiteral("ALTER TABLE QVR_CONTATOS RENAME TO QVR_CONTATOS_X"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        executa(QStringLiteral("ALTER TABLE QVR_CONTATOS_X RENAME TO QVR_CONTATOS"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Erro no acesso ao banco de dados !!!"));
        id = f->idEmpresaInserida();
        ASSERT_GT(id, 0);
        gravada = RetratoEmpresa(dbs.business(), id);

        // The company is stored: its fields take no more input and a line says so.
        EXPECT_TRUE(f->lblEmpresaGravada->isVisibleTo(f));
        EXPECT_TRUE(f->lblEmpresaGravada->text().contains(QString::fromUtf8("A empresa foi salva (código %1)").arg(id)))
            << f->lblEmpresaGravada->text().toStdString();
        // The line sits in the button row, left of "Salvar", not over the fields.
        f->layout()->activate();
        const QRect linha(f->lblEmpresaGravada->mapTo(f, QPoint(0, 0)), f->lblEmpresaGravada->size());
        const QRect salvar(f->cmdGravar->mapTo(f, QPoint(0, 0)), f->cmdGravar->size());
        EXPECT_TRUE(linha.top() <= salvar.bottom() && salvar.top() <= linha.bottom() && linha.right() < salvar.left())
            << "line at " << linha.x() << "," << linha.y() << ", Salvar at " << salvar.x() << "," << salvar.y();
        for (QLineEdit* c : {f->txtRazaoSocial, f->txtNomeFantasia, f->txtCNPJ, f->txtFax, f->txtCepEmp,
                             f->txtEnderecoCobNumero, f->txtLatitude})
            EXPECT_TRUE(c->isReadOnly()) << c->objectName().toStdString();
        EXPECT_TRUE(f->txtObs->isReadOnly());
        for (QWidget* w : {static_cast<QWidget*>(f->cboGrupo), static_cast<QWidget*>(f->cboRamoAtividade),
                           static_cast<QWidget*>(f->cboCondPgto), static_cast<QWidget*>(f->cboUFEmp),
                           static_cast<QWidget*>(f->cboUFCob), static_cast<QWidget*>(f->cmdCheckCepEmp),
                           static_cast<QWidget*>(f->cmdCheckCepCob)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        f->txtRazaoSocial->setFocus();
        QTest::keyClicks(f->txtRazaoSocial, QStringLiteral(" Corrigida"));
        EXPECT_EQ(f->txtRazaoSocial->text(), QStringLiteral("Gama Ltda"));
        // The contacts stay open to correction.
        for (QLineEdit* c : {f->txtContato[0], f->txtEmail[1], f->txtTel[2], f->txtCargo[0]})
            EXPECT_FALSE(c->isReadOnly()) << c->objectName().toStdString();
        f->txtContato[2]->setFocus();
        QTest::keyClicks(f->txtContato[2], QStringLiteral("nia"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    });
    // One company, stored as the first save left it, and its two contacts under it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS")), antes + 1);
    const QString depois = RetratoEmpresa(dbs.business(), id);
    EXPECT_EQ(depois.section(u'\n', 0, 0).toStdString(), gravada.section(u'\n', 0, 0).toStdString());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE IDEmpresa=%1 AND Cont_Nome IN ('Lia', 'Otonia')")
                        .arg(id)),
              2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE IDEmpresa=%1").arg(id)), 2);
    EXPECT_TRUE(logDoDia().contains(QStringLiteral(" :: modFuncoesComuns :: SalvarContatos :: Erro: ")));
}

TEST_F(NovaEmpresa, ContactsThatFailAgainKeepTheCompanyAndTheLine)
{
    abreNova([&](frmEmpresas* f) {
        f->txtRazaoSocial->setText(QStringLiteral("Delta Ltda"));
        f->txtContato[1]->setText(QStringLiteral("Rui"));
        executa(QStringLiteral("ALTER TABLE QVR_CONTATOS RENAME TO QVR_CONTATOS_X"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        const long id = f->idEmpresaInserida();
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        executa(QStringLiteral("ALTER TABLE QVR_CONTATOS_X RENAME TO QVR_CONTATOS"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->idEmpresaInserida(), id);
        EXPECT_TRUE(f->lblEmpresaGravada->isVisibleTo(f));
        EXPECT_TRUE(f->txtRazaoSocial->isReadOnly());
    });
    // Left without its contacts, the company stays.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial='Delta Ltda'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE Cont_Nome='Rui'")), 0);
}

TEST_F(NovaEmpresa, ACpfInTheCnpjBoxIsKeptAsACpfAndSaved)
{
    abreNova([&](frmEmpresas* f) {
        f->txtRazaoSocial->setText(QStringLiteral("Pessoa Fisica"));
        f->txtCNPJ->setFocus();
        QTest::keyClicks(f->txtCNPJ, QStringLiteral("52998224725"));
        f->txtRazaoSocial->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(f->txtCNPJ->text(), QStringLiteral("529.982.247-25"));
        QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_CNPJ='529.982.247-25'")), 1);
}

TEST_F(NovaEmpresa, PostalCodeButtonsSayWhatIsNotConfigured)
{
    strArquivoINI = dir.filePath(QStringLiteral("KPZ.ini"));
    abreNova([&](frmEmpresas* f) {
        f->txtCepEmp->setText(QStringLiteral("01310-100"));
        f->txtBairroEmp->setText(QStringLiteral("velho"));
        QTest::mouseClick(f->cmdCheckCepEmp, Qt::LeftButton);
        EXPECT_TRUE(mensagens::last().prompt.contains(QString::fromUtf8("não está configurado")));
        EXPECT_EQ(f->txtBairroEmp->text(), QStringLiteral("velho"));
        f->close();
    });
}

TEST_F(NovaEmpresa, TheEditorsPostalCodeButtonsWorkToo)
{
    strArquivoINI = dir.filePath(QStringLiteral("KPZ.ini"));
    abre(idAcme, [&](frmEmpresasEdit* f) {
        ASSERT_TRUE(f->cmdCheckCepCob->isEnabled());
        f->txtCepCob->setText(QStringLiteral("0400"));
        QTest::mouseClick(f->cmdCheckCepCob, Qt::LeftButton);
        EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("O CEP 0400 não foi encontrado na base de dados."));
        f->txtCepEmp->setText(QStringLiteral("01310-100"));
        QTest::mouseClick(f->cmdCheckCepEmp, Qt::LeftButton);
        EXPECT_TRUE(mensagens::last().prompt.contains("[CEP] URL"));
    });
}

// A lookup that found no address (or could not be made) leaves the editor's address as stored: saving
// another field afterwards keeps the company's street, district, city, state and coordinates.
TEST_F(NovaEmpresa, AFailedPostalCodeLookupLeavesTheStoredAddressToTheSave)
{
    strArquivoINI = dir.filePath(QStringLiteral("KPZ.ini"));
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Bairro='Centro', EMP_CEP='01310-100', EMP_Latitude=-23.5, "
                           "EMP_Longitude=-46.25 WHERE IDEMPRESA=%1").arg(idAcme));
    const QString endereco = QStringLiteral("SELECT EMP_Endereco, EMP_Bairro, EMP_Cidade, EMP_Estado, EMP_Latitude, "
                                            "EMP_Longitude FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme);
    const auto antes = dbs.business().openRecordset(endereco)->getRows();
    // The service not configured (nothing asked), and a postal code of fewer than eight digits (no address).
    for (const char* cep : {"01310-100", "0131"}) {
        SCOPED_TRACE(cep);
        abre(idAcme, [&](frmEmpresasEdit* f) {
            f->txtCepEmp->setText(QString::fromLatin1(cep));
            QTest::mouseClick(f->cmdCheckCepEmp, Qt::LeftButton);
            EXPECT_EQ(f->txtEnderecoEmp->text(), QStringLiteral("Rua A"));
            f->txtFone->setText(QStringLiteral("(19) 2222.1111"));
            QTest::mouseClick(f->cmdGravar, Qt::LeftButton);
        });
        EXPECT_EQ(dbs.business().openRecordset(endereco)->getRows(), antes);
        mensagens::clear();
    }
}

TEST_F(NovaEmpresa, FullCompanySheetFromThePrintButton)
{
    executa(QStringLiteral("UPDATE QVR_EMPRESAS SET EMP_Bairro='Centro', EMP_CEP='01310-100', EMP_Fax=NULL, "
                           "EMP_DataInclusao='2024-03-05' WHERE IDEMPRESA=%1").arg(idAcme));
    executa(QStringLiteral("UPDATE QVR_CONTATOS SET Cont_Cargo='Diretor', Cont_Email='zeca@acme.com' WHERE Cont_Nome='Zeca'"));
    bool viuPrevia = false;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        ASSERT_TRUE(f->cmdImpressao->isEnabled());
        mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* d) {
            QTest::mouseClick(d->findChildren<QPushButton*>(QStringLiteral("cmdTipoSAT")).at(1), Qt::LeftButton);
        });
        mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
            viuPrevia = true;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Relatório de Visita a Clientes"));
            d->reject();
        });
        QTest::mouseClick(f->cmdImpressao, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTipoPrint")));
    });
    EXPECT_TRUE(viuPrevia);

    // The same sheet written to a PDF and read back.
    bool achou = false;
    const QString diaAntes = rt::Format(rt::Date(), u"Long Date");
    const Relatorio r = FichaCompletaEmpresa(idAcme, {{"Zeca", "(11) 1111.2222", "Diretor", "zeca@acme.com", ""},
                                                      {"Ana Contato", "", "", "", "(11) 99999.0000"}},
                                             &achou, ConsultaFeita());
    ASSERT_TRUE(achou);
    const QString pdf = dir.filePath(QStringLiteral("ficha.pdf"));
    ASSERT_TRUE(GravaPDFRelatorio(r, pdf));
    const QString texto = TextoDoPDF(pdf);
    for (const char* esperado : {"Dados da Empresa", "Acme Medições Ltda", "Rua A - Centro", "São Paulo", "01310-100",
                                 "(11) 3333.4444", "Indústria", "05/03/2024", "Contato 1", "Zeca", "Diretor",
                                 "zeca@acme.com", "Contato 2", "Ana Contato", "(11) 99999.0000", "Contato 3",
                                 "Histórico", "linha 1", "linha 2", "Página 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    // The sheet is dated the day it is printed, written out in full.
    const QString diaDepois = rt::Format(rt::Date(), u"Long Date");
    EXPECT_TRUE(texto.contains(diaAntes) || texto.contains(diaDepois)) << diaAntes.toStdString();
    // No such company: nothing to show.
    FichaCompletaEmpresa(999999, {}, &achou, ConsultaFeita());
    EXPECT_FALSE(achou);
}

// A company the sheet could not read, or whose line of business could not be read, is no empty or
// partial sheet shown without a word: the print choice tells the user and shows nothing.
TEST_F(NovaEmpresa, AFullCompanySheetThatCouldNotBeReadIsToldAndNotShown)
{
    // Each read of the sheet failing alone, around `faz`.
    const struct {
        const char* leitura;
        std::function<void(const std::function<void()>&)> negando;
    } casos[] = {
        {"the company's row",
         [this](const std::function<void()>& faz) {
             LeituraNegadaNoComando negada(dbs.business(), QStringLiteral("QVR_EMPRESAS.EMP_DataInclusao"), {QStringLiteral("QVR_EMPRESAS")});
             faz();
             EXPECT_TRUE(negada.recusou());
         }},
        {"its line of business",
         [this](const std::function<void()>& faz) {
             LeituraNegada negada(dbs.business(), {QStringLiteral("QVR_RAMOATIVIDADE")});
             faz();
             EXPECT_TRUE(negada.recusou());
         }},
    };
    ASSERT_GT(conta(QStringLiteral("SELECT EMP_RamoAtividade FROM QVR_EMPRESAS WHERE IDEMPRESA=%1").arg(idAcme)), 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leitura);
        abre(idAcme, [&](frmEmpresasEdit* f) {
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* d) {
                QTest::mouseClick(d->findChildren<QPushButton*>(QStringLiteral("cmdTipoSAT")).at(1), Qt::LeftButton);
            });
            bool viuPrevia = false;
            mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
                viuPrevia = true;
                d->reject();
            });
            c.negando([&] { QTest::mouseClick(f->cmdImpressao, Qt::LeftButton); });
            EXPECT_FALSE(viuPrevia);
            ASSERT_EQ(mensagens::shown().size(), 1);
            EXPECT_EQ(mensagens::last().prompt,
                      QString::fromUtf8("Não foi possível ler a empresa no banco de dados: o relatório não foi gerado."));
            // The preview's action, unused.
            mensagens::clear();
        });
        bool achou = true, leu = true;
        c.negando([&] { FichaCompletaEmpresa(idAcme, {}, &achou, &leu); });
        EXPECT_FALSE(achou);
        EXPECT_FALSE(leu);
    }
    bool achou = false, leu = false;
    FichaCompletaEmpresa(idAcme, {}, &achou, &leu);
    EXPECT_TRUE(achou && leu);
}

// A contacts grid that could not be read is no company without contacts: the sheet is refused and the
// user told; read again, the same print shows the sheet.
TEST_F(NovaEmpresa, AFullCompanySheetIsNotPrintedFromContactsThatCouldNotBeRead)
{
    ASSERT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTATOS WHERE IDEMPRESA=%1").arg(idAcme)), 0);
    for (const bool contatosLidos : {false, true}) {
        SCOPED_TRACE(contatosLidos ? "contacts read" : "contacts not read");
        std::optional<LeituraNegada> negada;
        if (!contatosLidos)
            negada.emplace(dbs.business(), QStringList{QStringLiteral("QVR_CONTATOS")});
        bool viuPrevia = false;
        abre(idAcme, [&](frmEmpresasEdit* f) {
            if (negada) {
                EXPECT_TRUE(negada->recusou());
                negada.reset();
            }
            EXPECT_EQ(f->GridEX1->leituraFalhou(), !contatosLidos);
            mensagens::clear();
            mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* d) {
                QTest::mouseClick(d->findChildren<QPushButton*>(QStringLiteral("cmdTipoSAT")).at(1), Qt::LeftButton);
            });
            mensagens::onNextModal(QStringLiteral("VisualizacaoRelatorio"), [&](QDialog* d) {
                viuPrevia = true;
                d->reject();
            });
            QTest::mouseClick(f->cmdImpressao, Qt::LeftButton);
            if (!contatosLidos) {
                ASSERT_EQ(mensagens::shown().size(), 1);
                EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("A lista não pôde ser lida do banco de dados: a ficha não foi impressa."));
                mensagens::clear();   // the preview's action, unused
            }
        });
        EXPECT_EQ(viuPrevia, contatosLidos);
    }
}

TEST_F(NovaEmpresa, TheLabelChoiceOpensTheShippingLabelOfTheEditedCompany)
{
    bool viuEtiqueta = false;
    abre(idAcme, [&](frmEmpresasEdit* f) {
        mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* d) {
            QTest::mouseClick(d->findChildren<QPushButton*>(QStringLiteral("cmdTipoSAT")).at(0), Qt::LeftButton);
        });
        mensagens::onNextModal(QStringLiteral("frmEtiqueta"), [&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            viuEtiqueta = true;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Impressão de Etiqueta"));
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txtRazaoSocial"))->text(), QString::fromUtf8("ACME MEDIÇÕES LTDA"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSai")), Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdImpressao, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEtiqueta")));
    });
    EXPECT_TRUE(viuEtiqueta);
}

TEST_F(NovaEmpresa, PrintChooserCancelChoosesNothing)
{
    auto* t = Forms::get<frmTipoPrint>("frmTipoPrint");
    EXPECT_EQ(t->BotaoTipoPrint, 0);
    mensagens::onNextModal(QStringLiteral("frmTipoPrint"), [](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    });
    t->exec();
    EXPECT_EQ(t->property("BotaoTipoPrint").toInt(), 0);
    Forms::unload(QStringLiteral("frmTipoPrint"));
}

// Another workstation stores a company between the start of a company save and its write (as the save
// begins its transaction): the CNPJ is tested in the transaction that writes, so a save giving the same
// CNPJ sees that company and is refused as today (the message, the CNPJ selected, the window up, nothing
// written); one giving another CNPJ goes through beside it. Both company forms; the other workstation's
// company, the company edited and the neighbours stay as they were.
TEST_F(NovaEmpresa, ACnpjAnotherWorkstationStoresWhileTheSaveRunsRefusesIt)
{
    db::Connection outra;
    ASSERT_TRUE(outra.open(dbs.connectionString(QStringLiteral("business"))));
    const auto comCnpj = [&](const QString& cnpj) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_CNPJ=") + SqlQuote(cnpj));
    };
    const auto comNome = [&](const QString& nome) {
        return conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial=") + SqlQuote(nome));
    };
    const struct {
        const char* caso;
        bool nova;
        const char* cnpj;
        const char* daOutra;
    } casos[] = {
        {"the editor, the same CNPJ", false, "022.333.444/0001-81", "022.333.444/0001-81"},
        {"the new-company form, the same CNPJ", true, "033.444.555/0001-81", "033.444.555/0001-81"},
        {"the editor, another CNPJ", false, "055.666.777/0001-81", "066.777.888/0001-81"},
        {"the new-company form, another CNPJ", true, "077.888.999/0001-81", "088.999.000/0001-98"},
    };
    int outras = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString cnpj = QString::fromLatin1(c.cnpj);
        const bool recusa = cnpj == QLatin1String(c.daOutra);
        const QString daOutra = QStringLiteral("Outra Estacao %1").arg(++outras);
        const QString acmeAntes = RetratoEmpresa(dbs.business(), idAcme);
        const QString betaAntes = RetratoEmpresa(dbs.business(), idBeta);
        mensagens::clear();
        // The other workstation's company stored as the save begins its transaction.
        const auto salva = [&](QPushButton* cmdGravar) {
            GravaNoMeio(outra, {QStringLiteral("BEGIN TRANSACTION")},
                        QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_CNPJ, EMP_Grupo) VALUES (%1, %1, %2, %3)")
                            .arg(SqlQuote(daOutra), SqlQuote(QString::fromLatin1(c.daOutra)))
                            .arg(idGrupoB),
                        [&] { QTest::mouseClick(cmdGravar, Qt::LeftButton); });
        };
        // The box and the window as the user sees them after the save.
        const auto salvou = [&](QWidget* janela, QLineEdit* txtCNPJ) {
            if (!recusa) {
                EXPECT_TRUE(GravadaSemAviso(janela));
                return;
            }
            EXPECT_TRUE(RecusadaCom(janela, QString::fromUtf8(" Já existe um empresa cadastrada com  este CNPJ! ")));
            EXPECT_EQ(mensagens::last().style & vbCritical, vbCritical);
            EXPECT_EQ(txtCNPJ->selectedText(), cnpj);
            EXPECT_EQ(janela->focusWidget(), txtCNPJ);
        };
        if (c.nova)
            abreNova([&](frmEmpresas* f) {
                f->txtRazaoSocial->setText(QStringLiteral("Nova %1").arg(outras));
                f->txtCNPJ->setText(cnpj);
                salva(f->cmdGravar);
                salvou(f, f->txtCNPJ);
                if (recusa)
                    f->unload();
            });
        else
            abre(idAcme, [&](frmEmpresasEdit* f) {
                f->txtCNPJ->setText(cnpj);
                f->txtFone->setText(QStringLiteral("(19) 2222.1111"));
                salva(f->cmdGravar);
                salvou(f, f->txtCNPJ);
                if (recusa)
                    f->unload();
            });
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial=%1 AND EMP_CNPJ=%2")
                            .arg(SqlQuote(daOutra), SqlQuote(QString::fromLatin1(c.daOutra)))),
                  1);
        EXPECT_EQ(comCnpj(cnpj), 1);
        if (c.nova)
            EXPECT_EQ(comNome(QStringLiteral("Nova %1").arg(outras)), recusa ? 0 : 1);
        if (c.nova || recusa)
            EXPECT_EQ(RetratoEmpresa(dbs.business(), idAcme), acmeAntes);
        else
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE IDEMPRESA=%1 AND EMP_CNPJ=").arg(idAcme) + SqlQuote(cnpj)), 1);
        EXPECT_EQ(RetratoEmpresa(dbs.business(), idBeta), betaAntes);
    }
}
