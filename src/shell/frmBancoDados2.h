#pragma once
// "Localização dos Bancos de Dados": where the business and portal databases are and how to log in to
// them (section "S Q L" of KPZ.ini, passwords kept in Base64), and the ERP connection test.
//
// Shown modal by OpenDB after a failed opening and by the menu entry "Bancos de Dados" (also with
// nobody logged in, so a workstation pointed at a wrong database can be mended); the caller reads
// SalvouBDs afterwards (True: the locations were saved, try again) and unloads the dialog. "Ok" and
// "Cancelar" only hide it; the close box unloads it with SalvouBDs False.
//
// Stored passwords are never shown: their boxes start empty and a typed password replaces the
// stored one. An administrator (all rights) also sees the ERP row, where the ERP password is set.
#include "core/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmBancoDados2 : public Form {
    Q_OBJECT
public:
    frmBancoDados2();

    bool SalvouBDs = false;

    QLineEdit* txtBDqvr;
    QLineEdit* txtUSERqvr;
    QLineEdit* txtWORDqvr;
    QLineEdit* txtBDweb;
    QLineEdit* txtUSERweb;
    QLineEdit* txtWORDweb;
    QLabel* Label1; // "Banco Remoto:"
    QLabel* lblBaaN; // "ERP (BaaN):"
    QLineEdit* txtBDbaan;
    QLineEdit* txtUSERbaan;
    QLineEdit* txtWORDbaan;
    QPushButton* cmdBaaN;
    QPushButton* cmdCancelar;
    QPushButton* cmdSalvar;

    // Whether the portal row (label and its three boxes) is shown.
    bool linhaPortalVisivel() const { return m_linhaPortal; }
    // Whether the ERP row is shown (only to a user with all rights).
    bool linhaERPVisivel() const { return m_linhaERP; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void cmdSalvar_Click();
    void cmdCancelar_Click();
    void cmdBaaN_Click();
    void mostraLinhaPortal(bool visivel);

    bool m_linhaPortal = true;
    bool m_linhaERP = false;
};
