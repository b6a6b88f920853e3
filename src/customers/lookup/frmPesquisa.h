#pragma once
// "Pesquisa de Clientes": customers searched by the profile of their utility bills. The user picks a
// portal group, a tariff and, for seventeen quantities of a bill, a minimum and a maximum (0: no
// bound); "Pesquisar" composes the portal statement over the bills of the last six months and hands
// it to the result window, which applies every range.
#include "core/forms/Form.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

inline constexpr int kCriteriosPesquisa = 17;

// The bounds of the seventeen criteria, as typed (0: no bound).
struct LimitesPesquisa {
    double minimo[kCriteriosPesquisa] = {};
    double maximo[kCriteriosPesquisa] = {};
};

// The statement for a group id (0: any), a tariff list index (1..12 filter, anything else none), the
// bounds, the day the six months count back from and the owner code of the login.
QString MontaBuscaPesquisa(long idGrupo, int indiceTarifa, const LimitesPesquisa& limites, const QDate& hoje,
                           long codigoDono);

class frmPesquisa : public Form {
    Q_OBJECT
public:
    frmPesquisa();

    // The bounds the boxes hold now (text that is no number counts as 0).
    LimitesPesquisa limites() const;

    void cmdBuscar_Click();

    QComboBox* cboGrupo;
    QComboBox* cboTarifa;
    QLineEdit* txtMinimo[kCriteriosPesquisa];
    QLineEdit* txtMaximo[kCriteriosPesquisa];
    QPushButton* cmdBuscar;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
};
