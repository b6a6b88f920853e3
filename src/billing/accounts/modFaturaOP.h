#pragma once
// Billing of a production-order delivery (a QVR_ENTREGAS row), the two ways the delivery billing form
// offers: through the ERP invoice on a confirmed date (the row marked invoiced, invoice number "BAAN",
// the management list told by e-mail), or as a debit posted to the customer's current account (the
// movement and the mark written together, in one transaction, at most once per delivery).
//
// Both bill the delivery as it is stored when they write, not as the form loaded it: the form's own
// save stores a price typed a moment before, and another workstation may have corrected the quantity
// or a price meanwhile. So each reads the delivery the form kept (LinhasCarregadas) again inside its
// transaction and takes from that row what it announces or posts.
#include "billing/invoices/modEstadoFaturamento.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class LinhasCarregadas;
namespace db {
class Connection;
}

// Unit price of a delivery: service plus product price, cut to cents (Trunca).
double PrecoUnitarioOP(double precoServ, double precoProd);
// Value of a delivery posted to the account: quantity times the unit price, cut to cents.
double ValorEntregaOP(long quantidade, double precoServ, double precoProd);

// A delivery as billing takes it: the row as stored, with the texts the billing form would show for it.
struct EntregaParaConta {
    long idOP = 0;
    long idEmpresa = 0;
    QString numOP;     // PDC_NumOP, as the OP number box shows it
    QString qtde;      // the delivered (else the ordered) quantity, as the quantity box shows it
    QString produto;   // the product's code, as the product combo shows it
    long qtdEntregue = 0;
    double precoServ = 0;
    double precoProd = 0;
    QString nomeFantasia; // the customer's names, as the company frame shows them
    QString razaoSocial;
};

// The delivery kept under `nome` in `carregadas` (the row the form loaded), read again on `c` inside
// the caller's transaction, which holds it until it ends; its company's names and its product's code
// read with it. Nothing when the delivery is gone. A failed read throws.
std::optional<EntregaParaConta> EntregaComoGravada(db::Connection& c, const LinhasCarregadas& carregadas, const QString& nome);

enum class ResultadoFaturaOP { Faturada, FaturadaSemAviso, JaPostada, JaFaturada, Excluida, EmpresaExcluida, Falhou };
// Marks the delivery kept under `nome` invoiced through the ERP on `dataFatura` (the day, at midnight)
// through the audited execution and, when that worked, queues the announcement e-mail with the
// delivery as stored then. A delivery is billed once: the update takes it only while it is not
// invoiced, and counts its row. One posted to the current account (CONTACORRENTE 1) or invoiced
// already, also by another workstation a moment before, is left alone (JaPostada, JaFaturada), and so
// is one deleted meanwhile (Excluida) and one whose company was deleted meanwhile (EmpresaExcluida: the
// company read again in the transaction, which holds its row until the billing is stored). Falhou (log line "Fatura_OrdemProducao - Erro: ...") when a
// statement failed. No e-mail but for Faturada. FaturadaSemAviso: billed, but the management list
// holds no address, so no announcement was queued (the user was told kMsgEmailFaturaOP).
[[nodiscard]] ResultadoFaturaOP Fatura_OrdemProducao(const LinhasCarregadas& carregadas, const QString& nome, const QDateTime& dataFatura);

// The movement's INSERT (a debit of ValorEntregaOP, open, contract 0/0) dated `agora`.
QString SqlMovimentoEntregaOP(const EntregaParaConta& e, const QDateTime& agora);

// The billing state of a delivery as read (PDC_FATURADO and CONTACORRENTE, Null: 0; PDC_NotaFiscal),
// which a save of the delivery form holds in its WHERE clause while it writes a field that billing
// locks.
EstadoFaturamento EstadoFaturamentoOP(const QVariant& faturado, const QVariant& contaCorrente, const QVariant& notaFiscal);
// What another workstation did to a delivery loaded as `antes` (`agora`: the delivery now; nothing
// when it was deleted), as the start of the sentence that tells the user.
QString MudancaFaturamentoOP(const EstadoFaturamento& antes, const std::optional<EstadoFaturamento>& agora);
// The columns of QVR_ENTREGAS that billing locks in the delivery form (prices, taxes, payment form,
// delivery place and the additional information).
const QStringList& ColunasTravadasFaturamentoOP();

// Whether the delivery was posted to the current account (CONTACORRENTE 1), read on cnLocal; nothing
// when there is no such delivery. A failed read throws.
std::optional<bool> EntregaPostada(long idOP);

enum class ResultadoContaOP { Postada, JaPostada, Excluida, EmpresaExcluida, Falhou };
// Posts the delivery kept under `nome`, as stored when it is posted: the movement and the delivery
// marked invoiced and posted (CONTACORRENTE 1), both or neither, directly on cnLocal. The mark takes
// only a delivery not posted at that moment: one posted already, also by another workstation after the
// caller looked, is refused (JaPostada), and one deleted meanwhile gets nothing (Excluida), nor one
// whose company was deleted meanwhile (EmpresaExcluida: no debit for a company that is gone). On Falhou
// `erro` holds the reason; the transaction is already undone when this returns.
[[nodiscard]] ResultadoContaOP PoeEntregaNaContaCorrente(const LinhasCarregadas& carregadas, const QString& nome, QString& erro);
