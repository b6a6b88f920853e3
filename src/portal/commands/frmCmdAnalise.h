#pragma once
// "Análise de medições - Período": the period and the recipients of the measurement analysis of a
// portal group. The group report loads it, calls SetCommand, shows it modal and reads GetCommand: the
// start, the end and the recipient text; after the dialog was closed by its close box (or any way but
// "&Agendar Tarefa") the dates are invalid and the recipient text is "cancel".
#include "core/forms/Form.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmCmdAnalise : public Form {
    Q_OBJECT
public:
    frmCmdAnalise();

    void SetCommand(const QString& GwName, long GwId, const QString& Email);
    void GetCommand(QDateTime& di, QDateTime& df, QString& Email) const;

    void cmdSalvar_Click();
    void reject() override;

    QLabel* lblNomeGw;
    QLabel* lblIdGw;
    QLineEdit* txtdataInicial;
    QLineEdit* txtDataFinal;
    QPlainTextEdit* txtEmail;
    QPushButton* cmdSalvar;

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Cancela();

    QDateTime dtaInicial, dtaFinal;
    QString strEmail;
    bool bolConfirmado = false;
};
