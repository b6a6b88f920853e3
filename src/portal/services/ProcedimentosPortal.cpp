#include "portal/services/ProcedimentosPortal.h"

#include "core/db/PreparedStatement.h"
#include "core/db/ProcedureRegistry.h"
#include "core/db/SqlDates.h"
#include "core/db/TableFunctions.h"
#include "core/db/DbError.h"
#include "core/text/modLiterais.h"

namespace {

// A whole-number argument given as a number or as its decimal text.
bool argumentoInteiro(const QVariant& v, long long& saida)
{
    if (v.isNull())
        return false;
    bool ok = false;
    saida = v.toString().trimmed().toLongLong(&ok);
    return ok;
}

// Runs one statement; a rejection fails the call with the driver's message.
bool executa(db::ProcedureCall& call, const QString& sql)
{
    db::Connection& c = call.connection();
    c.clearErrors();
    if (c.execute(sql))
        return true;
    call.fail(c.errors().isEmpty() ? sql : c.errors().constLast());
    return false;
}

long long primeiroValor(db::Connection& c, const QString& sql)
{
    auto rs = c.openRecordset(sql);
    const long long v = rs->eof() ? 0 : rs->field(0).toLong();
    rs->close();
    return v;
}

void apagaDadosAntigos(db::ProcedureCall& call)
{
    long long ponto = 0;
    if (!argumentoInteiro(call.argument(QStringLiteral("SubstationId"), 0), ponto)) {
        call.fail(QStringLiteral("Procedure or function 'sp_Delete_DadosAntigos' expects a point id."));
        return;
    }
    const QVariant data = call.argument(QStringLiteral("Data"), 1);
    QDateTime limite;
    if (data.typeId() == QMetaType::QDateTime) {
        limite = data.toDateTime();
    } else {
        db::SqlDateParts p;
        if (db::parseSqlDate(data.toString().trimmed(), p))
            limite = p.toDateTime();
    }
    if (!limite.isValid()) {
        call.fail(QStringLiteral("Procedure or function 'sp_Delete_DadosAntigos' expects a date."));
        return;
    }
    executa(call, QStringLiteral("DELETE FROM GRANDEZASDIARIAS WHERE SUBSTATIONID=") + QString::number(ponto)
                      + QStringLiteral(" AND DTDATA<") + FormatDateSQL(limite, tbSQLServer, true));
}

// What a gateway row says of the device itself: its identity (serial number, registry number, MAC),
// hardware and firmware, its SIM card with the line and operator, and what the device last reported
// of its connection. A swap moves these with the device; the row keeps the rest.
const char* const kColunasDoAparelho[] = {
    "SERIALNUMBER", "NumSerie",      "MACAddress",   "MODEL",        "PLACA",          "ControllerDescription",
    "ControllerComunication", "ControllerVersion", "Versao", "SIM", "OPERADORA", "Linha_Tel_Gat",
    "NUMEROTELEFONE", "CSQ", "IPCONTROLLER", "GATEWAYPADRAO"};

QVector<QVariant> colunasDoAparelho(db::Connection& c, long long controllerId)
{
    QStringList nomes;
    for (const char* n : kColunasDoAparelho)
        nomes << QLatin1String(n);
    auto rs = c.openRecordset(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", "))
                              + QStringLiteral(" FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(controllerId));
    QVector<QVariant> valores;
    for (int i = 0; i < nomes.size(); ++i)
        valores.append(rs->eof() ? QVariant() : rs->value(i));
    rs->close();
    return valores;
}

bool gravaColunasDoAparelho(db::ProcedureCall& call, long long controllerId, const QVector<QVariant>& valores)
{
    QStringList atribuicoes;
    for (const char* n : kColunasDoAparelho)
        atribuicoes << QLatin1String(n) + QStringLiteral("=?");
    db::Connection& c = call.connection();
    c.clearErrors();
    const auto grava = db::prepare(c, QStringLiteral("UPDATE CONTROLLERS SET ") + atribuicoes.join(QStringLiteral(", "))
                                          + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId));
    if (grava && grava->run(valores.constData(), int(valores.size())))
        return true;
    call.fail(c.errors().isEmpty() ? QStringLiteral("ChangeOfGatewayVB") : c.errors().constLast());
    return false;
}

void trocaGateways(db::ProcedureCall& call)
{
    long long antigo = 0;
    long long novo = 0;
    if (!argumentoInteiro(call.argument(QStringLiteral("biSNOld"), 0), antigo)
        || !argumentoInteiro(call.argument(QStringLiteral("biSNNew"), 1), novo)) {
        call.fail(QStringLiteral("Procedure or function 'ChangeOfGatewayVB' expects parameters '@biSNOld' and '@biSNNew'."));
        return;
    }
    db::Connection& c = call.connection();
    const QString selecao = QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE SERIALNUMBER=");
    const long long idAntigo = primeiroValor(c, selecao + QString::number(antigo));
    const long long idNovo = primeiroValor(c, selecao + QString::number(novo));
    if (idAntigo <= 0 || idNovo <= 0 || idAntigo == idNovo) {
        call.setOutput(QStringLiteral("iRC"), 1);
        return;
    }
    const long long linhasNovo = primeiroValor(
        c, QStringLiteral("SELECT COUNT(*) FROM GRANDEZASDIARIAS G, SUBSTATIONS S WHERE G.SUBSTATIONID=S.SUBSTATIONID")
               + QStringLiteral(" AND S.CONTROLLERID=") + QString::number(idNovo) + QStringLiteral(" AND G.Flag_Deletado=0"));
    if (linhasNovo > kLimiteLinhasPontoNovo) {
        call.setOutput(QStringLiteral("iRC"), 2);
        return;
    }
    // The two rows exchange what belongs to the device; everything else stays with the row.
    const QVector<QVariant> doAntigo = colunasDoAparelho(c, idAntigo);
    const QVector<QVariant> doNovo = colunasDoAparelho(c, idNovo);
    db::Transaction t(c);
    if (!gravaColunasDoAparelho(call, idAntigo, doNovo) || !gravaColunasDoAparelho(call, idNovo, doAntigo))
        return;
    t.commit();
    call.setOutput(QStringLiteral("iRC"), 0);
}

// An instant given as a date or as a date literal's text; invalid otherwise.
QDateTime argumentoData(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    db::SqlDateParts p;
    if (!v.isNull() && db::parseSqlDate(v.toString().trimmed(), p))
        return p.toDateTime();
    return QDateTime();
}

// Energy.getHistoricoDemandas(point, quantity, from, to): the point's demand rows of one quantity
// whose quarter hour lies between the two instants, both included, in time order.
db::TableFunctionRows historicoDemandas(db::Connection& c, const QVector<QVariant>& args)
{
    long long ponto = 0;
    long long grandeza = 0;
    const QDateTime de = argumentoData(args.value(2));
    const QDateTime ate = argumentoData(args.value(3));
    if (!argumentoInteiro(args.value(0), ponto) || !argumentoInteiro(args.value(1), grandeza) || !de.isValid()
        || !ate.isValid())
        throw db::DbError(QStringLiteral("Function 'getHistoricoDemandas' expects a point, a quantity and two dates."));
    auto rs = c.openRecordset(
        QStringLiteral("SELECT IDHISTDEM, IDGRANDEZA, VALOR, POSTOTARIFARIO, HORARIO, TIPO FROM HISTORICODEMANDAS")
        + QStringLiteral(" WHERE IDSUBSTATION=") + QString::number(ponto) + QStringLiteral(" AND IDGRANDEZA=")
        + QString::number(grandeza) + QStringLiteral(" AND HORARIO>=") + FormatDateSQL(de, tbSQLServer, true)
        + QStringLiteral(" AND HORARIO<=") + FormatDateSQL(ate, tbSQLServer, true)
        + QStringLiteral(" ORDER BY HORARIO, IDHISTDEM"));
    db::TableFunctionRows linhas;
    for (; !rs->eof(); rs->moveNext())
        linhas.append({rs->value(0), rs->value(1), rs->value(2), rs->value(3), rs->value(4), rs->value(5)});
    rs->close();
    return linhas;
}

const db::ProcedureRegistration registroApaga("sp_Delete_DadosAntigos", apagaDadosAntigos);
const db::ProcedureRegistration registroTroca("KPZAdmin.ChangeOfGatewayVB", trocaGateways);
const db::TableFunctionRegistration registroHistoricoDemandas(
    "Energy.getHistoricoDemandas",
    {QStringLiteral("Id"), QStringLiteral("GrandezaId"), QStringLiteral("Valor"), QStringLiteral("PostoTarifario"),
     QStringLiteral("Horario"), QStringLiteral("Tipo")},
    {QStringLiteral("SubstationId"), QStringLiteral("GrandezaId"), QStringLiteral("De"), QStringLiteral("Ate")},
    historicoDemandas);

} // namespace
