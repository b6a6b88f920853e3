#include "portal/services/modManutencaoGateway.h"

#include "core/forms/FormRegistry.h"
#include "core/app/Globals.h"
#include "core/forms/Mensagens.h"
#include "core/text/Runtime.h"
#include "core/db/Command.h"
#include "core/forms/modAguarde.h"
#include "core/app/modExecucao.h"
#include "core/forms/modFormularios.h"
#include "core/text/modLiterais.h"
#include "core/files/modLog.h"
#include "portal/services/modGateways.h"
#include "portal/services/modTarefas.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace {

QString hojeSQL() { return FormatDateSQL(SoData(rt::Now()), intTipoBanco, true); }

// A point's measurement data before today, through the portal's own procedure.
QString comandoApagaDadosPonto(long ponto)
{
    return QStringLiteral("sp_Delete_DadosAntigos ") + rt::Format(double(ponto), u"#####0") + QStringLiteral(", ") + hojeSQL();
}

// The device's own events before today (codes below 10000; the logistic and administrative history
// stays), while the gateway still has the serial number: the guard is in the statement's own text.
QString comandoApagaOcorrencias(long serial, long controllerId)
{
    return QStringLiteral("DELETE FROM OCORRENCIAS ") + QStringLiteral(" WHERE (CODOCORRENCIA<10000) ") + QStringLiteral(" AND (ControllerNS=")
        + FormatNumSQL(serial) + QStringLiteral(")") + QStringLiteral(" AND (DATAOCORRENCIA<") + hojeSQL() + QStringLiteral(")")
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM CONTROLLERS WHERE CONTROLLERID=") + QString::number(controllerId)
        + QStringLiteral(" AND SERIALNUMBER=") + FormatNumSQL(serial) + u')';
}

// The swap's progress goes to the service-order editor's swap frame when that editor is open (it
// called the swap and shows it itself), else to the wait box.
class ProgressoTroca {
public:
    // `aguarde`: the wait box when that editor is not open (a swap inside an action's transactions
    // shows only the editor's frame, which needs no events pumped).
    explicit ProgressoTroca(bool aguarde = true)
    {
        if (VerificaFormCarregado(QStringLiteral("frmOrdemServico"))) {
            m_os = Forms::find(QStringLiteral("frmOrdemServico"));
            mostraFrames(false);
        } else if (aguarde) {
            m_aguarde.emplace(QString(), false);
        }
    }
    ~ProgressoTroca()
    {
        if (m_os)
            mostraFrames(true);
    }

private:
    void mostraFrames(bool dados)
    {
        if (auto* f = m_os->findChild<QWidget*>(QStringLiteral("frmDadosOS")))
            f->setVisible(dados);
        if (auto* f = m_os->findChild<QWidget*>(QStringLiteral("frmTroca")))
            f->setVisible(!dados);
    }
    QPointer<Form> m_os;
    std::optional<OperacaoLonga> m_aguarde;
};

const QString kProcedimentoTroca = QStringLiteral("[KPZAdmin].[ChangeOfGatewayVB]");

// The portal's swap procedure on `c`, inside the transaction open there: its result code. A call the
// portal refused has none: it throws.
long chamaTroca(db::Connection& c, long SNOld, long SNNew)
{
    db::Command cmd(c, kProcedimentoTroca);
    cmd.addParameter(QStringLiteral("@biSNOld"), db::ParamDirection::Input, QString::number(SNOld));
    cmd.addParameter(QStringLiteral("@biSNNew"), db::ParamDirection::Input, QString::number(SNNew));
    cmd.addParameter(QStringLiteral("@iRC"), db::ParamDirection::Output);
    c.clearErrors();
    cmd.execute();
    if (!c.errors().isEmpty())
        throw db::DbError(c.errors().constLast(), db::errCommandText);
    return CampoLong(db::Field(QStringLiteral("@iRC"), cmd.parameter(QStringLiteral("@iRC"))));
}

// What the user reads of a result code of the procedure.
QString avisoDaTroca(long codigo)
{
    if (codigo == 0)
        return QStringLiteral("Troca de gateways concluida com sucesso !!! Está pendente a troca das ocorrências, "
                              "dentro de alguns minutos ela terá sido realizada.");
    if (codigo == 2)
        return QStringLiteral("Não foi possível realizar a troca de gateway devido ao grande volume de dados existente "
                              "no ponto novo. Realize a limpeza dos dados anteriores a troca física do gateway e se o "
                              "problema persistir entre em contato com o suporte técnico.")
               + QStringLiteral("\n\r")
               + QStringLiteral("Para evitar esse tipo de problema a troca de gateways no sistema deve ser realizada "
                                "logo após a troca física do equipamento.");
    return QStringLiteral("Houve algum erro na realização da troca de gateway no banco de dados !!! Entre em "
                          "contato com o suporte técnico.");
}

// The two gateways looked up before a swap: "" when both are there, else what the user is told.
QString localizaGateways(long SNOld, long SNNew)
{
    bool leuAntigo = true, leuNovo = true;
    const long antigo = RetornaCID(SNOld, &leuAntigo);
    const long novo = leuAntigo ? RetornaCID(SNNew, &leuNovo) : 0;
    if (!leuAntigo || !leuNovo)
        return QString::fromUtf8("Não foi possível ler no portal o controlador ") + (leuAntigo ? u'2' : u'1')
               + QString::fromUtf8(".\rOperação abortada.");
    if (antigo == 0)
        return QStringLiteral("Erro ao localizar controlador 1.\rOperação abortada.");
    if (novo == 0)
        return QStringLiteral("Erro ao localizar controlador 2.\rOperação abortada.");
    return QString();
}

} // namespace

bool DeletaGateway(long ControllerID, QString* naoLido, bool* jaExcluido)
{
    if (jaExcluido)
        *jaExcluido = false;
    // A transaction somebody left open on the portal would otherwise swallow this one.
    if (cnWeb) {
        try {
            cnWeb->commitTrans();
        } catch (...) {
        }
    }

    try {
        // The contracts let the gateway go and the portal's share is owed in the same business
        // transaction; the portal takes it in one transaction of its own committed right after, so
        // a refusal there refuses the whole deletion, and a program ended in between leaves it owed
        // to the replay. The gateway's rows go in one statement (one portal transaction at the replay
        // too); the tasks follow it in the queue: only a gateway that is really gone may have its
        // points deleted by the task server.
        const QString id = QString::number(ControllerID);
        db::Connection& local = ConexaoAberta(cnLocal);
        // The portal must be there: a deletion it cannot take now is refused, never left queued, and
        // the user is told that nothing of the gateway could be read.
        try {
            (void)ConexaoAberta(cnWeb);
        } catch (...) {
            if (naoLido)
                *naoLido = QStringLiteral("o gateway");
            throw;
        }
        PortalDaAcao portal;
        {
            db::Transaction tx(local);
            // A gateway another workstation deleted meanwhile has nothing left to delete: said so, never
            // told deleted, and nothing of it is released or queued. Read inside the deletion's
            // transaction, right before its portal share: on the server the read waits for another
            // workstation's deletion of the gateway still being written.
            bool existe = false;
            if (!ConsultaPrimeiraLinha(cnWeb,
                                       QStringLiteral("SELECT CONTROLLERID FROM CONTROLLERS WITH (UPDLOCK, HOLDLOCK) WHERE CONTROLLERID=")
                                           + QString::number(ControllerID),
                                       QStringLiteral("DeletaGateway - Erro: "), [&](db::Recordset&) { existe = true; })) {
                if (naoLido)
                    *naoLido = QStringLiteral("o gateway");
                return false;
            }
            if (!existe) {
                if (jaExcluido)
                    *jaExcluido = true;
                return false;
            }
            // Its serial number and its points as they stand now, read after the check above: a point
            // another workstation moved to another gateway, or a serial number it changed, while the
            // user was asked is not this gateway's any more. Without its serial number rows of the
            // gateway would stay behind, and without its points list they would lose their deletion
            // task: what could not be read deletes nothing.
            bool leuSerial = true, leuPontos = true;
            const long serial = RetornaSerialNumber(ControllerID, &leuSerial);
            QVector<long> pontos;
            RetornaPontosMed(pontos, ControllerID, &leuPontos);
            if (!leuSerial || !leuPontos) {
                const QString oQue = !leuSerial ? QString::fromUtf8("o número de série do gateway")
                                                : QString::fromUtf8("os pontos de medição do gateway");
                if (naoLido)
                    *naoLido = oQue;
                throw ErroConversao(QString::fromUtf8("não foi possível ler ") + oQue);
            }
            QString apaga = QStringLiteral("DELETE FROM CONFIGGATEWAY WHERE CONTROLLERID=") + id
                + QStringLiteral("; DELETE FROM CONTROLLERS WHERE CONTROLLERID=") + id
                + QStringLiteral("; DELETE FROM STATS_CONTROLLERS WHERE CONTROLLERID=") + id;
            // Without a serial number these rows cannot be told apart from other gateways' rows.
            if (serial != 0)
                apaga += QStringLiteral("; DELETE FROM RZ8S WHERE CONTROLLERNS=") + QString::number(serial)
                    + QStringLiteral("; DELETE FROM TBESTATISTICA_GAT WHERE Num_Controlador=") + QString::number(serial);
            if (!portal.deve(apaga))
                return false;
            const QDateTime agora = rt::Now();
            for (const long ponto : pontos)
                if (!portal.deve(ComandoInsereTarefa(ponto, QString(), agora, etDeletaPonto, 0, 0, QString(), QString())))
                    return false;
            // A serial number of 0 gets no task: it would stand for no gateway.
            if (serial != 0
                && !portal.deve(ComandoInsereTarefa(serial, QString(), agora, etLimpaOcorrenciasGateway, 0, 0, QString(), QString())))
                return false;
            if (!ExecutaSQL(local, QStringLiteral("UPDATE QVR_CONTRATOS SET CONTROLLERID=0 WHERE CONTROLLERID=") + id)) {
                GravaLog(QStringLiteral("DeletaGateway - Erro: ") + (local.errors().isEmpty() ? QString() : local.errors().constLast()));
                return false;
            }
            tx.commit();
        }
        portal.envia();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaGateway - Erro: ") + DescricaoErro(e));
    }
    return false;
}

bool RetornaPontosMed(QVector<long>& Pontos, long ControllerID, bool* consultou)
{
    Pontos.clear();
    bool r = false;
    Consultou(consultou, ConsultaPrimeiraLinha(cnWeb,
                          QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS ") + QStringLiteral(" WHERE CONTROLLERID=")
                              + QString::number(ControllerID),
                          QStringLiteral("RetornaPontosMed - Erro: "), [&](db::Recordset& rs) {
                              for (; !rs.eof(); rs.moveNext())
                                  Pontos.append(CampoLong(rs[0]));
                              r = true;
                          }));
    return r;
}

bool DeletaDadosController(long ControllerID)
{
    try {
        bool leu = true;
        const long serial = RetornaControllerSerialNumber(ControllerID, &leu);
        // Serial 0 would name other gateways' occurrences: nothing is wiped, as with any failure here.
        if (!leu)
            throw ErroConversao(QString::fromUtf8("o número de série do gateway não pôde ser lido"));
        bool ok = DeletaOcorrenciasController(serial, ControllerID);
        QVector<long> pontos;
        {
            auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS ")
                                                         + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(ControllerID));
            for (; !rs->eof(); rs->moveNext())
                pontos.append(CampoLong(rs->field(0)));
            rs->close();
        }
        int sairam = 0;
        for (const long ponto : pontos) {
            bool saiu = false;
            ok = DeletaDadosPtoMedicao(ponto, ControllerID, &saiu) && ok;
            if (saiu)
                ++sairam;
        }
        if (ok && sairam == 0)
            MsgBox(QStringLiteral("Dados apagados com sucesso !!!"), vbOKOnly + vbInformation);
        else if (ok)
            MsgBox(QStringLiteral("Dados apagados com sucesso !!!\r") + QString::number(sairam)
                       + QString::fromUtf8(" ponto(s) de medição deixaram este gateway por outro usuário durante a limpeza: os dados "
                                           "deles não foram apagados."),
                   vbOKOnly + vbExclamation);
        return ok;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaDadosController - Erro :") + DescricaoErro(e));
        return false;
    }
}

bool DeveApagarDadosController(PortalDaAcao& portal, long ControllerID, long SerialNumber)
{
    // The points as the portal has them now: inside the action's portal transaction when it is held
    // open, so that none leaves the gateway before its data go.
    QVector<long> pontos;
    {
        auto rs = ConexaoAberta(cnWeb).openRecordsetWhole(QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS WHERE CONTROLLERID=")
                                                          + QString::number(ControllerID) + QStringLiteral(" ORDER BY SUBSTATIONID"));
        for (; !rs->eof(); rs->moveNext())
            pontos.append(CampoLong(rs->field(0)));
    }
    // A gateway without a serial number has no events of its own: serial 0 would name other gateways'.
    if (SerialNumber != 0 && !portal.deve(comandoApagaOcorrencias(SerialNumber, ControllerID)))
        return false;
    for (const long ponto : std::as_const(pontos))
        if (!portal.deve(comandoApagaDadosPonto(ponto)))
            return false;
    return true;
}

bool DeletaDadosPtoMedicao(long SubstationId, long ControllerID, bool* saiu)
{
    if (saiu)
        *saiu = false;
    try {
        db::Connection& web = ConexaoAberta(cnWeb);
        db::Transaction tx(web);
        if (web.openRecordsetWhole(QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS WITH (UPDLOCK, HOLDLOCK) WHERE SUBSTATIONID=")
                                   + QString::number(SubstationId) + QStringLiteral(" AND CONTROLLERID=") + QString::number(ControllerID))
                ->eof()) {
            if (saiu)
                *saiu = true;
            return true;
        }
        ExecutaOuFalha(web, comandoApagaDadosPonto(SubstationId));
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaDadosPtoMedicao - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool DeletaOcorrenciasController(long SerialNumber, long ControllerID)
{
    try {
        // Only the device's own events go; the logistic and administrative history (10000 and up)
        // and today's events stay.
        ExecutaOuFalha(ConexaoAberta(cnWeb), comandoApagaOcorrencias(SerialNumber, ControllerID));
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaOcorrenciasController - Erro: ") + DescricaoErro(e));
        return false;
    }
}

short TrocaGWs(long SNOld, long SNNew, const std::function<bool()>& antes, const std::function<QStringList()>& junto)
{
    short r = rtGatewayNaoEncontrado;
    std::optional<ProgressoTroca> progresso; // shown until the outcome has been reported
    // The outcome, told once the portal's transaction is over; none when `antes` refused.
    QString aviso;
    try {
        // The gateways are looked up, checked and swapped in one portal transaction, so that the swap
        // acts on them as they stand when it is made. With the portal away there is none: the lookups
        // below fail, and say so.
        std::optional<db::Transaction> t;
        try {
            t.emplace(ConexaoAberta(cnWeb));
        } catch (const std::exception&) {
        }
        // A gateway that could not be looked up is not told as one that does not exist.
        aviso = localizaGateways(SNOld, SNNew);
        if (aviso.isEmpty() && antes && !antes()) {
            r = rtTrocaFalhou;
        } else if (aviso.isEmpty()) {
            r = rtTrocaFalhou;
            if (!t)
                throw db::DbError(QString::fromUtf8("sem conexão com o portal"), db::errObjectClosed);
            db::Connection& c = ConexaoAberta(cnWeb);
            progresso.emplace();
            MostraAndamento(QStringLiteral("Executando troca de gateways."));
            BombeiaEventos();
            const long codigo = chamaTroca(c, SNOld, SNNew);
            BombeiaEventos();
            if (codigo == 0) {
                if (junto)
                    for (const QString& sql : junto())
                        if (!sql.isEmpty())
                            ExecutaOuFalha(c, sql);
                t->commit();
                r = rtTrocaFeita;
            }
            aviso = avisoDaTroca(codigo);
        }
    } catch (const std::exception& e) {
        aviso = QStringLiteral("Erro ao processar comando: ") + DescricaoErro(e);
        GravaLog(QStringLiteral("TrocaGWs - Erro: ") + DescricaoErro(e));
    }
    if (!aviso.isEmpty())
        MsgBox(aviso, vbOKOnly);
    return r;
}

short DeveTrocaGWs(PortalDaAcao& portal, long SNOld, long SNNew, QString& aviso)
{
    aviso.clear();
    short r = rtTrocaFalhou;
    const QString chamada = QStringLiteral("EXEC ") + kProcedimentoTroca + QStringLiteral(" @biSNOld=") + QString::number(SNOld)
                            + QStringLiteral(", @biSNNew=") + QString::number(SNNew);
    const bool fez = portal.deveAgora(chamada, [&](db::Connection& c) {
        aviso = localizaGateways(SNOld, SNNew);
        if (!aviso.isEmpty()) {
            r = rtGatewayNaoEncontrado;
            return false;
        }
        const ProgressoTroca progresso(false);
        const long codigo = chamaTroca(c, SNOld, SNNew);
        aviso = avisoDaTroca(codigo);
        return codigo == 0;
    });
    if (fez)
        return rtTrocaFeita;
    // The portal away (the share would wait in the queue), or a call it refused.
    if (aviso.isEmpty())
        aviso = QString::fromUtf8("Não foi possível trocar os gateways no servidor: nada foi alterado.");
    return r;
}
