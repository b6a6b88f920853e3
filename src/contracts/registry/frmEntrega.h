#pragma once
// "Entrega de Contrato": the delivery date of a contract whose first service line needs no gateway
// (monitoring and annex editors). The caller loads it, exec()s it, reads SalvouEntrega and
// txtDataEntrega (or DataEntrega()), and unloads it after its own save. An empty box means "no
// delivery date"; any other text must be a date ("Data inválida !!!").
#include "contracts/registry/DialogoDataContrato.h"

class frmEntrega : public DialogoDataContrato {
    Q_OBJECT
    Q_PROPERTY(bool SalvouEntrega READ salvou)
public:
    frmEntrega();

    bool SalvouEntrega() const { return salvou(); }
    // The date typed, or an invalid date when the box was left empty.
    QDateTime DataEntrega() const { return data(); }

    QLineEdit* txtDataEntrega;
};
