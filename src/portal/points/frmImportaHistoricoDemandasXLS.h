#pragma once
// "Importar dados de planilha para Histórico de Demandas": loads one point's demand pulses from a
// delimited text file, shows the accepted lines and the point, warns about suspicious pulses and
// imports the lines into the portal (modImportaHistorico.h). After a load it shows how many lines
// were read, accepted and skipped, and lists each skipped line with its reason. "Importar Dados" works
// only once a file naming a point has been loaded, and asks before importing rows the portal already
// holds. The separator and the last folder live in the INI section IMPORTAXLSHISTORICO.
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
    // What the load read: lines read, accepted and skipped, and each skipped line with its reason.
    QLabel* lblResumo;
    ListaGrid* GridIgnoradas;
    QPushButton* Command2;

protected:
    void Form_Load() override;

private:
    void ConfiguraGrid();
    void ConfiguraGridIgnoradas();
    CargaHistorico m_carga;
    QChar m_separador = u';';
};
