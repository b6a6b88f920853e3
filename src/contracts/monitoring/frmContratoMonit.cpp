#include "contracts/monitoring/frmContratoMonit.h"
#include "core/app/DonosEntregues.h"
#include "core/app/modRegravacao.h"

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
#include "core/app/ValoresEntregues.h"
#include "core/app/modEmail.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/CabeNaTela.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PerguntaAoFechar.h"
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
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>

REGISTRA_FORM(frmContratoMonit);
REGISTRA_ABRIDOR_CONTRATO(tcMonitoracao, [](long num, long) { ExibeFormContratoMonit(num); });

namespace {

const QString kNomeMonit = QStringLiteral("frmContratoMonit");
const QString kLegendaMonitCM = QString::fromUtf8("Contrato de Monitoração");
// Contract model whose prices the monitoring lines take.
constexpr long kModeloMonitoracaoCM = 7;
constexpr int kLinhasServicoCM = 6;

} // namespace

frmContratoMonit::frmContratoMonit() : Form(kNomeMonit)
{
    setWindowTitle(kLegendaMonitCM);
    montaTela();
    // "Sair" and the close box ask before a change is lost; "Sim" saves first (the save closes the
    // editor, as it does when it fails and says so), a save that stops before writing keeps it open.
    new PerguntaAoFechar(this, m_alterado, QString::fromUtf8("Deseja salvar as alterações antes de sair ?"), vbYes, [this] {
        const QPointer<frmContratoMonit> self(this);
        cmdSalvar_Click();
        return !self || Forms::find(kNomeMonit) != this;
    });
}

void frmContratoMonit::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    // The editor is laid out for its content: it keeps that size (no resizing or maximising into empty space).
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    // Company header (filled from the company record).
    montaCabecalhoEmpresa(this, QStringLiteral("fraEmpresa"));
    fraEmpresa = quadroEmpresa;
    // The trade name's label opens the company, as its box does.
    lblNomeFantasia->setObjectName(QStringLiteral("lblNomeFantasia"));
    raiz->addWidget(fraEmpresa);

    // Contract data.
    fraContrato = new QGroupBox(QStringLiteral("Dados do Contrato"), this);
    fraContrato->setObjectName(QStringLiteral("fraContrato"));
    auto* gc = new QGridLayout(fraContrato);
    txtNumContrato = NovaCaixaContrato(fraContrato, QStringLiteral("txtNumContrato"), 80, true);
    txtDescricao = NovaCaixaContrato(fraContrato, QStringLiteral("txtDescricao"));
    txtDescricao->setMaxLength(150);
    cboContato = NovoComboContrato(fraContrato, QStringLiteral("cboContato"));
    montaDatas(fraContrato);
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
    montaGateway(fraContrato);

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
    poeDatas(gc, r);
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
    poeGateway(gc, r, 3);
    raiz->addWidget(fraContrato);

    // The six service lines and their totals.
    montaLinhasServico(this, kLinhasServicoCM);
    acompanhaTotais(this, &ValorNegociado);
    fraServicos = quadroServicos;
    raiz->addWidget(fraServicos);

    // Partners and notes.
    montaParceiros(this);
    raiz->addWidget(quadroParceiros);

    // Buttons.
    auto* barra = new QHBoxLayout;
    cmdSalvar = NovoBotaoContrato(this, QStringLiteral("cmdSalvar"), QStringLiteral("&Salvar"));
    cmdRetificar = NovoBotaoContrato(this, QStringLiteral("cmdRetificar"), QStringLiteral("Re&tificar"));
    cmdRescindir = NovoBotaoContrato(this, QStringLiteral("cmdRescindir"), QStringLiteral("&Rescindir"));
    // "&Salvar" keeps Alt+S: the service order's button takes its second letter.
    cmdSAT = NovoBotaoContrato(this, QStringLiteral("cmdSAT"), QStringLiteral("S&AT"));
    cmdReajuste = NovoBotaoContrato(this, QStringLiteral("cmdReajuste"), QStringLiteral("Rea&juste"));
    cmdPagtos = NovoBotaoContrato(this, QStringLiteral("cmdPagtos"), QStringLiteral("Faturamentos Passados"));
    cmdSair = NovoBotaoContrato(this, QStringLiteral("cmdSair"), QStringLiteral("Sai&r"));
    for (QPushButton* b : {cmdSalvar, cmdRetificar, cmdRescindir, cmdSAT, cmdReajuste, cmdPagtos})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(cmdSair);
    raiz->addLayout(barra);
    // Taller than a small screen: the contract scrolls, its buttons stay in sight.
    CabeNaTela(this, barra);

    for (QLineEdit* t : {txtDescricao, txtDataInicio, txtDataFinal, txtDataBase, txtNumOP})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    // Percentages are typed as they are written, and read whole at the save; the days are a whole
    // number, typed as any number and refused at the save with a fraction.
    for (QLineEdit* t : {txtMulta, txtJuros, txtComissao1, txtComissao2})
        InstalaFiltros(t, fiCaracteres | fiEnterParaTab);
    InstalaFiltros(txtDiasDemo, fiCaracteres | fiEnterParaTab | fiInteiro);
    for (QWidget* w : std::initializer_list<QWidget*>{fraContrato, lblNomeFantasia, txtNomeFantasia, TotalMensal,
                                                      lblTaxaAdesao, lblControlador})
        w->installEventFilter(this);
    for (int i = 0; i < txtQtde.size(); ++i)
        AoSairDaCaixa(txtQtde[i], [this, i] {
            txtQtde_LostFocus(i);
            return true;
        });

    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(cmdRetificar, &QPushButton::clicked, this, [this] { cmdRetificar_Click(); });
    connect(cmdRescindir, &QPushButton::clicked, this, [this] { cmdRescindir_Click(); });
    connect(cmdSAT, &QPushButton::clicked, this, [this] { cmdSAT_Click(); });
    connect(cmdReajuste, &QPushButton::clicked, this, [this] { cmdReajuste_Click(); });
    connect(cmdPagtos, &QPushButton::clicked, this, [this] { cmdPagtos_Click(); });
    connect(cmdControlador, &QPushButton::clicked, this, [this] { cmdControlador_Click(); });
    connect(cmdMostraGerente, &QPushButton::clicked, this, [this] { MarcaLeituraContrato(this, MostraGerentesContrato(this, m_idGerente)); });
    connect(cmdSair, &QPushButton::clicked, this, [this] { close(); });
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
    // A list read in part shows no stored choice, and a save would write 0 for it.
    bool leuMoedas = true, leuSuporte = true, leuComissao = true, leuGerente = true;
    PreencheCboMoeda(this, &leuMoedas);
    PreencheCboSuporte(this, &leuSuporte);
    PreencheCboComissao(this, &leuComissao);
    PreencheCboGerente(this, &leuGerente);
    MarcaLeituraContrato(this, leuMoedas && leuSuporte && leuComissao && leuGerente);
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("frmContratoMonit.Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    // A line chosen afterwards (by the user or by code) takes its prices; connected after the fill.
    for (int i = 0; i < kLinhasServicoCM; ++i)
        connect(cboServico[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i](int) { cboServico_Click(i); });
    TotalMensal->setVisible(!bolModoDiscreto);
}

void frmContratoMonit::RecebeIdEmpresaContMonit(long lngIdEmp)
{
    m_idEmpresa = lngIdEmp;
    // The header names the company in the contract's notices.
    bool leu = true;
    CarregaDadosEmpresa(lngIdEmp, this, &leu);
    MarcaLeituraContrato(this, leu);
}

void frmContratoMonit::DefineAcaoCM(long intAcao) { m_acao = intAcao; }

void frmContratoMonit::DefineIDContCM(long IDContrato) { m_idContrato = IDContrato; }

void frmContratoMonit::Form_Activate()
{
    if (!m_ativado) {
        m_ativado = true;
        if (m_acao == 1)
            aplicaPadroesNovo();
        else if (m_acao == 2) {
            ativacaoEdicao();
            m_instantaneo = InstantaneoDe(colunas());
        }
        // What the opening put on the screen is no change of the user's.
        m_alterado = false;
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
    datasNovoContrato(36);
    txtComissao1->setText(QStringLiteral("0,0"));
    txtComissao2->setText(QStringLiteral("0,0"));
    txtMulta->setText(QStringLiteral("2,0"));
    txtJuros->setText(QStringLiteral("0,0"));
    if (TextoEmBranco(txtDescricao->text()))
        txtDescricao->setText(QString::fromUtf8("Monitoração "));
    cmdRescindir->setEnabled(false);
    cmdSAT->setVisible(false);
    chkDemo->setChecked(false);
    if (lngIdController == 0)
        lblControlador->setText(semGateway());
    HabilitaEdicao(true);
    CalculaTotais();
}

void frmContratoMonit::ativacaoEdicao()
{
    const long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    // What the activation reads besides the row is what the save writes: a read that failed leaves
    // the editor unread, and its save refuses.
    bool leuExtras = true, leuGerente = true;
    BuscaExtrasContrato(numero, 0, this, &leuExtras);
    long gerente = BuscaGerente(numero, 0, &leuGerente);
    if (leuGerente && gerente <= 0 && lngIdController > 0)
        gerente = RetornaGerenteID(lngIdController, &leuGerente);
    MarcaLeituraContrato(this, leuExtras && leuGerente);
    // A contract without an executive shows none, so that no save gives it the first one listed.
    cboGerente->setCurrentIndex(RetornaGerenteIndex(this, gerente));
    m_idGerente = gerente;
    lngIdControllerOriginal = lngIdController;
    atualizaLegendaControlador();
    mostraRescisao();
    cmdRetificar->setVisible(true);
    cmdSAT->setVisible(true);
    HabilitaEdicao(false);
}

void frmContratoMonit::atualizaLegendaControlador()
{
    mostraGateway(lngIdController, m_acao == 2);
    // A stored contract without a gateway whose first line needs none shows its delivery date.
    if (lngIdController <= 0 && !precisaGateway() && m_acao == 2) {
        bool leu = true;
        // acts on nothing: the label only shows the delivery date (none when it could not be read, never
        // "not defined"); a save takes the date from the delivery dialog.
        const QDateTime entrega = RetornaDataEntrega(long(NumeroCaixaContrato(txtNumContrato->text())), 0, &leu);
        lblControlador->setText(!leu                             ? QString()
                                : entrega.date().year() > 1900 ? rt::Format(entrega, u"dd/mm/yyyy")
                                                               : QString::fromUtf8("Não definida"));
    }
    cmdControlador->setText(legendaBotaoGateway());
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

void frmContratoMonit::CalculaTotais() { somaTotaisServico(ValorNegociado); }

double frmContratoMonit::totalLido(const QLabel* l) const { return NumeroCaixaContrato(l->text()); }

void frmContratoMonit::cboServico_Click(int linha)
{
    if (linha == 0)
        cmdControlador->setText(legendaBotaoGateway());
    // Prices come from the price table only while the contract is being written (new, or in a
    // rectification); a stored contract being loaded keeps its own prices.
    if (!(m_acao == 1 || m_retificando))
        return;
    // The prices the line copied, as read: the save refuses once another workstation changed them. A
    // line left without a service, or priced from no row, holds nothing of the model to check.
    const QString nome = QStringLiteral("preco") + QString::number(linha);
    ValorEntregue preco;
    if (!aplicaPrecoServico(linha, kModeloMonitoracaoCM, &preco)) {
        if (ItemAtualContrato(cboServico[linha]) <= 0)
            EsqueceValor(this, nome);
        return;
    }
    if (preco.tabela.isEmpty())
        EsqueceValor(this, nome);
    else
        EntregaValor(this, nome, preco);
    CalculaTotais();
}

void frmContratoMonit::txtQtde_LostFocus(int linha)
{
    confereQtde(linha);
    CalculaTotais();
}

void frmContratoMonit::cboContato_Click()
{
    MostraTelefoneContato(cboContato, txtTelefone);
}

bool frmContratoMonit::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (alvo == fraContrato) {
            fraContrato_DblClick();
        } else if (alvo == lblNomeFantasia || alvo == txtNomeFantasia) {
            txtNomeFantasia_DblClick();
        } else if (alvo == TotalMensal) {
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

void frmContratoMonit::fraContrato_DblClick() { MostraLinhaContrato(m_idContrato); }

void frmContratoMonit::txtNomeFantasia_DblClick() { AbreEmpresaDoContrato(m_idEmpresa); }

void frmContratoMonit::lblControlador_DblClick()
{
    if (m_idContrato <= 0 || lngIdController <= 0)
        return;
    Form* f = CarregaJanelaLivre(QStringLiteral("frmDetalhesGW"));
    if (!f)
        return;
    ChamaMembroContrato(f, "RecebeIdController", lngIdController, kNomeMonit);
    ChamaMembroContrato(f, "RecebeIDContrato", m_idContrato, kNomeMonit);
    // The gateway this editor read on the contract's row: the details' save refuses once another
    // workstation changed it.
    EntregaValor(f, QStringLiteral("gatewayDoContrato"),
                 {QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(m_idContrato),
                  CondicaoNumero(QStringLiteral("CONTROLLERID"), lngIdControllerOriginal), QStringLiteral("O gateway deste contrato foi alterado"),
                  QString::fromUtf8("O contrato deste gateway foi excluído")});
    // And the contract's number as this editor shows it: the details window writes by the contract's
    // key, which stays with a contract another workstation renumbered meanwhile.
    EntregaValor(f, QStringLiteral("numeroDoContrato"),
                 {QStringLiteral("QVR_CONTRATOS"), QStringLiteral("ID_CONTRATO=") + QString::number(m_idContrato),
                  CondicaoNumero(QStringLiteral("NUM_CONTRATO_CONT"), long(NumeroCaixaContrato(txtNumContrato->text())))
                      + QStringLiteral(" AND ") + CondicaoNumero(QStringLiteral("NUM_ANEXO_CONT"), 0),
                  QString::fromUtf8("O número deste contrato foi alterado"), QString::fromUtf8("O contrato deste gateway foi excluído")});
    f->exec();
    Forms::unload(QStringLiteral("frmDetalhesGW"));
}

void frmContratoMonit::TotalMensal_DblClick()
{
    if (!txtDataBase->isEnabled() || !VerificaDireito(dirContratosClientes))
        return;
    NegociaValorContrato(2, m_idContrato, long(NumeroCaixaContrato(txtNumContrato->text())), 0, ValorNegociado, DataBaseNegociada,
                         TotalMensal->text(), txtDataBase->text(), kNomeMonit);
    CalculaTotais();
}

void frmContratoMonit::lblTaxaAdesao_DblClick()
{
    if (!lblTaxaAdesao->isEnabled() || !txtDescricao->isEnabled())
        return;
    pedeParcelasAdesao(txtObsContrato);
}

void frmContratoMonit::cmdRetificar_Click()
{
    if (!PodeRetificarContrato(vbExclamation))
        return;
    HabilitaEdicao(true);
    CalculaTotais();
    m_totalMensalAntes = totalLido(TotalMensal);
    m_retificando = true;
    atualizaBotoes();
    // The totals laid out again are no change of the user's: the fields were locked until now.
    m_alterado = false;
}

void frmContratoMonit::cmdRescindir_Click()
{
    QString data;
    if (PedeRescisaoContrato(rt::Date(), data) && ConfirmaRescisaoContrato(txtRescisao, data))
        cmdSalvar_Click();
}

void frmContratoMonit::cmdControlador_Click()
{
    // A gateway chosen or delivered is a change the close question knows of, as a typed one is.
    const long antes = lngIdController;
    const auto marca = qScopeGuard([this, antes, self = QPointer<frmContratoMonit>(this)] {
        if (self && lngIdController != antes)
            m_alterado = true;
    });
    if (!precisaGateway()) {
        // A contract whose first line needs no gateway records a delivery date instead.
        if (PedeDataEntregaContrato(lblControlador, entregaDigitada))
            cmdSalvar_Click();
        return;
    }
    if (lngIdController <= 0 && Forms::exists(QStringLiteral("frmBaixaOP"))) {
        // First gateway: the delivery dialog; what it took waits in the editor for the save.
        const long gw = PedeEntregaGateway(m_idEmpresa, m_idContrato, true, kNomeMonit, entregaDigitada);
        if (gw > 0) {
            lngIdController = gw;
            atualizaLegendaControlador();
        }
        return;
    }
    PedeGatewayLivre(2);
}

void frmContratoMonit::cmdPagtos_Click()
{
    const QString nome = QStringLiteral("frmHistFaturas");
    Form* f = CarregaJanelaLivre(nome);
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
    Form* f = CarregaJanelaLivre(nome);
    if (!f)
        return;
    const QDateTime base = DataCaixaContrato(txtDataBase->text()).isValid() ? DataCaixaContrato(txtDataBase->text()) : DataCaixaContrato(txtDataInicio->text());
    QMetaObject::invokeMethod(f, "RecebeDadosReajuste", Q_ARG(double, totalLido(TotalMensal)), Q_ARG(QDateTime, base),
                              Q_ARG(QDateTime, rt::Date()),
                              Q_ARG(int, cboIndiceReaj->currentIndex()), Q_ARG(int, cboFreqReaj->currentIndex()));
    f->exec();
    Forms::unload(nome);
}

bool frmContratoMonit::valida()
{
    if (!podeGravar())
        return false;
    QList<CaixaValorContrato> valores{{txtMulta, QStringLiteral("Multa (%)")}, {txtJuros, QStringLiteral("Juros (%)")}};
    valores += LinhasServicoContrato::caixasDeValor() + ParceirosContrato::caixasDeValor();
    if (!ValoresLegiveisContrato(valores))
        return false;
    if (!TextosCabemContrato(textosLongos(), m_instantaneo ? &*m_instantaneo : nullptr))
        return false;
    // The days are stored only while the demonstration is ticked.
    if (chkDemo->isChecked() && !InteiroDaCaixa(txtDiasDemo, QString::fromUtf8("Dias de demonstração")))
        return false;
    // The production order's number as typed ("OP3150" or "3.150,5" is no order number).
    if (!InteiroDaCaixa(txtNumOP, QStringLiteral("OP")))
        return false;
    bool temServico = false;
    for (QComboBox* c : cboServico)
        temServico = temServico || (c->currentIndex() > 0 && ItemData(c, c->currentIndex()) > 0);
    if (!temServico) {
        MsgBox(QString::fromUtf8("Escolha ao menos um serviço para o contrato !!!"), vbExclamation);
        return false;
    }
    return true;
}

QList<ColunaContrato> frmContratoMonit::colunas() const
{
    double totalAdesao = 0, totalMensal = 0;
    totaisServico(ValorNegociado, totalAdesao, totalMensal);
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    const QDateTime rescisao = DataCaixaContrato(txtRescisao->text());
    const QDateTime base = DataCaixaContrato(txtDataBase->text());
    const long idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;
    // The typed numbers as the save has read them (valida); one the load shows that does not read is
    // left out of what the editor says of its row.
    const auto diasDemo = chkDemo->isChecked() ? InteiroDigitado(txtDiasDemo->text()) : std::optional<long>(0);
    const auto numOP = InteiroDigitado(txtNumOP->text());
    const auto multa = NumeroMostrado(txtMulta->text()), juros = NumeroMostrado(txtJuros->text());
    QList<ColunaContrato> col = {
        {QStringLiteral("IDEMPRESA_CONT"), QString::number(m_idEmpresa), true},
        {QStringLiteral("IDEMPRESA_INST"), QString::number(idEmpresaInst), true},
        {QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("0"), true},
        {QStringLiteral("TIPO_CONTRATO"), QString::number(tcMonitoracao), true},
        {QStringLiteral("FATURA_EMPRESA_INST"), QStringLiteral("0"), true},
        {QStringLiteral("DATA_INTRODUCAO"), DataSqlContrato(rt::Now()), true},
        {QStringLiteral("DATA_FAT_ADESAO"), DataSqlContrato(rt::DataHora(QDate(1900, 1, 1))), true},
        {QStringLiteral("BLOQUEIO"), QStringLiteral("0"), true},
        {QStringLiteral("STATUS_COBRANCA"), QStringLiteral("0"), true},
        {QStringLiteral("FAT_ULT3MESES"), QStringLiteral("0"), true},
        {QStringLiteral("PASSEVIP_ATIVO"), QStringLiteral("0"), true},
        {QStringLiteral("Modelo_Contrato"), QStringLiteral("0"), true},
        {QStringLiteral("KIT_STARTUP"), QStringLiteral("0"), true},
        // A new row starts with the gateway it was opened with; a change is written by the link.
        {QStringLiteral("CONTROLLERID"), QString::number(lngIdControllerOriginal), true},
        {QStringLiteral("QTDE_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("TIPO_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("PRECO_ADESAO_SERV_ESP"), QStringLiteral("0"), true},
        {QStringLiteral("PRECO_MENSAL_SERV_ESP"), QStringLiteral("0"), true},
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
        {QStringLiteral("INDICE_REAJUSTE_CONT"), QString::number(qMax(0, cboIndiceReaj->currentIndex()))},
        {QStringLiteral("FREQUENCIA_REAJUSTE_CONT"), QString::number(qMax(0, cboFreqReaj->currentIndex()))},
        {QStringLiteral("PLANO_CONT"), QString::number(qMax(0, cboPlano->currentIndex()))},
        {QStringLiteral("INSTALACAO_QVR"), QString::number(qMax(0, cboInstalacao->currentIndex()))},
        {QStringLiteral("TIPO_ACESSO_CONT"), QString::number(qMax(0, cboAcesso->currentIndex()))},
        {QStringLiteral("CARENCIA_RESCISAO_CONT"), QString::number(qMax(0, cboCarencia->currentIndex()))},
    };
    if (multa)
        col.append({QStringLiteral("MULTA_CONT"), FormatNumSQL(*multa)});
    if (juros)
        col.append({QStringLiteral("JUROS_CONT"), FormatNumSQL(*juros)});
    col.append({QStringLiteral("PROFORMA"), chkProforma->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    if (diasDemo)
        col.append({QStringLiteral("Dias_Demonstracao"), QString::number(*diasDemo)});
    col.append({QStringLiteral("MOEDA"), QString::number(ItemAtualContrato(cboMoeda))});
    if (numOP)
        col.append({QStringLiteral("NUM_OP"), QString::number(*numOP)});
    col.append({QStringLiteral("DESCRICAO_CONT"), SqlQuote(txtDescricao->text())});
    col += ColunasNotasTotaisContrato(*this, *this, totalMensal, totalAdesao);
    AcrescentaColunasServico(col, *this);
    return col;
}

void frmContratoMonit::cmdSalvar_Click()
{
    if (m_salvando)
        return;
    if (!valida())
        return;
    const bool novo = m_acao == 1;
    const long gwNovo = lngIdController;
    const bool trocaGw = gwNovo != lngIdControllerOriginal;
    long numero = long(NumeroCaixaContrato(txtNumContrato->text()));
    const long numeroMostrado = numero;
    long gwAntigo = lngIdControllerOriginal;
    long donoVisto = 0;
    if (trocaGw && !PreparaTrocaGateway(novo ? 0 : m_idContrato, gwNovo, gwAntigo, &donoVisto))
        return;
    m_salvando = true;
    const bool primeiroGw = gwNovo > 0 && gwAntigo == 0 && trocaGw;
    const QString descricao = txtDescricao->text();
    const QDateTime inicio = DataCaixaContrato(txtDataInicio->text());
    // The totals follow the lines as they stand, whatever was typed last.
    CalculaTotais();
    double totalAdesao = 0, totalMensal = 0;
    totaisServico(ValorNegociado, totalAdesao, totalMensal);
    const long idEmpresaInst = m_idEmpresaInst > 0 ? m_idEmpresaInst : m_idEmpresa;

    // The questions come before anything is written.
    const bool apagaDados = gwNovo > 0 && trocaGw && PerguntaApagaDadosGateway();
    // Demonstration days that could not be read matter only when the adhesion was raised.
    bool cobraDiferenca = false, leuCobranca = true;
    if (!novo && m_retificando) {
        bool leuDemo = true;
        const long diasDemo = RetornaDiasDemo(numero, 0, &leuDemo);
        cobraDiferenca = PerguntaDiferencaAdesao(m_idContrato, numero, 0, leuDemo ? std::optional<long>(diasDemo) : std::nullopt,
                                                 inicio, totalAdesao, &leuCobranca);
    }
    if (!leuCobranca) {
        MsgBox(MsgCobrancaAdesaoNaoLida(QStringLiteral("contrato")), vbCritical);
        m_salvando = false;
        return;
    }

    // Delivery date left by the delivery-date dialog or the delivery dialog.
    const QDateTime entrega = DataEntregaContrato(entregaDigitada, gwNovo > 0);

    // The row.
    QList<ColunaContrato> col = colunas();
    if (entrega.isValid())
        col.append({QStringLiteral("DATA_ENTREGA"), DataSqlContrato(entrega)});

    bool portalTrocado = false, jaFaturada = true, mudouLinha = true;
    ContratoGravado antes, gravado;
    bool proRataConferida = true;
    VinculoPortalAnterior anterior;
    QString falha, entregue;
    // The portal's share of the save (the change's occurrences, the delivery data, the gateway's link,
    // site and plan) goes with its transaction: noted in it and sent once it committed, or taken back
    // with it.
    std::optional<PortalDaAcao> portal;
    portal.emplace(PortalDaAcao::Recusa::Fila);
    const bool gravou = GravaTransacaoContrato(kNomeMonit + QStringLiteral(".cmdSalvar_Click"), [&](db::Connection& c) {
        // The model's prices the lines copied, as the editor read them: the row the user saw or nothing.
        entregue = ConfereEntregues(c, this);
        if (!entregue.isEmpty())
            throw ErroConversao(entregue);
        if (novo) {
            // The company the contract is made for, and the contact chosen from its list, as the window
            // read them: a contract is never stored for a company deleted meanwhile, nor naming a contact
            // that is no longer one of the company's own.
            entregue = ConfereValores(c, {EmpresaEntregue(m_idEmpresa, QString::fromUtf8("A empresa deste contrato foi excluída")),
                                          ContatoDaEmpresaEntregue(ItemAtualContrato(cboContato), m_idEmpresa)});
            if (!entregue.isEmpty())
                throw ErroConversao(entregue);
            // The editor showed the number the contract would get when it opened; the one it gets is
            // taken here, with the row, and written back for the caller and the notices.
            numero = NumeroNovoContrato(txtNumContrato);
            col.prepend({QStringLiteral("NUM_CONTRATO_CONT"), QString::number(numero), true});
            long long id = 0;
            ExecutaComandoContrato(c, SqlInsereContrato(col), &id);
            bool leuChave = true;
            m_idContrato = id > 0 ? long(id) : BuscaIDContrato(numero, 0, &leuChave);
            if (!leuChave || m_idContrato <= 0)
                throw ErroConversao(QStringLiteral("contrato gravado sem chave"));
        } else {
            // What another user may have stored since this editor opened, before this save writes.
            ConfereNumeroContrato(c, m_idContrato, numero, 0);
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
            RegistraOcorrenciasTrocaGateway(*portal, m_idEmpresa, gwAntigo, gwNovo);
        gravado = LeContratoGravado(m_idContrato);
        // The charge is made on the row as this save leaves it.
        if (m_retificando && !novo)
            GuardaProRataGravada(c, m_linhas, m_idContrato);
        // The delivery dialog's data of the gateway is owed with the row, as the occurrences are.
        if (entregaDigitada.doGateway && gravado.gateway > 0)
            DeveEntregaGateway(*portal, entregaDigitada, gravado.gateway, m_idContrato);
        // A new contract's link, and the gateway's site and plan (again after a rectification that
        // changed the row), from the row as stored, owed with it: to the gateway the row holds, while
        // the portal gives it to this contract.
        if (trocaGw || (m_retificando && mudouLinha))
            DeveGatewayContratoNoPortal(*portal, m_idContrato, gravado, novo && trocaGw, donoVisto,
                                        trocaGw || gravado.gerente != antes.gerente);
        if (primeiroGw) {
            jaFaturada = FaturaAdesaoPrimeiroGateway(numero, 0, m_idEmpresa, descricao, totalAdesao,
                                                     long(NumeroCaixaContrato(txtVezesAdesao->text())), inicio);
            // The start-up order goes with the first gateway, numbered as every service order is.
            if (IncluiSATStartup(idEmpresaInst, m_idContrato, descricao) <= 0)
                throw ErroConversao(QString::fromUtf8("a ordem de serviço de start-up do gateway não pôde ser gravada"));
        }
        // The difference from what is stored now: a rise another user charged meanwhile is not charged again.
        if (cobraDiferenca && totalAdesao > antes.totalAdesao
            && !IncluiFaturaRetificacaoAdesao(numero, 0, m_idEmpresa, descricao, totalAdesao - antes.totalAdesao, inicio))
            throw ErroConversao(QString::fromUtf8("fatura da diferença de adesão recusada"));
        // The notices go with the contract: never a stored contract whose notice was lost.
        if (!enviaEmails(novo, primeiroGw, jaFaturada, entrega))
            throw ErroConversao(QString::fromUtf8("o aviso por e-mail do contrato não foi posto na fila"));
        if (NaGravacao)
            NaGravacao(c, m_idContrato);
    }, falha);

    if (!gravou) {
        portal.reset();
        const QString texto = FalhaGravacaoContrato(QStringLiteral("contrato"), falha, portalTrocado, m_idContrato, gwNovo, anterior);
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
        MsgBox(MsgGatewayTrocadoContrato(QStringLiteral("contrato"), lngIdControllerOriginal, gravado.gateway), vbExclamation);
    if (m_retificando && !novo && totalMensal != m_totalMensalAntes && ExisteFaturaContrato()) {
        // Charged on the row as this save left it, at the total the window showed before the
        // rectification; a row another workstation changed in between is not charged, and the user told.
        OfereceProRata(m_linhas, proRataConferida, inicio, m_totalMensalAntes, QStringLiteral("O contrato foi gravado, mas "));
    }
    // A number another contract took since the editor showed it: the user learns the one stored.
    if (novo && isVisible())
        AvisaNumeroNovoContrato(numeroMostrado, numero);
    m_retificando = false;
    lngIdControllerOriginal = lngIdController;
    m_salvando = false;
    unload();
}

bool frmContratoMonit::enviaEmails(bool novo, bool primeiroGateway, bool jaFaturada, const QDateTime& entrega)
{
    const QString para = varEmailContratoLib.isNull() ? QString() : varEmailContratoLib.toString().trimmed();
    // A recipient too short to be an address gets nothing (PoeEmailnaTabela would refuse it): no failure.
    if (para.size() < 5)
        return true;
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
        if (PoeEmailnaTabela(para, QString::fromUtf8("Contrato de Monitoração n. ") + num + cab, linhas.join(quebra)) != reEmailNaFila)
            return false;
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
        if (PoeEmailnaTabela(para, QString::fromUtf8("Entrega - Contrato de Monitoração n. ") + num + cab, linhas.join(quebra))
            != reEmailNaFila)
            return false;
    }
    return true;
}

void ExibeFormContratoMonit(long numContrato)
{
    const QString sql = QStringLiteral("SELECT * FROM QVR_CONTRATOS WHERE (NUM_ANEXO_CONT=0) ") + QStringLiteral(" AND (NUM_CONTRATO_CONT = ")
        + QString::number(numContrato) + QStringLiteral(") ");
    CarregaContratoNoEditor(QStringLiteral("ExibeFormContratoMonit"), kNomeMonit, numContrato, sql, [numContrato](Form* editor, db::Recordset& rs) {
        auto* f = qobject_cast<frmContratoMonit*>(editor);
        if (!f)
            throw ErroConversao(QStringLiteral("frmContratoMonit"));
        PreencheEditorMonit(f, rs, numContrato);
    });
}

void frmContratoMonit::GuardaLinhaCarregada(const db::Recordset& rs)
{
    GuardaProRataCarregada(m_linhas, rs);
}

void PreencheEditorMonit(frmContratoMonit* f, const db::Recordset& rs, long numContrato)
{
    auto campo = [&](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    const long idCont = CampoLong(campo("IDEMPRESA_CONT"));
    f->RecebeIdEmpresaContMonit(idCont);
    f->DefineIDContCM(CampoLong(campo("ID_CONTRATO")));
    f->GuardaLinhaCarregada(rs);
    f->DefineAcaoCM(2);
    const long idInst = CampoLong(campo("IDEMPRESA_INST"));
    f->DefineEmpresaInstCM(idInst);
    SelecionaContatoContrato(f, idCont, idInst, campo("ID_PESSOA_CONTATO").value());
    f->cboContato_Click();
    f->txtNumContrato->setText(rt::Format(double(numContrato), u"#####0"));
    f->carregaDatas(rs, rt::Format(CampoData(campo("DATA_INICIO_CONT")), u"dd/mm/yyyy"));
    const QVariant negociada = campo("DATABASE_NEGOCIADA").value();
    if (DataNegociadaValida(negociada)) {
        f->DataBaseNegociada = negociada.toDateTime();
        f->txtDataBase->setText(rt::Format(f->DataBaseNegociada, u"dd/mm/yyyy"));
    }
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
    f->carregaLinhasServico(f, rs, numero, [](const db::Field& c) { return double(CampoLong(c)); });
    const db::Field negociado = campo("VALOR_NEGOCIADO");
    f->ValorNegociado = negociado.isNull() ? 0 : negociado.value().toDouble();
    const db::Field vezes = campo("NUM_VEZES_ADESAO");
    f->txtVezesAdesao->setText(vezes.isNull() ? QStringLiteral("1") : rt::CStr(vezes.value().toDouble()));
    const db::Field gw = campo("CONTROLLERID");
    f->lngIdController = gw.isNull() ? 0 : long(gw.toLong());
    f->lngIdControllerOriginal = f->lngIdController;
    f->CalculaTotais();
    f->setWindowTitle(LegendaJanelaContrato(kLegendaMonitCM, f->txtNumContrato->text(), f->txtNomeFantasia->text().trimmed()));
}
