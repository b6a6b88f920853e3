#pragma once
// "Performance no Atendimento de SATs": per day of one month, how many service orders were solved
// and how many days they took on average, with the month's total or mean in the title; the month
// moves back up to a year and forward up to the current one.
#include "core/charts/GraficoPeriodo.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroGrafico;
class QToolButton;

class frmStatSATs : public Form {
    Q_OBJECT
public:
    frmStatSATs();

    struct DiaSATs {
        QDateTime data;
        float numero = 0;
        float soma = 0;
        float media = 0;
    };

    QuadroGrafico* quadro() const { return m_quadro; }
    QToolButton* pctAnterior;
    QToolButton* pctProximo;

    QDateTime inicio() const { return m_inicio; }
    QDateTime fim() const { return m_fim; }
    const QVector<DiaSATs>& dias() const { return m_dias; }
    bool diasLidos() const { return m_diasLidos; }
    // Shows the month that starts at `inicio` (first day of a month).
    void DefinePeriodo(const QDateTime& inicio);

    void BuscaIndicadores(const QDateTime& inicio, const QDateTime& fim);
    // Draws the chosen indicator from the day table already read and writes the title.
    void Desenha();
    void RepaintChart(const GraficoPeriodo::Tabela& DataArray, const QDateTime& StartDate, int Window);
    void pctAnterior_Click();
    void pctProximo_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    QuadroGrafico* m_quadro;
    QDateTime m_inicio;
    QDateTime m_fim;
    QVector<DiaSATs> m_dias;
    // Whether the month's orders were read; a month that could not be read charts and counts nothing.
    bool m_diasLidos = true;
};
