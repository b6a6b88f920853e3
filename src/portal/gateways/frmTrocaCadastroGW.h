#pragma once
// "Gateways Disponíveis": exchanges the gateways of two contracts of one company in the registry. The
// first chosen contract takes the second one's gateway and the second takes the first one's, on both
// sides of the link (QVR_CONTRATOS.CONTROLLERID and CONTROLLERS.ID_CONTRATO); each gateway gets the
// registry-swap occurrence 10006. One action in both databases (PortalDaAcao): the pair is read again
// inside the business transaction, as listed (each contract there, holding its gateway, of this company
// and not rescinded), and anything else refuses the whole exchange and tells the user.
//
// Opening: the company's contracts window loads it, sets the property IDEmpresa and shows it modal.
#include "core/app/LinhasCarregadas.h"
#include "core/forms/Form.h"

#include <QString>
#include <QVector>

class ListaGrid;
class QLabel;
class QPushButton;
class QToolButton;

struct ContratoGateway {
    long IdController = 0;
    QString NomeController;
    long IdContrato = 0;
    QString Descricao;
};

class frmTrocaCadastroGW : public Form {
    Q_OBJECT
    Q_PROPERTY(long IDEmpresa MEMBER IDEmpresa)

public:
    frmTrocaCadastroGW();

    long IDEmpresa = 0;

    // Reads the company's contracts that hold a gateway and are not rescinded.
    void BuscaControllers();
    // Chooses the record (0-based) as a double-click on its row does.
    void Escolhe(int registro);
    // The exchange; true when both sides were written.
    bool cmdSalvar_Click();

    const QVector<ContratoGateway>& contratos() const { return m_contratos; }
    int escolhidos() const { return m_escolhidos; }

    ListaGrid* GridEX1;
    QLabel* lblGW1;
    QLabel* lblGW2;
    QPushButton* cmdSalvar;
    QToolButton* imgExcel;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_Unload() override;

private:
    void ConfiguraGridEXPontosMed();

    QVector<ContratoGateway> m_contratos;
    LinhasCarregadas m_linhas; // each listed contract as read, for the exchange to read again
    int m_escolhidos = 0;
    long m_idController1 = 0, m_idContrato1 = 0;
    long m_idController2 = 0, m_idContrato2 = 0;
};
