#pragma once
// "Grupos na Zentrova": the portal's groups of measurement points, either every group whose name
// matches the search box (search mode) or the groups one portal user belongs to, with the user's
// rights in each (user mode). A double-click opens the group report on that group. Franchise logins
// (owner code above 2) see only their own groups in both modes.
#include "core/forms/Form.h"

#include <QVector>

class ListaGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

struct GrupoPortal {
    long CodigoGrupo = 0;
    QString NomeGrupo;
    int Permissao = 0;  // user mode only
};

class frmListaGruposKPZ : public Form {
    Q_OBJECT
public:
    // The main menu's single window; another window (a modal request while that one is open) is
    // created under a name of its own.
    explicit frmListaGruposKPZ(const QString& nome = QStringLiteral("frmListaGruposKPZ"));
    // The window for a modal request of another window: the registered one when it is not loaded,
    // else a second one ("frmListaGruposKPZModal"), so the menu's list stays as it is. The caller
    // shows it and unloads it. None (the user told) while that second one is open further back on the
    // road that asks again.
    static frmListaGruposKPZ* JanelaModal();

    // 0 or less: search mode; otherwise the groups of that portal user, whose name is shown. The list
    // is read when the window is activated.
    Q_INVOKABLE void DefineUsuario(long IDUsuario, const QString& Nome_Usuario);
    // Reads the list again.
    void BuscaGruposKPZ();

    long IDUsuarioWeb() const { return lngIDUsuarioWeb; }
    const QVector<GrupoPortal>& Grupos() const { return arrGrupos; }
    // The statement of the current mode and search text.
    QString SqlGrupos() const;

    QLabel* lblTitulo;
    QGroupBox* fraLocalizar;
    QLineEdit* txtNomeGrupoKPZ;
    QPushButton* cmdBuscar;
    QGroupBox* fraUsuario;
    QLabel* lblNomeUsuario;
    ListaGrid* GridEX1;
    QToolButton* imgExcel;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXGrupos();
    void AbreGrupo(int registro);

    long lngIDUsuarioWeb = 0;
    QVector<GrupoPortal> arrGrupos;
};
