#pragma once
// "Configura SAP": a company's ERP customer code, sales-order type and ISS rate. Opened by the company
// editor's SAP panel: load it, SetCompany(id, name) (which reads the company), exec(); the editor reads
// the settings again afterwards. "&Salvar" writes them (installations with the ERP, right 12; a blank
// code and an ISS that is not a number are refused) and keeps the dialog open; Esc closes it.
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class frmSAP : public Form {
    Q_OBJECT
public:
    frmSAP();

    Q_INVOKABLE void SetCompany(long companyId, const QString& companyName);

    QLineEdit* txtSAPId;
    QComboBox* cboOrderType;
    QLineEdit* txtISS;
    QPushButton* btnSalvar;

    void btnSalvar_Click();

protected:
    void Form_Load() override;

private:
    // The company's ERP columns as the dialog shows them, with the ISS as a SQL number.
    QList<ColunaRegistro> colunas(const QString& iss) const;

    long m_idEmpresa = 0;
    InstantaneoRegistro m_instantaneo;
    QString m_nomeEmpresa;
};
