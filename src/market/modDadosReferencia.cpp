#include "market/modDadosReferencia.h"

#include "core/app/modExecucao.h"
#include "core/app/modRegravacao.h"
#include "core/db/HeldRead.h"
#include "core/forms/Mensagens.h"
#include "core/text/modLiterais.h"
#include "shell/modDireitos.h"

bool PortalTemCopiaReferencia() { return !VerificaConfiguracao(cfgBloqueiaZentrova); }

bool PortalCopiaLegivel() { return PortalTemCopiaReferencia() && bolConectadoWeb && cnWeb && cnWeb->isOpen(); }

bool GravaReferencia(const QString& sqlLocal, const QString& sqlPortal, const QString& semLinha, const QString& consequencia,
                     bool linhaSumidaBasta, const std::function<bool(db::Connection&)>& recusa)
{
    if (!cnLocal || !cnLocal->isOpen()) {
        MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        return false;
    }
    const bool comPortal = PortalTemCopiaReferencia() && !sqlPortal.isEmpty();
    if (sqlLocal.isEmpty() && !comPortal)
        return false;
    // Both copies are one change: the portal's is owed in the business copy's transaction and taken
    // right after it commits (or, the portal down, sent by the replay), never one copy alone. A stored
    // row another workstation deleted meanwhile sends the portal nothing.
    bool correu = false, local = false, sumiu = false, pronto = false, recusada = false;
    const bool gravou = GravaComPortal(QStringLiteral("GravaReferencia"), [&](db::Connection& c, PortalDaAcao& portal) {
        correu = true;
        if (recusa && (recusada = recusa(c)))
            return false;
        long long linhas = 0;
        local = sqlLocal.isEmpty() || ExecutaSQL(c, sqlLocal, nullptr, &linhas);
        sumiu = local && !sqlLocal.isEmpty() && linhas == 0 && !semLinha.isEmpty();
        pronto = local && !sumiu && (!comPortal || portal.deve(sqlPortal));
        return pronto;
    });
    if (recusada)
        return false;
    if (sumiu) {
        MsgBox(AvisoOutroUsuario(semLinha, consequencia), vbExclamation + vbOKOnly);
        return linhaSumidaBasta;
    }
    if (!gravou) {
        // A business refusal was told by the audited execution. The transaction that could not begin
        // or commit was logged: the user reads it as any refusal of the business database.
        if (!correu || pronto)
            MsgBox(QStringLiteral("Erro no acesso ao banco de dados !!!"), vbCritical + vbOKOnly);
        else if (local)
            MsgBox(QString::fromUtf8("A cópia do portal não pôde ser gravada nem guardada para ele: nada foi gravado."), vbCritical);
        return false;
    }
    return true;
}

QString ComandoCopiaPortal(bool portalLido, long idPortal, const QString& porId, const QString& porData)
{
    if (!portalLido)
        return porData;
    return idPortal > 0 ? porId : QString();
}

// could not ask: `erro` for the business copy, the one the program's readers read; a portal copy that could
// not be asked is only logged, as the portal is optional.
QDateTime DataJaCadastrada(db::Connection& negocio, const QString& tabela, const QString& colunaId, const QString& colunaData,
                           const QDateTime& inicio, const QDateTime& fim, long idLocalExcluido, long idPortalExcluido,
                           const QString& textoLog, bool& erro)
{
    erro = false;
    const auto onde = [&](long idExcluido) {
        QString sql = colunaData + QStringLiteral(">=") + FormatDateSQL(inicio, intTipoBanco, true) + QStringLiteral(" AND ")
                      + colunaData + QStringLiteral("<") + FormatDateSQL(fim, intTipoBanco, true);
        if (idExcluido > 0)
            sql += QStringLiteral(" AND ") + colunaId + QStringLiteral("<>") + QString::number(idExcluido);
        return sql;
    };
    QDateTime achada;
    try {
        // Held until the save's transaction ends: no other workstation stores a row of that date in between.
        auto rs = db::openHeld(negocio, colunaData, tabela, onde(idLocalExcluido));
        if (!rs->eof())
            achada = rs->field(0).value().toDateTime();
    } catch (const std::exception& e) {
        quadro::GravaFalha(textoLog, e);
        erro = true;
        return {};
    }
    if (achada.isValid() || !PortalCopiaLegivel())
        return achada;
    try {
        const QVector<QDateTime> datas = quadro::LeLinhas<QDateTime>(
            cnWeb.get(), QStringLiteral("SELECT ") + colunaData + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + onde(idPortalExcluido),
            [](db::Recordset& rs) { return rs.field(0).value().toDateTime(); });
        if (!datas.isEmpty())
            achada = datas.first();
    } catch (const std::exception& e) {
        quadro::GravaFalha(textoLog, e);
    }
    return achada;
}
