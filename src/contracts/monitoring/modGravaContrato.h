#pragma once
// What the contract editors' saves write besides the contract row itself: the adhesion invoice rows
// and the rectification of the adhesion fee, the start-up service order of a contract's first
// gateway, the portal side of a gateway change with its occurrences, the installation site and plan
// of the gateway in the portal, and the pro-rata charge after a rectification. The monitoring editor
// uses them now; the annex editor uses the same paths.
//
// Business rows go through the audited execution on cnLocal, so a caller that holds a transaction
// on it (db::Transaction) gets them inside that transaction. What the portal gets of a save is owed
// through the save's portal share (PortalDaAcao), but the link of a stored contract's changed gateway,
// written on cnWeb before it, and the wipe of a gateway's old data after the commit.
#include "contracts/registry/modTelaContrato.h"
#include "core/app/LinhasCarregadas.h"
#include "portal/services/modVinculoGateway.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class PortalDaAcao;
namespace db {
class Connection;
}

// Service type of a line that is delivered with a gateway.
inline constexpr long kServicoComGateway = 1;

// One contract invoice row "to invoice" (the ten columns every contract charge writes; the others
// keep the table's defaults), through the audited execution on cnLocal. False when it was refused;
// throws db::DbError when cnLocal is not open.
[[nodiscard]] bool IncluiLinhaFatContrato(long numContrato, long numAnexo, const QDateTime& data, long idEmpresa, double valorNominal,
                            double valorReal, const QDateTime& inicio, const QDateTime& fim, const QString& detalhes,
                            const QString& descricao);

// The 64-column details text of a contract invoice row: "Contrato " + number "##000" (12 wide) +
// description (30 wide) + value "###,###,##0.00" (13 wide, right-aligned), trimmed. A number below 1
// leaves the contract part blank.
QString DetalhesFaturaContrato(long numContrato, const QString& descricao, double valor);

// The adhesion invoice rows of a contract: one row for the whole fee, or, when it is paid in
// `vezes` instalments (above 1), one row per instalment, each the fee divided by `vezes` (cents cut,
// the last row taking the rest), dated a month apart from today, described "Taxa de Adesão " +
// description (+ " n/N" per instalment). Nothing for a total of 0 or less. False when a row could not
// be written (the caller's transaction then undoes the others).
[[nodiscard]] bool IncluiFaturasAdesao(long numContrato, long numAnexo, long idEmpresa, const QString& descricao, double total,
                         long vezes, const QDateTime& inicio);
// The row of a charged difference of the adhesion fee ("Retificação de Taxa de Adesão " + description).
[[nodiscard]] bool IncluiFaturaRetificacaoAdesao(long numContrato, long numAnexo, long idEmpresa, const QString& descricao,
                                   double diferenca, const QDateTime& inicio);

// The start-up service order of a contract's first gateway: number from BuscaNumProxSAT, company,
// now, author 0, the responsible user of spare-gateway orders and the start-up product (both
// settings, ResponsavelNovaOS / ProdutoStartupOS), priority 3, event 2, status 0, the contract's row
// key and "Start-up - " + description. Returns the order number, 0 when none was written.
[[nodiscard]] long IncluiSATStartup(long idEmpresa, long idContrato, const QString& descricao);
// Occurrences of a gateway change: 10005 for the old gateway, 10001 for the new one (P1 the
// company, P2 the other gateway's serial number or 0). Inside the save's transaction: owed to the
// portal with the row, as the save's portal share (`portal`, sent once the row committed; after a
// crash, by the replay). Throws when a gateway's serial number could not be read or a note is
// refused, or a gateway is no longer in the portal: the save rolls back and stores nothing.
void RegistraOcorrenciasTrocaGateway(PortalDaAcao& portal, long idEmpresa, long gwAntigo, long gwNovo);

// The delivery dialog's data of the gateway as one statement (ends with "WHERE CONTROLLERID=<gateway>").
QString ComandoEntregaGateway(const EntregaContrato& entrega, long controllerId);
// The gateway's installation site in the portal (the company's street, city and state and the
// contact - the given one, else the company's first - with phone and e-mail) and the contract's plan on
// the gateway's points (portal code = plan + 2) with, when given, the account executive (0, none,
// included: the points hold what the contract holds), for an action that owes them to the portal
// (PortalDaAcao); each ends
// with "WHERE CONTROLLERID=<gateway>", so a caller may add its guard. The site: "" with
// `leuEmpresa` false when the company could not be read; without the contact when it could not be
// (`leuContato` false).
QString ComandoLocalInstalacaoGateway(long controllerId, long idEmpresaInst, long idContato, bool& leuEmpresa, bool& leuContato);
QString ComandoPlanoGerenteGateway(long controllerId, short plano, std::optional<long> idGerente);
// What the delivery dialog (frmBaixaOP) took of the gateway - serial number, MAC address, firmware,
// notes, operator (as the portal's operator code) and SIM line - owed to its portal record inside the
// save's transaction (`portal`, the save's portal share), sent after the commit or by the replay; the statement reaches the
// gateway only while the portal gives it to no contract or to `idContrato`. Nothing when the dialog
// took nothing. Throws when the note is refused (the save rolls back).
void DeveEntregaGateway(PortalDaAcao& portal, const EntregaContrato& entrega, long controllerId, long idContrato);

// The steps the monitoring and annex editors' saves share. Before anything is written: whether to
// wipe the data of a gateway being linked ("Deseja apagar os dados deste gateway ?"), and whether to
// charge the raised adhesion fee of a rectified contract - asked only when `totalNovo` is above the
// total the row holds now (another user may have raised and charged it meanwhile), once its
// demonstration days (`diasDemo` from the start) are over and while it is being billed. A row that
// cannot be read asks nothing (the save's own read then fails it). A raised total whose demonstration
// days (none: they could not be read) or billing could not be read asks nothing and answers false with
// `consultou` false: the save then refuses with MsgCobrancaAdesaoNaoLida.
bool PerguntaApagaDadosGateway();
bool PerguntaDiferencaAdesao(long idContrato, long numContrato, long numAnexo, std::optional<long> diasDemo,
                             const QDateTime& inicio, double totalNovo, bool* consultou);
QString MsgCobrancaAdesaoNaoLida(const QString& oQue);
// Before a save that changes the contract's gateway to `gwNovo`: the portal must be open, the
// gateway the stored row holds now goes to `gwAntigo` (another user may have changed it since the
// editor opened; left as given for a new contract, `idContrato` 0), and the user is asked when
// another contract holds `gwNovo`; `visto` (when given) keeps the contract the question was about (0:
// the gateway was free), for the write to find it held as asked. False (told) when the save must not
// go on.
bool PreparaTrocaGateway(long idContrato, long gwNovo, long& gwAntigo, long* visto = nullptr);
// The gateway a save is to link, as the picker offered it and as the question found it (inside the
// save's transaction): throws when it could not be read, is gone, was written off or tied to a service
// order since it was chosen, or is held by another contract than `visto` (the one the user agreed to
// take it from; 0: none) for contract `idContrato`.
void ConfereGatewayEscolhido(long controllerId, long idContrato, long visto);
// Inside the save's transaction: the portal side of a gateway change (VinculaGatewayNoPortal:
// `portalTrocado` is set once it is written, and `anterior` keeps what it replaced, for
// FalhaGravacaoContrato), then the business side (VinculaGatewayNoContrato); throws on a refusal.
// Whatever gateways named the contract before (another user's save included), only `gwNovo` does after.
// A new contract (`novo`) gets the business side only: its row is not stored until the commit, and a
// portal that named it before would name a contract that may never exist; its portal side is written
// once the row is (what the save owes the portal, below).
void TrocaGatewayContrato(db::Connection& conexao, long idContrato, bool novo, long gwNovo, VinculoPortalAnterior& anterior,
                          bool& portalTrocado, long visto);
// Inside the save's transaction, for a first gateway: unless the adhesion was invoiced already, its
// invoice rows for `idEmpresa` (IncluiFaturasAdesao) and the mark. Returns whether it had been
// invoiced; throws when that cannot be known or a row is refused.
bool FaturaAdesaoPrimeiroGateway(long numContrato, long numAnexo, long idEmpresa, const QString& descricao, double total,
                                 long vezes, const QDateTime& inicio);
// What the stored row of a contract holds of what its save writes elsewhere: the gateway, the plan
// (Special when Null, as the editors read it), the account executive, the contact, the installation
// company (the contracting one when the row names none) and the adhesion total. All 0 when there is
// no such row.
struct ContratoGravado {
    long gateway = 0;
    long plano = 0;
    long gerente = 0;
    long contato = 0;
    long empresaInst = 0;
    double totalAdesao = 0;
    // What the adhesion of a first gateway is invoiced from: the number, the company invoiced (the
    // installation's when the row says so, else the contracting one), the description, the instalments
    // (1 when none) and the start (today when none).
    long numContrato = 0;
    long numAnexo = 0;
    long empresaFaturada = 0;
    QString descricao;
    long vezesAdesao = 1;
    QDateTime inicio;
};
// Read inside the save's transaction, with an update lock so that another workstation's save of the
// same row waits until this one ends: before the row is written (the adhesion total a charged
// difference is counted from, the executive before) and after (what the portal side of the save
// writes). Every portal write of the save takes its values from it, never from what the editor
// loaded: another user may have moved the contract to another gateway or changed its plan,
// executive or contact meanwhile, and the gateway loaded may be a neighbour's by now. Throws when it
// cannot be read.
ContratoGravado LeContratoGravado(long idContrato);

// Inside the transaction of a link that gives a contract its first gateway by another road than its
// editor (a production order's delivery), with the row as read inside it (`gravado`): the adhesion
// invoice rows, unless invoiced already (FaturaAdesaoPrimeiroGateway), and the start-up service order
// (IncluiSATStartup). Returns whether the start-up order was written (the link stands without it; the
// caller tells the user); throws when an adhesion row is refused (the link's transaction then rolls
// back).
[[nodiscard]] bool FaturaPrimeiroGatewayGravado(long idContrato, const ContratoGravado& gravado);
// What the user is told after a save whose stored row held another gateway than the one the editor
// loaded, the user having left the gateway as it was (`oQue`: "contrato", "anexo").
QString MsgGatewayTrocadoContrato(const QString& oQue, long gwCarregado, long gwGravado);
// After a save that failed: puts back the portal side of a gateway change that was written, and
// returns the message "O <oQue> não foi gravado: <falha>" (with what is left in the portal when
// that also failed).
QString FalhaGravacaoContrato(const QString& oQue, const QString& falha, bool portalTrocado, long idContrato, long gwNovo,
                              const VinculoPortalAnterior& anterior);
// Inside the save's transaction, from the row as the save leaves it (`gravado`, read inside it): what
// the portal gets of the contract's gateway, owed through the save's portal share (noted with the row,
// sent once it committed; after a crash, by the replay) - the link of a new contract's gateway
// (`vincula`: taken only while the portal gives the gateway to no contract or to `visto`, the one the
// user agreed to take it from), the installation site (ComandoLocalInstalacaoGateway: the installation
// company's address and the contract's contact), the plan and, with `comGerente`, the account executive.
// Each reaches the gateway only while the portal gives it to this contract (GuardaGatewayDoContrato), so
// a gateway another contract claims before it runs keeps that contract's data. Nothing for a row without
// a gateway. Throws when the company or the contact could not be read (the save stores nothing rather
// than a site without them) or a statement was not noted.
void DeveGatewayContratoNoPortal(PortalDaAcao& portal, long idContrato, const ContratoGravado& gravado, bool vincula, long visto,
                                 bool comGerente);
// What a statement on a gateway's row in CONTROLLERS adds to its WHERE so that it reaches the gateway
// only while the portal gives it to contract `idContrato`.
QString GuardaGatewayDoContrato(long idContrato);
// After the commit, the old data of the gateway the user asked to wipe (DeletaDadosController, which
// tells its success itself); a wipe that failed part-way is told.
void ApagaDadosGatewayContrato(long controllerId);

// Pro-rata charge of a rectified contract (contract, annex, start, end, monthly value); it answers
// what the user must be told after "O contrato foi gravado, mas " when the charge failed (what was
// charged, if anything), "" when nothing failed. The billing subsystem registers it (FaturaContrato);
// until then no charge can be made and the editors do not offer it.
using FaturaProRata = std::function<QString(long numContrato, long numAnexo, const QDateTime& inicio,
                                            const QDateTime& fim, double valor)>;
void RegistraFaturaContrato(FaturaProRata fatura);
bool ExisteFaturaContrato();
// Calls the registered charge and gives its answer; with none registered, nothing was charged.
QString ChamaFaturaContrato(long numContrato, long numAnexo, const QDateTime& inicio, const QDateTime& fim, double valor);

// The pro-rata charge after a rectification is asked from what the editor loaded (the monthly total
// before the rectification) and made on the row its save left. The columns it takes from: the row's
// numbers and type, its service lines, totals and negotiated value. An editor keeps them under
// kLinhaProRata when it loads the row (GuardaProRataCarregada), checks them inside its save's
// transaction before it writes (ProRataComoCarregada: another workstation's change of them since the
// load means the total before the rectification is no longer what the window showed: no charge is
// offered, and the user is told), and keeps them again as the save left them (GuardaProRataGravada).
extern const QString kLinhaProRata;
QStringList ColunasProRata();
// The charge columns of the stored row the loader hands over, kept under kLinhaProRata as loaded (the
// editor's kept rows start anew), and with them what a first gateway is made of (its adhesion
// invoice, start-up order and link: the lines and totals, description, start, companies, instalments
// and the row's gateway).
void GuardaProRataCarregada(LinhasCarregadas& linhas, const db::Recordset& rs);
// Inside the save's transaction, before a stored row's gateway is changed: throws when another
// workstation changed what the change is made of since the load - the gateway the window swaps, the
// lines that need one, the companies whose site and occurrences it gets, and for a first gateway its
// invoice's values (the window decided from the row as loaded whether it was the first gateway, and
// which gateway it replaces). A row gone is left to the save's own write to tell.
void ConfereGatewayCarregado(db::Connection& c, const LinhasCarregadas& linhas);
// Inside the save's transaction, before it writes: whether the charge columns are still as loaded.
bool ProRataComoCarregada(db::Connection& c, const LinhasCarregadas& linhas);
// Inside the save's transaction, once it wrote: the charge columns kept as the save leaves them.
void GuardaProRataGravada(db::Connection& c, LinhasCarregadas& linhas, long idContrato);
// What an editor's save does after a rectification that changed the monthly total of an invoiced
// contract: with the charge columns as loaded (`conferida`), asks "Deseja cobrar mensalidade pró-rata ?"
// and on yes charges from `inicio` to a week from today at `totalAntes`, over the row kept under
// kLinhaProRata read again inside the charge's transaction (held until it ends): the row changed since
// the save, or gone, charges nothing; otherwise the charge goes to the contract and annex numbers the
// row holds now, its own rows inside this transaction. What did not go is told after `gravado`
// ("O contrato foi gravado, mas ").
void OfereceProRata(const LinhasCarregadas& linhas, bool conferida, const QDateTime& inicio, double totalAntes,
                    const QString& gravado);
