#include "portal/points/modIntFaturas.h"

#include "core/app/Globals.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"

namespace {

QString digitosFatura(long n) { return rt::Format(double(n), u"0"); }

} // namespace

std::optional<bool> Feriado(const QDateTime& data)
{
    bool achou = false;
    const bool leu = ConsultaPrimeiraLinha(cnLocal,
                                           QStringLiteral("SELECT * FROM FERIADOS ") + QStringLiteral("WHERE DIA=") +
                                               FormatDateSQL(SoData(data), intTipoBanco, true),
                                           QStringLiteral("modIntFaturas::Feriado - "),
                                           [&](db::Recordset&) { achou = true; });
    if (!leu)
        return std::nullopt;
    return achou;
}

bool ContaIntervalosTarifarios(const QDateTime& data, long& intervalosForaPonta, long& intervalosPonta)
{
    intervalosForaPonta = 0;
    intervalosPonta = 0;
    const QDate primeiro(data.date().year(), data.date().month(), 1);
    long foraPonta = 0, ponta = 0;
    for (QDate dia = primeiro; dia.month() == primeiro.month(); dia = dia.addDays(1)) {
        const auto feriado = Feriado(rt::DataHora(dia));
        // A day whose holiday status is unknown would be counted as a working day: stop instead.
        if (!feriado)
            return false;
        if (*feriado || dia.dayOfWeek() >= 6) {
            foraPonta += 24;
        } else {
            foraPonta += 21;
            ponta += 3;
        }
    }
    intervalosForaPonta = foraPonta * 4;
    intervalosPonta = ponta * 4;
    return true;
}

// could not ask: false, as for no point; the bill entry takes no bill for a point it could not read.
bool RetornaDadosPtoMedicao(long substationId, QString& nomePonto, QString& nomeFantasia, short& tipoTarifa,
                            long& idConcessionaria, QString& nomeControlador, double& demandaForaPonta,
                            double& demandaPonta)
{
    nomePonto.clear();
    nomeFantasia.clear();
    nomeControlador.clear();
    tipoTarifa = 0;
    bool achou = false;
    const QString sql = QStringLiteral("SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.SUBSTATIONNAME, ") +
                        QStringLiteral(" SUBSTATIONS.NOMEFANTASIA, CONTROLLERS.CONTROLLERNAME, ") +
                        QStringLiteral(" DETALHESPONTOMEDICAO.TIPOTARIFA, DETALHESPONTOMEDICAO.DEMCONTRATADAPONTA, ") +
                        QStringLiteral(" DETALHESPONTOMEDICAO.DEMCONTRATADAFORAPONTA, CONTROLLERS.NOMEALTERNATIVO ") +
                        QStringLiteral(" , Id_Concessionaria") +
                        QStringLiteral(" FROM SUBSTATIONS, CONTROLLERS, DETALHESPONTOMEDICAO ") +
                        QStringLiteral(" WHERE SUBSTATIONS.SUBSTATIONID=") + digitosFatura(substationId) +
                        QStringLiteral(" AND (CONTROLLERS.CONTROLLERID = SUBSTATIONS.CONTROLLERID)") +
                        QStringLiteral(" AND (DETALHESPONTOMEDICAO.SUBSTATIONID = SUBSTATIONS.SUBSTATIONID)");
    ConsultaPrimeiraLinha(cnWeb, sql, QStringLiteral("RetornaDadosPtoMedicao - Erro: "), [&](db::Recordset& rs) {
        if (!rs.field(QStringLiteral("SubstationName")).isNull()) {
            nomePonto = rs.field(QStringLiteral("SubstationName")).value().toString();
            achou = true;
        }
        if (!rs.field(QStringLiteral("ControllerName")).isNull()) {
            nomeControlador = rs.field(QStringLiteral("ControllerName")).value().toString();
            achou = true;
        }
        const db::Field alternativo = rs.field(QStringLiteral("NOMEALTERNATIVO"));
        if (!alternativo.isNull() && !alternativo.value().toString().trimmed().isEmpty())
            nomeControlador = alternativo.value().toString();
        if (!rs.field(QStringLiteral("NomeFantasia")).isNull())
            nomeFantasia = rs.field(QStringLiteral("NomeFantasia")).value().toString();
        if (!rs.field(QStringLiteral("TipoTarifa")).isNull())
            tipoTarifa = CampoInt(rs.field(QStringLiteral("TipoTarifa")));
        if (!rs.field(QStringLiteral("ID_Concessionaria")).isNull())
            idConcessionaria = CampoLong(rs.field(QStringLiteral("ID_Concessionaria")));
        if (!rs.field(QStringLiteral("DemContratadaPonta")).isNull())
            demandaPonta = rs.field(QStringLiteral("DemContratadaPonta")).toDouble();
        if (!rs.field(QStringLiteral("DemContratadaForaPonta")).isNull())
            demandaForaPonta = rs.field(QStringLiteral("DemContratadaForaPonta")).toDouble();
    });
    return achou;
}

QString getParametersText(const db::ConnectionPtr& conexao, long chave, long tipoParametro, long codigoParametro,
                          bool* leu)
{
    QString texto;
    // Several rows may be valid at once (a new period does not close the older one): the newest start
    // wins, so the answer does not depend on the order the database returns them in.
    const QString sql = QStringLiteral("SELECT ISNULL(p.par_Texto, pl.TextoDefault) Valor") +
                        QStringLiteral(" FROM Parametros_Lista pl") +
                        QStringLiteral(" LEFT JOIN Parametros p ON GETDATE() BETWEEN ISNULL(par_DtValidade, '1900-01-01')") +
                        QStringLiteral(" AND ISNULL(FimValidade, '9999-01-01') AND pl.TipoParametro = p.par_Tipo") +
                        QStringLiteral(" AND pl.CodigoParametro = p.par_Codigo AND par_Chave = ") + digitosFatura(chave) +
                        QStringLiteral(" WHERE TipoParametro = ") + digitosFatura(tipoParametro) +
                        QStringLiteral(" AND CodigoParametro = ") + digitosFatura(codigoParametro) +
                        QStringLiteral(" ORDER BY ISNULL(p.par_DtValidade, '1900-01-01') DESC, p.ID_GERAL DESC");
    const bool ok = ConsultaPrimeiraLinha(conexao, sql, QStringLiteral(" :: General :: getParametersText - Erro: "),
                                          [&](db::Recordset& rs) {
                                              const db::Field v = rs.field(QStringLiteral("Valor"));
                                              texto = v.isNull() ? QString() : v.value().toString();
                                          });
    if (leu)
        *leu = ok;
    return texto;
}

std::optional<QString> getToleranciaContrato(const db::ConnectionPtr& conexao, short forca, long idConcessionaria,
                                             long tipoTarifa)
{
    if (forca != 0 || tipoTarifa == ttA1Azul || tipoTarifa == ttA2Azul || tipoTarifa == ttA3Azul)
        return QStringLiteral("5");
    bool leu = false;
    const QString texto = getParametersText(conexao, idConcessionaria, 1, 4, &leu).trimmed();
    if (!leu)
        return std::nullopt;
    // A utility without a date keeps the 10 percent tolerance.
    if (texto.isEmpty())
        return QStringLiteral("10");
    const auto desde = rt::CDate(texto);
    if (!desde) {
        GravaLog(QStringLiteral(" :: General :: getToleranciaContrato - Erro: 13 - a data do parâmetro não é uma data: ") +
                 texto);
        return std::nullopt;
    }
    return rt::Now() >= *desde ? QStringLiteral("5") : QStringLiteral("10");
}

QString MontaInsertFatura(const DadosFatura& f)
{
    const auto num = [](double v) { return FormatNumSQL(v); };
    const auto data = [](const QDateTime& d) { return FormatDateSQL(d, intTipoBanco, true); };
    const double t = f.tolerancia;
    const double idealForaPontaMin = f.quantidade[1] / (1 + t / 2);
    const double idealPontaMin = f.quantidade[0] / (1 + t / 2);
    const QDateTime dataMaximo = rt::DataHora(QDate(2000, 1, 1));
    const QStringList valores = {
        digitosFatura(f.substationId),
        data(f.dataLeitura),
        num(f.tipoTarifa),
        num(f.quantidade[1]),
        data(dataMaximo),
        num(f.quantidade[0]),
        data(dataMaximo),
        num(f.valor[1]),
        num(f.valor[0]),
        num(f.quantidade[3]),
        num(f.quantidade[2]),
        num(f.valor[3]),
        num(f.valor[2]),
        num(f.valor[5]),
        num(f.valor[4]),
        num(f.valor[7] + f.valor[8] + f.valor[10] + f.valor[11]),
        num(f.valor[6] + f.valor[9]),
        num(f.intervalosForaPonta),
        num(f.intervalosPonta),
        num(f.valor[13] - f.valor[12]),
        num(idealForaPontaMin),
        num((1 + t) * idealForaPontaMin),
        num(idealPontaMin),
        num((1 + t) * idealPontaMin),
        num(f.tipoTarifa),
        data(f.emissao),
        num(f.demandaContratadaForaPonta),
        num(f.demandaContratadaPonta),
    };
    return QStringLiteral("INSERT INTO FATURAS_MENSAIS (SUBSTATIONID, ") +
           QStringLiteral("DATAFATURA, TARIFAATUAL, DEMANDAMAXIMAFORAPONTA, ") +
           QStringLiteral("DATADEMMAXFORAPONTA, DEMANDAMAXIMAPONTA, DATADEMMAXPONTA, ") +
           QStringLiteral("VALORDEMANDAFORAPONTA, VALORDEMANDAPONTA, CONSUMOFORAPONTA, ") +
           QStringLiteral("CONSUMOPONTA, VALORCONSUMOFORAPONTA, VALORCONSUMOPONTA, ") +
           QStringLiteral("MULTADEMANDAFORAPONTA, MULTADEMANDAPONTA, ") +
           QStringLiteral("MULTAFATPOTENCIAFORAPONTA, MULTAFATPOTENCIAPONTA,  ") +
           QStringLiteral("NUMINTERVALOSFORAPONTA, NUMINTERVALOSPONTA, VALORFATURA, ") +
           QStringLiteral("CONTRATOIDEALFORAPONTAMIN, CONTRATOIDEALFORAPONTAMAX, ") +
           QStringLiteral("CONTRATOIDEALPONTAMIN, CONTRATOIDEALPONTAMAX, MELHORTARIFA, ") +
           QStringLiteral("DATAEMISSAO, DEMANDACONTRATADAFORAPONTA, DEMANDACONTRATADAPONTA, ") +
           QStringLiteral("FATPOTENCIAMEDIOFORAPONTA, FATPOTENCIAMEDIOPONTA) SELECT ") + valores.join(QStringLiteral(", ")) +
           QStringLiteral(", 1, 1 FROM SUBSTATIONS WHERE SUBSTATIONID=") + digitosFatura(f.substationId);
}
