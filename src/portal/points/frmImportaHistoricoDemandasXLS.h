#pragma once
// "Importar dados de planilha para Histórico de Demandas": loads one point's demand pulses from a
// delimited text file, shows the accepted lines and the point, warns about suspicious pulses and
// imports the lines into the portal (modImportaHistorico.h). "Importar Dados" works only once a file
// naming a point has been loaded. The separator and the last folder live in the INI section
// IMPORTAXLSHISTORICO.
#include "core/forms/Form.h"
#include "portal/points/modImportaHistorico.h"

class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class frmImportaHistoricoDemandasXLS : public Form {
    Q_OBJECT
public:
    frmImportaHistoricoDemandasXLS();

    // "...": reads the separator, asks for the file (dialog "dlg") and loads it.
    void Command1_Click();
    // The load of a file; false when it stopped or failed (a stop also closes the window).
    bool CarregaXLSGrid(const QString& caminho, QChar separador);
    // "Importar Dados".
    void Command2_Click();

    const CargaHistorico& carga() const { return m_carga; }

    QLineEdit* Text1;
    QPushButton* Command1;
    QLineEdit* txtSep;
    QLabel* lblSubestacao;
    ListaGrid* GridEX1;
    QPushButton* Command2;

protected:
    void Form_Load() override;

private:
    void ConfiguraGrid();
    CargaHistorico m_carga;
};
