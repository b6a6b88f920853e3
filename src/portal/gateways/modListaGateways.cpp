#include "portal/gateways/modListaGateways.h"

#include "core/app/Globals.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"

#include <optional>

namespace {

const QString kBaseSelecao = QStringLiteral(
    "SELECT CONTROLLERID, UPPER(CONTROLLERNAME) AS CONTROLLERNAME, ID_CONTRATO, CONTROLLERVERSION, "
    "SIM, MODEL, SERIALNUMBER, LINHA_TEL_GAT, ID_SAT, UPPER(NOMEALTERNATIVO) AS NOMEALTERNATIVO, CODIGODONO, RSP_ID "
    "FROM CONTROLLERS WHERE (PERDATOTAL=0) ");

const QString kJuncaoContratos = QStringLiteral(
    "SELECT B.CONTROLLERID, UPPER(B.CONTROLLERNAME) AS CONTROLLERNAME, A.ID_CONTRATO, "
    "B.CONTROLLERVERSION, B.SIM, B.MODEL, B.SERIALNUMBER, "
    "B.LINHA_TEL_GAT, B.ID_SAT, UPPER(B.NOMEALTERNATIVO) AS NOMEALTERNATIVO, B.CODIGODONO, B.RSP_ID "
    "FROM TELVIRA.dbo.QVR_CONTRATOS A INNER JOIN dbo.CONTROLLERS B "
    "ON A.ID_CONTRATO = B.ID_CONTRATO AND B.PERDATOTAL = 0 "
    "AND (ISNULL(A.DATA_RESCISAO_CONT, '19000101') = '19000101' OR A.DATA_RESCISAO_CONT > DATEADD(DAY, 0, "
    "DATEDIFF(DAY, 0, GETDATE()))) ");

QDateTime inicioDoMes(const QDate& d) { return rt::DataHora(QDate(d.year(), d.month(), 1)); }

std::optional<double> versaoNumerica(const QString& versao)
{
    const QString v = versao.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    const auto n = rt::CDbl(v);
    if (!n)
        return std::nullopt;
    return *n;
}

bool rescisaoDefinida(const QDateTime& rescisao)
{
    return rescisao.isValid() && rescisao.date().year() > 1900;
}

} // namespace

const QVector<SelecaoGateways>& SelecoesGateways()
{
    static const QVector<SelecaoGateways> selecoes = {
        {0, "Gateways sem contrato"},
        {6, "Gateways com contrato"},
        {7, "Todos os gateways"},
        {8, "Gateways ativados no mês atual"},
        {9, "Gateways ativados no último mês"},
        {10, "Gateways ativados no penúltimo mês"},
        {13, "Gateways com Passe VIP e Demonstração"},
        {15, "Gateways com contratos vencidos"},
        {17, "Gateways ativos e sem contrato (Atualizado 1M)"},
        {18, "Gateways bloqueados com contrato"},
        {19, "Gateways bloqueados sem contrato"},
    };
    return selecoes;
}

bool SelecaoDeContratos(int codigo)
{
    return codigo == 8 || codigo == 9 || codigo == 10 || codigo == 13 || codigo == 15;
}

bool SelecaoComContratos(int codigo) { return codigo == 6 || codigo == 18 || codigo == 19; }

bool SelecaoComBusca(int codigo) { return codigo < 8 || codigo > 17; }

QString TextoBuscaGateways(const QString& digitado)
{
    QString t = digitado.trimmed();
    t.remove(u'.');
    t.remove(u'/');
    return t.trimmed().toUpper();
}

QString MontaSelecaoPortal(int codigo, const QString& texto)
{
    QString sql;
    switch (codigo) {
    case 0:
        sql = kBaseSelecao + QStringLiteral(" AND (ID_CONTRATO=0) ");
        break;
    case 6:
        sql = kJuncaoContratos + QStringLiteral("AND DATA_INICIO_CONT < DATEADD(DAY, 0, DATEDIFF(DAY, 0, GETDATE())) ");
        break;
    case 18:
        sql = kJuncaoContratos + QStringLiteral("AND B.BLOQUEIO <> 0 ");
        break;
    case 19:
        sql = QStringLiteral(
            "SELECT B.CONTROLLERID, UPPER(B.CONTROLLERNAME) AS CONTROLLERNAME, ISNULL(A.ID_CONTRATO, 0) AS ID_CONTRATO, "
            "ISNULL(B.CONTROLLERVERSION, '') AS CONTROLLERVERSION, B.SIM, B.MODEL, B.SERIALNUMBER, "
            "ISNULL(B.LINHA_TEL_GAT,'') AS LINHA_TEL_GAT, B.ID_SAT, UPPER(B.NOMEALTERNATIVO) AS NOMEALTERNATIVO, "
            "B.CODIGODONO, B.RSP_ID "
            "FROM dbo.CONTROLLERS B LEFT OUTER JOIN TELVIRA.dbo.QVR_CONTRATOS A ON A.ID_CONTRATO = B.ID_CONTRATO "
            "WHERE B.BLOQUEIO > 0 AND B.PERDATOTAL = 0 "
            "AND (A.DATA_RESCISAO_CONT < GETDATE() OR B.ID_Contrato = 0) ");
        break;
    case 17:
        sql = QStringLiteral(
            "SELECT CONTROLLERID, UPPER(CONTROLLERNAME) AS CONTROLLERNAME, ID_CONTRATO, ISNULL(CONTROLLERVERSION,'') "
            "AS CONTROLLERVERSION,SIM, MODEL, SERIALNUMBER, ISNULL(LINHA_TEL_GAT,'') AS LINHA_TEL_GAT, ID_SAT, "
            "UPPER(NOMEALTERNATIVO) AS NOMEALTERNATIVO, CODIGODONO, RSP_ID "
            "FROM CONTROLLERS WHERE (PERDATOTAL = 0) AND (ID_CONTRATO = 0) "
            "AND CONTROLLERID IN ( SELECT SUBSTATIONS.CONTROLLERID FROM SUBSTATIONS "
            "WHERE LASTUPDATE > DATEADD( DAY, -30, GETDATE() ) "
            "AND ULTDATALIDA > DATEADD( DAY, -30,  GETDATE() ) "
            "AND DATACONSOLIDADA > DATEADD( DAY, -30, GETDATE() )  ) ");
        break;
    default: // 7, and the contract selections (which do not use it)
        sql = kBaseSelecao;
        break;
    }
    if (!TextoEmBranco(texto)) {
        const QString padrao = SqlQuote(u'%' + texto + u'%');
        const QString nomes = QStringLiteral("UPPER(CONTROLLERNAME) LIKE UPPER(") + padrao +
                              QStringLiteral(")  OR UPPER(NOMEALTERNATIVO) LIKE UPPER(") + padrao + QStringLiteral(")");
        const QString coluna = SelecaoComContratos(codigo) ? QStringLiteral("B.CONTROLLERID") : QStringLiteral("CONTROLLERID");
        bool numero = false;
        const qlonglong id = SoDigitos(texto) ? texto.toLongLong(&numero) : 0;
        if (numero && id <= 2147483647LL)
            sql += QStringLiteral(" AND (") + coluna + u'=' + QString::number(id) + QStringLiteral(" OR ") + nomes +
                   QStringLiteral(") ");
        else
            sql += QStringLiteral(" AND (") + nomes + QStringLiteral(") ");
    }
    sql += QStringLiteral(" ORDER BY CASE WHEN CONTROLLERNAME LIKE '(Trocado)%' THEN 1 ELSE 0 END, CONTROLLERNAME ");
    return sql;
}

QString MontaSelecaoContratos(int codigo, const QDateTime& agora)
{
    QString sql = QStringLiteral("SELECT CONTROLLERID, UPPER(DESCRICAO_CONT) AS DESCRICAO_CONT, DATA_ENTREGA,  "
                                 "DIAS_DEMONSTRACAO, DATA_RESCISAO_CONT, DATA_INICIO_CONT,  TOTAL_MENSAL, ID_CONTRATO "
                                 "FROM QVR_CONTRATOS ");
    if (codigo == 8 || codigo == 9 || codigo == 10) {
        const QDateTime mesAtual = inicioDoMes(agora.date());
        QDateTime inicio, fim;
        if (codigo == 8) {
            inicio = mesAtual;
            // Up to the end of today: deliveries dated tomorrow belong to their own day.
            fim = rt::DataHora(agora.date().addDays(1));
        } else if (codigo == 9) {
            inicio = mesAtual.addMonths(-1);
            fim = mesAtual;
        } else {
            inicio = mesAtual.addMonths(-2);
            fim = mesAtual.addMonths(-1);
        }
        sql += QStringLiteral(" WHERE (DATA_ENTREGA>=") + FormatDateSQL(inicio, intTipoBanco, true) +
               QStringLiteral(")  AND (DATA_ENTREGA<") + FormatDateSQL(fim, intTipoBanco, true) +
               QStringLiteral(")  AND (CONTROLLERID>0) ORDER BY DATA_ENTREGA ");
    } else if (codigo == 13) {
        sql += QStringLiteral(" WHERE (CONTROLLERID>0)  AND (DIAS_DEMONSTRACAO>0)  ORDER BY DATA_ENTREGA ");
    } else {
        sql += QStringLiteral(" WHERE (CONTROLLERID>0)  ORDER BY DATA_ENTREGA ");
    }
    return sql;
}

bool PassaFiltroMidia(int midia, long modelo, const QString& sim)
{
    switch (midia) {
    case 1: return modelo != 1;
    case 2: return modelo == 1;
    case 3: return !sim.trimmed().isEmpty();
    default: return true;
    }
}

QString RotuloModelo(long modelo, const QString& versao)
{
    const auto v = versaoNumerica(versao);
    switch (modelo) {
    case 0: return QString::fromUtf8("Não definido");
    case 1: return v && *v >= 110 ? QStringLiteral("Virtual II") : QStringLiteral("Virtual");
    case 2: return QStringLiteral("GW Modbus");
    case 100: return v && *v > 0 ? QStringLiteral("GW 100") : QStringLiteral("GW 100 Virtual");
    case 149: return QStringLiteral("GW 149");
    case 200: return QStringLiteral("GW 200");
    case 211: case 2110: case 2111: return QStringLiteral("GW 211");
    case 213: case 2130: case 2131: return QStringLiteral("GW 213");
    case 431: case 4310: case 4311: case 4312: return QStringLiteral("GW 431");
    case 600: return QStringLiteral("GW 600");
    default: return QString::number(modelo);
    }
}

QString TextoFrequenciaUpload(short minutos)
{
    if (minutos < 0)
        return QStringLiteral("N.D.");
    if (minutos == 0)
        return QStringLiteral("ON LINE");
    if (minutos <= 119)
        return QString::number(minutos) + QStringLiteral(" minutos");
    if (minutos <= 2879)
        return rt::Format(minutos / 60.0, u"###0") + QStringLiteral(" horas");
    return rt::Format(minutos / 1440.0, u"###0") + QStringLiteral(" dias");
}

bool ContratoNaSelecao(int codigo, const QDateTime& agora, const QDateTime& inicio, long diasDemo,
                       const QDateTime& rescisao)
{
    const QDateTime fimDemo = inicio.isValid() ? inicio.addDays(diasDemo) : QDateTime();
    if (codigo == 13) {
        if (rescisaoDefinida(rescisao) && rescisao < agora)
            return false;
        if (!fimDemo.isValid() || fimDemo < agora.addDays(60))
            return false;
        return diasDemo > 120;
    }
    if (codigo == 15) {
        if (diasDemo > 0)
            return fimDemo.isValid() && fimDemo < agora.addDays(-60);
        return rescisaoDefinida(rescisao) && rescisao <= agora;
    }
    return true;
}
