#include "portal/services/ProcedimentosRelatorios.h"

#include "core/app/Globals.h"
#include "core/db/ProcedureRegistry.h"
#include "core/files/modLog.h"
#include "core/text/modLiterais.h"
#include "core/text/Runtime.h"

#include <QDateTime>

int HorasGatewayOffLine()
{
    bool ok = false;
    const int horas = LeIni(QLatin1String(kSecaoZentrova), QLatin1String(kChaveHorasGatewayOffLine), strArquivoINI)
                          .trimmed()
                          .toInt(&ok);
    return ok && horas > 0 ? horas : kPadraoHorasGatewayOffLine;
}

namespace {

void listaOperadores(db::ProcedureCall& call)
{
    call.setResult(call.connection().openRecordset(
        QStringLiteral("SELECT GROUPSNAME AS operator_name, GROUPSID AS group_id FROM GRUPOS"
                       " WHERE GROUPSID IN (SELECT GroupID FROM GRUPO) ORDER BY GROUPSNAME, GROUPSID")));
}

void gatewaysOffLinePorGrupo(db::ProcedureCall& call)
{
    const QVariant arg = call.argument(QStringLiteral("group_id"), 0);
    bool ok = false;
    const qlonglong grupo = arg.toString().trimmed().toLongLong(&ok);
    if (arg.isNull() || !ok) {
        call.fail(QStringLiteral("Procedure or function 'PR_GW_OFFLINE_BY_GROUP' expects parameter '@group_id'."));
        return;
    }
    const QDateTime limite = rt::Now().addSecs(-3600LL * HorasGatewayOffLine());
    call.setResult(call.connection().openRecordset(
        QStringLiteral("SELECT C.CONTROLLERID AS ControllerId, C.CONTROLLERNAME AS Name FROM CONTROLLERS C"
                       " WHERE C.CONTROLLERID IN (SELECT S.CONTROLLERID FROM SUBSTATIONS S, GRUPO G"
                       " WHERE G.SUBSTATIONID=S.SUBSTATIONID AND G.GroupID=") +
        QString::number(grupo) +
        QStringLiteral(") AND NOT EXISTS (SELECT S2.SUBSTATIONID FROM SUBSTATIONS S2"
                       " WHERE S2.CONTROLLERID=C.CONTROLLERID AND S2.LastUpdate>=") +
        FormatDateSQL(limite, tbSQLServer, true) + QStringLiteral(") ORDER BY C.CONTROLLERNAME, C.CONTROLLERID")));
}

void contratosVersusPortal(db::ProcedureCall& call)
{
    QString pontosContrato;
    for (int i = 1; i <= 6; ++i)
        pontosContrato += (i > 1 ? QStringLiteral(" + ") : QString()) +
                          QStringLiteral("CASE WHEN ISNULL(K.TIPO_SERV_ITEM_%1, 0) > 0 THEN ISNULL(K.QTDE_ITEM_%1, 0) ELSE 0 END")
                              .arg(i);
    call.setResult(call.connection().openRecordset(
        QStringLiteral("SELECT C.CONTROLLERID AS ControllerId, C.CONTROLLERNAME AS ControllerName,"
                       " C.SERIALNUMBER AS SerialNumber, K.NUM_CONTRATO_CONT, K.NUM_ANEXO_CONT, ") +
        pontosContrato +
        QStringLiteral(" AS GTX_PONTOS_TOTAL,"
                       " (SELECT COUNT(*) FROM SUBSTATIONS S WHERE S.CONTROLLERID=C.CONTROLLERID AND S.SUBDEVICEID>0)"
                       " AS WEB_PONTOS_TOTAL,"
                       " (SELECT COUNT(*) FROM SUBSTATIONS S WHERE S.CONTROLLERID=C.CONTROLLERID AND S.SUBDEVICEID>0"
                       " AND S.LastUpdate IS NOT NULL) AS WEB_PONTOS_W_DATA_TOTAL,"
                       " GETDATE() AS ATUALIZADO_EM"
                       " FROM TELVIRA.dbo.QVR_CONTRATOS K, CONTROLLERS C"
                       " WHERE C.CONTROLLERID=K.CONTROLLERID AND K.CONTROLLERID>0"
                       " AND (K.DATA_RESCISAO_CONT IS NULL OR K.DATA_RESCISAO_CONT>GETDATE())"
                       " ORDER BY C.CONTROLLERNAME, K.NUM_CONTRATO_CONT, K.NUM_ANEXO_CONT")));
}

const db::ProcedureRegistration registroOperadores("dbo.PR_OPERATOR_LIST", listaOperadores);
const db::ProcedureRegistration registroOffLine("dbo.PR_GW_OFFLINE_BY_GROUP", gatewaysOffLinePorGrupo);
const db::ProcedureRegistration registroContratosWeb("dbo.PR_REPORT_CONTRACT_VS_WEB_LIST", contratosVersusPortal);

} // namespace
