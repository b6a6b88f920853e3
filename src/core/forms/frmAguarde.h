#pragma once
// The wait box: a small modeless window that long operations show while they work, with a progress
// line and a "Sair" button that raises bolCancelaBusca. Loaded, changed and unloaded through
// modAguarde (MostraAguarde, MostraAndamento, OperacaoLonga) or by a screen through the registry.
#include "core/forms/Form.h"

class QLabel;
class QPushButton;

class frmAguarde : public Form {
    Q_OBJECT

public:
    frmAguarde();

    QLabel* Label1 = nullptr;        // "Aguarde !!!"
    QLabel* Label2 = nullptr;        // progress text
    QPushButton* cmdSair = nullptr;  // raises the cancel flag

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    void closeEvent(QCloseEvent* e) override;
};
