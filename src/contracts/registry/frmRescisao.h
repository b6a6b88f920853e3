#pragma once
// "Rescisão de Contrato": asks a contract's rescission date (the contract editors), or, captioned
// "Data de Faturamento" with its invoice-number box shown, a billing date (production-order and
// service-order billing). The caller loads it, may call RecebeDataRescisao, setWindowTitle and
// MostraNotaFiscal(true), exec()s it, reads SalvouRescisao and txtDataRescisao (txtNotaFiscal),
// then unloads it. An empty or invalid date is refused with "Data inválida !!!".
#include "contracts/registry/DialogoDataContrato.h"

class frmRescisao : public DialogoDataContrato {
    Q_OBJECT
    Q_PROPERTY(bool SalvouRescisao READ salvou)
public:
    frmRescisao();

    // The date proposed when the dialog shows (without its time of day); today by default.
    Q_INVOKABLE void RecebeDataRescisao(const QDateTime& dtaAux);
    // Shows or hides the invoice-number box and its label (hidden at load).
    Q_INVOKABLE void MostraNotaFiscal(bool mostra);

    bool SalvouRescisao() const { return salvou(); }

    QLineEdit* txtDataRescisao;
    QLabel* lblNotaFiscal;
    QLineEdit* txtNotaFiscal;
};
