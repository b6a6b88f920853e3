#pragma once
// "Séries Econômicas": the monthly values of the economic indexes that contract readjustment reads
// (SERIES_ECONOMICAS), listed newest first from 740 days ago on, added and changed in the entry
// panel "Nova Série", deleted from the list. Changes need right 14; one row per month. The list shows
// both copies of the table (business and portal) merged by date; a new row goes into both, a listed
// one is changed or deleted in the copies that hold it.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroLista;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmSeriesEconomicas : public Form {
    Q_OBJECT
public:
    frmSeriesEconomicas();

    // Reads the list again (every activation, after every save or delete).
    void BuscaParGerais();

    QuadroLista* quadro() const { return m_quadro; }
    QGroupBox* frmNovoDado;
    QLineEdit* txtDataDado;
    QLineEdit* txtValorIGPM;
    QLineEdit* txtValorIPCA;
    QLineEdit* txtValorIPCFIPE;
    QLineEdit* txtValorINPC;
    QLineEdit* txtValorDolar;
    QPushButton* cmdOk;
    QPushButton* cmdCancelar;

    struct Serie {
        long IdSerieEconomica = 0;   // in the business copy; 0 when only the portal's holds it
        QDateTime Data_Serie;
        double IGPM = 0, INPC = 0, Dolar = 0, IPCFIPE = 0, IPCA = 0;
        long IdPortal = 0;           // in the portal's copy; 0 when it does not hold it (or was not read)
    };
    const QVector<Serie>& series() const { return m_series; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXParGer();
    void ButtonBar1_Click(const QString& chave);
    void GridEX1_DblClick(int registro);
    void Excluir_Serie();
    void cmdOk_Click();

    QuadroLista* m_quadro;
    QVector<Serie> m_series;
    bool m_portalLido = false;   // the last reload read the portal's copy
    // The boxes' texts as the edited row filled them: an edit writes only the values the user changed,
    // so another workstation's correction of another index stays.
    QStringList m_textosCarregados;
    QStringList textosDasCaixas() const;
};
