#pragma once
// What the utility-bill entry (frmIntFaturas) needs to know before it stores a bill: the peak and
// off-peak quarter hours of a month (holidays from the business database's FERIADOS), the point's
// names, tariff type, utility and contracted demands, the text of a dated parameter valid now, and the
// demand tolerance of the point's contract; and the bill's INSERT.
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>

#include <optional>

// TipoTarifa: the tariff modality of a point (DETALHESPONTOMEDICAO.TIPOTARIFA); its names are
// RetornaTipoTarifa (portal/services/modCombosPortal.h). Any other value is an undefined tariff.
enum TipoTarifa : short {
    ttA1Azul = 1, ttA2Azul = 2, ttA3Azul = 3, ttA3aAzul = 4, ttA4Azul = 5, ttASAzul = 6,
    ttA3aVerde = 7, ttA4Verde = 8, ttASVerde = 9,
    ttA3aConvencional = 10, ttA4Convencional = 11, ttASConvencional = 12,
};

// Whether the day of the date is a holiday (a FERIADOS row of the business database at that day's
// midnight). Nothing when the table could not be read (one log line): the caller must not take that
// for a working day.
std::optional<bool> Feriado(const QDateTime& data);

// The off-peak and peak quarter hours of the calendar month of the date: 24 off-peak hours on
// holidays, Saturdays and Sundays, 21 off-peak and 3 peak hours on every other day. False (counts 0)
// when a holiday could not be read.
bool ContaIntervalosTarifarios(const QDateTime& data, long& intervalosForaPonta, long& intervalosPonta);

// The point's name, trade name, tariff type, utility, gateway label (alternative name preferred) and
// contracted demands, from SUBSTATIONS, CONTROLLERS and DETALHESPONTOMEDICAO. Names and tariff are
// reset first; utility and demands keep what the caller passed when their column is Null. False when
// the point, its gateway or its supply details are missing, or the portal could not be read.
bool RetornaDadosPtoMedicao(long substationId, QString& nomePonto, QString& nomeFantasia, short& tipoTarifa,
                            long& idConcessionaria, QString& nomeControlador, double& demandaForaPonta,
                            double& demandaPonta);

// The text of a dated parameter (type, code, key) valid at the database's present moment: among the
// valid rows the one with the latest validity start, else the list entry's default text; "" when the
// parameter is not listed or its text is Null. `leu` (when given) is false when the database could
// not be read (one log line).
QString getParametersText(const db::ConnectionPtr& conexao, long chave, long tipoParametro, long codigoParametro,
                          bool* leu = nullptr);

// The demand tolerance of a point's contract in percent: "5" when forced, for tariff types 1 to 3, or
// from the date that the utility's parameter (type 1, code 4) holds on; "10" while that date is ahead
// or when the utility has no date. Nothing when it cannot be known (the parameter unreadable, or a
// text that is not a date; one log line): the caller tells the user instead of assuming a tolerance.
std::optional<QString> getToleranciaContrato(const db::ConnectionPtr& conexao, short forca, long idConcessionaria,
                                             long tipoTarifa);

// The values of one bill as the window's boxes hold them (rows 0 to 13 of quantities and amounts).
struct DadosFatura {
    long substationId = 0;
    QDateTime dataLeitura;
    short tipoTarifa = 0;
    double quantidade[12] = {};
    double valor[14] = {};
    long intervalosForaPonta = 0;
    long intervalosPonta = 0;
    double tolerancia = 0.10;     // fraction
    double demandaContratadaForaPonta = 0;
    double demandaContratadaPonta = 0;
    QDateTime emissao;
};
// The bill's INSERT INTO FATURAS_MENSAIS: one row while the point is there, none for a point another
// workstation deleted (the statement's row count tells which).
QString MontaInsertFatura(const DadosFatura& f);
