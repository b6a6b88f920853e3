#pragma once
// "O que você quer imprimir ?": the company editor's print chooser. BotaoTipoPrint: 0 nothing chosen,
// 1 shipping label, 2 full company sheet. A choice hides the form; the editor reads it and unloads it.
#include "core/forms/Form.h"

class QPushButton;

class frmTipoPrint : public Form {
    Q_OBJECT
    Q_PROPERTY(int BotaoTipoPrint MEMBER BotaoTipoPrint)
public:
    frmTipoPrint();

    int BotaoTipoPrint = 0;
    QPushButton* cmdCancelar;
    QPushButton* cmdTipoSAT[2];

protected:
    void Form_Load() override;
    bool Form_Unload() override;
};
