#include "portal/gateways/frmDetalhesGW.h"

#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modContratos.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/modDadosContrato.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modCacheEmpresas.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/gateways/frmHistoricoGW.h"
#include "portal/gateways/modDetalhesWeb.h"
#include "portal/gateways/modExibeGateways.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"
#include "portal/services/modVinculoGateway.h"
#include "service/frmTipoSAT.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <tuple>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmDetalhesGW);

namespace {

const QString kNomeDetalhesGW = QStringLiteral("frmDetalhesGW");
const QString kEditorEmpresa = QStringLiteral("frmEmpresasEdit");
const QString kEditorOS = QStringLiteral("frmOrdemServico");
const QString kTipoSAT = QStringLiteral("frmTipoSAT");
const QString kNDDetalhes = QStringLiteral("N.D.");
// The rows the link of "&Salvar" relies on, as the window read them: its contract's gateway, and the
// other contracts that held the gateway.
const QString kContratoDoGateway = QStringLiteral("contrato");
const QString kOutrosContratos = QStringLiteral("outrosContratos");
const QString kGatewayNoPortal = QStringLiteral("gateway");
// What the refusals name when a read of the window's load failed.
const QString kLeituraContrato = QString::fromUtf8("o contrato deste gateway");
const QString kLeituraSerial = QString::fromUtf8("o número de série do gateway");
const QString kLeituraEmpresaGW = QString::fromUtf8("a empresa do contrato");

// A date in the window's range as "dd/mm/yyyy"; empty otherwise.
QString dataMostrada(const QDateTime& data)
{
    return DataNaJanela(data) ? rt::Format(data, u"dd/mm/yyyy") : QString();
}

// The request-kind chooser of the service orders: 1 gateway swap, 2 spare gateway, 0 none.
struct AmpulhetaDetalhesGW {
    AmpulhetaDetalhesGW() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AmpulhetaDetalhesGW() { QApplication::restoreOverrideCursor(); }
};

QLineEdit* caixaMostrada(QWidget* pai, const char* nome)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), 255);
    c->setEnabled(false);
    return c;
}

// A box that is only double-clicked: it shows a value that cannot be edited.
QLineEdit* caixaClicavel(QWidget* pai, const char* nome)
{
    QLineEdit* c = NovaCaixaTexto(pai, QLatin1String(nome), 255);
    c->setReadOnly(true);
    c->setCursor(Qt::WhatsThisCursor);
    c->setToolTip(QStringLiteral("Clique duas vezes para abrir"));
    return c;
}

void corDeFundo(QLineEdit* caixa, bool cinza)
{
    caixa->setStyleSheet(cinza ? QStringLiteral("QLineEdit { background-color: rgb(224, 224, 224); }") : QString());
}

} // namespace

frmDetalhesGW::frmDetalhesGW() : Form(kNomeDetalhesGW)
{
    setWindowTitle(QStringLiteral("Detalhes do Gateway"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto rotulo = [](const char* texto, QWidget* pai) { return new QLabel(QString::fromUtf8(texto), pai); };

    frmDadosContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    frmDadosContrato->setObjectName(QStringLiteral("frmDadosContrato"));
    txtNumContrato = caixaClicavel(frmDadosContrato, "txtNumContrato");
    txtDataInicio = caixaMostrada(frmDadosContrato, "txtDataInicio");
    txtDataFinal = caixaMostrada(frmDadosContrato, "txtDataFinal");
    cboPlano = new QComboBox(frmDadosContrato);
    cboPlano->setObjectName(QStringLiteral("cboPlano"));
    cboPlano->setEnabled(false);
    txtDescricao = caixaMostrada(frmDadosContrato, "txtDescricao");
    txtDataEntrega = NovaCaixaTexto(frmDadosContrato, QStringLiteral("txtDataEntrega"), 10);
    pctSalvaEntrega = NovaFiguraSalvar(frmDadosContrato, QStringLiteral("pctSalvaEntrega"));
    txtNomeFantasia = caixaClicavel(frmDadosContrato, "txtNomeFantasia");
    txtDataUltFatura = NovaCaixaTexto(frmDadosContrato, QStringLiteral("txtDataUltFatura"), 10);
    pctSalvaCobranca = NovaFiguraSalvar(frmDadosContrato, QStringLiteral("pctSalvaCobranca"));
    for (QLineEdit* data : {txtDataEntrega, txtDataUltFatura})
        data->setFixedWidth(TwipsParaPixels(1500));
    {
        auto* g = new QGridLayout(frmDadosContrato);
        g->addWidget(rotulo("Contrato:", frmDadosContrato), 0, 0);
        g->addWidget(txtNumContrato, 0, 1);
        g->addWidget(rotulo("Início:", frmDadosContrato), 0, 2);
        g->addWidget(txtDataInicio, 0, 3);
        g->addWidget(rotulo("Final:", frmDadosContrato), 0, 4);
        g->addWidget(txtDataFinal, 0, 5);
        g->addWidget(rotulo("Plano:", frmDadosContrato), 1, 0);
        g->addWidget(cboPlano, 1, 1);
        g->addWidget(rotulo("Descrição:", frmDadosContrato), 1, 2);
        g->addWidget(txtDescricao, 1, 3, 1, 3);
        g->addWidget(rotulo("Contratante:", frmDadosContrato), 2, 0);
        g->addWidget(txtNomeFantasia, 2, 1);
        auto* entrega = new QHBoxLayout;
        entrega->addWidget(txtDataEntrega);
        entrega->addWidget(pctSalvaEntrega);
        entrega->addStretch();
        g->addWidget(rotulo("Entrega:", frmDadosContrato), 2, 2);
        g->addLayout(entrega, 2, 3);
        auto* cobranca = new QHBoxLayout;
        cobranca->addWidget(txtDataUltFatura);
        cobranca->addWidget(pctSalvaCobranca);
        cobranca->addStretch();
        g->addWidget(rotulo("Cobrança:", frmDadosContrato), 2, 4);
        g->addLayout(cobranca, 2, 5);
        g->setColumnStretch(1, 2);
        g->setColumnStretch(3, 1);
        g->setColumnStretch(5, 1);
    }

    frmInstalacao = new QGroupBox(QString::fromUtf8("Dados do Local de Instalação"), this);
    frmInstalacao->setObjectName(QStringLiteral("frmInstalacao"));
    txtInstEmpresa = caixaClicavel(frmInstalacao, "txtInstEmpresa");
    txtInstEndereco = caixaMostrada(frmInstalacao, "txtInstEndereco");
    txtInstCidade = caixaMostrada(frmInstalacao, "txtInstCidade");
    txtInstContato = caixaMostrada(frmInstalacao, "txtInstContato");
    txtInstTelefone = caixaMostrada(frmInstalacao, "txtInstTelefone");
    txtInstEmail = caixaMostrada(frmInstalacao, "txtInstEmail");
    {
        auto* g = new QGridLayout(frmInstalacao);
        g->addWidget(rotulo("Empresa:", frmInstalacao), 0, 0);
        g->addWidget(txtInstEmpresa, 0, 1, 1, 3);
        g->addWidget(rotulo("Endereço:", frmInstalacao), 1, 0);
        g->addWidget(txtInstEndereco, 1, 1);
        g->addWidget(rotulo("Cidade:", frmInstalacao), 1, 2);
        g->addWidget(txtInstCidade, 1, 3);
        g->addWidget(rotulo("Contato:", frmInstalacao), 2, 0);
        g->addWidget(txtInstContato, 2, 1);
        g->addWidget(rotulo("Fone:", frmInstalacao), 2, 2);
        g->addWidget(txtInstTelefone, 2, 3);
        g->addWidget(rotulo("Email:", frmInstalacao), 3, 0);
        g->addWidget(txtInstEmail, 3, 1, 1, 3);
        g->setColumnStretch(1, 2);
        g->setColumnStretch(3, 1);
    }

    frmDadosHW = new QGroupBox(QStringLiteral("Dados do Hardware"), this);
    frmDadosHW->setObjectName(QStringLiteral("frmDadosHW"));
    txtSIMM = NovaCaixaTexto(frmDadosHW, QStringLiteral("txtSIMM"), 30);
    txtNumTelefone = caixaMostrada(frmDadosHW, "txtNumTelefone");
    txtRabbit = caixaMostrada(frmDadosHW, "txtRabbit");
    txtCelular = caixaMostrada(frmDadosHW, "txtCelular");
    txtFonte = caixaMostrada(frmDadosHW, "txtFonte");
    for (QLineEdit* c : {txtSIMM, txtNumTelefone, txtRabbit, txtCelular, txtFonte}) {
        c->setEnabled(false);
        corDeFundo(c, true);
    }
    InstalaFiltros(txtSIMM, fiCaracteres | fiEnterParaTab);
    {
        auto* g = new QGridLayout(frmDadosHW);
        g->addWidget(rotulo("SIM:", frmDadosHW), 0, 0);
        g->addWidget(txtSIMM, 0, 1);
        g->addWidget(rotulo("Telefone:", frmDadosHW), 0, 2);
        g->addWidget(txtNumTelefone, 0, 3);
        g->addWidget(rotulo("Rabbit:", frmDadosHW), 1, 0);
        g->addWidget(txtRabbit, 1, 1);
        g->addWidget(rotulo("Celular:", frmDadosHW), 1, 2);
        g->addWidget(txtCelular, 1, 3);
        g->addWidget(rotulo("Fonte:", frmDadosHW), 2, 0);
        g->addWidget(txtFonte, 2, 1);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
    }

    frmObs = new QGroupBox(QString::fromUtf8("Observações"), this);
    frmObs->setObjectName(QStringLiteral("frmObs"));
    txtObs = new QPlainTextEdit(frmObs);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    // Nothing typed here would be stored: the box shows the contract's notes and takes no typing.
    txtObs->setReadOnly(true);
    txtObs->installEventFilter(this);
    (new QVBoxLayout(frmObs))->addWidget(txtObs);

    auto botao = [this](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    cmdExcluir = botao("cmdExcluir", "&Excluir");
    // "&Salvar" keeps Alt+S: the service order's and the server's buttons take another letter.
    cmdServicos = botao("cmdServicos", "S&AT");
    cmdHistorico = botao("cmdHistorico", "&Hist.GW");
    cmdSalvar = botao("cmdSalvar", "&Salvar");
    cmdZentrova = botao("cmdZentrova", "Se&rvidor");

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(frmDadosContrato);
    esquerda->addWidget(frmInstalacao);
    esquerda->addWidget(frmDadosHW);
    esquerda->addWidget(frmObs, 1);
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {cmdExcluir, cmdServicos, cmdHistorico, cmdSalvar, cmdZentrova})
        botoes->addWidget(b);
    botoes->addStretch();
    auto* principal = new QHBoxLayout(this);
    principal->addLayout(esquerda, 1);
    principal->addLayout(botoes);
    resize(780, 600);

    for (QLineEdit* c : {txtNumContrato, txtNomeFantasia, txtInstEmpresa})
        c->installEventFilter(this);
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(pctSalvaEntrega, &QToolButton::clicked, this, [this] { pctSalvaEntrega_Click(); });
    connect(pctSalvaCobranca, &QToolButton::clicked, this, [this] { pctSalvaCobranca_Click(); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
    connect(cmdHistorico, &QPushButton::clicked, this, [this] { cmdHistorico_Click(); });
    connect(cmdServicos, &QPushButton::clicked, this, [this] { cmdServicos_Click(); });
    connect(cmdZentrova, &QPushButton::clicked, this, [this] { cmdZentrova_Click(); });
}

void frmDetalhesGW::RecebeIdController(long IDController) { m_controllerId = IDController; }

void frmDetalhesGW::RecebeIDContrato(long IDContrato) { m_idContrato = IDContrato; }

void frmDetalhesGW::Form_Load()
{
    AmpulhetaDetalhesGW ampulheta;
    PreencheCboPlano(this);
    m_ativacoes = 1;
    CentralizaForm(this);
}

void frmDetalhesGW::Form_Activate()
{
    if (m_ativacoes > 1)
        return;
    m_ativacoes = 2;
    AmpulhetaDetalhesGW ampulheta;
    preenche();
}

void frmDetalhesGW::preenche()
{
    // Rights.
    cmdExcluir->setVisible(lngDireitosUsuario == kTodosDireitos);
    const bool financas = VerificaDireito(dirFinancas);
    pctSalvaEntrega->setVisible(financas);
    pctSalvaCobranca->setVisible(financas);
    txtDataEntrega->setEnabled(financas);
    txtDataUltFatura->setEnabled(financas);
    if (!financas) {
        txtDataEntrega->setFixedWidth(TwipsParaPixels(1660));
        txtDataUltFatura->setFixedWidth(TwipsParaPixels(1660));
    }
    const bool contratos = VerificaDireito(dirContratosClientes);
    frmObs->setVisible(contratos);
    cmdSalvar->setVisible(contratos);

    // Contract and companies.
    txtNomeFantasia->setEnabled(false);
    txtInstEmpresa->setEnabled(false);
    txtNumContrato->setEnabled(false);
    for (QLineEdit* c : {txtNomeFantasia, txtInstEmpresa, txtInstEndereco, txtInstCidade, txtInstContato,
                         txtInstTelefone, txtInstEmail})
        c->clear();
    txtDataEntrega->setText(kNDDetalhes);
    txtDataUltFatura->setText(kNDDetalhes);
    m_dataEntregaLida = m_dataUltFaturaLida = kNDDetalhes;

    // What could not be read is not acted on: the contract for the save and the service order, the
    // serial number for the service order and the history, the SIM for its own box.
    MarcaLeituraIncompleta(this, false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSIMM, cmdServicos, cmdHistorico, txtNomeFantasia, txtInstEmpresa,
                                                      txtInstContato, txtObs, txtNumContrato})
        MarcaLeituraIncompleta(w, false);
    DadosContrato d;
    bool leuContrato = true;
    m_contratoLido = BuscaDadosContrato(m_idContrato, d, &leuContrato) > 0;
    if (!leuContrato)
        MarcaLeituraIncompleta(this, true, kLeituraContrato);
    guardaVinculo();
    bool empresaContAchada = false, empresaInstAchada = false;
    if (m_contratoLido) {
        m_numContrato = d.NumContrato;
        m_numAnexo = d.NumAnexo;
        m_idEmpresaCont = d.IDEmpresa;
        m_idEmpresaInst = d.IDEmpresaInst;
        m_descricao = d.Descricao.trimmed();
        QString numero = rt::Format(double(m_numContrato), u"####0");
        if (m_numAnexo > 0)
            numero += u'/' + rt::Format(double(m_numAnexo), u"##000");
        txtNumContrato->setText(numero);
        if (m_numAnexo == 0 && m_idEmpresaInst == 0)
            m_idEmpresaInst = m_idEmpresaCont;
        txtDataInicio->setText(dataMostrada(d.DataInicio));
        txtDataFinal->setText(dataMostrada(d.DataFinal));
        // A plan code outside the list selects nothing.
        cboPlano->setCurrentIndex(d.Plano >= 0 && d.Plano < cboPlano->count() ? d.Plano : -1);
        txtDescricao->setText(m_descricao);

        DadosEmpresa empresa;
        // The companies and their contact are only shown, and a company that could not be read is not
        // opened; a box left empty by a read that failed is marked, so that it does not stand for none.
        bool leuEmpresa = true;
        if (BuscaDadosEmpresa(m_idEmpresaCont, empresa, &leuEmpresa) > 0) {
            empresaContAchada = true;
            txtNomeFantasia->setText(empresa.NomeFantasia);
            txtNomeFantasia->setEnabled(true);
        }
        MarcaLeituraIncompleta(txtNomeFantasia, !leuEmpresa, kLeituraEmpresaGW);
        if (BuscaDadosEmpresa(m_idEmpresaInst, empresa, &leuEmpresa) > 0) {
            empresaInstAchada = true;
            txtInstEmpresa->setEnabled(true);
            txtInstEmpresa->setText(empresa.RazaoSocial);
            txtInstEndereco->setText(empresa.Endereco);
            txtInstCidade->setText(empresa.Cidade + u'/' + empresa.Estado);
            QString nome, telefone, email;
            bool leuContato = true;
            if (BuscaDadosContato(m_idEmpresaInst, 0, nome, telefone, email, &leuContato) > 0) {
                txtInstContato->setText(nome);
                txtInstTelefone->setText(telefone);
                txtInstEmail->setText(email);
            }
            MarcaLeituraIncompleta(txtInstContato, !leuContato, QString::fromUtf8("o contato da instalação"));
        }
        MarcaLeituraIncompleta(txtInstEmpresa, !leuEmpresa, kLeituraEmpresaGW);
        if (DataNaJanela(d.DataEntrega))
            txtDataEntrega->setText(rt::Format(d.DataEntrega, u"dd/mm/yyyy"));
        if (DataNaJanela(d.DataUltFatura))
            txtDataUltFatura->setText(rt::Format(d.DataUltFatura, u"dd/mm/yyyy"));
        m_dataEntregaLida = txtDataEntrega->text().trimmed();
        m_dataUltFaturaLida = txtDataUltFatura->text().trimmed();
        // The contract's notes, for reading: this window stores none. Notes that could not be read are
        // marked, not shown as none.
        const bool leuObs = ConsultaPrimeiraLinha(cnLocal,
                              QStringLiteral("SELECT OBSERVACOES FROM QVR_CONTRATOS WHERE ID_CONTRATO=") +
                                  QString::number(m_idContrato),
                              kNomeDetalhesGW + QStringLiteral(".Form_Activate - Erro: "), [&](db::Recordset& rs) {
                                  if (!rs.field(0).isNull())
                                      DefineTexto(txtObs, rs.field(0).toString().trimmed());
                              });
        MarcaLeituraIncompleta(txtObs, !leuObs, QString::fromUtf8("as observações do contrato"));
        try {
            long numero = 0, anexo = 0;
            BuscaNumTipoContrato(m_idContrato, numero, anexo, m_tipoContrato);
        } catch (const std::exception& e) {
            // The contract's type decides which editor opens it: without it none opens, and its number
            // is marked.
            m_tipoContrato = -1;
            GravaLog(kNomeDetalhesGW + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
            MarcaLeituraIncompleta(txtNumContrato, true, QString::fromUtf8("o tipo do contrato"));
        }
    } else {
        m_numContrato = m_numAnexo = m_idEmpresaCont = m_idEmpresaInst = 0;
        m_descricao.clear();
        m_tipoContrato = -1;
        // The portal names a contract that has no row: said so, not shown as a gateway without one.
        bool existe = true;
        if (m_idContrato > 0
            && ConsultaPrimeiraLinha(cnLocal,
                                     QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(m_idContrato),
                                     kNomeDetalhesGW + QStringLiteral(".Form_Activate - Erro: "),
                                     [&](db::Recordset& rs) { existe = CampoLong(rs.field(0)) > 0; })
            && !existe) {
            txtNumContrato->setText(QStringLiteral("ID ") + QString::number(m_idContrato) + QString::fromUtf8(" não existe"));
            txtNumContrato->setToolTip(QString::fromUtf8("O gateway está ligado ao contrato de ID ") + QString::number(m_idContrato)
                                       + QString::fromUtf8(", que não existe no cadastro de contratos."));
        }
    }
    // The company boxes open the editor only for a company that exists, while the editor is free.
    const bool editorLivre = Forms::exists(kEditorEmpresa) && !VerificaFormCarregado(kEditorEmpresa);
    if (m_idEmpresaInst != 0)
        txtInstEmpresa->setEnabled(empresaInstAchada && editorLivre);
    if (m_idEmpresaCont != 0)
        txtNomeFantasia->setEnabled(empresaContAchada && editorLivre);
    if (m_idContrato != 0)
        txtNumContrato->setEnabled(m_contratoLido && ExisteAbridorContrato(m_tipoContrato) &&
                                   !VerificaFormCarregado(QStringLiteral("frmListaContratos")) &&
                                   !VerificaFormCarregado(QStringLiteral("frmContratos")));

    // Hardware.
    bool leuSerial = true, leuSIM = true, leuFamilia = true;
    m_serialNumber = RetornaSerialNumber(m_controllerId, &leuSerial);
    MarcaLeituraIncompleta(cmdServicos, !leuSerial, kLeituraSerial);
    MarcaLeituraIncompleta(cmdHistorico, !leuSerial, kLeituraSerial);
    m_sim = RetornaNumeroSIMMCard(m_controllerId, &leuSIM);
    const bool simEditavel = m_controllerId > 0 && !IsQz(m_controllerId, &leuFamilia);
    // A SIM typed over one that could not be read, or into a gateway whose family is unknown, is not stored.
    MarcaLeituraIncompleta(txtSIMM, !leuSIM || !leuFamilia,
                           !leuSIM ? QString::fromUtf8("o SIM do gateway") : QString::fromUtf8("o tipo do gateway"));
    txtSIMM->setEnabled(simEditavel);
    txtSIMM->setText(m_sim);
    corDeFundo(txtSIMM, !simEditavel);
    // The phone is shown ("N.D." when it could not be read) and handed to the portal editor, which
    // reads the stored one when it is handed none.
    bool leuTelefone = true;
    m_numTelefone = RetornaNumeroCelular(m_sim, &leuTelefone);
    if (!leuTelefone)
        m_numTelefone.clear();
    txtNumTelefone->setText(ComoLido(leuTelefone, m_numTelefone));

    // The name only titles the window; a title without it marks the name's box.
    bool leuNome = true;
    setWindowTitle(RetornaNomeFantasia(m_idEmpresaCont, &leuNome) + QStringLiteral(" - ") + m_descricao);
    if (!leuNome)
        MarcaLeituraIncompleta(txtNomeFantasia, true, kLeituraEmpresaGW);

    const bool temGateway = m_controllerId != 0;
    cmdServicos->setEnabled(temGateway && Forms::exists(kEditorOS) && Forms::exists(kTipoSAT));
    cmdHistorico->setEnabled(temGateway);
    if (VerificaConfiguracao(cfgBloqueiaZentrova))
        cmdZentrova->setVisible(false);
    else
        cmdZentrova->setEnabled(temGateway);
}

bool frmDetalhesGW::Form_Unload()
{
    lngTempoOcioso = 0;
    return true;
}

bool frmDetalhesGW::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == txtObs && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (alvo == txtInstEmpresa) {
            txtInstEmpresa_DblClick();
            return true;
        }
        if (alvo == txtNomeFantasia) {
            txtNomeFantasia_DblClick();
            return true;
        }
        if (alvo == txtNumContrato) {
            txtNumContrato_DblClick();
            return true;
        }
    }
    return Form::eventFilter(alvo, e);
}

void frmDetalhesGW::guardaVinculo()
{
    m_linhas.limpa();
    if (m_idContrato <= 0)
        return;
    const QString contrato = QString::number(m_idContrato);
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        m_linhas.carrega(c, kContratoDoGateway, QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + contrato,
                         {QStringLiteral("CONTROLLERID")});
        if (m_controllerId > 0)
            m_linhas.carrega(c, kOutrosContratos, QStringLiteral("QVR_CONTRATOS"),
                             QStringLiteral("CONTROLLERID=") + QString::number(m_controllerId) + QStringLiteral(" AND ID_CONTRATO<>") + contrato,
                             {QStringLiteral("ID_CONTRATO")});
    } catch (const std::exception& e) {
        m_linhas.limpa();
        MarcaLeituraIncompleta(this, true, kLeituraContrato);
        GravaLog(kNomeDetalhesGW + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
        return;
    }
    // The gateway the contract takes: one another workstation deletes meanwhile is never linked. One
    // that could not be read is not kept, and the link refuses (the dates' own buttons still work).
    if (m_controllerId <= 0)
        return;
    try {
        m_linhas.carrega(ConexaoAberta(cnWeb), kGatewayNoPortal, QStringLiteral("CONTROLLERS"),
                         QStringLiteral("CONTROLLERID=") + QString::number(m_controllerId), {QStringLiteral("CONTROLLERID")});
    } catch (const std::exception& e) {
        GravaLog(kNomeDetalhesGW + QStringLiteral(".Form_Activate - Erro: ") + DescricaoErro(e));
    }
}

bool frmDetalhesGW::gatewayExcluido(db::Connection& web) const
{
    if (m_controllerId <= 0)
        return false;
    if (!m_linhas.tem(kGatewayNoPortal))
        throw db::DbError(QString::fromUtf8("O gateway não pôde ser lido no portal quando a janela foi aberta."));
    return !m_linhas.linhas(kGatewayNoPortal).linhas.isEmpty()
        && m_linhas.rele(web, kGatewayNoPortal).estado == ReleituraLinhas::Estado::Excluida;
}

bool frmDetalhesGW::gravaVinculo(const std::function<void(db::Connection&, PortalDaAcao&)>& junto)
{
    enum class Vinculo { Gravado, Erro, SemContrato, Excluido, Trocado, OutroContrato, GatewayExcluido, Entregue, ForaDoPortal };
    Vinculo r = Vinculo::Erro;
    QString erro, entregue;
    // Declared before the transactions, so that it ends after them: the portal's share is sent once the
    // business transaction committed, or left to the replay.
    PortalDaAcao portal;
    {
        // The contract's row, the gateway's other holders and the gateway itself are read again and
        // held until the link is written: a registry swap or another link made meanwhile is never
        // written over, so no gateway ends held by two contracts, and no contract takes a gateway
        // that is gone.
        AvisoErroAdiado aviso;
        try {
            db::Connection& c = ConexaoAberta(cnLocal);
            db::Connection& web = ConexaoAberta(cnWeb);
            db::Transaction tx(c);
            db::Transaction txWeb(web);
            const ReleituraLinhas contrato = m_linhas.rele(c, kContratoDoGateway);
            if (contrato.estado == ReleituraLinhas::Estado::Excluida)
                r = Vinculo::Excluido;
            else if (!contrato.igual())
                r = Vinculo::Trocado;
            else if (contrato.atual.linhas.isEmpty())
                r = Vinculo::SemContrato;
            else if (m_linhas.tem(kOutrosContratos) && !m_linhas.rele(c, kOutrosContratos).igual())
                r = Vinculo::OutroContrato;
            else if (gatewayExcluido(web))
                r = Vinculo::GatewayExcluido;
            // The contract and the gateway as the window that opened this one handed them over.
            else if (!(entregue = ConfereEntregues(c, this)).isEmpty() || !(entregue = ConfereEntregues(web, this, true)).isEmpty())
                r = Vinculo::Entregue;
            else {
                // A contract that holds the gateway already takes nothing. Any other takes it only as the
                // portal links them, and through the link every road makes: the row takes the gateway,
                // any other that claimed it lets it go, and a first gateway bills its adhesion and opens
                // its start-up order.
                const ContratoGravado gravado = LeContratoGravado(m_idContrato);
                const bool vincula = gravado.gateway != m_controllerId;
                if (vincula) {
                    auto rs = web.openRecordsetWhole(QStringLiteral("SELECT ID_CONTRATO FROM CONTROLLERS WITH (UPDLOCK, HOLDLOCK) WHERE CONTROLLERID=")
                                                     + QString::number(m_controllerId));
                    if (rs->eof() || rs->field(0).isNull() || CampoLong(rs->field(0)) != m_idContrato)
                        r = Vinculo::ForaDoPortal;
                }
                if (r != Vinculo::ForaDoPortal) {
                    if (vincula) {
                        VinculaGatewayNoContrato(c, m_idContrato, m_controllerId);
                        // A first gateway is linked with its start-up order or not at all.
                        if (gravado.gateway == 0 && !FaturaPrimeiroGatewayGravado(m_idContrato, gravado))
                            throw db::DbError(QString::fromUtf8("a Ordem de Serviço de start-up não pôde ser gravada."));
                    }
                    // The portal's rows were only held while the link was written.
                    txWeb.commit();
                    if (junto)
                        junto(c, portal);
                    tx.commit();
                    r = Vinculo::Gravado;
                }
            }
        } catch (const std::exception& e) {
            erro = DescricaoErro(e);
        }
    }
    const QString prefixo = kNomeDetalhesGW + QStringLiteral(".cmdSalvar - Erro: ");
    switch (r) {
    case Vinculo::Gravado:
        portal.envia();
        return true;
    case Vinculo::Erro:
        GravaLog(prefixo + erro);
        MsgBox(QString::fromUtf8("Não foi possível gravar o gateway no contrato.\r") + erro, vbCritical);
        break;
    case Vinculo::SemContrato:
        GravaLog(prefixo + QStringLiteral("contrato ") + QString::number(m_idContrato) + QString::fromUtf8(" não encontrado"));
        MsgBox(QString::fromUtf8("O contrato deste gateway não foi encontrado: nada foi gravado."), vbCritical);
        break;
    case Vinculo::Excluido:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("O contrato deste gateway foi excluído")), vbExclamation);
        break;
    case Vinculo::Trocado:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("O gateway deste contrato foi trocado")), vbExclamation);
        break;
    case Vinculo::OutroContrato:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este gateway foi ligado a outro contrato")), vbExclamation);
        break;
    case Vinculo::GatewayExcluido:
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este gateway foi excluído")), vbExclamation);
        break;
    case Vinculo::Entregue:
        MsgBox(AvisoOutroUsuario(entregue), vbExclamation);
        break;
    case Vinculo::ForaDoPortal:
        MsgBox(QString::fromUtf8("No portal este gateway não está ligado a este contrato: nada foi gravado. "
                                 "Troque o gateway pelo editor do contrato."),
               vbExclamation);
        break;
    }
    return false;
}

std::optional<std::optional<QDateTime>> frmDetalhesGW::dataDaCaixa(QLineEdit* caixa)
{
    // "N.D." (or an emptied box) is no date: nothing to store. Any other text that is no date is refused
    // by name, never dropped without a word.
    if (const QString t = caixa->text().trimmed(); TextoEmBranco(t) || t == kNDDetalhes)
        return std::optional<QDateTime>();
    return DataOpcionalDaCaixa(caixa, caixa == txtDataEntrega ? QStringLiteral("Entrega") : QString::fromUtf8("Cobrança"));
}

std::optional<QString> frmDetalhesGW::dataParaGravar(QLineEdit* caixa, const char* coluna, bool& recusou)
{
    recusou = false;
    const auto digitada = dataDaCaixa(caixa);
    if (!digitada) {
        recusou = true;
        return std::nullopt;
    }
    // A date the user left as the window showed it is not written back: another workstation's date
    // stored meanwhile (a later billing, say) stays.
    const QString& lida = caixa == txtDataEntrega ? m_dataEntregaLida : m_dataUltFaturaLida;
    if (!*digitada || caixa->text().trimmed() == lida)
        return std::nullopt;
    return QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QLatin1String(coluna) + u'='
        + FormatDateSQL(rt::DataHora((*digitada)->date()), intTipoBanco, true) + QStringLiteral(" WHERE ID_CONTRATO=")
        + QString::number(m_idContrato);
}

bool frmDetalhesGW::salvaData(QLineEdit* caixa, const char* coluna)
{
    const auto digitada = dataDaCaixa(caixa);
    if (!digitada)
        return false;
    if (!*digitada)
        return true;
    const std::optional<QDateTime>& data = *digitada;
    // A date the user left as the window showed it is not written back: another workstation's date
    // stored meanwhile (a later billing, say) stays.
    QString& lida = caixa == txtDataEntrega ? m_dataEntregaLida : m_dataUltFaturaLida;
    if (caixa->text().trimmed() == lida)
        return true;
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    if (m_idContrato <= 0) {
        MsgBox(QString::fromUtf8("Este gateway não está ligado a um contrato cadastrado: a data não foi gravada."),
               vbExclamation);
        return false;
    }
    try {
        if (ExecutaGuardado(ConexaoAberta(cnLocal), QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QLatin1String(coluna) + u'='
                                                        + FormatDateSQL(rt::DataHora(data->date()), intTipoBanco, true)
                                                        + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(m_idContrato))
            == 0) {
            MsgBox(AvisoOutroUsuario(QString::fromUtf8("O contrato deste gateway foi excluído"), QString::fromUtf8("a data não foi gravada")),
                   vbExclamation);
            return false;
        }
    } catch (const std::exception& e) {
        GravaLog(kNomeDetalhesGW + QStringLiteral(".cmdSalvar - Erro: ") + DescricaoErro(e));
        return false;
    }
    lida = caixa->text().trimmed();
    return true;
}

bool frmDetalhesGW::pctSalvaEntrega_Click() { return salvaData(txtDataEntrega, "DATA_ENTREGA"); }

bool frmDetalhesGW::pctSalvaCobranca_Click() { return salvaData(txtDataUltFatura, "DATA_ULT_FATURA"); }

void frmDetalhesGW::cmdSalvar_Click()
{
    const QString prefixo = kNomeDetalhesGW + QStringLiteral(".cmdSalvar - Erro: ");
    if (RecusaGravarLeituraIncompleta(this))
        return;
    const bool simMudou = txtSIMM->isEnabled() && txtSIMM->text().trimmed() != m_sim.trimmed();
    if (simMudou && RecusaGravarLeituraIncompleta(txtSIMM))
        return;
    // A date that does not read is refused before anything is written.
    QStringList datas;
    QList<QLineEdit*> caixasDatas;
    for (const auto& [icone, caixa, coluna] : {std::tuple{pctSalvaEntrega, txtDataEntrega, "DATA_ENTREGA"},
                                               std::tuple{pctSalvaCobranca, txtDataUltFatura, "DATA_ULT_FATURA"}}) {
        if (icone->isHidden())
            continue;
        bool recusou = false;
        const std::optional<QString> sql = dataParaGravar(caixa, coluna, recusou);
        if (recusou)
            return;
        if (sql) {
            datas << *sql;
            caixasDatas << caixa;
        }
    }
    const QString sim = QStringLiteral("UPDATE CONTROLLERS SET SIM=") + SqlQuote(txtSIMM->text()) + QStringLiteral(" WHERE CONTROLLERID=")
        + QString::number(m_controllerId);
    if (m_idContrato > 0) {
        // The link first, where every read of the save is made: a contract changed meanwhile, or a read
        // or write of the link that fails, refuses the save before anything is written. The dates go in
        // the link's business transaction, and the SIM card is owed to the portal in it: a crash leaves
        // all of the save or none of it, the SIM sent by the replay.
        const bool gravou = gravaVinculo([&](db::Connection& c, PortalDaAcao& portal) {
            for (const QString& sql : std::as_const(datas))
                if (ExecutaGuardado(c, sql) == 0)
                    throw db::DbError(QString::fromUtf8("o contrato deste gateway não foi encontrado"));
            // A gateway gone from the portal (before the window opened, or since) takes no SIM, and
            // the save is refused whole rather than told done.
            if (simMudou
                && ConexaoAberta(cnWeb)
                       .openRecordsetWhole(QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(m_controllerId))
                       ->eof())
                throw db::DbError(QString::fromUtf8("o gateway não foi encontrado no servidor: o SIM não foi gravado"));
            if (simMudou && !portal.deve(sim))
                throw db::DbError(QString::fromUtf8("o SIM não pôde ser gravado"));
        });
        if (!gravou)
            return;
        for (QLineEdit* caixa : std::as_const(caixasDatas))
            (caixa == txtDataEntrega ? m_dataEntregaLida : m_dataUltFaturaLida) = caixa->text().trimmed();
        if (simMudou)
            m_sim = txtSIMM->text();
        unload();
        return;
    }
    if (!datas.isEmpty()) {
        MsgBox(QString::fromUtf8("Este gateway não está ligado a um contrato cadastrado: a data não foi gravada."), vbExclamation);
        return;
    }
    if (simMudou) {
        try {
            long long linhas = 0;
            ExecutaOuFalha(ConexaoAberta(cnWeb), sim, &linhas);
            if (linhas == 0) {
                GravaLog(prefixo + QStringLiteral("gateway ") + QString::number(m_controllerId) +
                         QString::fromUtf8(" não encontrado no portal"));
                MsgBox(QString::fromUtf8("O gateway não foi encontrado no servidor: o SIM não foi gravado."), vbCritical);
                return;
            }
            m_sim = txtSIMM->text();
        } catch (const std::exception& e) {
            GravaLog(prefixo + DescricaoErro(e));
            MsgBox(QString::fromUtf8("Não foi possível gravar o SIM no servidor.\r") + DescricaoErro(e), vbCritical);
            return;
        }
    }
    unload();
}

void frmDetalhesGW::cmdExcluir_Click()
{
    if (MsgBox(QStringLiteral("Tem certeza que deseja excluir este gateway ? "), vbYesNo | vbExclamation) != vbYes)
        return;
    // The window shows the gateway of a contract: a contract deleted meanwhile, or given another
    // gateway, is no longer what the user chose from.
    if (m_linhas.tem(kContratoDoGateway) && !m_linhas.linhas(kContratoDoGateway).linhas.isEmpty()) {
        QString mudou;
        try {
            db::Connection& c = ConexaoAberta(cnLocal);
            db::Transaction tx(c);
            const ReleituraLinhas contrato = m_linhas.rele(c, kContratoDoGateway);
            if (contrato.estado == ReleituraLinhas::Estado::Excluida)
                mudou = QString::fromUtf8("O contrato deste gateway foi excluído");
            else if (!contrato.igual())
                mudou = QString::fromUtf8("O gateway deste contrato foi trocado");
        } catch (const std::exception& e) {
            GravaLog(kNomeDetalhesGW + QStringLiteral(".cmdExcluir - Erro: ") + DescricaoErro(e));
            MsgBox(QString::fromUtf8("Não foi possível ler o contrato deste gateway: nada foi excluído."), vbCritical);
            return;
        }
        if (!mudou.isEmpty()) {
            MsgBox(AvisoOutroUsuario(mudou, QString::fromUtf8("nada foi excluído")), vbExclamation);
            return;
        }
    }
    bool excluiu = false, jaExcluido = false;
    QString naoLido;
    {
        AmpulhetaDetalhesGW ampulheta;
        excluiu = DeletaGateway(m_controllerId, &naoLido, &jaExcluido);
    }
    if (excluiu) {
        MsgBox(QStringLiteral("Gateway excluido com sucesso !!!"), vbInformation);
        unload();
    } else if (jaExcluido) {
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Este gateway foi excluído")), vbExclamation);
    } else if (!naoLido.isEmpty()) {
        MsgBox(QString::fromUtf8("Não foi possível ler ") + naoLido + QString::fromUtf8(" no portal: nada foi excluído."),
               vbCritical);
    } else {
        MsgBox(QString::fromUtf8("Gateway não pode ser excluido !!!"), vbCritical);
    }
}

void frmDetalhesGW::cmdHistorico_Click()
{
    if (RecusaGravarLeituraIncompleta(cmdHistorico))
        return;
    auto* h = CarregaJanelaLivre<frmHistoricoGW>(QStringLiteral("frmHistoricoGW"));
    if (!h)
        return;
    h->RecebeControllerID(m_controllerId);
    h->RecebeSerialNumber(m_serialNumber);
    EntregaSerialDoGateway(h, m_controllerId, m_serialNumber);
    h->exec();
}

void frmDetalhesGW::cmdServicos_Click()
{
    // A service order is never opened for a contract or a gateway that could not be read.
    if (RecusaGravarLeituraIncompleta(this) || RecusaGravarLeituraIncompleta(cmdServicos))
        return;
    OrigemSATGateway o;
    o.idContrato = m_idContrato;
    o.numContrato = m_numContrato;
    o.numAnexo = m_numAnexo;
    o.idEmpresaInst = m_idEmpresaInst;
    o.idEmpresaCont = m_idEmpresaCont;
    o.serialGateway = m_serialNumber;
    o.idController = m_controllerId;
    AbreSATGateway(o, kNomeDetalhesGW);
}

void frmDetalhesGW::cmdZentrova_Click() { ExibeFormDetalhesWeb(m_controllerId, m_numTelefone, m_idContrato); }

void frmDetalhesGW::abreEmpresa(long idEmpresa)
{
    bolHabContratos = true;
    bolHabContas = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    if (idEmpresa == 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* editor = AbreEditorRegistro(aeEditar, idEmpresa))
        editor->exec();
}

void frmDetalhesGW::txtInstEmpresa_DblClick()
{
    if (txtInstEmpresa->isEnabled())
        abreEmpresa(m_idEmpresaInst);
}

void frmDetalhesGW::txtNomeFantasia_DblClick()
{
    if (txtNomeFantasia->isEnabled())
        abreEmpresa(m_idEmpresaCont);
}

void frmDetalhesGW::txtNumContrato_DblClick()
{
    if (!txtNumContrato->isEnabled())
        return;
    long numero = 0, anexo = 0;
    short tipo = -1;
    try {
        BuscaNumTipoContrato(m_idContrato, numero, anexo, tipo);
    } catch (const std::exception& e) {
        GravaLog(kNomeDetalhesGW + QStringLiteral(".txtNumContrato_DblClick - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler o contrato.\r") + DescricaoErro(e), vbCritical);
        return;
    }
    if (tipo >= tcMonitoracao && tipo <= tcServicos)
        AbreContrato(tipo, numero, anexo);
}
