#pragma once
// "Usuários": the list of the program's active users (QVR_AUTORES with AUT_STATUS 1), opened modeless
// from the main menu by a user with all rights. New and double-clicked users open in the editor
// frmUsuarios; deletion marks the chosen user inactive. Users of other franchises are not listed to a
// franchise's own session (owner code above 2).
#include "core/forms/Form.h"
#include "core/db/Connection.h"

#include <QVector>

class ButtonBar;
class ListaGrid;
class QLabel;
class QToolButton;

class frmListaUsers : public Form {
    Q_OBJECT
public:
    frmListaUsers();

    // The connection the list reads and deletes on, handed on to the editor.
    void RecebeConexaoBD(db::ConnectionPtr DBX);
    // Reads the list again (also on every activation).
    void BuscaUsuarios();

    QLabel* lblTitulo;
    ListaGrid* GridEX1;
    ButtonBar* ButtonBar1;
    QToolButton* imgExcel;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    struct Usuario {
        long id = 0;
        QString nome;
        long direitos = 0;
        bool administrador = false;
        QString pastaOfertas;
    };

    void ConfiguraGridEXUsuarios();
    void ExibeFormUsuario(long idUsuario);
    void ExcluiUsuario();
    void ButtonBar1_Click(const QString& chave);
    bool FechaSemAdministrador();
    // The listed user the person chose last, or -1 when that user is not (any more) in the list.
    int usuarioEscolhido() const;

    db::ConnectionPtr m_conexao;
    QVector<Usuario> m_usuarios;
    // The person's choice is kept by user id, so a reload or a new sort order never turns it into
    // another user; 0 while nobody is chosen.
    long m_idEscolhido = 0;
};
