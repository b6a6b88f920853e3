#pragma once
// Billing of a production-order delivery (a QVR_ENTREGAS row), the two ways the delivery billing form
// offers: through the ERP invoice on a confirmed date (the row marked invoiced, invoice number "BAAN",
// the management list told by e-mail), or as a debit posted to the customer's current account (the
// movement and the mark written together, in one transaction, at most once per delivery).
#include <QDateTime>
#include <QString>
#include <optional>

// Unit price of a delivery: service plus product price, cut to cents (Trunca).
double PrecoUnitarioOP(double precoServ, double precoProd);
// Value of a delivery posted to the account: quantity times the unit price, cut to cents.
double ValorEntregaOP(long quantidade, double precoServ, double precoProd);

enum class ResultadoFaturaOP { Faturada, JaPostada, Falhou };
// Marks the delivery invoiced through the ERP on `dataFatura` (the day, at midnight) through the
// audited execution and, when that worked, queues the announcement e-mail. A delivery posted to the
// current account (CONTACORRENTE 1), also by another workstation a moment before, is billed there
// already: the update leaves it alone and the answer is JaPostada. Falhou (log line
// "Fatura_OrdemProducao - Erro: ...") when the row was not updated. No e-mail but for Faturada.
ResultadoFaturaOP Fatura_OrdemProducao(long idOP, const QDateTime& dataFatura, long numOP, long quantidade, double precoServ,
                                       double precoProd, const QString& nomeFantasia, const QString& razaoSocial,
                                       const QString& produto);

// What the form shows of the delivery and holds from its load, for the posting.
struct EntregaParaConta {
    long idOP = 0;
    long idEmpresa = 0;
    QString numOP;     // the OP number box, as shown
    QString qtde;      // the quantity box, as shown
    QString produto;   // the product combo's text
    long qtdEntregue = 0;
    double precoServ = 0;
    double precoProd = 0;
};

// The movement's INSERT (a debit of ValorEntregaOP, open, contract 0/0) dated `agora`.
QString SqlMovimentoEntregaOP(const EntregaParaConta& e, const QDateTime& agora);

// Whether the delivery was posted to the current account (CONTACORRENTE 1), read on cnLocal; nothing
// when there is no such delivery. A failed read throws.
std::optional<bool> EntregaPostada(long idOP);

enum class ResultadoContaOP { Postada, JaPostada, Falhou };
// Posts the delivery: the movement and the delivery marked invoiced and posted (CONTACORRENTE 1), both
// or neither, directly on cnLocal. The mark takes only a delivery not posted at that moment: one
// posted already, also by another workstation after the caller looked, is refused (JaPostada) and
// nothing is written. On Falhou `erro` holds the reason (a delivery that is gone: "entrega não
// encontrada"); the transaction is already undone when this returns.
ResultadoContaOP PoeEntregaNaContaCorrente(const EntregaParaConta& e, QString& erro);
