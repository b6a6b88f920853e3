#pragma once
// What the invoices-to-issue console (frmFaturasEmit) lists, without its widgets: the row records of
// its four modes, the window bounds, the statements of the four selections, the reading of their
// results into rows and totals, the current-account balance rule and the title texts.
//
// Modes: 0 deliveries of production orders (QVR_ENTREGAS), 1 contract invoice rows
// (QVR_FATCONTRATOS), 2 companies with open current-account movements (QVR_CONTAS_CORRENTES),
// 3 attended service orders (QVR_SERVICOS). Windows: 0 what is still to invoice, 1 to 4 what was
// invoiced in the current, last, second-last or third-last calendar month.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace db {
class Connection;
}

enum ModoFaturas : long { mfOPs = 0, mfContratos = 1, mfContasCorrentes = 2, mfSATs = 3 };

// One row of modes 0 to 2 (a field a mode does not fill stays empty).
struct ItemFaturar {
    long IDItem = 0;              // PDC_IDOP (mode 0), ID_REG_FAT (mode 1)
    long NumeroOP = 0;
    QString NomeEmpresa;          // trade name
    QString CodigoProduto;
    QDateTime DataEntrega;        // invalid: no delivery date ("-x-")
    long IDEmpresaItem = 0;
    long QtdEntregue = 0;
    double ValorOP = 0;
    long NumeroContrato = 0;
    QDateTime DataFatura;
    double ValorItem = 0;         // invoice value (mode 1), account balance (mode 2)
    QDateTime InicioPeriodo;
    QDateTime FimPeriodo;
    QString DetalhesEmpresa;      // corporate name with city and state (mode 2)
    long BloqueioFinanceiro = 0;
    QString CodigoERP;            // ERP sales-order code
    QString CodigoSAP;            // the company's ERP customer code
    QString NFiscalERP;           // ERP invoice number
    bool Faturado = false;        // mode 1: listed as invoiced (the selection lists only one of the two)
};

// One row of mode 3.
struct SATFaturar {
    long IDSAT = 0;
    long NumeroSAT = 0;
    QString NomeEmpresa;
    short Prioridade = 0;
    double ValorItem = 0;
    QDateTime DataSolucao;
    QDateTime DataFatura;         // DATA_FATURA, or the solution date when the order has none
    long BloqueioFinanceiro = 0;
    QString CodigoERP;
    QString CodigoSAP;
};

// What a selection reads besides the tables: the console's window, responsible person, blocked
// filter and contract mode, and the day the window bounds count from.
struct FiltroFaturas {
    int janela = 0;                 // list index of cboSelecao, 0 to 4
    long idResponsavel = 0;         // 0: every responsible person
    bool ocultaBloqueados = false;  // "Ocultar bloqueados"
    bool porAdendo = false;         // contract mode: one contract and annex, window ignored
    long numContrato = 0;
    long numAnexo = 0;
    bool passados = false;          // contract mode: the invoiced rows instead of those to invoice
    QDate hoje = QDate::currentDate();
};

// Bounds of an invoiced window: from the first day of the month `janela - 1` months back (inclusive)
// to the first day of the month after it (exclusive); window 1 has no upper bound (`fim` invalid).
struct LimitesJanela {
    QDateTime inicio;
    QDateTime fim;
};
LimitesJanela LimitesDaJanela(int janela, const QDate& hoje);

// " AND (<coluna>>=<lower>) " and, with an upper bound, " AND (<coluna><<upper>) " (SQL date
// literals with seconds in the dialect in use).
QString CondicaoJanelaFaturas(const QString& coluna, int janela, const QDate& hoje);
// " AND QVR_EMPRESAS.EMP_IDResponsavel=<id>" for an id above 0, else "".
QString CondicaoResponsavelFaturas(long idResponsavel);

// The statements of the four selections.
QString SqlOPFaturar(const FiltroFaturas& f);
QString SqlContratosFaturar(const FiltroFaturas& f);
// Every open movement of the companies with an open current account, with the company's columns,
// ordered by company: the balances of all of them come from one statement.
QString SqlContasFaturar(const FiltroFaturas& f);
QString SqlSATFaturar(const FiltroFaturas& f);

// The balance rule of a current account: each movement cut to cents, credits (TIPO 1) subtracted,
// every other type added, the balance held to the cent; a sum below 0 is 0.
double AcumulaValCC(double soma, double valorMov, int tipo);
struct MovimentoCC {
    double valor = 0;
    int tipo = 0;
};
double BuscaValCC(const QVector<MovimentoCC>& movimentos);

// "Razão (Cidade/UF)": the trimmed corporate name, then the city (and "/" and the state when there
// is one) between parentheses when there is a city; a state without a city is left out.
QString DetalhesEmpresaFaturas(const QString& razao, const QVariant& cidade, const QVariant& estado);

// Results of a selection. The rows are read whole before the console shows them; a read that fails
// throws (the console keeps nothing of it).
struct ResultadoItens {
    QVector<ItemFaturar> itens;
    double total = 0;
    QStringList saldosNaoLidos;   // mode 2: companies whose balance could not be read (left out)
};
struct ResultadoSATs {
    QVector<SATFaturar> sats;
    double total = 0;
};

ResultadoItens LeOPFaturar(db::Connection& cn, const FiltroFaturas& f);
ResultadoItens LeContratosFaturar(db::Connection& cn, const FiltroFaturas& f);
// `aCadaEmpresa` runs before each company is handled (the console lets window events through there).
ResultadoItens LeContasFaturar(db::Connection& cn, const FiltroFaturas& f, const std::function<void()>& aCadaEmpresa = {});
ResultadoSATs LeSATFaturar(db::Connection& cn, const FiltroFaturas& f);

// Title of a listing: "OPs a Faturar", "Contratos Faturados (nov/24)", ... (the month of an invoiced
// window as "mmm/yy"); in the contract mode "Valores a Faturar" or "Histórico de Faturamentos".
QString TituloFaturas(long modo, int janela, const QDate& hoje);
QString TituloFaturasContrato(bool passados);
// " - R$ " and the total as "###,###,##0.00".
QString TextoTotalFaturas(double total);
