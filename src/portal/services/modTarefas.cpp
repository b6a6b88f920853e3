#include "portal/services/modTarefas.h"

#include "core/app/Globals.h"
#include "core/db/DbError.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"

#include <QCoreApplication>

namespace {

// The portal connection, or a raised failure when there is none to write on.
// The names the task server reads carry no apostrophes and no commas.
QString limpaNome(const QString& nome)
{
    QString r = nome;
    r.remove(u'\'');
    r.replace(u',', u'.');
    return r;
}

// Runs one write on the portal; a statement the server refuses is a failure like a lost link.
void executa(const QString& sql)
{
    db::Connection& c = ConexaoAberta(cnWeb);
    c.clearErrors();
    if (!c.execute(sql))
        throw db::DbError(c.errors().isEmpty() ? QString() : c.errors().constLast(), db::errCommandText);
}

} // namespace

bool EventoAlarme(int evento)
{
    return (evento >= 1 && evento <= 3) || (evento >= 14 && evento <= 21);
}

ResultadoTarefa MarcaTarefa(long SubstationId, const QString& SubstationName, const QDateTime& DataEvento,
                            int Evento, double ValorMedido, double ValorLimite, const QString& Email,
                            const QString& ControllerName)
{
    // Only events 9 and 20 make sense without a measurement point.
    if (SubstationId == 0 && Evento != 9 && Evento != 20)
        return ResultadoTarefa::SemPonto;

    QString sql;
    try {
        const QString nomePonto = limpaNome(SubstationName);
        const QString nomeGateway = limpaNome(ControllerName);
        const QString dataEvento = FormatDateSQL(DataEvento, intTipoBanco, true);

        enum class Alvo { Insere, Renova, Ignora } alvo = Alvo::Insere;
        long long idTarefa = 0;
        if (EventoAlarme(Evento)) {
            sql = QStringLiteral(" SELECT IDTAREFA, STATUS FROM TAREFAS ") + QStringLiteral(" WHERE (EVENTO=")
                  + QString::number(Evento) + QStringLiteral(") ") + QStringLiteral(" AND (SUBSTATIONID=")
                  + QString::number(SubstationId) + QStringLiteral(") ") + QStringLiteral(" AND DATAEVENTO>= ")
                  + FormatDateSQL(DataEvento.addSecs(-12 * 3600), intTipoBanco, true)
                  + QStringLiteral(" AND DATAEVENTO<= ")
                  + FormatDateSQL(DataEvento.addSecs(12 * 3600), intTipoBanco, true);
            auto rs = ConexaoAberta(cnWeb).openRecordset(sql);
            if (!rs->eof()) {
                if (rs->field(QStringLiteral("STATUS")).toLong() == stTarefaPendente) {
                    alvo = Alvo::Renova;
                    idTarefa = rs->field(QStringLiteral("IDTAREFA")).toLong();
                } else {
                    alvo = Alvo::Ignora;
                }
            }
            try {
                rs->close();
            } catch (const db::DbError&) {
            }
        }

        QCoreApplication::processEvents();

        switch (alvo) {
        case Alvo::Insere:
            sql = QStringLiteral("INSERT INTO TAREFAS (")
                  + QStringLiteral("EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, VALORMEDIDO, ")
                  + QStringLiteral("VALORLIMITE, EMAIL, STATUS, DATAINTRODUCAO, CONTROLLERNAME) ")
                  + QStringLiteral(" VALUES (") + QString::number(Evento) + QStringLiteral(", ")
                  + QString::number(SubstationId) + QStringLiteral(", ") + SqlQuote(nomePonto)
                  + QStringLiteral(", ") + dataEvento + QStringLiteral(", ") + FormatNumSQL(ValorMedido)
                  + QStringLiteral(", ") + FormatNumSQL(ValorLimite) + QStringLiteral(", ") + SqlQuote(Email)
                  + QStringLiteral(", ") + QString::number(stTarefaPendente) + QStringLiteral(", ")
                  + FormatDateSQL(QDateTime::currentDateTime(), intTipoBanco, true) + QStringLiteral(", ")
                  + SqlQuote(nomeGateway) + QStringLiteral(")");
            executa(sql);
            return ResultadoTarefa::Inserida;
        case Alvo::Renova:
            sql = QStringLiteral("UPDATE TAREFAS SET ") + QStringLiteral("SUBSTATIONNAME=") + SqlQuote(nomePonto)
                  + QStringLiteral(" ") + QStringLiteral(", DATAEVENTO=") + dataEvento
                  + QStringLiteral(", VALORMEDIDO=") + FormatNumSQL(ValorMedido) + QStringLiteral(", VALORLIMITE=")
                  + FormatNumSQL(ValorLimite) + QStringLiteral(", EMAIL=") + SqlQuote(Email)
                  + QStringLiteral(", DATAINTRODUCAO=GetDate()") + QStringLiteral(", CONTROLLERNAME=")
                  + SqlQuote(nomeGateway) + QStringLiteral(" WHERE IDTAREFA=") + QString::number(idTarefa);
            executa(sql);
            return ResultadoTarefa::Renovada;
        case Alvo::Ignora:
            break;
        }
        return ResultadoTarefa::JaTomada;
    } catch (const db::DbError& e) {
        GravaLog(QStringLiteral("MarcaTarefa - Erro: ") + e.message() + QStringLiteral(" - SQL: ") + sql);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("MarcaTarefa - Erro: ") + QString::fromLocal8Bit(e.what())
                 + QStringLiteral(" - SQL: ") + sql);
    }
    return ResultadoTarefa::Falhou;
}

bool MarcaTarefaDeletaPonto(long SubstationId)
{
    return MarcaTarefa(SubstationId, QString(), QDateTime::currentDateTime(), etDeletaPonto, 0, 0, QString(),
                       QString())
           == ResultadoTarefa::Inserida;
}
