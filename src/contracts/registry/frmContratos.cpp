#include "contracts/registry/frmContratos.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modContratos.h"
#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/modFormularios.h"
#include "core/grid/ListaGrid.h"
#include "core/grid/modCSV.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmContratos);

namespace {

const QString kNomeFormContratos = QStringLiteral("frmContratos");
const QString kChooser = QStringLiteral("frmContratosOpcoes");

// Columns of the grid, in order.
enum ColunaContratos { ccNum, ccAnexo, ccData, ccDescricao, ccTotal, ccStatus, ccAtivo, ccOficial, ccFaturado, ccCobranca };

// Hourglass for the length of a scope.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

QString textoBloqueio(short bloqueio, const QString& estado)
{
    switch (bloqueio) {
    case bgNenhum:
        return estado;
    case bgBloquearDados:
        return QStringLiteral("Bloqueado");
    case bgPagamentoAtrasado:
        return QStringLiteral("Pagto Atras.");
    case bgDemoEncerrada:
        return QStringLiteral("Demo Encerr.");
    default:
        return QStringLiteral("???");
    }
}

QString textoCobranca(short status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Pagante");
    case 2:
        return QString::fromUtf8("Não-Pag.");
    default:
        return QStringLiteral("???");
    }
}

// The date the old run time shows for date value 0.
QDateTime dataZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }
QDateTime primeiroJaneiro(int ano) { return QDateTime(QDate(ano, 1, 1), QTime(0, 0)); }

QLineEdit* caixaCabecalho(QWidget* pai, const QString& nome)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    return t;
}

} // namespace

frmContratos::frmContratos() : Form(kNomeFormContratos)
{
    setFechaComEsc(true);
    setWindowTitle(QString::fromUtf8("Gestão de Contratos"));

    frmEmpresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
    frmEmpresa->setObjectName(QStringLiteral("frmEmpresa"));
    txtNomeFantasia = caixaCabecalho(frmEmpresa, QStringLiteral("txtNomeFantasia"));
    txtRazaoSocial = caixaCabecalho(frmEmpresa, QStringLiteral("txtRazaoSocial"));
    txtTelefone = caixaCabecalho(frmEmpresa, QStringLiteral("txtTelefone"));
    txtFax = caixaCabecalho(frmEmpresa, QStringLiteral("txtFax"));
    txtCidade = caixaCabecalho(frmEmpresa, QStringLiteral("txtCidade"));
    txtCNPJ = caixaCabecalho(frmEmpresa, QStringLiteral("txtCNPJ"));
    txtIE = caixaCabecalho(frmEmpresa, QStringLiteral("txtIE"));
    cboCondPgto = new QComboBox(frmEmpresa);
    cboCondPgto->setObjectName(QStringLiteral("cboCondPgto"));
    lblValTotal = new QLabel(QStringLiteral("Total dos Contratos: R$ 0,00"), frmEmpresa);
    lblValTotal->setObjectName(QStringLiteral("lblValTotal"));
    QFont negrito = lblValTotal->font();
    negrito.setBold(true);
    lblValTotal->setFont(negrito);

    auto* gl = new QGridLayout(frmEmpresa);
    auto rotulo = [&](const QString& texto, QWidget* buddy, int linha, int coluna, int largura = 1) {
        auto* l = new QLabel(texto, frmEmpresa);
        l->setBuddy(buddy);
        gl->addWidget(l, linha, coluna, Qt::AlignRight);
        gl->addWidget(buddy, linha, coluna + 1, 1, largura);
    };
    rotulo(QStringLiteral("Nome Fantasia:"), txtNomeFantasia, 0, 0);
    rotulo(QString::fromUtf8("Razão Social:"), txtRazaoSocial, 0, 2, 3);
    rotulo(QStringLiteral("Telefone:"), txtTelefone, 1, 0);
    rotulo(QStringLiteral("Fax:"), txtFax, 1, 2);
    rotulo(QStringLiteral("Cidade:"), txtCidade, 1, 4);
    rotulo(QStringLiteral("CNPJ:"), txtCNPJ, 2, 0);
    rotulo(QStringLiteral("I.E.:"), txtIE, 2, 2);
    rotulo(QStringLiteral("Pagamento:"), cboCondPgto, 2, 4);
    lblValTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gl->addWidget(lblValTotal, 3, 0, 1, 6);
    gl->setColumnStretch(1, 2);
    gl->setColumnStretch(3, 2);
    gl->setColumnStretch(5, 2);

    // The blocking combo acts on the company's gateways; it stays usable while the read-only
    // company block is disabled.
    lblBloqueio = new QLabel(QStringLiteral("Bloqueio:"), this);
    lblBloqueio->setObjectName(QStringLiteral("lblBloqueio"));
    cboBloqueio = new QComboBox(this);
    cboBloqueio->setObjectName(QStringLiteral("cboBloqueio"));
    lblBloqueio->setBuddy(cboBloqueio);
    chkTodos = new QCheckBox(QStringLiteral("Mostrar rescindidos"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));

    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    cmdContMonitoracao = botao(QStringLiteral("cmdContMonitoracao"), QString::fromUtf8("&Monitoração"));
    cmdContFranquia = botao(QStringLiteral("cmdContFranquia"), QStringLiteral("&Franquia"));
    cmdContAnexos = botao(QStringLiteral("cmdContAnexos"), QStringLiteral("&Anexos"));
    cmdServicos = botao(QStringLiteral("cmdServicos"), QString::fromUtf8("&Serviços"));
    cmdExcluir = botao(QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    cmdTrocaGW = botao(QStringLiteral("cmdTrocaGW"), QStringLiteral("&Troca GW"));

    Label8 = new QLabel(QStringLiteral("Contratos"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont titulo = Label8->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.3);
    Label8->setFont(titulo);
    imgExcel = NovoBotaoPlanilha(this);

    GridEX1 = new ListaGrid(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label8, 1);
    topo->addWidget(chkTodos);
    topo->addSpacing(12);
    topo->addWidget(lblBloqueio);
    topo->addWidget(cboBloqueio);
    topo->addWidget(imgExcel);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmdContMonitoracao, cmdContFranquia, cmdContAnexos, cmdServicos})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(cmdTrocaGW);
    botoes->addWidget(cmdExcluir);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(frmEmpresa);
    principal->addLayout(topo);
    principal->addWidget(GridEX1, 1);
    principal->addLayout(botoes);

    GridEX1->setFechaComEsc(false);
    connect(GridEX1, &ListaGrid::esc, this, [this] { unload(); });
    connect(GridEX1->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { linhaMudou(); });
    connect(chkTodos, &QCheckBox::clicked, this, [this] { Form_Activate(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { exporta(); });
}

void frmContratos::RecebeIdEmpresaContratos(long lngIdEmp) { m_idEmpresa = lngIdEmp; }

void frmContratos::Form_Load()
{
    m_franquias = 0;
    ConfiguraGridEXOrdemProducao(0);
    PreencheCboBloqueio(this);
    try {
        PreencheCboCondPgto(cboCondPgto);
    } catch (const std::exception& e) {
        GravaLog(kNomeFormContratos + QStringLiteral(".Form_Load - Erro: ") + DescricaoErro(e));
    }
    cboBloqueio->setCurrentIndex(0);
    // So that the first choice the user makes, "Nenhum" included, is applied.
    m_ultimoBloqueio = -1;
    cmdExcluir->setEnabled(false);
    cmdTrocaGW->setVisible(VerificaDireito(dirDemonstracoes) || VerificaDireito(dirCadastroGateways));
    const bool bloqueio = VerificaDireito(dirFinancas) || VerificaDireito(dirCadastroGateways);
    cboBloqueio->setVisible(bloqueio);
    lblBloqueio->setVisible(bloqueio);
    // The contract editors and the registry swap are separate windows: their buttons work once
    // those windows are part of the program.
    cmdContMonitoracao->setEnabled(Forms::exists(QStringLiteral("frmContratoMonit")));
    cmdContFranquia->setEnabled(Forms::exists(QStringLiteral("frmContratoFranquia")));
    cmdContAnexos->setEnabled(Forms::exists(QStringLiteral("frmContratoAnexo")));
    cmdServicos->setEnabled(Forms::exists(QStringLiteral("frmContratoServico")));
    cmdTrocaGW->setEnabled(Forms::exists(QStringLiteral("frmTrocaCadastroGW")));
    resize(qMax(sizeHint().width(), 960), qMax(sizeHint().height(), 560));
    CentralizaForm(this);
}

bool frmContratos::Form_Unload()
{
    lngTempoOcioso = 0;
    Forms::unload(kChooser);
    return true;
}

void frmContratos::Form_Activate()
{
    cmdExcluir->setEnabled(false);
    frmEmpresa->setEnabled(false);
    m_total = 0;
    if (txtNomeFantasia->text().isEmpty())
        CarregaDadosEmpresa(m_idEmpresa, this);
    // While the franchise chooser is open its choice stands; the list is not rebuilt under it.
    if (!VerificaFormCarregado(kChooser)) {
        m_franquias = BuscaContratos();
        lblValTotal->setText(QStringLiteral("Total dos Contratos: R$ ") + rt::Format(m_total, u"###,###,##0.00"));
    }
    lblValTotal->setVisible(!bolModoDiscreto);
    if (m_franquias <= 0) {
        cmdContAnexos->setEnabled(false);
        cmdServicos->setEnabled(false);
    }
    if (m_selecionado >= 0)
        cmdExcluir->setEnabled(VerificaUsuarioGerente());
}

void frmContratos::linhaMudou()
{
    const int reg = GridEX1->registroAtual();
    m_selecionado = reg >= 0 && reg < m_linhas.size() ? reg : -1;
    if (m_selecionado >= 0)
        cmdExcluir->setEnabled(VerificaUsuarioGerente());
}

long frmContratos::BuscaContratos()
{
    Ampulheta ampulheta;
    m_total = 0;
    m_numFranquia = 0;
    m_indiceReaj = 1;
    m_freqReaj = 1;
    m_proxAnexo = 0;
    long franquias = 0;
    long contagemTitulo = 0;
    int melhorAnexo = -1;
    int melhorLinha = 0;
    QVector<LinhaContrato> linhas;
    try {
        const QString id = QString::number(m_idEmpresa);
        auto rs = ConexaoAberta(cnLocal).openRecordset(
            QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, ")
            + QStringLiteral(" DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, ")
            + QStringLiteral(" DESCRICAO_CONT, ID_CONTRATO, INDICE_REAJUSTE_CONT, ")
            + QStringLiteral(" FREQUENCIA_REAJUSTE_CONT, IDEMPRESA_INST, ")
            + QStringLiteral(" CONTROLLERID, TIPO_CONTRATO, Modelo_Contrato, ")
            + QStringLiteral(" TOTAL_MENSAL, TOTAL_MENSAL_REAJ, Dias_Demonstracao, ")
            + QStringLiteral(" BLOQUEIO, PASSEVIP_ATIVO, PROFORMA, DATA_ULT_FATURA, ")
            + QStringLiteral(" STATUS_COBRANCA, FAT_ULT3MESES, GERENTEID FROM QVR_CONTRATOS ")
            + QStringLiteral(" WHERE (IDEMPRESA_CONT = ") + id + QStringLiteral(") ") + QStringLiteral(" OR (IDEMPRESA_INST = ") + id
            + QStringLiteral(") ") + QStringLiteral(" ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT"));
        const auto dados = rs->getRows();
        rs->close();
        const QDateTime agora = QDateTime::currentDateTime();
        const int anoAtual = agora.date().year();
        auto campo = [](const QVector<QVariant>& d, int i) { return db::Field(QString(), d.value(i)); };
        for (const auto& d : dados) {
            // The next annex number counts the company's own rows, listed or not.
            const db::Field anexo = campo(d, 1);
            const db::Field empresaCont = campo(d, 2);
            if (!anexo.isNull() && !empresaCont.isNull() && empresaCont.toLong() == m_idEmpresa && anexo.toLong() > m_proxAnexo)
                m_proxAnexo = static_cast<long>(anexo.toLong());

            const db::Field rescisao = campo(d, 5);
            if (!chkTodos->isChecked()) {
                const QDateTime r = rescisao.isNull() ? primeiroJaneiro(anoAtual + 1) : CampoData(rescisao);
                if (r < agora)
                    continue;
            }

            LinhaContrato l;
            l.NumContrato = campo(d, 0).isNull() ? 0 : CampoLong(campo(d, 0));
            l.NumAnexo = anexo.isNull() ? 0 : CampoLong(anexo);
            if (l.NumAnexo > melhorAnexo) {
                melhorLinha = int(linhas.size());
                melhorAnexo = int(l.NumAnexo);
            }
            l.IDContrato = campo(d, 7).isNull() ? 0 : CampoLong(campo(d, 7));
            l.IDEmpresa = CampoLong(empresaCont);
            l.IDEmpresaInst = campo(d, 10).isNull() ? l.IDEmpresa : CampoLong(campo(d, 10));
            l.Descricao = campo(d, 6).toString();
            l.DataLista = campo(d, 3).isNull() ? dataZero() : CampoData(campo(d, 3));
            l.DataFinal = campo(d, 4).isNull() ? primeiroJaneiro(anoAtual + 1) : CampoData(campo(d, 4));
            l.DataRescisao = rescisao.isNull() ? primeiroJaneiro(anoAtual + 10) : CampoData(rescisao);
            const db::Field reaj = campo(d, 15);
            if (reaj.isNull())
                throw ErroConversao(QString::fromUtf8("Uso inválido de Null (TOTAL_MENSAL_REAJ)"));
            l.TotalMensal = Trunca(reaj.toDouble(), 2);
            l.IDController = campo(d, 11).isNull() ? 0 : CampoLong(campo(d, 11));
            if (m_proxAnexo < l.NumAnexo)
                m_proxAnexo = l.NumAnexo;
            l.Online = CampoLong(campo(d, 18)) == 1;
            l.Proforma = CampoLong(campo(d, 19)) == 1;
            const QDateTime inicio = campo(d, 3).isNull() ? QDateTime() : CampoData(campo(d, 3));
            const long diasDemo = inicio.isValid() ? CampoLong(campo(d, 16)) : 0;
            CalculaEstadoContrato(l, agora, inicio, diasDemo);
            m_total += l.TotalMensal;
            l.TipoContrato = CampoInt(campo(d, 12));
            l.StatusCobranca = StatusCobrancaEfetivo(CampoInt(campo(d, 21)), campo(d, 22).toDouble());
            if (l.TipoContrato == tcFranquia && !(l.DataRescisao < agora)) {
                ++franquias;
                m_numFranquia = l.NumContrato;
                if (!campo(d, 8).isNull())
                    m_indiceReaj = CampoInt(campo(d, 8));
                if (!campo(d, 9).isNull())
                    m_freqReaj = CampoInt(campo(d, 9));
            }
            if (!campo(d, 8).isNull())
                l.IndiceReajuste = CampoInt(campo(d, 8));
            if (!campo(d, 9).isNull())
                l.FrequenciaReajuste = CampoInt(campo(d, 9));
            l.ModeloContrato = CampoLong(campo(d, 13));
            l.Bloqueio = CampoInt(campo(d, 17));
            l.DataUltFatura = campo(d, 20).isNull() ? DataNaoDefinida() : CampoData(campo(d, 20));
            l.IDGerente = CampoLong(campo(d, 23));
            if (l.ModeloContrato != 0)
                m_modelo = l.ModeloContrato;
            if (l.TipoContrato != tcFranquia)
                ++contagemTitulo;
            linhas.append(l);
        }
        m_linhas = std::move(linhas);
        GridEX1->setNumeroRegistros(int(m_linhas.size()));
        if (contagemTitulo > 0)
            Label8->setText(QStringLiteral("Contratos (") + QString::number(contagemTitulo) + u')');
        GridEX1->modelo()->ordena(ccAnexo, Qt::DescendingOrder);
    } catch (const std::exception& e) {
        GravaLog(kNomeFormContratos + QStringLiteral(".BuscaContratos - Erro: ") + DescricaoErro(e));
        // The rows read before the failure are shown; the grid never shows rows it has not got.
        m_linhas = std::move(linhas);
        GridEX1->setNumeroRegistros(int(m_linhas.size()));
    }
    ++m_proxAnexo;
    if (!m_linhas.isEmpty()) {
        const int selecionado = m_selecionado;
        GridEX1->setRegistroAtual(selecionado >= 0 && selecionado < m_linhas.size() ? selecionado : melhorLinha);
    }
    return franquias;
}

void frmContratos::ConfiguraGridEXOrdemProducao(int registros)
{
    try {
        GridEX1->setNumeroRegistros(0);
        GridEX1->limpaColunas();
        const auto direita = Qt::AlignRight | Qt::AlignVCenter;
        const auto centro = Qt::AlignHCenter | Qt::AlignVCenter;
        GridEX1->adicionaColuna(QStringLiteral("Num"), QStringLiteral("NUMCONT"), 720,
                                [](const QVariant& v) { return rt::Format(v.toDouble(), u"#####0"); }, direita);
        GridEX1->adicionaColuna(QStringLiteral("Adendo"), QStringLiteral("NUMANEXO"), 900,
                                [](const QVariant& v) {
                                    return v.toLongLong() < 1 ? QStringLiteral("-") : rt::Format(v.toDouble(), u"###000");
                                },
                                centro);
        GridEX1->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATAINI"), 1350,
                                [](const QVariant& v) { return rt::Format(v.toDateTime(), u"dd/mm/yyyy"); }, centro);
        GridEX1->adicionaColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCRICAO"), 3300);
        GridEX1->adicionaColuna(QStringLiteral("Total (R$)"), QStringLiteral("VAL_TOTAL"), 1350,
                                [](const QVariant& v) {
                                    return v.toDouble() != 0 ? rt::Format(v.toDouble(), u"##,###,##0.00") : QStringLiteral("-x-");
                                },
                                direita);
        GridEX1->adicionaColuna(QStringLiteral("Status"), QStringLiteral("STATUS"), 1350, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Ativo"), QStringLiteral("ATIVO"), 800, {}, centro);
        GridEX1->adicionaColuna(QStringLiteral("Ofic."), QStringLiteral("PROFORMA"), 800, {}, centro);
        // Rows without value show no billing date; they sort with the earliest dates.
        GridEX1->adicionaColuna(QString::fromUtf8("Faturado até"), QStringLiteral("DATAFAT"), 1500,
                                [](const QVariant& v) {
                                    return v.isNull() ? QStringLiteral("-x-") : rt::Format(v.toDateTime(), u"dd/mm/yyyy");
                                },
                                centro);
        GridEX1->adicionaColuna(QString::fromUtf8("Cobrança"), QStringLiteral("STATCOB"), 1200, {}, centro);
        GridEX1->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
        GridEX1->setLeitorChave([this](int registro) -> QVariant {
            return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas[registro].IDContrato)) : QVariant();
        });
        GridEX1->setCaixaAgrupamento(true, QStringLiteral("Arraste uma coluna até aqui para agrupar por aquela coluna."));
        GridEX1->setNumeroRegistros(registros);
    } catch (const std::exception& e) {
        GravaLog(kNomeFormContratos + QStringLiteral(".ConfiguraGridEXOrdemProducao - ") + DescricaoErro(e));
    }
}

QVariant frmContratos::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaContrato& l = m_linhas[registro];
    switch (coluna) {
    case ccNum:
        return qlonglong(l.NumContrato);
    case ccAnexo:
        return qlonglong(l.NumAnexo);
    case ccData:
        return l.DataLista;
    case ccDescricao:
        return rt::Trim(l.Descricao);
    case ccTotal:
        return l.TotalMensal;
    case ccStatus:
        return textoBloqueio(l.Bloqueio, l.Estado);
    case ccAtivo:
        return l.Online ? QStringLiteral("Sim") : QString::fromUtf8("Não");
    case ccOficial:
        return l.Proforma ? QStringLiteral("PROF") : QStringLiteral("-OK-");
    case ccFaturado:
        return l.TotalMensal != 0 ? QVariant(l.DataUltFatura) : QVariant();
    case ccCobranca:
        return textoCobranca(l.StatusCobranca);
    default:
        return {};
    }
}

void frmContratos::exporta() { ExportaGridCSV(*GridEX1, QStringLiteral("CONTRATOS")); }
