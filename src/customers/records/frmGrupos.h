#pragma once
// "Dados do Grupo": adds a row to QVR_GRUPOS from the "Outros..." entry of a combo (see DialogoCadastroRapido.h).
#include "customers/records/DialogoCadastroRapido.h"

class frmGrupos : public DialogoCadastroRapido {
    Q_OBJECT
public:
    frmGrupos();
};
