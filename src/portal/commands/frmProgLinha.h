#pragma once
// "Programação linha N": the programming of one meter line (1 or 2) of a gateway, read from the portal's
// PROGMEDIDORES (never written here). "&O K" validates the boxes and queues, in one portal transaction,
// the meter constant (always) and every other value that differs from the stored one. Registers of line
// index i (0 or 1): name 22034+60i (16 words), constant 22004+60i, peak / off-peak demand 22006/22008,
// power factors 22014/22016, signal type 22020, ModBus address 22022, IP 22024 (4 values), all 32-bit
// but the name; mass-memory mask 7100+i (firmware above 3317).
//
// Opening (the gateway editor's "Linha &1..." / "Linha &2..."): load it, SetParam(serial, CONTROLLERID,
// firmware, line), exec().
#include "core/forms/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One line as PROGMEDIDORES keeps it (the defaults are those of a line without a row).
struct LinhaMedidor {
    QString nome;
    long dmaxp = 0, dmaxfp = 0;
    long fpmax = 0, fpmin = 0;   // signed hundredths: negative is capacitive
    double k = 1;
    long modelo = 0, node = 0;
    long ip[4] = {0, 0, 0, 0};
    long blockmm = 0;
};

class frmProgLinha : public Form {
    Q_OBJECT

public:
    frmProgLinha();

    Q_INVOKABLE void SetParam(long SerialNumber, long ControllerId, long Versao, long linha);
    // True when the commands were queued (the dialog then closes); false when a value was refused or the
    // writes failed (the dialog stays open).
    bool cmdOK_Click();
    // Double-click on a sign label: "I" becomes "C", anything else "I".
    static void AlternaIndCap(QLabel* rotulo);
    void cboTipoSU_Click();

    const LinhaMedidor& armazenada() const { return m_linha; }

    QLineEdit* txtNome;
    QLineEdit* txtConstMedidor;
    QLineEdit* txtDemP;
    QLineEdit* txtDemFP;
    QComboBox* cboTipoSU;
    QLineEdit* txtEndModBus;
    QLineEdit* txtIP;
    QLineEdit* txtFpMax;
    QLineEdit* txtFpMin;
    QLabel* lblIndCapMax;
    QLabel* lblIndCapMin;
    QGroupBox* frmMM;
    QCheckBox* chkLog0;
    QCheckBox* chkLog3;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void CarregaDados(long ControllerId, long linha);

    QLabel* m_lblModBus;
    QLabel* m_lblIP;
    long m_serial = 0, m_controllerId = 0, m_versao = 0, m_indice = 0;
    LinhaMedidor m_linha;
};
