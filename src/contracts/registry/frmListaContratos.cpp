#include "contracts/registry/frmListaContratos.h"

#include "contracts/registry/modAbreContrato.h"
#include "contracts/registry/modCombosContrato.h"
#include "contracts/registry/modStatusCobranca.h"
#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LeituraDigitada.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modAguarde.h"
#include "core/grid/QuadroLista.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "portal/services/modGateways.h"
#include "shell/modCombosEquipe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

REGISTRA_FORM(frmListaContratos);

namespace {

const QString kNomeFormLista = QStringLiteral("frmListaContratos");

// Columns of the grid, in order.
enum ColunaLista { clNum, clAnexo, clData, clEmpresa, clDescricao, clTotal, clOnline, clOficial, clCobranca };

// Columns of the search's statement, in its order.
enum CampoLista {
    cpNumContrato, cpNumAnexo, cpIdEmpresa, cpDataInicio, cpDataFinal, cpDataRescisao, cpDescricao, cpIdContrato,
    cpIndice, cpFrequencia, cpIdEmpresaInst, cpController, cpTipo, cpModelo, cpTotalMensal, cpTotalReaj,
    cpDiasDemo, cpBloqueio, cpGerente, cpPasseVip, cpFatUlt3Meses, cpNomeFantasia, cpProforma, cpDataIntroducao,
    cpDataEntrega, cpDataPrimFatura, cpDataUltFatura, cpDataFatAdesao, cpStatusCobranca
};

// The kinds of date of cboTipoData: their column, in the statement and in the order.
struct TipoDataLista {
    const char* texto;
    const char* coluna;
    int campo;
};
const TipoDataLista kTiposData[] = {
    {"Data inicial", "DATA_INICIO_CONT", cpDataInicio},
    {"Data final", "DATA_FINAL_CONT", cpDataFinal},
    {"Data de rescisão", "DATA_RESCISAO_CONT", cpDataRescisao},
    {"Data de introdução", "DATA_INTRODUCAO", cpDataIntroducao},
    {"Data de entrega", "DATA_ENTREGA", cpDataEntrega},
    {"Data 1a. fatura", "DATA_PRIM_FATURA", cpDataPrimFatura},
    {"Data última fatura", "DATA_ULT_FATURA", cpDataUltFatura},
    {"Data fatura adesão", "DATA_FAT_ADESAO", cpDataFatAdesao},
};
constexpr int kNumTiposData = int(sizeof(kTiposData) / sizeof(kTiposData[0]));

// Positions of cboTipoContrato after the five contract types.
enum SelecaoLista { slPasseVipQuorvane = 5, slPasseVipTelvira, slMesAtual, slUltimoMes, slPenultimoMes };

QString literalData(const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); }
QDateTime inicioDoMes(const QDateTime& d) { return rt::DataHora(QDate(d.date().year(), d.date().month(), 1)); }
QString textoData(const QDateTime& d) { return rt::Format(d, u"dd/mm/yyyy"); }

// A value read without a Null test: Null fails the search, as any other unreadable value.
double numeroObrigatorio(const db::Field& f)
{
    if (f.isNull())
        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
    return f.toDouble();
}

// How often a search lets the wait box and the windows repaint while it reads rows.
constexpr qint64 kIntervaloBombaMs = 100;

} // namespace

bool NumeroContratoDigitado(const QString& texto, long& numero)
{
    const auto valor = rt::CDbl(rt::Trim(texto));
    if (!valor || !std::isfinite(*valor) || *valor != std::floor(*valor) || *valor < std::numeric_limits<qint32>::min()
        || *valor > std::numeric_limits<qint32>::max())
        return false;
    numero = long(*valor);
    return true;
}

QString MontaBuscaListaContratos(const FiltrosListaContratos& f, const QDateTime& agora)
{
    QString sql = QStringLiteral("SELECT NUM_CONTRATO_CONT, NUM_ANEXO_CONT, IDEMPRESA_CONT, ")
                  + QStringLiteral(" DATA_INICIO_CONT, DATA_FINAL_CONT, DATA_RESCISAO_CONT, ")
                  + QStringLiteral(" DESCRICAO_CONT, ID_CONTRATO, ")
                  + QStringLiteral(" INDICE_REAJUSTE_CONT, FREQUENCIA_REAJUSTE_CONT, ")
                  + QStringLiteral(" IDEMPRESA_INST, CONTROLLERID, TIPO_CONTRATO, Modelo_Contrato, ")
                  + QStringLiteral(" TOTAL_MENSAL, TOTAL_MENSAL_REAJ, Dias_Demonstracao, ")
                  + QStringLiteral(" BLOQUEIO, GERENTEID, PASSEVIP_ATIVO, FAT_ULT3MESES, ")
                  + QStringLiteral(" EMP_NOMEFANTASIA, PROFORMA, DATA_INTRODUCAO, DATA_ENTREGA, ")
                  + QStringLiteral(" DATA_PRIM_FATURA, DATA_ULT_FATURA, DATA_FAT_ADESAO, STATUS_COBRANCA ")
                  + QStringLiteral(" FROM QVR_CONTRATOS, QVR_EMPRESAS ")
                  + QStringLiteral(" WHERE (QVR_CONTRATOS.IDEMPRESA_CONT>0) ")
                  + QStringLiteral(" AND QVR_EMPRESAS.IDEMPRESA=QVR_CONTRATOS.IDEMPRESA_CONT ");
    long numero = 0;
    const bool comNumero = NumeroContratoDigitado(f.numContrato, numero);
    if (comNumero)
        sql += QStringLiteral(" AND (NUM_CONTRATO_CONT= ") + QString::number(numero) + QStringLiteral(") ");
    const bool comAnexo = NumeroContratoDigitado(f.numAnexo, numero);
    if (comAnexo)
        sql += QStringLiteral(" AND (NUM_ANEXO_CONT= ") + QString::number(numero) + QStringLiteral(") ");
    const int tipoData = qBound(0, f.tipoData, kNumTiposData - 1);
    const QString colunaData = QLatin1String(kTiposData[tipoData].coluna);

    // A contract and annex number name one row: the other filters do not apply then.
    if (!(comNumero && comAnexo)) {
        if (!f.periodo)
            sql += QStringLiteral(" AND (DATA_RESCISAO_CONT>") + literalData(agora) + QStringLiteral(") ");
        if (f.tipo >= 1 && f.tipo <= 4)
            sql += QStringLiteral(" AND (TIPO_CONTRATO= ") + QString::number(f.tipo - 1) + QStringLiteral(") ");
        if (f.gerente != 0)
            sql += QStringLiteral(" AND (GERENTEID= ") + QString::number(f.gerente) + QStringLiteral(") ");
        if (f.periodo)
            sql += QStringLiteral(" AND (") + colunaData + QStringLiteral(">= ") + literalData(f.inicio) + QStringLiteral(" AND ")
                   + colunaData + QStringLiteral("< ") + literalData(rt::DateAdd(u"d", 1, f.fim)) + QStringLiteral(") ");
        if (f.atividade == 1)
            sql += QStringLiteral(" AND (PASSEVIP_ATIVO=1) ");
        else if (f.atividade == 2)
            sql += QStringLiteral(" AND (PASSEVIP_ATIVO=0) ");

        // Special selections. Contracts with a demonstration of more than 300 days are VIP passes,
        // of the one or the other brand by their start.
        const QDateTime viradaMarca = rt::DataHora(QDate(2006, 6, 1));
        const QDateTime hoje = rt::DataHora(agora.date());
        const QDateTime fimMesPassado = hoje.addDays(-agora.date().day());
        const QDateTime mesAtual = inicioDoMes(agora);
        auto intervaloInicio = [](const QDateTime& de, const QDateTime& ate) {
            return QStringLiteral(" AND (DATA_INICIO_CONT>=") + literalData(de) + QStringLiteral(") ")
                   + QStringLiteral(" AND (DATA_INICIO_CONT<") + literalData(ate) + QStringLiteral(") ");
        };
        switch (f.tipo) {
        case 1:
            sql += QStringLiteral(" AND (Dias_Demonstracao<300) ");
            break;
        case slPasseVipQuorvane:
            sql += QStringLiteral(" AND (Dias_Demonstracao>300) ") + QStringLiteral(" AND (DATA_INICIO_CONT>=")
                   + literalData(viradaMarca) + QStringLiteral(") ") + QStringLiteral(" AND (DATA_FINAL_CONT> ")
                   + literalData(rt::DateAdd(u"m", -2, fimMesPassado)) + QStringLiteral(") ");
            break;
        case slPasseVipTelvira:
            sql += QStringLiteral(" AND (Dias_Demonstracao>300) ") + QStringLiteral(" AND (DATA_INICIO_CONT<")
                   + literalData(viradaMarca) + QStringLiteral(") ");
            break;
        case slMesAtual:
            sql += intervaloInicio(mesAtual, rt::DateAdd(u"d", 1, agora));
            break;
        case slUltimoMes:
            sql += intervaloInicio(rt::DateAdd(u"m", -1, mesAtual), mesAtual);
            break;
        case slPenultimoMes:
            sql += intervaloInicio(rt::DateAdd(u"m", -2, mesAtual), rt::DateAdd(u"m", -1, mesAtual));
            break;
        default:
            break;
        }
    }
    return sql + (f.periodo ? QStringLiteral(" ORDER BY ") + colunaData + QStringLiteral(" DESC")
                            : QStringLiteral(" ORDER BY DATA_INTRODUCAO DESC"));
}

frmListaContratos::frmListaContratos() : Form(kNomeFormLista)
{
    m_quadro = new QuadroLista(this, QString::fromUtf8("Gestão de Contratos"), QStringLiteral("CONTRATOS"));
    m_quadro->ButtonBar1->hide();
    m_quadro->lblTitulo->setText(QStringLiteral("Contratos"));

    fraLocalizar = new QGroupBox(QStringLiteral("Localizar"), this);
    fraLocalizar->setObjectName(QStringLiteral("fraLocalizar"));
    auto combo = [this](const QString& nome) {
        auto* c = new QComboBox(fraLocalizar);
        c->setObjectName(nome);
        return c;
    };
    cboTipoContrato = combo(QStringLiteral("cboTipoContrato"));
    cboAutor = combo(QStringLiteral("cboAutor"));
    chkDatas = new QCheckBox(QString::fromUtf8("Período:"), fraLocalizar);
    chkDatas->setObjectName(QStringLiteral("chkDatas"));
    cboTipoData = combo(QStringLiteral("cboTipoData"));
    txtDataInicio = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtDataInicio"), 10);
    Label3 = new QLabel(QStringLiteral("a"), fraLocalizar);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtDataFinal = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtDataFinal"), 10);
    cboAtividade = combo(QStringLiteral("cboAtividade"));
    cboPagtos = combo(QStringLiteral("cboPagtos"));
    txtNumContrato = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtNumContrato"), 10);
    txtNumAnexo = NovaCaixaTexto(fraLocalizar, QStringLiteral("txtNumAnexo"), 10);
    cmdBuscaContrato = new QPushButton(QStringLiteral("Ok"), fraLocalizar);
    cmdBuscaContrato->setObjectName(QStringLiteral("cmdBuscaContrato"));
    cmdBuscaContrato->setAutoDefault(false);
    for (QLineEdit* t : {txtDataInicio, txtDataFinal})
        t->setMaximumWidth(TwipsParaPixels(1300));
    for (QLineEdit* t : {txtNumContrato, txtNumAnexo})
        t->setMaximumWidth(TwipsParaPixels(900));

    auto* gl = new QGridLayout(fraLocalizar);
    auto rotulo = [this, gl](const QString& texto, QWidget* buddy, int linha, int coluna) {
        auto* l = new QLabel(texto, fraLocalizar);
        l->setBuddy(buddy);
        gl->addWidget(l, linha, coluna, Qt::AlignRight);
        gl->addWidget(buddy, linha, coluna + 1);
    };
    rotulo(QStringLiteral("Tipo:"), cboTipoContrato, 0, 0);
    rotulo(QStringLiteral("Gerente:"), cboAutor, 0, 2);
    rotulo(QStringLiteral("Online:"), cboAtividade, 0, 4);
    rotulo(QStringLiteral("Contrato:"), txtNumContrato, 0, 6);
    rotulo(QStringLiteral("Adendo:"), txtNumAnexo, 0, 8);
    gl->addWidget(chkDatas, 1, 0, Qt::AlignRight);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(txtDataInicio);
    periodo->addWidget(Label3);
    periodo->addWidget(txtDataFinal);
    periodo->addStretch(1);
    gl->addLayout(periodo, 1, 1);
    rotulo(QStringLiteral("Busca por:"), cboTipoData, 1, 2);
    rotulo(QStringLiteral("Pagamento:"), cboPagtos, 1, 4);
    gl->addWidget(cmdBuscaContrato, 1, 7, 1, 3);
    gl->setColumnStretch(1, 2);
    gl->setColumnStretch(3, 2);
    gl->setColumnStretch(5, 1);

    ListaGrid* g = m_quadro->GridEX1;
    g->setLeitor([this](int registro, int coluna) { return celula(registro, coluna); });
    g->setLeitorChave([this](int registro) -> QVariant {
        return registro >= 0 && registro < m_linhas.size() ? QVariant(qlonglong(m_linhas[registro].IDContrato)) : QVariant();
    });
    g->setCaixaAgrupamento(true, QString::fromUtf8("Arraste uma coluna até aqui para agrupar por aquela coluna."));

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_quadro->lblTitulo, 1);
    topo->addWidget(m_quadro->imgExcel);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(fraLocalizar);
    principal->addWidget(m_quadro->areaGrid(), 1);

    // Esc closes the window from these controls (the grid closes it by itself), not from the others.
    for (QWidget* w : std::initializer_list<QWidget*>{cboTipoContrato, cmdBuscaContrato, txtNumContrato, txtNumAnexo})
        w->installEventFilter(this);

    connect(chkDatas, &QCheckBox::toggled, this, [this] { chkDatas_Click(); });
    connect(cboTipoContrato, &QComboBox::currentIndexChanged, this, [this] { cboTipoContrato_Click(); });
    connect(cboAtividade, &QComboBox::currentIndexChanged, this, [this] { BuscaListaContratos(); });
    connect(cboPagtos, &QComboBox::currentIndexChanged, this, [this] { BuscaListaContratos(); });
    connect(cmdBuscaContrato, &QPushButton::clicked, this, [this] { BuscaListaContratos(); });
    connect(g->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, g] {
        const int registro = g->registroAtual();
        m_selecionado = registro >= 0 && registro < m_linhas.size() ? registro : -1;
    });
    connect(m_quadro, &QuadroLista::duploClique, this, [this](int) { GridEX1_DblClick(); });
}

bool frmListaContratos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        // After the event: the window goes away under the control that got the key.
        QTimer::singleShot(0, this, [this] { unload(); });
        return true;
    }
    if (evento->type() == QEvent::FocusIn && (objeto == txtNumContrato || objeto == txtNumAnexo)) {
        auto* caixa = static_cast<QLineEdit*>(objeto);
        QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    }
    return Form::eventFilter(objeto, evento);
}

void frmListaContratos::Form_Load()
{
    m_carregado = false;
    cboTipoContrato->clear();
    PreencheCboTipoContrato(this);
    for (const char* t : {"Passe Vip Quorvane", "Passe Vip Telvira", "Mês Atual", "Ultimo Mês", "Penúltimo Mês"})
        AdicionaItem(cboTipoContrato, QString::fromUtf8(t));
    cboTipoContrato->setCurrentIndex(0);
    cboTipoData->clear();
    for (const TipoDataLista& t : kTiposData)
        AdicionaItem(cboTipoData, QString::fromUtf8(t.texto));
    cboTipoData->setCurrentIndex(0);
    cboAtividade->clear();
    AdicionaItens(cboAtividade, {QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    cboAtividade->setCurrentIndex(1);
    cboPagtos->clear();
    AdicionaItens(cboPagtos, {QStringLiteral("Todos"), QStringLiteral("Pagantes"), QString::fromUtf8("Não Pagantes")});
    cboPagtos->setCurrentIndex(0);
    // An executive missing from a list read in part would look like one without contracts.
    if (!PreencheCboGerWeb(this))
        MsgBox(QString::fromUtf8("Não foi possível ler os gerentes no banco de dados: a lista de gerentes está incompleta."),
               vbExclamation);
    cboAutor->setCurrentIndex(0);
    ConfiguraGridEXOrdemProducao();
    m_total = 0;
    chkDatas->setChecked(false);
    chkDatas_Click();
    const QDateTime agora = rt::Now();
    txtDataInicio->setText(textoData(inicioDoMes(agora)));
    txtDataFinal->setText(textoData(UltimoDiaMes(agora)));
    m_quadro->ajustaJanela(12600, 8400);
    m_carregado = true;
}

void frmListaContratos::Form_Activate() { m_quadro->ativacao(); }

void frmListaContratos::ConfiguraGridEXOrdemProducao()
{
    try {
        ListaGrid* g = m_quadro->GridEX1;
        g->setNumeroRegistros(0);
        g->limpaColunas();
        const auto direita = Qt::AlignRight | Qt::AlignVCenter;
        const auto centro = Qt::AlignHCenter | Qt::AlignVCenter;
        g->adicionaColuna(QStringLiteral("Numero"), QStringLiteral("NUMCONT"), 800,
                          [](const QVariant& v) { return rt::Format(v.toDouble(), u"##0000"); }, direita);
        g->adicionaColuna(QStringLiteral("Adendo"), QStringLiteral("NUMANEXO"), 700,
                          [](const QVariant& v) {
                              return v.toLongLong() < 1 ? QStringLiteral("-") : rt::Format(v.toDouble(), u"###000");
                          },
                          centro);
        // A Null date of the chosen kind shows an empty cell.
        g->adicionaColuna(QStringLiteral("Data"), QStringLiteral("DATA"), 1200,
                          [](const QVariant& v) { return v.isNull() ? QString() : textoData(v.toDateTime()); }, centro);
        g->adicionaColuna(QStringLiteral("Empresa"), QStringLiteral("EMPRESA"), 1580);
        g->adicionaColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCRICAO"), 3100);
        g->adicionaColuna(QStringLiteral("Total (R$)"), QStringLiteral("VAL_TOTAL"), 1050,
                          [](const QVariant& v) {
                              return v.toDouble() != 0 ? rt::Format(v.toDouble(), u"##,###,##0.00") : QStringLiteral("-x-");
                          },
                          direita);
        g->adicionaColuna(QStringLiteral("Online"), QStringLiteral("ATIVO"), 870, {}, centro);
        g->adicionaColuna(QStringLiteral("Ofic."), QStringLiteral("PROFORMA"), 690, {}, centro);
        g->adicionaColuna(QString::fromUtf8("Cobrança"), QStringLiteral("STATCOB"), 1050, {}, centro);
    } catch (const std::exception& e) {
        GravaLog(kNomeFormLista + QStringLiteral(".ConfiguraGridEXOrdemProducao - Erro: ") + DescricaoErro(e));
    }
}

QVariant frmListaContratos::celula(int registro, int coluna) const
{
    if (registro < 0 || registro >= m_linhas.size())
        return {};
    const LinhaContrato& l = m_linhas[registro];
    switch (coluna) {
    case clNum:
        return qlonglong(l.NumContrato);
    case clAnexo:
        return qlonglong(l.NumAnexo);
    case clData:
        return l.DataLista.isValid() ? QVariant(l.DataLista) : QVariant();
    case clEmpresa:
        return rt::Trim(l.NomeFantasia);
    case clDescricao:
        return rt::Trim(l.Descricao);
    case clTotal:
        return l.TotalMensal;
    case clOnline:
        return l.Online ? QStringLiteral("Sim") : QString::fromUtf8("Não");
    case clOficial:
        return l.Proforma ? QStringLiteral("PROF") : QStringLiteral("-OK-");
    case clCobranca:
        return TextoStatusCobranca(l.StatusCobranca);
    default:
        return {};
    }
}

void frmListaContratos::chkDatas_Click()
{
    const bool periodo = chkDatas->isChecked();
    txtDataInicio->setEnabled(periodo);
    txtDataFinal->setEnabled(periodo);
    Label3->setEnabled(periodo);
}

void frmListaContratos::cboTipoContrato_Click()
{
    const int posicao = cboTipoContrato->currentIndex();
    if (posicao >= slMesAtual && posicao <= slPenultimoMes) {
        const QDateTime referencia = rt::DateAdd(u"m", -(posicao - slMesAtual), rt::Now());
        txtDataInicio->setText(textoData(inicioDoMes(referencia)));
        txtDataFinal->setText(textoData(UltimoDiaMes(referencia)));
    }
    BuscaListaContratos();
}

void frmListaContratos::mostraTitulo()
{
    QString titulo = QStringLiteral("Total de Contratos (") + QString::number(m_contagem) + QStringLiteral(")");
    if (!bolModoDiscreto)
        titulo += QStringLiteral(" = R$ ") + rt::Format(m_total, u"###,###,##0.00");
    m_quadro->lblTitulo->setText(titulo);
}

void frmListaContratos::BuscaListaContratos()
{
    if (!m_carregado || m_buscando)
        return;
    // A period typed wrong is the user's to mend, not a list that could not be read: the box is named
    // and gets the focus back, and the list stays as the last search left it.
    std::optional<QDateTime> inicioPeriodo, fimPeriodo;
    if (chkDatas->isChecked()) {
        inicioPeriodo = DataDaCaixa(txtDataInicio, QString::fromUtf8("Período (data inicial)"));
        if (!inicioPeriodo)
            return;
        fimPeriodo = DataDaCaixa(txtDataFinal, QString::fromUtf8("Período (data final)"));
        if (!fimPeriodo)
            return;
    }
    QString falha;
    bool cancelada = false;
    {
        // One search at a time: the wait box holds the other windows' input while this one runs.
        OperacaoLonga operacao(QString(), false);
        if (!operacao)
            return;
        m_buscando = true;
        QVector<LinhaContrato> linhas;
        double total = 0;
        long contagem = 0;
        try {
            if (cboTipoContrato->currentIndex() >= slPasseVipQuorvane) {
                txtNumContrato->clear();
                txtNumAnexo->clear();
            }
            FiltrosListaContratos filtros;
            filtros.tipo = cboTipoContrato->currentIndex();
            filtros.numContrato = txtNumContrato->text();
            filtros.numAnexo = txtNumAnexo->text();
            filtros.periodo = chkDatas->isChecked();
            filtros.tipoData = qMax(0, cboTipoData->currentIndex());
            if (filtros.periodo) {
                filtros.inicio = *inicioPeriodo;
                filtros.fim = *fimPeriodo;
            }
            if (cboAutor->currentIndex() > 0)
                filtros.gerente = long(cboAutor->currentData().toLongLong());
            filtros.atividade = cboAtividade->currentIndex();
            const int pagamento = cboPagtos->currentIndex();
            const QDateTime agora = rt::Now();

            // The rows are read as they come: only the columns the list keeps are converted.
            auto rs = ConexaoAberta(cnLocal).openRecordset(MontaBuscaListaContratos(filtros, agora));
            const int campoData = kTiposData[qBound(0, filtros.tipoData, kNumTiposData - 1)].campo;
            const QDateTime proximoAno = rt::DataHora(QDate(agora.date().year() + 1, 1, 1));
            const QDateTime daquiDezAnos = rt::DataHora(QDate(agora.date().year() + 10, 1, 1));
            // Room for as many rows as the last search found: a list of tens of thousands of contracts
            // is not moved again and again while it grows.
            linhas.reserve(qMax<qsizetype>(m_linhas.size(), 256));
            QElapsedTimer bomba; // started at the first row: the wait box shows the read has begun
            for (; !rs->eof(); rs->moveNext()) {
                auto campo = [&rs](int i) { return db::Field(QString(), rs->value(i)); };
                const int status = int(CampoLong(campo(cpStatusCobranca)));
                const double fatUlt3Meses = numeroObrigatorio(campo(cpFatUlt3Meses));
                bool mantem = true;
                if (pagamento == 1)
                    mantem = status == 1 || fatUlt3Meses > 0;
                else if (pagamento == 2)
                    mantem = status == 2 || (status == 0 && fatUlt3Meses == 0);
                const db::Field rescisao = campo(cpDataRescisao);
                if (mantem && !filtros.periodo)
                    mantem = !((rescisao.isNull() ? proximoAno : CampoData(rescisao)) < agora);
                if (mantem) {
                    LinhaContrato& l = linhas.emplaceBack();
                    const db::Field numero = campo(cpNumContrato), anexo = campo(cpNumAnexo);
                    l.NumContrato = numero.isNull() ? 0 : CampoLong(numero);
                    l.NumAnexo = anexo.isNull() ? 0 : CampoLong(anexo);
                    l.IDEmpresa = CampoLong(campo(cpIdEmpresa));
                    const db::Field inst = campo(cpIdEmpresaInst);
                    l.IDEmpresaInst = inst.isNull() ? l.IDEmpresa : CampoLong(inst);
                    const db::Field controller = campo(cpController);
                    l.IDController = controller.isNull() ? 0 : CampoLong(controller);
                    l.Online = CampoLong(campo(cpPasseVip)) == 1;
                    l.Proforma = CampoLong(campo(cpProforma)) == 1;
                    l.Bloqueio = int(CampoLong(campo(cpBloqueio)));
                    const db::Field inicio = campo(cpDataInicio);
                    const QDateTime dataInicio = inicio.isNull() ? QDateTime() : CampoData(inicio);
                    if (!filtros.periodo || campoData == cpDataInicio) {
                        l.DataLista = dataInicio;
                    } else {
                        const db::Field dataLista = campo(campoData);
                        if (!dataLista.isNull())
                            l.DataLista = CampoData(dataLista);
                    }
                    const db::Field fim = campo(cpDataFinal);
                    l.DataFinal = fim.isNull() ? proximoAno : CampoData(fim);
                    l.DataRescisao = rescisao.isNull() ? daquiDezAnos : CampoData(rescisao);
                    const db::Field descricao = campo(cpDescricao), id = campo(cpIdContrato);
                    if (!descricao.isNull())
                        l.Descricao = descricao.toString();
                    if (!id.isNull())
                        l.IDContrato = CampoLong(id);
                    l.TotalMensal = Trunca(numeroObrigatorio(campo(cpTotalReaj)), 2);
                    const long diasDemo = dataInicio.isValid() ? CampoLong(campo(cpDiasDemo)) : 0;
                    CalculaEstadoContrato(l, agora, dataInicio, diasDemo);
                    if (l.TotalMensal > 0)
                        total = ArredondaCentavos(total + l.TotalMensal);
                    l.TipoContrato = int(CampoLong(campo(cpTipo)));
                    l.ModeloContrato = CampoLong(campo(cpModelo));
                    l.IDGerente = CampoLong(campo(cpGerente));
                    const db::Field fantasia = campo(cpNomeFantasia);
                    if (fantasia.isNull())
                        throw ErroConversao(QString::fromUtf8("Uso inválido de Null"));
                    l.NomeFantasia = rt::Trim(fantasia.toString());
                    l.FatUlt3Meses = fatUlt3Meses;
                    l.StatusCobrancaGravado = status;
                    l.StatusCobranca = StatusCobrancaEfetivo(status, fatUlt3Meses);
                    const db::Field indice = campo(cpIndice), frequencia = campo(cpFrequencia);
                    if (!indice.isNull())
                        l.IndiceReajuste = int(CampoLong(indice));
                    if (!frequencia.isNull())
                        l.FrequenciaReajuste = int(CampoLong(frequencia));
                    ++contagem;
                }
                // The wait box and the windows repaint now and then, and a cancel is seen.
                if (!bomba.isValid() || bomba.elapsed() >= kIntervaloBombaMs) {
                    bomba.start();
                    if (operacao.cancelada()) {
                        cancelada = true;
                        break;
                    }
                }
            }
            // A result its connection dropped before the end reads as ended: the rows read so far are not
            // the list, and the search fails as any other.
            if (!cancelada && !rs->isOpen())
                throw db::DbError(QStringLiteral("leitura interrompida antes do fim da lista"));
            rs->close();
            if (!cancelada) {
                // The contract that was current stays current when it is listed again.
                const long idAtual = m_selecionado >= 0 && m_selecionado < m_linhas.size() ? m_linhas[m_selecionado].IDContrato : 0;
                m_linhas = std::move(linhas);
                m_total = total;
                m_contagem = contagem;
                m_selecionado = -1;
                m_quadro->GridEX1->setNumeroRegistros(int(m_linhas.size()));
                mostraTitulo();
                if (idAtual > 0)
                    for (int r = 0; r < m_linhas.size(); ++r)
                        if (m_linhas[r].IDContrato == idAtual) {
                            m_quadro->GridEX1->setRegistroAtual(r);
                            break;
                        }
            }
        } catch (const std::exception& e) {
            // Never the previous list, count and title under the new filters: emptied, and told once the
            // wait box is gone.
            m_linhas.clear();
            m_total = 0;
            m_contagem = 0;
            m_selecionado = -1;
            m_quadro->lblTitulo->setText(QString::fromUtf8("Gestão de Contratos"));
            falha = kNomeFormLista + QStringLiteral(".BuscaListaContratos - Erro: ") + DescricaoErro(e);
        }
    }
    if (!falha.isEmpty())
        m_quadro->GridEX1->falhaLeitura(falha);
    m_buscando = false;
    if (cancelada)
        unload();
}

void frmListaContratos::GridEX1_DblClick()
{
    ListaGrid* g = m_quadro->GridEX1;
    const int registro = g->registroAtual();
    m_selecionado = registro >= 0 && registro < m_linhas.size() ? registro : -1;
    if (g->numeroRegistros() <= 0)
        return;
    if (m_selecionado >= 0) {
        const LinhaContrato l = m_linhas[m_selecionado];
        if (g->view()->currentIndex().column() == clCobranca) {
            if (!PassoStatusCobranca(l.IDContrato, l.StatusCobrancaGravado, l.StatusCobranca, l.IDGerente,
                                     kNomeFormLista + QStringLiteral(".GridEX1_DblClick"), [this] { BuscaListaContratos(); }))
                MsgBox(QString::fromUtf8("Você não pode alterar o status de cobrança desse contrato"), vbExclamation);
        } else {
            AbreContrato(l.TipoContrato, l.NumContrato, l.NumAnexo);
        }
    }
    g->view()->setFocus();
}
