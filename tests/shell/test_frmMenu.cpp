#include "GuardaEstado.h"
#include "RodaPrograma.h"
#include "TestDatabases.h"
#include "TimerNoLaco.h"
#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/IniFile.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "core/text/modUtilitarios.h"
#include "shell/frmBancoDados2.h"
#include "billing/invoices/frmFaturasEmit.h"
#include "contracts/registry/frmReajustes.h"
#include "customers/lookup/frmListaEmps2.h"
#include "market/frmPrecosMAE.h"
#include "portal/gateways/frmGateways.h"
#include "sales/frmIndicadores.h"
#include "service/frmSATs.h"
#include "shell/frmListaUsers.h"
#include "shell/frmMudaSenha.h"
#include "shell/frmDireitos.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMenu.h"
#include "shell/modConexao.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"
#include "shell/modLogin.h"
#include "shell/modMain.h"
#include "shell/modSenha.h"
#include "shell/modSistema.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/modAguarde.h"
#include "core/grid/ListaGrid.h"
#include "portal/groups/frmGrupoKPZ.h"
#include "portal/users/frmListaGruposKPZ.h"
#include "portal/users/frmAgendaTarefa.h"
#include "portal/users/frmUsuariosKPZ.h"
#include "core/text/Runtime.h"

#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A window of a screen that lands later, standing in for it: it records how the menu opened it, and
// offers the members the menu hands data through.
class TelaTeste : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIDEmpresa MEMBER lngIDEmpresa)
public:
    struct Abertura {
        long contexto = -1;
        bool aguarde = false;
        bool modal = false;
        long idEmpresa = -1;
        long idUsuario = -1;
        QString nomeUsuario;
        bool recebeuConexao = false;
        double valor = -1;
        QDateTime inicio, fim;
        int indice = -1, frequencia = -1;
    };
    static QHash<QString, Abertura>& aberturas()
    {
        static QHash<QString, Abertura> a;
        return a;
    }
    // A window that refuses to close, as an editor whose person answered "Cancelar" to "save changes?".
    static QSet<QString>& recusam()
    {
        static QSet<QString> r;
        return r;
    }

    explicit TelaTeste(const QString& nome) : Form(nome) {}

    Q_INVOKABLE void RecebeConexaoBD(db::ConnectionPtr DBX) { aberturas()[Name()].recebeuConexao = DBX != nullptr; }
    Q_INVOKABLE void DefineUsuario(long IDUsuario, const QString& Nome_Usuario)
    {
        aberturas()[Name()].idUsuario = IDUsuario;
        aberturas()[Name()].nomeUsuario = Nome_Usuario;
    }
    Q_INVOKABLE void RecebeDadosReajuste(double valor, QDateTime inicio, QDateTime fim, int indice, int frequencia)
    {
        auto& a = aberturas()[Name()];
        a.valor = valor;
        a.inicio = inicio;
        a.fim = fim;
        a.indice = indice;
        a.frequencia = frequencia;
    }

    long lngIDEmpresa = -1;

protected:
    void Form_Load() override
    {
        auto& a = aberturas()[Name()];
        a.contexto = lngContextoTela;
        a.aguarde = Forms::isLoaded(QStringLiteral("frmAguarde"));
    }
    void showEvent(QShowEvent* e) override
    {
        aberturas()[Name()].modal = isModal();
        aberturas()[Name()].idEmpresa = lngIDEmpresa;
        Form::showEvent(e);
    }
    bool Form_QueryUnload() override { return !recusam().contains(Name()); }
};

namespace {

// Every window the menu opens.
const char* const kJanelas[] = {
    "frmListaEmps2",    "frmListContatos", "frmListaProds",     "frmFranquias",     "frmSeriesEconomicas",
    "frmListaUsers",    "frmSubstations",  "frmGateways",       "frmQueimados",     "frmListaGruposKPZ",
    "frmContratosWeb",  "frmListaUsersKPZ", "frmTrocaGateway",  "frmTransfDados",   "frmGerEmails",
    "frmImportaHistoricoDemandasXLS", "frmGwOffLineByGroup", "frmDELcontroller", "frmListaContratos", "frmRanking",
    "frmFaturasEmit",   "frmSuporte",      "frmListAllOrdemProducao", "frmSATs",    "frmOfertas",
    "frmModContratos",  "frmContractVsWeb", "frmIndicadores",   "frmPrecosMAE",     "frmFeriados",
    "frmPesquisa",      "frmReajustes"};

// Names that the stand-in registered itself (a real screen registered earlier keeps its own).
QSet<QString>& substitutas()
{
    static QSet<QString> s;
    return s;
}

void garanteJanela(const QString& nome)
{
    if (Forms::exists(nome))
        return;
    substitutas().insert(nome);
    Forms::registra(nome, [nome]() -> Form* { return new TelaTeste(nome); });
}

// Every window the menu opens is the program's own: none is stood in for here, so a window the program
// no longer registers fails the tests that open it.
void garanteTodasAsJanelas()
{
    for (const char* n : kJanelas)
        EXPECT_TRUE(Forms::exists(QLatin1String(n))) << n << " is not registered";
}

// The main window over fresh databases, an installation row, three users and a KPZ.ini pointing at
// those databases.
class FrmMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fechaMenuDeOutroTeste();
        mensagens::clear();
        TelaTeste::aberturas().clear();
        TelaTeste::recusam().clear();
        ReiniciaEstadoPrograma();
        strArquivoINI = QDir(dbs.folder()).filePath(QStringLiteral("KPZ.ini"));
        escreveIni();
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_GESTRIX (ID_GESTRIX, CHAVE_ACESSO, CONFIGURACAO, Path_Ofertas, "
                           "EMAIL_GER_EE001, EMAIL_COORD_PROD, EMAIL_ENTREGA_OP, EMAIL_FAT_BAAN, VERSAO_GESTRIX) "
                           "VALUES (1, 'chave', 0, '', '', '', '', '', ") +
            QString::number(kVersaoPrograma) + u')'));
        criaUsuario(QStringLiteral("admin"), QStringLiteral("segredo"), kTodosDireitos);
        criaUsuario(QStringLiteral("zentrova"), QStringLiteral("z"), 1);
        lngConfiguracao = 0;
        lngCodigoDonoSessao = 1;
        // As the start reads the installation row above.
        GuardaDadosDaInstalacao(1, QString());
        lngIDUsuario = 0;
        lngDireitosUsuario = 0;
        strNomeUsuario.clear();
        bolModoDiscreto = false;
        bolSairPrograma = false;
        bolERPBaaN = false;
        lngVersaoPrograma = kVersaoPrograma;
        lngVersaoBanco = kVersaoPrograma;
        lngTempoOcioso = 0;
        lngContextoTela = 0;
        menu = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
        ASSERT_NE(menu, nullptr);
        // Tests drive the timer by its tick.
        menu->tmrUpdate->stop();
    }

    void TearDown() override
    {
        TelaTeste::recusam().clear();
        Forms::unloadAll();
        // A window that exists only in these tests leaves the registry with its test, so the rules over
        // every registered window of this program never meet it, whatever order the tests run in.
        for (auto it = substitutas().begin(); it != substitutas().end();) {
            if (std::find_if(std::begin(kJanelas), std::end(kJanelas),
                             [&](const char* n) { return *it == QLatin1String(n); }) == std::end(kJanelas)) {
                Forms::desregistra(*it);
                it = substitutas().erase(it);
            } else {
                ++it;
            }
        }
        ReiniciaEstadoPrograma();
        mensagens::clear();
        lngTempoOcioso = 0;
        lngContextoTela = 0;
    }

    // A main window left by another test of this program (the connection code loads it).
    static void fechaMenuDeOutroTeste()
    {
        if (!Forms::isLoaded(QStringLiteral("frmMenu")))
            return;
        const db::ConnectionPtr local = cnLocal, web = cnWeb;
        cnLocal.reset();
        cnWeb.reset();
        Forms::unload(QStringLiteral("frmMenu"));
        cnLocal = local;
        cnWeb = web;
        ReiniciaEstadoPrograma();
    }

    // A fresh main window, as at the start of a run (the configuration does not change during one).
    void novoMenu()
    {
        fechaMenuDeOutroTeste();
        menu = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
        menu->tmrUpdate->stop();
    }

    void escreveIni()
    {
        ApontaIniPara(dbs.folder(), strArquivoINI);
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kSecaoUser), QLatin1String(kChaveIDSistema),
                                              QStringLiteral("chave"), strArquivoINI));
    }

    void criaUsuario(const QString& nome, const QString& senha, long direitos)
    {
        ASSERT_TRUE(dbs.business().execute(
            QStringLiteral("INSERT INTO QVR_AUTORES (AUT_Nome, Senha_User, Direitos_User, AUT_STATUS) VALUES (") +
            SqlQuote(nome) + u',' + SqlQuote(KPZ_MD5(nome, senha)) + u',' + QString::number(direitos) +
            QStringLiteral(", 1)")));
    }

    // The first activation with the login dialog answered (an empty name cancels it).
    void primeiraAtivacao(const QString& nome = QString(), const QString& senha = QString())
    {
        bool mostrou = false;
        RespondeLogin(nome, senha, &mostrou);
        menu->Form_Activate();
        EXPECT_TRUE(mostrou);
    }

    // Login state and configuration set directly, then an activation after the first one.
    void ativaCom(long direitos, long configuracao, bool portal = true)
    {
        if (!portal) {
            cnWeb.reset();
            bolConectadoWeb = false;
        }
        lngConfiguracao = configuracao;
        lngIDUsuario = direitos ? 7 : 0;
        strNomeUsuario = direitos ? QStringLiteral("fulano") : QString();
        lngDireitosUsuario = direitos;
        menu->Form_Activate();
    }

    // The business database's file stands empty where it was, its rows put aside (as a file truncated
    // behind the program's back): the next opening refuses it at the same location. devolveBancoLocal
    // puts the rows back.
    QString arquivoLocal() const { return QDir(dbs.folder()).filePath(QStringLiteral("business.db")); }
    void esvaziaBancoLocal()
    {
        ASSERT_TRUE(QFile::rename(arquivoLocal(), arquivoLocal() + QStringLiteral(".guardado")));
        QFile vazio(arquivoLocal());
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    void devolveBancoLocal()
    {
        ASSERT_TRUE(QFile::remove(arquivoLocal()));
        ASSERT_TRUE(QFile::rename(arquivoLocal() + QStringLiteral(".guardado"), arquivoLocal()));
    }

    bool habilitado(const char* nome) const { return menu->entradaHabilitada(QLatin1String(nome)); }
    bool visivel(const char* nome) const { return menu->entradaVisivel(QLatin1String(nome)); }

    long contaFila(const QString& condicao)
    {
        auto rs = cnLocal->openRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM LogSQL_Web WHERE ") + condicao);
        return long(rs->field(QStringLiteral("N")).toLong());
    }

    TestDatabases dbs;
    GuardaEstado estado;
    frmMenu* menu = nullptr;
};

} // namespace

TEST_F(FrmMenuTest, CaptionPanelsAndTheCommandsAsDesigned)
{
    EXPECT_EQ(menu->windowTitle(), QString::fromUtf8("Sistema de Gestão de Contratos"));
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("Usuario"));
    EXPECT_EQ(menu->Panels[1]->toolTip(), QStringLiteral("Clique aqui para fazer login/logout"));
    EXPECT_TRUE(menu->tmrUpdate->interval() == 1000);
    // The menu bar's top-level menus, left to right, and the entries that are never shown.
    QStringList menus;
    for (QAction* a : menu->menuBar->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&Cadastro"), QStringLiteral("CC&EE"), QStringLiteral("&Zentrova"),
                                  QString::fromUtf8("&Gestão"), QString::fromUtf8("&Utilitários")}));
    EXPECT_FALSE(visivel("mnuCCEE"));
    EXPECT_FALSE(visivel("mnuHitsUpload"));
    // Before the first activation only "Sair" and "Bancos de Dados" can be used.
    for (const char* n : {"mnuSair", "mnuBancos", "cmdBancos"})
        EXPECT_TRUE(habilitado(n)) << n;
    for (const char* n : {"mnuEmpresas", "mnuReajustes", "cmdEmpresas"})
        EXPECT_FALSE(habilitado(n)) << n;
}

TEST_F(FrmMenuTest, TheWindowKeepsItsShapeResizedOrMaximised)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    menu->show();
    const int alturaBarra = menu->StatusBar1->sizeHint().height();
    const int topoBotoes = menu->fraBotoes->y();
    auto confere = [&](const char* caso) {
        QApplication::processEvents();
        EXPECT_EQ(menu->StatusBar1->geometry().bottom(), menu->rect().bottom()) << caso;
        EXPECT_EQ(menu->StatusBar1->height(), alturaBarra) << caso;
        EXPECT_EQ(menu->fraBotoes->y(), topoBotoes) << caso;
        EXPECT_LE(menu->Panels[0]->height(), alturaBarra) << caso;
    };
    menu->resize(menu->width() + 300, menu->height() + 400);
    confere("aumentada");
    menu->showMaximized();
    QTest::qWait(50);
    confere("maximizada");
    menu->showNormal();
}

TEST_F(FrmMenuTest, TheSchemaUpgradeRunsOnlyForTheFullRightsMask)
{
    criaUsuario(QStringLiteral("quase"), QStringLiteral("q"), kTodosDireitos - 1);
    const struct {
        const char* nome;
        const char* senha;
        bool atualiza;
    } casos[] = {{"quase", "q", false}, {"zentrova", "z", false}, {"admin", "segredo", true}};
    for (const auto& c : casos) {
        // A table of the upgrade list without its column: the upgrade adds it.
        // Absent on the first round (a fresh schema may not hold it); the CREATE below is what is checked.
        (void)dbs.business().execute(QStringLiteral("DROP TABLE CCEE_CONTRATOS_ENERGIA"));
        ASSERT_TRUE(dbs.business().execute(QStringLiteral("CREATE TABLE CCEE_CONTRATOS_ENERGIA (ID INT NULL)")));
        novoMenu();
        lngVersaoBanco = kVersaoPrograma - 1;
        primeiraAtivacao(QLatin1String(c.nome), QLatin1String(c.senha));
        ASSERT_GT(lngIDUsuario, 0) << c.nome;
        bool temColuna = true;
        try {
            dbs.business().openRecordset(QStringLiteral("SELECT DataPrimReajuste FROM CCEE_CONTRATOS_ENERGIA"));
        } catch (const db::DbError&) {
            temColuna = false;
        }
        EXPECT_EQ(temColuna, c.atualiza) << c.nome;
        lngIDUsuario = 0;
        lngDireitosUsuario = 0;
    }
}

TEST_F(FrmMenuTest, TheErpFlagStaysOnlyWithRightTen)
{
    primeiraAtivacao();
    const struct {
        bool antes;
        long direitos;
        bool depois;
    } casos[] = {{true, 1 << 10, true}, {true, kTodosDireitos, true}, {true, 1, false}, {true, kTodosDireitos - (1 << 10), false},
                 {false, kTodosDireitos, false}};
    for (const auto& c : casos) {
        bolERPBaaN = c.antes;
        ativaCom(c.direitos, 0);
        EXPECT_EQ(bolERPBaaN, c.depois) << c.direitos;
    }
}

TEST_F(FrmMenuTest, DiscreetModeShowsInThePanelOnlyForTheFullRightsMask)
{
    primeiraAtivacao();
    for (const long direitos : {1L, kTodosDireitos - 1, kTodosDireitos}) {
        lngDireitosUsuario = direitos;
        bolModoDiscreto = true;
        menu->AtualizaBarraStatus();
        EXPECT_EQ(menu->Panels[0]->text(), direitos == kTodosDireitos ? QStringLiteral("Modo Discreto")
                                                                      : QString::fromUtf8(frmMenu::kLegendaPainel))
            << direitos;
    }
    bolModoDiscreto = false;
    menu->AtualizaBarraStatus();
    EXPECT_EQ(menu->Panels[0]->text(), QString::fromUtf8(frmMenu::kLegendaPainel));
}

TEST_F(FrmMenuTest, TheFileImportButtonNeedsRightsOneAndTwo)
{
    garanteTodasAsJanelas();
    primeiraAtivacao();
    const struct {
        long direitos;
        bool habilitado;
    } casos[] = {{1 << 1, false}, {1 << 2, false}, {(1 << 1) | (1 << 2), true}, {1, false}};
    for (const auto& c : casos) {
        ativaCom(c.direitos, 0);
        EXPECT_EQ(habilitado("cmdCSVImport"), c.habilitado) << c.direitos;
    }
}

// The timer's writes (the portal queue's replay, the idle reconnection) do not run inside another
// window's open transaction, where they would be taken back with it (or end it): a tick that comes
// inside the e-mail replacement's pump leaves them for the first tick after the run.
TEST_F(FrmMenuTest, TheTimersWritesWaitForAnotherWindowsTransaction)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    ASSERT_TRUE(cnWeb && cnWeb->isOpen());
    ASSERT_TRUE(cnWeb->execute(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Antes')")));
    ASSERT_TRUE(cnWeb->execute(QStringLiteral("INSERT INTO ALARMES (HIST_ALARMEID, EMAIL) VALUES (3, 'velho@x.com')")));
    ASSERT_TRUE(cnLocal->execute(
        QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, "
                       "'GRUPOS', 'UPDATE', 'UPDATE GRUPOS SET GROUPSNAME=''Depois'' WHERE GROUPSID=1')")));
    // The run fails at its last place and takes its work back.
    ASSERT_TRUE(cnWeb->execute(QStringLiteral("DROP TABLE Usuarios")));
    const db::ConnectionPtr local = cnLocal, web = cnWeb;
    const auto nomeGrupo = [] {
        auto rs = cnWeb->openRecordset(QStringLiteral("SELECT GROUPSNAME FROM GRUPOS WHERE GROUPSID=1"));
        return rs->eof() ? QString() : rs->field(0).toString();
    };

    Form* emails = Forms::load(QStringLiteral("frmGerEmails"));
    ASSERT_NE(emails, nullptr);
    emails->show();
    emails->findChild<QLineEdit*>(QStringLiteral("txtEmailAntigo"))->setText(QStringLiteral("velho@x.com"));
    int ticks = 0;
    QTimer::singleShot(0, menu, [&] {
        lngTempoOcioso = 194;   // the replay is due at 195
        menu->tmrUpdate_Timer();
        lngTempoOcioso = 900;   // the reconnection at 901
        menu->tmrUpdate_Timer();
        ticks += 2;
    });
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(emails->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    ASSERT_EQ(ticks, 2);
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Não foi possível alterar os emails no portal. Nada foi alterado."));
    EXPECT_EQ(cnLocal, local);
    EXPECT_EQ(cnWeb, web);
    EXPECT_EQ(contaFila(QStringLiteral("STATUS=1")), 0);
    EXPECT_EQ(nomeGrupo(), QStringLiteral("Antes"));

    // The next tick, with no transaction open: the reconnection, then the replay.
    lngTempoOcioso = 10;
    menu->tmrUpdate_Timer();
    EXPECT_EQ(lngTempoOcioso, 0);
    EXPECT_NE(cnLocal, local);
    EXPECT_EQ(contaFila(QStringLiteral("STATUS=1")), 1);
    EXPECT_EQ(nomeGrupo(), QStringLiteral("Depois"));
}

// The reconnection and the replay wait for the top level, where the main window waits. A tick inside a box,
// a modal window, a pump or an event loop nobody marked counts and records what came due; the connections
// the waiting code holds stay, and nothing is sent on them. The first tick back at the top level
// reconnects, then replays.
TEST_F(FrmMenuTest, TheTimersActsWaitForTheTopLevel)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    garanteJanela(QStringLiteral("frmJanelaModal"));
    ASSERT_TRUE(cnWeb->execute(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Antes')")));
    const auto nomeGrupo = [] {
        auto rs = cnWeb->openRecordset(QStringLiteral("SELECT GROUPSNAME FROM GRUPOS WHERE GROUPSID=1"));
        return rs->eof() ? QString() : rs->field(0).toString();
    };
    const auto tica = [this] {
        lngTempoOcioso = 914; // 915: the reconnection and a replay are due
        menu->tmrUpdate_Timer();
    };
    // Each place runs the tick inside it, as the program's timer ticks where the code waits.
    struct Caso {
        const char* onde;
        std::function<void(const std::function<void()>&)> roda;
    };
    const Caso casos[] = {
        {"a message box",
         [](const std::function<void()>& t) {
             mensagens::onShown([t](const mensagens::Shown&) { t(); });
             MsgBox(QStringLiteral("Deseja gravar mais uma ?"), vbYesNo);
             mensagens::onShown({});
         }},
        {"a modal window",
         [](const std::function<void()>& t) {
             Form* f = Forms::load(QStringLiteral("frmJanelaModal"));
             QTimer::singleShot(0, f, [f, t] {
                 t();
                 f->reject();
             });
             f->exec();
             Forms::unload(QStringLiteral("frmJanelaModal"));
         }},
        {"a pump",
         [](const std::function<void()>& t) {
             QTimer::singleShot(0, qApp, t);
             BombeiaEventos();
         }},
        {"an event loop nobody marked",
         [](const std::function<void()>& t) {
             QEventLoop laco;
             QTimer::singleShot(0, &laco, [&] {
                 t();
                 laco.quit();
             });
             laco.exec();
         }},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(cnLocal->execute(
            QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, "
                           "'GRUPOS', 'UPDATE', 'UPDATE GRUPOS SET GROUPSNAME=''") + QLatin1String(c.onde) +
            QStringLiteral("'' WHERE GROUPSID=1')")));
        const QString antes = nomeGrupo();
        const db::ConnectionPtr local = cnLocal, web = cnWeb;
        int ticks = 0;
        long ocioso = 0;
        c.roda([&] {
            tica();
            ocioso = lngTempoOcioso;
            ++ticks;
        });
        ASSERT_EQ(ticks, 1) << c.onde;
        EXPECT_EQ(cnLocal, local) << c.onde;
        EXPECT_EQ(cnWeb, web) << c.onde;
        EXPECT_EQ(nomeGrupo(), antes) << c.onde;
        // The idle count goes on counting while the acts wait (a window closed afterwards restarts it).
        EXPECT_EQ(ocioso, 915) << c.onde;

        // Back at the top level: both connections reopened, then the statement replayed.
        lngTempoOcioso = 20;
        menu->tmrUpdate_Timer();
        EXPECT_NE(cnLocal, local) << c.onde;
        EXPECT_NE(cnWeb, web) << c.onde;
        EXPECT_EQ(lngTempoOcioso, 0) << c.onde;
        EXPECT_EQ(nomeGrupo(), QLatin1String(c.onde));
        // Nothing more was due.
        const db::ConnectionPtr depois = cnLocal;
        menu->tmrUpdate_Timer();
        EXPECT_EQ(cnLocal, depois) << c.onde;
    }
}

// A statement the portal refuses in the timer's replay is told by the timer, once, naming it and the
// portal's reason. A refusal met while the program waits elsewhere (a box) or while another window's
// transaction is open waits for the first tick back at the top level with nothing open.
TEST_F(FrmMenuTest, APortalRefusalIsToldOnceByTheTimerAtTheTopLevel)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    const auto enfileira = [](int id) {
        ASSERT_TRUE(cnLocal->execute(
            QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, "
                           "'NOVA', 'INSERT', 'INSERT INTO NOVA (ID) VALUES (%1)')")
                .arg(id)));
    };
    const auto avisos = [](int id) {
        int n = 0;
        for (const auto& m : mensagens::shown())
            n += m.prompt.contains(QStringLiteral("INSERT INTO NOVA (ID) VALUES (%1)").arg(id)) ? 1 : 0;
        return n;
    };
    enfileira(1);
    mensagens::clear();
    lngTempoOcioso = 194; // the replay is due at 195
    menu->tmrUpdate_Timer();
    EXPECT_EQ(contaFila(QStringLiteral("PRIORIDADE=1")), 1);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(avisos(1), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("NOVA"))) << mensagens::last().prompt.toStdString();
    // Refused again at the next replays: told no more.
    for (int i = 0; i < 30; ++i)
        menu->tmrUpdate_Timer();
    EXPECT_EQ(contaFila(QStringLiteral("PRIORIDADE>1")), 1);
    EXPECT_EQ(mensagens::shown().size(), 1);

    // Refused while a box is up (an action's replay there): the ticks inside the box tell nothing.
    enfileira(2);
    mensagens::clear();
    mensagens::onShown([&](const mensagens::Shown&) {
        TransfereSQLWeb();
        lngTempoOcioso = 10;
        menu->tmrUpdate_Timer();
    });
    MsgBox(QStringLiteral("Deseja gravar mais uma ?"), vbYesNo);
    mensagens::onShown({});
    EXPECT_EQ(mensagens::shown().size(), 1);
    EXPECT_EQ(avisos(2), 0);
    // Nor inside another window's transaction.
    {
        db::Transaction tx(*cnLocal);
        menu->tmrUpdate_Timer();
    }
    EXPECT_EQ(avisos(2), 0);
    menu->tmrUpdate_Timer();
    EXPECT_EQ(avisos(2), 1);
    EXPECT_EQ(avisos(1), 0);
    menu->tmrUpdate_Timer();
    EXPECT_EQ(avisos(2), 1);
}

// The timer keeps ticking while its own refusal box is up (the person has not answered it yet), each
// tick with a replay due: nothing is replayed or told inside it, the box is not shown again, and the
// next refusal waits for the first tick after it, told in a box of its own.
TEST_F(FrmMenuTest, TheTimerTickingInsideItsRefusalBoxNeitherReplaysNorTellsAgain)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    for (int id : {1, 2})
        ASSERT_TRUE(cnLocal->execute(
            QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) VALUES (GETDATE(), 1, "
                           "'NOVA', 'INSERT', 'INSERT INTO NOVA (ID) VALUES (%1)')")
                .arg(id)));
    const auto recusa = [](const mensagens::Shown& m) { return m.prompt.startsWith(QStringLiteral("O portal recusou")); };
    int ticksNaCaixa = 0;
    int caixasAbertas = 0, maisFundo = 0;
    mensagens::clear();
    mensagens::onShown([&](const mensagens::Shown& m) {
        if (!recusa(m))
            return;
        maisFundo = std::max(maisFundo, ++caixasAbertas);
        for (int i = 0; i < 3; ++i, ++ticksNaCaixa) {
            lngTempoOcioso = 194; // a replay due at each
            menu->tmrUpdate_Timer();
        }
        --caixasAbertas;
    });
    lngTempoOcioso = 194;
    menu->tmrUpdate_Timer();
    EXPECT_EQ(ticksNaCaixa, 3);
    EXPECT_EQ(maisFundo, 1);
    ASSERT_EQ(mensagens::shown().size(), 1);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("VALUES (1)"))) << mensagens::last().prompt.toStdString();
    EXPECT_FALSE(mensagens::last().prompt.contains(QStringLiteral("VALUES (2)")));
    // The second statement was not tried under the box.
    EXPECT_EQ(contaFila(QStringLiteral("PRIORIDADE=1")), 1);
    EXPECT_EQ(contaFila(QStringLiteral("ISNULL(PRIORIDADE, 0)=0")), 1);

    // The replay that came due inside the box runs at the next tick, and its refusal is told once.
    menu->tmrUpdate_Timer();
    mensagens::onShown({});
    EXPECT_EQ(contaFila(QStringLiteral("PRIORIDADE=1")), 2);
    ASSERT_EQ(mensagens::shown().size(), 2);
    EXPECT_TRUE(mensagens::last().prompt.contains(QStringLiteral("VALUES (2)"))) << mensagens::last().prompt.toStdString();
    EXPECT_EQ(maisFundo, 1);
}

// The login holds nothing across its loop and is handed the new connection: a reconnection due while it
// waits, modal at the first activation, happens there, and the login then works on the new connection. A
// box shown over it holds the reconnection back like any other.
TEST_F(FrmMenuTest, AReconnectionDueWhileTheLoginWaitsHappensAndTheLoginWorks)
{
    const db::ConnectionPtr antes = cnLocal;
    db::ConnectionPtr naCaixa;
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmLoginUsuario"), [&](QDialog* d) {
        mostrou = true;
        auto* login = qobject_cast<frmLoginUsuario*>(d);
        // A box over the login: the tick inside it waits.
        mensagens::onShown([&](const mensagens::Shown&) {
            lngTempoOcioso = 914;
            menu->tmrUpdate_Timer();
            naCaixa = cnLocal;
        });
        MsgBox(QStringLiteral("Caps Lock ligado"));
        mensagens::onShown({});
        EXPECT_EQ(naCaixa, antes);
        // Back in the login's own loop, the next tick reconnects.
        lngTempoOcioso = 914;
        menu->tmrUpdate_Timer();
        EXPECT_NE(cnLocal, antes);
        EXPECT_EQ(lngTempoOcioso, 0);
        login->txtUsuario->setText(QStringLiteral("admin"));
        QTest::keyClicks(login->txtSenha, QStringLiteral("segredo"));
        login->cmdSalvar->click();
    });
    menu->Form_Activate();
    ASSERT_TRUE(mostrou);
    ASSERT_FALSE(naCaixa == nullptr);
    EXPECT_GT(lngIDUsuario, 0);
    EXPECT_EQ(strNomeUsuario, QStringLiteral("admin"));
}

// The tests' rule: closing or replacing a connection of the program inside a nested loop fails the test
// naming the timer that was ticking; the same at the top level, or while only the login waits, does not.
TEST_F(FrmMenuTest, TheRuleReportsAConnectionReplacedUnderANestedLoop)
{
    ViolacoesTimerNoLaco violacoes;
    const auto reabre = [] {
        CloseDB();
        ASSERT_TRUE(OpenDB());
        OpenDB_Web();
    };
    reabre();
    mensagens::onNextModal(QStringLiteral("frmLoginUsuario"), [&](QDialog*) { reabre(); });
    menu->Form_Activate();
    EXPECT_TRUE(violacoes.lista().isEmpty()) << violacoes.lista().join(u'\n').toStdString();

    // Closed and opened again, then replaced while open.
    mensagens::onShown([&](const mensagens::Shown&) {
        const lacos::Tick tick(menu->tmrUpdate);
        reabre();
        ASSERT_TRUE(OpenDB());
        OpenDB_Web();
    });
    MsgBox(QStringLiteral("Deseja gravar mais uma ?"), vbYesNo);
    mensagens::onShown({});
    EXPECT_EQ(violacoes.lista(), (QStringList{QStringLiteral("tmrUpdate fechou ou substituiu cnWeb"),
                                              QStringLiteral("tmrUpdate fechou ou substituiu cnLocal"),
                                              QStringLiteral("tmrUpdate fechou ou substituiu cnLocal"),
                                              QStringLiteral("tmrUpdate fechou ou substituiu cnWeb")}));
}

// While a run holds its transaction only the run acts. During the e-mail replacement (one portal
// transaction) and during the group-task run, what a person does to the other windows with the
// keyboard is dropped like their clicks: Alt+S on another editor, Alt+B (the database dialog) and Alt+C
// (a menu) on the main window; a main-window command reached some other way is refused and not queued.
// Nothing of theirs is written or opened, and both connections are the ones the run started with.
// Once the run is over, the same keys work.
TEST_F(FrmMenuTest, DuringARunOtherWindowsKeysAndTheMainWindowsCommandsAreDropped)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    ASSERT_TRUE(cnWeb && cnWeb->isOpen());
    const auto portal = [](const char* sql) {
        ASSERT_TRUE(cnWeb->execute(QString::fromUtf8(sql))) << sql << cnWeb->errors().join(u' ').toStdString();
    };
    portal("INSERT INTO ALARMES (HIST_ALARMEID, EMAIL) VALUES (3, 'velho@x.com; z@x.com')");
    portal("INSERT INTO CONTROLLERS (CONTROLLERID, CONTROLLERNAME, SERIALNUMBER) VALUES (1, 'GW A', 101)");
    portal("INSERT INTO SUBSTATIONS (SUBSTATIONID, CONTROLLERID, SUBSTATIONNAME, SUBSTATIONTYPE) VALUES "
           "(1, 1, 'Ponto 1', 0), (2, 1, 'Ponto 2', 0)");
    portal("INSERT INTO DetalhesPontoMedicao (SubstationID, ID_Concessionaria, TipoTarifa) VALUES (1, NULL, 5), (2, NULL, 5)");
    portal("INSERT INTO GrandezasOnLine (IDSubstation, IDGrandeza, Valor) VALUES (1, 2055, 1), (2, 2055, 1)");
    portal("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'Centro')");
    portal("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 1), (1, 2)");
    const auto conta = [](const char* sql) {
        auto rs = cnWeb->openRecordset(QString::fromUtf8(sql));
        return rs->field(0).toLong();
    };

    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Another editor: a new portal user typed in full, not yet saved.
    auto* usuario = Forms::get<frmUsuariosKPZ>(QStringLiteral("frmUsuariosKPZ"));
    usuario->DefineIDUser(0);
    usuario->txtNomeUsuario->setText(QStringLiteral("Novo"));
    usuario->txtSenhaUsuario->setText(QStringLiteral("senha"));
    usuario->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(usuario));
    int bancos = 0;
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [&](QDialog* d) {
        ++bancos;
        d->reject();
    });
    const auto ativa = [](QWidget* w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    };
    // What the person does in the other windows, as soon as the run holds its transaction.
    struct Durante {
        bool feito = false, menuAberto = false;
    };
    const auto usaOutrasJanelas = [&](Durante& d) {
        ativa(usuario);
        QTest::keyClick(usuario, Qt::Key_S, Qt::AltModifier);
        ativa(menu);
        QTest::keyClick(menu, Qt::Key_B, Qt::AltModifier);
        QTest::keyClick(menu, Qt::Key_C, Qt::AltModifier);
        menu->entrada(QStringLiteral("mnuBancos"))->trigger();
        menu->StatusBar1_PanelClick(2);   // the logout panel
        QTest::qWait(300);   // a mnemonic clicks its button a moment later
        d.menuAberto = QApplication::activePopupWidget() != nullptr;
        d.feito = true;
    };
    const auto quandoARunComecar = [&](Durante& d) {
        auto* espera = new QTimer(menu);
        espera->setInterval(0);
        QObject::connect(espera, &QTimer::timeout, menu, [&d, espera, &usaOutrasJanelas] {
            if (!TransacaoAberta())
                return;
            espera->stop();
            espera->deleteLater();
            usaOutrasJanelas(d);
        });
        espera->start();
    };
    const db::ConnectionPtr local = cnLocal, web = cnWeb;
    const auto nadaDasOutras = [&](const Durante& d, const char* run) {
        EXPECT_TRUE(d.feito) << run;
        EXPECT_FALSE(d.menuAberto) << run;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Usuarios"), 0) << run;
        EXPECT_TRUE(usuario->isVisible()) << run;
        EXPECT_EQ(bancos, 0) << run;
        EXPECT_EQ(cnLocal, local) << run;
        EXPECT_EQ(cnWeb, web) << run;
        EXPECT_TRUE(cnWeb && cnWeb->isOpen()) << run;
        EXPECT_EQ(strNomeUsuario, QStringLiteral("admin")) << run;
    };
    // A version re-check is due at the main window's next activation, and the database answers no
    // version: it would reopen both connections.
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=0")));
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer();

    // The e-mail replacement.
    Form* emails = Forms::load(QStringLiteral("frmGerEmails"));
    ASSERT_NE(emails, nullptr);
    emails->show();
    emails->findChild<QLineEdit*>(QStringLiteral("txtEmailAntigo"))->setText(QStringLiteral("velho@x.com"));
    Durante duranteEmails;
    quandoARunComecar(duranteEmails);
    mensagens::queueAnswer(vbYes);
    QTest::mouseClick(emails->findChild<QPushButton*>(QStringLiteral("cmdSalvar")), Qt::LeftButton);
    nadaDasOutras(duranteEmails, "e-mails");
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("1 registros alterados"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ALARMES WHERE EMAIL='z@x.com'"), 1);

    // The group-task run.
    auto* grupo = Forms::get<frmGrupoKPZ>(QStringLiteral("frmGrupoKPZ"));
    grupo->DefineGrupo(1);
    grupo->show();
    mensagens::onNextModal(QStringLiteral("frmAgendaTarefa"), [](QDialog* d) {
        auto* a = static_cast<frmAgendaTarefa*>(d);
        a->cboTarefa->setCurrentIndex(1);
        QTest::mouseClick(a->cmdSalvar, Qt::LeftButton);
    });
    Durante duranteTarefas;
    quandoARunComecar(duranteTarefas);
    grupo->mnuAgendaTarefas->trigger();
    nadaDasOutras(duranteTarefas, "tarefas");
    EXPECT_EQ(mensagens::last().prompt, QStringLiteral("Tarefa(s) agendada(s) com sucesso"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TAREFAS WHERE EVENTO=31"), 2);

    // Nothing dropped comes back; after the runs the same keys reach their windows.
    QTest::qWait(300);
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") + QString::number(kVersaoPrograma)));
    EXPECT_EQ(bancos, 0);
    EXPECT_EQ(mensagens::pendingModals(), 1);
    ativa(usuario);
    QTest::keyClick(usuario, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Usuarios WHERE UsersName='Novo'"), 1);
    ativa(menu);
    QTest::keyClick(menu, Qt::Key_B, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(bancos, 1);
}

TEST_F(FrmMenuTest, AnIdleReconnectionReportsInThePanelWithTheWindowDisabled)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    // What the person sees while both connections are reopened: the panel's text each time the
    // window is disabled, and whether the wait box ever shows.
    struct Vigia : QObject {
        frmMenu* menu = nullptr;
        QStringList textos;
        bool aguarde = false;
        bool eventFilter(QObject* alvo, QEvent* e) override
        {
            if (alvo == menu && e->type() == QEvent::EnabledChange && !menu->isEnabled())
                textos << menu->Panels[0]->text();
            if (e->type() == QEvent::Show && alvo->objectName() == QLatin1String("frmAguarde"))
                aguarde = true;
            return false;
        }
    } vigia;
    vigia.menu = menu;
    qApp->installEventFilter(&vigia);
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    qApp->removeEventFilter(&vigia);
    EXPECT_EQ(lngTempoOcioso, 0);
    EXPECT_FALSE(vigia.aguarde);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
    ASSERT_FALSE(vigia.textos.isEmpty());
    EXPECT_EQ(vigia.textos.first(), QString::fromUtf8("Tentando conexão ao banco local..."));
    EXPECT_TRUE(menu->isEnabled());

    // At the limit and below, the same openings report in the wait box.
    vigia.textos.clear();
    qApp->installEventFilter(&vigia);
    lngTempoOcioso = 900;
    CloseDB();
    OpenDB();
    qApp->removeEventFilter(&vigia);
    EXPECT_TRUE(vigia.textos.isEmpty());
    EXPECT_TRUE(vigia.aguarde);
}

// The idle reconnection came due while an editor was open and waits for the top level; closing the
// editor puts the idle count back to 0. With the program's own timer ticking, the reconnection that
// follows reports in the status bar as any idle reconnection: no wait box is shown, none is left over
// the active main window (whose activation is what would close it), and a failed first attempt whose
// location dialog closes meanwhile changes nothing of that.
TEST_F(FrmMenuTest, AnIdleReconnectionAfterAnEditorClosedLeavesNoWaitBox)
{
    garanteJanela(QStringLiteral("frmJanelaModal"));
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    struct Vigia : QObject {
        frmMenu* menu = nullptr;
        QStringList textos;
        bool aguarde = false;
        bool eventFilter(QObject* alvo, QEvent* e) override
        {
            if (alvo == menu && e->type() == QEvent::EnabledChange && !menu->isEnabled())
                textos << menu->Panels[0]->text();
            if (e->type() == QEvent::Show && alvo->objectName() == QLatin1String("frmAguarde"))
                aguarde = true;
            return false;
        }
    } vigia;
    vigia.menu = menu;
    const QString pastaBoa = dbs.folder();
    for (const bool falhaAntes : {false, true}) {
        SCOPED_TRACE(falhaAntes ? "first attempt refused" : "first attempt works");
        vigia.textos.clear();
        vigia.aguarde = false;
        if (falhaAntes) {
            // The first attempt finds the database unusable; the person mends it and saves the dialog
            // with the same location.
            esvaziaBancoLocal();
            mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [this, pastaBoa](QDialog* d) {
                auto* b = qobject_cast<frmBancoDados2*>(d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(b));   // activated: its boxes filled
                devolveBancoLocal();
                b->txtBDqvr->setText(pastaBoa);
                ASSERT_EQ(b->txtBDqvr->text(), pastaBoa);
                b->cmdSalvar->click();
            });
        }
        const db::ConnectionPtr local = cnLocal, web = cnWeb;
        qApp->installEventFilter(&vigia);
        menu->tmrUpdate->setInterval(20);
        lngTempoOcioso = 880;
        menu->tmrUpdate->start();
        // The editor, open modal while the reconnection comes due; closed once it is due.
        Form* editor = Forms::load(QStringLiteral("frmJanelaModal"));
        ASSERT_NE(editor, nullptr);
        QTimer::singleShot(0, editor, [editor] {
            EXPECT_TRUE(QTest::qWaitFor([] { return lngTempoOcioso > 905; }, 20000));
            editor->unload();
        });
        editor->exec();
        EXPECT_LT(lngTempoOcioso, 900);
        EXPECT_EQ(cnLocal, local);
        // Back at the top level, the timer's next tick reconnects.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cnLocal != local && menu->isEnabled(); }, 20000));
        menu->tmrUpdate->stop();
        menu->tmrUpdate->setInterval(1000);
        qApp->removeEventFilter(&vigia);
        EXPECT_NE(cnWeb, web);
        EXPECT_TRUE(bolConectadoWeb);
        EXPECT_FALSE(vigia.aguarde);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmAguarde")));
        EXPECT_TRUE(vigia.textos.contains(QString::fromUtf8("Tentando conexão ao banco local...")))
            << vigia.textos.join(u'|').toStdString();
        EXPECT_TRUE(vigia.textos.contains(QString::fromUtf8("Tentando conexão ao banco Zentrova...")))
            << vigia.textos.join(u'|').toStdString();
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_FALSE(ProgramaEncerrado());
    }
}

TEST_F(FrmMenuTest, CancelledLoginLeavesNobodyLoggedInAndNothingThatReachesData)
{
    garanteTodasAsJanelas();
    primeiraAtivacao();
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("-x-"));
    EXPECT_EQ(lngDireitosUsuario, 0);
    EXPECT_TRUE(bolModoDiscreto);
    EXPECT_EQ(menu->Panels[3]->text(), QStringLiteral("Versão ") + FormataVersao(kVersaoPrograma));
    EXPECT_FALSE(visivel("mnuUsuarios"));
    EXPECT_FALSE(visivel("mnuMudaSenha"));
    // Nobody logged in: only "Sair", "Bancos de Dados" (a workstation pointed at a wrong database
    // is mended before anyone can log in) and the buttons without an action are enabled; the other
    // entries without a rights condition ("Empresas", "Contatos", ...) are not.
    for (const char* n : {"mnuEmpresas", "mnuAgenda", "mnuProdutos", "mnuFranquias", "mnuSuporte", "mnuProducao",
                          "mnuServicos", "mnuGerEmails", "gwOffLineByOperator", "mnuDelGW", "mnuPontosTotal",
                          "mnuReajustes", "cmdEmpresas", "cmdSATs", "cmdReajuste",
                          "cmdContatos", "mnuContratos", "mnuSubstations"})
        EXPECT_FALSE(habilitado(n)) << n;
    for (const char* n : {"mnuSair", "mnuBancos", "cmdBancos"})
        EXPECT_TRUE(habilitado(n)) << n;
    EXPECT_TRUE(habilitado("cmdAgentesCCEE"));
    // A click that reaches a disabled command anyway does nothing.
    menu->executa(QStringLiteral("mnuEmpresas"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmListaEmps2")));
}

template <class T>
Forms::Fabrica fabricaDe()
{
    return []() -> Form* { return new T(); };
}

TEST_F(FrmMenuTest, AnEntryIsEnabledExactlyWhenItsWindowIsRegistered)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    ASSERT_EQ(menu->Panels[1]->text(), QStringLiteral("admin"));
    // With all rights, no configuration bit and the portal, every rule enables: what is left is
    // whether the window exists in this build. Each window is taken out of the registry and put back
    // (a screen that registers its window enables its entry at the next activation).
    const struct {
        const char* comando;
        const char* janela;
        Forms::Fabrica fabrica;
    } casos[] = {
        {"mnuEmpresas", "frmListaEmps2", fabricaDe<frmListaEmps2>()},   {"cmdEmpresas", "frmListaEmps2", fabricaDe<frmListaEmps2>()},
        {"mnuUsuarios", "frmListaUsers", fabricaDe<frmListaUsers>()},   {"mnuMudaSenha", "frmMudaSenha", fabricaDe<frmMudaSenha>()},
        {"mnuBancos", "frmBancoDados2", fabricaDe<frmBancoDados2>()},   {"cmdBancos", "frmBancoDados2", fabricaDe<frmBancoDados2>()},
        {"mnuReajustes", "frmReajustes", fabricaDe<frmReajustes>()},    {"mnuGateways", "frmGateways", fabricaDe<frmGateways>()},
        {"cmdFaturas", "frmFaturasEmit", fabricaDe<frmFaturasEmit>()},  {"mnuServicos", "frmSATs", fabricaDe<frmSATs>()},
        {"cmdSATs", "frmSATs", fabricaDe<frmSATs>()},                   {"mnuPrecosMAE", "frmPrecosMAE", fabricaDe<frmPrecosMAE>()},
        {"mnuIndicadores", "frmIndicadores", fabricaDe<frmIndicadores>()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        const QString janela = QLatin1String(c.janela);
        ASSERT_TRUE(Forms::exists(janela));
        EXPECT_TRUE(habilitado(c.comando));
        Forms::desregistra(janela);
        const auto devolve = qScopeGuard([&] { Forms::registra(janela, c.fabrica); });
        menu->Form_Activate();
        EXPECT_FALSE(habilitado(c.comando));
        Forms::registra(janela, c.fabrica);
        menu->Form_Activate();
        EXPECT_TRUE(habilitado(c.comando));
    }
    // The put-back factory makes the program's own window.
    EXPECT_NE(qobject_cast<frmIndicadores*>(Forms::load(QStringLiteral("frmIndicadores"))), nullptr);
    EXPECT_TRUE(habilitado("mnuMudaSenha"));
    EXPECT_TRUE(habilitado("mnuBancos"));
    EXPECT_TRUE(habilitado("mnuParametros"));
}

TEST_F(FrmMenuTest, RightsConfigurationAndPortalDecideEveryCommand)
{
    garanteTodasAsJanelas();
    // Bit 2 from the start: no management menu and its buttons; "&Faturas" stays whatever bit 4
    // says; the portal entries ignore bit 3.
    lngConfiguracao = (1 << 2) | (1 << 3) | (1 << 4);
    primeiraAtivacao();
    ativaCom(kTodosDireitos, (1 << 2) | (1 << 3) | (1 << 4));
    for (const char* n : {"mnuGestao", "mnuOfertas", "cmdOrdemProducao", "cmdOfertas", "cmdContratos", "cmdFranquias",
                          "mnuFranquias"})
        EXPECT_FALSE(visivel(n)) << n;
    EXPECT_TRUE(visivel("cmdFaturas"));
    for (const char* n : {"mnuSubstations", "mnuGateways", "mnuQueimados", "mnuGrupos", "mnuContratosWeb"})
        EXPECT_TRUE(visivel(n)) << n;
    const db::ConnectionPtr portal = cnWeb;

    // Configuration bit 0: no portal menu, no portal commands; the reference data still follow
    // right 14; no missing-portal notice.
    ativaCom(kTodosDireitos, 1, false);
    EXPECT_FALSE(visivel("mnuWeb"));
    for (const char* n : {"cmdGateways", "mnuBuscaClientes", "mnuPrecosMAE", "mnuTarefasZentrova"})
        EXPECT_FALSE(visivel(n)) << n;
    EXPECT_TRUE(habilitado("mnuSeriesEconomicas"));
    EXPECT_TRUE(habilitado("mnuFeriados"));
    EXPECT_NE(menu->Panels[0]->text(), QStringLiteral("Sem acesso ao banco de dados Zentrova"));

    // Bit 0 clear and the portal unreachable.
    ativaCom(kTodosDireitos, 0, false);
    EXPECT_TRUE(visivel("mnuWeb"));
    EXPECT_FALSE(habilitado("mnuWeb"));
    for (const char* n : {"mnuSeriesEconomicas", "mnuParametros", "mnuFeriados", "mnuPrecosMAE", "mnuBuscaClientes",
                          "cmdGateways", "cmdPrecosMAE", "mnuImportaExcel", "mnuGrupos"})
        EXPECT_FALSE(habilitado(n)) << n;
    EXPECT_EQ(menu->Panels[0]->text(), QStringLiteral("Sem acesso ao banco de dados Zentrova"));
    EXPECT_TRUE(habilitado("mnuContratos"));
    cnWeb = portal;
    bolConectadoWeb = true;

    // Bit 2 clear: the management group follows its bits.
    ativaCom(kTodosDireitos, (1 << 3) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 10));
    for (const char* n : {"mnuSubstations", "mnuGrupos", "mnuFaturasEmit", "cmdFaturas", "mnuFranquias", "cmdFranquias",
                          "mnuContratos", "mnuSuporte", "mnuModelosContratos", "cmdContratos", "mnuProdutos",
                          "mnuIndicadores", "mnuTrocaGWs", "cmdGateways"})
        EXPECT_FALSE(visivel(n)) << n;
    EXPECT_TRUE(visivel("mnuProducao"));
    EXPECT_TRUE(visivel("mnuServicos"));

    // Rights mask 1 with the portal: the right-0 entries only.
    ativaCom(1, 0);
    for (const char* n : {"mnuGrupos", "mnuContratosWeb", "menuUsersKPZ", "mnuTarefasZentrova", "mnuEmpresas",
                          "mnuSuporte", "cmdAgentesCCEE"})
        EXPECT_TRUE(habilitado(n)) << n;
    for (const char* n : {"mnuGateways", "mnuParametros", "mnuTrocaGWs", "mnuContratos", "mnuRanking", "mnuFaturasEmit",
                          "mnuOfertas", "mnuModelosContratos", "mnuIndicadores", "mnuPrecosMAE", "mnuFeriados",
                          "mnuBuscaClientes", "mnuSeriesEconomicas", "cmdOfertas", "cmdContratosCCEE", "cmdAtivosCCEE",
                          "cmdCSVImport"})
        EXPECT_FALSE(habilitado(n)) << n;
    EXPECT_TRUE(visivel("menuUsersKPZ"));
    EXPECT_FALSE(visivel("mnuUsuarios"));
    EXPECT_TRUE(bolModoDiscreto);
    ativaCom(2, 0);
    EXPECT_FALSE(visivel("menuUsersKPZ"));
}

TEST_F(FrmMenuTest, ToolbarRowFollowsTheVisibleButtons)
{
    garanteTodasAsJanelas();
    // What a person sees of the row, left to right, in twips.
    const auto posicoes = [this] {
        QStringList linha;
        const int altura = menu->fraBotoes->minimumHeight();
        for (int x = 0; x < 20000; x += 15)
            for (QPushButton* b : menu->fraBotoes->findChildren<QPushButton*>())
                if (!b->isHidden() && b->y() + b->height() <= altura && b->x() == TwipsParaPixels(x))
                    linha << b->objectName() + u'@' + QString::number(x);
        return linha;
    };
    const struct {
        long configuracao;
        QStringList linha;
        int largura;
    } casos[] = {
        {0,
         {"cmdEmpresas@60", "cmdSATs@1080", "cmdOrdemProducao@2100", "cmdOfertas@3120", "cmdGateways@4140",
          "cmdContratos@5160", "cmdFaturas@6180"},
         7380},
        {1,
         {"cmdEmpresas@60", "cmdSATs@1080", "cmdOrdemProducao@2100", "cmdOfertas@3120", "cmdContratos@4140",
          "cmdFaturas@5160", "cmdAgentesCCEE@6180"},
         7380},
        {1 << 2,
         {"cmdEmpresas@60", "cmdSATs@1080", "cmdGateways@2100", "cmdFaturas@3120", "cmdAgentesCCEE@4140",
          "cmdContratosCCEE@5160", "cmdAtivosCCEE@6180"},
         7380},
        {(1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
         {"cmdEmpresas@60", "cmdFaturas@1080", "cmdAgentesCCEE@2100", "cmdContratosCCEE@3120", "cmdAtivosCCEE@4140",
          "cmdCSVImport@5160", "cmdReajuste@6180"},
         7380},
    };
    for (const auto& c : casos) {
        novoMenu();
        lngConfiguracao = c.configuracao;
        primeiraAtivacao();
        ativaCom(kTodosDireitos, c.configuracao);
        // Buttons are placed in pixels; twips are the row's unit.
        QStringList esperado;
        for (const QString& p : c.linha) {
            const int twips = p.section(u'@', 1).toInt();
            esperado << p.section(u'@', 0, 0) + u'@' + QString::number(PixelsParaTwips(TwipsParaPixels(twips)));
        }
        EXPECT_EQ(posicoes(), esperado) << c.configuracao;
        EXPECT_EQ(menu->botao(QStringLiteral("cmdEmpresas"))->y(), TwipsParaPixels(30));
        EXPECT_EQ(menu->Width(), PixelsParaTwips(TwipsParaPixels(c.largura))) << c.configuracao;
        EXPECT_EQ(menu->Height(), PixelsParaTwips(TwipsParaPixels(1995))) << c.configuracao;
    }
}

TEST_F(FrmMenuTest, TimerCountsIdleTimeReplaysTheQueueAndReconnects)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    // 60 statements waiting for the portal.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(cnLocal->execute(
            QStringLiteral("INSERT INTO LogSQL_Web (DataEvento, UserID, Tabela, Comando, StringSQL) "
                           "VALUES (GETDATE(), 1, 'X', 'UPDATE', 'SELECT 1')")));
    const db::ConnectionPtr antes = cnLocal;
    lngTempoOcioso = 0;
    bolCacheEmpresas = true;
    bolCacheProdutos = true;
    for (int i = 0; i < 900; ++i)
        menu->tmrUpdate_Timer();
    EXPECT_EQ(lngTempoOcioso, 900);
    EXPECT_EQ(contaFila(QStringLiteral("STATUS=1")), 48);
    EXPECT_EQ(cnLocal, antes);
    // Second 901: both connections closed and opened again, caches cleared, count restarts.
    menu->tmrUpdate_Timer();
    EXPECT_EQ(lngTempoOcioso, 0);
    EXPECT_NE(cnLocal, antes);
    ASSERT_TRUE(cnLocal && cnLocal->isOpen());
    EXPECT_TRUE(cnWeb && cnWeb->isOpen());
    EXPECT_FALSE(bolCacheEmpresas);
    EXPECT_FALSE(bolCacheProdutos);
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(menu->isEnabled());

    // A failed portal write puts the count at 885: one replay at 900, the reconnection 16 ticks later.
    const db::ConnectionPtr segunda = cnLocal;
    lngTempoOcioso = 885;
    for (int i = 0; i < 15; ++i)
        menu->tmrUpdate_Timer();
    EXPECT_EQ(contaFila(QStringLiteral("STATUS=1")), 49);
    EXPECT_EQ(cnLocal, segunda);
    menu->tmrUpdate_Timer();
    EXPECT_NE(cnLocal, segunda);

    // A login left open through a reconnection works on the new connection.
    QTest::mouseClick(menu->Panels[1], Qt::LeftButton); // logout
    QTest::mouseClick(menu->Panels[1], Qt::LeftButton); // the login, modeless
    auto* login = qobject_cast<frmLoginUsuario*>(Forms::find(QStringLiteral("frmLoginUsuario")));
    ASSERT_NE(login, nullptr);
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_EQ(lngTempoOcioso, 0);
    login->txtUsuario->setText(QStringLiteral("admin"));
    QTest::keyClicks(login->txtSenha, QStringLiteral("segredo"));
    login->cmdSalvar->click();
    EXPECT_GT(lngIDUsuario, 0);
    menu->Form_Activate();

    // Opening a window restarts the count.
    lngTempoOcioso = 500;
    menu->executa(QStringLiteral("mnuMudaSenha"));
    EXPECT_EQ(lngTempoOcioso, 0);
}

TEST_F(FrmMenuTest, TimerArmsTheVersionCheckEverySixtySeconds)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    // The database now expects a newer program: the next armed activation offers the update.
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") +
                                 QString::number(kVersaoPrograma + 1)));
    int ofertas = 0;
    const auto fechaAtualizacao = [&] {
        mensagens::onNextModal(QStringLiteral("frmUpdate"), [&](QDialog* d) {
            ++ofertas;
            d->close();
        });
    };
    fechaAtualizacao();
    for (int i = 0; i < 59; ++i)
        menu->tmrUpdate_Timer();
    menu->Form_Activate();
    EXPECT_EQ(ofertas, 0);
    menu->tmrUpdate_Timer();
    menu->Form_Activate();
    EXPECT_EQ(ofertas, 1);
    EXPECT_EQ(lngVersaoWeb, kVersaoPrograma + 1);
    // Closed without a choice: the 25 commands go; those with a rights rule come back at later
    // activations, the others stay off for the rest of the run.
    for (const char* n : {"mnuEmpresas", "mnuContratos", "cmdEmpresas", "cmdFaturas", "mnuBancos", "mnuReajustes"})
        EXPECT_FALSE(habilitado(n)) << n;
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") +
                                 QString::number(kVersaoPrograma)));
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer();
    menu->Form_Activate();
    EXPECT_EQ(ofertas, 1);
    EXPECT_FALSE(ProgramaEncerrado());
    for (const char* n : {"mnuEmpresas", "cmdEmpresas", "mnuBancos", "mnuReajustes", "mnuAgenda", "mnuSuporte"})
        EXPECT_FALSE(habilitado(n)) << n;
    EXPECT_EQ(habilitado("mnuContratos"), Forms::exists(QStringLiteral("frmListaContratos")));
    EXPECT_TRUE(habilitado("mnuMudaSenha"));
}

TEST_F(FrmMenuTest, NoVersionAtTheRecheckReopensBothConnections)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    const db::ConnectionPtr antes = cnLocal;
    lngCodigoDonoSessao = 99; // no installation row: version 0
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer();
    menu->Form_Activate();
    EXPECT_NE(cnLocal, antes);
    ASSERT_TRUE(cnLocal && cnLocal->isOpen());
    EXPECT_TRUE(cnWeb && cnWeb->isOpen());
    EXPECT_EQ(lngVersaoWeb, 0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUpdate")));
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(habilitado("mnuMudaSenha"));
}

// The re-check the timer arms reads the database and may reopen both connections: an activation inside a
// box leaves it armed, and the next activation at the top level runs it.
TEST_F(FrmMenuTest, TheArmedRecheckWaitsForAnActivationAtTheTopLevel)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    const db::ConnectionPtr antes = cnLocal;
    lngCodigoDonoSessao = 99; // no installation row: version 0, the connection is taken as broken
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer();
    mensagens::onShown([this](const mensagens::Shown&) { menu->Form_Activate(); });
    MsgBox(QStringLiteral("Deseja gravar mais uma ?"), vbYesNo);
    mensagens::onShown({});
    EXPECT_EQ(cnLocal, antes);
    menu->Form_Activate();
    EXPECT_NE(cnLocal, antes);
    ASSERT_TRUE(cnLocal && cnLocal->isOpen());
}

// The seconds count restarts after 901, not at 900: the arming at 900 is followed by the next one 61 ticks
// later, not 60.
TEST_F(FrmMenuTest, AfterTheArmingAtNineHundredTheNextComesSixtyOneTicksLater)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    lngCodigoDonoSessao = 99; // no installation row: an armed re-check reopens both connections
    const auto ticks = [this](int n) {
        lngTempoOcioso = 0; // no idle reconnection meanwhile
        for (int i = 0; i < n; ++i)
            menu->tmrUpdate_Timer();
    };
    ticks(900);
    const db::ConnectionPtr antes = cnLocal;
    menu->Form_Activate();
    const db::ConnectionPtr aos900 = cnLocal;
    EXPECT_NE(aos900, antes);
    ticks(60);
    menu->Form_Activate();
    EXPECT_EQ(cnLocal, aos900);
    ticks(1);
    menu->Form_Activate();
    EXPECT_NE(cnLocal, aos900);
    ASSERT_TRUE(cnLocal && cnLocal->isOpen());
}

TEST_F(FrmMenuTest, LogoutDuringARefusedUpdateLeavesNothingThatReachesData)
{
    garanteTodasAsJanelas();
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    ASSERT_TRUE(habilitado("mnuMudaSenha"));
    ASSERT_TRUE(habilitado("mnuContratos"));
    ASSERT_TRUE(cnLocal->execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") +
                                 QString::number(kVersaoPrograma + 1)));
    for (int i = 0; i < 60; ++i)
        menu->tmrUpdate_Timer();
    // The logout's activation stops at the refused update, before the states are applied.
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [](QDialog* d) { d->close(); });
    menu->StatusBar1_PanelClick(2);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_EQ(lngIDUsuario, 0);
    for (const char* n : {"mnuContratos", "mnuMudaSenha", "mnuRanking", "mnuGrupos", "cmdOfertas", "mnuUsuarios"})
        EXPECT_FALSE(habilitado(n)) << n;
    EXPECT_TRUE(habilitado("mnuSair"));
}

TEST_F(FrmMenuTest, UpdateChoiceEndsTheProgram)
{
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("UPDATE QVR_GESTRIX SET VERSAO_GESTRIX=") +
                                       QString::number(kVersaoPrograma + 1)));
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    });
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    EXPECT_TRUE(bolSairPrograma);
    EXPECT_TRUE(ProgramaEncerrado());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMenu")));
    EXPECT_EQ(cnLocal, nullptr);
}

TEST_F(FrmMenuTest, StatusBarLogsOutAndInAndSwitchesTheDiscreetMode)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    EXPECT_EQ(lngDireitosUsuario, kTodosDireitos);
    EXPECT_TRUE(visivel("mnuUsuarios"));
    EXPECT_FALSE(bolModoDiscreto);
    EXPECT_EQ(menu->Panels[0]->text(), QString::fromUtf8(frmMenu::kLegendaPainel));

    // Panel 1 with all rights: the rights view whose button switches the discreet mode.
    mensagens::onNextModal(QStringLiteral("frmDireitos"), [](QDialog* d) {
        auto* f = qobject_cast<frmDireitos*>(d);
        EXPECT_TRUE(f->cmdDiscreto->isVisibleTo(f));
        EXPECT_FALSE(f->cmdOK->isVisibleTo(f));
        f->cmdDiscreto->click();
    });
    QTest::mouseClick(menu->Panels[0], Qt::LeftButton);
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_TRUE(bolModoDiscreto);
    EXPECT_EQ(menu->Panels[0]->text(), QStringLiteral("Modo Discreto"));

    // Panel 2 while logged in: logout, applied at once.
    QTest::mouseClick(menu->Panels[1], Qt::LeftButton);
    EXPECT_EQ(lngIDUsuario, 0);
    EXPECT_EQ(lngDireitosUsuario, 0);
    EXPECT_TRUE(strNomeUsuario.isEmpty());
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("-x-"));
    EXPECT_FALSE(visivel("mnuUsuarios"));
    EXPECT_FALSE(visivel("mnuMudaSenha"));
    // Panel 1 without all rights does nothing.
    QTest::mouseClick(menu->Panels[0], Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmDireitos")));

    // Panel 2 while nobody is logged in: the login, modeless; its outcome counts at the next
    // activation.
    QTest::mouseClick(menu->Panels[1], Qt::LeftButton);
    auto* login = qobject_cast<frmLoginUsuario*>(Forms::find(QStringLiteral("frmLoginUsuario")));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(login->isModal());
    login->txtUsuario->setText(QStringLiteral("zentrova"));
    QTest::keyClicks(login->txtSenha, QStringLiteral("z"));
    login->cmdSalvar->click();
    EXPECT_GT(lngIDUsuario, 0);
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("-x-"));
    menu->Form_Activate();
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("zentrova"));
    EXPECT_TRUE(visivel("menuUsersKPZ"));

    // Panel 4: the update dialog with the current versions.
    bool mostrou = false;
    mensagens::onNextModal(QStringLiteral("frmUpdate"), [&](QDialog* d) {
        mostrou = true;
        d->close();
    });
    QTest::mouseClick(menu->Panels[3], Qt::LeftButton);
    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(bolSairPrograma);
}

// What the program held each time one of its windows was shown: the screen context when the window was
// being made (before its own load could change it), the idle count, whether the window was modal,
// which windows were loaded, and, for the wait box, its text and exit button.
class JanelasMostradas : public QObject {
public:
    struct Mostrada {
        QString nome;
        long contexto = -1;
        long ocioso = -1;
        bool modal = false;
        QStringList carregadas;
        QString texto;
        bool sair = false;
    };
    JanelasMostradas() { qApp->installEventFilter(this); }
    ~JanelasMostradas() override { qApp->removeEventFilter(this); }
    QList<Mostrada> lista;
    // The first show of `nome`; nullptr when it was not shown.
    const Mostrada* de(const QString& nome) const
    {
        for (const Mostrada& m : lista)
            if (m.nome == nome)
                return &m;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* f = qobject_cast<Form*>(o);
        if (!f || !f->isWindow())
            return false;
        // The first event a window gets comes while it is being made.
        if (!m_feitas.contains(f)) {
            m_feitas.insert(f);
            m_contextoAoFazer.insert(f, lngContextoTela);
        }
        if (e->type() != QEvent::Show)
            return false;
        Mostrada m{f->Name(), m_contextoAoFazer.value(f, -1), lngTempoOcioso, f->isModal(), Forms::loaded()};
        if (auto* l = f->findChild<QLabel*>(QStringLiteral("Label2")))
            m.texto = l->text();
        if (auto* b = f->findChild<QPushButton*>(QStringLiteral("cmdSair")))
            m.sair = b->isVisibleTo(f);
        lista << m;
        return false;
    }

private:
    QSet<QObject*> m_feitas;
    QHash<QObject*, long> m_contextoAoFazer;
};

// What a person puts into a window: typed into its first box shown, enabled and not read-only, or,
// in a window without one, another entry chosen in its first combo of several entries, or its first
// check box ticked the other way. Returns how the window shows it (empty when it offers none of these).
QString poeEntrada(QWidget* janela)
{
    for (QLineEdit* c : janela->findChildren<QLineEdit*>())
        if (c->isVisibleTo(janela) && c->isEnabled() && !c->isReadOnly()) {
            c->setFocus();
            QTest::keyClicks(c, QStringLiteral("7"));
            return c->objectName() + u'=' + c->text();
        }
    for (QComboBox* c : janela->findChildren<QComboBox*>())
        if (c->isVisibleTo(janela) && c->isEnabled() && c->count() > 1) {
            c->setCurrentIndex((c->currentIndex() + 1) % c->count());
            return c->objectName() + u'=' + c->currentText();
        }
    for (QCheckBox* c : janela->findChildren<QCheckBox*>())
        if (c->isVisibleTo(janela) && c->isEnabled()) {
            c->click();
            return c->objectName() + u'=' + QString::number(c->isChecked());
        }
    for (ListaGrid* g : janela->findChildren<ListaGrid*>())
        if (g->isVisibleTo(janela) && g->modelo()->rowCount() > 1) {
            g->view()->setCurrentIndex(g->modelo()->index(1, 0));
            return g->objectName() + QStringLiteral("=1");
        }
    return {};
}

// How the window shows what `poeEntrada` put into it.
QString entradaMostrada(QWidget* janela, const QString& posta)
{
    if (posta.isEmpty())
        return {};
    const QString nome = posta.section(u'=', 0, 0);
    if (auto* c = janela->findChild<QLineEdit*>(nome))
        return nome + u'=' + c->text();
    if (auto* c = janela->findChild<QComboBox*>(nome))
        return nome + u'=' + c->currentText();
    if (auto* c = janela->findChild<QCheckBox*>(nome))
        return nome + u'=' + QString::number(c->isChecked());
    if (auto* g = janela->findChild<ListaGrid*>(nome))
        return nome + u'=' + QString::number(g->view()->currentIndex().row());
    return {};
}

TEST_F(FrmMenuTest, MenuEntriesOpenTheirWindows)
{
    garanteTodasAsJanelas();
    // An operator's group, so that the off-line report has something to consult and stays open.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GRUPOS (GROUPSID, GROUPSNAME) VALUES (1, 'OPERADORA')")));
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO GRUPO (GroupID, SUBSTATIONID) VALUES (1, 10)")));
    // A gateway on a contract, so that the points comparison has a line to show.
    ASSERT_TRUE(dbs.portal().execute(QStringLiteral("INSERT INTO CONTROLLERS (CONTROLLERNAME, SERIALNUMBER) VALUES ('GW', 900)")));
    auto gw = dbs.portal().openRecordset(QStringLiteral("SELECT MAX(CONTROLLERID) FROM CONTROLLERS"));
    ASSERT_TRUE(dbs.business().execute(QStringLiteral("INSERT INTO QVR_CONTRATOS (NUM_CONTRATO_CONT, NUM_ANEXO_CONT, CONTROLLERID) "
                                                      "VALUES (1, 0, ") + gw->field(0).toString() + u')'));
    gw->close();
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    // Every entry that opens a window, with the window, the screen context it is shown under (-1: the
    // entry leaves the context alone), the wait box before it, and its mode.
    const struct {
        const char* entrada;
        const char* janela;
        long contexto;
        bool aguarde;
        bool modal;
    } casos[] = {
        {"mnuEmpresas", "frmListaEmps2", 0, false, false},
        {"mnuAgenda", "frmListContatos", 8, false, false},
        {"mnuProdutos", "frmListaProds", 3, true, false},
        {"mnuFranquias", "frmFranquias", -1, true, false},
        {"mnuSeriesEconomicas", "frmSeriesEconomicas", -1, false, false},
        {"mnuUsuarios", "frmListaUsers", -1, false, false},
        {"mnuMudaSenha", "frmMudaSenha", -1, false, false},
        {"mnuSubstations", "frmSubstations", -1, true, false},
        {"mnuGateways", "frmGateways", -1, true, false},
        {"mnuQueimados", "frmQueimados", -1, true, false},
        {"mnuGrupos", "frmListaGruposKPZ", -1, false, false},
        {"mnuContratosWeb", "frmContratosWeb", -1, true, false},
        {"menuUsersKPZ", "frmListaUsersKPZ", -1, true, false},
        {"mnuTrocaGWs", "frmTrocaGateway", -1, false, true},
        {"mnuTransDados", "frmTransfDados", -1, false, true},
        {"mnuGerEmails", "frmGerEmails", -1, false, false},
        {"mnuImportaExcel", "frmImportaHistoricoDemandasXLS", -1, false, true},
        {"gwOffLineByOperator", "frmGwOffLineByGroup", -1, false, false},
        {"mnuDelGW", "frmDELcontroller", -1, false, false},
        {"mnuContratos", "frmListaContratos", 2, true, false},
        {"mnuRanking", "frmRanking", -1, false, false},
        {"mnuFaturasEmit", "frmFaturasEmit", -1, true, false},
        {"mnuSuporte", "frmSuporte", -1, false, false},
        {"mnuProducao", "frmListAllOrdemProducao", 6, true, false},
        {"mnuServicos", "frmSATs", -1, true, false},
        {"mnuOfertas", "frmOfertas", -1, true, false},
        {"mnuModelosContratos", "frmModContratos", -1, false, false},
        {"mnuPontosTotal", "frmContractVsWeb", -1, false, false},
        {"mnuIndicadores", "frmIndicadores", -1, false, false},
        {"mnuPrecosMAE", "frmPrecosMAE", -1, false, false},
        {"mnuFeriados", "frmFeriados", -1, false, false},
        {"mnuBuscaClientes", "frmPesquisa", -1, false, false},
        {"mnuReajustes", "frmReajustes", -1, false, true},
    };
    const QString textoAguarde = QStringLiteral("Buscando dados solicitados...");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        const QString janela = QLatin1String(c.janela);
        ASSERT_FALSE(Forms::isLoaded(janela));
        // The context some other screen left: an entry that names one replaces it and puts 0 back.
        const long contextoAntes = 5;
        lngContextoTela = contextoAntes;
        lngTempoOcioso = 300;
        const int caixasAntes = mensagens::shown().size();
        JanelasMostradas mostradas;
        bool fechou = false;
        if (c.modal)
            mensagens::onNextModal(janela, [&](QDialog* d) {
                fechou = true;
                d->close();
            });
        menu->executa(QLatin1String(c.entrada));
        EXPECT_EQ(fechou, c.modal);
        EXPECT_EQ(mensagens::pendingModals(), 0);
        const JanelasMostradas::Mostrada* m = mostradas.de(janela);
        ASSERT_NE(m, nullptr) << janela.toStdString() << " was not shown";
        EXPECT_EQ(m->contexto, c.contexto >= 0 ? c.contexto : contextoAntes);
        EXPECT_EQ(m->modal, c.modal);
        // Shown through the launcher, which counts as activity, except the demand-history import.
        EXPECT_EQ(m->ocioso, janela == u"frmImportaHistoricoDemandasXLS" ? 300 : 0);
        EXPECT_EQ(lngContextoTela, c.contexto >= 0 ? 0 : contextoAntes);
        // The wait box, empty text and no exit button, before the window was loaded; no other.
        const auto aguarde = std::find_if(mostradas.lista.cbegin(), mostradas.lista.cend(), [&](const auto& x) {
            return x.nome == u"frmAguarde" && !x.carregadas.contains(janela);
        });
        EXPECT_EQ(aguarde != mostradas.lista.cend(), c.aguarde);
        if (aguarde != mostradas.lista.cend()) {
            EXPECT_EQ(aguarde->texto, textoAguarde);
            EXPECT_FALSE(aguarde->sair);
        }
        // Whatever the window reads on its way in, it reads it without telling the person of a failure.
        EXPECT_EQ(mensagens::shown().size(), caixasAntes) << (mensagens::shown().size() > caixasAntes ? mensagens::last().prompt.toStdString() : "");
        Forms::unload(QStringLiteral("frmAguarde"));
        if (c.modal) {
            EXPECT_FALSE(Forms::find(janela) && Forms::find(janela)->isVisible());
            Forms::unload(janela);
            continue;
        }
        // Modeless: asked again, the open window is shown as it is, with what was typed into it.
        QPointer<Form> aberta = Forms::find(janela);
        ASSERT_NE(aberta, nullptr);
        EXPECT_TRUE(aberta->isVisible());
        EXPECT_FALSE(aberta->isModal());
        // (A window that offers nothing to type or choose is checked as the same window, shown.)
        const QString digitado = poeEntrada(aberta);
        lngTempoOcioso = 300;
        lngContextoTela = contextoAntes;
        menu->executa(QLatin1String(c.entrada));
        EXPECT_EQ(Forms::find(janela), aberta.data());
        ASSERT_FALSE(aberta.isNull());
        EXPECT_TRUE(aberta->isVisible());
        EXPECT_EQ(entradaMostrada(aberta, digitado), digitado);
        EXPECT_EQ(lngTempoOcioso, 0);
        EXPECT_EQ(lngContextoTela, c.contexto >= 0 ? 0 : contextoAntes);
        Forms::unload(QStringLiteral("frmAguarde"));
        EXPECT_TRUE(Forms::unload(janela));
    }

    // Each button of the row runs its entry's action.
    const struct {
        const char* botao;
        const char* janela;
    } botoes[] = {{"cmdEmpresas", "frmListaEmps2"},  {"cmdContatos", "frmListContatos"}, {"cmdFranquias", "frmFranquias"},
                  {"cmdGateways", "frmGateways"},    {"cmdContratos", "frmListaContratos"}, {"cmdFaturas", "frmFaturasEmit"},
                  {"cmdOrdemProducao", "frmListAllOrdemProducao"}, {"cmdSATs", "frmSATs"}, {"cmdOfertas", "frmOfertas"},
                  {"cmdPrecosMAE", "frmPrecosMAE"}};
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.botao);
        menu->botao(QLatin1String(b.botao))->click();
        Form* f = Forms::find(QLatin1String(b.janela));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        Forms::unload(QStringLiteral("frmAguarde"));
        EXPECT_TRUE(Forms::unload(QLatin1String(b.janela)));
    }

    // The windows handed data before they are shown get it again when asked again: the portal group
    // list for every user (none chosen), the service-order list for every company.
    menu->executa(QStringLiteral("mnuGrupos"));
    auto* grupos = qobject_cast<frmListaGruposKPZ*>(Forms::find(QStringLiteral("frmListaGruposKPZ")));
    ASSERT_NE(grupos, nullptr);
    EXPECT_TRUE(grupos->fraLocalizar->isVisible());
    EXPECT_FALSE(grupos->fraUsuario->isVisible());
    grupos->DefineUsuario(7, QStringLiteral("fulano"));
    menu->executa(QStringLiteral("mnuGrupos"));
    EXPECT_TRUE(grupos->fraLocalizar->isVisible());
    EXPECT_FALSE(grupos->fraUsuario->isVisible());
    menu->executa(QStringLiteral("mnuServicos"));
    Form* sats = Forms::find(QStringLiteral("frmSATs"));
    ASSERT_NE(sats, nullptr);
    EXPECT_EQ(sats->property("lngIDEmpresa").toLongLong(), 0);
    ASSERT_TRUE(sats->setProperty("lngIDEmpresa", QVariant::fromValue<long>(9)));
    menu->executa(QStringLiteral("mnuServicos"));
    EXPECT_EQ(Forms::find(QStringLiteral("frmSATs")), sats);
    EXPECT_EQ(sats->property("lngIDEmpresa").toLongLong(), 0);
    // The service-order list goes whenever the main window becomes active.
    menu->Form_Activate();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmSATs")));
    // The program's users are listed over the connection the entry hands the list.
    menu->executa(QStringLiteral("mnuUsuarios"));
    auto* usuarios = Forms::find(QStringLiteral("frmListaUsers"));
    ASSERT_NE(usuarios, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(usuarios));
    EXPECT_EQ(usuarios->findChild<ListaGrid*>(QStringLiteral("GridEX1"))->numeroRegistros(), 2);
    Forms::unload(QStringLiteral("frmListaUsers"));

    // The readjustment calculator: from 1 January of last year to today.
    QString inicio, fim;
    mensagens::onNextModal(QStringLiteral("frmReajustes"), [&](QDialog* d) {
        inicio = d->findChild<QLineEdit*>(QStringLiteral("txtDataInicio"))->text();
        fim = d->findChild<QLineEdit*>(QStringLiteral("txtDataFinal"))->text();
        d->close();
    });
    menu->executa(QStringLiteral("cmdReajuste"));
    EXPECT_EQ(inicio, QStringLiteral("01/01/") + QString::number(QDate::currentDate().year() - 1));
    EXPECT_EQ(fim, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // The entries without a window show their messages.
    menu->executa(QStringLiteral("mnuParametros"));
    EXPECT_EQ(mensagens::last().prompt,
              QString::fromUtf8("Esta tela foi desabilitada. Verifique se o recurso que procura não está na Zentrova."));
    EXPECT_EQ(mensagens::last().title, QString::fromUtf8("Atenção"));
    EXPECT_EQ(mensagens::last().style, vbInformation);
    menu->executa(QStringLiteral("mnuTarefasZentrova"));
    EXPECT_EQ(mensagens::last().prompt, QString::fromUtf8("Esta tela foi desabilitada. Caso tenha alguma dúvida ou "
                                                          "sugestão procure a equipe de desenvolvimento."));
    // The buttons without an action do nothing.
    const int mostrados = mensagens::shown().size();
    const QStringList antes = Forms::loaded();
    for (const char* n : {"cmdAgentesCCEE", "cmdContratosCCEE", "cmdAtivosCCEE", "cmdCSVImport"})
        menu->botao(QLatin1String(n))->click();
    EXPECT_EQ(Forms::loaded(), antes);
    EXPECT_EQ(mensagens::shown().size(), mostrados);
}

TEST_F(FrmMenuTest, FaturasButtonWorksWhileTheManagementMenuIsHidden)
{
    garanteTodasAsJanelas();
    primeiraAtivacao();
    ativaCom(1 << dirFinancas, 1 << 2);
    EXPECT_FALSE(visivel("mnuGestao"));
    EXPECT_TRUE(visivel("cmdFaturas"));
    EXPECT_TRUE(habilitado("cmdFaturas"));
    menu->botao(QStringLiteral("cmdFaturas"))->click();
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmFaturasEmit")));
}

TEST_F(FrmMenuTest, BancosDeDadosReopensBothConnectionsEvenWhenCancelled)
{
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    const db::ConnectionPtr local = cnLocal;
    mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [](QDialog* d) {
        qobject_cast<frmBancoDados2*>(d)->cmdCancelar->click();
    });
    menu->executa(QStringLiteral("mnuBancos"));
    EXPECT_EQ(mensagens::pendingModals(), 0);
    ASSERT_TRUE(cnLocal && cnLocal->isOpen());
    EXPECT_TRUE(cnWeb && cnWeb->isOpen());
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_EQ(menu->Panels[1]->text(), QStringLiteral("admin"));
}

TEST_F(FrmMenuTest, FailedReconnectionTellsThePersonAndKeepsUnsavedInput)
{
    garanteJanela(QStringLiteral("frmTelaComDados"));
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    // The business database cannot be used any more: the location dialog comes and the person gives up.
    esvaziaBancoLocal();
    const auto desiste = [] {
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [](QDialog* d) {
            qobject_cast<frmBancoDados2*>(d)->cmdCancelar->click();
        });
    };

    // An editor holding input whose person keeps it: told, and the program goes on.
    Form* editor = Forms::load(QStringLiteral("frmTelaComDados"));
    ASSERT_NE(editor, nullptr);
    TelaTeste::recusam().insert(QStringLiteral("frmTelaComDados"));
    desiste();
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTelaComDados")));
    ASSERT_GE(mensagens::shown().size(), 2);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(
        QString::fromUtf8("Não foi possível restabelecer a conexão com o banco de dados.")));

    // The person lets the editor go: it closes and the program ends.
    TelaTeste::recusam().clear();
    desiste();
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_TRUE(ProgramaEncerrado());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTelaComDados")));
}

// A reopening that failed is no reopening: while an editor keeps its input and the program goes on,
// "Bancos de Dados" does not activate the main window again on the connection it let go, and the idle
// reconnection does not take the session as kept on the same databases (its name caches marked for
// reading again there).
TEST_F(FrmMenuTest, AFailedReopeningGoesNoFurther)
{
    garanteJanela(QStringLiteral("frmTelaComDados"));
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    esvaziaBancoLocal();
    ASSERT_NE(Forms::load(QStringLiteral("frmTelaComDados")), nullptr);
    TelaTeste::recusam().insert(QStringLiteral("frmTelaComDados"));
    // Each location dialog is cancelled: the one "Bancos de Dados" opens, then the failed opening's.
    const auto desiste = [] {
        mensagens::onNextModal(QStringLiteral("frmBancoDados2"), [](QDialog* d) {
            qobject_cast<frmBancoDados2*>(d)->cmdCancelar->click();
        });
    };
    mensagens::clear();
    desiste();
    desiste();
    menu->Panels[3]->setText(QStringLiteral("marca"));
    menu->executa(QStringLiteral("mnuBancos"));
    QApplication::processEvents();
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTelaComDados")));
    ASSERT_GE(mensagens::shown().size(), 2);
    EXPECT_TRUE(mensagens::last().prompt.startsWith(QString::fromUtf8("Não foi possível restabelecer a conexão com o banco de dados.")));
    EXPECT_EQ(menu->Panels[3]->text(), QStringLiteral("marca")) << "the main window was activated after a reopening that failed";

    bolCacheEmpresas = true;
    bolCacheProdutos = true;
    desiste();
    lngTempoOcioso = 900;
    menu->tmrUpdate_Timer();
    EXPECT_EQ(mensagens::pendingModals(), 0);
    EXPECT_FALSE(ProgramaEncerrado());
    EXPECT_TRUE(bolCacheEmpresas);
    EXPECT_TRUE(bolCacheProdutos);
    TelaTeste::recusam().clear();
}

TEST_F(FrmMenuTest, SairClosesEveryWindowButStaysForOneThatKeepsItsInput)
{
    garanteJanela(QStringLiteral("frmTelaComDados"));
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    Forms::load(QStringLiteral("frmTelaComDados"));
    TelaTeste::recusam().insert(QStringLiteral("frmTelaComDados"));
    menu->executa(QStringLiteral("mnuSair"));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMenu")));
    EXPECT_FALSE(ProgramaEncerrado());

    TelaTeste::recusam().clear();
    menu->executa(QStringLiteral("mnuSair"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMenu")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTelaComDados")));
    EXPECT_TRUE(ProgramaEncerrado());
    EXPECT_EQ(cnLocal, nullptr);
    EXPECT_EQ(cnWeb, nullptr);
}

#include "test_frmMenu.moc"

TEST_F(FrmMenuTest, LogoutClosesTheOtherWindowsUnlessOneKeepsItsInput)
{
    garanteJanela(QStringLiteral("frmTelaComDados"));
    primeiraAtivacao(QStringLiteral("admin"), QStringLiteral("segredo"));
    ASSERT_GT(lngIDUsuario, 0);
    Forms::load(QStringLiteral("frmTelaComDados"));
    TelaTeste::recusam().insert(QStringLiteral("frmTelaComDados"));
    menu->StatusBar1_PanelClick(2);
    EXPECT_GT(lngIDUsuario, 0);   // the window kept its input: still logged in
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmTelaComDados")));

    TelaTeste::recusam().clear();
    menu->StatusBar1_PanelClick(2);
    EXPECT_EQ(lngIDUsuario, 0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTelaComDados")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMenu")));
    EXPECT_FALSE(ProgramaEncerrado());
}
