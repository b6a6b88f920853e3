#pragma once
// The row record of the contract lists (a company's contracts, the contract list, the support
// partners' contracts; also the pending implantations and the pro-rata billing). Each list fills
// only the fields it needs; the others keep their empty values. Codes are held in 32 bits, as their
// columns store them.
#include <QDateTime>
#include <QString>

struct LinhaContrato {
    long IDContrato = 0;
    long NumContrato = 0;
    long NumAnexo = 0;          // 0 = the contract itself
    long IDEmpresa = 0;         // contracting company
    long IDEmpresaInst = 0;     // installation company (the contracting one when not stored)
    QString NomeFantasia;       // trade name of the contracting company
    QString Descricao;
    QDateTime DataLista;        // the date the list shows
    QDateTime DataFinal;
    QDateTime DataRescisao;
    double TotalMensal = 0;     // readjusted monthly total cut to cents; 0 when rescinded or in demonstration
    QString Estado;             // "Em vigor", "Prorrogado", "Rescindido" or "Demo"
    int IndiceReajuste = 0;
    int FrequenciaReajuste = 0;
    long IDController = 0;
    long IDGerente = 0;
    int TipoContrato = 0;
    long ModeloContrato = 0;
    long IDEmpresaSuporte = 0;
    QDateTime DataUltFatura;
    // The billed period of a pro-rata billing.
    QDateTime InicioPeriodo;
    QDateTime FimPeriodo;
    int Bloqueio = 0;
    bool Online = false;
    double FatUlt3Meses = 0;
    bool Proforma = false;
    int StatusCobranca = 0;     // 0 not set, 1 paying, 2 not paying
    int StatusCobrancaGravado = 0; // as stored (Null 0), before a billing of the last months raised 0 to 1
};
// Its members move by their bytes: a list of many rows grows without moving them one by one.
Q_DECLARE_TYPEINFO(LinhaContrato, Q_RELOCATABLE_TYPE);

// Texts of the contract state.
inline const QString kEstadoEmVigor = QStringLiteral("Em vigor");
inline const QString kEstadoProrrogado = QStringLiteral("Prorrogado");
inline const QString kEstadoRescindido = QStringLiteral("Rescindido");
inline const QString kEstadoDemo = QStringLiteral("Demo");

// The state of a listed contract at `agora`, from its end and rescission dates (already in the row)
// and its start and demonstration days: "Em vigor"; "Prorrogado" once the end date has passed;
// "Rescindido" once the rescission date has passed; "Demo" while a demonstration runs (start plus
// the demonstration days still ahead), whatever came before. Rescinded and demonstration rows get a
// monthly total of 0. `inicio` invalid stands for a Null start.
void CalculaEstadoContrato(LinhaContrato& linha, const QDateTime& agora, const QDateTime& inicio, long diasDemonstracao);

// The billing status a list shows: a stored 0 counts as paying (1) when the contract was billed in
// the last three months.
int StatusCobrancaEfetivo(int statusCobranca, double fatUlt3Meses);
