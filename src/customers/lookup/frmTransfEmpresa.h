#pragma once
// "Transferencia de Contato": picks the company a contact is moved or copied to. The contact editor
// loads it, sets lngIDEmpresa and lngIDContato and shows it modal; the dialog stays loaded (hidden)
// only when its Ok found a company, which the editor then reads from lngIDEmpresa and Option1.
#include "core/forms/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmTransfEmpresa : public Form {
    Q_OBJECT
    Q_PROPERTY(long lngIDContato MEMBER lngIDContato)
    Q_PROPERTY(long lngIDEmpresa MEMBER lngIDEmpresa)
public:
    frmTransfEmpresa();

    long lngIDContato = 0;
    long lngIDEmpresa = 0;

    // True when the first option ("Transfere Contato para outra empresa") is selected.
    bool transfere() const;

    QLineEdit* txtEmpresa;
    QRadioButton* Option1[2];
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

    void cmdSalvar_Click();
    void cmdCancelar_Click();

public slots:
    // The dialog has no close box; whatever else ends it leaves like "Cancelar".
    void reject() override;

protected:
    bool Form_Unload() override;
};
