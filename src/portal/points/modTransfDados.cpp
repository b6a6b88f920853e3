#include "portal/points/modTransfDados.h"

#include "core/app/Globals.h"
#include "core/app/modRegravacao.h"
#include "core/db/Connection.h"
#include "core/files/modLog.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "portal/services/modGateways.h"
#include "core/forms/modAguarde.h"

namespace {

QString numTransf(long v) { return QString::number(v); }

// Every task of a run is written only while its point is there (in the same statement): a point
// another workstation deleted after both were chosen refuses the whole run.
ResultadoTarefa tarefaTransferencia(int evento, long ponto, long outro, const QDateTime& inicio, const QDateTime& fim)
{
    return MarcaTarefa(ponto, QString(), rt::Now().addSecs(-2 * 3600), evento, double(outro), 0,
                       QString(), TextoPeriodoTransferencia(inicio, fim), true);
}

// A point gone meanwhile: the run is refused, in the user's words.
class PontoExcluido : public std::runtime_error {
public:
    explicit PontoExcluido(const QString& aviso) : std::runtime_error(aviso.toStdString()), m_aviso(aviso) {}
    const QString& aviso() const { return m_aviso; }

private:
    QString m_aviso;
};

// A task that is not in the queue fails the run (and takes the statements back with it).
void exigeTarefa(ResultadoTarefa r, int evento, bool pontoNovo)
{
    if (r == ResultadoTarefa::SemPonto)
        throw PontoExcluido(AvisoOutroUsuario(pontoNovo ? QString::fromUtf8("O ponto de medição novo foi excluído")
                                                        : QString::fromUtf8("O ponto de medição antigo foi excluído")));
    if (r != ResultadoTarefa::Inserida)
        throw db::DbError(QString::fromUtf8("a tarefa %1 não pôde ser agendada.").arg(evento));
}

} // namespace

QString CondicaoPontoTransferivel(long codigoDono)
{
    QString r = QStringLiteral("(SUBSTATIONS.SUBSTATIONTYPE <> 8300)");
    if (codigoDono > 2)
        r += QStringLiteral(" AND (SUBSTATIONS.CODIGODONO=") + QString::number(codigoDono) + u')';
    return r;
}

QStringList TextosModosTransferencia()
{
    return {QStringLiteral("Transfere dados (apaga ponto antigo)"), QString::fromUtf8("Copia dados (e mantém ambos os pontos)")};
}

QString TextoPeriodoTransferencia(const QDateTime& inicio, const QDateTime& fim)
{
    return rt::Format(inicio, u"dd/mm/yyyy hh:nn:ss") + u'-' + rt::Format(fim, u"dd/mm/yyyy hh:nn:ss");
}

ResultadoTarefa MarcaTarefaTransfDados25(long ponto, long outro, const QDateTime& inicio, const QDateTime& fim)
{
    return tarefaTransferencia(etTrocaHistorico, ponto, outro, inicio, fim);
}

ResultadoTarefa MarcaTarefaTransfDados26(long ponto, long outro, const QDateTime& inicio, const QDateTime& fim)
{
    return tarefaTransferencia(etTrocaHistoricoDemandas, ponto, outro, inicio, fim);
}

QStringList SqlTransfereDados(long antigo, long novo)
{
    const QString a = numTransf(antigo), n = numTransf(novo);
    QStringList r{QStringLiteral("DELETE FROM GRANDEZASONLINE ") + QStringLiteral(" WHERE IDSubstation=") + a};
    for (const char* tabela : {"GrandezasDiarias", "GrandezasMensais", "Faturas_Mensais", "DADOSCADASTRAIS"}) {
        const QString t = QLatin1String(tabela);
        r << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" ") + QStringLiteral(" WHERE SubstationID=") + n;
        r << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SubstationID=") + n + QStringLiteral(" WHERE SubstationID=")
                 + a;
    }
    return r;
}

QStringList SqlCopiaDados(long novo, const QDateTime& inicio, const QDateTime& fim)
{
    const QString condicao = QStringLiteral(" WHERE (IDSUBSTATION=") + numTransf(novo) + QStringLiteral(")")
                             + QStringLiteral(" AND (HORARIO>") + FormatDateSQL(inicio, intTipoBanco, true)
                             + QStringLiteral(")") + QStringLiteral(" AND (HORARIO<=")
                             + FormatDateSQL(fim, intTipoBanco, true) + QStringLiteral(")");
    return {QStringLiteral("DELETE FROM HISTORICODEMANDAS ") + condicao, QStringLiteral("DELETE FROM HISTORICO ") + condicao};
}

bool TrocaSUBs(long antigo, long novo, int modo, const QDateTime& inicio, const QDateTime& fim, QString& erro)
{
    if (antigo == 0 || novo == 0) {
        erro = QString::fromUtf8("os dois pontos de medição precisam ser escolhidos.");
        return false;
    }
    QString passo;
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        // Both points still as the search offered them: there, on a gateway, and this login's to move.
        for (const bool pontoNovo : {false, true}) {
            const QString ponto = QStringLiteral("SUBSTATIONID=") + numTransf(pontoNovo ? novo : antigo);
            passo = QStringLiteral("leitura do ponto ") + ponto;
            if (RegistroExiste(c, QStringLiteral("SUBSTATIONS"),
                               ponto + QStringLiteral(" AND CONTROLLERID IN (SELECT CONTROLLERID FROM CONTROLLERS) AND ")
                                   + CondicaoPontoTransferivel(lngCodigoDonoSessao)))
                continue;
            const QString qual = pontoNovo ? QStringLiteral("novo") : QStringLiteral("antigo");
            throw PontoExcluido(AvisoOutroUsuario(RegistroExiste(c, QStringLiteral("SUBSTATIONS"), ponto)
                                                      ? QString::fromUtf8("O gateway, o tipo ou o dono do ponto de medição ") + qual
                                                            + QString::fromUtf8(" foi alterado")
                                                      : QString::fromUtf8("O ponto de medição ") + qual + QString::fromUtf8(" foi excluído")));
        }
        const auto executa = [&](const QStringList& comandos) {
            for (const QString& sql : comandos) {
                passo = sql;
                ExecutaOuFalha(c, sql);
                BombeiaEventos();
            }
        };
        const auto tarefasHistorico = [&] {
            passo = QStringLiteral("tarefas 25 e 26");
            exigeTarefa(MarcaTarefaTransfDados25(antigo, novo, inicio, fim), etTrocaHistorico, false);
            exigeTarefa(MarcaTarefaTransfDados26(antigo, novo, inicio, fim), etTrocaHistoricoDemandas, false);
        };
        if (modo == mtCopia) {
            // The server may take tasks 25 and 26 only once the period has been cleared.
            executa(SqlCopiaDados(novo, inicio, fim));
            tarefasHistorico();
            passo = QStringLiteral("tarefa 56");
            exigeTarefa(MarcaTarefa(novo, QString(), inicio, etReconsolidaDesdeData, 1, 0, QString(), QString(), true),
                        etReconsolidaDesdeData, true);
        } else {
            tarefasHistorico();
            executa(SqlTransfereDados(antigo, novo));
            const QDateTime agora = rt::Now();
            passo = QStringLiteral("tarefa 22");
            exigeTarefa(MarcaTarefa(novo, QString(), agora.addSecs(2 * 3600), etConsolidacaoDiaria, 1, 0, QString(),
                                    QString(), true),
                        etConsolidacaoDiaria, true);
            passo = QStringLiteral("tarefa 29");
            exigeTarefa(MarcaTarefa(antigo, QString(), agora.addDays(1), etDeletaPonto, 0, 0, QString(), QString(), true),
                        etDeletaPonto, false);
        }
        t.commit();
        return true;
    } catch (const PontoExcluido& e) {
        erro = e.aviso();
        GravaLog(QStringLiteral("TrocaSUBs: ") + erro);
        return false;
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        GravaLog(QStringLiteral("TrocaSUBs: ") + erro + QStringLiteral(" - ") + passo);
        return false;
    }
}
