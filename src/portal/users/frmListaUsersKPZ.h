#pragma once
// "Usuários Zentrova": the users of the customers' portal, by name ("*" a wildcard), the users on-line
// in the last 16 minutes, or (group mode, set by the group report) the users with access to one
// portal group. New user, delete, the access report and the CSV export "KPZ_USERS"; a double-click
// opens the user editor. Franchise logins (owner code above 2) see only their own users, except in
// group mode.
#include "core/forms/Form.h"

#include <QPointer>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QuadroLista;
class ListaGrid;

struct UsuarioPortal {
    long CodigoUsuario = 0;
    QString NomeUsuario;
    QString SenhaMD5;  // never shown
    long TipoUsuario = 0;
};

class frmListaUsersKPZ : public Form {
    Q_OBJECT
public:
    explicit frmListaUsersKPZ(const QString& nome = QStringLiteral("frmListaUsersKPZ"));
    // The window for a modal request of another window: the registered one when it is not loaded,
    // else a second one ("frmListaUsersKPZModal"). The caller shows it and unloads it. None (the user
    // told) while that second one is open further back on the road that asks again.
    static frmListaUsersKPZ* JanelaModal();

    // Group mode: the members of that portal group, without the search and the button bar.
    Q_INVOKABLE void DefineModoGrupo(long IDGrupo);

    // The statement of a search: the name as typed, the on-line box, the group of group mode (0: none)
    // and the login's owner code.
    static QString SqlUsuarios(const QString& nome, bool onLine, long idGrupo, long codigoDono);
    void BuscaUsuarios();
    // The editor for a user id (0: a new user), modal; the list is read again afterwards.
    void ExibeFormUsuario(long id);
    void ExcluiUsuario();

    const QVector<UsuarioPortal>& Usuarios() const { return arrUsuariosKPZ; }
    // The user last clicked (key), 0 for none.
    long UsuarioEscolhido() const { return m_idEscolhido; }

    QLabel* Label8;
    QGroupBox* fraLocalizar;
    QLineEdit* txtNomeUserKPZ;
    QPushButton* cmdBuscar;
    QCheckBox* chkOnLine;
    QLineEdit* txtIDGrupo;
    ListaGrid* GridEX1;
    QuadroLista* quadro() const { return m_quadro; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXUsuarios();
    void ButtonBar1_Click(const QString& chave);
    void Escolhe(int registro);

    QuadroLista* m_quadro = nullptr;
    QVector<UsuarioPortal> arrUsuariosKPZ;
    // The chosen user by key: a new search does not make another user the chosen one.
    long m_idEscolhido = 0;
};
