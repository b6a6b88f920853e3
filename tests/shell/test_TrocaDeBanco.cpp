// "Bancos de Dados" pointed at other databases: the session becomes theirs as at the start (the
// installation read again, the login asked again on them), no window opened on the former ones is left to
// act (each closes as its close box would, an editor asking about its input while the former databases
// still stand), and nothing read from the former ones answers on the new: every variable registered as
// read from the databases is back at its start value before the new ones are read. A reconnection to
// the same databases (the idle one, the dialog saved or cancelled without another location) keeps the
// session whole; settings changed outside the program leave it at the next reconnection.
//
// Two installations that share every key (user 1, company 1, product 1, payment condition 2) with
// different rows behind them: whatever the former one left answering shows on the new one.
#include "BancoAlheio.h"
#include "GuardaEstado.h"
#include "RodaPrograma.h"
#include "TestDatabases.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modTiposServicos.h"
#include "core/app/Globals.h"
#include "core/app/LidosDoBanco.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "customers/records/frmEmpresas.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/services/modCombosPortal.h"
#include "production/modProdutos.h"
#include "sales/modFiliaisProdutos.h"
#include "shell/frmBancoDados2.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMenu.h"
#include "shell/modConexao.h"
#include "shell/modINI.h"
#include "shell/modMain.h"
#include "shell/modSenha.h"
#include "shell/modSistema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One installation's rows: what differs between the two behind the same keys.
struct Instalacao {
    long configuracao;
    int erp;        // USA_ERPBAAN and USA_PASSEVIP of the installation row
    const char* filial;
    const char* usuario;
    const char* senha;
    long direitos;
    const char* empresa;
    const char* produto;
    const char* condicao2;
    QStringList tiposServico;
};

const Instalacao kAntiga{0, 1, "Matriz", "admin", "segredo", 65535, "Acme Medições Ltda", "MED-A", "30 dias", {QStringLiteral("Monitoramento")}};
const Instalacao kNova{2, 0, "Loja", "estagiario", "senha", 0, "PADARIA", "PAD-B", "90 dias",
                       {QStringLiteral("Telemetria"), QStringLiteral("Consultoria")}};

void executa(db::Connection& c, const QString& sql)
{
    ASSERT_TRUE(c.execute(sql)) << sql.toStdString() << ": " << c.errors().join(u' ').toStdString();
}

void semeia(TestDatabases& d, const Instalacao& i)
{
    db::Connection& c = d.business();
    const QString email = SqlQuote(QString::fromUtf8(i.usuario) + QStringLiteral("@x.com"));
    executa(c, QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, USA_PASSEVIP, USA_ERPBAAN, Path_Ofertas, "
                              "EMAIL_GER_EE001, EMAIL_COORD_PROD, EMAIL_ENTREGA_OP, EMAIL_CONTRATO_LIB, EMAIL_FAT_BAAN, VERSAO_GESTRIX) "
                              "VALUES (1, 'chave', ")
                   + QString::number(i.configuracao) + u',' + QString::number(i.erp) + u',' + QString::number(i.erp)
                   + QStringLiteral(", 'D:\\Ofertas', ") + SqlQuote(QString::fromUtf8(i.empresa)) + u',' + email + u',' + email + u','
                   + email + u',' + email + u',' + QString::number(kVersaoPrograma) + u')');
    executa(c, QStringLiteral("INSERT INTO QVR_FILIAIS (ID_Filial, NomeFilial, ATIVA) VALUES (1, ") + SqlQuote(QString::fromUtf8(i.filial))
                   + QStringLiteral(", 1)"));
    executa(c, QStringLiteral("INSERT INTO QVR_TIPO_PRODUTOS (ID_TipoProduto, DescricaoProduto, ATIVO) VALUES (1, ")
                   + SqlQuote(QString::fromUtf8(i.produto)) + QStringLiteral(", 1)"));
    executa(d.portal(), QStringLiteral("INSERT INTO Franquias (CodigoFranquia, NomeFranquia, USAGESTRIX) VALUES (5, ")
                            + SqlQuote(QString::fromUtf8(i.filial)) + QStringLiteral(", 1)"));
    executa(c, QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, AUT_STATUS, AUT_Email) VALUES (")
                   + SqlQuote(QString::fromUtf8(i.usuario)) + u','
                   + SqlQuote(KPZ_MD5(QString::fromUtf8(i.usuario), QString::fromUtf8(i.senha))) + u','
                   + QString::number(i.direitos) + QStringLiteral(", 1, ") + SqlQuote(QString::fromUtf8(i.usuario) + QStringLiteral("@x.com"))
                   + u')');
    executa(c, QStringLiteral("INSERT INTO QVR_GRUPOS (NOMEGRUPO) VALUES ('Clientes')"));
    executa(c, QStringLiteral("INSERT INTO QVR_EMPRESAS (EMP_RazaoSocial, EMP_NomeFantasia, EMP_Grupo) VALUES (")
                   + SqlQuote(QString::fromUtf8(i.empresa)) + u',' + SqlQuote(QString::fromUtf8(i.empresa)) + QStringLiteral(", 1)"));
    executa(c, QStringLiteral("INSERT INTO QVR_CONTATOS (IDEmpresa, Cont_Nome) VALUES (1, 'Contato 1'), (1, 'Contato 2')"));
    executa(c, QStringLiteral("INSERT INTO BaaN_condicao_pgto (id, BaaN_Code, description, days, sap_code) VALUES "
                              "(1, 'V', 'À vista', 0, 'V'), (2, 'P', ")
                   + SqlQuote(QString::fromUtf8(i.condicao2)) + QStringLiteral(", 30, 'P')"));
    for (const QString& t : i.tiposServico)
        executa(c, QStringLiteral("INSERT INTO QVR_TIPOSSERVICOS (DescricaoServico, DESATIVADO) VALUES (") + SqlQuote(t) + QStringLiteral(", 0)"));
    executa(c, QStringLiteral("INSERT INTO QVR_PRODUTOS (COD_QVR_PROD, STATUS) VALUES (") + SqlQuote(QString::fromUtf8(i.produto))
                   + QStringLiteral(", 1)"));
}

// Every row of the tables a switch could touch, as text.
QString despejo(db::Connection& c)
{
    QStringList linhas;
    for (const char* sql : {"SELECT IDEMPRESA, EMP_RazaoSocial, CondPgtoId FROM QVR_EMPRESAS ORDER BY IDEMPRESA",
                            "SELECT IDContato, IDEmpresa, Cont_Nome FROM QVR_CONTATOS ORDER BY IDContato",
                            "SELECT IDAutor, AUT_Nome, Direitos_User FROM QVR_AUTORES ORDER BY IDAutor",
                            "SELECT id, description FROM BaaN_condicao_pgto ORDER BY id"}) {
        auto rs = c.openRecordsetWhole(QString::fromLatin1(sql));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campos;
            for (int k = 0; k < rs->fieldCount(); ++k)
                campos << rs->field(k).toString();
            linhas << campos.join(u'|');
        }
    }
    return linhas.join(u'\n');
}

QStringList itens(QComboBox& c)
{
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

QStringList tiposDeServico()
{
    QStringList r;
    for (const TipoServico& t : arrTiposServicos)
        r << t.Descricao;
    return r;
}

// Every menu entry and toolbar button of the main window: shown, enabled, and where a shown button lies.
QStringList estadoDosComandos(frmMenu& m)
{
    QStringList r;
    for (const QAction* a : m.findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            r << a->objectName() + (a->isVisible() ? QStringLiteral(" visivel") : QStringLiteral(" oculta"))
                    + (a->isEnabled() ? QStringLiteral(" habilitada") : QStringLiteral(" desabilitada"));
    for (const QPushButton* b : m.findChildren<QPushButton*>())
        if (!b->isHidden())
            r << b->objectName() + QStringLiteral(" em ") + QString::number(b->x()) + u',' + QString::number(b->y())
                    + (b->isEnabled() ? QStringLiteral(" habilitado") : QStringLiteral(" desabilitado"));
    r.sort();
    return r;
}

frmMenu* janelaPrincipal() { return qobject_cast<frmMenu*>(Forms::find(QStringLiteral("frmMenu"))); }

// The login of the next activation, answered with `usuario` and `senha`; `mostrou` tells whether it came.
void respondeLogin(const char* usuario, const char* senha, bool* mostrou)
{
    RespondeLogin(QString::fromUtf8(usuario), QString::fromUtf8(senha), mostrou);
}

class TrocaDeBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        LimpaPrograma();
        mensagens::clear();
        semeia(nova, kNova);
        semeia(antiga, kAntiga);
        ini = QDir(antiga.folder()).filePath(QStringLiteral("KPZ.ini"));
        apontaPara(antiga);
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema), QStringLiteral("chave"), ini));
        // A program that has read nothing yet, on no connection.
        DescartaLidosDoBanco();
        cnLocal.reset();
        cnWeb.reset();
        bolConectadoWeb = false;
        ASSERT_TRUE(RodaMain(QString::fromUtf8(kAntiga.usuario), QString::fromUtf8(kAntiga.senha)));
        menu = janelaPrincipal();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(lngIDUsuario, 1);
        ASSERT_EQ(strNomeUsuario, QString::fromUtf8(kAntiga.usuario));
    }

    void TearDown() override
    {
        LimpaPrograma();
        mensagens::clear();
        // Nothing the two installations answered stays for the next test.
        DescartaLidosDoBanco();
    }

    // KPZ.ini names the databases of `d` (as the dialog's "Ok" or another program would write them).
    void apontaPara(TestDatabases& d) { ApontaIniPara(d.folder(), ini); }

    // The location dialog of "Bancos de Dados" pointed at `d` and saved; `enquantoAberto` runs inside
    // the dialog right after its "Ok", and the dialog is cancelled if still open then.
    void dialogoApontaPara(TestDatabases& d, const std::function<void(frmBancoDados2*)>& enquantoAberto = {})
    {
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&d, enquantoAberto](QDialog* dlg) {
            auto* b = qobject_cast<frmBancoDados2*>(dlg);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(b)); // activated: its boxes filled from the settings
            b->txtBDqvr->setText(d.folder());
            b->txtBDweb->setText(d.folder());
            b->cmdSalvar->click();
            if (enquantoAberto)
                enquantoAberto(b);
            if (b->isVisible())
                b->cmdCancelar->click();
        });
    }

    // The location dialog of "Bancos de Dados" given each of `locais` (business and portal alike), each
    // refused: "Ok" leaves it open and unsaved, and `aCada` looks around then; cancelled at the end.
    static void dialogoRecusa(const QStringList& locais, const std::function<void()>& aCada = {})
    {
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [locais, aCada](QDialog* d) {
            auto* b = qobject_cast<frmBancoDados2*>(d);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(b));
            for (const QString& local : locais) {
                b->txtBDqvr->setText(local);
                b->txtBDweb->setText(local);
                b->cmdSalvar->click();
                EXPECT_TRUE(b->isVisible()) << local.toStdString();
                EXPECT_FALSE(b->SalvouBDs);
                if (aCada)
                    aCada();
            }
            b->cmdCancelar->click();
        });
    }

    // What the caches and the once-read values answer now, read through the program's own routines.
    struct Respostas {
        QString empresa, produto;
        QStringList condicoes, tipos;
        long configuracao = 0, usuario = 0, direitos = 0;
        QString nome;
    };
    Respostas responde()
    {
        Respostas r;
        bool leu = true;
        r.empresa = RetornaNomeEmpresa(1, &leu);
        EXPECT_TRUE(leu);
        r.produto = RetornaNomeProdutoOP(1, &leu);
        EXPECT_TRUE(leu);
        QComboBox combo;
        PreencheCboCondPgto(&combo);
        r.condicoes = itens(combo);
        r.tipos = tiposDeServico();
        r.configuracao = lngConfiguracao;
        r.usuario = lngIDUsuario;
        r.direitos = lngDireitosUsuario;
        r.nome = strNomeUsuario;
        return r;
    }
    static void confere(const Respostas& r, const Instalacao& i, const char* onde)
    {
        SCOPED_TRACE(onde);
        EXPECT_EQ(r.empresa, QString::fromUtf8(i.empresa));
        EXPECT_EQ(r.produto, QString::fromUtf8(i.produto));
        EXPECT_EQ(r.condicoes, (QStringList{QString::fromUtf8(i.condicao2), QString::fromUtf8("À vista")}));
        EXPECT_EQ(r.tipos, i.tiposServico);
        EXPECT_EQ(r.configuracao, i.configuracao);
        EXPECT_EQ(r.usuario, 1);
        EXPECT_EQ(r.direitos, i.direitos);
        EXPECT_EQ(r.nome, QString::fromUtf8(i.usuario));
    }

    // The new-company form left open (as a window that is not modal would be) with a name typed in it.
    static frmEmpresas* novaEmpresaDigitada()
    {
        auto* editor = Forms::get<frmEmpresas>(QStringLiteral("frmEmpresas"));
        if (!editor)
            return nullptr;
        editor->DefineAcao(aeNovo, 0);
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        QTest::keyClicks(editor->txtRazaoSocial, QStringLiteral("Nova Ltda"));
        return editor;
    }

    // The business connection's file.
    static QString arquivoLocal() { return cnLocal ? cnLocal->connectionString() : QString(); }

    TestDatabases nova;
    TestDatabases antiga;
    GuardaEstado estado;
    QString ini;
    frmMenu* menu = nullptr;
};

} // namespace

// The whole switch: a list left open and every cache filled on the former installation, "Bancos de Dados"
// pointed at the new one. Right after "Ok" the list is gone and every registered value is back at its
// start; then the login is asked on the new databases, and each cache answers what they hold.
TEST_F(TrocaDeBanco, TheSessionBecomesTheNewDatabasesWithNothingOfTheFormerLeft)
{
    confere(responde(), kAntiga, "on the former databases");
    EXPECT_TRUE(bolERPBaaN);
    EXPECT_TRUE(bolUsaPasseVip);
    menu->executa(QStringLiteral("mnuEmpresas"));
    QPointer<Form> lista = Forms::find(QStringLiteral("frmListaEmps2"));
    ASSERT_TRUE(lista);
    // The other caches: the offers' branches and product types, the portal's franchises.
    bool leu = true;
    CarregaVetorFiliais(arrFiliais, &leu);
    CarregaVetorTiposProduto(arrTiposProduto, &leu);
    EXPECT_TRUE(leu);
    {
        QWidget janela;
        auto* dona = new QComboBox(&janela);
        dona->setObjectName(QStringLiteral("cboDona"));
        EXPECT_TRUE(PreencheCboEmpresaDona(&janela));
    }
    // The person turned the discreet mode on in the rights dialog.
    bolModoDiscreto = true;
    // Every registered value holds what the former databases gave: a value registered later is filled
    // here too, so that the switch below is seen dropping it.
    for (const lidos::Registro& r : LidosDoBanco())
        EXPECT_FALSE(r.descartado()) << r.nome.toStdString() << " was not read from the former databases before the switch";
    const QString antigaAntes = despejo(antiga.business());
    const QString novaAntes = despejo(nova.business());
    const long deixadas = SessoesDeixadas();
    // The portal's last opening failed: at a start the person would be asked whether to try again; the
    // switch opens it as the dialog's reconnection does, without asking.
    ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoSQL), QLatin1String(kChaveConexaoWeb), QStringLiteral("0"), ini));
    mensagens::clear();

    QStringList presos;
    bool listaAberta = true;
    dialogoApontaPara(nova, [&](frmBancoDados2*) {
        listaAberta = Forms::isLoaded(QStringLiteral("frmListaEmps2"));
        for (const lidos::Registro& r : LidosDoBanco())
            if (!r.descartado())
                presos << r.nome;
    });
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    menu->executa(QStringLiteral("mnuBancos"));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(listaAberta);
    EXPECT_TRUE(presos.isEmpty()) << presos.join(u' ').toStdString();
    EXPECT_FALSE(lista);
    EXPECT_EQ(SessoesDeixadas(), deixadas + 1);
    EXPECT_TRUE(mostrou) << "the login was not asked on the new databases";
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(arquivoLocal().contains(nova.folder()));
    EXPECT_EQ(menu->Panels[1]->text(), QString::fromUtf8(kNova.usuario));
    confere(responde(), kNova, "on the new databases");
    EXPECT_EQ(strEmailGerencia, QString::fromUtf8(kNova.empresa));
    EXPECT_EQ(strEmailUsuario, QStringLiteral("estagiario@x.com"));
    EXPECT_FALSE(bolERPBaaN);
    EXPECT_FALSE(bolUsaPasseVip);
    EXPECT_TRUE(mensagens::shown().isEmpty()) << mensagens::last().prompt.toStdString();
    EXPECT_TRUE(cnWeb && cnWeb->isOpen() && cnWeb->connectionString().contains(nova.folder()));
    // The activation's version re-check ran on the new databases, as at the start.
    EXPECT_EQ(lngVersaoWeb, kVersaoPrograma);
    CarregaVetorFiliais(arrFiliais, &leu);
    ASSERT_EQ(arrFiliais.size(), 1);
    EXPECT_EQ(arrFiliais.first().NomeFilial.toString(), QString::fromUtf8(kNova.filial));
    // A user without all rights: the commands follow the new login.
    EXPECT_FALSE(menu->entradaVisivel(QStringLiteral("mnuUsuarios")));
    // Nothing was written to either installation.
    EXPECT_EQ(despejo(antiga.business()), antigaAntes);
    EXPECT_EQ(despejo(nova.business()), novaAntes);
}

// An editor holding unsaved input is asked while the former databases still stand: "Cancelar" keeps it
// and the session (nothing saved in the settings, the dialog says why); the answer that saves stores
// the new company in the former installation before the switch goes on, none in the new one.
TEST_F(TrocaDeBanco, AnEditorHoldingInputIsAskedAndSavesWhereItWasOpened)
{
    frmEmpresas* editor = novaEmpresaDigitada();
    ASSERT_NE(editor, nullptr);
    editor->cboGrupo->setCurrentIndex(editor->cboGrupo->findText(QStringLiteral("Clientes")));
    // The condition the former installation calls "30 dias" (its id 2).
    editor->cboCondPgto->setCurrentIndex(editor->cboCondPgto->findText(QString::fromUtf8(kAntiga.condicao2)));
    ASSERT_TRUE(editor->alterado());
    const QString novaAntes = despejo(nova.business());
    const QString iniAntes = LeSecaoSQL(kChaveIPTelvira);

    // "Cancelar" to the editor's question.
    mensagens::queueAnswer(vbCancel);
    bool dialogoFicou = false;
    dialogoApontaPara(nova, [&](frmBancoDados2* b) { dialogoFicou = b->isVisible(); });
    menu->executa(QStringLiteral("mnuBancos"));
    EXPECT_TRUE(dialogoFicou);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("A localização não foi gravada")))
        << mensagens::last().prompt.toStdString();
    EXPECT_EQ(LeSecaoSQL(kChaveIPTelvira), iniAntes);
    EXPECT_TRUE(arquivoLocal().contains(antiga.folder()));
    confere(responde(), kAntiga, "the session kept");
    ASSERT_TRUE(editor->alterado());

    // "Não" (save first) to the editor's question: stored in the former installation with its condition.
    mensagens::clear();
    mensagens::queueAnswer(vbNo);
    dialogoApontaPara(nova);
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    menu->executa(QStringLiteral("mnuBancos"));
    QApplication::processEvents();
    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    ASSERT_GE(mensagens::shown().size(), 1);
    EXPECT_EQ(mensagens::shown().first().prompt, QString::fromUtf8("Deseja realmente sair sem salvar as alterações ?"));
    {
        auto rs = antiga.business().openRecordsetWhole(
            QStringLiteral("SELECT COUNT(*) FROM QVR_EMPRESAS WHERE EMP_RazaoSocial='Nova Ltda' AND CondPgtoId=2"));
        EXPECT_EQ(rs->field(0).toLong(), 1);
    }
    EXPECT_EQ(despejo(nova.business()), novaAntes);
    confere(responde(), kNova, "on the new databases");

    // A new company opened now offers the new installation's conditions.
    auto* outra = Forms::get<frmEmpresas>(QStringLiteral("frmEmpresas"));
    ASSERT_NE(outra, nullptr);
    QStringList condicoes;
    for (int i = 0; i < outra->cboCondPgto->count(); ++i)
        condicoes << outra->cboCondPgto->itemText(i);
    EXPECT_TRUE(condicoes.contains(QString::fromUtf8(kNova.condicao2)));
    EXPECT_FALSE(condicoes.contains(QString::fromUtf8(kAntiga.condicao2)));
}

// Reopening the same databases is no switch: the idle reconnection, and the dialog saved or cancelled
// without another location, keep the login, the caches and the windows.
TEST_F(TrocaDeBanco, ReopeningTheSameDatabasesKeepsTheSession)
{
    const Respostas antes = responde();
    menu->executa(QStringLiteral("mnuEmpresas"));
    ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
    const long deixadas = SessoesDeixadas();
    const auto mantida = [&](const char* como) {
        SCOPED_TRACE(como);
        EXPECT_EQ(SessoesDeixadas(), deixadas);
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
        EXPECT_FALSE(ProgramaEncerrado());
        EXPECT_EQ(mensagens::pendingModals(), 0);
        EXPECT_FALSE(arrCondPgto.isEmpty());
        EXPECT_FALSE(arrTiposServicos.isEmpty());
        confere(responde(), kAntiga, como);
    };

    const db::ConnectionPtr local = cnLocal;
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_NE(cnLocal, local) << "the idle reconnection did not run";
    mantida("the idle reconnection");

    // After the dialog the main window is activated again (its version panel written anew), whether
    // saved or cancelled.
    menu->Panels[3]->setText(QStringLiteral("marca"));
    const auto ativada = [&](const char* como) {
        EXPECT_NE(menu->Panels[3]->text(), QStringLiteral("marca")) << como << ": the main window was not activated";
        menu->Panels[3]->setText(QStringLiteral("marca"));
    };

    // The dialog saved with the same location typed another way (a trailing separator, "." parts).
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&](QDialog* d) {
        auto* b = qobject_cast<frmBancoDados2*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(b)); // activated: its boxes filled from the settings
        EXPECT_EQ(b->txtBDweb->text(), antiga.folder());
        b->txtBDqvr->setText(antiga.folder() + QStringLiteral("/./"));
        b->txtUSERqvr->setText(QStringLiteral("outro"));
        b->cmdSalvar->click();
        EXPECT_FALSE(b->isVisible());
        EXPECT_TRUE(b->SalvouBDs);
    });
    menu->executa(QStringLiteral("mnuBancos"));
    EXPECT_TRUE(mensagens::shown().isEmpty());
    EXPECT_EQ(LeSecaoSQL(kChaveIPTelvira), antiga.folder() + QStringLiteral("/./"));
    mantida("the dialog saved");
    ativada("the dialog saved");

    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [](QDialog* d) { qobject_cast<frmBancoDados2*>(d)->cmdCancelar->click(); });
    menu->executa(QStringLiteral("mnuBancos"));
    mantida("the dialog cancelled");
    ativada("the dialog cancelled");
    EXPECT_EQ(antes.empresa, QString::fromUtf8(kAntiga.empresa));
}

// A portal that could not be opened held nothing: the dialog pointing it elsewhere, the business
// database kept, mends the portal and keeps the session.
TEST_F(TrocaDeBanco, PointingAPortalThatCouldNotBeOpenedElsewhereKeepsTheSession)
{
    menu->executa(QStringLiteral("mnuEmpresas"));
    cnWeb.reset(); // its opening failed
    bolConectadoWeb = false;
    const long deixadas = SessoesDeixadas();
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&](QDialog* d) {
        auto* b = qobject_cast<frmBancoDados2*>(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(b));
        b->txtBDweb->setText(nova.folder());
        b->cmdSalvar->click();
        EXPECT_FALSE(b->isVisible());
    });
    menu->executa(QStringLiteral("mnuBancos"));
    EXPECT_EQ(SessoesDeixadas(), deixadas);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_TRUE(arquivoLocal().contains(antiga.folder()));
    EXPECT_TRUE(cnWeb && cnWeb->isOpen() && cnWeb->connectionString().contains(nova.folder()));
    confere(responde(), kAntiga, "the session kept");
}

// "Bancos de Dados" typed with one wrong letter, or pointed at another installation's databases: the
// dialog says why and the settings file stays byte for byte, so the session, the window open on it and
// whoever reads the shared settings next (this workstation's idle reconnection, another workstation's)
// stay on this installation's databases. Nothing is made where the location pointed, nothing is
// written into the other installation's databases.
TEST_F(TrocaDeBanco, ALocationThatIsNotThisInstallationsIsRefusedAndLocksNobodyOut)
{
    executa(nova.business(), QStringLiteral("UPDATE QVR_GESTRIX SET CHAVE_ACESSO='outra'"));
    const QString dadosOutra = despejo(nova.business());
    menu->executa(QStringLiteral("mnuEmpresas"));
    ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
    QString errada = antiga.folder();
    errada[errada.size() - 1] = errada.back() == u'z' ? u'y' : u'z';
    const auto conteudo = [this] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = conteudo();
    const long deixadas = SessoesDeixadas();
    mensagens::clear();
    // Refused before the session was left: the list stays open on the databases.
    dialogoRecusa({errada, nova.folder()}, [] { EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmListaEmps2"))); });
    menu->executa(QStringLiteral("mnuBancos"));
    const QStringList avisos = [] {
        QStringList r;
        for (const auto& m : mensagens::shown())
            r << m.prompt.section(u'\r', 0, 0);
        return r;
    }();
    EXPECT_EQ(avisos, (QStringList{QString::fromUtf8("O banco local não foi encontrado: a pasta \"") + QDir::toNativeSeparators(errada)
                                        + QString::fromUtf8("\" não tem o arquivo business.db."),
                                    QString::fromUtf8("O banco local em \"") + QDir::toNativeSeparators(nova.folder())
                                        + QString::fromUtf8("\" é de outra instalação: não tem a configuração desta estação (chave "
                                                            "IDSistema da seção [USER] do arquivo KPZ.ini).")}));
    EXPECT_EQ(conteudo(), antes);
    EXPECT_FALSE(QFileInfo::exists(errada));
    EXPECT_EQ(despejo(nova.business()), dadosOutra);
    const auto naMesmaSessao = [&](const char* onde) {
        SCOPED_TRACE(onde);
        EXPECT_EQ(SessoesDeixadas(), deixadas);
        EXPECT_FALSE(ProgramaEncerrado());
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
        EXPECT_TRUE(arquivoLocal().contains(antiga.folder()));
        confere(responde(), kAntiga, onde);
    };
    naMesmaSessao("after the refusals");

    // The settings read again, as a workstation sharing them does at its idle reconnection.
    mensagens::clear();
    const db::ConnectionPtr local = cnLocal;
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    QApplication::processEvents();
    EXPECT_NE(cnLocal, local) << "the idle reconnection did not run";
    EXPECT_TRUE(mensagens::shown().isEmpty());
    naMesmaSessao("after the idle reconnection");
}

// "Bancos de Dados" pointed at another program's databases (files the program's engine never opened, in
// the rollback-journal mode): the location is refused, and every file of their folder is left byte for
// byte as it was (the business database looked at: no journal mode switched, no identity reserve made
// beside it, nothing added); the session goes on.
TEST_F(TrocaDeBanco, AnotherProgramsDatabaseTriedFromTheMenuIsLeftAsItWas)
{
    const QString alheia = QDir(nova.folder()).filePath(QStringLiteral("alheia"));
    CriaBancoAlheio(alheia + QStringLiteral("/business.db"),
                    "CREATE TABLE Notas (Texto TEXT); INSERT INTO Notas VALUES ('de outro programa');");
    CriaBancoAlheio(alheia + QStringLiteral("/portal.db"), "CREATE TABLE Leituras (Valor REAL); INSERT INTO Leituras VALUES (1.5);");
    const QMap<QString, QByteArray> antes = ArquivosDaPasta(alheia);
    ASSERT_EQ(antes.size(), 2);
    const long deixadas = SessoesDeixadas();
    mensagens::clear();
    dialogoRecusa({alheia});
    menu->executa(QStringLiteral("mnuBancos"));
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("O banco de dados em \"") + QDir::toNativeSeparators(alheia)
                                                    + QString::fromUtf8("\" não é um banco local deste programa")))
        << mensagens::last().prompt.toStdString();
    EXPECT_EQ(ArquivosDaPasta(alheia), antes);
    EXPECT_EQ(SessoesDeixadas(), deixadas);
    EXPECT_TRUE(arquivoLocal().contains(antiga.folder()));
}

// Settings changed outside the program (another program, an administrator) to name other databases: the
// next reconnection leaves the session while the former connections stand, and the login comes on the
// new ones.
TEST_F(TrocaDeBanco, SettingsChangedOutsideTheProgramLeaveTheSessionAtTheNextReconnection)
{
    menu->executa(QStringLiteral("mnuEmpresas"));
    apontaPara(nova);
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    QApplication::processEvents();
    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
    EXPECT_TRUE(arquivoLocal().contains(nova.folder()));
    confere(responde(), kNova, "after the reconnection");
}

// The version re-check of an activation finds no version and reopens the connections, on settings
// changed outside the program: the session is left there, and the login comes at the one activation
// that follows (not inside the running one, and not again after it).
TEST_F(TrocaDeBanco, AVersionReCheckOnOtherDatabasesAsksTheLoginAtTheFollowingActivation)
{
    executa(antiga.business(), QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=0"));
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer(); // arms the re-check
    apontaPara(nova);
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    menu->Form_Activate();
    EXPECT_FALSE(mostrou) << "asked inside the activation that left the session";
    EXPECT_EQ(lngIDUsuario, 0);
    EXPECT_TRUE(arquivoLocal().contains(nova.folder()));
    QTest::qWait(50);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    confere(responde(), kNova, "after the re-check");
    // No further activation follows by itself.
    menu->Panels[3]->setText(QStringLiteral("marca"));
    QTest::qWait(50);
    EXPECT_EQ(menu->Panels[3]->text(), QStringLiteral("marca"));
}

// A new installation without the portal: the former one's portal connection does not stay.
TEST_F(TrocaDeBanco, ANewInstallationWithoutThePortalKeepsNoPortalConnection)
{
    executa(nova.business(), QStringLiteral("UPDATE QVR_GESTRIX SET CONFIGURACAO=3"));
    ASSERT_TRUE(cnWeb && cnWeb->isOpen());
    dialogoApontaPara(nova);
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    menu->executa(QStringLiteral("mnuBancos"));
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(lngConfiguracao, 3);
    EXPECT_EQ(cnWeb, nullptr);
    EXPECT_FALSE(bolConectadoWeb);
    EXPECT_FALSE(menu->entradaVisivel(QStringLiteral("mnuWeb")));
}

// A session on the databases of an installation with another configuration shows the commands, and
// the toolbar row with its buttons in their places, as a program started on those databases shows them:
// nothing the former installation showed or hid, nor a button it placed in the row, stays.
TEST_F(TrocaDeBanco, TheNewInstallationsConfigurationDecidesTheCommandsAsAtTheStart)
{
    const auto reinicia = [] {
        LimpaPrograma();
        DescartaLidosDoBanco();
        cnLocal.reset();
        cnWeb.reset();
        bolConectadoWeb = false;
    };
    const struct {
        long antiga, nova;
        const char* caso;
    } casos[] = {
        {0, 4, "production orders blocked: no management menu, another row"},
        {8, 4, "gateways blocked, then the portal entries that only the management menu hides"},
        {7, 0, "a button placed in the former row lies beyond the new one"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executa(antiga.business(), QStringLiteral("UPDATE QVR_GESTRIX SET CONFIGURACAO=") + QString::number(c.antiga));
        executa(nova.business(), QStringLiteral("UPDATE QVR_GESTRIX SET CONFIGURACAO=") + QString::number(c.nova));
        reinicia();
        apontaPara(antiga);
        ASSERT_TRUE(RodaMain(QString::fromUtf8(kAntiga.usuario), QString::fromUtf8(kAntiga.senha)));
        menu = janelaPrincipal();
        ASSERT_NE(menu, nullptr);

        dialogoApontaPara(nova);
        bool mostrou = false;
        respondeLogin(kNova.usuario, kNova.senha, &mostrou);
        menu->executa(QStringLiteral("mnuBancos"));
        ASSERT_TRUE(mostrou);
        const std::string trocado = estadoDosComandos(*menu).join(u'\n').toStdString();

        reinicia();
        ASSERT_TRUE(RodaMain(QString::fromUtf8(kNova.usuario), QString::fromUtf8(kNova.senha)));
        ASSERT_NE(janelaPrincipal(), nullptr);
        EXPECT_EQ(trocado, estadoDosComandos(*janelaPrincipal()).join(u'\n').toStdString());
    }
}

// Settings changed outside the program while an editor holds input: "Cancelar" to its question keeps the
// session on the former databases, nothing reopened, and the person is told why the question came; the
// next reconnection asks again, and leaving the input goes on to the new databases.
TEST_F(TrocaDeBanco, SettingsChangedOutsideWaitWhileAWindowKeepsItsInput)
{
    responde();
    ASSERT_NE(novaEmpresaDigitada(), nullptr);
    apontaPara(nova);
    const db::ConnectionPtr local = cnLocal, web = cnWeb;
    mensagens::queueAnswer(vbCancel);
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    EXPECT_EQ(cnLocal, local);
    EXPECT_EQ(cnWeb, web);
    EXPECT_TRUE(bolCacheEmpresas);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("O arquivo de configuração aponta agora para outro banco")))
        << mensagens::last().prompt.toStdString();
    confere(responde(), kAntiga, "the session kept");
    EXPECT_EQ(lngTempoOcioso, 0);

    // "Sim": leave without saving.
    mensagens::queueAnswer(vbYes);
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmEmpresas")));
    EXPECT_EQ(despejo(antiga.business()).count(QStringLiteral("Nova Ltda")), 0);
    confere(responde(), kNova, "after the reconnection");
}

// The former databases expected a newer program and the update was refused: the commands it took away
// come back with databases that do not (only settings changed outside can switch then: "Bancos de
// Dados" is among the commands taken away).
TEST_F(TrocaDeBanco, WhatTheFormerDatabasesVersionTookAwayComesBack)
{
    executa(antiga.business(), QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") + QString::number(kVersaoPrograma + 1));
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer();
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [](QDialog* d) { d->close(); });
    menu->Form_Activate();
    ASSERT_FALSE(menu->entradaHabilitada(QStringLiteral("mnuEmpresas")));
    ASSERT_FALSE(menu->entradaHabilitada(QStringLiteral("mnuBancos")));

    apontaPara(nova);
    bool mostrou = false;
    respondeLogin(kNova.usuario, kNova.senha, &mostrou);
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    for (const char* n : {"mnuEmpresas", "cmdEmpresas", "mnuBancos", "mnuAgenda"})
        EXPECT_TRUE(menu->entradaHabilitada(QLatin1String(n))) << n;
}

// What names a database: its location, not the login that reaches it.
TEST(IdentidadeBancos, TheLocationNamesTheDatabase)
{
    const QString pasta = QStringLiteral("/tmp/dados");
    const QString base = IdentidadeBancos(pasta, QStringLiteral("business"), QStringLiteral("srv"), QStringLiteral("portal"));
    struct Caso {
        const char* nome;
        QString identidade;
        bool mesma;
    } casos[] = {
        {"the same", IdentidadeBancos(pasta, QStringLiteral("business"), QStringLiteral("srv"), QStringLiteral("portal")), true},
        {"a trailing separator", IdentidadeBancos(pasta + u'/', QStringLiteral("business"), QStringLiteral("srv"), QStringLiteral("portal")), true},
        {"a server in capitals", IdentidadeBancos(pasta, QStringLiteral("business"), QStringLiteral("SRV"), QStringLiteral("Portal")), true},
        {"blanks around", IdentidadeBancos(QStringLiteral(" ") + pasta, QStringLiteral(" business "), QStringLiteral("srv "), QStringLiteral("portal")), true},
        {"another folder", IdentidadeBancos(QStringLiteral("/tmp/outros"), QStringLiteral("business"), QStringLiteral("srv"), QStringLiteral("portal")), false},
        {"another business database", IdentidadeBancos(pasta, QStringLiteral("business2"), QStringLiteral("srv"), QStringLiteral("portal")), false},
        {"another portal server", IdentidadeBancos(pasta, QStringLiteral("business"), QStringLiteral("srv2"), QStringLiteral("portal")), false},
        {"another portal database", IdentidadeBancos(pasta, QStringLiteral("business"), QStringLiteral("srv"), QStringLiteral("kpz")), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.identidade == base, c.mesma) << c.nome;
    // A blank database name is the default one.
    EXPECT_EQ(IdentidadeBancos(pasta, QString(), QStringLiteral("srv"), QString()),
              IdentidadeBancos(pasta, QString::fromLatin1(kPadraoBDTelvira), QStringLiteral("srv"), QString::fromLatin1(kPadraoNomeBanco)));
}
