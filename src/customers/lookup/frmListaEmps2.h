#pragma once
// The company list ("Empresas"): searches the companies by name, group and city, by ERP customer
// code or by CNPJ, shows them largest yearly amounts first, opens a company in the company editor,
// opens the new-company form, deletes a company with its contacts (never one that contracts, invoices,
// orders, offers or account movements still point at) and exports the grid.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ButtonBar;
class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What a search text asks for and the statement that answers it.
struct BuscaEmpresasSQL {
    // NomeOuCNPJ: a name search that also takes the company holding the alphanumeric CNPJ the text
    // spells without separators.
    enum Tipo { Nome, SAP, CNPJ, NomeOuCNPJ };
    Tipo tipo = Nome;
    bool limpaCidade = false;   // a number was typed: the city box is emptied and not used
    QString sql;
};

// The search statement for a company text and a city, both already trimmed and upper-cased. Every
// typed text reaches the statement through SqlQuote; "*" is the user's wildcard.
BuscaEmpresasSQL MontaBuscaEmpresas(const QString& texto, const QString& cidade);

// A string of 15 or more CNPJ characters as a CNPJ search pattern: 15 give the stored layout
// nnn.nnn.nnn/nnnn-nn, more give nn.nnn.nnn/ and the rest. "" for a shorter text.
QString FormataBuscaCNPJ(const QString& digitos);

// Whether the text (separators allowed, any letter case) is an alphanumeric CNPJ: 12 letters or
// digits, at least one a letter, then two check digits that agree (15 characters when the stored
// leading zero is there). A name of that shape whose digits do not check is a name.
bool PareceCNPJAlfanumerico(const QString& texto);
// Whether the text is such a CNPJ laid out with its separators (nn.nnn.nnn/nnnn-nn, or the stored
// layout with its leading zero): the only alphanumeric text the list searches as a CNPJ alone. Typed
// without them, the same characters can be a name followed by a number whose digits happen to check.
bool CNPJAlfanumericoComSeparadores(const QString& texto);

class frmListaEmps2 : public Form {
    Q_OBJECT
public:
    struct LinhaEmpresa {
        long idEmpresa = 0;
        QString grupo;
        QString fantasia;
        QString razao;
        QString cidade;   // trimmed
        QString estado;   // trimmed
        QString sap;      // "" when null
    };

    frmListaEmps2();

    // Fills the row array, the grid and the title. The callers pass the texts trimmed and upper-cased.
    void BuscaEmpresas(const QString& texto, const QString& cidade);
    // Deletes the company of the highlighted row, with its contacts and observation rows.
    void Excluir_Empresa();

    const QVector<LinhaEmpresa>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXPontosMed();
    void cmdBuscar_Click();
    void abreEmpresa(int registro);
    void botaoClicado(const QString& chave);
    // The highlighted record, -1 when none (no row, a group row, or nothing highlighted yet).
    int registroSelecionado() const;

    QLineEdit* txtEmpresa;
    QLineEdit* txtCidade;
    QPushButton* cmdBuscar;
    QLabel* lblTitulo;
    QToolButton* imgExcel;
    ButtonBar* ButtonBar1;
    ListaGrid* GridEX1;
    QVector<LinhaEmpresa> m_linhas;
};
