#pragma once
// "Pontos de Medição": the measurement-point browser. Lists the portal's points with their gateways by
// class, gateway medium, search text (a number is a point id, any other text a prefix of the four
// names) and, for a franchise login, owner; counts and exports them; a double-click opens the point's
// maintenance window or its gateway's details window.
#include "core/forms/Form.h"
#include "portal/points/modListaPontos.h"

#include <QVector>

class ListaGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmSubstations : public Form {
    Q_OBJECT
public:
    frmSubstations();

    // The search of "Ok" (and Enter). A request while a search runs is ignored.
    void BuscaPontosMedicao();
    // Opens the window of the grid's current row.
    void GridEX1_DblClick();

    // The rows of the last search, in the order read (record n of the grid is row n).
    const QVector<LinhaPontoMedicao>& arrPontosMedicao() const { return m_linhas; }
    long lngTotalPontos() const { return long(m_linhas.size()); }
    bool buscando() const { return m_buscando; }
    ListaGrid* grid() const { return GridEX1; }

    QLabel* Label3;
    QLineEdit* txtNomeSUB;
    QLabel* lblGerente;
    QComboBox* cboTipoPonto;
    QLabel* Label1;
    QComboBox* cboMidia;
    QPushButton* cmdOK;
    QToolButton* imgExcel;
    QLabel* Label8;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_QueryUnload() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void ConfiguraGridEXPontosMed();

    QVector<LinhaPontoMedicao> m_linhas;
    bool m_buscando = false;
    bool m_fechaAposBusca = false;
};
