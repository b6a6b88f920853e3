#pragma once
// The pending-contract search behind the production-order console's contract views: view 2 (contracts
// whose equipment is still to be delivered) and view 5 (implantations not finished, graded by stage).
// Rows that are no longer pending are dropped; the state text and the adhesion total are computed per
// row kept.
#include <QDateTime>
#include <QString>
#include <QVector>

// How far a contract's gateway has come.
enum EtapaImplantacao : short {
    eiKitStartup = 0,    // kit pending, no gateway
    eiSemGateway = 1,    // kit ready, no gateway
    eiInstalacao = 2,    // gateway without a reporting point
    eiBercario = 3,      // point on line but not active yet
    eiConcluida = 4,     // point validated, or on line and active: nothing pending
};

// One contract as the console lists it.
struct RegContratoLista {
    long idContrato = 0;
    long numContrato = 0;
    long numAnexo = 0;
    long idEmpresa = 0;
    long idEmpresaInst = 0;
    QString descricao;
    QDateTime dataInicio;
    QDateTime dataFinal;
    QDateTime dataRescisao;
    double valorAdesao = 0;
    QString estado;
    short indiceReajuste = 0;
    short frequenciaReajuste = 0;
    long idController = 0;
    short tipoContrato = 0;
    long modeloContrato = 0;
    short tipoServItem1 = 0;
    bool instalacaoQVR = false;
    bool kitStartup = false;
    short etapa = 0;
};

// Stage of a contract from its kit flag and its gateway, through the portal's point tests. Without the
// portal, or when one of its tests could not be read, the gateway grades eiInstalacao and
// `portalLido` (when given) turns false.
void AvaliaEtapaImplantacao(short kit, long gateway, short& etapa, bool* portalLido = nullptr);

struct ResultadoBuscaContratos {
    QVector<RegContratoLista> linhas;
    double total = 0;
    bool cancelada = false;
    bool falhou = false;
    // View 5: false when some stage could not be read from the portal.
    bool portalLido = true;
};

// Runs the search of view `tipoLista` (5: pending implantations through PR_IMPLATACOES_PENDENTES_LIST;
// any other value: pending contracts). Shows the wait box with its "Sair" button and the progress text
// "Analisando contrato i/n" (0-based index of the row read, of the last index); "Sair" ends it with no
// rows and a total of 0 (the press is consumed). The wait box keeps input from the other windows while
// the search runs; when another long operation is under way nothing runs and `falhou` is set. A row
// with a Null where a number is needed is skipped with a log line headed by `nomeLog`.
ResultadoBuscaContratos BuscaContratosPendentes(long tipoLista, const QString& nomeLog);
