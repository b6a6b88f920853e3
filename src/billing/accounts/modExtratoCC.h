#pragma once
// The current-account ledger's rows and the texts made of them, without widgets: the sign rule of a
// movement, the fixed-width statement entry (also the invoice proposal's), the statement e-mail and
// the invoice proposal of the ticked movements with its period.
#include <QDateTime>
#include <QString>
#include <QVector>

// One row of the ledger: a movement, or in history mode a billed contract invoice (IDMovimento =
// minus ID_REG_FAT) or a billed service order (NumContrato -1, NumAnexo its number).
struct LinhaContaCorrente {
    long IDMovimento = 0;
    QDateTime DataMov;
    long NumContrato = 0;
    long NumAnexo = 0;
    long IDEmpresa = 0;
    double Valor = 0;     // cut to cents, never negative after the sign rule
    QString Descricao;
    QString Detalhes;
    short Tipo = 0;       // TipoMovimentoCC after the sign rule
    QString NumFatura;
    double Saldo = 0;     // balance after this row
    bool Selecionado = false;
    QDateTime DataInicio, DataFinal;   // invalid or year 2000 or earlier: no period
    qint64 NumOV = 0;        // the ERP order of a history row, as wide as its code's ten characters
    QString OVComoGravado;   // an ERP code that is no whole number, shown as stored
};

// The stored value and type as the ledger shows them: the value cut to cents; a negative value
// becomes positive and flips the type (0 becomes 1, anything else 0).
void AplicaRegraSinal(double& valor, short& tipo);

// Columns 1-21 of a statement entry: 21 blanks without a contract, else "Contrato " and
// "007/002" padded to 12.
QString PrefixoContratoCC(long numContrato, long numAnexo);

// One statement entry: prefix, description (30), amount (negative for a credit, 12 right) and the
// balance after it (12 right), then the details on their own line(s) when there are any, then CR LF.
QString EntradaExtratoCC(const LinhaContaCorrente& l, double saldoApos);

// The header line (" Valor Saldo" in fixed columns, no line break) and the closing line
// ("Saldo da Conta: R$" and the balance) of the statement and of the proposal.
QString CabecalhoExtratoCC();
QString FechamentoExtratoCC(double saldo);

// The statement e-mail's text around the statement entries of the last load.
QString TextoEmailExtratoCC(const QString& extrato, double saldo);

// The invoice proposal of the ticked rows (in row order, whatever the grid's order).
struct PropostaFaturaCC {
    long contrato = 0;     // the first ticked row with a contract, else the remembered one
    double total = 0;
    QString texto;         // header, entries, an empty line, the closing line
    QDateTime inicio, fim; // the ticked rows' periods, an old end replaced by today, else this month
};
PropostaFaturaCC MontaPropostaFaturaCC(const QVector<LinhaContaCorrente>& linhas, long contratoLembrado, const QDateTime& agora);
