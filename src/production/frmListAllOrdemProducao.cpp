#include "production/frmListAllOrdemProducao.h"

#include "contracts/registry/modAbreContrato.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modCacheEmpresas.h"
#include "portal/services/modGateways.h"
#include "production/frmOrdemProducao.h"
#include "production/modProdutos.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

REGISTRA_FORM(frmListAllOrdemProducao);

namespace {

const QString kNomeConsoleOP = QStringLiteral("frmListAllOrdemProducao");
const QString kEditorOP = QStringLiteral("frmOrdemProducao");

constexpr Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// Every word with its first letter in upper case and the rest in lower case (company names are
// stored in capitals).
QString NomeProprioConsoleOP(const QString& texto)
{
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (c.isSpace()) {
            inicio = true;
        } else if (inicio) {
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

// A whole number from a query cell; Null reads as 0.
long InteiroConsoleOP(const QVariant& v)
{
    return v.isNull() ? 0 : long(db::Field(QString(), v).toLong());
}

double NumeroConsoleOP(const QVariant& v)
{
    return v.isNull() ? 0.0 : db::Field(QString(), v).toDouble();
}

// The order number typed in the search box: 0 when the box is blank, nothing when it holds anything
// but a whole number from 1 up.
std::optional<long> NumeroOPDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (TextoEmBranco(t))
        return 0L;
    if (!SoDigitos(t) || t.size() > 10)
        return std::nullopt;
    const qlonglong n = t.toLongLong();
    if (n < 1 || n > 2147483647LL)
        return std::nullopt;
    return long(n);
}

// Columns narrower than their caption grow to show it whole.
void AlargaCabecalhosConsoleOP(ListaGrid* g)
{
    QHeaderView* h = g->view()->horizontalHeader();
    for (int i = 0; i < h->count(); ++i) {
        const int preciso = h->fontMetrics().horizontalAdvance(g->caption(i))
                            + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 4;
        if (h->sectionSize(i) < preciso)
            h->resizeSection(i, preciso);
    }
}

} // namespace

frmListAllOrdemProducao::frmListAllOrdemProducao() : Form(kNomeConsoleOP)
{
    setFechaComEsc(true);
    m_quadro = new QuadroLista(this, QString::fromUtf8("Ordens de Produção"), QStringLiteral("ORDEM_PRODUCAO"));
    m_quadro->lblTitulo->setText(QString::fromUtf8("Produção / Vendas"));
    m_quadro->lblTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ButtonBar* bar = m_quadro->ButtonBar1;
    bar->adicionaGrupo(QStringLiteral("Pedidos"), QStringLiteral("Pedidos"));
    bar->adicionaBotao(QStringLiteral("OPPENDE"), QStringLiteral("OP's Pendentes"), QStyle::SP_FileDialogDetailedView,
                       QString::fromUtf8("Relação de Ordens de Produção Pendentes"));
    bar->adicionaBotao(QStringLiteral("CONTPEND"), QStringLiteral("Contratos Pendentes"), QStyle::SP_FileDialogContentsView,
                       QString::fromUtf8("Relação de Contratos Pendentes"));
    bar->adicionaBotao(QStringLiteral("IMPLANTS"), QString::fromUtf8("Implantações Pendentes"), QStyle::SP_DriveNetIcon,
                       QString::fromUtf8("Contratos com instalação por conta da Telvira"));
    bar->adicionaBotao(QStringLiteral("VENDPROD"), QString::fromUtf8("Vendas no Mês"), QStyle::SP_DialogYesButton,
                       QString::fromUtf8("Vendas no mês"));
    bar->adicionaBotao(QStringLiteral("VENDANTERIOR"), QString::fromUtf8("Vendas no Mês Anterior"), QStyle::SP_ArrowBack,
                       QString::fromUtf8("Vendas no mês anterior"));

    // Search frame of the order views.
    fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    lblFase = new QLabel(QStringLiteral("OP:"), fraLocalizar);
    lblFase->setObjectName(QStringLiteral("lblFase"));
    txtOP = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtOP"), 10);
    InstalaFiltros(txtOP, fiBusca);
    Label1 = new QLabel(QStringLiteral("N.Pedido:"), fraLocalizar);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNPedido = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtNPedido"), 50);
    lblData = new QLabel(QStringLiteral("Data:"), fraLocalizar);
    lblData->setObjectName(QStringLiteral("Label2"));
    DefineIndice(lblData, 0);
    txtDataOP = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtDataOP"), 10);
    lblBaaN = new QLabel(QStringLiteral("Cadastro no BaaN:"), fraLocalizar);
    lblBaaN->setObjectName(QStringLiteral("Label2"));
    DefineIndice(lblBaaN, 1);
    cboBaaN = new QComboBox(fraLocalizar);
    cboBaaN->setObjectName(QStringLiteral("cboBaaN"));
    cmdBuscar = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setAutoDefault(false);
    for (QLabel* l : {lblFase, Label1, lblData, lblBaaN})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtOP->setMaximumWidth(TwipsParaPixels(1000));
    txtDataOP->setMaximumWidth(TwipsParaPixels(1200));
    auto* loc = new QHBoxLayout(fraLocalizar);
    loc->addWidget(lblFase);
    loc->addWidget(txtOP);
    loc->addWidget(Label1);
    loc->addWidget(txtNPedido, 1);
    loc->addWidget(lblData);
    loc->addWidget(txtDataOP);
    loc->addWidget(lblBaaN);
    loc->addWidget(cboBaaN);
    loc->addWidget(cmdBuscar);
    // Takes the room the order boxes leave in the sales views.
    loc->addStretch(0);

    // Period frame of the sales views, shown in the grid's place.
    m_paginaDatas = new QWidget;
    m_paginaDatas->setObjectName(QStringLiteral("paginaDatas"));
    frmDatas = new QGroupBox(QString::fromUtf8("Data Início e Fim"), m_paginaDatas);
    frmDatas->setObjectName(QStringLiteral("frmDatas"));
    txtDataInicio = NovaCaixaTexto(frmDatas, QStringLiteral("txtDataInicio"), 10);
    txtDataFinal = NovaCaixaTexto(frmDatas, QStringLiteral("txtDataFinal"), 10);
    Command1 = new QPushButton(QStringLiteral("Ok"), frmDatas);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    auto* datas = new QGridLayout(frmDatas);
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial:"), frmDatas), 0, 0);
    datas->addWidget(txtDataInicio, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final:"), frmDatas), 1, 0);
    datas->addWidget(txtDataFinal, 1, 1);
    datas->addWidget(Command1, 2, 1, Qt::AlignRight);
    auto* pagina = new QVBoxLayout(m_paginaDatas);
    pagina->addWidget(frmDatas, 0, Qt::AlignLeft | Qt::AlignTop);
    pagina->addStretch();
    m_quadro->areaGrid()->addWidget(m_paginaDatas);
    frmDatas->hide();

    ListaGrid* g = m_quadro->GridEX1;
    g->setFechaComEsc(true);
    g->setLeitor([this](int registro, int coluna) -> QVariant {
        if (m_layoutContratos) {
            if (registro < 0 || registro >= m_contratos.size())
                return {};
            const RegContratoLista& c = m_contratos.at(registro);
            switch (coluna) {
            case 0: return rt::Format(double(c.numContrato), u"#####0");
            case 1: return c.numAnexo < 1 ? QStringLiteral(" - ") : rt::Format(double(c.numAnexo), u"###000");
            case 2: return rt::Format(c.dataInicio, u"dd/mm/yyyy");
            case 3: return c.descricao;
            case 4: return c.valorAdesao == 0 ? QStringLiteral(" -x- ") : rt::Format(c.valorAdesao, u"##,###,##0.00");
            case 5: return TextoPendencia(m_tipoLista, c);
            default: return {};
            }
        }
        if (registro < 0 || registro >= m_ordens.size())
            return {};
        const RegOrdemLista& o = m_ordens.at(registro);
        const bool vendas = m_tipoLista == tlVendasMes || m_tipoLista == tlVendasMesAnterior;
        switch (coluna) {
        case 0: return qlonglong(o.numOP);
        case 1: return o.dataPedido.isValid() ? QVariant(o.dataPedido) : QVariant();
        case 2: return qlonglong(vendas ? o.quantidade : o.restante);
        case 3: return o.produto;
        case 4: return NomeProprioConsoleOP(o.empresa);
        case 5: return o.prazoEntrega;
        case 6: return o.valor;
        case 7: return int(o.prioridade);
        default: return {};
        }
    });
    g->setLeitorChave([this](int registro) -> QVariant {
        if (m_layoutContratos)
            return registro >= 0 && registro < m_contratos.size() ? QVariant(qlonglong(m_contratos.at(registro).idContrato))
                                                                   : QVariant();
        return registro >= 0 && registro < m_ordens.size() ? QVariant(qlonglong(m_ordens.at(registro).idOP)) : QVariant();
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->lblTitulo, 1);
    topo->addWidget(m_quadro->imgExcel);
    auto* direita = new QVBoxLayout;
    direita->addWidget(fraLocalizar);
    direita->addWidget(m_quadro->areaGrid(), 1);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(m_quadro->ButtonBar1);
    corpo->addLayout(direita, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(corpo, 1);

    connect(m_quadro, &QuadroLista::botaoClicado, this, &frmListAllOrdemProducao::ButtonBar1_Click);
    connect(m_quadro, &QuadroLista::duploClique, this, [this] { GridEX1_DblClick(); });
    connect(cmdBuscar, &QPushButton::clicked, this, &frmListAllOrdemProducao::AtualizaLista);
    connect(Command1, &QPushButton::clicked, this, &frmListAllOrdemProducao::Command1_Click);
    for (QLineEdit* caixa : {txtOP, txtNPedido, txtDataOP})
        connect(caixa, &QLineEdit::returnPressed, cmdBuscar, &QPushButton::click);
    for (QLineEdit* caixa : {txtDataInicio, txtDataFinal})
        connect(caixa, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    connect(g->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, g] { m_linhaAtual = g->registroAtual(); });
    for (QLineEdit* caixa : {txtOP, txtNPedido, txtDataOP})
        caixa->installEventFilter(this);
    // An order number typed is the whole search: leaving it clears the other filters.
    AoSairDaCaixa(txtOP, [this] {
        const std::optional<long> n = NumeroOPDigitado(txtOP->text());
        if (n && *n > 0) {
            txtNPedido->clear();
            txtDataOP->clear();
            cboBaaN->setCurrentIndex(0);
        }
        return true;
    });
}

void frmListAllOrdemProducao::Form_Load()
{
    AdicionaItens(cboBaaN, {QStringLiteral("Todas"), QStringLiteral("Sem cadastro no SAP"), QStringLiteral("Cadastradas no SAP")});
    cboBaaN->setCurrentIndex(0);
    m_tipoLista = tlNenhuma;
    ConfiguraGridEXOrdemProducao();
    m_quadro->ajustaJanela(11100, 7000);
    if (VerificaFormCarregado(QStringLiteral("frmAguarde")))
        Forms::unload(QStringLiteral("frmAguarde"));
}

void frmListAllOrdemProducao::Form_Activate()
{
    // A search cancelled elsewhere does not cancel the next one here.
    bolCancelaBusca = false;
}

bool frmListAllOrdemProducao::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (caixa && evento->type() == QEvent::FocusIn) {
        // After the click that gave the focus, so the click does not undo the selection.
        QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    }
    return Form::eventFilter(objeto, evento);
}

void frmListAllOrdemProducao::ConfiguraGridEXOrdemProducao()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        m_layoutContratos = false;
        g->limpaColunas();
        const auto inteiro = [](const QVariant& v) { return v.isNull() ? QString() : rt::CStr(v.toDouble()); };
        g->adicionaColuna(QStringLiteral("OP"), QStringLiteral("NUMPED"), 750, inteiro, kCentro);
        g->adicionaColuna(QStringLiteral("Data Pedido"), QStringLiteral("DATAPED"), 1200,
                          [](const QVariant& v) { return v.isNull() ? QString() : rt::CStr(v.toDateTime()); }, kCentro);
        g->adicionaColuna(QStringLiteral("Quant."), QStringLiteral("QTDE"), 600,
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"###,##0"); }, kCentro);
        g->adicionaColuna(QStringLiteral("Produto"), QStringLiteral("PRODUTO"), 1100, {}, kCentro);
        g->adicionaColuna(QStringLiteral("Empresa"), QStringLiteral("EMPRESA"), 3100);
        g->adicionaColuna(QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 700, inteiro, kCentro);
        g->adicionaColuna(QStringLiteral("Total (R$)"), QStringLiteral("VAL_TOTAL"), 1150,
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"##,###,##0.00"); }, kDireita);
        g->adicionaColuna(QStringLiteral("PR"), QStringLiteral("PRIORIDADE"), 300,
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"0"); }, kCentro);
        // Orders group well by product or company; contracts are listed flat.
        g->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        AlargaCabecalhosConsoleOP(g);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" ") + kNomeConsoleOP + QStringLiteral(" :: ConfiguraGridEXOrdemProducao - ") + DescricaoErro(e));
    }
}

void frmListAllOrdemProducao::ConfiguraGridEXContratos(long& linhas)
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->desagrupa();
        g->setCaixaAgrupamento(false);
        m_layoutContratos = true;
        g->limpaColunas();
        g->adicionaColuna(QStringLiteral("Numero"), QStringLiteral("NUMCONT"), 660, {}, kCentro);
        g->adicionaColuna(QStringLiteral("Anexo"), QStringLiteral("NUMANEXO"), 660, {}, kCentro);
        g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATAINI"), 1200, {}, kCentro);
        g->adicionaColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCRICAO"), 3410, {}, kCentro);
        g->adicionaColuna(QString::fromUtf8("Adesão (R$)"), QStringLiteral("VAL_TOTAL"), 1170, {}, kDireita);
        g->adicionaColuna(QString::fromUtf8("Pendência"), QStringLiteral("STATUS"), 1800, {}, kCentro);
        AlargaCabecalhosConsoleOP(g);
        g->setNumeroRegistros(int(linhas));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral(" ") + kNomeConsoleOP + QStringLiteral(" :: ConfiguraGridEXContratos - ") + DescricaoErro(e));
    }
}

QString frmListAllOrdemProducao::TextoPendencia(long tipoLista, const RegContratoLista& c)
{
    if (tipoLista != tlImplantacoes)
        return c.kitStartup ? QString::fromUtf8("Não há") : QStringLiteral("Aguardando KIT");
    switch (c.etapa) {
    case eiKitStartup: return QStringLiteral("**KIT STARTUP**");
    case eiSemGateway: return QStringLiteral("**SEM GATEWAY**");
    case eiInstalacao: return QString::fromUtf8("**INSTALAÇÃO***");
    case eiBercario: return QString::fromUtf8("***BERÇARIO****");
    default: return QString();
    }
}

void frmListAllOrdemProducao::mostraGrid(bool grid)
{
    frmDatas->setVisible(!grid);
    m_quadro->areaGrid()->setCurrentWidget(grid ? static_cast<QWidget*>(m_quadro->GridEX1) : m_paginaDatas);
}

void frmListAllOrdemProducao::ButtonBar1_Click(const QString& chave)
{
    if (m_buscando)
        return;
    txtOP->clear();
    if (QAction* b = m_quadro->ButtonBar1->botao(chave))
        setWindowTitle(b->text());
    if (chave == u"OPPENDE" || chave == u"VENDPROD" || chave == u"VENDANTERIOR") {
        m_tipoLista = chave == u"OPPENDE" ? tlOPsPendentes : chave == u"VENDPROD" ? tlVendasMes : tlVendasMesAnterior;
        fraLocalizar->show();
        const bool pendentes = m_tipoLista == tlOPsPendentes;
        for (QWidget* w : std::initializer_list<QWidget*>{txtOP, txtNPedido, txtDataOP, lblFase, Label1, lblData})
            w->setVisible(pendentes);
    } else if (chave == u"CONTPEND" || chave == u"IMPLANTS") {
        m_tipoLista = chave == u"CONTPEND" ? tlContratosPendentes : tlImplantacoes;
        fraLocalizar->hide();
    } else {
        return;
    }
    if (m_tipoLista == tlOPsPendentes || m_tipoLista == tlContratosPendentes || m_tipoLista == tlImplantacoes)
        mostraGrid(true);
    AtualizaLista();
}

void frmListAllOrdemProducao::acrescentaTotal()
{
    if (!bolModoDiscreto)
        m_quadro->lblTitulo->setText(m_quadro->lblTitulo->text() + QStringLiteral(" - R$ ")
                                     + rt::Format(m_totalLista, u"###,###,##0.00"));
}

void frmListAllOrdemProducao::presetPeriodo(const QDate& inicio)
{
    ConfiguraGridEXOrdemProducao();
    const QDateTime d = rt::DataHora(inicio);
    txtDataInicio->setText(rt::Format(d, u"dd/mm/yyyy"));
    txtDataFinal->setText(rt::Format(rt::DateAdd(u"m", 1, d), u"dd/mm/yyyy"));
    mostraGrid(false);
}

void frmListAllOrdemProducao::AtualizaLista()
{
    if (m_buscando)
        return;
    const std::optional<long> numero = NumeroOPDigitado(txtOP->text());
    if (!numero) {
        // A number is all this box searches by: anything else would say nothing about the list.
        MsgBox(QString::fromUtf8("Informe o número da Ordem de Produção (somente algarismos)."), vbExclamation);
        txtOP->setFocus();
        txtOP->selectAll();
        return;
    }
    if (*numero > 0) {
        ConfiguraGridEXOrdemProducao();
        m_quadro->lblTitulo->setText(QString::fromUtf8("Ordem de Produção"));
        BuscaOPPendente(QStringLiteral(" WHERE PDC_NUMOP=") + QString::number(*numero));
        if (m_tipoLista == tlNenhuma && !m_ordens.isEmpty())
            m_tipoLista = tlOPsPendentes;
        acrescentaTotal();
        return;
    }
    txtOP->clear();
    const QDate hoje = QDate::currentDate();
    switch (m_tipoLista) {
    case tlOPsPendentes: {
        ConfiguraGridEXOrdemProducao();
        QString condicao = QStringLiteral(" WHERE QVR_PRODUCAO.PDC_Baixa=0 ");
        const QString pedido = txtNPedido->text().trimmed();
        if (!TextoEmBranco(pedido))
            condicao += QStringLiteral(" AND PDC_Pedido LIKE ") + SqlQuote(pedido + QLatin1Char('%'));
        if (const auto data = rt::CDate(txtDataOP->text().trimmed()))
            condicao += QStringLiteral(" AND PDC_Data_Pedido=") + FormatDateSQL(*data, intTipoBanco, true);
        condicao += QStringLiteral(" ORDER BY PDC_Prioridade, PDC_Data_Pedido");
        BuscaOPPendente(condicao);
        m_quadro->lblTitulo->setText(QString::fromUtf8("Ordens de Produção"));
        acrescentaTotal();
        break;
    }
    case tlVendasMes:
        presetPeriodo(QDate(hoje.year(), hoje.month(), 1));
        break;
    case tlVendasMesAnterior:
        presetPeriodo(QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
        break;
    case tlContratosPendentes:
    case tlImplantacoes: {
        long linhas = 0;
        ConfiguraGridEXContratos(linhas);
        BuscaContratos();
        m_quadro->lblTitulo->setText(m_tipoLista == tlContratosPendentes ? QStringLiteral("Contratos Pendentes")
                                                                        : QString::fromUtf8("Implantações Pendentes"));
        if (m_quadro->GridEX1->numeroRegistros() > 0)
            m_quadro->lblTitulo->setText(m_quadro->lblTitulo->text() + QStringLiteral(" (")
                                         + QString::number(m_quadro->GridEX1->numeroRegistros()) + QStringLiteral(")"));
        acrescentaTotal();
        break;
    }
    default:
        break;
    }
}

void frmListAllOrdemProducao::Command1_Click()
{
    if (m_tipoLista != tlVendasMes && m_tipoLista != tlVendasMesAnterior)
        return;
    const auto inicio = rt::CDate(txtDataInicio->text().trimmed());
    const auto fim = rt::CDate(txtDataFinal->text().trimmed());
    if (!inicio || !fim) {
        MsgBox(QString::fromUtf8("Informe as datas inicial e final no formato dd/mm/aaaa."), vbExclamation);
        (inicio ? txtDataFinal : txtDataInicio)->setFocus();
        return;
    }
    mostraGrid(true);
    BuscaOPPendente(QStringLiteral(" WHERE PDC_Data_Pedido>=") + FormatDateSQL(*inicio, intTipoBanco, true)
                    + QStringLiteral(" AND PDC_Data_Pedido<") + FormatDateSQL(*fim, intTipoBanco, true)
                    + QStringLiteral(" ORDER BY PDC_Data_Pedido"));
    m_quadro->lblTitulo->setText(QStringLiteral("Vendas de ") + rt::Format(*inicio, u"dd/mmm") + QStringLiteral(" a ")
                                 + rt::Format(*fim, u"dd/mmm"));
    acrescentaTotal();
}

void frmListAllOrdemProducao::BuscaOPPendente(const QString& strCondicao)
{
    CursorAmpulheta ampulheta;
    const QString sql = QStringLiteral("SELECT PDC_IDOP, PDC_NumOP, PDC_IDEmpresa, ")
                        + QStringLiteral(" PDC_Data_Pedido, PDC_IDProduto, PDC_Prazo_Entrega, ")
                        + QStringLiteral(" PDC_Equip_Rest, PDC_Data_Entrega, PDC_Preco_Prod, ")
                        + QStringLiteral(" PDC_Preco_Serv, PDC_Dolar, PDC_Quantidade, ")
                        + QStringLiteral(" PDC_Prioridade, CODIGO_ERP FROM QVR_PRODUCAO ") + strCondicao;
    const int filtroERP = cboBaaN->currentIndex();
    const bool vendas = m_tipoLista == tlVendasMes || m_tipoLista == tlVendasMesAnterior;
    try {
        auto rs = ConexaoAberta(cnLocal).openRecordset(sql);
        if (!rs)
            throw std::runtime_error(cnLocal->errors().join(QLatin1Char(' ')).toStdString());
        const QVector<QVector<QVariant>> dados = rs->getRows();
        rs->close();
        QVector<RegOrdemLista> lidas;
        lidas.reserve(dados.size());
        double total = 0;
        for (const QVector<QVariant>& d : dados) {
            const QString erp = d.value(13).isNull() ? QString() : d.value(13).toString().trimmed();
            if ((filtroERP == 1 && !erp.isEmpty()) || (filtroERP == 2 && erp.isEmpty()))
                continue;
            RegOrdemLista o;
            o.idOP = InteiroConsoleOP(d.value(0));
            o.numOP = InteiroConsoleOP(d.value(1));
            o.idEmpresa = InteiroConsoleOP(d.value(2));
            o.empresa = NomeEmpresaDaLinha(o.idEmpresa);
            if (!d.value(3).isNull())
                o.dataPedido = db::Field(QString(), d.value(3)).toDateTime();
            o.produto = CodigoProdutoDaLinha(InteiroConsoleOP(d.value(4)));
            if (!d.value(5).isNull())
                o.prazoEntrega = qlonglong(InteiroConsoleOP(d.value(5)));
            o.restante = InteiroConsoleOP(d.value(6));
            o.quantidade = InteiroConsoleOP(d.value(11));
            o.prioridade = InteiroConsoleOP(d.value(12));
            o.valor = ArredondaCentavos((NumeroConsoleOP(d.value(9)) + NumeroConsoleOP(d.value(8))) * double(vendas ? o.quantidade : o.restante));
            total = ArredondaCentavos(total + o.valor);
            lidas.append(std::move(o));
        }
        m_ordens = std::move(lidas);
        m_totalLista = total;
    } catch (const std::exception& e) {
        // The layout already emptied the grid: the rows and the total follow it, and the user is told.
        m_ordens.clear();
        m_totalLista = 0;
        m_quadro->GridEX1->falhaLeitura(QStringLiteral("BuscaOPPendente - Erro: ") + DescricaoErro(e));
        return;
    }
    m_quadro->GridEX1->setNumeroRegistros(int(m_ordens.size()));
}

void frmListAllOrdemProducao::BuscaContratos()
{
    m_buscando = true;
    const ResultadoBuscaContratos r = BuscaContratosPendentes(m_tipoLista, kNomeConsoleOP);
    m_buscando = false;
    m_contratos = r.linhas;
    m_totalLista = r.total;
    if (r.falhou) {
        // Logged by the search; the list is emptied and told.
        m_contratos.clear();
        m_totalLista = 0;
        m_quadro->GridEX1->falhaLeitura(QString());
        return;
    }
    m_quadro->GridEX1->setNumeroRegistros(int(m_contratos.size()));
    if (m_tipoLista == tlImplantacoes && !r.portalLido && !r.cancelada)
        MsgBox(QString::fromUtf8("Não foi possível ler as etapas de implantação no Zentrova. "
                                 "Os contratos com gateway aparecem como \"**INSTALAÇÃO***\"."),
               vbExclamation, QString::fromUtf8("Implantações Pendentes"));
}

void frmListAllOrdemProducao::GridEX1_DblClick()
{
    ListaGrid* g = m_quadro->GridEX1;
    m_linhaAtual = g->registroAtual();
    if (g->numeroRegistros() == 0 || m_linhaAtual < 0)
        return;
    if (m_layoutContratos) {
        if (m_linhaAtual >= m_contratos.size())
            return;
        const RegContratoLista c = m_contratos.at(m_linhaAtual);
        AbreContrato(c.tipoContrato, c.numContrato, c.numAnexo);
    } else {
        if (m_linhaAtual >= m_ordens.size())
            return;
        const RegOrdemLista o = m_ordens.at(m_linhaAtual);
        lngContextoTela = ctOrdensProducao;
        if (auto* editor = dynamic_cast<frmOrdemProducao*>(AbreEditorRegistro(aeEditar, o.idOP))) {
            editor->RecebeIdEmpresaOP(o.idEmpresa);
            editor->exec();
            Forms::unload(kEditorOP);
        }
    }
    g->view()->setFocus();
}
