#pragma once
// "Impressão de Etiqueta": the shipping label of a parcel to a company. The recipient block is the
// company (main address), the sender block the installation's default sender company (billing
// address, QVR_GESTRIX.IDEMPRESA_DEFAULT of the session's owner code). Every field can be corrected
// before printing; "&Imprimir" prints the label in one to five copies, one page each. A user holding
// all rights sees the default sender's key and may change it for the whole installation.
//
// Use: Forms::get, RecebeIdEmpresaEtiq(id), exec(); the form unloads itself.
#include "core/forms/Form.h"
#include "core/reports/Relatorio.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmEtiqueta : public Form {
    Q_OBJECT
public:
    frmEtiqueta();

    Q_INVOKABLE void RecebeIdEmpresaEtiq(long lngIdEmp);

    // The label as it stands on the form, in `copias` pages.
    Relatorio Etiqueta(int copias) const;
    // The copy count shown in txtPrintQtde.
    int Copias() const;

    QGroupBox* fraDestinatario;
    QGroupBox* fraRemetente;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtEndereco;
    QLineEdit* txtCidade;
    QLineEdit* txtEstado;
    QLineEdit* txtCEP;
    QLineEdit* txtCNPJ;
    QLineEdit* txtIE;
    QLineEdit* txtTelefone;
    QLineEdit* Text1;    // attention of
    QLineEdit* Text11;   // department
    QLineEdit* txtNomeFantasia;
    QLineEdit* txtFax;
    QLineEdit* txtRazaoSocial2;
    QLineEdit* txtIDEmpresa;
    QLineEdit* txtEndereco2;
    QLineEdit* txtCidade2;
    QLineEdit* txtEstado2;
    QLineEdit* txtCEP2;
    QLineEdit* txtCNPJ2;
    QLineEdit* txtIE2;
    QLineEdit* txtTelefone2;
    QLineEdit* txtNomeFantasia2;
    QLineEdit* txtFax2;
    QLineEdit* txtPrintQtde;
    QWidget* UpDown1;
    QToolButton* UpDown1Up;
    QToolButton* UpDown1Down;
    QPushButton* cmdImprime;
    QPushButton* cmdSai;

public slots:
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void cmdImprime_Click();
    void cmdSai_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    long RetornaEmpresaDefault(long idGestrix, bool* consultou);
    // False when the key typed is refused (told, focused): the window stays.
    [[nodiscard]] bool GravaEmpresaDefault();

    long m_idEmpresa = 0;          // recipient
    long m_idEmpresaDefault = 0;   // default sender, 0 when none
};
