#include "portal/services/ProcedimentosPortal.h"

#include "core/db/ProcedureRegistry.h"
#include "core/db/SqlDates.h"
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
    db::Transaction t(c);
    if (!executa(call, QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=") + QString::number(novo)
                           + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(idAntigo))
        || !executa(call, QStringLiteral("UPDATE CONTROLLERS SET SERIALNUMBER=") + QString::number(antigo)
                              + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(idNovo)))
        return;
    t.commit();
    call.setOutput(QStringLiteral("iRC"), 0);
}

const db::ProcedureRegistration registroApaga("sp_Delete_DadosAntigos", apagaDadosAntigos);
const db::ProcedureRegistration registroTroca("KPZAdmin.ChangeOfGatewayVB", trocaGateways);

} // namespace
