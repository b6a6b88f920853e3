#pragma once
// "Hits do Upload": the upload hits the portal received in each minute of one day (HitsUpload summed
// per minute) as a chart, the day's total in the title; the arrows step the day back about a month and
// forward up to today; the value under the mouse floats beside its point; Esc closes the window.
#include "core/charts/GraficoPeriodo.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroGrafico;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// The chart array of a day's minutes: `janela` points (point i the minute i - 1 after midnight), each
// holding the hits of its minute or the no-value mark. `linhas` are (hour, minute, hits) as the query
// gives them. `minutoEmCurso` (0-based, -1 for none) is the minute still being counted, left without a
// value.
struct HitsMinuto {
    int hora = 0;
    int minuto = 0;
    double hits = 0;
};
QVector<float> SerieHitsMinutos(const QVector<HitsMinuto>& linhas, int janela, int minutoEmCurso);

class frmHitsUpload : public Form {
    Q_OBJECT
public:
    frmHitsUpload();

    // Reload of the current day.
    void cmdOK_Click();
    void pctAnterior_Click();
    void pctProximo_Click();
    // The title text of the day's total: "Hits em dd/mm/yyyy: n" ("" when it cannot be read).
    QString BuscaTotalHits();

    QDateTime inicioDia() const { return m_inicio; }
    GraficoPeriodo* grafico() const;

    QLabel* lblTitulo;
    QToolButton* pctAnterior;
    QToolButton* pctProximo;
    QPushButton* cmdOK;
    QPushButton* Command1;
    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;

protected:
    void Form_Load() override;

private:
    QVector<HitsMinuto> BuscaIndicadores(const QDateTime& inicio, const QDateTime& fim);

    QuadroGrafico* m_quadro;
    QWidget* m_espera;
    QDateTime m_inicio;
    QDateTime m_fim;
    // Whether the last day's hits were read; a day that could not be read charts nothing.
    bool m_hitsLidos = true;
};
