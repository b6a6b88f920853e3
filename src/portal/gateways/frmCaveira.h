#pragma once
// "Gateways com problemas": the gateways that reported alarm events on one day (diagnostic counters
// of GWDIAG joined with CONTROLLERS), the one with most events first; a click shows the gateway's four
// counters of that day, the arrows step the day, back or
// forward without a bound, the list exports to a CSV file.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVariant>
#include <QVector>

class QuadroLista;
class QLabel;
class QLineEdit;
class QToolButton;

// The list statement of a day: board, model and operator decoded in the query, day literals in the
// program's dialect.
QString MontaBuscaCaveira(const QDate& dia);
// The firmware version as shown: "305" -> "3.05", "3264" -> "3.2.64", any other length unchanged.
QString VersaoPontuada(const QString& versao);

class frmCaveira : public Form {
    Q_OBJECT
public:
    // One row of the list: the ten shown values, then the gateway id.
    using Linha = QVector<QVariant>;

    frmCaveira();

    // Loads the list of the day of `Dia` and makes it the current day.
    Q_INVOKABLE void RefreshGrid(const QDateTime& Dia);
    // The four counters of the gateway of the current row on the current day.
    void GridEX1_Click();
    void pctAnterior_Click();
    void pctProximo_Click();

    QDate diaAtual() const { return m_dia; }
    const QVector<Linha>& linhas() const { return m_linhas; }
    QuadroLista* quadro() const { return m_quadro; }

    QLabel* lblData;
    QLineEdit* txtInt;
    QLineEdit* txtPower;
    QLineEdit* txtAUT;
    QLineEdit* txtTotal;
    QToolButton* pctAnterior;
    QToolButton* pctProximo;
    QToolButton* imgRefresh;

protected:
    void Form_Load() override;

private:
    QuadroLista* m_quadro;
    QDate m_dia;
    QVector<Linha> m_linhas;
};
