#pragma once
// "Gateways Queimados": the gateways marked defective (PERDATOTAL above 0), narrowed by the start of
// the name, by serial number and by one defect type; a double-click opens the gateway's history and
// defect marking, and the list exports to a CSV file.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The search statement; the name reaches it only through the quoting routine and the serial only as a
// whole number (its leading digits).
QString MontaBuscaQueimados(const QString& nome, const QString& serial);

class frmQueimados : public Form {
    Q_OBJECT
public:
    struct LinhaQueimado {
        long idController = 0;
        QString nome;
        long serialNumber = 0;
        long codigo = 0;
    };

    frmQueimados();
    void BuscaGWQueimados();
    void GridEX1_DblClick();
    const QVector<LinhaQueimado>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

    QComboBox* cboTipoDefeito;
    QLineEdit* txtNomeGW;
    QLineEdit* txtSerialNumber;
    QPushButton* cmdOK;
    QToolButton* imgExcel;
    QLabel* Label8;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    QVector<LinhaQueimado> m_linhas;
};
