#include "contracts/franchise/frmContratoAnexo.h"
#include "core/app/DonosEntregues.h"

#include "contracts/registry/modTelaContrato.h"
#include "contracts/franchise/rptAdendoContratual.h"
#include "contracts/monitoring/modCarregaContrato.h"
#include "contracts/monitoring/modGravaContrato.h"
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
#include "core/app/ValoresEntregues.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Command.h"
#include "core/db/HeldRead.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/CabeNaTela.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/reports/Relatorio.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/frmSearch.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/gateways/modExibeGateways.h"
#include "portal/services/modGateways.h"
#include "portal/services/modManutencaoGateway.h"
#include "portal/services/modPontosMedicao.h"
#include "service/frmTipoSAT.h"
#include "shell/modDireitos.h"

#if __has_include("billing/accounts/modContasCorrentes.h")
#include "billing/accounts/modContasCorrentes.h"
#define ANEXO_TEM_CONTA_CORRENTE 1
#else
#define ANEXO_TEM_CONTA_CORRENTE 0
#endif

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
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

REGISTRA_FORM(frmContratoAnexo);
REGISTRA_ABRIDOR_CONTRATO(tcAnexo, [](long num, long anexo) { ExibeFormContratoAnexo(num, anexo); });

namespace {

const QString kNomeAnexo = QStringLiteral("frmContratoAnexo");
const QString kLegendaAnexo = QStringLiteral("Anexo de Contrato de Franquia");
constexpr int kLinhasServicoCA = 6;

} // namespace

frmContratoAnexo::frmContratoAnexo() : Form(kNomeAnexo)
{
    setWindowTitle(kLegendaAnexo);
    montaTela();
}

void frmContratoAnexo::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    // The editor is laid out for its content: it keeps that size (no resizing or maximising into empty space).
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    // Company header, hidden: the contracting company's names for the caption and the addendum.
    fraEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
    fraEmpresa->setObjectName(QStringLiteral("fraEmpresa"));
    auto* ge = new QGridLayout(fraEmpresa);
    txtNomeFantasia = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtNomeFantasia"), 0, true);
    txtRazaoSocial = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtRazaoSocial"), 0, true);
    txtTelefone = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtTelefone"), 0, true);
    txtFax = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtFax"), 0, true);
    txtCidade = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtCidade"), 0, true);
    txtCNPJ = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtCNPJ"), 0, true);
    txtIE = NovaCaixaContrato(fraEmpresa, QStringLiteral("txtIE"), 0, true);
    int c = 0;
    for (QLineEdit* t : {txtNomeFantasia, txtRazaoSocial, txtTelefone, txtFax, txtCidade, txtCNPJ, txtIE})
        ge->addWidget(t, 0, c++);
    fraEmpresa->setVisible(false);
    raiz->addWidget(fraEmpresa);

    // Contract data.
    fraContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    fraContrato->setObjectName(QStringLiteral("fraContrato"));
    auto* gc = new QGridLayout(fraContrato);
    txtNumContrato = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumContrato"), 80, true);
    txtNumAnexo = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumAnexo"), 60);
    imgBack = new QToolButton(fraContrato);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->setArrowType(Qt::LeftArrow);
    imgBack->setToolTip(QStringLiteral("Anexo anterior"));
    imgNext = new QToolButton(fraContrato);
    imgNext->setObjectName(QStringLiteral("imgNext"));
    imgNext->setArrowType(Qt::RightArrow);
    imgNext->setToolTip(QString::fromUtf8("Próximo anexo"));
    txtDescricao = NovaCaixaContrato(fraContrato, QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(150);
    cboContato = NovoComboContrato(fraContrato, QStringLiteral("cboContato"));
    cboGerente = NovoComboContrato(fraContrato, QStringLiteral("cboGerente"));
    cmdMostraGerente = NovoBotaoContrato(fraContrato, QStringLiteral("cmdMostraGerente"), QStringLiteral("Mostra Gerente"));
    montaDatas(fraContrato);
    cboPlano = NovoComboContrato(fraContrato, QStringLiteral("cboPlano"));
    cboAcesso = NovoComboContrato(fraContrato, QStringLiteral("cboAcesso"));
    cboInstalacao = NovoComboContrato(fraContrato, QStringLiteral("cboInstalacao"));
    cboStartup = NovoComboContrato(fraContrato, QStringLiteral("cboStartup"));
    cboPropEqptos = NovoComboContrato(fraContrato, QStringLiteral("cboPropEqptos"));
    chkNFInstalacao = new QCheckBox(QString::fromUtf8("NF para Local/Instalação"), fraContrato);
    chkNFInstalacao->setObjectName(QStringLiteral("chkNFInstalacao"));
    chkProforma = new QCheckBox(QStringLiteral("Contrato Proforma"), fraContrato);
    chkProforma->setObjectName(QStringLiteral("chkProforma"));
    txtCodFin = NovaCaixaContrato(fraContrato, QStringLiteral("txtCodFin"), 100);
    // As long as CodFinanceiro holds.
    txtCodFin->setMaxLength(50);
    montaGateway(fraContrato);

    int r = 0;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contrato:")), r, 0);
    gc->addWidget(txtNumContrato, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Anexo:")), r, 2);
    auto* nav = new QHBoxLayout;
    nav->addWidget(imgBack);
    nav->addWidget(txtNumAnexo);
    nav->addWidget(imgNext);
    gc->addLayout(nav, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Descrição:")), r, 4);
    gc->addWidget(txtDescricao, r, 5, 1, 3);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Contato:")), r, 0);
    gc->addWidget(cboContato, r, 1, 1, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Gerente:")), r, 4);
    gc->addWidget(cboGerente, r, 5, 1, 2);
    gc->addWidget(cmdMostraGerente, r, 7);
    ++r;
    poeDatas(gc, r);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Plano:")), r, 0);
    gc->addWidget(cboPlano, r, 1);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Acesso:")), r, 2);
    gc->addWidget(cboAcesso, r, 3);
    gc->addWidget(NovoRotuloContrato(fraContrato, QString::fromUtf8("Instalação:")), r, 4);
    gc->addWidget(cboInstalacao, r, 5);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Start-up:")), r, 6);
    gc->addWidget(cboStartup, r, 7);
    ++r;
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Equipamentos:")), r, 0);
    gc->addWidget(cboPropEqptos, r, 1);
    gc->addWidget(chkNFInstalacao, r, 2, 1, 2);
    gc->addWidget(chkProforma, r, 4);
    gc->addWidget(NovoRotuloContrato(fraContrato, QStringLiteral("Cód. Financeiro:")), r, 5);
    gc->addWidget(txtCodFin, r, 6);
    ++r;
    gc->addWidget(cmdControlador, r, 0);
    poeGateway(gc, r, 1);
    raiz->addWidget(fraContrato);

    // Installation site.
    fraInstalacao = new QGroupBox(QString::fromUtf8("Local de Instalação"), this);
    fraInstalacao->setObjectName(QStringLiteral("fraInstalacao"));
    auto* gi = new QGridLayout(fraInstalacao);
    txtInstEmpresa = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstEmpresa"));
    cmdBuscaInst = NovoBotaoContrato(fraInstalacao, QStringLiteral("cmdBuscaInst"), QStringLiteral("Busca"));
    txtInstEndereco = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstEndereco"));
    txtInstBairro = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstBairro"));
    txtInstCidade = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstCidade"));
    txtInstCEP = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstCEP"), 95);
    txtInstCNPJ = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstCNPJ"), 150);
    txtInstIEst = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstIEst"), 130);
    txtInstEmail = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstEmail"));
    txtInstTelefone = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstTelefone"), 130);
    txtInstFax = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstFax"), 130);
    txtInstContato = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstContato"));
    txtInstCargo = NovaCaixaContrato(fraInstalacao, QStringLiteral("txtInstCargo"));
    for (QLineEdit* t : {txtInstEndereco, txtInstBairro, txtInstCidade, txtInstCEP, txtInstCNPJ, txtInstIEst, txtInstEmail,
                         txtInstTelefone, txtInstFax, txtInstContato, txtInstCargo})
        t->setReadOnly(true);
    lblInstEmpresa = NovoRotuloContrato(fraInstalacao, QStringLiteral("Empresa:"), QStringLiteral("lblInstEmpresa"));
    gi->addWidget(lblInstEmpresa, 0, 0);
    gi->addWidget(txtInstEmpresa, 0, 1, 1, 3);
    gi->addWidget(cmdBuscaInst, 0, 4);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QString::fromUtf8("Endereço:")), 1, 0);
    gi->addWidget(txtInstEndereco, 1, 1, 1, 3);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Bairro:")), 1, 4);
    gi->addWidget(txtInstBairro, 1, 5);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Cidade:")), 2, 0);
    gi->addWidget(txtInstCidade, 2, 1);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("CEP:")), 2, 2);
    gi->addWidget(txtInstCEP, 2, 3);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("CNPJ:")), 2, 4);
    gi->addWidget(txtInstCNPJ, 2, 5);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QString::fromUtf8("Insc. Est.:")), 3, 0);
    gi->addWidget(txtInstIEst, 3, 1);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Telefone:")), 3, 2);
    gi->addWidget(txtInstTelefone, 3, 3);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Fax:")), 3, 4);
    gi->addWidget(txtInstFax, 3, 5);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Contato:")), 4, 0);
    gi->addWidget(txtInstContato, 4, 1);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Cargo:")), 4, 2);
    gi->addWidget(txtInstCargo, 4, 3);
    gi->addWidget(NovoRotuloContrato(fraInstalacao, QStringLiteral("Email:")), 4, 4);
    gi->addWidget(txtInstEmail, 4, 5);
    raiz->addWidget(fraInstalacao);

    // The six service lines and their totals.
    montaLinhasServico(this, kLinhasServicoCA);
    acompanhaTotais(this, &ValorNegociado);
    fraServicos = quadroServicos;
    raiz->addWidget(fraServicos);

    // Partners and notes.
    montaParceiros(this);
    fraOutros = quadroParceiros;
    raiz->addWidget(fraOutros);

    // Buttons.
    auto* barra = new QHBoxLayout;
    cmdSalvar = NovoBotaoContrato(this, QStringLiteral("cmdSalvar"), QStringLiteral("&Salvar"));
    cmdRetificar = NovoBotaoContrato(this, QStringLiteral("cmdRetificar"), QStringLiteral("Re&tificar"));
    cmdRescindir = NovoBotaoContrato(this, QStringLiteral("cmdRescindir"), QStringLiteral("&Rescindir"));
    cmdImpressao = NovoBotaoContrato(this, QStringLiteral("cmdImpressao"), QStringLiteral("&Imprimir"));
    cmdFatEmit = NovoBotaoContrato(this, QStringLiteral("cmdFatEmit"), QStringLiteral("A Faturar"));
    cmdPagtos = NovoBotaoContrato(this, QStringLiteral("cmdPagtos"), QStringLiteral("Faturados"));
    // "&Salvar" keeps Alt+S: the service order's button takes its second letter.
    cmdSAT = NovoBotaoContrato(this, QStringLiteral("cmdSAT"), QStringLiteral("S&AT"));
    cmdReajuste = NovoBotaoContrato(this, QStringLiteral("cmdReajuste"), QStringLiteral("Rea&juste"));
    cmdCopiar = NovoBotaoContrato(this, QStringLiteral("cmdCopiar"), QStringLiteral("&Copiar Anexo"));
    cmdSair = NovoBotaoContrato(this, QStringLiteral("cmdSair"), QStringLiteral("Sai&r"));
    for (QPushButton* b : {cmdSalvar, cmdRetificar, cmdRescindir, cmdImpressao, cmdFatEmit, cmdPagtos, cmdSAT, cmdReajuste, cmdCopiar})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(cmdSair);
    raiz->addLayout(barra);
    // Taller than a small screen: the annex scrolls, its buttons stay in sight.
    CabeNaTela(this, barra);

    for (QLineEdit* t : {txtDescricao, txtDataInicio, txtDataFinal, txtDataBase, txtCodFin, txtNumAnexo})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    // Percentages are typed as they are written, and read whole at the save.
    for (QLineEdit* t : {txtComissao1, txtComissao2})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    for (QWidget* w : std::initializer_list<QWidget*>{TotalMensal, lblTaxaAdesao, lblControlador})
        w->installEventFilter(this);
    for (int i = 0; i < txtQtde.size(); ++i)
        AoSairDaCaixa(txtQtde[i], [this, i] {
            txtQtde_LostFocus(i);
            return true;
        });
    AoSairDaCaixa(txtInstEmpresa, [this] {
        txtInstEmpresa_LostFocus();
        return true;
    });
    AoDuploClique(fraContrato, [this] { fraContrato_DblClick(); });
    for (QWidget* w : std::initializer_list<QWidget*>{lblInstEmpresa, txtInstEmpresa})
        AoDuploClique(w, [this] { txtInstEmpresa_DblClick(); });

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdRetificar, &QPushButton::clicked, this, [this] { cmdRetificar_Click(); });
    connect(cmdRescindir, &QPushButton::clicked, this, [this] { cmdRescindir_Click(); });
    connect(cmdImpressao, &QPushButton::clicked, this, [this] { cmdImpressao_Click(); });
    connect(cmdFatEmit, &QPushButton::clicked, this, [this] { cmdFatEmit_Click(); });
    connect(cmdPagtos, &QPushButton::clicked, this, [this] { cmdPagtos_Click(); });
    connect(cmdSAT, &QPushButton::clicked, this, [this] { cmdSAT_Click(); });
    connect(cmdReajuste, &QPushButton::clicked, this, [this] { cmdReajuste_Click(); });
    connect(cmdCopiar, &QPushButton::clicked, this, [this] { cmdCopiar_Click(); });
    connect(cmdControlador, &QPushButton::clicked, this, [this] { cmdControlador_Click(); });
    connect(cmdBuscaInst, &QPushButton::clicked, this, [this] { cmdBuscaInst_Click(); });
    connect(cmdMostraGerente, &QPushButton::clicked, this, [this] { MarcaLeituraContrato(this, MostraGerentesContrato(this, m_idGerente)); });
    connect(imgBack, &QToolButton::clicked, this, [this] { imgBack_Click(); });
    connect(imgNext, &QToolButton::clicked, this, [this] { imgNext_Click(); });
    connect(cmdSair, &QPushButton::clicked, this, [this] { unload(); });
}

void frmContratoAnexo::Form_Load()
{
    PreencheCbosServico(this);
    PreencheCboPlano(this);
    PreencheCboAcesso(this);
    PreencheCboInstalacao(this);
    PreencheCboStartup(this);
    PreencheCboPropEqptos(this);
    // A partner or executive list read in part shows no stored choice, and a save would write 0 for it.
    bool leuSuporte = true, leuComissao = true, leuGerente = true;
    PreencheCboSuporte(this, &leuSuporte);
    PreencheCboComissao(this, &leuComissao);
    PreencheCboGerente(this, &leuGerente);
    MarcaLeituraContrato(this, leuSuporte && leuComissao && leuGerente);
    cboPlano->setCurrentIndex(pcSpecial);
    cboAcesso->setCurrentIndex(0);
    // A new annex's dates; its base date follows only when the defaults apply (aplicaPadroesNovo).
    const QDateTime hoje = rt::Date();
    txtDataInicio->setText(rt::Format(hoje, u"dd/mm/yyyy"));
    txtDataFinal->setText(rt::Format(rt::DateAdd(u"d", -1, rt::DateAdd(u"m", 36, hoje)), u"dd/mm/yyyy"));
    fraEmpresa->setVisible(false);
    for (int i = 0; i < kLinhasServicoCA; ++i)
        connect(cboServico[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i](int) { cboServico_Click(i); });
    TotalMensal->setVisible(!bolModoDiscreto);
}

void frmContratoAnexo::RecebeIdEmpresaContAnexo(long lngIdEmp) { m_idEmpresa = lngIdEmp; }

void frmContratoAnexo::DefineParReajuste(short Indice, short Frequencia, const QDateTime& Database)
{
    m_indiceReaj = Indice;
    m_freqReaj = Frequencia;
    m_dataBaseReaj = Database;
}

void frmContratoAnexo::Form_Activate()
{
    if (!m_ativado) {
        m_ativado = true;
        if (m_acao == 1)
            aplicaPadroesNovo();
        else if (m_acao == 2) {
            ativacaoEdicao();
            m_instantaneo = InstantaneoDe(colunas());
        }
    }
    if (!m_retificando && !cmdRetificar->isHidden())
        HabilitaEdicao(false);
    cmdImpressao->setEnabled(VerificaDireito(dirContratosClientes));
    const bool gerente = VerificaUsuarioGerente();
    imgBack->setVisible(gerente);
    imgNext->setVisible(gerente);
}

void frmContratoAnexo::aplicaPadroesNovo()
{
    cmdRetificar->setVisible(false);
    cmdRescindir->setEnabled(false);
    cmdSAT->setVisible(false);
    cmdCopiar->setVisible(false);
    txtNumAnexo->setEnabled(false);
    cboInstalacao->setCurrentIndex(1);
    txtDataBase->setText(txtDataInicio->text());
    txtComissao1->setText(QStringLiteral("0,0"));
    txtComissao2->setText(QStringLiteral("0,0"));
    if (m_idEmpresaInst <= 0)
        m_idEmpresaInst = m_idEmpresa;
    // The readjustment of an annex is its franchise's: one that could not be read is no index 0.
    if (!m_dataBaseReaj.isValid()) {
        const QDateTime hoje = rt::Date();
        MarcaLeituraContrato(this, ReajusteDaFranquiaNovo(this, long(NumeroCaixaContrato(txtNumContrato->text())), m_indiceReaj, m_freqReaj,
                                                          m_dataBaseReaj, hoje));
    }
    carregaInstalacao(m_idEmpresaInst);
    if (lngIdController == 0)
        lblControlador->setText(semGateway());
    atualizaLegendaControlador();
    HabilitaEdicao(true);
    CalculaTotAnexo();
}

void frmContratoAnexo::ativacaoEdicao()
{
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const long anexo = long(NumeroCaixaContrato(txtNumAnexo->text()));
    txtNumAnexo->setEnabled(false);
    m_kitOriginal = cboStartup->currentIndex();
    // What the activation reads besides the row is what the save writes or works from: a read that
    // failed leaves the editor unread, and its save refuses.
    bool leuInst = true, leuGw = true, leuGerente = true, leuDemo = true, leuExtras = true, leuModelo = true;
    m_idEmpresaInst = RetornaEmpresaInst(numero, anexo, &leuInst);
    if (leuInst)
        carregaInstalacao(m_idEmpresaInst);
    lngIdController = RetornaControllerID(numero, anexo, &leuGw);
    long gerente = BuscaGerente(numero, anexo, &leuGerente);
    if (leuGerente && gerente <= 0 && lngIdController > 0)
        gerente = RetornaGerenteID(lngIdController, &leuGerente);
    // A contract without an executive shows none, so that no save gives it the first one listed.
    cboGerente->setCurrentIndex(RetornaGerenteIndex(this, gerente));
    m_idGerente = gerente;
    m_diasDemo = RetornaDiasDemo(numero, anexo, &leuDemo);
    BuscaExtrasContrato(numero, anexo, this, &leuExtras);
    ModeloContrato = BuscaModeloContrato(numero, &leuModelo);
    MarcaLeituraContrato(this, leuInst && leuGw && leuGerente && leuDemo && leuExtras && leuModelo);
    lngIdControllerOriginal = lngIdController;
    mostraRescisao();
    cmdRetificar->setVisible(true);
    atualizaLegendaControlador();
}

void frmContratoAnexo::carregaInstalacao(long idEmpresa)
{
    // The installation block and, for a new annex, the description come from the company.
    const QString descricao = txtDescricao->text();
    bool leu = true;
    std::optional<QString> nomeFantasia;
    CarregaDadosEmpresaAnexo(idEmpresa, this, &leu, &nomeFantasia);
    MarcaLeituraContrato(this, leu);
    if (m_acao != 1 || !leu)
        return;
    // The new annex names the company as read: its save refuses once another workstation deleted it
    // or, when the description was made from its trade name, renamed it.
    if (!nomeFantasia) {
        EsqueceValor(this, QStringLiteral("instalacao"));
        return;
    }
    QString condicao = QStringLiteral("1=1");
    if (txtDescricao->text() != descricao)
        condicao = QStringLiteral("ISNULL(EMP_NomeFantasia, '')=") + SqlQuote(*nomeFantasia);
    EntregaValor(this, QStringLiteral("instalacao"),
                 {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + QString::number(idEmpresa), condicao,
                  QString::fromUtf8("A empresa da instalação foi alterada"), QString::fromUtf8("A empresa da instalação foi excluída")});
}

void frmContratoAnexo::atualizaLegendaControlador()
{
    mostraGateway(lngIdController, m_acao == 2);
    cmdControlador->setText(legendaBotaoGateway());
}

void frmContratoAnexo::HabilitaEdicao(bool habilita)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QRadioButton*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->setEnabled(habilita);
    }
    // The gateway label is a link to the gateway's details unless there is none or the details
    // window is the one that opened this editor.
    const bool link = lngIdController != 0 && !VerificaFormCarregado(QStringLiteral("frmDetalhesGW"));
    lblControlador->setEnabled(link);
    QPalette pal = lblControlador->palette();
    pal.setColor(QPalette::WindowText, link ? palette().color(QPalette::Highlight) : QColor(Qt::blue));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, link ? palette().color(QPalette::Highlight) : QColor(Qt::blue));
    lblControlador->setPalette(pal);
    lblControlador->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    cmdControlador->setEnabled(habilita);
    cmdBuscaInst->setEnabled(habilita);
    cmdSalvar->setEnabled(habilita);
    cmdRescindir->setEnabled(habilita);
    cmdRetificar->setEnabled(!habilita);
    if (habilita)
        cmdSalvar->setFocus();
    else
        cmdRetificar->setFocus();
    cmdImpressao->setEnabled(true);
    txtNumAnexo->setEnabled(false);
    bool proforma = false;
    for (long id : kUsuariosProforma)
        proforma = proforma || id == lngIDUsuario;
    chkProforma->setEnabled(habilita && proforma);
}

void frmContratoAnexo::CalculaTotAnexo() { somaTotaisServico(ValorNegociado); }

void frmContratoAnexo::cboServico_Click(int linha)
{
    if (linha == 0)
        cmdControlador->setText(legendaBotaoGateway());
    // Prices come from the franchise's model only while the annex is being written.
    if (!(m_acao == 1 || m_retificando))
        return;
    ValorEntregue preco;
    if (!aplicaPrecoServico(linha, ModeloContrato, &preco))
        return;
    // The prices the line copied, as read: the save refuses once another workstation changed them.
    const QString nome = QStringLiteral("preco") + QString::number(linha);
    if (preco.tabela.isEmpty())
        EsqueceValor(this, nome);
    else
        EntregaValor(this, nome, preco);
    CalculaTotAnexo();
}

void frmContratoAnexo::txtQtde_LostFocus(int linha)
{
    confereQtde(linha);
    CalculaTotAnexo();
}

void frmContratoAnexo::txtInstEmpresa_LostFocus()
{
    const QString t = txtInstEmpresa->text().trimmed();
    if (!TextoEmBranco(t) && SoDigitos(t) && !txtInstEmpresa->isReadOnly()) {
        m_idEmpresaInst = long(t.toLongLong());
        carregaInstalacao(m_idEmpresaInst);
    }
}

void frmContratoAnexo::cmdBuscaInst_Click()
{
    const long id = EscolheEmpresa(txtInstEmpresa->text());
    if (id <= 0)
        return;
    m_idEmpresaInst = id;
    carregaInstalacao(id);
}

bool frmContratoAnexo::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (alvo == TotalMensal) {
            TotalMensal_DblClick();
        } else if (alvo == lblTaxaAdesao) {
            lblTaxaAdesao_DblClick();
        } else if (alvo == lblControlador) {
            // The gateway label's double-click is its own: taken here, it never goes on to the frame
            // around it, which would show the contract's row as well.
            lblControlador_DblClick();
            return true;
        }
    }
    return Form::eventFilter(alvo, e);
}

void frmContratoAnexo::fraContrato_DblClick() { MostraLinhaContrato(m_idContrato); }

// The company whose name the editor shows is the installation's (the contracting franchise's header is hidden).
void frmContratoAnexo::txtInstEmpresa_DblClick() { AbreEmpresaDoContrato(m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa); }

void frmContratoAnexo::lblControlador_DblClick()
{
    if (m_idContrato <= 0 || lngIdController <= 0)
        return;
    ExibeFormDetalhesGW(lngIdController);
}

void frmContratoAnexo::TotalMensal_DblClick()
{
    if (!txtDataBase->isEnabled() || !VerificaDireito(dirContratosClientes))
        return;
    NegociaValorContrato(3, m_idContrato, long(NumeroCaixaContrato(txtNumContrato->text())), long(NumeroCaixaContrato(txtNumAnexo->text())),
                         ValorNegociado, DataBaseNegociada, TotalMensal->text(), txtDataBase->text(), kNomeAnexo);
    CalculaTotAnexo();
}

void frmContratoAnexo::lblTaxaAdesao_DblClick()
{
    if (!txtDescricao->isEnabled())
        return;
    pedeParcelasAdesao(txtObsContrato);
}

void frmContratoAnexo::cmdRetificar_Click()
{
    if (!PodeRetificarContrato(vbCritical))
        return;
    HabilitaEdicao(true);
    CalculaTotAnexo();
    m_totalMensalAntes = NumeroCaixaContrato(TotalMensal->text());
    m_retificando = true;
}

void frmContratoAnexo::cmdRescindir_Click()
{
    // The dialog proposes the annex's rescission date, else today.
    const QDateTime atual = DataCaixaContrato(txtRescisao->text());
    QString data;
    if (PedeRescisaoContrato(atual.isValid() ? atual : rt::Date(), data)
        && ConfirmaRescisaoContrato(txtRescisao, data))
        cmdSalvar_Click();
}

void frmContratoAnexo::cmdControlador_Click()
{
    if (!precisaGateway()) {
        if (PedeDataEntregaContrato(lblControlador, entregaDigitada))
            cmdSalvar_Click();
        return;
    }
    if (lngIdController <= 0 && Forms::exists(QStringLiteral("frmBaixaOP"))) {
        const long gw = PedeEntregaGateway(m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa, m_idContrato, false, kNomeAnexo, entregaDigitada);
        if (gw > 0) {
            lngIdController = gw;
            atualizaLegendaControlador();
        }
        return;
    }
    PedeGatewayLivre(3);
    atualizaLegendaControlador();
}

void frmContratoAnexo::cmdImpressao_Click() { ImprimeAdendoContratual(); }

void frmContratoAnexo::abreFaturas(bool passados)
{
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const long anexo = long(NumeroCaixaContrato(txtNumAnexo->text()));
    if (chkNFInstalacao->isChecked()) {
        const QString nome = QStringLiteral("frmFaturasEmit");
        Form* f = CarregaJanelaLivre(nome);
        if (!f)
            return;
        QMetaObject::invokeMethod(f, "RecebeParametros", Q_ARG(long, numero), Q_ARG(long, anexo), Q_ARG(bool, true),
                                  Q_ARG(bool, passados));
        f->exec();
        Forms::unload(nome);
        return;
    }
    const QString nome = QStringLiteral("frmContasCorrentes");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    ChamaMembroContrato(f, "RecebeEmpresa", m_idEmpresa, kNomeAnexo);
    QMetaObject::invokeMethod(f, "RecebeParametros", Q_ARG(bool, passados), Q_ARG(long, numero), Q_ARG(long, anexo),
                              Q_ARG(long, m_idContrato), Q_ARG(bool, true));
    bool leuEmpresa = true;
    // The ledger's header shows the company: one that could not be read is marked so (its header frame).
    CarregaDadosEmpresa(m_idEmpresa, f, &leuEmpresa);
    if (!leuEmpresa)
        MsgBox(QString::fromUtf8("Não foi possível ler os dados da empresa do contrato: o cabeçalho não os mostra."), vbExclamation);
    f->setWindowTitle(QStringLiteral("Contrato ") + QString::number(numero) + u'/' + rt::Format(double(anexo), u"##000")
                      + QStringLiteral(" - ") + txtNomeFantasia->text().trimmed());
    if (auto* l = f->findChild<QLabel*>(QStringLiteral("Label8")))
        l->setText(passados ? QString::fromUtf8("Histórico de Faturamentos") : QStringLiteral("Faturas a Emitir"));
    f->exec();
    Forms::unload(nome);
}

void frmContratoAnexo::cmdFatEmit_Click() { abreFaturas(false); }

void frmContratoAnexo::cmdPagtos_Click() { abreFaturas(true); }

void frmContratoAnexo::cmdSAT_Click()
{
    if (m_idContrato <= 0)
        return;
    OrigemSATGateway o;
    o.idContrato = m_idContrato;
    o.numContrato = long(NumeroCaixaContrato(txtNumContrato->text()));
    o.numAnexo = long(NumeroCaixaContrato(txtNumAnexo->text()));
    o.idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;
    o.idEmpresaCont = m_idEmpresa;
    o.idController = lngIdController;
    AbreSATGateway(o, Name());
}

void frmContratoAnexo::cmdReajuste_Click()
{
    const QString nome = QStringLiteral("frmReajustes");
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    const QDateTime base = m_dataBaseReaj.isValid() ? m_dataBaseReaj : DataCaixaContrato(txtDataInicio->text());
    QMetaObject::invokeMethod(f, "RecebeDadosReajuste", Q_ARG(double, NumeroCaixaContrato(TotalMensal->text())), Q_ARG(QDateTime, base),
                              Q_ARG(QDateTime, rt::Date()), Q_ARG(int, int(m_indiceReaj)),
                              Q_ARG(int, int(m_freqReaj)));
    f->exec();
    Forms::unload(nome);
}

bool frmContratoAnexo::Form_Unload()
{
    m_numeroDaCopia.devolve();
    return true;
}

void frmContratoAnexo::cmdCopiar_Click()
{
    // A new annex of the same franchise, prefilled from this one, under the next annex number.
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const long proximo = BuscaNumProxAnexo(numero);
    if (proximo <= 0) {
        MsgBox(QString::fromUtf8("Não foi possível obter um número para o novo anexo. Tente novamente."), vbExclamation);
        return;
    }
    m_numeroDaCopia.troca(numero, proximo);
    txtNumAnexo->setText(rt::Format(double(proximo), u"#####000"));
    m_acao = 1;
    m_idContrato = 0;
    m_instantaneo.reset();
    m_retificando = false;
    lngIdController = 0;
    lngIdControllerOriginal = 0;
    ValorNegociado = 0;
    DataBaseNegociada = QDateTime();
    txtRescisao->setText(QString::fromUtf8("Não Definida"));
    txtRescisao->setVisible(false);
    txtDataBase->setVisible(true);
    cmdRetificar->setVisible(false);
    cmdCopiar->setVisible(false);
    cmdSAT->setVisible(false);
    atualizaLegendaControlador();
    HabilitaEdicao(true);
    cmdRescindir->setEnabled(false);
    CalculaTotAnexo();
}

void frmContratoAnexo::imgBack_Click()
{
    const QString t = txtNumAnexo->text().trimmed();
    if (!rt::IsNumeric(t) || rt::Val(t) < 2)
        return;
    ReabreFormContratoAnexo(long(NumeroCaixaContrato(txtNumContrato->text())), long(rt::Val(t)) - 1);
}

void frmContratoAnexo::imgNext_Click()
{
    const QString t = txtNumAnexo->text().trimmed();
    if (!rt::IsNumeric(t))
        return;
    ReabreFormContratoAnexo(long(NumeroCaixaContrato(txtNumContrato->text())), long(rt::Val(t)) + 1);
}

bool frmContratoAnexo::valida()
{
    if (!podeGravar())
        return false;
    if (!ValoresLegiveisContrato(LinhasServicoContrato::caixasDeValor() + ParceirosContrato::caixasDeValor()))
        return false;
    if (!TextosCabemContrato(textosLongos(), m_instantaneo ? &*m_instantaneo : nullptr))
        return false;
    if (long(NumeroCaixaContrato(txtNumContrato->text())) <= 0) {
        MsgBox(QString::fromUtf8("Anexo sem contrato de franquia !!!"), vbExclamation);
        return false;
    }
    bool temServico = false;
    for (QComboBox* c : cboServico)
        temServico = temServico || ItemAtualContrato(c) > 0;
    if (!temServico) {
        MsgBox(QString::fromUtf8("Escolha ao menos um serviço para o anexo !!!"), vbExclamation);
        return false;
    }
    return true;
}

QList<ColunaContrato> frmContratoAnexo::colunas() const
{
    double totalAdesao = 0, totalMensal = 0;
    totaisServico(ValorNegociado, totalAdesao, totalMensal);
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    const QDateTime rescisao = DataCaixaContrato(txtRescisao->text());
    const QDateTime base = DataCaixaContrato(txtDataBase->text());
    const long idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;
    QList<ColunaContrato> col = {
        {QStringLiteral("IDEMPRESA_CONT"), QString::number(m_idEmpresa), true},
        {QStringLiteral("TIPO_CONTRATO"), QString::number(tcAnexo), true},
        {QStringLiteral("DATA_INTRODUCAO"), DataSqlContrato(rt::Now()), true},
        {QStringLiteral("DATA_FAT_ADESAO"), DataSqlContrato(rt::DataHora(QDate(1900, 1, 1))), true},
        {QStringLiteral("BLOQUEIO"), QStringLiteral("0"), true},
        {QStringLiteral("STATUS_COBRANCA"), QStringLiteral("0"), true},
        {QStringLiteral("FAT_ULT3MESES"), QStringLiteral("0"), true},
        {QStringLiteral("PASSEVIP_ATIVO"), QStringLiteral("0"), true},
        // A new row starts with the gateway it was opened with; a change is written by the link.
        {QStringLiteral("CONTROLLERID"), QString::number(lngIdControllerOriginal), true},
        {QStringLiteral("QTDE_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("TIPO_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("PRECO_ADESAO_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("PRECO_MENSAL_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("IDEMPRESA_INST"), QString::number(idEmpresaInst)},
        {QStringLiteral("FATURA_EMPRESA_INST"), chkNFInstalacao->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Modelo_Contrato"), QString::number(ModeloContrato)},
        {QStringLiteral("KIT_STARTUP"), QString::number(qMax(0, cboStartup->currentIndex()))},
        {QStringLiteral("GerenteID"), QString::number(ItemAtualContrato(cboGerente))},
        {QStringLiteral("ID_PESSOA_CONTATO"), QString::number(ItemAtualContrato(cboContato))},
        {QStringLiteral("DATA_RESCISAO_CONT"), DataSqlContrato(rescisao.isValid() ? rescisao : dtaRescisaoAberta)},
        {QStringLiteral("PROPRIEDADE_EQPTOS"), QString::number(qMax(0, cboPropEqptos->currentIndex()))},
    };
    col += ColunasParceirosContrato(*this);
    col += QList<ColunaContrato>{
        {QStringLiteral("DATA_INICIO_CONT"), DataSqlContrato(inicio)},
        {QStringLiteral("DATA_FINAL_CONT"), DataSqlContrato(DataCaixaContrato(txtDataFinal->text()))},
        {QStringLiteral("DATA_BASE_REAJ"), DataSqlContrato(base.isValid() ? base : inicio)},
        {QStringLiteral("INDICE_REAJUSTE_CONT"), QString::number(m_indiceReaj)},
        {QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), QString::number(m_freqReaj)},
        {QStringLiteral("PLANO_CONT"), QString::number(qMax(0, cboPlano->currentIndex()))},
        {QStringLiteral("INSTALACAO_QVR"), QString::number(qMax(0, cboInstalacao->currentIndex()))},
        {QStringLiteral("TIPO_ACESSO_CONT"), QString::number(qMax(0, cboAcesso->currentIndex()))},
        {QStringLiteral("PROFORMA"), chkProforma->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Dias_Demonstracao"), QString::number(m_diasDemo)},
        {QStringLiteral("CodFinanceiro"), SqlQuote(txtCodFin->text().trimmed())},
        {QStringLiteral("DESCRICAO_CONT"), SqlQuote(txtDescricao->text())},
    };
    col += ColunasNotasTotaisContrato(*this, *this, totalMensal, totalAdesao);
    AcrescentaColunasServico(col, *this);
    return col;
}

void frmContratoAnexo::cmdSalvar_Click()
{
    if (m_salvando || !valida())
        return;
    const bool novo = m_acao == 1;
    const long gwNovo = lngIdController;
    const bool trocaGw = gwNovo != lngIdControllerOriginal;
    long gwAntigo = lngIdControllerOriginal;
    long donoVisto = 0;
    if (trocaGw && !PreparaTrocaGateway(novo ? 0 : m_idContrato, gwNovo, gwAntigo, &donoVisto))
        return;
    m_salvando = true;
    const bool primeiroGw = gwNovo > 0 && gwAntigo == 0 && trocaGw;
    const QString descricao = txtDescricao->text();
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    // The totals follow the lines as they stand, whatever was typed last.
    CalculaTotAnexo();
    double totalAdesao = 0, totalMensal = 0;
    totaisServico(ValorNegociado, totalAdesao, totalMensal);
    const long idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;
    const bool nfInstalacao = chkNFInstalacao->isChecked();
    // The company invoiced for the annex: the installation's when its box is ticked.
    const long idFaturada = nfInstalacao ? idEmpresaInst : m_idEmpresa;
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    long anexo = long(NumeroCaixaContrato(txtNumAnexo->text()));

    const bool apagaDados = gwNovo > 0 && trocaGw && PerguntaApagaDadosGateway();
    bool leuCobranca = true;
    const bool cobraDiferenca = !novo && m_retificando
        && PerguntaDiferencaAdesao(m_idContrato, numero, anexo, m_diasDemo, inicio, totalAdesao, &leuCobranca);
    if (!leuCobranca) {
        MsgBox(MsgCobrancaAdesaoNaoLida(QStringLiteral("anexo")), vbCritical);
        m_salvando = false;
        return;
    }

    const QDateTime entrega = DataEntregaContrato(entregaDigitada, gwNovo > 0);

    QList<ColunaContrato> col = colunas();
    if (entrega.isValid())
        col.append({QStringLiteral("DATA_ENTREGA"), DataSqlContrato(entrega)});

    bool portalTrocado = false, mudouLinha = true;
    ContratoGravado antes, gravado;
    bool proRataConferida = true;
    VinculoPortalAnterior anterior;
    QString falha, entregue;
    // The portal's share of the save (the change's occurrences, the delivery data, the gateway's link,
    // site, plan and coordinates, the point's franchise group) goes with its transaction: noted in it
    // and sent once it committed, or taken back with it.
    std::optional<PortalDaAcao> portal;
    portal.emplace(PortalDaAcao::Recusa::Fila);
    const bool gravou = GravaTransacaoContrato(kNomeAnexo + QStringLiteral(".cmdSalvar_Click"), [&](db::Connection& c) {
        // The franchise the window that opened this editor handed it, as that window read it.
        entregue = ConfereEntregues(c, this);
        if (!entregue.isEmpty())
            throw ErroConversao(entregue);
        if (novo) {
            // A new annex is the company's the window was opened for, while that company still exists.
            entregue = ConfereValor(c, EmpresaEntregue(m_idEmpresa, QString::fromUtf8("A empresa deste contrato foi excluída")));
            if (!entregue.isEmpty())
                throw ErroConversao(entregue);
            // The number was reserved when the editor was opened; one taken meanwhile is replaced.
            anexo = AnexoLivreContrato(c, numero, anexo, txtNumAnexo, QStringLiteral("anexo"));
            col.prepend({QStringLiteral("NUM_ANEXO_CONT"), QString::number(anexo), true});
            col.prepend({QStringLiteral("NUM_CONTRATO_CONT"), QString::number(numero), true});
            long long id = 0;
            ExecutaComandoContrato(c, SqlInsereContrato(col), &id);
            bool leuChave = true;
            m_idContrato = id > 0 ? long(id) : BuscaIDContrato(numero, anexo, &leuChave);
            if (!leuChave || m_idContrato <= 0)
                throw ErroConversao(QStringLiteral("anexo gravado sem chave"));
        } else {
            // What another user may have stored since this editor opened, before this save writes.
            ConfereNumeroContrato(c, m_idContrato, numero, anexo);
            antes = LeContratoGravado(m_idContrato);
            // The lines and totals the pro-rata charge is asked from, as the window loaded them: changed
            // by another workstation since, the total before the rectification is not what it showed.
            if (m_retificando)
                proRataConferida = ProRataComoCarregada(c, m_linhas);
            // The gateway change as the window decided it, from the row as it loaded it: the gateway
            // it replaces (none for a first gateway: one another workstation linked meanwhile makes
            // this no first gateway), the lines and companies it is made for.
            if (trocaGw)
                ConfereGatewayCarregado(c, m_linhas);
            // Only what the user changed: a stored value the screen cannot show stays as it is.
            mudouLinha = AtualizaContratoAlterado(c, col, m_idContrato, m_instantaneo ? &*m_instantaneo : nullptr);
        }
        // The portal's link, written on its own before the portal's share is opened: a share the
        // portal refuses goes to the queue without taking the link back.
        if (trocaGw)
            TrocaGatewayContrato(c, m_idContrato, novo, gwNovo, anterior, portalTrocado, donoVisto);
        // The change's occurrences are owed with the row: a program ended after the commit still
        // records them (the replay sends them).
        if (trocaGw)
            RegistraOcorrenciasTrocaGateway(*portal, idEmpresaInst, gwAntigo, gwNovo);
        gravado = LeContratoGravado(m_idContrato);
        // The charge is made on the row as this save leaves it.
        if (m_retificando && !novo)
            GuardaProRataGravada(c, m_linhas, m_idContrato);
        // The delivery dialog's data of the gateway is owed with the row, as the occurrences are.
        if (entregaDigitada.doGateway && gravado.gateway > 0)
            DeveEntregaGateway(*portal, entregaDigitada, gravado.gateway, m_idContrato);
        // A new annex's link, and the gateway's site, plan and the installation company's coordinates
        // (again after a rectification that changed the row), from the rows as stored, owed with the
        // row: to the gateway the row holds, while the portal gives it to this annex. A value the portal
        // is to get that cannot be read stores nothing.
        if (gravado.gateway > 0 && (trocaGw || (m_retificando && mudouLinha))) {
            DeveGatewayContratoNoPortal(*portal, m_idContrato, gravado, novo && trocaGw, donoVisto,
                                        trocaGw || gravado.gerente != antes.gerente);
            DadosEmpresa dados;
            bool leuEmpresa = true;
            if (BuscaDadosEmpresa(gravado.empresaInst, dados, &leuEmpresa) > 0
                && !portal->deve(QStringLiteral("UPDATE CONTROLLERS SET Latitude=") + CoordenadaSQL(dados.Latitude) + QStringLiteral(", Longitude=")
                                 + CoordenadaSQL(dados.Longitude) + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(gravado.gateway)
                                 + GuardaGatewayDoContrato(m_idContrato)))
                throw ErroConversao(QString::fromUtf8("as coordenadas do gateway não foram anotadas para o portal"));
            if (!leuEmpresa)
                throw ErroConversao(QString::fromUtf8("as coordenadas da empresa da instalação não puderam ser lidas"));
        }
        // The first gateway's point joins the franchise's portal group (a group of 0: the franchise has
        // none), owed with the row: never point 0 on a guess.
        if (primeiroGw && gravado.gateway > 0) {
            bool lido = true;
            const long grupo = BuscaGrupoKPZ(numero, 0, &lido);
            const long ponto = lido && grupo > 0 ? RetornaSubstationID(gravado.gateway, &lido) : 0;
            if (!lido)
                throw ErroConversao(QString::fromUtf8("o grupo da franquia ou o ponto do gateway não pôde ser lido"));
            // A gateway without a point gives the group no member: point 0 is no point.
            if (grupo > 0 && ponto <= 0)
                throw ErroConversao(QString::fromUtf8("o gateway escolhido não tem ponto de medição para o grupo da franquia"));
            if (grupo > 0 && !portal->deve(ComandoPontoNoGrupo(ponto, grupo, gravado.gateway, m_idContrato)))
                throw ErroConversao(QString::fromUtf8("o grupo da franquia do ponto do gateway não foi anotado para o portal"));
        }
        if (primeiroGw) {
            FaturaAdesaoPrimeiroGateway(numero, anexo, idFaturada, descricao, totalAdesao, long(NumeroCaixaContrato(txtVezesAdesao->text())),
                                        inicio);
            // The start-up order goes with the first gateway, numbered as every service order is.
            if (IncluiSATStartup(idEmpresaInst, m_idContrato, descricao) <= 0)
                throw ErroConversao(QString::fromUtf8("a ordem de serviço de start-up do gateway não pôde ser gravada"));
        }
        // The difference from what is stored now: a rise another user charged meanwhile is not charged again.
        if (cobraDiferenca && totalAdesao > antes.totalAdesao) {
            const double diferenca = ArredondaCentavos(totalAdesao - antes.totalAdesao);
            if (nfInstalacao) {
                if (!IncluiFaturaRetificacaoAdesao(numero, anexo, idFaturada, descricao, diferenca, inicio))
                    throw ErroConversao(QString::fromUtf8("fatura da diferença de adesão recusada"));
            } else {
#if ANEXO_TEM_CONTA_CORRENTE
                double valor = diferenca;
                const QString texto = QString::fromUtf8("Retificação de Taxa de Adesão ") + descricao;
                if (!IncluiContaCorrente(m_idEmpresa, rt::Now(), numero, anexo, texto, valor,
                                         DetalhesFaturaContrato(numero, texto, valor), tmDebito))
                    throw ErroConversao(QString::fromUtf8("movimento da diferença de adesão recusado"));
#else
                throw ErroConversao(QString::fromUtf8("a conta corrente não está disponível nesta versão"));
#endif
            }
        }
    }, falha);

    if (!gravou) {
        portal.reset();
        const QString texto = FalhaGravacaoContrato(QStringLiteral("anexo"), falha, portalTrocado, m_idContrato, gwNovo, anterior);
        if (novo)
            m_idContrato = 0;
        if (!entregue.isEmpty())
            MsgBox(AvisoOutroUsuario(entregue), vbExclamation);
        else
            MsgBox(texto, vbCritical);
        m_salvando = false;
        unload();
        return;
    }

    // The row is stored: what its transaction owed the portal goes now (what the portal refuses waits
    // in its queue, and the user is told so).
    portal->envia();
    portal.reset();
    // The old data of the gateway the stored row holds, as the user asked.
    if (apagaDados && gravado.gateway > 0)
        ApagaDadosGatewayContrato(gravado.gateway);
    // The delivery the dialogs took is stored: the next save starts without it.
    entregaDigitada = {};
    if (!trocaGw && gravado.gateway != lngIdControllerOriginal)
        MsgBox(MsgGatewayTrocadoContrato(QStringLiteral("anexo"), lngIdControllerOriginal, gravado.gateway), vbExclamation);
    if (m_retificando && !novo && totalMensal != m_totalMensalAntes && ExisteFaturaContrato()) {
        // Charged on the row as this save left it, at the total the window showed before the
        // rectification; a row another workstation changed in between is not charged, and the user told.
        OfereceProRata(m_linhas, proRataConferida, inicio, m_totalMensalAntes, QStringLiteral("O anexo foi gravado, mas "));
    }
    m_retificando = false;
    lngIdControllerOriginal = lngIdController;
    m_salvando = false;
    unload();
}

QString frmContratoAnexo::ComandoPontoNoGrupo(long idPonto, long idGrupo, long controllerId, long idContrato)
{
    // One statement: a member row another workstation added meanwhile is not added twice, and a gateway
    // another contract claimed before it runs does not bring its point into this franchise's group.
    const QString grupo = QString::number(idGrupo), ponto = QString::number(idPonto);
    return QStringLiteral("INSERT INTO GRUPO (GROUPID, SUBSTATIONID) SELECT ") + grupo + QStringLiteral(", ") + ponto
        + QStringLiteral(" WHERE NOT EXISTS (SELECT ID FROM ") + db::heldTable(QStringLiteral("GRUPO")) + QStringLiteral(" WHERE GROUPID=") + grupo + QStringLiteral(" AND SUBSTATIONID=") + ponto
        + QStringLiteral(") AND EXISTS (SELECT CONTROLLERID FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(controllerId)
        + GuardaGatewayDoContrato(idContrato) + u')';
}

bool frmContratoAnexo::RegistrarAlteracaoGateway(long idController, long idContrato)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        c.clearErrors();
        db::Command cmd(c, QStringLiteral("dbo.PR_RETURN_CONTROLLER_ADD"));
        cmd.setCommandTimeout(90);
        cmd.addParameter(QStringLiteral("controller_id"), db::ParamDirection::Input, QVariant::fromValue(qint32(idController)));
        cmd.addParameter(QStringLiteral("contract_id"), db::ParamDirection::Input, QVariant::fromValue(qint32(idContrato)));
        cmd.execute();
        if (!c.errors().isEmpty())
            throw ErroConversao(c.errors().join(u' '));
        return true;
    } catch (const std::exception& e) {
        GravaLog(kNomeAnexo + QStringLiteral(".RegistrarAlteracaoGateway - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool frmContratoAnexo::MontaAdendoContratual(Relatorio& relatorio) const
{
    try {
        Relatorio::Linha v;
        auto espaco = [](const QString& t) { return u' ' + t; };
        v[QStringLiteral("lblCliente")] = espaco(txtRazaoSocial->text());
        v[QStringLiteral("lblDataInicio")] = espaco(txtDataInicio->text());
        v[QStringLiteral("lblDataFinal")] = espaco(txtDataFinal->text());
        v[QStringLiteral("lblNumContrato")] = espaco(txtNumContrato->text());
        v[QStringLiteral("lblNumAdendo")] = espaco(txtNumAnexo->text());
        v[QStringLiteral("lblEmpresaInstalacao")] = espaco(txtInstEmpresa->text());
        v[QStringLiteral("lblEndereco")] = espaco(txtInstEndereco->text());
        v[QStringLiteral("lblCidade")] = espaco(txtInstCidade->text());
        v[QStringLiteral("lblCep")] = espaco(txtInstCEP->text());
        v[QStringLiteral("lblCNPJ")] = espaco(txtInstCNPJ->text());
        v[QStringLiteral("lblIEst")] = espaco(txtInstIEst->text());
        v[QStringLiteral("lblContato")] = espaco(cboContato->currentText());
        v[QStringLiteral("lblEmail")] = espaco(txtInstEmail->text());
        v[QStringLiteral("lblFone")] = espaco(txtInstTelefone->text());
        v[QStringLiteral("lblFax")] = espaco(txtInstFax->text());
        v[QStringLiteral("lblTransmDados")] = espaco(cboAcesso->currentText());
        v[QStringLiteral("lblEqptosComodato")] = espaco(cboPropEqptos->currentText());
        v[QStringLiteral("lblDescrContrato")] = espaco(txtDescricao->text());
        auto numero = [](const QLineEdit* t) {
            const auto n = LeNumeroDigitado(t->text().trimmed());
            if (!n)
                throw ErroConversao(QString::fromUtf8("Tipo incompatível: ") + t->text());
            return *n;
        };
        double somaAdesao = 0;
        for (int i = 0; i < kLinhasServicoCA; ++i) {
            const QString n = QString::number(i + 1);
            const double q = numero(txtQtde[i]), a = numero(txtAdesao[i]), m = numero(txtMensal[i]);
            v[QStringLiteral("lblQtde") + n] = txtQtde[i]->text();
            v[QStringLiteral("lblDescrServico") + n] = cboServico[i]->currentText();
            v[QStringLiteral("lblAdesUnit") + n] = txtAdesao[i]->text();
            v[QStringLiteral("lblAdesTot") + n] = rt::Format(a * q, u"###,###,##0.00");
            v[QStringLiteral("lblMensUnit") + n] = txtMensal[i]->text();
            v[QStringLiteral("lblMensTot") + n] = rt::Format(m * q, u"###,###,##0.00");
            somaAdesao = ArredondaCentavos(somaAdesao + a * q);
        }
        v[QStringLiteral("lblAdesTotal")] = rt::Format(somaAdesao, u"###,###,##0.00");
        const auto mensal = LeNumeroDigitado(TotalMensal->text().trimmed());
        if (!mensal)
            throw ErroConversao(QString::fromUtf8("Tipo incompatível: ") + TotalMensal->text());
        v[QStringLiteral("lblMensTotal")] = rt::Format(*mensal, u"###,###,##0.00");
        const QString obs = txtObsContrato->toPlainText().trimmed(); // as shown, not stored
        v[QStringLiteral("lblObservacoes")] =
            TextoEmBranco(obs) ? QStringList(3, QString::fromUtf8("Não há.")).join(u'\n') : obs;
        v[QStringLiteral("lblSignContratante")] = txtRazaoSocial->text().trimmed();
        const auto data = rt::CDate(txtDataInicio->text().trimmed());
        if (!data)
            throw ErroConversao(QString::fromUtf8("Tipo incompatível: ") + txtDataInicio->text());
        v[QStringLiteral("lblData")] = QStringLiteral("São Paulo, ") + rt::Format(*data, u"Long Date") + u'.';
        relatorio = rptAdendoContratual();
        relatorio.adicionaLinha(v);
        return true;
    } catch (const std::exception& e) {
        GravaLog(kNomeAnexo + QStringLiteral(".ImprimeAdendoContratual - Erro: ") + DescricaoErro(e));
        return false;
    }
}

void frmContratoAnexo::ImprimeAdendoContratual()
{
    // The addendum is made of what the editor shows: boxes it could not read would print as blanks.
    if (RecusaImprimirLeituraIncompleta(this, QString::fromUtf8("o adendo não foi impresso.")))
        return;
    Relatorio r;
    if (MontaAdendoContratual(r))
        VisualizaRelatorio(r, this);
}

void ExibeFormContratoAnexo(long numContrato, long numAnexo)
{
    const QString sql = QStringLiteral("SELECT * FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE (NUM_CONTRATO_CONT = ")
        + QString::number(numContrato) + QStringLiteral(") ") + QStringLiteral(" AND (NUM_ANEXO_CONT = ") + QString::number(numAnexo)
        + QStringLiteral(") ");
    CarregaContratoNoEditor(QStringLiteral("ExibeFormContratoAnexo"), kNomeAnexo, numContrato, sql,
                            [numContrato, numAnexo](Form* editor, db::Recordset& rs) {
        auto* f = qobject_cast<frmContratoAnexo*>(editor);
        if (!f)
            throw ErroConversao(kNomeAnexo);
        PreencheEditorAnexo(f, rs, numContrato, numAnexo);
    });
}

void frmContratoAnexo::GuardaLinhaCarregada(const db::Recordset& rs)
{
    GuardaProRataCarregada(m_linhas, rs);
}

void PreencheEditorAnexo(frmContratoAnexo* f, const db::Recordset& rs, long numContrato, long numAnexo)
{
    auto campo = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    const long idCont = CampoLong(campo("IDEMPRESA_CONT"));
    const long idInst = CampoLong(campo("IDEMPRESA_INST"));
    // The header is what the annex's notices name: one that could not be read opens no editor.
    bool leuEmpresa = true;
    CarregaDadosEmpresa(idCont, f, &leuEmpresa);
    if (!leuEmpresa)
        throw ErroConversao(QString::fromUtf8("a empresa do contrato não pôde ser lida"));
    f->DefineIDContAnexo(CampoLong(campo("ID_CONTRATO")));
    f->GuardaLinhaCarregada(rs);
    f->DefineAcaoCA(2);
    f->RecebeIdEmpInstContAnexo(idInst);
    f->RecebeIdEmpresaContAnexo(idCont);
    SelecionaContatoContrato(f, idCont, idInst, campo("ID_PESSOA_CONTATO").value());
    f->txtNumContrato->setText(rt::Format(double(numContrato), u"#######0"));
    f->txtNumAnexo->setText(rt::Format(double(numAnexo), u"#####000"));
    const QDateTime inicio = CampoData(campo("DATA_INICIO_CONT"));
    if (campo("DATA_INICIO_CONT").isNull())
        throw ErroConversao(QStringLiteral("DATA_INICIO_CONT nulo"));
    f->carregaDatas(rs, rt::Format(inicio, u"dd/mm/yyyy"));
    short indice = 0, frequencia = 0;
    QDateTime base;
    if (!SubDadosReajuste(numContrato, numAnexo, indice, frequencia, base, inicio))
        throw ErroConversao(QString::fromUtf8("o reajuste do contrato não pôde ser lido"));
    const QVariant negociada = campo("DATABASE_NEGOCIADA").value();
    if (DataNegociadaValida(negociada)) {
        f->DataBaseNegociada = negociada.toDateTime();
        f->txtDataBase->setText(rt::Format(f->DataBaseNegociada, u"dd/mm/yyyy"));
        base = f->DataBaseNegociada;
    }
    f->DefineParReajuste(indice, frequencia, base);
    const db::Field desc = campo("DESCRICAO_CONT");
    f->txtDescricao->setText(desc.isNull() ? QString::fromUtf8("Monitoração") : desc.toString());
    SelecionaCodigoContrato(f->cboAcesso, campo("TIPO_ACESSO_CONT").value(), 0);
    SelecionaCodigoContrato(f->cboPlano, campo("PLANO_CONT").value(), pcSpecial);
    // A Null installation leaves the combo as the editor's load set it.
    if (!campo("INSTALACAO_QVR").isNull())
        SelecionaCodigoEstritoContrato(f->cboInstalacao, campo("INSTALACAO_QVR"));
    SelecionaCodigoEstritoContrato(f->cboStartup, campo("KIT_STARTUP"));
    const long nf = CampoLong(campo("FATURA_EMPRESA_INST"));
    if (nf < 0 || nf > 1)
        throw ErroConversao(QStringLiteral("FATURA_EMPRESA_INST: ") + QString::number(nf));
    f->chkNFInstalacao->setChecked(nf == 1);
    const db::Field proforma = campo("PROFORMA");
    if (!proforma.isNull())
        f->chkProforma->setChecked(proforma.toLong() > 0);
    SelecionaCodigoContrato(f->cboPropEqptos, campo("PROPRIEDADE_EQPTOS").value());
    auto numero = [](const db::Field& v) {
        if (v.isNull())
            throw ErroConversao(v.name() + QStringLiteral(" nulo"));
        return v.value().toDouble();
    };
    f->carregaLinhasServico(f, rs, numero, numero);
    f->ValorNegociado = 0;
    const db::Field negociado = campo("VALOR_NEGOCIADO");
    if (!negociado.isNull()) {
        f->ValorNegociado = negociado.value().toDouble();
        f->TotalMensal->setText(rt::Format(f->ValorNegociado, u"###,###,##0.00"));
    }
    f->txtVezesAdesao->setText(rt::CStr(numero(campo("NUM_VEZES_ADESAO"))));
    f->CalculaTotAnexo();
    f->setWindowTitle(LegendaJanelaContrato(kLegendaAnexo, f->txtNumContrato->text(), f->txtNomeFantasia->text().trimmed()));
}

void ReabreFormContratoAnexo(long numContrato, long numAnexo)
{
    Forms::unload(kNomeAnexo);
    ExibeFormContratoAnexo(numContrato, numAnexo);
}
