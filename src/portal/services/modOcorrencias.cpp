#include "portal/services/modOcorrencias.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/db/HeldRead.h"
#include "core/app/modExecucao.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

#include <optional>

namespace {

QString num(long n) { return QString::number(n); }

// The occurrences of the gateway and code that the twelve-hour merge looks at.
QString filtroJanela(long codigo, const QDateTime& data, long controllerNS)
{
    return QStringLiteral(" WHERE (ControllerNS=") + num(controllerNS) + QStringLiteral(") ")
           + QStringLiteral(" AND (CodOcorrencia=") + num(codigo) + QStringLiteral(") ")
           + QStringLiteral(" AND (CodOcorrencia<>5010)") + QStringLiteral(" AND (DataOcorrencia>")
           + FormatDateSQL(data.addSecs(-12 * 3600), intTipoBanco, true) + QStringLiteral(") ");
}

// The merge test; empty when the portal could not answer (logged).
// could not ask: empty (std::nullopt), and the statement then carries the merge test.
std::optional<long> procuraOcorrencia(long codigo, const QDateTime& data, long controllerNS)
{
    try {
        auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT IdOcorrencia FROM OCORRENCIAS ")
                                       + filtroJanela(codigo, data, controllerNS));
        long id = 0;
        if (!rs->eof())
            id = long(rs->field(QStringLiteral("IDOcorrencia")).toLong());
        try {
            rs->close();
        } catch (const db::DbError&) {
        }
        return id;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("ExisteOcorrencia - Erro: ") + e.message());
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("ExisteOcorrencia - Erro: ") + QString::fromLocal8Bit(e.what()));
    }
    return std::nullopt;
}

// The insertion of `codigo` unless the gateway already has an occurrence of `codigoJanela` in the twelve
// hours before `dataOcorrencia`: the test is in the statement that writes, its read held until it ends,
// so another workstation recording the same occurrence meanwhile is seen, or waits.
QString insercaoSemIgual(long codigo, long codigoJanela, const QString& data, long controllerNS, long p1, long p2, long p3,
                         const QString& p4, const QDateTime& dataOcorrencia)
{
    return QStringLiteral("INSERT INTO OCORRENCIAS (ControllerNS, DeviceID, CodOcorrencia, DataOcorrencia, "
                          "P1, P2, P3, P4) SELECT ")
           + num(controllerNS) + QStringLiteral(", 0, ") + num(codigo) + QStringLiteral(", ") + data + QStringLiteral(", ")
           + SqlQuote(num(p1)) + QStringLiteral(", ") + SqlQuote(num(p2)) + QStringLiteral(", ") + SqlQuote(num(p3))
           + QStringLiteral(", ") + SqlQuote(p4) + QStringLiteral(" WHERE NOT EXISTS (SELECT IdOcorrencia FROM ")
           + db::heldTable(QStringLiteral("OCORRENCIAS")) + QStringLiteral(" ") + filtroJanela(codigoJanela, dataOcorrencia, controllerNS)
           + QStringLiteral(")");
}

// When the portal could not be asked, the statement carries the merge test itself, so the portal
// decides when it runs it (now or at the replay of the write queue) and nothing is lost or recorded
// twice: the refresh or the insertion, the removal, and the cancelled shipment when there was
// nothing to remove.
QString composicaoCondicional(long codigo, const QString& data, long controllerNS, long p1, long p2, long p3,
                              const QString& p4, const QDateTime& dataOcorrencia)
{
    const long positivo = codigo < 0 ? -codigo : codigo;
    const QString alvo = QStringLiteral(" WHERE IdOcorrencia=(SELECT TOP 1 IdOcorrencia FROM OCORRENCIAS ")
                         + filtroJanela(positivo, dataOcorrencia, controllerNS) + QStringLiteral(")");
    if (codigo > 0)
        return QStringLiteral("UPDATE OCORRENCIAS SET DataOcorrencia=") + data + QStringLiteral(", P1=")
               + SqlQuote(num(p1)) + QStringLiteral(", P2=") + SqlQuote(num(p2)) + QStringLiteral(", P3=")
               + SqlQuote(num(p3)) + QStringLiteral(", P4=") + SqlQuote(p4) + alvo + QStringLiteral("; ")
               + insercaoSemIgual(codigo, positivo, data, controllerNS, p1, p2, p3, p4, dataOcorrencia);
    const QString remove = QStringLiteral("DELETE FROM OCORRENCIAS ") + alvo;
    if (codigo == -coEnviadoCliente || codigo == -coInstaladoNoLugar)
        return insercaoSemIgual(coEnvioCancelado, positivo, data, controllerNS, p1, p2, p3, p4, dataOcorrencia) + QStringLiteral("; ")
               + remove;
    return remove;
}

} // namespace

long ExisteOcorrencia(long CodOcorrencia, const QDateTime& DataOcorrencia, long ControllerNS, bool* consultou)
{
    const std::optional<long> id = procuraOcorrencia(CodOcorrencia, DataOcorrencia, ControllerNS);
    return Consultou(consultou, id.has_value()) ? *id : 0;
}

bool InsereOcorrenciaGW(long CodOcorrencia, const QDateTime& DataOcorrencia, long ControllerNS, long P1, long P2,
                        long P3, const QString& P4)
{
    if (ControllerNS == 0)
        return false;
    try {
        const long positivo = CodOcorrencia < 0 ? -CodOcorrencia : CodOcorrencia;
        const std::optional<long> achou = procuraOcorrencia(positivo, DataOcorrencia, ControllerNS);
        const QString data = FormatDateSQL(DataOcorrencia, intTipoBanco, true);
        long codigo = CodOcorrencia;
        QString sql;
        if (!achou) {
            sql = composicaoCondicional(codigo, data, ControllerNS, P1, P2, P3, P4, DataOcorrencia);
        } else if (*achou > 0 && codigo > 0) {
            sql = QStringLiteral("UPDATE OCORRENCIAS SET ") + QStringLiteral(" DataOcorrencia=") + data
                  + QStringLiteral(", ") + QStringLiteral(" P1=") + SqlQuote(num(P1)) + QStringLiteral(", ")
                  + QStringLiteral(" P2=") + SqlQuote(num(P2)) + QStringLiteral(", ") + QStringLiteral(" P3=")
                  + SqlQuote(num(P3)) + QStringLiteral(", ") + QStringLiteral(" P4=") + SqlQuote(P4)
                  + QStringLiteral(" ") + QStringLiteral(" WHERE (IDOcorrencia=") + num(*achou)
                  + QStringLiteral(") ");
        } else if (*achou > 0) {
            sql = QStringLiteral("DELETE FROM OCORRENCIAS ") + QStringLiteral(" WHERE (IDOcorrencia=") + num(*achou)
                  + QStringLiteral(") ");
        } else {
            // Nothing to remove after a shipment: the shipment was cancelled. Inserted only while the window
            // still holds no such occurrence: one another workstation recorded since the read is not doubled.
            if (codigo == -coEnviadoCliente || codigo == -coInstaladoNoLugar)
                codigo = coEnvioCancelado;
            if (codigo > 0)
                sql = insercaoSemIgual(codigo, positivo, data, ControllerNS, P1, P2, P3, P4, DataOcorrencia);
        }
        if (sql.isEmpty())
            return true; // nothing to remove
        return ExecutaSQL_Web(sql);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("InsereOcorrenciaGW - Erro: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

QString ComandoOcorrenciaGW(long CodOcorrencia, const QDateTime& DataOcorrencia, long ControllerNS, long P1, long P2, long P3,
                            const QString& P4)
{
    if (ControllerNS == 0)
        return QString();
    return composicaoCondicional(CodOcorrencia, FormatDateSQL(DataOcorrencia, intTipoBanco, true), ControllerNS, P1, P2, P3, P4,
                                 DataOcorrencia);
}

bool InsereOcorrencias(const db::ConnectionPtr& Conexao, long ControllerNS, long DeviceID, long CodOcorrencia,
                       const QDateTime& DataOcorrencia, const QString& P1, const QString& P2, const QString& P3)
{
    if (ControllerNS <= 0)
        return false;
    QString sql;
    try {
        sql = QStringLiteral(" INSERT INTO OCORRENCIAS (")
              + QStringLiteral(" CONTROLLERNS, DEVICEID, CODOCORRENCIA, DATAOCORRENCIA, P1, P2, P3) ")
              + QStringLiteral(" VALUES (") + num(ControllerNS) + QStringLiteral(", ") + num(DeviceID)
              + QStringLiteral(",") + num(CodOcorrencia) + QStringLiteral(",")
              + FormatDateSQL(DataOcorrencia, intTipoBanco, true) + QStringLiteral(", ") + SqlQuote(P1)
              + QStringLiteral(", ") + SqlQuote(P2) + QStringLiteral(", ") + SqlQuote(P3) + QStringLiteral(") ");
        ConexaoAberta(Conexao).clearErrors();
        if (Conexao->execute(sql))
            return true;
        GravaLog(QStringLiteral("InsereOcorrencias - ") + Conexao->errors().join(u' ') + QStringLiteral("- ") + sql);
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("InsereOcorrencias - ") + e.message() + QStringLiteral("- ") + sql);
    }
    return false;
}
