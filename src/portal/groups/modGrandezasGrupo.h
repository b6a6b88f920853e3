#pragma once
// The on-line quantities of one portal group of measurement points, as the group report shows them:
// one statement reads every quantity (GrandezasOnLine, codes 2020 to 2064) of every point of the
// group, and the rows are folded into one record per point, or per city, state, line of business,
// power utility or tariff modality, whose quantities are then summed. A last record "TOTAIS" holds
// the column totals. Records are numbered from 0; the report's grid row r is record r.
#include "core/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// The groupings of the report's "Agrupar por" combo (its indexes).
enum AgrupamentoGrupo : int {
    agPontoMedicao = 0,
    agCidade = 1,
    agEstado = 2,
    agRamoAtividade = 3,
    agConcessionaria = 4,
    agModalidadeTarifaria = 5,
};

// One row of the group report's measurement views. Pairs "1"/"2" are the two tariff-post parts the
// portal supplies (the lower code is off-peak); the views show the sum of consumptions and the
// larger of demands.
struct GrandezasPontoGrupo {
    long SubstationID = 0;  // the point when grouping by point; 0 otherwise and in "TOTAIS"
    QString Nome;
    QDateTime DataUltimaFatura;  // 1900-01-01 00:00 when unknown
    double DemandaUltFatura1 = 0, DemandaUltFatura2 = 0;
    double ConsumoUltFatura1 = 0, ConsumoUltFatura2 = 0;
    double ValorUltFatura = 0;
    double CustoUnitUltFatura = 0;  // money per thousand consumption units; -1 in "TOTAIS"
    double PotencialDemandaUlt = 0, PotencialFPotUlt = 0, PotencialTarifaUlt = 0, PotencialGeracaoUlt = 0,
           PotencialICMSUlt = 0, PotencialMercLivreUlt = 0;
    double DemandaPrevista1 = 0, DemandaPrevista2 = 0;
    double ConsumoMedido1 = 0, ConsumoMedido2 = 0;
    double ConsumoProjetado1 = 0, ConsumoProjetado2 = 0;
    double ValorPrevisto = 0;
    double CustoUnitPrevisto = 0;  // -1 in "TOTAIS"
    double PotencialDemandaProx = 0, PotencialFPotProx = 0, PotencialTarifaProx = 0, PotencialGeracaoProx = 0,
           PotencialICMSProx = 0, PotencialMercLivreProx = 0;
    double ErrosMesAtual = 0, ErrosMesAnterior = 0;
    double ConsumoFPVespera = 0, ConsumoPVespera = 0;
    double ConsumoFPMesAtual = 0, ConsumoPMesAtual = 0;
    double DemandaFPMesAtual = 0, DemandaPMesAtual = 0;
    double ConsumoFPMesAnterior = 0, ConsumoPMesAnterior = 0;
};

// A point's label in the report: the gateway's alternative name (its name when blank), " (", the
// point's trade name (its name when blank) and ")", each trimmed; a Null counts as blank.
QString RotuloPontoGrupo(const QVariant& nomeGateway, const QVariant& nomeAlternativo, const QVariant& nomePonto,
                         const QVariant& nomeFantasia);

// The point types the report leaves out (utilities 8000, 8100, 8200, control outputs 8300).
bool TipoForaDoRelatorio(long tipo);

// Every number 0 and the bill date 1900-01-01; the id and the label are kept.
void LimpaGrandezasPonto(GrandezasPontoGrupo& registro);

// The statement of one group's quantities for a grouping (ordered by the grouping's column).
QString SqlGrandezasOnLineDoGrupo(long idGrupo, int agrupamento);

// Folds one quantity row into a record by its code; codes the report does not use are ignored.
// A Null value on a summed code, or on the bill date, throws (the load then fails); on the two unit
// costs it leaves the field as it is. The bill date (2040) is kept only when grouping by point.
void AplicaGrandeza(GrandezasPontoGrupo& registro, long codigo, const QVariant& valor, int agrupamento);

// Derives the two unit costs from the record's summed money and consumption (when the consumption
// is above 0); a unit cost above 1000 becomes 0.
void CompletaLinhaGrupo(GrandezasPontoGrupo& registro);

// Appends the "TOTAIS" record with the totals of the records present; nothing when there is none.
void TotalizaGrupo(QVector<GrandezasPontoGrupo>& registros);

// Loads the group: the records (with "TOTAIS" last) replace `registros`, and the count is returned
// (0 when the group gave no record). A city or a state is one record whatever its letter case and the
// blanks around it, labelled as its first row writes it. On any failure (portal absent or unreadable, a value that does
// not convert, a line of business or utility whose name could not be read) nothing is kept: `registros` is left empty, one log line "frmGrupoKPZ.
// GrandezasOnLineDoGrupo - Erro: ..." is written, `erro` gets the description and -1 is returned, so
// the caller never shows a partial report as if it were complete.
int GrandezasOnLineDoGrupo(const db::ConnectionPtr& conexao, long idGrupo, int agrupamento,
                           QVector<GrandezasPontoGrupo>& registros, QString* erro = nullptr);
