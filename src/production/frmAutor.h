#pragma once
// The author quick-add ("Dados do Autor") behind the "Outros..." entry of the author combos: it adds
// a person to QVR_AUTORES by name only (upper case, active, no rights, no password, so the new row
// can never log in) and answers AutorNovo(id, name) of every loaded author owner: frmOrdemProducao,
// frmFaturaOP, frmOrdemServico and frmOferta, in that order. Cancel answers (0, "").
#include "customers/records/DialogoCadastroRapido.h"

class frmAutor : public DialogoCadastroRapido {
    Q_OBJECT
public:
    frmAutor();
};
