#pragma once
// "Ranking de Vendas": the companies, or the business groups, that bought the most over the chosen
// period (their yearly amounts of equipment, contracts and service orders, filled outside the
// program), largest first. A double-click on a company opens it in the company editor.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
class QuadroLista;

// The ranking statement: period 0 to 4 (36 months, 24 months, last year, the year before, the one
// before that), grouping 0 by company, 1 by business group.
QString MontaBuscaRanking(int periodo, int agrupamento);

class frmRanking : public Form {
    Q_OBJECT
public:
    frmRanking();

    struct LinhaRanking {
        long id = 0;
        QString nome;
        QString cidadeEstado;
        double vendas = 0;
        double contratos = 0;
        double sats = 0;
        double total = 0;
    };

    void BuscaRanking();
    void cmdOK_Click() { BuscaRanking(); }

    QuadroLista* quadro() const { return m_quadro; }
    const QVector<LinhaRanking>& linhas() const { return m_linhas; }
    double totalGeral() const { return m_totalGeral; }

    QComboBox* cboModCriterio;
    QComboBox* cboAgrupamento;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXPontosMed();
    QVariant celula(int registro, int coluna) const;
    void abreEmpresa(int registro);

    QuadroLista* m_quadro;
    QVector<LinhaRanking> m_linhas;
    bool m_carregado = false;
    double m_totalGeral = 0;
};
