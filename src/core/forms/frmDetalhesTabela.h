#pragma once
// "Detalhes da Tabela": the raw-row viewer. Shows every column of one row as text (modDetalhesTabela)
// with the table and the condition it was read with. The boxes only show: nothing typed into the
// window is read back or stored.
#include "core/forms/Form.h"
#include "core/db/Connection.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

class frmDetalhesTabela : public Form {
    Q_OBJECT
public:
    frmDetalhesTabela();

    QGroupBox* fraDados;
    QLineEdit* txtTabela;
    QLineEdit* txtCondicao;
    QPlainTextEdit* txtDetalhes;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
};

// Opens a fresh viewer modal on the first row of `tabela` matching `condicao` and returns when the user
// closes it. The table and the condition come from the calling screen (a constant and its record id).
void MostraDetalhesTabela(db::Connection* conexao, const QString& tabela, const QString& condicao);

// After a failed portal read: when the connection reports errors, tells the user and unloads the form.
void VerificaErroConexao(db::Connection* conexao, Form* form);
