#include "portal/services/modVinculoGateway.h"

#include "core/Globals.h"
#include "core/Mensagens.h"
#include "core/modExecucao.h"
#include "core/modLog.h"
#include "portal/services/modGateways.h"

namespace {

QString id(long valor) { return QString::number(valor); }

// Runs one statement on the open connection; a rejection becomes a DbError carrying the driver's
// message, so every failure takes the same path.
void executa(db::Connection& c, const QString& sql)
{
    c.clearErrors();
    if (!c.execute(sql))
        throw db::DbError(c.errors().isEmpty() ? QString() : c.errors().constLast(), db::errCommandText);
}

} // namespace

bool SalvaIDContratoNoGW(long controllerId, long idContrato)
{
    try {
        executa(ConexaoAberta(cnWeb), QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=") + id(idContrato)
                                          + QStringLiteral(" WHERE CONTROLLERID=") + id(controllerId));
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaIDContratoNoGW - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool SalvaGWNoContrato(long idContrato, long controllerId)
{
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        if (ExecutaSQL(c, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + id(controllerId)
                              + QStringLiteral(" WHERE ID_CONTRATO=") + id(idContrato)))
            return true;
        GravaLog(QStringLiteral("SalvaGWNoContrato - Erro: ") + (c.errors().isEmpty() ? QString() : c.errors().constLast()));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaGWNoContrato - Erro: ") + DescricaoErro(e));
    }
    return false;
}

bool VinculaGatewayContrato(long idContrato, long controllerId)
{
    if (!SalvaIDContratoNoGW(controllerId, idContrato))
        return false;
    if (SalvaGWNoContrato(idContrato, controllerId))
        return true;
    GravaLog(QStringLiteral("VinculaGatewayContrato - Erro: vínculo incompleto, o gateway ") + id(controllerId)
             + QStringLiteral(" aponta para o contrato ") + id(idContrato) + QStringLiteral(" mas o contrato não foi gravado"));
    MsgBox(QStringLiteral("O gateway foi vinculado ao contrato no portal, mas o contrato não pôde ser gravado.")
               + QStringLiteral("\rO vínculo ficou incompleto: verifique o gateway na lista de Gateways."),
           vbExclamation + vbOKOnly);
    return false;
}

long BuscaEmpresaInstController(long controllerId)
{
    long r = 0;
    ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT IDEMPRESA_INST, IDEMPRESA_CONT FROM QVR_CONTRATOS ")
                              + QStringLiteral(" WHERE CONTROLLERID=") + id(controllerId),
                          QStringLiteral("BuscaEmpresaInstController - Erro: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("IDEMPRESA_INST")].isNull())
                                  r = CampoLong(rs[QStringLiteral("IDEMPRESA_INST")]);
                              if (r == 0 && !rs[QStringLiteral("IDEMPRESA_CONT")].isNull())
                                  r = CampoLong(rs[QStringLiteral("IDEMPRESA_CONT")]);
                          });
    return r;
}

long EmpresaDona(long controllerId)
{
    long r = 0;
    if (controllerId < 1)
        return r;
    const bool ok = ConsultaPrimeiraLinha(cnWeb,
                                          QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS ")
                                              + QStringLiteral(" WHERE CONTROLLERID=") + id(controllerId),
                                          QStringLiteral("EmpresaDona - Erro: "), [&](db::Recordset& rs) {
                                              if (!rs[QStringLiteral("CODIGODONO")].isNull())
                                                  r = CampoLong(rs[QStringLiteral("CODIGODONO")]);
                                          });
    return ok ? r : 0;
}

long RetornaEmpresaDona(long substationId)
{
    long r = 0;
    const bool ok = ConsultaPrimeiraLinha(cnWeb,
                                          QStringLiteral("SELECT CODIGODONO ") + QStringLiteral(" FROM SUBSTATIONS ")
                                              + QStringLiteral(" WHERE SUBSTATIONID=") + id(substationId),
                                          QStringLiteral("RetornaEmpresaDona - Erro: "),
                                          [&](db::Recordset& rs) { r = CampoLong(rs[QStringLiteral("CODIGODONO")]); });
    return ok ? r : 0;
}

bool SalvaEmpresaDona(long controllerId, long codigoDono)
{
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        // The points and their gateway carry the same owner; a half-done change would show a gateway
        // of one franchise with points of another, so both statements commit together or not at all.
        db::Transaction t(c);
        executa(c, QStringLiteral("UPDATE SUBSTATIONS SET ") + QStringLiteral(" CODIGODONO=") + id(codigoDono)
                       + QStringLiteral(" WHERE CONTROLLERID=") + id(controllerId));
        executa(c, QStringLiteral("UPDATE CONTROLLERS SET ") + QStringLiteral(" CODIGODONO=") + id(codigoDono)
                       + QStringLiteral(" WHERE CONTROLLERID=") + id(controllerId));
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaEmpresaDona - Erro: ") + DescricaoErro(e));
        return false;
    }
}
