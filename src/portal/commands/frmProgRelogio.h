#pragma once
// "Relógio do gateway": how one gateway keeps its clock (mode, register 7846; synchronisation with the
// utility, 7857), recorded in PROGGERAL with its commands in one portal transaction, and a one-off
// relative adjustment in minutes (7696, firmware above 3262).
//
// Opening (the gateway editor's "&Relogio..."): load it, SetParam(serial, CONTROLLERID, firmware), exec().
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmProgRelogio : public Form {
    Q_OBJECT

public:
    frmProgRelogio();

    Q_INVOKABLE void SetParam(long SerialNumber, long ControllerId, long Versao);
    // True when the commands were queued (the dialog then closes).
    bool cmdAplicar_Click();
    // True when the dialog closed (nothing to send, or the adjustment queued).
    bool cmdRelativo_Click();

    QRadioButton* optAuto[4];
    QCheckBox* chkAjusteQuartoHora;
    QPushButton* cmdAplicar;
    QPushButton* cmdRelativo;
    QLineEdit* txtrelativo;

private:
    void CarregaDados(long ControllerId);

    long m_serial = 0, m_controllerId = 0;
    long m_modo = 0, m_sinc = 0;
    LinhasCarregadas m_linhas; // the programming row as read, or that there was none
};
