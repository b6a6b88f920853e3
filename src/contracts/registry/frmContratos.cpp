#include "contracts/registry/frmContratos.h"

#include "billing/invoices/modCondPgto.h"
#include "contracts/registry/frmContratosOpcoes.h"
#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modGerentes.h"
#include "contracts/registry/modNumeracaoContratos.h"
#include "contracts/registry/modStatusCobranca.h"
#include "contracts/registry/modTelaContrato.h"
#include "core/app/modExecucao.h"
#include "core/app/ValoresEntregues.h"
#include "core/app/modRegravacao.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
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
#include "customers/lookup/modContatos.h"
#include "customers/records/modDadosEmpresa.h"
#include "portal/services/modGateways.h"
#include "shell/modAtualizaBanco.h"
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
// The title over the list while it counts no contract.
const QString kTituloContratos = QStringLiteral("Contratos");

// Columns of the grid, in order.
enum ColunaContratos { ccNum, ccAnexo, ccData, ccDescricao, ccTotal, ccStatus, ccAtivo, ccOficial, ccFaturado, ccCobranca };

// Hourglass for the length of a scope.
struct AmpulhetaContratos {
    AmpulhetaContratos() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AmpulhetaContratos() { QApplication::restoreOverrideCursor(); }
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

// The date the old run time shows for date value 0.
QDateTime dataZero() { return rt::DataHora(QDate(1899, 12, 30)); }
QDateTime primeiroJaneiro(int ano) { return rt::DataHora(QDate(ano, 1, 1)); }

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

    Label8 = new QLabel(kTituloContratos, this);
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
    connect(cmdContMonitoracao, &QPushButton::clicked, this, [this] { cmdContMonitoracao_Click(); });
    connect(cmdContFranquia, &QPushButton::clicked, this, [this] { cmdContFranquia_Click(); });
    connect(cmdContAnexos, &QPushButton::clicked, this, [this] { cmdContAnexos_Click(); });
    connect(cmdServicos, &QPushButton::clicked, this, [this] { cmdServicos_Click(); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
    connect(cmdTrocaGW, &QPushButton::clicked, this, [this] { cmdTrocaGW_Click(); });
    connect(cboBloqueio, &QComboBox::activated, this, [this] { cboBloqueio_Click(); });
    connect(GridEX1, &ListaGrid::abreLinha, this, [this](int) { GridEX1_DblClick(); });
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
        AvisaCondicoesNaoLidas({cboCondPgto});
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
    if (TextoEmBranco(txtNomeFantasia->text()))
        CarregaDadosEmpresa(m_idEmpresa, this, &m_cabecalhoLido);
    // While the franchise chooser is open its choice stands; the list is not rebuilt under it.
    if (!VerificaFormCarregado(kChooser)) {
        m_franquias = BuscaContratos();
        lblValTotal->setText(m_franquias < 0 ? QString()
                                             : QStringLiteral("Total dos Contratos: R$ ") + rt::Format(m_total, u"###,###,##0.00"));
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
    m_total = 0;
    m_numFranquia = 0;
    m_modeloFranquia = 0;
    m_indiceReaj = 1;
    m_freqReaj = 1;
    m_proxAnexo = 0;
    long franquias = 0;
    long contagemTitulo = 0;
    int melhorAnexo = -1;
    int melhorLinha = 0;
    QVector<LinhaContrato> linhas;
    const bool lidos = GridEX1->buscaLista(
        ListaGrid::Espera::Cursor,
        [&](OperacaoLonga*) {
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
            const QDateTime agora = rt::Now();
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
                m_total = ArredondaCentavos(m_total + l.TotalMensal);
                l.TipoContrato = CampoInt(campo(d, 12));
                l.StatusCobrancaGravado = CampoInt(campo(d, 21));
                l.StatusCobranca = StatusCobrancaEfetivo(l.StatusCobrancaGravado, campo(d, 22).toDouble());
                if (l.TipoContrato == tcFranquia && !(l.DataRescisao < agora)) {
                    ++franquias;
                    m_numFranquia = l.NumContrato;
                    m_modeloFranquia = CampoLong(campo(d, 13));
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
                if (l.TipoContrato != tcFranquia)
                    ++contagemTitulo;
                linhas.append(l);
            }
            m_linhas = std::move(linhas);
            GridEX1->setNumeroRegistros(int(m_linhas.size()));
            // The count of the list shown now; none, the caption the window opens with.
            Label8->setText(contagemTitulo > 0 ? kTituloContratos + QStringLiteral(" (") + QString::number(contagemTitulo) + u')'
                                               : kTituloContratos);
            GridEX1->modelo()->ordena(ccAnexo, Qt::DescendingOrder);
        },
        [&](const std::exception& e) -> QString {
            // A part of the company's contracts never stands for them: no rows, no total, no franchise
            // to add an annex to (the next annex number is not known).
            m_linhas.clear();
            m_total = 0;
            m_numFranquia = 0;
            m_proxAnexo = 0;
            m_selecionado = -1;
            Label8->setText(kTituloContratos);
            return kNomeFormContratos + QStringLiteral(".BuscaContratos - Erro: ") + DescricaoErro(e);
        });
    if (!lidos)
        return -1;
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
        return TextoStatusCobranca(l.StatusCobranca);
    default:
        return {};
    }
}

void frmContratos::exporta() { ExportaGridCSV(*GridEX1, QStringLiteral("CONTRATOS")); }

// ---------------------------------------------------------------------------------------------
// Actions

namespace {

// A public member of another window, called by name (the windows do not include each other).
void chamaMembro(Form* f, const char* membro, long valor)
{
    if (f && !QMetaObject::invokeMethod(f, membro, Qt::DirectConnection, Q_ARG(long, valor)))
        GravaLog(QStringLiteral("frmContratos - Erro: ") + f->Name() + u'.' + QString::fromLatin1(membro)
                 + QStringLiteral(" não encontrado"));
}

void defineTexto(Form* f, const char* controle, const QString& texto)
{
    if (QWidget* w = Controle(f, QString::fromLatin1(controle))) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(texto);
        else
            DefineTexto(w, texto);
    }
}

const QString kNaoDefinido = QString::fromUtf8("Não definido");

// The editor's contact combo with the company's contacts: the first contact when there is one. A
// list that could not be read marks the editor unread: its save would store the contract without it.
void contatosNovoContrato(Form* editor, long idEmpresa)
{
    bool leu = true;
    PreencheCboContatos(editor, idEmpresa, 0, &leu);
    MarcaLeituraContrato(editor, leu);
    if (auto* c = qobject_cast<QComboBox*>(Controle(editor, QStringLiteral("cboContato"))))
        c->setCurrentIndex(c->count() > 1 ? 1 : 0);
}

// The contact of the franchise contract, or "--- Não definido ---" when it is not listed (the editor
// marked unread when the list could not be read).
void contatoDaFranquia(Form* editor, long idEmpresa, long idContato)
{
    bool leu = true;
    PreencheCboContatos(editor, idEmpresa, 0, &leu);
    MarcaLeituraContrato(editor, leu);
    if (auto* c = qobject_cast<QComboBox*>(Controle(editor, QStringLiteral("cboContato"))))
        c->setCurrentIndex(qMax(0, RetornaContatoIndex(editor, idContato)));
}

} // namespace

void frmContratos::CriaFranquia(long lngNumContrato, short IndiceReaj, short FreqReaj)
{
    m_numFranquia = lngNumContrato;
    m_indiceReaj = IndiceReaj;
    m_freqReaj = FreqReaj;
    m_proxAnexo = 1;
    cmdContAnexos->setEnabled(Forms::exists(QStringLiteral("frmContratoAnexo")));
}

Form* frmContratos::abreEditorNovo(const QString& nome, const char* recebeEmpresa)
{
    Form* editor = CarregaJanelaLivre(nome);
    if (editor)
        chamaMembro(editor, recebeEmpresa, m_idEmpresa);
    return editor;
}

ValorEntregue frmContratos::franquiaListada(bool comModelo) const
{
    // Current as listed: not rescinded now, nor rescinded by another workstation before the save.
    const QString empresa = QString::number(m_idEmpresa);
    QString condicao = QStringLiteral("TIPO_CONTRATO=") + QString::number(tcFranquia) + QStringLiteral(" AND (IDEMPRESA_CONT=") + empresa
        + QStringLiteral(" OR IDEMPRESA_INST=") + empresa + QStringLiteral(") AND (DATA_RESCISAO_CONT IS NULL OR DATA_RESCISAO_CONT>=")
        + FormatDateSQL(rt::Now(), intTipoBanco, true) + u')';
    if (comModelo)
        condicao += QStringLiteral(" AND ") + CondicaoNumero(QStringLiteral("Modelo_Contrato"), m_modeloFranquia);
    return FranquiaEntregue(m_numFranquia, condicao);
}

void frmContratos::entregaFranquia(Form* editor, bool comModelo)
{
    EntregaValor(editor, QStringLiteral("franquia"), franquiaListada(comModelo));
}

void frmContratos::copiaCabecalho(Form* editor, bool condicaoPagamento)
{
    // A header this window could not read is no company's: the editor's save would name none.
    MarcaLeituraContrato(editor, m_cabecalhoLido);
    for (QLineEdit* t : {txtNomeFantasia, txtRazaoSocial, txtTelefone, txtFax, txtCidade, txtCNPJ, txtIE})
        if (QWidget* w = Controle(editor, t->objectName()))
            DefineTexto(w, t->text());
    if (condicaoPagamento)
        if (auto* c = qobject_cast<QComboBox*>(Controle(editor, QStringLiteral("cboCondPgto"))))
            c->setCurrentIndex(cboCondPgto->currentIndex());
}

namespace {

// A number for a new contract or annex; 0 tells the user that none could be had.
long numeroNovo(long numero)
{
    if (numero <= 0)
        MsgBox(QString::fromUtf8("Não foi possível obter um número para o novo contrato. Tente novamente."), vbExclamation);
    return numero;
}

} // namespace

// could not ask: 0, which is no number, after telling the user that nothing was opened.
long frmContratos::reservaAnexoDaFranquia(bool comModelo)
{
    // The check and the reservation in one transaction, the franchise's row held from the check on: a
    // change another workstation makes to it comes before the check, which refuses, or after the
    // number is taken, which the editor's save checks again; never a number reserved under a
    // franchise that no longer stands as listed.
    QString mudou;
    long numero = 0;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        db::Transaction t(c);
        mudou = ConfereValor(c, franquiaListada(comModelo));
        if (mudou.isEmpty())
            numero = BuscaNumProxAnexo(m_numFranquia);
        if (numero > 0)
            t.commit();
    } catch (const std::exception& e) {
        GravaLog(kNomeFormContratos + QStringLiteral(".reservaAnexoDaFranquia - Erro: ") + DescricaoErro(e));
        MsgBox(QString::fromUtf8("Não foi possível ler o contrato de franquia ") + rt::Format(double(m_numFranquia), u"##000")
                   + QString::fromUtf8(" no banco de dados: nada foi aberto."),
               vbExclamation);
        return 0;
    }
    if (!mudou.isEmpty()) {
        MsgBox(AvisoOutroUsuario(mudou, QStringLiteral("nada foi aberto")), vbExclamation);
        return 0;
    }
    return numeroNovo(numero);
}

void frmContratos::cmdContMonitoracao_Click()
{
    // An editor open further back on the user's road keeps its contract: told before a number is asked.
    if (!JanelaLivre(QStringLiteral("frmContratoMonit")))
        return;
    // The number the contract would get now: its save takes the number inside its own transaction.
    const long numero = numeroNovo(PreveNumProxContrato());
    if (numero <= 0)
        return;
    Form* editor = abreEditorNovo(QStringLiteral("frmContratoMonit"), "RecebeIdEmpresaContMonit");
    if (!editor)
        return;
    contatosNovoContrato(editor, m_idEmpresa);
    editor->setProperty("lngIdController", 0);
    editor->setProperty("lngIdControllerOriginal", 0);
    defineTexto(editor, "txtNumContrato", rt::Format(double(numero), u"#####0"));
    chamaMembro(editor, "DefineAcaoCM", 1);
    defineTexto(editor, "lblControlador", kNaoDefinido);
    editor->exec();
    Form_Activate();
}

void frmContratos::cmdContFranquia_Click()
{
    if (!JanelaLivre(QStringLiteral("frmContratoFranquia")))
        return;
    // As for a monitoring contract: shown, not reserved.
    const long numero = numeroNovo(PreveNumProxContrato());
    if (numero <= 0)
        return;
    Form* editor = abreEditorNovo(QStringLiteral("frmContratoFranquia"), "RecebeIdEmpresaContFranquia");
    if (!editor)
        return;
    contatosNovoContrato(editor, m_idEmpresa);
    copiaCabecalho(editor, true);
    defineTexto(editor, "txtNumContrato", rt::Format(double(numero), u"#####0"));
    chamaMembro(editor, "DefineAcaoCF", 1);
    editor->exec();
    Form_Activate();
}

bool frmContratos::escolheFranquia()
{
    if (m_franquias < 1)
        return false;
    if (m_franquias == 1)
        return m_numFranquia > 0;
    auto* chooser = CarregaJanelaLivre<frmContratosOpcoes>(kChooser);
    if (!chooser)
        return false;
    chooser->RecebeEmpresa(m_idEmpresa);
    chooser->exec();
    // The chooser may have been closed (and unloaded) meanwhile.
    chooser = qobject_cast<frmContratosOpcoes*>(Forms::find(kChooser));
    const long escolhido = chooser ? chooser->NumContratoEscolhido : 0;
    if (escolhido < 1) {
        Forms::unload(kChooser);
        return false;
    }
    m_numFranquia = escolhido;
    // The new row takes the franchise's model and contact: what could not be read opens no editor.
    bool leuModelo = true, leuReajuste = true;
    m_modeloFranquia = BuscaModeloContrato(escolhido, &leuModelo);
    BuscaReajusteContrato(escolhido, m_indiceReaj, m_freqReaj, m_contato, &leuReajuste);
    if (!leuModelo || !leuReajuste) {
        Forms::unload(kChooser);
        MsgBox(QString::fromUtf8("Não foi possível ler o modelo e o contato do contrato ") + rt::Format(double(escolhido), u"##000")
                   + QString::fromUtf8(" no banco de dados: nada foi aberto."),
               vbExclamation);
        return false;
    }
    return true;
}

void frmContratos::cmdContAnexos_Click()
{
    // Told before a franchise is chosen and a number reserved under it.
    if (m_franquias < 1 || !JanelaLivre(QStringLiteral("frmContratoAnexo")) || !escolheFranquia())
        return;
    // A franchise changed since the list gets no number reserved under it, nor an editor.
    const long numero = reservaAnexoDaFranquia(true);
    if (numero <= 0) {
        Forms::unload(kChooser);
        return;
    }
    const NumeroReservado reservado(m_numFranquia, numero);
    m_proxAnexo = numero;
    Form* editor = abreEditorNovo(QStringLiteral("frmContratoAnexo"), "RecebeIdEmpresaContAnexo");
    if (!editor) {
        Forms::unload(kChooser);
        return;
    }
    contatoDaFranquia(editor, m_idEmpresa, m_contato);
    entregaFranquia(editor, true);
    defineTexto(editor, "txtNumAnexo", rt::Format(double(m_proxAnexo), u"#####000"));
    defineTexto(editor, "txtNumContrato", rt::Format(double(m_numFranquia), u"#######0"));
    copiaCabecalho(editor, false);
    chamaMembro(editor, "DefineAcaoCA", 1);
    editor->setWindowTitle(editor->windowTitle() + QStringLiteral(" n. ") + rt::Format(double(m_numFranquia), u"#######0")
                           + QStringLiteral(" - ") + txtNomeFantasia->text());
    editor->setProperty("lngIdController", 0);
    editor->setProperty("lngIdControllerOriginal", 0);
    editor->setProperty("ModeloContrato", qlonglong(m_modeloFranquia));
    defineTexto(editor, "lblControlador", kNaoDefinido);
    editor->exec();
    Forms::unload(kChooser);
    Form_Activate();
}

void frmContratos::cmdServicos_Click()
{
    if (m_franquias <= 0 || !JanelaLivre(QStringLiteral("frmContratoServico")) || !escolheFranquia())
        return;
    const long numero = reservaAnexoDaFranquia(false);
    if (numero <= 0) {
        Forms::unload(kChooser);
        return;
    }
    const NumeroReservado reservado(m_numFranquia, numero);
    m_proxAnexo = numero;
    Form* editor = abreEditorNovo(QStringLiteral("frmContratoServico"), "RecebeIdEmpresaContServico");
    if (!editor) {
        Forms::unload(kChooser);
        return;
    }
    contatoDaFranquia(editor, m_idEmpresa, m_contato);
    entregaFranquia(editor, false);
    defineTexto(editor, "txtNumAnexo", rt::Format(double(m_proxAnexo), u"#####000"));
    defineTexto(editor, "txtNumContrato", rt::Format(double(m_numFranquia), u"#######0"));
    copiaCabecalho(editor, true);
    chamaMembro(editor, "DefineAcaoCS", 1);
    editor->exec();
    // As after a new annex: while the chooser stayed loaded the list was never built again, and showed
    // neither the contract just stored nor a deletion made afterwards.
    Forms::unload(kChooser);
    Form_Activate();
}

namespace {

// The catalogue of the business database says it has no such table; false when it holds it or could
// not be asked.
bool tabelaAusente(const QString& tabela)
{
    try {
        return !TabelaExiste(ConexaoAberta(cnLocal), tabela);
    } catch (const std::exception& e) {
        GravaLog(kNomeFormContratos + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
        return false;
    }
}

} // namespace

QString frmContratos::dependentesContrato(const LinhaContrato& l, bool& verificou)
{
    verificou = true;
    struct Dependente {
        QString descricao;
        QString tabela;
        QString condicao;
    };
    const QString num = QString::number(l.NumContrato), anexo = QString::number(l.NumAnexo);
    QVector<Dependente> lista;
    if (l.NumAnexo == 0)
        lista.append({QStringLiteral("anexos"), QStringLiteral("QVR_CONTRATOS"),
                      QStringLiteral("NUM_CONTRATO_CONT=") + num + QStringLiteral(" AND NUM_ANEXO_CONT>0")});
    lista.append({QStringLiteral("faturas"), QStringLiteral("QVR_FATCONTRATOS"),
                  QStringLiteral("NUM_CONTRATO=") + num + QStringLiteral(" AND NUM_ANEXO=") + anexo});
    lista.append({QString::fromUtf8("ordens de serviço"), QStringLiteral("QVR_SERVICOS"),
                  QStringLiteral("IDCONTRATO=") + QString::number(l.IDContrato)});
    lista.append({QStringLiteral("movimentos de conta corrente"), QStringLiteral("QVR_CONTAS_CORRENTES"),
                  QStringLiteral("NUM_CONTRATO=") + num + QStringLiteral(" AND NUM_ANEXO=") + anexo});
    QStringList achados;
    for (const Dependente& d : lista) {
        try {
            auto rs = ConexaoAberta(cnLocal).openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + d.tabela
                                                           + QStringLiteral(" WHERE ") + d.condicao);
            const bool tem = !rs->eof() && rs->field(0).toLong() > 0;
            rs->close();
            if (tem)
                achados << d.descricao;
        } catch (const std::exception& e) {
            // A table this database does not have holds nothing that could be orphaned, and only its
            // catalogue says it has none: a read refused for any other reason (a right denied, a column
            // it lacks, a lost link) leaves the question open.
            if (tabelaAusente(d.tabela))
                continue;
            GravaLog(kNomeFormContratos + QStringLiteral(".cmdExcluir_Click - Erro: ") + DescricaoErro(e));
            verificou = false;
            return {};
        }
    }
    return achados.join(QStringLiteral(", "));
}

void frmContratos::cmdExcluir_Click()
{
    if (m_selecionado < 0 || m_selecionado >= m_linhas.size())
        return;
    const LinhaContrato l = m_linhas[m_selecionado];
    QString texto = rt::Format(double(l.NumContrato), u"##000");
    if (l.NumAnexo != 0)
        texto += QStringLiteral(" / Anexo ") + rt::Format(double(l.NumAnexo), u"##000");
    if (MsgBox(QStringLiteral("Deseja excluir Contrato ") + texto + QStringLiteral(" ?"), vbYesNo | vbQuestion) != vbYes)
        return;
    bool verificou = true;
    const QString dependentes = dependentesContrato(l, verificou);
    if (!verificou) {
        MsgBox(QString::fromUtf8("Não foi possível verificar o que depende do Contrato ") + texto
                   + QString::fromUtf8(". Nada foi excluído."),
               vbCritical);
        return;
    }
    if (!dependentes.isEmpty()) {
        MsgBox(QStringLiteral("O Contrato ") + texto + QString::fromUtf8(" não pode ser excluído: ainda tem ") + dependentes
                   + QStringLiteral("."),
               vbExclamation);
        return;
    }
    // The row first, then, with it taken, what depends on it checked again: another workstation may
    // have added an invoice, an order or an annex while the question was up. The gateway's release is
    // owed to the portal in the same transaction (PortalDaAcao) and guarded by its own text: only a
    // gateway still linked to this row lets it go, whenever the statement runs. The user is told once
    // it is over.
    QString aviso;
    const bool excluiu = GravaComPortal(kNomeFormContratos + QStringLiteral(".cmdExcluir_Click"), [&](db::Connection& c, PortalDaAcao& portal) {
        const QString id = QString::number(l.IDContrato), empresa = QString::number(m_idEmpresa);
        // Only while the row is still this company's, as contracting company or installation site.
        if (ExecutaGuardado(c, QStringLiteral("DELETE FROM QVR_CONTRATOS ") + QStringLiteral(" WHERE ID_CONTRATO=") + id
                                   + QStringLiteral(" AND (IDEMPRESA_CONT=") + empresa + QStringLiteral(" OR IDEMPRESA_INST=") + empresa + u')')
            == 0) {
            const bool existe = !c.openRecordsetWhole(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + id)->eof();
            aviso = AvisoOutroUsuario(QStringLiteral("O Contrato ") + texto
                                          + (existe ? QString::fromUtf8(" foi transferido para outra empresa") : QString::fromUtf8(" foi excluído")),
                                      QString::fromUtf8("nada foi excluído"));
            return false;
        }
        const QString agora = dependentesContrato(l, verificou);
        if (!verificou)
            aviso = QString::fromUtf8("Não foi possível verificar o que depende do Contrato ") + texto
                + QString::fromUtf8(". Nada foi excluído.");
        else if (!agora.isEmpty())
            aviso = QStringLiteral("O Contrato ") + texto + QString::fromUtf8(" não pode ser excluído: ainda tem ") + agora
                + QStringLiteral(".");
        else if (!portal.deve(QStringLiteral("UPDATE CONTROLLERS SET ID_CONTRATO=0 ") + QStringLiteral(" WHERE ID_CONTRATO=") + id))
            aviso = QStringLiteral("O Contrato ") + texto + QString::fromUtf8(" não pôde ser excluído. Nada foi excluído.");
        return aviso.isEmpty();
    });
    // Neither written nor a reason kept: a failure the routine logged, and a refused statement the
    // audited write told.
    if (!excluiu && aviso.isEmpty())
        return;
    if (!aviso.isEmpty()) {
        MsgBox(aviso, vbExclamation);
        m_selecionado = -1;
        Form_Activate();
        return;
    }
    m_selecionado = -1;
    Form_Activate();
}

bool frmContratos::gravaBloqueio(const std::function<QList<std::pair<long, short>>(db::Connection&)>& gateways, short valor,
                                 bool guarda)
{
    // Only this company's rows of each gateway take the value; the gateway's portal row is owed it in
    // the same transaction, guarded by its own text: never while the portal gives the gateway to a
    // contract that is not one of these rows (another workstation moved it meanwhile).
    const QString empresa = QString::number(m_idEmpresa);
    QString gw, aviso;
    bool critico = false;
    const bool gravou = GravaComPortal(kNomeFormContratos + QStringLiteral(".cboBloqueio_Click"), [&](db::Connection& c, PortalDaAcao& portal) {
        for (const auto& [idController, anterior] : gateways(c)) {
            gw = QString::number(idController);
            const QString linhas = QStringLiteral(" WHERE CONTROLLERID=") + gw + QStringLiteral(" AND (IDEMPRESA_CONT=") + empresa
                + QStringLiteral(" OR IDEMPRESA_INST=") + empresa + u')';
            if (ExecutaGuardado(c, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" BLOQUEIO=") + QString::number(valor)
                                       + linhas
                                       + (guarda ? QStringLiteral(" AND ISNULL(BLOQUEIO, 0)=") + QString::number(anterior) : QString()))
                == 0) {
                aviso = AvisoOutroUsuario(QString::fromUtf8("O bloqueio do gateway ") + gw + QString::fromUtf8(" foi alterado"));
                return false;
            }
            QStringList contratos{QStringLiteral("0")};
            auto rs = c.openRecordset(QStringLiteral("SELECT ID_CONTRATO FROM QVR_CONTRATOS ") + linhas);
            for (; !rs->eof(); rs->moveNext())
                contratos << QString::number(rs->field(0).toLong());
            rs->close();
            if (!portal.deve(QStringLiteral("UPDATE CONTROLLERS SET ") + QStringLiteral(" BLOQUEIO=") + QString::number(valor)
                             + QStringLiteral(" WHERE CONTROLLERID=") + gw + QStringLiteral(" AND ISNULL(ID_CONTRATO, 0) IN (")
                             + contratos.join(QStringLiteral(", ")) + u')')) {
                GravaLog(kNomeFormContratos + QStringLiteral(".cboBloqueio_Click - Erro: portal não anotado, CONTROLLERID=") + gw);
                aviso = QString::fromUtf8("O bloqueio do gateway ") + gw + QString::fromUtf8(" não pôde ser gravado. Nada foi alterado.");
                critico = true;
                return false;
            }
        }
        return true;
    });
    // Without a reason kept, the routine logged a failure of the business database.
    if (!gravou && aviso.isEmpty()) {
        // Before the first gateway, the failure was reading the gateways themselves.
        aviso = (gw.isEmpty() ? QString::fromUtf8("O bloqueio dos gateways") : QString::fromUtf8("O bloqueio do gateway ") + gw)
            + QString::fromUtf8(" não pôde ser gravado nos contratos. Nada foi alterado.");
        critico = true;
    }
    if (!gravou)
        MsgBox(aviso, critico ? vbCritical : vbExclamation);
    return gravou;
}

void frmContratos::cboBloqueio_Click()
{
    const int posicao = cboBloqueio->currentIndex();
    if (posicao == m_ultimoBloqueio || GridEX1->numeroRegistros() <= 0)
        return;
    const int anterior = m_ultimoBloqueio;
    m_ultimoBloqueio = posicao;
    const short valor = BloqueioDaPosicao(posicao);
    {
        AmpulhetaContratos ampulheta;
        QStringList listados;
        for (const LinhaContrato& l : std::as_const(m_linhas))
            listados << QString::number(l.IDContrato);
        const QString empresa = QString::number(m_idEmpresa);
        // Every gateway of the list, as one action: none or all of them take the level. The listed rows'
        // gateways as they stand: one linked to a row meanwhile takes the level too, one taken off it does
        // not, nor a row that went to another company.
        const auto daLista = [&](db::Connection& c) {
            QList<std::pair<long, short>> gateways;
            QList<long> feitos;
            auto rs = c.openRecordsetWhole(QStringLiteral("SELECT CONTROLLERID, BLOQUEIO FROM QVR_CONTRATOS WITH (UPDLOCK, HOLDLOCK) ")
                                           + QStringLiteral("WHERE ID_CONTRATO IN (") + listados.join(QStringLiteral(", "))
                                           + QStringLiteral(") AND CONTROLLERID>0 AND (IDEMPRESA_CONT=") + empresa
                                           + QStringLiteral(" OR IDEMPRESA_INST=") + empresa
                                           + QStringLiteral(") ORDER BY NUM_CONTRATO_CONT, NUM_ANEXO_CONT"));
            for (; !rs->eof(); rs->moveNext()) {
                const long gw = CampoLong(rs->field(0));
                if (feitos.contains(gw))
                    continue;
                feitos << gw;
                gateways.append({gw, rs->field(1).isNull() ? short(0) : CampoInt(rs->field(1))});
            }
            return gateways;
        };
        if (!gravaBloqueio(daLista, valor)) {
            // Nothing was written: the combo shows the level applied before, and the same choice can
            // be made again.
            m_ultimoBloqueio = anterior;
            cboBloqueio->setCurrentIndex(qMax(0, anterior));
            return;
        }
    }
    Form_Activate();
}

void frmContratos::cmdTrocaGW_Click()
{
    const QString nome = QStringLiteral("frmTrocaCadastroGW");
    Form* troca = CarregaJanelaLivre(nome);
    if (!troca)
        return;
    troca->setProperty("IDEmpresa", qlonglong(m_idEmpresa));
    troca->exec();
    Form_Activate();
}

void frmContratos::GridEX1_DblClick()
{
    const int reg = GridEX1->registroAtual();
    m_selecionado = reg >= 0 && reg < m_linhas.size() ? reg : -1;
    if (GridEX1->numeroRegistros() <= 0)
        return;
    const int coluna = GridEX1->view()->currentIndex().column();
    if (m_selecionado >= 0) {
        LinhaContrato& l = m_linhas[m_selecionado];
        // Blocking step: one level further on each double-click of "Status".
        if (coluna == ccStatus && !cboBloqueio->isHidden() && l.IDController > 0) {
            short novo = l.Bloqueio;
            if (novo == 0)
                novo = 1;
            else if (novo == 1)
                novo = 2;
            else if (novo == 2)
                novo = 4;
            else if (novo > 2)
                novo = 0;
            const std::pair<long, short> gateway{l.IDController, l.Bloqueio};
            gravaBloqueio([gateway](db::Connection&) { return QList<std::pair<long, short>>{gateway}; }, novo, true);
            BuscaContratos();
            return;
        }
        // Billing-status step, for management and for the contract's own account executive, on a row
        // still the company's.
        if (coluna == ccCobranca
            && PassoStatusCobranca(l.IDContrato, l.StatusCobrancaGravado, l.StatusCobranca, l.IDGerente,
                                   kNomeFormContratos + QStringLiteral(".GridEX1_DblClick"), [this] { BuscaContratos(); }, m_idEmpresa))
            return;
        AbreContrato(l.TipoContrato, l.NumContrato, l.NumAnexo);
        Form_Activate();
    }
    GridEX1->view()->setFocus();
}
