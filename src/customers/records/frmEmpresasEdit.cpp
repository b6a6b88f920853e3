#include "customers/records/frmEmpresasEdit.h"
#include "core/app/DonosEntregues.h"

#include "billing/accounts/modERP.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modGerentes.h"
#include "core/forms/CabeNaTela.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/app/Globals.h"
#include "core/grid/ListaGrid.h"
#include "core/forms/Mensagens.h"
#include "core/forms/OrigemForm.h"
#include "core/forms/PerguntaAoFechar.h"
#include "core/text/Runtime.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "portal/services/modGateways.h"
#include "core/forms/modFormularios.h"
#include "core/forms/modFuncoesComuns.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "customers/lookup/modCEP.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/frmGrupos.h"
#include "customers/records/frmRamoAtividade.h"
#include "customers/records/modCombosEmpresa.h"
#include "customers/records/modValidacaoEmpresa.h"
#include "customers/records/rptVisitaClientes.h"
#include "shell/modCombosEquipe.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString kTabela = QStringLiteral("QVR_EMPRESAS");
const QString kTitulo = QStringLiteral("Dados da Empresa");
const QString kQuebraLinha = QStringLiteral("\r\n");

// Windows of other subsystems that the editor opens. Each button works only once its window is
// registered; until then it stays disabled.
const QString kContratos = QStringLiteral("frmContratos");
const QString kContas = QStringLiteral("frmContasCorrentes");
const QString kListaOP = QStringLiteral("frmListOrdemProd");
const QString kSATs = QStringLiteral("frmSATs");
const QString kOfertas = QStringLiteral("frmOfertas");
const QString kHistorico = QStringLiteral("frmHistFaturas");
const QString kTipoPrint = QStringLiteral("frmTipoPrint");
const QString kEtiqueta = QStringLiteral("frmEtiqueta");
const QString kSAP = QStringLiteral("frmSAP");
const QString kContatos = QStringLiteral("frmContatos");

// Design place of the module buttons: below the visible part of their frame, so that a button of a
// module the installation blocks stays out of sight.
constexpr int kTopoOculto = 2000;   // twips
constexpr int kEsquerdaBotoes = 210; // twips

QLineEdit* caixa(const QString& nome, const QString& tag, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    if (!tag.isEmpty())
        DefineTag(c, tag);
    return c;
}

QComboBox* combo(const QString& nome, const QString& tag, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(false);
    if (!tag.isEmpty())
        DefineTag(c, tag);
    return c;
}

QPushButton* botao(const QString& nome, const QString& legenda, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLabel* rotulo(const QString& texto, QWidget* pai, const QString& nome = QString())
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

void px(QWidget* w, int esquerda, int topo)
{
    w->move(TwipsParaPixels(esquerda), TwipsParaPixels(topo));
}

void chama(Form* f, const char* metodo, long id)
{
    if (f)
        QMetaObject::invokeMethod(f, metodo, Qt::DirectConnection, Q_ARG(long, id));
}

void chama(Form* f, const char* metodo, long id, const QString& texto)
{
    if (f)
        QMetaObject::invokeMethod(f, metodo, Qt::DirectConnection, Q_ARG(long, id), Q_ARG(QString, texto));
}

void chama(Form* f, const char* metodo, const QString& texto)
{
    if (f)
        QMetaObject::invokeMethod(f, metodo, Qt::DirectConnection, Q_ARG(QString, texto));
}

struct Falha {
    QString descricao;
};

const QString kNaoSalva = QString::fromUtf8(" Sem acesso ao banco de dados: a empresa não foi salva. ");

} // namespace

REGISTRA_FORM(frmEmpresasEdit);

REGISTRA_EDITOR(ctEmpresaEdit, frmEmpresasEdit, [](frmEmpresasEdit* f, long acao, long id) {
    f->DefineAcao(acao, id);
});

frmEmpresasEdit::frmEmpresasEdit() : Form(QStringLiteral("frmEmpresasEdit"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Header: logo, company id and the financial-block banner.
    Image3 = rotulo(QStringLiteral("QVR"), this, QStringLiteral("Image3"));
    QFont grande = Image3->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    Image3->setFont(grande);
    lblIDEmpresa = rotulo(QString(), this, QStringLiteral("lblIDEmpresa"));
    lblIDEmpresa->setFrameShape(QFrame::Panel);
    lblIDEmpresa->setFrameShadow(QFrame::Sunken);
    lblIDEmpresa->setMinimumWidth(90);
    lblIDEmpresa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBlockFinanceiro = rotulo(QStringLiteral("*** BLOQUEIO FINANCEIRO ***"), this, QStringLiteral("lblBlockFinanceiro"));
    lblBlockFinanceiro->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblBlockFinanceiro->setVisible(false);

    tbStrip = new QTabBar(this);
    tbStrip->setObjectName(QStringLiteral("tbStrip"));
    tbStrip->addTab(QStringLiteral("Principal"));
    tbStrip->addTab(QStringLiteral("Inf.Adicionais"));

    // First tab: general data, fiscal address, billing address.
    fraGeral = new QGroupBox(this);
    fraGeral->setObjectName(QStringLiteral("fraGeral"));
    txtNomeFantasia = caixa(QStringLiteral("txtNomeFantasia"), QStringLiteral("EMP_NomeFantasia"), fraGeral);
    txtRazaoSocial = caixa(QStringLiteral("txtRazaoSocial"), QStringLiteral("EMP_RazaoSocial"), fraGeral);
    txtCNPJ = caixa(QStringLiteral("txtCNPJ"), QStringLiteral("EMP_CNPJ"), fraGeral);
    txtCNPJ->setMinimumWidth(150);
    txtIE = caixa(QStringLiteral("txtIE"), QStringLiteral("EMP_IE"), fraGeral);
    txtInscMunicipal = caixa(QStringLiteral("txtInscMunicipal"), QStringLiteral("emp_InscMunicipal"), fraGeral);
    txtFone = caixa(QStringLiteral("txtFone"), QStringLiteral("EMP_Telefone"), fraGeral);
    txtFax = caixa(QStringLiteral("txtFax"), QStringLiteral("EMP_Fax"), fraGeral);
    cboGrupo = combo(QStringLiteral("cboGrupo"), QStringLiteral("EMP_Grupo"), fraGeral);
    cboRamoAtividade = combo(QStringLiteral("cboRamoAtividade"), QStringLiteral("EMP_RamoAtividade"), fraGeral);
    cboAutor = combo(QStringLiteral("cboAutor"), QStringLiteral("EMP_IDResponsavel"), fraGeral);
    cboCondPgto = combo(QStringLiteral("cboCondPgto"), QString(), fraGeral);
    {
        auto* g = new QGridLayout(fraGeral);
        int l = 0;
        g->addWidget(rotulo(QStringLiteral("Nome Fantasia:"), fraGeral), l, 0);
        g->addWidget(txtNomeFantasia, l, 1, 1, 3);
        g->addWidget(rotulo(QStringLiteral("CNPJ:"), fraGeral), l, 4);
        g->addWidget(txtCNPJ, l++, 5);
        g->addWidget(rotulo(QString::fromUtf8("Razão Social:"), fraGeral), l, 0);
        g->addWidget(txtRazaoSocial, l, 1, 1, 3);
        g->addWidget(rotulo(QStringLiteral("I.E.:"), fraGeral), l, 4);
        g->addWidget(txtIE, l++, 5);
        g->addWidget(rotulo(QStringLiteral("Telefone:"), fraGeral), l, 0);
        g->addWidget(txtFone, l, 1);
        g->addWidget(rotulo(QStringLiteral("Fax:"), fraGeral), l, 2);
        g->addWidget(txtFax, l, 3);
        g->addWidget(rotulo(QStringLiteral("Insc. Municipal:"), fraGeral), l, 4);
        g->addWidget(txtInscMunicipal, l++, 5);
        g->addWidget(rotulo(QStringLiteral("Grupo:"), fraGeral), l, 0);
        g->addWidget(cboGrupo, l, 1);
        g->addWidget(rotulo(QStringLiteral("Ramo:"), fraGeral), l, 2);
        g->addWidget(cboRamoAtividade, l++, 3, 1, 3);
        g->addWidget(rotulo(QStringLiteral("Gestor:"), fraGeral), l, 0);
        g->addWidget(cboAutor, l, 1);
        g->addWidget(rotulo(QStringLiteral("Pagamento:"), fraGeral), l, 2);
        g->addWidget(cboCondPgto, l++, 3, 1, 3);
    }

    FraEndFiscal = new QGroupBox(QStringLiteral("Fiscal"), this);
    FraEndFiscal->setObjectName(QStringLiteral("FraEndFiscal"));
    txtCepEmp = caixa(QStringLiteral("txtCepEmp"), QStringLiteral("EMP_CEP"), FraEndFiscal);
    cmdCheckCepEmp = botao(QStringLiteral("cmdCheckCepEmp"), QStringLiteral("Consultar CEP"), FraEndFiscal);
    txtEnderecoEmp = caixa(QStringLiteral("txtEnderecoEmp"), QStringLiteral("EMP_Endereco"), FraEndFiscal);
    txtEnderecoEmpNumero = caixa(QStringLiteral("txtEnderecoEmpNumero"), QStringLiteral("EMP_EnderecoNumero"), FraEndFiscal);
    txtEnderecoEmpComp = caixa(QStringLiteral("txtEnderecoEmpComp"), QStringLiteral("EMP_EnderecoComplemento"), FraEndFiscal);
    txtBairroEmp = caixa(QStringLiteral("txtBairroEmp"), QStringLiteral("EMP_Bairro"), FraEndFiscal);
    txtCidadeEmp = caixa(QStringLiteral("txtCidadeEmp"), QStringLiteral("EMP_Cidade"), FraEndFiscal);
    cboUFEmp = combo(QStringLiteral("cboUFEmp"), QStringLiteral("EMP_Estado"), FraEndFiscal);
    txtLatitude = caixa(QStringLiteral("txtLatitude"), QStringLiteral("EMP_Latitude"), FraEndFiscal);
    txtLongitude = caixa(QStringLiteral("txtLongitude"), QStringLiteral("EMP_Longitude"), FraEndFiscal);
    txtLatitude->setVisible(false);
    txtLongitude->setVisible(false);

    Cobranca = new QGroupBox(QString::fromUtf8("Cobrança"), this);
    Cobranca->setObjectName(QStringLiteral("Cobranca"));
    txtCepCob = caixa(QStringLiteral("txtCepCob"), QStringLiteral("EMP_CepCob"), Cobranca);
    cmdCheckCepCob = botao(QStringLiteral("cmdCheckCepCob"), QStringLiteral("Consultar CEP"), Cobranca);
    txtEnderecoCob = caixa(QStringLiteral("txtEnderecoCob"), QStringLiteral("EMP_EndeCobranca"), Cobranca);
    txtEnderecoCobNumero = caixa(QStringLiteral("txtEnderecoCobNumero"), QStringLiteral("EMP_EndeCobrancaNumero"), Cobranca);
    txtEnderecoCobComp = caixa(QStringLiteral("txtEnderecoCobComp"), QStringLiteral("EMP_EndeCobrancaComplemento"), Cobranca);
    txtBairroCob = caixa(QStringLiteral("txtBairroCob"), QStringLiteral("EMP_BairroCob"), Cobranca);
    txtCidadeCob = caixa(QStringLiteral("txtCidadeCob"), QStringLiteral("EMP_CidadeCob"), Cobranca);
    cboUFCob = combo(QStringLiteral("cboUFCob"), QStringLiteral("EMP_EstadoCob"), Cobranca);
    // The two address frames share one layout.
    auto montaEndereco = [](QGroupBox* quadro, QLineEdit* cep, QPushButton* consulta, QLineEdit* rua,
                            QLineEdit* numero, QLineEdit* comp, QLineEdit* bairro, QLineEdit* cidade,
                            QComboBox* uf) {
        auto* g = new QGridLayout(quadro);
        g->addWidget(rotulo(QStringLiteral("CEP:"), quadro), 0, 0);
        g->addWidget(cep, 0, 1);
        g->addWidget(consulta, 0, 2);
        g->addWidget(rotulo(QString::fromUtf8("Endereço:"), quadro), 1, 0);
        g->addWidget(rua, 1, 1, 1, 3);
        g->addWidget(rotulo(QString::fromUtf8("Nº:"), quadro), 1, 4);
        g->addWidget(numero, 1, 5);
        g->addWidget(rotulo(QStringLiteral("Compl.:"), quadro), 2, 0);
        g->addWidget(comp, 2, 1);
        g->addWidget(rotulo(QStringLiteral("Bairro:"), quadro), 2, 2);
        g->addWidget(bairro, 2, 3, 1, 3);
        g->addWidget(rotulo(QStringLiteral("Cidade:"), quadro), 3, 0);
        g->addWidget(cidade, 3, 1, 1, 3);
        g->addWidget(rotulo(QStringLiteral("UF:"), quadro), 3, 4);
        g->addWidget(uf, 3, 5);
    };
    montaEndereco(FraEndFiscal, txtCepEmp, cmdCheckCepEmp, txtEnderecoEmp, txtEnderecoEmpNumero,
                  txtEnderecoEmpComp, txtBairroEmp, txtCidadeEmp, cboUFEmp);
    montaEndereco(Cobranca, txtCepCob, cmdCheckCepCob, txtEnderecoCob, txtEnderecoCobNumero,
                  txtEnderecoCobComp, txtBairroCob, txtCidadeCob, cboUFCob);

    // Second tab: contacts, observations with the ERP frame inside.
    Frame2 = new QGroupBox(QStringLiteral("Contatos"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    GridEX1 = new ListaGrid(Frame2);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setFechaComEsc(false);
    cmdNovoContato = botao(QStringLiteral("cmdNovoContato"), QStringLiteral("&Novo"), Frame2);
    cmdExcluirContatos = botao(QStringLiteral("cmdExcluirContatos"), QStringLiteral("&Excluir"), Frame2);
    {
        auto* v = new QVBoxLayout(Frame2);
        v->addWidget(GridEX1);
        auto* h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(cmdNovoContato);
        h->addWidget(cmdExcluirContatos);
        v->addLayout(h);
    }

    fraObs = new QGroupBox(QString::fromUtf8("Observações"), this);
    fraObs->setObjectName(QStringLiteral("fraObs"));
    txtObs = new QPlainTextEdit(fraObs);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    DefineTag(txtObs, QStringLiteral("EMP_OBS"));
    frmBaaN = new QGroupBox(QStringLiteral("SAP"), fraObs);
    frmBaaN->setObjectName(QStringLiteral("frmBaaN"));
    lblCodeBaaN = rotulo(QStringLiteral("--"), frmBaaN, QStringLiteral("lblCodeBaaN"));
    lblOrderTypeValue = rotulo(QStringLiteral("--"), frmBaaN, QStringLiteral("lblOrderTypeValue"));
    lblBloqueio = rotulo(QString(), frmBaaN, QStringLiteral("lblBloqueio"));
    lblCredito = rotulo(QString(), frmBaaN, QStringLiteral("lblCredito"));
    lblLimite = rotulo(QString(), frmBaaN, QStringLiteral("lblLimite"));
    {
        auto* g = new QGridLayout(frmBaaN);
        g->addWidget(rotulo(QString::fromUtf8("Código:"), frmBaaN), 0, 0);
        g->addWidget(lblCodeBaaN, 0, 1);
        g->addWidget(rotulo(QStringLiteral("Tipo OV:"), frmBaaN), 1, 0);
        g->addWidget(lblOrderTypeValue, 1, 1);
        g->addWidget(rotulo(QStringLiteral("Bloqueio:"), frmBaaN), 2, 0);
        g->addWidget(lblBloqueio, 2, 1);
        g->addWidget(rotulo(QStringLiteral("Deve:"), frmBaaN), 3, 0);
        g->addWidget(lblCredito, 3, 1);
        g->addWidget(rotulo(QStringLiteral("Limite:"), frmBaaN), 4, 0);
        g->addWidget(lblLimite, 4, 1);
        auto* h = new QHBoxLayout(fraObs);
        h->addWidget(txtObs, 1);
        h->addWidget(frmBaaN);
    }

    // Button row. The module buttons are placed by AjustaBotoesEmpresa at every activation.
    fraBotoes = new QGroupBox(this);
    fraBotoes->setObjectName(QStringLiteral("fraBotoes"));
    fraBotoes->setFixedHeight(TwipsParaPixels(600));
    cmdContratos = botao(QStringLiteral("cmdContratos"), QStringLiteral("C&ontratos"), fraBotoes);
    cmdOrdemProducao = botao(QStringLiteral("cmdOrdemProducao"), QStringLiteral("O&Ps"), fraBotoes);
    cmdOfertas = botao(QStringLiteral("cmdOfertas"), QStringLiteral("O&fertas"), fraBotoes);
    cmdSATs = botao(QStringLiteral("cmdSATs"), QStringLiteral("S&ATs"), fraBotoes);
    cmdContas = botao(QStringLiteral("cmdContas"), QStringLiteral("Con&tas"), fraBotoes);
    cmdHistorico = botao(QStringLiteral("cmdHistorico"), QStringLiteral("&Historico"), fraBotoes);
    cmdImpressao = botao(QStringLiteral("cmdImpressao"), QStringLiteral("&Imprimir"), fraBotoes);
    cmdGravar = botao(QStringLiteral("cmdGravar"), QStringLiteral("&Salvar"), fraBotoes);
    int esquerda = kEsquerdaBotoes;
    for (QPushButton* b : {cmdContratos, cmdOrdemProducao, cmdOfertas, cmdSATs, cmdContas, cmdHistorico}) {
        b->resize(TwipsParaPixels(1050), TwipsParaPixels(375));
        px(b, esquerda, kTopoOculto);
        esquerda += 1050;
    }
    for (QPushButton* b : {cmdImpressao, cmdGravar})
        b->resize(TwipsParaPixels(1050), TwipsParaPixels(375));
    px(cmdImpressao, 7000, 150);
    px(cmdGravar, 8100, 150);

    auto* vendas = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Label5[i] = rotulo(QStringLiteral("Vendas Ano%1:").arg(i + 1), this, QStringLiteral("Label5"));
        DefineIndice(Label5[i], i);
        lblVendas[i] = rotulo(QString(), this, QStringLiteral("lblVendas"));
        DefineIndice(lblVendas[i], i);
        lblVendas[i]->setMinimumWidth(110);
        vendas->addWidget(Label5[i]);
        vendas->addWidget(lblVendas[i]);
    }
    vendas->addStretch();

    auto* topo = new QHBoxLayout;
    topo->addWidget(Image3);
    topo->addWidget(lblBlockFinanceiro, 1, Qt::AlignCenter);
    topo->addWidget(lblIDEmpresa);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(tbStrip);
    layout->addWidget(fraGeral);
    layout->addWidget(FraEndFiscal);
    layout->addWidget(Cobranca);
    layout->addWidget(Frame2, 1);
    layout->addWidget(fraObs, 1);
    layout->addLayout(vendas);
    layout->addWidget(fraBotoes);
    resize(TwipsParaPixels(9600), TwipsParaPixels(9000));
    // The tabs' frames scroll rather than growing the window past the screen; the buttons stay in sight.
    CabeNaTela(this, fraBotoes);

    LimitaCaixasEmpresa(this);
    // Key filter and Enter-as-Tab of the record fields; the other boxes take every key.
    for (QLineEdit* c : {txtCNPJ, txtRazaoSocial, txtNomeFantasia, txtIE, txtFone, txtFax, txtCepEmp,
                         txtEnderecoEmp, txtBairroEmp, txtCidadeEmp, txtCepCob, txtEnderecoCob})
        InstalaFiltros(c, fiCaracteres | fiEnterParaTab);

    connect(tbStrip, &QTabBar::currentChanged, this, [this] { tbStrip_Click(); });
    connect(cboGrupo, qOverload<int>(&QComboBox::activated), this, [this] { cboGrupo_Click(); });
    connect(cboRamoAtividade, qOverload<int>(&QComboBox::activated), this, [this] { cboRamoAtividade_Click(); });
    connect(cmdGravar, &QPushButton::clicked, this, &frmEmpresasEdit::cmdGravar_Click);
    connect(cmdContratos, &QPushButton::clicked, this, &frmEmpresasEdit::cmdContratos_Click);
    connect(cmdContas, &QPushButton::clicked, this, &frmEmpresasEdit::cmdContas_Click);
    connect(cmdOrdemProducao, &QPushButton::clicked, this, &frmEmpresasEdit::cmdOrdemProducao_Click);
    connect(cmdSATs, &QPushButton::clicked, this, &frmEmpresasEdit::cmdSATs_Click);
    connect(cmdOfertas, &QPushButton::clicked, this, &frmEmpresasEdit::cmdOfertas_Click);
    connect(cmdHistorico, &QPushButton::clicked, this, &frmEmpresasEdit::cmdHistorico_Click);
    connect(cmdImpressao, &QPushButton::clicked, this, &frmEmpresasEdit::cmdImpressao_Click);
    connect(cmdNovoContato, &QPushButton::clicked, this, &frmEmpresasEdit::cmdNovoContato_Click);
    connect(cmdCheckCepEmp, &QPushButton::clicked, this, [this] { ConsultaCEPFormulario(this, false); });
    connect(cmdCheckCepCob, &QPushButton::clicked, this, [this] { ConsultaCEPFormulario(this, true); });
    connect(cmdExcluirContatos, &QPushButton::clicked, this, &frmEmpresasEdit::cmdExcluirContatos_Click);
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { GridEX1_DblClick(); });

    // The form sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Leaving a few fields lays out what was typed; the CNPJ's check runs once the focus has moved
    // on, since it may take the focus back and select the text.
    AoSairDaCaixa(txtCNPJ, [this] { return SaiCaixaCNPJ(txtCNPJ); }, true);
    for (QLineEdit* c : {txtFone, txtFax})
        ReescreveAoSair(c, FormataTelefone);
    for (QLineEdit* c : {txtCepEmp, txtCepCob})
        ReescreveAoSair(c, FormataCEP);
    for (QComboBox* c : {cboGrupo, cboRamoAtividade, cboUFEmp})
        AoSairDaCaixa(c, [this] {
            m_alterado = true;
            return true;
        });
    // The close box and Esc ask before unsaved changes are lost; "Sim" saves first.
    new PerguntaAoFechar(this, m_alterado, QString::fromUtf8("Deseja salvar as alterações antes de sair ?"), vbYes,
                         [this] { return Atualizar_Dados_Empresa(); });
}

// ---------------------------------------------------------------------------------------------
// Opening

void frmEmpresasEdit::Form_Load()
{
    lngContextoTela = ctEmpresaEdit;
    m_alterado = false;
    m_statusERPPendente = true;
    m_posAutorCarregado = -1;

    const bool existeListaOP = Forms::exists(kListaOP);
    cmdOrdemProducao->setEnabled(bolHabOrdemProducao && existeListaOP);
    cmdImpressao->setEnabled(bolHabImpressao && Forms::exists(kTipoPrint));
    cmdContratos->setEnabled(bolHabContratos && Forms::exists(kContratos));
    cmdContas->setEnabled(bolHabContas && Forms::exists(kContas));
    cmdSATs->setEnabled(!VerificaFormCarregado(kSATs) && Forms::exists(kSATs));
    cmdNovoContato->setEnabled(Forms::exists(kContatos));

    Limpar_Dados(this);

    // A list of groups or lines of business that could not be read leaves the stored one as it is: the
    // save writes it only when the user picks one. Its combo, which then shows none, is marked.
    preencheGrupos();
    PreencheCbosEstados(this);
    preencheRamos();
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const db::DbError& e) {
        GravaLog(Name() + QStringLiteral(".Form_Load - Erro: ") + e.message());
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    ConfiguraGridEXContatos();
    RestauraPosicaoForm(this);
    // A responsible list that could not be read shows the company's as none: a save would store none.
    MarcaLeituraIncompleta(cboAutor, !PreencheCboAutor(this, 1, QStringLiteral("WHERE AUT_STATUS=1 AND WEBGERENTEID>0")),
                           QString::fromUtf8("a lista de responsáveis"));
    for (QComboBox* c : {cboGrupo, cboRamoAtividade, cboUFEmp, cboUFCob, cboAutor})
        c->setCurrentIndex(-1);

    tbStrip->setCurrentIndex(0);
    tbStrip_Click();
}

void frmEmpresasEdit::DefineAcao(long Acao, long lngIDEmpresa)
{
    m_acao = Acao;
    m_idEmpresa = lngIDEmpresa;
    BuscaEmpresaEdicao(lngIDEmpresa);
}

void frmEmpresasEdit::BuscaEmpresaEdicao(long id)
{
    // Marked until the row is read whole: a company shown without it would have its boxes (empty, or
    // another company's) written over the stored one. Id 0 reads nothing and has no row to write over.
    MarcaLeituraIncompleta(this, id != 0);
    if (id == 0)
        return;
    try {
        if (!cnLocal)
            throw Falha{QStringLiteral("Sem conexão com o banco de dados")};
        auto rs = cnLocal->openRecordset(strSelect + QStringLiteral(" * FROM ") + kTabela
                                         + QStringLiteral(" WHERE IDEMPRESA=") + QString::number(id));
        // A company deleted since its opener listed it: the empty editor saves nothing, and says why.
        if (rs->eof()) {
            m_excluida = true;
            return;
        }

        for (QWidget* c : Controles(this)) {
            if (TipoDe(c) != TipoControle::CaixaTexto || !Tag(c).toUpper().startsWith(QLatin1String("EMP")))
                continue;
            const QString valor = rs->field(Tag(c)).toString();
            // A stored text longer than the box takes (an installation whose column is wider) is shown whole.
            if (auto* linha = qobject_cast<QLineEdit*>(c))
                DefineTextoGuardado(linha, valor);
            else
                DefineTexto(c, valor);
        }

        auto porId = [&](QComboBox* cbo, const QString& coluna) {
            const db::Field f = rs->field(coluna);
            if (!f.isNull() && !f.toString().isEmpty())
                MostraInfoCombo(cbo, static_cast<long>(f.toLong()), QString());
        };
        auto porTexto = [&](QComboBox* cbo, const QString& coluna) {
            const db::Field f = rs->field(coluna);
            if (!f.isNull() && !f.toString().isEmpty())
                MostraInfoCombo(cbo, 0, f.toString());
        };
        porId(cboRamoAtividade, QStringLiteral("EMP_RamoAtividade"));
        porId(cboGrupo, QStringLiteral("Emp_Grupo"));
        porTexto(cboUFEmp, QStringLiteral("Emp_Estado"));
        porTexto(cboUFCob, QStringLiteral("Emp_EstadoCob"));

        const db::Field cond = rs->field(QStringLiteral("CondPgtoId"));
        if (!cond.isNull()) {
            for (int i = 0; i < cboCondPgto->count() && i < arrCondPgto.size(); ++i) {
                if (arrCondPgto.at(i).id == cond.toLong()) {
                    cboCondPgto->setCurrentIndex(i);
                    break;
                }
            }
        }

        const db::Field resp = rs->field(QStringLiteral("EMP_IDResponsavel"));
        if (!resp.isNull() && !resp.toString().isEmpty()) {
            for (int i = 0; i < cboAutor->count(); ++i) {
                if (ItemData(cboAutor, i) == resp.toLong()) {
                    cboAutor->setCurrentIndex(i);
                    m_posAutorCarregado = i;
                    break;
                }
            }
        }

        // Yearly amounts: shown only when all nine figures are there and add up to something.
        static const char* kPeriodos[3][3] = {{"VENDAS_ANO1", "CONTRATOS_ANO1", "SATS_ANO1"},
                                              {"VENDAS_ANO2", "CONTRATOS_ANO2", "SATS_ANO2"},
                                              {"VENDAS_ANO3", "CONTRATOS_ANO3", "SATS_ANO3"}};
        double somas[3] = {0, 0, 0};
        bool presentes = true;
        for (int p = 0; p < 3; ++p) {
            for (const char* coluna : kPeriodos[p]) {
                const db::Field f = rs->field(QLatin1String(coluna));
                if (f.isNull())
                    presentes = false;
                somas[p] = ArredondaCentavos(somas[p] + f.toDouble());
            }
        }
        if (presentes && ArredondaCentavos(somas[0] + somas[1] + somas[2]) > 0) {
            const bool financas = VerificaDireito(dirFinancas);
            for (int p = 0; p < 3; ++p) {
                lblVendas[p]->setText(QStringLiteral("R$ ") + rt::Format(somas[p], u"###,###,##0.00"));
                lblVendas[p]->setVisible(financas);
                Label5[p]->setVisible(financas);
            }
        }

        lblBlockFinanceiro->setVisible(rs->field(QStringLiteral("BLOCK_FINANCEIRO")).toLong() > 0);
        rs->close();
        QList<ColunaRegistro> carregadas;
        if (colunas(carregadas, false)) {
            m_instantaneo = InstantaneoDe(carregadas);
            MarcaLeituraIncompleta(this, false);
        }
    } catch (const Falha& f) {
        GravaLog(Name() + QStringLiteral(".BuscaEmpresaEdicao - Erro: ") + f.descricao);
    } catch (const db::DbError& e) {
        GravaLog(Name() + QStringLiteral(".BuscaEmpresaEdicao - Erro: ") + e.message());
    }
}

void frmEmpresasEdit::Form_Activate()
{
    AjustaBotoesEmpresa();
    habilitaBotoes();
    BuscaContatos();
    txtCNPJ->setFocus();
    lblIDEmpresa->setText(rt::Format(static_cast<double>(m_idEmpresa), u"###########0"));
    if (VerificaConfiguracao(cfgBloqueiaProdutos)) {
        for (int i = 0; i < 3; ++i) {
            lblVendas[i]->setVisible(false);
            Label5[i]->setVisible(false);
        }
    }
    MostraDadosSAP();
}

void frmEmpresasEdit::habilitaBotoes()
{
    const bool financas = VerificaDireito(dirFinancas);
    const bool contratos = VerificaDireito(dirContratosClientes);
    // The history open further up (its invoice editor led here) is not asked for again.
    cmdHistorico->setEnabled(financas && Forms::exists(kHistorico) && !VerificaFormCarregado(kHistorico));
    cmdContas->setEnabled(financas && Forms::exists(kContas));
    cmdOfertas->setEnabled(contratos && Forms::exists(kOfertas) && !VerificaFormCarregado(kOfertas));
    cmdContratos->setEnabled(contratos && Forms::exists(kContratos));
}

void frmEmpresasEdit::defineLegenda(const QString& codigo)
{
    QString titulo = kTitulo + QStringLiteral(": ") + txtNomeFantasia->text().trimmed();
    if (!TextoEmBranco(codigo))
        titulo += QStringLiteral(" - Código SAP: '") + codigo + QLatin1Char('\'');
    setWindowTitle(titulo);
}

void frmEmpresasEdit::MostraDadosSAP()
{
    QString codigo;
    QString tipoOrdem;
    double iss = 0;
    // Settings that could not be read are shown as not available, never as a company without them.
    const bool leu = BuscaDadosSAPEmpresa(m_idEmpresa, codigo, iss, tipoOrdem) == 0;
    defineLegenda(leu ? codigo : QString());
    lblCodeBaaN->setText(ComoLido(leu, codigo.isEmpty() ? QStringLiteral("--") : codigo));
    lblOrderTypeValue->setText(ComoLido(leu, codigo.isEmpty() ? QStringLiteral("--") : tipoOrdem));

    if (!m_statusERPPendente)
        return;
    long bloqueio = 0;
    long limite = 0;
    double valorLimite = 0;
    double devido = 0;
    if (RetornaStatusClienteBaaN(QString(), bloqueio, limite, valorLimite, devido)) {
        lblBloqueio->setText(bloqueio == 1 ? QStringLiteral("Bloqueado") : QStringLiteral("Cliente OK"));
        lblCredito->setText(QStringLiteral("R$ ") + rt::Format(devido, u"###,###,##0"));
        lblLimite->setText(QStringLiteral("R$ ") + rt::Format(valorLimite, u"###,###,##0"));
        m_statusERPPendente = false;
    } else {
        for (QLabel* l : {lblBloqueio, lblCredito, lblLimite})
            l->setText(QStringLiteral("N.D."));
    }
}

void frmEmpresasEdit::tbStrip_Click()
{
    const bool principal = tbStrip->currentIndex() == 0;
    fraGeral->setVisible(principal);
    FraEndFiscal->setVisible(principal);
    Cobranca->setVisible(principal);
    Frame2->setVisible(!principal);
    fraObs->setVisible(!principal);
    frmBaaN->setVisible(!principal);
}

// ---------------------------------------------------------------------------------------------
// Button row

void frmEmpresasEdit::AjustaBotoesEmpresa()
{
    int esquerda = kEsquerdaBotoes;
    if (!VerificaConfiguracao(cfgBloqueiaContratos))
        AjustaBotaoEmpresa(cmdContratos, esquerda);
    if (!VerificaConfiguracao(cfgBloqueiaOPs)) {
        AjustaBotaoEmpresa(cmdOrdemProducao, esquerda);
        AjustaBotaoEmpresa(cmdOfertas, esquerda);
    }
    if (!VerificaConfiguracao(cfgBloqueiaSATs))
        AjustaBotaoEmpresa(cmdSATs, esquerda);
    AjustaBotaoEmpresa(cmdContas, esquerda);
    AjustaBotaoEmpresa(cmdHistorico, esquerda);
}

void frmEmpresasEdit::AjustaBotaoEmpresa(QPushButton* b, int& esquerda)
{
    if (b->isHidden())
        return;
    b->move(TwipsParaPixels(esquerda), cmdGravar->y());
    esquerda += PixelsParaTwips(b->width());
}

// ---------------------------------------------------------------------------------------------
// "Outros..." entries and the quick-add call-backs

void frmEmpresasEdit::GrupoNovo(long lngIDGrupo, const QString& strNomeGrupo)
{
    m_grupoNovo.recebe(lngIDGrupo, strNomeGrupo);
}

void frmEmpresasEdit::RamoAtividadeNovo(long lngIdRamo, const QString& strNomeRamo)
{
    m_ramoNovo.recebe(lngIdRamo, strNomeRamo);
}

void frmEmpresasEdit::FormaPagtoNovo(long lngIdForma, const QString& strNomeForma)
{
    m_formaNovo.recebe(lngIdForma, strNomeForma);
}

void frmEmpresasEdit::preencheGrupos() { MarcaLeituraIncompleta(cboGrupo, !PreencheCboGrupo(this), kLeituraGrupos); }

void frmEmpresasEdit::preencheRamos() { MarcaLeituraIncompleta(cboRamoAtividade, !PreencheCboRamoAtiv(this), kLeituraRamos); }

void frmEmpresasEdit::cboGrupo_Click()
{
    // The group dialog stays loaded (and keeps its last text) for the next use.
    TrataOutros(cboGrupo, m_grupoNovo, [] { return AbreCadastroRapido(QStringLiteral("frmGrupos"), ofEmpresasEdit); },
                [this] { preencheGrupos(); });
}

void frmEmpresasEdit::cboRamoAtividade_Click()
{
    // This dialog starts empty at each use.
    if (TrataOutros(cboRamoAtividade, m_ramoNovo,
                    [] { return AbreCadastroRapido(QStringLiteral("frmRamoAtividade"), ofEmpresasEdit); },
                    [this] { preencheRamos(); }))
        Forms::unload(QStringLiteral("frmRamoAtividade"));
}

bool frmEmpresasEdit::teclaDigitada(QObject* alvo, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc is the keyboard's close box: unsaved changes get the same question, so a stray key
        // does not throw the input away.
        close();
        return true;
    }
    if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && !e->text().isEmpty())
        m_alterado = true;
    // The list combos only turn Enter into a move to the next field.
    if ((alvo == cboGrupo || alvo == cboRamoAtividade || alvo == cboUFEmp)
        && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return true;
    }
    return false;
}

bool frmEmpresasEdit::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress)
        return teclaDigitada(alvo, static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (alvo == Image3)
            Image3_DblClick();
        else if (alvo == lblIDEmpresa)
            lblIDEmpresa_DblClick();
        else if (alvo == frmBaaN)
            frmBaaN_DblClick();
    }
    return Form::eventFilter(alvo, e);
}

void frmEmpresasEdit::keyPressEvent(QKeyEvent* e)
{
    if (teclaDigitada(this, e))
        return;
    Form::keyPressEvent(e);
}

void frmEmpresasEdit::focoNaCaixa(QLineEdit* c)
{
    c->setSelection(0, static_cast<int>(c->text().size()));
    c->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Saving

void frmEmpresasEdit::cmdGravar_Click()
{
    for (QLineEdit* c : {txtNomeFantasia, txtRazaoSocial, txtEnderecoEmp, txtCidadeEmp})
        c->setText(c->text().trimmed());

    const bool gravou = Atualizar_Dados_Empresa();

    // A company deleted meanwhile, or never read, hands its new responsible to nothing.
    if (!m_excluida && !LeituraIncompleta(this) && cboAutor->currentIndex() > -1 && cboAutor->currentIndex() != m_posAutorCarregado) {
        if (MsgBox(QStringLiteral("Deseja aplicar este novo responsável") + QLatin1Char('\r')
                       + QStringLiteral("a todos os contratos desta empresa ?"),
                   vbYesNo | vbQuestion)
            == vbYes) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // What it could not write it tells the user itself.
            (void)IndicaNovoResponsavelPelaEmpresa(m_idEmpresa, ItemData(cboAutor, cboAutor->currentIndex()));
            QApplication::restoreOverrideCursor();
        }
    }

    // A refused or failed save keeps the input, and the question that guards it.
    if (gravou) {
        m_alterado = false;
        unload();
    }
}

bool frmEmpresasEdit::Atualizar_Dados_Empresa()
{
    if (m_excluida) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Esta empresa foi excluída")), vbExclamation);
        return false;
    }
    if (RecusaGravarLeituraIncompleta(this)) {
        GravaLog(Name() + QString::fromUtf8(".Atualizar_Dados_Empresa - Erro: a empresa não foi carregada"));
        return false;
    }
    // Without the conditions the company's would be taken for none offered; without the responsibles,
    // its responsible for none.
    if (RecusaGravarLeituraIncompleta(cboCondPgto) || RecusaGravarLeituraIncompleta(cboAutor))
        return false;
    try {
        if (TextoEmBranco(Texto(Controle(this, QStringLiteral("txtRazaoSocial"))))) {
            MsgBox(QString::fromUtf8(" O campo Razão Social é obrigatório ! ") + kQuebraLinha
                       + QString::fromUtf8(" Favor preenchê-lo !!!"),
                   vbCritical);
            txtRazaoSocial->setFocus();
            return false;
        }

        if (!CNPJValidoNaGravacao(txtCNPJ))
            return false;

        // A company without a group (or on "Outros...") is stored with the blank group.
        if (cboGrupo->currentIndex() < 0 || cboGrupo->currentText().toUpper() == QLatin1String("OUTROS...")) {
            for (int i = 0; i < cboGrupo->count(); ++i) {
                if (cboGrupo->itemText(i).trimmed().isEmpty()) {
                    cboGrupo->setCurrentIndex(i);
                    break;
                }
            }
        }

        QList<ColunaRegistro> col;
        if (!colunas(col, true)) {
            MsgBox(QString::fromUtf8(" Um dos campos da empresa tem um valor inválido: a empresa não foi salva. "),
                   vbCritical);
            throw Falha{QString::fromUtf8("Valor inválido em um campo da empresa")};
        }

        switch (CondicaoParaGravar(cboCondPgto->currentIndex())) {
        case CondicaoPgto::Escolhida:
        case CondicaoPgto::Dispensada:
            // No ERP and no conditions to offer: the column keeps what it holds.
            break;
        case CondicaoPgto::FaltaEscolher:
            MsgBox(QString::fromUtf8(" Escolha a condição de pagamento da empresa ! "), vbCritical);
            cboCondPgto->setFocus();
            throw Falha{QString::fromUtf8("Condição de pagamento não selecionada")};
        case CondicaoPgto::SemCadastro:
            MsgBox(QString::fromUtf8(" Não há condições de pagamento do ERP cadastradas: ") + kQuebraLinha
                       + QString::fromUtf8(" a empresa não pode ser salva sem uma. "),
                   vbCritical);
            throw Falha{QString::fromUtf8("Nenhuma condição de pagamento cadastrada")};
        }

        bolCacheEmpresas = false;
        if (!cnLocal) {
            MsgBox(kNaoSalva, vbCritical);
            throw Falha{QStringLiteral("Sem conexão com o banco de dados")};
        }
        // A payment condition the user chose here is stored only while it exists: another workstation may
        // have deleted it since the list was read. It is held until the company is written.
        const QList<ColunaRegistro> mudadas = ColunasAlteradas(col, m_instantaneo ? &*m_instantaneo : nullptr);
        const auto condicao = std::find_if(mudadas.cbegin(), mudadas.cend(),
                                           [](const ColunaRegistro& c) { return c.nome == QLatin1String("CondPgtoId"); });
        QString condicaoMudou, cnpjTomado;
        Regravacao r = Regravacao::SemLinha;
        {
            // A refused statement is told to the user by the audited execution, once the transaction ended.
            AvisoErroAdiado aviso;
            db::Transaction tx(*cnLocal);
            // The CNPJ is tested in the transaction that writes it: another workstation storing it
            // meanwhile is seen here, or waits until this save is over.
            cnpjTomado = CNPJTomadoNaGravacao(txtCNPJ, m_idEmpresa);
            if (cnpjTomado.isEmpty() && condicao != mudadas.cend())
                condicaoMudou = ConfereValor(*cnLocal, CondicaoPgtoExistente(condicao->valor.toLong(),
                                                                             QString::fromUtf8("A condição de pagamento escolhida para esta empresa foi excluída")));
            if (cnpjTomado.isEmpty() && condicaoMudou.isEmpty()) {
                r = RegravaRegistro(*cnLocal, kTabela, col, QStringLiteral("IDEMPRESA=") + QString::number(m_idEmpresa),
                                    m_instantaneo ? &*m_instantaneo : nullptr);
                tx.commit();
            }
        }
        if (!cnpjTomado.isEmpty()) {
            RecusaCNPJ(txtCNPJ, cnpjTomado);
            return false;
        }
        if (!condicaoMudou.isEmpty()) {
            MsgBox(AvisoOutroUsuario(condicaoMudou), vbExclamation);
            throw Falha{QString::fromUtf8("condição de pagamento excluída por outro usuário")};
        }
        if (r == Regravacao::SemLinha) {
            m_excluida = true;
            MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Esta empresa foi excluída")), vbExclamation);
            throw Falha{QString::fromUtf8("empresa excluída por outro usuário")};
        }
        m_instantaneo = InstantaneoDe(col);
        return true;
    } catch (const Falha& f) {
        GravaLog(Name() + QStringLiteral(".Atualizar_Dados_Empresa - Erro: ") + f.descricao);
    } catch (const GravacaoRecusada& e) {
        GravaLog(Name() + QStringLiteral(".Atualizar_Dados_Empresa - Erro: ") + e.message());
    } catch (const db::DbError& e) {
        GravaLog(Name() + QStringLiteral(".Atualizar_Dados_Empresa - Erro: ") + e.message());
        MsgBox(kNaoSalva, vbCritical);
    }
    return false;
}

bool frmEmpresasEdit::colunas(QList<ColunaRegistro>& col, bool acertaTela)
{
    if (!Criar_Colunas_Atualizacao(this, kTabela, col, acertaTela))
        return false;
    if (CondicaoParaGravar(cboCondPgto->currentIndex()) == CondicaoPgto::Escolhida)
        col.append({QStringLiteral("CondPgtoId"), QString::number(arrCondPgto.at(cboCondPgto->currentIndex()).id)});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Double-clicks: financial block, ERP code, ERP settings

void frmEmpresasEdit::Image3_DblClick()
{
    if (lngDireitosUsuario != kTodosDireitos)
        return;
    // The block toggles from what the banner shows: written only over a company that still holds that
    // state, so another workstation's block or release meanwhile is never turned over blindly.
    const bool bloqueada = lblBlockFinanceiro->isVisibleTo(this);
    const int bloqueio = bloqueada ? 0 : 1;
    const QString onde = QStringLiteral("IDEMPRESA=") + QString::number(m_idEmpresa);
    QString aviso;
    try {
        // Audited like every other write of a company.
        if (ExecutaGuardado(ConexaoAberta(cnLocal), QStringLiteral("UPDATE ") + kTabela + QStringLiteral(" SET BLOCK_FINANCEIRO=")
                                                        + QString::number(bloqueio) + QStringLiteral(" WHERE ") + onde
                                                        + (bloqueada ? QStringLiteral(" AND BLOCK_FINANCEIRO>0")
                                                                     : QStringLiteral(" AND (BLOCK_FINANCEIRO IS NULL OR BLOCK_FINANCEIRO<=0)")))
            > 0) {
            lblBlockFinanceiro->setVisible(bloqueio == 1);
            return;
        }
        // Another workstation got there first: the banner shows the company as it stands.
        auto rs = ConexaoAberta(cnLocal).openRecordsetWhole(QStringLiteral("SELECT BLOCK_FINANCEIRO FROM ") + kTabela
                                                            + QStringLiteral(" WHERE ") + onde);
        if (rs->eof()) {
            aviso = AvisoRegistroExcluido(QString::fromUtf8("Esta empresa foi excluída"));
        } else {
            lblBlockFinanceiro->setVisible(rs->field(0).toLong() > 0);
            aviso = AvisoOutroUsuario(QString::fromUtf8("O bloqueio financeiro desta empresa foi alterado"));
        }
    } catch (const GravacaoRecusada& e) {
        // The audited execution has shown the database's refusal already.
        GravaLog(Name() + QStringLiteral(".Image3_Click - Erro: ") + DescricaoErro(e));
        return;
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".Image3_Click - Erro: ") + DescricaoErro(e));
        aviso = QString::fromUtf8("Não foi possível alterar o bloqueio financeiro desta empresa.");
    }
    MsgBox(aviso, vbExclamation);
}

void frmEmpresasEdit::lblIDEmpresa_DblClick()
{
    if (!bolERPBaaN || !VerificaDireito(dirContratosClientes))
        return;
    // The stored code proposes the box's text: one that could not be read is not proposed as none.
    bool leuCodigo = true;
    const QString proposto = RetornaCodigoEmpresaBaaN(m_idEmpresa, &leuCodigo);
    if (!leuCodigo) {
        MsgBox(QString::fromUtf8("Não foi possível ler o código SAP da empresa: nada foi alterado."), vbExclamation);
        return;
    }
    // The box takes what CODIGO_SAP holds: a longer code never reaches the statement.
    const QString codigo = InputBox(QString::fromUtf8("Digite o código da empresa no SAP:"), QString::fromUtf8("Código SAP"), proposto,
                                    kTamanhoCodigoSAP)
                               .trimmed();
    if (TextoEmBranco(codigo)) {
        MsgBox(QString::fromUtf8("Código inválido!"));
        return;
    }
    long long linhas = 0;
    try {
        linhas = ExecutaGuardado(ConexaoAberta(cnLocal), QStringLiteral("UPDATE ") + kTabela + QStringLiteral(" SET CODIGO_SAP=")
                                                             + SqlQuote(codigo) + QStringLiteral(" WHERE IDEMPRESA=")
                                                             + QString::number(m_idEmpresa));
    } catch (const std::exception& e) {
        GravaLog(Name() + QStringLiteral(".lblIDEmpresa_Click - Erro: ") + DescricaoErro(e));
        return;
    }
    // A company deleted meanwhile took no code: never told as registered.
    if (linhas == 0) {
        MsgBox(AvisoRegistroExcluido(QString::fromUtf8("Esta empresa foi excluída")), vbExclamation);
        return;
    }
    defineLegenda(codigo);
    MsgBox(QString::fromUtf8("Código SAP '") + codigo + QStringLiteral("' cadastrado com sucesso!"));
}

void frmEmpresasEdit::frmBaaN_DblClick()
{
    Form* sap = CarregaJanelaLivre(kSAP);
    if (!sap)
        return;
    chama(sap, "SetCompany", m_idEmpresa, txtNomeFantasia->text());
    sap->exec();
    MostraDadosSAP();
}

// ---------------------------------------------------------------------------------------------
// Windows of the company

bool frmEmpresasEdit::salvaAntesDeAbrir()
{
    if (!m_alterado)
        return true;
    // A refused save has told why and put the focus on the field to correct: another window over it
    // would hide both, and the input stays unsaved (the close question still guards it).
    if (!Atualizar_Dados_Empresa())
        return false;
    m_alterado = false;
    return true;
}

void frmEmpresasEdit::cmdContratos_Click()
{
    // A window open further back is told before the company's input is saved for it.
    if (!JanelaLivre(kContratos) || !salvaAntesDeAbrir())
        return;
    if (m_idEmpresa <= 0)
        return;
    lngContextoTela = ctContratos;
    if (Form* f = CarregaJanelaLivre(kContratos)) {
        chama(f, "RecebeIdEmpresaContratos", m_idEmpresa);
        f->exec();
    }
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    lngContextoTela = ctEmpresaEdit;
}

void frmEmpresasEdit::cmdContas_Click()
{
    if (m_idEmpresa < 1 || !JanelaLivre(kContas) || !salvaAntesDeAbrir())
        return;
    if (Form* f = CarregaJanelaLivre(kContas)) {
        chama(f, "RecebeEmpresa", m_idEmpresa);
        f->exec();
    }
}

void frmEmpresasEdit::cmdOrdemProducao_Click()
{
    if (!JanelaLivre(kListaOP) || !salvaAntesDeAbrir())
        return;
    lngContextoTela = ctOrdensProducao;
    if (m_idEmpresa > 0) {
        if (Form* f = CarregaJanelaLivre(kListaOP)) {
            chama(f, "RecebeIdEmpresaOrdemProd", m_idEmpresa);
            chama(f, "RecebeNomeEmpresaOP", txtNomeFantasia->text());
            f->exec();
        }
    }
    lngContextoTela = ctEmpresaEdit;
}

void frmEmpresasEdit::cmdSATs_Click()
{
    if (Form* f = CarregaJanelaLivre(kSATs)) {
        f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(m_idEmpresa));
        f->exec();
    }
}

void frmEmpresasEdit::cmdOfertas_Click()
{
    if (Form* f = CarregaJanelaLivre(kOfertas)) {
        f->setProperty("lngIDEmpresa", QVariant::fromValue<qlonglong>(m_idEmpresa));
        f->exec();
    }
}

void frmEmpresasEdit::cmdHistorico_Click()
{
    // The invoice history of the whole company: no contract; one open further up keeps what it lists.
    if (Form* f = CarregaJanelaLivre(kHistorico)) {
        chama(f, "RecebeEmpresa", m_idEmpresa);
        f->exec();
    }
}

void frmEmpresasEdit::cmdImpressao_Click()
{
    Form* escolha = CarregaJanelaLivre(kTipoPrint);
    if (!escolha)
        return;
    escolha->exec();
    const int tipo = escolha->property("BotaoTipoPrint").toInt();
    Forms::unload(kTipoPrint);
    if (tipo == 1) {
        if (Form* etiqueta = CarregaJanelaLivre(kEtiqueta)) {
            chama(etiqueta, "RecebeIdEmpresaEtiq", m_idEmpresa);
            etiqueta->exec();
        }
    } else if (tipo == 2) {
        // The sheet takes the first three contacts as the grid shows them: a grid whose read failed
        // would print a company without contacts.
        if (RecusaImprimirLeituraIncompleta(GridEX1, QString::fromUtf8("a ficha não foi impressa.")))
            return;
        QVector<ContatoFicha> contatos;
        for (int linha = 0; linha < GridEX1->numeroLinhas() && contatos.size() < 3; ++linha) {
            ContatoFicha c;
            for (int col = 0; col < 5; ++col)
                c << GridEX1->modelo()->index(linha, col).data().toString();
            contatos << c;
        }
        ImprimeFichaCompleta(m_idEmpresa, contatos, this);
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

void frmEmpresasEdit::ConfiguraGridEXContatos()
{
    GridEX1->setNumeroRegistros(0);
    GridEX1->limpaColunas();
    GridEX1->adicionaColuna(QStringLiteral("Nome"), QStringLiteral("NOME"), 2570);
    GridEX1->adicionaColuna(QStringLiteral("Telefone"), QStringLiteral("FONE"), 1200);
    GridEX1->adicionaColuna(QStringLiteral("Cargo"), QStringLiteral("CARGO"), 1800);
    GridEX1->adicionaColuna(QStringLiteral("EMail"), QStringLiteral("EMAIL"), 2100);
    GridEX1->adicionaColuna(QStringLiteral("Celular"), QStringLiteral("CELULAR"), 1200);
    GridEX1->setCoresAlternadas(QColor(Qt::white), QColor(0xF0, 0xF0, 0xF0));
    GridEX1->setLeitor([this](int reg, int col) -> QVariant {
        if (reg < 0 || reg >= m_contatos.size())
            return {};
        const Contato& c = m_contatos.at(reg);
        switch (col) {
        case 0: return c.nome;
        case 1: return c.telefone.trimmed();
        case 2: return c.cargo.trimmed();
        case 3: return c.email.trimmed();
        case 4: return c.celular.trimmed();
        default: return {};
        }
    });
    GridEX1->setLeitorChave([this](int reg) -> QVariant {
        return reg >= 0 && reg < m_contatos.size() ? QVariant::fromValue<qlonglong>(m_contatos.at(reg).id) : QVariant();
    });
}

void frmEmpresasEdit::BuscaContatos()
{
    try {
        if (!cnLocal)
            throw Falha{QStringLiteral("Sem conexão com o banco de dados")};
        auto rs = cnLocal->openRecordset(
            QStringLiteral("SELECT IDCONTATO, CONT_NOME, CONT_CARGO, ")
            + QStringLiteral(" CONT_EMAIL, CONT_CELULAR, CONT_TELEFONE ") + QStringLiteral(" FROM  QVR_CONTATOS")
            + QStringLiteral(" WHERE IDEMPRESA=") + QString::number(m_idEmpresa)
            + QStringLiteral(" ORDER BY Cont_Principal DESC, Cont_Nome"));
        if (rs->eof()) {
            GridEX1->setNumeroRegistros(0);
            return;
        }
        QVector<Contato> lidos;
        for (; !rs->eof(); rs->moveNext()) {
            Contato c;
            c.id = static_cast<long>(rs->field(QStringLiteral("IDCONTATO")).toLong());
            c.nome = rs->field(QStringLiteral("CONT_NOME")).toString();
            c.email = rs->field(QStringLiteral("CONT_EMAIL")).toString();
            c.cargo = rs->field(QStringLiteral("CONT_CARGO")).toString();
            c.telefone = rs->field(QStringLiteral("CONT_TELEFONE")).toString();
            c.celular = rs->field(QStringLiteral("CONT_CELULAR")).toString();
            lidos.append(c);
        }
        rs->close();
        m_contatos = lidos;
        GridEX1->setNumeroRegistros(static_cast<int>(m_contatos.size()));
    } catch (const Falha& f) {
        m_contatos.clear();
        GridEX1->falhaLeitura(Name() + QStringLiteral(".BuscaContatos - Erro: ") + f.descricao);
    } catch (const db::DbError& e) {
        m_contatos.clear();
        GridEX1->falhaLeitura(Name() + QStringLiteral(".BuscaContatos - Erro: ") + e.message());
    }
}

void frmEmpresasEdit::Excluir_Contato()
{
    const int reg = GridEX1->registroAtual();
    if (GridEX1->numeroRegistros() <= 0 || reg < 0 || reg >= m_contatos.size())
        return;
    const Contato c = m_contatos.at(reg);
    if (!ConfirmaExclusaoContato(c.id, c.nome))
        return;
    // Only while the contact still belongs to this company: one moved elsewhere meanwhile stays there.
    const ExclusaoContato r = ExcluiContato(c.id, m_idEmpresa, c.nome);
    if (!r.aviso.isEmpty())
        MsgBox(r.aviso, vbExclamation);
    if (r.excluido || !r.aviso.isEmpty()) {
        BuscaContatos();
        return;
    }
    GravaLog(Name() + QStringLiteral(".Excluir_Contato - Erro: ")
             + (cnLocal && !cnLocal->errors().isEmpty() ? cnLocal->errors().constLast() : QStringLiteral("DELETE recusado")));
}

void frmEmpresasEdit::cmdExcluirContatos_Click()
{
    Excluir_Contato();
}

void frmEmpresasEdit::cmdNovoContato_Click()
{
    if (!Forms::exists(kContatos))
        return;
    lngContextoTela = ctContatos;
    if (Form* f = AbreEditorRegistro(aeNovo, 0)) {
        chama(f, "RecebeIdEmpresa", m_idEmpresa);
        f->exec();
        Forms::unload(kContatos);
    }
    BuscaContatos();
    lngContextoTela = ctEmpresaEdit;
}

void frmEmpresasEdit::GridEX1_DblClick()
{
    const int reg = GridEX1->registroAtual();
    if (GridEX1->numeroRegistros() <= 0)
        return;
    if (reg >= 0 && reg < m_contatos.size() && Forms::exists(kContatos)) {
        lngContextoTela = ctContatos;
        if (Form* f = AbreEditorRegistro(aeEditar, m_contatos.at(reg).id)) {
            chama(f, "RecebeIdEmpresa", m_idEmpresa);
            // The principal rule applies to this company: only while the contact is still one of its own.
            EntregaValor(f, QStringLiteral("contato"), ContatoDaEmpresaEntregue(m_contatos.at(reg).id, m_idEmpresa));
            f->exec();
            Forms::unload(kContatos);
        }
        // What the contact editor saved, moved or copied shows at once.
        BuscaContatos();
        lngContextoTela = ctEmpresaEdit;
    }
    GridEX1->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Closing

bool frmEmpresasEdit::Form_Unload()
{
    lngTempoOcioso = 0;
    SalvaPosicaoForm(this);
    return true;
}
