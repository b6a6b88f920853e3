#pragma once
// "Suporte Técnico" (main menu): the contracts and annexes that name a technical-support partner
// company, of every partner or of the one chosen, with the contracting company and the
// installation site; rescinded and expired ones too. A double-click opens the contract in its
// editor; the list is searched again at every activation and can be exported ("SUPORTE_...csv").
#include "contracts/registry/LinhaContrato.h"
#include "core/forms/Form.h"

#include <QVector>

class QuadroLista;
class QComboBox;
class QPushButton;

// A row of the list: the contract, with the trade names of its support and installation companies as
// the search read them.
struct LinhaSuporte : LinhaContrato {
    QString NomeSuporte;
    QString NomeInstalacao;
};

class frmSuporte : public Form {
    Q_OBJECT
public:
    frmSuporte();

    // The search with the partner chosen: rows, grid and title ("Total de Pontos = n"). A search
    // that fails, a company name that could not be read included, empties the list and tells.
    void BuscaSuporte();
    // The statement of a search: every partner (idSuporte 0) or one.
    static QString MontaBuscaSuporte(long idSuporte);

    QuadroLista* quadro() const { return m_quadro; }
    const QVector<LinhaSuporte>& linhas() const { return m_linhas; }
    // The double-click on the grid's current row.
    void GridEX1_DblClick();

    QComboBox* cboSuporte;
    QPushButton* cmdBuscaContrato;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridSuporte();
    QVariant celula(int registro, int coluna) const;

    QuadroLista* m_quadro;
    QVector<LinhaSuporte> m_linhas;
};
