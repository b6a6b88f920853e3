#pragma once
// "Dados do Ramo de Atividade": adds a row to QVR_RAMOATIVIDADE from the "Outros..." entry of a combo (see DialogoCadastroRapido.h).
#include "customers/records/DialogoCadastroRapido.h"

class frmRamoAtividade : public DialogoCadastroRapido {
    Q_OBJECT
public:
    frmRamoAtividade();
};
