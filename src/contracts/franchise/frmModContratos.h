#pragma once
#include "core/app/modRegravacao.h"
#include "contracts/registry/modTiposServicos.h"
// frmModContratos: "Modelos de Contratos", the contract models and their price table (one price row
// per service type under the model shown: adhesion fee, invoice value, monthly fee). Reached from the
// main menu (right 8 to save) and from the franchise editor's model button. The working prices live
// in arrTiposServicos (reloaded at each load) until "&Salvar" writes them; the readjustment dialog
// frmReajustePrecos changes the working prices only.
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

class ListaGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmModContratos : public Form {
    Q_OBJECT

public:
    frmModContratos();

    Q_INVOKABLE void Form_Activate() override;
    // Shows the model of the current entry of cboModContrato and its prices.
    void MostraModelo();
    void cmdNovo_Click();
    void cmdSalvar_Click();
    void cmdReajuste_Click();
    void cmdPlanilha_Click();
    // Copies the price boxes into the working prices of the current service type; false (told) when
    // a box holds no price.
    bool AplicaPrecosLinha();
    long modeloAtual() const;

protected:
    void Form_Load() override;

private:
    void montaTela();
    void linhaParaCaixas();
    // Whether the price boxes hold something else than the current service type's working prices
    // (typed and not applied).
    bool precosNaoAplicados() const;
    // The models' list filled again; one that could not be read whole is told (a model missing from
    // it would look like one never made).
    void preencheModelos();

    bool m_mostrando = false;
    // The model's columns as the screen says them, and what it said of them and of the prices once the
    // model was shown: a save writes only what the user changed, over the rows as they stand, so
    // another workstation's change of another price stays.
    QList<ColunaRegistro> colunasModelo() const;
    InstantaneoRegistro m_modeloCarregado;
    QVector<TipoServico> m_precosCarregados;
    // Whether the load read the service types whole: a table read in part is no table to save prices of.
    bool m_tiposLidos = true;
    // Whether the models' list was read whole: without it the screen shows the service types under no
    // model, whose zero prices are nobody's.
    bool m_modelosLidos = true;
    // The rows the prices shown hang on, as the model was shown: the model's active flag, its price
    // rows (which model and service each is) and the active service types. A save reads them again
    // inside its transaction and writes nothing over a model another workstation deactivated, a price
    // row it moved or deleted, or a service type it deactivated or deleted.
    LinhasCarregadas m_linhas;
    // What another workstation changed in them since the model was shown ("" nothing), for the refusal.
    QString mudadoPorOutro(db::Connection& c, long modelo) const;

public:
    QComboBox* cboModContrato = nullptr;
    QLineEdit *txtDescricao = nullptr, *txtOrdem = nullptr, *txtTaxaAdesao = nullptr, *txtNotaFiscal = nullptr,
              *txtMensalidade = nullptr;
    QCheckBox *chkAtivo = nullptr, *chkSuporte = nullptr, *chkComissao = nullptr;
    ListaGrid* GridPrecos = nullptr;
    QToolButton* cmdPlanilha = nullptr;
    QPushButton *cmdNovo = nullptr, *cmdSalvar = nullptr, *cmdReajuste = nullptr, *cmdAplicar = nullptr, *cmdSair = nullptr;
};

// "Reajuste de Preços": readjusts the working prices of frmModContratos by a percentage typed in
// txtPercentual, or by an index and frequency over a period (CalculaIndiceReajuste); nothing is stored.
class frmReajustePrecos : public Form {
    Q_OBJECT

public:
    frmReajustePrecos();
    void cmdCalcular_Click();
    void cmdAplicar_Click();
    // The factor applied by "Aplicar" (1 + percent / 100); 0 until a valid percentage is given.
    double fator() const;

protected:
    void Form_Load() override;

public:
    QLineEdit *txtPercentual = nullptr, *txtInicio = nullptr, *txtFim = nullptr;
    QComboBox *cboIndiceReaj = nullptr, *cboFreqReaj = nullptr;
    QPushButton *cmdCalcular = nullptr, *cmdAplicar = nullptr, *cmdCancelar = nullptr;
};
