#pragma once
// "Histórico do Gateway": the logistic history of one gateway (its occurrences above 10000, one dated
// line each) and the marking of its defects (CONTROLLERS.PERDATOTAL, code set DefeitoGateway). Marking
// the first defect records the total loss (10010); clearing every defect withdraws it again.
//
// Opening: load it, RecebeControllerID(id), RecebeSerialNumber(serial), exec().
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

// DefeitoGateway: the named bits of PERDATOTAL; bits 4 to 15 carry no name but are kept.
enum DefeitoGateway : long { dgFonte = 1, dgRS485 = 2, dgEthernet = 4, dgIntermitente = 8 };

// The text of one logistic occurrence (after its date); `nomeEmpresa` stands for the trade name of
// the company of P1, `serialOutro` for the numeric value of P2.
QString TextoOcorrenciaLogistica(long codigo, const QString& nomeEmpresa, long serialOutro, const QVariant& p1,
                                 const QVariant& p2, const QVariant& p3);
// The whole history of a gateway by serial number, oldest first, one line (CR LF) per occurrence.
// `consultou` false when the occurrences, or the name of a company one of them names, could not be
// read: the text is then what could be read.
QString BuscaHistGW(long serialNumber, bool* consultou);

class frmHistoricoGW : public Form {
    Q_OBJECT
public:
    frmHistoricoGW();

    Q_INVOKABLE void RecebeControllerID(long ControllerId);
    Q_INVOKABLE void RecebeSerialNumber(long NumeroSerie);

    // The code the ticked boxes make.
    long CodigoMarcado() const;
    void cmdSalvar_Click();
    // Prints the window as shown.
    bool ImprimeJanela(QPrinter& impressora);

    QLineEdit* txtSerialNumber;
    QLineEdit* txtNomeGW;
    QPlainTextEdit* txtHistorico;
    QGroupBox* frmPT;
    QVector<QCheckBox*> chkDefeito;
    QPushButton* cmdSalvar;
    QPushButton* cmdPrinter;

protected:
    void Form_Activate() override;

private:
    long m_controllerId = 0;
    long m_serialNumber = 0;
    long m_codigoAbertura = 0;
    long m_codigoAtual = 0;
    // Whether each code could be read: a save over a code that could not stores nothing.
    bool m_leuAbertura = false;
    bool m_leuAtual = false;
    // Whether the history shown, and the gateway's name over it, were read whole: what was not is not
    // printed.
    bool m_historicoLido = false;
    bool m_nomeLido = false;
};
