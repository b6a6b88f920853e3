#pragma once
// "Contratos Zentrova": the contract data the portal keeps on each gateway (the CT_ columns of
// CONTROLLERS), one row per gateway, searched by name or id, owner, contract state and medium, with
// the number of rows and of contracted points in the banner. Read only: a double-click opens the
// portal gateway editor, the picture exports the list to CSV.
//
// The search (BuscaGateways) reads the whole result, filters it in memory (model, medium, final
// date, linked contract) and merges the rows of one gateway (one per franchise code of its points)
// into one record. It replaces the list only when it read to the end: a failed or cancelled search
// leaves the previous result, and a search asked for while one reads its rows is refused.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class ListaGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmContratosWeb : public Form {
    Q_OBJECT
public:
    frmContratosWeb();

    // One gateway of the list.
    struct ContratoWeb {
        long IDControlador = 0;
        QString NomeControlador;
        QString Empresa;
        QDateTime DataInicio;
        QDateTime DataFinal;  // invalid, or a year before 2000: no final date
        long PtsConcessionaria = 0;
        long PtsControle = 0;
        long PtsSetoriais = 0;
        long PtsVirtuais = 0;
        long PtsUtilidades = 0;
        long PtsMercLivre = 0;
        long PtsTotal = 0;  // every kind but the free-market points
        long NumContratoQRN = 0;
        long NumAnexoQRN = 0;
        long NumContratoCLI = 0;
        long NumAnexoCLI = 0;
        long DiasDemo = 0;
        long IDContrato = 0;
    };

    // cboTipo, by list index.
    enum SelecaoContratosWeb : int {
        scEmVigor = 0,
        scVencidos,
        scTodosContratos,
        scTodosGateways,
        scGatewaysSemContrato,
        scAtivosSemContrato
    };
    // cboMidia, by list index.
    enum MidiaContratosWeb : int { mwTodos = 0, mwEthernet, mwWebLink, mwCelular };

    // What the four filters hold when a search starts.
    struct FiltroContratosWeb {
        QString texto;         // as typed
        int indiceDona = 0;    // -1: nothing selected
        long codigoDona = 0;   // item data of that entry
        int selecao = scEmVigor;
        int midia = mwTodos;
    };

    // The typed text as searched: trimmed, without "." and "/", in upper case.
    static QString TextoBusca(const QString& digitado);
    // The statement of a search at a moment of the workstation's clock.
    static QString SqlBuscaGateways(const FiltroContratosWeb& filtro, const QDateTime& agora);
    // Cell texts: contract number with its annex ("64/005", "64", "-"), demonstration days, final date.
    static QString TextoContrato(long numero, long anexo);
    static QString TextoDemo(long dias);
    static QString TextoFinal(const QDateTime& data);

    FiltroContratosWeb Filtro() const;
    void BuscaGateways();
    const QVector<ContratoWeb>& Contratos() const { return arrContratosWeb; }
    long QtdeContratos() const { return lngQtdeContratos; }
    bool Buscando() const { return m_buscando; }

    QLabel* Label8;
    QToolButton* imgExcel;
    QLineEdit* txtNomeGW;
    QComboBox* cboDona;
    QComboBox* cboTipo;
    QComboBox* cboMidia;
    QPushButton* cmdOK;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void ConfiguraGridEXPontosMed();
    void cmdOK_Click();

    QVector<ContratoWeb> arrContratosWeb;
    long lngQtdeContratos = 0;
    long lngUltimoController = -1;
    bool m_buscando = false;
    // Whether cboDona holds the owner the login must see; a partner's list is not shown without it.
    bool m_donasLidas = true;
};
