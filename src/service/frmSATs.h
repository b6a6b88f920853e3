#pragma once
// "Ordens de Serviço": the list of service orders. General mode (lngIDEmpresa 0, from the main menu,
// modeless): search by number, or by event, status and responsible person. Company mode
// (lngIDEmpresa > 0, from the company editor, modal): every order of the company. Opens the order
// editor, deletes orders (releasing their gateways), shows an order's comments, exports the list and
// opens the statistics.
#include "core/forms/Form.h"

#include <QDateTime>
#include <QVector>

class QuadroLista;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class frmSATs : public Form {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngIDEmpresa READ idEmpresa WRITE setIdEmpresa)
public:
    frmSATs();

    qlonglong idEmpresa() const { return m_idEmpresa; }
    void setIdEmpresa(qlonglong id) { m_idEmpresa = id; }

    // Runs the search with the criteria shown and refills the grid.
    void BuscaSATs();
    // The SELECT of a search (no widget involved): `numero` above 0 overrides every other criterion
    // (one with decimals is no order's number and finds none); `evento`/`status` -1 and `responsavel`
    // 0 mean all; `empresa` above 0 is company mode.
    static QString MontaBuscaSATs(double numero, int evento, int status, long responsavel, long empresa);

    QuadroLista* quadro() const { return m_quadro; }
    QGroupBox* frmSelecao;
    QLineEdit* txtNumero;
    QComboBox* cboEvento;
    QComboBox* cboStatus;
    QComboBox* cboAutor;
    QCheckBox* chkOBS;
    QPushButton* cmdBuscaSATs;
    QGroupBox* frmEmpresa;
    QLabel* lblNomeEmpresa;
    QPlainTextEdit* txtSolucao;
    QPushButton* cmdIncluir;
    QPushButton* cmdExcluir;
    QToolButton* pctStats;

    struct LinhaSAT {
        long ID_SAT = 0;
        long NUMERO = 0;
        long ID_EMPRESA = 0;
        QString cliente;
        QDateTime DATA_EVENTO;
        int PRIORIDADE = 0;
        int TIPO_EVENTO = 0;
        long ID_PRODUTO = 0;
        int STATUS = 0;
        double VALOR = 0;
        QString ultimoRelato;
    };
    const QVector<LinhaSAT>& linhas() const { return m_linhas; }

    // The list's own texts of the codes (a single blank outside the code tables).
    static QString RetornaTipoEvento(int codigo);
    static QString RetornaStatus(int codigo);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConfiguraGridEXSATs();
    void cmdExcluir_Click();
    void AbreEditor(long idSat, long idEmpresa);
    void MostraComentariosDaLinha(int registro);

    QuadroLista* m_quadro;
    QVector<LinhaSAT> m_linhas;
    qlonglong m_idEmpresa = 0;
    bool m_ativadoUmaVez = false;
    bool m_buscando = false;
};
