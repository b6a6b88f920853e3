#pragma once
// "Alteração de Senha": the logged-in user changes the password, giving the old one.
#include "core/forms/Form.h"
#include "core/db/Connection.h"

class QLineEdit;
class QPushButton;

class frmMudaSenha : public Form {
    Q_OBJECT
public:
    frmMudaSenha();

    // The business connection the change runs on.
    void RecebeConexaoBD(db::ConnectionPtr DBX);

    QLineEdit* txtUsuario;
    QLineEdit* txtSenhaVelha;
    QLineEdit* txtSenhaNova;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Activate() override;

private:
    void cmdSalvar_Click();

    db::ConnectionPtr m_conexao;
    int m_ativacoes = 0;
};
