#include "service/frmStatSATs.h"

#include "core/app/Globals.h"
#include "core/charts/QuadroGrafico.h"
#include "core/files/modLog.h"
#include "core/forms/ControlesTag.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Mensagens.h"
#include "core/forms/modFormularios.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

REGISTRA_FORM(frmStatSATs);

namespace {
const QString kSATsNaoLidas = QString::fromUtf8("Não foi possível ler as ordens de serviço do mês no banco de dados.");
} // namespace

frmStatSATs::frmStatSATs() : Form(QStringLiteral("frmStatSATs"))
{
    setFechaComEsc(true);
    m_quadro = new QuadroGrafico(this, QStringLiteral("Performance no Atendimento de SATs"),
                                 QString::fromUtf8("Estatísticas de SATs"), QStringLiteral("Item:"));
    m_quadro->imgExcel->hide();
    m_quadro->cboPrazo->hide();
    AdicionaItem(m_quadro->cboIndicador, QString::fromUtf8("Número de SATs"));
    AdicionaItem(m_quadro->cboIndicador, QStringLiteral("Prazo de Atendimento"));
    m_quadro->Chart2D1->setUnidade(UnidadeTempo::Dia);
    m_quadro->Chart2D1->setFormatoRotulo(QStringLiteral("dd/mm"));
    pctAnterior = new QToolButton(this);
    pctAnterior->setObjectName(QStringLiteral("pctAnterior"));
    pctAnterior->setArrowType(Qt::LeftArrow);
    pctAnterior->setToolTip(QString::fromUtf8("Mês anterior"));
    pctProximo = new QToolButton(this);
    pctProximo->setObjectName(QStringLiteral("pctProximo"));
    pctProximo->setArrowType(Qt::RightArrow);
    pctProximo->setToolTip(QString::fromUtf8("Próximo mês"));
    QHBoxLayout* escolhas = m_quadro->montaLayoutPadrao();
    escolhas->insertWidget(0, pctAnterior);
    escolhas->insertWidget(1, pctProximo);

    connect(m_quadro->cmdOK, &QPushButton::clicked, this, &frmStatSATs::Desenha);
    connect(m_quadro->cboIndicador, &QComboBox::activated, this, [this] { Desenha(); });
    connect(pctAnterior, &QToolButton::clicked, this, &frmStatSATs::pctAnterior_Click);
    connect(pctProximo, &QToolButton::clicked, this, &frmStatSATs::pctProximo_Click);
}

void frmStatSATs::Form_Load()
{
    m_quadro->cboIndicador->setCurrentIndex(0);
    const QDate hoje = QDate::currentDate();
    m_inicio = rt::DataHora(QDate(hoje.year(), hoje.month(), 1));
    m_fim = m_inicio.addMonths(1);
    resize(TwipsParaPixels(9555), TwipsParaPixels(6690));
    setFixedSize(size());
    CentralizaForm(this);
}

void frmStatSATs::Form_Activate()
{
    BuscaIndicadores(m_inicio, m_fim);
    Desenha();
}

void frmStatSATs::DefinePeriodo(const QDateTime& inicio)
{
    m_inicio = rt::DataHora(QDate(inicio.date().year(), inicio.date().month(), 1));
    m_fim = m_inicio.addMonths(1);
    BuscaIndicadores(m_inicio, m_fim);
    Desenha();
}

void frmStatSATs::BuscaIndicadores(const QDateTime& inicio, const QDateTime& fim)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = int(qAbs(inicio.date().daysTo(fim.date())));
    m_dias = QVector<DiaSATs>(n + 1);
    for (int k = 0; k <= n; ++k)
        m_dias[k].data = inicio.addDays(k);
    // The end is the first moment of the next month and belongs to it: an order solved then counts
    // there, not on a day of this month.
    const QString sql = QStringLiteral("SELECT DATA_EVENTO, DATA_SOLUCAO FROM QVR_SERVICOS ") +
                        QStringLiteral(" WHERE DATA_SOLUCAO>=") + FormatDateSQL(inicio, intTipoBanco, true) +
                        QStringLiteral(" AND DATA_SOLUCAO<") + FormatDateSQL(fim, intTipoBanco, true);
    m_diasLidos = ConsultaPrimeiraLinha(cnLocal, sql, QStringLiteral("BuscaIndicadores - Erro: \r"), [&](db::Recordset& rs) {
        for (; !rs.eof(); rs.moveNext()) {
            const QDateTime solucao = CampoData(rs.field(1));
            const QDateTime evento = CampoData(rs.field(0));
            const int k = solucao.date().day() - 1;
            if (k < 0 || k >= n)
                continue;
            DiaSATs& d = m_dias[k];
            d.numero += 1;
            d.soma += float(evento.date().daysTo(solucao.date()));
            d.media = d.soma / d.numero;
        }
    });
    QApplication::restoreOverrideCursor();
    // Days counted before the failure would chart and title as the month: none is shown, and the
    // chart and the user say that the month could not be read.
    if (!m_diasLidos) {
        for (int k = 0; k <= n; ++k)
            m_dias[k] = DiaSATs{m_dias[k].data};
        MsgBox(kSATsNaoLidas, vbExclamation, windowTitle());
    }
}

void frmStatSATs::Desenha()
{
    try {
        const int n = int(qAbs(m_inicio.date().daysTo(m_fim.date())));
        if (n <= 0 || m_dias.size() < n)
            throw std::runtime_error("tabela de dias menor que o mês");
        const int indicador = m_quadro->cboIndicador->currentIndex();
        GraficoPeriodo::Tabela DataArray(1, QVector<float>(n, 0));
        double numero = 0;
        double soma = 0;
        for (int i = 0; i < n; ++i) {
            DataArray[0][i] = !m_diasLidos ? MarcaSemValor : indicador == 1 ? m_dias[i].media : m_dias[i].numero;
            numero += m_dias[i].numero;
            soma += m_dias[i].soma;
        }
        m_quadro->Chart2D1->setTextoSemValores(m_diasLidos ? GraficoPeriodo::textoPeriodoVazio() : kSATsNaoLidas);
        RepaintChart(DataArray, m_inicio, n);
        const QString mes = rt::Format(m_inicio, u"mmm/yy");
        if (!m_diasLidos)
            m_quadro->lblTitulo->setText((indicador == 1 ? QStringLiteral("Prazo de Atendimento (") : QStringLiteral("SATs atendidas ("))
                                         + mes + u')');
        else if (indicador == 1)
            m_quadro->lblTitulo->setText(QStringLiteral("Prazo de Atendimento (") + mes + QStringLiteral(") = ") +
                                         rt::Format(soma / (numero > 0 ? numero : 1), u"##0.0"));
        else
            m_quadro->lblTitulo->setText(QStringLiteral("SATs atendidas (") + mes + QStringLiteral(") = ") +
                                         rt::Format(numero, u"##0"));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("Image3_Click - Erro: ") + QString::fromUtf8(e.what()));
    }
}

void frmStatSATs::RepaintChart(const GraficoPeriodo::Tabela& DataArray, const QDateTime& StartDate, int Window)
{
    m_quadro->Chart2D1->RepaintChart(DataArray, StartDate, Window);
}

void frmStatSATs::pctAnterior_Click()
{
    const QDateTime anterior = m_inicio.addMonths(-1);
    if (anterior < rt::Now().addYears(-1))
        return;
    DefinePeriodo(anterior);
}

void frmStatSATs::pctProximo_Click()
{
    const QDateTime proximo = m_inicio.addMonths(1);
    if (proximo > rt::Now())
        return;
    DefinePeriodo(proximo);
}
