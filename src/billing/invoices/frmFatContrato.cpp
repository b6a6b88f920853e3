#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/modDetalhesFatura.h"

#include "billing/accounts/frmContasCorrentes.h"
#include "billing/accounts/modContasCorrentes.h"
#include "billing/accounts/modERP.h"
#include "billing/accounts/modOVBaaN.h"
#include "billing/invoices/modCaixasFatura.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "billing/invoices/modCodServicos.h"
#include "billing/invoices/modCondPgto.h"
#include "billing/invoices/modNotaFiscal.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/app/DonosEntregues.h"
#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/frmEmail.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNomeFatContrato = QStringLiteral("frmFatContrato");
const QString kLedgerFC = QStringLiteral("frmContasCorrentes");
const QString kEditorEmpresaFC = QStringLiteral("frmEmpresasEdit");
// The queue's line separator in e-mail texts.
const QString kQuebraFila = QStringLiteral("vbCrLf");

QLineEdit* caixaFC(QWidget* pai, const QString& nome, int tamanho)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setMaxLength(tamanho);
    return t;
}

QLabel* rotuloFC(QWidget* pai, const QString& texto, const QString& nome = QString())
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// The leading whole number of a box ("45/001" gives 45); 0 when there is none.
long numeroInicialFC(const QString& texto)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*(\\d{1,9})"));
    const auto m = inicio.match(texto);
    return m.hasMatch() ? m.captured(1).toLong() : 0;
}

// The columns of the row that the ERP's order and its notices take from the editor's boxes (the mark
// dates the row today), and those the notices of a first invoice number take.
const QStringList kTomadasOV = {QStringLiteral("VALOR_REAL"),  QStringLiteral("INICIO_PERIODO"), QStringLiteral("FINAL_PERIODO"),
                                QStringLiteral("DESCRICAO"),   QStringLiteral("DETALHES"),       QStringLiteral("TIPO_SERVICO"),
                                QStringLiteral("CondPgtoId")};
const QStringList kTomadasAvisos = {QStringLiteral("DATA_FATURA"), QStringLiteral("VALOR_REAL"), QStringLiteral("INICIO_PERIODO"),
                                    QStringLiteral("FINAL_PERIODO"), QStringLiteral("DESCRICAO"), QStringLiteral("DETALHES")};

// A column of the row by the caption of its box, for the user.
QString legendaFC(const QString& coluna)
{
    static const QMap<QString, QString> legendas = {
        {QStringLiteral("DATA_FATURA"), QStringLiteral("Data Fatura")},
        {QStringLiteral("VALOR_REAL"), QStringLiteral("Val.Faturado")},
        {QStringLiteral("INICIO_PERIODO"), QStringLiteral("Periodo")},
        {QStringLiteral("FINAL_PERIODO"), QStringLiteral("Periodo")},
        {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição")},
        {QStringLiteral("DETALHES"), QStringLiteral("Detalhes")},
        {QStringLiteral("TIPO_SERVICO"), QString::fromUtf8("Tipo Serviço")},
        {QStringLiteral("CONDPGTOID"), QStringLiteral("Forma de Pagamento")},
        {QStringLiteral("NUM_CONTRATO"), QStringLiteral("Contrato")},
        {QStringLiteral("NUM_ANEXO"), QStringLiteral("Anexo")},
        {QStringLiteral("ID_EMPRESA"), QStringLiteral("Empresa")},
    };
    return legendas.value(coluna.toUpper(), coluna);
}

// A date as an SQL literal; NULL for no date.
QString dataSQLFC(const std::optional<QDateTime>& d)
{
    return d ? FormatDateSQL(rt::DataHora(d->date()), intTipoBanco, true) : QStringLiteral("NULL");
}

// A date box as the window shows it: its date, no date for an empty box, nothing for a text that is
// no date (the column is then left out of what the window says of its row).
std::optional<std::optional<QDateTime>> dataMostradaFC(const QLineEdit* caixa)
{
    if (TextoEmBranco(caixa->text()))
        return std::optional<QDateTime>();
    if (const auto d = DataDigitada(caixa->text()))
        return std::optional<QDateTime>(*d);
    return std::nullopt;
}

// The typed values of an invoice row, read before anything is written; false (the user told, the box
// focused) when one does not read. The invoice date is required; periods and due date may be empty.
struct ValoresFC {
    QDateTime data;
    double valor = 0, nominal = 0;
    std::optional<QDateTime> inicio, fim, vencimento;
};
bool leValoresFC(frmFatContrato* f, ValoresFC& v)
{
    const QString dataInvalida = QString::fromUtf8("Data inválida");
    const auto data = DataDaCaixa(f->txtDataFatura, QStringLiteral("Data Fatura"), dataInvalida);
    if (!data)
        return false;
    v.data = *data;
    const auto valor = NumeroDaCaixa(f->txtValorFatura, QStringLiteral("Val.Faturado"));
    if (!valor)
        return false;
    v.valor = *valor;
    const auto nominal = NumeroDaCaixa(f->txtValorNominal, QStringLiteral("Val.Contrato"));
    if (!nominal)
        return false;
    v.nominal = *nominal;
    const std::pair<QLineEdit*, std::optional<QDateTime>*> datas[] = {
        {f->txtPerInicial, &v.inicio}, {f->txtPerFinal, &v.fim}, {f->txtVencto, &v.vencimento}};
    for (const auto& [caixa, destino] : datas) {
        const auto d = DataOpcionalDaCaixa(caixa, QStringLiteral("Periodo"), dataInvalida);
        if (!d)
            return false;
        *destino = *d;
    }
    return true;
}

} // namespace

frmFatContrato::frmFatContrato() : Form(kNomeFatContrato)
{
    setWindowTitle(QStringLiteral("Faturamento de Contrato"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    frmEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    txtNomeFantasia = caixaFC(frmEmpresa, QStringLiteral("txtNomeFantasia"), 128);
    txtNomeFantasia->setReadOnly(true);
    txtRazaoSocial = caixaFC(frmEmpresa, QStringLiteral("txtRazaoSocial"), 255);
    txtTelefone = caixaFC(frmEmpresa, QStringLiteral("txtTelefone"), 50);
    txtFax = caixaFC(frmEmpresa, QStringLiteral("txtFax"), 50);
    txtCidade = caixaFC(frmEmpresa, QStringLiteral("txtCidade"), 50);
    txtCNPJ = caixaFC(frmEmpresa, QStringLiteral("txtCNPJ"), 50);
    txtIE = caixaFC(frmEmpresa, QStringLiteral("txtIE"), 50);
    for (QLineEdit* t : {txtRazaoSocial, txtTelefone, txtFax, txtCidade, txtCNPJ, txtIE})
        t->setReadOnly(true);
    cboCondPgto2 = new QComboBox(frmEmpresa);
    cboCondPgto2->setObjectName(QStringLiteral("cboCondPgto2"));
    lblBlock = rotuloFC(frmEmpresa, QStringLiteral("BLOQ.FINANCEIRO"), QStringLiteral("lblBlock"));
    lblBlock->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblBlock->setVisible(false);
    Label2_1 = rotuloFC(frmEmpresa, QStringLiteral("Nome Fantasia:"), QStringLiteral("Label2"));
    DefineIndice(Label2_1, 1);
    auto* ge = new QGridLayout(frmEmpresa);
    auto par = [](QGridLayout* g, QLabel* l, QWidget* w, int linha, int coluna, int largura = 1) {
        l->setBuddy(w);
        g->addWidget(l, linha, coluna, Qt::AlignRight);
        g->addWidget(w, linha, coluna + 1, 1, largura);
    };
    par(ge, Label2_1, txtNomeFantasia, 0, 0, 3);
    par(ge, rotuloFC(frmEmpresa, QString::fromUtf8("Razão Social:")), txtRazaoSocial, 1, 0, 3);
    par(ge, rotuloFC(frmEmpresa, QStringLiteral("Telefone:")), txtTelefone, 2, 0);
    par(ge, rotuloFC(frmEmpresa, QStringLiteral("Fax:")), txtFax, 2, 2);
    par(ge, rotuloFC(frmEmpresa, QStringLiteral("Cidade:")), txtCidade, 3, 0);
    par(ge, rotuloFC(frmEmpresa, QStringLiteral("CNPJ:")), txtCNPJ, 3, 2);
    par(ge, rotuloFC(frmEmpresa, QStringLiteral("I.Estadual:")), txtIE, 4, 0);
    par(ge, rotuloFC(frmEmpresa, QStringLiteral("Pagamento:")), cboCondPgto2, 4, 2);
    ge->addWidget(lblBlock, 5, 1, 1, 3);

    frmDadosFatura = new QGroupBox(QStringLiteral("Dados do Faturamento"), this);
    frmDadosFatura->setObjectName(QStringLiteral("frmDadosFatura"));
    txtNumContrato = caixaFC(frmDadosFatura, QStringLiteral("txtNumContrato"), 20);
    txtNumAnexo = caixaFC(frmDadosFatura, QStringLiteral("txtNumAnexo"), 10);
    txtNumAnexo->setReadOnly(true);
    txtNumFatura = caixaFC(frmDadosFatura, QStringLiteral("txtNumFatura"), 50);
    txtDataFatura = caixaFC(frmDadosFatura, QStringLiteral("txtDataFatura"), 20);
    txtValorNominal = caixaFC(frmDadosFatura, QStringLiteral("txtValorNominal"), 20);
    txtValorFatura = caixaFC(frmDadosFatura, QStringLiteral("txtValorFatura"), 20);
    txtValorNominal->setAlignment(Qt::AlignRight);
    txtValorFatura->setAlignment(Qt::AlignRight);
    txtPerInicial = caixaFC(frmDadosFatura, QStringLiteral("txtPerInicial"), 20);
    txtPerFinal = caixaFC(frmDadosFatura, QStringLiteral("txtPerFinal"), 20);
    txtDescricao = caixaFC(frmDadosFatura, QStringLiteral("txtDescricao"), 255);
    txtDetalhes = new QPlainTextEdit(frmDadosFatura);
    txtDetalhes->setObjectName(QStringLiteral("txtDetalhes"));
    txtDetalhes->setLineWrapMode(QPlainTextEdit::NoWrap);
    cboCodServico = new QComboBox(frmDadosFatura);
    cboCodServico->setObjectName(QStringLiteral("cboCodServico"));
    cboCondPgto = new QComboBox(frmDadosFatura);
    cboCondPgto->setObjectName(QStringLiteral("cboCondPgto"));
    txtVencto = caixaFC(frmDadosFatura, QStringLiteral("txtVencto"), 20);
    txtPedidoCliente = caixaFC(frmDadosFatura, QStringLiteral("txtPedidoCliente"), 50);
    txtFaturado = caixaFC(frmDadosFatura, QStringLiteral("txtFaturado"), 2);
    txtCodigoBaan = caixaFC(frmDadosFatura, QStringLiteral("txtCodigoBaan"), 10);
    txtFaturado->setVisible(false);
    txtCodigoBaan->setVisible(false);
    lblContrato = rotuloFC(frmDadosFatura, QStringLiteral("Contrato:"), QStringLiteral("lblContrato"));
    Label17 = rotuloFC(frmDadosFatura, QStringLiteral("N.Fiscal:"), QStringLiteral("Label17"));
    Label2_0 = rotuloFC(frmDadosFatura, QStringLiteral("Val.Contrato:"), QStringLiteral("Label2"));
    DefineIndice(Label2_0, 0);
    Label18 = rotuloFC(frmDadosFatura, QStringLiteral("Ordem Venda BaaN"), QStringLiteral("Label18"));
    lblOVBaaN = rotuloFC(frmDadosFatura, QStringLiteral("Sem OV"), QStringLiteral("lblOVBaaN"));
    lblOVBaaN->setToolTip(QStringLiteral("Ordem Venda SAP"));
    auto* gf = new QGridLayout(frmDadosFatura);
    par(gf, lblContrato, txtNumContrato, 0, 0);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Anexo:")), txtNumAnexo, 0, 2);
    par(gf, Label17, txtNumFatura, 1, 0);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Data Fatura:")), txtDataFatura, 1, 2);
    par(gf, Label2_0, txtValorNominal, 2, 0);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Val.Faturado:")), txtValorFatura, 2, 2);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Periodo:")), txtPerInicial, 3, 0);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("a")), txtPerFinal, 3, 2);
    par(gf, rotuloFC(frmDadosFatura, QString::fromUtf8("Descrição:")), txtDescricao, 4, 0, 3);
    auto* lblDetalhes = rotuloFC(frmDadosFatura, QStringLiteral("Detalhes:"));
    lblDetalhes->setBuddy(txtDetalhes);
    gf->addWidget(lblDetalhes, 5, 0, Qt::AlignRight | Qt::AlignTop);
    gf->addWidget(txtDetalhes, 5, 1, 1, 3);
    par(gf, rotuloFC(frmDadosFatura, QString::fromUtf8("Tipo Serviço:")), cboCodServico, 6, 0, 3);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Forma de Pagamento:")), cboCondPgto, 7, 0);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Vencimento:")), txtVencto, 7, 2);
    par(gf, rotuloFC(frmDadosFatura, QStringLiteral("Pedido Cliente:")), txtPedidoCliente, 8, 0);
    gf->addWidget(Label18, 8, 2, Qt::AlignRight);
    gf->addWidget(lblOVBaaN, 8, 3);
    gf->addWidget(txtFaturado, 9, 1);
    gf->addWidget(txtCodigoBaan, 9, 3);

    frmBaaN = new QGroupBox(QStringLiteral("SAP"), this);
    frmBaaN->setObjectName(QStringLiteral("frmBaaN"));
    lblStatus = rotuloFC(frmBaaN, QString(), QStringLiteral("lblStatus"));
    lblNumOV = rotuloFC(frmBaaN, QString(), QStringLiteral("lblNumOV"));
    lblNF = rotuloFC(frmBaaN, QString(), QStringLiteral("lblNF"));
    lblDataFat = rotuloFC(frmBaaN, QString(), QStringLiteral("lblDataFat"));
    lblVencto = rotuloFC(frmBaaN, QString(), QStringLiteral("lblVencto"));
    auto* gb = new QGridLayout(frmBaaN);
    par(gb, rotuloFC(frmBaaN, QStringLiteral("Status:")), lblStatus, 0, 0);
    par(gb, rotuloFC(frmBaaN, QString::fromUtf8("Núm.OV:")), lblNumOV, 1, 0);
    par(gb, rotuloFC(frmBaaN, QStringLiteral("Nota Fiscal:")), lblNF, 2, 0);
    par(gb, rotuloFC(frmBaaN, QStringLiteral("Data Fat.:")), lblDataFat, 3, 0);
    par(gb, rotuloFC(frmBaaN, QStringLiteral("Vencimento:")), lblVencto, 4, 0);

    // The ERP's message floats over the window while it is shown, out of view otherwise.
    frmMensagem = new QGroupBox(QStringLiteral("Mensagem do Processamento"), this);
    frmMensagem->setObjectName(QStringLiteral("frmMensagem"));
    lblMsg4 = rotuloFC(frmMensagem, QString(), QStringLiteral("lblMsg"));
    DefineIndice(lblMsg4, 4);
    lblMsg4->setWordWrap(true);
    auto* gm = new QGridLayout(frmMensagem);
    gm->addWidget(rotuloFC(frmMensagem, QStringLiteral("Detalhes:")), 0, 0, Qt::AlignTop);
    gm->addWidget(lblMsg4, 0, 1);
    frmMensagem->setMinimumWidth(360);
    frmMensagem->setVisible(false);

    cmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    cmdBaaN = new QPushButton(QStringLiteral("-> SAP"), this);
    cmdBaaN->setObjectName(QStringLiteral("cmdBaaN"));
    cmdNotaFiscal = new QPushButton(QStringLiteral("-> &Nota"), this);
    cmdNotaFiscal->setObjectName(QStringLiteral("cmdNotaFiscal"));
    cmdContaCorrente = new QPushButton(QStringLiteral("-> &Conta"), this);
    cmdContaCorrente->setObjectName(QStringLiteral("cmdContaCorrente"));
    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {cmdSalvar, cmdExcluir, cmdNotaFiscal, cmdBaaN, cmdContaCorrente}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    botoes->addWidget(frmBaaN);
    auto* corpo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(frmEmpresa);
    esquerda->addWidget(frmDadosFatura, 1);
    corpo->addLayout(esquerda, 1);
    corpo->addLayout(botoes);
    setLayout(corpo);

    for (QWidget* w : std::initializer_list<QWidget*>{txtDataFatura, txtDetalhes, txtNumContrato, txtNumFatura, txtDescricao, txtPerInicial,
                                                      txtPerFinal, txtValorFatura, txtValorNominal, txtVencto, txtNomeFantasia, Label2_1,
                                                      lblContrato, Label17, lblOVBaaN, frmMensagem, lblMsg4})
        w->installEventFilter(this);
    txtDetalhes->viewport()->installEventFilter(this);
    for (QLineEdit* c : {txtDataFatura, txtPerInicial, txtPerFinal, txtVencto})
        AoSairDaCaixa(c, [this, c] { return saiDeData(c); });
    FormataNumeroAoSair(txtValorFatura, QStringLiteral("###,###,##0.00"));
    AoSairDaCaixa(txtNumContrato, [this] {
        regraContrato();
        return true;
    });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdBaaN, &QPushButton::clicked, this, [this] { cmdBaaN_Click(); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
    connect(cmdContaCorrente, &QPushButton::clicked, this, [this] { cmdContaCorrente_Click(); });
    connect(cmdNotaFiscal, &QPushButton::clicked, this, [this] { cmdNotaFiscal_Click(); });
    connect(cboCodServico, &QComboBox::currentIndexChanged, this, [this] { RegraBotaoSAP(); });
    connect(cboCondPgto, &QComboBox::currentIndexChanged, this, [this](int i) { condicaoEscolhida(i); });
}

REGISTRA_FORM(frmFatContrato);

void frmFatContrato::Form_Load()
{
    m_carregado = false;
    try {
        PreencheCboCondPgto(cboCondPgto2);
        PreencheCboCodServico(this);
        cboCodServico->setCurrentIndex(0);
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(kNomeFatContrato + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto2, cboCondPgto});
    }
    condicaoEscolhida(cboCondPgto->currentIndex());
    m_numeroInicial.clear();
    cmdBaaN->setVisible(bolERPBaaN);
    m_marcaERP = false;
    BloqueioFat = 0;
    m_primeiraAtivacao = false;
    adjustSize();
    CentralizaForm(this);
    m_carregado = true;
}

bool frmFatContrato::Form_Unload()
{
    IDFatContrato = 0;
    return true;
}

void frmFatContrato::CarregaDadosFatContrato(long idRegFat) { ::CarregaDadosFatContrato(idRegFat, this, m_carregadas); }

bool frmFatContrato::LinhaCarregada() const { return m_carregadas.tem(kLinhaFatCarregada); }

void frmFatContrato::condicaoEscolhida(int indice)
{
    if (const QString vencimento = VencimentoDaCondicao(indice); !vencimento.isEmpty())
        txtVencto->setText(vencimento);
}

bool frmFatContrato::linkNotaFiscal() const
{
    const QString numero = txtNumFatura->text().trimmed();
    return SoDigitos(numero) && numero.size() <= 9 && numero.toLong() > 0 && ExisteProgramaNotaFiscal();
}

void frmFatContrato::Form_Activate()
{
    Label17->setCursor(Qt::ArrowCursor);
    if (!m_primeiraAtivacao) {
        m_primeiraAtivacao = true;
        m_numeroInicial = txtNumFatura->text().trimmed();
    }
    if (linkNotaFiscal())
        Label17->setCursor(Qt::WhatsThisCursor);
    cmdNotaFiscal->setEnabled(false);
    cmdContaCorrente->setEnabled(false);
    if (!modoNovo()) {
        cmdExcluir->setEnabled(VerificaPermissaoGerente());
        txtNumContrato->setEnabled(false);
        if (txtFaturado->text() != QLatin1String("1") && TextoEmBranco(txtNumFatura->text())) {
            bool leuConta = false;
            // A company whose account could not be read keeps "-> &Conta" off, so nothing is posted, and
            // the button says why.
            cmdContaCorrente->setEnabled(TemContaCorrente(IDEmpresaFC, &leuConta));
            cmdContaCorrente->setToolTip(leuConta ? QString()
                                                  : QString::fromUtf8("Não foi possível ler a conta corrente da empresa."));
            if (bolERPBaaN)
                cmdNotaFiscal->setVisible(false);
            else
                cmdNotaFiscal->setEnabled(VerificaDireito(dirNotasFiscais) && ExisteProgramaNotaFiscal());
        }
    } else {
        cmdExcluir->setEnabled(false);
        txtNumContrato->setEnabled(true);
        txtNumFatura->setEnabled(false);
        cmdSalvar->setText(QStringLiteral("Incluir"));
        cmdContaCorrente->setVisible(false);
        cmdNotaFiscal->setVisible(false);
        cmdBaaN->setVisible(false);
        JaMandouProBaaN = false;
    }
    const long contrato = numeroInicialFC(txtNumContrato->text());
    const long anexo = numeroInicialFC(txtNumAnexo->text());
    const bool contratoAberto = VerificaFormCarregado(anexo > 0 ? QStringLiteral("frmContratoAnexo") : QStringLiteral("frmContratoMonit"));
    lblContrato->setCursor(contrato > 0 && !contratoAberto ? Qt::WhatsThisCursor : Qt::ArrowCursor);
    const bool editorEmpresaAberto = VerificaFormCarregado(kEditorEmpresaFC);
    Label2_1->setCursor(editorEmpresaAberto ? Qt::ArrowCursor : Qt::WhatsThisCursor);
    txtNomeFantasia->setCursor(editorEmpresaAberto ? Qt::ArrowCursor : Qt::WhatsThisCursor);
    txtNomeFantasia->setEnabled(!editorEmpresaAberto);
    if (txtDescricao->text().contains(QString::fromUtf8("Taxa de Adesão"), Qt::CaseSensitive) && contrato > 0)
        cboCodServico->setCurrentIndex(4);
    RegraBotaoSAP();
    if (txtFaturado->text() == QLatin1String("1") && lngDireitosUsuario != kTodosDireitos)
        cmdSalvar->setEnabled(false);
    regraContrato();
    cmdBaaN->setVisible(!modoNovo() && bolERPBaaN);
    if (!JaMandouProBaaN)
        frmBaaN->setVisible(false);
}

void frmFatContrato::RegraBotaoSAP()
{
    if (!m_carregado)
        return;
    if (JaMandouProBaaN) {
        cmdBaaN->setEnabled(false);
    } else if (BloqueioFat > 0) {
        lblBlock->setVisible(true);
        cmdBaaN->setEnabled(false);
    } else {
        lblBlock->setVisible(false);
        cmdBaaN->setEnabled(txtFaturado->text() != QLatin1String("1") && DataDigitada(txtVencto->text()) && !modoNovo()
                            && cboCodServico->currentIndex() >= 0 && bolERPBaaN && TextoEmBranco(txtCodigoBaan->text()));
    }
}

void frmFatContrato::regraContrato()
{
    if (cboCodServico->currentIndex() < 0 && !TextoEmBranco(txtNumContrato->text()))
        cboCodServico->setCurrentIndex(0);
}

bool frmFatContrato::saiDeData(QLineEdit* caixa)
{
    const bool aceitou = SaiDeCaixaData(caixa);
    if (aceitou && caixa == txtVencto)
        RegraBotaoSAP();
    return aceitou;
}

bool frmFatContrato::eventFilter(QObject* alvo, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && alvo != txtVencto && alvo != txtNomeFantasia) {
            QTimer::singleShot(0, this, [this] { unload(); });
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (auto* c = qobject_cast<QLineEdit*>(alvo);
            c && (c == txtNumFatura || c == txtDescricao || c == txtPerInicial || c == txtPerFinal || c == txtValorFatura))
            QTimer::singleShot(0, c, [c] { c->selectAll(); });
        else if (alvo == txtDetalhes)
            QTimer::singleShot(0, txtDetalhes, [this] { txtDetalhes->selectAll(); });
        break;
    case QEvent::MouseButtonDblClick:
        if (alvo == txtNomeFantasia || alvo == Label2_1) {
            txtNomeFantasia_DblClick();
            return true;
        }
        if (alvo == lblContrato) {
            lblContrato_DblClick();
            return true;
        }
        if (alvo == lblOVBaaN) {
            lblOVBaaN_DblClick();
            return true;
        }
        if (alvo == frmMensagem) {
            frmMensagem->setVisible(false);
            return true;
        }
        if (alvo == txtDetalhes->viewport()) {
            txtDetalhes_DblClick();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (alvo == Label17) {
            Label17_Click();
            return true;
        }
        if (alvo == lblMsg4) {
            frmMensagem->setVisible(false);
            return true;
        }
        break;
    default:
        break;
    }
    return Form::eventFilter(alvo, e);
}

void frmFatContrato::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    Form::keyPressEvent(e);
}

void frmFatContrato::mouseDoubleClickEvent(QMouseEvent*) { Form_DblClick(); }

void frmFatContrato::Form_DblClick()
{
    if (!modoNovo() && lngDireitosUsuario == kTodosDireitos && cnLocal)
        MostraDetalhesTabela(cnLocal.get(), QStringLiteral("QVR_FATCONTRATOS"), QStringLiteral("ID_REG_FAT=") + QString::number(IDFatContrato));
}

QString frmFatContrato::txtDetalhes_DblClick()
{
    // The spreadsheet names the company: a header that could not be read writes no file.
    if (LeituraIncompleta(frmEmpresa)) {
        MsgBox(QString::fromUtf8("Os dados da empresa não puderam ser lidos do banco de dados: a planilha não foi gerada."), vbExclamation);
        return {};
    }
    return ExportaDetalhesFatura({txtNomeFantasia->text(), txtRazaoSocial->text(), txtCNPJ->text(), lblNF->text(), lblNumOV->text()},
                                 txtDetalhes->toPlainText()); // as shown, not stored
}

void frmFatContrato::txtNomeFantasia_DblClick()
{
    bolHabContratos = bolHabContas = bolHabReservado = bolHabOrdemProducao = bolHabImpressao = true;
    if (IDEmpresaFC == 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* f = AbreEditorRegistro(aeEditar, IDEmpresaFC))
        f->exec();
}

void frmFatContrato::lblContrato_DblClick()
{
    if (lblContrato->cursor().shape() != Qt::WhatsThisCursor)
        return;
    const long contrato = numeroInicialFC(txtNumContrato->text());
    const long anexo = numeroInicialFC(txtNumAnexo->text());
    if (contrato <= 0)
        return;
    // The contract opens in the editor of its kind, as every other reference opens it: a
    // special-services contract numbered under a franchise is no annex, and the annex editor's save
    // would write one over it. One not stored opens nothing, as its loader would show nothing.
    bool consultou = false;
    const long tipo = BuscaTipoContrato(contrato, anexo, &consultou);
    const long id = consultou ? BuscaIDContrato(contrato, anexo, &consultou) : 0;
    if (!consultou) {
        MsgBox(MsgContratoNaoLido(), vbExclamation);
        return;
    }
    if (id > 0)
        AbreContrato(int(tipo), contrato, anexo);
}

void frmFatContrato::cmdNotaFiscal_Click()
{
    AbreProgramaNotaFiscal({QStringLiteral(" 1, ") + QString::number(IDEmpresaFC)});
}

void frmFatContrato::Label17_Click()
{
    if (!linkNotaFiscal())
        return;
    AbreProgramaNotaFiscal({QStringLiteral(" 1, ") + QString::number(IDEmpresaFC),
                            QStringLiteral(", NFE=") + txtNumFatura->text().trimmed()});
}

void frmFatContrato::cmdExcluir_Click()
{
    if (MsgBox(QString::fromUtf8("Confirma exclusão de faturamento ?"), vbYesNo | vbCritical) == vbYes) {
        bool apagou = false;
        bool mudou = false;
        try {
            db::Connection& c = ConexaoAberta(cnLocal);
            c.clearErrors();
            // Only the row as loaded: billed, handed over or given an order code meanwhile, it stays.
            long long linhas = 0;
            apagou = ExecutaSQL(c, QStringLiteral("DELETE FROM QVR_FATCONTRATOS ") + QStringLiteral(" WHERE ID_REG_FAT=")
                                       + QString::number(IDFatContrato) + m_faturamentoCarregado.condicao(),
                                nullptr, &linhas)
                && c.errors().isEmpty();
            mudou = apagou && linhas != 1;
            apagou = apagou && !mudou;
        } catch (const std::exception& e) {
            GravaLog(kNomeFatContrato + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
        }
        if (mudou) {
            MsgBox(avisoMudanca(QString::fromUtf8("nada foi excluído.")), vbExclamation);
            unload();
            return;
        }
        // A row that is still there keeps the editor open (the database's refusal was shown).
        if (!apagou)
            return;
        if (Form* ledger = Forms::find(kLedgerFC))
            ledger->setProperty("MudouTransacao", true);
    }
    unload();
}

void frmFatContrato::cmdContaCorrente_Click()
{
    // A date or value that does not read is refused before the question, and the editor stays open for
    // its correction.
    ValoresFC valores;
    if (!leValoresFC(this, valores))
        return;
    // A movement that was not made has been told by PoeFatContNaCC; the editor closes either way.
    if (MsgBox(QStringLiteral("Confirma envio deste faturamento para a Conta-Corrente ?"), vbYesNo | vbExclamation) == vbYes)
        (void)PoeFatContNaCC();
    unload();
}

bool frmFatContrato::PoeFatContNaCC()
{
    // The movement is made of the boxes: from a row not read whole it would carry what was never read.
    if (RecusaGravarLeituraIncompleta(this))
        return false;
    // Only a row still to invoice, never handed to the ERP and without a sales order leaves for the
    // account; the write below then holds it to that state.
    if (const QString motivo = MotivoFaturaNaoMovivel(m_faturamentoCarregado); !motivo.isEmpty()) {
        MsgBox(motivo + QString::fromUtf8(": nada foi lançado na Conta-Corrente."), vbExclamation);
        return false;
    }
    // The movement carries the date and value typed: one that does not read moves nothing.
    ValoresFC valores;
    if (!leValoresFC(this, valores))
        return false;
    bool moveu = false;
    bool jaFaturada = false;
    QString alterado;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        db::Transaction tx(c);
        // The movement is what the boxes say: a value another workstation corrected in a box this user
        // left alone would post what the row no longer holds.
        alterado = alteradoPorOutro(c, {QStringLiteral("DATA_FATURA"), QStringLiteral("VALOR_REAL"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("DETALHES")});
        // No debit for a company deleted meanwhile: its row is held until the movement is stored.
        if (alterado.isEmpty())
            alterado = ConfereValor(c, EmpresaEntregue(IDEmpresaFC, QString::fromUtf8("A empresa deste faturamento foi excluída")));
        // Contract and annex go in as the numbers they are ("45/001" would be a division).
        const bool incluiu = alterado.isEmpty() && c.execute(QStringLiteral("INSERT INTO QVR_CONTAS_CORRENTES (") + QStringLiteral(" DATA_MOV, NUM_CONTRATO, NUM_ANEXO, ")
                  + QStringLiteral(" DESCRICAO, VALOR_MOV, DETALHES, TIPO, ") + QStringLiteral(" IDEMPRESA) VALUES (")
                  + dataSQLFC(valores.data) + QStringLiteral(", ") + QString::number(numeroInicialFC(txtNumContrato->text()))
                  + QStringLiteral(", ") + QString::number(numeroInicialFC(txtNumAnexo->text())) + QStringLiteral(", ")
                  + SqlQuote(txtDescricao->text().trimmed()) + QStringLiteral(", ")
                  + FormatNumSQL(valores.valor) + QStringLiteral(", ")
                  + SqlQuote(Texto(txtDetalhes).trimmed()) + QStringLiteral(", 0, ") + FormatNumSQL(double(IDEmpresaFC))
                  + QStringLiteral(") "));
        // Only the row as loaded leaves for the account: one invoiced, handed to the ERP, given an order
        // code or moved by another workstation in between takes this movement back with it.
        long long linhas = 0;
        const bool apagou = incluiu && c.errors().isEmpty()
            && c.execute(QStringLiteral("DELETE FROM QVR_FATCONTRATOS ") + QStringLiteral(" WHERE ID_REG_FAT=")
                             + QString::number(IDFatContrato) + m_faturamentoCarregado.condicao(),
                         &linhas);
        jaFaturada = apagou && c.errors().isEmpty() && linhas != 1;
        if (alterado.isEmpty() && c.errors().isEmpty() && !jaFaturada) {
            tx.commit();
            moveu = true;
        } else if (alterado.isEmpty() && !jaFaturada) {
            GravaLog(QStringLiteral("PoeFatContNaCC - Erro: ") + c.errors().join(QStringLiteral(" | ")));
        }
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PoeFatContNaCC - Erro: ") + DescricaoErro(e));
    }
    if (!alterado.isEmpty())
        MsgBox(AvisoOutroUsuario(alterado, QString::fromUtf8("nada foi lançado na Conta-Corrente")), vbExclamation);
    else if (jaFaturada)
        MsgBox(avisoMudanca(QString::fromUtf8("nada foi lançado na Conta-Corrente.")), vbExclamation);
    else if (!moveu)
        MsgBox(QString::fromUtf8(" Não foi possível executar a operação. "), vbCritical);
    else if (Form* ledger = Forms::find(kLedgerFC))
        ledger->setProperty("MudouTransacao", true);
    return moveu;
}

void frmFatContrato::cmdBaaN_Click()
{
    try {
        bool leuCodigo = false;
        m_codigoCliente = RetornaCodigoEmpresaBaaN(IDEmpresaFC, &leuCodigo);
        if (!leuCodigo) {
            MsgBox(QString::fromUtf8("O cadastro SAP da empresa não pôde ser lido do banco de dados: nada foi enviado para o SAP."),
                   vbExclamation);
            return;
        }
        if (m_codigoCliente.size() < 6) {
            MsgBox(QString::fromUtf8("Empresa não cadastrada no SAP."), vbExclamation);
            return;
        }
        const auto vence = DataDigitada(txtVencto->text());
        const int condicao = cboCondPgto->currentIndex();
        if (!vence || condicao < 0 || condicao + 1 >= arrCondPgto.size()) {
            MsgBox(QStringLiteral("Favor selecionar a forma de pagamento."), vbExclamation);
            txtVencto->setFocus();
            return;
        }
        m_diasVencimento = int(QDate::currentDate().daysTo(vence->date()));
        if (m_diasVencimento > 999 || m_diasVencimento < 0) {
            MsgBox(QStringLiteral("Vencimento deve ser entre 0 e 999 DDL !!!"), vbExclamation);
            txtVencto->setFocus();
            return;
        }
        // The company's names the notices of the hand-over carry, as the header shows them: the
        // hand-over refuses them once another workstation renamed the company.
        EntregaValor(this, QStringLiteral("nomesDoCabecalho"),
                     {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + QString::number(IDEmpresaFC),
                      QStringLiteral("LTRIM(RTRIM(ISNULL(EMP_NomeFantasia, '')))=") + SqlQuote(txtNomeFantasia->text().trimmed())
                          + QStringLiteral(" AND LTRIM(RTRIM(ISNULL(EMP_RazaoSocial, '')))=") + SqlQuote(txtRazaoSocial->text().trimmed()),
                      QStringLiteral("O nome da empresa deste faturamento foi alterado"),
                      QString::fromUtf8("A empresa deste faturamento foi excluída")});
        m_marcaERP = true;
        cmdSalvar_Click();
    } catch (const std::exception& e) {
        GravaLog(kNomeFatContrato + QStringLiteral(".cmdBaaN_Click - Erro: ") + DescricaoErro(e));
    }
    m_marcaERP = false;
}

void frmFatContrato::cmdSalvar_Click()
{
    // A company header not read: a new row would take the wrong payment condition, the notices no
    // customer.
    // Without the conditions the row would take none (0) for its own.
    if (RecusaGravarLeituraIncompleta(this) || RecusaGravarLeituraIncompleta(frmEmpresa) || RecusaGravarLeituraIncompleta(cboCondPgto))
        return;
    if (Form* ledger = Forms::find(kLedgerFC))
        ledger->setProperty("MudouTransacao", true);
    ValoresFC valores;
    if (!leValoresFC(this, valores))
        return;
    const std::optional<QDateTime> dataFatura = valores.data;
    QString numeroFatura = txtNumFatura->text();
    int avisosRecusados = 0;
    try {
        CursorAmpulheta ampulheta;
        const int servico = cboCodServico->currentIndex() + 1;
        const int indiceCondicao = cboCondPgto->currentIndex();
        const bool temCondicao = indiceCondicao >= 0 && indiceCondicao + 1 < arrCondPgto.size();
        const QString condicao = QString::number(temCondicao ? arrCondPgto.at(indiceCondicao).id : 0);
        const bool temVencimento = valores.vencimento.has_value();
        const QString detalhes = Texto(txtDetalhes);
        const long contrato = numeroInicialFC(txtNumContrato->text());
        const long anexo = numeroInicialFC(txtNumAnexo->text());
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();

        if (modoNovo()) {
            const QString sql =
                QStringLiteral("INSERT INTO QVR_FATCONTRATOS (") + QStringLiteral(" NUM_CONTRATO, DATA_FATURA, ID_EMPRESA,")
                + QStringLiteral(" VALOR_REAL, INICIO_PERIODO, FINAL_PERIODO, ") + QStringLiteral(" FATURADO, NUMFATURA, DESCRICAO, DETALHES, ")
                + QStringLiteral(" TIPO_SERVICO, PEDIDO_CLIENTE, CondPgtoId, ") + (temVencimento ? QStringLiteral("VENCIMENTO, ") : QString())
                + QStringLiteral("VALOR_NOMINAL) VALUES (") + FormatNumSQL(double(contrato)) + QStringLiteral(", ")
                + dataSQLFC(valores.data) + QStringLiteral(", ") + FormatNumSQL(double(IDEmpresaFC)) + QStringLiteral(", ")
                + FormatNumSQL(valores.valor) + QStringLiteral(", ") + dataSQLFC(valores.inicio)
                + QStringLiteral(", ") + dataSQLFC(valores.fim) + QStringLiteral(", 0, ") + SqlQuote(numeroFatura)
                + QStringLiteral(", ") + SqlQuote(txtDescricao->text().trimmed()) + QStringLiteral(", ") + SqlQuote(detalhes)
                + QStringLiteral(", ") + QString::number(servico) + QStringLiteral(", ") + SqlQuote(txtPedidoCliente->text().trimmed())
                + QStringLiteral(",") + condicao + QStringLiteral(",")
                + (temVencimento ? dataSQLFC(valores.vencimento) + QStringLiteral(", ") : QString())
                + FormatNumSQL(valores.nominal) + QStringLiteral(") ");
            // The new row and the closing of the ledger's ticked movements are one change; what went
            // wrong is told once the transaction is over.
            bool gravou = false;
            QString motivo;
            {
                AvisoErroAdiado aviso;
                db::Transaction tx(c);
                gravou = ExecutaSQL(c, sql) && c.errors().isEmpty();
                if (gravou) {
                    if (auto* ledger = qobject_cast<frmContasCorrentes*>(Forms::find(kLedgerFC))) {
                        QString erro;
                        const FechamentoCC fechou = FechaMovimentosCC(ledger->MovimentosMarcados(), ledger->movimentosCarregados(),
                                                                      rt::DataHora(dataFatura->date()), numeroFatura, erro);
                        motivo = MensagemFechamentoCC(fechou);
                        gravou = fechou == FechamentoCC::Fechados;
                    }
                }
                if (gravou)
                    tx.commit();
            }
            if (!gravou) {
                if (!motivo.isEmpty())
                    MsgBox(motivo, vbOKOnly);
                MsgBox(QString::fromUtf8("Faturamento não executado !!!"), vbExclamation);
                return;
            }
            unload();
            return;
        }

        const InstantaneoRegistro* instantaneo = m_instantaneo ? &*m_instantaneo : nullptr;
        // The row only as this editor loaded it: billed, handed to the ERP, given an order code or deleted
        // by another workstation since, it is left alone and the user is told. Of the row, only what the
        // user changed is written.
        const QString onde = QStringLiteral("ID_REG_FAT=") + QString::number(IDFatContrato) + m_faturamentoCarregado.condicao();

        const double valor = valores.valor;
        short resultado = ovGerada;
        if (m_marcaERP) {
            // The row marked as handed over, dated today; only as loaded (still to invoice and never
            // handed over, or "-> SAP" is off), so a row billed meanwhile is never billed twice.
            const QDateTime meiaNoite = rt::Date();
            const QString hoje = rt::Format(meiaNoite, u"dd/mm/yyyy");
            QList<ColunaRegistro> marcadas = colunasEditadas(dataSQLFC(meiaNoite));
            marcadas += QList<ColunaRegistro>{{QStringLiteral("ERP_STATUS"), QStringLiteral("1")},
                                              {QStringLiteral("NUMFATURA"), QStringLiteral("'BAAN'")},
                                              {QStringLiteral("FATURADO"), QStringLiteral("1")}};
            const QString marcacao = SqlRegravaRegistro(QStringLiteral("QVR_FATCONTRATOS"), marcadas, onde, instantaneo);
            bool jaFaturada = false;
            const MarcaEnvioOV marcaLinha = MarcaEnvioPorUpdate(marcacao, jaFaturada);
            // The billing notifications go with the mark, in its transaction: queued exactly when the
            // row is handed over, whatever happens to the program afterwards.
            // The order is made of the boxes too: what another workstation changed in one this user
            // left alone takes the order back.
            QString alterado;
            const MarcaEnvioOV marca = [&](db::Connection& conexao) {
                alterado = alteradoPorOutro(conexao, kTomadasOV);
                // The company's financial block as the window that opened this editor listed it: a company
                // blocked meanwhile is not handed to the ERP.
                if (alterado.isEmpty())
                    alterado = ConfereEntregues(conexao, this);
                if (!alterado.isEmpty() || !marcaLinha(conexao))
                    return false;
                avisosRecusados = enfileiraAvisosFaturamento(QStringLiteral("BAAN"), meiaNoite, valor);
                return true;
            };
            // The order names the installation's company: one that could not be read sends nothing.
            bool leuInstalacao = false;
            const long empresaInstalacao = RetornaIdEmpresaInst(0, contrato, anexo, &leuInstalacao);
            if (!leuInstalacao) {
                MsgBox(QString::fromUtf8("A empresa de instalação do contrato não pôde ser lida do banco de dados: nada foi enviado "
                                         "para o SAP."),
                       vbExclamation);
                return;
            }
            int tentativa = 1;
            for (;;) {
                // No transaction is open here: the dialog and the question wait for the user alone.
                resultado = GeraOVBaaN(ovFaturaContrato, m_codigoCliente, temCondicao ? arrCondPgto.at(indiceCondicao).dias : 0,
                                       IDFatContrato, txtPedidoCliente->text(), short(cboCodServico->currentIndex()), detalhes,
                                       valores.valor, contrato,
                                       valores.inicio ? rt::Format(*valores.inicio, u"dd/mm/yyyy") : QString(),
                                       valores.fim ? rt::Format(*valores.fim, u"dd/mm/yyyy") : QString(), IDEmpresaFC, anexo,
                                       empresaInstalacao,
                                       temCondicao ? arrCondPgto.at(indiceCondicao).sapCode : QString(), marca);
                if (resultado == ovNaoGerada) {
                    if (tentativa <= 5) {
                        ++tentativa;
                        continue;
                    }
                    if (MsgBox(QStringLiteral("Erro ao 'marcar' a Ordem de Venda para o SAP.") + u'\r'
                                   + QStringLiteral("Deseja tentar novamente ?"),
                               vbYesNo | vbExclamation)
                        == vbYes) {
                        tentativa = 1;
                        continue;
                    }
                }
                break;
            }
            if (resultado == ovCancelada)
                return;
            if (resultado == ovJaEnviada) {
                // The ERP has the order already (an earlier attempt got that far): the row counts as
                // handed over and is marked now, unless someone else marked it.
                bool marcou = false;
                {
                    AvisoErroAdiado aviso;
                    db::Transaction tx(c);
                    marcou = marca(c);
                    if (marcou)
                        tx.commit();
                }
                if (!marcou) {
                    MsgBox(!alterado.isEmpty() ? AvisoOutroUsuario(alterado)
                           : jaFaturada        ? avisoMudanca(QStringLiteral("nada foi gravado."))
                                               : QString::fromUtf8("Faturamento não executado !!!"),
                           vbExclamation);
                    return;
                }
                resultado = ovGerada;
            } else if (resultado == ovNaoMarcada) {
                MsgBox(!alterado.isEmpty() ? AvisoOutroUsuario(alterado, QStringLiteral("nada foi enviado para o SAP"))
                       : jaFaturada        ? avisoMudanca(QStringLiteral("nada foi enviado para o SAP."))
                                           : QString::fromUtf8("Faturamento não executado !!!"),
                       vbExclamation);
                return;
            }
            if (resultado == ovGerada) {
                txtDataFatura->setText(hoje);
                numeroFatura = QStringLiteral("BAAN");
            }
        }
        if (!m_marcaERP || resultado != ovGerada) {
            QList<ColunaRegistro> col = colunasEditadas(dataSQLFC(valores.data));
            if (resultado == ovGerada)
                col += colunasNumero(numeroFatura);
            // The row and the notifications of its first invoice number are one change.
            Regravacao r = Regravacao::SemLinha;
            bool gravou = true;
            // The notices of a first invoice number are made of the boxes: what another workstation
            // changed in one this user left alone keeps the row as it is.
            QString alterado;
            {
                AvisoErroAdiado aviso;
                db::Transaction tx(c);
                if (resultado == ovGerada && avisaFaturamento(numeroFatura.trimmed()))
                    alterado = alteradoPorOutro(c, kTomadasAvisos);
                try {
                    if (alterado.isEmpty())
                        r = RegravaRegistro(c, QStringLiteral("QVR_FATCONTRATOS"), col, onde, instantaneo);
                } catch (const GravacaoRecusada&) {
                    gravou = false;
                }
                if (gravou && r != Regravacao::SemLinha) {
                    if (resultado == ovGerada)
                        avisosRecusados = enfileiraAvisosFaturamento(
                            numeroFatura.trimmed(), valores.data, valor);
                    tx.commit();
                }
            }
            if (!gravou) {
                MsgBox(QString::fromUtf8("Faturamento não executado !!!"), vbExclamation);
                return;
            }
            if (!alterado.isEmpty()) {
                MsgBox(AvisoOutroUsuario(alterado), vbExclamation);
                return;
            }
            if (r == Regravacao::SemLinha) {
                MsgBox(avisoMudanca(QStringLiteral("nada foi gravado.")), vbExclamation);
                return;
            }
            if (resultado != ovGerada) {
                MsgBox(QString::fromUtf8("Faturamento não executado !!!"), vbExclamation);
                return;
            }
        }
        txtNumFatura->setText(numeroFatura);
    } catch (const std::exception& e) {
        GravaLog(kNomeFatContrato + QStringLiteral(".cmdSalvar_Click - Erro: ") + DescricaoErro(e));
        unload();
        return;
    }
    enviaEmails(valores.valor, avisosRecusados);
    if (m_marcaERP)
        MsgBox(QStringLiteral("Faturamento marcado para ser importado para o SAP!"));
    unload();
}

QList<ColunaRegistro> frmFatContrato::colunasEditadas(const QString& dataFaturaSQL) const
{
    const int indiceCondicao = cboCondPgto->currentIndex();
    const bool temCondicao = indiceCondicao >= 0 && indiceCondicao + 1 < arrCondPgto.size();
    // The typed values as the boxes show them; the save has read every one of them already.
    QList<ColunaRegistro> c{{QStringLiteral("DATA_FATURA"), dataFaturaSQL}};
    if (const auto valor = NumeroMostrado(txtValorFatura->text()))
        c.append({QStringLiteral("VALOR_REAL"), FormatNumSQL(*valor)});
    if (const auto inicio = dataMostradaFC(txtPerInicial))
        c.append({QStringLiteral("INICIO_PERIODO"), dataSQLFC(*inicio)});
    if (const auto fim = dataMostradaFC(txtPerFinal))
        c.append({QStringLiteral("FINAL_PERIODO"), dataSQLFC(*fim)});
    c += QList<ColunaRegistro>{
        {QStringLiteral("DESCRICAO"), SqlQuote(txtDescricao->text().trimmed())},
        {QStringLiteral("PEDIDO_CLIENTE"), SqlQuote(txtPedidoCliente->text().trimmed())},
        {QStringLiteral("TIPO_SERVICO"), QString::number(cboCodServico->currentIndex() + 1)},
        {QStringLiteral("CondPgtoId"), QString::number(temCondicao ? arrCondPgto.at(indiceCondicao).id : 0)},
    };
    // The proposal left as shown is stored only over a row that still has no due date.
    if (const auto vencimento = DataDigitada(txtVencto->text()))
        c.append({QStringLiteral("VENCIMENTO"), !m_vencimentoProposto.isEmpty() && txtVencto->text() == m_vencimentoProposto
                                                    ? VencimentoSeNenhumFC(dataSQLFC(*vencimento))
                                                    : dataSQLFC(*vencimento)});
    c.append({QStringLiteral("DETALHES"), SqlQuote(Texto(txtDetalhes))});
    return c;
}

QList<ColunaRegistro> frmFatContrato::colunasNumero(const QString& numeroFatura) const
{
    if (!TextoEmBranco(numeroFatura) || txtFaturado->text() == QLatin1String("1"))
        return {{QStringLiteral("NUMFATURA"), SqlQuote(numeroFatura.trimmed())}, {QStringLiteral("FATURADO"), QStringLiteral("1")}};
    return {{QStringLiteral("NUMFATURA"), QStringLiteral("''")}, {QStringLiteral("FATURADO"), QStringLiteral("0")}};
}

void frmFatContrato::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // What the editor says of a stored row once the loader filled it: a save writes only what the
    // user changes.
    if (const auto data = DataDigitada(txtDataFatura->text()); !e->spontaneous() && !modoNovo() && !m_instantaneo && data) {
        // A row without a due date shows the condition's proposal, which is not what the row holds: the
        // snapshot leaves it out, so that a save stores the date the user saw.
        const bool proposto = m_carregadas.tem(kLinhaFatCarregada)
                              && !VencimentoGuardadoFC(m_carregadas.linhas(kLinhaFatCarregada).valor(QStringLiteral("VENCIMENTO")));
        m_vencimentoProposto = proposto ? txtVencto->text() : QString();
        QList<ColunaRegistro> col = colunasEditadas(dataSQLFC(*data));
        col += colunasNumero(txtNumFatura->text());
        m_instantaneo = InstantaneoDe(col);
        if (proposto)
            m_instantaneo->remove(QStringLiteral("VENCIMENTO"));
    }
}

bool frmFatContrato::avisaFaturamento(const QString& numero) const
{
    return !TextoEmBranco(numero) && numero != QLatin1String("CC") && TextoEmBranco(m_numeroInicial);
}

int frmFatContrato::enfileiraAvisosFaturamento(const QString& numero, const QDateTime& data, double valor)
{
    if (!avisaFaturamento(numero))
        return 0;
    const QString textoValor = QStringLiteral("R$ ") + rt::Format(valor, u"##,###,##0.00");
    const QString assunto = QStringLiteral("Faturamento Contrato ") + txtNumContrato->text() + QStringLiteral(" - ") + textoValor;
    const QStringList linhas = {
        QStringLiteral("Neste momento (") + rt::Format(rt::Now(), u"dd/mm/yyyy hh:mm")
            + QStringLiteral("), solicitamos o faturamento do contrato abaixo:"),
        QString(),
        QStringLiteral("Contrato : ") + txtNumContrato->text(),
        QStringLiteral("Data     : ") + rt::Format(data, u"dd/mm/yyyy hh:mm"),
        QStringLiteral("Cliente  : ") + txtNomeFantasia->text(),
        QStringLiteral("R.Social : ") + txtRazaoSocial->text(),
        QStringLiteral("Valor    : ") + textoValor,
        QString::fromUtf8("Descrição: ") + txtDescricao->text().trimmed(),
        QString::fromUtf8("Período  : ") + txtPerInicial->text() + QStringLiteral(" a ") + txtPerFinal->text(),
        QString(),
        QStringLiteral("Autorizado por: ") + strNomeUsuario.toUpper(),
    };
    int recusados = 0;
    QString mensagem = kQuebraFila + linhas.join(kQuebraFila) + kQuebraFila;
    if (m_marcaERP && PoeEmailnaTabela(strEmailFatBaaN, assunto, mensagem, QString()) != reEmailNaFila)
        ++recusados;
    const QString detalhes = Texto(txtDetalhes);
    if (!TextoEmBranco(detalhes))
        mensagem += kQuebraFila + detalhes + kQuebraFila;
    mensagem += kQuebraFila;
    if (data > rt::Now().addDays(-30)
        && PoeEmailnaTabela(strEmailGerencia, assunto, mensagem, QString()) != reEmailNaFila)
        ++recusados;
    return recusados;
}

void frmFatContrato::enviaEmails(double valor, int avisosRecusados)
{
    for (int i = 0; i < avisosRecusados; ++i)
        MsgBox(QString::fromUtf8("Não foi possível enviar email comunicando o faturamento do contrato"), vbExclamation);
    const QString numero = txtNumFatura->text().trimmed();
    if (TextoEmBranco(numero) || numero == QLatin1String("CC"))
        return;
    if (MsgBox(QStringLiteral("Deseja enviar email informando o cliente ?"), vbYesNo | vbExclamation) != vbYes)
        return;
    auto* email = CarregaJanelaLivre<frmEmail>(QStringLiteral("frmEmail"));
    if (!email)
        return;
    const QString valorCliente = rt::Format(valor, u"###,###,##0.00");
    bool leuEmails = true;
    email->txtDestinatario->setText(BuscaEmailsEmpresa(IDEmpresaFC, &leuEmails));
    if (!leuEmails)
        MsgBox(QString::fromUtf8("Não foi possível ler os e-mails dos contatos da empresa: escreva os destinatários."), vbExclamation);
    email->txtAssunto->setText(QStringLiteral("Faturamento Quorvane"));
    QString texto = m_marcaERP ? QStringLiteral("\r\nNeste momento, estamos emitindo nota fiscal no valor de R$ ") + valorCliente
                                     + QString::fromUtf8(", referente aos serviços abaixo relacionados:")
                               : QStringLiteral("\r\nNeste momento, estamos emitindo a Nota Fiscal n. ") + numero + QStringLiteral(", \r\nno valor de R$ ")
                                     + valorCliente + QString::fromUtf8(", referente aos serviços abaixo relacionados:");
    texto += QStringLiteral("\r\n\r\n") + Texto(txtDetalhes) + QStringLiteral("\r\n") + QStringLiteral("Periodo de ")
        + txtPerInicial->text() + QStringLiteral(" a ") + txtPerFinal->text();
    DefineTexto(email->txtDetalhes, texto);
    email->exec();
}

void frmFatContrato::lblOVBaaN_DblClick()
{
    if (!bolERPBaaN || !VerificaDireito(dirContratosClientes))
        return;
    // An empty answer is the box's Cancel: nothing changes. Blanks clear the code.
    const QString resposta = InputBox(QStringLiteral("Digite a Ordem de Venda do SAP:"), QString::fromUtf8("Código SAP"), txtCodigoBaan->text());
    if (resposta.isEmpty())
        return;
    const QString codigo = resposta.trimmed();
    if (codigo.size() > 10) {
        MsgBox(QString::fromUtf8("Código inválido !!!"));
        return;
    }
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        // Audited, over the invoice row in the billing state (and with the code) this editor loaded:
        // billed, posted, given another code or deleted meanwhile, it keeps what it holds.
        if (ExecutaGuardado(c, QStringLiteral("UPDATE QVR_FATCONTRATOS SET CODIGO_ERP = ") + SqlQuote(codigo) + QStringLiteral(" ")
                                   + QStringLiteral(" WHERE ID_REG_FAT=") + QString::number(IDFatContrato) + m_faturamentoCarregado.condicao())
            == 0) {
            MsgBox(avisoMudanca(QStringLiteral("nada foi gravado.")), vbExclamation);
            return;
        }
    } catch (const std::exception& e) {
        GravaLog(kNomeFatContrato + QStringLiteral(".lblOVBaaN_DblClick - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("A ordem de venda não foi gravada na fatura.\r") + DescricaoErro(e), vbCritical);
        return;
    }
    // The code written here is part of what this editor's later writes hold the row to.
    m_faturamentoCarregado.poeTexto(QStringLiteral("CODIGO_ERP"), codigo);
    txtCodigoBaan->setText(codigo);
    lblOVBaaN->setText(TextoEmBranco(codigo) ? QStringLiteral("Sem OV") : QStringLiteral("OV=") + codigo);
    RegraBotaoSAP();
}

QString frmFatContrato::alteradoPorOutro(db::Connection& c, const QStringList& tomadas) const
{
    QStringList conferidas = {QStringLiteral("NUM_CONTRATO"), QStringLiteral("NUM_ANEXO"), QStringLiteral("ID_EMPRESA")};
    const QList<ColunaRegistro> doUsuario =
        ColunasAlteradas(colunasEditadas(dataSQLFC(DataDigitada(txtDataFatura->text()))), m_instantaneo ? &*m_instantaneo : nullptr);
    for (const QString& coluna : tomadas)
        if (std::none_of(doUsuario.cbegin(), doUsuario.cend(), [&](const ColunaRegistro& k) { return k.nome == coluna; }))
            conferidas << coluna;
    const ReleituraLinhas agora = m_carregadas.rele(c, kLinhaFatCarregada, conferidas);
    if (agora.estado == ReleituraLinhas::Estado::Excluida)
        return QString::fromUtf8("Este faturamento foi excluído");
    if (agora.igual())
        return {};
    QStringList legendas;
    for (const QString& coluna : agora.mudadas)
        legendas << legendaFC(coluna);
    legendas.removeDuplicates();
    return QStringLiteral("Este faturamento foi alterado (") + legendas.join(QStringLiteral(", ")) + u')';
}

// could not ask: the row as loaded (releituraParaAviso), so the message says only that it changed.
QString frmFatContrato::avisoMudanca(const QString& consequencia) const
{
    const auto agora = m_faturamentoCarregado.releituraParaAviso(
        QStringLiteral("QVR_FATCONTRATOS"), QStringLiteral("ID_REG_FAT=") + QString::number(IDFatContrato), kNomeFatContrato);
    return MudancaFaturaContrato(m_faturamentoCarregado, agora) + QStringLiteral(": ") + consequencia;
}

QString frmFatContrato::getSigla(long iContrato, long iAnexo, bool* consultou)
{
    long idContrato = 0;
    if (!ConsultaPrimeiraLinha(cnLocal,
                               QStringLiteral("SELECT Id_Contrato") + QStringLiteral("  FROM qvr_Contratos") + QStringLiteral(" WHERE Num_Anexo_Cont = ")
                                   + QString::number(iAnexo) + QStringLiteral("   AND Num_Contrato_Cont = ") + QString::number(iContrato),
                               QStringLiteral("getSigla - Erro: "), [&](db::Recordset& rs) { idContrato = CampoLong(rs.field(0)); })) {
        Consultou(consultou, false);
        return {};
    }
    QString sigla;
    const bool leu = ConsultaPrimeiraLinha(cnWeb,
                                           QStringLiteral("SELECT s.Sigla") + QStringLiteral("  FROM Substations s, Controllers c")
                                               + QStringLiteral(" WHERE s.SubDeviceId  = 1 ") + QStringLiteral("   AND c.ControllerId = s.ControllerId")
                                               + QStringLiteral("   AND c.Id_Contrato  = ") + QString::number(idContrato),
                                           QStringLiteral("getSigla - Erro: "), [&](db::Recordset& rs) { sigla = rs.field(0).toString(); });
    return Consultou(consultou, leu) ? sigla : QString();
}

long frmFatContrato::BuscaNumUltFatContrato(long idEmpresa, bool* consultou)
{
    long id = 0;
    const bool leu = ConsultaPrimeiraLinha(cnLocal,
                                           QStringLiteral("SELECT * FROM QVR_FATCONTRATOS ") + QStringLiteral(" WHERE ID_EMPRESA=")
                                               + QString::number(idEmpresa) + QStringLiteral(" ORDER BY ID_REG_FAT DESC "),
                                           QStringLiteral("BuscaNumUltFatContrato - Erro: "),
                                           [&](db::Recordset& rs) { id = CampoLong(rs.field(QStringLiteral("ID_REG_FAT"))); });
    return Consultou(consultou, leu) ? id : 0;
}
