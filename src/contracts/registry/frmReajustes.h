#pragma once
// "Cálculo de Reajustes": readjusts a value by hand between two dates by an index and a frequency
// (CalculaIndiceReajuste) and shows the readjustment in percent and the readjusted value, and, when
// the series lacks months of the window, a notice naming them (0,00 then means "could not compute",
// not "no readjustment"). Shows only;
// nothing is stored or handed back. Opened modal through ExibeFormReajustes (the main menu's
// "Reajustes", the contract editors' readjustment buttons).
#include "core/forms/Form.h"

#include <QDateTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Loads the calculator with a value, two dates and the index and frequency codes (list positions),
// shows it modal and returns when it is closed.
void ExibeFormReajustes(double valor, const QDateTime& inicio, const QDateTime& fim, int indice, int frequencia);

class frmReajustes : public Form {
    Q_OBJECT
public:
    frmReajustes();

    // What ExibeFormReajustes hands over before the show (also called by name by the main menu).
    Q_INVOKABLE void RecebeDadosReajuste(double valor, QDateTime inicio, QDateTime fim, int indice, int frequencia);
    // Computes and shows the result; a start or end text that is not a date is told and nothing changes.
    void cmdCalcular_Click();

    QLineEdit* txtValOriginal;
    QLineEdit* txtDataInicio;
    QLineEdit* txtDataFinal;
    QComboBox* cboIndiceReaj;
    QComboBox* cboFreqReaj;
    QPushButton* cmdCalcular;
    QLabel* lblReajuste;
    QLabel* lblValAtual;
    // Says why no readjustment could be computed ("Série ... incompleta: faltam ..."); empty otherwise.
    QLabel* lblAviso;

    // Each activation computes again (the series may have been completed meanwhile).
    void Form_Activate() override;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void saiValor();

    bool m_calculadoAoExibir = false;
};
