#pragma once
// The chart of a value over a period, one point per bucket (day or market week), several series
// side by side. A window fills its chart table (series x points; the no-value mark where a bucket
// has nothing) and calls RepaintChart with the first bucket's date and the number of points; the
// chart leaves marked points out (a gap in the line), labels the time axis with the buckets' dates,
// and shows the value of the point under the mouse in the label "OnBar" in the series' colour.
//
//   Chart2D1->setUnidade(UnidadeTempo::Semana);
//   Chart2D1->setFormatoRotulo(u"dd/mm/yy");
//   Chart2D1->setNomesSeries({"Leve", "Média", "Pesada"});
//   Chart2D1->RepaintChart(DataArray, dtaInicio, Window);
#include <QChartView>
#include <QDateTime>
#include <QStringList>
#include <QVector>

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;

// The no-value mark of a chart value: a bucket that was never read, and every value that is exactly 0.
inline constexpr float MarcaSemValor = 1e-20f;
inline bool SemValor(float valor) { return valor == MarcaSemValor; }
// A value as the chart takes it: 0 becomes the mark.
inline float ValorGrafico(double valor) { return valor == 0 ? MarcaSemValor : float(valor); }

// The interior runs of marked points that have a value on both sides become the straight line
// between those values; runs at the start or the end stay marked.
void PreencheLacunas(QVector<float>& pontos);

enum class UnidadeTempo { Dia, Semana, Minuto };

class GraficoPeriodo : public QChartView {
    Q_OBJECT
public:
    // DataArray[s][i]: series s, point i + 1.
    using Tabela = QVector<QVector<float>>;

    explicit GraficoPeriodo(QWidget* parent = nullptr);

    void setUnidade(UnidadeTempo unidade) { unidade_ = unidade; }
    UnidadeTempo unidade() const { return unidade_; }
    // The date mask of the time axis labels ("dd/mm/yy", "dd/mm").
    void setFormatoRotulo(const QString& mascara) { mascara_ = mascara; }
    void setNomesSeries(const QStringList& nomes) { nomes_ = nomes; }
    // The value axis starts at 0 whatever the values (its top still follows them).
    void setEixoDesdeZero(bool desdeZero) { desdeZero_ = desdeZero; }
    // What the chart says when every point is marked: by default that the period holds nothing; a
    // window whose values could not be read says that instead, so no answer is read from a failure.
    void setTextoSemValores(const QString& texto) { textoSemValores_ = texto; }
    static QString textoPeriodoVazio();

    // Draws `Window` points of every series of the table, point i dated StartDate + (i - 1) units.
    // A window of 0 or less, or a table shorter than the window, draws nothing (logged). When every
    // point is marked the chart says there is nothing in the period.
    void RepaintChart(const Tabela& DataArray, const QDateTime& StartDate, int Window);

    // What was drawn, read back from the chart: the table, the date of point i (1-based), the
    // points drawn for series s (x = point number; marked points are missing), and the time-axis labels.
    const Tabela& tabela() const { return tabela_; }
    int janela() const { return janela_; }
    QDateTime dataDoPonto(int ponto) const;
    QVector<QPointF> pontosDesenhados(int serie) const;
    QStringList rotulosEixoX() const;
    bool semValores() const;
    QColor corSerie(int serie) const;

    // The hover label: text and whether it shows; `atualizaRotulo` does what a mouse move at a
    // position of the view does.
    QString textoRotulo() const;
    void atualizaRotulo(const QPoint& posicao);
    // While a key is held down the label does not follow the mouse.
    void setTeclaPressionada(bool pressionada) { teclaPressionada_ = pressionada; }
    bool teclaPressionada() const { return teclaPressionada_; }

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    UnidadeTempo unidade_ = UnidadeTempo::Dia;
    QString mascara_ = QStringLiteral("dd/mm");
    QStringList nomes_;
    bool desdeZero_ = false;
    QString textoSemValores_ = textoPeriodoVazio();
    Tabela tabela_;
    QDateTime inicio_;
    int janela_ = 0;
    // Each series is drawn as runs of points between gaps; all runs of a series share its colour.
    QVector<QVector<QLineSeries*>> trechos_;
    QGraphicsRectItem* OnBar_ = nullptr;
    QGraphicsSimpleTextItem* textoOnBar_ = nullptr;
    bool teclaPressionada_ = false;
};
