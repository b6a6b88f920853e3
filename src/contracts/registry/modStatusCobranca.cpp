#include "contracts/registry/modStatusCobranca.h"

#include "contracts/registry/modGerentes.h"
#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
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

bool PodeAlterarStatusCobranca(long idGerente, bool* consultou)
{
    Consultou(consultou);
    if (VerificaUsuarioGerente())
        return true;
    // The row's executive is the user whose own row carries the executive's code: an e-mail shared by
    // two users (a team's mailbox) says nothing of which of them it is. A row without executive has
    // none, whatever code 0 the user's row holds.
    if (idGerente <= 0)
        return false;
    bool leu = true;
    const bool dele = RetornaWebGerID(lngIDUsuario, &leu) == idGerente;
    return Consultou(consultou, leu) && dele;
}

QString MsgStatusCobrancaNaoLido()
{
    return QString::fromUtf8("Não foi possível ler o gerente de contas do contrato no banco de dados: o status de cobrança não "
                             "foi alterado.");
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

// could not ask: a row that could not be read again, or a connection lost, is NaoLido, which the caller tells.
GravacaoStatusCobranca GravaStatusCobranca(long idContrato, int lido, int mostrado, int status, const QString& origemLog, long idEmpresa)
{
    const QString onde = QStringLiteral(" WHERE ID_CONTRATO=") + QString::number(idContrato);
    const QString empresa = QString::number(idEmpresa);
    const QString daEmpresa = idEmpresa > 0 ? QStringLiteral(" AND (IDEMPRESA_CONT=") + empresa + QStringLiteral(" OR IDEMPRESA_INST=") + empresa + u')'
                                            : QString();
    try {
        db::Connection& c = ConexaoAberta(cnLocal);
        if (ExecutaGuardado(c, QStringLiteral("UPDATE QVR_CONTRATOS SET ") + QStringLiteral(" STATUS_COBRANCA=") + QString::number(status)
                                   + onde + QStringLiteral(" AND ISNULL(STATUS_COBRANCA, 0)=") + QString::number(lido)
                                   // The status the list showed, which a billing of the last months raises from 0 to 1.
                                   + QStringLiteral(" AND (CASE WHEN ISNULL(STATUS_COBRANCA, 0)=0 AND ISNULL(FAT_ULT3MESES, 0)>0 THEN 1 "
                                                    "ELSE ISNULL(STATUS_COBRANCA, 0) END)=")
                                   + QString::number(mostrado) + daEmpresa)
            > 0)
            return GravacaoStatusCobranca::Gravado;
        auto rs = c.openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS") + onde);
        if (rs->eof() || rs->field(0).toLong() == 0)
            return GravacaoStatusCobranca::Excluido;
        if (!daEmpresa.isEmpty() && c.openRecordsetWhole(QStringLiteral("SELECT COUNT(*) FROM QVR_CONTRATOS") + onde + daEmpresa)->field(0).toLong() == 0)
            return GravacaoStatusCobranca::Transferido;
        return GravacaoStatusCobranca::Alterado;
    } catch (const GravacaoRecusada&) {
        return GravacaoStatusCobranca::Falhou;
    } catch (const std::exception& e) {
        GravaLog(origemLog + QStringLiteral(" - Erro: ") + DescricaoErro(e));
        return GravacaoStatusCobranca::NaoLido;
    }
}

QString AvisoStatusCobranca(GravacaoStatusCobranca r)
{
    switch (r) {
    case GravacaoStatusCobranca::Alterado:
        return AvisoOutroUsuario(QString::fromUtf8("O status de cobrança deste contrato foi alterado"));
    case GravacaoStatusCobranca::Excluido:
        return AvisoOutroUsuario(QString::fromUtf8("Este contrato foi excluído"));
    case GravacaoStatusCobranca::Transferido:
        return AvisoOutroUsuario(QString::fromUtf8("Este contrato foi transferido para outra empresa"));
    case GravacaoStatusCobranca::NaoLido:
        return QString::fromUtf8("Não foi possível ler o contrato no banco de dados: o status de cobrança não foi alterado.");
    default:
        return {};
    }
}

bool PassoStatusCobranca(long idContrato, int gravado, int mostrado, long idGerente, const QString& origemLog,
                         const std::function<void()>& recarrega, long idEmpresa)
{
    bool leu = true;
    const bool pode = PodeAlterarStatusCobranca(idGerente, &leu);
    if (!leu) {
        MsgBox(MsgStatusCobrancaNaoLido(), vbExclamation);
        return true;
    }
    if (!pode)
        return false;
    // Stepped from the status shown, written over the status the list read.
    const GravacaoStatusCobranca r =
        GravaStatusCobranca(idContrato, gravado, mostrado, ProximoStatusCobranca(mostrado), origemLog, idEmpresa);
    recarrega();
    if (const QString aviso = AvisoStatusCobranca(r); !aviso.isEmpty())
        MsgBox(aviso, vbExclamation);
    return true;
}
