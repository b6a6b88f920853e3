#pragma once
// "Introdução de Faturas de Energia Elétrica": the figures of one monthly electricity bill of a
// measurement point, typed as the utility printed them, stored as one FATURAS_MENSAIS row with the
// month's peak and off-peak quarter hours, the reactive-charge sums, the total without ICMS and the
// ideal contracted-demand ranges. Opened by the point maintenance window: load, set lngSubstationId,
// exec().
#include "core/forms/Form.h"

#include <QVector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmIntFaturas : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngSubstationId MEMBER lngSubstationId)

public:
    // Rows of the bill: 0-11 have a quantity and an amount, 12 (ICMS) and 13 (total) an amount only;
    // rows 7-11 are kept but not shown.
    static constexpr int kLinhas = 14;
    static constexpr int kLinhasComQuantidade = 12;

    frmIntFaturas();

    long lngSubstationId = 0;

    void LimpaCamposFatura();
    void cmdLimpar_Click();
    void cmdGravar_Click();

    bool pontoLido() const { return m_pontoLido; }
    double toleranciaUsada() const { return m_tolerancia; }

    QGroupBox* frmPontoMedicao;
    QLabel* lblPontoMedicao;
    QLabel* lblNomeControlador;
    QGroupBox* frmDadosFatura;
    QLineEdit* txtData;
    QVector<QLabel*> lblGrandeza;
    QVector<QLineEdit*> txtGrandeza;   // rows 0-11
    QVector<QLineEdit*> txtReais;      // rows 0-13
    QPushButton* cmdLimpar;
    QPushButton* cmdGravar;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void focaData();

    QString m_nomePonto, m_nomeFantasia, m_nomeControlador;
    short m_tipoTarifa = 0;
    long m_idConcessionaria = 0;
    double m_demandaForaPonta = 0, m_demandaPonta = 0;
    double m_tolerancia = 0;
    bool m_pontoLido = false;
};
