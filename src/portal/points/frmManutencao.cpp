#include "portal/points/frmManutencao.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/points/frmIntFaturas.h"
#include "portal/points/modManutencaoPonto.h"
#include "portal/services/modCombosPortal.h"
#include "portal/services/modGateways.h"
#include "portal/services/modPontosMedicao.h"
#include "portal/services/modVinculoGateway.h"
#include "shell/modDireitos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmManutencao);

namespace {

const QString kNomeManutencao = QStringLiteral("frmManutencao");

const char* const kNaoAutorizado = "Você não está autorizado a executar esta operação !!!";

// The two users who may delete points, besides holding every right.
constexpr long kUsuariosExclusaoPonto[] = {8163, 8179};

// Virtual points: their offsets and gateway link are kept here.
constexpr long kTipoPontoVirtual = 1002;

QLabel* rotuloManutencao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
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
    auto* mnuAcoes = barraMenus->addMenu(QString::fromUtf8("Açõe&s"));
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
    txtNomePonto = NovaCaixaTexto(frmPonto, QStringLiteral("txtNomePonto"), 120);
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

    for (QGroupBox* q : {frmOperacao, frmExportacao, frmVirtuais, frmEmpresaDona})
        q->setMinimumHeight(TwipsParaPixels(1590));

    // Never shown: the task-scheduling dialog answers through them.
    txtTarefa = NovaCaixaTexto(this, QStringLiteral("txtTarefa"), 10);
    txtEmailXLS = NovaCaixaTexto(this, QStringLiteral("txtEmailXLS"), 150);
    txtDataEnvio = NovaCaixaTexto(this, QStringLiteral("txtDataEnvio"), 20);
    txtDataEnvio->setEnabled(false);
    for (QLineEdit* c : {txtTarefa, txtEmailXLS, txtDataEnvio})
        c->hide();
    for (QWidget* c : std::initializer_list<QWidget*>{txtNomePonto, chkExporta, txtBancoDados, txtTabelaBanco, txtKW,
                                                      txtKVAR, cboLogotipo}) {
        m_camposDosPaineis.insert(c);
        c->installEventFilter(this);
    }

    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(barraMenus);
    principal->setSizeConstraint(QLayout::SetFixedSize);
    principal->addWidget(frmPonto);
    for (QGroupBox* q : {frmOperacao, frmExportacao, frmVirtuais, frmEmpresaDona})
        principal->addWidget(q);
    mostraPainel(pnOperacao);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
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
        const bool privilegiado = lngDireitosUsuario == kTodosDireitos &&
                                  std::find(std::begin(kUsuariosExclusaoPonto), std::end(kUsuariosExclusaoPonto),
                                            lngIDUsuario) != std::end(kUsuariosExclusaoPonto);
        habilita(entrada(QStringLiteral("mnuApagaPonto")), privilegiado);
    } catch (...) {
    }
    intAtivado = 0;
    if (!VerificaDireito(dirConsolidarDados))
        entrada(QStringLiteral("mnuConsolida"))->setEnabled(false);
    QAction* dona = entrada(QStringLiteral("mnuEmpresaDona"));
    dona->setVisible(false);
    if (VerificaDireito(dirApagarDadosMedicao)) {
        if (lngCodigoDonoSessao <= 2) {
            dona->setVisible(true);
            PreencheCboFranquias(this);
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
    lngControllerID = BuscaControllerID(SubstationId);
    lngSerialNumber = RetornaControllerSerialNumber(lngControllerID);
    lngTipoPonto = BuscaSubstationType(SubstationId);
    if (VerificaDireito(dirCadastroGateways)) {
        habilita(entrada(QStringLiteral("mnuVirtuais")), lngTipoPonto == kTipoPontoVirtual);
        habilita(entrada(QStringLiteral("mnuLigaGateway")), lngTipoPonto == kTipoPontoVirtual);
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
    if (e->type() == QEvent::FocusOut && (alvo == txtKW || alvo == txtKVAR)) {
        auto* c = static_cast<QLineEdit*>(alvo);
        c->setText(TextoOffSetVirtual(c->text()));
    } else if (e->type() == QEvent::FocusIn && alvo == txtNomePonto) {
        QMetaObject::invokeMethod(txtNomePonto, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return Form::eventFilter(alvo, e);
}

void frmManutencao::BuscaParametrosExportacao(long IDSub, bool& Exporta, QString& NomeBanco, QString& NomeTabela,
                                              QString& UnidConsumidora)
{
    ::BuscaParametrosExportacao(IDSub, Exporta, NomeBanco, NomeTabela, UnidConsumidora);
}

// ---- panels -------------------------------------------------------------------------------------

void frmManutencao::mostraPainel(Painel p)
{
    m_painel = p;
    frmOperacao->setVisible(p == pnOperacao);
    frmExportacao->setVisible(p == pnExportacao);
    frmVirtuais->setVisible(p == pnVirtuais);
    frmEmpresaDona->setVisible(p == pnEmpresaDona);
    lblSubestacao->setVisible(p != pnRenomeia);
    txtNomePonto->setVisible(p == pnRenomeia);
    // "&Salvar" saves the panel shown; with "Operação" there is nothing for it to save.
    cmdSalvar->setVisible(p != pnOperacao);
}

void frmManutencao::mnuRenomeia_Click()
{
    txtNomePonto->setText(lblSubestacao->text());
    mostraPainel(pnRenomeia);
    txtNomePonto->setFocus();
}

void frmManutencao::mnuWebService_Click()
{
    if (!VerificaDireito(dirApagarDadosMedicao)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    mostraPainel(pnExportacao);
    CursorAmpulheta ampulheta;
    bool exporta = false;
    QString banco, tabela, unidade;
    BuscaParametrosExportacao(SubstationId, exporta, banco, tabela, unidade);
    chkExporta->setChecked(exporta);
    txtBancoDados->setText(banco.trimmed());
    txtTabelaBanco->setText(tabela.trimmed().toUpper());
    txtBancoDados->setEnabled(exporta);
    txtTabelaBanco->setEnabled(exporta);
}

void frmManutencao::mnuVirtuais_Click()
{
    if (!VerificaDireito(dirApagarDadosMedicao)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    mostraPainel(pnVirtuais);
    CursorAmpulheta ampulheta;
    double kW = 0, kVAr = 0;
    BuscaParametrosVirtuais(SubstationId, kW, kVAr);
    txtKW->setText(rt::Format(kW, u"#####0"));
    txtKVAR->setText(rt::Format(kVAr, u"#####0"));
}

void frmManutencao::mnuEmpresaDona_Click()
{
    mostraPainel(pnEmpresaDona);
    CursorAmpulheta ampulheta;
    const long dona = RetornaEmpresaDona(SubstationId);
    if (dona > 0)
        cboLogotipo->setCurrentIndex(RetornaLogotipoIndex(this, dona));
}

void frmManutencao::cmdCancelar_Click() { mostraPainel(pnOperacao); }

// ---- analyses and actions -----------------------------------------------------------------------

void frmManutencao::mnuIncluiDadosFatura_Click()
{
    if (!VerificaDireito(dirFaturasEnergia)) {
        MsgBox(QString::fromUtf8(kNaoAutorizado), vbInformation);
        return;
    }
    auto* f = Forms::get<frmIntFaturas>(QStringLiteral("frmIntFaturas"));
    if (!f)
        return;
    f->lngSubstationId = SubstationId;
    f->exec();
    Forms::unload(QStringLiteral("frmIntFaturas"));
}

// The mass-memory channels of this point's gateway, for this point only (its number in the gateway).
void frmManutencao::mnuGMM_Click()
{
    long numero = 0;
    bool achou = false;
    try {
        auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("select subdeviceid from substations where SubstationId=") +
                                                     QString::number(SubstationId));
        if (!rs->eof()) {
            achou = true;
            numero = CampoLong(rs->field(0));
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmManutencao.mnuGMM_Click - Erro: ") + DescricaoErro(e));
    }
    if (!achou)
        return;
    Form* f = Forms::load(QStringLiteral("frmProgGMM"));
    if (!f)
        return;
    if (QMetaObject::invokeMethod(f, "SetParam", Qt::DirectConnection, Q_ARG(long, lngSerialNumber),
                                  Q_ARG(long, lngControllerID), Q_ARG(long, ControllerVersion), Q_ARG(long, numero)))
        f->exec();
    Forms::unload(QStringLiteral("frmProgGMM"));
}

// ---- the gateway link ---------------------------------------------------------------------------

void frmManutencao::mnuLigaGateway_Click()
{
    if (m_painel == pnVirtuais || m_painel == pnEmpresaDona)
        mostraPainel(pnOperacao);
    auto* picker = Forms::get<frmLocalizaController>(QStringLiteral("frmLocalizaController"));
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
    try {
        ExecutaOuFalha(ConexaoAberta(cnWeb), SqlLigaGatewayPonto(SubstationId, lngControllerID));
    } catch (const std::exception& e) {
        // The point keeps the gateway it had.
        lngControllerID = m_gatewayAnterior;
        GravaLog(kNomeManutencao + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível associar o ponto de medição ao gateway.") + QStringLiteral("\r") +
                   DescricaoErro(e),
               vbCritical);
        return;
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
    try {
        switch (m_painel) {
        case pnOperacao:
            return;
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
            ExecutaOuFalha(ConexaoAberta(cnWeb), SqlExportacaoPonto(SubstationId, chkExporta->isChecked(),
                                                                    txtBancoDados->text(), txtTabelaBanco->text()));
            break;
        }
        case pnVirtuais: {
            const auto kW = LeNumeroDigitado(txtKW->text());
            const auto kVAr = LeNumeroDigitado(txtKVAR->text());
            if (!kW || !kVAr) {
                falhaAoSalvar(QString::fromUtf8("o valor digitado não é um número."));
                return;
            }
            CursorAmpulheta ampulheta;
            ExecutaOuFalha(ConexaoAberta(cnWeb), SqlOffSetVirtuais(SubstationId, *kW, *kVAr));
            break;
        }
        case pnEmpresaDona: {
            const int i = cboLogotipo->currentIndex();
            if (i < 0) {
                falhaAoSalvar(QStringLiteral("nenhuma empresa foi escolhida."));
                return;
            }
            bool semGateway = false, falhou = false;
            {
                CursorAmpulheta ampulheta;
                ConexaoAberta(cnWeb);
                const long gateway = BuscaControllerID(SubstationId);
                // Without a gateway the owner statement would reach every point without one.
                semGateway = gateway <= 0;
                if (!semGateway)
                    falhou = !SalvaEmpresaDona(gateway, short(ItemData(cboLogotipo, i)));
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
            if (txtNomePonto->text().trimmed().isEmpty()) {
                unload();
                return;
            }
            if (!pergunta(QString::fromUtf8("Tem certeza que deseja renomear este ponto para '") + txtNomePonto->text() +
                          QStringLiteral("' ?"))) {
                unload();
                return;
            }
            CursorAmpulheta ampulheta;
            ExecutaOuFalha(ConexaoAberta(cnWeb), SqlRenomeiaPonto(SubstationId, txtNomePonto->text()));
            break;
        }
        }
    } catch (const std::exception& e) {
        falhaAoSalvar(DescricaoErro(e));
        return;
    }
    MsgBox(QStringLiteral("Dados cadastrados com sucesso !!!"), vbInformation);
    unload();
}
