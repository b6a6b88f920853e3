#include "core/charts/GraficoPeriodo.h"

#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modUtilitarios.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPen>
#include <QValueAxis>

#include <cmath>
#include <limits>

namespace {

// Colours of series 1, 2, 3, 4 (light, medium, heavy load; a fourth for wider tables).
const QColor kCoresSeries[] = {QColor(0x2e, 0x7d, 0x32), QColor(0xf9, 0xa8, 0x25), QColor(0xc6, 0x28, 0x28),
                               QColor(0x15, 0x65, 0xc0)};

QColor corDaSerie(int serie) { return kCoresSeries[serie % int(std::size(kCoresSeries))]; }

// The hover label reaches a point from this far away, in pixels.
constexpr double kDistanciaRotulo = 5.0;

} // namespace

void PreencheLacunas(QVector<float>& pontos)
{
    int anterior = -1;  // last point with a value
    for (int i = 0; i < pontos.size(); ++i) {
        if (SemValor(pontos.at(i)))
            continue;
        const int j = i - anterior - 1;  // points of the gap between them
        if (anterior >= 0 && j > 0) {
            const double a = pontos.at(anterior), b = pontos.at(i);
            for (int k = 1; k <= j; ++k)
                pontos[anterior + k] = float(a + (b - a) / (j + 1) * k);
        }
        anterior = i;
    }
}

GraficoPeriodo::GraficoPeriodo(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("Chart2D1"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    // Value labels with the decimal comma, as every number the program shows.
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));

    OnBar_ = new QGraphicsRectItem(chart());
    OnBar_->setPen(QPen(Qt::black));
    OnBar_->setZValue(100);
    textoOnBar_ = new QGraphicsSimpleTextItem(OnBar_);
    textoOnBar_->setBrush(Qt::black);
    OnBar_->hide();
}

QDateTime GraficoPeriodo::dataDoPonto(int ponto) const
{
    if (unidade_ == UnidadeTempo::Minuto)
        return inicio_.addSecs(qint64(ponto - 1) * 60);
    const int passo = unidade_ == UnidadeTempo::Semana ? 7 : 1;
    return inicio_.addDays(qint64(ponto - 1) * passo);
}

void GraficoPeriodo::RepaintChart(const Tabela& DataArray, const QDateTime& StartDate, int Window)
{
    try {
        setVisible(false);
        QChart* c = chart();
        c->removeAllSeries();
        for (QAbstractAxis* eixo : c->axes())
            c->removeAxis(eixo), delete eixo;
        trechos_.clear();
        OnBar_->hide();
        tabela_.clear();
        janela_ = 0;
        c->setTitle(QString());
        if (Window <= 0)
            throw std::runtime_error("período sem pontos");
        for (const auto& serie : DataArray)
            if (serie.size() < Window)
                throw std::runtime_error("tabela menor que o período");

        tabela_ = DataArray;
        inicio_ = StartDate;
        janela_ = Window;

        auto* eixoX = new QCategoryAxis;
        eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Minutes are labelled on whole hours (every two hours over a day); other buckets about twelve times.
        const int passo = unidade_ == UnidadeTempo::Minuto ? (Window > 720 ? 120 : 60)
                                                           : qMax(1, int(std::ceil(Window / 12.0)));
        for (int i = 1; i <= Window; i += passo)
            eixoX->append(rt::Format(dataDoPonto(i), mascara_), i);
        eixoX->setRange(Window > 1 ? 1 : 0.5, Window > 1 ? Window : 1.5);
        eixoX->setLabelsAngle(Window > 24 ? -45 : 0);
        auto* eixoY = new QValueAxis;
        c->addAxis(eixoX, Qt::AlignBottom);
        c->addAxis(eixoY, Qt::AlignLeft);

        double menor = std::numeric_limits<double>::max();
        double maior = std::numeric_limits<double>::lowest();
        for (int s = 0; s < tabela_.size(); ++s) {
            QVector<QLineSeries*> trechos;
            QLineSeries* atual = nullptr;
            const QColor cor = corDaSerie(s);
            for (int i = 1; i <= Window; ++i) {
                const float v = tabela_[s][i - 1];
                if (SemValor(v)) {
                    atual = nullptr;
                    continue;
                }
                if (!atual) {
                    atual = new QLineSeries;
                    atual->setName(s < nomes_.size() ? nomes_.at(s) : QString::number(s + 1));
                    QPen pen(cor);
                    pen.setWidth(2);
                    atual->setPen(pen);
                    atual->setColor(cor);
                    atual->setPointsVisible(true);
                    trechos.append(atual);
                }
                atual->append(i, v);
                menor = qMin(menor, double(v));
                maior = qMax(maior, double(v));
            }
            for (int t = 0; t < trechos.size(); ++t) {
                c->addSeries(trechos[t]);
                trechos[t]->attachAxis(eixoX);
                trechos[t]->attachAxis(eixoY);
                // One legend entry per series, whatever its number of runs.
                const auto marcadores = c->legend()->markers(trechos[t]);
                for (QLegendMarker* m : marcadores)
                    m->setVisible(t == 0);
            }
            trechos_.append(trechos);
        }
        if (menor > maior) {
            eixoY->setRange(0, 1);
            c->setTitle(textoSemValores_);
        } else if (desdeZero_) {
            eixoY->setRange(0, qMax(maior, 0.0) * 1.05 + (maior > 0 ? 0 : 1));
            eixoY->applyNiceNumbers();
            eixoY->setMin(0);
        } else {
            const double folga = maior > menor ? (maior - menor) * 0.05 : qMax(1.0, std::abs(maior) * 0.05);
            // Values that are never negative keep the axis from going below zero.
            eixoY->setRange(menor >= 0 ? qMax(0.0, menor - folga) : menor - folga, maior + folga);
            eixoY->applyNiceNumbers();
        }
        c->legend()->setVisible(tabela_.size() > 1);
        setVisible(true);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("RepaintChart - Erro :") + QString::fromUtf8(e.what()));
    }
}

QVector<QPointF> GraficoPeriodo::pontosDesenhados(int serie) const
{
    QVector<QPointF> pontos;
    if (serie < 0 || serie >= trechos_.size())
        return pontos;
    for (const QLineSeries* t : trechos_[serie])
        pontos += t->points();
    return pontos;
}

QStringList GraficoPeriodo::rotulosEixoX() const
{
    const auto eixos = chart()->axes(Qt::Horizontal);
    if (eixos.isEmpty())
        return {};
    if (auto* c = qobject_cast<QCategoryAxis*>(eixos.first()))
        return c->categoriesLabels();
    return {};
}

QString GraficoPeriodo::textoPeriodoVazio() { return QString::fromUtf8("Não há valores no período escolhido."); }

bool GraficoPeriodo::semValores() const
{
    for (const auto& t : trechos_)
        if (!t.isEmpty())
            return false;
    return true;
}

QColor GraficoPeriodo::corSerie(int serie) const { return corDaSerie(serie); }

QString GraficoPeriodo::textoRotulo() const { return OnBar_->isVisible() ? textoOnBar_->text() : QString(); }

void GraficoPeriodo::atualizaRotulo(const QPoint& posicao)
{
    if (teclaPressionada_ || janela_ <= 0)
        return;
    const QPointF naCena = mapToScene(posicao);
    const QPointF noGrafico = chart()->mapFromScene(naCena);
    int melhorSerie = -1;
    int melhorPonto = -1;
    double melhorDistancia = std::numeric_limits<double>::max();
    QPointF posicaoPonto;
    const auto eixosY = chart()->axes(Qt::Vertical);
    const auto* eixoY = eixosY.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(eixosY.first());
    QLineSeries* referencia = nullptr;
    for (const auto& t : trechos_)
        if (!t.isEmpty())
            referencia = t.first();
    for (int s = 0; s < tabela_.size(); ++s) {
        for (int i = 1; i <= janela_; ++i) {
            const float v = tabela_[s][i - 1];
            double y = v;
            if (SemValor(v)) {
                // A gap is found at zero height, when zero lies on the chart.
                if (!eixoY || eixoY->min() > 0 || eixoY->max() < 0)
                    continue;
                y = 0;
            }
            if (!referencia)
                continue;
            const QPointF p = chart()->mapToPosition(QPointF(i, y), referencia);
            const double d = std::hypot(p.x() - noGrafico.x(), p.y() - noGrafico.y());
            if (d < melhorDistancia) {
                melhorDistancia = d;
                melhorSerie = s;
                melhorPonto = i;
                posicaoPonto = p;
            }
        }
    }
    if (melhorSerie < 0 || melhorDistancia >= kDistanciaRotulo) {
        textoOnBar_->setText(QString());
        OnBar_->hide();
        return;
    }
    textoOnBar_->setText(QStringLiteral("  ") + FormataRotuloGrafico(tabela_[melhorSerie][melhorPonto - 1]) +
                         QStringLiteral("  "));
    const QRectF caixa = textoOnBar_->boundingRect().adjusted(0, -1, 0, 1);
    OnBar_->setRect(caixa);
    OnBar_->setBrush(corDaSerie(melhorSerie));
    QPointF onde = posicaoPonto + QPointF(10, -10 - caixa.height());
    const QRectF area = chart()->plotArea();
    onde.setX(qMin(onde.x(), area.right() - caixa.width()));
    onde.setY(qMax(onde.y(), area.top()));
    OnBar_->setPos(onde);
    OnBar_->show();
}

void GraficoPeriodo::mouseMoveEvent(QMouseEvent* e)
{
    atualizaRotulo(e->position().toPoint());
    QChartView::mouseMoveEvent(e);
}
