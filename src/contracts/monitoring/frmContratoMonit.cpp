#include "contracts/monitoring/frmContratoMonit.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
#include "contracts/registry/modTelaContrato.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modCombosParceiros.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modDadosContrato.h"
#include "contracts/registry/modGerentes.h"
#include "contracts/registry/modModelosContrato.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "contracts/registry/modReajuste.h"
#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmDetalhesTabela.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"
#include "service/frmTipoSAT.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmContratoMonit);
REGISTRA_ABRIDOR_CONTRATO(tcMonitoracao, [](long num, long) { ExibeFormContratoMonit(num); });

namespace {

const QString kNomeMonit = QStringLiteral("frmContratoMonit");
const QString kLegendaMonitCM = QString::fromUtf8("Contrato de Monitoração");
// Contract model whose prices the monitoring lines take.
constexpr long kModeloMonitoracaoCM = 7;
constexpr int kLinhasServicoCM = 6;
const QString kNaoDefinidoGWCM = QString::fromUtf8("Não definido");
const QString kSemAutorizacaoCM = QString::fromUtf8("Você não está autorizado a executar esta operação !!! ");
const QString kSemPortalCM = QString::fromUtf8("Não é possível executar esta operação sem acesso ao banco de dados Zentrova !!! ");

bool portalAbertoCM() { return cnWeb && cnWeb->isOpen(); }

} // namespace

frmContratoMonit::frmContratoMonit() : Form(kNomeMonit)
{
    setWindowTitle(kLegendaMonitCM);
    montaTela();
}

void frmContratoMonit::montaTela()
{
    auto* raiz = new QVBoxLayout(this);

    // Company header (filled from the company record).
    fraEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
    fraEmpresa->setObjectName(QStringLiteral("fraEmpresa"));
    auto* ge = new QGridLayout(fraEmpresa);
    lblNomeFantasia = NovoRotuloContrato(fraEmpresa, QStringLiteral("Nome Fantasia:"), QStringLiteral("lblNomeFantasia"));
    txtNomeFantasia = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtNomeFantasia"), 0, true);
    txtRazaoSocial = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtRazaoSocial"), 0, true);
    txtTelefone = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtTelefone"), 130, true);
    txtFax = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtFax"), 130, true);
    txtCidade = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtCidade"), 0, true);
    txtCNPJ = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtCNPJ"), 150, true);
    txtIE = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtIE"), 130, true);
    cboCondPgto = NovoComboContrato(fraEmpresa, QStringLiteral("cboCondPgto"));
    ge->addWidget(lblNomeFantasia, 0, 0);
    ge->addWidget(txtNomeFantasia, 0, 1);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QString::fromUtf8("Razão Social:")), 0, 2);
    ge->addWidget(txtRazaoSocial, 0, 3, 1, 3);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QStringLiteral("Telefone:")), 1, 0);
    ge->addWidget(txtTelefone, 1, 1);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QStringLiteral("Fax:")), 1, 2);
    ge->addWidget(txtFax, 1, 3);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QStringLiteral("Cidade:")), 1, 4);
    ge->addWidget(txtCidade, 1, 5);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QStringLiteral("CNPJ:")), 2, 0);
    ge->addWidget(txtCNPJ, 2, 1);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QStringLiteral("I.E.:")), 2, 2);
    ge->addWidget(txtIE, 2, 3);
    ge->addWidget(NovoRotuloContrato(fraEmpresa, QString::fromUtf8("Cond. Pagto:")), 2, 4);
    ge->addWidget(cboCondPgto, 2, 5);
    raiz->addWidget(fraEmpresa);

    // Contract data.
    fraContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    fraContrato->setObjectName(QStringLiteral("fraContrato"));
    auto* gc = new QGridLayout(fraContrato);
    txtNumContrato = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumContrato"), 80, true);
    txtDescricao = NovaCaixaContrato(fraContrato, QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(150);
    cboContato = NovoComboContrato(fraContrato, QStringLiteral("cboContato"));
    txtDataInicio = NovaCaixaContrato(fraContrato, QStringLiteral("txtDataInicio"), 95);
    txtDataFinal = NovaCaixaContrato(fraContrato, QStringLiteral("txtDataFinal"), 95);
    txtDataBase = NovaCaixaContrato(fraContrato, QStringLiteral("txtDataBase"), 95);
    txtRescisao = NovaCaixaContrato(fraContrato, QStringLiteral("txtRescisao"), 95, true);
    txtRescisao->setText(QString::fromUtf8("Não Definida"));
    cboPlano = NovoComboContrato(fraContrato, QStringLiteral("cboPlano"));
    cboAcesso = NovoComboContrato(fraContrato, QStringLiteral("cboAcesso"));
    cboInstalacao = NovoComboContrato(fraContrato, QStringLiteral("cboInstalacao"));
    cboPropEqptos = NovoComboContrato(fraContrato, QStringLiteral("cboPropEqptos"));
    cboCarencia = NovoComboContrato(fraContrato, QStringLiteral("cboCarencia"));
    cboIndiceReaj = NovoComboContrato(fraContrato, QStringLiteral("cboIndiceReaj"));
    cboFreqReaj = NovoComboContrato(fraContrato, QStringLiteral("cboFreqReaj"));
    cboMoeda = NovoComboContrato(fraContrato, QStringLiteral("cboMoeda"));
    cboGerente = NovoComboContrato(fraContrato, QStringLiteral("cboGerente"));
    cmdMostraGerente = NovoBotaoContrato(fraContrato, QStringLiteral("cmdMostraGerente"), QStringLiteral("Mostra Gerente"));
    txtMulta = NovaCaixaContrato(fraContrato, QStringLiteral("txtMulta"), 60);
    txtJuros = NovaCaixaContrato(fraContrato, QStringLiteral("txtJuros"), 60);
    chkDemo = new QCheckBox(QString::fromUtf8("Demonstração"), fraContrato);
    chkDemo->setObjectName(QStringLiteral("chkDemo"));
    txtDiasDemo = NovaCaixaContrato(fraContrato, QStringLiteral("txtDiasDemo"), 60);
    chkProforma = new QCheckBox(QStringLiteral("Contrato Proforma"), fraContrato);
    chkProforma->setObjectName(QStringLiteral("chkProforma"));
    txtNumOP = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumOP"), 80);
    lblControlador = NovoRotuloContrato(fraContrato, kNaoDefinidoGWCM, QStringLiteral("lblControlador"));
    lblControlador->setMinimumWidth(160);
    lblControlador->setFrameShape(QFrame::Panel);
    lblControlador->setFrameShadow(QFrame::Sunken);
    lblIgual = NovoRotuloContrato(fraContrato, QStringLiteral("="), QStringLiteral("lblIgual"));
    cmdControlador = NovoBotaoContrato(fraContrato, QStringLiteral("cmdControlador"), QStringLiteral("Controlador"));

    int r = 0;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contrato:")), r, 0);
    gc->addWidget(txtNumContrato, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Descrição:")), r, 2);
    gc->addWidget(txtDescricao, r, 3, 1, 5);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contato:")), r, 0);
    gc->addWidget(cboContato, r, 1, 1, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Gerente:")), r, 4);
    gc->addWidget(cboGerente, r, 5, 1, 2);
    gc->addWidget(cmdMostraGerente, r, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Início:")), r, 0);
    gc->addWidget(txtDataInicio, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Final:")), r, 2);
    gc->addWidget(txtDataFinal, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Data Base:")), r, 4);
    gc->addWidget(txtDataBase, r, 5);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Rescisão:")), r, 6);
    gc->addWidget(txtRescisao, r, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Plano:")), r, 0);
    gc->addWidget(cboPlano, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Acesso:")), r, 2);
    gc->addWidget(cboAcesso, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Instalação:")), r, 4);
    gc->addWidget(cboInstalacao, r, 5);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Equipamentos:")), r, 6);
    gc->addWidget(cboPropEqptos, r, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Índice Reaj.:")), r, 0);
    gc->addWidget(cboIndiceReaj, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Frequência:")), r, 2);
    gc->addWidget(cboFreqReaj, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Carência:")), r, 4);
    gc->addWidget(cboCarencia, r, 5);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Moeda:")), r, 6);
    gc->addWidget(cboMoeda, r, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Multa (%):")), r, 0);
    gc->addWidget(txtMulta, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Juros (%):")), r, 2);
    gc->addWidget(txtJuros, r, 3);
    auto* demo = new QHBoxLayout;
    demo->addWidget(chkDemo);
    demo->addWidget(txtDiasDemo);
    demo->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("dias")));
    gc->addLayout(demo, r, 4, 1, 2);
    gc->addWidget(chkProforma, r, 6);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("OP:")), r, 0);
    gc->addWidget(txtNumOP, r, 1);
    gc->addWidget(cmdControlador, r, 2);
    auto* gw = new QHBoxLayout;
    gw->addWidget(lblIgual);
    gw->addWidget(lblControlador, 1);
    gc->addLayout(gw, r, 3, 1, 3);
    raiz->addWidget(fraContrato);

    // The six service lines and their totals.
    {
        LinhasServicoContrato l = NovasLinhasServicoContrato(this, kLinhasServicoCM, this);
        fraServicos = l.quadro;
        lblTaxaAdesao = l.lblTaxaAdesao;
        cboServico = l.cboServico;
        txtQtde = l.txtQtde;
        txtAdesao = l.txtAdesao;
        txtMensal = l.txtMensal;
        TotalAdesao = l.TotalAdesao;
        TotalMensal = l.TotalMensal;
        txtVezesAdesao = l.txtVezesAdesao;
    }
    raiz->addWidget(fraServicos);

    // Partners and notes.
    {
        ParceirosContrato p = NovosParceirosContrato(this);
        cboSuporte = p.cboSuporte;
        cboComissao1 = p.cboComissao1;
        cboComissao2 = p.cboComissao2;
        txtComissao1 = p.txtComissao1;
        txtComissao2 = p.txtComissao2;
        txtObs = p.txtObs;
        txtObsContrato = p.txtObsContrato;
        raiz->addWidget(p.quadro);
    }

    // Buttons.
    auto* barra = new QHBoxLayout;
    cmdSalvar = NovoBotaoContrato(this, QStringLiteral("cmdSalvar"), QStringLiteral("&Salvar"));
    cmdRetificar = NovoBotaoContrato(this, QStringLiteral("cmdRetificar"), QStringLiteral("Re&tificar"));
    cmdRescindir = NovoBotaoContrato(this, QStringLiteral("cmdRescindir"), QStringLiteral("&Rescindir"));
    cmdSAT = NovoBotaoContrato(this, QStringLiteral("cmdSAT"), QStringLiteral("&SAT"));
    cmdReajuste = NovoBotaoContrato(this, QStringLiteral("cmdReajuste"), QStringLiteral("Rea&juste"));
    cmdPagtos = NovoBotaoContrato(this, QStringLiteral("cmdPagtos"), QStringLiteral("Faturamentos Passados"));
    cmdSair = NovoBotaoContrato(this, QStringLiteral("cmdSair"), QStringLiteral("Sai&r"));
    for (QPushButton* b : {cmdSalvar, cmdRetificar, cmdRescindir, cmdSAT, cmdReajuste, cmdPagtos})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(cmdSair);
    raiz->addLayout(barra);

    for (QLineEdit* t : {txtDescricao, txtDataInicio, txtDataFinal, txtDataBase, txtNumOP})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    for (QLineEdit* t : {txtMulta, txtJuros, txtDiasDemo, txtComissao1, txtComissao2})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab | fiDecimal);
    for (QWidget* w : std::initializer_list<QWidget*>{fraContrato, lblNomeFantasia, txtNomeFantasia, TotalMensal,
                                                      lblTaxaAdesao, lblControlador})
        w->installEventFilter(this);

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdRetificar, &QPushButton::clicked, this, [this] { cmdRetificar_Click(); });
    connect(cmdRescindir, &QPushButton::clicked, this, [this] { cmdRescindir_Click(); });
    connect(cmdSAT, &QPushButton::clicked, this, [this] { cmdSAT_Click(); });
    connect(cmdReajuste, &QPushButton::clicked, this, [this] { cmdReajuste_Click(); });
    connect(cmdPagtos, &QPushButton::clicked, this, [this] { cmdPagtos_Click(); });
    connect(cmdControlador, &QPushButton::clicked, this, [this] { cmdControlador_Click(); });
    connect(cmdMostraGerente, &QPushButton::clicked, this, [this] { PreencheCboGerente(this); });
    connect(cmdSair, &QPushButton::clicked, this, [this] { unload(); });
    connect(cboContato, qOverload<int>(&QComboBox::activated), this, [this](int) { cboContato_Click(); });
}

void frmContratoMonit::Form_Load()
{
    PreencheCbosServico(this);
    PreencheCboPlano(this);
    PreencheCboAcesso(this);
    PreencheCboInstalacao(this);
    PreencheCboPropEqptos(this);
    PreencheCboCarencia(this);
    PreencheCboIndiceReaj(this);
    PreencheCboFreqReaj(this);
    PreencheCboMoeda(this);
    PreencheCboSuporte(this);
    PreencheCboComissao(this);
    PreencheCboGerente(this);
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmContratoMonit.Form_Load - Erro: ") + DescricaoErro(e));
    }
    // A line chosen afterwards (by the user or by code) takes its prices; connected after the fill.
    for (int i = 0; i < kLinhasServicoCM; ++i)
        connect(cboServico[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i](int) { cboServico_Click(i); });
    TotalMensal->setVisible(!bolModoDiscreto);
}

void frmContratoMonit::RecebeIdEmpresaContMonit(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
    CarregaDadosEmpresa(lngIdEmp, this);
}

void frmContratoMonit::DefineAcaoCM(long intAcao) { m_acao = intAcao; }

void frmContratoMonit::DefineIDContCM(long IDContrato) { m_idContrato = IDContrato; }

void frmContratoMonit::Form_Activate()
{
    if (!m_ativado) {
        m_ativado = true;
        if (m_acao == 1)
            aplicaPadroesNovo();
        else if (m_acao == 2)
            ativacaoEdicao();
    }
    atualizaBotoes();
}

void frmContratoMonit::aplicaPadroesNovo()
{
    cmdRetificar->setVisible(false);
    cboPlano->setCurrentIndex(pcSpecial);
    cboAcesso->setCurrentIndex(0);
    cboFreqReaj->setCurrentIndex(frAnual);
    cboCarencia->setCurrentIndex(6);
    cboIndiceReaj->setCurrentIndex(irIGPM);
    cboInstalacao->setCurrentIndex(1);
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    txtDataInicio->setText(rt::Format(hoje, u"dd/mm/yyyy"));
    txtDataFinal->setText(rt::Format(rt::DateAdd(u"d", -1, rt::DateAdd(u"m", 36, hoje)), u"dd/mm/yyyy"));
    txtDataBase->setText(txtDataInicio->text());
    txtComissao1->setText(QStringLiteral("0,0"));
    txtComissao2->setText(QStringLiteral("0,0"));
    txtMulta->setText(QStringLiteral("2,0"));
    txtJuros->setText(QStringLiteral("0,0"));
    if (txtDescricao->text().isEmpty())
        txtDescricao->setText(QString::fromUtf8("Monitoração "));
    cmdRescindir->setEnabled(false);
    cmdSAT->setVisible(false);
    chkDemo->setChecked(false);
    if (lngIdController == 0)
        lblControlador->setText(kNaoDefinidoGWCM);
    HabilitaEdicao(true);
    CalculaTotais();
}

void frmContratoMonit::ativacaoEdicao()
{
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    BuscaExtrasContrato(numero, 0, this);
    long gerente = BuscaGerente(numero, 0);
    if (gerente <= 0 && lngIdController > 0)
        gerente = RetornaGerenteID(lngIdController);
    if (gerente > 0)
        cboGerente->setCurrentIndex(RetornaGerenteIndex(this, gerente));
    lngIdControllerOriginal = lngIdController;
    atualizaLegendaControlador();
    const bool semRescisao = txtRescisao->text().trimmed().toLower() == QString::fromUtf8("não definida");
    txtDataBase->setVisible(semRescisao);
    txtRescisao->setVisible(!semRescisao);
    cmdRetificar->setVisible(true);
    cmdSAT->setVisible(true);
    HabilitaEdicao(false);
}

void frmContratoMonit::atualizaLegendaControlador()
{
    const bool portal = portalAbertoCM();
    for (QWidget* w : std::initializer_list<QWidget*>{lblControlador, cmdControlador, lblIgual})
        w->setVisible(portal || m_acao != 2);
    if (lngIdController > 0) {
        const QString nome = portal ? RetornaControllerName(lngIdController).trimmed() : QString();
        lblControlador->setText(nome.isEmpty() ? kNaoDefinidoGWCM : nome);
    } else if (!precisaGateway() && m_acao == 2) {
        const QDateTime entrega = RetornaDataEntrega(long(NumeroCaixaContrato(txtNumContrato->text())), 0);
        lblControlador->setText(entrega.date().year() > 1900 ? rt::Format(entrega, u"dd/mm/yyyy") : QString::fromUtf8("Não definida"));
    } else {
        lblControlador->setText(kNaoDefinidoGWCM);
    }
    cmdControlador->setText(precisaGateway() ? QStringLiteral("Controlador") : QStringLiteral("Entrega"));
}

void frmContratoMonit::atualizaBotoes()
{
    cmdPagtos->setVisible(VerificaDireito(dirFinancas));
    cmdPagtos->setEnabled(Forms::exists(QStringLiteral("frmHistFaturas")) && !VerificaFormCarregado(QStringLiteral("frmHistFaturas")));
    const bool direito = VerificaDireito(dirContratosClientes);
    cmdRetificar->setEnabled(!m_retificando && direito);
    cmdRescindir->setEnabled(m_acao == 2 && direito && Forms::exists(QStringLiteral("frmRescisao")));
    cmdSAT->setEnabled(m_idContrato > 0 && Forms::exists(QStringLiteral("frmOrdemServico")));
    cmdReajuste->setEnabled(Forms::exists(QStringLiteral("frmReajustes")));
    const bool demo = VerificaDireito(dirDemonstracoes) && (m_acao == 1 || m_retificando);
    chkDemo->setEnabled(demo);
    txtDiasDemo->setEnabled(demo);
}

void frmContratoMonit::HabilitaEdicao(bool habilita)
{
    for (QGroupBox* g : {fraContrato, fraServicos}) {
        for (QWidget* w : g->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)
                || qobject_cast<QPlainTextEdit*>(w))
                w->setEnabled(habilita);
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cboSuporte, cboComissao1, cboComissao2, txtComissao1, txtComissao2,
                                                      txtObs, txtObsContrato, cboContato})
        w->setEnabled(habilita);
    txtNumContrato->setEnabled(false);
    cmdControlador->setEnabled(habilita);
    cmdSalvar->setEnabled(habilita && VerificaDireito(dirContratosClientes));
    if (habilita)
        atualizaBotoes();
}

bool frmContratoMonit::precisaGateway() const
{
    return !cboServico.isEmpty() && cboServico[0]->currentIndex() >= 0
        && ItemData(cboServico[0], cboServico[0]->currentIndex()) == kServicoComGateway;
}

void frmContratoMonit::CalculaTotais()
{
    double adesao = 0, mensal = 0;
    for (int i = 0; i < kLinhasServicoCM; ++i) {
        const double q = NumeroCaixaContrato(txtQtde[i]->text());
        const double a = NumeroCaixaContrato(txtAdesao[i]->text());
        const double m = NumeroCaixaContrato(txtMensal[i]->text());
        adesao += q * a;
        mensal += q * m;
        txtQtde[i]->setText(rt::Format(q, u"###0"));
        txtAdesao[i]->setText(rt::Format(a, u"###,###,##0.00"));
        txtMensal[i]->setText(rt::Format(m, u"###,###,##0.00"));
    }
    if (ValorNegociado > 0 && ValorNegociado != mensal)
        mensal = ValorNegociado;
    TotalAdesao->setText(rt::Format(adesao, u"###,###,##0.00"));
    TotalMensal->setText(rt::Format(mensal, u"###,###,##0.00"));
}

double frmContratoMonit::totalLido(const QLabel* l) const { return NumeroCaixaContrato(l->text()); }

void frmContratoMonit::cboServico_Click(int linha)
{
    if (linha == 0)
        cmdControlador->setText(precisaGateway() ? QStringLiteral("Controlador") : QStringLiteral("Entrega"));
    // Prices come from the price table only while the contract is being written (new, or in a
    // rectification); a stored contract being loaded keeps its own prices.
    if (!(m_acao == 1 || m_retificando))
        return;
    QComboBox* c = cboServico[linha];
    const long codigo = c->currentIndex() >= 0 ? ItemData(c, c->currentIndex()) : 0;
    if (codigo <= 0)
        return;
    double taxa = 0, nf = 0, mensalidade = 0;
    long idPreco = 0;
    BuscaPrecosContrato(kModeloMonitoracaoCM, codigo, taxa, nf, mensalidade, idPreco);
    txtAdesao[linha]->setText(rt::Format(taxa, u"###,###,##0.00"));
    txtMensal[linha]->setText(rt::Format(mensalidade, u"###,###,##0.00"));
    if (NumeroCaixaContrato(txtQtde[linha]->text()) <= 0)
        txtQtde[linha]->setText(QStringLiteral("1"));
    CalculaTotais();
}

void frmContratoMonit::txtQtde_LostFocus(int linha)
{
    QLineEdit* t = txtQtde[linha];
    if (t->text().trimmed().isEmpty() || !rt::IsNumeric(t->text().trimmed())) {
        t->setText(QStringLiteral("0"));
        QApplication::beep();
    }
    CalculaTotais();
}

void frmContratoMonit::cboContato_Click()
{
    if (cboContato->currentIndex() >= 0)
        txtTelefone->setText(RetornaTelefoneContato(ItemData(cboContato, cboContato->currentIndex())));
}

bool frmContratoMonit::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (alvo == fraContrato)
            fraContrato_DblClick();
        else if (alvo == lblNomeFantasia || alvo == txtNomeFantasia)
            txtNomeFantasia_DblClick();
        else if (alvo == TotalMensal)
            TotalMensal_DblClick();
        else if (alvo == lblTaxaAdesao)
            lblTaxaAdesao_DblClick();
        else if (alvo == lblControlador)
            lblControlador_DblClick();
    } else if (e->type() == QEvent::FocusOut) {
        const int i = txtQtde.indexOf(qobject_cast<QLineEdit*>(alvo));
        if (i >= 0)
            txtQtde_LostFocus(i);
    }
    return Form::eventFilter(alvo, e);
}

void frmContratoMonit::fraContrato_DblClick()
{
    if (lngDireitosUsuario != kTodosDireitos || m_idContrato <= 0 || !cnLocal)
        return;
    MostraDetalhesTabela(cnLocal.get(), QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(m_idContrato));
}

void frmContratoMonit::txtNomeFantasia_DblClick()
{
    const QString nome = QStringLiteral("frmEmpresasEdit");
    if (m_idEmpresa <= 0 || !Forms::exists(nome) || VerificaFormCarregado(nome))
        return;
    lngContextoTela = ctEmpresaEdit;
    AbreEditorRegistro(aeEditar, m_idEmpresa);
    if (Form* f = Forms::find(nome)) {
        f->exec();
        Forms::unload(nome);
    }
}

void frmContratoMonit::lblControlador_DblClick()
{
    if (VerificaFormCarregado(QStringLiteral("frmDetalhesGW")) || m_idContrato <= 0 || lngIdController <= 0)
        return;
    Form* f = DialogoContrato(QStringLiteral("frmDetalhesGW"));
    if (!f)
        return;
    ChamaMembroContrato(f, "RecebeIdController", lngIdController, kNomeMonit);
    ChamaMembroContrato(f, "RecebeIDContrato", m_idContrato, kNomeMonit);
    f->exec();
    Forms::unload(QStringLiteral("frmDetalhesGW"));
}

void frmContratoMonit::TotalMensal_DblClick()
{
    if (!txtDataBase->isEnabled() || !VerificaDireito(dirContratosClientes))
        return;
    Form* f = DialogoContrato(QStringLiteral("frmNegociaContrato"));
    if (!f)
        return;
    ChamaMembroContrato(f, "DefineFormOrigem", 2, kNomeMonit);
    ChamaMembroContrato(f, "DefineContrato", m_idContrato, kNomeMonit);
    if (QWidget* v = Controle(f, QStringLiteral("txtValorNegociado")))
        DefineTexto(v, ValorNegociado > 0 ? rt::Format(ValorNegociado, u"###,###,##0.00") : TotalMensal->text());
    if (QWidget* d = Controle(f, QStringLiteral("txtDataBase"))) {
        const int ano = DataBaseNegociada.date().year();
        DefineTexto(d, DataBaseNegociada.isValid() && ano > 2000 && ano <= QDate::currentDate().year()
                           ? rt::Format(DataBaseNegociada, u"dd/mm/yyyy")
                           : txtDataBase->text());
    }
    f->exec();
    Forms::unload(QStringLiteral("frmNegociaContrato"));
    CalculaTotais();
}

void frmContratoMonit::lblTaxaAdesao_DblClick()
{
    if (!lblTaxaAdesao->isEnabled() || !txtDescricao->isEnabled())
        return;
    const QString nome = QStringLiteral("frmParcelaAdesao");
    Form* f = DialogoContrato(nome);
    if (!f)
        return;
    if (QWidget* v = Controle(f, QStringLiteral("txtVezesAdesao")))
        DefineTexto(v, txtVezesAdesao->text());
    f->exec();
    if (f->property("SalvouAdesao").toBool()) {
        const QString vezesTexto = TextoControleContrato(f, QStringLiteral("txtVezesAdesao")).trimmed();
        txtVezesAdesao->setText(vezesTexto);
        const long vezes = long(NumeroCaixaContrato(vezesTexto));
        // The marker line at the head of the contract notes follows the count.
        QString obs = txtObsContrato->toPlainText();
        const QString inicio = QString::fromUtf8("*** TAXA DE ADESÃO PARCELADA EM ");
        if (obs.startsWith(inicio)) {
            const qsizetype fim = obs.indexOf(QStringLiteral("\n"));
            obs = fim < 0 ? QString() : obs.mid(fim + 1);
        }
        if (vezes > 1)
            obs = LinhaParcelasAdesao(vezes) + obs;
        txtObsContrato->setPlainText(obs);
    }
    Forms::unload(nome);
}

void frmContratoMonit::cmdRetificar_Click()
{
    if (!VerificaDireito(dirContratosClientes)) {
        MsgBox(kSemAutorizacaoCM, vbExclamation);
        return;
    }
    if (!portalAbertoCM()) {
        MsgBox(kSemPortalCM, vbExclamation);
        return;
    }
    HabilitaEdicao(true);
    CalculaTotais();
    m_totalMensalAntes = totalLido(TotalMensal);
    m_totalAdesaoAntes = totalLido(TotalAdesao);
    m_retificando = true;
    atualizaBotoes();
}

void frmContratoMonit::cmdRescindir_Click()
{
    const QString nome = QStringLiteral("frmRescisao");
    Form* f = DialogoContrato(nome);
    if (!f)
        return;
    f->setWindowTitle(QString::fromUtf8("Rescisão de Contrato"));
    if (!QMetaObject::invokeMethod(f, "RecebeDataRescisao", Q_ARG(QDateTime, QDateTime(QDate::currentDate(), QTime(0, 0)))))
        QMetaObject::invokeMethod(f, "RecebeDataRescisao", Q_ARG(QDate, QDate::currentDate()));
    if (QWidget* nf = Controle(f, QStringLiteral("txtNumNF")))
        nf->setVisible(false);
    f->exec();
    const bool salvou = f->property("SalvouRescisao").toBool();
    const QString data = TextoControleContrato(f, QStringLiteral("txtDataRescisao")).trimmed();
    Forms::unload(nome);
    if (!salvou)
        return;
    txtRescisao->setText(data.isEmpty() ? QString::fromUtf8("Não definida") : data);
    txtRescisao->setVisible(true);
    if (MsgBox(QString::fromUtf8("Você tem certeza de que deseja prosseguir?"), vbYesNo | vbQuestion, QStringLiteral("Rescindir Contrato"))
        == vbYes)
        cmdSalvar_Click();
}

void frmContratoMonit::cmdControlador_Click()
{
    if (!precisaGateway()) {
        // A contract whose first line needs no gateway records a delivery date instead.
        Form* f = DialogoContrato(QStringLiteral("frmEntrega"));
        if (!f)
            return;
        f->exec();
        if (f->property("SalvouEntrega").toBool()) {
            const QString data = TextoControleContrato(f, QStringLiteral("txtDataEntrega")).trimmed();
            lblControlador->setText(rt::IsDate(data) ? data : QString::fromUtf8("Não definida"));
            cmdSalvar_Click();
        } else {
            Forms::unload(QStringLiteral("frmEntrega"));
        }
        return;
    }
    if (lngIdController <= 0 && Forms::exists(QStringLiteral("frmBaixaOP"))) {
        // First gateway: the delivery dialog; the save reads its controls and unloads it.
        Form* f = Forms::load(QStringLiteral("frmBaixaOP"));
        ChamaMembroContrato(f, "DefineEmpresa", m_idEmpresa, kNomeMonit);
        f->setWindowTitle(QStringLiteral("Entrega de Gateway"));
        if (auto* l = f->findChild<QLabel*>(QStringLiteral("Label30")))
            l->setText(f->windowTitle());
        f->setProperty("lngIDContrato", QVariant::fromValue(m_idContrato));
        f->exec();
        if (Forms::isLoaded(QStringLiteral("frmBaixaOP"))) {
            const long gw = f->property("lngIdController").toLongLong();
            if (gw > 0) {
                lngIdController = gw;
                atualizaLegendaControlador();
            }
        }
        return;
    }
    const QString nome = QStringLiteral("frmLocalizaController");
    Form* f = DialogoContrato(nome);
    if (!f)
        return;
    QMetaObject::invokeMethod(f, "RecebeFormOrigem", Q_ARG(short, short(2)));
    // The picker keeps its search kind between openings: this editor always asks for free gateways.
    f->setProperty("TipoBusca", QVariant::fromValue(0L));
    f->exec();
    Forms::unload(nome);
}

void frmContratoMonit::cmdPagtos_Click()
{
    const QString nome = QStringLiteral("frmHistFaturas");
    if (VerificaFormCarregado(nome))
        return;
    Form* f = DialogoContrato(nome);
    if (!f)
        return;
    ChamaMembroContrato(f, "RecebeEmpresa", m_idEmpresa, kNomeMonit);
    QMetaObject::invokeMethod(f, "RecebeContrato", Q_ARG(long, long(rt::Round(NumeroCaixaContrato(txtNumContrato->text())))),
                              Q_ARG(long, 0L));
    f->exec();
    Forms::unload(nome);
    atualizaBotoes();
}

void frmContratoMonit::cmdSAT_Click()
{
    if (m_idContrato <= 0)
        return;
    OrigemSATGateway o;
    o.idContrato = m_idContrato;
    o.numContrato = long(NumeroCaixaContrato(txtNumContrato->text()));
    o.numAnexo = 0;
    o.idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;
    o.idEmpresaCont = m_idEmpresa;
    o.idController = lngIdController;
    AbreSATGateway(o, Name());
}

void frmContratoMonit::cmdReajuste_Click()
{
    const QString nome = QStringLiteral("frmReajustes");
    Form* f = DialogoContrato(nome);
    if (!f)
        return;
    const QDateTime base = DataCaixaContrato(txtDataBase->text()).isValid() ? DataCaixaContrato(txtDataBase->text()) : DataCaixaContrato(txtDataInicio->text());
    QMetaObject::invokeMethod(f, "RecebeDadosReajuste", Q_ARG(double, totalLido(TotalMensal)), Q_ARG(QDateTime, base),
                              Q_ARG(QDateTime, QDateTime(QDate::currentDate(), QTime(0, 0))),
                              Q_ARG(int, cboIndiceReaj->currentIndex()), Q_ARG(int, cboFreqReaj->currentIndex()));
    f->exec();
    Forms::unload(nome);
}

bool frmContratoMonit::valida()
{
    if (!VerificaDireito(dirContratosClientes)) {
        MsgBox(kSemAutorizacaoCM, vbExclamation);
        return false;
    }
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text()), fim = DataCaixaContrato(txtDataFinal->text());
    if (!inicio.isValid()) {
        MsgBox(QString::fromUtf8("Data de início inválida !!!"), vbExclamation);
        return false;
    }
    if (!fim.isValid() || fim < inicio) {
        MsgBox(QString::fromUtf8("Data final inválida !!!"), vbExclamation);
        return false;
    }
    bool temServico = false;
    for (QComboBox* c : cboServico)
        temServico = temServico || (c->currentIndex() > 0 && ItemData(c, c->currentIndex()) > 0);
    if (!temServico) {
        MsgBox(QString::fromUtf8("Escolha ao menos um serviço para o contrato !!!"), vbExclamation);
        return false;
    }
    return true;
}

namespace {

// One column of the contract row and its SQL value text.
struct ColunaContratoCM {
    QString nome;
    QString valor;
    bool soInsercao = false;
};


} // namespace

void frmContratoMonit::cmdSalvar_Click()
{
    if (m_salvando)
        return;
    if (!valida())
        return;
    const bool novo = m_acao == 1;
    const long gwAntigo = lngIdControllerOriginal, gwNovo = lngIdController;
    const bool trocaGw = gwNovo != gwAntigo;
    if (trocaGw && !portalAbertoCM()) {
        MsgBox(kSemPortalCM, vbExclamation);
        return;
    }
    m_salvando = true;
    const bool primeiroGw = gwNovo > 0 && gwAntigo == 0;
    const QString descricao = txtDescricao->text();
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    const double totalAdesao = totalLido(TotalAdesao), totalMensal = totalLido(TotalMensal);
    const long idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;
    long numero = long(NumeroCaixaContrato(txtNumContrato->text()));

    // The questions come before anything is written.
    bool apagaDados = false;
    if (gwNovo > 0 && trocaGw)
        apagaDados = MsgBox(QStringLiteral("Deseja apagar os dados deste gateway ?"), vbYesNo | vbCritical) == vbYes;
    bool cobraDiferenca = false;
    if (!novo && m_retificando && totalAdesao > m_totalAdesaoAntes) {
        const long dias = RetornaDiasDemo(numero, 0);
        const bool demoEncerrada = dias <= 0 || rt::DateAdd(u"d", dias, inicio) < QDateTime::currentDateTime();
        if (demoEncerrada && ContratoEmCobranca(numero, 0))
            cobraDiferenca = MsgBox(QString::fromUtf8("Deseja cobrar diferença na Taxa de Adesão ?"), vbYesNo | vbQuestion) == vbYes;
    }

    // Delivery date left by the delivery-date dialog or the delivery dialog.
    QDateTime entrega;
    Form* fEntrega = Forms::find(QStringLiteral("frmEntrega"));
    if (fEntrega)
        entrega = DataCaixaContrato(TextoControleContrato(fEntrega, QStringLiteral("txtDataEntrega")));
    Form* fBaixa = Forms::find(QStringLiteral("frmBaixaOP"));
    if (fBaixa && gwNovo > 0) {
        entrega = DataCaixaContrato(TextoControleContrato(fBaixa, QStringLiteral("txtDataBaixa")));
        if (!entrega.isValid())
            entrega = QDateTime(QDate::currentDate(), QTime(0, 0));
    }

    // The row.
    const QDateTime rescisao = DataCaixaContrato(txtRescisao->text());
    const QDateTime base = DataCaixaContrato(txtDataBase->text());
    const long diasDemo = chkDemo->isChecked() ? long(NumeroCaixaContrato(txtDiasDemo->text())) : 0;
    QList<ColunaContratoCM> col = {
        {QStringLiteral("IDEMPRESA_CONT"), QString::number(m_idEmpresa), true},
        {QStringLiteral("IDEMPRESA_INST"), QString::number(idEmpresaInst), true},
        {QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("0"), true},
        {QStringLiteral("TIPO_CONTRATO"), QString::number(tcMonitoracao), true},
        {QStringLiteral("FATURA_EMPRESA_INST"), QStringLiteral("0"), true},
        {QStringLiteral("DATA_INTRODUCAO"), DataSqlContrato(QDateTime::currentDateTime()), true},
        {QStringLiteral("DATA_FAT_ADESAO"), DataSqlContrato(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), true},
        {QStringLiteral("BLOQUEIO"), QStringLiteral("0"), true},
        {QStringLiteral("STATUS_COBRANCA"), QStringLiteral("0"), true},
        {QStringLiteral("FAT_ULT3MESES"), QStringLiteral("0"), true},
        {QStringLiteral("PASSEVIP_ATIVO"), QStringLiteral("0"), true},
        {QStringLiteral("Modelo_Contrato"), QStringLiteral("0"), true},
        {QStringLiteral("KIT_STARTUP"), QStringLiteral("0"), true},
        {QStringLiteral("CONTROLLERID"), QString::number(trocaGw ? gwAntigo : gwNovo), true},
        {QStringLiteral("QTDE_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("TIPO_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("PRECO_ADESAO_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("PRECO_MENSAL_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("GerenteID"), QString::number(ItemAtualContrato(cboGerente))},
        {QStringLiteral("ID_PESSOA_CONTATO"), QString::number(ItemAtualContrato(cboContato))},
        {QStringLiteral("DATA_RESCISAO_CONT"), DataSqlContrato(rescisao.isValid() ? rescisao : dtaRescisaoAberta)},
        {QStringLiteral("PROPRIEDADE_EQPTOS"), QString::number(qMax(0, cboPropEqptos->currentIndex()))},
        {QStringLiteral("IDEMPRESA_SUPORTE"), QString::number(ItemAtualContrato(cboSuporte))},
        {QStringLiteral("IDEMPRESA_COMISSAO1"), QString::number(ItemAtualContrato(cboComissao1))},
        {QStringLiteral("IDEMPRESA_COMISSAO2"), QString::number(ItemAtualContrato(cboComissao2))},
        {QStringLiteral("PERC_COMISSAO1"), FormatNumSQL(TextoParaNumero(txtComissao1->text()))},
        {QStringLiteral("PERC_COMISSAO2"), FormatNumSQL(TextoParaNumero(txtComissao2->text()))},
        {QStringLiteral("DATA_INICIO_CONT"), DataSqlContrato(inicio)},
        {QStringLiteral("DATA_FINAL_CONT"), DataSqlContrato(DataCaixaContrato(txtDataFinal->text()))},
        {QStringLiteral("DATA_BASE_REAJ"), DataSqlContrato(base.isValid() ? base : inicio)},
        {QStringLiteral("INDICE_REAJUSTE_CONT"), QString::number(qMax(0, cboIndiceReaj->currentIndex()))},
        {QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), QString::number(qMax(0, cboFreqReaj->currentIndex()))},
        {QStringLiteral("PLANO_CONT"), QString::number(qMax(0, cboPlano->currentIndex()))},
        {QStringLiteral("INSTALACAO_QVR"), QString::number(qMax(0, cboInstalacao->currentIndex()))},
        {QStringLiteral("TIPO_ACESSO_CONT"), QString::number(qMax(0, cboAcesso->currentIndex()))},
        {QStringLiteral("CARENCIA_RESCISAO_CONT"), QString::number(qMax(0, cboCarencia->currentIndex()))},
        {QStringLiteral("MULTA_CONT"), FormatNumSQL(TextoParaNumero(txtMulta->text()))},
        {QStringLiteral("JUROS_CONT"), FormatNumSQL(TextoParaNumero(txtJuros->text()))},
        {QStringLiteral("PROFORMA"), chkProforma->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Dias_Demonstracao"), QString::number(diasDemo)},
        {QStringLiteral("MOEDA"), QString::number(ItemAtualContrato(cboMoeda))},
        {QStringLiteral("NUM_OP"), QString::number(long(NumeroCaixaContrato(txtNumOP->text())))},
        {QStringLiteral("DESCRICAO_CONT"), SqlQuote(rt::Left(descricao, 150))},
        {QStringLiteral("OBSERVACOES"), SqlQuote(rt::Left(txtObs->toPlainText(), 2000))},
        {QStringLiteral("OBS_CONTRATO"), SqlQuote(rt::Left(txtObsContrato->toPlainText(), 250))},
        {QStringLiteral("NUM_VEZES_ADESAO"), QString::number(qMax(1L, long(NumeroCaixaContrato(txtVezesAdesao->text()))))},
        {QStringLiteral("TOTAL_MENSAL"), FormatNumSQL(totalMensal)},
        {QStringLiteral("TOTAL_MENSAL_REAJ"), FormatNumSQL(totalMensal)},
        {QStringLiteral("TOTAL_ADESAO"), FormatNumSQL(totalAdesao)},
    };
    for (int i = 0; i < kLinhasServicoCM; ++i) {
        const QString n = QString::number(i + 1);
        col.append({QStringLiteral("QTDE_ITEM_") + n, FormatNumSQL(NumeroCaixaContrato(txtQtde[i]->text()))});
        col.append({QStringLiteral("TIPO_SERV_ITEM_") + n, QString::number(ItemAtualContrato(cboServico[i]))});
        col.append({QStringLiteral("PRECO_ADESAO_ITEM_") + n, FormatNumSQL(NumeroCaixaContrato(txtAdesao[i]->text()))});
        col.append({QStringLiteral("PRECO_MENSAL_ITEM_") + n, FormatNumSQL(NumeroCaixaContrato(txtMensal[i]->text()))});
    }
    if (entrega.isValid())
        col.append({QStringLiteral("DATA_ENTREGA"), DataSqlContrato(entrega)});

    bool portalTrocado = false, jaFaturada = true, gravou = false;
    QString falha;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        db::Transaction t(c);
        auto executa = [&](const QString& sql, long long* id = nullptr) {
            c.clearErrors();
            if (!ExecutaSQL(c, sql, id) || !c.errors().isEmpty())
                throw ErroConversao(c.errors().join(u' ').isEmpty() ? QStringLiteral("comando recusado") : c.errors().join(u' '));
        };
        if (novo) {
            // The number was reserved when the editor was opened; a number that is missing or was
            // taken meanwhile is replaced by a new one, written back for the caller.
            bool consultou = true;
            if (numero <= 0 || BuscaIDContrato(numero, 0, &consultou) > 0 || !consultou) {
                numero = BuscaNumProxContrato();
                if (numero <= 0)
                    throw ErroConversao(QString::fromUtf8("não foi possível obter um número para o contrato"));
                txtNumContrato->setText(rt::Format(double(numero), u"#####0"));
            }
            QStringList nomes{QStringLiteral("NUM_CONTRATO_CONT")}, valores{QString::number(numero)};
            for (const ColunaContratoCM& k : col) {
                nomes << k.nome;
                valores << k.valor;
            }
            long long id = 0;
            executa(QStringLiteral("INSERT INTO QVR_CONTRATOS (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                        + valores.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    &id);
            m_idContrato = id > 0 ? long(id) : BuscaIDContrato(numero, 0);
            if (m_idContrato <= 0)
                throw ErroConversao(QStringLiteral("contrato gravado sem chave"));
        } else {
            QStringList sets;
            for (const ColunaContratoCM& k : col)
                if (!k.soInsercao)
                    sets << k.nome + u'=' + k.valor;
            executa(QStringLiteral("UPDATE QVR_CONTRATOS SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID_CONTRATO=")
                    + QString::number(m_idContrato));
        }
        if (trocaGw) {
            if (!TrocaGatewayNoPortal(m_idContrato, gwAntigo, gwNovo))
                throw ErroConversao(QString::fromUtf8("o portal não aceitou a troca do gateway"));
            portalTrocado = true;
            executa(QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(gwNovo)
                    + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(m_idContrato));
        }
        if (primeiroGw) {
            bool consultou = false;
            jaFaturada = JaFaturouAdesao(numero, 0, &consultou);
            if (!consultou)
                throw ErroConversao(QString::fromUtf8("não foi possível saber se a adesão já foi faturada"));
            if (!jaFaturada) {
                if (!IncluiFaturasAdesao(numero, 0, m_idEmpresa, descricao, totalAdesao, long(NumeroCaixaContrato(txtVezesAdesao->text())), inicio))
                    throw ErroConversao(QString::fromUtf8("fatura da taxa de adesão recusada"));
                if (!MarcaFaturamentoAdesao(numero, 0, QDateTime::currentDateTime()))
                    throw ErroConversao(QString::fromUtf8("faturamento da adesão não marcado"));
            }
            if (IncluiSATStartup(idEmpresaInst, m_idContrato, descricao) <= 0)
                GravaLog(QStringLiteral("frmContratoMonit.cmdSalvar_Click - Erro: SAT de start-up não gravada, contrato ")
                         + QString::number(numero));
        }
        if (cobraDiferenca
            && !IncluiFaturaRetificacaoAdesao(numero, 0, m_idEmpresa, descricao, totalAdesao - m_totalAdesaoAntes, inicio))
            throw ErroConversao(QString::fromUtf8("fatura da diferença de adesão recusada"));
        t.commit();
        gravou = true;
    } catch (const std::exception& e) {
        falha = DescricaoErro(e);
        GravaLog(QStringLiteral("frmContratoMonit.cmdSalvar_Click - Erro: ") + falha);
    }

    if (!gravou) {
        QString texto = QString::fromUtf8("O contrato não foi gravado: ") + falha;
        if (portalTrocado && !DesfazTrocaGatewayNoPortal(m_idContrato, gwAntigo, gwNovo))
            texto += QString::fromUtf8("\nAtenção: no portal o gateway ficou ligado ao contrato (ID ") + QString::number(m_idContrato)
                + QString::fromUtf8("); corrija o vínculo pela tela de gateways.");
        if (novo)
            m_idContrato = 0;
        MsgBox(texto, vbCritical);
        m_salvando = false;
        unload();
        return;
    }

    // The row is stored: the portal's side of the gateway and the work for others.
    bool portalOk = true;
    if (trocaGw)
        RegistraOcorrenciasTrocaGateway(m_idEmpresa, gwAntigo, gwNovo);
    if (gwNovo > 0 && (trocaGw || m_retificando)) {
        if (apagaDados) {
            CursorAmpulheta ampulheta;
            DeletaDadosController(gwNovo);
        }
        portalOk = GravaLocalInstalacaoGateway(gwNovo, idEmpresaInst, ItemAtualContrato(cboContato)) && portalOk;
        portalOk = GravaPlanoGerenteGateway(gwNovo, short(qMax(0, cboPlano->currentIndex())), ItemAtualContrato(cboGerente)) && portalOk;
    }
    if (fEntrega)
        Forms::unload(QStringLiteral("frmEntrega"));
    if (fBaixa && gwNovo > 0) {
        portalOk = GravaEntregaGateway(fBaixa, gwNovo, QStringLiteral("frmContratoMonit.cmdSalvar_Click - Erro: ")) && portalOk;
        Forms::unload(QStringLiteral("frmBaixaOP"));
    }
    if (!portalOk)
        MsgBox(QString::fromUtf8("O contrato foi gravado, mas o portal não recebeu todos os dados do gateway "
                                 "(local de instalação, plano ou entrega). Confira o gateway na tela de gateways."),
               vbExclamation);
    enviaEmails(novo, primeiroGw, jaFaturada, entrega);
    if (m_retificando && !novo && totalMensal != m_totalMensalAntes && ExisteFaturaContrato()
        && MsgBox(QString::fromUtf8("Deseja cobrar mensalidade pró-rata ?"), vbYesNo | vbQuestion) == vbYes
        && !ChamaFaturaContrato(numero, 0, inicio, QDateTime(QDate::currentDate().addDays(7), QTime(0, 0)), m_totalMensalAntes))
        MsgBox(QString::fromUtf8("O contrato foi gravado, mas não foi possível cobrar a mensalidade pró-rata: nada foi cobrado."),
               vbExclamation);
    m_retificando = false;
    lngIdControllerOriginal = lngIdController;
    m_salvando = false;
    unload();
}

void frmContratoMonit::enviaEmails(bool novo, bool primeiroGateway, bool jaFaturada, const QDateTime& entrega)
{
    const QString para = varEmailContratoLib.isNull() ? QString() : varEmailContratoLib.toString().trimmed();
    if (para.isEmpty())
        return;
    const QString cab = QStringLiteral(" - ") + txtNomeFantasia->text().trimmed() + QStringLiteral(" (") + txtCidade->text().trimmed()
        + QStringLiteral(")");
    const QString num = txtNumContrato->text().trimmed();
    const QString quebra = QStringLiteral("vbCrLf");
    if (novo) {
        const QStringList linhas{QString::fromUtf8("Novo contrato de monitoração n. ") + num,
                                 QStringLiteral("Empresa: ") + txtNomeFantasia->text().trimmed(),
                                 QStringLiteral("Cidade: ") + txtCidade->text().trimmed(),
                                 QString::fromUtf8("Descrição: ") + txtDescricao->text().trimmed(),
                                 QString::fromUtf8("Início: ") + txtDataInicio->text() + QStringLiteral(" - Final: ") + txtDataFinal->text(),
                                 QString::fromUtf8("Taxa de adesão: R$ ") + TotalAdesao->text(),
                                 QStringLiteral("Mensalidade: R$ ") + TotalMensal->text()};
        PoeEmailnaTabela(para, QString::fromUtf8("Contrato de Monitoração n. ") + num + cab, linhas.join(quebra));
    }
    if (primeiroGateway || entrega.isValid()) {
        QStringList linhas{QStringLiteral("Entrega do contrato n. ") + num,
                           QStringLiteral("Empresa: ") + txtNomeFantasia->text().trimmed(),
                           QStringLiteral("Cidade: ") + txtCidade->text().trimmed()};
        if (lngIdController > 0)
            linhas << QStringLiteral("Gateway: ") + lblControlador->text().trimmed();
        if (entrega.isValid())
            linhas << QStringLiteral("Data de entrega: ") + rt::Format(entrega, u"dd/mm/yyyy");
        if (primeiroGateway && jaFaturada)
            linhas << QStringLiteral("-- SIMPLES REMESSA --");
        PoeEmailnaTabela(para, QString::fromUtf8("Entrega - Contrato de Monitoração n. ") + num + cab, linhas.join(quebra));
    }
}

void ExibeFormContratoMonit(long numContrato)
{
    const QString sql = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE (NUM_ANEXO_CONT=0) ") + QStringLiteral(" AND (NUM_CONTRATO_CONT = ")
        + QString::number(numContrato) + QStringLiteral(") ");
    CarregaContratoNoEditor(QStringLiteral("ExibeFormContratoMonit"), kNomeMonit, numContrato, sql, [numContrato](Form* editor, db::Recordset& rs) {
        auto* f = qobject_cast<frmContratoMonit*>(editor);
        if (!f)
            throw ErroConversao(QStringLiteral("frmContratoMonit"));
        auto campo = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
        const long idCont = CampoLong(campo("IDEMPRESA_CONT"));
        f->RecebeIdEmpresaContMonit(idCont);
        f->DefineIDContCM(CampoLong(campo("ID_CONTRATO")));
        f->DefineAcaoCM(2);
        const long idInst = CampoLong(campo("IDEMPRESA_INST"));
        f->DefineEmpresaInstCM(idInst);
        SelecionaContatoContrato(f, idCont, idInst, campo("ID_PESSOA_CONTATO").value());
        f->txtNumContrato->setText(rt::Format(double(numContrato), u"#####0"));
        f->txtDataInicio->setText(rt::Format(CampoData(campo("DATA_INICIO_CONT")), u"dd/mm/yyyy"));
        auto dataTexto = [](const db::Field& d) { return d.isNull() ? QString() : rt::Format(d.value().toDateTime(), u"dd/mm/yyyy"); };
        f->txtDataFinal->setText(dataTexto(campo("DATA_FINAL_CONT")));
        const QVariant negociada = campo("DATABASE_NEGOCIADA").value();
        if (DataNegociadaValida(negociada)) {
            f->DataBaseNegociada = negociada.toDateTime();
            f->txtDataBase->setText(rt::Format(f->DataBaseNegociada, u"dd/mm/yyyy"));
        } else {
            f->txtDataBase->setText(dataTexto(campo("DATA_BASE_REAJ")));
        }
        f->txtRescisao->setText(TextoRescisaoContrato(campo("DATA_RESCISAO_CONT").value(), f->txtRescisao->text()));
        const db::Field desc = campo("DESCRICAO_CONT");
        f->txtDescricao->setText(desc.isNull() ? QString::fromUtf8("Monitoração") : desc.toString());
        SelecionaCodigoContrato(f->cboAcesso, campo("TIPO_ACESSO_CONT").value(), 0);
        SelecionaCodigoContrato(f->cboPlano, campo("PLANO_CONT").value(), pcSpecial);
        SelecionaCodigoContrato(f->cboInstalacao, campo("INSTALACAO_QVR").value());
        SelecionaCodigoContrato(f->cboPropEqptos, campo("PROPRIEDADE_EQPTOS").value());
        SelecionaCodigoContrato(f->cboCarencia, campo("CARENCIA_RESCISAO_CONT").value());
        SelecionaCodigoContrato(f->cboIndiceReaj, campo("INDICE_REAJUSTE_CONT").value());
        SelecionaCodigoContrato(f->cboFreqReaj, campo("FREQUENCIA_REAJUSTE_CONT").value());
        const db::Field moeda = campo("MOEDA");
        f->cboMoeda->setCurrentIndex(RetornaMoedaIndex(f, moeda.isNull() ? 0 : long(moeda.toLong())));
        auto numero = [](const db::Field& v) { return v.isNull() ? 0.0 : v.value().toDouble(); };
        f->txtMulta->setText(rt::Format(numero(campo("MULTA_CONT")), u"##0.0"));
        f->txtJuros->setText(rt::Format(numero(campo("JUROS_CONT")), u"##0.0"));
        const db::Field proforma = campo("PROFORMA");
        if (!proforma.isNull())
            f->chkProforma->setChecked(proforma.toLong() > 0);
        const long dias = long(numero(campo("Dias_Demonstracao")));
        f->txtDiasDemo->setText(QString::number(dias));
        f->chkDemo->setChecked(dias > 0);
        const long op = long(numero(campo("NUM_OP")));
        f->txtNumOP->setText(op > 0 ? QString::number(op) : QString());
        for (int i = 0; i < kLinhasServicoCM; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            f->txtQtde[i]->setText(rt::Format(numero(campo(("QTDE_ITEM_" + n).constData())), u"####0"));
            f->txtAdesao[i]->setText(rt::Format(numero(campo(("PRECO_ADESAO_ITEM_" + n).constData())), u"##0.00"));
            f->txtMensal[i]->setText(rt::Format(numero(campo(("PRECO_MENSAL_ITEM_" + n).constData())), u"##0.00"));
        }
        for (int i = 0; i < kLinhasServicoCM; ++i)
            MostraComboServico(f, i, double(CampoLong(campo(("TIPO_SERV_ITEM_" + QByteArray::number(i + 1)).constData()))));
        const db::Field negociado = campo("VALOR_NEGOCIADO");
        f->ValorNegociado = negociado.isNull() ? 0 : negociado.value().toDouble();
        const db::Field vezes = campo("NUM_VEZES_ADESAO");
        f->txtVezesAdesao->setText(vezes.isNull() ? QStringLiteral("1") : rt::CStr(vezes.value().toDouble()));
        const db::Field gw = campo("CONTROLLERID");
        f->lngIdController = gw.isNull() ? 0 : long(gw.toLong());
        f->lngIdControllerOriginal = f->lngIdController;
        f->CalculaTotais();
        f->setWindowTitle(LegendaJanelaContrato(kLegendaMonitCM, f->txtNumContrato->text(), f->txtNomeFantasia->text().trimmed()));
    });
}
