#include "portal/services/modVinculoGateway.h"

#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/app/modExecucao.h"
#include "core/db/Connection.h"
#include "core/db/HeldRead.h"
#include "core/db/Recordset.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "contracts/registry/modContratos.h"
#include "contracts/registry/modTelaContrato.h"
#include "portal/services/modGateways.h"

namespace {

QString descricaoContrato(long numero, long anexo)
{
    QString t = QStringLiteral("contrato ") + rt::Format(double(numero), u"##000");
    if (anexo > 0)
        t += QStringLiteral(" / anexo ") + rt::Format(double(anexo), u"##000");
    return t;
}

} // namespace

bool SalvaIDContratoNoGW(long controllerId, long idContrato, long contratoLido, bool* escrito)
{
    if (escrito)
        *escrito = false;
    try {
        long long linhas = 0;
        ExecutaOuFalha(ConexaoAberta(cnWeb),
                       QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=") + QString::number(idContrato) + QStringLiteral(" WHERE CONTROLLERID=")
                           + QString::number(controllerId) + QStringLiteral(" AND ISNULL(ID_Contrato, 0)=") + QString::number(contratoLido),
                       &linhas);
        if (escrito)
            *escrito = linhas > 0;
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaIDContratoNoGW - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool SalvaGWNoContrato(long idContrato, long controllerId, bool* escrito)
{
    if (escrito)
        *escrito = false;
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        // Over no gateway, or this one, as the contract holds it when the statement runs: a link written
        // from the gateway's side never takes another gateway off its contract.
        const QString gw = QString::number(controllerId);
        long long linhas = 0;
        if (ExecutaSQL(c,
                       QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + gw + QStringLiteral(" WHERE ID_CONTRATO=")
                           + QString::number(idContrato) + QStringLiteral(" AND (CONTROLLERID IS NULL OR CONTROLLERID=0 OR CONTROLLERID=")
                           + gw + u')',
                       nullptr, &linhas)) {
            if (escrito)
                *escrito = linhas > 0;
            return true;
        }
        GravaLog(QStringLiteral("SalvaGWNoContrato - Erro: ") + (c.errors().isEmpty() ? QString() : c.errors().constLast()));
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("SalvaGWNoContrato - Erro: ") + DescricaoErro(e));
    }
    return false;
}

bool VinculaGatewayContrato(long idContrato, long controllerId, long contratoLido)
{
    bool escrito = false;
    if (!SalvaIDContratoNoGW(controllerId, idContrato, contratoLido, &escrito))
        return false;
    if (!escrito) {
        GravaLog(QStringLiteral("VinculaGatewayContrato - Erro: o gateway ") + QString::number(controllerId)
                 + QString::fromUtf8(" não está mais no contrato lido no portal; nada foi gravado"));
        return false;
    }
    bool contratoEscrito = false;
    if (SalvaGWNoContrato(idContrato, controllerId, &contratoEscrito) && contratoEscrito)
        return true;
    GravaLog(QStringLiteral("VinculaGatewayContrato - Erro: vínculo incompleto, o gateway ") + QString::number(controllerId)
             + QStringLiteral(" aponta para o contrato ") + QString::number(idContrato) + QStringLiteral(" mas o contrato não foi gravado"));
    MsgBox(QStringLiteral("O gateway foi vinculado ao contrato no portal, mas o contrato não pôde ser gravado.")
               + QStringLiteral("\rO vínculo ficou incompleto: verifique o gateway na lista de Gateways."),
           vbExclamation + vbOKOnly);
    return false;
}

// could not ask: AcertoVinculo::Falhou, and nothing is written (the browser tells the user).
AcertoVinculo AcertaVinculoNoPortal(long controllerId, long idContrato, long contratoLido)
{
    try {
        db::Connection& local = ConexaoAberta(cnLocal);
        db::Transaction tx(local);
        if (!db::existsHeld(local, QStringLiteral("QVR_CONTRATOS"),
                            QStringLiteral("ID_CONTRATO=") + QString::number(idContrato) + QStringLiteral(" AND CONTROLLERID=")
                                + QString::number(controllerId)))
            return AcertoVinculo::Mudou;
        bool escrito = false;
        if (!SalvaIDContratoNoGW(controllerId, idContrato, contratoLido, &escrito))
            return AcertoVinculo::Falhou;
        if (!escrito)
            return AcertoVinculo::Mudou;
        tx.commit();
        return AcertoVinculo::Acertado;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("AcertaVinculoNoPortal - Erro: ") + DescricaoErro(e));
    }
    return AcertoVinculo::Falhou;
}

AcertoVinculo AcertaVinculoNoContrato(long controllerId, long idContrato, long contratoLido)
{
    try {
        db::Connection& local = ConexaoAberta(cnLocal);
        db::Transaction tx(local);
        const QString gw = QString::number(controllerId);
        if (!db::existsHeld(local, QStringLiteral("QVR_CONTRATOS"),
                            QStringLiteral("ID_CONTRATO=") + QString::number(contratoLido) + QStringLiteral(" AND CONTROLLERID=") + gw))
            return AcertoVinculo::Mudou;
        // Another contract that took the gateway meanwhile keeps it alone: one contract per gateway.
        if (db::existsHeld(local, QStringLiteral("QVR_CONTRATOS"),
                           QStringLiteral("CONTROLLERID=") + gw + QStringLiteral(" AND ID_CONTRATO<>") + QString::number(contratoLido)
                               + QStringLiteral(" AND ID_CONTRATO<>") + QString::number(idContrato)))
            return AcertoVinculo::Mudou;
        bool escrito = false;
        if (!SalvaGWNoContrato(idContrato, controllerId, &escrito))
            return AcertoVinculo::Falhou;
        if (!escrito)
            return AcertoVinculo::Ocupado;
        tx.commit();
        return AcertoVinculo::Acertado;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("AcertaVinculoNoContrato - Erro: ") + DescricaoErro(e));
    }
    return AcertoVinculo::Falhou;
}

bool OutroContratoDoGateway(long controllerId, long idContrato, OutroContratoGateway& outro)
{
    outro = {};
    if (controllerId <= 0)
        return true;
    const QString gw = QString::number(controllerId);
    long noPortal = 0;
    if (!ConsultaPrimeiraLinha(cnWeb, QStringLiteral("SELECT ID_Contrato FROM CONTROLLERS WHERE CONTROLLERID=") + gw,
                               QStringLiteral("OutroContratoDoGateway - Erro: "), [&](db::Recordset& rs) {
                                   if (!rs.field(0).isNull())
                                       noPortal = CampoLong(rs.field(0));
                               }))
        return false;
    // The portal's holder first; else a business row that still claims the gateway: of several, the
    // contract in force (the newest), never one rescinded before it.
    const QString condicao = noPortal > 0 && noPortal != idContrato
        ? QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(noPortal)
        : QStringLiteral(" WHERE CONTROLLERID=") + gw + QStringLiteral(" AND ID_CONTRATO<>") + QString::number(idContrato)
            + QStringLiteral(" ORDER BY ") + OrdemContratoEmVigor() + QStringLiteral(", ID_CONTRATO DESC");
    long id = 0, numero = 0, anexo = 0;
    if (!ConsultaPrimeiraLinha(cnLocal,
                               QStringLiteral("SELECT ID_CONTRATO, NUM_CONTRATO_CONT, NUM_ANEXO_CONT FROM QVR_CONTRATOS") + condicao,
                               QStringLiteral("OutroContratoDoGateway - Erro: "), [&](db::Recordset& rs) {
                                   id = CampoLong(rs.field(0));
                                   numero = rs.field(1).isNull() ? 0 : CampoLong(rs.field(1));
                                   anexo = rs.field(2).isNull() ? 0 : CampoLong(rs.field(2));
                               }))
        return false;
    if (id > 0) {
        outro.idContrato = id;
        outro.descricao = descricaoContrato(numero, anexo);
    } else if (noPortal > 0 && noPortal != idContrato) {
        outro.idContrato = noPortal;
        // A link to a row that is not there: told as such, not as a contract.
        outro.descricao = QStringLiteral("contrato de ID ") + QString::number(noPortal)
            + QString::fromUtf8(", que não existe no cadastro de contratos");
    }
    return true;
}

bool ConfirmaGatewayDeOutroContrato(long controllerId, long idContrato, long* visto)
{
    OutroContratoGateway outro;
    if (!OutroContratoDoGateway(controllerId, idContrato, outro)) {
        MsgBox(QString::fromUtf8("Não foi possível verificar se o gateway está ligado a outro contrato. Nada foi gravado."),
               vbCritical);
        return false;
    }
    if (visto)
        *visto = outro.idContrato;
    if (outro.idContrato <= 0)
        return true;
    // The question names the gateway by its id when its name could not be read (or is empty).
    bool leuNome = true;
    QString nome = RetornaControllerName(controllerId, &leuNome).trimmed();
    if (!leuNome || nome.isEmpty())
        nome = QString::number(controllerId);
    // "Não" is the default: a gateway is taken from another customer's contract only on an answer.
    return MsgBox(QStringLiteral("O gateway ") + nome + QString::fromUtf8(" está ligado ao ") + outro.descricao
                      + QString::fromUtf8(".\nDeseja desligá-lo daquele contrato e ligá-lo a este ?"),
                  vbYesNo | vbQuestion | vbDefaultButton2)
        == vbYes;
}

bool GatewayDoContrato(long idContrato, long& controllerId)
{
    controllerId = 0;
    return ConsultaPrimeiraLinha(cnLocal,
                                 QStringLiteral("SELECT CONTROLLERID FROM QVR_CONTRATOS WHERE ID_CONTRATO=") + QString::number(idContrato),
                                 QStringLiteral("GatewayDoContrato - Erro: "), [&](db::Recordset& rs) {
                                     if (!rs.field(0).isNull())
                                         controllerId = CampoLong(rs.field(0));
                                 });
}

bool VinculaGatewayNoPortal(long idContrato, long controllerId, long dono, VinculoPortalAnterior& anterior, bool* ligadoAOutro)
{
    anterior = {};
    if (ligadoAOutro)
        *ligadoAOutro = false;
    try {
        if (idContrato <= 0)
            throw ErroConversao(QString::fromUtf8("contrato sem chave"));
        db::Connection& c = ConexaoAberta(cnWeb);
        const QString id = QString::number(idContrato), gw = QString::number(controllerId);
        db::Transaction t(c);
        {
            auto rs = c.openRecordset(QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WHERE ID_Contrato=") + id);
            for (; !rs->eof(); rs->moveNext())
                anterior.gatewaysDoContrato << CampoLong(rs->field(0));
            rs->close();
        }
        if (controllerId > 0) {
            // Whose the gateway is now, held: another workstation linking it meanwhile waits for this
            // transaction, or was here first and is seen.
            auto rs = db::openHeld(c, QStringLiteral("ID_Contrato"), QStringLiteral("CONTROLLERS"), QStringLiteral("CONTROLLERID=") + gw);
            if (!rs->eof() && !rs->field(0).isNull())
                anterior.contratoDoGateway = CampoLong(rs->field(0));
            rs->close();
            if (anterior.contratoDoGateway != 0 && anterior.contratoDoGateway != idContrato && anterior.contratoDoGateway != dono) {
                GravaLog(QStringLiteral("VinculaGatewayNoPortal - Erro: o gateway ") + gw + QStringLiteral(" foi ligado ao contrato ")
                         + QString::number(anterior.contratoDoGateway) + QString::fromUtf8(" por outro usuário; nada foi gravado"));
                if (ligadoAOutro)
                    *ligadoAOutro = true;
                return false;
            }
        }
        ExecutaOuFalha(c, QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=0 WHERE ID_Contrato=") + id
                              + QStringLiteral(" AND CONTROLLERID<>") + gw);
        if (controllerId > 0)
            ExecutaOuFalha(c, QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=") + id + QStringLiteral(" WHERE CONTROLLERID=") + gw);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("VinculaGatewayNoPortal - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool DesfazVinculoNoPortal(long idContrato, long controllerId, const VinculoPortalAnterior& anterior)
{
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        if (controllerId > 0)
            ExecutaOuFalha(c, QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=") + QString::number(anterior.contratoDoGateway)
                                  + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId));
        for (long g : anterior.gatewaysDoContrato)
            if (g != controllerId)
                ExecutaOuFalha(c, QStringLiteral("UPDATE CONTROLLERS SET ID_Contrato=") + QString::number(idContrato)
                                      + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(g));
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DesfazVinculoNoPortal - Erro: ") + DescricaoErro(e));
        return false;
    }
}

void VinculaGatewayNoContrato(db::Connection& conexao, long idContrato, long controllerId)
{
    ExecutaComandoContrato(conexao, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=") + QString::number(controllerId)
                                   + QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(idContrato));
    // A gateway is one contract's: a row that still claimed it lets it go.
    if (controllerId > 0)
        ExecutaComandoContrato(conexao, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE CONTROLLERID=")
                                       + QString::number(controllerId) + QStringLiteral(" AND ID_CONTRATO<>") + QString::number(idContrato));
}

long BuscaEmpresaInstController(long controllerId, bool* consultou)
{
    long r = 0;
    // A contract rescinded before keeps naming its gateway: only the one in force says whose it is now.
    Consultou(consultou, ConsultaPrimeiraLinha(cnLocal,
                          QStringLiteral("SELECT IDEMPRESA_INST, IDEMPRESA_CONT FROM QVR_CONTRATOS ")
                              + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId)
                              + QStringLiteral(" AND ") + CondicaoContratoEmVigor() + QStringLiteral(" ORDER BY ID_CONTRATO DESC"),
                          QStringLiteral("BuscaEmpresaInstController - Erro: "), [&](db::Recordset& rs) {
                              if (!rs[QStringLiteral("IDEMPRESA_INST")].isNull())
                                  r = CampoLong(rs[QStringLiteral("IDEMPRESA_INST")]);
                              if (r == 0 && !rs[QStringLiteral("IDEMPRESA_CONT")].isNull())
                                  r = CampoLong(rs[QStringLiteral("IDEMPRESA_CONT")]);
                          }));
    return r;
}

long EmpresaDona(long controllerId, bool* consultou)
{
    long r = 0;
    if (controllerId < 1) {
        Consultou(consultou);
        return r;
    }
    const bool ok = ConsultaPrimeiraLinha(cnWeb,
                                          QStringLiteral("SELECT CODIGODONO FROM CONTROLLERS ")
                                              + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(controllerId),
                                          QStringLiteral("EmpresaDona - Erro: "), [&](db::Recordset& rs) {
                                              if (!rs[QStringLiteral("CODIGODONO")].isNull())
                                                  r = CampoLong(rs[QStringLiteral("CODIGODONO")]);
                                          });
    return Consultou(consultou, ok) ? r : 0;
}

long RetornaEmpresaDona(long substationId, bool* consultou)
{
    long r = 0;
    const bool ok = ConsultaPrimeiraLinha(cnWeb,
                                          QStringLiteral("SELECT CODIGODONO ") + QStringLiteral(" FROM SUBSTATIONS ")
                                              + QStringLiteral(" WHERE SUBSTATIONID=") + QString::number(substationId),
                                          QStringLiteral("RetornaEmpresaDona - Erro: "),
                                          [&](db::Recordset& rs) {
                                              const db::Field dono = rs[QStringLiteral("CODIGODONO")];
                                              r = dono.isNull() ? 0 : CampoLong(dono);
                                          });
    return Consultou(consultou, ok) ? r : 0;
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
