#pragma once
// "Programação de upload": how often one gateway connects to upload its data (permanent, or every 3 to
// 24 hours). Firmware below 400 or from 600 on takes register 26408 in hundredths of hours (300 to
// 2400); 400 to 599 takes register 7850 in hours.
//
// Opening (the gateway editor's "&Upload..."): load it, SetParam(serial, CONTROLLERID, firmware), exec().
#include "core/forms/Form.h"

class QComboBox;
class QPushButton;

class frmProgUpload : public Form {
    Q_OBJECT

public:
    frmProgUpload();

    Q_INVOKABLE void SetParam(long SerialNumber, long ControllerId, long Versao);
    // True when the command was queued (the dialog then closes).
    bool Command1_Click();

    QComboBox* cboConexao;
    QPushButton* Command1;

protected:
    void Form_Load() override;

private:
    void CarregaDados(long ControllerId);

    long m_serial = 0, m_controllerId = 0, m_versao = 0;
    long m_frequencia = 0;
    bool m_registroHoras100 = true;   // register 26408 (else 7850)
};
