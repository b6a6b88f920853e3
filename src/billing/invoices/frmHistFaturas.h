#pragma once
// "Historico de Faturas": what a company was invoiced, contract invoice rows and service orders in one
// read-only grid, newest first. A double-click opens the row in its editor; the picture exports the
// grid to CSV.
//
// Opening protocol: load it (Forms::load), RecebeEmpresa(company), RecebeContrato(contract, annex)
// (a contract number of 0 or less: the whole company), exec(). Every activation lists anew, so a
// change made in an editor it opened shows at once. ExibeFormHistFaturas does all of it for a company.
#include "billing/invoices/modHistFaturas.h"
#include "core/forms/Form.h"

class ListaGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class frmHistFaturas : public Form {
    Q_OBJECT
public:
    frmHistFaturas();

    Q_INVOKABLE void RecebeEmpresa(long IDEmpresa);
    Q_INVOKABLE void RecebeContrato(long NumContrato, long NumAnexo);
    // Lists anew from the database.
    Q_INVOKABLE void BuscaHistFat();

    QLabel* Label8;
    QToolButton* imgExcel;
    QGroupBox* frmEmpresa;
    QLineEdit *txtNomeFantasia, *txtRazaoSocial, *txtTelefone, *txtFax, *txtCidade, *txtCNPJ, *txtIE;
    QComboBox* cboCondPgto;
    QCheckBox* chkTodos;
    ListaGrid* GridEX1;

    const QVector<RegHistFatura>& arrHistFaturas() const { return m_hist.linhas; }

    void GridEX1_DblClick();
    // The CSV export; the file written, or "".
    QString imgExcel_Click();

    // Every activation (and a tick of "Mostrar NF sem valor"): the header locked, the list read anew.
    void Form_Activate() override;

protected:
    void Form_Load() override;

private:
    void ConfiguraGridEXCC();

    long m_idEmpresa = 0;
    long m_numContrato = 0;
    long m_numAnexo = 0;
    HistoricoFaturas m_hist;
};

// The history of a whole company, modal; returns when it has been closed.
void ExibeFormHistFaturas(long IDEmpresa);
