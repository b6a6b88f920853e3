#pragma once
// "Ofertas": the list of offers. From the main menu (modeless, lngIDEmpresa 0): filters by product
// type, branch, responsible, status and period, or the beginning of the offer number. From the company
// editor (modal, lngIDEmpresa set): the company's offers of the last 60 months. Opens the offer editor
// for a new or a double-clicked offer, deletes the chosen offer (management users) and exports the grid.
#include "core/forms/Form.h"
#include "sales/modOfertas.h"

#include <QVector>

class QuadroLista;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmOfertas : public Form {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngIDEmpresa MEMBER lngIDEmpresa)
public:
    frmOfertas();

    qlonglong lngIDEmpresa = 0;

    // Runs the search with the filters shown (nothing while the window is still loading).
    void BuscaOfertas();

    void cmdIncluir_Click();
    void cmdExcluir_Click();
    // Opens the offer of the record in the editor.
    void AbreOferta(int registro);

    QuadroLista* quadro() const { return m_quadro; }
    const QVector<LinhaOferta>& linhas() const { return m_linhas; }
    long idLembrado() const { return m_idLembrado; }

    QGroupBox* frmSelecao;
    QComboBox* cboProduto;
    QComboBox* cboFilial;
    QComboBox* cboAutor;
    QComboBox* cboStatus;
    QComboBox* cboPeriodo;
    QLineEdit* txtNumero;
    QPushButton* cmdBuscaOfertas;
    QGroupBox* frmEmpresa;
    QLabel* lblNomeEmpresa;
    QPushButton* cmdIncluir;
    QPushButton* cmdExcluir;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void ConfiguraGridEXOFTs();
    QVariant celula(int registro, int coluna) const;
    void lembra(int registro);

    QuadroLista* m_quadro;
    QVector<LinhaOferta> m_linhas;
    bool m_carregado = false;
    bool m_ativadoAntes = false;
    long m_idLembrado = 0;
    bool m_tiposLidos = true;   // the product types' and branches' copies were read at the load
    bool m_filiaisLidas = true;
    // The references the list names its offers by (responsibles, branches, product types) were read at
    // the load: without them no offer is listed.
    bool m_nomesLidos = true;
};
