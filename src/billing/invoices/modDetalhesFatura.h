#pragma once
// The spreadsheet of an invoice's details: the invoice's company, ERP invoice and sales order, then one
// row per contract line of the details text (contract, annex, period, service, value). The details
// text is the fixed-width text the current-account ledger and pro-rata billing compose; its lines are
// split into arguments by GetCommandLine.
#include <QString>
#include <QStringList>
#include <QVector>

// The arguments of a line: element 0 stays empty, elements 1 to n hold the arguments in order. Blanks
// and tabs end an argument; a double quote starts one at once that runs to the next double quote
// (blanks included, quotes dropped; an unclosed quote takes the rest of the line); the scan stops when
// an argument would begin while `MaxArgs` are already collected.
QStringList GetCommandLine(const QString& linha, int MaxArgs = 10);

// One contract line of the details as the spreadsheet shows it. Cells that could not be read from the
// line stay empty (the `tem...` flags).
struct LinhaDetalheFatura {
    bool temContrato = false;
    long contrato = 0;
    bool temAnexo = false;
    long anexo = 0;
    QString periodo;     // "start - end", from the line after it when that one holds "Periodo"
    QString servico;     // the description words, each followed by one blank
    bool temValor = false;
    double valor = 0;
};
// The contract lines (those that contain "Contrato") of a details text, in order; lines end at CR LF
// (or LF alone).
QVector<LinhaDetalheFatura> LeDetalhesFatura(const QString& detalhes);

// The invoice's header as the editor shows it.
struct CabecalhoDetalhesFatura {
    QString nomeFantasia;
    QString razaoSocial;
    QString cnpj;
    QString notaFiscal;   // the ERP's invoice number as shown; no number: the cell stays empty
    QString ordemVenda;   // the ERP's sales order as shown; the same
};

// "<program folder>/XLS_yyyymmddhhnnss.xls"; a second export in the same second gets "_2", "_3", ...
// before ".xls" instead of replacing the first one.
QString NomeArquivoDetalhesFatura();

// Writes the spreadsheet to `caminho` (replacing a file of that name). False when the file could not
// be written; the partial file is removed and the failure logged ("txtDetalhes_DblClick - Erro: ...").
bool GravaPlanilhaDetalhesFatura(const QString& caminho, const CabecalhoDetalhesFatura& cabecalho, const QString& detalhes);

// The editor's export: a new file named above, written and opened with the desktop's spreadsheet
// program (not while the message layer is scripted). A failure tells the user and opens nothing.
// Returns the file written, or "".
QString ExportaDetalhesFatura(const CabecalhoDetalhesFatura& cabecalho, const QString& detalhes);
