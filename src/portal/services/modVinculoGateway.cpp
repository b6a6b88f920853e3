#include "portal/services/modVinculoGateway.h"

#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

namespace {

} // namespace

bool SalvaIDContratoNoGW(long controllerId, long idContrato)
{
    try {
        ExecutaOuFalha(ConexaoAberta(cnWeb), QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=") + QString::number(idContrato)
                                          + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId));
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
        if (ExecutaSQL(c, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(controllerId)
                              + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(idContrato)))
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
    GravaLog(QStringLiteral("VinculaGatewayContrato - Erro: vínculo incompleto, o gateway ") + QString::number(controllerId)
             + QStringLiteral(" aponta para o contrato ") + QString::number(idContrato) + QStringLiteral(" mas o contrato não foi gravado"));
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
                              + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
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
                                              + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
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
                                              + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId),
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
        ExecutaOuFalha(c, QStringLiteral("UPDATE SUBSTATIONS SET ") + QStringLiteral(" CODIGODONO=") + QString::number(codigoDono)
                       + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId));
        ExecutaOuFalha(c, QStringLiteral("UPDATE CONTROLLERS SET ") + QStringLiteral(" CODIGODONO=") + QString::number(codigoDono)
                       + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId));
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaEmpresaDona - Erro: ") + DescricaoErro(e));
        return false;
    }
}
