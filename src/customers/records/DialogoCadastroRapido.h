#pragma once
// The quick-add dialogs behind the "Outros..." entries of the company forms' combos (frmGrupos,
// frmRamoAtividade, frmFormaPagamento) are one design over different tables and texts. The owning
// form loads the dialog, calls RecebeFormOrigem with its OrigemForm code and shows it modal; the
// dialog adds the typed name to its table and hands the new key and name back through the owner's
// call-back, found by the origin code. Owners declare their call-back Q_INVOKABLE with the signature
// (long key, const QString& name), e.g. `Q_INVOKABLE void GrupoNovo(long, const QString&);`.
#include "core/forms/Form.h"

#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct DefinicaoCadastroRapido {
    QString nomeForm;           // frmGrupos
    QString titulo;             // window caption
    QString cabecalho;          // heading label
    QString moldura;            // frame around the text box
    QString nomeCaixa;          // txtNomeGrupo
    QString tabela;             // QVR_GRUPOS
    QString consulta;           // look-up that reads the stored row back, followed by the quoted name's text and "'"
    QString colunaNome;         // column written, and tested for the name in the transaction that writes it
    QString colunaChave;        // key read back
    QString perguntaEmBranco;   // blank-name question
    QString mensagemDuplicado;  // duplicate message
    QString logErro;            // log text before the description
    QString retorno;            // name of the owners' call-back (GrupoNovo, ...)
    QList<short> origens;       // origin codes that have a call-back
    // Optional, for dialogs that differ from the plain name tables:
    bool maiusculas = false;    // the name is stored in upper case
    QString colunasExtras;      // further columns of the insert (", AUT_STATUS, Direitos_User")
    QString valoresExtras;      // their constant values (", 1, 0")
    // Forms answered whenever they are loaded, in this order, whatever the origin code (a dialog whose
    // owners do not pass one). Each declares the call-back `retorno`.
    QStringList donos;
    // The most characters the name box takes: no more than the name's column stores, so a longer name
    // is never refused by the server after it was typed.
    int tamanhoNome = 60;
};

class DialogoCadastroRapido : public Form {
    Q_OBJECT
public:
    explicit DialogoCadastroRapido(DefinicaoCadastroRapido definicao);

    // The owning form's OrigemForm code; call after loading and before showing.
    void RecebeFormOrigem(short NumeroForm);
    short origem() const { return m_origem; }
    const DefinicaoCadastroRapido& definicao() const { return m_def; }

    void cmdSalvar_Click();
    void cmdCancelar_Click();

    QLabel* Label1;
    QGroupBox* Frame1;
    QLineEdit* caixaNome;   // objectName from the definition (txtNomeGrupo, txtNomeRamo, txtFormaPagto)
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Calls the owner's call-back of the current origin, when it has one and is loaded.
    void devolve(long chave, const QString& nome);

    DefinicaoCadastroRapido m_def;
    short m_origem = -1;
};

// Loads the quick-add dialog `nomeForm`, gives it the owner's origin code and shows it modal; false
// when it could not be loaded.
bool AbreCadastroRapido(const QString& nomeForm, short origem);

// The owning form of an origin code ("" for a code without one).
QString FormDaOrigem(short origem);

// The name as the quick-add dialogs store it: trimmed, without apostrophes, "+", "%" and double quotes.
QString LimpaNomeCadastro(const QString& texto);
