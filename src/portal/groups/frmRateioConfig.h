#pragma once
// "Configurações para Rateio de Custos": how a portal group's energy costs are shared among its
// points: the quantity basis, the criterion with its parameters and, per member point, whether it
// takes part and where its report goes. The portal's server does the sharing; this form only stores
// its configuration (GRUPOS.RAT_..., GRUPO.ParticipaRateio / EmailRateio). Opened modal by the group
// report with RecebeGrupo.
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Form.h"

#include <QDateTime>
#include <QHash>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// GrandezaCalculoRateio: the quantity basis (index of cboGrandeza).
enum GrandezaCalculoRateio : int {
    gcNaoDefinida = 0,
    gcEnergiaAcumulada = 1,
    gcConsumosDiarios = 2,
    gcDemandasConsumosDiarios = 3,
    gcPadraoCliente = 4,
};

// CriterioRateio: the criterion (index of cboCriterioRateio).
enum CriterioRateio : int {
    crNaoDefinido = 0,
    crTarifaFixa = 1,
    crProporcional = 2,
    crValorPredefinido = 3,
    crPadraoCliente = 4,
};

struct ConfigRateioGrupo {
    long GroupsId = 0;
    QString GroupsName;
    long RAT_GrandezaCalculo = 0;
    long RAT_Criterio = 0;
    QDateTime RAT_UltimoRateio;
    double RAT_P1 = 0, RAT_P2 = 0, RAT_P3 = 0, RAT_P4 = 0, RAT_P5 = 0, RAT_P6 = 0;
};

struct PontoRateio {
    long ID = 0;
    long SubstationID = 0;
    bool ParticipaRateio = false;
    QString NomePonto;
    QString EmailRateio;
};

class frmRateioConfig : public Form {
    Q_OBJECT
public:
    frmRateioConfig();

    void RecebeGrupo(long Grupo);
    int RetornaPtoPrincipalIndex(long SubID) const;
    // Saves the configuration in one transaction: only what differs from what was read, over the group
    // and its members as they stand. False (after telling the user) when nothing was saved; a group, a
    // changed member or a newly chosen main point another workstation took away meanwhile is told and
    // the configuration is read again.
    [[nodiscard]] bool Salva();

    const QVector<PontoRateio>& Pontos() const { return arrPontosRateio; }
    const ConfigRateioGrupo& Config() const { return m_config; }

    QComboBox* cboGrandeza;
    QComboBox* cboCriterioRateio;
    QLabel *lblTarifaConsumo1, *lblTarifaConsumo2;
    QLineEdit* txtTarifaConsumo;
    QLabel* lblValorARatear;
    QLineEdit* txtValorARatear;
    QLabel* lblPontoPrincipal;
    QComboBox* cboPontoPrincipal;
    QLabel *lblTaxaAdm1, *lblTaxaAdm2;
    QLineEdit* txtTaxaAdm;
    QCheckBox* chkICMS;
    QCheckBox* chkReativos;
    QCheckBox* chkDemCoincidente;
    QCheckBox* chkDivideProp;
    QLabel* lblUltRateio;
    QLabel* lblDataUltRateio;
    QPushButton* cmdSalvar;
    QTableWidget* GridEX1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void BuscaConfigGrupo();
    void BuscaPontosParticipantesRateio();
    void ConfiguraGridEXRateio(int linhas);
    void MostraPontos();
    void cboGrandeza_Click();
    void cboCriterioRateio_Click();
    void GridEX1_Click(int linha, int coluna);
    void GridEX1_Editado(int linha, int coluna);
    void FinalizaEdicaoGrid();
    // The group row's columns and a member row's columns as the screen would save them.
    // What another workstation changed meanwhile that the save cannot be made over, read again on `c`
    // inside the save's transaction ("Este grupo foi excluído", a member taken out or added - the newly
    // chosen main point `principal` named as such -, the sharing changed when `escreveGrupo`, a member
    // the save writes changed); empty when nothing.
    QString mudancasDeOutro(db::Connection& c, bool escreveGrupo, long principal) const;
    QList<ColunaRegistro> colunasGrupo() const;
    static QList<ColunaRegistro> colunasMembro(const PontoRateio& p);

    long m_grupo = 0;
    ConfigRateioGrupo m_config;
    QVector<PontoRateio> arrPontosRateio;
    // What was read, as the save would write it: the group row and each member row by its ID.
    // The group's sharing row and its members as the load read them: the save checks them again in its
    // transaction.
    LinhasCarregadas m_linhas;
    InstantaneoRegistro m_instantaneoGrupo;
    QHash<long, InstantaneoRegistro> m_instantaneoMembros;
    bool m_carregado = false;
    bool m_preenchendo = false;
};
