#pragma once
// "Configuração Geral" of one gateway: its name (registers 7859-7874), its logging interval (7501,
// hours × 100 + minutes) and the end-of-interval occurrence (7508, firmware above 3077). Shows what
// PROGGERAL last recorded, sends what changed and records the values, all in one portal transaction.
//
// Opening (the gateway editor's "&Geral..."): load it, SetParam(serial, CONTROLLERID, firmware), exec().
#include "core/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmProgGeral : public Form {
    Q_OBJECT

public:
    frmProgGeral();

    Q_INVOKABLE void SetParam(long SerialNumber, long ControllerId, long Versao);
    // True when the commands were queued (the dialog then closes).
    bool cmdAplicar_Click();

    QLineEdit* txtNome;
    QComboBox* comboHoras;
    QComboBox* comboMinutos;
    QCheckBox* chkOcoInt;
    QPushButton* cmdAplicar;

protected:
    void Form_Load() override;

private:
    void CarregaDados(long ControllerId);

    long m_serial = 0, m_controllerId = 0, m_versao = 0;
    QString m_nome;
    long m_horas = 0, m_minutos = 0, m_ocoInt = 0;
    bool m_lida = false; // the gateway's programming row was read
};
