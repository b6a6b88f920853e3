#pragma once
// The product list ("Produtos"): the active products whose code or description matches the search,
// the product editor for a new product or the double-clicked one, and the export of the grid.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ButtonBar;
class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmListaProds : public Form {
    Q_OBJECT
public:
    struct LinhaProduto {
        long idProduto = 0;
        QString codigo;
        QString descricao;
        double precoProduto = 0;
        double precoServico = 0;
    };

    frmListaProds();

    // Refills the rows and the grid with the active products matching the text.
    void BuscaProdutos(const QString& strProduto);
    void cmdBuscar_Click();

    const QVector<LinhaProduto>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

    QLineEdit* txtProduto;
    QPushButton* cmdBuscar;
    ButtonBar* ButtonBar1;
    ListaGrid* GridEX1;
    QToolButton* imgExcel;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXProdutos();
    void abreProduto();
    void botaoClicado(const QString& chave);

    QVector<LinhaProduto> m_linhas;
};
