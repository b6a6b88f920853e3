#include "portal/services/modPontosMedicao.h"

#include "core/app/Globals.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

#include <QVector>

namespace {

// The trimmed text of a column, or "" when it is Null or blank.
QString preenchido(const db::Field& campo) { return campo.isNull() ? QString() : rt::Trim(campo.toString()); }

QDateTime data1900() { return rt::DataHora(QDate(1900, 1, 1)); }

// Live daily rows with off-peak consumption dated after the cut-off.
long diasComConsumo(long substationId, const QDateTime& corte, const QString& textoLog, bool* consultou)
{
    long n = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT COUNT(DTDATA) AS NUMEVENTS FROM GRANDEZASDIARIAS ")
                                                   + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId) + QStringLiteral(" AND DTDATA>")
                                                   + FormatDateSQL(corte, intTipoBanco, true) + QStringLiteral(" AND (CONSUMOFORAPONTA<>0) ")
                                                   + QStringLiteral(" AND (Flag_Deletado=0) "),
                                               textoLog, [&](db::Recordset& rs) { n = CampoLong(rs[QStringLiteral("NUMEVENTS")]); }));
    return n;
}

} // namespace

QString RetornaNomePontoMedicao(long substationId, bool* consultou)
{
    Consultou(consultou);
    QString r;
    Consultou(consultou, ConsultaPrimeiraLinha(
                             cnWeb,
                             QStringLiteral("SELECT SUBSTATIONS.SUBSTATIONNAME, SUBSTATIONS.NOMEFANTASIA, ")
                                 + QStringLiteral(" CONTROLLERS.CONTROLLERNAME, CONTROLLERS.NOMEALTERNATIVO ")
                                 + QStringLiteral(" FROM SUBSTATIONS, CONTROLLERS ") + QStringLiteral(" WHERE SUBSTATIONS.SUBSTATIONID=") + QString::number(substationId)
                                 + QStringLiteral(" AND (SUBSTATIONS.CONTROLLERID = CONTROLLERS.CONTROLLERID)"),
                             QStringLiteral("RetornaNomePontoMedicao - Erro: "), [&](db::Recordset& rs) {
                                 QString ponto = preenchido(rs[QStringLiteral("SUBSTATIONNAME")]);
                                 if (const QString fantasia = preenchido(rs[QStringLiteral("NOMEFANTASIA")]); !fantasia.isEmpty())
                                     ponto = fantasia;
                                 const db::Field nomeGateway = rs[QStringLiteral("CONTROLLERNAME")];
                                 if (nomeGateway.isNull()) {
                                     r = ponto;
                                     return;
                                 }
                                 QString gateway = rt::Trim(nomeGateway.toString());
                                 if (const QString alternativo = preenchido(rs[QStringLiteral("NOMEALTERNATIVO")]); !alternativo.isEmpty())
                                     gateway = alternativo;
                                 r = ponto.size() >= 2 ? gateway + QStringLiteral(" (") + ponto + QStringLiteral(")") : gateway;
                             }));
    return r;
}

QString RetornaEmailRelSemanal(long substationId, bool* consultou)
{
    Consultou(consultou);
    QString r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT EMAILRELSEM ") + QStringLiteral(" FROM SUBSTATIONS ")
                                                   + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId),
                                               QStringLiteral("RetornaEmailRelSemanal - Erro: "),
                                               [&](db::Recordset& rs) { r = preenchido(rs[QStringLiteral("EMAILRELSEM")]); }));
    return r;
}

long BuscaSubstationType(long substationId, bool* consultou)
{
    Consultou(consultou);
    long r = 0;
    if (substationId <= 0)
        return r;
    const QString textoLog = QStringLiteral("BuscaSubstationType - Erro: ");
    // A point stored without a type answers 0, as a point without a row does (the Null is logged).
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT SUBSTATIONTYPE FROM SUBSTATIONS ") + QStringLiteral(" WHERE SUBSTATIONID=")
                                                   + QString::number(substationId),
                                               textoLog, [&](db::Recordset& rs) {
                                                   if (!NuloRegistrado(rs[QStringLiteral("SUBSTATIONTYPE")], textoLog))
                                                       r = CampoLong(rs[QStringLiteral("SUBSTATIONTYPE")]);
                                               }));
    return r;
}

QDateTime RetornaPrimeiraLeitura(long substationId, bool* consultou)
{
    QDateTime r = data1900();
    if (substationId == 0) {
        Consultou(consultou);
        return r;
    }
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT DTDATA FROM GRANDEZASDIARIAS ") + QStringLiteral(" WHERE (SUBSTATIONID=")
                              + QString::number(substationId) + QStringLiteral(")") + QStringLiteral(" AND (CONSUMOFORAPONTA<>0) ")
                              + QStringLiteral(" AND (Flag_Deletado=0) ") + QStringLiteral(" ORDER BY DTDATA"),
                          QStringLiteral("RetornaPrimeiraLeitura: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("DTDATA")].isNull())
                                  r = CampoData(rs[QStringLiteral("DTDATA")]);
                          }));
    return r;
}

long RetornaSubstationID(long controllerId, bool* consultou)
{
    long r = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(
        cnWeb,
        QStringLiteral("SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.ULTVALORLIDO, ")
            + QStringLiteral(" SUBSTATIONS.ULTDATALIDA, SUBSTATIONS.SUBSTATIONTYPE FROM SUBSTATIONS, CONTROLLERS ")
            + QStringLiteral(" WHERE CONTROLLERS.CONTROLLERID=SUBSTATIONS.CONTROLLERID ")
            + QStringLiteral(" AND (SUBSTATIONS.CONTROLLERID=") + QString::number(controllerId) + QStringLiteral(") ")
            + QStringLiteral(" AND (SUBSTATIONS.SUBDEVICEID>0) ") + QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONTYPE<>8300) ")
            + QStringLiteral(" ORDER BY SUBSTATIONS.SUBDEVICEID "),
        QStringLiteral("RetornaSubstationID: "), [&](db::Recordset& rs) {
            const QVector<QVector<QVariant>> linhas = rs.getRows();
            if (linhas.size() == 1) {
                r = CampoLong(db::Field(QString(), linhas[0][0]));
                return;
            }
            // Several candidates: the last one (highest device address) that has read something.
            long escolhido = 0;
            for (const auto& l : linhas) {
                const db::Field ponto(QString(), l[0]), valor(QString(), l[1]), data(QString(), l[2]);
                if (!ponto.isNull() && !valor.isNull() && !data.isNull() && valor.toDouble() > 0)
                    escolhido = CampoLong(ponto);
            }
            r = escolhido;
        }));
    return r;
}

QString RetornaNomePrimeiraSubstacao(long controllerId, bool* consultou)
{
    QString r;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT SUBSTATIONNAME, NOMEFANTASIA FROM SUBSTATIONS ")
                                                   + QStringLiteral(" WHERE (CONTROLLERID=") + QString::number(controllerId) + QStringLiteral(") ")
                                                   + QStringLiteral(" AND (SUBDEVICEID>0) ") + QStringLiteral(" ORDER BY SUBSTATIONS.SUBDEVICEID "),
                                               QStringLiteral("RetornaNomePrimeiraSubstacao: "), [&](db::Recordset& rs) {
                                                   if (!rs[QStringLiteral("SUBSTATIONNAME")].isNull())
                                                       r = rt::Trim(rs[QStringLiteral("SUBSTATIONNAME")].toString());
                                                   if (const QString f = preenchido(rs[QStringLiteral("NOMEFANTASIA")]); !f.isEmpty())
                                                       r = f;
                                               }));
    return r;
}

short RetornaFrequenciaUpload(long controllerId, bool* consultou)
{
    short r = -1;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT Frequencia FROM SUBSTATIONS ") + QStringLiteral(" WHERE (SUBSTATIONS.CONTROLLERID=")
                                                   + QString::number(controllerId) + QStringLiteral(") ") + QStringLiteral(" AND (SUBSTATIONS.SUBDEVICEID>0) ")
                                                   + QStringLiteral(" ORDER BY SUBSTATIONS.SUBDEVICEID "),
                                               QStringLiteral("RetornaFrequenciaUpload: "), [&](db::Recordset& rs) {
                                                   if (!rs[QStringLiteral("Frequencia")].isNull())
                                                       r = CampoInt(rs[QStringLiteral("Frequencia")]);
                                               }));
    return r;
}

long RetornaDatasSubestacao(long substationId, QDateTime& ultimaAtualizacao, QDateTime& ultimaLeitura,
                            QDateTime& primeiraAtualizacao, short& codigoFranquia, QDateTime& dataConsolidada,
                            bool* consultou)
{
    Consultou(consultou);
    long r = 0;
    codigoFranquia = 0;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT LASTUPDATE, ULTDATALIDA, FIRST_UPDATE, ")
                              + QStringLiteral(" CODIGOFRANQUIA, DATACONSOLIDADA FROM SUBSTATIONS ")
                              + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId),
                          QStringLiteral("RetornaDatasSubestacao: "), [&](db::Recordset& rs) {
                              r = substationId;
                              auto data = [&](const char* coluna, QDateTime& saida) {
                                  const db::Field f = rs[QString::fromLatin1(coluna)];
                                  if (!f.isNull())
                                      saida = CampoData(f);
                              };
                              data("LASTUPDATE", ultimaAtualizacao);
                              data("ULTDATALIDA", ultimaLeitura);
                              data("FIRST_UPDATE", primeiraAtualizacao);
                              if (!rs[QStringLiteral("CODIGOFRANQUIA")].isNull())
                                  codigoFranquia = CampoInt(rs[QStringLiteral("CODIGOFRANQUIA")]);
                              data("DATACONSOLIDADA", dataConsolidada);
                          }));
    return r;
}

void BuscaFlagsFiltros(long substationId, bool& filtraPicos, bool& preencheBuracos, bool& preenchePassado,
                       bool& usaOcorrencias, bool* consultou)
{
    const QString textoLog = QStringLiteral("BuscaFlagsFiltros - Erro: ");
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT FILTRAPICOS, PREENCHEBURACOS, PREENCHEPASSADO, ")
                                                   + QStringLiteral(" USAOCORRENCIAS FROM SUBSTATIONS ") + QStringLiteral(" WHERE (SUBSTATIONID = ")
                                                   + QString::number(substationId) + QStringLiteral(")"),
                                               textoLog, [&](db::Recordset& rs) {
                                                   // The flags are taken in their order: a flag stored as Null is logged, and it
                                                   // and the ones after it keep what the caller put in them.
                                                   const std::pair<const char*, bool*> flags[] = {{"FILTRAPICOS", &filtraPicos},
                                                                                                  {"PREENCHEBURACOS", &preencheBuracos},
                                                                                                  {"PREENCHEPASSADO", &preenchePassado},
                                                                                                  {"USAOCORRENCIAS", &usaOcorrencias}};
                                                   for (const auto& [coluna, saida] : flags) {
                                                       const db::Field f = rs[QString::fromLatin1(coluna)];
                                                       if (NuloRegistrado(f, textoLog))
                                                           return;
                                                       *saida = CampoBool(f);
                                                   }
                                               }));
}

bool PontoAtivo(long substationId, bool* consultou)
{
    const QDateTime corte = rt::DateAdd(u"d", -14, rt::Now());
    return diasComConsumo(substationId, corte, QStringLiteral("PontoAtivo - Erro: "), consultou) > 2;
}

bool PontoValidado(long substationId, bool* consultou)
{
    const QDateTime corte = rt::DateAdd(u"m", -2, rt::Now());
    return diasComConsumo(substationId, corte, QStringLiteral("PontoValidado - Erro: "), consultou) > 14;
}

bool PontoOnLine(long substationId, bool* consultou)
{
    Consultou(consultou);
    bool r = false;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                                               QStringLiteral("SELECT LastUpdate FROM SUBSTATIONS ") + QStringLiteral(" WHERE (SUBSTATIONID=")
                                                   + QString::number(substationId) + QStringLiteral(")"),
                                               QStringLiteral("PontoOnLine - Erro: "), [&](db::Recordset& rs) {
                                                   const db::Field f = rs[QStringLiteral("LastUpdate")];
                                                   if (!f.isNull())
                                                       r = CampoData(f) > rt::DateAdd(u"h", -12, rt::Now());
                                               }));
    return r;
}

bool PontoParticipaAlgumRateio(long substationId, bool* consultou)
{
    bool r = false;
    if (substationId == 0) {
        Consultou(consultou);
        return r;
    }
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          strSelect + QStringLiteral(" GRUPO.GroupID ") + QStringLiteral(" FROM GRUPO, GRUPOS ")
                              + QStringLiteral(" WHERE GRUPOS.GROUPSID=GRUPO.GROUPID ") + QStringLiteral(" AND GRUPO.ParticipaRateio=1 ")
                              + QStringLiteral(" AND GRUPO.SUBSTATIONID=") + QString::number(substationId)
                              + QStringLiteral(" AND GRUPOS.RAT_GrandezaCalculo>0 ") + QStringLiteral(" AND GRUPOS.RAT_Criterio>0 "),
                          QStringLiteral("PontoParticipaAlgumRateio: "),
                          [&](db::Recordset& rs) { r = !rs[QStringLiteral("GroupID")].isNull(); }));
    return r;
}

Existencia ExistePontoMedicao(long substationId)
{
    const QString sql = strSelect + QStringLiteral(" COUNT(SUBSTATIONID) AS NUMSUBS ") + QStringLiteral(" FROM SUBSTATIONS ")
                        + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId);
    Existencia r = Existencia::Sim;
    const bool ok = ConsultaPrimeiraLinha(
        cnWeb, sql, QStringLiteral("ExistePontoMedicao - Erro: "),
        [&](db::Recordset& rs) {
            if (CampoLong(rs[QStringLiteral("NUMSUBS")]) < 1)
                r = Existencia::Nao;
        },
        QStringLiteral("-") + sql);
    return ok ? r : Existencia::Desconhecida;
}
