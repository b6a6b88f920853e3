#pragma once
// "Contatos" ("Agenda de Contatos"): the staff's address book. Searches the contacts of every company
// by name or nickname, opens the contact editor for a new contact or the chosen one, deletes a
// contact and exports the grid.
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ButtonBar;
class ListaGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The search statement for a typed text (trimmed and upper-cased): "*" is the user's wildcard,
// otherwise the text matches from the start of the name or nickname. The text goes through SqlQuote.
QString MontaBuscaContatos(const QString& texto);

class frmListContatos : public Form {
    Q_OBJECT
public:
    struct LinhaContato {
        long id = 0;
        QString nome, apelido, cargo, telefone, empresa;
        long idEmpresa = 0; // the company the list shows it under
    };

    frmListContatos();

    void cmdBuscar_Click();
    void BuscaContatos(const QString& strContato);
    void botaoClicado(const QString& chave);

    const QVector<LinhaContato>& linhas() const { return m_linhas; }
    ListaGrid* grid() const { return GridEX1; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXContatos();
    void Excluir_Contato();
    void abreContato();
    void abreEditor(long acao, long id);

    QLineEdit* txtContato;
    QPushButton* cmdBuscar;
    QLabel* Label8;
    QToolButton* imgExcel;
    ButtonBar* ButtonBar1;
    ListaGrid* GridEX1;
    QVector<LinhaContato> m_linhas;
};
