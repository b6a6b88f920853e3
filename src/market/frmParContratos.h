#pragma once
// "Parâmetro Contratual": the modal dialog that names a new contractual parameter or renames one.
#include "core/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmParContratos : public Form {
    Q_OBJECT
public:
    frmParContratos();

    // The id of the name being edited; 0 for a new name.
    void DefineIDParameter(long lngIdParameter) { m_id = lngIdParameter; }
    long idParametro() const { return m_id; }

    QLabel* lblTitulo;
    QGroupBox* fraDados;
    QLineEdit* txtNomeParCont;
    QPushButton* cmdSalvar;
    QPushButton* cmdCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void cmdSalvar_Click();
    // The stored row, for a user with every right.
    void MostraRegistro();

    long m_id = 0;
};
