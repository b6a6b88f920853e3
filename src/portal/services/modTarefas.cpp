#include "portal/services/modTarefas.h"

#include "core/app/Globals.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HeldRead.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"
#include "core/forms/modAguarde.h"
#include "core/text/Runtime.h"

#include <QVariant>

#include <iterator>

namespace {

// The portal connection, or a raised failure when there is none to write on.
// The names the task server reads carry no apostrophes and no commas, and no more than their columns hold.
QString limpaNome(const QString& nome)
{
    QString r = nome;
    r.remove(u'\'');
    r.replace(u',', u'.');
    // corte-na-coluna: a task's label for the task server, made of a point's or a gateway's stored name
    // (whose own row keeps it whole); the label is what its column takes of it.
    return r.left(kTamanhoNomeTarefa);
}

// Runs one write on the portal and gives the rows it changed; a statement the server refuses is a
// failure like a lost link.
long long executa(const QString& sql)
{
    long long linhas = 0;
    ExecutaOuFalha(ConexaoAberta(cnWeb), sql, &linhas);
    return linhas;
}

// Whether the point is stored in the portal now.
bool pontoGuardado(long substationId)
{
    auto rs = ConexaoAberta(cnWeb).openRecordsetWhole(QStringLiteral("SELECT 1 FROM SUBSTATIONS WHERE SUBSTATIONID=")
                                                      + QString::number(substationId));
    return !rs->eof();
}

} // namespace

QString RetornaNomeTarefa(long evento)
{
    static const char* const nomes[] = {
        "",
        "Alarme Demanda Fora Ponta",
        "Alarme Demanda Ponta",
        "Alarme Sem Concessionaria",
        "Relatório Mensal",
        "Limpando HISTORICO",
        "Limpando HISTORICODEMANDAS",
        "Alarme Intervalo Estimado",
        "Aviso de Falha de Hardware",
        "Aviso de Disco Cheio",
        "Aviso de Exclusão de Intervalo",
        "Relatório Mensal",
        "Relatório Semanal",
        "Excesso Intervalos Inseridos",
        "Alarme F.Potência Baixo",
        "Alarme Consumo Alto Utilidades",
        "Aviso Controlador Ligado",
        "Alarme Consumo Alto FP",
        "Alarme Consumo Alto Ponta",
        "Alarme Consumo Baixo Utilidades",
        "Aviso de LOG grande",
        "Tempo excedido na consolidação",
        "Consolidação diária do ponto",
        "Apaga cache do ponto",
        "Apaga ultimo mês consolidado",
        "Troca HISTORICO do ponto",
        "Troca HISTORICODEMANDAS do ponto",
        "Troca ocorrencias",
        "Limpa ocorrencias",
        "Apagando Ponto de Medição",
        "Fechamento Fatura Duvidoso",
        "Recalcula Meta de Consumo",
        "Recalcula Detalhes Acumulados",
        "Recalcula Rateio do Grupo",
        "Envia Planilha de Medição (XLS)",
        "Consolidação Semanal (CCEE)",
        "Consolidação de Patamares CCEE",
        "Limpeza Histórico Demandas antigas",
        "Limpeza Histórico antigo",
        "Apagando ocorrências de um gateway",
        "Apagando ocorrências antigas",
        "Buscando pontos virtuais associados",
        "Reconstruindo ponto virtual",
        "Marca ação no LOG",
        "Exclui gateway",
        "Envia alerta para rateio definitivo",
        "Verifica registro do intervalo",
        "Confere dados da tabela do Web Service",
        "Consolidação mensal do ponto",
        "Relatório corporativo (grupo)",
        "Verificação de novos parâmetros",
        "Busca dados nas ocorrências",
        "Alarmes no histórico",
        "Alarmes nas demandas",
        "Análise da medição",
        "Relatório de Consumo Diário",
        "Reconsolida dados a partir de uma data",
    };
    if (evento >= 0 && evento < long(std::size(nomes)))
        return QString::fromUtf8(nomes[evento]);
    return QStringLiteral("Evento=") + QString::number(evento);
}

bool TarefaDeLimpeza(int evento)
{
    switch (evento) {
    case 5: case 6: case 28: case 37: case 38: case 39: case 40: return true;
    default: return false;
    }
}

QString TextoStatusTarefa(const QVariant& status, const QVariant& dataEvento, const QDateTime& agora)
{
    bool ok = false;
    const int s = status.isNull() ? 0 : status.toInt(&ok);
    if (!ok || (s != stTarefaPendente && s != stTarefaBloqueada))
        return QStringLiteral("OK");
    if (dataEvento.typeId() == QMetaType::QDateTime && dataEvento.toDateTime().isValid() &&
        dataEvento.toDateTime() > agora.addSecs(3 * 3600))
        return QStringLiteral("Espera");
    return s == stTarefaPendente ? QStringLiteral("Pendente") : QStringLiteral("Bloqueada");
}

bool EventoAlarme(int evento)
{
    return (evento >= 1 && evento <= 3) || (evento >= 14 && evento <= 21);
}

namespace {

// The insertion of a pending task; `soPontoExistente` takes the row from the point's own row.
QString composicaoTarefa(long SubstationId, const QString& nomePonto, const QString& dataEvento, int Evento, double ValorMedido,
                         double ValorLimite, const QString& Email, const QString& nomeGateway, bool soPontoExistente)
{
    const QStringList valores{QString::number(Evento), QString::number(SubstationId), SqlQuote(nomePonto), dataEvento,
                              FormatNumSQL(ValorMedido), FormatNumSQL(ValorLimite), SqlQuote(Email),
                              QString::number(stTarefaPendente),
                              FormatDateSQL(rt::Now(), intTipoBanco, true), SqlQuote(nomeGateway)};
    QString sql = QStringLiteral("INSERT INTO TAREFAS (")
        + QStringLiteral("EVENTO, SUBSTATIONID, SUBSTATIONNAME, DATAEVENTO, VALORMEDIDO, ")
        + QStringLiteral("VALORLIMITE, EMAIL, STATUS, DATAINTRODUCAO, CONTROLLERNAME) ");
    if (soPontoExistente)
        return sql + QStringLiteral(" SELECT ") + valores.join(QStringLiteral(", "))
            + QStringLiteral(" FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(SubstationId);
    return sql + QStringLiteral(" VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace

QString ComandoInsereTarefa(long SubstationId, const QString& SubstationName, const QDateTime& DataEvento, int Evento,
                            double ValorMedido, double ValorLimite, const QString& Email, const QString& ControllerName)
{
    return composicaoTarefa(SubstationId, limpaNome(SubstationName), FormatDateSQL(DataEvento, intTipoBanco, true), Evento,
                            ValorMedido, ValorLimite, Email, limpaNome(ControllerName), false);
}

// could not ask: ResultadoTarefa::Falhou, and no task is written.
ResultadoTarefa MarcaTarefa(long SubstationId, const QString& SubstationName, const QDateTime& DataEvento,
                            int Evento, double ValorMedido, double ValorLimite, const QString& Email,
                            const QString& ControllerName, bool soPontoExistente)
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
        const bool alarme = EventoAlarme(Evento);
        const QString onde = QStringLiteral("(EVENTO=") + QString::number(Evento) + QStringLiteral(") ")
                             + QStringLiteral(" AND (SUBSTATIONID=") + QString::number(SubstationId) + QStringLiteral(") ")
                             + QStringLiteral(" AND DATAEVENTO>= ") + FormatDateSQL(DataEvento.addSecs(-12 * 3600), intTipoBanco, true)
                             + QStringLiteral(" AND DATAEVENTO<= ") + FormatDateSQL(DataEvento.addSecs(12 * 3600), intTipoBanco, true);
        if (alarme)
            sql = QStringLiteral("SELECT IDTAREFA, STATUS FROM ") + db::heldTable(QStringLiteral("TAREFAS")) + QStringLiteral(" WHERE ") + onde;
        // The alarm's tasks are read in the transaction that queues or renews one, and held there until it
        // ends: another workstation queueing the same alarm meanwhile is seen, or waits, and the server
        // takes no task between the choice and the write; so one alarm keeps one pending task.
        db::Transaction transacao(ConexaoAberta(cnWeb));
        if (alarme) {
            auto rs = db::openHeld(*cnWeb, QStringLiteral("IDTAREFA, STATUS"), QStringLiteral("TAREFAS"), onde);
            if (!rs->eof()) {
                if (rs->field(QStringLiteral("STATUS")).toLong() == stTarefaPendente) {
                    alvo = Alvo::Renova;
                    idTarefa = rs->field(QStringLiteral("IDTAREFA")).toLong();
                } else {
                    alvo = Alvo::Ignora;
                }
            }
        }

        BombeiaEventos();

        switch (alvo) {
        case Alvo::Insere:
            // A point deleted meanwhile gets no task: the row is taken from the point's own row.
            sql = composicaoTarefa(SubstationId, nomePonto, dataEvento, Evento, ValorMedido, ValorLimite, Email, nomeGateway,
                                   soPontoExistente);
            if (executa(sql) == 0 && soPontoExistente)
                return ResultadoTarefa::SemPonto;
            transacao.commit();
            return ResultadoTarefa::Inserida;
        case Alvo::Renova:
            sql = QStringLiteral("UPDATE TAREFAS SET ") + QStringLiteral("SUBSTATIONNAME=") + SqlQuote(nomePonto)
                  + QStringLiteral(" ") + QStringLiteral(", DATAEVENTO=") + dataEvento
                  + QStringLiteral(", VALORMEDIDO=") + FormatNumSQL(ValorMedido) + QStringLiteral(", VALORLIMITE=")
                  + FormatNumSQL(ValorLimite) + QStringLiteral(", EMAIL=") + SqlQuote(Email)
                  + QStringLiteral(", DATAINTRODUCAO=GetDate()") + QStringLiteral(", CONTROLLERNAME=")
                  + SqlQuote(nomeGateway) + QStringLiteral(" WHERE IDTAREFA=") + QString::number(idTarefa)
                  + QStringLiteral(" AND STATUS=") + QString::number(stTarefaPendente);
            if (soPontoExistente)
                sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM SUBSTATIONS WHERE SUBSTATIONID=") + QString::number(SubstationId)
                       + u')';
            if (executa(sql) > 0) {
                transacao.commit();
                return ResultadoTarefa::Renovada;
            }
            // The task, held since the read, is still pending: a point deleted meanwhile is what the
            // renewal did not find.
            if (soPontoExistente && !pontoGuardado(SubstationId))
                return ResultadoTarefa::SemPonto;
            break;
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
    return MarcaTarefa(SubstationId, QString(), rt::Now(), etDeletaPonto, 0, 0, QString(),
                       QString())
           == ResultadoTarefa::Inserida;
}
