#include "market/modDadosReferencia.h"

#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "shell/modDireitos.h"

bool PortalTemCopiaReferencia() { return !VerificaConfiguracao(cfgBloqueiaZentrova); }

bool PortalCopiaLegivel() { return PortalTemCopiaReferencia() && bolConectadoWeb && cnWeb && cnWeb->isOpen(); }

bool GravaReferencia(const QString& sqlLocal, const QString& sqlPortal, const QString& semLinha, const QString& consequencia,
                     bool linhaSumidaBasta)
{
    if (!cnLocal || !cnLocal->isOpen()) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return false;
    }
    long long linhas = 0;
    if (!sqlLocal.isEmpty() && !ExecutaSQL(*cnLocal, sqlLocal, nullptr, &linhas))
        return false;
    if (!sqlLocal.isEmpty() && linhas == 0 && !semLinha.isEmpty()) {
        MsgBox(AvisoOutroUsuario(semLinha, consequencia), vbExclamation + vbOKOnly);
        return linhaSumidaBasta;
    }
    if (!PortalTemCopiaReferencia() || sqlPortal.isEmpty())
        return !sqlLocal.isEmpty();
    const bool portal = ExecutaSQL_Web(sqlPortal);
    return portal || !sqlLocal.isEmpty();
}

QString ComandoCopiaPortal(bool portalLido, long idPortal, const QString& porId, const QString& porData)
{
    if (!portalLido)
        return porData;
    return idPortal > 0 ? porId : QString();
}

// could not ask: `erro` for the business copy, the one the program's readers read; a portal copy that could
// not be asked is only logged, as the portal is optional.
QDateTime DataJaCadastrada(const QString& tabela, const QString& colunaId, const QString& colunaData,
                           const QDateTime& inicio, const QDateTime& fim, long idLocalExcluido, long idPortalExcluido,
                           const QString& textoLog, bool& erro)
{
    erro = false;
    const auto consulta = [&](db::Connection* conexao, long idExcluido) {
        QString sql = QStringLiteral("SELECT ") + colunaData + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") +
                      colunaData + QStringLiteral(">=") + FormatDateSQL(inicio, intTipoBanco, true) +
                      QStringLiteral(" AND ") + colunaData + QStringLiteral("<") + FormatDateSQL(fim, intTipoBanco, true);
        if (idExcluido > 0)
            sql += QStringLiteral(" AND ") + colunaId + QStringLiteral("<>") + QString::number(idExcluido);
        const QVector<QDateTime> datas =
            quadro::LeLinhas<QDateTime>(conexao, sql, [](db::Recordset& rs) { return rs.field(0).value().toDateTime(); });
        return datas.isEmpty() ? QDateTime() : datas.first();
    };
    QDateTime achada;
    try {
        achada = consulta(cnLocal.get(), idLocalExcluido);
    } catch (const std::exception& e) {
        quadro::GravaFalha(textoLog, e);
        erro = true;
        return {};
    }
    if (achada.isValid() || !PortalCopiaLegivel())
        return achada;
    try {
        achada = consulta(cnWeb.get(), idPortalExcluido);
    } catch (const std::exception& e) {
        quadro::GravaFalha(textoLog, e);
    }
    return achada;
}
