#include "portal/points/frmManutencao.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/app/DonosEntregues.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/points/frmIntFaturas.h"
#include "core/app/modEmail.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/text/modUtilitarios.h"
#include "portal/points/modCorrecaoDados.h"
#include "portal/points/modManutencaoPonto.h"
#include "portal/services/modTarefas.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modVinculoGateway.h"
#include "shell/modDireitos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmManutencao);

namespace {

const QString kNomeManutencao = QStringLiteral("frmManutencao");

const char* const kNaoAutorizado = "Você não está autorizado a executar esta operação !!!";
// The task-scheduling dialog's code for this window.
constexpr int kOrigemAgendaManutencao = 2;

const char* const kAcessoNegado = "Acesso negado para esta função.";
const char* const kTarefaAgendada = "Tarefa agendada com sucesso !!!";
const QString kMascaraDataOperacao = QStringLiteral("dd/mm/yyyy hh:nn");

// Virtual points: their offsets and gateway link are kept here.
constexpr long kTipoPontoVirtual = 1002;

QLabel* rotuloManutencao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

QToolButton* figuraManutencao(QWidget* pai, const char* nome, QStyle::StandardPixmap icone, const QString& dica)
{
    QToolButton* b = NovoBotaoFigura(pai, QLatin1String(nome), icone, dica);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QGroupBox* quadroManutencao(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* q = new QGroupBox(titulo, pai);
    q->setObjectName(QLatin1String(nome));
    q->setFixedWidth(TwipsParaPixels(6975));
    return q;
}

} // namespace

frmManutencao::frmManutencao() : Form(kNomeManutencao)
{
    setWindowTitle(QString::fromUtf8("Manutenção de Pontos de Medição"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    // ---- menus --------------------------------------------------------------------------------
    barraMenus = new QMenuBar(this);
    barraMenus->setObjectName(QStringLiteral("barraMenus"));
    auto* mnuConfig = barraMenus->addMenu(QString::fromUtf8("&Configuração"));
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    novaEntrada(mnuConfig, "mnuRenomeia", QString::fromUtf8("&Renomeia Ponto de Medição"));
    novaEntrada(mnuConfig, "mnuWebService", QStringLiteral("&Parametriza Web Service"));
    novaEntrada(mnuConfig, "mnuVirtuais", QStringLiteral("Parametriza O&ff-Set Virtuais"));
    novaEntrada(mnuConfig, "mnuLigaGateway", QStringLiteral("Associa a Gate&way"));
    novaEntrada(mnuConfig, "mnuEmpresaDona", QStringLiteral("Define Empresa Dona do Ponto"));
    mnuConfig->addSeparator()->setObjectName(QStringLiteral("linha"));
    novaEntrada(mnuConfig, "mnuSair", QStringLiteral("&Fechar Janela"));
    auto* mnuAnalises = barraMenus->addMenu(QString::fromUtf8("&Análises"));
    mnuAnalises->setObjectName(QStringLiteral("mnuAnalises"));
    novaEntrada(mnuAnalises, "mnufrmDetalhes", QStringLiteral("De&talhes do Ponto de Medição"));
    novaEntrada(mnuAnalises, "mnuSemanaMAE", QStringLiteral("Co&nsumo Semanal MAE"));
    novaEntrada(mnuAnalises, "mnuTarefasServ", QStringLiteral("&Tarefas executadas pelo Servidor"));
    // "&Salvar" keeps Alt+S: the menu takes the letter before it.
    auto* mnuAcoes = barraMenus->addMenu(QString::fromUtf8("Açõ&es"));
    mnuAcoes->setObjectName(QStringLiteral("mnuAcoes"));
    novaEntrada(mnuAcoes, "mnuConsolida", QString::fromUtf8("C&onsolida Ponto de Medição"));
    novaEntrada(mnuAcoes, "mnuDetalhes", QString::fromUtf8("Recalcula Detalhes &Históricos"));
    novaEntrada(mnuAcoes, "mnuMetaConsumo", QStringLiteral("R&ecalcula Meta de Consumo"));
    novaEntrada(mnuAcoes, "mnuAgendaTarefa", QStringLiteral("Agenda Tarefa para o Ponto"));
    novaEntrada(mnuAcoes, "mnuApagaPonto", QString::fromUtf8("&Deleta Ponto de Medição"));
    novaEntrada(mnuAcoes, "mnuIncluiDadosFatura", QStringLiteral("Inclui Dados da Fatura de Energia"));
    novaEntrada(mnuAcoes, "mnuRelSemanal", QString::fromUtf8("Reconstrói Relatório Semanal"));
    mnuAcoes->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    novaEntrada(mnuAcoes, "mnuGMM", QString::fromUtf8("Configura memória de massa"));

    // The commands of this build; every other entry stays disabled.
    m_comandos.insert(entrada(QStringLiteral("mnuRenomeia")), [this] { mnuRenomeia_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuWebService")), [this] { mnuWebService_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuVirtuais")), [this] { mnuVirtuais_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuLigaGateway")), [this] { mnuLigaGateway_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuEmpresaDona")), [this] { mnuEmpresaDona_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuSair")), [this] { unload(); });
    m_comandos.insert(entrada(QStringLiteral("mnuIncluiDadosFatura")), [this] { mnuIncluiDadosFatura_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuApagaPonto")), [this] { mnuApagaPonto_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnufrmDetalhes")), [this] { mnufrmDetalhes_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuTarefasServ")), [this] { mnuTarefasServ_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuConsolida")), [this] { mnuConsolida_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuDetalhes")), [this] { mnuDetalhes_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuMetaConsumo")), [this] { mnuMetaConsumo_Click(); });
    m_comandos.insert(entrada(QStringLiteral("mnuRelSemanal")), [this] { mnuRelSemanal_Click(); });
    // Entries that open windows of other screens work once those windows are registered.
    if (Forms::exists(QStringLiteral("frmSemanaMAE")))
        m_comandos.insert(entrada(QStringLiteral("mnuSemanaMAE")), [this] { mnuSemanaMAE_Click(); });
    if (Forms::exists(QStringLiteral("frmAgendaTarefa")))
        m_comandos.insert(entrada(QStringLiteral("mnuAgendaTarefa")), [this] { mnuAgendaTarefa_Click(); });
    if (Forms::exists(QStringLiteral("frmProgGMM")))
        m_comandos.insert(entrada(QStringLiteral("mnuGMM")), [this] { mnuGMM_Click(); });
    for (auto it = m_entradas.cbegin(); it != m_entradas.cend(); ++it) {
        QAction* a = it.value();
        a->setEnabled(m_comandos.contains(a));
        connect(a, &QAction::triggered, this, [this, a] {
            if (const auto c = m_comandos.value(a))
                c();
        });
    }
    // Deletion is for two privileged users only, whatever their rights.
    entrada(QStringLiteral("mnuApagaPonto"))->setEnabled(false);

    // ---- point frame --------------------------------------------------------------------------
    frmPonto = quadroManutencao(this, "frmPonto", QString::fromUtf8("Dados do Ponto de Medição"));
    Label1 = rotuloManutencao(frmPonto, "Label1", QStringLiteral("Controlador:"));
    lblControlador = rotuloManutencao(frmPonto, "lblControlador", QString());
    Label3 = rotuloManutencao(frmPonto, "Label3", QString::fromUtf8("Ponto de Medição:"));
    lblSubestacao = rotuloManutencao(frmPonto, "lblSubestacao", QString());
    for (QLabel* l : {lblControlador, lblSubestacao}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // As long as a point's SUBSTATIONNAME holds.
    txtNomePonto = NovaCaixaTexto(frmPonto, QStringLiteral("txtNomePonto"), 50);
    txtNomePonto->hide();
    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), frmPonto);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdSalvar->hide();
    auto* gp = new QGridLayout(frmPonto);
    gp->addWidget(Label1, 0, 0);
    gp->addWidget(lblControlador, 0, 1);
    gp->addWidget(Label3, 1, 0);
    gp->addWidget(lblSubestacao, 1, 1);
    gp->addWidget(txtNomePonto, 1, 1);
    gp->addWidget(cmdSalvar, 2, 1, Qt::AlignRight);
    gp->setColumnStretch(1, 1);
    frmPonto->setMinimumHeight(TwipsParaPixels(1245));

    // ---- panels -------------------------------------------------------------------------------
    // The corrections of stored data live in "Operação".
    frmOperacao = quadroManutencao(this, "frmOperacao", QString::fromUtf8("Operação"));
    cboAcao = new QComboBox(frmOperacao);
    cboAcao->setObjectName(QStringLiteral("cboAcao"));
    lblData = rotuloManutencao(frmOperacao, "lblData", QStringLiteral("Data:"));
    txtData = NovaCaixaTexto(frmOperacao, QStringLiteral("txtData"), 20);
    lblDtFinal = rotuloManutencao(frmOperacao, "lblDtFinal", QStringLiteral("Data Final:"));
    txtDtFinal = NovaCaixaTexto(frmOperacao, QStringLiteral("txtDtFinal"), 20);
    cmdAcao = new QPushButton(QString::fromUtf8("Executar operação"), frmOperacao);
    cmdAcao->setObjectName(QStringLiteral("cmdAcao"));
    auto* go = new QGridLayout(frmOperacao);
    go->addWidget(cboAcao, 0, 0, 1, 4);
    go->addWidget(lblData, 1, 0);
    go->addWidget(txtData, 1, 1);
    go->addWidget(lblDtFinal, 1, 2);
    go->addWidget(txtDtFinal, 1, 3);
    go->addWidget(cmdAcao, 2, 3, Qt::AlignRight);
    go->setColumnStretch(1, 1);
    go->setColumnStretch(3, 1);

    frmNovoIntervalo = quadroManutencao(this, "frmNovoIntervalo", QString::fromUtf8("Correção de Dados Armazenados"));
    lblDataIntervalo = rotuloManutencao(frmNovoIntervalo, "lblDataIntervalo", QString());
    {
        QFont f = lblDataIntervalo->font();
        f.setBold(true);
        lblDataIntervalo->setFont(f);
        lblDataIntervalo->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 8);
        lblDataIntervalo->setAlignment(Qt::AlignCenter);
    }
    Image1 = figuraManutencao(frmNovoIntervalo, "Image1", QStyle::SP_ArrowLeft, QStringLiteral("Intervalo anterior"));
    Image2 = figuraManutencao(frmNovoIntervalo, "Image2", QStyle::SP_ArrowRight, QString::fromUtf8("Próximo intervalo"));
    txtNovaDemAtiva = NovaCaixaTexto(frmNovoIntervalo, QStringLiteral("txtNovaDemAtiva"), 20);
    txtNovaDemReativa = NovaCaixaTexto(frmNovoIntervalo, QStringLiteral("txtNovaDemReativa"), 20);
    cboPosto = new QComboBox(frmNovoIntervalo);
    cboPosto->setObjectName(QStringLiteral("cboPosto"));
    pctSalvaCobranca = figuraManutencao(frmNovoIntervalo, "pctSalvaCobranca", QStyle::SP_DialogSaveButton,
                                        QStringLiteral("Grava o intervalo"));
    auto* gi = new QGridLayout(frmNovoIntervalo);
    gi->addWidget(rotuloManutencao(frmNovoIntervalo, "lblIntervalo", QStringLiteral("Intervalo:")), 0, 0);
    {
        auto* linha = new QHBoxLayout;
        linha->addWidget(Image1);
        linha->addWidget(lblDataIntervalo);
        linha->addWidget(Image2);
        linha->addStretch(1);
        linha->addWidget(pctSalvaCobranca);
        gi->addLayout(linha, 0, 1, 1, 2);
    }
    gi->addWidget(rotuloManutencao(frmNovoIntervalo, "lblDemAtiva", QStringLiteral("Demanda Ativa:")), 1, 0);
    gi->addWidget(txtNovaDemAtiva, 1, 1);
    gi->addWidget(rotuloManutencao(frmNovoIntervalo, "lblUnidAtiva", QStringLiteral("kW")), 1, 2);
    gi->addWidget(rotuloManutencao(frmNovoIntervalo, "lblDemReativa", QStringLiteral("Demanda Reativa:")), 2, 0);
    gi->addWidget(txtNovaDemReativa, 2, 1);
    gi->addWidget(rotuloManutencao(frmNovoIntervalo, "lblUnidReativa", QStringLiteral("kVAr")), 2, 2);
    gi->addWidget(rotuloManutencao(frmNovoIntervalo, "lblPosto", QString::fromUtf8("Posto Tarifário:")), 3, 0);
    gi->addWidget(cboPosto, 3, 1);
    gi->setColumnStretch(1, 1);

    frmExportacao = quadroManutencao(this, "frmExportacao", QString::fromUtf8("Parâmetros para Exportação de Dados"));
    chkExporta = new QCheckBox(QStringLiteral("Exporta dados via Web Service"), frmExportacao);
    chkExporta->setObjectName(QStringLiteral("chkExporta"));
    txtBancoDados = NovaCaixaTexto(frmExportacao, QStringLiteral("txtBancoDados"), 20);
    txtTabelaBanco = NovaCaixaTexto(frmExportacao, QStringLiteral("txtTabelaBanco"), 20);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), frmExportacao);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* ge = new QGridLayout(frmExportacao);
    ge->addWidget(chkExporta, 0, 0, 1, 3);
    ge->addWidget(rotuloManutencao(frmExportacao, "Label4", QStringLiteral("Banco de Dados:")), 1, 0);
    ge->addWidget(txtBancoDados, 1, 1);
    ge->addWidget(rotuloManutencao(frmExportacao, "Label2", QStringLiteral("Nome da Tabela:")), 2, 0);
    ge->addWidget(txtTabelaBanco, 2, 1);
    ge->addWidget(cmdCancelar, 2, 2, Qt::AlignRight);
    ge->setColumnStretch(1, 1);

    frmVirtuais = quadroManutencao(this, "frmVirtuais", QString::fromUtf8("Parâmetros para Pontos de Medição Virtuais"));
    txtKW = NovaCaixaTexto(frmVirtuais, QStringLiteral("txtKW"), 20);
    txtKW->setText(QStringLiteral("0"));
    txtKVAR = NovaCaixaTexto(frmVirtuais, QStringLiteral("txtKVAR"), 20);
    txtKVAR->setText(QStringLiteral("0"));
    auto* gv = new QGridLayout(frmVirtuais);
    gv->addWidget(rotuloManutencao(frmVirtuais, "Label5", QStringLiteral("KW a ser acrescido em cada intervalo:")), 0, 0);
    gv->addWidget(txtKW, 0, 1);
    gv->addWidget(rotuloManutencao(frmVirtuais, "Label7", QStringLiteral("kW")), 0, 2);
    gv->addWidget(rotuloManutencao(frmVirtuais, "Label6", QStringLiteral("KVAR a ser acrescido em cada intervalo:")), 1, 0);
    gv->addWidget(txtKVAR, 1, 1);
    gv->addWidget(rotuloManutencao(frmVirtuais, "Label8", QStringLiteral("kVAr")), 1, 2);
    gv->setColumnStretch(1, 1);

    frmEmpresaDona = quadroManutencao(this, "frmEmpresaDona", QString::fromUtf8("Empresa dona do ponto de medição"));
    cboLogotipo = new QComboBox(frmEmpresaDona);
    cboLogotipo->setObjectName(QStringLiteral("cboLogotipo"));
    auto* gd = new QGridLayout(frmEmpresaDona);
    gd->addWidget(rotuloManutencao(frmEmpresaDona, "Label14", QStringLiteral("Empresa:")), 0, 0);
    gd->addWidget(cboLogotipo, 0, 1);
    gd->setColumnStretch(1, 1);
    gd->setRowStretch(1, 1);

    for (QGroupBox* q : {frmOperacao, frmExportacao, frmVirtuais, frmEmpresaDona, frmNovoIntervalo})
        q->setMinimumHeight(TwipsParaPixels(1590));

    // Never shown: the task-scheduling dialog answers through them.
    txtTarefa = NovaCaixaTexto(this, QStringLiteral("txtTarefa"), 10);
    txtEmailXLS = NovaCaixaTexto(this, QStringLiteral("txtEmailXLS"), 150);
    txtDataEnvio = NovaCaixaTexto(this, QStringLiteral("txtDataEnvio"), 20);
    txtDataEnvio->setEnabled(false);
    for (QLineEdit* c : {txtTarefa, txtEmailXLS, txtDataEnvio})
        c->hide();
    for (QWidget* c : std::initializer_list<QWidget*>{txtNomePonto, chkExporta, txtBancoDados, txtTabelaBanco, txtKW,
                                                      txtKVAR, cboLogotipo, txtNovaDemAtiva, txtNovaDemReativa,
                                                      cboPosto}) {
        m_camposDosPaineis.insert(c);
        c->installEventFilter(this);
    }

    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(barraMenus);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    principal->addWidget(frmPonto);
    for (QGroupBox* q : {frmOperacao, frmExportacao, frmVirtuais, frmEmpresaDona, frmNovoIntervalo})
        principal->addWidget(q);
    mostraPainel(pnOperacao);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cmdAcao, &QPushButton::clicked, this, [this] { cmdAcao_Click(); });
    connect(cboAcao, &QComboBox::currentIndexChanged, this, [this] { mostraDatasOperacao(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1_Click(); });
    connect(Image2, &QToolButton::clicked, this, [this] { Image2_Click(); });
    connect(pctSalvaCobranca, &QToolButton::clicked, this, [this] { pctSalvaCobranca_Click(); });
    for (QLineEdit* c : {txtData, txtDtFinal}) {
        c->installEventFilter(this);
        FormataDataAoSair(c, kMascaraDataOperacao);
    }
    for (QLineEdit* c : {txtKW, txtKVAR})
        ReescreveAoSair(c, TextoOffSetVirtual);
    connect(chkExporta, &QCheckBox::toggled, this, [this](bool marcado) {
        txtBancoDados->setEnabled(marcado);
        txtTabelaBanco->setEnabled(marcado);
    });
}

QAction* frmManutencao::novaEntrada(QMenu* menu, const char* nome, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(nome));
    m_entradas.insert(QLatin1String(nome), a);
    return a;
}

QAction* frmManutencao::entrada(const QString& nome) const { return m_entradas.value(nome); }

void frmManutencao::habilita(QAction* a, bool condicao)
{
    if (a)
        a->setEnabled(condicao && m_comandos.contains(a));
}

void frmManutencao::Form_Load()
{
    // Each step runs whatever happened in the one before.
    try {
        habilita(entrada(QStringLiteral("mnuApagaPonto")), PodeExcluirPontos());
    } catch (...) {
    }
    intAtivado = 0;
    // The operations panel: yesterday at 23:59, no operation chosen, no date shown.
    txtData->setText(rt::Format(SoData(rt::Now()).addSecs(-60), kMascaraDataOperacao));
    cboAcao->clear();
    AdicionaItens(cboAcao, TextosOperacoesDados());
    cboAcao->setCurrentIndex(-1);
    mostraDatasOperacao();
    if (!VerificaDireito(dirConsolidarDados))
        entrada(QStringLiteral("mnuConsolida"))->setEnabled(false);
    QAction* dona = entrada(QStringLiteral("mnuEmpresaDona"));
    dona->setVisible(false);
    if (VerificaDireito(dirApagarDadosMedicao)) {
        if (lngCodigoDonoSessao <= 2) {
            // Without the franchises there is no owner to choose: the entry stays away, and that is said.
            const bool leuFranquias = PreencheCboFranquias(this);
            dona->setVisible(leuFranquias);
            if (!leuFranquias)
                MsgBox(QString::fromUtf8("Não foi possível ler as franquias no portal: a empresa dona não pode ser mudada."),
                       vbExclamation);
        }
    } else {
        entrada(QStringLiteral("mnuRenomeia"))->setEnabled(false);
        entrada(QStringLiteral("mnuApagaPonto"))->setEnabled(false);
    }
    cboLogotipo->setCurrentIndex(-1);
    CentralizaForm(this);
}

void frmManutencao::Form_Activate()
{
    if (intAtivado > 0) {
        gravaGatewayEscolhido();
        return;
    }
    bool leuSerie = true;
    lngControllerID = BuscaControllerID(SubstationId, &m_leuGateway);
    lngSerialNumber = RetornaControllerSerialNumber(lngControllerID, &leuSerie);
    m_leuGateway = m_leuGateway && leuSerie;
    bool leuTipo = true;
    // A type that could not be read (0) enables neither the offsets nor the gateway link, and the user
    // is told why they are not offered.
    lngTipoPonto = BuscaSubstationType(SubstationId, &leuTipo);
    if (VerificaDireito(dirCadastroGateways)) {
        habilita(entrada(QStringLiteral("mnuVirtuais")), lngTipoPonto == kTipoPontoVirtual);
        habilita(entrada(QStringLiteral("mnuLigaGateway")), lngTipoPonto == kTipoPontoVirtual);
        if (!leuTipo)
            MsgBox(QString::fromUtf8("Não foi possível ler no portal o tipo do ponto de medição: os offsets e a associação "
                                     "a gateway não estão disponíveis."),
                   vbCritical);
    }
    frmOperacao->setEnabled(VerificaDireito(dirCadastroGateways));
    dblConstante = 1;
    intAtivado = 1;
}

bool frmManutencao::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

bool frmManutencao::eventFilter(QObject* alvo, QEvent* e)
{
    // Esc in a field of the settings panels stays in the field: the window closes on Esc only from
    // outside them, so that a half-typed setting is not lost by a reflex.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        m_camposDosPaineis.contains(alvo))
        return true;
    if (e->type() == QEvent::FocusIn && (alvo == txtData || alvo == txtDtFinal || alvo == txtNomePonto))
        QMetaObject::invokeMethod(static_cast<QLineEdit*>(alvo), &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(alvo, e);
}

void frmManutencao::BuscaParametrosExportacao(long IDSub, bool& Exporta, QString& NomeBanco, QString& NomeTabela,
                                              QString& UnidConsumidora, bool* consultou)
{
    ::BuscaParametrosExportacao(IDSub, Exporta, NomeBanco, NomeTabela, UnidConsumidora, consultou);
}

// ---- panels -------------------------------------------------------------------------------------

void frmManutencao::mostraPainel(Painel p)
{
    m_painel = p;
    frmOperacao->setVisible(p == pnOperacao);
    frmExportacao->setVisible(p == pnExportacao);
    frmVirtuais->setVisible(p == pnVirtuais);
    frmEmpresaDona->setVisible(p == pnEmpresaDona);
    frmNovoIntervalo->setVisible(p == pnNovoIntervalo);
    lblSubestacao->setVisible(p != pnRenomeia);
    txtNomePonto->setVisible(p == pnRenomeia);
    // "&Salvar" saves the panel shown; with "Operação" there is nothing for it to save.
    cmdSalvar->setVisible(p != pnOperacao);
}

void frmManutencao::mnuRenomeia_Click()
{
    // The box starts from the name as stored: the openers' point label adds the trade name, and some
    // the gateway's name, which a save of the box would otherwise store as part of the point's name.
    bool leu = true, achou = false;
    QString nome;
    {
        CursorAmpulheta ampulheta;
        nome = BuscaNomeGravadoPonto(SubstationId, &leu, &achou);
    }
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal o nome do ponto de medição."), vbCritical);
        return;
    }
    if (!achou) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído")), vbExclamation);
        unload();
        return;
    }
    txtNomePonto->setText(nome);
    mostraPainel(pnRenomeia);
    txtNomePonto->setFocus();
}

void frmManutencao::mnuWebService_Click()
{
    if (!VerificaDireito(dirApagarDadosMedicao)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    bool exporta = false, leu = true;
    QString banco, tabela, unidade;
    {
        CursorAmpulheta ampulheta;
        BuscaParametrosExportacao(SubstationId, exporta, banco, tabela, unidade, &leu);
    }
    // A panel that cannot show what is stored would save blanks over it.
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal a configuração de Web Service do ponto de medição."),
               vbCritical);
        return;
    }
    mostraPainel(pnExportacao);
    chkExporta->setChecked(exporta);
    txtBancoDados->setText(banco.trimmed());
    txtTabelaBanco->setText(tabela.trimmed().toUpper());
    txtBancoDados->setEnabled(exporta);
    txtTabelaBanco->setEnabled(exporta);
    // The save writes only what the user changes from here on.
    m_instantaneoPainel = InstantaneoDe(ColunasExportacaoPonto(exporta, txtBancoDados->text(), txtTabelaBanco->text()));
}

void frmManutencao::mnuVirtuais_Click()
{
    if (!VerificaDireito(dirApagarDadosMedicao)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    double kW = 0, kVAr = 0;
    bool leu = true;
    {
        CursorAmpulheta ampulheta;
        BuscaParametrosVirtuais(SubstationId, kW, kVAr, &leu);
    }
    if (!leu) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal os valores do ponto virtual."), vbCritical);
        return;
    }
    mostraPainel(pnVirtuais);
    txtKW->setText(rt::Format(kW, u"#####0"));
    txtKVAR->setText(rt::Format(kVAr, u"#####0"));
    // The save writes only what the user changes from here on: an offset shown rounded and left alone
    // keeps its stored value.
    const auto mostrado = [](const QLineEdit* caixa) {
        const auto v = NumeroMostrado(caixa->text());   // written above from a number: it reads
        return v ? *v : 0.0;
    };
    m_instantaneoPainel = InstantaneoDe(ColunasOffSetVirtuais(mostrado(txtKW), mostrado(txtKVAR)));
}

void frmManutencao::mnuEmpresaDona_Click()
{
    mostraPainel(pnEmpresaDona);
    CursorAmpulheta ampulheta;
    bool leu = true;
    const long dona = RetornaEmpresaDona(SubstationId, &leu);
    if (dona > 0)
        cboLogotipo->setCurrentIndex(RetornaLogotipoIndex(this, dona));
    // An owner that could not be read is told, never shown as a point without one.
    if (!leu)
        MsgBox(QString::fromUtf8("Não foi possível ler no portal a empresa dona do ponto de medição."), vbExclamation);
}

void frmManutencao::cmdCancelar_Click() { mostraPainel(pnOperacao); }

// ---- analyses and actions -----------------------------------------------------------------------

void frmManutencao::mnuIncluiDadosFatura_Click()
{
    if (!VerificaDireito(dirFaturasEnergia)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    auto* f = CarregaJanelaLivre<frmIntFaturas>(QStringLiteral("frmIntFaturas"));
    if (!f)
        return;
    f->lngSubstationId = SubstationId;
    f->exec();
    Forms::unload(QStringLiteral("frmIntFaturas"));
}

// ---- the gateway link ---------------------------------------------------------------------------

void frmManutencao::mnuLigaGateway_Click()
{
    if (m_painel == pnVirtuais || m_painel == pnEmpresaDona)
        mostraPainel(pnOperacao);
    auto* picker = CarregaJanelaLivre<frmLocalizaController>(QStringLiteral("frmLocalizaController"));
    if (!picker)
        return;
    picker->RecebeFormOrigem(ofManutencaoPonto);
    picker->setTipoBusca(tbSemDefeito);
    QString rotulo = lblSubestacao->text();
    picker->RecebeNomeGW(RetornaPrimeiraPalavra(rotulo).trimmed().toLower());
    picker->exec();
    gravaGatewayEscolhido();
}

void frmManutencao::RecebeGatewayEscolhido(long id)
{
    if (!m_gatewayEscolhido)
        m_gatewayAnterior = lngControllerID;
    lngControllerID = id;
    m_gatewayEscolhido = true;
}

void frmManutencao::gravaGatewayEscolhido()
{
    // Only a gateway the picker has just handed over is written: coming back from any other window
    // leaves the point's link alone.
    if (!m_gatewayEscolhido)
        return;
    m_gatewayEscolhido = false;
    if (lngControllerID <= 0)
        return;
    // The link is for a virtual point, to a gateway the picker lists (not lost): the choice was made on
    // both as the window and the picker read them, so both must still hold when it is written.
    QString recusa;
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        const QString gateway = QString::number(lngControllerID);
        const QString ponto = QStringLiteral("SUBSTATIONID=") + QString::number(SubstationId);
        const QString virtualAinda = QStringLiteral(" AND SUBSTATIONTYPE=") + QString::number(kTipoPontoVirtual);
        if (ExecutaGuardado(web,
                            SqlLigaGatewayPonto(SubstationId, lngControllerID) + virtualAinda +
                                QStringLiteral(" AND EXISTS (SELECT 1 FROM CONTROLLERS WHERE CONTROLLERID=") + gateway +
                                QStringLiteral(" AND PERDATOTAL=0)"),
                            false) == 0) {
            if (!RegistroExiste(web, QStringLiteral("SUBSTATIONS"), ponto))
                recusa = AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído"));
            else if (!RegistroExiste(web, QStringLiteral("SUBSTATIONS"), ponto + virtualAinda))
                recusa = AvisoOutroUsuario(QString::fromUtf8("O tipo deste ponto de medição foi alterado"));
            else
                recusa = AvisoOutroUsuario(QString::fromUtf8("O gateway escolhido foi excluído ou dado como perda total"));
        }
    } catch (const std::exception& e) {
        // The point keeps the gateway it had.
        lngControllerID = m_gatewayAnterior;
        GravaLog(kNomeManutencao + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível associar o ponto de medição ao gateway.") + QStringLiteral("\r") +
                   DescricaoErro(e),
               vbCritical);
        return;
    }
    if (!recusa.isEmpty()) {
        lngControllerID = m_gatewayAnterior;
        MsgBox(recusa, vbExclamation);
    }
    unload();
}

// ---- saving -------------------------------------------------------------------------------------

void frmManutencao::falhaAoSalvar(const QString& descricao)
{
    GravaLog(kNomeManutencao + QStringLiteral(".cmdSalvar_Click - Erro: ") + descricao);
    MsgBox(QString::fromUtf8("Não foi possível salvar os dados do ponto de medição.") + QStringLiteral("\r") + descricao,
           vbCritical);
}

void frmManutencao::cmdSalvar_Click()
{
    const auto pergunta = [](const QString& texto) { return MsgBox(texto, vbYesNo + vbCritical) == vbYes; };
    // A statement over the point's row: a point another workstation deleted meanwhile changes no row.
    bool sumiu = false;
    // What another workstation changed meanwhile that this save's fields hang on (told, nothing written).
    QString mudou;
    const auto gravaPonto = [&sumiu](const QString& sql) {
        long long linhas = 0;
        ExecutaOuFalha(ConexaoAberta(cnWeb), sql, &linhas);
        sumiu = linhas == 0;
    };
    // A settings panel writes only the fields its user changed since it was shown, over the point's row
    // as it stands: another workstation's change to the others stays.
    const auto regravaPainel = [this, &sumiu](const QList<ColunaRegistro>& colunas, const QString& guarda = QString()) {
        sumiu = RegravaRegistro(ConexaoAberta(cnWeb), QStringLiteral("SUBSTATIONS"), colunas,
                                QStringLiteral("SUBSTATIONID=") + QString::number(SubstationId), &m_instantaneoPainel, false, guarda)
                == Regravacao::SemLinha;
    };
    try {
        switch (m_painel) {
        case pnOperacao:
            return;
        case pnNovoIntervalo:
            // The routine tells a failure itself; the window stays on the interval.
            if (!AtualizaIntervaloDemanda())
                return;
            break;
        case pnExportacao: {
            if (!pergunta(QStringLiteral("Tem certeza que deseja configurar Web Service para este ponto ?"))) {
                unload();
                return;
            }
            CursorAmpulheta ampulheta;
            if (!chkExporta->isChecked()) {
                txtBancoDados->clear();
                txtTabelaBanco->clear();
            }
            // A database or table name means something only with the export switched as the panel showed
            // it: one switched meanwhile by another workstation is not written over.
            const bool exportava = m_instantaneoPainel.value(QStringLiteral("EXPORTA_DADOS")) == QLatin1String("1");
            regravaPainel(ColunasExportacaoPonto(chkExporta->isChecked(), txtBancoDados->text(), txtTabelaBanco->text()),
                          QStringLiteral(" AND ISNULL(EXPORTA_DADOS,0)") + (exportava ? QStringLiteral("<>0") : QStringLiteral("=0")));
            if (sumiu && RegistroExiste(ConexaoAberta(cnWeb), QStringLiteral("SUBSTATIONS"),
                                        QStringLiteral("SUBSTATIONID=") + QString::number(SubstationId))) {
                sumiu = false;
                mudou = QString::fromUtf8("A exportação de dados deste ponto de medição foi ligada ou desligada");
            }
            break;
        }
        case pnVirtuais: {
            const auto kW = NumeroDigitado(txtKW->text());
            const auto kVAr = NumeroDigitado(txtKVAR->text());
            if (!kW || !kVAr) {
                falhaAoSalvar(QString::fromUtf8("o valor digitado não é um número."));
                return;
            }
            CursorAmpulheta ampulheta;
            regravaPainel(ColunasOffSetVirtuais(*kW, *kVAr));
            break;
        }
        case pnEmpresaDona: {
            const int i = cboLogotipo->currentIndex();
            if (i < 0) {
                falhaAoSalvar(QStringLiteral("nenhuma empresa foi escolhida."));
                return;
            }
            bool semGateway = false, falhou = false, leu = true;
            {
                CursorAmpulheta ampulheta;
                ConexaoAberta(cnWeb);
                const long gateway = BuscaControllerID(SubstationId, &leu);
                // Without a gateway the owner statement would reach every point without one.
                semGateway = gateway <= 0;
                if (leu && !semGateway)
                    falhou = !SalvaEmpresaDona(gateway, ItemData(cboLogotipo, i));
            }
            if (!leu) {
                MsgBox(QString::fromUtf8("Não foi possível ler no portal o gateway do ponto de medição: a empresa dona não "
                                         "foi alterada."),
                       vbCritical);
                return;
            }
            if (semGateway) {
                MsgBox(QString::fromUtf8("Este ponto de medição não está associado a um gateway.") + QStringLiteral("\r") +
                           QString::fromUtf8("A empresa dona não foi alterada."),
                       vbExclamation);
                return;
            }
            if (falhou) {
                // SalvaEmpresaDona has written its own log line.
                MsgBox(QString::fromUtf8("Não foi possível salvar os dados do ponto de medição."), vbCritical);
                return;
            }
            break;
        }
        case pnRenomeia: {
            if (TextoEmBranco(txtNomePonto->text())) {
                unload();
                return;
            }
            if (!pergunta(QString::fromUtf8("Tem certeza que deseja renomear este ponto para '") + txtNomePonto->text() +
                          QStringLiteral("' ?"))) {
                unload();
                return;
            }
            CursorAmpulheta ampulheta;
            gravaPonto(SqlRenomeiaPonto(SubstationId, txtNomePonto->text()));
            break;
        }
        }
    } catch (const std::exception& e) {
        falhaAoSalvar(DescricaoErro(e));
        return;
    }
    if (sumiu) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Este ponto de medição foi excluído")), vbExclamation);
        unload();
        return;
    }
    if (!mudou.isEmpty()) {
        MsgBox(AvisoOutroUsuario(mudou), vbExclamation);
        unload();
        return;
    }
    MsgBox(QStringLiteral("Dados cadastrados com sucesso !!!"), vbInformation);
    unload();
}

// ---- the frame "Operação" -----------------------------------------------------------------------

void frmManutencao::mostraDatasOperacao()
{
    const bool escolhida = cboAcao->currentIndex() >= 0;
    lblData->setVisible(escolhida);
    txtData->setVisible(escolhida);
    lblData->setText(QStringLiteral("Data:"));
    lblDtFinal->hide();
    txtDtFinal->hide();
}

void frmManutencao::cmdAcao_Click()
{
    switch (cboAcao->currentIndex()) {
    case opApagaFaturasParaFrente: apagaFaturas(true); break;
    case opApagaFaturasParaTras: apagaFaturas(false); break;
    case opCorrigeIntervalo: corrigeIntervalo(); break;
    case opApagaDadosFuturos: apagaDadosFuturos(); break;
    default: break;
    }
}

void frmManutencao::erroOperacao(const QString& descricao, const QString& comando)
{
    MsgBox(QString::fromUtf8("ATENÇÃO: Houve um erro e o comando não foi executado !!! ") + QStringLiteral("\r\r")
               + descricao + QStringLiteral("\r") + QStringLiteral("Comando: ") + comando,
           vbCritical);
}

void frmManutencao::apagaFaturas(bool paraFrente)
{
    if (!VerificaDireito(dirApagarDadosMedicao)) {
        MsgBox(QString::fromUtf8(kAcessoNegado), vbExclamation);
        return;
    }
    const auto digitada = DataDigitada(txtData->text());
    if (!digitada) {
        QApplication::beep();
        txtData->setFocus();
        return;
    }
    const QDateTime d = paraFrente ? SoData(*digitada) : *digitada;
    const QString pergunta = paraFrente ? QStringLiteral("Tem certeza que deseja apagar as faturas desde ")
                                              + rt::Format(d, u"dd/mm/yyyy") + QStringLiteral(" ?")
                                        : QStringLiteral("Tem certeza que deseja apagar as faturas de ")
                                              + rt::Format(d, kMascaraDataOperacao) + QString::fromUtf8(" para trás ?");
    if (MsgBox(pergunta, vbYesNo + vbCritical) != vbYes)
        return;
    if (paraFrente) {
        bool leu = true;
        const bool participa = PontoParticipaAlgumRateio(SubstationId, &leu);
        if (!leu) {
            MsgBox(QString::fromUtf8("Não foi possível ler no portal se o ponto participa de rateio: nenhuma fatura foi "
                                     "apagada."),
                   vbCritical);
            return;
        }
        if (participa
            && MsgBox(QString::fromUtf8("Ponto participa de rateio. Confirma exclusão de faturas ?"), vbYesNo + vbCritical)
                   != vbYes)
            return;
    }
    const QString sql = SqlApagaFaturas(SubstationId, d, paraFrente);
    bool sumiu = false;
    try {
        CursorAmpulheta ampulheta;
        long long linhas = 0;
        db::Connection& web = ConexaoAberta(cnWeb);
        ExecutaOuFalha(web, sql, &linhas);
        // No bill deleted: say so when it is because the point itself is gone.
        sumiu = linhas == 0 && !RegistroExiste(web, QStringLiteral("SUBSTATIONS"), QStringLiteral("SUBSTATIONID=") + QString::number(SubstationId));
    } catch (const std::exception& e) {
        erroOperacao(DescricaoErro(e), sql);
        return;
    }
    if (sumiu) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este ponto de medição foi excluído"), QString::fromUtf8("nada foi apagado")),
               vbExclamation);
        unload();
        return;
    }
    MsgBox(QStringLiteral("Dados apagados com sucesso !!!"), vbInformation);
    unload();
}

void frmManutencao::apagaDadosFuturos()
{
    if (MsgBox(QStringLiteral("Deseja apagar os registros futuros (maiores que 6 meses)?"), vbYesNo + vbCritical) != vbYes)
        return;
    QString comando, erro;
    bool apagou = false;
    {
        CursorAmpulheta ampulheta;
        apagou = ApagaDadosFuturos(SubstationId, comando, erro);
    }
    if (!apagou) {
        erroOperacao(erro, comando);
        return;
    }
    MsgBox(QStringLiteral("Os registros futuros foram apagados."), vbOKOnly);
}

void frmManutencao::corrigeIntervalo()
{
    if (!VerificaDireito(dirConsolidarDados)) {
        MsgBox(QString::fromUtf8(kAcessoNegado), vbExclamation);
        return;
    }
    const auto digitada = DataDigitada(txtData->text());
    if (!digitada) {
        QApplication::beep();
        txtData->setFocus();
        return;
    }
    mostraPainel(pnNovoIntervalo);
    QString problema;
    {
        CursorAmpulheta ampulheta;
        const QDateTime d = AcertaDataHora(*digitada);
        lblDataIntervalo->setText(rt::Format(d, kMascaraDataOperacao));
        IntervaloDemanda iv;
        const bool leu = BuscaParametrosIntervalo(SubstationId, d, iv);
        varIdHistDemAtiva = iv.idAtiva;
        varIdHistDemReativa = iv.idReativa;
        const bool constanteConhecida = AtualizaConstante(SubstationId, d, dblConstante, arrDadosCadastrais, true);
        // Values read or scaled with an unknown are not shown as if they were the stored ones, and
        // cannot be saved over them.
        m_intervaloValido = leu && constanteConhecida;
        const auto mostra = [&](double armazenado) {
            const double v = SemValorDemanda(armazenado) || !m_intervaloValido ? 0 : armazenado * dblConstante;
            return rt::Format(v, u"#####0.0");
        };
        txtNovaDemAtiva->setText(mostra(iv.ativa));
        txtNovaDemReativa->setText(mostra(iv.reativa));
        cboPosto->clear();
        AdicionaItens(cboPosto, TextosPostosTarifarios());
        cboPosto->setCurrentIndex(iv.posto >= 1 && iv.posto <= 3 ? iv.posto - 1 : -1);
        if (!leu)
            problema = QString::fromUtf8("Não foi possível ler os dados deste intervalo no portal.");
        else if (!constanteConhecida)
            problema = QString::fromUtf8("A constante deste ponto de medição não pôde ser determinada para o "
                                         "intervalo (Ke, RTP ou RTC sem valor).");
    }
    if (!problema.isEmpty())
        MsgBox(problema + QStringLiteral("\r") + QString::fromUtf8("O intervalo não pode ser corrigido agora."),
               vbExclamation);
}

void frmManutencao::moveIntervalo(int minutos)
{
    if (const auto d = DataDigitada(txtData->text()))
        txtData->setText(rt::Format(d->addSecs(qint64(minutos) * 60), kMascaraDataOperacao));
    cmdAcao_Click();
}

void frmManutencao::Image1_Click() { moveIntervalo(-15); }
void frmManutencao::Image2_Click() { moveIntervalo(15); }
// Every failure of the rewrite is told by it.
void frmManutencao::pctSalvaCobranca_Click() { (void)AtualizaIntervaloDemanda(); }

bool frmManutencao::AtualizaIntervaloDemanda()
{
    const QString titulo = QString::fromUtf8("Não foi possível gravar o intervalo.");
    if (!m_intervaloValido) {
        MsgBox(titulo + QStringLiteral("\r") + QString::fromUtf8("Os dados deste intervalo não puderam ser lidos."),
               vbExclamation);
        return false;
    }
    const auto ativa = NumeroDigitado(txtNovaDemAtiva->text());
    const auto reativa = NumeroDigitado(txtNovaDemReativa->text());
    const auto intervalo = DataDigitada(lblDataIntervalo->text());
    if (!ativa || !reativa || !intervalo) {
        GravaLog(kNomeManutencao + QStringLiteral(".AtualizaIntervaloDemanda: valor digitado que não é um número"));
        MsgBox(titulo + QStringLiteral("\r") + QString::fromUtf8("O valor digitado não é um número."), vbExclamation);
        return false;
    }
    GravacaoIntervalo g;
    g.substationId = SubstationId;
    g.intervalo = *intervalo;
    g.ativaDigitada = *ativa;
    g.reativaDigitada = *reativa;
    g.posto = short(cboPosto->currentIndex() + 1);
    g.constante = dblConstante;
    bool exportou = true;
    QString erro;
    bool gravou = false;
    {
        CursorAmpulheta ampulheta;
        gravou = GravaIntervaloDemanda(g, varIdHistDemAtiva, varIdHistDemReativa, exportou, erro);
    }
    if (!gravou) {
        MsgBox(titulo + QStringLiteral("\r") + erro, vbCritical);
        return false;
    }
    if (!exportou)
        MsgBox(QString::fromUtf8("O intervalo foi gravado, mas não pôde ser copiado para a tabela de exportação do "
                                 "ponto."),
               vbExclamation);
    return true;
}

// ---- deletion -----------------------------------------------------------------------------------

void frmManutencao::mnuApagaPonto_Click()
{
    const long gateway = lngControllerID;
    const auto fim = [this, gateway] {
        unload();
        // The gateway details window shows the point no more.
        if (Form* web = Forms::find(QStringLiteral("frmDetalhesWeb")))
            QMetaObject::invokeMethod(web, "BuscaPontosMedicao", Q_ARG(long, gateway));
    };
    // The labels name the point and its gateway in the deletion's occurrence and in the alert: labels
    // their opener could not read delete nothing.
    if (RecusaGravarLeituraIncompleta(lblSubestacao) || RecusaGravarLeituraIncompleta(lblControlador)) {
        fim();
        return;
    }
    if (MsgBox(QString::fromUtf8("Tem certeza que deseja apagar este ponto de medição ? "), vbYesNo + vbCritical)
        != vbYes) {
        fim();
        return;
    }
    // The second question cannot be answered "Sim" by a reflex: its button waits ten seconds.
    if (MsgBoxSimAposEspera(QString::fromUtf8("ATENÇÃO! O ponto será DEFINITIVAMENTE APAGADO. Deseja Continuar?"),
                            vbYesNo + vbCritical, 10000)
        != vbYes) {
        fim();
        return;
    }
    // A gateway or an owner that could not be read deletes nothing: a franchise login may not delete a
    // head-office point, and the deletion's occurrence is kept under the gateway's serial number.
    if (!m_leuGateway) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal o gateway do ponto de medição: nada foi apagado."),
               vbCritical);
        fim();
        return;
    }
    bool leuDona = true;
    const bool indevida = lngCodigoDonoSessao > 2 && EmpresaDona(gateway, &leuDona) == 1;
    if (!leuDona) {
        MsgBox(QString::fromUtf8("Não foi possível ler no portal a empresa dona do ponto de medição: nada foi apagado."),
               vbCritical);
        fim();
        return;
    }
    if (indevida) {
        // The alert cannot go unnoticed for lack of an address: whoever is at the screen is told.
        const bool semSupervisor = EmailSupervisor().isEmpty();
        if (semSupervisor)
            MsgBox(QString::fromUtf8("O ponto de medição não foi apagado, e o aviso ao supervisor não pôde ser enviado: "
                                     "não há endereço de supervisor configurado (KPZ.ini, seção [USER], chave "
                                     "EmailSupervisor)."),
                   vbExclamation);
        if (!EnviaAvisoEmergencial(TextoAvisoExclusaoPonto(lngCodigoDonoSessao, gateway, lblControlador->text(), SubstationId,
                                                           lblSubestacao->text()))
            && !semSupervisor)
            MsgBox(QString::fromUtf8("O ponto de medição não foi apagado, e o aviso ao supervisor não pôde ser posto na fila "
                                     "de e-mails."),
                   vbExclamation);
        unload();
        return;
    }
    QString erro;
    ExclusaoPonto exclusao = ExclusaoPonto::Falhou;
    {
        CursorAmpulheta ampulheta;
        exclusao = ApagaPontoMedicao(SubstationId, gateway, lblSubestacao->text(), erro);
    }
    switch (exclusao) {
    case ExclusaoPonto::Apagado:
        MsgBox(QString::fromUtf8("Ponto de Medição Deletado!!!"), vbInformation);
        break;
    case ExclusaoPonto::Excluido:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este ponto de medição foi excluído"), QString::fromUtf8("nada foi apagado")),
               vbExclamation);
        break;
    case ExclusaoPonto::Transferido:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este ponto de medição foi associado a outro gateway"),
                                 QString::fromUtf8("nada foi apagado")),
               vbExclamation);
        break;
    case ExclusaoPonto::Falhou:
        MsgBox(QString::fromUtf8("O ponto de medição não foi apagado.") + QStringLiteral("\r") + erro, vbCritical);
        break;
    }
    fim();
}

// ---- analyses and tasks -------------------------------------------------------------------------

bool frmManutencao::portalPresente(const QString& rotina)
{
    try {
        ConexaoAberta(cnWeb);
        return true;
    } catch (const std::exception& e) {
        GravaLog(kNomeManutencao + u'.' + rotina + QStringLiteral(" - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler os dados do ponto de medição no portal.") + QStringLiteral("\r")
                   + DescricaoErro(e),
               vbCritical);
        return false;
    }
}

bool frmManutencao::agendaTarefa(const QDateTime& data, int evento, double medido, const std::function<bool(ConteudoTarefa&)>& le)
{
    ResultadoTarefa r = ResultadoTarefa::Falhou;
    QString entregue;
    {
        CursorAmpulheta ampulheta;
        try {
            db::Transaction t(ConexaoAberta(cnWeb));
            // The point as the window that opened this one handed it (a point of that gateway's list):
            // one moved to another gateway since gets no task under that gateway's name.
            entregue = ConfereEntregues(ConexaoAberta(cnWeb), this, true);
            if (entregue.isEmpty()) {
                ConteudoTarefa c;
                if (!le(c))
                    return false;
                // A point another workstation deleted since the window opened gets no task.
                r = MarcaTarefa(SubstationId, c.nomePonto, data, evento, medido, 0, c.email, c.nomeGateway, true);
                if (r == ResultadoTarefa::Inserida || r == ResultadoTarefa::Renovada)
                    t.commit();
            }
        } catch (const std::exception& e) {
            GravaLog(kNomeManutencao + QStringLiteral(".agendaTarefa - Erro: ") + DescricaoErro(e));
            r = ResultadoTarefa::Falhou;
        }
    }
    if (r == ResultadoTarefa::Inserida || r == ResultadoTarefa::Renovada)
        return true;
    if (!entregue.isEmpty()) {
        MsgBox(AvisoOutroUsuario(entregue, QString::fromUtf8("nenhuma tarefa foi agendada")), vbExclamation);
        return false;
    }
    if (r == ResultadoTarefa::SemPonto) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este ponto de medição foi excluído"), QString::fromUtf8("nenhuma tarefa foi agendada")),
               vbExclamation);
        return false;
    }
    // MarcaTarefa has written its log line.
    MsgBox(QString::fromUtf8("A tarefa não pôde ser agendada no portal.") + QStringLiteral("\r")
               + QString::fromUtf8("Verifique a conexão com o banco de dados da Zentrova."),
           vbCritical);
    return false;
}

void frmManutencao::mnufrmDetalhes_Click()
{
    if (!portalPresente(QStringLiteral("mnufrmDetalhes_Click")))
        return;
    MostraDetalhesTabela(cnWeb.get(), QStringLiteral("SUBSTATIONS"),
                         QStringLiteral("SUBSTATIONID=") + QString::number(SubstationId));
}

void frmManutencao::mnuSemanaMAE_Click()
{
    if (!portalPresente(QStringLiteral("mnuSemanaMAE_Click")))
        return;
    const QString nome = QStringLiteral("frmSemanaMAE");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    if (!QMetaObject::invokeMethod(f, "PassaParametros", Q_ARG(long, SubstationId),
                                   Q_ARG(QString, lblControlador->text().trimmed() + QStringLiteral(" - ")
                                                      + lblSubestacao->text().trimmed()))) {
        GravaLog(kNomeManutencao + QString::fromUtf8(".mnuSemanaMAE_Click - Erro: frmSemanaMAE não recebeu o ponto"));
        Forms::unload(nome);
        return;
    }
    f->exec();
    Forms::unload(nome);
}

void frmManutencao::mnuTarefasServ_Click()
{
    MsgBox(QString::fromUtf8("Esta tela foi desabilitada. Caso tenha alguma dúvida ou sugestão procure a equipe de "
                             "desenvolvimento."),
           vbInformation, QString::fromUtf8("Atenção"));
}

void frmManutencao::tarefaImediata(int evento, double medido, const QString& mensagem)
{
    mostraDatasOperacao();
    lblData->hide();
    txtData->hide();
    if (!agendaTarefa(rt::Now(), evento, medido, [](ConteudoTarefa&) { return true; }))
        return;
    MsgBox(mensagem, vbInformation);
    unload();
}

void frmManutencao::mnuConsolida_Click()
{
    tarefaImediata(etConsolidacaoDiaria, 1, QString::fromUtf8("Consolidação agendada com sucesso !!!"));
}

void frmManutencao::mnuDetalhes_Click()
{
    tarefaImediata(etRecalculaAcumulados, 0, QString::fromUtf8(kTarefaAgendada));
}

void frmManutencao::mnuMetaConsumo_Click()
{
    tarefaImediata(etRecalculaMetaConsumo, 0, QString::fromUtf8(kTarefaAgendada));
}

void frmManutencao::mnuRelSemanal_Click()
{
    if (!VerificaDireito(dirConsolidarDados)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    if (!portalPresente(QStringLiteral("mnuRelSemanal_Click")))
        return;
    const QDateTime sabado = SabadoRelatorioSemanal(rt::Now());
    // The address and the names the task carries, as they stand when it is queued.
    bool leuEndereco = true, semEndereco = false, leuNomes = true;
    const bool agendou = agendaTarefa(sabado, etRelatorioSemanal, 0, [&](ConteudoTarefa& c) {
        c.email = RetornaEmailRelSemanal(SubstationId, &leuEndereco).trimmed();
        // An address that could not be read is not "no address".
        if (!leuEndereco)
            return false;
        semEndereco = !IsEmailAddress(c.email);
        if (semEndereco)
            return false;
        // The task carries the point's and the gateway's names: a name that could not be read queues nothing.
        bool leuPonto = true, leuGateway = true, leuNomeGateway = true;
        c.nomePonto = RetornaNomePontoMedicao(SubstationId, &leuPonto);
        const long gateway = BuscaControllerID(SubstationId, &leuGateway);
        c.nomeGateway = leuGateway ? RetornaControllerName(gateway, &leuNomeGateway) : QString();
        leuNomes = leuPonto && leuGateway && leuNomeGateway;
        return leuNomes;
    });
    if (!leuEndereco)
        semLeituraParaTarefa(QString::fromUtf8("o endereço do relatório semanal do ponto"));
    else if (semEndereco)
        MsgBox(QString::fromUtf8("O ponto não possui cadastro para este relatório !!!"), vbExclamation);
    else if (!leuNomes)
        semLeituraParaTarefa(QString::fromUtf8("o nome do ponto de medição e do seu gateway"));
    else if (agendou)
        MsgBox(QString::fromUtf8(kTarefaAgendada), vbInformation);
}

void frmManutencao::semLeituraParaTarefa(const QString& oQue)
{
    MsgBox(QString::fromUtf8("Não foi possível ler no portal ") + oQue + QString::fromUtf8(": nenhuma tarefa foi agendada."),
           vbCritical);
}

void frmManutencao::mnuAgendaTarefa_Click()
{
    // Only the answer of this dialog counts, not what an earlier one left in the fields.
    txtTarefa->clear();
    txtEmailXLS->clear();
    txtDataEnvio->clear();
    strDataEvento.clear();
    const QString nome = QStringLiteral("frmAgendaTarefa");
    Form* d = CarregaJanelaLivre(nome);
    if (!d)
        return;
    if (!QMetaObject::invokeMethod(d, "DefineFormOrigem", Q_ARG(int, kOrigemAgendaManutencao))) {
        GravaLog(kNomeManutencao + QString::fromUtf8(".mnuAgendaTarefa_Click - Erro: frmAgendaTarefa não recebeu a "
                                                     "origem"));
        Forms::unload(nome);
        return;
    }
    d->exec();
    Forms::unload(nome);
    const QString destinatarios = txtEmailXLS->text();
    // The task the scheduling dialog chose, as it wrote it.
    const auto lido = InteiroDigitado(txtTarefa->text());
    const int codigo = lido ? int(*lido) : 0;
    const TarefaAgendada t = TarefaDoAgendamento(codigo, destinatarios, txtDataEnvio->text(), strDataEvento,
                                                 rt::Now());
    if (!t.agenda)
        return;
    if (!t.valida) {
        GravaLog(QString::fromUtf8("mnuAgendaTarefa_Click - Erro: a data do evento não é uma data: ") + strDataEvento);
        return;
    }
    bool leuPonto = true;
    const bool agendou = agendaTarefa(t.data, codigo, 0, [&](ConteudoTarefa& c) {
        c.nomePonto = RetornaNomePontoMedicao(SubstationId, &leuPonto);
        c.email = destinatarios;
        return leuPonto;
    });
    if (!leuPonto)
        semLeituraParaTarefa(QString::fromUtf8("o nome do ponto de medição"));
    else if (agendou)
        MsgBox(QStringLiteral("Tarefa agendada com sucesso"), vbExclamation);
}

void frmManutencao::mnuGMM_Click()
{
    if (!portalPresente(QStringLiteral("mnuGMM_Click")))
        return;
    // The commands go to the gateway by its serial number: one that could not be read programs nothing.
    if (!m_leuGateway) {
        MsgBox(QString::fromUtf8("Não foi possível ler os dados do ponto de medição no portal."), vbCritical);
        return;
    }
    long device = 0;
    bool achou = false;
    if (!ConsultaPrimeiraLinha(cnWeb,
                               QStringLiteral("select subdeviceid from substations where SubstationId=")
                                   + QString::number(SubstationId),
                               kNomeManutencao + QStringLiteral(".mnuGMM_Click - Erro: "),
                               [&](db::Recordset& rs) {
                                   device = rs.field(0).isNull() ? 0 : CampoLong(rs.field(0));
                                   achou = true;
                               })) {
        MsgBox(QString::fromUtf8("Não foi possível ler os dados do ponto de medição no portal."), vbCritical);
        return;
    }
    if (!achou)
        return;
    // The dialog takes 0 for every point of the gateway: a point without a number is not one it can
    // configure alone, and the others are no one's choice here.
    if (device <= 0) {
        MsgBox(QString::fromUtf8("Este ponto de medição não tem número no gateway: sua memória de massa não pode ser configurada "
                                 "sozinha."),
               vbExclamation);
        return;
    }
    const QString nome = QStringLiteral("frmProgGMM");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    if (!QMetaObject::invokeMethod(f, "SetParam", Q_ARG(long, lngSerialNumber), Q_ARG(long, lngControllerID),
                                   Q_ARG(long, ControllerVersion), Q_ARG(long, device))) {
        GravaLog(kNomeManutencao + QString::fromUtf8(".mnuGMM_Click - Erro: frmProgGMM não recebeu o gateway"));
        Forms::unload(nome);
        return;
    }
    // The commands go to the serial number and the point number read here, built for the firmware
    // version the gateway's window read: the dialog reads all three again as it queues them.
    EntregaSerialDoGateway(f, lngControllerID, lngSerialNumber);
    EntregaValor(f, QStringLiteral("pontoDoGateway"), PontoDoGatewayEntregue(SubstationId, lngControllerID, device));
    RepassaValor(this, f, kVersaoDoGateway);
    f->exec();
    Forms::unload(nome);
}
