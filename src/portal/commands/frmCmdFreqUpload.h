#pragma once
// "Freqüência de Upload": the upload period of the gateways of a portal group and the daily window in
// which they do not connect. The group report loads it, calls SetCommand, shows it modal and reads
// GetCommand: the payload of registers 26408 to 26410, or "" when the dialog was closed without "Salvar".
#include "core/forms/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmCmdFreqUpload : public Form {
    Q_OBJECT
public:
    frmCmdFreqUpload();

    void SetCommand(const QString& GwName, long GwId);
    QString GetCommand() const { return strComando; }
    // The payload: register 26408, three registers, the period as hours x 100 + minutes, the hours
    // (x 100) at which the window without connections starts and ends.
    static QString MontaComandoUpload(long horas, long minutos, long desliga, long liga);

    void cmdSalvar_Click();

    QLabel* lblNomeGw;
    QLabel* lblIdGw;
    QComboBox* comboHoras;
    QComboBox* comboMinutos;
    QComboBox* comboDesliga;
    QComboBox* comboLiga;
    QPushButton* cmdSalvar;

protected:
    void Form_Load() override;

private:
    QString strComando;
};
