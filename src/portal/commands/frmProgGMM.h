#pragma once
// "Configuração da Memória de Massa": which groups of quantities (demands, voltages, currents, powers,
// consumption) the gateway records in its mass memory, for every point numbered up to 32 (SID 0) or for
// the point whose SUBDEVICEID is SID. Points 1-16 take register 7099 + n (demands + 8 × powers, one
// word); the others 20028 + (n - 17) × 60 (all five bits, one 32-bit value). All points are queued in one
// portal transaction, or none. Firmware below 3318 cannot apply.
//
// Opening: the gateway editor's "&Gravação da Memória de Massa" (SID 0) and the point window's
// "Configura memória de massa" (the point's SUBDEVICEID, never 0: a point without a number is not
// configured alone): load it, SetParam(serial, CONTROLLERID, firmware, SID), hand it the serial number
// and the point as read (EntregaValor), exec(). "&Aplicar" reads the points and queues their commands
// in one transaction, after what it was handed is read again: a gateway with another serial number
// now, or a point moved to another gateway or renumbered, gets no command and the user is told.
#include "core/forms/Form.h"

class QCheckBox;
class QPushButton;

class frmProgGMM : public Form {
    Q_OBJECT

public:
    frmProgGMM();

    Q_INVOKABLE void SetParam(long SerialNumber, long ControllerId, long Versao, long SID);
    // True when the commands were queued (the dialog then closes).
    bool cmdSalvar_Click();

    QCheckBox* chkLog[5];
    QPushButton* cmdSalvar;

private:
    long m_serial = 0, m_controllerId = 0, m_versao = 0, m_sid = 0;
};
