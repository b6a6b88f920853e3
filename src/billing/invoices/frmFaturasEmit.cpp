#include "billing/invoices/frmFaturasEmit.h"

#include "billing/accounts/frmFaturaOP.h"

#include "billing/invoices/frmFatContrato.h"
#include "billing/invoices/modCarregaFatContrato.h"
#include "core/app/Globals.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"
#include "shell/modCombosEquipe.h"
#include "shell/modDireitos.h"
#include "shell/modExibeForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

REGISTRA_FORM(frmFaturasEmit);

namespace {

const QString kNomeFE = QStringLiteral("frmFaturasEmit");
const QString kFatLoteFE = QStringLiteral("frmFaturamentoLote");
const QString kFatContratoFE = QStringLiteral("frmFatContrato");
const QString kContasFE = QStringLiteral("frmContasCorrentes");
const QString kOrdemServicoFE = QStringLiteral("frmOrdemServico");
const QString kAguardeFE = QStringLiteral("frmAguarde");
const QString kTodosFE = QStringLiteral("-- Todos --");
// How long after the console closed its own wait box or message an activation is taken as the way
// back from it.
constexpr qint64 kVoltaJanelaPropriaMs = 1000;

constexpr Qt::Alignment kEsquerdaFE = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireitaFE = Qt::AlignRight | Qt::AlignVCenter;

QString U(const char* s) { return QString::fromUtf8(s); }

QString DinheiroFE(const QVariant& v) { return rt::Format(v.toDouble(), u"##,###,##0.00"); }
QString DataFE(const QVariant& v) { return v.isNull() ? QString() : rt::Format(v.toDateTime(), u"dd/mm/yyyy"); }
QString DiaMesFE(const QVariant& v) { return v.isNull() ? QString() : rt::Format(v.toDateTime(), u"dd/mmm"); }
QString DataHoraFE(const QVariant& v) { return v.isNull() ? QString() : rt::Format(v.toDateTime(), u"dd/mm/yyyy hh:nn"); }
QString EntregaFE(const QVariant& v) { return v.isNull() ? QStringLiteral("-x-") : rt::Format(v.toDateTime(), u"dd/mm/yyyy"); }
QVariant DataCelulaFE(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QString BloqueioFE(long b) { return b > 0 ? QStringLiteral("BLQ") : QString(); }

// The widths are those of the old screen's smaller type: a column grows to show its caption and a
// date (and time) of its column whole.
void AlargaColunasFE(ListaGrid* g)
{
    QHeaderView* h = g->view()->horizontalHeader();
    const QFontMetrics celula = g->view()->fontMetrics();
    const int margem = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 8;
    for (int i = 0; i < h->count(); ++i) {
        int preciso = h->fontMetrics().horizontalAdvance(g->caption(i)) + margem;
        const QString chave = g->chaveColuna(i);
        if (chave == u"DATAENTR" || chave == u"DATAFAT")
            preciso = qMax(preciso, celula.horizontalAdvance(QStringLiteral("00/00/0000")) + margem);
        else if (chave == u"DATAINICIO")
            preciso = qMax(preciso, celula.horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + margem);
        if (h->sectionSize(i) < preciso)
            h->resizeSection(i, preciso);
    }
}

} // namespace

frmFaturasEmit::frmFaturasEmit() : Form(kNomeFE)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, U("Gestão de Faturas"), QStringLiteral("FATURAS"));
    // A console people keep open beside their work: it can be resized, minimised and maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    m_quadro->lblTitulo->setText(QStringLiteral("Faturas a Emitir"));
    m_quadro->lblTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ButtonBar* bar = m_quadro->ButtonBar1;
    bar->adicionaGrupo(QStringLiteral("Faturas a Emitir"), QStringLiteral("FATURAS"));
    bar->adicionaBotao(QStringLiteral("FATOPS"), U("Ordens de Produção"), QStyle::SP_FileDialogDetailedView,
                       QStringLiteral("Faturar OPs"));
    bar->adicionaBotao(QStringLiteral("FTCONTS"), QStringLiteral("Contratos"), QStyle::SP_FileDialogContentsView,
                       QStringLiteral("Faturar Contratos"));
    bar->adicionaBotao(QStringLiteral("FATFRANQS"), QStringLiteral("Contas Correntes"), QStyle::SP_FileDialogListView,
                       QStringLiteral("Faturar Contas Correntes"));
    bar->adicionaBotao(QStringLiteral("FATSATS"), U("Ordens de Serviço"), QStyle::SP_FileDialogInfoView,
                       QStringLiteral("Faturar SATs"));
    bar->adicionaBotao(QStringLiteral("FatLote"), QStringLiteral("Faturamento em Lote"), QStyle::SP_DialogApplyButton,
                       QStringLiteral("Faturamento em Lote"));

    lblSelecao = new QLabel(U("Seleção:"), this);
    lblSelecao->setObjectName(QStringLiteral("lblSelecao"));
    cboSelecao = new QComboBox(this);
    cboSelecao->setObjectName(QStringLiteral("cboSelecao"));
    lblGerente = new QLabel(QStringLiteral("Gerente:"), this);
    lblGerente->setObjectName(QStringLiteral("lblGerente"));
    cboAutor = new QComboBox(this);
    cboAutor->setObjectName(QStringLiteral("cboAutor"));
    cboAutor->setMinimumContentsLength(18);
    chkBloqueados = new QCheckBox(QStringLiteral("Ocultar bloqueados"), this);
    chkBloqueados->setObjectName(QStringLiteral("chkBloqueados"));
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    lblSelecao->setBuddy(cboSelecao);
    lblGerente->setBuddy(cboAutor);

    Label2 = new QLabel(U("Os valores de CONTAS CORRENTES FATURADAS estão incluidos nos totais de CONTRATOS FATURADOS."));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    QFont nota = Label2->font();
    nota.setBold(true);
    Label2->setFont(nota);
    m_quadro->areaGrid()->addWidget(Label2);

    ListaGrid* g = m_quadro->GridEX1;
    g->setObjectName(QStringLiteral("GridEX1"));
    g->setFechaComEsc(true);
    g->setCoresAlternadas(QColor(255, 255, 128), QColor(255, 255, 192));
    g->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
    QHeaderView* cabecalho = g->view()->horizontalHeader();
    cabecalho->setDefaultAlignment(kEsquerdaFE);
    cabecalho->setSectionResizeMode(QHeaderView::Fixed);
    g->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
    g->setLeitorChave([this](int registro) -> QVariant {
        if (lngModoFaturas == mfSATs)
            return registro >= 0 && registro < arrSATsFaturar.size() ? QVariant(qlonglong(arrSATsFaturar.at(registro).IDSAT))
                                                                      : QVariant();
        if (registro < 0 || registro >= arrItensFaturar.size())
            return {};
        const ItemFaturar& i = arrItensFaturar.at(registro);
        return qlonglong(lngModoFaturas == mfContasCorrentes ? i.IDEmpresaItem : i.IDItem);
    });

    QVBoxLayout* principal = m_quadro->montaLayoutPadrao();
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(lblSelecao);
    filtros->addWidget(cboSelecao);
    filtros->addSpacing(12);
    filtros->addWidget(lblGerente);
    filtros->addWidget(cboAutor);
    filtros->addSpacing(12);
    filtros->addWidget(chkBloqueados);
    filtros->addStretch(1);
    filtros->addWidget(cmdOK);
    principal->insertLayout(1, filtros);

    connect(m_quadro, &QuadroLista::botaoClicado, this, &frmFaturasEmit::ButtonBar1_Click);
    connect(m_quadro, &QuadroLista::duploClique, this, &frmFaturasEmit::AbreRegistro);
    connect(cmdOK, &QPushButton::clicked, this, &frmFaturasEmit::cmdOK_Click);
    connect(cboSelecao, &QComboBox::currentIndexChanged, this, [this] {
        if (bolCarregado)
            cmdOK_Click();
    });
    connect(chkBloqueados, &QCheckBox::clicked, this, [this] {
        if (bolCarregado)
            cmdOK_Click();
    });
    // Once the user sorts or groups, coming back to the console leaves the grid as he arranged it.
    connect(g, &ListaGrid::cabecalhoClicado, this, [this] { bolOrdenado = true; });
    CaixaAgrupamento* caixa = g->caixaAgrupamento();
    connect(caixa, &CaixaAgrupamento::colunaSolta, this, [this] { bolOrdenado = true; });
    connect(caixa, &CaixaAgrupamento::ordemClicada, this, [this] { bolOrdenado = true; });
    connect(caixa, &CaixaAgrupamento::desagrupar, this, [this] { bolOrdenado = true; });
}

void frmFaturasEmit::Form_Load()
{
    bolCarregado = false;
    VaiPeloAdendo = false;
    PastPayments = false;
    bolOrdenado = false;
    lngModoFaturas = VerificaConfiguracao(cfgBloqueiaFaturas) ? mfContasCorrentes : mfContratos;
    ConfiguraGridEXFaturasEmit();
    AdicionaItens(cboSelecao, {QStringLiteral("Itens a faturar"), U("Itens faturados no mês atual"),
                          U("Itens faturados no último mês"), U("Itens faturados no penúltimo mês"),
                          U("Itens faturados no antepenúltimo mês")});
    cboSelecao->setCurrentIndex(0);
    // A responsible missing from a list read in part would look like one without items to bill.
    if (!PreencheCboAutor(this, 0))
        MsgBox(U("Não foi possível ler os responsáveis no banco de dados: a lista de responsáveis está incompleta."), vbExclamation);
    AdicionaItem(cboAutor, kTodosFE, 0);
    cboAutor->setCurrentIndex(cboAutor->count() - 1);
    // The batch billing screen is a window of its own: its button works once it is part of the program.
    m_quadro->ButtonBar1->setHabilitado(QStringLiteral("FatLote"), Forms::exists(kFatLoteFE));
    resize(qMax(sizeHint().width(), TwipsParaPixels(17000)), qMax(sizeHint().height(), TwipsParaPixels(7500)));
    CentralizaForm(this);
    bolCarregado = true;
}

void frmFaturasEmit::RecebeParametros(long NumContrato_, long NumAnexo_, bool VaiPeloAdendo_, bool PastPayments_)
{
    NumContrato = NumContrato_;
    NumAnexo = NumAnexo_;
    VaiPeloAdendo = VaiPeloAdendo_;
    PastPayments = PastPayments_;
}

int frmFaturasEmit::IndiceSelecao() const { return cboSelecao->currentIndex(); }

void frmFaturasEmit::Form_Activate()
{
    if (!bolCarregado || m_buscando)
        return;
    const bool deVolta = m_janelaPropria && m_fimJanelaPropria.isValid() && m_fimJanelaPropria.elapsed() < kVoltaJanelaPropriaMs;
    m_janelaPropria = false;
    if (deVolta) {
        // Back from the console's own wait box or message, not from an editor: listing again would
        // show the wait box again, and so on.
        fechaAguarde();
        return;
    }
    // The listing runs once the activation has been dealt with: it may show the wait box or a
    // message, which must not happen while the window system is still switching windows.
    QTimer::singleShot(0, this, [this] {
        if (!bolOrdenado)
            cmdOK_Click();
        fechaAguarde();
    });
}

void frmFaturasEmit::janelaPropriaMostrada()
{
    m_janelaPropria = true;
    m_fimJanelaPropria.start();
}

void frmFaturasEmit::fechaAguarde()
{
    if (VerificaFormCarregado(kAguardeFE) && !aguarde::operacaoEmAndamento())
        Forms::unload(kAguardeFE);
}

void frmFaturasEmit::ConfiguraGridEXFaturasEmit()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->desagrupa();
        g->limpaColunas();
        const auto col = [g](const char* caption, const char* chave, int largura, grid::Formato formato = {},
                             Qt::Alignment alinhamento = kEsquerdaFE) {
            g->adicionaColuna(QString::fromUtf8(caption), QString::fromLatin1(chave), largura, std::move(formato), alinhamento);
        };
        switch (lngModoFaturas) {
        case mfOPs:
            col("OP", "NUMPED", 750);
            col("Data Entrega", "DATAENTR", 1300, EntregaFE);
            col("Quant.", "QTDE", 600);
            col("Produto", "PRODUTO", 1200);
            col("Empresa", "EMPRESA", 2600);
            col("Total (R$)", "VAL_TOTAL", 1000, DinheiroFE, kDireitaFE);
            col("Bloqueio", "BLOQ", 750);
            col("OV-SAP", "OVBAAN", 1300);
            col("Empresa-SAP", "CODIGOBAAN", 1300);
            break;
        case mfContratos:
            col("Contrato", "NUMCONT", 750);
            col("Data Fatura", "DATAFAT", 1100, DataFE);
            col("Empresa", "EMPRESA", 2690);
            col("Valor (R$)", "VAL_TOTAL", 1090, DinheiroFE, kDireitaFE);
            col("De", "INIPERIODO", 910, DiaMesFE);
            col("Até", "FIMPERIODO", 910, DiaMesFE);
            col("Bloqueio", "BLOQ", 750);
            col("OV-SAP", "OVBAAN", 1300);
            col("NF", "NFBAAN", 1100);
            col("Empresa-BaaN", "CODIGOBAAN", 1300);
            break;
        case mfContasCorrentes:
            col("Fantasia", "NOM_FANT", 2300);
            col("Detalhes da Empresa", "EMPRESA", 5250);
            col("Valor (R$)", "VAL_TOTAL", 1200, DinheiroFE);
            col("Bloqueio", "BLOQ", 750);
            col("Empresa-BaaN", "CODIGOBAAN", 1300);
            break;
        default:
            col("Numero", "NUMSAT", 1050);
            col("Data", "DATAINICIO", 1550, DataHoraFE);
            col("Cliente", "CLIENTE", 2490);
            col("Valor (R$)", "VAL_TOTAL", 2000, DinheiroFE, kDireitaFE);
            col("PR", "PRIORIDADE", 360);
            col("Bloqueio", "BLOQ", 750);
            col("OV-BaaN", "OVBAAN", 1300);
            col("Empresa-BaaN", "CODIGOBAAN", 1300);
            break;
        }
        AlargaColunasFE(g);
    } catch (const std::exception& e) {
        GravaLog(kNomeFE + QStringLiteral(".ConfiguraGridEXFaturasEmit - Erro: ") + DescricaoErro(e));
    }
}

QVariant frmFaturasEmit::celula(int registro, int coluna) const
{
    if (lngModoFaturas == mfSATs) {
        if (registro < 0 || registro >= arrSATsFaturar.size())
            return {};
        const SATFaturar& s = arrSATsFaturar.at(registro);
        switch (coluna) {
        case 0: return rt::Format(double(s.NumeroSAT), u"#####0");
        case 1: return DataCelulaFE(cboSelecao->currentIndex() == 0 ? s.DataSolucao : s.DataFatura);
        case 2: return s.NomeEmpresa;
        case 3: return s.ValorItem;
        case 4: return int(s.Prioridade);
        case 5: return BloqueioFE(s.BloqueioFinanceiro);
        case 6: return s.CodigoERP;
        case 7: return s.CodigoSAP;
        default: return {};
        }
    }
    if (registro < 0 || registro >= arrItensFaturar.size())
        return {};
    const ItemFaturar& i = arrItensFaturar.at(registro);
    switch (lngModoFaturas) {
    case mfOPs:
        switch (coluna) {
        case 0: return QString::number(i.NumeroOP);
        case 1: return DataCelulaFE(i.DataEntrega);
        case 2: return rt::Format(double(i.QtdEntregue), u"###,##0");
        case 3: return i.CodigoProduto;
        case 4: return i.NomeEmpresa;
        case 5: return i.ValorOP;
        case 6: return BloqueioFE(i.BloqueioFinanceiro);
        case 7: return i.CodigoERP;
        case 8: return i.CodigoSAP;
        default: return {};
        }
    case mfContratos:
        switch (coluna) {
        case 0: return QString::number(i.NumeroContrato);
        case 1: return DataCelulaFE(i.DataFatura);
        case 2: return i.NomeEmpresa;
        case 3: return i.ValorItem;
        case 4: return DataCelulaFE(i.InicioPeriodo);
        case 5: return DataCelulaFE(i.FimPeriodo);
        case 6: return BloqueioFE(i.BloqueioFinanceiro);
        case 7: return i.CodigoERP;
        case 8: return i.NFiscalERP;
        case 9: return i.CodigoSAP;
        default: return {};
        }
    default:
        switch (coluna) {
        case 0: return i.NomeEmpresa;
        case 1: return i.DetalhesEmpresa;
        case 2: return i.ValorItem;
        case 3: return BloqueioFE(i.BloqueioFinanceiro);
        case 4: return i.CodigoSAP;
        default: return {};
        }
    }
}

long frmFaturasEmit::responsavelEscolhido() const
{
    const int i = cboAutor->currentIndex();
    if (i < 0 || i == cboAutor->count() - 1)
        return 0;
    const long id = long(cboAutor->itemData(i).toLongLong());
    return id > 0 ? id : 0;
}

FiltroFaturas frmFaturasEmit::filtro() const
{
    FiltroFaturas f;
    f.janela = qMax(0, cboSelecao->currentIndex());
    f.idResponsavel = responsavelEscolhido();
    f.ocultaBloqueados = chkBloqueados->isChecked();
    f.porAdendo = VaiPeloAdendo;
    f.numContrato = NumContrato;
    f.numAnexo = NumAnexo;
    f.passados = PastPayments;
    f.hoje = QDate::currentDate();
    return f;
}

void frmFaturasEmit::mostraGrid(bool visivel)
{
    m_quadro->areaGrid()->setCurrentWidget(visivel ? static_cast<QWidget*>(m_quadro->GridEX1) : Label2);
}

void frmFaturasEmit::ordenaPor(int coluna, bool descendente)
{
    m_quadro->GridEX1->modelo()->ordena(coluna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmFaturasEmit::falhou(const QString& rotina, const std::exception& e)
{
    const QString descricao = DescricaoErro(e);
    GravaLog(kNomeFE + QStringLiteral(".") + rotina + QStringLiteral(" - Erro: ") + descricao);
    arrItensFaturar.clear();
    arrSATsFaturar.clear();
    dblTotalFaturar = 0;
    m_falhou = true;
    m_quadro->GridEX1->setNumeroRegistros(0);
    m_aviso = U("Não foi possível buscar os itens solicitados.\n") + descricao;
}

void frmFaturasEmit::BuscaOPFaturar()
{
    CursorAmpulheta ampulheta;
    dblTotalFaturar = 0;
    try {
        ResultadoItens r = LeOPFaturar(ConexaoAberta(cnLocal), filtro());
        arrItensFaturar = std::move(r.itens);
        dblTotalFaturar = r.total;
        m_quadro->GridEX1->setNumeroRegistros(int(arrItensFaturar.size()));
    } catch (const std::exception& e) {
        falhou(QStringLiteral("BuscaOPFaturar"), e);
    }
}

void frmFaturasEmit::BuscaContratosFaturar()
{
    if (!bolCarregado)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{m_quadro->ButtonBar1, chkBloqueados, cboSelecao, cboAutor})
        w->setEnabled(!VaiPeloAdendo);
    CursorAmpulheta ampulheta;
    dblTotalFaturar = 0;
    try {
        ResultadoItens r = LeContratosFaturar(ConexaoAberta(cnLocal), filtro());
        arrItensFaturar = std::move(r.itens);
        dblTotalFaturar = r.total;
        m_quadro->GridEX1->setNumeroRegistros(int(arrItensFaturar.size()));
        ordenaPor(2, false);
    } catch (const std::exception& e) {
        falhou(QStringLiteral("BuscaContratosFaturar"), e);
    }
}

void frmFaturasEmit::BuscaContasFaturar()
{
    // The wait box keeps the other windows' input (this console's included) away while the balances
    // are summed and window events are let through.
    OperacaoLonga operacao(QString(), false);
    if (!operacao)
        return;
    CursorAmpulheta ampulheta;
    dblTotalFaturar = 0;
    try {
        ResultadoItens r = LeContasFaturar(ConexaoAberta(cnLocal), filtro(), [] { BombeiaEventos(); });
        arrItensFaturar = std::move(r.itens);
        dblTotalFaturar = r.total;
        m_quadro->GridEX1->setNumeroRegistros(int(arrItensFaturar.size()));
        ordenaPor(2, true);
        if (!r.saldosNaoLidos.isEmpty()) {
            GravaLog(kNomeFE + QStringLiteral(".BuscaValCC - Erro: saldo ilegível de ") + r.saldosNaoLidos.join(QStringLiteral(", ")));
            m_aviso = U("Não foi possível ler o saldo da conta corrente de:\n") + r.saldosNaoLidos.join(u'\n')
                      + U("\n\nEssas empresas não foram listadas.");
        }
    } catch (const std::exception& e) {
        falhou(QStringLiteral("BuscaContasFaturar"), e);
    }
    janelaPropriaMostrada();
}

void frmFaturasEmit::BuscaSATFaturar()
{
    CursorAmpulheta ampulheta;
    dblTotalFaturar = 0;
    try {
        ResultadoSATs r = LeSATFaturar(ConexaoAberta(cnLocal), filtro());
        arrSATsFaturar = std::move(r.sats);
        dblTotalFaturar = r.total;
        m_quadro->GridEX1->setNumeroRegistros(int(arrSATsFaturar.size()));
        ordenaPor(1, false);
    } catch (const std::exception& e) {
        falhou(QStringLiteral("BuscaSATFaturar"), e);
    }
}

void frmFaturasEmit::cmdOK_Click()
{
    if (m_buscando || !bolCarregado)
        return;
    m_buscando = true;
    ++m_cargas;
    m_falhou = false;
    m_semSelecao = false;
    m_aviso.clear();
    mostraGrid(true);
    switch (lngModoFaturas) {
    case mfOPs: BuscaOPFaturar(); break;
    case mfContratos: BuscaContratosFaturar(); break;
    case mfContasCorrentes:
        if (cboSelecao->currentIndex() <= 0) {
            BuscaContasFaturar();
        } else {
            // Invoiced current accounts are part of the invoiced contracts: nothing is listed here.
            arrItensFaturar.clear();
            dblTotalFaturar = 0;
            m_quadro->GridEX1->setNumeroRegistros(0);
            m_semSelecao = true;
            mostraGrid(false);
        }
        break;
    default: BuscaSATFaturar(); break;
    }
    escreveTitulo();
    // What went wrong is told once the listing (and its wait box) is over.
    if (!m_aviso.isEmpty()) {
        const QString aviso = std::exchange(m_aviso, QString());
        MsgBox(aviso, vbExclamation | vbOKOnly, U("Gestão de Faturas"));
        janelaPropriaMostrada();
    }
    if (m_quadro->GridEX1->numeroLinhas() > 0)
        m_quadro->GridEX1->setLinhaAtual(0);
    m_buscando = false;
}

void frmFaturasEmit::escreveTitulo()
{
    QString titulo;
    if (lngModoFaturas == mfContratos && VaiPeloAdendo) {
        titulo = TituloFaturasContrato(PastPayments);
    } else {
        if (bolModoDiscreto)
            return;
        titulo = TituloFaturas(lngModoFaturas, qMax(0, cboSelecao->currentIndex()), QDate::currentDate());
    }
    if (!m_falhou && !m_semSelecao)
        titulo += TextoTotalFaturas(dblTotalFaturar);
    m_quadro->lblTitulo->setText(titulo);
}

void frmFaturasEmit::ButtonBar1_Click(const QString& chave)
{
    if (m_buscando)
        return;
    if (chave == u"FatLote") {
        if (Forms::exists(kFatLoteFE)) {
            if (Form* f = Forms::load(kFatLoteFE))
                ExibeForm(*f, false);
        }
        return;
    }
    long modo = -1;
    if (chave == u"FATOPS")
        modo = mfOPs;
    else if (chave == u"FTCONTS")
        modo = mfContratos;
    else if (chave == u"FATFRANQS")
        modo = mfContasCorrentes;
    else if (chave == u"FATSATS")
        modo = mfSATs;
    if (modo >= 0 && modo != lngModoFaturas) {
        lngModoFaturas = modo;
        ConfiguraGridEXFaturasEmit();
    }
    cmdOK_Click();
}

void frmFaturasEmit::AbreFaturaOP(long idItem, long idEmpresa)
{
    lngContextoTela = ctFaturaOP;
    auto* f = dynamic_cast<frmFaturaOP*>(AbreEditorRegistro(aeEditar, idItem));
    if (!f)
        return;
    f->RecebeIdEmpresaOP(idEmpresa);
    f->exec();
    Forms::unload(QStringLiteral("frmFaturaOP"));
}

void frmFaturasEmit::voltaDoEditor()
{
    // The console takes the activation back from the editor that closed (whatever the window
    // manager does), and its activation lists anew.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void frmFaturasEmit::AbreRegistro(int registro)
{
    if (registro < 0 || m_buscando)
        return;
    if (lngModoFaturas == mfSATs) {
        if (registro >= arrSATsFaturar.size())
            return;
        const long idSat = arrSATsFaturar.at(registro).IDSAT;
        Form* f = CarregaJanelaLivre(kOrdemServicoFE);
        if (!f)
            return;
        f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(idSat));
        f->setProperty("bolFaturar", true);
        f->exec();
        Forms::unload(kOrdemServicoFE);
        voltaDoEditor();
        return;
    }
    if (registro >= arrItensFaturar.size())
        return;
    const ItemFaturar item = arrItensFaturar.at(registro);
    switch (lngModoFaturas) {
    case mfOPs:
        AbreFaturaOP(item.IDItem, item.IDEmpresaItem);
        // What the form or another workstation billed shows at once, also in a list the user sorted
        // (whose activation lists nothing anew): a delivery billed is not offered to bill again.
        cmdOK_Click();
        m_quadro->GridEX1->view()->setFocus();
        break;
    case mfContratos: {
        auto* f = CarregaJanelaLivre<frmFatContrato>(kFatContratoFE);
        if (!f)
            return;
        // A header not read is held by its mark, which the editor asks.
        CarregaEmpresaFatContrato(item.IDEmpresaItem, f);
        f->IDEmpresaFC = item.IDEmpresaItem;
        f->IDFatContrato = item.IDItem;
        f->BloqueioFat = item.BloqueioFinanceiro;
        // The block as listed: the editor hands the row to the ERP only while the company stands so.
        EntregaValor(f, QStringLiteral("bloqueio"),
                     {QStringLiteral("QVR_EMPRESAS"), QStringLiteral("IDEMPRESA=") + QString::number(item.IDEmpresaItem),
                      QStringLiteral("ISNULL(BLOCK_FINANCEIRO, 0)") + (item.BloqueioFinanceiro > 0 ? QStringLiteral(">0") : QStringLiteral("<=0")),
                      QStringLiteral("O bloqueio financeiro da empresa deste faturamento foi alterado"),
                      QString::fromUtf8("A empresa deste faturamento foi excluída")});
        // The row's company as listed: the editor takes it (the ERP's customer, the header), never the row.
        EntregaValor(f, QStringLiteral("empresa"),
                     {QStringLiteral("QVR_FATCONTRATOS"), QStringLiteral("ID_REG_FAT=") + QString::number(item.IDItem),
                      CondicaoNumero(QStringLiteral("ID_EMPRESA"), item.IDEmpresaItem), QStringLiteral("A empresa deste faturamento foi alterada"),
                      QString::fromUtf8("Este faturamento foi excluído")});
        f->CarregaDadosFatContrato(item.IDItem);
        if (!f->LinhaCarregada()) {
            // A row that could not be read has been told so by the load; one not found was deleted (a
            // stored row without an invoice date is opened as any other).
            const bool lida = !LeituraIncompleta(f);
            Forms::unload(kFatContratoFE);
            if (lida)
                MsgBox(QStringLiteral("Registro foi deletado"), vbOKOnly);
            return;
        }
        // Invoiced, or taken back, by another workstation since the listing: the user decided on what
        // the list showed, so the row is not opened on it; he is told and the list read again.
        if ((f->txtFaturado->text() == QLatin1String("1")) != item.Faturado) {
            Forms::unload(kFatContratoFE);
            MsgBox(AvisoOutroUsuario(item.Faturado ? QString::fromUtf8("Este faturamento foi reaberto")
                                                   : QString::fromUtf8("Este faturamento já foi faturado"),
                                     QStringLiteral("a lista foi atualizada")),
                   vbExclamation);
            cmdOK_Click();
            return;
        }
        f->exec();
        Forms::unload(kFatContratoFE);
        voltaDoEditor();
        break;
    }
    default: {
        Form* f = CarregaJanelaLivre(kContasFE);
        if (!f)
            return;
        QMetaObject::invokeMethod(f, "RecebeEmpresa", Qt::DirectConnection, Q_ARG(long, item.IDEmpresaItem));
        f->exec();
        Forms::unload(kContasFE);
        voltaDoEditor();
        break;
    }
    }
}
