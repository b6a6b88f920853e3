#pragma once
// "Comparativo de Pontos - Gestrix vs Web": gateway by gateway, the points the contracts give it
// against the points the portal has for it and those of them with data, as the portal's procedure
// dbo.PR_REPORT_CONTRACT_VS_WEB_LIST computes them; shown on opening, exported to a CSV file.
#include "core/forms/Form.h"

#include <QVariant>
#include <QVector>

class QuadroLista;
class QLabel;
class QPushButton;

class frmContractVsWeb : public Form {
    Q_OBJECT
public:
    using Linha = QVector<QVariant>;

    frmContractVsWeb();

    // Runs the report into `linhas`; false (logged, `linhas` empty) on a failure or an empty result.
    bool GetMeterSummary(QVector<Linha>& linhas);

    const QVector<Linha>& linhas() const { return m_linhas; }
    QuadroLista* quadro() const { return m_quadro; }

    QLabel* lblLista;
    QPushButton* btnExportExcel;

protected:
    void Form_Load() override;

private:
    QuadroLista* m_quadro;
    QVector<Linha> m_linhas;
};
