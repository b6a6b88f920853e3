#pragma once
// "Recuperação de memória de massa": the period whose mass memory the gateways of a portal group must
// send again. The group report loads it, calls SetCommand, shows it modal and reads GetCommand: the
// payload of register 7697 (start and end as seconds since 1980, high word first), or "" when the
// dialog was closed without "Salvar".
#include "core/forms/Form.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QPushButton;

class frmCmdRecuperaMM : public Form {
    Q_OBJECT
public:
    frmCmdRecuperaMM();

    void SetCommand(const QString& GwName, long GwId);
    QString GetCommand() const { return strComando; }
    // The payload for a period; "" when an instant does not fit the gateways' 32-bit second count.
    static QString MontaComandoMM(const QDateTime& inicio, const QDateTime& fim);

    void cmdSalvar_Click();

    QLabel* lblNomeGw;
    QLabel* lblIdGw;
    QLineEdit* txtdataInicial;
    QLineEdit* txtDataFinal;
    QPushButton* cmdSalvar;

protected:
    void Form_Load() override;

private:
    QString strComando;
};
