#pragma once
// "Gateways": the gateway browser. Lists the portal's gateways by one of eleven selections, narrowed
// by medium and search text; repairs missing contract links while listing the contract selections;
// shows an extra column of choice; opens a gateway's details window (gateways with a contract) or its
// portal editor; exports the list.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmGateways : public Form {
    Q_OBJECT
public:
    struct LinhaGateway {
        long IDController = 0;
        QString Nome;
        long IDContrato = 0;
        QString Versao;
        QString SIM;
        QString Modelo;
        long SerialNumber = 0;
        QString NomePonto;
        QString Telefone;
        short FreqUpload = 0;
    };

    frmGateways();

    void BuscaGateways();
    // The extra column choice (cboColuna) as its click applies it.
    void cboColuna_Click();
    // Opens the window of the grid's current row.
    void GridEX1_DblClick();

    const QVector<LinhaGateway>& arrGateways() const { return m_linhas; }
    long lngTotalGateways() const { return long(m_linhas.size()); }
    int selecaoAtual() const;
    ListaGrid* grid() const { return GridEX1; }

    QComboBox* cboTipoGateway;
    QComboBox* cboMidia;
    QComboBox* cboColuna;
    QLabel* lblNome;
    QLineEdit* txtNomeGW;
    QPushButton* cmdOK;
    QPushButton* cmdCaveira;
    QToolButton* imgExcel;
    QLabel* Label8;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void ConfiguraGridEXPontosMed();
    void cboTipoGateway_Click();
    QString celulaExtra(const LinhaGateway& l) const;

    QVector<LinhaGateway> m_linhas;
    int intColunaAtual = -1;
};
