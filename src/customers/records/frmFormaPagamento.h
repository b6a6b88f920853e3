#pragma once
// "Dados da Forma de Pagamento": adds a row to QVR_FORMAS_PAGTO from the "Outros..." entry of a combo (see DialogoCadastroRapido.h).
#include "customers/records/DialogoCadastroRapido.h"

class frmFormaPagamento : public DialogoCadastroRapido {
    Q_OBJECT
public:
    frmFormaPagamento();
};
