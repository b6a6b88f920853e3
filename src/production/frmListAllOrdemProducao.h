#pragma once
// "Ordens de Produção": the production and sales console of the main menu. Five views over one grid,
// chosen on the button bar: pending production orders (with a search by order number, customer
// order, order date and ERP registration), pending contracts, pending implantations (both through
// the pending-contract search), and the sales of the current and of the previous month (orders by
// order date over an editable period). The title tells the view, its count and its money total; a
// double-click opens the order in the order editor or the contract in the editor of its type; the
// grid exports to "ORDEM_PRODUCAO_*.csv".
#include "core/forms/Form.h"
#include "production/modImplantacoes.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class QuadroLista;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One production order as the console lists it.
struct RegOrdemLista {
    long idOP = 0;
    long numOP = 0;
    long quantidade = 0;
    QString empresa;
    QString produto;
    QDateTime dataPedido;    // invalid when the order has none
    QVariant prazoEntrega;   // whole number of days, or null
    double valor = 0;
    long restante = 0;
    long idEmpresa = 0;
    long prioridade = 0;
};

class frmListAllOrdemProducao : public Form {
    Q_OBJECT
public:
    // The views of lngTipoLista (-1: none chosen yet).
    enum TipoLista : long {
        tlNenhuma = -1,
        tlOPsPendentes = 1,
        tlContratosPendentes = 2,
        tlVendasMes = 3,
        tlVendasMesAnterior = 4,
        tlImplantacoes = 5,
    };

    frmListAllOrdemProducao();

    // Runs the order query with `strCondicao` (WHERE and ORDER BY text, each starting with a blank)
    // after its FROM clause, keeps the rows the ERP filter lets through, and fills the order rows,
    // the total and the grid's count. A failed read leaves the rows and the grid as they were.
    void BuscaOPPendente(const QString& strCondicao);
    // The refresh of the current view (toolbar and "Ok" of the search frame).
    void AtualizaLista();
    // The toolbar's action for a view key ("OPPENDE", "CONTPEND", "IMPLANTS", "VENDPROD", "VENDANTERIOR").
    void ButtonBar1_Click(const QString& chave);
    // "Ok" of the period frame: the sales of the period (views 3 and 4 only).
    void Command1_Click();
    // Double-click on the grid's current row.
    void GridEX1_DblClick();

    long tipoLista() const { return m_tipoLista; }
    double totalLista() const { return m_totalLista; }
    const QVector<RegOrdemLista>& ordens() const { return m_ordens; }
    const QVector<RegContratoLista>& contratos() const { return m_contratos; }
    QuadroLista* quadro() const { return m_quadro; }

    QGroupBox* fraLocalizar;
    QLabel* lblFase;
    QLineEdit* txtOP;
    QLabel* Label1;
    QLineEdit* txtNPedido;
    QLabel* lblData;       // Label2(0)
    QLineEdit* txtDataOP;
    QLabel* lblBaaN;       // Label2(1)
    QComboBox* cboBaaN;
    QPushButton* cmdBuscar;
    QGroupBox* frmDatas;
    QLineEdit* txtDataInicio;
    QLineEdit* txtDataFinal;
    QPushButton* Command1;

    // The text of a contract row's "Pendência" cell in a contract view.
    static QString TextoPendencia(long tipoLista, const RegContratoLista& c);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConfiguraGridEXOrdemProducao();
    void ConfiguraGridEXContratos(long& linhas);
    void mostraGrid(bool grid);
    void acrescentaTotal();
    void BuscaContratos();
    void presetPeriodo(const QDate& inicio);

    QuadroLista* m_quadro;
    QWidget* m_paginaDatas;
    long m_tipoLista = tlNenhuma;
    bool m_layoutContratos = false;
    QVector<RegOrdemLista> m_ordens;
    QVector<RegContratoLista> m_contratos;
    double m_totalLista = 0;
    long m_linhaAtual = -1;
    bool m_buscando = false;
};
