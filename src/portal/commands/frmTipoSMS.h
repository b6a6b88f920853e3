#pragma once
// "Ocorrências do gateway": the last 100 occurrences a gateway reported to the portal (codes 1-9999,
// newest first, in words) and the SMS commands the portal's server can send it (status request,
// restart, immediate upload), queued as COMANDOS rows.
//
// Opening (the gateway editor's "S&MS"): load it, set the property ControllerSerialNumber, call
// RecebeNumTelefone with the gateway's phone text, exec() it. Every activation reads the list again.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class ListaGrid;
class QComboBox;
class QPushButton;

struct OcorrenciaSMS {
    QDateTime data;
    QString texto;
    long codigo = 0;
    long P1 = 0, P2 = 0, P3 = 0;
};

class frmTipoSMS : public Form {
    Q_OBJECT
    Q_PROPERTY(long ControllerSerialNumber MEMBER ControllerSerialNumber)

public:
    frmTipoSMS();

    long ControllerSerialNumber = 0;

    Q_INVOKABLE void RecebeNumTelefone(const QString& NumTelefone);
    void BuscaMensagens();
    // Double-click on the current row: the details of an SMS the gateway sent.
    void GridEX1_DblClick();
    // "Enviar já !!!": true when the command was queued (the window then closes).
    bool cmdEnviar_Click();

    const QVector<OcorrenciaSMS>& ocorrencias() const { return m_linhas; }
    QString telefone() const { return m_telefone; }

    QComboBox* cboTipoSMS;
    QPushButton* cmdEnviar;
    ListaGrid* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXSMS();

    QString m_telefone;
    QVector<OcorrenciaSMS> m_linhas;
};
