#include "portal/points/modListaPontos.h"

#include "core/forms/LeituraDigitada.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/gateways/modListaGateways.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Whole numbers as the browser shows them: plain digits, "-" when negative.
QString digitosPonto(long n) { return rt::Format(double(n), u"0"); }

QString juntaFragmentos(std::initializer_list<const char*> partes)
{
    QString r;
    for (const char* p : partes)
        r += QLatin1String(p);
    return r;
}

// Types of the utility class besides every point of a model-100 gateway.
constexpr long kTiposConcessionaria[] = {1000, 211, 213, 214, 2149, 2214, 22131, 22141};

} // namespace

const QStringList& TextosTipoPontoMedicao()
{
    static const QStringList t = {
        QStringLiteral("Todos os pontos"),
        QString::fromUtf8("Pontos de Concessionária"),
        QString::fromUtf8("Pontos de Medição Setorial"),
        QString::fromUtf8("Pontos de Medição Virtual"),
        QString::fromUtf8("Pontos de Medição de Utilidades"),
        QString::fromUtf8("Pontos de Saídas de Controle "),
        QString::fromUtf8("Pontos de Medição - Outros"),
    };
    return t;
}

QString ClausulaTipoPontoMedicao(int tipo)
{
    switch (tipo) {
    case tpmConcessionaria: {
        QString r = QStringLiteral(" AND ((CONTROLLERS.MODEL = 100) ");
        for (long t : kTiposConcessionaria)
            r += QStringLiteral(" OR (SUBSTATIONS.SUBSTATIONTYPE = ") + digitosPonto(t) + QStringLiteral(") ");
        r.chop(1);
        return r + QStringLiteral(") ");
    }
    case tpmSetorial:
        return juntaFragmentos({" AND (((SUBSTATIONS.SUBDEVICEID > 1000) AND (SUBSTATIONS.SUBDEVICEID <= 1400)) ",
                                " OR ((SUBSTATIONS.SUBSTATIONTYPE >= 1) AND (SUBSTATIONS.SUBSTATIONTYPE <= 48)))"});
    case tpmVirtual:
        return juntaFragmentos({" AND ((SUBSTATIONS.SUBSTATIONTYPE = 1001) ", " OR (SUBSTATIONS.SUBSTATIONTYPE = 1002) ",
                                " OR (SUBSTATIONS.SUBSTATIONTYPE = 1003)) "});
    case tpmUtilidades:
        return QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONTYPE = 8000) ");
    case tpmSaidasControle:
        return QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONTYPE = 8300) ");
    case tpmOutros: {
        QString r = QStringLiteral(" AND (CONTROLLERS.MODEL <> 100) ");
        for (long t : kTiposConcessionaria)
            r += QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONTYPE <> ") + digitosPonto(t) + QStringLiteral(") ");
        for (long t : {1001L, 1002L, 1003L, 8000L, 8300L})
            r += QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONTYPE <> ") + digitosPonto(t) + QStringLiteral(") ");
        return r + juntaFragmentos({" AND ((SUBSTATIONS.SUBDEVICEID <= 1000) OR (SUBSTATIONS.SUBDEVICEID > 1400)) ",
                                    " AND (SUBSTATIONS.SUBSTATIONTYPE > 48)"});
    }
    default:
        return QString();
    }
}

const QStringList& TextosFiltroMidia()
{
    static const QStringList t = {QStringLiteral("Todos tipos"), QString::fromUtf8("Só Reais"),
                                  QString::fromUtf8("Só Virtuais"), QString::fromUtf8("Só Celulares")};
    return t;
}

bool TipoPontoDescartado(const QVariant& tipo)
{
    if (tipo.isNull() || !tipo.isValid())
        return true;
    const long t = long(tipo.toLongLong());
    if (t <= 0)
        return true;
    switch (t) {
    case 99: case 22111: case 22110: case 2210: case 2211: case 4310: case 4311: case 2213:
        return true;
    default:
        return false;
    }
}

QString RotuloTipoPonto(long tipo)
{
    switch (tipo) {
    case 1000: return QStringLiteral("Concess.");
    case 1003: return QStringLiteral("Web Link");
    case 2100: return QStringLiteral("Exp.RZ8");
    case 8000: return QStringLiteral("Ent.Dig.");
    case 8100: return QString::fromUtf8("Analógica");
    case 8200: return QStringLiteral("Alarme");
    case 8300: return QString::fromUtf8("Saída");
    default: return digitosPonto(tipo);
    }
}

QString RotuloModeloPonto(long modelo, const QString& versao, long tipoPonto)
{
    const double v = rt::Val(versao);
    switch (modelo) {
    case 0: return QString::fromUtf8("Não definido");
    case 1:
        if (tipoPonto != 1003)
            return QStringLiteral("1");
        if (v == 0)
            return QString();
        return v < 110 ? QStringLiteral("Lirvo") : QStringLiteral("Quorvane");
    case 100: return v > 0 ? QStringLiteral("VEX-100") : QStringLiteral("Virtual RZ8");
    case 149: return QStringLiteral("VEX-149");
    case 200: return QStringLiteral("ORBI-200");
    case 211: case 2110: case 2111: return QStringLiteral("VEX-211");
    case 213: case 2130: case 2131: return QStringLiteral("VEX-213");
    case 431: case 4310: case 4311: case 4312: return QStringLiteral("VEX-431");
    case 600: return QStringLiteral("QZ-600");
    default: return digitosPonto(modelo);
    }
}

QString TextoDevice(long device, const QString& rotuloTipo)
{
    if (rotuloTipo == QString::fromUtf8("Saída"))
        return digitosPonto(device - 600);
    if (rotuloTipo == QStringLiteral("Ent.Dig."))
        return digitosPonto(device - 300);
    if (rotuloTipo == QString::fromUtf8("Analógica"))
        return digitosPonto(device - 200);
    if (rotuloTipo == QStringLiteral("Alarme"))
        return digitosPonto(device - 1400);
    if (device == 1 || device == 2)
        return QStringLiteral("Linha ") + digitosPonto(device);
    if (device >= 3 && device <= 16)
        return QStringLiteral("Virtual ") + digitosPonto(device - 2);
    if (device >= 17 && device <= 48)
        return QStringLiteral("Setorial ") + digitosPonto(device - 16);
    if (device == 1234567890)
        return QStringLiteral("Virtual KPZ");
    return digitosPonto(device);
}

QString TextoBuscaPontos(const QString& digitado)
{
    QString t = digitado.trimmed();
    t.remove(u'.');
    t.remove(u'/');
    return t.trimmed().toUpper();
}

QString MontaBuscaPontos(const QString& texto, int tipoPonto, long codigoDono)
{
    QString sql = juntaFragmentos({"SELECT SUBSTATIONS.SUBSTATIONID, SUBSTATIONS.SUBSTATIONNAME, ",
                                   " SUBSTATIONS.NOMEFANTASIA, SUBSTATIONS.SUBDEVICEID, ",
                                   " SUBSTATIONS.SUBSTATIONTYPE, CONTROLLERS.CONTROLLERNAME, ",
                                   " CONTROLLERS.CONTROLLERID, CONTROLLERS.SIM, CONTROLLERS.MODEL, ",
                                   " CONTROLLERS.CONTROLLERVERSION, CONTROLLERS.SERIALNUMBER, ",
                                   " CONTROLLERS.NOMEALTERNATIVO FROM SUBSTATIONS, CONTROLLERS ",
                                   " WHERE (CONTROLLERS.CONTROLLERID = SUBSTATIONS.CONTROLLERID) ",
                                   " AND (SUBSTATIONS.SUBSTATIONID > 0) ", " AND (CONTROLLERS.CONTROLLERID > 0) "});
    if (codigoDono > 2)
        sql += QStringLiteral(" AND ") + QStringLiteral(" (SUBSTATIONS.CODIGODONO=") + digitosPonto(codigoDono) +
               QStringLiteral(") ");
    const QString t = texto.trimmed().toUpper();
    if (!TextoEmBranco(t)) {
        // A number as the old run time read one: digits with an optional sign, a decimal comma and an
        // exponent. Its whole part before the comma is the point id.
        static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)(E[+-]?\\d+)?$"));
        if (numero.match(t).hasMatch()) {
            double v = rt::Val(t.section(u',', 0, 0));
            v = std::trunc(v);
            // An id beyond what a point id can be finds no point.
            const bool cabe = std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<qint32>::max());
            sql += QStringLiteral(" AND (SUBSTATIONS.SUBSTATIONID=") + (cabe ? digitosPonto(long(v)) : QStringLiteral("0")) +
                   QStringLiteral(") ");
        } else {
            const QString padrao = SqlQuote(t + u'%');
            sql += QStringLiteral(" AND (UPPER(CONTROLLERS.CONTROLLERNAME) LIKE UPPER(") + padrao + QStringLiteral(") ") +
                   QStringLiteral(" OR UPPER(CONTROLLERS.NOMEALTERNATIVO) LIKE UPPER(") + padrao + QStringLiteral(") ") +
                   QStringLiteral(" OR UPPER(SUBSTATIONS.SUBSTATIONNAME) LIKE UPPER(") + padrao + QStringLiteral(") ") +
                   QStringLiteral(" OR UPPER(SUBSTATIONS.NOMEFANTASIA) LIKE UPPER(") + padrao + QStringLiteral(")) ");
        }
    }
    sql += ClausulaTipoPontoMedicao(tipoPonto);
    sql += QStringLiteral(" AND (CONTROLLERS.PERDATOTAL=0) ORDER BY CONTROLLERNAME ");
    return sql;
}

bool LinhaDoPonto(const QVector<QVariant>& d, int midia, long& anterior, LinhaPontoMedicao& l)
{
    const auto campo = [&d](int i) -> const QVariant& {
        static const QVariant nulo;
        return i < d.size() ? d[i] : nulo;
    };
    if (TipoPontoDescartado(campo(4)))
        return false;
    const long id = long(campo(0).toLongLong());
    if (id == anterior)
        return false;
    anterior = id;
    const long modelo = long(campo(8).toLongLong());
    const QString sim = campo(7).toString();
    if (!PassaFiltroMidia(midia, modelo, sim))
        return false;
    const long tipo = long(campo(4).toLongLong());
    l.idPonto = id;
    l.idGateway = long(campo(6).toLongLong());
    l.device = long(campo(3).toLongLong());
    QString gateway = campo(5).toString();
    const QString alternativo = campo(11).toString().trimmed();
    if (!alternativo.isEmpty())
        gateway = alternativo;
    gateway = gateway.trimmed();
    l.nomeGateway = gateway.isEmpty() ? QStringLiteral("Sem Nome") : gateway;
    QString nome = campo(1).toString();
    const QString fantasia = campo(2).toString().trimmed();
    if (!fantasia.isEmpty())
        nome = nome.trimmed() + QStringLiteral(" (") + fantasia + u')';
    l.nomePonto = nome.trimmed();
    l.versao = campo(9).isNull() ? QStringLiteral("0") : campo(9).toString();
    l.tipo = RotuloTipoPonto(tipo);
    l.modelo = RotuloModeloPonto(modelo, l.versao, tipo);
    l.sim = sim;
    l.serialNumber = long(campo(10).toLongLong());
    return true;
}

bool PontoAbreManutencao(const QString& rotuloTipo)
{
    return rotuloTipo == u"1002" || !rt::IsNumeric(rotuloTipo);
}
