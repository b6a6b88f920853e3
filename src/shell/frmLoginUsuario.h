#pragma once
// "Gestrix - Controle de Acesso": the login. A successful "Ok" fills the login state (lngIDUsuario,
// strNomeUsuario, lngDireitosUsuario, strEmailUsuario, and the owner code and offers folder when the
// user has them) and closes; "Cancelar" closes and changes nothing.
#include "core/forms/Form.h"
#include "core/db/Connection.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmLoginUsuario : public Form {
    Q_OBJECT
public:
    frmLoginUsuario();

    // The business connection the dialog's lookup runs on.
    void RecebeConexaoBD(db::ConnectionPtr DBX);

    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;
    QLabel* lblSenhaInvalida;
    QLabel* imgSenhaInvalida;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cmdSalvar_Click();

    db::ConnectionPtr m_conexao;
};
