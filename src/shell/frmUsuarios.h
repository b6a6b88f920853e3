#pragma once
// "Dados do Usuário": the editor of one program user (a row of QVR_AUTORES), opened modal by the user
// list for a new user (id 0) or for the row the person chose. Saves straight on the connection it was
// given; the password is stored only as its digest (KPZ_MD5) and never shown.
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"
#include "core/db/Connection.h"
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmUsuarios : public Form {
    Q_OBJECT
public:
    frmUsuarios();

    void RecebeConexaoBD(db::ConnectionPtr DBX);
    // The user being edited; 0 for a new user.
    void DefineIDUser(long lngIdUser);
    // The franchise code stored for the user: selected in cboLogotipo when listed, and kept on saving
    // when the franchise list could not be read (so the user is not moved to "no franchise").
    void DefineCodigoEmpresa(long codigo);

    QLabel* imgBanner;
    QLabel* lblTitulo;
    QGroupBox* fraDados;
    QLineEdit* txtCodigoUser;
    QLabel* lblEmpresa;
    QComboBox* cboLogotipo;
    QLineEdit* txtNomeUsuario;
    QLineEdit* txtEmail;
    QLineEdit* txtSenhaUsuario;
    QLineEdit* txtPathOfertas;
    QLineEdit* txtDireitosUsuario;
    QCheckBox* chkAdmin;
    QFrame* fraBotoes;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void cmdSalvar_Click();
    // The checks of the typed input before a save, each refusal told with the focus on its box: a name
    // that is not blank, a password for a new user, names and passwords the digest can hold, rights a
    // whole number of 0 to 65535.
    bool ValidaDados();
    // The checks against what is stored, inside the save's transaction on `conexao` (their reads held
    // until it ends): the user still there, the name no other active user's in any letter case, a new
    // password for a renamed user, the last user with every right keeping them. "" when the save may go
    // on; else the refusal, to tell once the transaction is over, with the box it puts the focus on in
    // `foco` (none for a user deleted meanwhile). Throws db::DbError when they cannot be read.
    QString recusaGuardada(db::Connection& conexao, QWidget*& foco);
    bool recusa(const QString& mensagem, QWidget* foco);
    void MostraDetalhes();
    // The company a save gives the user.
    long codigoEmpresa() const;
    // The INSERT of a new user.
    // The rights typed: a whole number of 0 to 65535; nothing for an empty box or any other text.
    std::optional<long> direitosDigitados() const;
    QString SqlNovoUsuario(const QString& digest) const;
    // A stored user's columns as the boxes say them (the password only once one was typed).
    QList<ColunaRegistro> colunas(const QString& digest) const;

    db::ConnectionPtr m_conexao;
    long m_idUser = 0;
    long m_codigoEmpresa = 0;
    bool m_franquiasLidas = false;
    bool m_senhaDigitada = false;
    std::optional<InstantaneoRegistro> m_instantaneo;   // a stored user as the opener filled the boxes
    QString m_nomeLido;                                 // the name the opener filled in: the new digest's salt
};
