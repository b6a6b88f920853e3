#pragma once
// The production orders of one company ("Ordens de Produção"), opened modal by the company editor's
// "O&Ps": search by order number, order date or customer order, the order editor for a new order or
// the double-clicked one, deletion of an order with its deliveries, and the export of the grid.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ButtonBar;
class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmListOrdemProd : public Form {
    Q_OBJECT
public:
    struct LinhaOrdemProducao {
        long IDOP = 0;
        long NumOP = 0;
        long Quantidade = 0;
        QString Produto;
        QVariant DataPedido;     // date, or null
        QVariant PrazoEntrega;   // whole number, or null
        QVariant DataEntrega;    // date, or null
        double ValorTotal = 0;
        bool Baixa = false;
    };

    frmListOrdemProd();

    Q_INVOKABLE void RecebeIdEmpresaOrdemProd(long lngIdEmp);
    Q_INVOKABLE void RecebeNomeEmpresaOP(const QString& strNomeEmp);
    void BuscaOrdemProducao(const QString& strOrdemProducao);
    void cmdBuscar_Click();
    void Excluir_OrdemProducao();

    const QVector<LinhaOrdemProducao>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

    QLineEdit* txtOP;
    QPushButton* cmdBuscar;
    QLabel* Label8;
    ButtonBar* ButtonBar1;
    ListaGrid* GridEX1;
    QToolButton* imgExcel;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXOrdemProducao();
    void abreOrdem();
    void novaOrdem();
    void botaoClicado(const QString& chave);

    long m_idEmpresa = 0;
    QString m_nomeEmpresa;
    QVector<LinhaOrdemProducao> m_linhas;
};
