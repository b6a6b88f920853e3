#pragma once
// "Transferência de Dados entre Pontos de Medição": moves (transfer) or copies one measurement point's
// stored data to another point of the portal. The two points are chosen in the search dialog
// frmLocalizaSub, which answers through the property `cid`; "&Trocar" runs TrocaSUBs
// (modTransfDados.h) in one portal transaction and tells the outcome.
#include "core/forms/Form.h"

#include <QDateTime>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmTransfDados : public Form {
    Q_OBJECT
    // Written by the search dialog: the chosen point, or 0 for "Desmarca".
    Q_PROPERTY(long cid READ cidAtual WRITE RecebeCid)

public:
    frmTransfDados();

    long cidAtual() const { return m_cid; }
    void RecebeCid(long id);

    // Opens the search dialog for the old (0) or the new (1) point.
    void imgBuscaGW_Click(int indice);
    void cmdSalvar_Click();
    long pontoAntigo() const { return m_antigo; }
    long pontoNovo() const { return m_novo; }

    QLabel* lblGW1;
    QLabel* lblSN1;
    QLabel* lblGW2;
    QLabel* lblSN2;
    QToolButton* imgBuscaGW0;
    QToolButton* imgBuscaGW1;
    QComboBox* cboTranfDados;
    QLabel* lblDtInicial;
    QLineEdit* txtDtInicial;
    QLabel* lblDtFinal;
    QLineEdit* txtDtFinal;
    QPushButton* cmdSalvar;
    QGroupBox* frmTransf;
    QGroupBox* frmCopiaDados;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void AjustaTipoTransferencia();
    void AtualizaPontosSelecionados();

    long m_antigo = 0;
    long m_novo = 0;
    long m_cid = 0;
    bool m_respondeu = false;
};
