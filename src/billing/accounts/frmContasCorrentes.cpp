#include "billing/accounts/frmContasCorrentes.h"
#include "billing/invoices/modCaixasFatura.h"
#include "billing/invoices/frmHistFaturas.h"
#include "billing/invoices/modCarregaFatContrato.h"

#include "billing/accounts/frmNovaTransacao.h"
#include "billing/accounts/modContasCorrentes.h"
#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modContratos.h"
#include "core/grid/JanelaLista.h"
#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraIncompleta.h"
#include "core/forms/Mensagens.h"
#include "core/forms/frmEmail.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/lookup/modContatos.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kNomeLedger = QStringLiteral("frmContasCorrentes");
const QString kFatContratoCC = QStringLiteral("frmFatContrato");
const QString kHistFaturasCC = QStringLiteral("frmHistFaturas");
const QString kOrdemServicoCC = QStringLiteral("frmOrdemServico");
const QString kEditorEmpresaCC = QStringLiteral("frmEmpresasEdit");

enum ColunaCC { ccSelec, ccData, ccContrato, ccAnexo, ccDescricao, ccValor, ccUltima };


QDateTime dataOuInvalidaCC(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }


} // namespace

frmContasCorrentes::frmContasCorrentes() : Form(kNomeLedger)
{
    setFechaComEsc(true);
    setWindowTitle(QStringLiteral("Conta Corrente"));

    Label8 = NovoTituloLista(this, QStringLiteral("Conta Corrente"), QStringLiteral("Label8"));

    const QuadroEmpresaFatura empresa = NovoQuadroEmpresaFatura(this, QStringLiteral("fraEmpresa"));
    QGroupBox* fraEmpresa = empresa.quadro;
    txtNomeFantasia = empresa.txtNomeFantasia;
    txtRazaoSocial = empresa.txtRazaoSocial;
    txtTelefone = empresa.txtTelefone;
    txtFax = empresa.txtFax;
    txtCidade = empresa.txtCidade;
    txtCNPJ = empresa.txtCNPJ;
    txtIE = empresa.txtIE;
    cboCondPgto = empresa.cboCondPgto;
    Label2 = empresa.rotuloNomeFantasia;
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->installEventFilter(this);

    lblValTotal = new QLabel(QStringLiteral("Total dos Contratos: R$ 0,00"), this);
    lblValTotal->setObjectName(QStringLiteral("lblValTotal"));
    QFont negrito = lblValTotal->font();
    negrito.setBold(true);
    lblValTotal->setFont(negrito);
    frmFiltro = new QGroupBox(QStringLiteral("Filtro"), this);
    frmFiltro->setObjectName(QStringLiteral("frmFiltro"));
    cboFiltraContrato = new QComboBox(frmFiltro);
    cboFiltraContrato->setObjectName(QStringLiteral("cboFiltraContrato"));
    cboFiltraContrato->setMinimumContentsLength(8);
    auto* lf = new QHBoxLayout(frmFiltro);
    auto* lblFiltro = new QLabel(QStringLiteral("Contrato:"), frmFiltro);
    lblFiltro->setBuddy(cboFiltraContrato);
    lf->addWidget(lblFiltro);
    lf->addWidget(cboFiltraContrato);
    imgExcel = NovoBotaoPlanilha(this);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setCoresAlternadas(QColor(255, 255, 192), QColor(255, 255, 128));
    QFont fonteGrid(QStringLiteral("Tahoma"));
    fonteGrid.setPointSizeF(GridEX1->font().pointSizeF());
    GridEX1->view()->setFont(fonteGrid);
    GridEX1->setFechaComEsc(false);
    GridEX1->setLeitor([this](int r, int c) { return celula(r, c); });
    GridEX1->setLeitorChave([this](int r) { return QVariant::fromValue<qlonglong>(m_linhas.at(r).IDMovimento); });

    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    cmdFechaConta = botao(QStringLiteral("cmdFechaConta"), QStringLiteral("&Fatura"));
    cmdIncluir = botao(QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"));
    cmdHistorico = botao(QStringLiteral("cmdHistorico"), QStringLiteral("&Historico"));
    cmdEmail = botao(QStringLiteral("cmdEmail"), QStringLiteral("&Extrato"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label8, 1);
    topo->addWidget(imgExcel);
    auto* meio = new QHBoxLayout;
    meio->addWidget(frmFiltro);
    meio->addStretch(1);
    meio->addWidget(lblValTotal, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdHistorico);
    botoes->addWidget(cmdEmail);
    botoes->addStretch(1);
    botoes->addWidget(cmdIncluir);
    botoes->addWidget(cmdFechaConta);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(fraEmpresa);
    principal->addLayout(meio);
    principal->addWidget(GridEX1, 1);
    principal->addLayout(botoes);

    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
    connect(GridEX1, &ListaGrid::linhaClicada, this, [this](int r) { clicaLinha(r); });
    connect(GridEX1, &ListaGrid::cabecalhoClicado, this, [this](int c) { clicaCabecalho(c); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int r) { abreLinha(r); });
    connect(cboFiltraContrato, &QComboBox::activated, this, [this] { cboFiltraContrato_Click(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { ExportaGridCSV(*GridEX1, QStringLiteral("CONTAS_CORRENTES")); });
    connect(cmdFechaConta, &QPushButton::clicked, this, [this] { cmdFechaConta_Click(); });
    connect(cmdIncluir, &QPushButton::clicked, this, [this] { cmdIncluir_Click(); });
    connect(cmdHistorico, &QPushButton::clicked, this, [this] { cmdHistorico_Click(); });
    connect(cmdEmail, &QPushButton::clicked, this, [this] { cmdEmail_Click(); });
}

REGISTRA_FORM(frmContasCorrentes);

void frmContasCorrentes::Form_Load()
{
    m_historico = false;
    m_porAdendo = false;
    m_numContrato = 0;
    m_numAnexo = 0;
    ConfiguraGridEXCC(0);
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(kNomeLedger + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
        AvisaCondicoesNaoLidas({cboCondPgto});
    }
    m_contratoFatura = 0;
    cboFiltraContrato->clear();
    AdicionaItem(cboFiltraContrato, QStringLiteral("Todos"), 0);
    cboFiltraContrato->setCurrentIndex(-1);
    m_proxItemFiltro = 1;
    MudouTransacao = true;
    // The invoice editor and the invoice history are windows of their own: their buttons work once
    // those windows are part of the program.
    cmdFechaConta->setEnabled(Forms::exists(kFatContratoCC));
    // A history open further up (the ledger was reached from inside it) is not asked for again.
    cmdHistorico->setEnabled(Forms::exists(kHistFaturasCC) && !VerificaFormCarregado(kHistFaturasCC));
    resize(qMax(sizeHint().width(), 900), qMax(sizeHint().height(), 600));
    CentralizaForm(this);
}

void frmContasCorrentes::RecebeEmpresa(long IDEmpresa)
{
    m_idEmpresa = IDEmpresa;
    bool leu = false;
    // acts on nothing: the header is only shown (the movement editor copies it to show it); an invoice takes its own.
    CarregaDadosEmpresa(IDEmpresa, this, &leu);
}

void frmContasCorrentes::RecebeParametros(bool PagamentosPassados, long NumContrato, long NumAnexo, long IDContrato, bool VaiPeloAdendo)
{
    m_historico = PagamentosPassados;
    m_numContrato = NumContrato;
    m_numAnexo = NumAnexo;
    m_idContrato = IDContrato;
    m_porAdendo = VaiPeloAdendo;
}

void frmContasCorrentes::Form_Activate()
{
    if (!MudouTransacao)
        return;
    if (m_historico) {
        ConfiguraGridEXCC(0);
        cmdFechaConta->setEnabled(false);
        cmdEmail->setEnabled(false);
    }
    m_saldo = 0;
    BuscaCC(m_idEmpresa);
    Label2->setCursor(VerificaFormCarregado(kEditorEmpresaCC) ? Qt::ArrowCursor : Qt::WhatsThisCursor);
}

void frmContasCorrentes::cboFiltraContrato_Click()
{
    MudouTransacao = true;
    Form_Activate();
}

void frmContasCorrentes::ConfiguraGridEXCC(int registros)
{
    GridEX1->setNumeroRegistros(0);
    GridEX1->limpaColunas();
    const auto numero = [](const char* mascara) {
        return [mascara](const QVariant& v) { return rt::Format(v.toDouble(), QString::fromLatin1(mascara)); };
    };
    GridEX1->adicionaColuna(QStringLiteral(" "), QStringLiteral("SELEC"), m_historico ? 0 : 250,
                            [](const QVariant& v) { return v.toBool() ? QStringLiteral("1") : QStringLiteral("0"); });
    GridEX1->setColunaMarcacao(ccSelec);
    GridEX1->setColunaVisivel(ccSelec, !m_historico);
    GridEX1->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATAMOV"), 1250,
                            [](const QVariant& v) { return rt::Format(v.toDateTime(), u"dd/mm/yyyy"); });
    GridEX1->adicionaColuna(QStringLiteral("Contrato"), QStringLiteral("NUMCONTR"), 900, [](const QVariant& v) {
        const long n = long(v.toLongLong());
        return n == 0 ? QStringLiteral("-") : n < 0 ? QStringLiteral("SAT") : rt::Format(double(n), u"#####0");
    });
    GridEX1->adicionaColuna(QStringLiteral("Adendo"), QStringLiteral("NUMANEXO"), 900, [](const QVariant& v) {
        const long n = long(v.toLongLong());
        return n < 1 ? QStringLiteral("-") : rt::Format(double(n), u"###000");
    });
    GridEX1->adicionaColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCRICAO"), m_historico ? 3120 : 2870);
    GridEX1->adicionaColuna(
        QStringLiteral("Valor (R$)"), QStringLiteral("VALOR"), 1140,
        [](const QVariant& v) { return v.toDouble() == 0 ? QStringLiteral("-x-") : rt::Format(v.toDouble(), u"##,###,##0.00"); },
        Qt::AlignRight | Qt::AlignVCenter);
    if (m_historico)
        GridEX1->adicionaColuna(QString::fromUtf8("Número OV"), QStringLiteral("NUMOV"), 1200, [](const QVariant& v) {
            if (v.typeId() == QMetaType::QString)
                return v.toString();
            return v.toLongLong() < 1 ? QStringLiteral("-x-") : QString::number(v.toLongLong());
        });
    else
        GridEX1->adicionaColuna(QStringLiteral("Saldo (R$)"), QStringLiteral("SALDO"), 1200, numero("##,###,##0.00"),
                                Qt::AlignRight | Qt::AlignVCenter);
    GridEX1->setNumeroRegistros(registros);
}

QVariant frmContasCorrentes::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaContaCorrente& l = m_linhas.at(registro);
    switch (coluna) {
    case ccSelec:
        return l.Selecionado;
    case ccData:
        return l.DataMov;
    case ccContrato:
        return qlonglong(l.NumContrato);
    case ccAnexo:
        return qlonglong(l.NumAnexo);
    case ccDescricao:
        return l.Descricao;
    case ccValor:
        return l.Tipo == tmCredito ? -l.Valor : l.Valor;
    case ccUltima:
        if (!m_historico)
            return l.Saldo;
        return l.OVComoGravado.isEmpty() ? QVariant(qlonglong(l.NumOV)) : QVariant(l.OVComoGravado);
    default:
        return {};
    }
}

void frmContasCorrentes::BuscaCC(long IDEmpresa)
{
    // A reload asked for while one runs (a filter choice made by the load itself) is the same load.
    if (m_carregando)
        return;
    m_carregando = true;
    CursorAmpulheta ampulheta;
    frmFiltro->setVisible(!m_historico);
    m_saldo = 0;
    QDateTime ultima;
    int idxUltima = -1;

    // The condition that finds the rows listed: each movement is kept as read under it, so that it is
    // found again only while the window would still list it.
    QString onde;
    const bool porEmpresa = !m_porAdendo;
    if (m_porAdendo)
        onde = QStringLiteral("NUM_CONTRATO=") + QString::number(m_numContrato) + QStringLiteral(" AND NUM_ANEXO=")
            + QString::number(m_numAnexo);
    else
        onde = QStringLiteral("(IDEMPRESA=") + QString::number(IDEmpresa) + QStringLiteral(") ");
    cmdFechaConta->setVisible(porEmpresa);
    cmdHistorico->setVisible(porEmpresa);
    cmdEmail->setVisible(porEmpresa);
    if (m_historico) {
        onde += QStringLiteral(" AND (CONCILIADO=1) ");
        cmdFechaConta->setEnabled(false);
        cmdEmail->setEnabled(false);
    } else {
        onde += QStringLiteral(" AND (CONCILIADO=0) ");
        if (cboFiltraContrato->currentIndex() > 0)
            onde += QStringLiteral(" AND NUM_CONTRATO=") + QString::number(cboFiltraContrato->currentData().toLongLong());
    }
    const QString sql = QStringLiteral("SELECT DATA_MOV, NUM_CONTRATO,  NUM_ANEXO, DESCRICAO, VALOR_MOV,  DETALHES, TIPO, NUM_FATURA, IDMOVTOCC, "
                                       " DATA_INICIO, DATA_FINAL  FROM QVR_CONTAS_CORRENTES  WHERE ")
        + onde + QStringLiteral(" ORDER BY DATA_MOV ");

    QVector<LinhaContaCorrente> linhas;
    LinhasCarregadas carregadas;
    try {
        auto rs = ConexaoAberta(cnLocal).openRecordset(sql);
        const QDateTime agora = rt::Now();
        for (; !rs->eof(); rs->moveNext()) {
            LinhaContaCorrente l;
            l.DataMov = dataOuInvalidaCC(rs->value(0));
            l.IDMovimento = long(rs->value(8).toLongLong());
            carregadas.guarda(NomeMovimentoCC(l.IDMovimento), QStringLiteral("QVR_CONTAS_CORRENTES"),
                              QStringLiteral("IDMOVTOCC=") + QString::number(l.IDMovimento) + QStringLiteral(" AND ") + onde, *rs);
            if (!ultima.isValid() || !(l.DataMov < ultima)) {
                ultima = l.DataMov;
                idxUltima = int(linhas.size());
            }
            l.NumContrato = long(rs->value(1).toLongLong());
            if (!m_contratosFiltro.contains(l.NumContrato)) {
                m_contratosFiltro.insert(l.NumContrato);
                InsereItem(cboFiltraContrato, m_proxItemFiltro++, QString::number(l.NumContrato), qlonglong(l.NumContrato));
            }
            l.NumAnexo = long(rs->value(2).toLongLong());
            l.Descricao = rs->value(3).toString().trimmed();
            l.Valor = rs->value(4).toDouble();
            l.Tipo = short(rs->value(6).toLongLong());
            AplicaRegraSinal(l.Valor, l.Tipo);
            if (l.Tipo == tmDebito && l.NumContrato > 0 && m_contratoFatura == 0)
                m_contratoFatura = l.NumContrato;
            m_saldo = ArredondaCentavos(m_saldo + (l.Tipo == tmCredito ? -l.Valor : l.Valor));
            l.Detalhes = rs->value(5).toString().trimmed();
            l.NumFatura = rs->value(7).toString();
            l.IDEmpresa = IDEmpresa;
            l.Saldo = m_saldo;
            l.Selecionado = rt::DateAdd(u"m", -1, l.DataMov) < agora;
            // A movement without a period loads as having none.
            l.DataInicio = dataOuInvalidaCC(rs->value(9));
            l.DataFinal = dataOuInvalidaCC(rs->value(10));
            linhas.append(l);
        }
        rs->close();
    } catch (const std::exception& e) {
        naoLida(QStringLiteral("BuscaCC - Erro: ") + DescricaoErro(e));
        return;
    }
    ++m_cargas;
    m_linhas = linhas;
    m_carregadas = carregadas;
    if (m_historico && !m_linhas.isEmpty()
        && !(PegaHistFats(m_numContrato, m_numAnexo, ultima, idxUltima, m_saldo)
             && PegaHistSATs(m_idContrato, ultima, idxUltima, m_saldo))) {
        naoLida(QString());
        return;
    }
    MarcaLeituraIncompleta(this, false);
    GridEX1->setNumeroRegistros(int(m_linhas.size()));
    if (m_historico) {
        GridEX1->modelo()->ordena(ccData, Qt::DescendingOrder);
        GridEX1->setNumeroRegistros(int(m_linhas.size()));
        if (idxUltima >= 0)
            GridEX1->setRegistroAtual(idxUltima);
        lblValTotal->setText(QStringLiteral("Total Faturado: R$ ") + rt::Format(m_saldo, u"###,###,##0.00"));
    } else {
        lblValTotal->setText(QStringLiteral("Saldo da Conta: R$ ") + rt::Format(m_saldo, u"###,###,##0.00"));
    }
    cmdEmail->setEnabled(m_saldo != 0 && !m_historico);
    if (!m_historico) {
        if (m_contratosFiltro.size() < 2) {
            frmFiltro->setVisible(false);
        } else {
            frmFiltro->setVisible(true);
            // No entry chosen lists every contract, which is what "Todos" lists: choose it without
            // loading the same rows again.
            if (cboFiltraContrato->currentIndex() < 0) {
                const QSignalBlocker bloqueio(cboFiltraContrato);
                cboFiltraContrato->setCurrentIndex(0);
            }
        }
    }
    m_carregando = false;
}

void frmContasCorrentes::naoLida(const QString& linhaLog)
{
    // Movements of another filter, or a part of the account, never stand for the account: nothing
    // listed to close, no balance to send.
    m_linhas.clear();
    m_carregadas.limpa();
    // An empty list is no empty account: "&Fatura" would propose an invoice of 0,00 and close nothing.
    MarcaLeituraIncompleta(this, true, QStringLiteral("os movimentos da conta"));
    m_saldo = 0;
    lblValTotal->clear();
    cmdEmail->setEnabled(false);
    GridEX1->falhaLeitura(linhaLog);
    m_carregando = false;
}

// The ERP order of a history row: its code read as a whole number; a code the boxes took that is none
// ends no reading (the row is listed with the code as stored, and the log says so).
void frmContasCorrentes::leOrdemDeVenda(LinhaContaCorrente& l, const QVariant& codigo, const QString& log)
{
    const QString ov = codigo.toString().trimmed();
    if (ov.isEmpty())
        return;
    if (const auto n = InteiroGuardado(ov)) {
        l.NumOV = *n;
        return;
    }
    l.OVComoGravado = ov;
    GravaLog(log + QString::fromUtf8("CODIGO_ERP não numérico: ") + ov);
}

bool frmContasCorrentes::PegaHistFats(long numContrato, long numAnexo, QDateTime& ultima, int& idxUltima, double& saldo)
{
    CursorAmpulheta ampulheta;
    try {
        auto rs = ConexaoAberta(cnLocal).openRecordset(
            QStringLiteral("SELECT DATA_FATURA, NUM_CONTRATO,  NUM_ANEXO, DESCRICAO, VALOR_REAL, NUMFATURA,  ID_REG_FAT, INICIO_PERIODO, "
                           "FINAL_PERIODO, CODIGO_ERP  FROM QVR_FATCONTRATOS  WHERE (FATURADO=1)  AND NUM_CONTRATO=")
            + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO=") + QString::number(numAnexo)
            + QStringLiteral(" AND VALOR_REAL<>0 ORDER BY DATA_FATURA "));
        for (; !rs->eof(); rs->moveNext()) {
            LinhaContaCorrente l;
            l.IDMovimento = -CampoLong(rs->field(QStringLiteral("ID_REG_FAT")));
            // An invoice without a date ends the history here, as its reading says.
            if (rs->field(QStringLiteral("DATA_FATURA")).isNull())
                throw ErroConversao(QStringLiteral("DATA_FATURA nula"));
            l.DataMov = CampoData(rs->field(QStringLiteral("DATA_FATURA")));
            l.NumContrato = long(rs->value(1).toLongLong());
            l.NumAnexo = long(rs->value(2).toLongLong());
            l.Descricao = rs->value(3).toString().trimmed();
            if (rs->value(4).isNull())
                throw ErroConversao(QStringLiteral("VALOR_REAL nulo"));
            l.Valor = Trunca(rs->value(4).toDouble(), 2);
            l.Tipo = tmDebito;
            l.IDEmpresa = m_idEmpresa;
            l.DataInicio = dataOuInvalidaCC(rs->value(7));
            l.DataFinal = dataOuInvalidaCC(rs->value(8));
            if (!rs->value(9).isNull())
                leOrdemDeVenda(l, rs->value(9), QStringLiteral("PegaHistFats - Erro: "));
            m_linhas.append(l);
            if (!(l.DataMov < ultima)) {
                ultima = l.DataMov;
                idxUltima = int(m_linhas.size()) - 1;
            }
            saldo = ArredondaCentavos(saldo + l.Valor);
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PegaHistFats - Erro: ") + DescricaoErro(e));
        return false;
    }
    return true;
}

bool frmContasCorrentes::PegaHistSATs(long idContrato, QDateTime& ultima, int& idxUltima, double& saldo)
{
    CursorAmpulheta ampulheta;
    try {
        auto rs = ConexaoAberta(cnLocal).openRecordset(
            QStringLiteral("SELECT ID_SAT, NUMERO, ID_EMPRESA,  DATA_FATURA, TIPO_EVENTO, PROVIDENCIA,  VALOR, PRIORIDADE, DATA_SOLUCAO, "
                           "DATA_EVENTO, CODIGO_ERP  FROM QVR_SERVICOS  WHERE (STATUS=2) AND (VALOR>0)  AND (FATURADO=1) AND IDCONTRATO=")
            + QString::number(idContrato) + QStringLiteral(" ORDER BY DATA_FATURA DESC "));
        for (; !rs->eof(); rs->moveNext()) {
            LinhaContaCorrente l;
            l.IDMovimento = CampoLong(rs->field(QStringLiteral("ID_SAT")));
            // A service order billed without a date ends the history here, as its reading says.
            if (rs->field(QStringLiteral("DATA_FATURA")).isNull())
                throw ErroConversao(QStringLiteral("DATA_FATURA nula"));
            l.DataMov = CampoData(rs->field(QStringLiteral("DATA_FATURA")));
            l.NumContrato = -1;
            l.NumAnexo = long(rs->value(1).toLongLong());
            l.Descricao = rs->value(5).toString().trimmed();
            l.Valor = Trunca(rs->value(6).toDouble(), 2);
            l.Tipo = tmDebito;
            l.IDEmpresa = m_idEmpresa;
            if (!rs->value(10).isNull())
                leOrdemDeVenda(l, rs->value(10), QStringLiteral("PegaHistSATs - Erro: "));
            m_linhas.append(l);
            if (l.DataMov > ultima) {
                ultima = l.DataMov;
                idxUltima = int(m_linhas.size()) - 1;
            }
            saldo = ArredondaCentavos(saldo + l.Valor);
        }
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PegaHistSATs - Erro: ") + DescricaoErro(e));
        return false;
    }
    return true;
}

QString frmContasCorrentes::extrato() const
{
    // The statement of the last load: its movements with the balance after each.
    QString t;
    for (const LinhaContaCorrente& l : m_linhas)
        if (l.IDMovimento > 0 && l.NumContrato >= 0)
            t += EntradaExtratoCC(l, l.Saldo);
    return t;
}

void frmContasCorrentes::clicaLinha(int registro)
{
    if (GridEX1->view()->currentIndex().column() != ccSelec || m_historico || registro < 0 || registro >= m_linhas.size())
        return;
    m_linhas[registro].Selecionado = !m_linhas[registro].Selecionado;
    GridEX1->recarrega();
    GridEX1->setRegistroAtual(registro);
}

void frmContasCorrentes::clicaCabecalho(int coluna)
{
    if (coluna != ccSelec || m_historico)
        return;
    for (LinhaContaCorrente& l : m_linhas)
        l.Selecionado = !l.Selecionado;
    GridEX1->recarrega();
}

void frmContasCorrentes::abreLinha(int registro)
{
    if (GridEX1->view()->currentIndex().column() == ccSelec && !m_historico)
        return;
    MudouTransacao = false;
    if (registro < 0 || registro >= m_linhas.size())
        return;
    const LinhaContaCorrente l = m_linhas.at(registro);
    if (l.NumContrato < 0) {
        // A billed service order: its editor, once it is part of the program.
        Form* f = CarregaJanelaLivre(kOrdemServicoCC);
        if (!f)
            return;
        f->setProperty("lngIDSAT", QVariant::fromValue<qlonglong>(l.IDMovimento));
        f->exec();
    } else if (l.IDMovimento < 0) {
        // A billed contract invoice: the invoice editor.
        AbreFatContratoNoEditor(m_idEmpresa, -l.IDMovimento);
    } else if (l.IDMovimento > 0) {
        auto* f = CarregaJanelaLivre<frmNovaTransacao>(QStringLiteral("frmNovaTransacao"));
        if (!f)
            return;
        f->RecebeIdMovCC(l.IDMovimento);
        CopiaDadosEmpresa(f, this);
        f->lngIDEmpresaTR = m_idEmpresa;
        f->txtDataFatura->setText(rt::Format(l.DataMov, u"dd/mm/yyyy"));
        f->txtNumContrato->setText(rt::Format(double(l.NumContrato), u"#######0"));
        f->txtNumAnexo->setText(rt::Format(double(l.NumAnexo), u"000"));
        f->txtValor->setText(rt::Format(l.Valor, u"###,###,##0.00"));
        // A movement another writer described at more length than the editor takes (a contract's fee) is
        // shown whole, and a correction of its value keeps it whole.
        DefineTextoGuardado(f->txtDescricao, l.Descricao);
        DefineTexto(f->txtDetalhes, l.Detalhes);
        f->cboTipo->setCurrentIndex(l.Tipo);
        f->exec();
    }
    GridEX1->setFocus();
}

void frmContasCorrentes::cmdFechaConta_Click()
{
    // The editor the proposal would go to may be the one the user came from: told before anything is read.
    if (!JanelaLivre(kFatContratoCC) || RecusaGravarLeituraIncompleta(this))
        return;
    try {
        const QDateTime agora = rt::Now();
        const PropostaFaturaCC p = MontaPropostaFaturaCC(m_linhas, m_contratoFatura, agora);
        m_contratoFatura = p.contrato;
        // The invoice stores the contract's description and the company's payment condition: a
        // proposal whose reads failed is not made.
        bool leu = false;
        QString descricao = RetornaDescricaoContratoEmpresa(m_idEmpresa, m_contratoFatura, &leu).trimmed();
        if (leu && descricao.isEmpty() && m_contratoFatura > 0)
            descricao = RetornaDescricaoContrato(m_contratoFatura, 0, &leu);
        // The rows those two reads could take the number and the description from, kept for the
        // save to find again: a contract renumbered, renamed or deleted meanwhile closes nothing.
        if (leu)
            leu = guardaContratoProposta();
        Form* f = leu ? CarregaJanelaLivre(kFatContratoCC) : nullptr;
        if (f && !CarregaEmpresaFatContrato(m_idEmpresa, f)) {
            Forms::unload(kFatContratoCC);
            f = nullptr;
        }
        if (!f) {
            MsgBox(QString::fromUtf8("Os dados da empresa ou do contrato não puderam ser lidos do banco de dados: a fatura não foi "
                                     "proposta."),
                   vbExclamation);
            return;
        }
        f->setProperty("IDFatContrato", QVariant::fromValue<qlonglong>(0));
        f->setProperty("IDEmpresaFC", QVariant::fromValue<qlonglong>(m_idEmpresa));
        PoeTextoControle(f, "txtNumFatura", QString());
        PoeTextoControle(f, "txtDataFatura", rt::Format(agora, u"dd/mm/yyyy"));
        PoeTextoControle(f, "txtDescricao", descricao);
        PoeTextoControle(f, "txtNumContrato", rt::Format(double(m_contratoFatura), u"#####0"));
        PoeTextoControle(f, "txtNumAnexo", QStringLiteral("0"));
        PoeTextoControle(f, "txtDetalhes", p.texto);
        PoeTextoControle(f, "txtValorFatura", rt::Format(p.total, u"##,###,##0.00"));
        PoeTextoControle(f, "txtValorNominal", rt::Format(p.total, u"##,###,##0.00"));
        PoeTextoControle(f, "txtPerInicial", rt::Format(p.inicio, u"dd/mm/yyyy"));
        PoeTextoControle(f, "txtPerFinal", rt::Format(p.fim, u"dd/mm/yyyy"));
        f->exec();
    } catch (const std::exception& e) {
        GravaLog(kNomeLedger + QStringLiteral(".cmdFechaConta - Erro: ") + DescricaoErro(e));
    }
}

bool frmContasCorrentes::guardaContratoProposta()
{
    const QString nome = QLatin1String(kContratoPropostaCC);
    m_carregadas.esquece(nome);
    const QString empresa = QStringLiteral("TIPO_CONTRATO=1 AND IDEMPRESA_CONT=") + QString::number(m_idEmpresa);
    const QString onde = m_contratoFatura > 0 ? QStringLiteral("NUM_CONTRATO_CONT=") + QString::number(m_contratoFatura)
                                                    + QStringLiteral(" AND (NUM_ANEXO_CONT=0 OR (") + empresa + QStringLiteral("))")
                                              : empresa;
    try {
        m_carregadas.carrega(ConexaoAberta(cnLocal), nome, QStringLiteral("QVR_CONTRATOS"), onde,
                             {QStringLiteral("NUM_CONTRATO_CONT"), QStringLiteral("NUM_ANEXO_CONT"), QStringLiteral("TIPO_CONTRATO"),
                              QStringLiteral("IDEMPRESA_CONT"), QStringLiteral("DESCRICAO_CONT")});
    } catch (const std::exception& e) {
        GravaLog(kNomeLedger + QStringLiteral(".cmdFechaConta - Erro: ") + DescricaoErro(e));
        return false;
    }
    return true;
}

QVector<long> frmContasCorrentes::MovimentosMarcados() const
{
    QVector<long> ids;
    for (const LinhaContaCorrente& l : m_linhas)
        if (l.Selecionado && l.IDMovimento > 0)
            ids.append(l.IDMovimento);
    return ids;
}

bool frmContasCorrentes::FechaFatura(const QDateTime& DataFat, const QString& NumFatura)
{
    QString erro;
    const FechamentoCC r = FechaMovimentosCC(MovimentosMarcados(), m_carregadas, DataFat, NumFatura, erro);
    // Told only once the transaction is over, so the database is never held while the user reads.
    if (r != FechamentoCC::Fechados)
        MsgBox(MensagemFechamentoCC(r), vbOKOnly);
    return r == FechamentoCC::Fechados;
}

void frmContasCorrentes::cmdIncluir_Click()
{
    auto* f = CarregaJanelaLivre<frmNovaTransacao>(QStringLiteral("frmNovaTransacao"));
    if (!f)
        return;
    f->RecebeIdMovCC(0);
    CopiaDadosEmpresa(f, this);
    f->lngIDEmpresaTR = m_idEmpresa;
    f->txtDataFatura->setText(rt::Format(rt::Now(), u"dd/mm/yyyy"));
    f->txtValor->setText(QStringLiteral("0,00"));
    f->txtNumContrato->clear();
    f->txtNumAnexo->clear();
    f->txtDescricao->clear();
    f->txtDetalhes->clear();
    f->cboTipo->setCurrentIndex(tmDebito);
    f->exec();
}

void frmContasCorrentes::cmdEmail_Click()
{
    auto* f = CarregaJanelaLivre<frmEmail>(QStringLiteral("frmEmail"));
    if (!f)
        return;
    bool leuEmails = true;
    f->txtDestinatario->setText(BuscaEmailsEmpresa(m_idEmpresa, &leuEmails));
    if (!leuEmails)
        MsgBox(QString::fromUtf8("Não foi possível ler os e-mails dos contatos da empresa: escreva os destinatários."), vbExclamation);
    f->txtAssunto->setText(QStringLiteral("Conta Corrente com Quorvane"));
    DefineTexto(f->txtDetalhes, TextoEmailExtratoCC(extrato(), m_saldo));
    f->exec();
}

void frmContasCorrentes::cmdHistorico_Click() { ExibeFormHistFaturas(m_idEmpresa); }

void frmContasCorrentes::Label2_DblClick()
{
    if (m_idEmpresa <= 0)
        return;
    lngContextoTela = ctEmpresaEdit;
    if (Form* f = AbreEditorRegistro(aeEditar, m_idEmpresa))
        f->exec();
}

bool frmContasCorrentes::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == Label2 && e->type() == QEvent::MouseButtonDblClick) {
        Label2_DblClick();
        return true;
    }
    return Form::eventFilter(alvo, e);
}
