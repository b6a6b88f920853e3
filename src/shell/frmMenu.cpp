#include "shell/frmMenu.h"

#include "billing/accounts/modProjetos.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/LacosDeEventos.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/forms/modAguarde.h"
#include "core/app/modExecucao.h"
#include "core/forms/modFormularios.h"
#include "core/files/modLog.h"
#include "core/text/modUtilitarios.h"
#include "shell/frmBancoDados2.h"
#include "shell/frmDireitos.h"
#include "shell/frmLoginUsuario.h"
#include "shell/frmMudaSenha.h"
#include "shell/frmUpdate.h"
#include "shell/modAtualizaBanco.h"
#include "shell/modConexao.h"
#include "shell/modDireitos.h"
#include "shell/modExibeForm.h"
#include "shell/modLogin.h"
#include "shell/modMain.h"
#include "shell/modSistema.h"

// The program-user list lands with its own unit; until then the menu reaches it by its name only.
#include "shell/frmListaUsers.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

REGISTRA_FORM(frmMenu);

// What a menu entry does: the window it opens and what happens around the show.
struct frmMenu::Comando {
    const char* entrada;   // menu entry
    const char* botao;     // toolbar button running the same action, or nullptr
    const char* janela;    // form shown, or nullptr for the entries with their own handler
    int contexto;          // lngContextoTela before the show; -1 leaves it alone
    bool aguarde;          // wait box before the show
    bool modal;
    bool voltaContexto;    // lngContextoTela back to 0 after the show
};

namespace {

using Comando = frmMenu::Comando;

// The entries, in their menus' order, and what each opens. Entries without a window (nullptr) have
// their own handler in executa().
// clang-format off
const frmMenu::Comando kComandos[] = {
    {"mnuEmpresas",          "cmdEmpresas",      "frmListaEmps2",           0,  false, false, false},
    {"mnuAgenda",            "cmdContatos",      "frmListContatos",         8,  false, false, true},
    {"mnuProdutos",          nullptr,            "frmListaProds",           3,  true,  false, true},
    {"mnuFranquias",         "cmdFranquias",     "frmFranquias",            -1, true,  false, false},
    {"mnuSeriesEconomicas",  nullptr,            "frmSeriesEconomicas",     -1, false, false, false},
    {"mnuUsuarios",          nullptr,            "frmListaUsers",           -1, false, false, false},
    {"mnuMudaSenha",         nullptr,            "frmMudaSenha",            -1, false, false, false},
    {"mnuSair",              nullptr,            nullptr,                   -1, false, false, false},
    {"mnuParContratuais",    nullptr,            "frmListaParCont",         -1, false, false, false},
    {"mnuSubstations",       nullptr,            "frmSubstations",          -1, true,  false, false},
    {"mnuGateways",          "cmdGateways",      "frmGateways",             -1, true,  false, false},
    {"mnuParametros",        nullptr,            nullptr,                   -1, false, false, false},
    {"mnuQueimados",         nullptr,            "frmQueimados",            -1, true,  false, false},
    {"mnuGrupos",            nullptr,            "frmListaGruposKPZ",       -1, false, false, false},
    {"mnuContratosWeb",      nullptr,            "frmContratosWeb",         -1, true,  false, false},
    {"menuUsersKPZ",         nullptr,            "frmListaUsersKPZ",        -1, true,  false, false},
    {"mnuTarefasZentrova",   nullptr,            nullptr,                   -1, false, false, false},
    {"mnuTrocaGWs",          nullptr,            "frmTrocaGateway",         -1, false, true,  false},
    {"mnuTransDados",        nullptr,            "frmTransfDados",          -1, false, true,  false},
    {"mnuGerEmails",         nullptr,            "frmGerEmails",            -1, false, false, false},
    {"mnuImportaExcel",      nullptr,            "frmImportaHistoricoDemandasXLS", -1, false, true, false},
    {"gwOffLineByOperator",  nullptr,            "frmGwOffLineByGroup",     -1, false, false, false},
    {"mnuDelGW",             nullptr,            "frmDELcontroller",        -1, false, false, false},
    {"mnuContratos",         "cmdContratos",     "frmListaContratos",       2,  true,  false, true},
    {"mnuRanking",           nullptr,            "frmRanking",              -1, false, false, false},
    {"mnuFaturasEmit",       "cmdFaturas",       "frmFaturasEmit",          -1, true,  false, false},
    {"mnuSuporte",           nullptr,            "frmSuporte",              -1, false, false, false},
    {"mnuProducao",          "cmdOrdemProducao", "frmListAllOrdemProducao", 6,  true,  false, true},
    {"mnuServicos",          "cmdSATs",          "frmSATs",                 -1, true,  false, false},
    {"mnuOfertas",           "cmdOfertas",       "frmOfertas",              -1, true,  false, false},
    {"mnuModelosContratos",  nullptr,            "frmModContratos",         -1, false, false, false},
    {"mnuPontosTotal",       nullptr,            "frmContractVsWeb",        -1, false, false, false},
    {"mnuIndicadores",       nullptr,            "frmIndicadores",          -1, false, false, false},
    {"mnuPrecosMAE",         "cmdPrecosMAE",     "frmPrecosMAE",            -1, false, false, false},
    {"mnuFeriados",          nullptr,            "frmFeriados",             -1, false, false, false},
    {"mnuBuscaClientes",     nullptr,            "frmPesquisa",             -1, false, false, false},
    {"mnuReajustes",         "cmdReajuste",      nullptr,                   -1, false, true,  false},
    {"mnuBancos",            "cmdBancos",        nullptr,                   -1, false, true,  false},
};
// clang-format on

// Windows that the entries without a window of their own still need.
const char* janelaDe(const QString& entrada)
{
    if (entrada == u"mnuReajustes")
        return "frmReajustes";
    if (entrada == u"mnuBancos")
        return "frmBancoDados2";
    return nullptr;
}

const Comando* comandoDaEntrada(const QString& nome)
{
    for (const Comando& c : kComandos)
        if (nome == QLatin1String(c.entrada))
            return &c;
    return nullptr;
}

const Comando* comandoDoBotao(const QString& nome)
{
    for (const Comando& c : kComandos)
        if (c.botao && nome == QLatin1String(c.botao))
            return &c;
    return nullptr;
}

// Buttons that do nothing when clicked.
bool botaoSemAcao(const QString& nome)
{
    return nome == u"cmdAgentesCCEE" || nome == u"cmdContratosCCEE" || nome == u"cmdAtivosCCEE" ||
           nome == u"cmdCSVImport";
}

// Commands that neither read nor change business or portal data nor show stored settings: the only
// ones offered while nobody is logged in.
// "Bancos de Dados" stays too: a workstation pointed at a wrong database is mended before anyone
// can log in to it.
bool livreSemLogin(const QString& nome)
{
    return nome == u"mnuSair" || nome == u"mnuBancos" || nome == u"cmdBancos" || botaoSemAcao(nome);
}

// The 25 commands taken away for the rest of the run when the database expects a newer program and
// the update dialog was closed without a choice.
const char* const kBloqueadosPorVersao[] = {
    "cmdEmpresas",  "cmdSATs",        "cmdOrdemProducao", "cmdGateways",    "cmdContratos",
    "cmdFaturas",   "cmdFranquias",   "mnuEmpresas",      "mnuServicos",    "mnuProducao",
    "mnuProdutos",  "mnuGateways",    "mnuContratos",     "mnuOfertas",     "mnuFaturasEmit",
    "mnuFranquias", "mnuQueimados",   "mnuTrocaGWs",      "mnuBuscaClientes", "mnuModelosContratos",
    "mnuIndicadores", "mnuAgenda",    "mnuSuporte",       "mnuReajustes",   "mnuBancos",
};

// The twelve buttons that the toolbar layout places after "&Empresas", in order.
const char* const kBotoesLinha[] = {"cmdSATs",        "cmdOrdemProducao", "cmdOfertas",    "cmdGateways",
                                    "cmdContratos",   "cmdFaturas",       "cmdAgentesCCEE", "cmdContratosCCEE",
                                    "cmdAtivosCCEE",  "cmdCSVImport",     "cmdReajuste",   "cmdBancos"};

constexpr int kLarguraBotao = 930;
constexpr int kAlturaBotao = 810;
constexpr int kTopoBotoes = 30;
constexpr int kEsquerdaEmpresas = 60;
constexpr int kPrimeiraPosicao = 1080;
constexpr int kPassoBotao = 1020;
constexpr int kLimiteLinha = 7000;
// Buttons the layout does not place lie here, below the visible part of the row.
constexpr int kTopoEscondido = 2000;

void fechaAguarde() { Forms::unload(QStringLiteral("frmAguarde")); }

} // namespace

frmMenu::frmMenu() : Form(QStringLiteral("frmMenu"))
{
    setWindowTitle(QString::fromUtf8("Sistema de Gestão de Contratos"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    principal->setMenuBar(menuBar);
    fraBotoes = new QWidget(this);
    fraBotoes->setObjectName(QStringLiteral("fraBotoes"));
    // One row of buttons: anything placed below it is not seen.
    fraBotoes->setFixedHeight(TwipsParaPixels(kTopoBotoes + kAlturaBotao + 60));
    principal->addWidget(fraBotoes);
    // Resized or maximised, the window grows here: the toolbar stays at the top and the status bar,
    // one line high, at the bottom.
    principal->addStretch(1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    principal->addWidget(StatusBar1);

    criaMenus();
    criaBotoes();
    criaBarraStatus();
    exibicaoDeProjeto();

    tmrUpdate = new QTimer(this);
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    tmrUpdate->setInterval(1000);
    connect(tmrUpdate, &QTimer::timeout, this, &frmMenu::tmrUpdate_Timer);
}

QAction* frmMenu::novaEntrada(QMenu* m, const QString& nome, const QString& legenda)
{
    auto* a = m->addAction(legenda);
    a->setObjectName(nome);
    m_entradas.insert(nome, a);
    connect(a, &QAction::triggered, this, [this, nome] { executa(nome); });
    return a;
}

void frmMenu::criaMenus()
{
    auto novoMenu = [this](const QString& nome, const QString& legenda) {
        auto* m = menuBar->addMenu(legenda);
        m->setObjectName(nome);
        m->menuAction()->setObjectName(nome);
        m_menus.insert(nome, m);
        return m;
    };
    const auto u = [](const char* s) { return QString::fromUtf8(s); };

    QMenu* cadastro = novoMenu(QStringLiteral("mnuCadastro"), u("&Cadastro"));
    novaEntrada(cadastro, QStringLiteral("mnuEmpresas"), u("Empresas"));
    novaEntrada(cadastro, QStringLiteral("mnuAgenda"), u("Contatos"));
    novaEntrada(cadastro, QStringLiteral("mnuProdutos"), u("Produtos"));
    novaEntrada(cadastro, QStringLiteral("mnuFranquias"), u("Franquias"));
    novaEntrada(cadastro, QStringLiteral("mnuSeriesEconomicas"), u("Series Econômicas"));
    novaEntrada(cadastro, QStringLiteral("mnuUsuarios"), u("Usuários"));
    novaEntrada(cadastro, QStringLiteral("mnuMudaSenha"), u("Altera Senha"));
    cadastro->addSeparator();
    novaEntrada(cadastro, QStringLiteral("mnuSair"), u("Sair"));

    // Never shown: kept so that the menu bar has the same entries as always.
    QMenu* ccee = novoMenu(QStringLiteral("mnuCCEE"), u("CC&EE"));
    novaEntrada(ccee, QStringLiteral("mnuParContratuais"), u("Parâmetros Contratuais"));

    QMenu* web = novoMenu(QStringLiteral("mnuWeb"), u("&Zentrova"));
    novaEntrada(web, QStringLiteral("mnuSubstations"), u("Pontos de Medição"));
    novaEntrada(web, QStringLiteral("mnuGateways"), u("Gateways"));
    novaEntrada(web, QStringLiteral("mnuParametros"), u("Parâmetros"));
    novaEntrada(web, QStringLiteral("mnuQueimados"), u("GWs queimados"));
    novaEntrada(web, QStringLiteral("mnuGrupos"), u("Grupos"));
    novaEntrada(web, QStringLiteral("mnuContratosWeb"), u("Contratos Web"));
    novaEntrada(web, QStringLiteral("menuUsersKPZ"), u("Usuários Web "));
    novaEntrada(web, QStringLiteral("mnuTarefasZentrova"), u("Tarefas Zentrova"));
    novaEntrada(web, QStringLiteral("mnuTrocaGWs"), u("Troca de Gateways"));
    novaEntrada(web, QStringLiteral("mnuTransDados"), u("Transferencia de Dados"));
    novaEntrada(web, QStringLiteral("mnuGerEmails"), u("Gerenciamento de Emails"));
    novaEntrada(web, QStringLiteral("mnuImportaExcel"), u("Importa dados de Planilha Excel"));
    novaEntrada(web, QStringLiteral("gwOffLineByOperator"), u("Gw por Operador"));
    novaEntrada(web, QStringLiteral("mnuDelGW"), u("Apagar Item (GW/Medidor)"));
    novaEntrada(web, QStringLiteral("mnuHitsUpload"), u("Hits Upload"));

    QMenu* gestao = novoMenu(QStringLiteral("mnuGestao"), u("&Gestão"));
    novaEntrada(gestao, QStringLiteral("mnuContratos"), u("Contratos"));
    novaEntrada(gestao, QStringLiteral("mnuRanking"), u("Ranking de Vendas"));
    novaEntrada(gestao, QStringLiteral("mnuFaturasEmit"), u("Faturas a Emitir"));
    novaEntrada(gestao, QStringLiteral("mnuSuporte"), u("Suporte Técnico"));
    novaEntrada(gestao, QStringLiteral("mnuProducao"), u("Ordens de Produção"));
    novaEntrada(gestao, QStringLiteral("mnuServicos"), u("Ordens de Serviço"));
    novaEntrada(gestao, QStringLiteral("mnuOfertas"), u("Ofertas"));
    novaEntrada(gestao, QStringLiteral("mnuModelosContratos"), u("Modelos de Contratos"));
    novaEntrada(gestao, QStringLiteral("mnuPontosTotal"), u("Comparativo de Pontos - Web vs Gestrix"));

    QMenu* util = novoMenu(QStringLiteral("mnuUtil"), u("&Utilitários"));
    novaEntrada(util, QStringLiteral("mnuIndicadores"), u("Indicadores"));
    novaEntrada(util, QStringLiteral("mnuPrecosMAE"), u("Preços CCEE"));
    novaEntrada(util, QStringLiteral("mnuFeriados"), u("Feriados CCEE"));
    novaEntrada(util, QStringLiteral("mnuBuscaClientes"), u("Pesquisa Clientes"));
    novaEntrada(util, QStringLiteral("mnuReajustes"), u("Reajustes"));
    novaEntrada(util, QStringLiteral("mnuBancos"), u("Bancos de Dados"));
}

QPushButton* frmMenu::novoBotao(const QString& nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, fraBotoes);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(TwipsParaPixels(kEsquerdaEmpresas), TwipsParaPixels(kTopoEscondido), TwipsParaPixels(kLarguraBotao),
                   TwipsParaPixels(kAlturaBotao));
    m_botoes.insert(nome, b);
    connect(b, &QPushButton::clicked, this, [this, nome] { executa(nome); });
    return b;
}

void frmMenu::criaBotoes()
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    QPushButton* empresas = novoBotao(QStringLiteral("cmdEmpresas"), u("&Empresas"));
    empresas->move(TwipsParaPixels(kEsquerdaEmpresas), TwipsParaPixels(kTopoBotoes));
    novoBotao(QStringLiteral("cmdSATs"), u("&Serviços"));
    novoBotao(QStringLiteral("cmdOrdemProducao"), u("P&rodução"));
    novoBotao(QStringLiteral("cmdOfertas"), u("O&fertas"));
    novoBotao(QStringLiteral("cmdGateways"), u("&Gateways"));
    novoBotao(QStringLiteral("cmdContratos"), u("Con&tratos"));
    novoBotao(QStringLiteral("cmdFaturas"), u("&Faturas"));
    novoBotao(QStringLiteral("cmdAgentesCCEE"), u("A&gentes"));
    novoBotao(QStringLiteral("cmdContratosCCEE"), u("Co&ntratos"));
    novoBotao(QStringLiteral("cmdAtivosCCEE"), u("A&tivos"));
    novoBotao(QStringLiteral("cmdCSVImport"), u("Importa\nCSV"));
    novoBotao(QStringLiteral("cmdReajuste"), u("R&eajuste"));
    novoBotao(QStringLiteral("cmdBancos"), u("&B.Dados"));
    novoBotao(QStringLiteral("cmdFranquias"), u("Fran&quias"));
    novoBotao(QStringLiteral("cmdContatos"), u("&Contatos"));
    novoBotao(QStringLiteral("cmdPrecosMAE"), u("Indices"));
}

// What is shown as designed, before any activation: every entry visible but "Hits Upload" and the
// never-shown "CC&EE" menu; the buttons the activation decides on hidden, and every button but
// "&Empresas" below the row. The activation decides from the installation over this state, so a session
// begun on another installation's databases starts from it again, as the program's start does. (The
// other menus and buttons are either set by every activation or never changed.)
void frmMenu::exibicaoDeProjeto()
{
    for (QAction* a : std::as_const(m_entradas))
        a->setVisible(true);
    entrada(QStringLiteral("mnuCCEE"))->setVisible(false);
    entrada(QStringLiteral("mnuHitsUpload"))->setVisible(false);
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it)
        if (it.key() != u"cmdEmpresas")
            it.value()->move(TwipsParaPixels(kEsquerdaEmpresas), TwipsParaPixels(kTopoEscondido));
    for (const char* n : {"cmdSATs", "cmdOrdemProducao", "cmdGateways", "cmdContratos", "cmdFaturas", "cmdFranquias"})
        m_botoes.value(QLatin1String(n))->setVisible(false);
}

void frmMenu::criaBarraStatus()
{
    for (int i = 0; i < 4; ++i) {
        Panels[i] = new QLabel(StatusBar1);
        Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        Panels[i]->setFrameShape(QFrame::StyledPanel);
        Panels[i]->setFrameShadow(QFrame::Sunken);
        Panels[i]->setContentsMargins(4, 0, 4, 0);
        Panels[i]->installEventFilter(this);
    }
    Panels[0]->setText(QString::fromUtf8(kLegendaPainel));
    Panels[1]->setText(QStringLiteral("Usuario"));
    Panels[1]->setToolTip(QStringLiteral("Clique aqui para fazer login/logout"));
    Panels[1]->setMinimumWidth(TwipsParaPixels(1500));
    Panels[2]->setText(rt::Format(rt::Now(), QStringLiteral("dd/mm/yyyy")));
    Panels[2]->setMinimumWidth(TwipsParaPixels(1200));
    Panels[3]->setMinimumWidth(TwipsParaPixels(1300));
    StatusBar1->addWidget(Panels[0], 1);
    StatusBar1->addPermanentWidget(Panels[1]);
    StatusBar1->addPermanentWidget(Panels[2]);
    StatusBar1->addPermanentWidget(Panels[3]);
}

QAction* frmMenu::entrada(const QString& nome) const
{
    if (QAction* a = m_entradas.value(nome))
        return a;
    if (QMenu* m = m_menus.value(nome))
        return m->menuAction();
    return nullptr;
}

QMenu* frmMenu::menu(const QString& nome) const { return m_menus.value(nome); }
QPushButton* frmMenu::botao(const QString& nome) const { return m_botoes.value(nome); }

bool frmMenu::entradaHabilitada(const QString& nome) const
{
    if (QPushButton* b = botao(nome))
        return b->isEnabled();
    QAction* a = entrada(nome);
    return a && a->isEnabled();
}

bool frmMenu::entradaVisivel(const QString& nome) const { return visivel(nome); }

bool frmMenu::visivel(const QString& nome) const
{
    if (QPushButton* b = botao(nome))
        return !b->isHidden();
    QAction* a = entrada(nome);
    return a && a->isVisible();
}

void frmMenu::habilita(const QString& nome, bool valor) { m_habilitado.insert(nome, valor); }

void frmMenu::exibe(const QString& nome, bool valor)
{
    if (QPushButton* b = botao(nome))
        b->setVisible(valor);
    else if (QAction* a = entrada(nome))
        a->setVisible(valor);
}

// Whether what the command opens exists in this build: a window lands with its screen, which
// registers its form. Commands without a window are always there.
bool frmMenu::disponivel(const QString& nome) const
{
    const Comando* c = comandoDaEntrada(nome);
    if (!c)
        c = comandoDoBotao(nome);
    if (!c)
        return true;
    const char* janela = c->janela ? c->janela : janelaDe(QLatin1String(c->entrada));
    return !janela || Forms::exists(QLatin1String(janela));
}

void frmMenu::Form_Load()
{
    RestauraPosicaoForm(this);
    bolVerificaVersao = true;
    bolLoginExibido = false;
    setHeight(1905);
    // Every command stays off until the first activation has decided, so nothing can be reached
    // before the login.
    for (auto it = m_entradas.cbegin(); it != m_entradas.cend(); ++it) {
        m_habilitadoProjeto.insert(it.key(), true);
        it.value()->setEnabled(livreSemLogin(it.key()));
    }
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it) {
        m_habilitadoProjeto.insert(it.key(), true);
        it.value()->setEnabled(livreSemLogin(it.key()));
    }
    tmrUpdate->start();
}

void frmMenu::mostraLogin(bool modal)
{
    auto* login = Forms::get<frmLoginUsuario>(QStringLiteral("frmLoginUsuario"));
    if (!login)
        return;
    login->RecebeConexaoBD(cnLocal);
    // The wait box of the start-up's last opening would sit under the login, still "trying".
    if (modal)
        fechaAguarde();
    ExibeForm(*login, modal);
    if (modal)
        Forms::unload(QStringLiteral("frmLoginUsuario"));
}

bool frmMenu::event(QEvent* e)
{
    if (e->type() != QEvent::WindowActivate)
        return Form::event(e);
    m_ativacaoDoSistema = true;
    const bool r = Form::event(e);
    m_ativacaoDoSistema = false;
    return r;
}

void frmMenu::Form_Activate()
{
    // The activation shows modal dialogs (the login, the update); run inside the window system's
    // activation event, their loops could delete the window that was active before while Qt still
    // works on it. It runs right after that event instead.
    if (m_ativacaoDoSistema) {
        QTimer::singleShot(0, this, [this] { ativa(); });
        return;
    }
    ativa();
}

void frmMenu::ativa()
{
    // Showing the login or the update dialog re-activates this window when they close; the running
    // activation applies the outcome itself.
    // Reached inside the pump of a run that holds its transaction, the activation's dialogs and its
    // version re-check (which may reopen both connections) would act under the run: they wait for the
    // next activation.
    if (m_ativando || isUnloading() || ProgramaEncerrado() || TransacaoAberta())
        return;
    m_ativando = true;
    const auto fim = qScopeGuard([this] {
        m_ativando = false;
        // A session began on other databases meanwhile (a reconnection's location dialog): its
        // login comes with an activation of its own.
        if (m_reativar && !isUnloading() && !ProgramaEncerrado()) {
            m_reativar = false;
            QTimer::singleShot(0, this, [this] { ativa(); });
        }
        // However the activation ended (a failure, the update refused), with nobody logged in
        // nothing that reaches data stays usable.
        if (lngIDUsuario <= 0 && !isUnloading())
            bloqueiaSemLogin();
    });

    bool aplica = true;
    try {
        if (VerificaFormCarregado(QStringLiteral("frmSATs")))
            Forms::unload(QStringLiteral("frmSATs"));

        if (!bolLoginExibido) {
            // Marked before the dialog: a session begun on other databases while it waits asks again.
            bolLoginExibido = true;
            mostraLogin(true);
            if (lngVersaoBanco < lngVersaoPrograma && lngDireitosUsuario == kTodosDireitos)
                CriaNovosCampos();
        }

        if (bolSairPrograma) {
            unload();
            return;
        }

        lngVersaoPrograma = kVersaoPrograma;
        if (lngIDUsuario > 0) {
            Panels[1]->setText(strNomeUsuario);
        } else {
            Panels[1]->setText(QStringLiteral("-x-"));
            lngDireitosUsuario = 0;
        }
        Panels[3]->setText(QStringLiteral("Versão ") + FormataVersao(lngVersaoPrograma));

        // The re-check the timer armed reads the database and may reopen both connections: like the
        // timer's own acts it runs only at the top level, and stays armed for an activation there.
        if (bolVerificaVersao && lacos::NoLacoDaJanela(this, JanelasQueRecebemConexao()) && !verificaVersao())
            return;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmMenu.Form_Activate - Erro: ") + QString::fromLocal8Bit(e.what()));
        aplica = false;
    }
    if (ProgramaEncerrado() || isUnloading())
        return;

    if (aplica) {
        if (!VerificaDireito(dirFinancas))
            bolModoDiscreto = true;
        aplicaEstados();
    }

    // Final block.
    if (isMinimized() || isMaximized())
        showNormal();
    if (bolERPBaaN)
        bolERPBaaN = VerificaDireito(dirFinancas);
    AjustaBotoesSistema();
    // The month's ERP project codes, once per run (after the first login dialog).
    if (!bolProjetosVerificados && bolLoginExibido)
        VerificaProjetosMes();
}

// The version re-check of the activation. False when the activation ends here.
bool frmMenu::verificaVersao()
{
    bolVerificaVersao = false;
    bool leuVersao = true;
    lngVersaoBanco = BuscaVersaoGestrix(&leuVersao);
    if (!leuVersao || lngVersaoBanco == 0) {
        // No version, or none could be read: the connection is taken as broken and opened again.
        const long deixadas = SessoesDeixadas();
        if (!reabreConexoes(true, deixadas) || SessoesDeixadas() != deixadas)
            return false;
    }
    lngVersaoWeb = lngVersaoBanco;
    if (lngVersaoWeb > lngVersaoPrograma) {
        ExibeFormUpdate();
        if (bolSairPrograma) {
            unload();
            return false;
        }
    }
    if (lngVersaoWeb > lngVersaoPrograma) {
        for (const char* n : kBloqueadosPorVersao) {
            m_habilitadoProjeto.insert(QLatin1String(n), false);
            if (QPushButton* b = botao(QLatin1String(n)))
                b->setEnabled(false);
            else if (QAction* a = entrada(QLatin1String(n)))
                a->setEnabled(false);
        }
        fechaAguarde();
        return false;
    }
    return true;
}

void frmMenu::aplicaEstados()
{
    const bool portal = cnWeb != nullptr;
    const auto d = [](short n) { return VerificaDireito(n); };
    const auto bit = [](short n) { return VerificaConfiguracao(n); };
    m_habilitado.clear();

    // Enabled states from the rights (and the portal).
    habilita(QStringLiteral("mnuSeriesEconomicas"), d(dirParametrosTarifas) && (portal || bit(cfgBloqueiaZentrova)));
    for (const char* n : {"mnuSubstations", "mnuGateways", "mnuQueimados"})
        habilita(QLatin1String(n), d(dirCadastroGateways) && portal);
    habilita(QStringLiteral("mnuParametros"), d(dirParametrosTarifas) && portal);
    for (const char* n : {"mnuGrupos", "mnuContratosWeb", "menuUsersKPZ", "mnuTarefasZentrova"})
        habilita(QLatin1String(n), d(dirAcessarZentrova) && portal);
    for (const char* n : {"mnuTrocaGWs", "mnuTransDados", "mnuImportaExcel"})
        habilita(QLatin1String(n), d(dirApagarDadosMedicao) && portal);
    habilita(QStringLiteral("mnuContratos"), d(dirContratosClientes));
    habilita(QStringLiteral("mnuRanking"), d(dirFinancas));
    habilita(QStringLiteral("mnuFaturasEmit"), d(dirFinancas));
    habilita(QStringLiteral("mnuOfertas"), d(dirContratosClientes));
    habilita(QStringLiteral("mnuModelosContratos"), d(dirModelosContratos));
    habilita(QStringLiteral("mnuParContratuais"), d(dirModelosContratos));
    habilita(QStringLiteral("mnuIndicadores"), d(dirFinancas));
    habilita(QStringLiteral("mnuPrecosMAE"), d(dirFinancas) && portal);
    habilita(QStringLiteral("mnuFeriados"), d(dirParametrosTarifas) && (portal || bit(cfgBloqueiaZentrova)));
    habilita(QStringLiteral("mnuBuscaClientes"), d(dirPesquisarClientes) && portal);
    habilita(QStringLiteral("mnuWeb"), portal);
    habilita(QStringLiteral("cmdOfertas"), d(dirContratosClientes));
    habilita(QStringLiteral("cmdGateways"), d(dirCadastroGateways) && portal);
    habilita(QStringLiteral("cmdContratos"), d(dirContratosClientes));
    habilita(QStringLiteral("cmdFaturas"), d(dirFinancas));
    habilita(QStringLiteral("cmdAgentesCCEE"), true);
    habilita(QStringLiteral("cmdContratosCCEE"), d(dirContratosClientes));
    habilita(QStringLiteral("cmdAtivosCCEE"), d(dirAplicativosCCEE));
    habilita(QStringLiteral("cmdCSVImport"), d(dirAplicativosCCEE) && d(dirApagarDadosMedicao));
    habilita(QStringLiteral("cmdPrecosMAE"), d(dirFinancas) && portal);

    exibe(QStringLiteral("mnuUsuarios"), lngDireitosUsuario == kTodosDireitos);
    exibe(QStringLiteral("mnuMudaSenha"), lngIDUsuario > 0);
    exibe(QStringLiteral("mnuParametros"), !bit(cfgBloqueiaZentrova));
    exibe(QStringLiteral("mnuOfertas"), !bit(cfgBloqueiaOPs));
    exibe(QStringLiteral("cmdOfertas"), !bit(cfgBloqueiaOPs));
    exibe(QStringLiteral("menuUsersKPZ"), d(dirAcessarZentrova));
    AtualizaBarraStatus();
    fechaAguarde();

    // Buttons and menus that follow the configuration.
    exibe(QStringLiteral("cmdSATs"), !bit(cfgBloqueiaSATs));
    exibe(QStringLiteral("cmdOrdemProducao"), !bit(cfgBloqueiaOPs));
    exibe(QStringLiteral("cmdGateways"), !bit(cfgBloqueiaZentrova) && !bit(cfgBloqueiaGWs));
    exibe(QStringLiteral("mnuWeb"), !bit(cfgBloqueiaZentrova));
    exibe(QStringLiteral("mnuProdutos"), !bit(cfgBloqueiaProdutos));
    exibe(QStringLiteral("mnuGestao"), visivel(QStringLiteral("cmdOrdemProducao")));
    exibe(QStringLiteral("cmdFaturas"), true);

    // The Gestão group.
    if (!visivel(QStringLiteral("mnuGestao"))) {
        exibe(QStringLiteral("cmdFranquias"), false);
        exibe(QStringLiteral("mnuFranquias"), false);
    } else {
        exibe(QStringLiteral("mnuFranquias"), !bit(cfgBloqueiaFranquias));
        for (const char* n : {"mnuSubstations", "mnuGateways", "mnuQueimados", "mnuGrupos", "mnuContratosWeb"})
            exibe(QLatin1String(n), !bit(cfgBloqueiaGWs));
        exibe(QStringLiteral("mnuContratos"), !bit(cfgBloqueiaContratos));
        exibe(QStringLiteral("mnuFaturasEmit"), !bit(cfgBloqueiaFaturas));
        exibe(QStringLiteral("mnuSuporte"), !bit(cfgBloqueiaContratos));
        exibe(QStringLiteral("mnuProducao"), true);
        exibe(QStringLiteral("mnuServicos"), !bit(cfgBloqueiaSATs));
        exibe(QStringLiteral("mnuModelosContratos"), !bit(cfgBloqueiaContratos));
        exibe(QStringLiteral("cmdContratos"), !bit(cfgBloqueiaContratos));
        exibe(QStringLiteral("cmdFaturas"), !bit(cfgBloqueiaFaturas));
        exibe(QStringLiteral("cmdFranquias"), !bit(cfgBloqueiaFranquias));
    }

    exibe(QStringLiteral("mnuWeb"), !bit(cfgBloqueiaZentrova));
    exibe(QStringLiteral("mnuUtil"), true);
    exibe(QStringLiteral("mnuReajustes"), true);
    exibe(QStringLiteral("mnuBancos"), true);

    // The Utilitários group.
    exibe(QStringLiteral("mnuBuscaClientes"), !bit(cfgBloqueiaZentrova));
    exibe(QStringLiteral("mnuPrecosMAE"), !bit(cfgBloqueiaZentrova));
    exibe(QStringLiteral("mnuTarefasZentrova"), !bit(cfgBloqueiaZentrova));
    exibe(QStringLiteral("mnuIndicadores"), !bit(cfgBloqueiaIndicadores));
    exibe(QStringLiteral("mnuTrocaGWs"), !bit(cfgBloqueiaZentrova) && !bit(cfgBloqueiaGWs));
    exibe(QStringLiteral("mnuTransDados"), !bit(cfgBloqueiaZentrova) && !bit(cfgBloqueiaGWs));

    // Every command: its rule (or its design-time state), what it opens existing in this build, and
    // somebody logged in unless it touches no data at all.
    const bool logado = lngIDUsuario > 0;
    auto aplica = [&](const QString& nome, auto* controle) {
        const bool regra = m_habilitado.value(nome, m_habilitadoProjeto.value(nome, true));
        controle->setEnabled(regra && disponivel(nome) && (logado || livreSemLogin(nome)));
    };
    for (auto it = m_entradas.cbegin(); it != m_entradas.cend(); ++it)
        aplica(it.key(), it.value());
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it)
        aplica(it.key(), it.value());
    // The portal menu itself follows the portal only.
    if (QAction* web = entrada(QStringLiteral("mnuWeb")))
        web->setEnabled(portal);
}

void frmMenu::bloqueiaSemLogin()
{
    for (auto it = m_entradas.cbegin(); it != m_entradas.cend(); ++it)
        if (!livreSemLogin(it.key()))
            it.value()->setEnabled(false);
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it)
        if (!livreSemLogin(it.key()))
            it.value()->setEnabled(false);
}

void frmMenu::AtualizaBarraStatus()
{
    if (bolModoDiscreto && lngDireitosUsuario == kTodosDireitos)
        Panels[0]->setText(QStringLiteral("Modo Discreto"));
    else
        Panels[0]->setText(QString::fromUtf8(kLegendaPainel));
    if (!bolConectadoWeb && !VerificaConfiguracao(cfgBloqueiaZentrova))
        Panels[0]->setText(QStringLiteral("Sem acesso ao banco de dados Zentrova"));
}

void frmMenu::MostraStatus(const QString& texto) { Panels[0]->setText(texto); }

bool frmMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i)
            if (objeto == Panels[i] && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
                StatusBar1_PanelClick(i + 1);
                return true;
            }
    }
    return Form::eventFilter(objeto, evento);
}

void frmMenu::StatusBar1_PanelClick(int indice)
{
    if (indice < 1 || indice > 4 || TransacaoAberta())
        return;
    // The panel is known by its text: of panels with the same text the last one counts.
    const QString texto = Panels[indice - 1]->text();
    int painel = 0;
    for (int i = 0; i < 4; ++i)
        if (Panels[i]->text() == texto)
            painel = i + 1;

    switch (painel) {
    case 1:
        if (lngDireitosUsuario == kTodosDireitos) {
            ExibeDireitos(lngDireitosUsuario, ModoDireitos::Menu);
            if (!isUnloading())
                Form_Activate();
        }
        break;
    case 2:
        if (lngIDUsuario != 0) {
            // A window left open would go on reading and changing data for nobody: every other
            // window closes first, each with its own questions; one that keeps its input keeps the
            // user logged in.
            if (!Forms::unloadAll({QStringLiteral("frmMenu")}))
                break;
            EncerraLogin();
            Panels[1]->setText(QStringLiteral("-x-"));
            Form_Activate();
        } else {
            mostraLogin(false);
            if (lngIDUsuario > 0)
                Form_Activate();
        }
        break;
    case 4:
        ExibeFormUpdate();
        break;
    default:
        break;
    }
}

void frmMenu::tmrUpdate_Timer()
{
    if (ProgramaEncerrado())
        return;
    // The date panel follows the clock past midnight.
    Panels[2]->setText(rt::Format(rt::Now(), QStringLiteral("dd/mm/yyyy")));
    ++lngSegundos;
    ++lngTempoOcioso;
    if (lngSegundos % 60 == 0)
        bolVerificaVersao = true;
    if (lngSegundos > 900)
        lngSegundos = 0;
    m_reconexaoPendente = m_reconexaoPendente || lngTempoOcioso > 900;
    m_transferenciaPendente = m_transferenciaPendente || (lngTempoOcioso % 15 == 0 && lngTempoOcioso > 180);
    // The reconnection and the replay wait for the top level, where this window waits: a tick inside
    // a box, a modal window or a pump would release the connections, or send a statement on one, under
    // code that is still using them (the login and the other windows handed the new connection hold
    // nothing across their loop). Nor do they run under another window's open transaction: they would
    // be taken back with it, or end it.
    const lacos::Tick tick(tmrUpdate, JanelasQueRecebemConexao());
    if (!tick.podeAgir() || TransacaoAberta())
        return;
    if (m_reconexaoPendente) {
        m_reconexaoPendente = false;
        reconecta();
    }
    if (ProgramaEncerrado())
        return;
    if (m_transferenciaPendente) {
        m_transferenciaPendente = false;
        TransfereSQLWeb();
    }
    // A statement the portal refused (in this replay or in an action's) is told here, where the person
    // is at the program and nothing holds the database.
    AvisaRecusasDoPortal();
}

// Windows that were handed the business connection keep working on the new one: a login left open
// through a reconnection could otherwise never succeed.
void frmMenu::entregaNovaConexao()
{
    if (auto* login = qobject_cast<frmLoginUsuario*>(Forms::find(QStringLiteral("frmLoginUsuario"))))
        login->RecebeConexaoBD(cnLocal);
    if (auto* senha = qobject_cast<frmMudaSenha*>(Forms::find(QStringLiteral("frmMudaSenha"))))
        senha->RecebeConexaoBD(cnLocal);
    if (Form* lista = Forms::find(QStringLiteral("frmListaUsers"))) {
        if (auto* l = qobject_cast<frmListaUsers*>(lista))
            l->RecebeConexaoBD(cnLocal);
    }
}

void frmMenu::reconecta()
{
    // A tick that arrives while the reconnection waits in a dialog (the database location dialog) or
    // in a pump does not start a second one: it is not at the top level.
    // The progress goes to the status bar, whatever the idle count is by now: a reconnection that
    // waited for the top level while a window was open starts after that window's closing put the
    // count back to 0.
    const ReconexaoOciosa ociosa;
    const long deixadas = SessoesDeixadas();
    if (reabreConexoes(true, deixadas) && SessoesDeixadas() == deixadas) {
        // The same databases: the session goes on, its name caches read again at their next use.
        bolCacheProdutos = false;
        bolCacheEmpresas = false;
    }
    // Also when the program was kept running (a window holds input): try again after another idle
    // period.
    lngTempoOcioso = 0;
}

bool frmMenu::reabreConexoes(bool fechaAntes, long deixadas)
{
    // Settings changed outside the program name other databases: the session leaves the former ones
    // while their connections still stand, so what a closing window saves goes where it was read. A
    // window that keeps its input keeps the session on them, and nothing is reopened.
    const bool outros = OutrosBancos(BancosConfigurados());
    if (outros && !DeixaBancosDaSessao()) {
        MsgBox(QString::fromUtf8("O arquivo de configuração aponta agora para outro banco de dados: o programa passa a usá-lo "
                                 "quando as janelas abertas forem fechadas."),
               vbExclamation);
        return false;
    }
    if (fechaAntes || outros)
        CloseDB();
    if (!OpenDB()) {
        EncerraAposFalhaConexao();
        return false;
    }
    if (SessoesDeixadas() != deixadas) {
        iniciaSessao();
        return !ProgramaEncerrado();
    }
    if (!VerificaConfiguracao(cfgBloqueiaZentrova))
        OpenDB_Web();
    entregaNovaConexao();
    return true;
}

void frmMenu::iniciaSessao()
{
    // The portal connection went with the former databases; an installation without the portal
    // keeps none.
    if (!cnWeb)
        bolConectadoWeb = false;
    if (!LeDadosDoBanco(false))
        return;
    // What the former databases' version took away, what their installation showed, and the re-check,
    // start again as at the start.
    for (auto it = m_habilitadoProjeto.begin(); it != m_habilitadoProjeto.end(); ++it)
        it.value() = true;
    exibicaoDeProjeto();
    bolVerificaVersao = true;
    bolLoginExibido = false;
    Panels[1]->setText(QStringLiteral("-x-"));
    if (m_ativando)
        m_reativar = true;
    else
        Form_Activate();
}

void frmMenu::AjustaBotao(QPushButton* b, long& proximaPosicao)
{
    if (!b || isMinimized() || proximaPosicao > kLimiteLinha)
        return;
    if (!b->isHidden()) {
        b->move(TwipsParaPixels(proximaPosicao), botao(QStringLiteral("cmdEmpresas"))->y());
        proximaPosicao += kPassoBotao;
    }
}

void frmMenu::AjustaBotoesSistema()
{
    if (isMinimized())
        return;
    long proxima = kPrimeiraPosicao;
    for (const char* n : kBotoesLinha)
        AjustaBotao(botao(QLatin1String(n)), proxima);
    if (proxima > kLimiteLinha)
        setWidth(int(proxima + 180));
    setHeight(1995);
}

void frmMenu::executa(const QString& nome)
{
    // Inside the pump of a run that holds its transaction, a command would act inside the run's work
    // (the database dialog reopens both connections under it): refused as its click is, not queued.
    if (botaoSemAcao(nome) || TransacaoAberta())
        return;
    // A command that is off (a shortcut, a test, a queued click) does nothing.
    QPushButton* b = botao(nome);
    QAction* a = b ? nullptr : entrada(nome);
    if ((b && !b->isEnabled()) || (a && !a->isEnabled()) || (!a && !b))
        return;

    const Comando* c = b ? comandoDoBotao(nome) : comandoDaEntrada(nome);
    if (!c)
        return;
    const QString e = QLatin1String(c->entrada);
    if (e == u"mnuSair") {
        unload();
    } else if (e == u"mnuParametros") {
        MsgBox(QString::fromUtf8("Esta tela foi desabilitada. Verifique se o recurso que procura não está na Zentrova."),
               vbInformation | vbOKOnly, QString::fromUtf8("Atenção"));
    } else if (e == u"mnuTarefasZentrova") {
        MsgBox(QString::fromUtf8("Esta tela foi desabilitada. Caso tenha alguma dúvida ou sugestão procure a equipe "
                                 "de desenvolvimento."),
               vbInformation | vbOKOnly, QString::fromUtf8("Atenção"));
    } else if (e == u"mnuReajustes") {
        mnuReajustes_Click();
    } else if (e == u"mnuBancos") {
        mnuBancos_Click();
    } else {
        abreJanela(*c);
    }
}

void frmMenu::abreJanela(const Comando& c)
{
    const QString nome = QLatin1String(c.janela);
    const QString entrada = QLatin1String(c.entrada);
    try {
        if (c.contexto >= 0)
            lngContextoTela = c.contexto;
        if (c.aguarde)
            MostraAguarde(QString(), false);
        // A modeless window open already is shown again as it stands, with what was typed in it (its
        // entry hands it again only what it was opened with); a modal one is opened through the one way
        // a road opens a window, which leaves one open as it is.
        Form* f = c.modal ? CarregaJanelaLivre(nome) : Forms::load(nome);
        if (!f) {
            fechaAguarde();
            return;
        }
        // What some windows must be handed before they are shown (again).
        bool preparado = true;
        if (nome == u"frmMudaSenha") {
            if (auto* m = qobject_cast<frmMudaSenha*>(f))
                m->RecebeConexaoBD(cnLocal);
        } else if (nome == u"frmListaUsers") {
            auto* lista = qobject_cast<frmListaUsers*>(f);
            preparado = lista != nullptr;
            if (lista)
                lista->RecebeConexaoBD(cnLocal);
        } else if (nome == u"frmListaGruposKPZ") {
            preparado = QMetaObject::invokeMethod(f, "DefineUsuario", Qt::DirectConnection, Q_ARG(long, 0L),
                                                  Q_ARG(QString, QString()));
        } else if (nome == u"frmSATs") {
            preparado = f->metaObject()->indexOfProperty("lngIDEmpresa") >= 0 &&
                        f->setProperty("lngIDEmpresa", QVariant::fromValue<long>(0));
        }
        if (!preparado) {
            GravaLog(QStringLiteral("frmMenu.") + entrada + QStringLiteral("_Click - Erro: ") + nome +
                     QString::fromUtf8(" não recebeu os dados de abertura"));
            fechaAguarde();
            Forms::unload(nome);
        } else if (nome == u"frmImportaHistoricoDemandasXLS") {
            // Shown directly: this one does not count as activity for the idle count.
            f->exec();
        } else {
            ExibeForm(*f, c.modal);
        }
    } catch (const std::exception& ex) {
        GravaLog(QStringLiteral("frmMenu.") + entrada + QStringLiteral("_Click - Erro: ") +
                 QString::fromLocal8Bit(ex.what()));
    }
    if (c.voltaContexto)
        lngContextoTela = 0;
}

void frmMenu::mnuReajustes_Click()
{
    Form* f = CarregaJanelaLivre(QStringLiteral("frmReajustes"));
    if (!f)
        return;
    const QDate hoje = QDate::currentDate();
    const QDateTime inicio = rt::DataHora(QDate(hoje.year() - 1, 1, 1));
    // Value 0, from 1 January of last year to now, index code 1, frequency code 2.
    const bool ok = QMetaObject::invokeMethod(f, "RecebeDadosReajuste", Qt::DirectConnection, Q_ARG(double, 0.0),
                                              Q_ARG(QDateTime, inicio), Q_ARG(QDateTime, rt::Now()),
                                              Q_ARG(int, 1), Q_ARG(int, 2));
    if (!ok) {
        GravaLog(QString::fromUtf8("frmMenu.mnuReajustes_Click - Erro: frmReajustes não recebeu os dados de abertura"));
        Forms::unload(QStringLiteral("frmReajustes"));
        return;
    }
    ExibeForm(*f, true);
}

void frmMenu::mnuBancos_Click()
{
    Form* f = Forms::load(QStringLiteral("frmBancoDados2"));
    if (!f)
        return;
    // The dialog's "Ok" leaves the session when it points at other databases (frmBancoDados2).
    const long deixadas = SessoesDeixadas();
    ExibeForm(*f, true);
    auto* dialogo = qobject_cast<frmBancoDados2*>(Forms::find(QStringLiteral("frmBancoDados2")));
    const bool salvou = dialogo && dialogo->SalvouBDs;
    Forms::unload(QStringLiteral("frmBancoDados2"));
    if (!reabreConexoes(salvou, deixadas) || SessoesDeixadas() != deixadas)
        return;
    Form_Activate();
}

bool frmMenu::Form_QueryUnload()
{
    // Every other window closes first, each with its own questions. A window whose person chose to
    // stay (unsaved input) keeps the program open.
    if (!Forms::unloadAll({QStringLiteral("frmMenu")}))
        return false;
    SalvaPosicaoForm(this);
    return true;
}

bool frmMenu::Form_Unload()
{
    tmrUpdate->stop();
    EncerraPrograma();
    return true;
}
