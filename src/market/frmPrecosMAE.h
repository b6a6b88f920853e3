#pragma once
// "Preços CCEE": the CCEE prices of one submarket (ML_PRECOSMAE on the portal) by load level, one
// point per market week, over the chosen number of months up to yesterday.
#include "core/charts/GraficoPeriodo.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>
#include <array>

class QuadroGrafico;

class frmPrecosMAE : public Form {
    Q_OBJECT
public:
    frmPrecosMAE();

    // One market week: its Saturday and the twelve prices (Sul, Sudeste, Nordeste, Norte; light,
    // medium, heavy), the mark where no row was read. Prices are held as stored (double precision), so
    // that the spreadsheet's cents are the stored ones; only the chart draws them in single precision.
    struct PrecoSemanaMAE {
        QDateTime DataSemana;
        std::array<double, 12> precos{};
    };

    QuadroGrafico* quadro() const { return m_quadro; }
    const QVector<PrecoSemanaMAE>& semanas() const { return arrPrecosSemana; }
    QDateTime inicio() const { return dtaInicio; }
    QDateTime fim() const { return dtaFim; }
    int janela() const { return Window; }
    bool precosLidos() const { return m_precosLidos; }

    void RepaintChart(const GraficoPeriodo::Tabela& DataArray, const QDateTime& StartDate, int Window);
    void cmdOK_Click();
    void cboPrazo_Click();
    // The spreadsheet of every shown week and every submarket; the file written, or "".
    QString imgExcel_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void BuscaIndicadores(QDateTime inicio, const QDateTime& fim);

    QuadroGrafico* m_quadro;
    QVector<PrecoSemanaMAE> arrPrecosSemana;
    QDateTime dtaInicio;
    QDateTime dtaFim;
    int Window = 0;
    // Whether the last period's prices were read; a period that could not be read charts no price.
    bool m_precosLidos = true;
};
