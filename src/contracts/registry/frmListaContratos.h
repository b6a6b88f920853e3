#pragma once
// "Gestão de Contratos" of the main menu: the contracts of every company, searched by type or a
// special selection (VIP passes, start month), account executive, a kind of date over a period,
// online and payment state, or by contract and annex number; with the count and the money total in
// the title, sorting, grouping and export; a double-click opens the contract in its editor or, on
// "Cobrança", steps its billing status.
#include "contracts/registry/LinhaContrato.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroLista;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the search is asked for, as the window's filters hold it (no widget involved).
struct FiltrosListaContratos {
    int tipo = 0;              // position of cboTipoContrato: 1-4 a contract type, 5-9 a special selection
    QString numContrato;       // as typed; only a whole number makes a clause
    QString numAnexo;
    bool periodo = false;      // chkDatas
    int tipoData = 0;          // position of cboTipoData (kind of date)
    QDateTime inicio, fim;     // the period, both days included (used with `periodo`)
    long gerente = 0;          // account executive id; 0 = any
    int atividade = 1;         // 0 all, 1 online ("Ativos"), 2 not online
};

// The contract list's statement for the filters at the moment `agora`: contracts of every company
// with their trade names, the chosen clauses, newest first by the kind of date (by introduction
// without a period). Numbers reach the statement only as whole numbers, dates as SQL literals.
QString MontaBuscaListaContratos(const FiltrosListaContratos& filtros, const QDateTime& agora);

// A typed contract or annex number as a whole number, when it is one (blanks around it allowed).
bool NumeroContratoDigitado(const QString& texto, long& numero);

class frmListaContratos : public Form {
    Q_OBJECT
public:
    frmListaContratos();

    // Runs the search with the filters shown: rebuilds the row array, the grid, the count and the
    // title. Does nothing while the window is loading or while a search (of this or another window)
    // is running. A search that fails leaves the previous list, count and title as they were.
    void BuscaListaContratos();

    // Window state, read by tests.
    QuadroLista* quadro() const { return m_quadro; }
    const QVector<LinhaContrato>& linhas() const { return m_linhas; }
    double totalContratos() const { return m_total; }
    long numeroContratos() const { return m_contagem; }
    // The record of the grid's current row; -1 when none.
    int registroSelecionado() const { return m_selecionado; }
    // The double-click on the grid's current cell.
    void GridEX1_DblClick();

    QGroupBox* fraLocalizar;
    QComboBox* cboTipoContrato;
    QComboBox* cboAutor;
    QCheckBox* chkDatas;
    QComboBox* cboTipoData;
    QLineEdit* txtDataInicio;
    QLabel* Label3;
    QLineEdit* txtDataFinal;
    QComboBox* cboAtividade;
    QComboBox* cboPagtos;
    QLineEdit* txtNumContrato;
    QLineEdit* txtNumAnexo;
    QPushButton* cmdBuscaContrato;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConfiguraGridEXOrdemProducao();
    QVariant celula(int registro, int coluna) const;
    void cboTipoContrato_Click();
    void chkDatas_Click();
    void mostraTitulo();

    QuadroLista* m_quadro;
    QVector<LinhaContrato> m_linhas;
    int m_selecionado = -1;
    double m_total = 0;
    long m_contagem = 0;
    bool m_carregado = false;
    bool m_buscando = false;
};
