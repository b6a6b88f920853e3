#pragma once
// "Escolha o tipo de SAT": before a gateway service order is opened from a gateway or a contract, the
// user says whether it is the swap of the customer's gateway or the use of a spare gateway.
// PerguntaTipoSAT shows it and hands back the answer; AbreSATGateway then opens the service-order
// editor for that answer with the gateway's contract and company.
#include "core/forms/Form.h"

#include <QString>

class QPushButton;

// BotaoTipoSAT / PerguntaTipoSAT answers.
enum TipoSATGateway : short { tsNenhum = 0, tsTrocaGateway = 1, tsSobressalente = 2 };

class frmTipoSAT : public Form {
    Q_OBJECT
    Q_PROPERTY(short BotaoTipoSAT MEMBER BotaoTipoSAT)
public:
    frmTipoSAT();

    // The answer: 1 swap, 2 spare, 0 none (cancelled or closed).
    short BotaoTipoSAT = tsNenhum;

    QPushButton* cmdCancelar;
    QPushButton* cmdTipoSAT[2];

    void cmdTipoSAT_Click(int Index);
    void cmdCancelar_Click();
};

// Shows a freshly loaded question modal and returns 1 (swap), 2 (spare) or 0 (cancelled).
short PerguntaTipoSAT();

// What a gateway service order is opened with.
struct OrigemSATGateway {
    long idContrato = 0;
    long numContrato = 0;
    long numAnexo = 0;
    long idEmpresaInst = 0;  // installation company: the customer of a swap
    long idEmpresaCont = 0;  // contracting company: the support partner of an annex when none is named
    long serialGateway = 0;  // the customer's gateway (0: taken from idController)
    long idController = 0;
};

// The "&SAT" of a gateway or contract: asks the swap type and opens a new service order of event 6
// (the installation company's) or 7 (the support partner's, "Não há empresa cadastrada para suporte
// a este ponto" when the contract has none) with the contract and the customer's gateway, shown
// modal. `quemAbre` names the caller in the log. False when nothing was opened.
bool AbreSATGateway(const OrigemSATGateway& o, const QString& quemAbre);
