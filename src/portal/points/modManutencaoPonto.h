#pragma once
// The rules of the point maintenance window (frmManutencao) that need no window: its statements on
// the portal's SUBSTATIONS row of a point, the reading of the point's export settings and virtual
// offsets, the offsets' field rule and the first word of a point name (the gateway picker's search).
#include "core/app/modRegravacao.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The export settings of a point (SUBSTATIONS.EXPORTA_DADOS, EXPORTA_BANCO, EXPORTA_TABELA,
// UNID_CONSUMIDORA): false and "" when the point has no row; texts trimmed, a Null giving "".
// A failed read writes one log line and leaves the outputs as far as they had been read.
void BuscaParametrosExportacao(long IDSub, bool& Exporta, QString& NomeBanco, QString& NomeTabela,
                               QString& UnidConsumidora, bool* consultou);
// The kW and kVAr added to every interval of a virtual point (VIRT_KW, VIRT_KVAR); 0 when none.
void BuscaParametrosVirtuais(long IDSub, double& kW, double& kVAr, bool* consultou);
// The point's stored name (SUBSTATIONS.SUBSTATIONNAME, "" when Null), as the rename shows it; `achou`
// false when the point has no row. A failed read writes one log line.
QString BuscaNomeGravadoPonto(long IDSub, bool* consultou, bool* achou);

// The columns of the point's row that the web-service and offsets panels write, as the panel says
// them (the save writes those the user changed: RegravaRegistro). The export names are trimmed, the
// table in upper case, both empty when the export is off.
QList<ColunaRegistro> ColunasExportacaoPonto(bool exporta, const QString& banco, const QString& tabela);
QList<ColunaRegistro> ColunasOffSetVirtuais(double kW, double kVAr);
// The statements of the window's other saves. Typed names reach them only through the quoting routine.
QString SqlRenomeiaPonto(long substationId, const QString& nome);
QString SqlLigaGatewayPonto(long substationId, long controllerId);

// The offsets' leave rule: the leading number of the text ("." as decimal point; 0 when none),
// rounded to a whole number and written without separators.
QString TextoOffSetVirtual(const QString& digitado);

// The first word of a text: trimmed, ".", "," and ";" taken as blanks, the characters before the
// first blank, or the first five characters when there is no blank. The caller's text is changed
// too (trimmed, punctuation replaced).
QString RetornaPrimeiraPalavra(QString& texto);

// Whether a typed export table name can be used: letters, digits and "_" only (after trimming).
bool NomeTabelaExportacaoValido(const QString& nomeTabela);
// The export row's INSERT (nine COLE_* columns) into the point's export table, named by `nomeTabela`
// (trimmed, upper case, between brackets); "" when the name is not a valid table name or the consumer
// unit is not a 32-bit number.
QString MontaExportacaoDados(long substationId, long grandeza, double valor, short posto, const QDateTime& instante,
                             long tipo, long controllerId, const QString& nomeTabela, const QString& unidConsumidora,
                             const QDateTime& agora);
// Copies one corrected value into the point's export table, directly on cnWeb. A type above 5000 is
// not exported (true). False when the row could not be written (bad table name, consumer unit out of
// range, statement refused, portal down; one log line "ExportaDadosSQL - Erro: ...").
[[nodiscard]] bool ExportaDadosSQL(long substationId, long grandeza, double valor, short posto, const QDateTime& instante, long tipo,
                     long controllerId, const QString& nomeBanco, const QString& nomeTabela,
                     const QString& unidConsumidora);
