#include "market/modDadosReferencia.h"

#include "core/app/Globals.h"
#include "core/app/modExecucao.h"
#include "core/files/modLog.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "shell/modDireitos.h"

#include <exception>

bool PortalTemCopiaReferencia() { return !VerificaConfiguracao(cfgBloqueiaZentrova); }

bool GravaReferencia(const QString& sqlLocal, const QString& sqlPortal)
{
    if (!cnLocal || !cnLocal->isOpen()) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return false;
    }
    if (!ExecutaSQL(*cnLocal, sqlLocal))
        return false;
    if (PortalTemCopiaReferencia() && !sqlPortal.isEmpty())
        ExecutaSQL_Web(sqlPortal);
    return true;
}

QDateTime DataJaCadastrada(const QString& tabela, const QString& colunaId, const QString& colunaData,
                           const QDateTime& inicio, const QDateTime& fim, long idExcluido, const QString& textoLog,
                           bool& erro)
{
    erro = false;
    QString sql = QStringLiteral("SELECT ") + colunaData + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") +
                  colunaData + QStringLiteral(">=") + FormatDateSQL(inicio, intTipoBanco, true) + QStringLiteral(" AND ") +
                  colunaData + QStringLiteral("<") + FormatDateSQL(fim, intTipoBanco, true);
    if (idExcluido > 0)
        sql += QStringLiteral(" AND ") + colunaId + QStringLiteral("<>") + QString::number(idExcluido);
    try {
        if (!cnLocal || !cnLocal->isOpen())
            throw db::DbError(QStringLiteral("Sem conexão com o banco de dados"), db::errObjectClosed);
        auto rs = cnLocal->openRecordset(sql);
        QDateTime achada;
        if (!rs->eof())
            achada = rs->field(0).value().toDateTime();
        rs->close();
        return achada;
    } catch (const db::DbError& e) {
        GravaLog(textoLog + e.message());
    } catch (const std::exception& e) {
        GravaLog(textoLog + QString::fromUtf8(e.what()));
    }
    erro = true;
    return {};
}
