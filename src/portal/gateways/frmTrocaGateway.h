#pragma once
// "Troca Avulsa de Gateways": swaps one gateway for another outside a service order. The old and the
// new gateway are chosen through the gateway picker (origin 5, every gateway without a defect); the
// swap itself is the portal's (TrocaGWs). When it worked and a contract holds the new gateway, the
// occurrences 10002 (new gateway) and 10004 (old gateway) name that contract's company.
//
// Opening: the main menu loads it and shows it modal; nothing is handed in. The picker writes its
// answer into the property `cid`.
#include "core/forms/Form.h"

class QLabel;
class QPushButton;
class QToolButton;

class frmTrocaGateway : public Form {
    Q_OBJECT
    Q_PROPERTY(long cid MEMBER cid)

public:
    frmTrocaGateway();

    // Hand-back slot of the picker: the chosen gateway, 0 for "Desmarca GW".
    long cid = 0;

    long idAntigo() const { return m_idAntigo; }
    long idNovo() const { return m_idNovo; }

    // Choose a side: 0 the old gateway, 1 the new one (what the side's picture and lines do).
    void EscolheGateway(int lado);
    // Redraws both sides and the state of "&Trocar"; with `avisa`, says when both sides are the same.
    void AtualizaTela(bool avisa);
    void cmdSalvar_Click();

    QLabel* lblGW1;
    QLabel* lblSN1;
    QLabel* lblGW2;
    QLabel* lblSN2;
    QToolButton* imgBuscaGW0;
    QToolButton* imgBuscaGW1;
    QPushButton* cmdSalvar;

protected:
    void Form_Activate() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    long m_idAntigo = 0;
    long m_idNovo = 0;
    bool m_voltouDoPicker = false;
};
