#pragma once
// "Gateway Off-line": the gateways of one operator that the portal reports off line, from the portal's
// procedures dbo.PR_OPERATOR_LIST and dbo.PR_GW_OFFLINE_BY_GROUP; the list exports to a CSV file.
#include "core/forms/Form.h"

#include <QVariant>
#include <QVector>

class QuadroLista;
class QComboBox;
class QLabel;
class QPushButton;

class frmGwOffLineByGroup : public Form {
    Q_OBJECT
public:
    using Linha = QVector<QVariant>;

    frmGwOffLineByGroup();

    // The offline gateways of a group (id, name); an empty answer is logged. A failure (no portal, the
    // procedure refused or timed out) raises, the connection's time-out given back.
    QVector<Linha> GetGwOffLineByGroup(qint32 grupo);
    void btnSearch_Click();

    const QVector<Linha>& linhas() const { return m_linhas; }
    QuadroLista* quadro() const { return m_quadro; }

    QComboBox* cmbOperator;
    QPushButton* btnSearch;
    QLabel* lblMesage;

protected:
    void Form_Load() override;

public:
    void setVisible(bool visible) override;

private:
    QuadroLista* m_quadro;
    QVector<Linha> m_linhas;
    bool m_semOperadores = false;
};
