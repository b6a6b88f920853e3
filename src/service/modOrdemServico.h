#pragma once
// What the service-order editor decides and writes, without widgets: the statements of a save, the
// portal ties of an order's gateways, the hand-over and billing e-mails, the token history, the
// service row proposed for billing, who a new gateway order is handed to, and which buttons its
// activation shows and enables.
#include "billing/invoices/modEstadoFaturamento.h"
#include "core/app/LinhasCarregadas.h"
#include "core/app/modRegravacao.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Who a new order is handed to: the gateway-swap and spare-gateway orders go to the users set in
// KPZ.ini ([SAT] "ResponsavelTrocaGateway", "ResponsavelSobressalente"; 7352 and 7341 when missing);
// any other order to its author.
long ResponsavelNovaOS(int evento, long idAutor);

// The product of the start-up orders the contract editors write: KPZ.ini [SAT] "ProdutoStartup";
// 0 (no product) when it is missing or not a whole number above 0.
long ProdutoStartupOS();

// One order as the editor writes it.
struct OrdemParaGravar {
    long numero = 0;
    long idEmpresa = 0;
    QDateTime dataEvento;
    long idAutor = 0;
    std::optional<long> idResponsavel; // stored order: no selection leaves the column as it is
    int prioridade = 0;
    int evento = 0;
    std::optional<long> idProduto;     // stored order: no selection leaves the column as it is
    int status = 0;
    QString providencia;
    QString observacoes;
    QString solucao;                   // written for a new order only
    double valor = 0;
    QDateTime dataSolucao;             // 1900-01-01 when not solved
    long idContrato = 0;
    long gatewayAntigo = 0;
    std::optional<long> condPgto;      // none offered: 0 for a new order, kept by a stored one
    // Billing data, written to a stored order only while the billing frame is enabled.
    bool gravaFaturamento = false;
    QString pedidoCliente;
    int tipoServico = 0;               // row + 1
    std::optional<QDateTime> vencimento;
};

QString MontaInsertSAT(const OrdemParaGravar& o);
// The columns of a stored order as the editor writes them (core/app/modRegravacao.h: a save writes
// only those its user changed).
QList<ColunaRegistro> ColunasSAT(const OrdemParaGravar& o);
// The columns of an order that its billing fixes: a save writes them only while the order is billed
// (or not) as the editor loaded it.
const QStringList& ColunasFaturadasSAT();
// The portal statements of a stored order's save: release every gateway the order holds, then, while
// the order is not solved, tie its old and its new gateway (serials above 0) to it again. The portal
// may run them late (the write queue, after a crash), so each tie holds only while its gateway's
// contract in the portal is still one of `contratos`' values for its serial (what the portal said at
// the save; 0 for none): a gateway moved meanwhile to another contract is never tied. A serial
// missing from `contratos` is tied only while it is on no contract.
QStringList MontaLigacoesPortalSAT(long idSat, int status, long gatewayAntigo, long gatewayNovo,
                                   const QMap<long, QList<long>>& contratos);
// The statement that records an order's token history.
QString MontaUpdateTokenSAT(long idSat, const QString& historico);

// The token history after a change of responsible: "dd/mm->name" replacing a history shorter than 5
// characters (trimmed), else appended after a line break.
QString HistoricoToken(const QString& historicoAtual, const QDate& hoje, const QString& novoResponsavel);

// The hand-over e-mail to a new responsible. Lines are joined by the token "vbCrLf", which the mail
// sender expands.
struct DadosTransferenciaSAT {
    long idRespAnterior = 0;
    QString respAnterior;
    long numero = 0;
    QDateTime agora;
    QString cliente;
    QString valor;       // as typed
    QString providencia;
    QString problema;
    QString andamento;
};
QString AssuntoTransferenciaSAT(long numero);
QString CorpoTransferenciaSAT(const DadosTransferenciaSAT& d);

// The billing request of an order (to the ERP billing list and the management list).
struct DadosFaturamentoSAT {
    QString numero;      // as shown
    QDateTime agora;
    QString nomeFantasia;
    QString localInstalacao;
    QString cidade;
    double valor = 0;
    QString descricao;
    QString autorizadoPor;
};
QString ValorFaturamentoSAT(double valor); // "R$ 1.234,50"
QString AssuntoFaturamentoSAT(const QString& numero, double valor);
QString CorpoFaturamentoSAT(const DadosFaturamentoSAT& d);

// The billing state of an order as read: FATURADO (Null: 0), NOTA_FISCAL, CONTACORRENTE (Null: 0) and
// CODIGO_ERP.
EstadoFaturamento EstadoFaturamentoOS(const QVariant& faturado, const QVariant& notaFiscal, const QVariant& contaCorrente,
                                      const QVariant& codigoERP);
// What another workstation did to an order loaded as `antes` (`agora`: the order now; nothing when it
// was deleted), as the start of the sentence that tells the user: "Esta Ordem de Serviço já foi
// lançada na Conta-Corrente por outro usuário".
QString MudancaFaturamentoOS(const EstadoFaturamento& antes, const std::optional<EstadoFaturamento>& agora);

// The columns of a stored order that its posting to a current account ("-> &Conta", with the status it
// sets first) is made from: its value, status, company, contract, request and service type (the line the
// window proposes for the posting comes from it). The posting goes on only
// while the order still holds in them what the editor loaded.
const QStringList& ColunasLancamentoSAT();
// The columns of a stored order that its sales order of the ERP is made from, as the ERP dialog showed
// them to the user: handed over only while the order still holds in them what the editor loaded.
const QStringList& ColunasOrdemVendaSAT();
// What another workstation did to an order the editor holds as `antes`, read again as `agora`, as the
// start of the sentence that tells the user: deleted or billed (MudancaFaturamentoOS), its value
// changed ("O valor desta Ordem de Serviço foi alterado por outro usuário (R$ 80,00)"), or changed.
QString MudancaOrdemOS(const LinhasLidas& antes, const ReleituraLinhas& agora);

// The service row (invoice service type, counted from 0) proposed for an order whose TIPO_SERVICO
// was never set.
int PropoeLinhaServico(long idContrato, int evento, const QString& providencia, const QString& valorTexto);

// What the editor's activation shows and enables, from the order's state.
struct SituacaoOS {
    bool nova = true;          // lngIDSAT = 0
    int status = 0;
    long direitos = 0;
    double valor = 0;
    bool faturado = false;
    int evento = 0;
    long gatewayAntigo = 0;
    long gatewayNovo = 0;
    int statusTroca = 0;
    QString notaFiscalCarregada;
};
struct EstadoBotoesOS {
    bool salvar = true;
    bool faturar = false;              // enabled (its visibility belongs to the first activation)
    bool contaCorrente = false;
    bool notaFiscalVisivel = false;    // the invoice number takes the place of the responsible
    bool comentariosVisiveis = false;
    // Gateway steps.
    QString legendaEnviar;
    QString legendaReceber;
    bool passosVisiveis = false;       // cmdSendGW, cmdChangeGW, cmdRcvGW
    bool enviar = false, trocar = false, receber = false;
    bool novoGatewayVisivel = false;   // lblGateway2, txtController2, cmdEscolheGW2
    bool escolheAntigoVisivel = false; // cmdEscolheGW1
    bool localizaVisivel = false;      // cmdSelectGW
    int statusTroca = 0;               // progress after the rule (0 without a new gateway)
};
EstadoBotoesOS CalculaEstadoBotoesOS(const SituacaoOS& s);
