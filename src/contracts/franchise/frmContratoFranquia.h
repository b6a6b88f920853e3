#pragma once
// frmContratoFranquia: the franchise or partner contract editor ("Contrato de Franquia",
// TiposContrato 1, always annex 0). One instance, by name.
//
// New contract (the company contracts window, "&Franquia"): load, RecebeIdEmpresaContFranquia, the
// contact combo, the header, txtNumContrato (the number the contract would get; the save takes its
// number inside its transaction), DefineAcaoCF(1), modal show; the save of a new contract tells the
// company window (CriaFranquia) the number it got, which then offers
// "&Anexos". Stored contract: ExibeFormContratoFranquia(number).
//
// "&Rescindir" saves at once and gives every annex of the contract the same rescission date, in the
// same transaction as the contract's own row.
#include "contracts/registry/modTelaContrato.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmContratoFranquia : public Form, public CabecalhoEmpresaContrato, public DatasContrato {
    Q_OBJECT

public:
    frmContratoFranquia();

    Q_INVOKABLE void DefineIDContCF(long IDContrato);
    Q_INVOKABLE void DefineAcaoCF(long intAcao) { m_acao = intAcao; }
    Q_INVOKABLE void RecebeIdEmpresaContFranquia(long lngIdEmp);
    Q_INVOKABLE void Form_Activate() override;
    Q_INVOKABLE void cmdSalvar_Click();

    long acao() const { return m_acao; }
    long idContrato() const { return m_idContrato; }
    long idGerente() const { return m_idGerente; }

    void cmdRescindir_Click();
    void cmdMostraGerente_Click();
    void cmdMostraGrupo_Click();
    void cmdModelo_Click();
    void cboContato_Click();
    void fraContrato_DblClick();
    void txtNomeFantasia_DblClick();

protected:
    void Form_Load() override;

private:
    void montaTela();
    bool valida();
    // The row's columns as the screen says them.
    QList<ColunaContrato> colunas() const;

    long m_acao = 0;
    long m_idContrato = 0;
    long m_idEmpresa = 0;
    long m_idGerente = 0;
    bool m_ativado = false;
    bool m_salvando = false;
    bool m_rescindindo = false;
    // What the screen said of a stored contract once it was loaded (the save writes only changes).
    std::optional<InstantaneoContrato> m_instantaneo;

public:
    QGroupBox *fraEmpresa = nullptr, *fraContrato = nullptr;
    QLineEdit *txtNumContrato = nullptr, *txtIDGerente = nullptr, *txtDescricao = nullptr;
    QComboBox *cboContato = nullptr, *cboFreqReaj = nullptr, *cboIndiceReaj = nullptr,
              *cboCobranca = nullptr, *cboModContrato = nullptr, *cboMoeda = nullptr, *cboGerente = nullptr,
              *cboGrupo = nullptr;
    QCheckBox *chkProforma = nullptr, *chkAntecipado = nullptr;
    QPlainTextEdit* txtObs = nullptr;
    QPushButton *cmdMostraGerente = nullptr, *cmdMostraGrupo = nullptr, *cmdModelo = nullptr, *cmdSalvar = nullptr,
                *cmdRescindir = nullptr, *cmdSair = nullptr;
};

// The statement that gives the franchise's rescission date to its annexes still running (type 2,
// without a rescission: Null or the "no rescission" date dtaRescisaoAberta, or with one after both
// now and that date).
QString SqlRescindeAnexosFranquia(long numContrato, const QDateTime& rescisao);

// Opens the stored franchise contract (annex 0) of that number in the editor, modal, and unloads the
// editor afterwards. Nothing for 0, while the editor is loaded, or when there is no such row; a
// failure writes "ExibeFormContratoFranquia - Erro: ..." to the daily log, shows no editor and tells the user.
void ExibeFormContratoFranquia(long numContrato);
