#include "portal/points/modCorrecaoDados.h"
#include "core/app/modRegravacao.h"

#include "core/app/Globals.h"
#include "core/app/modEmail.h"
#include "core/charts/modPeriodo.h"
#include "core/db/Connection.h"
#include "core/db/HeldRead.h"
#include "core/db/PreparedStatement.h"
#include "core/files/modLog.h"
#include "core/forms/LeituraDigitada.h"
#include "core/text/Runtime.h"
#include "core/text/modLiterais.h"
#include "core/text/modUtilitarios.h"
#include "portal/points/modManutencaoPonto.h"
#include "portal/services/modGateways.h"
#include "portal/services/modOcorrencias.h"
#include "portal/services/modTarefas.h"
#include "shell/modDireitos.h"
#include "shell/modINI.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

const double kSemValorDemanda = double(1E-20f);

namespace {

QString numCorrecao(long long v) { return QString::number(v); }

// Ids of the users who may delete points when the setting names none.
constexpr long kUsuariosExclusaoPadrao[] = {8163, 8179};

} // namespace

QStringList TextosOperacoesDados()
{
    return {QStringLiteral("Apaga Faturas Mensais de uma data especificada para frente"),
            QString::fromUtf8("Apaga Faturas Mensais de uma data especificada para trás"),
            QString::fromUtf8("Corrige demanda ativa/reativa de um intervalo específico"),
            QStringLiteral("Apagar dados futuros (maiores que 6 meses)")};
}

QStringList TextosPostosTarifarios()
{
    return {QStringLiteral("Fora de Ponta"), QStringLiteral("Ponta"), QStringLiteral("Capacitivo")};
}

QString SqlApagaFaturas(long substationId, const QDateTime& data, bool paraFrente)
{
    return QStringLiteral("DELETE FROM FATURAS_MENSAIS ") + QStringLiteral(" WHERE (SubstationID=")
           + numCorrecao(substationId) + QStringLiteral(")")
           + (paraFrente ? QStringLiteral(" AND DataFatura>=") : QStringLiteral(" AND DataFatura<="))
           + FormatDateSQL(data, intTipoBanco, true);
}

QStringList SqlApagaDadosFuturos(long substationId)
{
    const QString id = numCorrecao(substationId);
    return {QStringLiteral(" DELETE FROM GrandezasOnline ")
                + QStringLiteral("  WHERE LastDataUpdate > DateAdd(MM, 6, GETDATE())")
                + QStringLiteral("    AND IdSubstation = ") + id,
            QStringLiteral(" DELETE FROM HistoricoDemandas") + QStringLiteral("  WHERE Horario > DateAdd(MM, 6, GETDATE())")
                + QStringLiteral("    AND IdSubstation = ") + id,
            QStringLiteral(" UPDATE Substations") + QStringLiteral("    SET alm_LastValueDate = '2000-01-01'")
                + QStringLiteral("  WHERE SubstationId = ") + id};
}

bool ApagaDadosFuturos(long substationId, QString& comando, QString& erro)
{
    comando.clear();
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        for (const QString& sql : SqlApagaDadosFuturos(substationId)) {
            comando = sql;
            ExecutaOuFalha(c, sql);
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        GravaLog(QStringLiteral("ApagaDadosFuturos - Erro: ") + erro + QStringLiteral(" - SQL: ") + comando);
        return false;
    }
}

bool SemValorDemanda(double valor)
{
    const float a = float(valor);
    const float b = 1E-20f;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString SqlBuscaParametrosIntervalo(long substationId, const QDateTime& instante)
{
    const QDateTime d = AcertaDataHora(instante);
    const QString exato = FormatDateSQL(d, intTipoBanco, true);
    const QString de = FormatDateSQL(d.addSecs(-7 * 60), intTipoBanco, true);
    const QString ate = FormatDateSQL(d.addSecs(7 * 60), intTipoBanco, true);
    const QString ponto = numCorrecao(substationId);
    // Each quantity is read twice: the row standing on the quarter hour itself (Exato 1) and the rows
    // of the 7 minutes either way (Exato 0), which count only when the quarter hour has none.
    const auto parte = [&](const char* grandeza, const QString& inicio, const QString& fim, const char* exatoFlag) {
        return QStringLiteral("SELECT Id IdHistDem, GrandezaId IdGrandeza, Valor, PostoTarifario, ")
               + QLatin1String(exatoFlag) + QStringLiteral(" Exato") + QStringLiteral("  FROM Energy.getHistoricoDemandas(")
               + ponto + QStringLiteral(", ") + QLatin1String(grandeza) + QStringLiteral(", ") + inicio
               + QStringLiteral(", ") + fim + QStringLiteral(")");
    };
    return parte("30", exato, exato, "1") + QStringLiteral(" UNION ALL ") + parte("30", de, ate, "0")
           + QStringLiteral(" UNION ALL ") + parte("31", exato, exato, "1") + QStringLiteral(" UNION ALL ")
           + parte("31", de, ate, "0");
}

bool BuscaParametrosIntervalo(long substationId, const QDateTime& instante, IntervaloDemanda& saida)
{
    saida = IntervaloDemanda{kSemValorDemanda, kSemValorDemanda, 1, 0, 0};
    IntervaloDemanda lido = saida;
    // Whether the row taken for each quantity stands on the quarter hour: such a row is never
    // replaced; a row elsewhere in the window gives way to it.
    bool ativaExata = false, reativaExata = false;
    const bool ok = ConsultaPrimeiraLinha(
        cnWeb, SqlBuscaParametrosIntervalo(substationId, instante), QStringLiteral("BuscaParametrosIntervalo: "),
        [&](db::Recordset& rs) {
            for (; !rs.eof(); rs.moveNext()) {
                const long grandeza = CampoLong(rs.field(1));
                const bool exata = CampoLong(rs.field(4)) != 0;
                if (grandeza == kGrandezaDemandaAtiva && !ativaExata && (exata || SemValorDemanda(lido.ativa))) {
                    lido.ativa = rs.field(2).isNull() ? 0 : rs.field(2).toDouble();
                    lido.idAtiva = CampoLong(rs.field(0));
                    lido.posto = rs.field(3).isNull() ? short(0) : CampoInt(rs.field(3));
                    ativaExata = exata;
                } else if (grandeza == kGrandezaDemandaReativa && !reativaExata
                           && (exata || SemValorDemanda(lido.reativa))) {
                    lido.reativa = rs.field(2).isNull() ? 0 : rs.field(2).toDouble();
                    lido.idReativa = CampoLong(rs.field(0));
                    reativaExata = exata;
                }
            }
        });
    if (ok)
        saida = lido;
    return ok;
}

double ValorArmazenadoDemanda(double digitado, double constante) { return rt::Round(digitado / constante); }

QString SqlGravaDemanda(long substationId, long grandeza, long idLinha, double valor, short posto,
                        const QDateTime& intervalo)
{
    if (idLinha > 0)
        return QStringLiteral("UPDATE dbo.HISTORICODEMANDAS SET ") + QStringLiteral(" Valor=") + FormatNumSQL(valor)
               + QStringLiteral(", ") + QStringLiteral(" PostoTarifario=") + numCorrecao(posto) + QStringLiteral(", ")
               + QStringLiteral(" TIPO=7 WHERE IDHISTDEM=") + numCorrecao(idLinha);
    // A quarter hour that got its row meanwhile (another workstation's save) gets no second one.
    const QString horario = FormatDateSQL(intervalo, intTipoBanco, true);
    return QStringLiteral("INSERT INTO HISTORICODEMANDAS") + QStringLiteral(" (IDSUBSTATION, IDGRANDEZA, HORARIO, VALOR, ")
           + QStringLiteral(" POSTOTARIFARIO, TIPO) SELECT ") + numCorrecao(substationId) + QStringLiteral(", ")
           + numCorrecao(grandeza) + QStringLiteral(", ") + horario + QStringLiteral(", ") + FormatNumSQL(valor)
           + QStringLiteral(", ") + numCorrecao(posto) + QStringLiteral(", 7")
           + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + db::heldTable(QStringLiteral("HISTORICODEMANDAS"))
           + QStringLiteral(" WHERE IDSUBSTATION=") + numCorrecao(substationId)
           + QStringLiteral(" AND IDGRANDEZA=") + numCorrecao(grandeza) + QStringLiteral(" AND HORARIO=") + horario + u')';
}

bool GravaIntervaloDemanda(const GravacaoIntervalo& g, long& idAtiva, long& idReativa, bool& exportou, QString& erro)
{
    exportou = true;
    if (g.constante == 0) {
        erro = QString::fromUtf8("a constante do ponto é zero.");
        return false;
    }
    long novaAtiva = idAtiva;
    long novaReativa = idReativa;
    // The copy for the export table needs the point's settings and gateway, read first: when they
    // cannot be read the interval is stored without its copy and the copy is told missing.
    bool exporta = false, leu = true;
    QString banco, tabela, unidade;
    BuscaParametrosExportacao(g.substationId, exporta, banco, tabela, unidade, &leu);
    const long gateway = leu && exporta ? BuscaControllerID(g.substationId, &leu) : 0;
    exportou = leu;
    QString mudou;
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        // The corrected rows, their reconsolidation task and their export copy are one: stored
        // together or not at all.
        db::Transaction t(c);
        const auto grava = [&](long grandeza, double digitado, long& id) {
            long long linhas = 0;
            ExecutaOuFalha(c, SqlGravaDemanda(g.substationId, grandeza, id,
                                              ValorArmazenadoDemanda(digitado, g.constante), g.posto, g.intervalo),
                           &linhas);
            // The row shown was deleted, or the quarter hour shown empty got a row, meanwhile: nothing
            // of this save is kept, the recalculation task included.
            if (linhas == 0) {
                mudou = id > 0 ? QString::fromUtf8("Este intervalo foi excluído") : QString::fromUtf8("Este intervalo foi gravado");
                throw db::DbError(AvisoOutroUsuario(mudou));
            }
            // A second save of the same interval updates the rows this one inserted.
            if (id <= 0)
                id = long(c.lastInsertId());
        };
        grava(kGrandezaDemandaAtiva, g.ativaDigitada, novaAtiva);
        grava(kGrandezaDemandaReativa, g.reativaDigitada, novaReativa);
        // The portal's server reconsolidates the point from this quarter hour on.
        if (MarcaTarefa(g.substationId, QString(), g.intervalo, etReconsolidaDesdeData, 1, 0, QString(), QString())
            != ResultadoTarefa::Inserida)
            throw db::DbError(QString::fromUtf8("a tarefa de reconsolidação não pôde ser agendada."));
        if (leu && exporta
            && !(ExportaDadosSQL(g.substationId, kGrandezaDemandaAtiva, g.ativaDigitada, g.posto, g.intervalo, kTipoCorrigidoManual,
                                 gateway, banco, tabela, unidade)
                 && ExportaDadosSQL(g.substationId, kGrandezaDemandaReativa, g.reativaDigitada, g.posto, g.intervalo,
                                    kTipoCorrigidoManual, gateway, banco, tabela, unidade)))
            throw db::DbError(QString::fromUtf8("a cópia para a tabela de exportação não pôde ser gravada."));
        t.commit();
    } catch (const std::exception& e) {
        erro = mudou.isEmpty() ? DescricaoErro(e) : AvisoOutroUsuario(mudou);
        GravaLog(QStringLiteral("frmManutencao.AtualizaIntervaloDemanda: ") + erro);
        return false;
    }
    idAtiva = novaAtiva;
    idReativa = novaReativa;
    return true;
}

bool PreencheHistComZeros(long substationId, const QDateTime& de, const QDateTime& ate, long controllerId, bool exporta,
                          const QString& nomeBanco, const QString& nomeTabela, const QString& unidConsumidora)
{
    struct Linha {
        long id;
        QDateTime horario;
        short posto;
        long grandeza;
    };
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        // The period is zeroed whole or not at all: a half-zeroed period, or zeros without their
        // export rows, would look like real readings.
        db::Transaction t(c);
        QVector<Linha> linhas;
        {
            // Read to the end before writing: the connection holds one open result at a time.
            auto rs = c.openRecordset(QStringLiteral("SELECT IDHISTDEM, HORARIO, VALOR, POSTOTARIFARIO, IDGRANDEZA ")
                                      + QStringLiteral(" FROM HISTORICODEMANDAS WITH (NOLOCK) ")
                                      + QStringLiteral(" WHERE (IDSUBSTATION=") + numCorrecao(substationId)
                                      + QStringLiteral(")") + QStringLiteral(" AND (HORARIO>=")
                                      + FormatDateSQL(de, intTipoBanco, true) + QStringLiteral(")")
                                      + QStringLiteral(" AND (HORARIO<=") + FormatDateSQL(ate, intTipoBanco, true)
                                      + QStringLiteral(")") + QStringLiteral(" AND (TIPO < 5000)"));
            for (; !rs->eof(); rs->moveNext())
                linhas.append({CampoLong(rs->field(0)), CampoData(rs->field(1)),
                               rs->field(3).isNull() ? short(0) : CampoInt(rs->field(3)), CampoLong(rs->field(4))});
            rs->close();
        }
        if (!linhas.isEmpty()) {
            const auto zera = db::prepare(c, QStringLiteral("UPDATE HISTORICODEMANDAS SET ")
                                                 + QStringLiteral(" VALOR=0, TIPO=6 ")
                                                 + QStringLiteral(" WHERE (IDHISTDEM=?)"));
            if (!zera)
                throw db::DbError(c.errors().value(c.errors().size() - 1));
            for (const Linha& l : linhas) {
                const QVariant id = qlonglong(l.id);
                if (!zera->run(&id, 1))
                    throw db::DbError(c.errors().value(c.errors().size() - 1));
                if (exporta
                    && !ExportaDadosSQL(substationId, l.grandeza, 0, l.posto, l.horario, kTipoPreenchidoComZero,
                                        controllerId, nomeBanco, nomeTabela, unidConsumidora))
                    throw db::DbError(QString::fromUtf8("o zero não pôde ser copiado para a tabela de exportação."));
            }
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("PreencheHistComZeros - Erro:") + DescricaoErro(e));
        return false;
    }
}

// ---- point deletion -----------------------------------------------------------------------------

bool PodeExcluirPontos()
{
    if (lngDireitosUsuario != kTodosDireitos || lngIDUsuario == 0)
        return false;
    const QString lista = strArquivoINI.isEmpty()
                              ? QString()
                              : LeIni(kSecaoUser, kChaveUsuariosExclusaoPonto, strArquivoINI).trimmed();
    if (lista.isEmpty())
        return std::find(std::begin(kUsuariosExclusaoPadrao), std::end(kUsuariosExclusaoPadrao), lngIDUsuario)
               != std::end(kUsuariosExclusaoPadrao);
    const QStringList ids = lista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        bool ok = false;
        if (id.trimmed().toLong(&ok) == lngIDUsuario && ok)
            return true;
    }
    return false;
}

QString TextoAvisoExclusaoPonto(long codigoDono, long controllerId, const QString& rotuloGateway, long substationId,
                                const QString& rotuloPonto)
{
    const QString quebra = QStringLiteral("vbCrLf");
    return quebra + QString::fromUtf8("EMERGÊNCIA !!!   EMERGÊNCIA !!!") + quebra + quebra
           + QString::fromUtf8("Usuário da empresa ") + numCorrecao(codigoDono) + QString::fromUtf8(" está querendo deletar: ")
           + quebra + QStringLiteral("Gateway : ") + numCorrecao(controllerId) + QStringLiteral(" - ") + rotuloGateway
           + quebra + QStringLiteral("Ponto   : ") + numCorrecao(substationId) + QStringLiteral(" - ") + rotuloPonto
           + quebra + quebra + quebra;
}

QString EmailSupervisor()
{
    return strArquivoINI.isEmpty() ? QString() : LeIni(kSecaoUser, kChaveEmailSupervisor, strArquivoINI).trimmed();
}

bool EnviaAvisoEmergencial(const QString& texto)
{
    const QString assunto = lngIDUsuario != 0 ? QString::fromUtf8("AÇÃO INDEVIDA - USUARIO: ") + strNomeUsuario
                                               : QStringLiteral("AVISO EMERGENCIAL - GESTRIX");
    const QString endereco = EmailSupervisor();
    if (endereco.isEmpty()) {
        GravaLog(QString::fromUtf8("EnviaAvisoEmergencial - Erro: o endereço do supervisor não está configurado "
                                   "([USER] EmailSupervisor do KPZ.ini); aviso não enviado: ")
                 + assunto);
        return false;
    }
    if (PoeEmailnaTabela(endereco, assunto, texto, QString()) != reEmailNaFila) {
        GravaLog(QStringLiteral("EnviaAvisoEmergencial - Erro: o aviso não foi posto na fila: ") + assunto);
        return false;
    }
    return true;
}

ExclusaoPonto ApagaPontoMedicao(long substationId, long controllerId, const QString& rotuloPonto, QString& erro)
{
    try {
        db::Connection& c = ConexaoAberta(cnWeb);
        db::Transaction t(c);
        // The owner was checked on the gateway the window read: a point moved meanwhile to another gateway
        // (perhaps one this login may not touch) is not deleted, nor is one already gone recorded again.
        const QString ponto = QStringLiteral("SubstationId = ") + numCorrecao(substationId);
        if (ExecutaGuardado(c, QStringLiteral("DELETE FROM Substations WHERE ") + ponto + QStringLiteral(" AND ISNULL(CONTROLLERID,0)=")
                                   + numCorrecao(controllerId),
                            false)
            == 0)
            return RegistroExiste(c, QStringLiteral("SUBSTATIONS"), ponto) ? ExclusaoPonto::Transferido : ExclusaoPonto::Excluido;
        // The occurrence names the gateway by serial number and name as it stands when the point goes,
        // read inside the deletion: a point is not deleted without them.
        bool leuSerie = true, leuNome = true;
        const long serie = BuscaSerialNumber(controllerId, &leuSerie);
        const QString nomeGateway = RetornaControllerName(controllerId, &leuNome);
        if (!leuSerie || !leuNome)
            throw db::DbError(QString::fromUtf8("não foi possível ler o gateway do ponto no portal."));
        if (serie > 0
            && !InsereOcorrencias(cnWeb, serie, substationId, coPontoExcluido, rt::Now(),
                                  strNomeUsuario, rotuloPonto + QStringLiteral("(") + numCorrecao(substationId) + u')',
                                  nomeGateway + QStringLiteral("(") + numCorrecao(controllerId) + u')'))
            throw db::DbError(QString::fromUtf8("a ocorrência da exclusão não pôde ser gravada."));
        t.commit();
        return ExclusaoPonto::Apagado;
    } catch (const std::exception& e) {
        erro = DescricaoErro(e);
        GravaLog(QStringLiteral("mnuApagaPonto_Click - Erro: ") + erro);
        return ExclusaoPonto::Falhou;
    }
}

// ---- task dates ---------------------------------------------------------------------------------

QDateTime SabadoRelatorioSemanal(const QDateTime& agora) { return RecuaParaSabado(SoData(agora)); }

TarefaAgendada TarefaDoAgendamento(int codigo, const QString& destinatarios, const QString& dataEnvio,
                                   const QString& dataEvento, const QDateTime& agora)
{
    TarefaAgendada r;
    if (codigo <= 0)
        return r;
    if ((codigo == etApagaUltimoMesConsolidado || codigo == etPlanilhaMedicao) && !IsEmailAddress(destinatarios))
        return r;
    r.agenda = true;
    if (codigo == etRelatorioMensal || codigo == etRelatorioSemanal) {
        const auto d = DataDigitada(dataEvento);
        r.valida = d.has_value();
        if (d)
            r.data = *d;
    } else {
        // The scheduling dialog has read its date; without one the task runs now.
        const auto d = DataDigitada(dataEnvio);
        r.data = d ? *d : agora;
    }
    return r;
}
