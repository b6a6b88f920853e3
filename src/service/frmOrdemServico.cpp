#include "service/frmOrdemServico.h"
#include "core/app/DonosEntregues.h"
#include "core/app/modRegravacao.h"

#include "billing/accounts/modContasCorrentes.h"
#include "billing/accounts/modBaaN.h"
#include "billing/accounts/modERP.h"
#include "billing/accounts/modOVBaaN.h"
#include "billing/invoices/modNotaFiscal.h"
#include "billing/invoices/modCodServicos.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modDadosContrato.h"
#include "contracts/registry/frmRescisao.h"
#include "contracts/registry/modGerentes.h"
#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/CabeNaTela.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/MensagensEntrada.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmSearch.h"
#include "customers/records/modCacheEmpresas.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/gateways/frmLocalizaController.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"
#include "portal/services/modOcorrencias.h"
#include "production/modProdutos.h"
#include "service/modComentarios.h"
#include "service/modOrdemServico.h"
#include "service/modServicos.h"
#include "shell/modCombosEquipe.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmOrdemServico);

namespace {

const QString kTabelaSAT = QStringLiteral("QVR_SERVICOS");
const QString kMascaraValorOS = QStringLiteral("###,###,##0.00");
const QString kND = QStringLiteral("N.D.");

// DETALHES of a current-account movement holds at most this many characters: a longer progress text
// is cut, never dropped.
constexpr int kTamanhoDetalhesCC = 4000;
// The description of a current-account movement made of a service order: its request's first 50 characters.
constexpr int kTamanhoDescricaoCC = 50;
// CODIGO_ERP as typed: at most this many characters.
constexpr int kTamanhoCodigoERP = 8;

// Design height of the progress box; a new order's box also covers the comment row.
constexpr int kAlturaSolucaoTwips = 1440;
// What the order's problem and its first progress text are stored in holds this many characters: a
// server refuses the whole statement for a longer text, so the box keeps no more.
constexpr int kTamanhoTextoOS = 4000;

// What a swap's receipt tells when the old gateway's contract could not be read, or the portal has no
// gateway of that serial number: nothing is recorded.
QString recebimentoSemLeitura(long serial)
{
    return QString::fromUtf8("Não foi possível ler o contrato do gateway SN:") + QString::number(serial)
           + QString::fromUtf8(": o recebimento não foi registrado.");
}
QString recebimentoSemGateway(long serial)
{
    return QString::fromUtf8("O gateway SN:") + QString::number(serial) + QString::fromUtf8(" não existe no portal: o recebimento não foi registrado.");
}

QLineEdit* caixaOS(QWidget* pai, const char* nome, int tamanho = 255)
{
    return NovaCaixaTexto(pai, QLatin1String(nome), tamanho);
}

QComboBox* comboOS(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QPushButton* botaoOS(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

QLabel* rotuloOS(QWidget* pai, const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QPlainTextEdit* memoOS(QWidget* pai, const char* nome)
{
    auto* t = new QPlainTextEdit(pai);
    t->setObjectName(QLatin1String(nome));
    t->setTabChangesFocus(true);
    return t;
}

// The date of a box "dd/mm/yyyy[ hh:nn]"; nothing when it holds none.
std::optional<QDateTime> dataDaCaixaOS(const QLineEdit* caixa)
{
    const QString t = rt::Trim(caixa->text());
    if (TextoEmBranco(t))
        return std::nullopt;
    return DataDigitada(t);
}

void marcaClicavel(QWidget* w, bool clicavel) { w->setCursor(clicavel ? Qt::WhatsThisCursor : Qt::ArrowCursor); }

QString numeroContratoOS(long numero, long anexo, bool comAnexo)
{
    QString t = rt::Format(double(numero), u"###0");
    if (comAnexo)
        t += QStringLiteral("/") + rt::Format(double(anexo), u"000");
    return t;
}

// Thrown by a save step: what failed.
struct FalhaGravacaoOS {
    QString descricao;
};

// The condition of a write that bills the order: only an order not billed yet.
const QString kSoNaoFaturada = QStringLiteral(" AND (FATURADO IS NULL OR FATURADO=0)");

// The rows the editor keeps as loaded (LinhasCarregadas): the order, and the contract row of its
// billing company.
const QString kLinhaOS = QStringLiteral("ordem");
const QString kLinhaContrato = QStringLiteral("contrato");
// The order's own contract row (by its key): its number and annex go into a posting.
const QString kLinhaNumeroContrato = QStringLiteral("numero do contrato");
// What the marks of a read that failed name to the user.
const QString kLeituraEmpresa = QString::fromUtf8("a empresa da Ordem de Serviço");
const QString kLeituraContrato = QString::fromUtf8("o contrato da Ordem de Serviço");
const QString kLeituraGateway = QString::fromUtf8("o gateway da Ordem de Serviço");
const QString kLeituraProdutos = QString::fromUtf8("a lista de produtos");
const QString kLeituraResponsaveis = QString::fromUtf8("a lista de responsáveis");

} // namespace

frmOrdemServico::frmOrdemServico() : Form(QStringLiteral("frmOrdemServico"))
{
    setWindowTitle(QString::fromUtf8("Detalhes da Ordem de Serviço"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFechaComEsc(true);

    // Customer.
    frmInstalacao = new QGroupBox(QStringLiteral("Dados do Cliente"), this);
    frmInstalacao->setObjectName(QStringLiteral("frmInstalacao"));
    Label1 = rotuloOS(frmInstalacao, QStringLiteral("Empresa:"), "Label1");
    txtInstEmpresa = caixaOS(frmInstalacao, "txtInstEmpresa");
    cmdBusca = botaoOS(frmInstalacao, "cmdBusca", QStringLiteral("Busca"));
    txtInstEndereco = caixaOS(frmInstalacao, "txtInstEndereco");
    txtInstBairro = caixaOS(frmInstalacao, "txtInstBairro", 100);
    txtInstCidade = caixaOS(frmInstalacao, "txtInstCidade", 100);
    txtInstCEP = caixaOS(frmInstalacao, "txtInstCEP", 20);
    txtInstTelefone = caixaOS(frmInstalacao, "txtInstTelefone", 40);
    txtInstContato = caixaOS(frmInstalacao, "txtInstContato", 128);
    txtInstCargo = caixaOS(frmInstalacao, "txtInstCargo", 128);
    for (QLineEdit* c : {txtInstEndereco, txtInstBairro, txtInstCidade, txtInstCEP, txtInstTelefone, txtInstContato, txtInstCargo})
        c->setReadOnly(true);
    lblContrato = rotuloOS(frmInstalacao, QStringLiteral("Contrato:"), "lblContrato");
    txtContrato = caixaOS(frmInstalacao, "txtContrato", 20);
    txtContrato->setReadOnly(true);
    txtContrato->setText(kND);
    cmdContaCorrente = botaoOS(frmInstalacao, "cmdContaCorrente", QStringLiteral("-> &Conta"));
    auto* gi = new QGridLayout(frmInstalacao);
    gi->addWidget(Label1, 0, 0);
    gi->addWidget(txtInstEmpresa, 0, 1, 1, 3);
    gi->addWidget(cmdBusca, 0, 4);
    gi->addWidget(rotuloOS(frmInstalacao, QString::fromUtf8("Endereço:")), 1, 0);
    gi->addWidget(txtInstEndereco, 1, 1, 1, 4);
    gi->addWidget(rotuloOS(frmInstalacao, QStringLiteral("Bairro:")), 2, 0);
    gi->addWidget(txtInstBairro, 2, 1);
    gi->addWidget(rotuloOS(frmInstalacao, QStringLiteral("Cidade:")), 2, 2);
    gi->addWidget(txtInstCidade, 2, 3, 1, 2);
    gi->addWidget(rotuloOS(frmInstalacao, QStringLiteral("CEP:")), 3, 0);
    gi->addWidget(txtInstCEP, 3, 1);
    gi->addWidget(rotuloOS(frmInstalacao, QStringLiteral("Telefone:")), 3, 2);
    gi->addWidget(txtInstTelefone, 3, 3, 1, 2);
    gi->addWidget(rotuloOS(frmInstalacao, QStringLiteral("Contato:")), 4, 0);
    gi->addWidget(txtInstContato, 4, 1);
    gi->addWidget(rotuloOS(frmInstalacao, QStringLiteral("Cargo:")), 4, 2);
    gi->addWidget(txtInstCargo, 4, 3, 1, 2);
    gi->addWidget(lblContrato, 5, 0);
    gi->addWidget(txtContrato, 5, 1);
    gi->addWidget(cmdContaCorrente, 5, 3, 1, 2, Qt::AlignRight);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);

    // The order.
    frmDadosOS = new QGroupBox(QString::fromUtf8("Dados do Serviço"), this);
    frmDadosOS->setObjectName(QStringLiteral("frmDadosOS"));
    txtNumero = caixaOS(frmDadosOS, "txtNumero", 10);
    txtDataInicio = caixaOS(frmDadosOS, "txtDataInicio", 16);
    Label30 = rotuloOS(frmDadosOS, QStringLiteral("Autor:"), "Label30");
    cboAutor = comboOS(frmDadosOS, "cboAutor");
    lblNotaFiscal = rotuloOS(frmDadosOS, QStringLiteral("Nota Fiscal:"), "lblNotaFiscal");
    txtNotaFiscal = caixaOS(frmDadosOS, "txtNotaFiscal", 50);
    txtValor = caixaOS(frmDadosOS, "txtValor", 20);
    txtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtValor->setText(QStringLiteral("0,00"));
    txtPrioridade = caixaOS(frmDadosOS, "txtPrioridade", 6);
    txtPrioridade->setText(QStringLiteral("5"));
    cboEvento = comboOS(frmDadosOS, "cboEvento");
    cboProduto = comboOS(frmDadosOS, "cboProduto");
    cboStatus = comboOS(frmDadosOS, "cboStatus");
    txtDescricao = caixaOS(frmDadosOS, "txtDescricao");
    lblGateway = rotuloOS(frmDadosOS, QStringLiteral("Gateway Original:"), "lblGateway");
    txtController = caixaOS(frmDadosOS, "txtController", 12);
    txtController->setReadOnly(true);
    cmdEscolheGW1 = new QToolButton(frmDadosOS);
    cmdEscolheGW1->setObjectName(QStringLiteral("cmdEscolheGW1"));
    cmdEscolheGW1->setText(QStringLiteral("..."));
    cmdEscolheGW1->setToolTip(QStringLiteral("Localiza gateway"));
    cmdSelectGW = botaoOS(frmDadosOS, "cmdSelectGW", QStringLiteral("Localiza gateway"));
    cmdSelectGW->hide();
    lblGateway2 = rotuloOS(frmDadosOS, QStringLiteral("Novo:"), "lblGateway2");
    txtController2 = caixaOS(frmDadosOS, "txtController2", 12);
    txtController2->setReadOnly(true);
    cmdEscolheGW2 = new QToolButton(frmDadosOS);
    cmdEscolheGW2->setObjectName(QStringLiteral("cmdEscolheGW2"));
    cmdEscolheGW2->setText(QStringLiteral("..."));
    cmdEscolheGW2->setToolTip(QStringLiteral("Localiza gateway"));
    cmdSendGW = botaoOS(frmDadosOS, "cmdSendGW", QStringLiteral("&Enviar gateway"));
    cmdChangeGW = botaoOS(frmDadosOS, "cmdChangeGW", QStringLiteral("&Trocar gateways"));
    cmdRcvGW = botaoOS(frmDadosOS, "cmdRcvGW", QStringLiteral("&Receber gateway"));
    auto* gd = new QGridLayout(frmDadosOS);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Numero:")), 0, 0);
    gd->addWidget(txtNumero, 0, 1);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Data:")), 0, 2);
    gd->addWidget(txtDataInicio, 0, 3);
    gd->addWidget(Label30, 1, 0);
    gd->addWidget(cboAutor, 1, 1, 1, 3);
    gd->addWidget(lblNotaFiscal, 1, 0);
    gd->addWidget(txtNotaFiscal, 1, 1, 1, 3);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Valor:")), 2, 0);
    gd->addWidget(txtValor, 2, 1);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Prior.")), 2, 2);
    gd->addWidget(txtPrioridade, 2, 3);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Evento:")), 3, 0);
    gd->addWidget(cboEvento, 3, 1, 1, 3);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Produto:")), 4, 0);
    gd->addWidget(cboProduto, 4, 1, 1, 3);
    gd->addWidget(rotuloOS(frmDadosOS, QStringLiteral("Status:")), 5, 0);
    gd->addWidget(cboStatus, 5, 1, 1, 3);
    gd->addWidget(rotuloOS(frmDadosOS, QString::fromUtf8("Providência:")), 6, 0);
    gd->addWidget(txtDescricao, 6, 1, 1, 3);
    auto* linhaGW = new QHBoxLayout;
    linhaGW->addWidget(lblGateway);
    linhaGW->addWidget(txtController);
    linhaGW->addWidget(cmdEscolheGW1);
    linhaGW->addWidget(cmdSelectGW);
    linhaGW->addWidget(lblGateway2);
    linhaGW->addWidget(txtController2);
    linhaGW->addWidget(cmdEscolheGW2);
    linhaGW->addStretch();
    gd->addLayout(linhaGW, 7, 0, 1, 4);
    auto* linhaPassos = new QHBoxLayout;
    linhaPassos->addWidget(cmdSendGW);
    linhaPassos->addWidget(cmdChangeGW);
    linhaPassos->addWidget(cmdRcvGW);
    linhaPassos->addStretch();
    gd->addLayout(linhaPassos, 8, 0, 1, 4);
    gd->setColumnStretch(1, 1);
    gd->setColumnStretch(3, 1);

    // What the portal swap writes its progress into, in the place of the order's data.
    frmTroca = new QGroupBox(QStringLiteral("Andamento da Troca"), this);
    frmTroca->setObjectName(QStringLiteral("frmTroca"));
    lblAndamento = rotuloOS(frmTroca, QStringLiteral("Status..."), "lblAndamento");
    lblAndamento->setWordWrap(true);
    (new QVBoxLayout(frmTroca))->addWidget(lblAndamento);
    frmTroca->hide();

    // Billing data.
    frmBaaN = new QGroupBox(QStringLiteral("Dados de Faturamento (BaaN)"), this);
    frmBaaN->setObjectName(QStringLiteral("frmBaaN"));
    txtPedidoCliente = caixaOS(frmBaaN, "txtPedidoCliente", 50);
    cboCodServico = comboOS(frmBaaN, "cboCodServico");
    cboCondPgto = comboOS(frmBaaN, "cboCondPgto");
    txtVencto = caixaOS(frmBaaN, "txtVencto", 10);
    lblOVBaaN = rotuloOS(frmBaaN, QStringLiteral("Ordem Venda BaaN"), "lblOVBaaN");
    txtCodigoBaan = caixaOS(frmBaaN, "txtCodigoBaan", 10);
    txtCodigoBaan->hide();
    cmdBaaN = botaoOS(frmBaaN, "cmdBaaN", QStringLiteral("-> &BaaN"));
    txtVencto->setToolTip(QStringLiteral("Vencimento"));
    txtVencto->setMaximumWidth(txtVencto->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    auto* gb = new QGridLayout(frmBaaN);
    gb->addWidget(rotuloOS(frmBaaN, QStringLiteral("Pedido:")), 0, 0);
    gb->addWidget(txtPedidoCliente, 0, 1);
    gb->addWidget(lblOVBaaN, 0, 2);
    gb->addWidget(cmdBaaN, 0, 3);
    gb->addWidget(rotuloOS(frmBaaN, QString::fromUtf8("Serviço:")), 1, 0);
    gb->addWidget(cboCodServico, 1, 1, 1, 3);
    gb->addWidget(rotuloOS(frmBaaN, QStringLiteral("Forma de Pagamento:"), "Label11_2"), 2, 0);
    gb->addWidget(cboCondPgto, 2, 1, 1, 2);
    gb->addWidget(txtVencto, 2, 3);
    gb->setColumnStretch(1, 1);

    // Texts.
    txtObs = memoOS(this, "txtObs");
    txtSolucao = memoOS(this, "txtSolucao");
    txtSolucao->setToolTip(QString::fromUtf8("Para incluir comentário, use o quadro abaixo."));
    txtSolucao->setMinimumHeight(TwipsParaPixels(kAlturaSolucaoTwips));
    Label22 = rotuloOS(this, QString::fromUtf8("Digite seu comentário aqui:"), "Label22");
    txtComentario = memoOS(this, "txtComentario");
    txtComentario->setToolTip(QString::fromUtf8("Digite seu comentário aqui e clique no botão ao lado."));
    txtComentario->setMaximumHeight(TwipsParaPixels(700));
    LimitaTexto(txtObs, kTamanhoTextoOS);
    LimitaTexto(txtComentario, kTamanhoComentario);
    cmdIncluiComentario = botaoOS(this, "cmdIncluiComentario", QStringLiteral("+"));
    cmdIncluiComentario->setToolTip(QString::fromUtf8("Inclui comentário"));
    txtTokenPass = memoOS(this, "txtTokenPass");
    txtTokenPass->setReadOnly(true);

    cmdFaturar = botaoOS(this, "cmdFaturar", QStringLiteral("&Faturar"));
    cmdSalvar = botaoOS(this, "cmdSalvar", QStringLiteral("&Salvar"));

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(frmInstalacao);
    esquerda->addWidget(frmBaaN);
    esquerda->addWidget(rotuloOS(this, QString::fromUtf8("Descrição do problema:")));
    esquerda->addWidget(txtObs, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(frmDadosOS);
    direita->addWidget(frmTroca);
    direita->addWidget(rotuloOS(this, QString::fromUtf8("Evolução:")));
    direita->addWidget(txtTokenPass, 1);
    auto* cima = new QHBoxLayout;
    cima->addLayout(esquerda, 1);
    cima->addLayout(direita, 1);
    auto* comentario = new QHBoxLayout;
    comentario->addWidget(txtComentario, 1);
    comentario->addWidget(cmdIncluiComentario, 0, Qt::AlignTop);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdFaturar);
    botoes->addWidget(cmdSalvar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(cima);
    principal->addWidget(rotuloOS(this, QString::fromUtf8("Providências para a solução do problema:")));
    principal->addWidget(txtSolucao, 1);
    principal->addWidget(Label22);
    principal->addLayout(comentario);
    principal->addLayout(botoes);
    resize(TwipsParaPixels(14500), TwipsParaPixels(10500));
    // Taller than a small screen: the order scrolls, its buttons stay in sight.
    CabeNaTela(this, botoes);

    for (QWidget* w : std::initializer_list<QWidget*>{txtInstEmpresa, Label1, txtContrato, lblContrato, lblGateway, lblGateway2,
                                                      txtVencto, txtValor, txtDataInicio, txtDescricao, txtPrioridade, cboStatus,
                                                      lblOVBaaN, lblNotaFiscal})
        w->installEventFilter(this);
    AoSairDaCaixa(txtVencto, [this] { return txtVencto_LostFocus(); });
    FormataNumeroAoSair(txtValor, kMascaraValorOS);
    FormataDataAoSair(txtDataInicio, QStringLiteral("dd/mm/yyyy hh:nn"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtValor, cboStatus})
        AoSairDaCaixa(w, [this] {
            AjustaFaturamento();
            return true;
        });

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdBusca, &QPushButton::clicked, this, [this] { cmdBusca_Click(); });
    connect(cmdIncluiComentario, &QPushButton::clicked, this, [this] { cmdIncluiComentario_Click(); });
    connect(cboAutor, &QComboBox::activated, this, [this] { cboAutor_Click(); });
    connect(cboEvento, &QComboBox::activated, this, [this] { cboEvento_Click(); });
    connect(cboStatus, &QComboBox::activated, this, [this] { AjustaFaturamento(); });
    connect(cboCondPgto, &QComboBox::activated, this, [this] { cboCondPgto_Click(); });
    connect(cboCodServico, &QComboBox::activated, this, [this] { cboCodServico_Click(); });
    connect(cmdSendGW, &QPushButton::clicked, this, [this] { cmdSendGW_Click(); });
    connect(cmdChangeGW, &QPushButton::clicked, this, [this] { cmdChangeGW_Click(); });
    connect(cmdRcvGW, &QPushButton::clicked, this, [this] { cmdRcvGW_Click(); });
    connect(cmdSelectGW, &QPushButton::clicked, this, [this] { cmdSelectGW_Click(); });
    connect(cmdEscolheGW1, &QToolButton::clicked, this, [this] { cmdEscolheGW1_Click(); });
    connect(cmdEscolheGW2, &QToolButton::clicked, this, [this] { cmdEscolheGW2_Click(); });
    connect(cmdBaaN, &QPushButton::clicked, this, [this] { cmdBaaN_Click(); });
    connect(cmdFaturar, &QPushButton::clicked, this, [this] { cmdFaturar_Click(); });
    connect(cmdContaCorrente, &QPushButton::clicked, this, [this] { cmdContaCorrente_Click(); });
}

void frmOrdemServico::Form_Load()
{
    // A list that could not be read would have the order's responsible taken for none.
    MarcaLeituraIncompleta(cboAutor, !PreencheCboAutor(this, 1), kLeituraResponsaveis);
    // A product list that could not be read offers nothing to choose: a new order would be stored
    // without its product, so the save refuses.
    bool leuProdutos = true;
    PreencheCboProduto(this, false, &leuProdutos);
    MarcaLeituraIncompleta(cboProduto, !leuProdutos, kLeituraProdutos);
    PreencheCboStatus(this);
    cboCodServico->clear();
    PreencheCboCodServico(this);
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    cboCondPgto_Click();
    cboCodServico->setCurrentIndex(-1);
    cboStatus->setCurrentIndex(soPendenciaQuorvane);
    cboEvento->setCurrentIndex(-1);
    m_ativacao = 1;
}

// A stored order is looked for before the editor shows: one that is gone would open as an empty editor.
// could not ask: the editor opens, and its load says the order could not be read.
int frmOrdemServico::exec()
{
    if (lngIDSAT != 0) {
        bool existe = true;
        try {
            existe = RegistroExiste(ConexaoAberta(cnLocal), kTabelaSAT, QStringLiteral("ID_SAT=") + QString::number(lngIDSAT));
        } catch (const std::exception& e) {
            GravaLog(Name() + QStringLiteral(".exec - Erro: ") + DescricaoErro(e));
        }
        if (!existe) {
            MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta Ordem de Serviço foi excluída"), QString::fromUtf8("nada foi aberto")),
                   vbExclamation);
            unload();
            return QDialog::Rejected;
        }
    }
    return Form::exec();
}

void frmOrdemServico::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // The show is the editor's first activation; the window system's own activation that follows it
    // must not count as a second one.
    if (m_ativacao == 1) {
        m_pulaAtivacaoDoShow = true;
        ativacao();
    }
}

void frmOrdemServico::Form_Activate()
{
    if (m_pulaAtivacaoDoShow) {
        m_pulaAtivacaoDoShow = false;
        return;
    }
    ativacao();
}

void frmOrdemServico::ativacao()
{
    if (m_ativacao == 1) {
        if (lngIDSAT != 0) {
            PreencheCboEvento(this, true);
            Label30->setText(QStringLiteral("Resp.:"));
            BuscaDadosSAT(long(lngIDSAT));
            // The company block goes into the hand-over and billing notices of the save.
            bool leuEmpresa = true;
            CarregaDadosEmpresaAnexo(long(lngIDEmpresaSAT), this, &leuEmpresa);
            m_nomeEmpresa = txtInstEmpresa->text();
            MarcaLeituraIncompleta(txtInstEmpresa, !leuEmpresa, kLeituraEmpresa);
            defineBotaoPadrao(cmdSalvar);
            if (lngIDEmpresaSAT != 0)
                txtInstEmpresa->setEnabled(!VerificaFormCarregado(QStringLiteral("frmEmpresasEdit")));
        } else {
            primeiraAtivacaoNova();
        }
        AjustaFaturamento();
        if (cboStatus->currentIndex() == soAtendido)
            cmdBusca->setEnabled(false);
        const bool fatura = VerificaPermissaoGerente() && bolFaturar;
        cmdFaturar->setVisible(fatura);
        if (fatura)
            defineBotaoPadrao(cmdFaturar);
    }
    ++m_ativacao;
    aplicaEstadoBotoes();
    txtController2->setText(m_gatewayNovo < 1 ? kND : QString::number(m_gatewayNovo));
    if (txtDescricao->text().contains(QString::fromUtf8("Start-up - Monitoração")) && rt::Val(txtContrato->text()) > 0)
        cboCodServico->setCurrentIndex(4);
    const bool nova = lngIDSAT == 0;
    // What the screen says of a stored order once loaded: the save writes only what the user changes.
    if (!nova && m_ativacao == 2)
        tiraInstantaneo();
    for (QWidget* w : std::initializer_list<QWidget*>{txtComentario, Label22, cmdIncluiComentario})
        w->setVisible(!nova);
    if (nova) {
        // The progress of a new order is typed straight into its box.
        txtSolucao->setToolTip(QString());
        txtSolucao->setMinimumHeight(TwipsParaPixels(kAlturaSolucaoTwips) + Label22->sizeHint().height() +
                                     txtComentario->sizeHint().height());
    } else {
        txtSolucao->setReadOnly(true);
        QPalette p = txtSolucao->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Window));
        txtSolucao->setPalette(p);
    }
}

void frmOrdemServico::primeiraAtivacaoNova()
{
    Label30->setText(QStringLiteral("Autor:"));
    // The author is the logged-in user, known by his id: an e-mail names whichever user comes first
    // among those who share it (a team's mailbox), and nobody for a user without one.
    cboAutor->setCurrentIndex(RetornaAutorIndex(this, lngIDUsuario));
    cboAutor->setEnabled(false);
    cboProduto->setCurrentIndex(-1);
    const bool gateway = m_eventoOS == eoTrocaGateway || m_eventoOS == eoUsoSobressalente;
    PreencheCboEvento(this, gateway);
    if (m_eventoOS == eoTrocaGateway) {
        txtDescricao->setText(QStringLiteral("Trocar Gateway"));
        txtPrioridade->setText(QStringLiteral("2"));
        cboStatus->setCurrentIndex(soPendenciaQuorvane);
    } else if (m_eventoOS == eoUsoSobressalente) {
        txtDescricao->setText(QStringLiteral("Usar Gateway Sobressalente"));
        txtPrioridade->setText(QStringLiteral("2"));
        cboStatus->setCurrentIndex(soPendenciaSuporte);
    } else {
        txtDescricao->clear();
        txtPrioridade->setText(QStringLiteral("5"));
        cboStatus->setCurrentIndex(soPendenciaQuorvane);
    }
    cboEvento->setCurrentIndex(m_eventoOS < cboEvento->count() ? m_eventoOS : -1);
    txtDataInicio->setText(rt::Format(rt::Now(), u"dd/mm/yyyy hh:nn"));
    txtObs->clear();
    // Typed into for a new order only: a stored order shows its progress with every comment after it.
    LimitaTexto(txtSolucao, kTamanhoTextoOS);
    txtValor->setText(QStringLiteral("0,00"));
    txtNumero->clear();
    txtNumero->setEnabled(false);
    cmdEscolheGW1->hide();
    cmdEscolheGW2->hide();
    if (lngIDEmpresaSAT != 0)
        txtInstEmpresa->setText(QString::number(lngIDEmpresaSAT));
    if (!TextoEmBranco(txtInstEmpresa->text()))
        cmdBusca_Click();
    lblGateway->setVisible(m_gatewayAntigo != 0);
    txtController->setVisible(m_gatewayAntigo != 0);
    txtController->setText(QString::number(m_gatewayAntigo));
}

void frmOrdemServico::aplicaEstadoBotoes()
{
    SituacaoOS s;
    s.nova = lngIDSAT == 0;
    s.status = cboStatus->currentIndex();
    s.direitos = lngDireitosUsuario;
    s.valor = TextoParaNumero(txtValor->text());
    s.faturado = m_faturado;
    s.evento = cboEvento->currentIndex();
    s.gatewayAntigo = m_gatewayAntigo;
    s.gatewayNovo = m_gatewayNovo;
    s.statusTroca = int(StatusTroca);
    s.notaFiscalCarregada = m_notaFiscalOS;
    const EstadoBotoesOS e = CalculaEstadoBotoesOS(s);

    AjustaBotoesTroca();

    cmdSalvar->setEnabled(e.salvar);
    cmdFaturar->setEnabled(e.faturar);
    cmdContaCorrente->setEnabled(e.contaCorrente);
    lblNotaFiscal->setVisible(e.notaFiscalVisivel);
    marcaClicavel(lblNotaFiscal, linkNotaFiscal());
    txtNotaFiscal->setVisible(e.notaFiscalVisivel);
    Label30->setVisible(!e.notaFiscalVisivel);
    cboAutor->setVisible(!e.notaFiscalVisivel);
}

void frmOrdemServico::defineBotaoPadrao(QPushButton* botao)
{
    for (QPushButton* b : {cmdBusca, cmdSalvar, cmdFaturar})
        b->setDefault(b == botao);
}

void frmOrdemServico::RecebeEvento(short IDEvento) { m_eventoOS = IDEvento; }

void frmOrdemServico::RecebeDadosExtrasSAT(long IDContrato, long ControllerSN, long IDController, long NumContrato,
                                           long NumAnexo, short TipoContrato)
{
    m_idContrato = IDContrato;
    m_tipoContrato = TipoContrato;
    m_numAnexo = NumAnexo;
    m_numContrato = NumContrato;
    m_gatewayAntigo = ControllerSN;
    // A contract or gateway that could not be read is no contract or gateway: the order would be stored
    // without them (and billed to another company), so its save refuses, naming what was not read.
    try {
        if (NumContrato == 0) {
            short tipo = -1;
            BuscaNumTipoContrato(IDContrato, m_numContrato, m_numAnexo, tipo);
            m_tipoContrato = tipo;
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".RecebeDadosExtrasSAT - Erro: ") + DescricaoErro(e));
        MarcaLeituraIncompleta(txtContrato, true, kLeituraContrato);
    }
    if (ControllerSN == 0 && IDController > 0) {
        bool leuGateway = true;
        m_gatewayAntigo = RetornaControllerSerialNumber(IDController, &leuGateway);
        MarcaLeituraIncompleta(txtController, !leuGateway, kLeituraGateway);
    }
}

void frmOrdemServico::AutorNovo(long lngIdAutor, const QString& strNomeAutor) { m_autorNovo.recebe(lngIdAutor, strNomeAutor); }

void frmOrdemServico::BuscaDadosSAT(long SAT_ID)
{
    CursorAmpulheta ampulheta;
    // A load that stops on a value it cannot read leaves the boxes after it unfilled: no save then.
    const bool leu = ConsultaPrimeiraLinha(
        cnLocal, QStringLiteral("SELECT * FROM QVR_SERVICOS ") + QStringLiteral("WHERE (ID_SAT = ") + QString::number(SAT_ID) + QStringLiteral(") "),
        QStringLiteral("BuscaDadosSAT - Erro: "), [&](db::Recordset& aberto) {
            // The row is read first: filling the boxes looks up comments and contracts on the same
            // connection.
            const auto linha = aberto.readAll(1);
            m_lida = true;
            db::Recordset& rs = *linha;
            m_linhas.esquece(kLinhaOS);
            m_linhas.guarda(kLinhaOS, kTabelaSAT, QStringLiteral("ID_SAT=") + QString::number(SAT_ID), rs);
            auto campo = [&](const char* nome) { return rs.field(QLatin1String(nome)); };
            auto texto = [&](const char* nome) {
                const QVariant v = campo(nome).value();
                return v.isNull() ? QString() : v.toString();
            };
            txtNumero->setText(rt::Format(double(CampoLong(campo("NUMERO"))), u"#####0"));
            m_idEmpresaOS = CampoLong(campo("ID_EMPRESA"));
            lngIDEmpresaSAT = m_idEmpresaOS;
            txtDataInicio->setText(rt::Format(CampoData(campo("DATA_EVENTO")), u"dd/mm/yyyy hh:nn"));
            const int evento = CampoInt(campo("TIPO_EVENTO"));
            cboEvento->setCurrentIndex(evento >= 0 && evento < cboEvento->count() ? evento : -1);
            cboEvento_Click();
            const long responsavel = CampoLong(campo("ID_RESPONSAVEL"));
            cboAutor->setCurrentIndex(RetornaAutorIndex(this, responsavel));
            txtPrioridade->setText(QString::number(CampoInt(campo("PRIORIDADE"))));
            const long produto = CampoLong(campo("ID_PRODUTO"));
            cboProduto->setCurrentIndex(-1);
            if (produto != 0)
                MostraInfoCombo(cboProduto, produto, QString());
            if (m_idRespAnterior < 0) {
                m_idRespAnterior = responsavel;
                m_respAnterior = rt::Trim(cboAutor->currentText());
            }
            const int status = CampoInt(campo("STATUS"));
            cboStatus->setCurrentIndex(status >= 0 && status < cboStatus->count() ? status : -1);
            m_statusCarregado = status;
            txtValor->setText(rt::Format(campo("VALOR").value().toDouble(), kMascaraValorOS));
            txtDescricao->setText(texto("PROVIDENCIA"));
            DefineTexto(txtObs, texto("OBSERVACOES"));
            QString solucao = texto("DESCR_SOLUCAO");
            // The box goes back into the order when it is saved: without its comments it is not saved.
            MarcaLeituraIncompleta(txtSolucao, !BuscaComentarios(solucao, kTabelaSAT, SAT_ID),
                                   QString::fromUtf8("os comentários da Ordem de Serviço"));
            DefineTexto(txtSolucao, solucao);
            DefineTexto(txtTokenPass, rt::Trim(texto("PASSAGEM_TOKEN")));
            m_solucaoCarregada = CampoData(campo("DATA_SOLUCAO"));
            m_dtaSolucao = SoData(m_solucaoCarregada);
            // An order stored without its contract may hold Null there: no contract, as 0 says.
            m_idContrato = campo("IDCONTRATO").isNull() ? 0 : CampoLong(campo("IDCONTRATO"));
            m_gatewayAntigo = CampoLong(campo("CONTROLLERSN"));
            // The stored gateway replaces whatever the event's lookup found (or could not find).
            MarcaLeituraIncompleta(txtController, false);
            StatusTroca = CampoLong(campo("ANDAMENTOTROCA"));
            m_faturado = CampoLong(campo("FATURADO")) == 1;
            m_faturamentoCarregado = EstadoFaturamentoOS(campo("FATURADO").value(), campo("NOTA_FISCAL").value(),
                                                         campo("CONTACORRENTE").value(), campo("CODIGO_ERP").value());
            const QVariant fatura = campo("DATA_FATURA").value();
            m_dataFatura = fatura.isNull() ? rt::DateSerial(1900, 1, 1) : fatura.toDateTime();
            m_notaFiscalOS = rt::Trim(texto("NOTA_FISCAL"));
            txtNotaFiscal->setText(m_notaFiscalOS);
            m_gatewayNovo = CampoLong(campo("CONTROLLER2"));
            m_trocaCarregada = EstadoFaturamento();
            m_trocaCarregada.poeNumero(QStringLiteral("CONTROLLERSN"), campo("CONTROLLERSN").value());
            m_trocaCarregada.poeNumero(QStringLiteral("CONTROLLER2"), campo("CONTROLLER2").value());
            m_trocaCarregada.poeNumero(QStringLiteral("ANDAMENTOTROCA"), campo("ANDAMENTOTROCA").value());
            m_trocaCarregada.poeNumero(QStringLiteral("STATUS"), campo("STATUS").value());
            // The steps also write from the order's company (the occurrences), event (which step) and
            // contract (the gateway released): over an order still holding them.
            m_trocaCarregada.poeNumero(QStringLiteral("ID_EMPRESA"), campo("ID_EMPRESA").value());
            m_trocaCarregada.poeNumero(QStringLiteral("TIPO_EVENTO"), campo("TIPO_EVENTO").value());
            m_trocaCarregada.poeNumero(QStringLiteral("IDCONTRATO"), campo("IDCONTRATO").value());
            const QString pedido = texto("PEDIDO_CLIENTE");
            const long tipoServico = CampoLong(campo("TIPO_SERVICO"));
            const QDateTime vencimento = CampoData(campo("VENCIMENTO"));
            const QString codigo = rt::Trim(texto("CODIGO_ERP"));
            txtCodigoBaan->setText(codigo);
            lblOVBaaN->setText(codigo.isEmpty() ? QStringLiteral("Sem OV") : QStringLiteral("OV=") + codigo);
            const QVariant cond = campo("CondPgtoId").value();
            if (!cond.isNull())
                for (int i = 0; i < cboCondPgto->count() && i < arrCondPgto.size(); ++i)
                    if (arrCondPgto.at(i).id == cond.toLongLong()) {
                        cboCondPgto->setCurrentIndex(i);
                        break;
                    }

            if (tipoServico >= 0)
                cboCodServico->setCurrentIndex(tipoServico >= 1 && tipoServico <= cboCodServico->count() ? int(tipoServico) - 1 : -1);
            else
                cboCodServico->setCurrentIndex(
                    PropoeLinhaServico(m_idContrato, cboEvento->currentIndex(), txtDescricao->text(), txtValor->text()));
            txtPedidoCliente->setText(pedido);
            txtVencto->setText(vencimento.date().year() > 2000 ? rt::Format(vencimento, u"dd/mm/yyyy") : QString());
            mostraContrato();
            if (m_gatewayAntigo < 1) {
                txtController->setText(kND);
                marcaClicavel(lblGateway, false);
                cmdSelectGW->setVisible(cboEvento->currentIndex() == eoEquipamentoRecebido);
            } else {
                txtController->setText(QString::number(m_gatewayAntigo));
                marcaClicavel(lblGateway, true);
                cmdSelectGW->hide();
            }
        });
    MarcaLeituraIncompleta(this, !leu);
    // An order that could not be read is told at once, not only when an action refuses it.
    if (!leu)
        MsgBox(QString::fromUtf8("Não foi possível ler a ordem de serviço do banco de dados: ela não pode ser gravada."),
               vbExclamation);
}

void frmOrdemServico::mostraContrato()
{
    m_linhas.esquece(kLinhaNumeroContrato);
    if (m_idContrato < 1) {
        txtContrato->setText(kND);
        marcaClicavel(lblContrato, false);
        return;
    }
    long numero = 0, anexo = 0;
    short tipo = -1;
    // The contract's numbers choose the company the order is billed to: unread, nothing bills it.
    try {
        BuscaNumTipoContrato(m_idContrato, numero, anexo, tipo);
        m_linhas.carrega(ConexaoAberta(cnLocal), kLinhaNumeroContrato, QStringLiteral("QVR_CONTRATOS"),
                         QStringLiteral("ID_CONTRATO=") + QString::number(m_idContrato),
                         {QStringLiteral("NUM_CONTRATO_CONT"), QStringLiteral("NUM_ANEXO_CONT")});
        MarcaLeituraIncompleta(txtContrato, false);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("BuscaDadosSAT - Erro: ") + DescricaoErro(e));
        MarcaLeituraIncompleta(txtContrato, true, kLeituraContrato);
    }
    m_numContrato = numero;
    m_numAnexo = anexo;
    m_tipoContrato = tipo;
    if (tipo >= tcMonitoracao)
        txtContrato->setText(numeroContratoOS(numero, anexo, tipo == tcAnexo || tipo == tcServicos));
    marcaClicavel(lblContrato, true);
}

void frmOrdemServico::cboEvento_Click()
{
    const int evento = cboEvento->currentIndex();
    if (evento == m_eventoOS)
        return;
    if ((evento == eoTrocaGateway || evento == eoUsoSobressalente) && m_idContrato == 0) {
        CursorAmpulheta ampulheta;
        // A contract or gateway that could not be looked for is none found: the order would be stored
        // without its gateway, so the save refuses, naming what was not read.
        bool leuContrato = true;
        BuscaContratoEmpresa(m_idEmpresaOS, m_numContrato, m_numAnexo, m_idGatewayAntigo, &leuContrato);
        MarcaLeituraIncompleta(txtContrato, !leuContrato, kLeituraContrato);
        if (m_numContrato > 0) {
            const bool anexo = m_numAnexo > 0;
            txtContrato->setText(numeroContratoOS(m_numContrato, m_numAnexo, anexo));
            m_tipoContrato = anexo ? tcAnexo : tcMonitoracao;
            marcaClicavel(lblContrato, true);
        }
        if (m_idGatewayAntigo > 0) {
            bool leuGateway = true;
            m_gatewayAntigo = RetornaSerialNumber(m_idGatewayAntigo, &leuGateway);
            MarcaLeituraIncompleta(txtController, !leuGateway, kLeituraGateway);
            txtController->setText(QString::number(m_gatewayAntigo));
            marcaClicavel(lblGateway, true);
        }
    }
    m_eventoOS = evento;
    if (ativado())
        aplicaEstadoBotoes();
}

void frmOrdemServico::AjustaFaturamento()
{
    const bool atendido = cboStatus->currentIndex() == soAtendido;
    frmBaaN->setEnabled(atendido);
    // An account that could not be looked for offers nothing ("Conta-Corrente" stays disabled) and is
    // looked for again at the next adjustment.
    if (atendido)
        (void)procuraContaCorrente();
    const bool conta = m_destinoCC > 0;
    // An order billed already (by any of the three ways) is not billed again.
    cmdContaCorrente->setEnabled(conta && !m_faturado);
    if (m_faturado)
        cmdFaturar->setEnabled(false);
    const bool baan = !m_faturado && TextoEmBranco(txtNotaFiscal->text()) && frmBaaN->isEnabled() && dataDaCaixaOS(txtVencto) &&
                      cboCodServico->currentIndex() >= 0;
    cmdBaaN->setEnabled(baan);
}

bool frmOrdemServico::procuraContaCorrente()
{
    if (m_destinoCC >= 0 || TextoParaNumero(txtValor->text()) <= 0)
        return true;
    // An account that could not be looked for is no account missing: the order is not posted to the
    // next company in line instead; it stays undecided (nothing is offered) and is looked for again at
    // the next adjustment.
    bool leu = true;
    bool conta = false;
    if (m_numContrato != 0) {
        // The contract row is kept before its company is taken, so that a change made in between is
        // seen by what bills the order.
        leu = guardaContrato();
        if (leu)
            m_idEmpresaFatura = RetornaEmpresaContrato(m_idContrato, m_numContrato, m_numAnexo, &leu);
        conta = leu && TemContaCorrente(m_idEmpresaFatura, &leu);
        if (conta)
            m_destinoCC = 2;
    }
    if (!conta && leu) {
        conta = TemContaCorrente(long(lngIDEmpresaSAT), &leu);
        if (conta)
            m_destinoCC = 1;
    }
    return leu;
}

void frmOrdemServico::cboCodServico_Click()
{
    if (!dataDaCaixaOS(txtVencto))
        return;
    cmdBaaN->setEnabled(lngIDSAT != 0 && !m_faturado && cboCodServico->currentIndex() >= 0 && bolERPBaaN);
}

void frmOrdemServico::cboCondPgto_Click()
{
    const int i = cboCondPgto->currentIndex();
    const int dias = i >= 0 && i < arrCondPgto.size() ? arrCondPgto.at(i).dias : 0;
    txtVencto->setText(rt::Format(rt::DataHora(QDate::currentDate().addDays(dias)), u"dd/mm/yyyy"));
}

bool frmOrdemServico::txtVencto_LostFocus()
{
    if (const auto d = dataDaCaixaOS(txtVencto)) {
        txtVencto->setText(rt::Format(*d, u"dd/mm/yyyy"));
        cboCodServico_Click();
    } else if (!TextoEmBranco(txtVencto->text())) {
        MsgBox(QString::fromUtf8("Data inválida"), vbCritical);
        QTimer::singleShot(0, txtVencto, [c = txtVencto] { c->setFocus(); });
        return false;
    }
    return true;
}

void frmOrdemServico::cmdBusca_Click()
{
    try {
        const QString texto = rt::Trim(txtInstEmpresa->text());
        const long escolhida = EscolheEmpresa(texto);
        if (SoDigitos(texto) || escolhida > 0)
            lngIDEmpresaSAT = escolhida;
        // The company block goes into the hand-over and billing notices of the save.
        bool leuEmpresa = true;
        CarregaDadosEmpresaAnexo(long(lngIDEmpresaSAT), this, &leuEmpresa);
        m_nomeEmpresa = txtInstEmpresa->text();
        MarcaLeituraIncompleta(txtInstEmpresa, !leuEmpresa, kLeituraEmpresa);
        if (TextoEmBranco(txtInstEmpresa->text()))
            txtInstEmpresa->setFocus();
        else
            txtDataInicio->setFocus();
        defineBotaoPadrao(cmdSalvar);
        m_idEmpresaFatura = long(lngIDEmpresaSAT);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdBusca_Click - Erro: ") + DescricaoErro(e));
    }
}

void frmOrdemServico::cboAutor_Click() { EscolheOutroAutor(this, cboAutor, m_autorNovo, kLeituraResponsaveis); }

void frmOrdemServico::cmdIncluiComentario_Click()
{
    bool gravou = false;
    // A stored order gets the comment only while it is still stored.
    bool semRegistro = false;
    {
        CursorAmpulheta ampulheta;
        gravou = IncluiComentario(kTabelaSAT, long(lngIDSAT), Texto(txtComentario),
                                  lngIDSAT > 0 ? QStringLiteral("ID_SAT") : QString(), &semRegistro);
        MostraComentarios(txtSolucao, kTabelaSAT, long(lngIDSAT));
    }
    // A comment that could not be stored stays in its box to be tried again.
    if (gravou && !semRegistro)
        txtComentario->clear();
    if (semRegistro)
        MsgBox(AvisoOutroUsuario(QString::fromUtf8("Esta Ordem de Serviço foi excluída"), QString::fromUtf8("o comentário não foi gravado")),
               vbExclamation);
}

void frmOrdemServico::abreEmpresa()
{
    bolHabContratos = true;
    bolHabContas = true;
    bolHabReservado = true;
    bolHabOrdemProducao = true;
    bolHabImpressao = true;
    if (lngIDEmpresaSAT == 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* f = AbreEditorRegistro(aeEditar, long(lngIDEmpresaSAT)))
        f->exec();
}

void frmOrdemServico::abreContrato()
{
    if (m_tipoContrato >= tcMonitoracao && m_tipoContrato <= tcServicos)
        AbreContrato(m_tipoContrato, m_numContrato, m_numAnexo);
}

void frmOrdemServico::abreGateway(long serial)
{
    if (serial == 0)
        return;
    bool leu = true;
    // acts on nothing: a gateway that could not be looked for opens no window, as one not found.
    const long cid = RetornaCID(serial, &leu);
    if (cid > 0)
        ExibeFormDetalhesGW(cid);
}

bool frmOrdemServico::eventFilter(QObject* alvo, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonDblClick:
        if (alvo == txtInstEmpresa) {
            abreEmpresa();
            return true;
        }
        if (alvo == lblContrato) {
            abreContrato();
            return true;
        }
        if (alvo == lblGateway || alvo == lblGateway2) {
            abreGateway(alvo == lblGateway ? m_gatewayAntigo : m_gatewayNovo);
            return true;
        }
        if (alvo == lblOVBaaN) {
            lblOVBaaN_DblClick();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (alvo == Label1)
            abreEmpresa();
        else if (alvo == txtContrato && m_numContrato != 0)
            abreContrato();
        else if (alvo == lblNotaFiscal)
            lblNotaFiscal_Click();
        break;
    case QEvent::FocusIn:
        if (alvo == txtDataInicio || alvo == txtDescricao || alvo == txtPrioridade || alvo == txtValor) {
            auto* caixa = static_cast<QLineEdit*>(alvo);
            QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
        }
        break;
    default:
        break;
    }
    return Form::eventFilter(alvo, e);
}

// ---- the save ---------------------------------------------------------------------------------------

bool frmOrdemServico::validaGravacao(QDateTime& dataEvento, std::optional<long>& condPgto)
{
    if (lngIDEmpresaSAT == 0) {
        MsgBox(QStringLiteral("Cadastre o cliente !!!"), vbExclamation);
        txtInstEmpresa->setFocus();
        return false;
    }
    if (cboAutor->currentIndex() < 0) {
        MsgBox(QStringLiteral("Identifique o autor da Ordem de Servico !!!"), vbExclamation);
        cboAutor->setFocus();
        return false;
    }
    // Only a whole number may reach the priority column.
    const QString prioridade = rt::Trim(txtPrioridade->text());
    const auto p = SoDigitos(prioridade) ? rt::CInt(prioridade) : std::nullopt;
    if (!p) {
        MsgBox(QString::fromUtf8("A prioridade deve ser um número inteiro !!!"), vbExclamation);
        txtPrioridade->setFocus();
        return false;
    }
    // A value that cannot be read is refused: stored as 0 it would charge nothing.
    if (!NumeroDaCaixa(txtValor, QStringLiteral("Valor")))
        return false;
    const auto data = dataDaCaixaOS(txtDataInicio);
    if (!data) {
        MsgBox(QString::fromUtf8("Data inválida !!!"), vbExclamation);
        txtDataInicio->setFocus();
        return false;
    }
    dataEvento = *data;
    switch (CondicaoParaGravar(cboCondPgto->currentIndex())) {
    case CondicaoPgto::Escolhida:
        condPgto = arrCondPgto.at(cboCondPgto->currentIndex()).id;
        break;
    case CondicaoPgto::FaltaEscolher:
        MsgBox(QStringLiteral("Favor selecionar a forma de pagamento."), vbCritical);
        cboCondPgto->setFocus();
        return false;
    case CondicaoPgto::Dispensada:
    case CondicaoPgto::SemCadastro:
        condPgto.reset();
        break;
    }
    return true;
}

bool frmOrdemServico::recusaLeituraIncompleta()
{
    for (QWidget* w : std::initializer_list<QWidget*>{this, txtInstEmpresa, txtContrato, txtController, cboAutor, cboProduto, cboCondPgto,
                                                      txtSolucao})
        if (RecusaGravarLeituraIncompleta(w))
            return true;
    return false;
}

void frmOrdemServico::cmdSalvar_Click()
{
    if (recusaLeituraIncompleta())
        return;
    QDateTime dataEvento;
    std::optional<long> condPgto;
    if (!validaGravacao(dataEvento, condPgto))
        return;
    const auto fecha = gravaOuAvisa(QStringLiteral(".cmdSalvar"), [&] {
        if (lngIDSAT != 0)
            return gravaExistente(dataEvento, condPgto);
        return gravaNova(dataEvento, condPgto);
    }, QStringLiteral("Nada foi gravado."));
    if (fecha && *fecha)
        unload();
}

std::optional<bool> frmOrdemServico::gravaOuAvisa(const QString& origem, const std::function<bool()>& grava, const QString& nadaFeito)
{
    QString falha;
    try {
        CursorAmpulheta ampulheta;
        return grava();
    } catch (const FalhaGravacaoOS& f) {
        falha = f.descricao;
    } catch (const std::exception& e) {
        falha = DescricaoErro(e);
    }
    GravaLog(Name() + origem + QStringLiteral(" - Erro: ") + falha);
    // The save is one transaction: nothing of it stands, and the editor keeps what was typed.
    MsgBox(QString::fromUtf8("Não foi possível concluir a gravação da Ordem de Serviço.") + QChar(13) + falha + QChar(13) + nadaFeito,
           vbCritical);
    return std::nullopt;
}

bool frmOrdemServico::gravaNova(const QDateTime& dataEvento, std::optional<long> condPgto)
{
    // The contract, company and gateway the window that opened this one handed over are read again
    // and held while the order is numbered and stored: an order is never stored under a contract the
    // gateway left, a serial number it no longer has, or a company the contract no longer names.
    QString entregue;
    {
        const QList<ValorEntregue> valores = ValoresEntreguesA(this);
        const bool noPortal = std::any_of(valores.cbegin(), valores.cend(), [](const ValorEntregue& v) { return v.portal; });
        AvisoErroAdiado aviso;
        db::Connection& c = ConexaoAberta(cnLocal);
        db::Transaction t(c);
        // The portal is only read: its transaction holds what was read until the order is stored, and
        // ends without writing.
        std::optional<db::Transaction> tWeb;
        if (noPortal)
            tWeb.emplace(ConexaoAberta(cnWeb));
        // The company the order is made for, as the list that opened the editor knew it.
        entregue = ConfereValor(c, EmpresaEntregue(long(lngIDEmpresaSAT), QString::fromUtf8("A empresa desta Ordem de Serviço foi excluída")));
        if (entregue.isEmpty())
            entregue = ConfereEntregues(c, this);
        if (entregue.isEmpty() && noPortal)
            entregue = ConfereEntregues(ConexaoAberta(cnWeb), this, true);
        // The author chosen from the list of active users, deactivated or deleted since, is no author
        // to store: his row is held until the order is stored.
        const long autor = cboAutor->currentIndex() >= 0 ? ItemData(cboAutor, cboAutor->currentIndex()) : 0;
        if (entregue.isEmpty() && autor > 0 && !AutorAtivo(c, autor))
            entregue = QString::fromUtf8("O autor desta Ordem de Serviço foi desativado ou excluído");
        if (entregue.isEmpty()) {
            insereNova(dataEvento, condPgto);
            t.commit();
            return true;
        }
    }
    MsgBox(AvisoOutroUsuario(entregue), vbExclamation);
    return false;
}

void frmOrdemServico::insereNova(const QDateTime& dataEvento, std::optional<long> condPgto)
{
    const long numero = BuscaNumProxSAT();
    if (numero <= 0)
        throw FalhaGravacaoOS{QString::fromUtf8("Não foi possível obter o número da Ordem de Serviço.")};
    txtNumero->setText(rt::Format(double(numero), u"#####0"));
    OrdemParaGravar o;
    o.numero = numero;
    o.idEmpresa = long(lngIDEmpresaSAT);
    o.dataEvento = dataEvento;
    o.idAutor = ItemData(cboAutor, cboAutor->currentIndex());
    o.evento = cboEvento->currentIndex();
    o.idResponsavel = ResponsavelNovaOS(o.evento, o.idAutor);
    o.prioridade = *rt::CInt(rt::Trim(txtPrioridade->text()));
    if (cboProduto->currentIndex() >= 0)
        o.idProduto = ItemData(cboProduto, cboProduto->currentIndex());
    o.status = cboStatus->currentIndex();
    o.providencia = rt::Trim(txtDescricao->text());
    o.valor = TextoParaNumero(txtValor->text());
    o.dataSolucao = o.status == soAtendido ? rt::Now() : rt::DateSerial(1900, 1, 1);
    o.observacoes = rt::Trim(Texto(txtObs));
    o.idContrato = m_idContrato;
    o.gatewayAntigo = m_gatewayAntigo;
    o.solucao = rt::Trim(Texto(txtSolucao));
    o.condPgto = condPgto;
    db::Connection& c = ConexaoAberta(cnLocal);
    if (!ExecutaSQL(c, MontaInsertSAT(o)))
        throw FalhaGravacaoOS{c.errors().join(QLatin1Char(' '))};
}

OrdemParaGravar frmOrdemServico::ordemDaTela(const QDateTime& dataEvento, std::optional<long> condPgto) const
{
    const int status = cboStatus->currentIndex();
    // A solved order keeps the moment it was solved; only a fresh solution is stamped now.
    QDateTime solucao = rt::DateSerial(1900, 1, 1);
    if (status == soAtendido)
        solucao = m_statusCarregado == soAtendido && m_solucaoCarregada.date().year() > 1900 ? m_solucaoCarregada
                                                                                              : rt::Now();
    OrdemParaGravar o;
    o.numero = long(TextoParaInteiro(txtNumero->text()));
    o.idEmpresa = long(lngIDEmpresaSAT);
    o.dataEvento = dataEvento;
    if (cboAutor->currentIndex() >= 0)
        o.idResponsavel = ItemData(cboAutor, cboAutor->currentIndex());
    o.prioridade = rt::CInt(rt::Trim(txtPrioridade->text())).value_or(0);
    o.evento = cboEvento->currentIndex();
    if (cboProduto->currentIndex() >= 0)
        o.idProduto = ItemData(cboProduto, cboProduto->currentIndex());
    o.status = status;
    o.providencia = rt::Trim(txtDescricao->text());
    o.observacoes = Texto(txtObs);
    if (frmBaaN->isEnabled()) {
        o.gravaFaturamento = true;
        o.pedidoCliente = rt::Trim(txtPedidoCliente->text());
        o.tipoServico = cboCodServico->currentIndex() + 1;
        o.vencimento = dataDaCaixaOS(txtVencto);
    }
    o.dataSolucao = solucao;
    o.idContrato = m_idContrato;
    o.gatewayAntigo = m_gatewayAntigo;
    o.valor = TextoParaNumero(txtValor->text());
    o.condPgto = condPgto;
    return o;
}

void frmOrdemServico::tiraInstantaneo()
{
    m_instantaneo.reset();
    const auto dataEvento = dataDaCaixaOS(txtDataInicio);
    if (!m_lida || !dataEvento)
        return;
    std::optional<long> condPgto;
    if (CondicaoParaGravar(cboCondPgto->currentIndex()) == CondicaoPgto::Escolhida)
        condPgto = arrCondPgto.at(cboCondPgto->currentIndex()).id;
    const OrdemParaGravar o = ordemDaTela(*dataEvento, condPgto);
    m_instantaneo = InstantaneoDe(ColunasSAT(o));
    // The billing block of an order not solved yet is no part of the screen: its columns are taken as
    // stored, so that the save after solving (the posting's) writes only what was changed on it (a line
    // proposed for an order with none), never the loaded values over another workstation's.
    if (!o.gravaFaturamento && m_linhas.tem(kLinhaOS)) {
        const LinhasLidas& l = m_linhas.linhas(kLinhaOS);
        OrdemParaGravar guardada = o;
        guardada.gravaFaturamento = true;
        guardada.pedidoCliente = rt::Trim(l.valor(QStringLiteral("PEDIDO_CLIENTE")).toString());
        guardada.tipoServico = int(l.valor(QStringLiteral("TIPO_SERVICO")).toLongLong());
        const QVariant vencimento = l.valor(QStringLiteral("VENCIMENTO"));
        if (!vencimento.isNull())
            guardada.vencimento = vencimento.toDateTime();
        const InstantaneoRegistro faturamento = InstantaneoDe(ColunasSAT(guardada));
        for (const QString& coluna : {QStringLiteral("PEDIDO_CLIENTE"), QStringLiteral("TIPO_SERVICO"), QStringLiteral("VENCIMENTO")})
            if (faturamento.contains(coluna))
                m_instantaneo->insert(coluna, faturamento.value(coluna));
    }
}

LinhasCarregadas frmOrdemServico::ordemGravada(db::Connection& c) const
{
    LinhasCarregadas r = m_linhas;
    if (r.tem(kLinhaOS)) {
        const LinhasLidas& l = m_linhas.linhas(kLinhaOS);
        r.carrega(c, kLinhaOS, l.tabela, l.onde, l.colunas);
    }
    return r;
}

QString frmOrdemServico::mudancaDoQueOrdemUsa(db::Connection& c, const LinhasLidas& agora) const
{
    // The order as the window that opened the editor listed it (the invoice history's: the company's,
    // billed), read again and held until the write ends.
    if (const QString entregue = ConfereEntregues(c, this); !entregue.isEmpty())
        return entregue + QString::fromUtf8(" por outro usuário");
    // The responsible the order keeps once written: the one the user chose, else the one stored now.
    long responsavel = long(agora.valor(QStringLiteral("ID_RESPONSAVEL")).toLongLong());
    if (cboAutor->currentIndex() >= 0 && ItemData(cboAutor, cboAutor->currentIndex()) != m_idRespAnterior)
        responsavel = ItemData(cboAutor, cboAutor->currentIndex());
    if (responsavel > 0 ? !AutorAtivo(c, responsavel) : m_idRespAnterior > 0)
        return QString::fromUtf8("O responsável desta Ordem de Serviço foi desativado ou trocado por outro usuário");
    if (m_linhas.tem(kLinhaNumeroContrato)) {
        const ReleituraLinhas contrato = m_linhas.rele(c, kLinhaNumeroContrato);
        if (contrato.estado == ReleituraLinhas::Estado::Excluida)
            return QString::fromUtf8("O contrato desta Ordem de Serviço foi excluído por outro usuário");
        if (!contrato.igual())
            return QString::fromUtf8("O contrato desta Ordem de Serviço foi alterado por outro usuário");
    }
    return QString();
}

QString frmOrdemServico::mudancaParaLancar(db::Connection& c, ReleituraLinhas& lida) const
{
    lida = m_linhas.rele(c, kLinhaOS, ColunasLancamentoSAT());
    return lida.igual() ? mudancaDoQueOrdemUsa(c, lida.atual) : MudancaOrdemOS(m_linhas.linhas(kLinhaOS), lida);
}

bool frmOrdemServico::gravaSolucao(db::Connection& c, const QDateTime& em, const QString& condicao) const
{
    return ExecutaGuardado(c, QStringLiteral("UPDATE QVR_SERVICOS SET STATUS=2, DATA_SOLUCAO=") + FormatDateSQL(em, intTipoBanco, true)
                                  + QStringLiteral(", VALOR=") + FormatNumSQL(TextoParaNumero(txtValor->text()))
                                  + QStringLiteral(" WHERE ID_SAT=") + QString::number(lngIDSAT) + condicao)
        == 1;
}

bool frmOrdemServico::guardaContrato()
{
    try {
        // Found by its row key when the order knows it: a contract whose annex number is Null is its contract too.
        m_linhas.carrega(ConexaoAberta(cnLocal), kLinhaContrato, QStringLiteral("QVR_CONTRATOS"),
                         CondicaoLinhaContrato(m_idContrato, m_numContrato, m_numAnexo),
                         {QStringLiteral("IDEMPRESA_CONT"), QStringLiteral("IDEMPRESA_INST"), QStringLiteral("FATURA_EMPRESA_INST")});
        return true;
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".AjustaFaturamento - Erro: ") + DescricaoErro(e));
    }
    m_linhas.esquece(kLinhaContrato);
    return false;
}

// The contracts each gateway the save may tie may be on when its owed tie reaches the portal: the
// gateways on screen and those the order holds as stored now (another workstation's step may have
// changed them), each with the contract the portal gives it now.
// could not ask: each gateway is tied only while it is on no contract or on the order's own.
QMap<long, QList<long>> frmOrdemServico::contratosDasLigacoes() const
{
    QList<long> gateways{m_gatewayAntigo, m_gatewayNovo};
    ConsultaPrimeiraLinha(cnLocal, QStringLiteral("SELECT CONTROLLERSN, CONTROLLER2 FROM QVR_SERVICOS WHERE ID_SAT=") + QString::number(lngIDSAT),
                          Name() + QStringLiteral(".cmdSalvar - Erro: "), [&](db::Recordset& rs) {
                              gateways << long(rs.field(0).value().toLongLong()) << long(rs.field(1).value().toLongLong());
                          });
    QMap<long, QList<long>> r;
    QStringList series;
    for (long serial : gateways)
        if (serial > 0 && !r.contains(serial)) {
            r.insert(serial, {0, m_idContrato});
            series << QString::number(serial);
        }
    if (series.isEmpty() || !bolConectadoWeb || !cnWeb || !cnWeb->isOpen())
        return r;
    try {
        QMap<long, QList<long>> lidos;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            lidos.insert(it.key(), {0});
        auto rs = ConexaoAberta(cnWeb).openRecordsetWhole(QStringLiteral("SELECT SERIALNUMBER, ISNULL(ID_CONTRATO, 0) FROM CONTROLLERS ")
                                                          + QStringLiteral(" WHERE SERIALNUMBER IN (") + series.join(QStringLiteral(", ")) + u')');
        for (; !rs->eof(); rs->moveNext())
            lidos.insert(CampoLong(rs->field(0)), {CampoLong(rs->field(1))});
        return lidos;
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdSalvar - Erro: ") + DescricaoErro(e));
    }
    return r;
}

namespace {

// What one run of the save's transaction writes: everything (`Normal`, or `Fatura` with the billed
// mark and the billing request of a sales order), everything but the billing request (`SemFatura`:
// the ERP took no order), or the order's row alone (`SoLinha`: the user cancelled the sales order).
enum class ModoGravacaoOS { Normal, Fatura, SemFatura, SoLinha };

// How that run ended, told once the transaction is over.
struct GravacaoOS {
    bool gravou = false;
    bool semLinha = false;      // the order gone, or no longer billed as loaded where the save changes what billing fixes
    bool jaFaturada = false;    // billed by another workstation since the load: the mark reached no row
    bool marcaRecusada = false; // the billed mark refused by the database
    QString mudanca;            // what another workstation changed that the sales order is made from (nothing stands)
    QString falha;              // what was refused (nothing stands)
    bool transferenciaRecusada = false;
    bool enderecoNaoLido = false; // the hand-over's notice was due, but its address could not be read
    int emailsRecusados = 0;
    bool passou = false;        // the order was handed over: its token history is `historico`
    QString historico;
    std::optional<LinhasCarregadas> ordem; // the order as the run left it
};

// A text column of a row as read (Null as "").
QString textoLido(const LinhasLidas& l, const char* coluna)
{
    const QVariant v = l.valor(QLatin1String(coluna));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool frmOrdemServico::gravaExistente(const QDateTime& dataEvento, std::optional<long> condPgto,
                                     const std::function<bool(db::Connection&)>& lancamento)
{
    // The company the sales order and the billing request go to.
    m_idEmpresaOV = m_idEmpresaFatura > 0 ? m_idEmpresaFatura : long(lngIDEmpresaSAT);
    const long idSat = long(lngIDSAT);
    const bool temResponsavel = cboAutor->currentIndex() >= 0;
    const long responsavel = temResponsavel ? ItemData(cboAutor, cboAutor->currentIndex()) : 0;
    const int status = cboStatus->currentIndex();

    const OrdemParaGravar o = ordemDaTela(dataEvento, condPgto);
    if (status == soAtendido)
        m_dtaSolucao = SoData(o.dataSolucao);

    // Only what the user changed, over an order that is still there; its value, status and solution
    // only while it is billed (or not) as loaded: an order billed meanwhile keeps its billed amount.
    const QList<ColunaRegistro> col = ColunasSAT(o);
    const InstantaneoRegistro* instantaneo = m_instantaneo ? &*m_instantaneo : nullptr;
    const QString guarda = AlteraAlgumaDe(col, instantaneo, ColunasFaturadasSAT()) ? m_faturamentoCarregado.condicao() : QString();
    // Read before the transaction, so that nothing waits on the portal or on a box while it holds the
    // order: the gateways' contracts that guard the ties, and the new responsible's address.
    const QMap<long, QList<long>> contratos = contratosDasLigacoes();
    const bool mudaResponsavel = temResponsavel && responsavel != m_idRespAnterior;
    bool leuEmail = true;
    QString email;
    if (mudaResponsavel)
        email = BuscaEmailAutor(responsavel, false, &leuEmail);
    const QString notaFiscal = rt::Trim(txtNotaFiscal->text());
    const bool notaDigitada = !TextoEmBranco(notaFiscal) && notaFiscal != m_notaFiscalOS;
    // The order is marked billed only while it is still unbilled: another workstation's billing in
    // between takes the whole save back, the sales order with it.
    const QString marcacao = QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, ") + QStringLiteral(" DATA_FATURA=") +
                             FormatDateSQL(m_dtaSolucao, intTipoBanco, true) + QStringLiteral(", ") +
                             QStringLiteral(" NOTA_FISCAL='BAAN' WHERE ID_SAT=") + QString::number(idSat) + kSoNaoFaturada;

    // One transaction of the business database holds all the save writes there: the row, the billed
    // mark (with the sales order, when the ERP takes one), the transfer notice, the token history and
    // the billing request; the portal's ties are owed in it (PortalDaAcao) and sent once it committed.
    // Killed anywhere, the order is as before the save or as after it. What the save derives (the
    // ties, the hand-over and its history, the notices) comes from the order as stored inside it: the
    // columns this user changed as typed, the others as another workstation may have left them.
    GravacaoOS g;
    const auto grava = [&](db::Connection& c, PortalDaAcao& portal, ModoGravacaoOS modo, bool ordemDeVenda) {
        g = GravacaoOS{};
        try {
            if (!m_linhas.tem(kLinhaOS)) {
                g.semLinha = true;
                return false;
            }
            // The sales order was made from what the dialog showed: handed over only while the order
            // and the contract of its billing company still hold it.
            const ReleituraLinhas antes = m_linhas.rele(c, kLinhaOS, ordemDeVenda ? ColunasOrdemVendaSAT() : QStringList{});
            if (antes.estado == ReleituraLinhas::Estado::Excluida) {
                g.semLinha = true;
                return false;
            }
            if (ordemDeVenda && !antes.igual()) {
                g.mudanca = MudancaOrdemOS(m_linhas.linhas(kLinhaOS), antes);
                return false;
            }
            g.mudanca = mudancaDoQueOrdemUsa(c, antes.atual);
            if (!g.mudanca.isEmpty())
                return false;
            if (ordemDeVenda && m_linhas.tem(kLinhaContrato) && !m_linhas.rele(c, kLinhaContrato).igual()) {
                g.mudanca = QString::fromUtf8("O contrato desta Ordem de Serviço foi alterado por outro usuário");
                return false;
            }
            if (RegravaRegistro(c, kTabelaSAT, col, QStringLiteral("ID_SAT=") + QString::number(idSat), instantaneo, true, guarda)
                == Regravacao::SemLinha) {
                g.semLinha = true;
                return false;
            }
            if (modo == ModoGravacaoOS::SoLinha) {
                g.ordem = ordemGravada(c);
                return g.gravou = true;
            }
            if (modo == ModoGravacaoOS::Fatura) {
                long long linhas = 0;
                if (!ExecutaSQL(c, marcacao, nullptr, &linhas)) {
                    g.marcaRecusada = true;
                    g.falha = c.errors().join(QLatin1Char(' '));
                    return false;
                }
                if (linhas != 1) {
                    g.jaFaturada = true;
                    return false;
                }
            }
            // A hand-over to the responsible the order already has (another workstation's) is none;
            // its history goes on from the one stored.
            const long anterior = long(antes.valor(QStringLiteral("ID_RESPONSAVEL")).toLongLong());
            g.passou = mudaResponsavel && responsavel != anterior;
            if (g.passou) {
                g.historico = HistoricoToken(textoLido(antes.atual, "PASSAGEM_TOKEN"), QDate::currentDate(), cboAutor->currentText());
                if (!ExecutaSQL(c, MontaUpdateTokenSAT(idSat, g.historico))) {
                    g.falha = QString::fromUtf8("A passagem da Ordem de Serviço não pôde ser registrada: ") + c.errors().join(QLatin1Char(' '));
                    return false;
                }
            }
            g.ordem = ordemGravada(c);
            const LinhasLidas& depois = g.ordem->linhas(kLinhaOS);
            const int statusAgora = int(depois.valor(QStringLiteral("STATUS")).toLongLong());
            for (const QString& sql : MontaLigacoesPortalSAT(idSat, statusAgora, long(depois.valor(QStringLiteral("CONTROLLERSN")).toLongLong()),
                                                             long(depois.valor(QStringLiteral("CONTROLLER2")).toLongLong()), contratos))
                if (!portal.deve(sql)) {
                    g.falha = QString::fromUtf8("Os gateways não puderam ser ligados à Ordem de Serviço no portal.");
                    return false;
                }
            if (g.passou && (statusAgora == soPendenciaQuorvane || statusAgora == soPendenciaCliente)) {
                g.enderecoNaoLido = !leuEmail;
                if (IsEmailAddress(email)) {
                    DadosTransferenciaSAT d;
                    d.idRespAnterior = anterior;
                    if (anterior == m_idRespAnterior) {
                        d.respAnterior = m_respAnterior;
                    } else {
                        const int i = RetornaAutorIndex(this, anterior);
                        d.respAnterior = i >= 0 ? rt::Trim(cboAutor->itemText(i)) : QString();
                    }
                    d.numero = long(depois.valor(QStringLiteral("NUMERO")).toLongLong());
                    d.agora = rt::Now();
                    // The company the order is stored for, not a text typed into its box and never searched.
                    d.cliente = m_nomeEmpresa;
                    d.valor = rt::Format(depois.valor(QStringLiteral("VALOR")).toDouble(), kMascaraValorOS);
                    d.providencia = textoLido(depois, "PROVIDENCIA");
                    d.problema = textoLido(depois, "OBSERVACOES");
                    d.andamento = textoLido(depois, "DESCR_SOLUCAO");
                    if (!BuscaComentarios(d.andamento, kTabelaSAT, idSat)) {
                        g.falha = QString::fromUtf8("Os comentários da Ordem de Serviço não puderam ser lidos.");
                        return false;
                    }
                    // The transfer stands without its notice; that is said.
                    g.transferenciaRecusada =
                        PoeEmailnaTabela(email, AssuntoTransferenciaSAT(d.numero), CorpoTransferenciaSAT(d), QString()) != reEmailNaFila;
                }
            }
            // The billing request: to both lists with a sales order; to the management for an invoice
            // number typed by hand; none when the ERP took no order.
            if (modo == ModoGravacaoOS::Fatura)
                g.emailsRecusados = enfileiraPedidoFaturamento(true, depois);
            else if (modo == ModoGravacaoOS::Normal && notaDigitada)
                g.emailsRecusados = enfileiraPedidoFaturamento(false, depois);
            return g.gravou = true;
        } catch (const std::exception& e) {
            g.falha = DescricaoErro(e);
            return false;
        }
    };
    bool lancou = true;
    const auto gravaSemOV = [&](ModoGravacaoOS modo) {
        bool commitou = false;
        PortalDaAcao portal(PortalDaAcao::Recusa::Fila);
        {
            db::Connection& c = ConexaoAberta(cnLocal);
            db::Transaction t(c);
            lancou = !lancamento || lancamento(c);
            if (lancou && grava(c, portal, modo, false)) {
                t.commit();
                commitou = true;
            }
        }
        if (commitou)
            portal.envia();
        return commitou;
    };

    // The sales order of the ERP is asked for only by the billing action, and only for an order not
    // billed yet; the ERP's dialog is over before the transaction begins.
    int resultadoOV = ovGerada;
    ModoGravacaoOS modo = ModoGravacaoOS::Normal;
    bool gravou = false;
    if (m_geraOV && !m_faturado) {
        resultadoOV = geraOrdemVenda(dataEvento, [&](db::Connection& c, PortalDaAcao& portal) {
            return grava(c, portal, ModoGravacaoOS::Fatura, true);
        });
        if (resultadoOV == ovGerada) {
            modo = ModoGravacaoOS::Fatura;
            gravou = true;
        } else if (resultadoOV == ovJaEnviada) {
            // The ERP has this order's sales order already: the order counts as sent and is marked
            // now, with the rest of the save.
            modo = ModoGravacaoOS::Fatura;
            gravou = gravaSemOV(modo);
            resultadoOV = ovGerada;
            if (g.marcaRecusada)
                g.falha = QString::fromUtf8("A ordem de venda já está no SAP, mas a Ordem de Serviço não pôde ser marcada como faturada: ") + g.falha;
        } else if (resultadoOV == ovNaoMarcada) {
            if (g.marcaRecusada)
                g.falha = QString::fromUtf8("A Ordem de Serviço não pôde ser marcada como faturada; nada foi enviado para o SAP: ") + g.falha;
        } else {
            modo = resultadoOV == ovCancelada ? ModoGravacaoOS::SoLinha : ModoGravacaoOS::SemFatura;
            gravou = gravaSemOV(modo);
        }
    } else {
        gravou = gravaSemOV(modo);
    }

    if (!gravou) {
        if (!lancou)
            return false;
        if (!g.mudanca.isEmpty()) {
            MsgBox(g.mudanca + QStringLiteral(": nada foi gravado."), vbExclamation);
            return false;
        }
        if (g.semLinha || g.jaFaturada) {
            if (g.jaFaturada) {
                m_faturado = true;
                AjustaFaturamento();
            }
            MsgBox(avisoMudanca(QStringLiteral("nada foi gravado.")), vbExclamation);
            return false;
        }
        throw FalhaGravacaoOS{g.falha.isEmpty() ? QString::fromUtf8("a gravação não foi concluída") : g.falha};
    }
    if (g.ordem)
        m_linhas = *g.ordem;
    m_instantaneo = InstantaneoDe(col);
    m_statusCarregado = status;
    m_trocaCarregada.poeNumero(QStringLiteral("STATUS"), status);
    for (const auto& [coluna, valor] : {std::pair{"ID_EMPRESA", o.idEmpresa}, std::pair{"TIPO_EVENTO", long(o.evento)},
                                        std::pair{"IDCONTRATO", o.idContrato}})
        m_trocaCarregada.poeNumero(QLatin1String(coluna), qlonglong(valor));
    m_solucaoCarregada = o.dataSolucao;
    if (modo == ModoGravacaoOS::SoLinha)
        return false;
    if (mudaResponsavel) {
        m_idRespAnterior = responsavel;
        m_respAnterior = rt::Trim(cboAutor->currentText());
    }
    if (g.passou)
        DefineTexto(txtTokenPass, g.historico);

    // Told once the transaction is over, in the order of the steps.
    const QString falhaFaturamento = QStringLiteral("Não foi possível enviar email comunicando o faturamento da SAT");
    if (modo == ModoGravacaoOS::Fatura)
        for (int i = 0; i < g.emailsRecusados; ++i)
            MsgBox(falhaFaturamento, vbExclamation);
    if (g.enderecoNaoLido)
        MsgBox(QString::fromUtf8("Não foi possível enviar email comunicando a transferencia da SAT: o endereço do "
                                 "novo responsável não pôde ser lido."),
               vbExclamation);
    if (g.transferenciaRecusada)
        MsgBox(QStringLiteral("Não foi possível enviar email comunicando a transferencia da SAT"), vbExclamation);
    if (modo == ModoGravacaoOS::SemFatura) {
        MsgBox(QString::fromUtf8("Faturamento não executado !!!"), vbExclamation);
        return false;
    }
    if (modo == ModoGravacaoOS::Normal && notaDigitada) {
        if (g.emailsRecusados > 0)
            MsgBox(falhaFaturamento, vbExclamation);
        m_notaFiscalOS = notaFiscal;
    }
    if (modo == ModoGravacaoOS::Fatura) {
        txtNotaFiscal->setText(QStringLiteral("BAAN"));
        MsgBox(QStringLiteral("Faturamento enviado para o SAP com sucesso!"), vbOKOnly);
    }
    return true;
}

// could not ask: a notice whose company name could not be read counts as refused, which the save tells.
int frmOrdemServico::enfileiraPedidoFaturamento(bool listaERP, const LinhasLidas& ordem)
{
    DadosFaturamentoSAT d;
    d.numero = rt::Format(double(ordem.valor(QStringLiteral("NUMERO")).toLongLong()), u"#####0");
    d.agora = rt::Now();
    // A notice without the company's name is not queued: it counts as refused, and is told.
    bool leuNome = true;
    d.nomeFantasia = RetornaNomeFantasia(m_idEmpresaOV, &leuNome);
    d.localInstalacao = m_nomeEmpresa;
    d.cidade = txtInstCidade->text();
    d.valor = ordem.valor(QStringLiteral("VALOR")).toDouble();
    d.descricao = textoLido(ordem, "PROVIDENCIA");
    d.autorizadoPor = strNomeUsuario;
    QString corpo = CorpoFaturamentoSAT(d);
    const QString assunto = AssuntoFaturamentoSAT(d.numero, d.valor);
    int recusados = 0;
    if (listaERP && (!leuNome || PoeEmailnaTabela(strEmailFatBaaN, assunto, corpo, QString()) != reEmailNaFila))
        ++recusados;
    const QString observacoes = textoLido(ordem, "OBSERVACOES");
    if (!rt::Trim(observacoes).isEmpty())
        corpo += QStringLiteral("vbCrLf") + observacoes + QStringLiteral("vbCrLf");
    corpo += QStringLiteral("vbCrLf");
    if (m_dtaSolucao > rt::Now().addDays(-30) &&
        (!leuNome || PoeEmailnaTabela(strEmailGerencia, assunto, corpo, QString()) != reEmailNaFila))
        ++recusados;
    return recusados;
}

// could not ask: the order as loaded, so the message says only that it changed.
QString frmOrdemServico::avisoMudanca(const QString& consequencia) const
{
    const auto agora = m_faturamentoCarregado.releituraParaAviso(kTabelaSAT, QStringLiteral("ID_SAT=") + QString::number(lngIDSAT), Name());
    return MudancaFaturamentoOS(m_faturamentoCarregado, agora) + QStringLiteral(": ") + consequencia;
}

int frmOrdemServico::geraOrdemVenda(const QDateTime& dataEvento, const std::function<bool(db::Connection&, PortalDaAcao&)>& grava)
{
    const int i = cboCondPgto->currentIndex();
    const CondicaoPagamento condicao = i >= 0 && i < arrCondPgto.size() ? arrCondPgto.at(i) : CondicaoPagamento{};
    int tentativa = 1;
    for (;;) {
        short r = ovNaoGerada;
        {
            // The portal's share belongs to this attempt's transaction, and is gone before any question.
            PortalDaAcao portal(PortalDaAcao::Recusa::Fila);
            r = GeraOVBaaN(ovOrdemServico, m_codigoClienteOV, condicao.dias, long(lngIDSAT), txtPedidoCliente->text(),
                           short(cboCodServico->currentIndex()), txtDescricao->text(), TextoParaNumero(txtValor->text()), m_numContrato,
                           rt::Format(dataEvento, u"dd/mm/yyyy"), rt::Format(m_dtaSolucao, u"dd/mm/yyyy"), m_idEmpresaOV, m_numAnexo,
                           m_idEmpresaFatura, condicao.sapCode, [&](db::Connection& c) { return grava(c, portal); });
            if (r == ovGerada)
                portal.envia();
        }
        if (r != ovNaoGerada)
            return r;
        // A refused order is asked again a few times before the user is asked.
        if (tentativa <= 5) {
            ++tentativa;
            continue;
        }
        if (MsgBox(QStringLiteral("Erro ao criar Ordem de Venda no SAP.") + QChar(13) + QStringLiteral("Deseja tentar novamente ?"),
                   vbYesNo + vbExclamation) != vbYes)
            return r;
        tentativa = 1;
    }
}

void frmOrdemServico::SalvaComOrdemVenda(const QString& codigoCliente)
{
    m_codigoClienteOV = codigoCliente;
    m_geraOV = true;
    QPointer<frmOrdemServico> eu(this);
    cmdSalvar_Click();
    if (eu)
        eu->m_geraOV = false;
}

// ---- the gateway steps ------------------------------------------------------------------------------

void frmOrdemServico::AjustaBotoesTroca()
{
    SituacaoOS s;
    s.nova = lngIDSAT == 0;
    s.status = cboStatus->currentIndex();
    s.evento = cboEvento->currentIndex();
    s.gatewayAntigo = m_gatewayAntigo;
    s.gatewayNovo = m_gatewayNovo;
    s.statusTroca = int(StatusTroca);
    const EstadoBotoesOS e = CalculaEstadoBotoesOS(s);

    cmdSendGW->setText(e.legendaEnviar);
    cmdRcvGW->setText(e.legendaReceber);
    if (s.nova) {
        for (QWidget* w : std::initializer_list<QWidget*>{cmdSendGW, cmdChangeGW, cmdRcvGW, lblGateway2, txtController2})
            w->hide();
        return;
    }
    StatusTroca = e.statusTroca;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSendGW, cmdChangeGW, cmdRcvGW})
        w->setVisible(e.passosVisiveis);
    for (QWidget* w : std::initializer_list<QWidget*>{lblGateway2, txtController2, cmdEscolheGW2})
        w->setVisible(e.novoGatewayVisivel);
    lblGateway->show();
    txtController->show();
    cmdEscolheGW1->setVisible(e.escolheAntigoVisivel);
    if (e.localizaVisivel)
        cmdSelectGW->show();
    if (m_gatewayAntigo > 0)
        cmdSelectGW->hide();
    txtController->setText(m_gatewayAntigo <= 0 ? kND : QString::number(m_gatewayAntigo));
    marcaClicavel(lblGateway, m_gatewayAntigo > 0);
    marcaClicavel(lblGateway2, m_gatewayNovo >= 1);
    cmdSendGW->setEnabled(e.enviar);
    cmdChangeGW->setEnabled(e.trocar);
    cmdRcvGW->setEnabled(e.receber);
}

bool frmOrdemServico::trocaComoCarregada()
{
    // An order whose load failed holds nothing a step could be checked against.
    if (recusaLeituraIncompleta())
        return false;
    const QString onde = QStringLiteral("ID_SAT=") + QString::number(lngIDSAT);
    std::optional<EstadoFaturamento> agora;
    try {
        agora = m_trocaCarregada.releitura(ConexaoAberta(cnLocal), QStringLiteral("QVR_SERVICOS"), onde);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaStatus: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler a ordem de serviço: nada foi gravado."), vbCritical);
        return false;
    }
    if (agora && *agora == m_trocaCarregada)
        return true;
    MsgBox(AvisoOutroUsuario(agora ? QString::fromUtf8("A troca de gateways desta ordem de serviço foi alterada")
                                   : QString::fromUtf8("Esta ordem de serviço foi excluída")),
           vbExclamation);
    return false;
}

bool frmOrdemServico::SalvaStatus(db::Connection& c, const QDateTime& solucao)
{
    // Over the order as this editor last read or wrote it.
    return ExecutaGuardado(c, QStringLiteral("UPDATE QVR_SERVICOS SET ") + QStringLiteral(" CONTROLLER2=") + QString::number(m_gatewayNovo)
                                  + QStringLiteral(", ") + QStringLiteral(" CONTROLLERSN=") + QString::number(m_gatewayAntigo)
                                  + QStringLiteral(", ") + QStringLiteral(" ANDAMENTOTROCA=") + QString::number(StatusTroca)
                                  + QStringLiteral(", ") + QStringLiteral(" STATUS=") + QString::number(cboStatus->currentIndex())
                                  + QStringLiteral(", DATA_SOLUCAO=") + FormatDateSQL(solucao, intTipoBanco, true)
                                  + QStringLiteral(" WHERE ID_SAT=") + QString::number(lngIDSAT) + m_trocaCarregada.condicao())
        > 0;
}

long frmOrdemServico::escolheGateway(long tipoBusca, long idEmpresa, const QString& nome)
{
    auto* picker = CarregaJanelaLivre<frmLocalizaController>(QStringLiteral("frmLocalizaController"));
    if (!picker)
        return 0;
    // What the picker leaves when it is closed without a choice: no gateway, progress 1.
    ControllerSNAux = 0;
    StatusTroca = atGatewayEnviado;
    picker->RecebeFormOrigem(ofOrdemServico);
    picker->setTipoBusca(tipoBusca);
    picker->IDEmpresa = idEmpresa;
    if (tipoBusca == tbLivres && !nome.isEmpty())
        picker->RecebeNomeGW(nome);
    picker->exec();
    Forms::unload(QStringLiteral("frmLocalizaController"));
    return ControllerSNAux;
}

QString frmOrdemServico::ocorrencia(long codigo, long serial, long outro) const
{
    // Carries its own twelve-hour test: right whenever the portal runs it.
    return ComandoOcorrenciaGW(codigo, rt::Now(), serial, m_idEmpresaOS, outro, 0, QString());
}

bool frmOrdemServico::gravaAndamento(const QStringList& devidos, bool exige, const QString& recusado,
                                     const std::function<QString()>& confere, const std::function<QString(PortalDaAcao&)>& primeiro)
{
    const int status = cboStatus->currentIndex();
    // A solved order keeps the moment it was solved (as the save does); only a fresh solution is
    // stamped now.
    QDateTime solucao = rt::DateSerial(1900, 1, 1);
    if (status == soAtendido)
        solucao = m_statusCarregado == soAtendido && m_solucaoCarregada.date().year() > 1900 ? m_solucaoCarregada
                                                                                              : rt::Now();
    // The order's columns and the portal's share commit as one; the user is told once both
    // transactions are over.
    bool gravou = false, mudou = false, recusou = false;
    QString naoConfere;
    LinhasCarregadas novas;
    {
        PortalDaAcao portal(exige ? PortalDaAcao::Recusa::Exige : PortalDaAcao::Recusa::Fila);
        try {
            db::Connection& c = ConexaoAberta(cnLocal);
            db::Transaction t(c);
            if (!SalvaStatus(c, solucao)) {
                mudou = true;
                GravaLog(QStringLiteral("SalvaStatus: ") + QString::fromUtf8("a ordem de serviço mudou ou foi excluída"));
            } else {
                // What the portal must make first, now, inside its transaction: a text refuses the step.
                if (primeiro)
                    naoConfere = primeiro(portal);
                bool anotou = naoConfere.isEmpty();
                for (const QString& sql : devidos)
                    if (anotou && !sql.isEmpty() && !portal.deve(sql)) {
                        GravaLog(QStringLiteral("SalvaStatus: ") + QString::fromUtf8("o portal não tomou: ") + sql);
                        anotou = false;
                        recusou = true;
                        break;
                    }
                // Another workstation may have changed the portal since the step read it: checked
                // where the portal's transaction holds it.
                if (anotou && confere && portal.naHora()) {
                    naoConfere = confere();
                    anotou = naoConfere.isEmpty();
                }
                if (anotou) {
                    novas = ordemGravada(c);
                    t.commit();
                    gravou = true;
                }
            }
        } catch (const std::exception& e) {
            GravaLog(QStringLiteral("SalvaStatus: ") + DescricaoErro(e));
        }
        if (gravou)
            portal.envia();
    }
    if (gravou) {
        m_linhas = novas;
        m_trocaCarregada.poeNumero(QStringLiteral("CONTROLLER2"), qlonglong(m_gatewayNovo));
        m_trocaCarregada.poeNumero(QStringLiteral("CONTROLLERSN"), qlonglong(m_gatewayAntigo));
        m_trocaCarregada.poeNumero(QStringLiteral("ANDAMENTOTROCA"), qlonglong(StatusTroca));
        m_trocaCarregada.poeNumero(QStringLiteral("STATUS"), status);
        m_statusCarregado = status;
        m_solucaoCarregada = solucao;
        if (status == soAtendido)
            m_dtaSolucao = SoData(solucao);
    } else if (!naoConfere.isEmpty()) {
        MsgBox(naoConfere, vbExclamation);
    } else if (recusou && !recusado.isEmpty()) {
        MsgBox(recusado, vbCritical);
    } else if (!mudou || trocaComoCarregada()) {
        // trocaComoCarregada told the user of another workstation's change; anything else is told here.
        MsgBox(QString::fromUtf8("O andamento da troca de gateways não foi gravado na Ordem de Serviço."), vbExclamation);
    }
    AjustaBotoesTroca();
    return gravou;
}

void frmOrdemServico::mostraGatewayNovo()
{
    lblGateway2->show();
    txtController2->show();
    txtController2->setText(m_gatewayNovo < 1 ? kND : QString::number(m_gatewayNovo));
}

void frmOrdemServico::cmdSendGW_Click()
{
    const int evento = cboEvento->currentIndex();
    QStringList devidos;
    if (m_gatewayNovo != 0) {
        const QString pergunta = evento == eoTrocaGateway ? QStringLiteral("Deseja cancelar o envio do gateway SN:")
                                                          : QStringLiteral("Deseja cancelar a escolha do gateway SN:");
        if (MsgBox(pergunta + QString::number(m_gatewayNovo) + QStringLiteral(" ? "), vbYesNo + vbCritical) == vbYes) {
            if (!trocaComoCarregada())
                return;
            if (evento == eoTrocaGateway)
                devidos << ocorrencia(-coEnviadoCliente, m_gatewayNovo, 0);
            m_gatewayNovo = 0;
            txtController2->setText(kND);
            StatusTroca = 0;
        }
    } else {
        long tipo = tbLivres;
        long empresa = 0;
        QString nome;
        if (evento == eoUsoSobressalente) {
            tipo = tbSobressalentes;
            long numero = 0, anexo = 0;
            short tipoContrato = -1;
            // The picker lists the support partner's spares: a partner that could not be read would
            // list another company's, so nothing is offered and the user is told.
            bool leu = true;
            try {
                BuscaNumTipoContrato(m_idContrato, numero, anexo, tipoContrato);
                empresa = BuscaEmpresaSuporte(numero, anexo, &leu);
            } catch (const std::exception& e) {
                GravaLog(Name() + QStringLiteral(".cmdSendGW - Erro: ") + DescricaoErro(e));
                leu = false;
            }
            if (!leu) {
                MsgBox(QString::fromUtf8("Não foi possível ler a empresa de suporte deste ponto: nenhum gateway foi escolhido."),
                       vbCritical);
                return;
            }
        } else {
            // The name proposes the picker's search, which the user reads and changes; one that could not
            // be read proposes none.
            bool leuNome = true;
            nome = rt::Trim(RetornaNomeFantasia(m_idEmpresaOS, &leuNome));
            if (!leuNome)
                nome.clear();
            const int espaco = nome.indexOf(QLatin1Char(' '));
            if (espaco >= 0)
                nome = nome.left(espaco);
        }
        const long andamento = StatusTroca;
        const long escolhido = escolheGateway(tipo, empresa, nome);
        // The picker closed without a choice, or the order changed meanwhile: nothing was sent, and
        // nothing of the order is written.
        if (escolhido <= 0 || !trocaComoCarregada()) {
            StatusTroca = andamento;
            AjustaBotoesTroca();
            return;
        }
        m_gatewayNovo = escolhido;
        StatusTroca = atGatewayEnviado;
        mostraGatewayNovo();
        if (evento == eoTrocaGateway)
            devidos << ocorrencia(coEnviadoCliente, m_gatewayNovo, 0);
        // The gateway goes as the picker listed it: one another workstation deleted, gave as lost or (a
        // free one) put on a contract meanwhile is not sent.
        if (!gravaAndamento(devidos, false, QString(), [this, tipo] { return gatewayEscolhidoComoListado(m_gatewayNovo, tipo); })) {
            m_gatewayNovo = 0;
            StatusTroca = andamento;
            txtController2->setText(kND);
            AjustaBotoesTroca();
        }
        return;
    }
    gravaAndamento(devidos);
}

// The refusal to tell, or nothing while the gateway stands as the list showed it. A read that could not
// ask the portal is a refusal too ("could not ask"): the caller writes nothing and shows it.
QString frmOrdemServico::gatewayEscolhidoComoListado(long serial, long tipoBusca) const
{
    const ValorEntregue listado{QStringLiteral("CONTROLLERS"), QStringLiteral("SERIALNUMBER=") + QString::number(serial),
                                QStringLiteral("ISNULL(PERDATOTAL, 0)=0 AND ISNULL(ID_SAT, 0)=0")
                                    + (tipoBusca == tbLivres ? QStringLiteral(" AND ISNULL(ID_CONTRATO, 0)=0") : QString()),
                                QString::fromUtf8("O gateway escolhido foi dado como perda total, preso a uma SAT ou ligado a um contrato"),
                                QString::fromUtf8("O gateway escolhido foi excluído"), true};
    try {
        const QString mudou = ConfereValor(ConexaoAberta(cnWeb), listado);
        return mudou.isEmpty() ? QString() : AvisoOutroUsuario(mudou);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdSendGW - Erro: ") + DescricaoErro(e));
        return QString::fromUtf8("Não foi possível ler no portal o gateway escolhido: nada foi gravado.");
    }
}

void frmOrdemServico::cmdChangeGW_Click()
{
    if (MsgBox(QStringLiteral("Tem certeza que deseja trocar os gateways selecionados?"), vbYesNo + vbCritical) != vbYes)
        return;
    // The swap in the portal acts on the gateways of the order as it stands.
    if (!trocaComoCarregada())
        return;
    const int evento = cboEvento->currentIndex();
    const int status = cboStatus->currentIndex();
    const long andamento = StatusTroca;
    if (evento == eoEquipamentoRecebido || evento == eoTrocaGateway)
        cboStatus->setCurrentIndex(soPendenciaCliente);
    else if (evento == eoUsoSobressalente)
        cboStatus->setCurrentIndex(soPendenciaSuporte);
    if ((evento == eoTrocaGateway || evento == eoUsoSobressalente) && StatusTroca == atGatewayEnviado)
        StatusTroca = atGatewayEnviado | atGatewaysTrocados;
    // The swap, its occurrences and the order's progress are one action: the order written over the
    // order as loaded, and the portal's swap owed in the same transaction, made there now (its result
    // decides) and taken by the portal with the commit, or made by the replay once. A swap the portal
    // does not make, or an order another workstation changed, leaves everything as it was.
    lblAndamento->setText(QStringLiteral("Executando troca de gateways."));
    QString sucesso;
    const bool trocou = gravaAndamento(
        {ocorrencia(coInstaladoNoLugar, m_gatewayNovo, m_gatewayAntigo), ocorrencia(coSubstituido, m_gatewayAntigo, m_gatewayNovo)},
        true, QString::fromUtf8("Não foi possível trocar os gateways no servidor: nada foi alterado."), {},
        [this, &sucesso](PortalDaAcao& portal) {
            QString aviso;
            if (DeveTrocaGWs(portal, m_gatewayAntigo, m_gatewayNovo, aviso) != rtTrocaFeita)
                return aviso;
            sucesso = aviso;
            return QString();
        });
    if (trocou) {
        MsgBox(sucesso, vbOKOnly);
        return;
    }
    cboStatus->setCurrentIndex(status);
    StatusTroca = andamento;
    AjustaBotoesTroca();
}

void frmOrdemServico::cmdRcvGW_Click()
{
    const int evento = cboEvento->currentIndex();
    if (!trocaComoCarregada())
        return;
    if (evento == eoEquipamentoRecebido) {
        gravaAndamento({ocorrencia(coDevolvidoConserto, m_gatewayAntigo, 0)});
    } else if (evento == eoTrocaGateway) {
        // The old gateway leaves the customer's contract in the portal with the receipt: the contract
        // the portal holds it on, whatever contract the order was stored with, and only while the
        // portal still holds it there; never a contract another customer has. What could not be read
        // is no contract to release, and a gateway the portal does not have none released: the
        // receipt is refused. A release the portal refuses refuses it too, and so does a gateway another
        // workstation deleted, renumbered or moved after that read (the guarded release then changed
        // nothing).
        long liberar = 0, lido = 0;
        bool existe = false;
        if (!contratoDoGatewayAntigo(liberar, existe, lido)) {
            MsgBox(recebimentoSemLeitura(m_gatewayAntigo), vbCritical);
            return;
        }
        if (!existe) {
            MsgBox(recebimentoSemGateway(m_gatewayAntigo), vbExclamation);
            return;
        }
        QStringList devidos;
        if (liberar > 0)
            devidos << QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0 ") + QStringLiteral(" WHERE SERIALNUMBER=")
                    + QString::number(m_gatewayAntigo) + QStringLiteral(" AND ID_CONTRATO=") + QString::number(liberar);
        devidos << ocorrencia(coRecebidoTroca, m_gatewayAntigo, 0);
        const long andamento = StatusTroca;
        if (StatusTroca == (atGatewayEnviado | atGatewaysTrocados))
            StatusTroca = atGatewayEnviado | atGatewaysTrocados | atGatewayRecebido;
        if (!gravaAndamento(devidos,
                            true,
                            QString::fromUtf8("O gateway SN:") + QString::number(m_gatewayAntigo)
                                + QString::fromUtf8(" não pôde ser liberado do contrato no portal; o recebimento não foi registrado."),
                            [this, liberar, lido] { return gatewayAntigoComoRecebido(liberar > 0, lido); })) {
            StatusTroca = andamento;
            AjustaBotoesTroca();
        }
    } else {
        gravaAndamento();
    }
}

bool frmOrdemServico::leGatewayAntigo(bool& existe, long& contrato) const
{
    existe = false;
    contrato = 0;
    return ConsultaPrimeiraLinha(cnWeb,
                                 QStringLiteral("SELECT ISNULL(ID_CONTRATO, 0) FROM CONTROLLERS WHERE SERIALNUMBER=") + QString::number(m_gatewayAntigo),
                                 Name() + QStringLiteral(".cmdRcvGW - Erro: "), [&](db::Recordset& rs) {
                                     existe = true;
                                     contrato = CampoLong(rs.field(0));
                                 });
}

bool frmOrdemServico::contratoDoGatewayAntigo(long& contrato, bool& existe, long& lido) const
{
    contrato = 0;
    if (!leGatewayAntigo(existe, lido))
        return false;
    if (lido <= 0)
        return true;
    if (lido != m_idContrato) {
        DadosContrato dados;
        bool leu = true;
        BuscaDadosContrato(lido, dados, &leu);
        if (!leu)
            return false;
        const long cliente = dados.IDEmpresaInst > 0 ? dados.IDEmpresaInst : dados.IDEmpresa;
        if (cliente != m_idEmpresaOS)
            return true;
    }
    contrato = lido;
    return true;
}

QString frmOrdemServico::gatewayAntigoComoRecebido(bool liberado, long lido) const
{
    bool existe = false;
    long agora = 0;
    if (!leGatewayAntigo(existe, agora))
        return recebimentoSemLeitura(m_gatewayAntigo);
    if (!existe)
        return recebimentoSemGateway(m_gatewayAntigo);
    if (agora != (liberado ? 0 : lido))
        return AvisoOutroUsuario(QString::fromUtf8("O contrato do gateway SN:") + QString::number(m_gatewayAntigo)
                                     + QString::fromUtf8(" no portal foi alterado"),
                                 QString::fromUtf8("o recebimento não foi registrado"));
    return QString();
}

void frmOrdemServico::cmdSelectGW_Click() { recebeGatewayAntigo(false); }

void frmOrdemServico::cmdEscolheGW1_Click() { recebeGatewayAntigo(true); }

void frmOrdemServico::recebeGatewayAntigo(bool troca)
{
    const long anterior = m_gatewayAntigo;
    const long escolhido = escolheGateway(tbSemDefeito, 0, QString());
    if (!trocaComoCarregada())
        return;
    QStringList devidos;
    // Another gateway came in instead: the one recorded before was not received after all.
    if (troca && escolhido != anterior)
        devidos << ocorrencia(-coRecebidoConserto, anterior, 0);
    m_gatewayAntigo = escolhido;
    if (m_gatewayAntigo > 0)
        devidos << ocorrencia(coRecebidoConserto, m_gatewayAntigo, 0);
    gravaAndamento(devidos);
}

void frmOrdemServico::cmdEscolheGW2_Click()
{
    const int evento = cboEvento->currentIndex();
    if (evento == eoTrocaGateway || evento == eoUsoSobressalente) {
        cmdSendGW_Click();
        return;
    }
    const long escolhido = escolheGateway(tbSemDefeito, 0, QString());
    if (!trocaComoCarregada())
        return;
    m_gatewayNovo = escolhido;
    mostraGatewayNovo();
    gravaAndamento();
}

// ---- billing ----------------------------------------------------------------------------------------

void frmOrdemServico::cmdBaaN_Click()
{
    try {
        if (!TentaConexaoBaaN(5, true, false))
            return;
        const long empresa = m_idEmpresaFatura > 0 ? m_idEmpresaFatura : long(lngIDEmpresaSAT);
        bool leuCodigo = true;
        const QString codigo = RetornaCodigoEmpresaBaaN(empresa, &leuCodigo);
        if (!leuCodigo) {
            MsgBox(QString::fromUtf8("Não foi possível ler o código da empresa no SAP: a ordem não foi faturada."), vbCritical);
            return;
        }
        if (codigo.size() < 6) {
            MsgBox(QString::fromUtf8("Empresa não cadastrada no SAP."), vbCritical);
            return;
        }
        const auto vencimento = dataDaCaixaOS(txtVencto);
        if (!vencimento || cboCondPgto->currentIndex() < 0) {
            MsgBox(QStringLiteral("Favor selecionar a forma de pagamento."), vbCritical);
            txtVencto->setFocus();
            return;
        }
        const qint64 dias = QDate::currentDate().daysTo(vencimento->date());
        if (dias < 0 || dias > 999) {
            MsgBox(QStringLiteral("Vencimento deve ser entre 0 e 999 DDL !!!"), vbCritical);
            txtVencto->setFocus();
            return;
        }
        SalvaComOrdemVenda(codigo);
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdBaaN_Click - Erro: ") + DescricaoErro(e));
    }
}

void frmOrdemServico::cmdFaturar_Click()
{
    if (MsgBox(QString::fromUtf8("Confirma faturamento desta Ordem de Serviço ?"), vbYesNo + vbExclamation) != vbYes)
        return;
    const QString nome = QStringLiteral("frmRescisao");
    bool fecha = true;
    try {
        if (auto* dialogo = CarregaJanelaLivre<frmRescisao>(nome)) {
            dialogo->setWindowTitle(QStringLiteral("Data de Faturamento"));
            dialogo->MostraNotaFiscal(true);
            dialogo->exec();
            const auto data = dialogo->SalvouRescisao() ? dataDaCaixaOS(dialogo->txtDataRescisao) : std::nullopt;
            const QString notaFiscal = rt::Trim(dialogo->txtNotaFiscal->text());
            Forms::unload(nome);
            if (data) {
                db::Connection& c = ConexaoAberta(cnLocal);
                // Only the order as loaded: posted, handed to the ERP or billed by another workstation
                // since, it keeps that billing and the user is told.
                long long linhas = 0;
                if (ExecutaSQL(c, QStringLiteral("UPDATE QVR_SERVICOS SET FATURADO=1, ") + QStringLiteral(" DATA_FATURA=") +
                                      FormatDateSQL(SoData(*data), intTipoBanco, true) + QStringLiteral(", ") +
                                      QStringLiteral(" NOTA_FISCAL=") + SqlQuote(notaFiscal) + QStringLiteral(" WHERE ID_SAT=") +
                                      QString::number(lngIDSAT) + m_faturamentoCarregado.condicao(),
                               nullptr, &linhas)) {
                    if (linhas == 1)
                        m_faturado = true;
                    else
                        MsgBox(avisoMudanca(QStringLiteral("nada foi faturado.")), vbExclamation);
                } else {
                    // Not billed: the editor stays open so the user sees it and can try again.
                    GravaLog(Name() + QStringLiteral(".cmdFaturar - Erro: ") + c.errors().join(QLatin1Char(' ')));
                    MsgBox(QString::fromUtf8("O faturamento desta Ordem de Serviço não foi gravado."), vbCritical);
                    fecha = false;
                }
            }
        }
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".cmdFaturar - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("O faturamento desta Ordem de Serviço não foi gravado."), vbCritical);
        fecha = false;
    }
    Forms::unload(nome);
    if (fecha)
        unload();
}

void frmOrdemServico::cmdContaCorrente_Click()
{
    // It posts, then saves: a window whose load could not read what it shows does neither.
    if (recusaLeituraIncompleta())
        return;
    if (!NumeroDaCaixa(txtValor, QStringLiteral("Valor")))
        return;
    bool posta = true;
    if (cboStatus->currentIndex() == soAtendido) {
        posta = MsgBox(QStringLiteral("Confirma envio deste valor para a Conta-Corrente ?") + avisoDescricaoLancada(), vbYesNo + vbExclamation)
                == vbYes;
    } else {
        if (MsgBox(QString::fromUtf8("SAT só pode ser cobrada se estiver ATENDIDA. ") + QChar(13) +
                       QStringLiteral("Confirma mudança de status da SAT para ATENDIDA ?") + avisoDescricaoLancada(),
                   vbYesNo + vbExclamation) != vbYes)
            return;
        // The account is looked for before anything is written: one that could not be read leaves the
        // order as it is. With an account, the order is solved and posted in one transaction.
        if (!procuraContaCorrente()) {
            MsgBox(QString::fromUtf8("Não foi possível ler a conta-corrente desta Ordem de Serviço: nada foi gravado."), vbCritical);
            return;
        }
        if (m_destinoCC == 1 || m_destinoCC == 2) {
            lancaESalva(rt::Now());
            return;
        }
        const QDateTime agora = rt::Now();
        bool solucionou = false, faturamentoMudou = false, falhou = false;
        QString mudanca;
        LinhasCarregadas novas;
        {
            // The audited write's refusal is told once the transaction is over.
            AvisoErroAdiado aviso;
            try {
                db::Connection& c = ConexaoAberta(cnLocal);
                db::Transaction t(c);
                // Solved only while the order holds the value, status and request the posting that
                // follows is made from, as loaded, and the billing state it was loaded in: one billed,
                // posted, corrected or deleted meanwhile keeps its status, solution and value.
                ReleituraLinhas r;
                mudanca = mudancaParaLancar(c, r);
                if (!mudanca.isEmpty()) {
                    // told once the transaction is over
                } else if (gravaSolucao(c, agora, m_faturamentoCarregado.condicao())) {
                    novas = ordemGravada(c);
                    t.commit();
                    solucionou = true;
                } else {
                    faturamentoMudou = true;
                }
            } catch (const GravacaoRecusada&) {
                // told by the audited execution
            } catch (const std::exception& e) {
                GravaLog(Name() + QStringLiteral(".cmdContaCorrente - Erro: ") + DescricaoErro(e));
                falhou = true;
            }
        }
        // Not solved: nothing is posted and nothing saved.
        if (!mudanca.isEmpty())
            MsgBox(mudanca + QString::fromUtf8(": nada foi lançado na Conta-Corrente."), vbExclamation);
        else if (faturamentoMudou)
            MsgBox(avisoMudanca(QString::fromUtf8("nada foi lançado na Conta-Corrente.")), vbExclamation);
        else if (falhou)
            MsgBox(QString::fromUtf8("Não foi possível marcar a Ordem de Serviço como atendida: nada foi lançado na Conta-Corrente."),
                   vbCritical);
        if (!solucionou)
            return;
        m_linhas = novas;
        marcaSolucionada(agora);
    }
    if (!posta) {
        cmdSalvar_Click();
        return;
    }
    // No account to post to: the user is told, and the editor stays open.
    if (m_destinoCC != 1 && m_destinoCC != 2) {
        MsgBox(QString::fromUtf8("Não há conta-corrente para lançar esta Ordem de Serviço."), vbExclamation);
        return;
    }
    lancaESalva(std::nullopt);
}

void frmOrdemServico::marcaSolucionada(const QDateTime& agora)
{
    cboStatus->setCurrentIndex(soAtendido);
    m_statusCarregado = soAtendido;
    m_trocaCarregada.poeNumero(QStringLiteral("STATUS"), int(soAtendido));
    m_solucaoCarregada = agora;
    m_dtaSolucao = SoData(agora);
    // Now solved, the order finds the account it is posted to.
    AjustaFaturamento();
}

void frmOrdemServico::lancaESalva(const std::optional<QDateTime>& solucionaEm)
{
    const long empresa = m_destinoCC == 1 ? long(lngIDEmpresaSAT) : m_idEmpresaFatura;
    // An order not stored yet has no row to post from: the posting fails, and an order solved on
    // screen is saved as after any failed posting.
    if (lngIDSAT == 0) {
        GravaLog(Name() + QString::fromUtf8(".cmdContaCorrente - Erro: Ordem de Serviço ainda não gravada"));
        MsgBox(QString::fromUtf8(" Não foi possível executar a operação. "), vbCritical);
        if (!solucionaEm)
            cmdSalvar_Click();
        return;
    }
    // The save's refusals come first: nothing is posted that its save would not take.
    QDateTime dataEvento;
    std::optional<long> condPgto;
    if (!validaGravacao(dataEvento, condPgto))
        return;

    // The save writes the order as the posting leaves it (solved, billed to the account); should the
    // transaction not commit, the editor goes back to the order as it was.
    const int status = cboStatus->currentIndex();
    const int statusCarregado = m_statusCarregado;
    const EstadoFaturamento troca = m_trocaCarregada;
    const EstadoFaturamento faturamento = m_faturamentoCarregado;
    const QDateTime solucaoCarregada = m_solucaoCarregada, dtaSolucao = m_dtaSolucao;
    const auto volta = [&] {
        cboStatus->setCurrentIndex(status);
        m_statusCarregado = statusCarregado;
        m_trocaCarregada = troca;
        m_faturamentoCarregado = faturamento;
        m_solucaoCarregada = solucaoCarregada;
        m_dtaSolucao = dtaSolucao;
        AjustaFaturamento();
    };
    const QString condicaoCarregada = m_faturamentoCarregado.condicao();
    const QDateTime agora = rt::Now();
    m_faturamentoCarregado.poeNumero(QStringLiteral("FATURADO"), 1);
    m_faturamentoCarregado.poeNumero(QStringLiteral("CONTACORRENTE"), 1);
    if (solucionaEm)
        marcaSolucionada(*solucionaEm);

    LancamentoCC r;
    const auto fecha = gravaOuAvisa(QStringLiteral(".cmdContaCorrente"), [&] {
        return gravaExistente(dataEvento, condPgto, [&](db::Connection& c) {
            return lancaNaConta(c, empresa, solucionaEm, condicaoCarregada, agora, r);
        });
    }, QString::fromUtf8("Nada foi gravado nem lançado na Conta-Corrente."));
    if (fecha && *fecha) {
        unload();
        return;
    }
    volta();
    // Posted, then the save refused or failed: told by it, and nothing of either stands.
    if (!fecha || r.postou || r.recusada)
        return;
    if (!r.mudanca.isEmpty()) {
        MsgBox(r.mudanca + QString::fromUtf8(": nada foi lançado na Conta-Corrente."), vbExclamation);
    } else if (r.faturamentoMudou) {
        MsgBox(avisoMudanca(QString::fromUtf8("nada foi lançado na Conta-Corrente.")), vbExclamation);
    } else if (r.semComentarios) {
        MsgBox(QString::fromUtf8("Não foi possível ler os comentários desta Ordem de Serviço: nada foi lançado na Conta-Corrente."),
               vbCritical);
    } else if (r.jaFaturada) {
        m_faturado = true;
        AjustaFaturamento();
        MsgBox(QString::fromUtf8("Esta Ordem de Serviço já foi faturada: nada foi lançado na Conta-Corrente."), vbExclamation);
    } else {
        MsgBox(QString::fromUtf8(" Não foi possível executar a operação. "), vbCritical);
        // A posting that failed on an order already solved lets the save go on alone, as before.
        if (!solucionaEm)
            cmdSalvar_Click();
    }
}

namespace {

// The contract an order stored under none is posted under: the one its company's lookup found as the
// editor took the order (a swap or spare finds it by the company), while that lookup, run again in the
// posting's transaction, finds the same numbers; otherwise what changed, in the user's words.
QString contratoAchadoMudou(long idEmpresa, long numContrato, long numAnexo)
{
    long numero = 0, anexo = 0, gateway = 0;
    bool leu = true;
    BuscaContratoEmpresa(idEmpresa, numero, anexo, gateway, &leu);
    if (!leu)
        return QString::fromUtf8("Não foi possível ler o contrato desta Ordem de Serviço");
    if (numero != numContrato || anexo != numAnexo)
        return QString::fromUtf8("O contrato desta Ordem de Serviço foi alterado por outro usuário");
    return QString();
}

// The account the editor found to post to, still there as the movement is posted: the company it
// belongs to still has one (a franchise partner's contract taken away, deleted or handed to another
// company meanwhile leaves it none); otherwise why not, in the user's words.
QString contaSumiu(long empresa)
{
    bool leu = true;
    const bool tem = TemContaCorrente(empresa, &leu);
    if (!leu)
        return QString::fromUtf8("Não foi possível ler a conta-corrente desta Ordem de Serviço");
    if (!tem)
        return QString::fromUtf8("A empresa desta Ordem de Serviço não tem mais conta-corrente");
    return QString();
}

} // namespace

QString frmOrdemServico::descricaoLancada() const
{
    // corte-na-coluna: the movement's description is the request's beginning; the question before the
    // posting shows it whenever it is less than the request (avisoDescricaoLancada).
    return rt::Left(rt::Trim(txtDescricao->text()), kTamanhoDescricaoCC);
}

QString frmOrdemServico::avisoDescricaoLancada() const
{
    const QString descricao = descricaoLancada();
    if (descricao == rt::Trim(txtDescricao->text()))
        return QString();
    return QString::fromUtf8("\r\n\r\nNa Conta-Corrente, a descrição do lançamento será \"") + descricao + QStringLiteral("\".");
}

bool frmOrdemServico::lancaNaConta(db::Connection& c, long empresa, const std::optional<QDateTime>& solucionaEm,
                                   const QString& condicaoCarregada, const QDateTime& agora, LancamentoCC& r)
{
    r = LancamentoCC{};
    try {
        // The movement is made from the value, request, company and contract the editor loaded (and
        // the billing company's contract row): posted only while the order still holds them. Its
        // details are the order's progress as stored now, with its comments.
        ReleituraLinhas l;
        r.mudanca = mudancaParaLancar(c, l);
        QString solucao = textoLido(l.atual, "DESCR_SOLUCAO");
        if (r.mudanca.isEmpty() && m_destinoCC == 2 && m_linhas.tem(kLinhaContrato) && !m_linhas.rele(c, kLinhaContrato).igual())
            r.mudanca = QString::fromUtf8("O contrato desta Ordem de Serviço foi alterado por outro usuário");
        if (!r.mudanca.isEmpty())
            return false;
        if (m_idContrato == 0 && m_numContrato != 0 && !(r.mudanca = contratoAchadoMudou(m_idEmpresaOS, m_numContrato, m_numAnexo)).isEmpty())
            return false;
        if (!(r.mudanca = contaSumiu(empresa)).isEmpty())
            return false;
        if (!BuscaComentarios(solucao, kTabelaSAT, long(lngIDSAT))) {
            r.semComentarios = true;
            return false;
        }
        // A pending order is solved with its posting, only in the billing state it was loaded in.
        if (solucionaEm && !gravaSolucao(c, *solucionaEm, condicaoCarregada)) {
            r.faturamentoMudou = true;
            return false;
        }
        double valor = TextoParaNumero(txtValor->text());
        const QString descricao = descricaoLancada();
        // corte-na-coluna: the order's comments put together as stored (each kept whole with the order);
        // the movement's details take what DETALHES holds of them.
        const QString detalhes = rt::Left(rt::Trim(solucao), kTamanhoDetalhesCC);
        // Only an order still unbilled is marked: billed meanwhile (here or at another workstation),
        // it takes the movement back with it.
        long long linhas = 0;
        if (IncluiContaCorrente(empresa, agora, m_numContrato, m_numAnexo, descricao, valor, detalhes, tmDebito)
            && ExecutaSQL(c, QStringLiteral("UPDATE QVR_SERVICOS SET ") + QStringLiteral("DATA_FATURA=")
                                 + FormatDateSQL(agora, intTipoBanco, true) + QStringLiteral(", ")
                                 + QStringLiteral("FATURADO=1, CONTACORRENTE=1 WHERE ID_SAT=") + QString::number(lngIDSAT) + kSoNaoFaturada,
                          nullptr, &linhas)
            && c.errors().isEmpty()) {
            r.jaFaturada = linhas != 1;
            r.postou = !r.jaFaturada;
        }
    } catch (const GravacaoRecusada& e) {
        // told by the audited execution once the transaction is over
        GravaLog(QStringLiteral("PoeSATNaCC - Erro: ") + DescricaoErro(e));
        r.recusada = true;
    } catch (const std::exception& e) {
        // could not ask: false with nothing else set, which the caller tells as an operation not done.
        GravaLog(QStringLiteral("PoeSATNaCC - Erro: ") + DescricaoErro(e));
    }
    return r.postou;
}

void frmOrdemServico::lblOVBaaN_DblClick()
{
    if (!bolERPBaaN || !VerificaDireito(dirContratosClientes))
        return;
    try {
        const auto resposta = InputBoxOuCancela(QStringLiteral("Digite a Ordem de Venda do SAP:"), QString::fromUtf8("Código SAP"),
                                                txtCodigoBaan->text());
        // Cancel keeps the stored code.
        if (!resposta)
            return;
        const QString codigo = rt::Trim(*resposta);
        if (codigo.size() > kTamanhoCodigoERP) {
            MsgBox(QString::fromUtf8("Código inválido !!!"), vbOKOnly);
            return;
        }
        // Over the order in the billing state (and with the code) this editor loaded: billed, posted,
        // given another code or deleted meanwhile, it keeps what it holds and the user is told.
        bool gravou = false;
        LinhasCarregadas novas;
        {
            AvisoErroAdiado aviso;
            db::Connection& c = ConexaoAberta(cnLocal);
            db::Transaction t(c);
            if (ExecutaGuardado(c, QStringLiteral("UPDATE QVR_SERVICOS SET CODIGO_ERP=") + SqlQuote(codigo) + QStringLiteral(" ")
                                       + QStringLiteral(" WHERE ID_SAT=") + QString::number(lngIDSAT) + m_faturamentoCarregado.condicao())
                > 0) {
                novas = ordemGravada(c);
                t.commit();
                gravou = true;
            }
        }
        if (!gravou) {
            MsgBox(avisoMudanca(QStringLiteral("nada foi gravado.")), vbExclamation);
            return;
        }
        m_linhas = novas;
        m_faturamentoCarregado.poeTexto(QStringLiteral("CODIGO_ERP"), codigo);
        txtCodigoBaan->setText(codigo);
        lblOVBaaN->setText(TextoEmBranco(codigo) ? QStringLiteral("Sem OV") : QStringLiteral("OV=") + codigo);
        cboCodServico_Click();
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".lblOVBaaN_DblClick - Erro: ") + DescricaoErro(e));
        // The transaction is over: nothing of it stands.
        MsgBox(QString::fromUtf8("Não foi possível gravar a Ordem de Venda SAP desta Ordem de Serviço: nada foi gravado."), vbCritical);
    }
}

bool frmOrdemServico::linkNotaFiscal() const { return rt::Val(m_notaFiscalOS) > 0; }

void frmOrdemServico::lblNotaFiscal_Click()
{
    if (!linkNotaFiscal())
        return;
    const long empresa = m_idEmpresaFatura > 0 ? m_idEmpresaFatura : long(lngIDEmpresaSAT);
    AbreProgramaNotaFiscal({QStringLiteral(" 1, ") + QString::number(empresa), QStringLiteral(", NFE=") + m_notaFiscalOS});
}
