#pragma once
// The frame of the chart windows (market prices, management indicators, service-order statistics):
// the banner `lblTitulo`, the spreadsheet picture `imgExcel`, the caption `lblGerente` over the series
// choice `cboIndicador`, the period choice `cboPrazo` (hidden for windows that move month by month),
// the "Ok" button `cmdOK` and the chart `Chart2D1`. It also keeps the chart's key-held flag: while a
// key is down anywhere in the window the hover label stays where it is.
//
//   m_quadro = new QuadroGrafico(this, "Preços CCEE", "Preços CCEE por Patamar", "Submercado:");
//   AdicionaItem(m_quadro->cboPrazo, "2 meses", 2); ...
//   m_quadro->montaLayoutPadrao();
//   connect(m_quadro->cmdOK, &QPushButton::clicked, this, &frmX::cmdOK_Click);
#include "core/charts/GraficoPeriodo.h"

#include <QObject>

class Form;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class QuadroGrafico : public QObject {
    Q_OBJECT
public:
    QuadroGrafico(Form* janela, const QString& caption, const QString& titulo, const QString& rotuloIndicador);

    QLabel* lblTitulo;
    QToolButton* imgExcel;
    QLabel* lblGerente;
    QComboBox* cboIndicador;
    QComboBox* cboPrazo;
    QPushButton* cmdOK;
    GraficoPeriodo* Chart2D1;

    // Banner and spreadsheet picture on top, then the choices and "Ok", then the chart. Returns the
    // row of the choices, so a window can add its own controls to it.
    QHBoxLayout* montaLayoutPadrao();
    // Months of the period chosen in cboPrazo (its item data), 0 when none.
    int mesesEscolhidos() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Form* janela_;
};
