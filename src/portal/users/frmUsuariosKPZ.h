#pragma once
// "Dados do Usuário Zentrova": one user of the customers' portal (portal table Usuarios): login name,
// password digest, type, contact data and temporary-access limit, with the last access, the access
// count, the point the user is confined to and the user's groups. Opened modal by the portal user
// list (frmListaUsersKPZ::ExibeFormUsuario), which fills it; "Salvar" writes the row and closes it.
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

#include "core/db/Recordset.h"
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmUsuariosKPZ : public Form {
    Q_OBJECT
public:
    frmUsuariosKPZ();

    void DefineIDUser(long lngIdUser);
    // Sets the type list and the telemetry box from a stored mask.
    void DefineTipoUsuario(long lngTipoUser);
    // Fills the editor from the user's row ("SELECT * FROM Usuarios ..."), as the list does before showing it.
    void MostraUsuario(const db::Recordset& rs);
    // Writes the user; false (after telling the user why) when nothing was written.
    [[nodiscard]] bool Salva();

    long IDUsuario() const { return lngIDUserKPZ; }
    long TipoUsuario() const { return lngTipoUserKPZ; }

    QLabel* Label30;
    QLabel* lblID;
    QGroupBox* frmEmpresa;
    QLineEdit* txtNomeUsuario;
    QLineEdit* txtSenhaUsuario;
    QLineEdit* txtEmail;
    QComboBox* cboTipoUser;
    QCheckBox* chkTelemed;
    QLineEdit* txtFullName;
    QLineEdit* txtEmpresa;
    QLineEdit* txtDepto;
    QLineEdit* txtTelefone;
    QLabel* lblDireitos;
    QLineEdit* txtDireitosUsuario;
    QGroupBox* frmRestricoes;
    QCheckBox* chkTempUser;
    QLineEdit* txtDataSenha;
    QGroupBox* frmAcessos;
    QLabel* lblUltAcesso;
    QLabel* lblNumAcessos;
    QPushButton* cmdGruposKPZ;
    QPushButton* cmdSalvar;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cboTipoUser_Click();
    void cmdGruposKPZ_Click();
    void MostraLinhaCrua();
    // A stored user's columns as the boxes say them (the digest only when the password changes).
    QList<ColunaRegistro> colunas(const std::optional<QString>& digest) const;

    long lngIDUserKPZ = 0;
    long lngTipoUserKPZ = 0;
    bool bolSenhaAlterada = false;
    bool bolMenuTelemetria = false;
    bool bolUsuarioGerente = false;
    bool bolUsuarioAdmin = false;
    bool bolUsuarioBasico = false;
    bool bolUsuarioRestrito = false;
    // The name as read, which the stored digest was made from.
    QString m_nomeLido;
    std::optional<InstantaneoRegistro> m_instantaneo;   // the user as the editor showed it once loaded
};
