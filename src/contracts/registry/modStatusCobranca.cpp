#include "contracts/registry/modStatusCobranca.h"

#include "contracts/registry/modGerentes.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"
#include "shell/modDireitos.h"

QString TextoStatusCobranca(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Pagante");
    case 2:
        return QString::fromUtf8("Não-Pag.");
    default:
        return QStringLiteral("???");
    }
}

bool PodeAlterarStatusCobranca(long idGerente)
{
    if (VerificaUsuarioGerente())
        return true;
    if (idGerente <= 0 || strEmailUsuario.trimmed().isEmpty())
        return false;
    return BuscaEmailAutor(idGerente, true) == strEmailUsuario;
}

int ProximoStatusCobranca(int status)
{
    if (status == 0)
        return 1;
    if (status == 1)
        return 2;
    if (status > 1)
        return 0;
    return status;
}

bool GravaStatusCobranca(long numContrato, long numAnexo, int status, const QString& origemLog)
{
    try {
        return ExecutaSQL(ConexaoAberta(cnLocal), QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" STATUS_COBRANCA=")
                                                      + QString::number(status) + QStringLiteral(" WHERE NUM_CONTRATO_CONT=")
                                                      + QString::number(numContrato) + QStringLiteral(" AND NUM_ANEXO_CONT=")
                                                      + QString::number(numAnexo));
    } catch (const std::exception& e) {
        GravaLog(origemLog + QStringLiteral(" - Erro: ") + DescricaoErro(e));
        return false;
    }
}
