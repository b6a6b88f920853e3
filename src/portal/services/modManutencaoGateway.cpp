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

// The swap's progress goes to the service-order editor's swap frame when that editor is open (it
// called the swap and shows it itself), else to the wait box.
class ProgressoTroca {
public:
    ProgressoTroca()
    {
        if (VerificaFormCarregado(QStringLiteral("frmOrdemServico"))) {
            m_os = Forms::find(QStringLiteral("frmOrdemServico"));
            mostraFrames(false);
        } else {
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
        bool ok = DeletaOcorrenciasController(serial);
        QVector<long> pontos;
        {
            auto rs = ConexaoAberta(cnWeb).openRecordset(QStringLiteral("SELECT SUBSTATIONID FROM SUBSTATIONS ")
                                                         + QStringLiteral(" WHERE CONTROLLERID=") + QString::number(ControllerID));
            for (; !rs->eof(); rs->moveNext())
                pontos.append(CampoLong(rs->field(0)));
            rs->close();
        }
        for (const long ponto : pontos)
            ok = DeletaDadosPtoMedicao(ponto) && ok;
        if (ok)
            MsgBox(QStringLiteral("Dados apagados com sucesso !!!"), vbOKOnly + vbInformation);
        return ok;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaDadosController - Erro :") + DescricaoErro(e));
        return false;
    }
}

bool DeletaDadosPtoMedicao(long SubstationId)
{
    try {
        ExecutaOuFalha(ConexaoAberta(cnWeb), QStringLiteral("sp_Delete_DadosAntigos ") + rt::Format(double(SubstationId), u"#####0")
                                          + QStringLiteral(", ") + hojeSQL());
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaDadosPtoMedicao - Erro: ") + DescricaoErro(e));
        return false;
    }
}

bool DeletaOcorrenciasController(long SerialNumber)
{
    try {
        // Only the device's own events go; the logistic and administrative history (10000 and up)
        // and today's events stay.
        ExecutaOuFalha(ConexaoAberta(cnWeb), QStringLiteral("DELETE FROM OCORRENCIAS ") + QStringLiteral(" WHERE (CODOCORRENCIA<10000) ")
                                          + QStringLiteral(" AND (ControllerNS=") + FormatNumSQL(SerialNumber) + QStringLiteral(")")
                                          + QStringLiteral(" AND (DATAOCORRENCIA<") + hojeSQL() + QStringLiteral(")"));
        return true;
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("DeletaOcorrenciasController - Erro: ") + DescricaoErro(e));
        return false;
    }
}

short TrocaGWs(long SNOld, long SNNew)
{
    short r = rtGatewayNaoEncontrado;
    std::optional<ProgressoTroca> progresso; // shown until the outcome has been reported
    try {
        // A gateway that could not be looked up is not told as one that does not exist.
        bool leuAntigo = true, leuNovo = true;
        const long antigo = RetornaCID(SNOld, &leuAntigo);
        const long novo = leuAntigo ? RetornaCID(SNNew, &leuNovo) : 0;
        if (!leuAntigo || !leuNovo) {
            MsgBox(QString::fromUtf8("Não foi possível ler no portal o controlador ") + (leuAntigo ? u'2' : u'1')
                       + QString::fromUtf8(".\rOperação abortada."),
                   vbOKOnly);
            return r;
        }
        if (antigo == 0) {
            MsgBox(QStringLiteral("Erro ao localizar controlador 1.\rOperação abortada."), vbOKOnly);
            return r;
        }
        if (novo == 0) {
            MsgBox(QStringLiteral("Erro ao localizar controlador 2.\rOperação abortada."), vbOKOnly);
            return r;
        }
        r = rtTrocaFalhou;

        progresso.emplace();
        MostraAndamento(QStringLiteral("Executando troca de gateways."));
        BombeiaEventos();

        db::Connection& c = ConexaoAberta(cnWeb);
        db::Command cmd(c, QStringLiteral("[KPZAdmin].[ChangeOfGatewayVB]"));
        cmd.addParameter(QStringLiteral("@biSNOld"), db::ParamDirection::Input, QString::number(SNOld));
        cmd.addParameter(QStringLiteral("@biSNNew"), db::ParamDirection::Input, QString::number(SNNew));
        cmd.addParameter(QStringLiteral("@iRC"), db::ParamDirection::Output);
        c.clearErrors();
        cmd.execute();
        BombeiaEventos();
        // A call the portal refused has no result code: it is a failure, never a swap done.
        if (!c.errors().isEmpty())
            throw db::DbError(c.errors().constLast(), db::errCommandText);
        const long codigo = CampoLong(db::Field(QStringLiteral("@iRC"), cmd.parameter(QStringLiteral("@iRC"))));

        if (codigo == 0) {
            MsgBox(QStringLiteral("Troca de gateways concluida com sucesso !!! Está pendente a troca das ocorrências, "
                                  "dentro de alguns minutos ela terá sido realizada."),
                   vbOKOnly);
            r = rtTrocaFeita;
        } else if (codigo == 2) {
            MsgBox(QStringLiteral("Não foi possível realizar a troca de gateway devido ao grande volume de dados existente "
                                  "no ponto novo. Realize a limpeza dos dados anteriores a troca física do gateway e se o "
                                  "problema persistir entre em contato com o suporte técnico.")
                       + QStringLiteral("\n\r")
                       + QStringLiteral("Para evitar esse tipo de problema a troca de gateways no sistema deve ser realizada "
                                        "logo após a troca física do equipamento."),
                   vbOKOnly);
        } else {
            MsgBox(QStringLiteral("Houve algum erro na realização da troca de gateway no banco de dados !!! Entre em "
                                  "contato com o suporte técnico."),
                   vbOKOnly);
        }
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Erro ao processar comando: ") + DescricaoErro(e), vbOKOnly);
        GravaLog(QStringLiteral("TrocaGWs - Erro: ") + DescricaoErro(e));
    }
    return r;
}
