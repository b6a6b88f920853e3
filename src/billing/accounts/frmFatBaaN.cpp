#include "billing/accounts/frmFatBaaN.h"

#include "billing/invoices/modCaixasFatura.h"
#include "billing/invoices/modCondPgto.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNomeFatBaaN = QStringLiteral("frmFatBaaN");

QLineEdit* caixaFB(QWidget* pai, const QString& nome, int tamanho)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setMaxLength(tamanho);
    return t;
}

} // namespace

frmFatBaaN::frmFatBaaN() : Form(kNomeFatBaaN)
{
    setWindowTitle(QStringLiteral("Faturamento via SAP"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    frmEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    txtNumContrato = caixaFB(frmEmpresa, QStringLiteral("txtNumContrato"), 50);
    txtRazaoSocial = caixaFB(frmEmpresa, QStringLiteral("txtRazaoSocial"), 255);
    txtNomeFantasia = caixaFB(frmEmpresa, QStringLiteral("txtNomeFantasia"), 128);
    txtTelefone = caixaFB(frmEmpresa, QStringLiteral("txtTelefone"), 50);
    txtFax = caixaFB(frmEmpresa, QStringLiteral("txtFax"), 50);
    txtCidade = caixaFB(frmEmpresa, QStringLiteral("txtCidade"), 50);
    txtCNPJ = caixaFB(frmEmpresa, QStringLiteral("txtCNPJ"), 50);
    txtIE = caixaFB(frmEmpresa, QStringLiteral("txtIE"), 50);
    cboFormaPagto = new QComboBox(frmEmpresa);
    cboFormaPagto->setObjectName(QStringLiteral("cboFormaPagto"));
    lblNumContrato = new QLabel(QStringLiteral("Contrato:"), frmEmpresa);
    lblNumContrato->setObjectName(QStringLiteral("lblNumContrato"));
    auto* ge = new QGridLayout(frmEmpresa);
    auto rotuloE = [&](QLabel* l, const QString& texto, QWidget* w, int linha, int coluna, int largura = 1) {
        if (!l)
            l = new QLabel(texto, frmEmpresa);
        l->setBuddy(w);
        ge->addWidget(l, linha, coluna, Qt::AlignRight);
        ge->addWidget(w, linha, coluna + 1, 1, largura);
    };
    rotuloE(lblNumContrato, {}, txtNumContrato, 0, 0);
    rotuloE(nullptr, QString::fromUtf8("Razão Social:"), txtRazaoSocial, 1, 0, 3);
    rotuloE(nullptr, QStringLiteral("Nome Fantasia:"), txtNomeFantasia, 2, 0, 3);
    rotuloE(nullptr, QStringLiteral("Telefone:"), txtTelefone, 3, 0);
    rotuloE(nullptr, QStringLiteral("Fax:"), txtFax, 3, 2);
    rotuloE(nullptr, QStringLiteral("Cidade:"), txtCidade, 4, 0);
    rotuloE(nullptr, QStringLiteral("CNPJ:"), txtCNPJ, 4, 2);
    rotuloE(nullptr, QStringLiteral("I.Estadual:"), txtIE, 5, 0);
    rotuloE(nullptr, QStringLiteral("Pagamento:"), cboFormaPagto, 5, 2);

    frmDadosFatura = new QGroupBox(QStringLiteral("Dados do Faturamento"), this);
    frmDadosFatura->setObjectName(QStringLiteral("frmDadosFatura"));
    txtDataFatura = caixaFB(frmDadosFatura, QStringLiteral("txtDataFatura"), 20);
    txtValorFatura = caixaFB(frmDadosFatura, QStringLiteral("txtValorFatura"), 20);
    txtValorFatura->setAlignment(Qt::AlignRight);
    cboCondPgto = new QComboBox(frmDadosFatura);
    cboCondPgto->setObjectName(QStringLiteral("cboCondPgto"));
    txtVencto = caixaFB(frmDadosFatura, QStringLiteral("txtVencto"), 20);
    txtPedidoCliente = caixaFB(frmDadosFatura, QStringLiteral("txtPedidoCliente"), 30);
    txtRefA = caixaFB(frmDadosFatura, QStringLiteral("txtRefA"), 30);
    txtRefB = caixaFB(frmDadosFatura, QStringLiteral("txtRefB"), 20);
    // The ERP takes 45 characters per line text: longer presets are shortened where the user sees them.
    txtOVL1 = caixaFB(frmDadosFatura, QStringLiteral("txtOVL1"), 45);
    txtOVL2 = caixaFB(frmDadosFatura, QStringLiteral("txtOVL2"), 45);
    txtOVL3 = caixaFB(frmDadosFatura, QStringLiteral("txtOVL3"), 45);
    txtNumAnexo = caixaFB(frmDadosFatura, QStringLiteral("txtNumAnexo"), 50);
    chkAntecipa = new QCheckBox(QStringLiteral("Antecipa Entrega ?"), frmDadosFatura);
    chkAntecipa->setObjectName(QStringLiteral("chkAntecipa"));
    chkRetira = new QCheckBox(QStringLiteral("Cliente Retira ?"), frmDadosFatura);
    chkRetira->setObjectName(QStringLiteral("chkRetira"));
    auto* gf = new QGridLayout(frmDadosFatura);
    auto rotuloF = [&](const QString& texto, QWidget* w, int linha, int coluna, int largura = 1) {
        auto* l = new QLabel(texto, frmDadosFatura);
        l->setBuddy(w);
        gf->addWidget(l, linha, coluna, Qt::AlignRight);
        gf->addWidget(w, linha, coluna + 1, 1, largura);
    };
    rotuloF(QStringLiteral("Data:"), txtDataFatura, 0, 0);
    rotuloF(QStringLiteral("Valor:"), txtValorFatura, 0, 2);
    rotuloF(QStringLiteral("Forma de Pagamento:"), cboCondPgto, 1, 0);
    rotuloF(QStringLiteral("Vencimento:"), txtVencto, 1, 2);
    rotuloF(QStringLiteral("Pedido Cliente:"), txtPedidoCliente, 2, 0);
    rotuloF(QStringLiteral("Anexo:"), txtNumAnexo, 2, 2);
    rotuloF(QString::fromUtf8("Referência A:"), txtRefA, 3, 0);
    rotuloF(QString::fromUtf8("Referência B:"), txtRefB, 3, 2);
    rotuloF(QStringLiteral("OV - Linha 1:"), txtOVL1, 4, 0, 3);
    rotuloF(QStringLiteral("OV - Linha 2:"), txtOVL2, 5, 0, 3);
    rotuloF(QStringLiteral("OV - Linha 3:"), txtOVL3, 6, 0, 3);
    gf->addWidget(chkAntecipa, 7, 1);
    gf->addWidget(chkRetira, 7, 3);
    const QFontMetrics fm(font());
    txtOVL1->setMinimumWidth(fm.horizontalAdvance(QString(46, u'M')) * 3 / 4);

    cmdSalvar = new QPushButton(QStringLiteral("Ok"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frmEmpresa);
    principal->addWidget(frmDadosFatura, 1);
    principal->addLayout(botoes);

    for (QLineEdit* c : {txtDataFatura, txtValorFatura, txtVencto, txtPedidoCliente, txtRefA, txtRefB, txtOVL1, txtOVL2, txtOVL3})
        c->installEventFilter(this);
    for (QLineEdit* c : {txtDataFatura, txtVencto})
        AoSairDaCaixa(c, [c] { return SaiDeCaixaData(c); });
    FormataNumeroAoSair(txtValorFatura, QStringLiteral("###,###,##0.00"));
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cboCondPgto, &QComboBox::currentIndexChanged, this, [this](int i) { cboCondPgto_Click(i); });
}

REGISTRA_FORM(frmFatBaaN);

void frmFatBaaN::Form_Load()
{
    FatBaaN = false;
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(kNomeFatBaaN + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    adjustSize();
    CentralizaForm(this);
}

void frmFatBaaN::Form_Activate()
{
    // The company block is there to be checked, not edited.
    frmEmpresa->setEnabled(false);
}

void frmFatBaaN::cboCondPgto_Click(int indice)
{
    if (const QString vencimento = VencimentoDaCondicao(indice); !vencimento.isEmpty())
        txtVencto->setText(vencimento);
}

void frmFatBaaN::fechaPorEsc()
{
    // Unloaded after the key event is done with: an Esc is a cancellation (FatBaaN stays False).
    QTimer::singleShot(0, this, [this] { unload(); });
}

bool frmFatBaaN::eventFilter(QObject* alvo, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(alvo);
    if (!caixa)
        return Form::eventFilter(alvo, e);
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        fechaPorEsc();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (caixa == txtDataFatura || caixa == txtValorFatura)
            QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    }
    return Form::eventFilter(alvo, e);
}

void frmFatBaaN::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        fechaPorEsc();
        return;
    }
    Form::keyPressEvent(e);
}

void frmFatBaaN::cmdSalvar_Click()
{
    FatBaaN = true;
    hide();
}

void frmFatBaaN::cmdCancelar_Click()
{
    FatBaaN = false;
    hide();
}
