#pragma once
// "Indicadores Gerenciais": one of the company's daily management figures (QVR_INDICADORES, filled
// by a job outside the program) charted over the last 1 to 12 months up to yesterday, the days
// without a figure bridged by a straight line between their neighbours, and exported to a spreadsheet.
#include "core/charts/GraficoPeriodo.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <array>

class QuadroGrafico;

class frmIndicadores : public Form {
    Q_OBJECT
public:
    frmIndicadores();

    static constexpr int kColunas = 31;
    // One day: its date and the 31 figures in the window's order (ID_SaidasControle before
    // ID_PontosTotal); the mark where no row described the day. The figures are held as stored (double
    // precision): amounts among them keep their cents in the spreadsheet; only the chart draws them in
    // single precision.
    struct IndicadorDiario {
        QDateTime data;
        std::array<double, kColunas> valores{};
        bool lido = false;
    };

    static QStringList Legendas();

    QuadroGrafico* quadro() const { return m_quadro; }
    const QVector<IndicadorDiario>& dias() const { return arrIndicadores; }
    QDateTime inicio() const { return dtaInicio; }
    QDateTime fim() const { return dtaFim; }
    int janela() const { return Window; }

    void cmdOK_Click();
    void cboPrazo_Click();
    void RepaintChart(const GraficoPeriodo::Tabela& DataArray, const QDateTime& StartDate, int Window);
    // The chosen figure's days with a value; the file written, or "".
    QString imgExcel_Click();

    // The figure of indicator `indicador` on a day (one column, or the plain sum of a total).
    static double ValorDoDia(const IndicadorDiario& dia, int indicador);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void BuscaIndicadores(const QDateTime& inicio, const QDateTime& fim);

    QuadroGrafico* m_quadro;
    QVector<IndicadorDiario> arrIndicadores;
    bool m_tabelaLida = false;
    QDateTime dtaInicio;
    QDateTime dtaFim;
    int Window = 0;
};
