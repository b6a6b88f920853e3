#pragma once
// "Recupera memória de massa": asks one gateway to send again the mass memory of a period (register
// 7697, two 32-bit values: start and end in the gateways' time base).
//
// Opening (the gateway editor's "Recuperar &Memória de massa..."): load it, SetParam(serial,
// CONTROLLERID, firmware), exec().
#include "core/forms/Form.h"

class QLineEdit;
class QPushButton;

class frmProgMemoriaMassa : public Form {
    Q_OBJECT

public:
    frmProgMemoriaMassa();

    Q_INVOKABLE void SetParam(long SerialNumber, long ControllerId, long Versao);
    // True when the request was queued (the dialog then closes).
    bool cmdSalvar_Click();

    QLineEdit* txtdataInicial;
    QLineEdit* txtDataFinal;
    QPushButton* cmdSalvar;

private:
    long m_serial = 0, m_controllerId = 0;
};
