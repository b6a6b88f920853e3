#pragma once
// "Faturamento em Lote": the open invoice rows of one contract (every annex), to tick and to prepare a
// value, a payment condition and a due date for. It writes nothing; its "Ok" of the frame "Faturar"
// has no action yet and is shown disabled. Opened modeless by name (the invoices-to-issue console's
// "FatLote").
#include "core/forms/Form.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class ListaGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One open invoice row of the contract.
struct RegFaturaLote {
    long NumeroContrato = 0;
    QDateTime DataFatura;
    QString Descricao;
    double ValorItem = 0;
    QDateTime InicioPeriodo;   // invalid: none recorded
    QDateTime FimPeriodo;
    bool BloqueioFinanceiro = false;
    QString CodigoSAP;         // the company's ERP customer code as stored, trimmed; empty when none is recorded
    bool Marcado = false;
};

// The open rows (to invoice, value above 0) of every annex of the contract, by invoice date and
// description, with their company's financial block and ERP code.
QString MontaBuscaFaturasLote(long numContrato);

class frmFaturamentoLote : public Form {
    Q_OBJECT
public:
    frmFaturamentoLote();

    QLabel* lblTitulo;
    QGroupBox* Frame1;
    QLabel* lblGerente;
    QLineEdit* txtContrato;
    QPushButton* cmdOK;
    ListaGrid* grdFaturas;
    QGroupBox* frmFaturar;
    QComboBox *cbxValor, *cbxFormaPagto;
    QLineEdit* txtVencimento;
    QPushButton* Command1;

    const QVector<RegFaturaLote>& arrFaturasLote() const { return m_linhas; }

    void cmdOK_Click();
    void cbxFormaPagto_Click();

protected:
    void Form_Load() override;

private:
    QVariant celula(int registro, int coluna) const;
    void grdFaturas_Click(int registro);
    void grdFaturas_ColumnHeaderClick(int coluna);

    QVector<RegFaturaLote> m_linhas;
};
