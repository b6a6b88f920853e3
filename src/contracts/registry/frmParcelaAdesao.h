#pragma once
// "Parcelamento da Taxa de Adesão": whether a contract's adhesion fee is split and into how many
// equal instalments (monitoring and annex editors). The caller loads it, puts its own count into
// txtVezesAdesao, exec()s it, reads SalvouAdesao and txtVezesAdesao (the count as typed; "1" when
// not split), then unloads it. Ok and Cancelar only hide the dialog; Esc does nothing.
#include "core/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class frmParcelaAdesao : public Form {
    Q_OBJECT
    Q_PROPERTY(bool SalvouAdesao MEMBER SalvouAdesao)
public:
    frmParcelaAdesao();

    bool SalvouAdesao = false;

    QCheckBox* chkDemo;
    QWidget* lblVezes;
    QLineEdit* txtVezesAdesao;
    QPushButton* cmdOk;
    QPushButton* cmdCancelar;

    void cmdOk_Click();
    void cmdCancelar_Click();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;

private:
    // The box is ticked whenever the count is above 1; unticked, the count is "1" and disabled.
    void aplicaRegra();
};
