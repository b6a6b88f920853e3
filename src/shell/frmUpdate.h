#pragma once
// "Atualização de Versão": tells the user that the database expects a newer program and offers the
// download. Both choices may ask the main window to end the program (bolSairPrograma).
#include "core/forms/Form.h"

class QLineEdit;
class QPushButton;

class frmUpdate : public Form {
    Q_OBJECT
public:
    frmUpdate();

    // Stores the three versions in their globals and disables "Atualizar agora" when the version
    // on offer is unknown (0) or older than this program.
    void RecebeVersoes(long vAtual, long vRecente, long vWEB);

    QLineEdit* txtEstaVersao;
    QLineEdit* txtVersaoRecente;
    QLineEdit* txtVersaoSite;
    QPushButton* cmdCancelar;
    QPushButton* cmdDownload;

protected:
    void Form_Load() override;

private:
    void cmdCancelar_Click();
    void cmdDownload_Click();
};

// Shows the dialog modal with lngVersaoPrograma, lngVersaoBanco and lngVersaoWeb; when it returns
// the dialog is gone and bolSairPrograma tells whether the program must end.
void ExibeFormUpdate();
