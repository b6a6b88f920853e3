#include "portal/gateways/frmHitsUpload.h"

#include "core/app/Globals.h"
#include "core/app/modConsulta.h"
#include "core/charts/QuadroGrafico.h"
#include "core/files/modLog.h"
#include "core/forms/BotaoFigura.h"
#include "core/forms/CursorAmpulheta.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LacosDeEventos.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/grid/QuadroLista.h"
#include "core/text/modLiterais.h"
#include "core/forms/modAguarde.h"
#include "core/text/Runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

REGISTRA_FORM(frmHitsUpload);

namespace {

const QString kNomeHitsUpload = QStringLiteral("frmHitsUpload");
const QString kHitsNaoLidos = QString::fromUtf8("Não foi possível ler os hits do dia no banco de dados.");

QString textoSqlHitsUpload(const QDateTime& inicio, const QDateTime& fim)
{
    return QStringLiteral(" From [HitsUpload] ") + QStringLiteral(" where ts >= ") +
           FormatDateSQL(inicio, intTipoBanco, true) + QStringLiteral("  and ts < ") + FormatDateSQL(fim, intTipoBanco, true);
}

} // namespace

QVector<float> SerieHitsMinutos(const QVector<HitsMinuto>& linhas, int janela, int minutoEmCurso)
{
    QVector<float> serie(qMax(0, janela), MarcaSemValor);
    for (const HitsMinuto& l : linhas) {
        const int slot = 60 * l.hora + l.minuto;
        if (slot >= 0 && slot < serie.size())
            serie[slot] = float(l.hits);
    }
    // The running minute is still being counted: a partial count would read as a fall.
    if (minutoEmCurso >= 0 && minutoEmCurso < serie.size())
        serie[minutoEmCurso] = MarcaSemValor;
    return serie;
}

frmHitsUpload::frmHitsUpload() : Form(kNomeHitsUpload)
{
    setFechaComEsc(true);
    m_quadro = new QuadroGrafico(this, QStringLiteral("Hits do Upload"), QStringLiteral("Hits do upload"), QString());
    lblTitulo = m_quadro->lblTitulo;
    lblTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmdOK = m_quadro->cmdOK;
    cmdOK->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m_quadro->imgExcel, m_quadro->lblGerente, m_quadro->cboIndicador,
                                                      m_quadro->cboPrazo})
        w->hide();
    GraficoPeriodo* g = m_quadro->Chart2D1;
    g->setUnidade(UnidadeTempo::Minuto);
    g->setFormatoRotulo(QStringLiteral("hh:nn"));
    g->setNomesSeries({QStringLiteral("Hits")});
    g->setEixoDesdeZero(true);
    g->setMinimumSize(720, 360);

    auto novaSeta = [this](const char* nome, QStyle::StandardPixmap icone, const QString& dica) {
        return NovoBotaoFigura(this, QLatin1String(nome), icone, dica, 24);
    };
    pctAnterior = novaSeta("pctAnterior", QStyle::SP_ArrowBack, QStringLiteral("Dia anterior"));
    pctProximo = novaSeta("pctProximo", QStyle::SP_ArrowForward, QString::fromUtf8("Próximo dia"));
    Command1 = new QPushButton(QStringLiteral("Detalhes"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    Label1 = new QLabel(QStringLiteral("Aguarde !!!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QString::fromUtf8("Buscando parâmetros solicitados"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont grande = Label1->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    Label1->setFont(grande);
    for (QLabel* l : {Label1, Label2})
        l->setAlignment(Qt::AlignCenter);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A read of the portal: only where this window waits (core/forms/LacosDeEventos.h).
        const lacos::Tick tick(Timer1);
        if (tick.podeAgir())
            lblTitulo->setText(BuscaTotalHits());
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(pctAnterior);
    topo->addWidget(lblTitulo, 1);
    topo->addWidget(pctProximo);
    topo->addWidget(cmdOK);
    topo->addWidget(Command1);
    // The waiting texts lie under the chart and show while it is hidden for a reload.
    auto* espera = m_espera = new QWidget(this);
    auto* textos = new QVBoxLayout(espera);
    textos->addStretch(1);
    textos->addWidget(Label1);
    textos->addWidget(Label2);
    textos->addStretch(1);
    auto* area = new QGridLayout;
    area->addWidget(espera, 0, 0);
    area->addWidget(g, 0, 0);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(area, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(pctAnterior, &QToolButton::clicked, this, [this] { pctAnterior_Click(); });
    connect(pctProximo, &QToolButton::clicked, this, [this] { pctProximo_Click(); });
}

GraficoPeriodo* frmHitsUpload::grafico() const { return m_quadro->Chart2D1; }

void frmHitsUpload::Form_Load()
{
    m_inicio = rt::Date();
    m_fim = m_inicio.addDays(1);
    grafico()->hide();
    setFixedSize(sizeHint().expandedTo(QSize(900, 520)));
    CentralizaForm(this);
    cmdOK_Click();
}

QVector<HitsMinuto> frmHitsUpload::BuscaIndicadores(const QDateTime& inicio, const QDateTime& fim)
{
    CursorAmpulheta ampulheta;
    BombeiaEventos();
    QVector<HitsMinuto> linhas;
    const QString sql = QStringLiteral("select datepart(hour, ts), datepart(minute, ts), sum(hitcount)as [hits] ") +
                        textoSqlHitsUpload(inicio, fim) +
                        QStringLiteral(" group by datepart(hour, ts), datepart(minute, ts) ") +
                        QStringLiteral(" order by 1, 2 ");
    try {
        if (!cnWeb || !cnWeb->isOpen())
            throw db::DbError(QString::fromUtf8("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = cnWeb->openRecordset(sql);
        for (; !rs->eof(); rs->moveNext())
            linhas.append({rs->value(0).toInt(), rs->value(1).toInt(), rs->value(2).toDouble()});
        rs->close();
    } catch (const std::exception& e) {
        GravaLog(kNomeHitsUpload + QStringLiteral(".BuscaIndicadores - Erro: ") + quadro::Descricao(e) +
                 QStringLiteral(" - ") + sql);
        m_hitsLidos = false;
        return {};
    }
    m_hitsLidos = true;
    return linhas;
}

void frmHitsUpload::cmdOK_Click()
{
    CursorAmpulheta ampulheta;
    m_espera->show();
    const QVector<HitsMinuto> linhas = BuscaIndicadores(m_inicio, m_fim);
    const int janela = int(m_inicio.secsTo(m_fim) / 60) + 1;
    const QDateTime agora = rt::Now();
    const int emCurso = agora >= m_inicio && agora < m_fim ? int(m_inicio.secsTo(agora) / 60) : -1;
    QVector<float> serie = SerieHitsMinutos(linhas, janela, emCurso);
    PreencheLacunas(serie);
    // A day that could not be read is no day without hits: nothing is drawn, and the chart says why.
    if (!m_hitsLidos)
        serie.fill(MarcaSemValor);
    grafico()->setTextoSemValores(m_hitsLidos ? GraficoPeriodo::textoPeriodoVazio() : kHitsNaoLidos);
    grafico()->RepaintChart({serie}, m_inicio, janela);
    lblTitulo->setText(BuscaTotalHits());
    grafico()->show();
    // The chart's margins are see-through: the waiting texts go when it is back.
    m_espera->hide();
    if (!m_hitsLidos)
        MsgBox(kHitsNaoLidos, vbExclamation, windowTitle());
}

// could not ask: the day's title with "N.D." for its total, never a day shown without hits.
QString frmHitsUpload::BuscaTotalHits()
{
    const QString titulo = QStringLiteral("Hits em ") + m_inicio.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(": ");
    try {
        auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("select sum(hitcount)as [hits] ") + textoSqlHitsUpload(m_inicio, m_fim));
        const QVariant total = rs->eof() ? QVariant() : rs->value(0);
        rs->close();
        return titulo + (total.isNull() ? QString() : QString::number(total.toLongLong()));
    } catch (const std::exception& e) {
        GravaLog(objectName() + QStringLiteral(".BuscaTotalHits - Erro: ") + DescricaoErro(e));
        return titulo + QStringLiteral("N.D.");
    }
}

void frmHitsUpload::pctAnterior_Click()
{
    if (m_inicio.addDays(-1) < rt::Now().addMonths(-1))
        return;
    m_inicio = m_inicio.addDays(-1);
    m_fim = m_fim.addDays(-1);
    cmdOK_Click();
}

void frmHitsUpload::pctProximo_Click()
{
    if (m_inicio.addDays(1) > rt::Now())
        return;
    m_inicio = m_inicio.addDays(1);
    m_fim = m_fim.addDays(1);
    cmdOK_Click();
}
