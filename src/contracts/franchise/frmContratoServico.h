#pragma once
// frmContratoServico: the special-services contract editor ("Contrato de Serviços Especiais",
// TiposContrato 3), numbered like an annex under a franchise contract's number. One priced service
// line (quantity, adhesion fee, monthly fee, free text, debit or credit) besides the contract header.
//
// New contract (the company contracts window, "&Serviços"): load, RecebeIdEmpresaContServico, contacts,
// txtNumContrato / txtNumAnexo, header, DefineAcaoCS(1), modal show. Stored contract:
// ExibeFormContratoServico(contract, annex).
#include "contracts/registry/modTelaContrato.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmContratoServico : public Form, public CabecalhoEmpresaContrato, public DatasContrato {
    Q_OBJECT

public:
    frmContratoServico();

    Q_INVOKABLE void DefineAcaoCS(long intAcao) { m_acao = intAcao; }
    Q_INVOKABLE void DefineIDContServico(long IDContrato);
    Q_INVOKABLE void RecebeIdEmpresaContServico(long lngIdEmp) { m_idEmpresa = lngIdEmp; }
    void DefineParReajServ(short Indice, short Frequencia, const QDateTime& Database);
    Q_INVOKABLE void Form_Activate() override;
    Q_INVOKABLE void cmdSalvar_Click();

    long acao() const { return m_acao; }
    long idContrato() const { return m_idContrato; }
    short indiceReajuste() const { return m_indiceReaj; }
    short frequenciaReajuste() const { return m_freqReaj; }
    QDateTime dataBaseReajuste() const { return m_dataBaseReaj; }

    // The loader's fill of a number of the service line: the box shows `valor` by `mascara`, and while
    // it still shows that text the line counts with the stored number, not with the one shown (a
    // quantity 2,5 shows as "3").
    void MostraNumeroLinha(QLineEdit* caixa, double valor, QStringView mascara);

    void cmdPagtos_Click();
    void cmdRescindir_Click();
    void cmdReajuste_Click();
    void cboContato_Click();
    void fraContrato_DblClick();

protected:
    void Form_Load() override;

private:
    void montaTela();
    bool valida();
    // The row's columns as the screen says them.
    QList<ColunaContrato> colunas() const;
    // A number of the service line: the stored one while its box shows it as loaded, else what was typed.
    double numeroLinha(const QLineEdit* caixa) const;

    long m_acao = 0;
    long m_idContrato = 0;
    long m_idEmpresa = 0;
    short m_indiceReaj = 0;
    short m_freqReaj = 0;
    QDateTime m_dataBaseReaj;
    bool m_ativado = false;
    bool m_salvando = false;
    // What the screen said of a stored contract once it was loaded (the save writes only changes).
    std::optional<InstantaneoContrato> m_instantaneo;
    // The line's stored numbers and the texts their boxes showed them as (MostraNumeroLinha).
    struct NumeroGravado {
        QString texto;
        double valor = 0;
    };
    QHash<const QLineEdit*, NumeroGravado> m_numerosGravados;

public:
    QGroupBox *frmEmpresa = nullptr, *fraContrato = nullptr;
    QLineEdit *txtNumContrato = nullptr, *txtNumAnexo = nullptr, *txtDescricao = nullptr,
              *txtServicoContratado = nullptr;
    QComboBox *cboContato = nullptr, *cboAcesso = nullptr, *cboPlano = nullptr,
              *cboInstalacao = nullptr, *cboTipo = nullptr;
    QList<QLineEdit*> txtQtde, txtAdesao, txtMensal;
    QPushButton *cmdSalvar = nullptr, *cmdRescindir = nullptr, *cmdReajuste = nullptr, *cmdPagtos = nullptr,
                *cmdSair = nullptr;
};

// Opens the stored special-services contract (contract, annex) in the editor, modal, and unloads it
// afterwards. Nothing for contract 0, while the editor is loaded, or when there is no such row; a
// failure writes "ExibeFormContratoServico - Erro: ..." to the daily log, shows no editor and tells the user.
void ExibeFormContratoServico(long numContrato, long numAnexo);
