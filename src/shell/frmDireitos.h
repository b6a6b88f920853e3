#pragma once
// "Direitos de Usuários": a rights mask as sixteen boxes, and a second panel that shows the
// installation configuration bits. Opened by the main window (own rights, discreet-mode switch), by
// the program-user editor and by the portal-user editor (both edit a mask).
#include "core/forms/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmDireitos : public Form {
    Q_OBJECT
public:
    frmDireitos();

    // Ticks the rights boxes from the number in txtDecimal (its leading number; none gives 0).
    void cmdSet_Click();

    QGroupBox* frameDireitos;
    QCheckBox* chkDireitos[16];
    QPushButton* cmdOK;
    QPushButton* cmdCFG;
    QLabel* Label3;
    QLineEdit* txtDecimal;
    QPushButton* cmdSet;
    QGroupBox* frameConfig;
    QCheckBox* chkConfig[16];
    QPushButton* cmdOK2;
    QPushButton* cmdDireitos;
    QPushButton* cmdDiscreto;
    QLabel* Label2;

protected:
    void Form_Load() override;

private:
    void cmdCFG_Click();
    void cmdDireitos_Click();
    void cmdOK_Click();
    void cmdOK2_Click();
    void cmdDiscreto_Click();
    void mostraTotal(QCheckBox* const (&caixas)[16]);
};

// Who opens the dialog decides what it offers.
enum class ModoDireitos {
    Menu,          // the main window: a view of the user's own rights and the discreet-mode switch
    Usuario,       // the program-user editor: "OK" writes the mask back into its rights box
    UsuarioPortal, // the portal-user editor: a view; nothing comes back
};

// The opening protocol every opener follows: load the dialog, put the mask into txtDecimal, tick the
// boxes, hide what the mode does not use, show it modal.
void ExibeDireitos(long mascara, ModoDireitos modo);
